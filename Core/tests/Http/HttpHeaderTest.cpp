// HTTP head parsing: first lines, fields, cookies, lengths and gateway blocks, and reading
// heads and netstrings from a socket.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "NetFixtures.h"

using namespace Qel;
using namespace QelTest;

TEST(HttpHeader, ResponseHead) {
	HttpHeaderInfo h;
	ASSERT_TRUE(h.Parse("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
	                    "Set-Cookie: a=1; Path=/; Domain=example\r\n\r\nbody: not a field"));
	EXPECT_EQ(h.first_line, "HTTP/1.1 200 OK");
	EXPECT_EQ(h.part1, "HTTP/1.1");
	EXPECT_EQ(h.part2, "200");
	EXPECT_EQ(h.part3, "OK");
	EXPECT_EQ(h.GetCode(), 200);
	// Counts two because parsing stops at the blank line; the body text looks like a field but
	// isn't taken as one.
	ASSERT_EQ(h.fields.GetCount(), 2);
	// Names are stored in lower case, so lookups have to use lower case too.
	EXPECT_EQ(h.fields.GetKey(0), "content-type");
	EXPECT_EQ(h.fields.GetKey(1), "set-cookie");
	EXPECT_EQ(h["content-type"], "text/html");
	ASSERT_EQ(h.cookies.GetCount(), 1);
	const HttpCookie& c = h.cookies[0];
	EXPECT_EQ(c.id, "a");
	EXPECT_EQ(c.value, "1");
	EXPECT_EQ(c.path, "/");
	EXPECT_EQ(c.domain, "example");
	EXPECT_EQ(c.raw, "a=1; Path=/; Domain=example");
	String protocol, reason;
	int code;
	EXPECT_TRUE(h.Response(protocol, code, reason));
	EXPECT_EQ(protocol + " " + reason, "HTTP/1.1 OK");
	EXPECT_FALSE(h.HasContentLength());
	// An absent length also reads as 0, so only HasContentLength tells it from a field that says
	// 0.
	EXPECT_EQ(h.GetContentLength(), 0);
}

TEST(HttpHeader, FirstLines) {
	// Two parts are enough for a valid line. Runs of blanks between parts are skipped, but the
	// third part is the rest of the line as it stands, with its double and trailing blanks. A line
	// that starts with a blank or a control character yields no parts at all.
	const struct {
		const char *line;
		bool ok;
		const char *part1, *part2, *part3;
	} cases[] = {
	    {"HTTP/1.1 200 OK", true, "HTTP/1.1", "200", "OK"},
	    {"HTTP/1.1 200", true, "HTTP/1.1", "200", ""},
	    {"HTTP/1.1   404   Not  Found ", true, "HTTP/1.1", "404", "Not  Found "},
	    {"GET /a?b HTTP/1.0", true, "GET", "/a?b", "HTTP/1.0"},
	    {"HTTP/1.1\t200 OK", true, "HTTP/1.1\t200", "OK", ""}, // only blanks separate
	    {"HTTP/1.1", false, "HTTP/1.1", "", ""},
	    {"HTTP/1.1   ", false, "HTTP/1.1", "", ""},
	    {" HTTP/1.1 200 OK", false, "", "", ""},
	    {"\x01HTTP/1.1 200 OK", false, "", "", ""},
	    {"", false, "", "", ""},
	};
	for(const auto& c : cases) {
		SCOPED_TRACE(c.line);
		HttpHeaderInfo h;
		EXPECT_EQ(h.Parse(String(c.line) + "\r\n\r\n"), c.ok);
		EXPECT_EQ(h.part1, c.part1);
		EXPECT_EQ(h.part2, c.part2);
		EXPECT_EQ(h.part3, c.part3);
	}
}

TEST(HttpHeader, FieldLines) {
	HttpHeaderInfo h;
	// Lines may end in LF alone, and the head is accepted without a closing blank line. A name
	// ends at the first colon, so the URL keeps its own colons.
	ASSERT_TRUE(h.Parse("HTTP/1.1 200 OK\nX-Thing:   a b  \nName :v\nEmpty:\nurl: http://h:1/\n"
	                    "Folded: one\r\n  two\r\n\tthree\r\nX-Thing: again\r\n"));
	// Blanks before the value are dropped and those after it stay. With a repeated name the lookup
	// gives the first value.
	EXPECT_EQ(h["x-thing"], "a b  ");
	EXPECT_EQ(h["name "], "v"); // a blank before the colon stays in the name
	EXPECT_EQ(h["empty"], "");
	EXPECT_EQ(h["url"], "http://h:1/");
	// Each continuation is joined with one blank, whatever blank or tab it started with.
	EXPECT_EQ(h["folded"], "one two three");
	ASSERT_EQ(h.fields.GetCount(), 6);
	EXPECT_EQ(h.fields[5], "again"); // repeated names all stay
	EXPECT_EQ(h["missing"], "");

	// A line without a colon, or one that continues nothing, makes the head invalid; the
	// fields around it are read all the same.
	HttpHeaderInfo bad;
	EXPECT_FALSE(bad.Parse("HTTP/1.1 200 OK\r\nA: 1\r\nno colon here\r\nB: 2\r\n\r\n"));
	EXPECT_EQ(bad["a"], "1");
	EXPECT_EQ(bad["b"], "2");
	EXPECT_EQ(bad.GetCode(), 200);
	EXPECT_FALSE(bad.Parse("HTTP/1.1 200 OK\r\n continues nothing\r\nA: 1\r\n\r\n"));
}

