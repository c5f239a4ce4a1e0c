// Skinnable values and the style colours through the skin cycle (reset, skin function,
// recompute): the light and dark tables, explicit settings, the dark-theme flag.
#include "FontFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// One skin application with the given skin function, as the window core brackets it.
void ApplySkin(void (*skin)() = nullptr) {
	// Comes before the skin function, because a reset ends explicit settings and would drop what
	// the skin has just set.
	ResetRegisteredSkinValues();
	// The flag outlives a skin unless cleared; otherwise a default skin after a dark one would
	// still compute dark colours.
	ClearDarkTheme();
	if(skin)
		skin();
	// Follows the skin function, as setters such as SetStyleFace clear this mark.
	SetSkinChanged();
	// Last, so that values the skin left alone take defaults from the colours it did set. Explicit
	// values stay as they are.
	RecomputeRegisteredSkinValues();
}

// A Null dark colour means the table gives no dark value; the dark test then checks that entry by
// a blend instead.
struct Expected {
	const char *name;
	Color (*get)();
	Color light, dark;
};

// The table: defaults with a light paper, and after a skin that set a dark paper.
const Expected TABLE[] = {
	{"Black", StyleBlack, Color(0, 0, 0), Color(255, 255, 255)},
	{"Gray", StyleGray, Color(128, 128, 128), Color(172, 172, 172)},
	{"LightGray", StyleLightGray, Color(192, 192, 192), Color(98, 98, 98)},
	{"PaleGray", StylePaleGray, Color(224, 224, 224), Color(49, 49, 49)},
	{"White", StyleWhite, Color(255, 255, 255), Color(1, 1, 1)},
	{"DarkRed", StyleDarkRed, Color(128, 0, 0), Color(255, 220, 220)},
	{"DarkGreen", StyleDarkGreen, Color(0, 128, 0), Color(173, 255, 173)},
	{"DarkYellow", StyleDarkYellow, Color(128, 128, 0), Color(214, 214, 86)},
	{"DarkBlue", StyleDarkBlue, Color(0, 0, 128), Color(235, 235, 255)},
	{"Violet", StyleViolet, Color(128, 0, 255), Color(255, 149, 255)},
	{"DarkCyan", StyleDarkCyan, Color(0, 128, 128), Color(108, 236, 236)},
	{"Yellow", StyleYellow, Color(255, 255, 0), Color(99, 99, 0)},
	{"LightRed", StyleLightRed, Color(255, 0, 0), Color(255, 185, 185)},
	{"LightGreen", StyleLightGreen, Color(0, 255, 0), Color(90, 255, 90)},
	{"LightYellow", StyleLightYellow, Color(255, 255, 192), Color(26, 26, 0)},
	{"LightBlue", StyleLightBlue, Color(0, 0, 255), Color(214, 214, 255)},
	{"LightMagenta", StyleLightMagenta, Color(255, 0, 255), Color(255, 151, 255)},
	{"LightCyan", StyleLightCyan, Color(0, 255, 255), Color(0, 169, 169)},
	{"Paper", StylePaper, Color(255, 255, 255), Color(20, 20, 20)},
	{"Face", StyleFace, Color(192, 192, 192), Color(98, 98, 98)},
	{"Text", StyleText, Color(0, 0, 0), Color(255, 255, 255)},
	{"Highlight", StyleHighlight, Color(0, 0, 128), Color(235, 235, 255)},
	{"HighlightText", StyleHighlightText, Color(255, 255, 255), Color(1, 1, 1)},
	{"Menu", StyleMenu, Color(192, 192, 192), Color(98, 98, 98)},
	{"MenuText", StyleMenuText, Color(0, 0, 0), Color(255, 255, 255)},
	{"Info", StyleInfo, Color(255, 255, 192), Color(26, 26, 0)},
	{"InfoText", StyleInfoText, Color(0, 0, 0), Color(255, 255, 255)},
	{"Disabled", StyleDisabled, Color(128, 128, 128), Color(172, 172, 172)},
	{"Light", StyleLight, Color(255, 255, 255), Color(1, 1, 1)},
	{"Shadow", StyleShadow, Color(128, 128, 128), Color(172, 172, 172)},
	{"Mark", StyleMark, Color(0, 0, 255), Color(214, 214, 255)},
	{"MenuMark", StyleMenuMark, Color(0, 0, 255), Color(0, 0, 255)}, // the dark menu (98, 98, 98) is not dark
	{"LightFace", StyleLightFace, Color(223, 223, 223), Color()},
	{"DarkShadow", StyleDarkShadow, Color(63, 63, 63), Color()},
	{"LabelText", StyleLabelText, Color(0, 0, 0), Color(255, 255, 255)},
};

