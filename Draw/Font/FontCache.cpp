// The caches in front of the font back end: per thread a 512-entry glyph cache, a 63-slot
// metrics cache and a one-entry metrics cache (no lock); per process a 4093-entry glyph cache
// under the font lock; and the fallback chain for characters a font lacks.
#include <Draw/Draw.h>
#include <Draw/FontWin32/FontWin32.h>
#include "FontCacheInternal.h"

namespace Qel {

namespace {

const dword M = 0xACF34CE7;

// The key of the one-entry cache after a change of the standard font: face 0, flags 0x8000,
// height -1, width -1, which no caller asks for.
const uint64 INVALID_FONT = 0xFFFFFFFF80000000ull;

// The storage is zero-filled per thread; a thread-block slot points at it.
thread_local FontThreadCache sThreadCache;

struct GlobalGlyphEntry {
	uint64    font;
	GlyphInfo info;
	int       ch;
};

GlobalGlyphEntry sGlobalGlyphs[4093]; // under the font lock

// The record of a resolved font from the back end, with the composition or replacement that
// stands in for a missing character.
GlyphInfo FetchGlyph(Font font, int ch)
{
	GlyphInfo g = GetGlyphInfoSys(font, ch);
	if(g.width != GlyphInfo::GLYPH_MISSING)
		return g;
	ComposedGlyph cg;
	Font rf;
	if(GetComposedGlyph(font, ch, cg)) {
		g.leftBearing = -1;
		g.rightBearing = (int16_t)cg.basic;
	}
	else if(FindReplacementFont(font, ch, rf)) {
		g.leftBearing = (int16_t)rf.GetFace();
		g.rightBearing = (int16_t)rf.GetHeight();
	}
	else
		g.leftBearing = -2;
	return g;
}

// The process-wide entry of a resolved font (keyed by the whole character).
GlyphInfo GetGlyphInfoGlobal(Font font, int ch, dword h)
{
	FontLock __;
	GlobalGlyphEntry& e = sGlobalGlyphs[h % 4093];
	if(e.font == font.AsInt64() && e.ch == ch)
		return e.info;
	// The fallbacks measure other characters through this cache and may reuse the slot: the
	// entry is written once the answer is complete.
	GlyphInfo g = FetchGlyph(font, ch);
	e.font = font.AsInt64();
	e.ch = ch;
	e.info = g;
	return g;
}

} // namespace

FontThreadCache *CreateFontThreadCache(dword slot)
{
	FontThreadCache *c = &sThreadCache;
	WriteThreadSlot(slot, c);
	return c;
}

const FontMetrics& Font::GetMetrics() const
{
	FontThreadCache& c = FontCacheOfThread();
	uint64 std = GetStdFont().AsInt64();
	if(c.lastStdFont != std) {
		c.lastStdFont = std;
		c.lastFont = INVALID_FONT;
	}
	if(c.lastFont != AsInt64()) {
		c.lastMetrics = GetFontMetricsCached(*this);
		c.lastFont = AsInt64();
	}
	return c.lastMetrics;
}

const FontMetrics& GetFontMetricsCached(Font font)
{
	font.Resolve();
	MetricsCacheEntry& e = FontCacheOfThread().metrics[__builtin_bswap32(font.GetHashValue() * 0xA3613C16) % 63];
	if(e.font != font.AsInt64()) {
		FontLock __;
		e.font = font.AsInt64();
		e.metrics = GetFontMetricsSys(font);
	}
	return e.metrics;
}

GlyphInfo FetchGlyphMetrics(Font font, int ch, dword h)
{
	GlyphInfo g = GetGlyphInfoGlobal(font, ch, h);
	// The entry keeps 16 bits of the character: one above U+FFFF is never kept, so it never
	// hits. And not before: the fallbacks may have used this entry meanwhile.
	if(ch <= 0xFFFF) {
		GlyphCacheEntry& e = FontCacheOfThread().glyph[h & 511];
		e.font = font.AsInt64();
		e.info = g;
		e.ch = (word)ch;
	}
	return g;
}

GlyphInfo GetGlyphMetricsCached(Font font, int ch)
{
	font.Resolve();
	return CachedGlyphMetrics(font, FontHashBase(font), ch);
}

bool HasSystemGlyph(Font font, int ch)
{
	FontLock __;
	font.Resolve();
	const GlobalGlyphEntry& e = sGlobalGlyphs[FontGlyphHash(FontHashBase(font), ch) % 4093];
	if(e.font == font.AsInt64() && e.ch == ch)
		return e.info.width != GlyphInfo::GLYPH_MISSING;
	return GetGlyphInfoSys(font, ch).width != GlyphInfo::GLYPH_MISSING;
}

// The replacement font of a record that names one: the font's flags and width, its face and
// height.
static Font ReplacementOf(Font font, const GlyphInfo& g)
{
	return font.Face(g.leftBearing).Height(g.rightBearing);
}

// What stands in for a character the resolved font lacks, g its record.
static GlyphInfo GlyphFallback(Font font, int ch, GlyphInfo g)
{
	if(g.leftBearing == -2) {
		Font square(Font::SANSSERIF, font.GetRawHeight());
		g = GetGlyphMetricsCached(square, 0x25A1);
		return g.width != GlyphInfo::GLYPH_MISSING ? g : GetGlyphMetricsCached(square, ' ');
	}
	if(g.leftBearing >= 0) {
		g = GetGlyphMetricsCached(ReplacementOf(font, g), ch);
		if(g.width != GlyphInfo::GLYPH_MISSING)
			return g;
	}
	if(g.leftBearing == -1)
		return GetGlyphMetricsCached(font, g.rightBearing);
	return g;
}

GlyphInfo GetGlyphMetrics(Font font, int ch)
{
	font.Resolve();
	GlyphInfo g = CachedGlyphMetrics(font, FontHashBase(font), ch);
	return g.width != GlyphInfo::GLYPH_MISSING ? g : GlyphFallback(font, ch, g);
}

int TextWidth(const wchar *text, int n, Font font)
{
	font.Resolve();
	dword fm = FontHashBase(font);
	int cx = 0;
	for(const wchar *e = text + n; text < e; text++)
		if(*text >= 32) {
			GlyphInfo g = CachedGlyphMetrics(font, fm, *text);
			cx += g.width != GlyphInfo::GLYPH_MISSING ? g.width : GlyphFallback(font, *text, g).width;
		}
	return cx;
}

void ResolveGlyphInfo(GlyphInfo& g, Font font, int ch)
{
	if(g.width != GlyphInfo::GLYPH_MISSING)
		return;
	font.Resolve();
	if(g.leftBearing >= 0) {
		g = GetGlyphMetricsCached(ReplacementOf(font, g), ch);
		if(g.width != GlyphInfo::GLYPH_MISSING)
			return;
	}
	if(g.leftBearing == -1)
		g = GetGlyphMetricsCached(font, g.rightBearing);
}

int  Font::GetCharWidth(int c) const  { return GetGlyphMetrics(*this, c).width; }
int  Font::GetLeftSpace(int c) const  { return GetGlyphMetrics(*this, c).leftBearing; }
int  Font::GetRightSpace(int c) const { return GetGlyphMetrics(*this, c).rightBearing; }
bool Font::IsNormal(int c) const      { return GetGlyphMetricsCached(*this, c).IsNormal(); }
bool Font::IsComposed(int c) const    { return GetGlyphMetricsCached(*this, c).IsComposed(); }
bool Font::IsReplaced(int c) const    { return GetGlyphMetricsCached(*this, c).IsReplaced(); }
bool Font::IsMissing(int c) const     { return GetGlyphMetricsCached(*this, c).IsMissing(); }

void Font::RenderGlyph(FontGlyphConsumer& sw, double x, double y, int c) const
{
	FontLock __;
	RenderGlyphSys(sw, x, y, c, Resolved());
}

String Font::GetData() const
{
	FontLock __;
	return GetFontDataSys(Resolved());
}

} // namespace Qel