TEST(HttpHeader, ContentLength) {
	// The first row that fails by range is 2 to the 63rd, one more than the largest value accepted
	// above it. Two length fields are fine as long as they agree.
	const struct {
		const char *fields;
		bool ok;
		int64 length;
	} cases[] = {
	    {"Content-Length: 12", true, 12},
	    {"Content-Length: 0", true, 0},
	    {"Content-Length: 12  ", true, 12},
	    {"Content-Length: 9223372036854775807", true, INT64_MAX},
	    {"Content-Length: 5\r\nContent-Length: 5", true, 5},
	    {"Content-Length: abc", false, -1},
	    {"Content-Length: ", false, -1},
	    {"Content-Length: -5", false, -1},
	    {"Content-Length: +5", false, -1},
	    {"Content-Length: 12abc", false, -1},
	    {"Content-Length: 1 2", false, -1},
	    {"Content-Length: 9223372036854775808", false, -1},   // would wrap to a negative length
	    {"Content-Length: 18446744073709551617", false, -1},  // would wrap to 1
	    {"Content-Length: 99999999999999999999999", false, -1},
	    {"Content-Length: 5\r\nContent-Length: 6", false, -1},
	};
	for(const auto& c : cases) {
		SCOPED_TRACE(c.fields);
		HttpHeaderInfo h;
		EXPECT_EQ(h.Parse(String("HTTP/1.1 200 OK\r\n") + c.fields + "\r\n\r\n"), c.ok);
		// A malformed length still counts as present and reads as -1, which keeps it apart from an
		// absent one that reads as 0.
		EXPECT_TRUE(h.HasContentLength());
		EXPECT_EQ(h.GetContentLength(), c.length);
	}
}

TEST(HttpHeader, StatusCodes) {
	const struct {
		const char *line;
		int code;
	} cases[] = {
	    {"HTTP/1.1 404 Not Found", 404},
	    {"HTTP/1.1 abc X", INT_MIN},
	    {"HTTP/1.1 3000000000 X", INT_MIN}, // no wrapped value
	    {"HTTP/1.1 99999999999 X", INT_MIN},
	};
	for(const auto& c : cases) {
		SCOPED_TRACE(c.line);
		HttpHeaderInfo h;
		h.Parse(String(c.line) + "\r\n\r\n");
		EXPECT_EQ(h.GetCode(), c.code);
		String p, r;
		// Starts as 0 to show that Response writes the code even when it returns false.
		int code = 0;
		EXPECT_EQ(h.Response(p, code, r), c.code != INT_MIN);
		EXPECT_EQ(code, c.code);
	}
	HttpHeaderInfo req;
	ASSERT_TRUE(req.Parse("POST /form?x=1 HTTP/1.1\r\nHost: h\r\n\r\n"));
	String m, t, p;
	EXPECT_TRUE(req.Request(m, t, p));
	EXPECT_EQ(m + "|" + t + "|" + p, "POST|/form?x=1|HTTP/1.1");
}

TEST(HttpHeader, Cookies) {
	HttpHeaderInfo h;
	// In the third field the pair is found although an attribute without a value comes first.
	// Attribute names match in either case, the later path replaces the earlier, and Max-Age isn't
	// mistaken for the cookie's name.
	ASSERT_TRUE(h.Parse("HTTP/1.1 200 OK\r\nSet-Cookie: s=first\r\nSET-COOKIE: s=second\r\n"
	                    "Set-Cookie: Secure; t=1 ; PATH=/p; Domain=d; path=/q; Max-Age=5\r\n"
	                    "Set-Cookie: flag; other\r\n\r\n"));
	EXPECT_EQ(h.fields.GetCount(), 4);
	ASSERT_EQ(h.cookies.GetCount(), 3); // the last one has no name=value
	EXPECT_EQ(h.GetCookie("s"), "first");
	EXPECT_EQ(h.cookies[1].value, "second");
	const HttpCookie& t = h.cookies[2];
	EXPECT_EQ(t.id, "t");
	EXPECT_EQ(t.value, "1 "); // nothing is trimmed
	EXPECT_EQ(t.path, "/q");
	EXPECT_EQ(t.domain, "d");
	EXPECT_EQ(h.GetCookie("missing"), "");

	HttpCookie c;
	EXPECT_TRUE(c.Parse("a=b=c"));
	// The split is at the first equals sign; later ones belong to the value.
	EXPECT_EQ(c.value, "b=c");
	EXPECT_FALSE(c.Parse("none"));
	// The object still held a and b=c from the call before, so a failed parse has to clear them;
	// only the raw text is kept.
	EXPECT_TRUE(c.id.IsEmpty() && c.value.IsEmpty());
	EXPECT_EQ(c.raw, "none");
}

