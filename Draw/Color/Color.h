// Colours: the 32-bit Color word (red in the low byte, the order of a Win32 COLORREF) and the
// premultiplied pixel RGBA, their conversions and text forms, HSV and CMYK, blending,
// lightness tests and the dark-theme transform.
#pragma once

namespace Qel {

// A pixel: bytes blue, green, red, alpha in memory, colour premultiplied by alpha, so that
// read as a little-endian word it is b | g << 8 | r << 16 | a << 24.
struct RGBA {
	byte b, g, r, a;

	String ToString() const; // "RGBA(r, g, b, a)"

	bool operator==(const RGBA& x) const = default;
};

static_assert(sizeof(RGBA) == 4);

class Color;
template <> struct ValueTypeOf<Color> { enum { number = COLOR_V, tag = COLOR_V }; };

// All ones is Null; any other word with bit 31 set is a special colour that carries a number
// in its low 31 bits instead of components.
class Color {
public:
	constexpr Color() = default; // Null
	constexpr Color(int r, int g, int b) : color((dword)r | (dword)g << 8 | (dword)b << 16) {}
	static constexpr Color FromRaw(dword w) { Color c; c.color = w; return c; }
	// A Null Value gives Null; a Value of another type raises ValueTypeError.
	Color(const Value& v);
	operator Value() const                 { return Value::Inline(COLOR_V, &color, 4); }

	constexpr dword GetRaw() const   { return color; }
	constexpr int   GetR() const     { return (byte)color; }
	constexpr int   GetG() const     { return (byte)(color >> 8); }
	constexpr int   GetB() const     { return (byte)(color >> 16); }
	constexpr bool  IsNullInstance() const { return color == 0xFFFFFFFF; }
	constexpr bool  IsSpecial() const      { return (color & 0x80000000) && color != 0xFFFFFFFF; }
	constexpr dword GetRGB() const   { return IsNullInstance() ? 0 : color & 0xFFFFFF; }

	// "Color(Null)", "Color(n, 0)" for a special colour, else "Color(r, g, b)".
	String ToString() const;

	void Serialize(Stream& s); // the word, 4 bytes little-endian
	// "red", "green", "blue": members in JSON, attributes in XML. A missing XML "red" loads Null.
	void Jsonize(JsonMapper& m);
	void Xmlize(XmlMapper& m);

	constexpr bool operator==(const Color& c) const = default;

private:
	dword color = 0xFFFFFFFF;
};

constexpr bool IsNull(Color c) { return c.IsNullInstance(); }

// Replaced by the target's default ink before drawing.
inline constexpr Color DefaultInk  = Color::FromRaw(0x800000FE);
// A rectangle filled with it inverts the destination.
inline constexpr Color InvertColor = Color::FromRaw(0x800000FF);

RGBA  ColorToRGBA(Color c);                // opaque; Null gives the all-zero pixel
RGBA  ColorAlphaToRGBA(int alpha, Color c); // premultiplied; a Null colour counts as black
Color RGBAToColor(RGBA p);                 // the alpha divided out; alpha 0 gives Null

String ColorToHtml(Color c);               // "#RRGGBB"; Null gives ""
// Three decimal numbers with a separator ("10, 20, 30"), or 6 or 8 hexadecimal digits
// ("#ff8000"); anything else gives Null.
Color  ColorFromText(const char *text);

// Components as doubles 0..1; the hue in [0, 1).
void  RGBtoHSV(double r, double g, double b, double& h, double& s, double& v);
void  HSVtoRGB(double h, double s, double v, double& r, double& g, double& b);
Color HsvColorf(double h, double s, double v);
// Black (k = 1) gives cyan, magenta and yellow 0.
void  RGBtoCMYK(double r, double g, double b, double& c, double& m, double& y, double& k);
void  CMYKtoRGB(double c, double m, double y, double k, double& r, double& g, double& b);
Color CmykColorf(double c, double m, double y, double k);

// a moved towards b by alpha 0..255 (alpha 255 gives b); Null counts as black.
Color BlendColors(Color a, Color b, int alpha);

int  ColorLuma(Color c);      // (77 R + 151 G + 28 B) >> 8; 0 for Null
bool IsDarkColor(Color c);    // luma below 80, or Null
bool IsLightColor(Color c);   // luma sum above 45055, never Null
int  ColorGrayLevel(Color c); // (R + G + B) / 3; 0 for Null

// The counterpart of a light-theme colour in a dark theme: lightness mirrored around 155,
// hue kept as far as the channels allow. Null stays Null.
Color DarkThemeColor(Color c);
// The same through a small per-thread cache.
Color DarkThemeColorCached(Color c);

} // namespace Qel
