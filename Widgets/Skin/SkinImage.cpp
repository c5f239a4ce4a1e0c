/*
 * Measures and repairs pictures of widget parts pixel by pixel. The RemoveGlyph overloads all end
 * in one GlyphStats run, BlendColumns turns its pictures so that BlendRows can do the work, and
 * both margin functions share WalkMargin. Glyph removal and the margins compare unmultiplied
 * pixels, so that translucency does not darken the channels; the others use the pixels as they
 * come. Inputs stay unchanged and altered pictures are returned as new images.
 */
#include <Widgets/Widgets.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Qel {

using std::max;
using std::min;

int ColorDistance(RGBA a, RGBA b) {
	return max(max(abs(a.r - b.r), abs(a.g - b.g)), max(abs(a.b - b.b), abs(a.a - b.a)));
}

namespace {

// The colour of an unmultiplied pixel: its channels as they are (Null when transparent).
Color PlainColor(RGBA p) { return p.a ? Color(p.r, p.g, p.b) : Color(); }

RGBA Opaque(RGBA p) {
	p.a = 255;
	return p;
}

ImageBuffer CopyOf(const Image &img) {
	Image copy = img;
	return ImageBuffer(copy);
}

} // namespace

GlyphStats::GlyphStats(const Image &unmultiplied)
    : source(unmultiplied), work(CopyOf(unmultiplied)), maxPixel(ColorToRGBA(StyleDisabled())) {}

void GlyphStats::Compute() {
	int cx = source.GetWidth();
	int cy = source.GetHeight();
	// The margin is a fifth of the shorter side, at most 5: a 20 x 20 picture gets 4, which leaves
	// 12 columns to clean, and sides under 5 get 0.
	int c = min(min(cx, cy) / 5, 5);
	int len = cx - 2 * c;
	if (len <= 0)
		return;
	// The references are the pixels just outside the interior on either side, kept inside
	// the row for the narrow renderings where the margin is 0.
	int lx = max(c - 1, 0);
	int rx = min(cx - c, cx - 1);
	for (int y = c; y < cy - c; y++) {
		const RGBA *s = source[y];
		RGBA *t = work[y];
		RGBA l = s[lx];
		RGBA r = s[rx];
		for (int i = 0; i < len; i++) {
			// Interpolates in integers between the two references: from 100 to 200 with len = 10,
			// step 5 gives (1000 + 500) / 10 = 150.
			auto expect = [&](int a, int b) { return (byte)((a * len + (b - a) * i) / len); };
			RGBA e{expect(l.b, r.b), expect(l.g, r.g), expect(l.r, r.r), expect(l.a, r.a)};
			RGBA &p = t[c + i];
			int d = ColorDistance(p, e);
			// Smaller differences count as texture of the face. They are smoothed away like the
			// rest but stay out of the sum and the count.
			if (d >= 31) {
				count++;
				sum += d;
				// Among equally distant pixels the last one scanned wins.
				if (d >= maxDistance) {
					maxDistance = d;
					maxPixel = p;
				}
			}
			// The old pixel must be measured before this line overwrites it.
			p = e;
		}
	}
	work.SetHotSpot(Point(c, c));
}

Image RemoveGlyph(const Image &img, Color &color, double &contrast) {
	GlyphStats gs(img.Unmultiplied());
	gs.Compute();
	// When no pixel deviates enough, maxPixel still holds its starting value, so the caller gets
	// the disabled colour.
	color = PlainColor(gs.maxPixel);
	contrast = gs.count ? (double)gs.sum / gs.count : std::nan("");
	gs.work.Premultiply();
	return Image(gs.work);
}

Image RemoveGlyph(const Image &img, Color &color) {
	double contrast;
	return RemoveGlyph(img, color, contrast);
}

Image RemoveGlyph(const Image &img) {
	Color color;
	return RemoveGlyph(img, color);
}

