// HTTP header blocks: HttpHeaderInfo holds a response or request head, or the variables of
// a gateway (SCGI) request, with its fields under lower-case names and its cookies.
#pragma once

namespace Qel {

class TcpSocket;

// One "Set-Cookie" value; name and value as received.
struct HttpCookie : Moveable<HttpCookie> {
	String id;
	String value;
	String domain;
	String path;
	String raw; // the whole field value

	void Clear();
	// False when no part holds a name=value.
	bool Parse(const String& setCookie);
};

struct HttpHeaderInfo {
	String first_line;
	String part1; // protocol, or method
	String part2; // status code, or request target
	String part3; // reason phrase, or protocol
	HashMap<String, String>     fields;  // lower-case names, repeated ones in arrival order
	HashMap<String, HttpCookie> cookies; // by name, repeated ones in arrival order
	bool   scgi = false;                 // filled from a gateway variable block

	void   Clear();
	// False for a first line with fewer than two parts or one that begins with a control
	// byte or a blank, a field line without ':', and a Content-Length that is no number of
	// bytes; the fields read are stored all the same.
	bool   Parse(const String& header);
	bool   ParseAdd(const String& header); // adds to what is there (a chunked body's trailer)
	void   Add(const String& name, const String& value);

	String operator[](const char *name) const; // the first field of that lower-case name
	String GetCookie(const char *name) const;
	bool   HasContentLength() const;
	// 0 without the field, -1 when one holds no number of bytes or two disagree.
	int64  GetContentLength() const;
	int    GetCode() const; // the int Null unless the status is a decimal number
	bool   Response(String& protocol, int& code, String& reason) const;
	bool   Request(String& method, String& target, String& protocol) const;

	// NUL-ended names and values; false when CONTENT_LENGTH holds no number of bytes.
	bool   ParseScgi(const String& variables);
	// An HTTP head, or a gateway block framed as a netstring, read from the socket.
	bool   Read(TcpSocket& socket);
};

} // namespace Qel
