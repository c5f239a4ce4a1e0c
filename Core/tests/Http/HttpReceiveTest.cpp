// Reading answers: canned answers of the scripted server (plain, close-delimited, chunked
// with extensions and trailers, gzip made by python, cut short, malformed), the limits, the
// delivery to WhenContent and HEAD.
#include "HttpFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// One canned answer and what the request must make of it. The status is checked for failures too
// and shows how far the reading got: 0 when no whole header came, 200 when the body was at fault,
// INT_NULL when the status was not a number.
struct AnswerCase {
	const char *name;
	const char *answer;
	int         phase;
	int         status;
	const char *body;  // or the error after the "host:port: " prefix
	std::function<void (HttpRequest&)> setup = nullptr;
};

// Chunk sizes are hexadecimal and what follows a semicolon is passed over, so "a;ext=1" announces
// 10 bytes. The limits are inclusive: with a maximum of 10, a body of 10 bytes finishes and one of
// 11 fails. With a Content-Length of 0, the bytes after the header are not taken into the body.
const AnswerCase sAnswers[] = {
	{"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", HttpRequest::FINISHED, 200, "hello"},
	{"to-close", "HTTP/1.1 200 OK\r\n\r\nuntil the end", HttpRequest::FINISHED, 200, "until the end"},
	{"empty", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\nignored", HttpRequest::FINISHED, 200, ""},
	{"not-found", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", HttpRequest::FINISHED, 404, "gone"},
	{"chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\na;ext=1\r\n0123456789\r\n0\r\n\r\n",
	 HttpRequest::FINISHED, 200, "hello0123456789"},
	{"chunks-upper-hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n0\r\n\r\n",
	 HttpRequest::FINISHED, 200, "0123456789"},
	// Chunked wins over a Content-Length, also one of 0.
	{"chunks-and-length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
	 HttpRequest::FINISHED, 200, "abc"},
	{"chunks-and-long-length", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
	 HttpRequest::FINISHED, 200, "abc"},
	// Only "chunked" exactly is chunked: the rest is read as it comes.
	{"chunked-in-other-case", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
	 HttpRequest::FINISHED, 200, "3\r\nabc\r\n0\r\n\r\n"},
	{"interim-answer", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok",
	 HttpRequest::FINISHED, 201, "ok"},
	{"two-interim-answers", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\nHTTP/1.1 200 OK\r\n\r\nok",
	 HttpRequest::FINISHED, 200, "ok"},
	{"bare-line-feeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", HttpRequest::FINISHED, 200, "ok"},
	{"redirect-without-location", "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n", HttpRequest::FINISHED, 302, ""},
	{"redirect-to-other-scheme", "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/x\r\nContent-Length: 0\r\n\r\n",
	 HttpRequest::FINISHED, 302, ""},
	{"cut-body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello", HttpRequest::FAILED, 200,
	 "connection closed before the end of the content"},
	{"cut-chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", HttpRequest::FAILED, 200,
	 "connection closed before the end of the content"},
	{"cut-chunk-line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", HttpRequest::FAILED, 200,
	 "connection closed before the end of the content"},
	{"cut-before-chunk-end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello", HttpRequest::FAILED, 200,
	 "connection closed before the end of the content"},
	{"cut-header", "HTTP/1.1 200 OK\r\nContent-Le", HttpRequest::FAILED, 0,
	 "connection closed before the end of the header"},
	{"no-answer", "", HttpRequest::FAILED, 0, "connection closed before the end of the header"},
	{"chunk-size-not-hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n",
	 HttpRequest::FAILED, 200, "invalid chunk header"},
	{"chunk-size-negative", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-5\r\nabcde\r\n0\r\n\r\n",
	 HttpRequest::FAILED, 200, "invalid chunk header"},
	{"chunk-size-overflow", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1FFFFFFFFFFFFFFFFF\r\nabc\r\n0\r\n\r\n",
	 HttpRequest::FAILED, 200, "invalid chunk header"},
	{"chunk-size-empty", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n\r\nabc\r\n0\r\n\r\n",
	 HttpRequest::FAILED, 200, "invalid chunk header"},
	{"chunk-without-crlf", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhelloXY0\r\n\r\n",
	 HttpRequest::FAILED, 200, "missing ending CRLF in chunked transfer"},
	{"not-http", "garbage\r\n\r\n", HttpRequest::FAILED, 0, "invalid HTTP header"},
	{"status-not-a-number", "HTTP/1.1 abc OK\r\n\r\n", HttpRequest::FAILED, INT_NULL, "invalid HTTP response"},
	{"header-over-limit", "HTTP/1.1 200 OK\r\nX-Long: 0123456789012345678901234567890123456789\r\n\r\n",
	 HttpRequest::FAILED, 0, "HTTP header exceeded 40", [](HttpRequest& r) { r.SetMaxHeaderSize(40); }},
	{"body-at-limit", "HTTP/1.1 200 OK\r\n\r\n0123456789", HttpRequest::FINISHED, 200, "0123456789",
	 [](HttpRequest& r) { r.SetMaxContentSize(10); }},
	{"body-over-limit", "HTTP/1.1 200 OK\r\n\r\n0123456789A", HttpRequest::FAILED, 200, "content length exceeded 10",
	 [](HttpRequest& r) { r.SetMaxContentSize(10); }},
	{"head", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", HttpRequest::FINISHED, 200, "",
	 [](HttpRequest& r) { r.SetMethod(HttpRequest::METHOD_HEAD); }},
};

} // namespace

TEST(HttpReceive, CannedAnswers) {
	HttpPeer peer;
	ASSERT_NE(peer.Port(), 0);
	for(const AnswerCase& c : sAnswers)
		peer.Answer(c.name, c.answer);
	for(const AnswerCase& c : sAnswers) {
		HttpRequest r(peer.Url(std::string("/raw/") + c.name).c_str());
		// One attempt for each case, so the phase, status and error come from a single reading of
		// the answer.
		r.SetMaxRetries(0);
		// The case's own settings come last, just before the first step, so they can override the
		// ones made here.
		if(c.setup)
			c.setup(r);
		RunSteps(r);
		EXPECT_EQ(r.GetPhase(), c.phase) << c.name << ": " << r.GetErrorText().Begin();
		EXPECT_EQ(r.GetStatusCode(), c.status) << c.name;
		// The phase decides how the body field is read: as the content of a finished request, or
		// as the error text that follows the host and port.
		if(c.phase == HttpRequest::FINISHED)
			EXPECT_EQ(Text(r.GetBody()), c.body) << c.name;
		else
			EXPECT_EQ(Text(r.GetErrorText()), ErrorPrefix(peer.Port()) + c.body) << c.name;
	}
}

TEST(HttpReceive, TrailerFieldsJoinTheHeader) {
	HttpPeer peer;
	// The trailer is the block of fields between the chunk of size 0 and the final blank line. Its
	// fields must be found by the same lookups as those of the head, and its Set-Cookie among the
	// cookies.
	peer.Answer("t", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-Head: h\r\n\r\n"
	                 "2\r\nok\r\n0\r\nX-First: one\r\nX-Second: two\r\nSet-Cookie: t=1\r\n\r\n");
	HttpRequest r(peer.Url("/raw/t").c_str());
	RunSteps(r);
	ASSERT_TRUE(r.IsSuccess()) << r.GetErrorText().Begin();
	EXPECT_EQ(r.GetBody(), "ok");
	// Taking in the trailer must leave the status line of the head as it was.
	EXPECT_EQ(r.GetHttpHeader().first_line, "HTTP/1.1 200 OK");
	EXPECT_EQ(r["x-head"], "h");
	EXPECT_EQ(r["x-first"], "one");
	EXPECT_EQ(r["x-second"], "two");
	EXPECT_EQ(r.GetHttpHeader().GetCookie("t"), "1");
}

// gzip bodies made by python: whole, in chunks and with a Content-Length, cut before the
// trailer, with a block type that does not exist, and under another coding name.
TEST(HttpReceive, GzipBodies) {
	HttpPeer peer;
	// The random generator has a fixed seed, so the text is the same on each run. Chunks hold 1000
	// bytes, written as 3e8, except a shorter last one. A gzip stream ends in 8 bytes of checksum
	// and length; the cut takes 6 of them, so the compressed data itself is whole. Byte 10 is the
	// first after the fixed gzip header, and 0xFF sets both bits of the block type, a value that
	// deflate reserves. The quoted EOF keeps the shell from touching the script.
	ASSERT_EQ(peer.dir.Shell(
	              "python3 - <<'EOF'\n"
	              "import gzip, random\n"
	              "rng = random.Random(7)\n"
	              "text = ''.join(rng.choice('abcdefgh \\n') for _ in range(300000)).encode()\n"
	              "open('text', 'wb').write(text)\n"
	              "z = gzip.compress(text)\n"
	              "def chunks(b):\n"
	              "    out = b''\n"
	              "    for i in range(0, len(b), 1000):\n"
	              "        out += b'%x\\r\\n' % len(b[i:i+1000]) + b[i:i+1000] + b'\\r\\n'\n"
	              "    return out + b'0\\r\\n\\r\\n'\n"
	              "head = b'HTTP/1.1 200 OK\\r\\nContent-Encoding: gzip\\r\\n'\n"
	              "open('gz-length', 'wb').write(head + b'Content-Length: %d\\r\\n\\r\\n' % len(z) + z)\n"
	              "open('gz-chunked', 'wb').write(head + b'Transfer-Encoding: chunked\\r\\n\\r\\n' + chunks(z))\n"
	              "open('gz-cut', 'wb').write(head + b'\\r\\n' + z[:-6])\n"
	              "bad = bytearray(z); bad[10] = 0xFF\n"
	              "open('gz-bad', 'wb').write(head + b'\\r\\n' + bytes(bad))\n"
	              "open('gz-other', 'wb').write(b'HTTP/1.1 200 OK\\r\\nContent-Encoding: x-gzip\\r\\n\\r\\n' + z)\n"
	              "EOF\n"),
	          0);
	String text = LoadFile(peer.dir("text"));
	// Makes sure that the script's text was loaded whole, as the bodies below are compared with
	// it.
	ASSERT_EQ(text.GetLength(), 300000);
	for(const char *name : {"gz-length", "gz-chunked"}) {
		HttpRequest r(peer.Url(std::string("/raw/") + name).c_str());
		RunSteps(r);
		EXPECT_TRUE(r.IsSuccess()) << name << ": " << r.GetErrorText().Begin();
		// Compared inside EXPECT_TRUE, so a mismatch doesn't print two texts of 300000 bytes.
		EXPECT_TRUE(r.GetBody() == text) << name;
	}
	// The cut stream has no bad data, so its error appears only at the finish; the bad block type
	// is noticed while unpacking.
	struct { const char *name, *error; } failures[] = {
		{"gz-cut", "gzip format error (finish)"},
		{"gz-bad", "gzip format error"},
	};
	for(auto f : failures) {
		HttpRequest r(peer.Url(std::string("/raw/") + f.name).c_str());
		r.SetMaxRetries(0);
		RunSteps(r);
		EXPECT_EQ(r.GetPhase(), HttpRequest::FAILED) << f.name;
		EXPECT_EQ(Text(r.GetErrorText()), ErrorPrefix(peer.Port()) + f.error) << f.name;
	}
	HttpRequest r(peer.Url("/raw/gz-other").c_str());
	RunSteps(r);
	EXPECT_TRUE(r.IsSuccess());
	String answer = LoadFile(peer.dir("gz-other"));
	// The expected body is the stored answer after its first blank line, whose four bytes the + 4
	// skips. The gzip data must come through still packed.
	EXPECT_TRUE(r.GetBody() == answer.Mid(answer.Find("\r\n\r\n") + 4)); // as it came
}

// A 2xx body goes to WhenContent, which no content limit binds; other answers are kept in
// the body unless all_content asks for them too.
TEST(HttpReceive, WhenContentTakesTheBody) {
	HttpPeer peer;
	peer.Answer("ok", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n0123456789A");
	peer.Answer("missing", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone");
	// The body of "ok" has 11 bytes against the limit of 10 set below, so it gets through only
	// because WhenContent takes it. Each case expects the content in one place and nothing in the
	// other.
	struct { const char *name; bool all; const char *taken, *body; } cases[] = {
		{"ok", false, "0123456789A", ""},
		{"missing", false, "", "gone"},
		{"missing", true, "gone", ""},
	};
	for(auto c : cases) {
		HttpRequest r(peer.Url(std::string("/raw/") + c.name).c_str());
		String taken;
		// The content may be handed over in several pieces, so they are appended.
		r.WhenContent = [&](const void *p, int n) { taken.Cat((const char *)p, n); };
		r.SetMaxContentSize(10).SetAllContent(c.all);
		RunSteps(r);
		EXPECT_EQ(r.GetPhase(), HttpRequest::FINISHED) << c.name << ": " << r.GetErrorText().Begin();
		EXPECT_EQ(Text(taken), c.taken) << c.name << c.all;
		EXPECT_EQ(Text(r.GetBody()), c.body) << c.name << c.all;
	}
}

// Execute waits inside the socket (its time-out is unlimited by default) and gives the body
// of a 2xx answer only.
TEST(HttpReceive, ExecuteGivesOnlySuccessfulBodies) {
	HttpPeer peer;
	peer.Answer("ok", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
	peer.Answer("missing", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone");
	HttpRequest r(peer.Url("/raw/ok").c_str());
	EXPECT_EQ(r.Execute(), "ok");
	// The same request object is used again, so the result of the first Execute must not show in
	// the second.
	r.SetUrl(peer.Url("/raw/missing").c_str());
	String s = r.Execute();
	// The null marker tells a failed request from a successful one with an empty body. The content
	// of the 404 can still be read from the request itself.
	EXPECT_TRUE(s.IsNullMarker());
	EXPECT_EQ(r.GetStatusCode(), 404);
	EXPECT_EQ(r.GetContent(), "gone");
	EXPECT_EQ(r.GetReasonPhrase(), "Not Found");
}

namespace {

// The server side of a split answer, in the test's own thread: it accepts the request's
// connection, reads each request head and sends the answer in two pieces, the second only
// once the request has taken in the first.
struct SplitServer {
	// The listener stays open for all cases, while conn lasts for one request object. Whether conn
	// is open tells TakeRequest if it has to accept a connection or expect the next request on the
	// one it has.
	TcpSocket listener;
	TcpSocket conn;

	SplitServer() { EXPECT_TRUE(ListenLocal(listener)); }
	// A numeric address needs no name lookup, so the first step can already connect.
	std::string Url() const { return "http://127.0.0.1:" + Num(LocalPort(listener)) + "/"; }

	static void Wait(HttpRequest& r, int ms) {
		SocketWaitSet w;
		w.Add(r.GetSocket(), r.GetWaitEvents());
		w.Wait(ms);
	}
	// Steps r until its next request reaches the server; then reads that request's head.
	bool TakeRequest(HttpRequest& r) {
		// At most 500 rounds, each waiting up to 10 ms, so about 5 seconds of waiting. If no
		// request has shown up by then, the reading below still has to get one within the time-out
		// of conn.
		for(int i = 0; i < 500; i++) {
			SocketWaitSet w;
			w.Add(conn.GetSocket(), SocketWaitSet::READ);
			// Looked at before r is stepped: once the request has begun to arrive, r is left alone
			// until the test sends an answer.
			if(conn.IsOpen() && w.Wait(0) > 0)
				break;
			// A request that has ended sends nothing more, so waiting on would be useless.
			if(!r.Step())
				return false;
			// Accepts after a step, since it is the step that makes r connect. With keep-alive
			// conn is still open here, and the next request has to come over it.
			if(!conn.IsOpen()) {
				conn.SetTimeout(10000);
				if(!conn.Accept(listener))
					return false;
			}
			Wait(r, 10);
		}
		// Reads up to the blank line that ends the head. A body would stay unread, so this suits
		// only requests without one. Reading the whole head also matters for the later Close:
		// closing a TCP socket with unread input can reset the connection and lose the answer.
		for(;;) {
			String line = conn.GetLine();
			// A null line means that reading failed, for example because the connection has
			// closed; an empty one is the regular end of the head.
			if(line.IsNullMarker())
				return false;
			if(line.IsEmpty())
				return true;
		}
	}
	// Steps r for as long as its socket is ready at once: it then holds all that came.
	static void StepWhileReady(HttpRequest& r) {
		for(;;) {
			SocketWaitSet w;
			w.Add(r.GetSocket(), r.GetWaitEvents());
			// Wait(0) only polls. The loop ends when nothing is ready or when the step reports
			// that the request has ended, which can happen if the first piece was all it needed.
			if(w.Wait(0) <= 0 || !r.Step())
				return;
		}
	}
	// The first piece holds the first "at" bytes: with 1, r sees a lone "H" before the rest
	// arrives. A failed ASSERT leaves only this method, not the test that called it.
	void Send(HttpRequest& r, const String& answer, int at) {
		ASSERT_TRUE(conn.PutAll(answer.Mid(0, at)));
		StepWhileReady(r);
		ASSERT_TRUE(conn.PutAll(answer.Mid(at)));
	}
};

String Gzip(const String& text) {
	Zlib z;
	z.GZip().Compress();
	z.Put(text);
	// End completes the stream, so it has to come before the output is taken.
	z.End();
	return z.GetOutput();
}

// Cuts the body into chunks of "piece" bytes, which must be above 0 or the loop would not advance.
// A body of 40 bytes in pieces of 16 gives the sizes 10, 10 and 8 in hexadecimal, then the closing
// 0. An empty body gives the closing chunk alone.
String Chunked(const String& body, int piece) {
	String out;
	for(int i = 0; i < body.GetLength(); i += piece) {
		String part = body.Mid(i, piece);
		out += FormatIntHex(part.GetLength()) + "\r\n" + part + "\r\n";
	}
	return out + "0\r\n\r\n";
}

} // namespace

// Answers that arrive in two pieces, split after every byte (or, for large bodies, around
// the sizes of the socket's buffer and of a read step): each phase takes up where the first
// piece left it, whatever the socket had buffered.
TEST(HttpReceive, AnswersSplitAnywhere) {
	// The numbers don't repeat within the text, because 7919 and 10007 are primes and there are
	// fewer than 10007 lines. A piece lost, doubled or put in the wrong place therefore shows in
	// the comparison.
	String text;
	for(int i = 0; text.GetLength() < 100000; i++)
		text += "line " + IntToString(i * 7919 % 10007) + (i % 3 ? " of the page\n" : "\n");
	String gz = Gzip("hello hello hello, gzip in chunks\n");
	String large = Gzip(text);
	// The digest challenge makes r send its request again with credentials. Its 4-byte body must
	// be read to the end first, or the leftover would be taken for the start of the second answer.
	String challenge = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"r\", nonce=\"n\", "
	                   "qop=\"auth\"\r\nContent-Length: 4\r\n\r\nno!\n";
	struct Case {
		const char *name;
		String      answer;
		String      body;
		// Offsets count from the start of the answer, head included. The head of "large" has 43
		// bytes, 17 for the status line, 24 for the length and 2 for the blank line, so 1 and 40
		// fall within the head and 4096 and up within the body.
		std::vector<int> splits = {}; // none: after every byte
		// Passed to SetChunkSize, the size of a read step.
		int         chunk = 4096;
		// Gives the request a user name and password and has the server answer twice over one
		// connection.
		bool        keepAlive = false;
	} cases[] = {
		{"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello"},
		{"to close", "HTTP/1.1 200 OK\r\n\r\nuntil the end", "until the end"},
		{"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\na;x=1\r\n0123456789\r\n"
		            "0\r\nX-T: t\r\n\r\n", "hello0123456789"},
		{"gzip chunked", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" +
		                 Chunked(gz, 16), "hello hello hello, gzip in chunks\n"},
		// The 401 is answered on the same connection; the second answer comes whole.
		{"keep-alive", challenge, "kept", {}, 4096, true},
		{"large", "HTTP/1.1 200 OK\r\nContent-Length: " + IntToString(text.GetLength()) + "\r\n\r\n" + text, text,
		 {1, 40, 4096, 16383, 16384, 16385, 16420, 70000}},
		{"large, 64 KB steps", "HTTP/1.1 200 OK\r\nContent-Length: " + IntToString(text.GetLength()) + "\r\n\r\n" +
		 text, text, {1, 40, 16384, 16420, 65536, 65600}, 65536},
		{"large to close", "HTTP/1.1 200 OK\r\n\r\n" + text, text, {30, 16384, 16402, 50000}},
		{"large gzip chunks", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" +
		 Chunked(large, 20000), text, {60, 16384, 20060, 20070}},
	};
	SplitServer server;
	for(const Case& c : cases) {
		std::vector<int> splits = c.splits;
		for(int i = 1; splits.empty() && i < c.answer.GetLength(); i++)
			splits.push_back(i);
		for(int at : splits) {
			HttpRequest r(server.Url().c_str());
			// Steps must not block: the server runs in this same thread and couldn't send while a
			// step waited for it.
			r.SetTimeout(0);
			// A retry would open a new connection, which nobody accepts once RunSteps has taken
			// over.
			r.SetMaxRetries(0);
			r.SetChunkSize(c.chunk);
			if(c.keepAlive)
				r.SetUsername("u").SetPassword("p").SetKeepAlive();
			ASSERT_TRUE(server.TakeRequest(r)) << c.name;
			server.Send(r, c.answer, at);
			if(c.keepAlive) {
				// conn is still open, so this succeeds only if the second request comes over the
				// same connection. Had r closed it, reading the head would give a null line and
				// the check would fail.
				ASSERT_TRUE(server.TakeRequest(r)) << c.name << " split at " << at << ": phase " << r.GetPhase() << " "
				                                   << r.GetStatusCode() << " " << r.GetErrorText().Begin();
				ASSERT_TRUE(server.conn.PutAll("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nkept"));
			}
			// Closing marks the end of the answers that have no length; bytes already sent still
			// arrive. It also makes TakeRequest accept a new connection for the next split.
			server.conn.Close();
			RunSteps(r);
			ASSERT_TRUE(r.IsSuccess()) << c.name << " split at " << at << ": " << r.GetErrorText().Begin();
			// Success alone isn't enough: a piece dropped or read twice at the split would show
			// only in the body.
			ASSERT_TRUE(r.GetBody() == c.body) << c.name << " split at " << at;
		}
	}
}
