// Shared by the recorded-drawing tests: op streams written byte by byte as the format lays them
// out, and a drawing that uses every operation.
#pragma once

#include "SpyDraw.h"

namespace QelTest {

// Little-endian operands in the order the caller puts them.
class OpBytes {
public:
	OpBytes& Op(int code)        { return Count(code); }
	OpBytes& Byte(int b)         { s.Put(b); return *this; }
	OpBytes& Int(int v)          { s.Put32(v); return *this; }
	OpBytes& Int64(Qel::int64 v) { s.Put64(v); return *this; }
	OpBytes& Ink(Qel::Color c)   { return Int((int)c.GetRaw()); }
	OpBytes& Pt(int x, int y)    { return Int(x).Int(y); }
	OpBytes& Rc(int l, int t, int r, int b) { return Int(l).Int(t).Int(r).Int(b); }
	OpBytes& Count(int v) {
		Qel::dword n = (Qel::dword)v + 1;
		if(n < 255)
			s.Put(n);
		else
			s.Put(255), s.Put32(n);
		return *this;
	}
	OpBytes& Str(const Qel::String& text) {
		Qel::String t = text;
		s.SerializeString(t);
		return *this;
	}
	template <class T> OpBytes& Serial(T x) {
		x.Serialize(s);
		return *this;
	}
	OpBytes& Raw(const void *p, int n) { s.Put(p, n); return *this; }

	Qel::String Get() { return s.GetResult(); }

private:
	Qel::StringStream s;
};

// Shows bytes in failures as hexadecimal.
inline std::string OpHex(const Qel::String& s) {
	static const char digits[] = "0123456789abcdef";
	std::string r;
	for(int i = 0; i < s.GetLength(); i++) {
		Qel::byte b = (Qel::byte)s[i];
		r += digits[b >> 4];
		r += digits[b & 15];
	}
	return r;
}

// A 100 x 50 drawing with every recorded operation and a value of each kind; without text on
// request (text is slow to fuzz: each damaged character is a glyph lookup of its own).
Qel::Drawing EveryOperation(bool text = true);

// A small opaque image of one colour.
Qel::Image SolidImage(int cx, int cy, Qel::RGBA c);

} // namespace QelTest
