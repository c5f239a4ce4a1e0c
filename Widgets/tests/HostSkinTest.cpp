// The host platform's skin: the system's colours, font and settings, the choice between the
// visual-style branch and the Classic skin, and its calm under the standard font's change
// hook.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Windows packs a colour as 0x00BBGGRR, so the channels are taken out by macro and handed over in
// red, green, blue order: 0x00D77800 becomes Color(0, 120, 215).
Color Sys(int i)
{
	DWORD c = GetSysColor(i);
	return Color(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A skin is a plain function without arguments and has nowhere to keep a count, so the count lives
// at file scope and must be zeroed before each measured step.
int sRuns;
void CountedHostSkin()
{
	sRuns++;
	HostPlatformSkin();
}

} // namespace

TEST(HostSkin, TakesTheSystemColoursFontAndSettings)
{
	// The skin run replaces the standard font for the whole process, so the font found here is put
	// back at the end.
	Font std = GetStdFont();
	SetSkin(HostPlatformSkin);
	EXPECT_EQ(StylePaper(), Sys(COLOR_WINDOW));
	EXPECT_EQ(StyleFace(), Sys(COLOR_3DFACE));
	EXPECT_EQ(StyleText(), Sys(COLOR_WINDOWTEXT));
	EXPECT_EQ(StyleHighlight(), Sys(COLOR_HIGHLIGHT));
	EXPECT_EQ(StyleHighlightText(), Sys(COLOR_HIGHLIGHTTEXT));
	EXPECT_EQ(StyleMenu(), Sys(COLOR_MENU));
	EXPECT_EQ(StyleMenuText(), Sys(COLOR_MENUTEXT));
	EXPECT_EQ(StyleInfo(), Sys(COLOR_INFOBK));
	EXPECT_EQ(StyleInfoText(), Sys(COLOR_INFOTEXT));
	// The system's gray text, moved as far as it takes to be readable on faces, menus and paper.
	Color gray = Sys(COLOR_GRAYTEXT) == Color(0, 0, 0) ? Sys(COLOR_3DSHADOW) : Sys(COLOR_GRAYTEXT);
	// Windows reports black gray text when the display has no solid gray, and the button shadow
	// then takes its place as the starting ink.
	EXPECT_EQ(StyleDisabled(), ReadableInk(gray, {StyleFace(), StyleMenu(), StylePaper()}));
	EXPECT_EQ(StyleLight(), Sys(COLOR_3DHIGHLIGHT));
	EXPECT_EQ(StyleShadow(), Sys(COLOR_3DSHADOW));
	EXPECT_FALSE(IsThemeDarkMode());
	NONCLIENTMETRICSA ncm = {};
	// Ten 4-byte integers and five 60-byte LOGFONTA records make 340 bytes, which leaves out the
	// trailing iPaddedBorderWidth. The system checks cbSize and fails the call for a size it
	// doesn't know.
	ncm.cbSize = 340;
	ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &ncm, 0));
	EXPECT_EQ(GetStdFont().GetFaceName(), ncm.lfMenuFont.lfFaceName);
	// A negative lfHeight gives the character height without internal leading, so only its
	// magnitude is compared: -12 counts as 12.
	EXPECT_EQ(GetStdFont().GetHeight(), abs(ncm.lfMenuFont.lfHeight));
	EXPECT_EQ(DoubleClickTime(), (int)GetDoubleClickTime());
	EXPECT_EQ(DragDistance(), GetSystemMetrics(SM_CXDRAG));
	EXPECT_EQ(GetScrollBarSize(), GetSystemMetrics(SM_CYHSCROLL));
	EXPECT_EQ(GetScrollBarArrowSize(), GetSystemMetrics(SM_CXHSCROLL));
	UINT lines = 0;
	SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
	EXPECT_EQ(WheelScrollLines(), (int)lines);
	SetStdFont(std);
}