TEST(HttpHeader, ParseAddAddsToWhatIsThere) {
	HttpHeaderInfo h;
	ASSERT_TRUE(h.Parse("HTTP/1.1 200 OK\r\nA: 1\r\n\r\n"));
	ASSERT_TRUE(h.ParseAdd("X Y Z\r\nB: 2\r\n"));
	EXPECT_EQ(h.first_line, "X Y Z");
	// ParseAdd appends to the first two parts, while the third part and the first line are
	// replaced. Call Clear when an object should start afresh.
	EXPECT_EQ(h.part1, "HTTP/1.1X");
	EXPECT_EQ(h.part2, "200Y");
	EXPECT_EQ(h.part3, "Z");
	EXPECT_EQ(h["a"], "1");
	EXPECT_EQ(h["b"], "2");
	h.Clear();
	EXPECT_TRUE(h.fields.IsEmpty() && h.first_line.IsEmpty() && !h.scgi);
}

namespace {

// Builds the name and value list of a gateway request, each text closed by a NUL: "A", "1" becomes
// four bytes. An empty text adds just its NUL.
String Block(std::initializer_list<const char *> texts) {
	String s;
	for(const char *t : texts) {
		s.Cat(t);
		s.Cat(0);
	}
	return s;
}

} // namespace

TEST(HttpHeader, GatewayBlocks) {
	HttpHeaderInfo h;
	// The method and the query come after other names here, so the first line can't be put
	// together until the whole block is read. HTTP_X_TEST loses its prefix and becomes x-test.
	ASSERT_TRUE(h.ParseScgi(Block({"CONTENT_LENGTH", "12", "REQUEST_METHOD", "POST", "HTTP_X_TEST", "1",
	                               "SERVER_PROTOCOL", "HTTP/1.1", "HTTP_SET_COOKIE", "k=v", "SCGI", "1",
	                               "REQUEST_URI", "/app/x", "QUERY_STRING", "a=1"})));
	EXPECT_TRUE(h.scgi);
	EXPECT_EQ(h.part1, "POST");
	EXPECT_EQ(h.part2, "/app/x?a=1");
	EXPECT_EQ(h.part3, "HTTP/1.1");
	EXPECT_EQ(h.first_line, "POST /app/x?a=1 HTTP/1.1");
	EXPECT_EQ(h["x-test"], "1");
	EXPECT_EQ(h["content-length"], "12");
	EXPECT_EQ(h.GetContentLength(), 12);
	EXPECT_EQ(h.GetCookie("k"), "v");

	// The target as the client sent it, query included; no length field for 0 or none;
	// an empty name leaves the next text a name; bytes after the last NUL are ignored.
	ASSERT_TRUE(h.ParseScgi(Block({"CONTENT_LENGTH", "0", "REQUEST_URI", "/p?q=2", "QUERY_STRING", "q=2",
	                               "", "HTTP_A", "b"}) + "tail"));
	// REQUEST_URI already contains the query, so QUERY_STRING is not appended a second time.
	EXPECT_EQ(h.part2, "/p?q=2");
	EXPECT_FALSE(h.HasContentLength());
	EXPECT_EQ(h["a"], "b");
	ASSERT_TRUE(h.ParseScgi(Block({"CONTENT_LENGTH", "", "REQUEST_METHOD", "GET"})));
	EXPECT_FALSE(h.HasContentLength());

	for(const char *bad : {"-5", "x", "99999999999999999999", "18446744073709551617"}) {
		SCOPED_TRACE(bad);
		EXPECT_FALSE(h.ParseScgi(Block({"CONTENT_LENGTH", bad})));
		// Unlike a bad length in Parse, a refused one here leaves no length field behind.
		EXPECT_FALSE(h.HasContentLength());
	}
}

