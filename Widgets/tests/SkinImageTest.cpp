// The image analysis used to turn themed renderings into looks, on small pictures whose
// answers can be worked out by hand.
#include "WidgetFixtures.h"

#include <cmath>

using namespace Qel;
using namespace QelTest;

namespace {

RGBA Px(int r, int g, int b, int a = 255) { return RGBA{(byte)b, (byte)g, (byte)r, (byte)a}; }

Image Uniform(int cx, int cy, Color c)
{
	return PictureOf(cx, cy, [&](int, int) { return c; });
}

// A square of side n with a frame of the given width around a uniform interior.
Image Framed(int n, int frame, Color edge = Color(0, 0, 128), Color inside = Color(200, 200, 200))
{
	return PictureOf(n, n, [=](int x, int y) {
		int d = std::min(std::min(x, y), std::min(n - 1 - x, n - 1 - y));
		return d < frame ? edge : inside;
	});
}

} // namespace

TEST(SkinImage, ColorDistanceIsTheLargestChannelDifference)
{
	struct Case {
		RGBA a, b;
		int distance;
	} cases[] = {
	    {Px(10, 20, 30, 255), Px(10, 20, 30, 215), 40}, // alpha alone counts
	    {Px(10, 20, 30), Px(10, 20, 30), 0},
	    {Px(0, 100, 50), Px(7, 90, 53), 10},
	    {Px(255, 0, 0, 0), Px(0, 0, 0, 0), 255},
	};
	for(const Case& c : cases) {
		EXPECT_EQ(ColorDistance(c.a, c.b), c.distance);
		EXPECT_EQ(ColorDistance(c.b, c.a), c.distance);
	}
}

TEST(SkinImage, RemoveGlyphOfAPlainFace)
{
	Image face = PictureOf(
	    20, 20, [](int, int) { return Color(180, 180, 180); }, Point(4, 4));
	Color color;
	double contrast = 0;
	Image clean = RemoveGlyph(face, color, contrast);
	EXPECT_TRUE(clean == face);
	EXPECT_TRUE(std::isnan(contrast));
	EXPECT_EQ(color, Color(RGBAToColor(ColorToRGBA(StyleDisabled()))));
	EXPECT_EQ(clean.GetHotSpot(), Point(4, 4));
}

TEST(SkinImage, RemoveGlyphTakesTheArrowOffAndReportsItsColour)
{
	// Two pixels with the same deviation of 150: the later one in row order is reported.
	// A third deviates by 20 only and is replaced without being counted.
	Color faceColor(200, 200, 200);
	Image face = Uniform(20, 20, faceColor);
	Image arrow = PictureOf(
	    20, 20,
	    [&](int x, int y) {
		    if(x == 8 && y == 6)
			    return Color(50, 200, 200);
		    if(x == 10 && y == 9)
			    return Color(200, 50, 200);
		    if(x == 12 && y == 12)
			    return Color(180, 200, 200);
		    return faceColor;
	    },
	    Point(0, 0), Point(7, 3));
	Color color;
	double contrast = 0;
	Image clean = RemoveGlyph(arrow, color, contrast);
	EXPECT_EQ(color, Color(200, 50, 200));
	EXPECT_DOUBLE_EQ(contrast, 150.0);
	for(int y = 0; y < 20; y++)
		for(int x = 0; x < 20; x++)
			ASSERT_EQ(At(clean, x, y), faceColor) << x << "," << y;
	EXPECT_EQ(clean.GetHotSpot(), Point(4, 4));
	EXPECT_EQ(clean.Get2ndSpot(), Point(7, 3));
	EXPECT_TRUE(RemoveGlyph(arrow) == clean);
}

TEST(SkinImage, RemoveGlyphFollowsTheFaceGradientBetweenTheBorderPixels)
{
	// The references are the pixels just outside the interior on both sides: columns 3 and
	// 16 of a 20-wide face (margin 4), so the interior runs from one towards the other.
	Image face = PictureOf(20, 20, [](int x, int) {
		return x == 3 ? Color(10, 10, 10) : x == 16 ? Color(130, 130, 130) : Color(70, 70, 70);
	});
	Image clean = RemoveGlyph(face);
	for(int i = 0; i < 12; i++)
		EXPECT_EQ(At(clean, 4 + i, 10),
		          Color(10 + 120 * i / 12, 10 + 120 * i / 12, 10 + 120 * i / 12))
		    << i;
	EXPECT_EQ(At(clean, 17, 10), Color(70, 70, 70)); // outside the interior: untouched
}

