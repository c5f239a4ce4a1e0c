// Font: the 64-bit font value (face, flags, height, width), the process-wide face list, the
// standard font, the font lock, font metrics and glyph records with their per-thread caches,
// and the receiver of glyph outlines.
#pragma once

namespace Qel {

enum { FONT_V = 40 };

// Info flags of a face.
enum {
	FONT_FIXED     = 0x01, // fixed pitch
	FONT_SCALEABLE = 0x02, // outline font
	FONT_SPECIAL   = 0x10, // symbol character set
	FONT_SERIF     = 0x20,
	FONT_SCRIPT    = 0x40,
};

struct FaceRecord : Moveable<FaceRecord> {
	String name;
	int    info = 0;
};

// Vertical metrics and a few facts of a font, as the system reports them.
struct FontMetrics {
	int  ascent;
	int  descent;
	int  externalLeading;
	int  internalLeading;
	int  overhang;
	int  averageWidth;
	int  maxWidth;
	int  firstChar;
	int  charCount;
	int  defaultChar;
	int  leftSpace;  // bearings of the letter o; 0 for fonts that are not TrueType
	int  rightSpace;
	byte fixedPitch;
	byte scaleable;
	byte trueType;
};

// The measures of one character. A width of GLYPH_MISSING means the font lacks it; the
// bearings then say what stands in: leftBearing -1 composed (rightBearing the base letter),
// -2 nothing, >= 0 the face of a replacement font (rightBearing its height).
struct GlyphInfo {
	int16_t width;
	int16_t leftBearing;
	int16_t rightBearing;
	int16_t reserved;

	bool IsNormal() const   { return width != GLYPH_MISSING; }
	bool IsComposed() const { return width == GLYPH_MISSING && leftBearing == -1; }
	bool IsReplaced() const { return width == GLYPH_MISSING && leftBearing >= 0; }
	bool IsMissing() const  { return width == GLYPH_MISSING && leftBearing == -2; }

	static constexpr int16_t GLYPH_MISSING = -32768;
};

// The receiver of glyph outlines; points are in pixels, y downward.
class FontGlyphConsumer {
public:
	virtual void Move(Pointf p) = 0;
	virtual void Line(Pointf p) = 0;
	virtual void Quadratic(Pointf p1, Pointf p) = 0;
	virtual void Cubic(Pointf p1, Pointf p2, Pointf p) = 0;
	virtual void Close() = 0;
	virtual ~FontGlyphConsumer() {}
};

class Font;
template <> struct ValueTypeOf<Font> { enum { number = FONT_V, tag = 0 }; };

class Font : public Moveable<Font> {
public:
	enum {
		BOLD = 0x8000, ITALIC = 0x4000, UNDERLINE = 0x2000, STRIKEOUT = 0x1000,
		NOAA = 0x0800, TTONLY = 0x0400,
	};
	enum { STDFONT = 0, SERIF = 1, SANSSERIF = 2, MONOSPACE = 3, SYMBOL = 4 };
	static constexpr int STDHEIGHT = -32000; // the standard font's height

	Font() = default; // the standard font: face 0, height STDHEIGHT
	constexpr Font(int face, int height) { v.face = (word)face; v.height = (int16_t)height; }
	static constexpr Font Null()       { return Font(-1, 0); }
	// A Null Value gives the Null font; a Value of another type raises ValueTypeError.
	Font(const Value& v);
	operator Value() const;

	int  GetFace() const               { return (int16_t)v.face; }
	int  GetFlags() const              { return v.flags; }
	int  GetHeight() const;            // STDHEIGHT reads as the standard font's height
	int  GetRawHeight() const          { return v.height; }
	int  GetWidth() const              { return v.width; }
	bool IsBold() const                { return v.flags & BOLD; }
	bool IsItalic() const              { return v.flags & ITALIC; }
	bool IsUnderline() const           { return v.flags & UNDERLINE; }
	bool IsStrikeout() const           { return v.flags & STRIKEOUT; }
	bool IsNonAntiAliased() const      { return v.flags & NOAA; }
	bool IsTrueTypeOnly() const        { return v.flags & TTONLY; }
	bool IsNullInstance() const        { return v.face == 0xFFFF; }

	Font& Face(int face)               { v.face = (word)face; return *this; }
	Font& Height(int height)           { v.height = (int16_t)height; return *this; }
	Font& Width(int width)             { v.width = (int16_t)width; return *this; }
	Font& Flags(int flags)             { v.flags = (word)flags; return *this; }
	Font& Bold(bool b = true)          { return SetFlag(BOLD, b); }
	Font& Italic(bool b = true)        { return SetFlag(ITALIC, b); }
	Font& Underline(bool b = true)     { return SetFlag(UNDERLINE, b); }
	Font& Strikeout(bool b = true)     { return SetFlag(STRIKEOUT, b); }
	Font& NonAntiAliased(bool b = true) { return SetFlag(NOAA, b); }
	Font& TrueTypeOnly(bool b = true)  { return SetFlag(TTONLY, b); }

	// The face list.
	static int    GetFaceCount();
	static String GetFaceNameByIndex(int index);  // "STDFONT" for 0, "" outside the list
	static int    FindFaceName(const String& name); // never negative: 0 when nothing matches
	static void   SetFace(int index, const String& name, int info);
	static void   SetFace(int index, const String& name);

