// Font handles in a 96-entry most-recently-used cache, font metrics, glyph widths fetched a
// page of 256 characters at a time into 31 page slots, and font files.
#include "FontWin32Internal.h"

namespace Qel {

namespace {

struct HFontEntry {
	Font  font;
	HFONT hfont;
	int   angle;
};

// No request matches an entry that was never filled: its height is -30000.
HFontEntry *HFontCache()
{
	static HFontEntry cache[96];
	static bool ready = [] {
		for(HFontEntry& e : cache)
			e = HFontEntry{Font(0, -30000), nullptr, 0};
		return true;
	}();
	(void)ready;
	return cache;
}

HFONT CreateHFont(Font font, int angle)
{
	int h = font.GetHeight();
	String name = font.GetFaceName();
	WString face = Utf8ToWString(name.Begin(), name.GetLength());
	// The face list holds names as UTF-8: the wide form reaches GDI unchanged whatever the
	// ANSI code page.
	return CreateFontW(h ? -abs(h) : -12, font.GetWidth(), angle, angle,
	                   font.IsBold() ? FW_BOLD : FW_NORMAL, font.IsItalic(), font.IsUnderline(),
	                   font.IsStrikeout(), font.GetFace() == Font::SYMBOL ? SYMBOL_CHARSET : DEFAULT_CHARSET,
	                   font.IsTrueTypeOnly() ? OUT_TT_ONLY_PRECIS : OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
	                   font.IsNonAntiAliased() ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY, 0, face.Begin());
}

} // namespace

HFONT GetCachedHFont(Font font, int angle)
{
	HFontEntry *cache = HFontCache();
	const int N = 96;
	int i = 0;
	while(i < N - 1 && !(cache[i].font == font && cache[i].angle == angle))
		i++;
	HFontEntry e = cache[i];
	if(!(e.font == font && e.angle == angle)) {
		if(e.hfont)
			DeleteObject(e.hfont);
		e = HFontEntry{font, CreateHFont(font, angle), angle};
	}
	memmove(cache + 1, cache, i * sizeof(HFontEntry));
	cache[0] = e;
	return e.hfont;
}

FontMetrics GetFontMetricsSys(Font font)
{
	FontMetrics m;
	memset(&m, 0, sizeof(m));
	HFONT hfont = GetCachedHFont(font, 0);
	if(!hfont)
		return m;
	FontInfoContext dc(hfont);
	TEXTMETRICA tm;
	if(!GetTextMetricsA(dc, &tm))
		return m;
	m.ascent = tm.tmAscent;
	m.descent = tm.tmDescent;
	m.externalLeading = tm.tmExternalLeading;
	m.internalLeading = tm.tmInternalLeading;
	m.overhang = tm.tmOverhang;
	m.averageWidth = tm.tmAveCharWidth;
	m.maxWidth = tm.tmMaxCharWidth;
	m.firstChar = tm.tmFirstChar;
	m.charCount = tm.tmLastChar - tm.tmFirstChar + 1;
	m.defaultChar = tm.tmDefaultChar;
	// The bit's name says the opposite of its meaning: set for variable pitch.
	m.fixedPitch = !(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);
	m.scaleable = m.trueType = !!(tm.tmPitchAndFamily & TMPF_TRUETYPE);
	ABC abc;
	if(m.trueType && GetCharABCWidthsA(dc, 'o', 'o', &abc)) {
		m.leftSpace = abc.abcA;
		m.rightSpace = abc.abcC;
	}
	return m;
}

namespace {

struct GlyphPage {
	Font      font;
	int       page;
	GlyphInfo info[256];
};

typedef DWORD (WINAPI *GetGlyphIndicesWFn)(HDC, LPCWSTR, int, LPWORD, DWORD);

// Bound by name: older systems lack it, and then every glyph counts as present.
GetGlyphIndicesWFn GlyphIndicesFn()
{
	static GetGlyphIndicesWFn fn = [] {
		HMODULE gdi = GetModuleHandleA("gdi32");
		return gdi ? (GetGlyphIndicesWFn)(void *)GetProcAddress(gdi, "GetGlyphIndicesW") : nullptr;
	}();
	return fn;
}

void FillGlyphPage(GlyphPage& p)
{
	memset(p.info, 0, sizeof(p.info));
	HFONT hfont = GetCachedHFont(p.font, 0);
	if(!hfont)
		return;
	FontInfoContext dc(hfont);
	UINT first = p.page << 8, last = first + 255;
	ABC abc[256];
	if(GetCharABCWidthsW(dc, first, last, abc))
		for(int i = 0; i < 256; i++) {
			p.info[i].width = (int16_t)(abc[i].abcA + abc[i].abcB + abc[i].abcC);
			p.info[i].leftBearing = (int16_t)abc[i].abcA;
			p.info[i].rightBearing = (int16_t)abc[i].abcC;
		}
	else {
		// Not an outline font: plain widths less the overhang, bearings from the ASCII
		// counterparts where the 8-bit call answers.
		INT w[256];
		if(GetCharWidthW(dc, first, last, w)) {
			int overhang = GetFontMetricsSys(p.font).overhang;
			bool bearings = GetCharABCWidthsA(dc, first, last, abc);
			for(int i = 0; i < 256; i++) {
				p.info[i].width = (int16_t)(w[i] - overhang);
				int a = (byte)ToAsciiRune(first + i) - (int)first;
				if(bearings && a >= 0 && a < 256) {
					p.info[i].leftBearing = (int16_t)abc[a].abcA;
					p.info[i].rightBearing = (int16_t)abc[a].abcC;
				}
			}
		}
	}
	if(GetGlyphIndicesWFn fn = GlyphIndicesFn()) {
		WCHAR chars[256];
		WORD  index[256];
		for(int i = 0; i < 256; i++)
			chars[i] = (WCHAR)(first + i);
		if(fn(dc, chars, 256, index, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR)
			for(int i = 0; i < 256; i++)
				if(index[i] == 0xFFFF)
					p.info[i] = GlyphInfo{GlyphInfo::GLYPH_MISSING, 0, 0, 0};
	}
}

} // namespace

GlyphInfo GetGlyphInfoSys(Font font, int ch)
{
	static GlyphPage *pages = [] {
		GlyphPage *p = (GlyphPage *)MemAllocPermanent(31 * sizeof(GlyphPage));
		for(int i = 0; i < 31; i++) {
			p[i].font = Font(0, 0);
			p[i].page = -1;
		}
		return p;
	}();
	int page = ch >> 8;
	GlyphPage& p = pages[((dword)page ^ font.GetHashValue() * 0xACF34CE7u) % 31];
	if(!(p.font == font && p.page == page)) {
		p.font = font;
		p.page = page;
		FillGlyphPage(p);
	}
	return p.info[ch & 255];
}

String GetFontDataSys(Font font)
{
	HFONT hfont = GetCachedHFont(font, 0);
	if(!hfont)
		return String();
	FontInfoContext dc(hfont);
	DWORD size = GetFontData(dc, 0, 0, nullptr, 0);
	if(size == GDI_ERROR || size > INT_MAX)
		return String();
	StringBuffer b((int)size);
	if(GetFontData(dc, 0, 0, b.Begin(), size) != size)
		return String();
	return String(b);
}

} // namespace Qel
