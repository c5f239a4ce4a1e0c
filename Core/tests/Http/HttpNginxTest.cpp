// Real response heads of nginx through HttpHeaderInfo, its gzip bodies through Zlib, and an
// SCGI request that nginx passes to the test: read as a gateway block and answered in the
// gateway form, which nginx relays.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "NetFixtures.h"
#include "Peers.h"

using namespace Qel;
using namespace QelTest;

namespace {

// The gateway listens before nginx starts, because its port is written into the nginx
// configuration. The destructor's body runs before the members are destroyed, so nginx is stopped
// while its folder and the gateway socket still exist.
struct Nginx {
	PeerFolder dir{"nginx"};
	TcpSocket  gateway; // nginx passes /scgi/ here
	PeerServer server;

	Nginx() {
		EXPECT_EQ(dir.Shell("mkdir -p tmp html/files"), 0);
		EXPECT_TRUE(ListenLocal(gateway));
		// After the script come the shell's own arguments: "sh" is $0, the port for nginx $1, the
		// gateway's port $2 and the configuration template $3. exec puts nginx in the shell's
		// place, so the process started here is nginx itself.
		server = Peers::Get().Start({"/bin/sh", "-c",
		                             "cd nginx && sed -e \"s/@PORT@/$1/\" -e \"s/@SCGI@/$2/\" \"$3\" > nginx.conf"
		                             " && exec nginx -p \"$PWD/\" -e stderr -c \"$PWD/nginx.conf\"",
		                             "sh", "{port}", std::to_string(LocalPort(gateway)),
		                             PeerScript("nginx.conf")},
		                            "getrlimit");
	}
	~Nginx() { Peers::Get().Stop(server); }

