// Looks painted into GDI images: colours, nine-patch pictures (stretched, tiled, uniform and
// split centres, edges only), five-slice pictures, pictures over looks, border rings, the
// margins and the helpers over the painter chain.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

const Color White(255, 255, 255);
const Color Red(255, 0, 0);

// The colour of the band (0, 1 or 2) a coordinate falls in for margins lo and hi of size n.
int Band(int v, int lo, int hi, int n) { return v < lo ? 0 : v < n - hi ? 1 : 2; }

Color BandColor(int bx, int by) { return Color(30 + 90 * bx, 30 + 90 * by, 200); }

// 10 x 10, margins 3: nine areas of their own colour, the centre uniform.
Image NinePatch(Point hot = Point(3, 3), Point spot2 = Point(0, 0))
{
	return PictureOf(10, 10, [](int x, int y) { return BandColor(Band(x, 3, 3, 10), Band(y, 3, 3, 10)); }, hot, spot2);
}

} // namespace

TEST(LookPaint, ColorLooks)
{
	Image img = Painted(10, 8, [](Draw& w) { PaintLook(w, Rect(2, 1, 8, 6), Red, Color(0, 0, 255)); });
	for(int y = 0; y < 8; y++)
		for(int x = 0; x < 10; x++)
			EXPECT_EQ(At(img, x, y), x >= 2 && x < 8 && y >= 1 && y < 6 ? Red : White) << x << "," << y;
	// The edge alone: a one-pixel frame.
	img = Painted(10, 8, [](Draw& w) { PaintLookEdge(w, Rect(2, 1, 8, 6), Red); });
	for(int y = 0; y < 8; y++)
		for(int x = 0; x < 10; x++) {
			bool frame = ((x == 2 || x == 7) && y >= 1 && y < 6) || ((y == 1 || y == 5) && x >= 2 && x < 8);
			EXPECT_EQ(At(img, x, y), frame ? Red : White) << x << "," << y;
		}
	EXPECT_EQ(GetLookMargins(Red), Rect(1, 1, 1, 1));
	// PaintLookXYWH and PaintLookEdgeXYWH take a size.
	img = Painted(6, 6, [](Draw& w) { PaintLookXYWH(w, 1, 1, 2, 3, Red); });
	EXPECT_EQ(At(img, 2, 3), Red);
	EXPECT_EQ(At(img, 3, 3), White);
	EXPECT_EQ(At(img, 2, 4), White);
}

TEST(LookPaint, NullAndUnknownLooks)
{
	Image img = Painted(4, 4, [](Draw& w) {
		PaintLook(w, Rect(0, 0, 4, 4), Value());
		PaintLook(w, Rect(0, 0, 4, 4), Value("no look"));
		PaintLookEdge(w, Rect(0, 0, 4, 4), Value());
	});
	EXPECT_EQ(Row(img, 2, 0, 3), std::vector<Color>(4, White));
	Rect none(INT_NULL, INT_NULL, INT_NULL, INT_NULL);
	EXPECT_EQ(GetLookMargins(Value()), none);
	EXPECT_EQ(GetLookMargins(Value(12)), none);
}

TEST(LookPaint, NinePatchStretched)
{
	Image look = NinePatch();
	EXPECT_EQ(GetLookMargins(look), Rect(3, 3, 3, 3));
	Image img = Painted(100, 40, [&](Draw& w) { PaintLook(w, Rect(0, 0, 100, 40), look); });
	// Corners 3 x 3 unscaled, edges stretched along, the uniform centre filled.
	for(int y = 0; y < 40; y++)
		for(int x = 0; x < 100; x++)
			ASSERT_EQ(At(img, x, y), BandColor(Band(x, 3, 3, 100), Band(y, 3, 3, 40))) << x << "," << y;
	// At an offset: everything moves with the rectangle.
	img = Painted(30, 20, [&](Draw& w) { PaintLook(w, Rect(5, 4, 25, 16), look); });
	EXPECT_EQ(At(img, 4, 4), White);
	EXPECT_EQ(At(img, 5, 4), BandColor(0, 0));
	EXPECT_EQ(At(img, 24, 15), BandColor(2, 2));
	EXPECT_EQ(At(img, 15, 10), BandColor(1, 1));
	EXPECT_EQ(At(img, 25, 10), White);
}

