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

// "%.16g" as the C library prints it, exactly; whole numbers below 10^15 print as integers.
void JsonWriter::Double(double x) {
	char t[40];
	char *e;
	if(x > -1e15 && x < 1e15 && x == (double)(int64)x && (x != 0 || !signbit(x)))
		e = std::to_chars(t, t + sizeof(t), (int64)x).ptr;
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