TEST(HostSkin, WineDefaultThemeTakesTheThemedBranch)
{
	// This test and HostSkinClassic test opposite conditions, so one run of the program executes
	// one of them and skips the other.
	if(!UxTheme())
		GTEST_SKIP() << "uxtheme is disabled: HostSkinClassic covers that";
	SetSkin(HostPlatformSkin);
	const Value& look = ButtonStyle::Normal().look[0];
	ASSERT_TRUE(IsXpElement(look));
	EXPECT_EQ(ValueToXpElement(look), ValueToXpElement(MakeXpLook(THEME_BUTTON, 1, 1)));
	EXPECT_EQ(ValueToXpElement(ButtonStyle::OkDefault().look[0]).state, 5) << "defaulted";
	EXPECT_TRUE(IsXpElement(ScrollBarStyle::Default().vupper[2]));
	EXPECT_TRUE(IsXpElement(HeaderStyle::Default().looks[1]));
	EXPECT_EQ(GuiEffectsLevel(), 2);
	// The check and option pictures are the theme's.
	Image box = RenderThemeImage(THEME_BUTTON, 3, 5);
	Image o1 = CtrlsImg::ImageAt(CtrlsImg::I_O1);
	ASSERT_EQ(o1.GetSize(), box.GetSize());
	EXPECT_TRUE(o1 == box);
	EXPECT_EQ(CtrlImg::ImageAt(CtrlImg::I_MenuCheck1).GetSize(), box.GetSize());
}

// Run with uxtheme disabled (WINEDLLOVERRIDES=uxtheme=d) by the ctest entry of that name.
TEST(HostSkinClassic, WithoutUxThemeTheClassicSkinRuns)
{
	if(UxTheme())
		GTEST_SKIP() << "uxtheme is present";
	SetSkin(HostPlatformSkin);
	EXPECT_FALSE(OpenThemeForClass(THEME_BUTTON));
	EXPECT_TRUE(CurrentThemeName().IsEmpty());
	EXPECT_EQ(GuiEffectsLevel(), 1);
	const Value& look = ButtonStyle::Normal().look[0];
	// The themed branch stores a theme element here instead of a picture, so the type is asserted
	// before the value is converted to an Image.
	ASSERT_EQ(look.GetType(), (int)IMAGE_V);
	Image b = look;
	EXPECT_EQ(b.GetSize(), Size(8, 8));
	// The face is raised: white at the top left corner and black at the bottom right, which is
	// index 7 of 8.
	EXPECT_EQ(At(b, 0, 0), Color(255, 255, 255));
	EXPECT_EQ(At(b, 7, 7), Color(0, 0, 0));
	EXPECT_EQ(StylePaper(), Sys(COLOR_WINDOW)) << "the system colours stay";
	EXPECT_EQ(MultiButtonStyle::Default().border, 2);
	EXPECT_EQ(MinSizeExtra(), 0) << "only the themed branch widens the minimum height";
}

TEST(HostSkin, StandardFontChangeInsideTheSkinDoesNotReenter)
{
	Font std = GetStdFont();
	SetStdFont(Font(Font::SANSSERIF, 23));
	sRuns = 0;
	// SetSkin accounts for the one expected run. If the font change made by the skin started it
	// again, the count would be higher.
	SetSkin(CountedHostSkin);
	EXPECT_EQ(sRuns, 1) << "the change hook met the guard of the running application";
	NONCLIENTMETRICSA ncm = {};
	ncm.cbSize = 340;
	ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &ncm, 0));
	EXPECT_EQ(GetStdFont().GetHeight(), abs(ncm.lfMenuFont.lfHeight));
	sRuns = 0;
	// Outside a skin run: the change hook and the font's one second call of it, each refused
	// inside while the skin runs; no loop.
	SetStdFont(Font(Font::SANSSERIF, 23));
	EXPECT_EQ(sRuns, 2);
	// The skin has the last word on the font: the requested height of 23 gives way to the menu
	// font's.
	EXPECT_EQ(GetStdFont().GetHeight(), abs(ncm.lfMenuFont.lfHeight));
	// The uncounted skin goes in before the font is restored, because a font change runs the
	// current skin again.
	SetSkin(HostPlatformSkin);
	SetStdFont(std);
}

