// SVG colours: hexadecimal, rgb() and the colour names.
#include <Painter/Painter.h>

namespace Qel {

namespace {

// Turns SVG colour text into a Color and pulls number lists out of function-like text. ReadColor
// lowers the case, tries the hexadecimal and rgb() forms, and hands what is left to
// LookupColorName, which searches a map filled from the name table on the first call. A broken
// rgb() form is not an error for the caller: it falls through to the name search, and a name that
// is not found gives a default Color.
struct ColorName {
	const char *name;
	byte        r, g, b;
};

const ColorName sColorNames[] = {
#include "SvgColorNames.i"
};

String AsciiLower(const String& s)
{
	String r;
	for(int i = 0; i < s.GetLength(); i++) {
		int c = s[i];
		r.Cat(c >= 'A' && c <= 'Z' ? c + 32 : c);
	}
	return r;
}

bool IsHex(int c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

Color LookupColorName(const String& name)
{
	static LazyMutex lock;
	static HashMap<String, int> map;
	static volatile bool loaded;
	if(!loaded) {
		// The flag is tested again under the lock, so a caller that waited while another filled
		// the map does not fill it again.
		Mutex::Lock l(lock);
		if(!loaded) {
			for(const ColorName& c : sColorNames)
				map.Add(c.name, c.r | c.g << 8 | c.b << 16);
			loaded = true;
		}
	}
	int q = map.Find(name);
	if(q < 0)
		q = map.Find(AsciiLower(name));
	if(q < 0)
		return Color();
	int v = map[q];
	return Color(v & 255, (v >> 8) & 255, (v >> 16) & 255);
}

Color ReadColor(const String& text)
{
	String s = AsciiLower(text);
	if(s.IsEmpty() || s == "none")
		return Color();
	if(s[0] == '#') {
		const char *p = s.Begin() + 1;
		while(*p && !IsHex((byte)*p))
			p++;
		int n = 0;
		while(IsHex((byte)p[n]))
			n++;
		String digits(p, n);
		int v = ScanInt(digits.Begin(), nullptr, 16) & 0xffffff;
		// Up to three digits are the short form, where each digit is doubled: "#1af" scans as
		// 0x1af and becomes 0x11aaff.
		if(n < 4)
			v = (v & 0xf00) * 0x1100 + (v & 0xf0) * 0x110 + (v & 0xf) * 0x11;
		return Color((v >> 16) & 255, (v >> 8) & 255, v & 255);
	}
	if(s.StartsWith("rg")) {
		CParser p(s.Begin());
		if(p.IsId("rgb")) {
			try {
				p.PassId("rgb");
				p.Char('(');
				int c[3];
				for(int i = 0; i < 3; i++) {
					double v = p.ReadDouble();
					if(p.Char('%'))
						v = v * 255 / 100;
					// The fraction is cut, not rounded: 50% gives 127.5 and is stored as 127.
					c[i] = (int)std::clamp(v, 0.0, 255.0);
					p.Char(',');
				}
				return Color(c[0], c[1], c[2]);
			}
			catch(CParser::Error&) {
				// Not a complete rgb form: perhaps a name.
			}
		}
	}
	return LookupColorName(s);
}

void ReadFunctionArgs(Vector<double>& out, const char *text, const char *name)
{
	out.Clear();
	const char *q = strstr(text, name);
	if(!q)
		return;
	q += strlen(name);
	const char *open = strchr(q, '(');
	const char *s = open ? open + 1 : text;
	for(;;) {
		const char *comma = strchr(s, ',');
		const char *close = strchr(s, ')');
		// A number counts once a comma or a closing parenthesis ends it: "f(1, 2)" gives 1 and 2,
		// but "f(1, 2" gives 1 alone.
		if(comma && (!close || comma < close)) {
			out.Add(ScanDoubleOrZero(String(s, (int)(comma - s)).Begin()));
			s = comma + 1;
			continue;
		}
		if(close)
			out.Add(ScanDoubleOrZero(String(s, (int)(close - s)).Begin()));
		return;
	}
}

} // namespace Qel
