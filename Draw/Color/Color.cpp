// Colour words and pixels: conversions, text forms, blending and lightness.
#include <Draw/Draw.h>

#include <stdio.h>

namespace Qel {

// Turns colour words into premultiplied pixels and text and back, and blends and measures them in
// integer arithmetic. Null is all ones, so functions taking components test for it first, or it
// would read as white. Special colours are told apart just in the text form; elsewhere their low
// 24 bits pass as components.
String RGBA::ToString() const
{
	char h[64];
	return String(h, snprintf(h, sizeof(h), "RGBA(%d, %d, %d, %d)", r, g, b, a));
}

String Color::ToString() const
{
	char h[64];
	if(IsNullInstance())
		return "Color(Null)";
	if(IsSpecial())
		return String(h, snprintf(h, sizeof(h), "Color(%d, 0)", (int)(color & 0x7FFFFFFF)));
	return String(h, snprintf(h, sizeof(h), "Color(%d, %d, %d)", GetR(), GetG(), GetB()));
}

void Color::Serialize(Stream& s)
{
	dword w = color;
	s.SerializeRaw32(&w, 1);
	// A failed read leaves the old colour in place.
	if(s.IsLoading() && !s.IsError())
		color = w;
}

RGBA ColorToRGBA(Color c)
{
	if(IsNull(c))
		return RGBA{0, 0, 0, 0};
	return RGBA{(byte)c.GetB(), (byte)c.GetG(), (byte)c.GetR(), 255};
}

RGBA ColorAlphaToRGBA(int alpha, Color c)
{
	// Stretches 0..255 to 0..256, so that alpha 255 keeps components exact after the shift by 8.
	int w = alpha + (alpha >> 7);
	if(IsNull(c))
		return RGBA{0, 0, 0, (byte)alpha};
	return RGBA{(byte)(c.GetB() * w >> 8), (byte)(c.GetG() * w >> 8), (byte)(c.GetR() * w >> 8), (byte)alpha};
}

Color RGBAToColor(RGBA p)
{
	if(p.a == 0)
		return Color();
	if(p.a == 255)
		return Color(p.r, p.g, p.b);
	unsigned f = 65536 / p.a;
	// With alpha 128, f is 512: 100 gives 200, but 128 gives 256, hence the cap.
	auto channel = [&](int v) { return (int)std::min<unsigned>(v * f >> 8, 255); };
	return Color(channel(p.r), channel(p.g), channel(p.b));
}

String ColorToHtml(Color c)
{
	if(IsNull(c))
		return String();
	char h[16];
	return String(h, snprintf(h, sizeof(h), "#%02X%02X%02X", c.GetR(), c.GetG(), c.GetB()));
}

// Decimal goes first, since "10, 20, 30" also holds six hexadecimal digits.
Color ColorFromText(const char *text)
{
	// Decimal parts between non-digits; a part too long for an int saturates beyond 255.
	int part[3];
	int parts = 0;
	bool separator = false;
	for(const char *s = text; *s;) {
		if(*s >= '0' && *s <= '9') {
			int v = 0;
			for(; *s >= '0' && *s <= '9'; s++)
				v = std::min(v * 10 + (*s - '0'), 1000);
			if(parts < 3)
				part[parts] = v;
			// Counts past three, so a fourth number rules out the decimal reading.
			parts++;
		}
		else {
			separator |= *s == ',' || *s == ';' || *s == '.' || *s == ' ';
			s++;
		}
	}
	if(parts == 3 && separator && part[0] <= 255 && part[1] <= 255 && part[2] <= 255)
		return Color(part[0], part[1], part[2]);
	char hex[9];
	int n = 0;
	for(const char *s = text; *s; s++)
		if(HexDigitValue((byte)*s) >= 0 && HexDigitValue((byte)*s) < 16) {
			if(n == 8)
				return Color();
			hex[n++] = *s;
		}
	if(n != 6 && n != 8)
		return Color();
	hex[n] = 0;
	int64 v = ScanInt64(hex, nullptr, 16);
	// Of eight digits the first two are dropped: "80FF8000" gives 255, 128, 0.
	return Color((int)(v >> 16) & 255, (int)(v >> 8) & 255, (int)v & 255);
}

Color BlendColors(Color a, Color b, int alpha)
{
	int w = alpha + (alpha >> 7);
	dword x = IsNull(a) ? 0 : a.GetRaw(), y = IsNull(b) ? 0 : b.GetRaw();
	auto mix = [&](int shift) {
		int p = (byte)(x >> shift), q = (byte)(y >> shift);
		// A negative alpha (the look filter's dark channels) would leave the byte range.
		return std::clamp(p + (((q - p) * w) >> 8), 0, 255);
	};
	return Color(mix(0), mix(8), mix(16));
}

namespace {

// The weights add up to 256, so white gives 65280, luma 255.
int LumaSum(Color c) { return 77 * c.GetR() + 151 * c.GetG() + 28 * c.GetB(); }

} // namespace

int ColorLuma(Color c)
{
	return IsNull(c) ? 0 : LumaSum(c) >> 8;
}

bool IsDarkColor(Color c)
{
	return IsNull(c) || LumaSum(c) < 20480;
}

bool IsLightColor(Color c)
{
	// Light starts at luma 176, as 176 * 256 = 45056.
	return !IsNull(c) && LumaSum(c) > 45055;
}

int ColorGrayLevel(Color c)
{
	return IsNull(c) ? 0 : (c.GetR() + c.GetG() + c.GetB()) / 3;
}

} // namespace Qel
