// The 35 style colours: 18 basic colours whose defaults follow the dark-theme flag and 17
// semantic colours (paper, face, text, highlight, menu, tool tip, edges, accents) whose
// defaults are other colours. Each is a skinnable value: a default on first use, explicit
// settings until the next skin application.
#pragma once

namespace Qel {

// The record of one style colour.
struct StyleColor {
	byte  state = SKIN_VALUE_NONE;
	byte  registered = 0;
	Color color;
};

enum StyleColorId {
	STYLE_BLACK,
	STYLE_GRAY,
	STYLE_LIGHT_GRAY,
	STYLE_PALE_GRAY,
	STYLE_WHITE,
	STYLE_DARK_RED,
	STYLE_DARK_GREEN,
	STYLE_DARK_YELLOW,
	STYLE_DARK_BLUE,
	STYLE_VIOLET,
	STYLE_DARK_CYAN,
	STYLE_YELLOW,
	STYLE_LIGHT_RED,
	STYLE_LIGHT_GREEN,
	STYLE_LIGHT_YELLOW,
	STYLE_LIGHT_BLUE,
	STYLE_LIGHT_MAGENTA,
	STYLE_LIGHT_CYAN,
	STYLE_PAPER,
	STYLE_FACE,
	STYLE_TEXT,
	STYLE_HIGHLIGHT,
	STYLE_HIGHLIGHT_TEXT,
	STYLE_MENU,
	STYLE_MENU_TEXT,
	STYLE_INFO,
	STYLE_INFO_TEXT,
	STYLE_DISABLED,
	STYLE_LIGHT,
	STYLE_SHADOW,
	STYLE_MARK,
	STYLE_MENU_MARK,
	STYLE_LIGHT_FACE,
	STYLE_DARK_SHADOW,
	STYLE_LABEL_TEXT,
	STYLE_COLOR_COUNT
};

// The records, in the order of the ids; read through the functions below.
extern StyleColor StyleColorTable__[STYLE_COLOR_COUNT];

// Computes a record's default when it is at state 0 (registering it with the skin values).
void StyleColorReinit__(int id);

// The record with its default computed.
inline StyleColor& StyleColorRecord(int id) {
	StyleColor& r = StyleColorTable__[id];
	if(r.state == SKIN_VALUE_NONE)
		StyleColorReinit__(id);
	return r;
}

// After the first call a read is one byte test and one load.
inline Color GetStyleColor(int id) { return StyleColorRecord(id).color; }
// An explicit setting (state 2), kept until the next skin application; the paper colour also
// sets the dark-theme flag and switches the image lists between light and dark images.
void SetStyleColor(int id, Color c);

inline Color StyleBlack()          { return GetStyleColor(STYLE_BLACK); }
inline void  SetStyleBlack(Color c)          { SetStyleColor(STYLE_BLACK, c); }
inline Color StyleGray()           { return GetStyleColor(STYLE_GRAY); }
inline void  SetStyleGray(Color c)           { SetStyleColor(STYLE_GRAY, c); }
inline Color StyleLightGray()      { return GetStyleColor(STYLE_LIGHT_GRAY); }
inline void  SetStyleLightGray(Color c)      { SetStyleColor(STYLE_LIGHT_GRAY, c); }
inline Color StylePaleGray()       { return GetStyleColor(STYLE_PALE_GRAY); }
inline void  SetStylePaleGray(Color c)       { SetStyleColor(STYLE_PALE_GRAY, c); }
inline Color StyleWhite()          { return GetStyleColor(STYLE_WHITE); }
inline void  SetStyleWhite(Color c)          { SetStyleColor(STYLE_WHITE, c); }
inline Color StyleDarkRed()        { return GetStyleColor(STYLE_DARK_RED); }
inline void  SetStyleDarkRed(Color c)        { SetStyleColor(STYLE_DARK_RED, c); }
inline Color StyleDarkGreen()      { return GetStyleColor(STYLE_DARK_GREEN); }
inline void  SetStyleDarkGreen(Color c)      { SetStyleColor(STYLE_DARK_GREEN, c); }
inline Color StyleDarkYellow()     { return GetStyleColor(STYLE_DARK_YELLOW); }
inline void  SetStyleDarkYellow(Color c)     { SetStyleColor(STYLE_DARK_YELLOW, c); }
inline Color StyleDarkBlue()       { return GetStyleColor(STYLE_DARK_BLUE); }
inline void  SetStyleDarkBlue(Color c)       { SetStyleColor(STYLE_DARK_BLUE, c); }
inline Color StyleViolet()         { return GetStyleColor(STYLE_VIOLET); }
inline void  SetStyleViolet(Color c)         { SetStyleColor(STYLE_VIOLET, c); }
inline Color StyleDarkCyan()       { return GetStyleColor(STYLE_DARK_CYAN); }
inline void  SetStyleDarkCyan(Color c)       { SetStyleColor(STYLE_DARK_CYAN, c); }
inline Color StyleYellow()         { return GetStyleColor(STYLE_YELLOW); }
inline void  SetStyleYellow(Color c)         { SetStyleColor(STYLE_YELLOW, c); }
inline Color StyleLightRed()       { return GetStyleColor(STYLE_LIGHT_RED); }
inline void  SetStyleLightRed(Color c)       { SetStyleColor(STYLE_LIGHT_RED, c); }
inline Color StyleLightGreen()     { return GetStyleColor(STYLE_LIGHT_GREEN); }
inline void  SetStyleLightGreen(Color c)     { SetStyleColor(STYLE_LIGHT_GREEN, c); }
inline Color StyleLightYellow()    { return GetStyleColor(STYLE_LIGHT_YELLOW); }
inline void  SetStyleLightYellow(Color c)    { SetStyleColor(STYLE_LIGHT_YELLOW, c); }
inline Color StyleLightBlue()      { return GetStyleColor(STYLE_LIGHT_BLUE); }
inline void  SetStyleLightBlue(Color c)      { SetStyleColor(STYLE_LIGHT_BLUE, c); }
inline Color StyleLightMagenta()   { return GetStyleColor(STYLE_LIGHT_MAGENTA); }
inline void  SetStyleLightMagenta(Color c)   { SetStyleColor(STYLE_LIGHT_MAGENTA, c); }
inline Color StyleLightCyan()      { return GetStyleColor(STYLE_LIGHT_CYAN); }
inline void  SetStyleLightCyan(Color c)      { SetStyleColor(STYLE_LIGHT_CYAN, c); }
inline Color StylePaper()          { return GetStyleColor(STYLE_PAPER); }
inline void  SetStylePaper(Color c)          { SetStyleColor(STYLE_PAPER, c); }
inline Color StyleFace()           { return GetStyleColor(STYLE_FACE); }
inline void  SetStyleFace(Color c)           { SetStyleColor(STYLE_FACE, c); }
inline Color StyleText()           { return GetStyleColor(STYLE_TEXT); }
inline void  SetStyleText(Color c)           { SetStyleColor(STYLE_TEXT, c); }
inline Color StyleHighlight()      { return GetStyleColor(STYLE_HIGHLIGHT); }
inline void  SetStyleHighlight(Color c)      { SetStyleColor(STYLE_HIGHLIGHT, c); }
inline Color StyleHighlightText()  { return GetStyleColor(STYLE_HIGHLIGHT_TEXT); }
inline void  SetStyleHighlightText(Color c)  { SetStyleColor(STYLE_HIGHLIGHT_TEXT, c); }
inline Color StyleMenu()           { return GetStyleColor(STYLE_MENU); }
inline void  SetStyleMenu(Color c)           { SetStyleColor(STYLE_MENU, c); }
inline Color StyleMenuText()       { return GetStyleColor(STYLE_MENU_TEXT); }
inline void  SetStyleMenuText(Color c)       { SetStyleColor(STYLE_MENU_TEXT, c); }
inline Color StyleInfo()           { return GetStyleColor(STYLE_INFO); }
inline void  SetStyleInfo(Color c)           { SetStyleColor(STYLE_INFO, c); }
inline Color StyleInfoText()       { return GetStyleColor(STYLE_INFO_TEXT); }
inline void  SetStyleInfoText(Color c)       { SetStyleColor(STYLE_INFO_TEXT, c); }
inline Color StyleDisabled()       { return GetStyleColor(STYLE_DISABLED); }
inline void  SetStyleDisabled(Color c)       { SetStyleColor(STYLE_DISABLED, c); }
inline Color StyleLight()          { return GetStyleColor(STYLE_LIGHT); }
inline void  SetStyleLight(Color c)          { SetStyleColor(STYLE_LIGHT, c); }
inline Color StyleShadow()         { return GetStyleColor(STYLE_SHADOW); }
inline void  SetStyleShadow(Color c)         { SetStyleColor(STYLE_SHADOW, c); }
inline Color StyleMark()           { return GetStyleColor(STYLE_MARK); }
inline void  SetStyleMark(Color c)           { SetStyleColor(STYLE_MARK, c); }
inline Color StyleMenuMark()       { return GetStyleColor(STYLE_MENU_MARK); }
inline void  SetStyleMenuMark(Color c)       { SetStyleColor(STYLE_MENU_MARK, c); }
inline Color StyleLightFace()      { return GetStyleColor(STYLE_LIGHT_FACE); }
inline void  SetStyleLightFace(Color c)      { SetStyleColor(STYLE_LIGHT_FACE, c); }
inline Color StyleDarkShadow()     { return GetStyleColor(STYLE_DARK_SHADOW); }
inline void  SetStyleDarkShadow(Color c)     { SetStyleColor(STYLE_DARK_SHADOW, c); }
inline Color StyleLabelText()      { return GetStyleColor(STYLE_LABEL_TEXT); }
inline void  SetStyleLabelText(Color c)      { SetStyleColor(STYLE_LABEL_TEXT, c); }

// On while the paper colour set last is dark; the skin reset clears it.
bool IsDarkTheme();
void ClearDarkTheme();

} // namespace Qel
