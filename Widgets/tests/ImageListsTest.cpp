// The built-in image lists: names and numbers, the pictures the prompts rely on, replacement,
// the registry, overriding by name and the recolouring filter.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// How many pixels of the picture are close to the colour.
int CountNear(const Image& img, Color c)
{
	Image straight = img.Unmultiplied();
	int n = 0;
	for(int i = 0; i < straight.GetLength(); i++) {
		RGBA p = straight.Begin()[i];
		if(p.a == 255 && abs(p.r - c.GetR()) < 40 && abs(p.g - c.GetG()) < 40 && abs(p.b - c.GetB()) < 40)
			n++;
	}
	return n;
}

bool IsSamePixels(const Image& a, const Image& b)
{
	if(a.GetSize() != b.GetSize())
		return false;
	for(int i = 0; i < a.GetLength(); i++)
		if(memcmp(&a.Begin()[i], &b.Begin()[i], sizeof(RGBA)))
			return false;
	return true;
}

} // namespace

TEST(ImageLists, CtrlImgNamesAndPictures)
{
	QelTest::BuiltInLooks builtIn;
	ImageList& list = CtrlImg::Init();
	EXPECT_EQ(list.GetCount(), 119);
	EXPECT_STREQ(list.GetName(0), "arrow");
	EXPECT_STREQ(list.GetName(118), "HorzSplit");
	EXPECT_EQ(CtrlImg::Find("exclamation"), 1);
	EXPECT_EQ(CtrlImg::Find(String("information")), 2);
	EXPECT_EQ(CtrlImg::Find("no such picture"), -1);
	// Every picture is there, and the blocks hold exactly the names' count.
	for(int i = 0; i < CtrlImg::COUNT; i++)
		EXPECT_FALSE(CtrlImg::ImageAt(i).IsEmpty()) << list.GetName(i);
	int blocks = 0;
	for(const ImageListBlock& b : CtrlImgBlocks)
		blocks += b.count;
	EXPECT_EQ(blocks, 119);
	// The warning prompt's picture: yellow with a black mark; the information one is blue.
	Image warning = CtrlImg::ImageAt(1);
	EXPECT_EQ(warning.GetSize(), Size(32, 32));
	EXPECT_GT(CountNear(warning, Color(250, 200, 20)), 200);
	EXPECT_GT(CountNear(warning, Color(0, 0, 0)), 20);
	EXPECT_TRUE(warning.IsSame(CtrlImg::exclamation()));
	EXPECT_TRUE(warning.IsSame(CtrlImg::Get("exclamation")));
	EXPECT_GT(CountNear(CtrlImg::ImageAt(2), Color(40, 100, 200)), 300);
	EXPECT_GT(CountNear(CtrlImg::error(), Color(200, 30, 30)), 300);
	// The dotted focus lines: one set pixel, then a clear one.
	Image h = CtrlImg::focus_h();
	ASSERT_EQ(h.GetSize(), Size(2, 1));
	EXPECT_EQ(h[0][0].a, 255);
	EXPECT_EQ(h[0][1].a, 0);
	EXPECT_EQ(CtrlImg::focus_v().GetSize(), Size(1, 2));
	// Reached through the registry too.
	EXPECT_TRUE(FindImageListImage("CtrlImg:exclamation").IsSame(warning));
}

TEST(ImageLists, CtrlImgReplace)
{
	Image mine = PictureOf(5, 5, [](int, int) { return Color(1, 2, 3); });
	Image before = CtrlImg::ImageAt(CtrlImg::I_question);
	CtrlImg::ReplaceImage(CtrlImg::I_question, mine);
	EXPECT_TRUE(CtrlImg::ImageAt(3).IsSame(mine));
	EXPECT_TRUE(CtrlImg::question().IsSame(mine));
	CtrlImg::ReplaceImage("question", before);
	EXPECT_TRUE(CtrlImg::ImageAt(3).IsSame(before));
}