// Host, Classic and host again are captured in turn. A setting that Classic changes and the host
// skin fails to set again shows up as a difference between the first and third captures.
TEST(HostSkin, ClassicThenHostIsHostAlone)
{
	// Every look painted, every picture and colour read back, as pixels.
	auto snapshot = [] {
		Vector<Image> v;
		// The look is painted two pixels inside the picture, so anything it draws just outside its
		// rectangle is captured too.
		auto look = [&](const Value& l) {
			v.Add(Painted(40, 24, [&](Draw& w) { PaintLook(w, Rect(2, 2, 38, 22), l); }));
		};
		// Colours become one-pixel pictures, so a single list and a single comparison serve for
		// everything.
		auto color = [&](Color c) { v.Add(SolidImage(1, 1, c)); };
		for(const ButtonStyle *b : {&ButtonStyle::Normal(), &ButtonStyle::OkDefault(), &ButtonStyle::Edge(),
		                            &ButtonStyle::LeftEdge(), &ButtonStyle::ScrollArrow()})
			for(int i = 0; i < 4; i++) {
				look(b->look[i]);
				color(b->imageColor[i]);
				color(b->textColor[i]);
			}
		const ScrollBarStyle& s = ScrollBarStyle::Default();
		for(int i = 0; i < 4; i++)
			for(const Value *l : {s.hupper, s.hlower, s.vupper, s.vlower, s.hthumb, s.vthumb, s.upButton.look,
			                      s.downButton.look, HeaderStyle::Default().looks, EditFieldStyle::Default().edge})
				look(l[i]);
		look(EditFieldLook::Get());
		for(int i = 0; i < CtrlsImg::COUNT; i++)
			v.Add(CtrlsImg::ImageAt(i));
		for(int i = 0; i < CtrlImg::COUNT; i++)
			v.Add(CtrlImg::ImageAt(i));
		for(Color c : {StyleFace(), StylePaper(), StyleText(), StyleDisabled(), StyleHighlight()})
			color(c);
		// Three plain numbers travel as the channels of one colour, which works while each fits in
		// 0 to 255: level 1, kind 1 and bar size 17 give Color(1, 1, 17).
		color(Color(GuiEffectsLevel(), PopupAnimationKind(), GetScrollBarSize()));
		return v;
	};
	// The hot spot holds a look's stretching margins, so pictures with equal pixels can still draw
	// differently.
	auto same = [](const Image& a, const Image& b) {
		return a == b && a.GetHotSpot() == b.GetHotSpot();
	};
	SetSkin(HostPlatformSkin);
	Vector<Image> host = snapshot();
	SetSkin(ClassicSkin);
	Vector<Image> classic = snapshot();
	SetSkin(HostPlatformSkin);
	Vector<Image> again = snapshot();
	// Entries are matched by index, so the counts must agree before the loop reads both lists.
	ASSERT_EQ(host.GetCount(), again.GetCount());
	int differ = 0, changed = 0;
	for(int i = 0; i < host.GetCount(); i++) {
		differ += !same(host[i], again[i]);
		changed += !same(host[i], classic[i]);
	}
	EXPECT_EQ(differ, 0);
	// Without this check the test would also pass if switching skins changed nothing.
	EXPECT_GT(changed, 20) << "the Classic skin looks different";
}

