// Parsing of HTTP heads, Set-Cookie values and gateway variable blocks, and reading either
// kind of head from a socket.
#include <Core/Core.h>

namespace Qel {

// Both a head read from a socket and a netstring block.
static const int sMaxBlock = 10000000;

void HttpCookie::Clear()
{
	id.Clear();
	value.Clear();
	domain.Clear();
	path.Clear();
	raw.Clear();
}

bool HttpCookie::Parse(const String& setCookie)
{
	Clear();
	raw = setCookie;
	bool named = false;
	const char *s = setCookie.Begin(), *e = setCookie.End();
	while(s < e) {
		while(s < e && *s == ' ')
			s++;
		const char *b = s;
		while(s < e && *s != ';')
			s++;
		const char *eq = (const char *)memchr(b, '=', s - b);
		if(eq) {
			if(!named) {
				id = String(b, eq);
				value = String(eq + 1, s);
				named = true;
			}
			else {
				String attribute = ToLower(String(b, eq), CHARSET_DEFAULT);
				if(attribute == "domain")
					domain = String(eq + 1, s);
				else if(attribute == "path")
					path = String(eq + 1, s);
			}
		}
		if(s < e)
			s++;
	}
	return named;
}

void HttpHeaderInfo::Clear()
{
	first_line.Clear();
	part1.Clear();
	part2.Clear();
	part3.Clear();
	fields.Clear();
	cookies.Clear();
	scgi = false;
}

bool HttpHeaderInfo::Parse(const String& header)
{
	Clear();
	return ParseAdd(header);
}

// A number of bytes: decimal digits without a sign, white space after them allowed; a
// value past 64 bits, which the scanner would wrap, is none.
static bool sScanLength(const String& text, int64& n)
{
	const char *s = text.Begin(), *end;
	if(*s < '0' || *s > '9')
		return false;
	n = ScanInt64(s, &end);
	if(IsNull(n) || n < 0)
		return false;
	for(; end < text.End(); end++)
		if(*end != ' ' && *end != '\t')
			return false;
	return true;
}

// The next line: up to LF, without a CR right before it; the last one may lack the LF.
static String sNextLine(const char *&s, const char *e)
{
	const char *lf = FindByte(s, e, '\n');
	const char *end = lf ? lf : e;
	String line(s, lf && end > s && end[-1] == '\r' ? end - 1 : end);
	s = lf ? lf + 1 : e;
	return line;
}

bool HttpHeaderInfo::ParseAdd(const String& header)
{
	const char *s = header.Begin(), *e = header.End();
	first_line = sNextLine(s, e);
	bool ok = true;
	// Logical field lines: a line that begins with a blank or a tab continues the one
	// before it (obsolete folding, read as one blank, as a user agent must).
	Vector<String> lines;
	while(s < e) {
		String line = sNextLine(s, e);
		if(line.IsEmpty())
			break;
		if(line[0] == ' ' || line[0] == '\t') {
			if(lines.IsEmpty())
				ok = false;
			else
				lines.Top() = lines.Top() + " " + TrimLeft(line);
			continue;
		}
		lines.Add(line);
	}
	for(const String& line : lines) {
		int colon = line.Find(':');
		if(colon < 0) {
			ok = false;
			continue;
		}
		Add(line.Mid(0, colon), TrimLeft(line.Mid(colon + 1)));
	}
	if(HasContentLength() && GetContentLength() < 0)
		ok = false;

	const char *p = first_line.Begin(), *pe = first_line.End();
	if(p == pe || (byte)*p < 33)
		return false;
	const char *b = p;
	while(p < pe && *p != ' ')
		p++;
	part1.Cat(b, int(p - b));
	while(p < pe && *p == ' ')
		p++;
	if(p == pe)
		return false;
	b = p;
	while(p < pe && *p != ' ')
		p++;
	part2.Cat(b, int(p - b));
	while(p < pe && *p == ' ')
		p++;
	part3 = String(p, pe);
	return ok;
}

void HttpHeaderInfo::Add(const String& name, const String& value)
{
	String n = ToLower(name, CHARSET_DEFAULT);
	fields.Add(n, value);
	if(n == "set-cookie") {
		HttpCookie c;
		if(c.Parse(value))
			cookies.Add(c.id, c);
	}
}

String HttpHeaderInfo::operator[](const char *name) const
{
	int i = fields.Find(name);
	return i >= 0 ? fields[i] : String();
}

String HttpHeaderInfo::GetCookie(const char *name) const
{
	int i = cookies.Find(name);
	return i >= 0 ? cookies[i].value : String();
}

bool HttpHeaderInfo::HasContentLength() const
{
	return fields.Find("content-length") >= 0;
}

int64 HttpHeaderInfo::GetContentLength() const
{
	int i = fields.Find("content-length");
	if(i < 0)
		return 0;
	int64 n;
	if(!sScanLength(fields[i], n))
		return -1;
	// Repeated fields must agree: two lengths would frame the body two ways.
	for(int j = fields.FindNext(i); j >= 0; j = fields.FindNext(j)) {
		int64 m;
		if(!sScanLength(fields[j], m) || m != n)
			return -1;
	}
	return n;
}

int HttpHeaderInfo::GetCode() const
{
	int code = ScanInt(part2);
	// A magnitude past INT_MAX wraps in the scanner: no status code.
	if(code < 0 && !IsNull(code) && TrimLeft(part2)[0] != '-')
		return INT_MIN;
	return code;
}

bool HttpHeaderInfo::Response(String& protocol, int& code, String& reason) const
{
	protocol = part1;
	code = GetCode();
	reason = part3;
	return !IsNull(code);
}

bool HttpHeaderInfo::Request(String& method, String& target, String& protocol) const
{
	method = part1;
	target = part2;
	protocol = part3;
	return true;
}

bool HttpHeaderInfo::ParseScgi(const String& variables)
{
	Clear();
	scgi = true;
	bool ok = true;
	String uri, query, name;
	bool pending = false;
	int64 length = 0;
	const char *s = variables.Begin(), *e = variables.End();
	for(const char *z; s < e && (z = (const char *)memchr(s, 0, e - s)); s = z + 1) {
		String text(s, z);
		if(!pending) {
			name = ToLower(text, CHARSET_DEFAULT);
			pending = !name.IsEmpty();
			continue;
		}
		pending = false;
		if(name.StartsWith("http_")) {
			String field = name.Mid(5);
			field.Replace("_", "-");
			Add(field, text);
		}
		else if(name == "content_length") {
			if(!text.IsEmpty() && !sScanLength(text, length))
				ok = false;
		}
		else if(name == "request_method")
			part1 = text;
		else if(name == "request_uri")
			uri = text;
		else if(name == "query_string")
			query = text;
		else if(name == "server_protocol")
			part3 = text;
	}
	// REQUEST_URI is the request target as the client sent it, the query included; the
	// query is added only to a target that lacks one.
	part2 = uri;
	if(!query.IsEmpty() && uri.Find('?') < 0)
		part2 = uri + "?" + query;
	first_line = part1 + " " + part2 + " " + part3;
	if(ok && length > 0 && !HasContentLength()) {
		char h[24];
		fields.Add("content-length", String(h, snprintf(h, sizeof(h), "%lld", (long long)length)));
	}
	return ok;
}

bool HttpHeaderInfo::Read(TcpSocket& socket)
{
	Clear();
	int c = socket.Peek();
	if(c < 0)
		return false;
	if(c < '0' || c > '9') {
		StringBuffer head;
		for(;;) {
			String line = socket.GetLine(65536);
			if(line.IsNullMarker())
				return false;
			if(line.IsEmpty())
				return Parse(String(head));
			if(head.GetLength() + line.GetLength() + 2 > sMaxBlock)
				return false;
			head.Cat(line);
			head.Cat("\r\n", 2);
		}
	}
	// A netstring: the length, ':', the block, ','. A length past the limit stops the
	// digits at once, so it can never wrap back into range.
	int length = 0;
	while((c = socket.Get()) >= '0' && c <= '9') {
		length = length * 10 + (c - '0');
		if(length > sMaxBlock)
			return false;
	}
	if(c != ':')
		return false;
	String block = socket.GetAll(length);
	if(block.IsNullMarker() || socket.Get() != ',')
		return false;
	return ParseScgi(block);
}

} // namespace Qel
