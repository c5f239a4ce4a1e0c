// Buttons painted for skins: sizes and nine-patch spots, outline and face, corner masks, and
// the image helpers the skins share.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

struct UHDScope {
	explicit UHDScope(bool on) : was(IsUHDMode()) { SetUHDMode(on); }
	~UHDScope() { SetUHDMode(was); }
	bool was;
};

} // namespace

TEST(SkinButton, SizesAndSpots)
{
	struct Case {
		bool uhd;
		int radius;
		double width;
		int size;
		Point hot, spot2;
	} cases[] = {
	    {false, 3, 1, 20, Point(4, 4), Point(15, 15)},
	    {true, 6, 2, 40, Point(8, 8), Point(31, 31)},
	    {false, 0, 1, 17, Point(1, 1), Point(15, 15)},
	    {false, 2, 1.5, 19, Point(3, 3), Point(15, 15)},
	};
	for(const Case& c : cases) {
		UHDScope uhd(c.uhd);
		Image img = MakeButton(c.radius, Image(), c.width, Color(0, 0, 0));
		EXPECT_EQ(img.GetSize(), Size(c.size, c.size)) << c.radius;
		EXPECT_EQ(img.GetHotSpot(), c.hot) << c.radius;
		EXPECT_EQ(img.Get2ndSpot(), c.spot2) << c.radius;
	}
}

TEST(SkinButton, OutlineAndFace)
{
	Color ink(0, 0, 200);
	// Radius 0, width 1: the outline lies on the half-pixel line and covers the outer row.
	Image outline = MakeButton(0, Image(), 1, ink);
	EXPECT_EQ(outline[0][8], ColorToRGBA(ink));
	EXPECT_EQ(outline[8][16], ColorToRGBA(ink));
	EXPECT_EQ(outline[8][8].a, 0); // no face: the inside stays transparent

	Image solid = MakeSolidButton(3, Color(250, 0, 0), 1, Color());
	EXPECT_EQ(solid[10][10], ColorToRGBA(Color(250, 0, 0)));
	EXPECT_LT(solid[0][10].a, 255); // no outline: the border row is only half covered
	Image inked = MakeSolidButton(3, Color(250, 0, 0), 1, ink);
	EXPECT_EQ(inked[0][10], ColorToRGBA(ink));
	EXPECT_EQ(inked[10][10], ColorToRGBA(Color(250, 0, 0)));

	// The face is stretched over the whole shape: red on the left, blue on the right.
	ImageBuffer b(4, 2);
	for(int y = 0; y < 2; y++)
		for(int x = 0; x < 4; x++)
			b[y][x] = ColorToRGBA(x < 2 ? Color(255, 0, 0) : Color(0, 0, 255));
	Image face = MakeButton(2, Image(b), 1, Color());
	EXPECT_GT(face[9][3].r, 200);
	EXPECT_LT(face[9][3].b, 55);
	EXPECT_GT(face[9][15].b, 200);
	EXPECT_LT(face[9][15].r, 55);
}

TEST(SkinButton, CornerMasks)
{
	// Without a border the shape covers the whole 22 x 22 picture but its rounded corners.
	struct Case {
		dword corners;
		bool tl, tr, bl, br;
	} cases[] = {
	    {CORNER_ALL, true, true, true, true}, {0, false, false, false, false},
	    {5, true, false, true, false},        {10, false, true, false, true},
	    {3, true, true, false, false},
	};
	for(const Case& c : cases) {
		Image img = MakeSolidButton(6, Color(0, 0, 0), 0, Color(), c.corners);
		ASSERT_EQ(img.GetSize(), Size(22, 22));
		auto round = [&](int x, int y) { return img[y][x].a == 0; };
		EXPECT_EQ(round(0, 0), c.tl) << c.corners;
		EXPECT_EQ(round(21, 0), c.tr) << c.corners;
		EXPECT_EQ(round(0, 21), c.bl) << c.corners;
		EXPECT_EQ(round(21, 21), c.br) << c.corners;
		EXPECT_EQ(img[11][0].a, 255) << c.corners; // the sides are straight
		EXPECT_EQ(img[0][11].a, 255) << c.corners;
	}
}

