// The HTTP client over TLS: the walk of nginx's 2,000-page site over https, the same walk
// tunnelled through tinyproxy, Secure cookies, credentials on a redirect down to http, and
// the tunnel of the scripted server.
#include "HttpFixtures.h"
#include "SslFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

void ExpectWholeSite(const NginxSite& site, const std::vector<WalkPage>& pages) {
	int html = 0, gzip = 0;
	for(const WalkPage& p : pages) {
		EXPECT_EQ(p.phase, HttpRequest::FINISHED) << p.url.Begin() << ": " << p.error.Begin();
		EXPECT_EQ(p.status, 200) << p.url.Begin();
		EXPECT_TRUE(p.body == site.File(p.path)) << p.url.Begin() << " -> " << p.path.Begin();
		html += p.path.EndsWith(".html") && p.url.EndsWith(".html");
		gzip += p.gzip && p.chunked;
	}
	EXPECT_EQ(html, site.pages);
	EXPECT_GT(gzip, site.pages / 3);
}

String Echo(HttpRequest& r) {
	RunSteps(r);
	EXPECT_TRUE(r.IsSuccess()) << r.GetErrorText().Begin();
	return r.GetBody();
}

} // namespace

TEST(Https, WholeSiteWalk) {
	NginxSite site("site-https", 2000, true, Peers::Get().HostFolder());
	ASSERT_NE(site.Port(), 0);
	ExpectWholeSite(site, Walk(site.Seed(true).c_str()));
}

TEST(Https, WalkThroughTheTunnelsOfTinyproxy) {
	NginxSite site("site-tunnelled", 300, true, Peers::Get().HostFolder());
	Tinyproxy proxy;
	ASSERT_NE(site.Port(), 0);
	ASSERT_NE(proxy.Port(), 0);
	ExpectWholeSite(site, Walk(site.Seed(true).c_str(), [&](HttpRequest& r) {
		r.SetSslProxy(proxy.Address().c_str());
	}));
}

// A tunnel through the scripted proxy: its credentials go in the CONNECT only, the
// server's name is checked through it, and a refusal fails before TLS.
TEST(Https, TunnelToTheServer) {
	HttpPeer server("tls-server", "good"), proxy("tunnel");
	proxy.Answer("tunnel-answer", "HTTP/1.1 200 Connection established");
	HttpRequest r(server.Url("/echo", "localhost", true).c_str());
	r.SetSslProxy(("127.0.0.1:" + Num(proxy.Port())).c_str()).SetSslProxyAuth("tu", "tp");
	String echo = Echo(r);
	EXPECT_TRUE(echo.StartsWith("GET /echo HTTP/1.1\r\n")) << echo.Begin();
	EXPECT_EQ(echo.Find("Proxy-Authorization"), -1);
	EXPECT_NE(proxy.Requests().Find("CONNECT localhost:" + String(Num(server.Port()).c_str()) +
	                                " HTTP/1.1\r\nHost: localhost:"), -1);

	HttpRequest wrongName(server.Url("/echo", "127.0.0.2", true).c_str()); // not in the certificate
	wrongName.SetSslProxy(("127.0.0.1:" + Num(proxy.Port())).c_str()).SetMaxRetries(0);
	RunSteps(wrongName);
	EXPECT_EQ(wrongName.GetPhase(), HttpRequest::FAILED);
	EXPECT_TRUE(wrongName.IsSocketError()) << wrongName.GetErrorText().Begin();
}

// Secure cookies go over TLS only; credentials given for an https server do not follow a
// redirect down to http.
TEST(Https, SecureCookiesAndCredentialsStayOnTls) {
	HttpPeer secure("tls-cookies", "good"), plain("plain-echo");
	secure.Answer("set", ("HTTP/1.1 302 Found\r\nLocation: /echo\r\nContent-Length: 0\r\n"
	                      "Set-Cookie: s=1; Path=/; Secure\r\nSet-Cookie: p=2; Path=/\r\n\r\n"));
	secure.Answer("down", ("HTTP/1.1 302 Found\r\nLocation: " + plain.Url("/echo") +
	                       "\r\nContent-Length: 0\r\n\r\n").c_str());
	HttpRequest r(secure.Url("/raw/set", "127.0.0.1", true).c_str());
	r.SetUsername("user").SetPassword("secret");
	String echo = Echo(r);
	EXPECT_NE(echo.Find("\r\nCookie: s=1; p=2\r\n"), -1) << echo.Begin();
	EXPECT_NE(echo.Find("\r\nAuthorization: Basic "), -1);

	r.New(); // the same object, another request
	r.SetUrl(secure.Url("/raw/down", "127.0.0.1", true).c_str());
	echo = Echo(r);
	EXPECT_TRUE(echo.StartsWith("GET /echo HTTP/1.1\r\n")) << echo.Begin();
	EXPECT_NE(echo.Find("\r\nCookie: p=2\r\n"), -1) << echo.Begin();
	EXPECT_EQ(echo.Find("Authorization"), -1) << echo.Begin();
}