	String GetFaceName() const;                   // "" for the Null font
	int    GetFaceInfo() const;
	Font&  SetFaceName(const String& name);
	// Replaces the symbolic parts by the standard font's; returns the height.
	int    Resolve()                              { return IsResolved() ? v.height : ResolveSymbolic(); }
	bool   IsResolved() const                     { return v.face && v.face != 0xFFFF && v.height != STDHEIGHT; }
	Font   Resolved() const                       { Font f = *this; f.Resolve(); return f; }

	// "<face:height Bold Italic Underline Strikeout>", "<null>" for the Null font.
	String ToString() const;
	String FlagsToText() const;                   // "bold italic ...", "" without flags
	void   ParseFlags(const char *text);
	String GetFaceText() const;                   // "serif", "sansserif", "monospace", ...

	void   Serialize(Stream& s);
	// JSON members and XML attributes "face" (text), "height", "width" (16 bits), "flags"
	// (words); an empty or absent face gives the Null font.
	void   Jsonize(JsonMapper& jio);
	void   Xmlize(XmlMapper& xio);
	// The parts those forms bind, and the font they describe after binding.
	void   GetBindingTexts(String& face, String& flags) const;
	void   SetFromBindingTexts(const String& face, const String& flags);

	// The fields folded with 0xACF34CE7; also the start of every font cache index.
	dword  GetHashValue() const {
		const dword M = 0xACF34CE7;
		return ((((dword)(int)v.width * M) ^ v.flags) * M ^ (dword)(int)v.height) * M ^ v.face;
	}
	uint64 AsInt64() const                        { uint64 x; memcpy(&x, &v, 8); return x; }

	// Metrics, from the calling thread's caches.
	const FontMetrics& GetMetrics() const;
	int  GetAscent() const                        { return GetMetrics().ascent; }
	int  GetDescent() const                       { return GetMetrics().descent; }
	int  GetExternalLeading() const               { return GetMetrics().externalLeading; }
	int  GetInternalLeading() const               { return GetMetrics().internalLeading; }
	int  GetOverhang() const                      { return GetMetrics().overhang; }
	int  GetAverageWidth() const                  { return GetMetrics().averageWidth; }
	int  GetMaxWidth() const                      { return GetMetrics().maxWidth; }
	bool IsFixedPitch() const                     { return GetMetrics().fixedPitch; }
	bool IsScaleable() const                      { return GetMetrics().scaleable; }
	bool IsTrueType() const                       { return GetMetrics().trueType; }

	// Characters, after the fallbacks (composition, replacement, placeholder).
	int  GetCharWidth(int c) const;
	int  GetLeftSpace(int c) const;
	int  GetRightSpace(int c) const;
	bool IsNormal(int c) const;
	bool IsComposed(int c) const;
	bool IsReplaced(int c) const;
	bool IsMissing(int c) const;
	bool HasChar(int c) const                     { return !IsMissing(c); }

	// The outline of a character, its cell's top-left at (x, y); and the font file.
	void   RenderGlyph(FontGlyphConsumer& sw, double x, double y, int c) const;
	String GetData() const;

	bool operator==(const Font& f) const          { return AsInt64() == f.AsInt64(); }

private:
	int   ResolveSymbolic();
	Font& SetFlag(int flag, bool b)               { v.flags = b ? v.flags | flag : v.flags & ~flag; return *this; }

	struct Fields {
		word  face = 0;
		word  flags = 0;
		int16_t height = STDHEIGHT;
		int16_t width = 0;
	} v;
};

static_assert(sizeof(Font) == 8);

inline bool IsNull(const Font& f) { return f.IsNullInstance(); }

// The Value operations of fonts.
inline bool   ValueRepIsNull(const Font& f)   { return f.IsNullInstance(); }
inline dword  ValueRepHash(const Font& f)     { return f.GetHashValue(); }
inline String ValueRepAsString(const Font& f) { return f.ToString(); }
inline void   ValueRepJsonize(Font& f, JsonMapper& jio) { f.Jsonize(jio); }
inline void   ValueRepXmlize(Font& f, XmlMapper& xio)   { f.Xmlize(xio); }

// The font lock: guards the face list, changes of the standard font, the process-wide glyph
// cache and every system font query. Recursive for the thread that holds it.
void EnterFontLock();
void LeaveFontLock();

class FontLock : NoCopy {
public:
	FontLock()  { EnterFontLock(); }
	~FontLock() { LeaveFontLock(); }
};

int FaceInfo(int index); // 0 outside the list

// The standard font.
Font StdFont();                   // the symbolic value that follows it
void InitStdFont();
Font GetStdFont();
void SetStdFont(Font font);
void SetStdFontUnlessFixed(Font font);
void FixStdFont(Font font);
Size GetStdFontSize();            // (average width, ascent + descent); (0, 0) before SetStdFont
// Called after every change of the standard font (the window core re-applies the skin).
void SetStdFontChangeHook(void (*hook)());

// The glyph and metrics caches.
const FontMetrics& GetFontMetricsCached(Font font);
GlyphInfo GetGlyphMetricsCached(Font font, int c); // without fallbacks
GlyphInfo GetGlyphMetrics(Font font, int c);       // after the fallback chain
bool      HasSystemGlyph(Font font, int c);        // the font itself has it
void      ResolveGlyphInfo(GlyphInfo& g, Font font, int c);

} // namespace Qel
