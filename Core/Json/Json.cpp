// JSON text to Value trees, and the default file name.
#include <Core/Core.h>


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

// The reader keeps the members of every open container on one stack and gives each
// container its storage once, at its final size, when it closes.
struct JsonReader {
	CParser&      p;
	Vector<Value> stack; // the elements, or key and value pairs, of the open containers

	Value  Read(int depth);
	String ReadString();
	Value  ReadText();
	Value CloseArray(int base);
	Value CloseMap(int base);
};

// The elements from base on, moved into a block of exactly their number.
Vector<Value> TakeFrom(Vector<Value>& stack, int base, int step) {
	Vector<Value> r;
	r.Reserve((stack.GetCount() - base) / step);
	for(Value *v = stack.begin() + base; v < stack.end(); v += step)
		r.Add(std::move(*v));
	return r;
}

Value JsonReader::CloseArray(int base) {
	if(base == stack.GetCount())
		return ValueArray();
	auto *d = new ValueArray::Data;
	if(base == 0 && stack.GetCount() >= stack.GetAlloc() / 4 * 3)
		d->data = std::move(stack); // the outermost array, nearly full: no copy of it
	else {
		d->data = TakeFrom(stack, base, 1);
		stack.Trim(base);
	}
	return Value(d, VALUEARRAY_V);
}

Value JsonReader::CloseMap(int base) {
	if(base == stack.GetCount())
		return ValueMap();
	auto *d = new ValueMap::Data(TakeFrom(stack, base, 2), TakeFrom(stack, base + 1, 2));
	stack.Trim(base);
	return Value(d, VALUEMAP_V);
}

// The bytes a string literal holds as they are: all but '"', '\\' and controls other than TAB.
struct LiteralBytes {
	bool is[256] = {};
	constexpr LiteralBytes() {
		for(int c = 32; c < 256; c++)
			is[c] = c != '\"' && c != '\\';
		is['\t'] = true;
	}
};
constexpr LiteralBytes literal;

// A literal without escapes is taken straight from the text; the lexer reads the rest.
String JsonReader::ReadString() {
	const char *b = p.GetPtr();
	if(*b == '\"') {
		const char *e = b + 1;
		while(literal.is[(byte)*e])
			e++;
		if(*e == '\"') {
			String s(b + 1, e);
			p.PassBytes(int(e + 1 - b));
			if(p.IsChar('\"'))
				s.Cat(p.ReadString()); // literals joined
			return s;
		}
	}
	return p.ReadString();
}

Value JsonReader::ReadText() {
	if(p.GetPtr()[1] != '\\')
		return ReadString();
	String text = p.ReadString();
	Time t;
	if(ReadDateForm(p, text, t))
		return t;
	return text;
}

Value JsonReader::Read(int depth) {
	const char *s = p.GetPtr();
	switch(*s) {
	case '-':
	case '+':
	case '0': case '1': case '2': case '3': case '4':
	case '5': case '6': case '7': case '8': case '9':
		if(!p.IsSignedNumber())
			break;
		return p.ReadDouble();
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
	case '\"':
		return ReadText();
	case '[': {
		CheckDepth(p, depth + 1);
		p.PassChar('[');
		int base = stack.GetCount();
		while(!p.Char(']')) {
			stack.Add(Read(depth + 1));
			if(p.Char(']'))
				break;
			p.PassChar(',');
		}
		return CloseArray(base);
	}
	case '{': {
		CheckDepth(p, depth + 1);
		p.PassChar('{');
		int base = stack.GetCount();
		while(!p.Char('}')) {
			stack.Add(ReadString());
			p.PassChar(':');
			stack.Add(Read(depth + 1));
			if(p.Char('}'))
				break;
			p.PassChar(',');
		}
		return CloseMap(base);
	}
	}
	Unrecognized(p);
}

} // namespace

Value ParseJson(CParser& p) {
	p.UnicodeEscape(true);
	JsonReader r{p, {}};
	return r.Read(0);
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

String JsonFilePath(const char *file) {
	if(file)
		return file;
	return ConfigFilePath(GetExeTitle() + ".json");
}

} // namespace Qel