TEST(LookPaint, NinePatchWithoutSpotsIsAllCentre)
{
	Image look = PictureOf(4, 4, [](int, int) { return Color(10, 120, 50); });
	EXPECT_EQ(GetLookMargins(look), Rect(0, 0, 0, 0));
	Image img = Painted(12, 9, [&](Draw& w) { PaintLook(w, Rect(1, 1, 11, 8), look); });
	EXPECT_EQ(At(img, 1, 1), Color(10, 120, 50));
	EXPECT_EQ(At(img, 10, 7), Color(10, 120, 50));
	EXPECT_EQ(At(img, 11, 8), White);
	// A centre of two colours is stretched: the left half of the picture covers the left half.
	Image halves = PictureOf(2, 2, [](int x, int) { return x ? Color(0, 0, 200) : Color(200, 0, 0); });
	img = Painted(20, 4, [&](Draw& w) { PaintLook(w, Rect(0, 0, 20, 4), halves); });
	EXPECT_EQ(At(img, 0, 2), Color(200, 0, 0));
	EXPECT_EQ(At(img, 19, 2), Color(0, 0, 200));
	EXPECT_EQ(img, Painted(20, 4, [&](Draw& w) { w.DrawImage(0, 0, RescaleImage(halves, Size(20, 4), Rect(0, 0, 2, 2))); }));
}

TEST(LookPaint, NinePatchTiledCentre)
{
	// Hot spot (7, 3) past the middle: L = 2, R = 7 and the centre (columns 2..6) tiles across.
	auto colour = [](int x, int y) {
		if(y < 3 || y >= 7 || x < 2 || x >= 7)
			return Color(0, 0, 0);
		return Color(40 * x, 100, 250 - 30 * x);
	};
	Image look = PictureOf(10, 10, colour, Point(7, 3));
	EXPECT_EQ(GetLookMargins(look), Rect(2, 3, 3, 3));
	Image img = Painted(40, 20, [&](Draw& w) { PaintLook(w, Rect(0, 0, 40, 20), look); });
	// Destination centre: x 2..36, y 3..16; tile 5 wide repeated from x = 2.
	for(int x = 2; x < 37; x++)
		for(int y : {3, 10, 16})
			ASSERT_EQ(At(img, x, y), colour(2 + (x - 2) % 5, 4)) << x << "," << y;
	EXPECT_EQ(At(img, 37, 10), Color(0, 0, 0));
}

TEST(LookPaint, NinePatchSecondSpotTilesBothWays)
{
	// Second spot (2, 2) above-left of the hot spot (5, 5): centre (2, 2, 6, 6), both tiled.
	auto colour = [](int x, int y) { return x >= 2 && x < 6 && y >= 2 && y < 6 ? Color(50 * (x - 1), 50 * (y - 1), 0) : White; };
	Image look = PictureOf(9, 9, colour, Point(5, 5), Point(2, 2));
	EXPECT_EQ(GetLookMargins(look), Rect(2, 2, 3, 3));
	Image img = Painted(25, 21, [&](Draw& w) { PaintLook(w, Rect(0, 0, 25, 21), look); });
	for(int y = 2; y < 18; y++)
		for(int x = 2; x < 22; x++)
			ASSERT_EQ(At(img, x, y), colour(2 + (x - 2) % 4, 2 + (y - 2) % 4)) << x << "," << y;
}

TEST(LookPaint, NinePatchSmallerThanItsMargins)
{
	Image look = NinePatch();
	// Narrower than lm + rm: the left half shows the picture's left columns, the right half its
	// right columns, both unscaled across.
	Image img = Painted(5, 20, [&](Draw& w) { PaintLook(w, Rect(0, 0, 5, 20), look); });
	std::vector<Color> top = {BandColor(0, 0), BandColor(0, 0), BandColor(2, 0), BandColor(2, 0), BandColor(2, 0)};
	EXPECT_EQ(Row(img, 0, 0, 4), top);
	std::vector<Color> middle = {BandColor(0, 1), BandColor(0, 1), BandColor(2, 1), BandColor(2, 1), BandColor(2, 1)};
	EXPECT_EQ(Row(img, 10, 0, 4), middle);
	EXPECT_EQ(At(img, 0, 19), BandColor(0, 2));
	// Lower than tm + bm, odd: th = 2 rows of the top, bh = 3 rows of the bottom.
	img = Painted(20, 5, [&](Draw& w) { PaintLook(w, Rect(0, 0, 20, 5), look); });
	std::vector<Color> left = {BandColor(0, 0), BandColor(0, 0), BandColor(0, 2), BandColor(0, 2), BandColor(0, 2)};
	EXPECT_EQ(Column(img, 0, 0, 4), left);
	EXPECT_EQ(Column(img, 10, 0, 4)[0], BandColor(1, 0));
	EXPECT_EQ(Column(img, 10, 0, 4)[4], BandColor(1, 2));
	// Smaller both ways: four quarters.
	img = Painted(5, 5, [&](Draw& w) { PaintLook(w, Rect(0, 0, 5, 5), look); });
	EXPECT_EQ(At(img, 1, 1), BandColor(0, 0));
	EXPECT_EQ(At(img, 2, 1), BandColor(2, 0));
	EXPECT_EQ(At(img, 1, 2), BandColor(0, 2));
	EXPECT_EQ(At(img, 4, 4), BandColor(2, 2));
}