TEST(SkinButton, ImageHelpers)
{
	Image img = PictureOf(
	    6, 5, [](int, int) { return Color(1, 2, 3); }, Point(2, 2), Point(4, 4));
	Image t = WithThirdsSpots(img);
	EXPECT_EQ(t.GetHotSpot(), Point(2, 1));
	EXPECT_EQ(t.Get2ndSpot(), Point(4, 4));
	{
		UHDScope uhd(true);
		EXPECT_EQ(WithScaledSpots(img, 3).GetHotSpot(), Point(6, 6));
		EXPECT_EQ(WithScaledSpots(img, 3).Get2ndSpot(), Point(0, 0));
	}
	Color red(255, 0, 0);
	Color base(1, 2, 3);
	struct Case {
		Image img;
		std::vector<Color> row0, column5;
	} cases[] = {
	    {FillImageLeft(img, red, 2),
	     {red, red, base, base, base, base},
	     {base, base, base, base, base}},
	    {FillImageRight(img, red, 1),
	     {base, base, base, base, base, red},
	     {red, red, red, red, red}},
	    {FillImageTop(img, red, 1), {red, red, red, red, red, red}, {red, base, base, base, base}},
	    {FillImageBottom(img, red, 2),
	     {base, base, base, base, base, base},
	     {base, base, base, red, red}},
	    {FillImageRect(img, Rect(4, -1, 9, 2), red),
	     {base, base, base, base, red, red},
	     {red, red, base, base, base}},
	};
	for(const Case& c : cases) {
		EXPECT_EQ(Row(c.img, 0, 0, 5), c.row0);
		EXPECT_EQ(Column(c.img, 5, 0, 4), c.column5);
		EXPECT_EQ(c.img.GetHotSpot(), Point(2, 2));
	}
	EXPECT_EQ(At(img, 0, 0), base); // the source is left alone

	EXPECT_EQ(AdjustColor(Color(10, 250, 128), 10), Color(20, 255, 138));
	EXPECT_EQ(AdjustColor(Color(10, 250, 128), -20), Color(0, 230, 108));
}

TEST(SkinButton, PromptIcons)
{
	// The yellow of the error cross spans half the icon's height, centred both ways.
	const char *names[] = {"information", "question", "exclamation", "error"};
	std::vector<Image> built;
	for(const char *name : names)
		built.push_back(CtrlImg::Get(name));
	for(bool on : {false, true}) {
		UHDScope uhd(on);
		MakePromptIcons();
		Image icon = CtrlImg::error();
		int s = on ? 64 : 32;
		ASSERT_EQ(icon.GetSize(), Size(s, s));
		int x0 = s, y0 = s, x1 = -1, y1 = -1;
		for(int y = 0; y < s; y++)
			for(int x = 0; x < s; x++) {
				RGBA p = icon[y][x];
				if(p.r > 200 && p.g > 200 && p.b < 80) {
					x0 = std::min(x0, x);
					y0 = std::min(y0, y);
					x1 = std::max(x1, x);
					y1 = std::max(y1, y);
				}
			}
		EXPECT_NEAR(y0, s / 4, 1) << s;
		EXPECT_NEAR(y1, s * 3 / 4 - 1, 1) << s;
		EXPECT_NEAR(x0, s / 4, 1) << s;
		EXPECT_NEAR(x1, s * 3 / 4 - 1, 1) << s;
		for(const char *name : {"information", "question", "exclamation"})
			EXPECT_EQ(CtrlImg::Get(name).GetSize(), Size(s, s)) << name;
		EXPECT_EQ(icon[0][0].a, 0); // round: the corners stay clear
		RGBA rim = icon[s / 2][0]; // the grey outer ring
		EXPECT_TRUE(rim.r == rim.g && rim.g == rim.b && rim.a > 200 && rim.r < rim.a) << rim.ToString();
	}
	for(int i = 0; i < 4; i++) // the other tests see the built-in pictures
		CtrlImg::ReplaceImage(names[i], built[i]);
}
