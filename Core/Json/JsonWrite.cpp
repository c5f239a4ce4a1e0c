// Value trees to JSON text, and the member builders. The writer appends everything to one
// buffer: containers are read through their records, texts are escaped as they are copied.
#include <Core/Core.h>

#include <charconv>
#include <math.h>

namespace Qel {

namespace {

void CatDateForm(StringBuffer& out, const Time& t) {
	if(t.IsNull()) {
		out.Cat("null", 4);
		return;
	}
	out.Cat("\"\\/Date(", 8);
	out.Cat(FormatInt64(Time::DiffSeconds(t, Time(1970, 1, 1)) * 1000));
	out.Cat(")\\/\"", 4);
}

// The bytes that stand for themselves inside a JSON string: 32..126 but '"' and '\'.
struct PlainBytes {
	bool is[256] = {};
	constexpr PlainBytes() {
		for(int c = 32; c < 127; c++)
			is[c] = c != '\"' && c != '\\';
	}
};
constexpr PlainBytes plain;

void CatUnicodeEscape(StringBuffer& out, dword u) {
	static const char digit[] = "0123456789ABCDEF";
	char t[6] = {'\\', 'u', digit[(u >> 12) & 15], digit[(u >> 8) & 15], digit[(u >> 4) & 15], digit[u & 15]};
	out.Cat(t, 6);
}

struct JsonWriter {
	StringBuffer  out;
	const String& indent; // of the line the value starts on
	bool          pretty;
	bool          utf8 = GetDefaultCharset() == CHARSET_UTF8;
	int           charset = GetDefaultCharset();

