// XmlReader: tokens, entities, the input window with its lookahead, line and column.
#include <Core/Core.h>

namespace Qel {

namespace {

enum { STEP = 16384, LOOKAHEAD = 255, BUFFER_SIZE = STEP + 256 + 1 };

const char *const NO_LIMIT = (const char *)~(uintptr_t)0;

// The bytes of tag and attribute names.
struct NameBytes {
	bool is[256] = {};
	NameBytes() {
		for(int c = 0; c < 256; c++)
			is[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
			        c == '_' || c == '-' || c == '.' || c == ':';
	}
};
const NameBytes nameBytes;

// Whether s starts with the n bytes of m; stops at the first difference, so never reads past
// the NUL that ends the window.
bool Matches(const char *s, const char *m, int n) {
	for(int i = 0; i < n; i++)
		if(s[i] != m[i])
			return false;
	return true;
}

int HexDigit(int c) {
	return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

bool HasVisible(const String& s) {
	for(const char *p = s.Begin(), *e = s.End(); p < e; p++)
		if((byte)*p > ' ')
			return true;
	return false;
}

} // namespace

// The bytes of one text or value: collected in the input's set and converted to the reader's
// set in runs, so that character references land in the reader's set whatever the input's is.
class XmlReader::Collector {
public:
	Collector(byte from, byte to) : from(from), to(to), convert(from != to) {}

	void Cat(int c)                         { out.Cat(c); }
	void Cat(const char *s, int n)          { out.Cat(s, n); }
	void Cat(const String& s)               { out.Cat(s); }
	void CatCodePoint(dword c) {
		Flush();
		char t[4];
		if(to == CHARSET_UTF8)
			out.Cat(t, PutUtf8CodePoint(t, c));
		else
			out.Cat(c < 0x80 ? (int)c : UnicodeToByte(c, to, CHARSET_UNMAPPED));
		raw = out.GetLength();
	}
	int    GetLength() const                { return out.GetLength(); }
	String Get() {
		Flush();
		return String(out);
	}

private:
	StringBuffer out;
	int  raw = 0; // the start of the bytes not yet converted
	byte from, to;
	bool convert;