TEST(SkinList, EightSkinsHostFirst)
{
	Vector<SkinList::Item> l = SkinList::Get();
	const char *names[] = {"Host platform", "Classic", "Standard", "Gray", "Dark", "Flat", "Flat Gray", "Flat Dark"};
	// Labels and functions are paired by position, so a new or moved skin must change both arrays
	// alike, and the count as well.
	void (*skins[])() = {HostPlatformSkin, ClassicSkin, StandardSkin, GraySkin, DarkSkin, FlatSkin, FlatGraySkin,
	                     FlatDarkSkin};
	ASSERT_EQ(l.GetCount(), 8);
	for(int i = 0; i < 8; i++) {
		EXPECT_EQ(l[i].label, names[i]);
		EXPECT_EQ(l[i].skin, skins[i]);
	}
	// Numbers start at 0, and the pictures listed before EFE are 47 up to the size grip, 12
	// arrows, 16 tracks and 2 thumb grips: 77.
	EXPECT_EQ(CtrlsImg::Find("EFE"), 77);
	EXPECT_EQ(CtrlsImg::Find(String("no such")), -1);
}

TEST(SkinList, ExtraLookKeepsAStoredLookWhenAskedTo)
{
	// The extra look is shared state, so it is cleared first. With true a look is stored only
	// while none is held, hence (1, 2, 3) survives (4, 5, 6); with false the stored look is
	// replaced, even by null.
	SetSkinExtraLook(Value(), false);
	SetSkinExtraLook(Color(1, 2, 3), true);
	EXPECT_EQ(GetSkinExtraLook(), Value(Color(1, 2, 3)));
	SetSkinExtraLook(Color(4, 5, 6), true);
	EXPECT_EQ(GetSkinExtraLook(), Value(Color(1, 2, 3)));
	SetSkinExtraLook(Value(), false);
	EXPECT_TRUE(GetSkinExtraLook().IsNull());
}

TEST(ClassicSkin, FramesMarksAndEffects)
{
	SetSkin(ClassicSkin);
	EXPECT_EQ(GuiEffectsLevel(), 1);
	EXPECT_EQ(PopupAnimationKind(), 1);
	Image efe = CtrlsImg::ImageAt(CtrlsImg::I_EFE);
	// A sunken frame of two rings: gray then black at the top left, white then light gray at the
	// bottom right. The rings take two pixels on each side of the 8 by 8 picture, so (3, 3) lies
	// in the face.
	EXPECT_EQ(At(efe, 0, 0), Color(128, 128, 128));
	EXPECT_EQ(At(efe, 7, 7), Color(255, 255, 255));
	EXPECT_EQ(At(efe, 1, 1), Color(0, 0, 0));
	EXPECT_EQ(At(efe, 6, 6), Color(192, 192, 192));
	EXPECT_EQ(At(efe, 3, 3), StyleFace());
	for(int i = 0; i < 20; i++)
		EXPECT_EQ(CtrlsImg::ImageAt(i).GetSize(), Size(14, 14)) << i;
	// Pictures are indexed by row, then column, and alpha 0 lets the backdrop show at the corner.
	EXPECT_EQ(CtrlsImg::ImageAt(0)[0][0].a, 0) << "transparent outside";
	SetSkin(HostPlatformSkin);
}

TEST(SyntheticSkins, FlatAndStandardDifferInRoundness)
{
	SetSkin(StandardSkin);
	Image round = ButtonStyle::Normal().look[0];
	EXPECT_GT(GuessCornerRound(round), 0);
	EXPECT_EQ(StyleFace(), Color(240, 240, 240));
	SetSkin(FlatSkin);
	Image flat = ButtonStyle::Normal().look[0];
	EXPECT_EQ(GuessCornerRound(flat), 0);
	EXPECT_EQ(GuessBorderColor(flat), Color(128, 128, 128));
	EXPECT_EQ(CtrlImg::ImageAt(CtrlImg::I_MenuCheck1), CtrlsImg::ImageAt(CtrlsImg::I_O1));
	SetSkin(DarkSkin);
	EXPECT_EQ(StylePaper(), Color(0, 0, 0));
	// The skin is global, so the host skin is put back for the tests that follow.
	SetSkin(HostPlatformSkin);
}