TEST(LookPaint, NinePatchEdgeLeavesTheCentre)
{
	Image look = NinePatch();
	Image img = Painted(30, 20, [&](Draw& w) { PaintLookEdge(w, Rect(0, 0, 30, 20), look); });
	EXPECT_EQ(At(img, 0, 0), BandColor(0, 0));
	EXPECT_EQ(At(img, 15, 1), BandColor(1, 0));
	EXPECT_EQ(At(img, 1, 10), BandColor(0, 1));
	EXPECT_EQ(At(img, 15, 10), White);
	EXPECT_EQ(At(img, 26, 16), White);
	EXPECT_EQ(At(img, 27, 17), BandColor(2, 2));
}

TEST(LookPaint, NinePatchInInk)
{
	// With an ink the parts are drawn in it (their alpha kept); the uniform centre keeps its fill.
	Image look = NinePatch();
	Image img = Painted(20, 20, [&](Draw& w) { PaintLook(w, Rect(0, 0, 20, 20), look, Color(0, 160, 0)); });
	EXPECT_EQ(At(img, 0, 0), Color(0, 160, 0));
	EXPECT_EQ(At(img, 10, 1), Color(0, 160, 0));
	EXPECT_EQ(At(img, 10, 10), BandColor(1, 1));
}

TEST(LookPaint, SliceMarkerUsesSecondSpotY)
{
	// Second spot (-1001, 2): painted as if the hot spot were (2, 2); margins from the hot spot.
	Image look = PictureOf(8, 8, [](int x, int y) { return BandColor(Band(x, 2, 2, 8), Band(y, 2, 2, 8)); }, Point(1, 1),
	                     Point(-1001, 2));
	EXPECT_EQ(GetLookMargins(look), Rect(1, 1, 1, 1));
	Image img = Painted(20, 20, [&](Draw& w) { PaintLook(w, Rect(0, 0, 20, 20), look); });
	EXPECT_EQ(At(img, 1, 1), BandColor(0, 0));
	EXPECT_EQ(At(img, 2, 10), BandColor(1, 1));
	EXPECT_EQ(At(img, 10, 18), BandColor(1, 2));
}

TEST(LookPaint, FiveSlice)
{
	// 40 x 12: cap 6, k = 22; slices of 6, 11, 6, 11, 6 columns, each its own colour.
	const Color slice[5] = {Color(200, 0, 0), Color(0, 200, 0), Color(0, 0, 200), Color(200, 200, 0), Color(0, 200, 200)};
	auto which = [](int x) { return x < 6 ? 0 : x < 17 ? 1 : x < 23 ? 2 : x < 34 ? 3 : 4; };
	Image look = PictureOf(40, 12, [&](int x, int) { return slice[which(x)]; }, Point(-1000, 0));
	EXPECT_EQ(GetLookMargins(look), Rect(0, 0, 0, 0));
	struct Case {
		int width;
		std::vector<int> lengths;
	};
	for(const Case& c : std::vector<Case>{{100, {6, 41, 6, 41, 6}}, {15, {6, 0, 0, 3, 6}}, {10, {5, 0, 0, 0, 5}}}) {
		Image img = Painted(110, 14, [&](Draw& w) { PaintLook(w, Rect(0, 1, c.width, 13), look); });
		std::vector<Color> expect;
		for(int i = 0; i < 5; i++)
			expect.insert(expect.end(), c.lengths[i], slice[i]);
		EXPECT_EQ(Row(img, 6, 0, c.width - 1), expect) << c.width;
		EXPECT_EQ(At(img, c.width, 6), White);
		EXPECT_EQ(At(img, 3, 0), White);
	}
	// The edge alone paints nothing.
	Image img = Painted(50, 14, [&](Draw& w) { PaintLookEdge(w, Rect(0, 0, 50, 14), look); });
	EXPECT_EQ(At(img, 3, 6), White);
	// A vertical picture slices along y.
	Image tall = PictureOf(4, 12, [&](int, int y) { return slice[y < 2 ? 0 : y < 10 ? 2 : 4]; }, Point(-1000, 0));
	img = Painted(6, 30, [&](Draw& w) { PaintLook(w, Rect(0, 0, 6, 30), tall); });
	EXPECT_EQ(At(img, 5, 0), slice[0]);
	EXPECT_EQ(At(img, 5, 29), slice[4]);
}

