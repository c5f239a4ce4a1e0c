// Drawing text: runs of up to 1000 characters the font has in one DoText, characters it lacks
// one by one (from a replacement face, as a letter with an accent, or as a white square),
// underline and strikeout as lines where the target asks for them; its 8-bit and String
// forms; and measuring text.
#include <Draw/Draw.h>
#include <Draw/Font/FontCacheInternal.h>

#include <math.h>

namespace Qel {

namespace {

// Positions along a baseline at an angle: a distance along it, then an unrotated offset
// (x along, y down) turned with it.
struct Baseline {
	int    x, y;
	double sina = 0, cosa = 1;

	// Screen y grows downwards, so a positive angle turns counter-clockwise. At 90 degrees (sina
	// 1, cosa 0), At(10) is 10 above the start, and At(0, 0, 5) is 5 to the right of it.
	Point At(int pos, int dx = 0, int dy = 0) const {
		if(sina == 0 && cosa == 1)
			return Point(x + pos + dx, y + dy);
		double along = pos + dx;
		return Point(x + (int)lround(along * cosa + dy * sina), y + (int)lround(dy * cosa - along * sina));
	}
};

} // namespace

// x, y is the top of the text at its start, not the baseline. pos sums the advances, from dx where
// given, else from the glyph widths, and finally serves as the length of the lines.
void Draw::DrawText(int x, int y, int angle, const wchar *text, int n, Font font, Color ink, const int *dx)
{
	if(IsNull(ink))
		return;
	ink = ResolveInk(ink);
	if(n < 0)
		n = WideLength(text);
	font.Resolve();
	Baseline b{x, y};
	if(angle)
		SinCosDeciDegrees(angle, b.sina, b.cosa);
	bool lines = GetCaps() & DRAWTEXTLINES;
	Font gfont = font;
	// Here the lines are drawn at the end, so the glyph font loses both flags; font keeps them for
	// the test below.
	if(lines)
		gfont.Underline(false).Strikeout(false);
	int ascent = gfont.GetAscent();
	dword gfm = FontHashBase(gfont);
	int pos = 0;
	for(int i = 0; i < n;) {
		wchar c = text[i];
		GlyphInfo g = CachedGlyphMetrics(gfont, gfm, c);
		if(g.IsNormal()) {
			if(angle == 0) {
				// The first glyph is known to be normal, so it is counted before the next one is
				// looked up. 2500 such characters go out as runs of 1000, 1000 and 500.
				int start = i, advance = 0;
				do {
					advance += dx ? dx[i] : g.width;
					// The end test comes before text[i] is read, so nothing beyond n is touched.
					if(++i >= n || i - start >= 1000)
						break;
					g = CachedGlyphMetrics(gfont, gfm, text[i]);
				}
				while(g.IsNormal());
				DoText(x + pos, y, 0, text + start, gfont, ink, i - start, dx ? dx + start : nullptr);
				pos += advance;
			}
			else {
				// At an angle each character gets its own call, with its origin computed from pos,
				// so rounding errors do not add up along the text.
				Point p = b.At(pos);
				DoText(p.x, p.y, angle, text + i, gfont, ink, 1, dx ? dx + i : nullptr);
				pos += dx ? dx[i] : g.width;
				i++;
			}
			continue;
		}
		int advance;
		ComposedGlyph cg;
		// For a glyph that is not normal the bearings carry codes: a leftBearing from 0 up is the
		// replacement face, with its height in rightBearing; -1 and -11 allow a composed glyph;
		// the rest, or a failed composition, ends in the placeholder.
		if(g.leftBearing >= 0) {
			// The baselines of both fonts meet.
			Font rf = gfont;
			rf.Face(g.leftBearing).Height(g.rightBearing);
			// With an ascent of 12 here and 10 in the replacement, the glyph starts 2 lower.
			Point p = b.At(pos, 0, ascent - rf.GetAscent());
			DoText(p.x, p.y, angle, &c, rf, ink, 1, nullptr);
			// Only after this call is the width taken from g, as its bearings held the face and
			// height until now.
			ResolveGlyphInfo(g, gfont, c);
			advance = g.width;
		}
		else if((g.leftBearing == -1 || g.leftBearing == -11) && GetComposedGlyph(gfont, c, cg)) {
			Point p = b.At(pos);
			DoText(p.x, p.y, angle, &cg.basic, gfont, ink, 1, nullptr);
			// The offset of the mark turns with the text, so the accent stays over its letter at
			// any angle.
			p = b.At(pos, cg.mark_x, cg.mark_y);
			DoText(p.x, p.y, angle, &cg.mark, cg.markFont, ink, 1, nullptr);
			ResolveGlyphInfo(g, gfont, c);
			advance = g.width;
		}
		else {
			Font sq(Font::SANSSERIF, gfont.GetHeight());
			wchar placeholder = 0x25A1;
			GlyphInfo q = GetGlyphMetricsCached(sq, placeholder);
			// A sans-serif face without the square gets a space instead; either way the advance is
			// that of the character really drawn.
			if(!q.IsNormal()) {
				placeholder = ' ';
				q = GetGlyphMetricsCached(sq, placeholder);
			}
			Point p = b.At(pos);
			DoText(p.x, p.y, angle, &placeholder, sq, ink, 1, nullptr);
			advance = q.width;
		}
		pos += dx ? dx[i] : advance;
		i++;
	}
	if(!lines || !(font.IsUnderline() || font.IsStrikeout()))
		return;
	const FontMetrics& m = font.GetMetrics();
	int fascent = m.ascent, descent = m.descent;
	int h = abs(fascent + descent);
	if(h == 0)
		h = 10;
	// Integer division: a height of 40 gives 2, while one below 20 would give 0 and is raised to
	// 1.
	int thickness = std::max(1, h / 20);
	// From the top of the text down by the ascent, at a right angle to the text: this is the start
	// of the baseline.
	double bx = x + b.sina * fascent, by = y + b.cosa * fascent;
	// d is the distance from the baseline, positive below it. The far end is measured from the
	// rounded start, so both lines have the same slope and length.
	auto line = [&](int d) {
		int x1 = (int)lround(bx + d * b.sina), y1 = (int)lround(by + d * b.cosa);
		DoLine(x1, y1, x1 + (int)lround(pos * b.cosa), y1 - (int)lround(pos * b.sina), thickness, ink);
	};
	// A height of 45 puts the underline 3 below the baseline; at 12 the quotient is 0, and a font
	// with a descent still gets 1.
	if(font.IsUnderline())
		line(std::max(h / 15, descent > 0 ? 1 : 0));
	// Negative, thus above the baseline: an ascent of 30 gives (10 - 30) / 2 = -10.
	if(font.IsStrikeout())
		line((fascent / 3 - fascent) / 2);
}

void Draw::DrawTextW(int x, int y, const wchar *text, Font font, Color ink, int n, const int *dx)
{
	DrawText(x, y, 0, text, n, font, ink, dx);
}

void Draw::DrawWStringAngle(int x, int y, int angle, const WString& text, Font font, Color ink, const int *dx)
{
	DrawText(x, y, angle, text.Begin(), text.GetLength(), font, ink, dx);
}

void Draw::DrawWString(int x, int y, const WString& text, Font font, Color ink, const int *dx)
{
	DrawText(x, y, 0, text.Begin(), text.GetLength(), font, ink, dx);
}

WString TextToWideForFont(const char *text, int n, byte charset, Font font)
{
	if(n < 0)
		n = (int)strlen(text);
	// In the symbol font each byte is the character code itself and charset is ignored. The cast
	// to byte keeps codes from 128 up from turning negative.
	if(font.GetFace() != Font::SYMBOL)
		return ToWString(text, n, charset);
	WString r;
	r.Reserve(n);
	for(int i = 0; i < n; i++)
		r.CatChar((byte)text[i]);
	return r;
}

// dx is matched to the converted characters, not to the bytes of text: a character stored in
// several bytes takes one entry.
void Draw::DrawTextAngleCharset(int x, int y, int angle, const char *text, byte charset, Font font, Color ink,
                                int n, const int *dx)
{
	WString w = TextToWideForFont(text, n, charset, font);
	DrawText(x, y, angle, w.Begin(), w.GetLength(), font, ink, dx);
}

void Draw::DrawTextCharset(int x, int y, const char *text, byte charset, Font font, Color ink, int n, const int *dx)
{
	DrawTextAngleCharset(x, y, 0, text, charset, font, ink, n, dx);
}

void Draw::DrawTextUtf8Angle(int x, int y, int angle, const char *text, Font font, Color ink, int n, const int *dx)
{
	DrawTextAngleCharset(x, y, angle, text, 0, font, ink, n, dx);
}

void Draw::DrawTextUtf8(int x, int y, const char *text, Font font, Color ink, int n, const int *dx)
{
	DrawTextAngleCharset(x, y, 0, text, 0, font, ink, n, dx);
}

// The length is passed along, so a zero byte inside the String does not end the text.
void Draw::DrawStringAngle(int x, int y, int angle, const String& text, Font font, Color ink, const int *dx)
{
	DrawTextAngleCharset(x, y, angle, text.Begin(), 0, font, ink, text.GetLength(), dx);
}

void Draw::DrawString(int x, int y, const String& text, Font font, Color ink, const int *dx)
{
	DrawTextAngleCharset(x, y, 0, text.Begin(), 0, font, ink, text.GetLength(), dx);
}

Size GetTextSize(const wchar *text, Font font, int n)
{
	if(n < 0)
		n = WideLength(text);
	int cx = TextWidth(text, n, font);
	const FontMetrics& m = font.GetMetrics();
	// The height depends on the font alone, so even an empty text is one line high.
	return Size(cx, m.ascent + m.descent);
}

Size GetWStringSize(const WString& text, Font font)
{
	return GetTextSize(text.Begin(), font, text.GetLength());
}

// Converts just as the drawing functions do, so that measured and drawn text agree.
Size GetTextSizeCharset(const char *text, byte charset, Font font, int n)
{
	WString w = TextToWideForFont(text, n, charset, font);
	return GetTextSize(w.Begin(), font, w.GetLength());
}

Size MeasureTextUtf8(const char *text, Font font, int n)
{
	return GetTextSizeCharset(text, 0, font, n);
}

Size MeasureString(const String& text, Font font)
{
	return GetTextSizeCharset(text.Begin(), 0, font, text.GetLength());
}

} // namespace Qel