	void Flush() {
		if(convert && raw < out.GetLength()) {
			String s = ConvertCharset(String(out.Begin() + raw, out.End()), to, from, CHARSET_UNMAPPED);
			out.SetLength(raw);
			out.Cat(s);
		}
		raw = out.GetLength();
	}
};

XmlReader::XmlReader(const char *text) {
	text0 = text ? text : "";
	begin = cursor = text0;
	safe = NO_LIMIT;
	Init();
	First();
}

XmlReader::XmlReader(Stream& s) {
	in = &s;
	buffer = new char[BUFFER_SIZE];
	buffer[0] = 0;
	len = 0;
	begin = cursor = buffer;
	safe = begin; // the first token fills the window
	Init();
	First();
}

XmlReader::~XmlReader() { delete[] buffer; }

void XmlReader::Init() {
	static const char *const predefined[][2] = {
		{"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"apos", "\'"}, {"quot", "\""},
	};
	for(auto& e : predefined)
		entities.Add(e[0], e[1]);
	charset = GetDefaultCharset();
}

// An error in the first token does not leave the constructor: a text is read again from its
// start, so the first advance meets the error again; a stream's bytes are gone, so the
// reader keeps the error for its first advance.
void XmlReader::First() {
	try {
		Next();
	}
	catch(XmlError& e) {
		lineNo = 1;
		columnCarry = 0;
		emptyTag = false;
		if(in) {
			len = 0;
			buffer[0] = 0;
			begin = cursor = buffer;
			safe = begin;
			heldError = e;
		}
		else
			begin = cursor = text0;
	}
}

void XmlReader::SetSafe() { safe = !in ? NO_LIMIT : len > LOOKAHEAD ? begin + len - LOOKAHEAD : begin; }

// Bytes dropped from the window keep counting for the column of their line.
static int CarryColumns(int carry, const char *from, const char *to) {
	for(const char *s = to; s > from; s--)
		if(s[-1] == '\n')
			return (int)(to - s);
	return carry + (int)(to - from);
}

// At most 255 bytes are left: they move to the start of the buffer and the next step is read
// behind them, so that markers and entity names never straddle the end of the window.
void XmlReader::Lookahead() {
	if(!in) {
		safe = NO_LIMIT;
		return;
	}
	int remain = (int)(begin + len - cursor);
	if(remain > LOOKAHEAD) {
		SetSafe();
		return;
	}
	if(in->IsEof()) {
		safe = NO_LIMIT;
		return;
	}
	columnCarry = CarryColumns(columnCarry, begin, cursor);
	memmove(buffer, cursor, remain);
	int n = in->Get(buffer + remain, STEP);
	len = remain + (n > 0 ? n : 0);
	buffer[len] = 0;
	begin = cursor = buffer;
	if(n > 0)
		SetSafe();
	else
		safe = NO_LIMIT;
}

// The cursor is on a NUL: the end of the window (or a NUL in the input, which drops the rest
// of the window). True when the stream gave further bytes.
bool XmlReader::More() {
	if(!in)
		return false;
	columnCarry = CarryColumns(columnCarry, begin, begin + len);
	int n = in->Get(buffer, STEP);
	len = n > 0 ? n : 0;
	buffer[len] = 0;
	begin = cursor = buffer;
	if(n <= 0) {
		safe = NO_LIMIT;
		return false;
	}
	SetSafe();
	return true;
}

int XmlReader::GetColumn() const {
	for(const char *s = cursor; s > begin; s--)
		if(s[-1] == '\n')
			return (int)(cursor - s);
	return columnCarry + (int)(cursor - begin);
}

void XmlReader::SkipBlanks() {
	for(;;) {
		if(cursor >= safe)
			Lookahead();
		byte c = *cursor;
		if(c == 0) {
			if(More())
				continue;
			return;
		}
		if(c > ' ')
			return;
		if(c == '\n')
			lineNo++;
		cursor++;
	}
}

// Reads to the marker and past it; the bytes before it go to out.
void XmlReader::ReadUntil(String& out, const char *marker, int n, const char *error) {
	StringBuffer b;
	for(;;) {
		if(cursor >= safe)
			Lookahead();
		const char *s = cursor;
		while(*s && *s != marker[0] && *s != '\n' && s < safe)
			s++;
		b.Cat(cursor, (int)(s - cursor));
		cursor = s;
		if(cursor >= safe)
			continue;
		byte c = *cursor;
		if(c == 0) {
			if(More())
				continue;
			throw XmlError(error);
		}
		if(c == marker[0] && Matches(cursor, marker, n)) {
			cursor += n;
			out = String(b);
			return;
		}
		if(c == '\n')
			lineNo++;
		b.Cat(c);
		cursor++;
	}
}

// The cursor is on "&".
void XmlReader::ReadEntity(Collector& out) {
	if(cursor >= safe)
		Lookahead();
	const char *s = cursor + 1;
	if(*s == '#') {
		s++;
		dword code = 0;
		if(*s == 'x' || *s == 'X') {
			int d;
			for(s++; (d = HexDigit((byte)*s)) >= 0; s++)
				code = code * 16 + d;
		}
		else
			for(; *s >= '0' && *s <= '9'; s++)
				code = code * 10 + (*s - '0');
		if(*s == ';')
			s++;
		cursor = s;
		out.CatCodePoint(code);
		return;
	}
	// The name runs to the next ";", within the lookahead.
	const char *e = s;
	while(*e && *e != ';' && e - s < LOOKAHEAD)
		e++;
	if(*e == ';') {
		int i = entities.Find(String(s, e));
		if(i >= 0) {
			out.Cat(entities[i]);
			cursor = e + 1;
			return;
		}
	}
	if(!tolerant)
		throw XmlError("Unknown entity");
	out.Cat('&');
	cursor++;
}

void XmlReader::Next() {
	if(!heldError.IsEmpty()) {
		XmlError e(heldError);
		heldError.Clear();
		throw e;
	}
	attrs.Clear();
	attr1Name.Clear();
	attr1Value.Clear();
	if(emptyTag) {
		emptyTag = false;
		kind = XmlKind::EndTag;
		return;
	}
	kind = XmlKind::None;
	Collector t(inputCharset, charset);
	bool visible = false;
	for(;;) {
		if(cursor >= safe)
			Lookahead();
		// A run of plain bytes in one piece.
		const char *s = cursor;
		for(; s < safe; s++) {
			byte c = *s;
			if(c <= ' ') {
				if(c == '\n')
					lineNo++;
				else if(c == 0)
					break;
			}
			else if(c == '<' || c == '&')
				break;
			else
				visible = true;
		}
		t.Cat(cursor, (int)(s - cursor));
		cursor = s;
		if(cursor >= safe)
			continue;
		byte c = *cursor;
		if(c == 0) {
			if(More())
				continue;
			kind = XmlKind::EndOfInput;
			text.Clear();
			return;
		}
		if(c == '&') {
			ReadEntity(t);
			visible = true;
			continue;
		}
		if(Matches(cursor, "<![CDATA[", 9)) {
			cursor += 9;
			String cdata;
			ReadUntil(cdata, "]]>", 3, "Unterminated CDATA");
			t.Cat(cdata);
			visible = true;
			continue;
		}
		break; // "<"
	}
	text = t.Get();
	if(visible || (!text.IsEmpty() && (preserve || keepWhiteSpace))) {
		kind = XmlKind::Text;
		return;
	}
	ReadMarkup();
}

void XmlReader::ReadMarkup() {
	cursor++;
	if(cursor >= safe)
		Lookahead();
	int c = (byte)*cursor;
	if(c == '?') {
		cursor++;
		kind = XmlKind::Instruction;
		ReadUntil(tagtext, "?>", 2, "Unterminated processing info");
		SetEncoding();
		return;
	}
	if(c == '/') {
		cursor++;
		kind = XmlKind::EndTag;
		tagtext = ReadName();
		if(*cursor != '>')
			throw XmlError("Unterminated end-tag");
		cursor++;
		return;
	}
	if(c == '!') {
		tagtext.Clear();
		kind = XmlKind::Declaration;
		if(cursor[1] == '-' && cursor[2] == '-') {
			cursor += 3;
			kind = XmlKind::Comment;
			ReadUntil(tagtext, "-->", 3, "Unterminated comment");
			return;
		}
		// Once a "[" has opened an internal subset, only "]>" ends the declaration.
		cursor++;
		StringBuffer b;
		bool subset = false;
		for(;;) {
			if(cursor >= safe)
				Lookahead();
			int d = (byte)*cursor;
			if(d == 0) {
				if(More())
					continue;
				throw XmlError("Unterminated declaration");
			}
			if(d == '>' && (!subset || (b.GetLength() && b.End()[-1] == ']'))) {
				cursor++;
				break;
			}
			if(d == '[')
				subset = true;
			else if(d == '\n')
				lineNo++;
			b.Cat(d);
			cursor++;
		}
		tagtext = String(b);
		return;
	}
	ReadStartTag();
}

// A run of name bytes, which may go on in the next step of a stream.
String XmlReader::ReadName() {
	if(cursor >= safe)
		Lookahead();
	const char *s = cursor;
	while(nameBytes.is[(byte)*s])
		s++;
	String r(cursor, s);
	cursor = s;
	while(*cursor == 0 && More()) {
		for(s = cursor; nameBytes.is[(byte)*s]; s++)
			;
		r.Cat(cursor, (int)(s - cursor));
		cursor = s;
	}
	return r;
}

void XmlReader::ReadStartTag() {
	kind = XmlKind::Tag;
	tagtext = ReadName();
	bool first = true;
	for(;;) {
		SkipBlanks();
		int c = (byte)*cursor;
		if(c == '/' && cursor[1] == '>') {
			text.Clear();
			emptyTag = true;
			cursor += 2;
			return;
		}
		if(c == '>') {
			cursor++;
			return;
		}
		if(c == 0)
			throw XmlError("Unterminated tag");
		// The name: this byte and every following one up to a blank, "=" or ">".
		StringBuffer name;
		name.Cat(c);
		cursor++;
		for(;;) {
			if(cursor >= safe)
				Lookahead();
			int d = (byte)*cursor;
			if(d == 0 && More())
				continue;
			if(d <= ' ' || d == '=' || d == '>')
				break;
			name.Cat(d);
			cursor++;
		}
		SkipBlanks();
		if(*cursor != '=')
			continue; // a name without a value is dropped
		cursor++;
		SkipBlanks();
		Collector v(inputCharset, charset);
		int quote = (byte)*cursor;
		if(quote == '\"' || quote == '\'') {
			cursor++;
			ReadAttrValue(v, quote);
		}
		else
			ReadAttrValue(v, 0);
		String n(name), value = v.Get();
		if(n == "xml:space" && value == "preserve")
			preserve = true;
		if(first) {
			attr1Name = std::move(n);
			attr1Value = std::move(value);
			first = false;
		}
		else
			attrs.Add(std::move(n), std::move(value));
	}
}

// Up to the closing quote (past it), or unquoted up to a blank, "/" or ">"; the end of the
// input ends the value too.
void XmlReader::ReadAttrValue(Collector& out, int quote) {
	for(;;) {
		if(cursor >= safe)
			Lookahead();
		const char *s = cursor;
		if(quote)
			while(*s && *s != quote && *s != '&' && *s != '\n' && s < safe)
				s++;
		else
			while((byte)*s > ' ' && *s != '/' && *s != '>' && *s != '&' && s < safe)
				s++;
		out.Cat(cursor, (int)(s - cursor));
		cursor = s;
		if(cursor >= safe)
			continue;
		int c = (byte)*cursor;
		if(c == 0) {
			if(More())
				continue;
			return;
		}
		if(c == '&') {
			ReadEntity(out);
			continue;
		}
		if(quote) {
			if(c == quote) {
				cursor++;
				return;
			}
			lineNo++; // the line feed
			out.Cat(c);
			cursor++;
			continue;
		}
		return;
	}
}

// An XML declaration that names a known set in double quotes switches the input's set.
void XmlReader::SetEncoding() {
	if(tagtext.GetLength() < 4 || !tagtext.StartsWith("xml "))
		return;
	int i = tagtext.Find("encoding");
	if(i < 0)
		return;
	int q1 = tagtext.Find('\"', i);
	if(q1 < 0)
		return;
	int q2 = tagtext.Find('\"', q1 + 1);
	if(q2 < 0)
		return;
	int cs = CharsetByName(tagtext.Mid(q1 + 1, q2 - q1 - 1));
	if(cs)
		inputCharset = (byte)cs;
}

bool XmlReader::IsText() const {
	return !text.IsEmpty() && (preserve || keepWhiteSpace || HasVisible(text));
}

void XmlReader::Enter() {
	if(!flat) {
		if(stack.GetCount() >= XML_MAX_DEPTH)
			throw XmlError("Elements are nested too deeply");
		Nesting& n = stack.Add();
		n.tag = tagtext;
		n.preserve = preserve;
	}
	enteredAttr1Name = attr1Name;
	enteredAttr1Value = attr1Value;
	enteredAttrs = std::move(attrs);
	Next();
}

String XmlReader::ReadTag(bool next) {
	if(kind != XmlKind::Tag)
		throw XmlError("Expected tag");
	String name = tagtext;
	if(next)
		Enter();
	return name;
}

bool XmlReader::TryTag(const char *name) {
	if(kind != XmlKind::Tag || tagtext != name)
		return false;
	Enter();
	return true;
}

bool XmlReader::TryTag(const String& name) {
	if(kind != XmlKind::Tag || tagtext != name)
		return false;
	Enter();
	return true;
}

void XmlReader::PassTag(const char *name) {
	if(!TryTag(name))
		throw XmlError(String("\'") + name + "\' tag expected");
}

bool XmlReader::TryTagElseSkip(const char *name) {
	if(TryTag(name))
		return true;
	Skip();
	return false;
}

bool XmlReader::SeekTag(const char *name) {
	for(;;) {
		if(End())
			return false;
		if(TryTag(name))
			return true;
		Skip();
	}
}

const String *XmlReader::FindEnteredAttr(const char *name) const {
	if(!enteredAttr1Name.IsEmpty() && enteredAttr1Name == name)
		return &enteredAttr1Value;
	return enteredAttrs.FindPtr(name);
}

String XmlReader::GetAttr(const char *name) const {
	const String *v = FindEnteredAttr(name);
	return v ? *v : String();
}

bool XmlReader::HasAttr(const char *name) const { return FindEnteredAttr(name); }

int XmlReader::IntAttr(const char *name, int def) const {
	const String *v = FindEnteredAttr(name);
	return v ? ScanInt(*v) : def;
}

double XmlReader::DoubleAttr(const char *name, double def) const {
	const String *v = FindEnteredAttr(name);
	return v ? ScanDouble(*v, nullptr, true) : def;
}

HashMap<String, String> XmlReader::TakeAttrs() {
	if(enteredAttr1Name.IsEmpty())
		return std::move(enteredAttrs);
	HashMap<String, String> r;
	r.Reserve(enteredAttrs.GetCount() + 1);
	r.Add(enteredAttr1Name, enteredAttr1Value);
	for(int i = 0; i < enteredAttrs.GetCount(); i++)
		r.Add(enteredAttrs.GetKey(i), std::move(enteredAttrs[i]));
	enteredAttrs.Clear();
	return r;
}

bool XmlReader::End() {
	if(kind == XmlKind::EndOfInput)
		throw XmlError("Unexpected end of file");
	if(kind != XmlKind::EndTag)
		return false;
	if(!flat) {
		if(stack.IsEmpty())
			throw XmlError("Unexpected end-tag: </" + tagtext + ">");
		if(stack.Top().tag != tagtext && !tolerant)
			throw XmlError("Tag/end-tag mismatch: <" + stack.Top().tag + "> </" + tagtext + ">");
		stack.Drop();
	}
	preserve = !stack.IsEmpty() && stack.Top().preserve;
	Next();
	return true;
}

void XmlReader::PassEnd() {
	if(!End())
		throw XmlError("Expected \'" + (stack.IsEmpty() ? String() : stack.Top().tag) + "\' end-tag");
}

// The named forms leave the element as End does, so that they mix with TryTag.
bool XmlReader::End(const char *name) {
	if(kind != XmlKind::EndTag || tagtext != name)
		return false;
	return End();
}

void XmlReader::PassEnd(const char *name) {
	if(!End(name))
		throw XmlError(String("Expected \'") + name + "\' end-tag");
}

String XmlReader::ReadEnd(bool next) {
	if(kind != XmlKind::EndTag)
		throw XmlError("Expected end-tag");
	String name = tagtext;
	if(next)
		End();
	return name;
}

// Without recursion: a nested element only counts one level more.
void XmlReader::Skip() {
	int depth = 0;
	do {
		if(depth && End()) {
			depth--;
			continue;
		}
		if(kind == XmlKind::EndOfInput)
			throw XmlError("Unexpected end of file");
		if(!text.IsEmpty()) {
			if(kind == XmlKind::Text)
				Next();
			else
				text.Clear();
		}
		else if(kind != XmlKind::Tag || flat)
			Next();
		else {
			Enter();
			depth++;
		}
	}
	while(depth);
}

void XmlReader::SkipEnd() {
	while(kind != XmlKind::EndTag)
		Skip();
	PassEnd();
}

bool XmlReader::TrySkipTag(const char *name) {
	if(!TryTag(name))
		return false;
	SkipEnd();
	return true;
}

void XmlReader::PassTagSkipped(const char *name) {
	PassTag(name);
	SkipEnd();
}

String XmlReader::ReadText() {
	String r = std::move(text);
	text.Clear();
	if(kind == XmlKind::Text)
		Next();
	return r;
}

String XmlReader::ReadElementText() {
	String r;
	for(;;) {
		String t = ReadText();
		if(!t.IsEmpty())
			r.Cat(t);
		else if(kind == XmlKind::EndTag)
			break;
		else
			Skip();
	}
	PassEnd();
	return r;
}

String XmlReader::ReadDecl(bool next) {
	if(kind != XmlKind::Declaration)
		throw XmlError("Declaration expected");
	String r = tagtext;
	if(next)
		Next();
	return r;
}

String XmlReader::ReadPI(bool next) {
	if(kind != XmlKind::Instruction)
		throw XmlError("Processing info expected");
	String r = tagtext;
	if(next)
		Next();
	return r;
}

String XmlReader::ReadComment(bool next) {
	if(kind != XmlKind::Comment)
		throw XmlError("Comment expected");
	String r = tagtext;
	if(next)
		Next();
	return r;
}

} // namespace Qel