TEST(SkinImage, RemoveGlyphOfSmallRenderingsStaysInsideTheImage)
{
	// Margin 1 on a 7 x 5 picture: the right reference is the last column, not the pixel
	// past it. Margin 0 on a 4 x 4: the end pixels of each row are the references.
	Image small = PictureOf(
	    7, 5, [](int x, int) { return x == 6 ? Color(220, 220, 220) : Color(100, 100, 100); });
	Image clean = RemoveGlyph(small);
	int expect[] = {100, 124, 148, 172, 196};
	for(int y = 1; y < 4; y++)
		for(int i = 0; i < 5; i++)
			EXPECT_EQ(At(clean, 1 + i, y), Color(expect[i], expect[i], expect[i])) << i;
	Image tiny =
	    PictureOf(4, 4, [](int x, int) { return x == 3 ? Color(40, 40, 40) : Color(0, 0, 0); });
	Image t = RemoveGlyph(tiny);
	EXPECT_EQ(Row(t, 2, 0, 3), (std::vector<Color>{Color(0, 0, 0), Color(10, 10, 10),
	                                               Color(20, 20, 20), Color(30, 30, 30)}));
}

TEST(SkinImage, BlendRowsAndColumns)
{
	Image black = PictureOf(
	    3, 4, [](int, int) { return Color(0, 0, 0); }, Point(1, 2), Point(2, 3));
	Image white = Uniform(5, 4, Color(255, 255, 255));
	Image up = BlendRows(black, white, 0, 4);
	EXPECT_EQ(up.GetSize(), Size(3, 4));
	int expect[] = {0, 63, 127, 191};
	for(int y = 0; y < 4; y++)
		EXPECT_EQ(At(up, 1, y), Color(expect[y], expect[y], expect[y])) << y;
	EXPECT_EQ(up.GetHotSpot(), Point(1, 2));
	EXPECT_EQ(up.Get2ndSpot(), Point(2, 3));

	// Going down the shift is arithmetic: 255 + (-255 * 64 >> 8) is 191.
	Image down = BlendRows(white, black, 0, 4);
	EXPECT_EQ(At(down, 0, 1), Color(191, 191, 191));

	// Before from the first image, from to on the second; from >= to switches at to.
	Image step = BlendRows(black, white, 1, 3);
	EXPECT_EQ(Column(step, 0, 0, 3),
	          (std::vector<Color>{Color(0, 0, 0), Color(0, 0, 0), Color(127, 127, 127),
	                              Color(255, 255, 255)}));
	Image sw = BlendRows(black, white, 3, 2);
	EXPECT_EQ(Column(sw, 0, 0, 3),
	          (std::vector<Color>{Color(0, 0, 0), Color(0, 0, 0), Color(255, 255, 255),
	                              Color(255, 255, 255)}));

	Image across =
	    BlendColumns(Uniform(4, 2, Color(0, 0, 0)), Uniform(4, 3, Color(255, 255, 255)), 0, 4);
	EXPECT_EQ(across.GetSize(), Size(4, 2));
	EXPECT_EQ(Row(across, 1, 0, 3),
	          (std::vector<Color>{Color(0, 0, 0), Color(63, 63, 63), Color(127, 127, 127),
	                              Color(191, 191, 191)}));
	EXPECT_EQ(BlendColumns(black, white, 0, 3).GetHotSpot(), Point(1, 2));
}

TEST(SkinImage, MirrorLeftHalfAndRowComparisons)
{
	Image img = PictureOf(
	    5, 2, [](int x, int y) { return Color(10 * x, y, 0); }, Point(3, 1));
	Image m = MirrorLeftHalf(img);
	EXPECT_EQ(Row(m, 1, 0, 4), (std::vector<Color>{Color(0, 1, 0), Color(10, 1, 0), Color(20, 1, 0),
	                                               Color(10, 1, 0), Color(0, 1, 0)}));
	EXPECT_EQ(m.GetHotSpot(), Point(3, 1));
	Image one = Uniform(1, 3, Color(5, 5, 5));
	EXPECT_TRUE(MirrorLeftHalf(one) == one);

	Image rows = PictureOf(
	    4, 3, [](int x, int y) { return y == 2 && x == 3 ? Color(9, 9, 9) : Color(1, 1, 1); });
	EXPECT_TRUE(SameRow(rows, 0, 1));
	EXPECT_FALSE(SameRow(rows, 0, 2));
	EXPECT_TRUE(SameRowPart(rows, 0, 2, 0, 3));
	EXPECT_FALSE(SameRowPart(rows, 0, 2, 1, 3));
}