TEST(LookPaint, LookWithImage)
{
	// A 3 x 3 picture in a 10 x 10 rectangle: x = (10 - 3) >> 1 = 3, half a pixel up and left.
	Image dot = PictureOf(3, 3, [](int, int) { return Color(0, 0, 0); });
	Value look = MakeLookWithImage(Color(0, 200, 0), dot);
	Image img = Painted(10, 10, [&](Draw& w) { PaintLook(w, Rect(0, 0, 10, 10), look); });
	std::vector<Color> row(10, Color(0, 200, 0));
	for(int x = 3; x < 6; x++)
		row[x] = Color(0, 0, 0);
	EXPECT_EQ(Row(img, 4, 0, 9), row);
	EXPECT_EQ(At(img, 4, 2), Color(0, 200, 0));
	EXPECT_EQ(At(img, 4, 3), Color(0, 0, 0));
	EXPECT_EQ(At(img, 4, 6), Color(0, 200, 0));
	// Offset and colour.
	look = MakeLookWithColoredImage(Color(0, 200, 0), dot, Color(250, 0, 0), Point(2, -1));
	img = Painted(10, 10, [&](Draw& w) { PaintLook(w, Rect(0, 0, 10, 10), look); });
	EXPECT_EQ(At(img, 5, 2), Color(250, 0, 0));
	EXPECT_EQ(At(img, 4, 2), Color(0, 200, 0));
	// The colour asked of a function at paint time.
	look = MakeLookWithImageEx(Color(0, 200, 0), dot, [](int arg) { return Color(arg, arg, arg); }, 77);
	img = Painted(10, 10, [&](Draw& w) { PaintLook(w, Rect(0, 0, 10, 10), look); });
	EXPECT_EQ(At(img, 4, 4), Color(77, 77, 77));
	// Margins and edges are the inner look's.
	EXPECT_EQ(GetLookMargins(MakeLookWithImage(NinePatch(), dot)), Rect(3, 3, 3, 3));
	img = Painted(10, 10, [&](Draw& w) { PaintLookEdge(w, Rect(0, 0, 10, 10), MakeLookWithImage(Red, dot)); });
	EXPECT_EQ(At(img, 0, 5), Red);
	EXPECT_EQ(At(img, 4, 4), White);
}

TEST(LookPaint, BorderLook)
{
	SkinScope skin([] {
		SetStyleShadow(Color(100, 100, 100));
		SetStyleLight(Color(240, 240, 240));
	});
	Value look = MakeBorderLook(ThinSunkenBorderTable(), Color(0, 0, 200));
	EXPECT_EQ(GetLookMargins(look), Rect(1, 1, 1, 1));
	Image img = Painted(8, 6, [&](Draw& w) { PaintLook(w, Rect(0, 0, 8, 6), look); });
	EXPECT_EQ(At(img, 0, 0), Color(100, 100, 100)); // top and left in the shadow
	EXPECT_EQ(At(img, 0, 4), Color(100, 100, 100));
	EXPECT_EQ(At(img, 7, 0), Color(240, 240, 240)); // right and bottom own their corners
	EXPECT_EQ(At(img, 0, 5), Color(240, 240, 240));
	EXPECT_EQ(At(img, 1, 1), Color(0, 0, 200));
	EXPECT_EQ(At(img, 6, 4), Color(0, 0, 200));
	// Two rings; the edge alone leaves the inside.
	look = MakeBorderLook(SunkenBorderTable(), Color(0, 0, 200));
	EXPECT_EQ(GetLookMargins(look), Rect(2, 2, 2, 2));
	img = Painted(8, 6, [&](Draw& w) { PaintLookEdge(w, Rect(0, 0, 8, 6), look); });
	EXPECT_EQ(At(img, 1, 1), Color(0, 0, 0));
	EXPECT_EQ(At(img, 3, 3), White);
}

