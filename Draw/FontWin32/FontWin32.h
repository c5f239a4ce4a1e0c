// The Win32 font back end: the only code that asks GDI about fonts. Every entry point that
// reaches the system is called with the font lock held; GetComposedGlyph reads only the
// caches and needs no lock.
#pragma once

struct HFONT__;
typedef struct HFONT__ *HFONT;

namespace Qel {

// A letter drawn as a base letter with an accent over (or beside) it.
struct ComposedGlyph {
	wchar basic;       // the base letter
	int   mark_x;      // the accent's offset from the character's origin, in pixels
	int   mark_y;
	wchar mark;        // the accent character
	Font  markFont;    // the font of the accent
};

// A handle of the font (resolved) at an angle in tenths of a degree; the cache owns it, and it
// stays valid while the caller holds the font lock.
HFONT GetCachedHFont(Font font, int angle);

// The face list: "STDFONT", the six core faces in fixed places, then every other family.
Vector<FaceRecord> LoadFaceListSys();
// The same with other names in the six core places (a face the system lacks takes the
// fallback face's record in its place).
Vector<FaceRecord> LoadFaceListSys(const char *const core[6]);

FontMetrics GetFontMetricsSys(Font font);        // all zero when no handle can be made
GlyphInfo   GetGlyphInfoSys(Font font, int c);   // through the 31-page cache
bool        GetComposedGlyph(Font font, int c, ComposedGlyph& g);
bool        FindReplacementFont(Font font, int c, Font& result);
void        RenderGlyphSys(FontGlyphConsumer& sw, double x, double y, int c, Font font);
String      GetFontDataSys(Font font);           // the font file; "" when unavailable

} // namespace Qel
