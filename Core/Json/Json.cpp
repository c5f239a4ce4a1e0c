// JSON text to Value trees and back, the member builders and the default file name.
#include <Core/Core.h>

#include <charconv>
#include <math.h>

namespace Qel {

namespace {

[[noreturn]] void Unrecognized(CParser& p) { p.ThrowError("Unrecognized JSON element"); }

void CheckDepth(CParser& p, int depth) {
	if(depth > JSON_MAX_DEPTH)
		p.ThrowError("JSON nested too deeply");
}

// A string that began with a backslash may be the date form "/Date(ms)/".
bool ReadDateForm(CParser& p, const String& s, Time& t) {
	CParser q(s);
	if(!q.Char('/') || !q.MatchId("Date") || !q.Char('(') || !q.IsSignedNumber())
		return false;
	int64 ms;
	try {
		ms = q.ReadSigned64();
	}
	catch(CParser::Error&) {
		p.ThrowError("number is too big");
	}
	if(ms == INT64_NULL)
		return false;
	t = Time(1970, 1, 1) + ms / 1000;
	return true;
}

Value ReadValue(CParser& p, int depth) {
	if(p.IsSignedNumber())
		return p.ReadDouble();
	const char *s = p.GetPtr();
	switch(*s) {
	case 'n':
		if(s[1] != 'u' || !p.MatchId("null"))
			Unrecognized(p);
		return INT_NULL;
	case 't':
		if(s[1] != 'r' || !p.MatchId("true"))
			Unrecognized(p);
		return true;
	case 'f':
		if(s[1] != 'a' || !p.MatchId("false"))
			Unrecognized(p);
		return false;
	case '\"': {
		bool escaped = s[1] == '\\';
		String text = p.ReadString();
		Time t;
		if(escaped && ReadDateForm(p, text, t))
			return t;
		return text;
	}
	case '[': {
		CheckDepth(p, depth + 1);
		p.PassChar('[');
		Vector<Value> items;
		while(!p.Char(']')) {
			items.Add(ReadValue(p, depth + 1));
			if(p.Char(']'))
				break;
			p.PassChar(',');
		}
		return ValueArray(std::move(items));
	}
	case '{': {
		CheckDepth(p, depth + 1);
		p.PassChar('{');
		Vector<Value> keys, values;
		while(!p.Char('}')) {
			keys.Add(p.ReadString());
			p.PassChar(':');
			values.Add(ReadValue(p, depth + 1));
			if(p.Char('}'))
				break;
			p.PassChar(',');
		}
		return ValueMap(HashIndex<Value>(std::move(keys)), std::move(values));
	}
	}
	Unrecognized(p);
}

bool IsNumberKind(int type) { return type == INT_V || type == DOUBLE_V || type == INT64_V || type == BOOL_V; }

void CatDateForm(StringBuffer& out, const Time& t) {
	if(t.IsNull()) {
		out.Cat("null", 4);
		return;
	}
	out.Cat("\"\\/Date(", 8);
	out.Cat(FormatInt64(Time::DiffSeconds(t, Time(1970, 1, 1)) * 1000));
	out.Cat(")\\/\"", 4);
}

// A JSON string: texts of plain ASCII bytes go straight in, the rest through CStringLiteral.
void CatString(StringBuffer& out, const String& s) {
	const char *p = s.Begin(), *e = s.End();
	for(const char *q = p; q < e; q++) {
		byte c = *q;
		if(c < 32 || c > 126 || c == '\"' || c == '\\') {
			out.Cat(CStringLiteral(s, INT_MAX, nullptr, CLITERAL_JSON));
			return;
		}
	}
	out.Cat('\"');
	out.Cat(p, (int)(e - p));
	out.Cat('\"');
}

// "%.16g" as the C library prints it, exactly.
void CatDouble(StringBuffer& out, double x) {
	char t[40];
	auto r = std::to_chars(t, t + sizeof(t), x, std::chars_format::general, 16);
	out.Cat(t, (int)(r.ptr - t));
}

struct JsonWriter {
	StringBuffer out;
	bool         pretty;

	void Write(const Value& v, const String& indent, int depth) {
		int type = v.GetType();
		if(type == VALUEMAP_V) {
			Map(ValueMap::FromValue(v), indent, depth);
			return;
		}
		if(type == VALUEARRAY_V) {
			Array(ValueArray::FromValue(v), indent, depth);
			return;
		}
		if(IsNumberKind(type)) {
			if(v.IsNull() || (type == DOUBLE_V && isnan(v.GetDouble())))
				out.Cat("null", 4);
			else if(type == INT_V) {
				char t[16];
				auto r = std::to_chars(t, t + sizeof(t), v.GetInt());
				out.Cat(t, (int)(r.ptr - t));
			}
			else if(type == BOOL_V)
				out.Cat(v.GetBool() ? "true" : "false");
			else
				CatDouble(out, v.GetDouble());
			return;
		}
		if(type == STRING_V || type == WSTRING_V) {
			CatString(out, v.GetString());
			return;
		}
		if(type == TIME_V || type == DATE_V) {
			CatDateForm(out, v.GetTime());
			return;
		}
		out.Cat("null", 4);
	}

	void Open(int depth) {
		if(depth > JSON_MAX_DEPTH)
			throw JsonizeError("JSON nested too deeply");
	}

	void Map(const ValueMap& m, const String& indent, int depth) {
		Open(depth + 1);
		String inner = pretty ? indent + "\t" : String();
		out.Cat('{');
		if(pretty)
			out.Cat("\r\n", 2);
		for(int i = 0; i < m.GetCount(); i++) {
			if(i) {
				out.Cat(',');
				if(pretty)
					out.Cat("\r\n", 2);
			}
			if(pretty)
				out.Cat(inner);
			CatString(out, m.GetKey(i).GetString());
			out.Cat(pretty ? ": " : ":");
			Write(m.GetValue(i), inner, depth + 1);
		}
		if(pretty) {
			out.Cat("\r\n", 2);
			out.Cat(indent);
		}
		out.Cat('}');
	}

	void Array(const ValueArray& a, const String& indent, int depth) {
		Open(depth + 1);
		String inner = pretty ? indent + "\t" : String();
		out.Cat('[');
		if(pretty)
			out.Cat("\r\n", 2);
		for(int i = 0; i < a.GetCount(); i++) {
			if(i) {
				out.Cat(',');
				if(pretty)
					out.Cat("\r\n", 2);
			}
			if(pretty)
				out.Cat(inner);
			Write(a[i], pretty ? inner : String(), depth + 1);
		}
		if(pretty) {
			out.Cat("\r\n", 2);
			out.Cat(indent);
		}
		out.Cat(']');
	}
};

} // namespace

Value ParseJson(CParser& p) {
	p.UnicodeEscape(true);
	return ReadValue(p, 0);
}

Value ParseJson(const char *text) {
	try {
		CParser p(text ? text : "");
		return ParseJson(p);
	}
	catch(CParser::Error& e) {
		return ErrorValue(e);
	}
}

String AsJson(const Value& v, const String& indent, bool pretty) {
	JsonWriter w;
	w.pretty = pretty;
	w.Write(v, indent, 0);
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

String JsonFilePath(const char *file) {
	if(file)
		return file;
	return ConfigFilePath(GetExeTitle() + ".json");
}

} // namespace Qel