	void Write(const Value& v, int depth);
	void Map(const ValueMap::Data& m, int depth);
	void Array(const Vector<Value>& a, int depth);
	void Number(const Value& v, int type);
	void Double(double x);
	void Text(const String& s)                   { Text(s.Begin(), s.End()); }
	void Text(const char *s, const char *e);
	void Open(int depth);
	void Close(int depth, char c);
	void NewLine(int depth);
};

// The JSON string of s: characters beyond ASCII are copied in the default character set,
// those above U+FFFF become a surrogate pair of escapes.
void JsonWriter::Text(const char *s, const char *e) {
	out.Cat('\"');
	while(s < e) {
		const char *run = s;
		while(s < e && plain.is[(byte)*s])
			s++;
		out.Cat(run, (int)(s - run));
		if(s >= e)
			break;
		int c = (byte)*s;
		if(c > 127) {
			const char *from = s;
			dword u;
			if(utf8)
				u = ReadUtf8CodePoint(s, e);
			else {
				u = (dword)ByteToUnicode(c, charset);
				s++;
			}
			if(u > 0xFFFF) {
				CatUnicodeEscape(out, 0xD800 + ((u - 0x10000) >> 10));
				CatUnicodeEscape(out, 0xDC00 + (u & 0x3FF));
			}
			else
				out.Cat(from, (int)(s - from));
			continue;
		}
		s++;
		switch(c) {
		case '\b': out.Cat("\\b", 2); break;
		case '\t': out.Cat("\\t", 2); break;
		case '\n': out.Cat("\\n", 2); break;
		case '\f': out.Cat("\\f", 2); break;
		case '\r': out.Cat("\\r", 2); break;
		case '\"': out.Cat("\\\"", 2); break;
		case '\\': out.Cat("\\\\", 2); break;
		default:   CatUnicodeEscape(out, c); break;
		}
	}
	out.Cat('\"');
}

// Whether the x87 works now with its 64-bit mantissa and rounds to nearest: a library may
// have set it to 53 bits, or another rounding, at any time.
bool HasExtendedPrecision() {
#if defined(__i386__) && defined(__GNUC__)
	unsigned short cw;
	__asm__("fnstcw %0" : "=m"(cw));
	return (cw & 0xF00) == 0x300;
#else
	return false;
#endif
}

// 10^k for k in -352..351 within about one unit of the 64-bit mantissa.
long double Pow10L(int k) {
	static const long double p32[] = {
		1e-352L, 1e-320L, 1e-288L, 1e-256L, 1e-224L, 1e-192L, 1e-160L, 1e-128L, 1e-96L, 1e-64L, 1e-32L,
		1e0L, 1e32L, 1e64L, 1e96L, 1e128L, 1e160L, 1e192L, 1e224L, 1e256L, 1e288L, 1e320L,
	};
	static const long double p1[] = {
		1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L, 1e10L,
		1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
		1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
	};
	return p1[k & 31] * p32[(k >> 5) + 11];
}

// The 16 significant digits of "%.16g" through the x87, for |x| between 1e-300 and 1e300:
// the scaled value carries an error of a few units of 2^-64, so its rounding is taken only
// when it lies well away from a half; false leaves the rare rest to the exact conversion.
bool SixteenDigits(double a, char *digit, int& exponent) {
	int e2;
	frexp(a, &e2);
	int e = (int)floor((e2 - 1) * 0.30102999566398120);
	long double y = a * Pow10L(15 - e);
	if(y >= 1e16L)
		y = a * Pow10L(15 - ++e);
	else if(y < 1e15L)
		y = a * Pow10L(15 - --e);
	long double f = y - floorl(y);
	if(f > 0.48L && f < 0.52L)
		return false;
	uint64 m = (uint64)llrintl(y);
	if(m >= 10000000000000000ULL) {
		m /= 10;
		e++;
	}
	if(m < 1000000000000000ULL || m >= 10000000000000000ULL)
		return false;
	dword hi = (dword)(m / 100000000), lo = (dword)(m - (uint64)hi * 100000000);
	for(int i = 7; i >= 0; i--) {
		digit[i] = '0' + hi % 10;
		digit[i + 8] = '0' + lo % 10;
		hi /= 10;
		lo /= 10;
	}
	exponent = e;
	return true;
}

// "%.16g" as the C library prints it, exactly; whole numbers below 10^15 print as integers.
void JsonWriter::Double(double x) {
	char t[40];
	char *e;
	double a = fabs(x);
	char d[16];
	int x10;
	if(x > -1e15 && x < 1e15 && x == (double)(int64)x && (x != 0 || !signbit(x)))
		e = std::to_chars(t, t + sizeof(t), (int64)x).ptr;
	else if(a > 1e-300 && a < 1e300 && HasExtendedPrecision() && SixteenDigits(a, d, x10)) {
		e = t;
		if(x < 0)
			*e++ = '-';
		int n = 16;
		while(n > 1 && d[n - 1] == '0')
			n--;
		if(x10 < -4 || x10 >= 16) {
			*e++ = d[0];
			if(n > 1) {
				*e++ = '.';
				memcpy(e, d + 1, n - 1);
				e += n - 1;
			}
			*e++ = 'e';
			*e++ = x10 < 0 ? '-' : '+';
			int u = x10 < 0 ? -x10 : x10;
			if(u >= 100)
				*e++ = '0' + u / 100;
			*e++ = '0' + u / 10 % 10;
			*e++ = '0' + u % 10;
		}
		else if(x10 >= 0) {
			memcpy(e, d, x10 + 1);
			e += x10 + 1;
			if(n > x10 + 1) {
				*e++ = '.';
				memcpy(e, d + x10 + 1, n - x10 - 1);
				e += n - x10 - 1;
			}
		}
		else {
			*e++ = '0';
			*e++ = '.';
			for(int i = -1; i > x10; i--)
				*e++ = '0';
			memcpy(e, d, n);
			e += n;
		}
	}
	else
		e = std::to_chars(t, t + sizeof(t), x, std::chars_format::general, 16).ptr;
	out.Cat(t, (int)(e - t));
}

// int, double, int64 and bool, inline or not.
void JsonWriter::Number(const Value& v, int type) {
	if(v.IsNull()) {
		out.Cat("null", 4);
		return;
	}
	if(type == INT_V) {
		char t[16];
		char *e = std::to_chars(t, t + sizeof(t), v.GetInt()).ptr;
		out.Cat(t, (int)(e - t));
	}
	else if(type == BOOL_V) {
		if(v.GetBool())
			out.Cat("true", 4);
		else
			out.Cat("false", 5);
	}
	else {
		double x = v.GetDouble();
		if(isnan(x))
			out.Cat("null", 4);
		else
			Double(x);
	}
}

void JsonWriter::Write(const Value& v, int depth) {
	if(v.Is<double>()) {
		double x = v.To<double>();
		if(x < -1e307 || isnan(x)) // the double Null
			out.Cat("null", 4);
		else
			Double(x);
		return;
	}
	if(v.IsString()) {
		const String& s = v.To<String>();
		Text(s.Begin(), s.End());
		return;
	}
	int type = v.GetType();
	switch(type) {
	case VALUEMAP_V:
		Map(*(const ValueMap::Data *)v.GetVoidPtr(), depth);
		return;
	case VALUEARRAY_V:
		Array(((const ValueArray::Data *)v.GetVoidPtr())->data, depth);
		return;
	case INT_V:
	case DOUBLE_V:
	case INT64_V:
	case BOOL_V:
		Number(v, type);
		return;
	case STRING_V:
	case WSTRING_V:
		Text(v.GetString());
		return;
	case TIME_V:
	case DATE_V:
		CatDateForm(out, v.GetTime());
		return;
	}
	out.Cat("null", 4);
}

void JsonWriter::Open(int depth) {
	if(depth > JSON_MAX_DEPTH)
		throw JsonizeError("JSON nested too deeply");
}

// A line break and the indentation of the members at depth.
void JsonWriter::NewLine(int depth) {
	out.Cat("\r\n", 2);
	out.Cat(indent);
	out.CatFill('\t', depth);
}

void JsonWriter::Close(int depth, char c) {
	if(pretty)
		NewLine(depth - 1);
	out.Cat(c);
}

// Inside a container at depth, members are indented by depth tabs after the indentation.
void JsonWriter::Map(const ValueMap::Data& m, int depth) {
	Open(++depth);
	out.Cat('{');
	if(pretty)
		out.Cat("\r\n", 2);
	const Vector<Value>& values = m.value.Get();
	int n = std::min(values.GetCount(), m.key.GetCount());
	for(int i = 0; i < n; i++) {
		if(i) {
			out.Cat(',');
			if(pretty)
				out.Cat("\r\n", 2);
		}
		if(pretty) {
			out.Cat(indent);
			out.CatFill('\t', depth);
		}
		const Value& k = m.key[i];
		if(k.IsString())
			Text(k.To<String>());
		else
			Text(k.GetString());
		if(pretty)
			out.Cat(": ", 2);
		else
			out.Cat(':');
		Write(values[i], depth);
	}
	Close(depth, '}');
}

void JsonWriter::Array(const Vector<Value>& a, int depth) {
	Open(++depth);
	out.Cat('[');
	if(pretty)
		out.Cat("\r\n", 2);
	for(int i = 0; i < a.GetCount(); i++) {
		if(i) {
			out.Cat(',');
			if(pretty)
				out.Cat("\r\n", 2);
		}
		if(pretty) {
			out.Cat(indent);
			out.CatFill('\t', depth);
		}
		Write(a[i], depth);
	}
	Close(depth, ']');
}

} // namespace

String AsJson(const Value& v, const String& indent, bool pretty) {
	JsonWriter w{{}, indent, pretty};
	w.Write(v, 0);
	return String(w.out);
}

String AsJson(const Value& v, bool pretty) { return AsJson(v, String(), pretty); }

String AsJson(const Time& t) {
	StringBuffer b;
	CatDateForm(b, t);
	return String(b);
}

String AsJson(const Date& d) { return AsJson(Time(d)); }

JsonObjectBuilder& JsonObjectBuilder::Add(const char *key, const String& json) {
	if(!text.IsEmpty())
		text.Cat(',');
	text.Cat(CStringLiteral(key ? key : "", INT_MAX, nullptr, CLITERAL_JSON));
	text.Cat(':');
	text.Cat(json);
	return *this;
}

JsonArrayBuilder& JsonArrayBuilder::Add(const String& json) {
	if(!text.IsEmpty())
		text.Cat(',');
	text.Cat(json);
	return *this;
}

} // namespace Qel
