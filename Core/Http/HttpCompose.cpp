// HttpRequest: what is sent. The setters, the request text, the body and its sending, the
// proxy tunnel, cookies, basic and digest authentication.
#include <Core/Network/NetworkInternal.h>

namespace Qel {

// Indexed by the method number, so the order here must match the METHOD_ constants.
static const char *const sMethodNames[] = {"GET",   "POST",    "HEAD",    "PUT",  "DELETE",
                                           "TRACE", "OPTIONS", "CONNECT", "PATCH"};

// A number outside the table yields "GET" rather than a read past its end.
static const char *sMethodName(int method) {
	return method >= 0 && method < (int)(sizeof(sMethodNames) / sizeof(*sMethodNames)) ? sMethodNames[method] : "GET";
}

// Blanks and control bytes never reach the request line raw.
static String sEscapeUrl(const char *url) {
	// Outer white space is dropped first, so what gets escaped below lies inside the URL.
	String s = TrimBoth(url);
	StringBuffer r;
	for(const char *p = s.Begin(); p < s.End(); p++) {
		// As an unsigned byte, a value above 127 is not mistaken for a control character and
		// passes unchanged. A '%' passes too, so text that is already escaped is not escaped
		// twice.
		byte c = *p;
		if(c <= ' ' || c == 127) {
			static const char hex[] = "0123456789ABCDEF";
			// A blank is 32, hex 20, and becomes "%20".
			r.Cat('%');
			r.Cat(hex[c >> 4]);
			r.Cat(hex[c & 15]);
		}
		else
			r.Cat(c);
	}
	return String(r);
}

HttpRequest& HttpRequest::SetUrl(const char *url) {
	String u = sEscapeUrl(url);
	const char *s = u.Begin();
	ssl_on = strncmp(s, "https", 5) == 0;
	const char *q = strchr(s, '?');
	const char *h = strstr(s, "//");
	if(h && (!q || h < q))
		s = h + 2;
	const char *e = s;
	while(*e && *e != ':' && *e != '/' && *e != '?' && *e != '#')
		e++;
	host = String(s, e);
	// 0 means the URL names no port; the code that builds requests then leaves it out or puts in a
	// default.
	port = 0;
	if(*e == ':') {
		const char *end = e + 1;
		port = ScanInt(e + 1, &end, 10);
		e = end;
	}
	path = e;
	// The fragment is meant for the client alone and is not sent.
	int hash = path.Find('#');
	if(hash >= 0)
		path.Trim(hash);
	int query = path.Find('?');
	// A bare '?' at the end does not count as a variable, so UrlVar adds the first one without a
	// '&'.
	has_url_var = query >= 0 && query + 1 < path.GetLength();
	return *this;
}

HttpRequest& HttpRequest::SetMethod(int m, const char *custom) {
	method = m;
	custom_method = custom;
	return *this;
}

// "host" or "host:port"; without digits after the colon the port stays.
static void sParseHostPort(const char *text, String& host, int& port) {
	const char *colon = strchr(text, ':');
	host = colon ? String(text, colon) : String(text);
	if(colon && colon[1] >= '0' && colon[1] <= '9')
		port = ScanInt(colon + 1, nullptr, 10);
}

HttpRequest& HttpRequest::SetProxy(const char *text) {
	// The default goes in before parsing, because sParseHostPort leaves the port alone when the
	// text has none. It also discards the port of an earlier call.
	proxy_port = 80;
	sParseHostPort(text, proxy_host, proxy_port);
	return *this;
}

HttpRequest& HttpRequest::SetSslProxy(const char *text) {
	ssl_proxy_port = 8080;
	sParseHostPort(text, ssl_proxy_host, ssl_proxy_port);
	return *this;
}

HttpRequest& HttpRequest::SetProxyAuth(const String& user, const String& pass) {
	proxy_username = user;
	proxy_password = pass;
	return *this;
}

HttpRequest& HttpRequest::SetSslProxyAuth(const String& user, const String& pass) {
	ssl_proxy_username = user;
	ssl_proxy_password = pass;
	return *this;
}

// Starting from "/a", adding x=1 and then y=2 gives "/a?x=1" and "/a?x=1&y=2". Only the value is
// encoded; the id must already be fit for a URL.
HttpRequest& HttpRequest::UrlVar(const char *id, const String& value) {
	int c = path.IsEmpty() ? 0 : path.Last();
	if(has_url_var && c != '&')
		path.Cat('&');
	if(!has_url_var && c != '?')
		path.Cat('?');
	path += String(id) + "=" + UrlEncode(value);
	has_url_var = true;
	return *this;
}

HttpRequest& HttpRequest::Post(const char *id, const String& value) {
	SetMethod(METHOD_POST);
	if(!postdata.IsEmpty())
		postdata.Cat('&');
	postdata += String(id) + "=" + UrlEncode(value);
	return *this;
}

// Only a pointer to the stream is kept, so it must outlive the sending. A Null length means
// everything from the current position to the end.
HttpRequest& HttpRequest::PostStream(Stream& stream, int64 length) {
	SetMethod(METHOD_POST);
	poststream = &stream;
	// SendRequest seeks back to this position each time it starts.
	poststart = stream.GetPos();
	postlen = IsNull(length) ? stream.GetSize() - poststart : length;
	postdata.Clear();
	return *this;
}

HttpRequest& HttpRequest::Part(const char *id, const String& data, const char *type,
                               const char *filename) {
	// The first part picks the boundary and switches to POST; later parts find multipart filled
	// and reuse both.
	if(multipart.IsEmpty()) {
		SetMethod(METHOD_POST);
		Uuid u;
		u.Generate();
		multipart = u.ToString();
		contenttype = "multipart/form-data; boundary=" + multipart;
	}
	// The closing delimiter is not written here but by SendRequest, so further parts can still be
	// appended. The id and filename go in unescaped.
	postdata += "--" + multipart + "\r\nContent-Disposition: form-data; name=\"" + id + "\"";
	if(filename && *filename)
		postdata += String("; filename=\"") + filename + "\"";
	postdata += "\r\n";
	if(type && *type)
		postdata += String("Content-Type: ") + type + "\r\n";
	postdata += "\r\n" + data + "\r\n";
	return *this;
}

HttpRequest& HttpRequest::AddHeader(const char *name, const String& value) {
	request_headers += String(name) + ": " + value + "\r\n";
	return *this;
}

// Cookies ---------------------------------------------------------------------------------

HttpRequest& HttpRequest::SetCookie(const HttpCookie& cookie) {
	// A cookie with the same id, domain and path replaces the stored one; a difference in any of
	// them makes a separate entry.
	cookies.GetAdd(cookie.id + "?" + cookie.domain + "?" + cookie.path) = cookie;
	return *this;
}

HttpRequest& HttpRequest::SetCookie(const String& id, const String& value, const String& domain,
                                    const String& path) {
	HttpCookie c;
	c.id = id;
	c.value = value;
	c.domain = domain;
	c.path = path;
	return SetCookie(c);
}

static bool sIsAddress(const String& host) {
	for(int c : host)
		if(!(c >= '0' && c <= '9') && c != '.' && c != ':' && c != '[' && c != ']')
			return false;
	return true;
}

static bool sEndsWithNoCase(const String& s, const String& tail) {
	int n = tail.GetLength();
	// The length test must come first, or s.End() - n would point before the string.
	return n <= s.GetLength() && CompareBytesNoCase(s.End() - n, tail, n) == 0;
}

// RFC 6265 section 5.1.3: the host is the domain or a name below it; an address only
// matches itself.
static bool sDomainMatches(const String& host, const String& domain) {
	String d = domain.StartsWith(".") ? domain.Mid(1) : domain;
	if(d.IsEmpty())
		return false;
	if(host.GetLength() == d.GetLength())
		return sEndsWithNoCase(host, d);
	return !sIsAddress(host) && sEndsWithNoCase(host, "." + d);
}

void HttpRequest::StoreCookies(const HttpHeaderInfo& from, const String& sender) {
	for(const HttpCookie& c : from.cookies.GetValues()) {
		// A cookie without a domain is tied to its sender, because ChooseCookies takes an empty
		// domain as fit for every host.
		if(c.domain.IsEmpty()) {
			HttpCookie k = c;
			k.domain = sender;
			SetCookie(k);
		}
		else if(sDomainMatches(sender, c.domain)) // no server sets cookies for others
			SetCookie(c);
	}
}

// The other request's cookies are judged as coming from its host, not from the host of this
// request.
void HttpRequest::CopyCookies(const HttpRequest& other) { StoreCookies(other.header, other.host); }

void HttpRequest::StoreReplyCookies() { StoreCookies(header, host); }

// The "Secure" attribute of a Set-Cookie value.
static bool sIsSecure(const HttpCookie& c) {
	const char *s = c.raw.Begin(), *e = c.raw.End();
	// The search starts after the first ';', so a cookie that is itself named "secure" does not
	// count. Cookies set by id and value have an empty raw text and so are not secure.
	const char *p = (const char *)memchr(s, ';', e - s);
	while(p) {
		s = p + 1;
		p = (const char *)memchr(s, ';', e - s);
		const char *end = p ? p : e;
		const char *eq = (const char *)memchr(s, '=', end - s);
		String name = TrimBoth(String(s, eq ? eq : end));
		if(name.GetLength() == 6 && CompareBytesNoCase(name, "secure", 6) == 0)
			return true;
	}
	return false;
}

// Filters by domain, path and the secure attribute, then sends one value for each id. With "/" and
// "/shop" both fitting, the "/shop" cookie wins; at equal path lengths the one found first stays.
String HttpRequest::ChooseCookies() const {
	HashMap<String, int> chosen; // id -> the cookie whose value goes out
	for(int i = 0; i < cookies.GetCount(); i++) {
		const HttpCookie& c = cookies[i];
		String d = c.domain.StartsWith(".") ? c.domain.Mid(1) : c.domain;
		if(!d.IsEmpty() && host != d && !host.EndsWith("." + d))
			continue;
		if(!c.path.IsEmpty() && !path.StartsWith(c.path))
			continue;
		if(!ssl_on && sIsSecure(c))
			continue;
		int j = chosen.Find(c.id);
		if(j < 0)
			chosen.Add(c.id, i);
		else if(c.path.GetLength() > cookies[chosen[j]].path.GetLength())
			chosen[j] = i;
	}
	String r;
	for(int i : chosen.GetValues()) {
		if(!r.IsEmpty())
			r.Cat("; ");
		r += cookies[i].id + "=" + cookies[i].value;
	}
	return r;
}

// The request text --------------------------------------------------------------------------

String HttpRequest::RequestTarget() const {
	if(!proxy_host.IsEmpty() && !ssl_on) // an HTTP proxy takes the absolute URL
		return "http://" + host + (port ? ":" + NumberText(port) : String()) +
		       (path.IsEmpty() ? String("/") : path);
	// An empty path becomes "/", and "?x=1" becomes "/?x=1". CalculateDigest uses this same text,
	// so the hashed URI agrees with the request line.
	return path.StartsWith("/") ? path : "/" + path;
}

// Puts the head and any in-memory body into data and resets the counters; SendData does the
// writing. A stream body stays outside data.
void HttpRequest::SendRequest() {
	StartPhase(REQUEST);
	waitevents = WAIT_WRITE;
	count = 0;
	postpending.Clear();
	postpending_sent = 0;
	if(poststream)
		poststream->Seek(poststart); // a repetition or a retry sends the stream again
	String ctype = contenttype;
	if(ctype.IsEmpty() && (method == METHOD_POST || method == METHOD_PUT))
		ctype = "application/x-www-form-urlencoded";
	String hostport = host + (port ? ":" + NumberText(port) : String());
	String url = "http://" + hostport + (path.IsEmpty() ? String("/") : path);
	bool   viaProxy = !proxy_host.IsEmpty() && !ssl_on;

	data = custom_method.IsEmpty() ? String(sMethodName(method)) : custom_method;
	data += " " + RequestTarget() + " HTTP/1.1\r\n";
	// The closing boundary goes onto a copy, so postdata stays open and a repeated request does
	// not close it twice.
	String content = postdata;
	if(!multipart.IsEmpty())
		content += "--" + multipart + "--\r\n";
	// These methods go out without a body. The stream pointer is dropped for good, so a repetition
	// will not send it either.
	if(method == METHOD_GET || method == METHOD_HEAD) {
		content.Clear();
		poststream = nullptr;
	}
	int64 length = poststream ? postlen : content.GetLength();
	if(std_headers) {
		data += "URL: " + url + "\r\nHost: " + hostport + "\r\nConnection: " +
		        (keep_alive ? "keep-alive" : "close") + "\r\nAccept: " +
		        (accept.IsEmpty() ? String("*/*") : accept) +
		        "\r\nAccept-Encoding: gzip\r\nUser-Agent: " +
		        (agent.IsEmpty() ? String("Qel HTTP request") : agent) + "\r\n";
		// POST and PUT announce even a length of 0; other methods mention a length only when there
		// is a body.
		if(length > 0 || method == METHOD_POST || method == METHOD_PUT)
			data += "Content-Length: " + NumberText(length) + "\r\n";
		if(!ctype.IsEmpty())
			data += "Content-Type: " + ctype + "\r\n";
	}
	String cookie = ChooseCookies();
	if(!cookie.IsEmpty())
		data += "Cookie: " + cookie + "\r\n";
	if(viaProxy && !proxy_username.IsEmpty())
		data += "Proxy-Authorization: Basic " + Base64Encode(proxy_username + ":" + proxy_password) +
		        "\r\n";
	// A ready authorization value takes precedence over basic credentials, so only one of the two
	// is written here.
	if(!authorization.IsEmpty())
		data += "Authorization: " + authorization + "\r\n";
	else if(!no_basic_auth && (!username.IsEmpty() || !password.IsEmpty()))
		data += "Authorization: Basic " + Base64Encode(username + ":" + password) + "\r\n";
	// AddHeader has ended each of these lines with CR LF, so they can follow the head directly.
	data += request_headers;

	if(HttpTraceMain())
		HttpTrace("HTTP REQUEST " + host + ":" + NumberText(port));
	else if(HttpTraceShort()) {
		String line = String("HTTP Request ") + sMethodName(method) + " " + url;
		if(!content.IsEmpty() || method == METHOD_POST || method == METHOD_PUT)
			line += " data:" + ctype + "(" + NumberText(content.GetLength()) + ")";
		HttpTrace(line);
	}
	if(HttpTraceMain())
		HttpTrace("HTTP request:\n" + data);
	// The empty line ends the head. It is added after the head is traced, so head and body appear
	// separately in the trace.
	data += "\r\n" + content;
	if(HttpTraceBody())
		HttpTrace("HTTP request body:\n" + content);
}

// Returns true while bytes remain, so it is called again to go on from count. False means finished
// or failed; a failed stream read has called SetError. With request false only data is sent, not
// the stream.
bool HttpRequest::SendData(bool request) {
	const int PIECE = 65536;
	while(count < data.GetLength()) {
		int n = Put(data.Begin() + count, (int)std::min<int64>(data.GetLength() - count, PIECE));
		if(n <= 0)
			break;
		count += n;
	}
	if(count < data.GetLength())
		return true;
	if(!poststream || !request)
		return false;
	// count runs on from data into the stream. With 200 bytes of data and a postlen of 100000,
	// total is 100200; after a first piece of 65536, count is 65736 and 34464 remain.
	int64 total = data.GetLength() + postlen;
	for(;;) {
		// A piece that was only partly sent is kept between calls, since its bytes have already
		// been taken from the stream. The next read waits until it is all gone.
		if(postpending_sent >= postpending.GetLength()) {
			int n = (int)std::min<int64>(total - count, PIECE);
			if(n <= 0)
				break;
			StringBuffer b(n);
			int got = poststream->Get(b.Begin(), n);
			// A stream that fails or ends before the announced length cannot complete the body.
			if(poststream->IsError() || got == 0) {
				SetError("error reading input stream");
				return false;
			}
			// A short read is fine: the piece shrinks to what came, and a later round asks for the
			// rest.
			b.SetLength(got);
			postpending = String(b);
			postpending_sent = 0;
		}
		int left = postpending.GetLength() - postpending_sent;
		int sent = Put(postpending.Begin() + postpending_sent, left);
		if(sent > 0) {
			postpending_sent += sent;
			count += sent;
		}
		// The connection takes no more for now; the unsent tail stays in postpending.
		if(sent < left)
			break;
	}
	return count < total;
}

// The proxy tunnel ----------------------------------------------------------------------------

void HttpRequest::StartProxyTunnel() {
	StartPhase(SSLPROXYREQUEST);
	waitevents = WAIT_WRITE;
	// CONNECT needs an explicit port, so a URL without one gets 443.
	String target = host + ":" + NumberText(port ? port : 443);
	data = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
	if(!ssl_proxy_username.IsEmpty())
		data += "Proxy-Authorization: Basic " +
		        Base64Encode(ssl_proxy_username + ":" + ssl_proxy_password) + "\r\n";
	data += "\r\n";
	// data and count are the same fields SendRequest fills, so the tunnel request must be finished
	// before the real one is composed.
	count = 0;
	if(HttpTraceMain())
		HttpTrace("HTTPS proxy request:\n" + data);
}

// A status line "HTTP/x.y 2xx ...".
static bool sIsTunnelGranted(const String& line) {
	if(!line.StartsWith("HTTP/"))
		return false;
	int sp = line.Find(' ');
	// Three status characters must follow the blank. In "HTTP/1.1 200" the blank is at 8 and 8 + 4
	// equals the length 12, so it passes, and c[3] reads the terminating zero.
	if(sp < 0 || sp + 4 > line.GetLength())
		return false;
	const char *c = line.Begin() + sp + 1;
	return c[0] == '2' && c[1] >= '0' && c[1] <= '9' && c[2] >= '0' && c[2] <= '9' &&
	       (c[3] == 0 || c[3] == ' ');
}

// Expects the proxy's answer in data. Only a 2xx status lets the connection go on to AfterConnect.
void HttpRequest::CheckProxyReply() {
	if(HttpTraceMain())
		HttpTrace("HTTPS proxy response:\n" + data);
	String line = data;
	int cr = data.Find('\r'), lf = data.Find('\n');
	// Cut to the status line, so the check and the error message leave out the remaining header
	// lines.
	if(cr >= 0 && lf >= 0)
		line.Trim(std::min(cr, lf));
	if(sIsTunnelGranted(line))
		AfterConnect();
	else
		SetError("Invalid proxy reply: " + line);
}

// Digest authentication -------------------------------------------------------------------

bool HttpRequest::DigestAuthenticate() {
	String challenge = header["www-authenticate"];
	// Without credentials there is nothing to answer with.
	if(challenge.GetLength() <= 5 || !challenge.StartsWith("Digest") ||
	   (username.IsEmpty() && password.IsEmpty()))
		return false;
	// Empty when the server offers only kinds of protection this client cannot give.
	String digest = CalculateDigest(challenge);
	if(digest.IsEmpty())
		return false;
	SetDigest(digest);
	return true;
}

// The parameters of a challenge: names lower-cased, values quoted or plain.
static void sDigestParams(const String& challenge, HashMap<String, String>& params) {
	const char *s = challenge.Begin(), *e = challenge.End();
	auto word = [](int c) {
		return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
	};
	while(s < e) {
		if(!word((byte)*s)) {
			s++;
			continue;
		}
		String name;
		// Adding 32 turns an ASCII capital into its small letter, so the lookups in
		// CalculateDigest can use lower-case names.
		while(s < e && word((byte)*s))
			name.Cat(*s >= 'A' && *s <= 'Z' ? *s++ + 32 : *s++);
		while(s < e && (byte)*s >= 1 && (byte)*s <= 32)
			s++;
		// The scheme word "Digest" has no '=' after it and is dropped here, which lets the scan
		// start at the beginning of the header value.
		if(s >= e || *s != '=')
			continue;
		s++;
		while(s < e && (byte)*s >= 1 && (byte)*s <= 32)
			s++;
		String value;
		if(s < e && *s == '"') {
			for(s++; s < e && *s != '"'; s++) {
				// A backslash makes the next character literal, so an escaped quote does not end
				// the value.
				if(*s == '\\' && s + 1 < e)
					s++;
				value.Cat(*s);
			}
			s++;
		}
		else
			while(s < e && *s != ',' && (byte)*s > 32)
				value.Cat(*s++);
		// When a name is repeated, the last value counts.
		params.GetAdd(name) = value;
	}
}

String HttpRequest::CalculateDigest(const String& challenge) const {
	HashMap<String, String> params;
	sDigestParams(challenge, params);
	String realm = params.Get("realm", String()), nonce = params.Get("nonce", String());
	String opaque = params.Get("opaque", String()), offered = params.Get("qop", String());
	// qop is a list: "auth" is what this client gives; without one the answer takes the
	// form of RFC 2069.
	String qop;
	if(!offered.IsEmpty()) {
		// Each item is compared whole after trimming: "auth-int, auth" selects "auth", while
		// "auth-int" alone leaves qop empty and no answer is given.
		for(const char *s = offered.Begin(); *s;) {
			const char *e = strchr(s, ',');
			if(!e)
				e = offered.End();
			if(TrimBoth(String(s, e)) == "auth")
				qop = "auth";
			s = *e ? e + 1 : e;
		}
		if(qop.IsEmpty())
			return String();
	}
	String uri = RequestTarget();
	// The password enters only through this hash; the header carries the user name and the final
	// response.
	String ha1 = Md5Hex(username + ":" + realm + ":" + password);
	String ha2 = Md5Hex(String(sMethodName(method)) + ":" + uri);
	String r = "username=" + CStringLiteral(username) + ", realm=" + CStringLiteral(realm) +
	           ", nonce=" + CStringLiteral(nonce) + ", uri=" + CStringLiteral(uri);
	String response;
	if(qop.IsEmpty())
		response = Md5Hex(ha1 + ":" + nonce + ":" + ha2);
	else {
		String cnonce = FormatIntHex((int)RandomUInt32(), 8, '0');
		String nc = "00000001";
		// The server recomputes this hash, so nc, cnonce and qop must be the very values written
		// into the header below.
		response = Md5Hex(ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":" + qop + ":" + ha2);
		r += ", qop=" + CStringLiteral(qop) + ", nc=" + CStringLiteral(nc) + ", cnonce=" + cnonce;
	}
	r += ", response=" + CStringLiteral(response);
	// The server's opaque value is handed back with its answer, and left out when none came.
	if(!opaque.IsEmpty())
		r += ", opaque=" + CStringLiteral(opaque);
	return r;
}

} // namespace Qel