	// Sends a request and reads the answer's head; the socket stays for the body.
	bool Ask(TcpSocket& s, const String& request, HttpHeaderInfo& head) {
		s.SetTimeout(20000);
		if(!s.Connect("127.0.0.1", server.port) || !s.PutAll(request))
			return false;
		return head.Read(s);
	}
};

// The caller's extra fields go right before the blank line that ends the head, so each one must
// bring its own line end, as in "Accept-Encoding: gzip\r\n".
String Get(const char *path, const char *more = "") {
	return String("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + more + "\r\n";
}

// A chunked body, decoded through a gzip Zlib piece by piece as it arrives.
String Gunzip(TcpSocket& s, bool& error) {
	Zlib z;
	z.GZip().Decompress();
	for(;;) {
		// The size line is hexadecimal: "1f4" announces 500 bytes. Size 0 is the regular last
		// chunk and ends the loop without an error.
		int size = ScanInt(s.GetLine(), nullptr, 16);
		if(size <= 0) {
			error = size < 0 || IsNull(size);
			break;
		}
		z.Put(s.GetAll(size));
		// Takes the line end after the chunk's data; left unread, it would be scanned as the next
		// size.
		s.GetLine();
	}
	// End comes before the check, so that a failure in finishing the gzip stream counts as well as
	// one in its data.
	z.End();
	error = error || z.IsError();
	return z.GetOutput();
}

} // namespace

TEST(HttpNginx, ResponseHeadsParse) {
	Nginx nginx;
	ASSERT_NE(nginx.server.port, 0);
	String text = TextLike(200000, 8);
	// The text is checked twice below: its length against the answer to HEAD, its contents against
	// the unpacked gzip body.
	ASSERT_TRUE(SaveFile(nginx.dir("html\\files\\page.txt"), text));
	{
		TcpSocket s;
		HttpHeaderInfo h;
		ASSERT_TRUE(nginx.Ask(s, Get("/plain"), h));
		EXPECT_EQ(h.part1, "HTTP/1.1");
		EXPECT_EQ(h.GetCode(), 200);
		EXPECT_EQ(h.part3, "OK");
		EXPECT_EQ(h["content-type"], "text/plain");
		EXPECT_EQ(h.GetContentLength(), 6);
		EXPECT_TRUE(h["server"].StartsWith("nginx/"));
		EXPECT_EQ(h["connection"], "close");
		Time t;
		EXPECT_TRUE(ScanWebTime(h["date"], t)) << h["date"].Begin();
		// These are the 6 bytes announced above, five letters and the line feed.
		EXPECT_EQ(s.GetAll(6), "hello\n");
	}
	{
		TcpSocket s;
		HttpHeaderInfo h;
		ASSERT_TRUE(nginx.Ask(s, Get("/cookies"), h));
		EXPECT_EQ(h.GetCode(), 204);
		ASSERT_EQ(h.cookies.GetCount(), 2);
		EXPECT_EQ(h.GetCookie("a"), "1");
		EXPECT_EQ(h.cookies[0].path, "/");
		EXPECT_EQ(h.cookies[1].domain, "127.0.0.1");
		EXPECT_EQ(h.cookies[1].path, "/x");
	}
	{
		TcpSocket s;
		HttpHeaderInfo h;
		ASSERT_TRUE(nginx.Ask(s, Get("/moved"), h));
		EXPECT_EQ(h.GetCode(), 301);
		EXPECT_EQ(h.part3, "Moved Permanently");
		// Only the end is compared, since a Location may start with the scheme, host and port.
		EXPECT_TRUE(h["location"].EndsWith("/plain")) << h["location"].Begin();
	}
	{
		TcpSocket s;
		HttpHeaderInfo h;
		ASSERT_TRUE(nginx.Ask(s, Get("/nothing"), h));
		EXPECT_EQ(h.GetCode(), 404);
		EXPECT_EQ(h.part3, "Not Found");
		EXPECT_GT(h.GetContentLength(), 0);
	}
	{
		TcpSocket s;
		HttpHeaderInfo h;
		// Written out in full because Get builds only GET requests. The answer announces the
		// length of the file although no body follows.
		ASSERT_TRUE(nginx.Ask(s, String("HEAD /files/page.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n"
		                                "Connection: close\r\n\r\n"), h));
		EXPECT_EQ(h.GetCode(), 200);
		EXPECT_EQ(h.GetContentLength(), text.GetLength());
		EXPECT_FALSE(h["etag"].IsEmpty());
		Time t;
		EXPECT_TRUE(ScanWebTime(h["last-modified"], t)) << h["last-modified"].Begin();
	}
	{
		TcpSocket s;
		HttpHeaderInfo h;
		ASSERT_TRUE(nginx.Ask(s, Get("/files/page.txt", "Accept-Encoding: gzip\r\n"), h));
		EXPECT_EQ(h.GetCode(), 200);
		EXPECT_EQ(h["content-encoding"], "gzip");
		EXPECT_EQ(h["transfer-encoding"], "chunked");
		// nginx compresses while it sends, so the length isn't known when the head goes out and
		// the body comes in chunks.
		EXPECT_FALSE(h.HasContentLength());
		bool error = false;
		EXPECT_EQ(Gunzip(s, error), text);
		EXPECT_FALSE(error);
	}
}

TEST(HttpNginx, GatewayRequestAndAnswer) {
	Nginx nginx;
	ASSERT_NE(nginx.server.port, 0);
	TcpSocket client;
	client.SetTimeout(20000);
	ASSERT_TRUE(client.Connect("127.0.0.1", nginx.server.port));
	ASSERT_TRUE(client.PutAll("POST /scgi/app?x=1&y=%20 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Custom: yes\r\n"
	                          "Cookie: c=3\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello"));
	TcpSocket gw;
	gw.SetTimeout(20000);
	// One thread plays both client and gateway. The client has sent its request without waiting
	// for an answer, so nginx can pass it on and this Accept finds the connection.
	ASSERT_TRUE(gw.Accept(nginx.gateway));
	HttpHeaderInfo request;
	ASSERT_TRUE(request.Read(gw));
	EXPECT_TRUE(request.scgi);
	EXPECT_EQ(request.part1, "POST");
	// The query arrives as the client wrote it: %20 isn't decoded.
	EXPECT_EQ(request.part2, "/scgi/app?x=1&y=%20");
	EXPECT_EQ(request.part3, "HTTP/1.1");
	EXPECT_EQ(request.first_line, "POST /scgi/app?x=1&y=%20 HTTP/1.1");
	EXPECT_EQ(request.GetContentLength(), 5);
	EXPECT_EQ(request["x-custom"], "yes");
	EXPECT_EQ(request["cookie"], "c=3");
	EXPECT_EQ(request["host"], "127.0.0.1");
	// Reading the head leaves the socket at the first byte of the body.
	EXPECT_EQ(gw.GetAll(5), "hello");
	ASSERT_TRUE(SendHttpResponse(gw, true, 201, "Created", "text/plain", "made"));
	// The answer is complete once gw is closed; only then does this thread turn to the client's
	// side, where nginx has made a plain HTTP head of it.
	gw.Close();

	HttpHeaderInfo answer;
	ASSERT_TRUE(answer.Read(client));
	EXPECT_EQ(answer.GetCode(), 201);
	EXPECT_EQ(answer.part3, "Created");
	EXPECT_EQ(answer["content-type"], "text/plain");
	EXPECT_EQ(answer.GetContentLength(), 4);
	EXPECT_EQ(client.GetAll(4), "made");
}