TEST(ImageLists, CtrlsImgLooks)
{
	ImageList& list = CtrlsImg::Init();
	EXPECT_EQ(list.GetCount(), 112);
	EXPECT_EQ(list.GetFlags(), IML_IMAGE_FLAG_FIXED_COLORS);
	EXPECT_STREQ(list.GetName(CtrlsImg::I_B), "B");
	EXPECT_STREQ(list.GetName(111), "TB1h");
	for(int i = 0; i < CtrlsImg::COUNT; i++)
		EXPECT_FALSE(CtrlsImg::ImageAt(i).IsEmpty()) << list.GetName(i);
	// The button faces are nine-patches with margins.
	for(int i = CtrlsImg::I_B; i <= CtrlsImg::I_Bd; i++)
		EXPECT_EQ(GetLookMargins(CtrlsImg::ImageAt(i)), Rect(3, 3, 3, 3));
	Value looks[4];
	ImageValuesFromList(looks, CtrlsImg::I_B, 4);
	EXPECT_TRUE(Image(looks[2]).IsSame(CtrlsImg::Bp()));
	Image mark = CtrlImg::smallcheck();
	ImageValuesWithImage(looks, CtrlsImg::I_SB, mark, 4);
	ASSERT_TRUE(IsRawValue<sChLookWith>(looks[1]));
	EXPECT_TRUE(ValueToRaw<sChLookWith>(looks[1]).img.IsSame(mark));
	EXPECT_TRUE(Image(ValueToRaw<sChLookWith>(looks[1]).look).IsSame(CtrlsImg::SBh()));
	Color colors[4] = {Color(1, 1, 1), Color(2, 2, 2), Color(3, 3, 3), Color(4, 4, 4)};
	ImageValuesWithColoredImage(looks, CtrlsImg::I_SB, mark, colors, 4);
	EXPECT_EQ(ValueToRaw<sChLookWith>(looks[3]).color, Color(4, 4, 4));
	MakeLooksWithImage(looks, mark, colors, 2);
	EXPECT_TRUE(IsRawValue<sChLookWith>(ValueToRaw<sChLookWith>(looks[0]).look));
	EXPECT_EQ(ValueToRaw<sChLookWith>(looks[1]).color, Color(2, 2, 2));
}

// Every look picture has the size its widget lays out with and the margins that decide how
// it stretches: the nine-patch faces keep their corners, the tracks and chunks stretch whole.
TEST(ImageLists, CtrlsImgSizesAndMargins)
{
	QelTest::BuiltInLooks builtIn;
	struct Group {
		int  first, count;
		Size size;
		int  margin;
	};
	const Group groups[] = {
	    {CtrlsImg::I_S0, 20, Size(13, 13), 0},  // options and check boxes
	    {CtrlsImg::I_B, 8, Size(12, 12), 3},    // push and frame buttons
	    {CtrlsImg::I_SB, 12, Size(12, 12), 2},  // scroll arrows and thumbs
	    {CtrlsImg::I_OkB, 4, Size(12, 12), 3},
	    {CtrlsImg::I_OBlack, 2, Size(13, 13), 0},
	    {CtrlsImg::I_SizeGrip, 1, Size(12, 12), 0},
	    {CtrlsImg::I_kDA, 2, Size(7, 4), 0},
	    {CtrlsImg::I_kLA, 2, Size(4, 7), 0},
	    {CtrlsImg::I_kSpU, 2, Size(7, 4), 0},
	    {CtrlsImg::I_DA, 2, Size(9, 5), 0},
	    {CtrlsImg::I_LA, 2, Size(5, 9), 0},
	    {CtrlsImg::I_SpU, 2, Size(7, 4), 0},
	    {CtrlsImg::I_SBVU, 16, Size(8, 8), 0},  // tracks
	    {CtrlsImg::I_SBVI, 2, Size(8, 8), 0},   // thumb grips, drawn centred
	    {CtrlsImg::I_EFE, 2, Size(8, 8), 2},
	    {CtrlsImg::I_HTB, 4, Size(12, 12), 2},
	    {CtrlsImg::I_PI, 2, Size(8, 8), 2},
	    {CtrlsImg::I_PIC, 2, Size(8, 8), 0},
	    {CtrlsImg::I_TAB, 16, Size(10, 10), 3},
	    {CtrlsImg::I_TABB, 1, Size(10, 10), 2},
	    {CtrlsImg::I_SLA, 2, Size(5, 9), 0},
	    {CtrlsImg::I_TB, 6, Size(8, 8), 2},
	};
	int covered = 0;
	for(const Group& g : groups) {
		EXPECT_EQ(g.first, covered) << "groups in list order";
		for(int i = g.first; i < g.first + g.count; i++) {
			Image img = CtrlsImg::ImageAt(i);
			const char *name = CtrlsImg::Init().GetName(i);
			EXPECT_EQ(img.GetSize(), g.size) << name;
			EXPECT_EQ(img.GetHotSpot(), Point(g.margin, g.margin)) << name;
			EXPECT_EQ(img.Get2ndSpot(), Point(0, 0)) << name;
			EXPECT_EQ(GetLookMargins(img), Rect(g.margin, g.margin, g.margin, g.margin)) << name;
		}
		covered = g.first + g.count;
	}
	EXPECT_EQ(covered, 112);
	// Faces that widgets fill with text are opaque inside; tool buttons show nothing until hot.
	for(int i : {CtrlsImg::I_B, CtrlsImg::I_Bp, CtrlsImg::I_EB, CtrlsImg::I_OkB, CtrlsImg::I_EFE, CtrlsImg::I_HTB,
	             CtrlsImg::I_TAB, CtrlsImg::I_TABB, CtrlsImg::I_PI, CtrlsImg::I_PIC, CtrlsImg::I_SBVT})
		EXPECT_EQ(CtrlsImg::ImageAt(i)[5][5].a, 255) << CtrlsImg::Init().GetName(i);
	EXPECT_EQ(CtrlsImg::TB()[4][4].a, 0);
	EXPECT_GT(CtrlsImg::TBh()[4][4].a, 0);
	// The states of a part can be told apart, and the arrows point where their names say.
	for(int first : {CtrlsImg::I_S0, CtrlsImg::I_O1, CtrlsImg::I_B, CtrlsImg::I_OkB, CtrlsImg::I_SBVT})
		for(int s = 1; s < 4; s++)
			EXPECT_FALSE(IsSamePixels(CtrlsImg::ImageAt(first), CtrlsImg::ImageAt(first + s)))
			    << CtrlsImg::Init().GetName(first + s);
	Image down = CtrlsImg::kDA(), up = CtrlsImg::kUA();
	EXPECT_EQ(down[0][0].a, 255);
	EXPECT_EQ(down[3][0].a, 0);
	EXPECT_EQ(up[3][0].a, 255);
	EXPECT_EQ(up[0][0].a, 0);
	EXPECT_EQ(CtrlsImg::kRA()[3][0].a, 255);
	EXPECT_EQ(CtrlsImg::kRA()[3][3].a, 255);
	EXPECT_EQ(CtrlsImg::kLA()[0][0].a, 0);
}