// Sets the paper alone. The other dark colours in the table have to follow from the theme flag
// this raises.
void DarkPaperSkin() { SetStylePaper(Color(20, 20, 20)); }

} // namespace

TEST(StyleColor, LightDefaults) {
	ApplySkin();
	EXPECT_FALSE(IsDarkTheme());
	for(const Expected& e : TABLE)
		EXPECT_EQ(e.get(), e.light) << e.name;
}

TEST(StyleColor, DarkPaperSetByTheSkin) {
	ApplySkin(DarkPaperSkin);
	EXPECT_TRUE(IsDarkTheme());
	// Entries with a Null dark colour are passed over here and checked right after the loop.
	for(const Expected& e : TABLE)
		if(!IsNull(e.dark)) {
			EXPECT_EQ(e.get(), e.dark) << e.name;
		}
	// The blends start from the dark colours themselves: 98 with 1 for the light face, 172 with
	// 255 for the dark shadow.
	EXPECT_EQ(StyleLightFace(), BlendColors(StyleFace(), StyleLight(), 128));
	EXPECT_EQ(StyleDarkShadow(), BlendColors(StyleShadow(), StyleBlack(), 128));
	// The per-thread cache behind the basic colours gives what the formula gives.
	for(int i = 0; i < STYLE_PAPER; i++)
		EXPECT_EQ(GetStyleColor(i), DarkThemeColor(TABLE[i].light)) << TABLE[i].name;
	// A plain cycle must undo the dark one completely. It also leaves light colours behind for the
	// tests that follow, since this state is global.
	ApplySkin();
	EXPECT_FALSE(IsDarkTheme());
	EXPECT_EQ(StyleBlack(), Color(0, 0, 0));
	EXPECT_EQ(StylePaper(), Color(255, 255, 255));
}

TEST(StyleColor, ReadBeforeTheDarkPaperKeepsItsLightDefault) {
	// Reading black inside the skin function computes and stores it while the theme is still
	// light. The black paper set next raises the flag too late for it, but in time for white,
	// which nobody has read yet and which turns from 255 to 1.
	ApplySkin([] {
		EXPECT_EQ(StyleBlack(), Color(0, 0, 0));
		SetStylePaper(Color(0, 0, 0));
	});
	EXPECT_EQ(StyleBlack(), Color(0, 0, 0)) << "computed before the flag was set";
	EXPECT_EQ(StyleWhite(), Color(1, 1, 1));
	EXPECT_EQ(StyleText(), Color(0, 0, 0)) << "follows black as it stands";
	// The new cycle forgets the stored black, so this time it is computed after the flag is set.
	ApplySkin(DarkPaperSkin);
	EXPECT_EQ(StyleBlack(), Color(255, 255, 255));
	ApplySkin();
}

TEST(StyleColor, DarkPaperOutsideASkinCycle) {
	ApplySkin();
	EXPECT_EQ(StyleBlack(), Color(0, 0, 0));
	// Raises the flag at once but recomputes nothing: ApplySkin has already stored black and the
	// mark, and they stay light until the next cycle.
	SetStylePaper(Color(10, 10, 10));
	EXPECT_TRUE(IsDarkTheme());
	EXPECT_EQ(StyleBlack(), Color(0, 0, 0)) << "already computed";
	EXPECT_EQ(StyleMark(), Color(0, 0, 255)) << "already computed";
	ApplySkin();
	EXPECT_FALSE(IsDarkTheme());
	EXPECT_EQ(StylePaper(), Color(255, 255, 255));
	EXPECT_EQ(StyleBlack(), Color(0, 0, 0));
}

