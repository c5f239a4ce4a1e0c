// XML text as Strings: escaping, markup pieces and the XmlTag builder with its line layout.
#include <Core/Core.h>

namespace Qel {

void XmlEscapeChar(StringBuffer& out, byte c, byte charset, bool controls) {
	switch(c) {
	case '\"': out.Cat("&quot;", 6); return;
	case '&': out.Cat("&amp;", 5); return;
	case '\'': out.Cat("&apos;", 6); return;
	case '<': out.Cat("&lt;", 4); return;
	case '>': out.Cat("&gt;", 4); return;
	}
	if(c < 0x20) {
		if(!controls && (c == '\t' || c == '\n' || c == '\r')) {
			out.Cat(c);
			return;
		}
		static const char hex[] = "0123456789abcdef";
		// Two hex digits cover everything below 0x20: a line feed, 0x0a, becomes "&#x0a;". The
		// array has no closing NUL, hence the explicit length.
		char t[6] = {'&', '#', 'x', hex[c >> 4], hex[c & 15], ';'};
		out.Cat(t, 6);
		return;
	}
	// High bytes of another set are recoded as UTF-8, at most the 4 bytes of t; input that is
	// UTF-8 already passes through byte by byte.
	if(c >= 0x80 && charset != CHARSET_UTF8) {
		char t[4];
		out.Cat(t, PutUtf8CodePoint(t, ByteToUnicode(c, charset)));
		return;
	}
	out.Cat(c);
}

String XmlEscape(const char *begin, const char *end, byte charset, bool controls) {
	// Resolved once here, because XmlEscapeChar and the test below compare the set with
	// CHARSET_UTF8 directly.
	byte cs = (byte)ResolveCharset(charset);
	StringBuffer out;
	// A first size only; escapes make the result longer.
	out.Reserve((int)(end - begin));
	for(const char *s = begin; s < end; s++) {
		byte c = *s;
		// Most bytes of a text go through unchanged.
		if(c >= 0x20 && c != '\"' && c != '&' && c != '\'' && c != '<' && c != '>' &&
		   (c < 0x80 || cs == CHARSET_UTF8))
			out.Cat(c);
		else
			XmlEscapeChar(out, c, cs, controls);
	}
	return String(out);
}

String XmlEscape(const char *text, byte charset, bool controls) {
	if(!text)
		return String();
	return XmlEscape(text, text + strlen(text), charset, controls);
}

// The bounds come from the String, so a NUL inside the text does not end it but becomes "&#x00;".
String XmlEscape(const String& text, byte charset, bool controls) {
	return XmlEscape(text.Begin(), text.End(), charset, controls);
}

bool XmlTextNeedsPreserve(const String& text) {
	if(text.IsEmpty())
		return false;
	auto blank = [](int c) { return c == '\t' || c == '\n' || c == ' '; };
	if(blank(text[0]) || blank(text.Last()))
		return true;
	// The last character is known not to be blank here, so a space at i has a real character after
	// it. One space between words is fine, two in a row are not.
	for(int i = 0; i < text.GetLength(); i++) {
		int c = text[i];
		if(c == '\t' || c == '\n' || (c == ' ' && text[i + 1] == ' '))
			return true;
	}
	return false;
}

static const char *Safe(const char *s) { return s ? s : ""; }

// A null version is written as an empty value, while a null encoding or standalone leaves its
// attribute out.
String XmlHeader(const char *encoding, const char *version, const char *standalone) {
	String r = "<?xml version=\"";
	r += Safe(version);
	r += '\"';
	if(encoding) {
		r += " encoding=\"";
		r += encoding;
		r += '\"';
	}
	if(standalone) {
		r += " standalone=\"";
		r += standalone;
		r += '\"';
	}
	r += " ?>\r\n";
	return r;
}

String XmlDecl(const char *text) {
	return String("<!") + Safe(text) + ">\r\n";
}

String XmlDocType(const char *name) {
	return XmlDecl(String("DOCTYPE ") + Safe(name));
}

String XmlPI(const char *text) {
	return String("<?") + Safe(text) + "?>\r\n";
}

String XmlComment(const char *text) {
	return String("<!-- ") + Safe(text) + " -->\r\n";
}

String XmlDoc(const char *name, const char *body) {
	return XmlHeader() + XmlDocType(name) + XmlTag(name)(body);
}

// Starts the element over: attributes added before are dropped.
XmlTag& XmlTag::Tag(const char *name) {
	tag = String("<") + Safe(name);
	end = String("</") + Safe(name) + ">";
	return *this;
}

// Extends tag in place and returns the builder, so calls chain. Controls are escaped because a
// parser would otherwise turn a line feed in the value into a space.
XmlTag& XmlTag::operator()(const char *attr, const char *value) {
	tag += ' ';
	tag += Safe(attr);
	tag += "=\"";
	tag += XmlEscape(value, 0, true);
	tag += '\"';
	return *this;
}

XmlTag& XmlTag::operator()(const char *attr, int value) {
	return (*this)(attr, IntToString(value).Begin());
}

XmlTag& XmlTag::operator()(const char *attr, double value) {
	return (*this)(attr, DoubleToString(value).Begin());
}

String XmlTag::operator()() const { return tag + "/>"; }

String XmlTag::Text(const char *text, byte charset) const {
	return tag + ">" + XmlEscape(text, charset, false) + end;
}

String XmlTag::PreservedText(const char *text, byte charset) const {
	// The attribute goes into the result only; tag stays as it was, so the builder can be used
	// again.
	return tag + " xml:space=\"preserve\">" + XmlEscape(text, charset, false) + end;
}

namespace {

bool IsBlankOrTab(int c) { return c == ' ' || c == '\t'; }

// Whether the last of the markers "</", "/>" (closing) and "<" (opening) in [s, e) closes.
bool LineCloses(const char *s, const char *e) {
	bool closed = false;
	while(s < e) {
		// Each marker overrides the one before: "<a>x</a>" ends with "</" and closes, while "<a>"
		// has only "<" and stays open.
		if(*s == '<') {
			closed = s + 1 < e && s[1] == '/';
			s += closed ? 2 : 1;
		}
		else if(*s == '/' && s + 1 < e && s[1] == '>') {
			closed = true;
			s += 2;
		}
		else
			s++;
	}
	return closed;
}

} // namespace

// A body of markup is laid out line by line: a line that starts with markup after a line that
// ended with ">" gets one more tab, except an end tag that follows a line left open.
String XmlTag::operator()(const char *body) const {
	body = Safe(body);
	String r = tag;
	r += '>';
	const char *s = body;
	while(IsBlankOrTab(*s))
		s++;
	// Only a body that starts with markup is laid out; text is copied unchanged, since added line
	// ends would become part of it.
	if(*body == 0 || *s != '<') {
		r += body;
		r += end;
		return r;
	}
	r += "\r\n";
	// These start values let the first line take its tab, as if a closed line came before it.
	bool prevEndsTag = true, prevClosed = true;
	const char *line = body;
	while(*line) {
		const char *e = line; // end of the line's text, before its line end
		while(*e && *e != '\r' && *e != '\n')
			e++;
		const char *next = e;
		if(*next == '\r')
			next++;
		if(*next == '\n' && (next == e || *e == '\r'))
			next++;
		const char *first = line;
		while(first < e && IsBlankOrTab(*first))
			first++;
		bool endTag = first + 1 < e && first[0] == '<' && first[1] == '/';
		// Of the lines "<b>", "<c/>" and "</b>" each gets a tab, the last because "<c/>" closed.
		// Directly after "<b>", the end tag would get none.
		if(first < e && *first == '<' && prevEndsTag && (!endTag || prevClosed))
			r += '\t';
		r.Cat(line, (int)(next - line));
		// A line that ends in text clears this, so the next one, which may continue that text,
		// gets no tab.
		prevEndsTag = e > line && e[-1] == '>';
		prevClosed = LineCloses(first, e);
		line = next;
	}
	r += "\r\n";
	r += end;
	return r;
}

} // namespace Qel