TEST(ImageLists, OverrideByName)
{
	const char *const targetNames[] = {"one", "two", "three"};
	const char *const sourceNames[] = {"three", "one"};
	ImageList target, source;
	target.Init(targetNames, 3);
	source.Init(sourceNames, 2);
	Image grey = PictureOf(2, 1, [](int, int) { return Color(64, 64, 64); });
	Image keep = PictureOf(1, 1, [](int, int) { return Color(9, 9, 9); });
	target.SetImage(1, keep);
	source.SetImage(0, grey);
	source.SetImage(1, grey);
	SkinScope skin([] {
		SetStyleText(Color(0, 0, 0));
		SetStyleShadow(Color(200, 100, 0));
	});
	ImlOverrideByNameEx(target, source, false);
	EXPECT_TRUE(target.GetImage(0).IsSame(grey));
	EXPECT_TRUE(target.GetImage(1).IsSame(keep)); // not in the source
	ImlOverrideByName(target, source);
	// Grey 64 is half way from the text colour to the shadow.
	EXPECT_EQ(At(target.GetImage(2), 0, 0), Color(100, 50, 0));
	EXPECT_TRUE(target.GetImage(1).IsSame(keep));
}

TEST(ImageLists, LookImageFilter)
{
	SkinScope skin([] {
		SetStyleText(Color(0, 0, 0));
		SetStyleShadow(Color(100, 100, 100));
		SetStyleFace(Color(200, 200, 200));
		SetStyleLight(Color(255, 255, 255));
		SetStyleHighlight(Color(0, 0, 215));
		SetStylePaper(Color(250, 250, 240));
	});
	struct Case {
		Color in, out;
	};
	std::vector<Case> cases = {
	    {Color(0, 0, 0), Color(0, 0, 0)},         // darkest grey: the text colour
	    {Color(64, 64, 64), Color(50, 50, 50)},    // half way to the shadow
	    {Color(160, 160, 160), Color(150, 150, 150)}, // half way from shadow to face
	    {Color(255, 255, 255), Color(254, 254, 254)}, // nearly the light colour
	    {Color(0, 0, 255), Color(0, 0, 214)},      // pure blue: nearly the highlight
	    {Color(255, 0, 0), Color(0, 0, 214)},      // pure red too
	    {Color(0, 0, 64), Color(0, 0, 0)},         // below 128 the factor is negative: clamped
	    {Color(255, 255, 0), Color(250, 250, 240)}, // yellow: the paper
	    {Color(10, 200, 30), Color(10, 200, 30)},  // others unchanged
	};
	for(const Case& c : cases) {
		Image out = LookImageFilter(PictureOf(1, 1, [&](int, int) { return c.in; }));
		EXPECT_EQ(At(out, 0, 0), c.out) << c.in.ToString().Begin();
	}
	// Alpha is kept; the colours are recoloured unmultiplied.
	ImageBuffer b(1, 1);
	b[0][0] = RGBA{0, 0, 128, 128}; // pure red at half opacity
	Image out = LookImageFilter(Image(b));
	EXPECT_EQ(out[0][0].a, 128);
	EXPECT_NEAR(out[0][0].b, 107, 1);
	EXPECT_EQ(out[0][0].r, 0);
}
