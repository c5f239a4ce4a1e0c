// Readable inks: the WCAG contrast of two colours against published figures, inks moved as
// little as it takes to stand out from their backgrounds, and the skins' step that keeps
// disabled texts and menu key texts readable.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

TEST(ColorContrast, MatchesThePublishedFigures)
{
	struct Case {
		Color  a, b;
		double ratio;
	};
	for(Case c : {Case{Color(0, 0, 0), Color(255, 255, 255), 21.0},
	              Case{Color(255, 255, 255), Color(0, 0, 0), 21.0},
	              Case{Color(10, 20, 30), Color(10, 20, 30), 1.0},
	              Case{Color(0x76, 0x76, 0x76), Color(255, 255, 255), 4.54},   // the lightest AA grey
	              Case{Color(0x77, 0x77, 0x77), Color(255, 255, 255), 4.48},
	              Case{Color(0, 0, 255), Color(255, 255, 255), 8.59},
	              Case{Color(255, 0, 0), Color(255, 255, 255), 4.0}})
		EXPECT_NEAR(ColorContrast(c.a, c.b), c.ratio, 0.01) << c.a.ToString().Begin() << " on " << c.b.ToString().Begin();
}

TEST(ReadableInk, MovesAsLittleAsItTakes)
{
	Color black(0, 0, 0), white(255, 255, 255);
	struct Case {
		const char *name;
		Color       ink;
		Color       back, other;
		bool        darker; // the way it moves
	};
	for(Case c : {Case{"grey on silver", Color(128, 128, 128), Color(192, 192, 192), Color(), true},
	              Case{"grey on white paper too", Color(166, 166, 166), Color(245, 245, 245), white, true},
	              Case{"grey on a dark face", Color(172, 172, 172), Color(98, 98, 98), black, false},
	              Case{"blue on a dark menu", Color(0, 0, 255), Color(98, 98, 98), Color(), false}}) {
		Color r = c.other.IsNullInstance() ? ReadableInk(c.ink, {c.back}) : ReadableInk(c.ink, {c.back, c.other});
		EXPECT_GE(ColorContrast(r, c.back), 3.0) << c.name;
		if(!c.other.IsNullInstance()) {
			EXPECT_GE(ColorContrast(r, c.other), 3.0) << c.name;
		}
		// One step less would not do: r is the ink blended toward the extreme just far enough.
		Color extreme = c.darker ? black : white;
		int a = 0;
		while(a <= 255 && BlendColors(c.ink, extreme, a) != r)
			a++;
		ASSERT_LE(a, 255) << c.name;
		ASSERT_GT(a, 0) << c.name;
		EXPECT_LT(ColorContrast(BlendColors(c.ink, extreme, a - 1), c.back), 3.0) << c.name;
	}
	// Readable inks stay, and a Null one is left alone.
	EXPECT_EQ(ReadableInk(Color(0, 0, 0), {Color(255, 255, 255)}), Color(0, 0, 0));
	EXPECT_EQ(ReadableInk(Color(128, 128, 128), {Color(240, 240, 240)}), Color(128, 128, 128));
	EXPECT_TRUE(IsNull(ReadableInk(Color(), {Color(255, 255, 255)})));
	// Backgrounds on both sides that no ink can meet: the first one wins.
	Color r = ReadableInk(Color(128, 128, 128), {Color(200, 200, 200), Color(60, 60, 60)});
	EXPECT_GE(ColorContrast(r, Color(200, 200, 200)), 3.0);
}

// Every skin of the list leaves the disabled ink readable on faces, menus and paper, and the
// menus' key-text ink on menus; a skin whose inks are readable keeps them as the skin set them.
TEST(KeepTextsReadable, EverySkinsDisabledAndKeyInks)
{
	for(const SkinList::Item& skin : SkinList::Get()) {
		SetSkin(skin.skin);
		const char *name = skin.label.Begin();
		for(Color back : {StyleFace(), StyleMenu()})
			EXPECT_GE(ColorContrast(StyleDisabled(), back), 3.0) << name;
		if(!IsDarkColor(StylePaper()) == !IsDarkColor(StyleFace())) {
			EXPECT_GE(ColorContrast(StyleDisabled(), StylePaper()), 3.0) << name;
		}
		EXPECT_GE(ColorContrast(StyleMenuMark(), StyleMenu()), 3.0) << name;
	}
	SetSkin(StandardSkin);
	EXPECT_EQ(StyleDisabled(), StyleGray()); // 3.5:1 on its face already
	EXPECT_EQ(StyleMenuMark(), Color(0, 0, 255));
	SetSkin(HostPlatformSkin);
}

} // namespace