Image BlendRows(const Image &a, const Image &b, int from, int to) {
	int cx = min(a.GetWidth(), b.GetWidth());
	int cy = min(a.GetHeight(), b.GetHeight());
	ImageBuffer t(cx, cy);
	// The result has the size common to both pictures. Testing from >= to before the blend keeps
	// its divisor positive; such a range gives a hard cut at row to.
	for (int y = 0; y < cy; y++) {
		RGBA *q = t[y];
		if (y >= to)
			memcpy(q, b[y], cx * sizeof(RGBA));
		else if (y < from || from >= to)
			memcpy(q, a[y], cx * sizeof(RGBA));
		else {
			// The weight runs from 0 up to less than 256: with from = 4 and to = 8, row 6 gets
			// 128, which mixes 100 and 200 to 150.
			int w = ((y - from) << 8) / (to - from);
			const RGBA *s1 = a[y];
			const RGBA *s2 = b[y];
			auto mix = [&](int u, int v) { return (byte)(u + ((v - u) * w >> 8)); };
			for (int x = 0; x < cx; x++)
				q[x] = RGBA{mix(s1[x].b, s2[x].b), mix(s1[x].g, s2[x].g), mix(s1[x].r, s2[x].r),
				            mix(s1[x].a, s2[x].a)};
		}
	}
	t.SetHotSpot(a.GetHotSpot());
	t.Set2ndSpot(a.Get2ndSpot());
	return Image(t);
}

Image BlendColumns(const Image &a, const Image &b, int from, int to) {
	// A clockwise turn makes the left column the top row, so from and to keep their meaning. The
	// spots are then taken from the unrotated a.
	ImageBuffer t(Rotate90Ccw(BlendRows(Rotate90Cw(a), Rotate90Cw(b), from, to)));
	t.SetHotSpot(a.GetHotSpot());
	t.Set2ndSpot(a.Get2ndSpot());
	return Image(t);
}

Image MirrorLeftHalf(const Image &img) {
	ImageBuffer t = CopyOf(img);
	int cx = t.GetWidth();
	for (int y = 0; y < t.GetHeight(); y++) {
		RGBA *row = t[y];
		// With an odd width the middle column stays as it is.
		for (int i = 0; i < cx / 2; i++)
			row[cx - 1 - i] = row[i];
	}
	return Image(t);
}

bool SameRowPart(const Image &img, int y1, int y2, int x, int count) {
	// Compares raw pixels, alpha included; both rows and the range from x to x + count must lie
	// inside the picture.
	return memcmp(img[y1] + x, img[y2] + x, count * sizeof(RGBA)) == 0;
}

bool SameRow(const Image &img, int y1, int y2) {
	return SameRowPart(img, y1, y2, 0, img.GetWidth());
}

namespace {

// Walks a from n down to 0 while both (a, ya) and its mirror (cx - 1 - a, yb) stay within t
// of the reference; one more than the first failing a, or 0.
template <class At> int WalkMargin(int n, int t, RGBA ref, At at) {
	// The walk stops at the failure nearest to n: starting at 5 and failing at 2 gives 3. If the
	// pixels at n already fail, the result is n + 1.
	for (int a = n; a >= 0; a--) {
		auto [p, q] = at(a);
		if (ColorDistance(p, ref) > t || ColorDistance(q, ref) > t)
			return a + 1;
	}
	return 0;
}

} // namespace

int DiagonalMargin(const Image &img, int n, int t) {
	Image m = img.Unmultiplied();
	int cx = m.GetWidth();
	int cy = m.GetHeight();
	// n must be a valid row and column. The reference is made opaque, so pixels whose alpha is
	// more than t below 255 end the walk.
	RGBA ref = Opaque(m[n][n]);
	return WalkMargin(n, t, ref,
	                  [&](int a) { return std::pair(m[a][a], m[cy - 1 - a][cx - 1 - a]); });
}