TEST(StyleColor, ExplicitSettingsLastUntilTheNextSkin) {
	ApplySkin();
	EXPECT_TRUE(IsSkinChanged());
	SetStyleFace(Color(1, 2, 3));
	// Any setting made after the cycle ends the "skin changed" mark.
	EXPECT_FALSE(IsSkinChanged());
	EXPECT_EQ(StyleFace(), Color(1, 2, 3));
	// The state tells a set colour from a computed one, and it is what makes the recompute leave
	// the former alone.
	EXPECT_EQ(StyleColorRecord(STYLE_FACE).state, SKIN_VALUE_EXPLICIT);
	ApplySkin();
	EXPECT_EQ(StyleFace(), Color(192, 192, 192));
	EXPECT_EQ(StyleColorRecord(STYLE_FACE).state, SKIN_VALUE_DEFAULT);
	// A basic colour set by the skin before the face is computed is the face's default.
	ApplySkin([] { SetStyleLightGray(Color(200, 100, 50)); });
	// The face was not set, so its default is taken from the light gray the skin chose. The menu
	// and the light face follow the same chain.
	EXPECT_EQ(StyleFace(), Color(200, 100, 50));
	EXPECT_EQ(StyleMenu(), Color(200, 100, 50));
	EXPECT_EQ(StyleLightFace(), BlendColors(Color(200, 100, 50), Color(255, 255, 255), 128));
	ApplySkin();
	EXPECT_EQ(StyleFace(), Color(192, 192, 192));
}

namespace {

// A skinnable value of its own, built on the common pattern.
struct {
	// The registry is given the addresses of both bytes, so the object must live as long as the
	// program. A state of 0 has to equal SKIN_VALUE_NONE, or the first read would return 0 instead
	// of 7.
	byte state = 0, registered = 0;
	int  value = 0;
	int  defaults = 0;
} sCounter;

// Computes on the first read after a reset. The registered callback is this same function, so
// recomputing is just a read that finds the state at NONE.
int CounterValue() {
	if(sCounter.state == SKIN_VALUE_NONE) {
		RegisterSkinValue(&sCounter.state, &sCounter.registered, [] { CounterValue(); });
		// The counter below tells how often the default was really computed, which the constant 7
		// alone could not show.
		sCounter.value = 7;
		sCounter.defaults++;
		sCounter.state = SKIN_VALUE_DEFAULT;
	}
	return sCounter.value;
}

void SetCounterValue(int v) {
	// Reads first so that the value is registered; otherwise a value set before any read would be
	// unknown to the next reset.
	CounterValue();
	// Without this a state of NONE or DEFAULT would not protect the new value from being replaced
	// by 7 in a later cycle step.
	sCounter.state = SKIN_VALUE_EXPLICIT;
	ClearSkinChanged();
	sCounter.value = v;
}

} // namespace

TEST(SkinValue, RegisteredOnceAndRecomputedEverySkin) {
	EXPECT_EQ(CounterValue(), 7);
	EXPECT_EQ(CounterValue(), 7);
	EXPECT_EQ(sCounter.registered, 1);
	// Only the difference counts, as the total grows with each skin applied in this program.
	int before = sCounter.defaults;
	ApplySkin();
	EXPECT_EQ(sCounter.defaults, before + 1) << "one registry entry: one recompute";
	SetCounterValue(40);
	EXPECT_EQ(CounterValue(), 40);
	ApplySkin();
	EXPECT_EQ(CounterValue(), 7) << "an explicit setting ends with the next skin";
	// The reset gives NONE, the setter reads 7, marks the value explicit and stores 41, and the
	// recompute then finds nothing to do.
	ApplySkin([] { SetCounterValue(41); });
	EXPECT_EQ(CounterValue(), 41) << "unless the skin sets it again";
	EXPECT_TRUE(IsSkinChanged());
	// Drops the 41, so that the global counter is back at its default.
	ApplySkin();
}