namespace {

// Reads a head with HttpHeaderInfo::Read from what a peer socket sends, then closes it.
struct ReadCase {
	// The sockets are kept as members so that a test can go on reading what Read left behind.
	TcpSocket listener, client, server;
	HttpHeaderInfo h;
	bool ok = false;

	explicit ReadCase(const String& sent) {
		EXPECT_TRUE(ListenLocal(listener));
		ConnectPair(listener, client, server);
		// Everything is sent before reading starts, on one thread, so the text has to fit into the
		// socket buffers. The test with 12 MB of fields uses a second thread for that reason.
		EXPECT_TRUE(client.PutAll(sent));
		// Ends the stream for the reader, so a head cut short fails at once and not after the
		// timeout.
		client.ShutdownWrite();
		server.SetTimeout(10000);
		ok = h.Read(server);
	}
};

String Netstring(const String& block) {
	// An int needs at most ten digits here, so with the colon and the closing NUL 12 of the 16
	// bytes are used.
	char h[16];
	snprintf(h, sizeof(h), "%d:", block.GetLength());
	return h + block + ",";
}

} // namespace

TEST(HttpHeader, ReadsHeadsFromASocket) {
	ReadCase head("GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\nbody");
	ASSERT_TRUE(head.ok);
	EXPECT_EQ(head.h.part2, "/x");
	EXPECT_EQ(head.h["accept"], "*/*");
	EXPECT_EQ(head.server.Get(), 'b'); // the body stays in the socket

	String block = Block({"CONTENT_LENGTH", "4", "REQUEST_METHOD", "PUT", "REQUEST_URI", "/s"});
	ReadCase scgi(Netstring(block) + "data");
	ASSERT_TRUE(scgi.ok);
	EXPECT_TRUE(scgi.h.scgi);
	// The block has no SERVER_PROTOCOL, so the third part is empty and the blank before it
	// remains.
	EXPECT_EQ(scgi.h.first_line, "PUT /s ");
	EXPECT_EQ(scgi.h.GetContentLength(), 4);
	EXPECT_EQ(scgi.server.GetAll(4), "data");

	String line = TextLike(70000, 1);
	// Line ends inside the text would split it into short lines, and the limit for a single line
	// would not be reached.
	line.Replace("\n", " ");
	// The block is 51 bytes long, so cutting the netstring at 20 leaves the promised length unmet.
	// 4294967306 is 2 to the 32nd plus 10 and would pass as 10 in 32 bits.
	const struct {
		const char *what;
		String sent;
	} failures[] = {
	    {"a line past 65,536 bytes", "GET / HTTP/1.1\r\nX: " + line + "\r\n\r\n"},
	    {"a head that never ends", "GET / HTTP/1.1\r\nA: 1\r\n"},
	    {"nothing at all", ""},
	    {"a block not followed by ','", Netstring(block).Mid(0, Netstring(block).GetLength() - 1) + ";"},
	    {"a block cut short", Netstring(block).Mid(0, 20)},
	    {"a length without ':'", "12;" + block},
	    {"a length past the limit", "10000001:" + block},
	    {"a length that would wrap into range", "4294967306:" + block},
	};
	for(const auto& f : failures) {
		SCOPED_TRACE(f.what);
		ReadCase c(f.sent);
		EXPECT_FALSE(c.ok);
	}
	// A length past the limit is refused before a byte of the block is read.
	ReadCase big("10000001:" + block);
	// The digits alone already exceed the limit, so reading stops with the colon still in the
	// socket.
	EXPECT_EQ(big.server.Get(), ':');
}

// A head of endless field lines ends at 10,000,000 bytes, not when memory does.
TEST(HttpHeader, ReadStopsAHeadPastItsLimit) {
	TcpSocket listener, client, server;
	ASSERT_TRUE(ListenLocal(listener));
	ConnectPair(listener, client, server);
	// With its name and line end each line takes about 60,012 bytes, below the limit for one line,
	// so only the limit for the whole head can apply.
	String line = "X-Filler: " + TextLike(60000, 2);
	line.Replace("\n", " ");
	line.Cat("\r\n");
	Thread sender;
	// 12 MB of fields, then the end of the head: only the limit makes the read fail.
	sender.Run([&] {
		bool ok = client.PutAll("HTTP/1.1 200 OK\r\n");
		for(int sent = 0; ok && sent < 12000000; sent += line.GetLength())
			ok = client.PutAll(line);
		if(ok)
			client.PutAll("\r\n");
		client.Close();
	});
	server.SetTimeout(20000);
	HttpHeaderInfo h;
	EXPECT_FALSE(h.Read(server));
	server.Close(); // the sender's next write fails, and it ends
	// The lambda uses client and line by reference, so the thread must be over before they go out
	// of scope. Closing the server first matters: the sender could otherwise stay blocked on full
	// buffers.
	sender.Wait();
}
