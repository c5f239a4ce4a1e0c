// UrlInfo's parsing and the %-escaping.
#include <Core/Core.h>

namespace Qel {

static int sHex(int c)
{
	int v = HexDigitValue(c);
	return v < 16 ? v : -1;
}

// Works byte by byte, so a multi-byte character becomes one escape per byte.
String UrlEncode(const char *begin, const char *end)
{
	static const char digits[] = "0123456789ABCDEF";
	StringBuffer b;
	b.Reserve(int(end - begin));
	for(const char *s = begin; s < end; s++) {
		// Without the cast a byte above 127 could be negative, and c >> 4 would index before
		// digits. '/' (0x2F) picks digits[2] and digits[15]: "%2F".
		int c = (byte)*s;
		if((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
		   c == '.' || c == '_')
			b.Cat(c);
		else if(c == ' ')
			b.Cat('+');
		else {
			char h[3] = {'%', digits[c >> 4], digits[c & 15]};
			b.Cat(h, 3);
		}
	}
	return String(b);
}

String UrlEncode(const char *s, int length)
{
	return UrlEncode(s, s + length);
}

String UrlEncode(const String& s)
{
	return UrlEncode(s.Begin(), s.End());
}

String UrlDecode(const char *begin, const char *end)
{
	StringBuffer b;
	for(const char *s = begin; s < end;) {
		int c = *s;
		if(c == '%') {
			int h1, h2;
			// The length test comes first, so neither digit is read beyond end. "%41" gives 4 * 16
			// + 1 = 65, 'A'.
			if(end - s >= 3 && (h1 = sHex(s[1])) >= 0 && (h2 = sHex(s[2])) >= 0) {
				b.Cat(h1 * 16 + h2);
				s += 3;
				continue;
			}
			if(end - s >= 6 && (s[1] == 'u' || s[1] == 'U')) {
				int unit = 0;
				int i = 2;
				for(int h; i < 6 && (h = sHex(s[i])) >= 0; i++)
					unit = unit * 16 + h;
				// A digit that fails leaves i below 6, and the text is then copied from its '%'
				// on.
				if(i == 6) {
					wchar w = (wchar)unit;
					b.Cat(WString(&w, 1).ToString());
					s += 6;
					continue;
				}
			}
		}
		// Steps over one byte only, so what follows a '%' that does not decode is scanned afresh:
		// "%zz" comes out unchanged.
		b.Cat(c == '+' ? ' ' : c);
		s++;
	}
	return String(b);
}

String UrlDecode(const char *s, int length)
{
	return UrlDecode(s, s + length);
}

String UrlDecode(const String& s)
{
	return UrlDecode(s.Begin(), s.End());
}

// Takes the query still escaped and decodes each piece after the split, so that "%26" or "%3D"
// inside a value does not separate.
static void sParseParameters(UrlInfo& u, const char *s, const char *e)
{
	while(s < e) {
		const char *n = s;
		while(s < e && *s != '&' && *s != '=')
			s++;
		String name = UrlDecode(n, s);
		String value;
		if(s < e && *s == '=') {
			const char *v = ++s;
			// Stops at '&' alone: "a=b=c" gives a the value "b=c".
			while(s < e && *s != '&')
				s++;
			value = UrlDecode(v, s);
		}
		if(s < e)
			s++; // the '&'
		if(name.StartsWith(".") || name.StartsWith("@"))
			continue;
		int len = name.GetLength();
		if(len >= 2 && name.EndsWith("[]"))
			u.array_parameters.GetAdd(name.Mid(0, len - 2)).Add(value);
		else
			u.parameters.GetAdd(name) = value;
	}
}

void UrlInfo::Parse(const String& text)
{
	*this = UrlInfo();
	url = text;
	String w = text;
	// The fragment is cut before the query is looked for, so a '?' behind the '#' stays in the
	// fragment.
	int q = w.ReverseFind('#');
	if(q >= 0) {
		fragment = UrlDecode(w.Begin() + q + 1, w.End());
		w.Trim(q);
	}
	String rawQuery;
	q = w.ReverseFind('?');
	if(q >= 0) {
		rawQuery = w.Mid(q + 1);
		query = UrlDecode(rawQuery);
		w.Trim(q);
	}
	q = w.Find("://");
	if(q >= 0) {
		scheme = UrlDecode(w.Begin(), w.Begin() + q);
		w = w.Mid(q + 3);
	}
	else {
		int i = 0;
		while(i < w.GetLength() && w[i] == '/')
			i++;
		// Without a scheme, leading slashes are dropped: "//host/x" and "host/x" give the same
		// host and path.
		w = w.Mid(i);
	}
	q = w.Find('@');
	if(q >= 0) {
		username = w.Mid(0, q);
		w = w.Mid(q + 1);
		int c = username.Find(':');
		if(c >= 0) {
			// The first ':' divides, so "u:a:b" has the password "a:b".
			password = username.Mid(c + 1);
			username.Trim(c);
		}
	}
	// Cut before the port is looked for, so that a ':' in the path is not taken for the port's.
	q = w.Find('/');
	if(q >= 0) {
		path = UrlDecode(w.Begin() + q, w.End());
		w.Trim(q);
	}
	// Square brackets get no treatment: an IPv6 literal is cut at its first ':'.
	q = w.Find(':');
	if(q >= 0) {
		port = UrlDecode(w.Begin() + q + 1, w.End());
		w.Trim(q);
	}
	host = w;
	sParseParameters(*this, rawQuery.Begin(), rawQuery.End());
}

String UrlInfo::operator[](const char *name) const
{
	int i = parameters.Find(name);
	return i >= 0 ? parameters[i] : String();
}

const Vector<String>& UrlInfo::GetArray(const char *name) const
{
	// Static, as the reference returned must outlive the call.
	static const Vector<String> empty;
	int i = array_parameters.Find(name);
	return i >= 0 ? array_parameters[i] : empty;
}

} // namespace Qel