int RowMargin(const Image &img, int n, int t) {
	Image m = img.Unmultiplied();
	int cx = m.GetWidth();
	const RGBA *row = m[m.GetHeight() / 2];
	RGBA ref = Opaque(row[n]);
	return WalkMargin(n, t, ref, [&](int a) { return std::pair(row[a], row[cx - 1 - a]); });
}

Rect UniformBorder(const Image &img, RGBA p) {
	int cx = img.GetWidth();
	int cy = img.GetHeight();
	auto rowIs = [&](int y) {
		for (int x = 0; x < cx; x++)
			if (img[y][x] != p)
				return false;
		return true;
	};
	auto columnIs = [&](int x) {
		for (int y = 0; y < cy; y++)
			if (img[y][x] != p)
				return false;
		return true;
	};
	// The Rect holds four counts, not coordinates. Opposite counts can overlap: an 8 x 6 picture
	// made only of p gives 6 for top and bottom and 8 for left and right.
	Rect r(0, 0, 0, 0);
	while (r.top < cy && rowIs(r.top))
		r.top++;
	while (r.bottom < cy && rowIs(cy - 1 - r.bottom))
		r.bottom++;
	while (r.left < cx && columnIs(r.left))
		r.left++;
	while (r.right < cx && columnIs(cx - 1 - r.right))
		r.right++;
	return r;
}

BorderImageMaker &BorderImageMaker::Sides(bool t, bool b, bool l, bool r) {
	top = t;
	bottom = b;
	left = l;
	right = r;
	return *this;
}

BorderImageMaker &BorderImageMaker::Corners(int tl, int tr, int bl, int br) {
	// The amounts are kept as bytes, so they must lie between 0 and 255.
	topLeft = (byte)tl;
	topRight = (byte)tr;
	bottomLeft = (byte)bl;
	bottomRight = (byte)br;
	return *this;
}

void BorderImageMaker::Reset() {
	Sides(true, true, true, true);
	Corners(0, 0, 0, 0);
}

Image BorderImageMaker::Make() const {
	ImageBuffer t = CopyOf(image);
	int cx = t.GetWidth();
	int cy = t.GetHeight();
	if (t.IsEmpty())
		return image;
	RGBA c1 = ColorToRGBA(color1);
	RGBA c2 = ColorToRGBA(color2);
	// The first lo and the last hi pixels of a side take color2, the rest color1: for n = 10, lo =
	// 2 and hi = 1, pixels 0, 1 and 9 take color2.
	auto span = [&](int i, int n, int lo, int hi) { return i < lo || i >= n - hi ? c2 : c1; };
	if (top)
		for (int i = 0; i < cx; i++)
			t[0][i] = span(i, cx, topLeft, topRight);
	if (bottom)
		for (int i = 0; i < cx; i++)
			t[cy - 1][i] = span(i, cx, bottomLeft, bottomRight);
	if (left)
		for (int i = 0; i < cy; i++)
			t[i][0] = span(i, cy, topLeft, bottomLeft);
	if (right)
		for (int i = 0; i < cy; i++)
			t[i][cx - 1] = span(i, cy, topRight, bottomRight);
	// An amount of 2 cuts two pixels from each side, and the inner dot links their ends
	// diagonally. The range check covers pictures too small to hold it.
	auto dot = [&](byte amount, int x, int y) {
		if (amount == 2 && x >= 0 && x < cx && y >= 0 && y < cy)
			t[y][x] = c1;
	};
	dot(topLeft, 1, 1);
	dot(topRight, cx - 2, 1);
	dot(bottomLeft, 1, cy - 2);
	dot(bottomRight, cx - 2, cy - 2);
	// The largest corner sets the margin for all four, so no corner is stretched: m = 2 in a width
	// of 10 gives spots at 2 and 7.
	int m = max(max(topLeft, topRight), max(bottomLeft, bottomRight));
	t.SetHotSpot(Point(m, m));
	t.Set2ndSpot(Point(cx - 1 - m, cy - 1 - m));
	return Image(t);
}

} // namespace Qel
