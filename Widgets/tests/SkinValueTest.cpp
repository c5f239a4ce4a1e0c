// The skinnable values of the widgets and the flags computed when a skin is applied.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

TEST(SkinValues, ResetAndReapplyRestoreDefaults)
{
	SkinScope::Apply([] {});
	EXPECT_EQ(GetScrollBarSize(), 17);
	EXPECT_EQ(GetScrollBarArrowSize(), 17);
	EXPECT_FALSE(IsSkinUnchanged());
	SetScrollBarSize(20);
	EXPECT_TRUE(IsSkinUnchanged()); // an explicit setting clears the skin-changed flag
	EXPECT_EQ(GetScrollBarSize(), 20);
	// A skin that sets the width: the arrow size follows it when recomputed.
	SkinScope::Apply([] { SetScrollBarSize(24); });
	EXPECT_EQ(GetScrollBarSize(), 24);
	EXPECT_EQ(GetScrollBarArrowSize(), 24);
	// A skin that leaves both alone: both defaults again.
	SkinScope::Apply([] { SetScrollBarArrowSize(5); });
	EXPECT_EQ(GetScrollBarSize(), 17);
	EXPECT_EQ(GetScrollBarArrowSize(), 5);
	SkinScope::Apply([] {});
	EXPECT_EQ(GetScrollBarArrowSize(), 17);
	// Doubled in UHD mode, from the next skin application on.
	SetUHDMode(true);
	SkinScope::Apply([] {});
	EXPECT_EQ(GetScrollBarSize(), 34);
	EXPECT_EQ(GetScrollBarArrowSize(), 34);
	SetUHDMode(false);
	SkinScope::Apply([] {});
	EXPECT_EQ(GetScrollBarSize(), 17);
}

TEST(SkinValues, SkinFlags)
{
	{
		SkinScope dark([] {
			SetStyleFace(Color(30, 30, 30));
			SetStyleText(Color(230, 230, 230));
			SetStyleLabelText(Color(10, 10, 10));
		});
		EXPECT_TRUE(IsDarkSkin());
		EXPECT_TRUE(IsLabelTextContrasting());
	}
	EXPECT_FALSE(IsDarkSkin());
	EXPECT_FALSE(IsLabelTextContrasting());
}

TEST(SkinValues, SkinList)
{
	static const SkinList::Record records[] = {{nullptr, "Classic"}, {HostPlatformSkin, "Host"}};
	SkinList list;
	list.InitFrom(records, 2);
	ASSERT_EQ(list.items.GetCount(), 2);
	EXPECT_EQ(list.items[1].label, "Host");
	EXPECT_EQ(list.items[1].skin, HostPlatformSkin);
}

namespace {

int skinRuns;
void CountingSkin() { skinRuns++; }

} // namespace

TEST(SkinValues, InitWidgetLibrary)
{
	// Every unit runs it, but only the first call stores the skin function: a later call does
	// not put the host platform's skin back in place of ours.
	EXPECT_EQ(GetSkinFunction(), HostPlatformSkin);
	SetSkinFunction(CountingSkin);
	InitWidgetLibrary();
	skinRuns = 0;
	ApplySkin();
	EXPECT_EQ(skinRuns, 1);
	SetSkinFunction(HostPlatformSkin);
	ApplySkin();
	EXPECT_EQ(skinRuns, 1);
	// The built-in painter answers after a skin reset.
	EXPECT_EQ(GetLookMargins(Color(1, 2, 3)), Rect(1, 1, 1, 1));
}

TEST(SkinValues, Translations)
{
	struct Case {
		int lang;
		const char *key, *text;
	};
	int before = GetCurrentLanguage();
	for(Case c : {Case{LanguageCode('D', 'E', 'D', 'E'), "Cancel", "Abbrechen"},
	              Case{LanguageCode('F', 'R', 'F', 'R'), "OK", "Ok"},
	              Case{LanguageCode('C', 'A', 'E', 'S'), "OK", "Continuar"},
	              Case{LanguageCode('Z', 'H', 'T', 'W'), "Cancel", "\xE5\x8F\x96\xE6\xB6\x88"},
	              Case{LanguageCode('D', 'E', 'D', 'E'), "Palette dimensions", "Palette dimensions"}}) {
		SetTranslationLanguage(c.lang);
		EXPECT_STREQ(TranslateText(c.key), c.text) << c.key;
	}
	SetTranslationLanguage(before);
	EXPECT_STREQ(TranslateText("Cancel"), "Cancel");
}