TEST(LookPaint, Outside)
{
	// Only the inside of the look shows: a 3-pixel nine-patch painted outside (5, 5, 15, 15).
	Image img = Painted(20, 20, [&](Draw& w) { PaintLookOutside(w, Rect(5, 5, 15, 15), NinePatch()); });
	EXPECT_EQ(At(img, 4, 10), White);
	EXPECT_EQ(At(img, 5, 5), BandColor(1, 1));
	EXPECT_EQ(At(img, 14, 14), BandColor(1, 1));
	EXPECT_EQ(At(img, 15, 14), White);
}

TEST(LookPaint, MarginHelpers)
{
	Rect m(1, 2, 3, 4);
	Rect r(10, 10, 50, 50);
	DeflateByMargins(r, m);
	EXPECT_EQ(r, Rect(11, 12, 47, 46));
	InflateByMargins(r, m);
	EXPECT_EQ(r, Rect(10, 10, 50, 50));
	Size sz(10, 10);
	DeflateByMargins(sz, m);
	EXPECT_EQ(sz, Size(14, 16));
	InflateByMargins(sz, Value(NinePatch()));
	EXPECT_EQ(sz, Size(20, 22));
	r = Rect(0, 0, 20, 20);
	DeflateByMargins(r, Value(NinePatch()));
	EXPECT_EQ(r, Rect(3, 3, 17, 17));
}

namespace {

int customCalls;

Value CustomPainter(Draw& w, const Rect& r, const Value& look, int op, Color ink)
{
	if(!look.Is<String>())
		return Value();
	customCalls++;
	if(op == LOOK_MARGINS)
		return look.To<String>() == "bad" ? Value("not a rect") : Value(Rect(4, 4, 4, 4));
	w.FillRect(r, Color(1, 2, 3));
	return 1;
}

} // namespace

TEST(LookPaint, RegisteredPainterComesFirst)
{
	RegisterLookPainter(CustomPainter);
	customCalls = 0;
	Image img = Painted(4, 4, [](Draw& w) { PaintLook(w, Rect(0, 0, 4, 4), Value("any")); });
	EXPECT_EQ(At(img, 2, 2), Color(1, 2, 3));
	EXPECT_EQ(GetLookMargins(Value("any")), Rect(4, 4, 4, 4));
	EXPECT_THROW(GetLookMargins(Value("bad")), ValueTypeError);
	// Looks it declines still reach the built-in painter.
	EXPECT_EQ(GetLookMargins(Red), Rect(1, 1, 1, 1));
	EXPECT_EQ(customCalls, 3);
}

TEST(LookPaint, CompositeLooksAsValues)
{
	Value a = MakeLookWithImage(Red, Image());
	Value b = MakeBorderLook(TextBorderTable(), Red);
	for(const Value& v : {a, b}) {
		EXPECT_FALSE(v.IsNull());
		EXPECT_FALSE(v == v);
		EXPECT_EQ(v.GetHashValue(), 0u);
		EXPECT_EQ(v.ToString(), "");
	}
	EXPECT_TRUE(IsRawValue<sChLookWith>(a));
	EXPECT_FALSE(IsRawValue<sChLookWith>(b));
	EXPECT_FALSE(IsRawValue<sChBorder>(Value(3)));
	try {
		ValueToRaw<sChBorder>(a);
		ADD_FAILURE();
	}
	catch(const ValueTypeError& e) {
		EXPECT_TRUE(((const String&)e).StartsWith("Invalid value conversion: "));
	}
	EXPECT_TRUE(IsNull(NullColorFunction()));
}

TEST(LookPaint, UniformArea)
{
	Image img = PictureOf(4, 4, [](int x, int y) { return x == 3 && y == 3 ? Red : White; });
	EXPECT_TRUE(IsUniformArea(img, Rect(0, 0, 3, 3)));
	EXPECT_FALSE(IsUniformArea(img, Rect(0, 0, 4, 4)));
	EXPECT_FALSE(IsUniformArea(img, Rect(2, 2, 9, 9))); // clamped to the picture
	EXPECT_TRUE(IsUniformArea(img, Rect(5, 5, 9, 9)));  // nothing left: uniform
	// A centre that is uniform but not opaque is stretched, not filled.
	ImageBuffer b(3, 3);
	for(RGBA *p = b.Begin(); p < b.End(); p++)
		*p = RGBA{0, 0, 100, 128};
	b.SetHotSpot(Point(1, 1));
	Image half(b);
	Image out = Painted(9, 9, [&](Draw& w) { PaintLook(w, Rect(0, 0, 9, 9), half); });
	Color c = At(out, 4, 4);
	EXPECT_NEAR(c.GetR(), 100 + 127, 2);
	EXPECT_NEAR(c.GetG(), 127, 2);
}
