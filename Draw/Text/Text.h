// Text measurement, and the drawing helpers of labels: text cut with an ellipsis and
// multi-line text with tab stops and an underlined access key.
#pragma once

namespace Qel {

// 8-bit text as wide characters: for the symbol face every byte is its own code, otherwise
// the text is converted from the character set (0: the default set).
WString TextToWideForFont(const char *text, int n, byte charset, Font font);

// Width: the advances of the characters from code 32 up; height: ascent + descent.
Size GetTextSize(const wchar *text, Font font, int n = -1);
Size GetWStringSize(const WString& text, Font font);
Size GetTextSizeCharset(const char *text, byte charset, Font font, int n = -1);
Size MeasureTextUtf8(const char *text, Font font, int n = -1);
Size MeasureString(const String& text, Font font);

// Draws the characters that fit into width, then the ellipsis when some were left out; at
// least one character is drawn.
void DrawTextWithEllipsis(Draw& w, int x, int y, int width, const wchar *text, const char *ellipsis,
                          Font font = StdFont(), Color ink = DefaultInk, int n = -1);
void DrawTextWithEllipsisUtf8(Draw& w, int x, int y, int width, const char *text, const char *ellipsis,
                              Font font = StdFont(), Color ink = DefaultInk, int n = -1);

// Lines end at code 10; tabs stop every 2 * (ascent + descent) pixels. The access key's low
// 16 bits are the upper-case key, its high 16 bits (when not 0) the key's 1-based position in
// its run of printable characters; its first match is underlined.
Size GetMultiLineTextSize(const wchar *text, Font font = StdFont());
int  GetMultiLineTextHeight(const wchar *text, Font font = StdFont());
void DrawMultiLineText(Draw& w, int x, int y, const wchar *text, Font font = StdFont(),
                       Color ink = DefaultInk, dword accessKey = 0);

// A type name without a leading "class " or "struct ".
inline String StripTypeKeyword(const char *name) { return CleanTypeName(name); }

} // namespace Qel
