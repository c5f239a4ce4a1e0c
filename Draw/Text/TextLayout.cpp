// Text cut with an ellipsis, and multi-line text with tab stops and an access key.
#include <Draw/Draw.h>

namespace Qel {

void DrawTextWithEllipsis(Draw& w, int x, int y, int width, const wchar *text, const char *ellipsis, Font font,
                          Color ink, int n)
{
	if(n < 0)
		n = WideLength(text);
	int e = 0;
	for(const char *s = ellipsis; *s; s++)
		e += font.GetCharWidth((byte)*s);
	int total = 0;
	int kept = n;
	for(int i = 0; i < n; i++) {
		total += font.GetCharWidth(text[i]);
		if(total > width) {
			kept = i + 1;
			while(total + e > width && kept > 1)
				total -= font.GetCharWidth(text[--kept]);
			break;
		}
	}
	w.DrawText(x, y, 0, text, kept, font, ink);
	if(kept < n)
		w.DrawTextUtf8(x + total, y, ellipsis, font, ink);
}

void DrawTextWithEllipsisUtf8(Draw& w, int x, int y, int width, const char *text, const char *ellipsis, Font font,
                              Color ink, int n)
{
	WString t = ToWString(text, n < 0 ? (int)strlen(text) : n, 0);
	DrawTextWithEllipsis(w, x, y, width, t.Begin(), ellipsis, font, ink, t.GetLength());
}

static int LineHeight(Font font)
{
	const FontMetrics& m = font.GetMetrics();
	return m.ascent + m.descent;
}

// The next tab stop strictly after pos, stops every step from origin.
static int NextTab(int pos, int origin, int step)
{
	return step > 0 ? pos + step - (pos + step - origin) % step : pos;
}

// The end of the run of printable characters at s.
static const wchar *RunEnd(const wchar *s)
{
	while(*s >= 32)
		s++;
	return s;
}

Size GetMultiLineTextSize(const wchar *text, Font font)
{
	int cy = LineHeight(font);
	int tab = 2 * cy;
	int lines = 1, cx = 0, width = 0;
	for(const wchar *s = text; *s;) {
		if(*s >= 32) {
			const wchar *e = RunEnd(s);
			width += GetTextSize(s, font, int(e - s)).cx;
			s = e;
			continue;
		}
		if(*s == '\n') {
			cx = std::max(cx, width);
			width = 0;
			lines++;
		}
		else if(*s == '\t')
			width = NextTab(width, 0, tab);
		s++;
	}
	return Size(std::max(cx, width), lines * cy);
}

int GetMultiLineTextHeight(const wchar *text, Font font)
{
	return GetMultiLineTextSize(text, font).cy;
}

// The upper-case ASCII counterpart of a character, as the access keys are given.
static int UpperAscii(int c)
{
	int a = ToAsciiChar(c);
	return a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a;
}

// The character the access key underlines: the one at its 1-based position when that one
// matches, else the first that does.
static const wchar *AccessKeyChar(const wchar *text, dword accessKey)
{
	int key = accessKey & 0xFFFF;
	int pos = accessKey >> 16;
	if(!key)
		return nullptr;
	if(pos > 0 && pos <= WideLength(text) && UpperAscii(text[pos - 1]) == key)
		return text + pos - 1;
	for(const wchar *q = text; *q; q++)
		if(*q >= 32 && UpperAscii(*q) == key)
			return q;
	return nullptr;
}

// The underline is a bar of its own under the key's character, as thick and as low as the
// painter draws underlined text: drawn with an underlined font the character would take that
// font's advance, and the letters after it would move when Alt shows the keys.
void DrawMultiLineText(Draw& w, int x, int y, const wchar *text, Font font, Color ink, dword accessKey)
{
	int cy = LineHeight(font);
	int tab = 2 * cy;
	const wchar *key = AccessKeyChar(text, accessKey);
	int pen = x;
	for(const wchar *s = text; *s;) {
		if(*s < 32) {
			if(*s == '\n') {
				y += cy;
				pen = x;
			}
			else if(*s == '\t')
				pen = NextTab(pen, x, tab);
			s++;
			continue;
		}
		const wchar *e = RunEnd(s);
		w.DrawTextW(pen, y, s, font, ink, int(e - s));
		if(key >= s && key < e) {
			int a = font.GetAscent();
			int t = std::max(a / 16, 1);
			int left = pen + GetTextSize(s, font, int(key - s)).cx;
			w.FillRect(left, y + a + t, GetTextSize(key, font, 1).cx, t, ink);
		}
		pen += GetTextSize(s, font, int(e - s)).cx;
		s = e;
	}
}

} // namespace Qel
