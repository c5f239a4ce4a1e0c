// Private to the drawing layer: the per-thread font caches and the inline hit path of the
// glyph cache, for loops that measure many characters of one font.
#pragma once

#include <Core/Heap/ThreadSlot.h>

namespace Qel {

// Keys are fonts as 64-bit words, so that a zero-filled block holds no valid key: a resolved
// font never has face 0.
struct GlyphCacheEntry {
	uint64    font;
	GlyphInfo info;
	word      ch;
};

struct MetricsCacheEntry {
	FontMetrics metrics;
	uint64      font;
};

struct FontThreadCache {
	GlyphCacheEntry   glyph[512];
	MetricsCacheEntry metrics[63];
	uint64            lastFont;    // the one-entry cache: the font as asked, not resolved
	uint64            lastStdFont; // the standard font when it was filled
	FontMetrics       lastMetrics;
};

FontThreadCache *CreateFontThreadCache(dword slot); // the calling thread's, at its first use

// One thread-block slot read per lookup.
inline FontThreadCache& FontCacheOfThread()
{
	static dword slot = AllocThreadSlot();
	FontThreadCache *c = (FontThreadCache *)ReadThreadSlot(slot);
	return c ? *c : *CreateFontThreadCache(slot);
}

// The glyph hash from the font's hash times 0xACF34CE7, which a loop over one font computes once.
inline dword FontGlyphHash(dword fm, int ch)
{
	return __builtin_bswap32((fm ^ (dword)ch) * 0xA3613C16);
}

inline dword FontHashBase(Font resolved)
{
	return resolved.GetHashValue() * 0xACF34CE7;
}

// The miss: the process-wide entry, copied into the thread's entry.
GlyphInfo FetchGlyphMetrics(Font resolved, int ch, dword h);

// The sum of GetGlyphMetrics' widths of the characters from code 32 up.
int TextWidth(const wchar *text, int n, Font font);

// GetGlyphMetricsCached of a resolved font whose FontHashBase is fm.
inline GlyphInfo CachedGlyphMetrics(Font resolved, dword fm, int ch)
{
	dword h = FontGlyphHash(fm, ch);
	const GlyphCacheEntry& e = FontCacheOfThread().glyph[h & 511];
	if(e.font == resolved.AsInt64() && e.ch == ch)
		return e.info;
	return FetchGlyphMetrics(resolved, ch, h);
}

} // namespace Qel
