// The response writer: its head byte for byte, and answers that curl reads on loopback.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "NetFixtures.h"
#include "Peers.h"

using namespace Qel;
using namespace QelTest;

namespace {

// What a client receives of one answer, the Date line taken out and checked apart.
String Answer(bool gateway, int code, const char *phrase, const char *type, const String& body,
              const char *server = nullptr, bool gzip = false) {
	// Both ends of the connection live in this one thread: the whole answer is sent before the
	// client reads a byte, so a body must be small enough for the socket buffers to hold it.
	TcpSocket listener, client, server_side;
	EXPECT_TRUE(ListenLocal(listener));
	ConnectPair(listener, client, server_side);
	EXPECT_TRUE(SendHttpResponse(server_side, gateway, code, phrase, type, body, server, gzip));
	// Ends the stream, so that the reading loop below has an end to reach.
	server_side.Close();
	String got;
	for(String s; !(s = client.Get(65536)).IsNullMarker();)
		got.Cat(s);
	// The match begins at the line break before the header, so the search for the line's end
	// starts 2 further on, or it would find that same break. With "HTTP/1.1 200 OK" in front, date
	// is 15 and the time's text starts at 23.
	int date = got.Find("\r\nDate: ");
	int end = got.Find("\r\n", date + 2);
	EXPECT_TRUE(date >= 0 && end > date);
	Time t;
	EXPECT_TRUE(ScanWebTime(got.Mid(date + 8, end - date - 8), t)) << got.Mid(date, end - date).Begin();
	return got.Mid(0, date) + "\r\n[date]" + got.Mid(end);
}

} // namespace

TEST(HttpResponse, HeadByteForByte) {
	EXPECT_EQ(Answer(false, 200, "OK", "text/html", "hello"),
	          "HTTP/1.1 200 OK\r\n[date]\r\nServer: Qel based server\r\nConnection: close\r\n"
	          "Content-Length: 5\r\nContent-Type: text/html\r\n\r\nhello");
	EXPECT_EQ(Answer(true, 200, "OK", "text/html", "hello"),
	          "Status: 200 OK\r\n[date]\r\nServer: Qel based server\r\nConnection: close\r\n"
	          "Content-Length: 5\r\nContent-Type: text/html\r\n\r\nhello");
	// A null phrase still leaves the space after the code; a null type with an empty body leaves
	// out both content headers.
	EXPECT_EQ(Answer(false, 204, nullptr, nullptr, String(), "Test/1"),
	          "HTTP/1.1 204 \r\n[date]\r\nServer: Test/1\r\nConnection: close\r\n\r\n");
	// An empty type, unlike a null one, keeps its header line. The gzip flag only adds a header:
	// "x" goes out as it is, with length 1.
	EXPECT_EQ(Answer(false, 200, "OK", "", "x", nullptr, true),
	          "HTTP/1.1 200 OK\r\n[date]\r\nServer: Qel based server\r\nConnection: close\r\n"
	          "Content-Length: 1\r\nContent-Type: \r\nContent-Encoding: gzip\r\n\r\nx");
}

TEST(HttpResponse, FailsOnAClosedSocket) {
	TcpSocket none;
	EXPECT_FALSE(SendHttpResponse(none, false, 200, "OK", "text/plain", "body"));
}

// A server thread answers requests that curl makes; curl tells what it understood.
TEST(HttpResponse, CurlReadsTheAnswers) {
	TcpSocket listener;
	ASSERT_TRUE(ListenLocal(listener));
	int port = LocalPort(listener);
	String text = TextLike(100000, 4);
	const struct {
		const char *path, *type;
		String body;
		bool gzip;
		int code;
	} answers[] = {
	    {"/page", "text/plain; charset=utf-8", text, false, 200},
	    {"/packed", "text/plain", GzipCompressBytes(text), true, 200},
	    {"/none", nullptr, String(), false, 404},
	};
	Vector<String> targets;
	Thread server;
	server.Run([&] {
		// Answers go out in table order, whatever path is asked for, so the curl runs below must
		// follow the same order.
		for(const auto& a : answers) {
			TcpSocket s;
			s.SetTimeout(30000);
			if(!s.Accept(listener))
				return;
			HttpHeaderInfo request;
			if(!request.Read(s))
				return;
			targets.Add(request.part2);
			SendHttpResponse(s, false, a.code, a.code == 200 ? "OK" : "Not Found", a.type, a.body,
			                 nullptr, a.gzip);
			s.Close();
		}
	});
	PeerFolder tmp("curl");
	for(const auto& a : answers) {
		SCOPED_TRACE(a.path);
		String out;
		char url[64];
		snprintf(url, sizeof(url), "http://127.0.0.1:%d%s", port, a.path);
		// With --compressed curl unpacks what it saves, while size_download counts the bytes
		// transferred; so the size is compared with a.body and the saved file with text.
		std::string cmd = std::string("curl -s --compressed --max-time 30 -o body.bin -w "
		                              "'%{http_code}|%{content_type}|%{size_download}' ") + url;
		ASSERT_EQ(tmp.Shell(cmd.c_str(), &out), 0) << out.Begin();
		char expect[128];
		snprintf(expect, sizeof(expect), "%d|%s|%d", a.code, a.type ? a.type : "", a.body.GetLength());
		EXPECT_EQ(out, expect);
		EXPECT_EQ(LoadFile(tmp("body.bin")), a.gzip ? text : a.body);
	}
	// The thread fills targets without a lock; they may be read only once it has ended.
	server.Wait();
	ASSERT_EQ(targets.GetCount(), 3);
	EXPECT_EQ(targets[1], "/packed");
}