TEST(SkinImage, DiagonalAndRowMargins)
{
	EXPECT_EQ(DiagonalMargin(Framed(10, 3), 5, 0), 3);
	EXPECT_EQ(DiagonalMargin(Framed(9, 2), 4, 0), 2);
	EXPECT_EQ(DiagonalMargin(Framed(10, 3), 5, 255), 0); // every step within tolerance
	EXPECT_EQ(DiagonalMargin(Uniform(6, 6, Color(1, 2, 3)), 3, 0), 0);
	// The frame differs by 20 from the interior: within tolerance 20, outside 19.
	Image soft = Framed(10, 3, Color(180, 200, 200));
	EXPECT_EQ(DiagonalMargin(soft, 5, 20), 0);
	EXPECT_EQ(DiagonalMargin(soft, 5, 19), 3);
	// The mirrored pixel of the very first step is off: n + 1.
	Image off = PictureOf(
	    10, 10, [](int x, int y) { return x == 4 && y == 4 ? Color(0, 0, 0) : Color(90, 90, 90); });
	EXPECT_EQ(DiagonalMargin(off, 5, 0), 6);
	// Translucent pixels compare by their colour with alpha divided out, alpha included.
	ImageBuffer b(6, 6);
	for(RGBA *p = b.Begin(); p != b.End(); p++)
		*p = Px(50, 50, 50, 128);
	EXPECT_EQ(DiagonalMargin(Image(b), 2, 0), 3);

	Image row = PictureOf(12, 5, [](int x, int y) {
		return y == 2 && (x < 2 || x > 9) ? Color(0, 0, 0) : Color(200, 100, 0);
	});
	EXPECT_EQ(RowMargin(row, 6, 0), 2);
	EXPECT_EQ(RowMargin(Uniform(12, 5, Color(3, 3, 3)), 6, 0), 0);
}

TEST(SkinImage, UniformBorder)
{
	RGBA white = Px(255, 255, 255);
	EXPECT_EQ(UniformBorder(Uniform(4, 3, Color(255, 255, 255)), white), Rect(4, 3, 4, 3));
	// One uniform row on top, two columns on the left, none elsewhere.
	Image img = PictureOf(
	    6, 5, [](int x, int y) { return y == 0 || x < 2 ? Color(255, 255, 255) : Color(0, 0, 0); });
	EXPECT_EQ(UniformBorder(img, white), Rect(2, 1, 0, 0));
	// Exact bytes: a pixel one off in alpha does not count.
	EXPECT_EQ(UniformBorder(Uniform(2, 2, Color(255, 255, 255)), Px(255, 255, 255, 254)),
	          Rect(0, 0, 0, 0));
}

TEST(SkinImage, BorderImageMaker)
{
	Color inside(100, 100, 100);
	Color edge(0, 0, 255);
	Image img = Uniform(6, 5, inside);
	BorderImageMaker maker(img);
	maker.Color1(edge).Corners(2, 0, 1, 0);
	Image m = maker.Make();
	RGBA clear = Px(0, 0, 0, 0);
	RGBA e = ColorToRGBA(edge);
	// Top row: the second colour (Null, transparent) under the top-left amount.
	EXPECT_EQ(m[0][0], clear);
	EXPECT_EQ(m[0][1], clear);
	EXPECT_EQ(m[0][2], e);
	EXPECT_EQ(m[0][5], e);
	// Left column: top-left 2, bottom-left 1.
	EXPECT_EQ(m[1][0], clear);
	EXPECT_EQ(m[2][0], e);
	EXPECT_EQ(m[4][0], clear);
	EXPECT_EQ(m[3][0], e);
	EXPECT_EQ(m[4][1], e); // bottom row: only column 0 under bottom-left 1
	EXPECT_EQ(m[1][1], e); // the corner of amount 2 gets its diagonal pixel
	EXPECT_EQ(m[3][4], ColorToRGBA(inside));
	EXPECT_EQ(m.GetHotSpot(), Point(2, 2));
	EXPECT_EQ(m.Get2ndSpot(), Point(3, 2));

	maker.Reset();
	maker.Sides(false, true, false, false);
	Image b = maker.Make();
	EXPECT_EQ(b[0][0], ColorToRGBA(inside));
	EXPECT_EQ(b[4][0], e);
	EXPECT_EQ(b.GetHotSpot(), Point(0, 0));
	EXPECT_EQ(b.Get2ndSpot(), Point(5, 4));
	EXPECT_EQ(BorderImageMaker(img).Make()[0][0], ColorToRGBA(StyleShadow()));
}
