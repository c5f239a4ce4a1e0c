// Image analysis for skins: turning renderings of themed widget parts into looks. Pure
// functions over images; the distance of two pixels is the largest difference over the four
// channels, alpha included.
#pragma once

namespace Qel {

int ColorDistance(RGBA a, RGBA b);

// The working record of RemoveGlyph: the drawing on a face is replaced by the face's own
// left-to-right gradient, and the most deviating pixel is remembered.
struct GlyphStats {
	Image source;
	ImageBuffer work;
	int maxDistance = 0;
	RGBA maxPixel; // starts as the opaque disabled colour
	int sum = 0;
	int count = 0;

	explicit GlyphStats(const Image &unmultiplied);
	void Compute();
};

// The cleaned image; the colour of the most deviating pixel and the mean deviation of the
// deviating pixels (NaN when there were none).
Image RemoveGlyph(const Image &img, Color &color, double &contrast);
Image RemoveGlyph(const Image &img, Color &color);
Image RemoveGlyph(const Image &img);

// Rows (columns) before from come from a, from to on from b, in between a linear blend.
Image BlendRows(const Image &a, const Image &b, int from, int to);
Image BlendColumns(const Image &a, const Image &b, int from, int to);

Image MirrorLeftHalf(const Image &img);

bool SameRowPart(const Image &img, int y1, int y2, int x, int count);
bool SameRow(const Image &img, int y1, int y2);

// Nine-patch margin estimates walking from n (inside the image) towards the edge, along the
// diagonal or along the middle row, with tolerance t.
int DiagonalMargin(const Image &img, int n, int t);
int RowMargin(const Image &img, int n, int t);

// Counts of leading and trailing rows and columns made only of pixel p.
Rect UniformBorder(const Image &img, RGBA p);

class BorderImageMaker {
public:
	explicit BorderImageMaker(const Image &img) : image(img) {}

	BorderImageMaker &Color1(Color c) {
		color1 = c;
		return *this;
	}
	BorderImageMaker &Color2(Color c) {
		color2 = c;
		return *this;
	}
	BorderImageMaker &Sides(bool t, bool b, bool l, bool r);
	BorderImageMaker &Corners(int tl, int tr, int bl, int br);
	void Reset(); // all sides on, no corners

	Image Make() const;

private:
	Image image;
	Color color1 = StyleShadow();
	Color color2; // Null
	bool top = true, bottom = true, left = true, right = true;
	byte topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;
};

} // namespace Qel
