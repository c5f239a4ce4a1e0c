// The defaults of the style colours, their lazy computation and registration with the skin
// values, the setters and the dark-theme flag.
#include <Draw/Draw.h>

namespace Qel {

// Constant initialization puts every state at 0 before any dynamic initializer runs, so a static
// object elsewhere may already read a colour.
constinit StyleColor StyleColorTable__[STYLE_COLOR_COUNT];

// A change of this flag does not touch basic colours already computed; they follow it once their
// state is back at 0.
static byte sDarkTheme;

bool IsDarkTheme()    { return sDarkTheme; }
void ClearDarkTheme() { sDarkTheme = 0; }

// The basic colours' light defaults; in a dark theme they go through the dark transform.
static const Color sBasic[STYLE_PAPER] = {
	Color(0, 0, 0), Color(128, 128, 128), Color(192, 192, 192), Color(224, 224, 224),
	Color(255, 255, 255), Color(128, 0, 0), Color(0, 128, 0), Color(128, 128, 0),
	Color(0, 0, 128), Color(128, 0, 255), Color(0, 128, 128), Color(255, 255, 0),
	Color(255, 0, 0), Color(0, 255, 0), Color(255, 255, 192), Color(0, 0, 255),
	Color(255, 0, 255), Color(0, 255, 255),
};

// Basic ids index sBasic directly, so that table must keep the order of the enum. The semantic
// defaults read other colours through their getters, which computes those first: label text asks
// for text, and text for black. These references must never form a circle, or the recursion would
// not end.
static Color DefaultStyleColor(int id)
{
	if(id < STYLE_PAPER)
		return sDarkTheme ? DarkThemeColorCached(sBasic[id]) : sBasic[id];
	Color blue(0, 0, 255);
	switch(id) {
	case STYLE_PAPER:          return Color(255, 255, 255);
	case STYLE_FACE:           return StyleLightGray();
	case STYLE_TEXT:           return StyleBlack();
	case STYLE_HIGHLIGHT:      return StyleDarkBlue();
	case STYLE_HIGHLIGHT_TEXT: return StyleWhite();
	case STYLE_MENU:           return StyleLightGray();
	case STYLE_MENU_TEXT:      return StyleBlack();
	case STYLE_INFO:           return StyleLightYellow();
	case STYLE_INFO_TEXT:      return StyleBlack();
	case STYLE_DISABLED:       return StyleGray();
	case STYLE_LIGHT:          return StyleWhite();
	case STYLE_SHADOW:         return StyleGray();
	case STYLE_MARK:           return IsDarkColor(StylePaper()) ? DarkThemeColor(blue) : blue;
	case STYLE_MENU_MARK:      return IsDarkColor(StyleMenu()) ? DarkThemeColor(blue) : blue;
	// The blend is stored, not linked: a face colour set later leaves an already computed light
	// face as it is until the next skin reset.
	case STYLE_LIGHT_FACE:     return BlendColors(StyleFace(), StyleLight(), 128);
	case STYLE_DARK_SHADOW:    return BlendColors(StyleShadow(), StyleBlack(), 128);
	case STYLE_LABEL_TEXT:     return StyleText();
	}
	return Color();
}

// The skin registry calls a function without arguments: one per colour.
template <int ID>
static void Reinit()
{
	StyleColorReinit__(ID);
}

static void (*const *ReinitTable())()
{
	static void (*const table[])() = {
		Reinit<0>, Reinit<1>, Reinit<2>, Reinit<3>, Reinit<4>, Reinit<5>, Reinit<6>,
		Reinit<7>, Reinit<8>, Reinit<9>, Reinit<10>, Reinit<11>, Reinit<12>, Reinit<13>,
		Reinit<14>, Reinit<15>, Reinit<16>, Reinit<17>, Reinit<18>, Reinit<19>, Reinit<20>,
		Reinit<21>, Reinit<22>, Reinit<23>, Reinit<24>, Reinit<25>, Reinit<26>, Reinit<27>,
		Reinit<28>, Reinit<29>, Reinit<30>, Reinit<31>, Reinit<32>, Reinit<33>, Reinit<34>,
	};
	// A new colour id without its Reinit entry stops the build here.
	static_assert(sizeof(table) / sizeof(table[0]) == STYLE_COLOR_COUNT);
	return table;
}

void StyleColorReinit__(int id)
{
	StyleColor& r = StyleColorTable__[id];
	// The registry calls in here directly, without the test in StyleColorRecord, so colours a skin
	// has just set must be left alone.
	if(r.state != SKIN_VALUE_NONE)
		return;
	// The registry keeps a pointer to the state byte, which stays valid because the table is
	// static. The registered byte prevents a second entry when the default is computed again after
	// a reset.
	RegisterSkinValue(&r.state, &r.registered, ReinitTable()[id]);
	r.color = DefaultStyleColor(id);
	r.state = SKIN_VALUE_DEFAULT;
}

void SetStyleColor(int id, Color c)
{
	// Going through StyleColorRecord registers a colour that was never read; otherwise a skin
	// reset would not find it and the explicit value would survive.
	StyleColor& r = StyleColorRecord(id);
	r.state = SKIN_VALUE_EXPLICIT;
	ClearSkinChanged();
	r.color = c;
	if(id == STYLE_PAPER) {
		sDarkTheme = IsDarkColor(c);
		ResetAllImageLists();
	}
}

} // namespace Qel
