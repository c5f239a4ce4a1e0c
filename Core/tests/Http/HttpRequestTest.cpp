// The request's state machine: URLs taken apart, redirect targets resolved (RFC 3986's own
// examples), phases, errors and their prefix, retries, time-outs, aborts, redirects followed
// and the credentials they drop.
#include "HttpFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Opens the redirect resolution to the test.
struct RedirectProbe : HttpRequest {
	String Resolve(const char *base, const char *location) {
		SetUrl(base);
		header.Clear();
		header.Add("Location", location);
		return GetRedirectUrl();
	}
};

} // namespace

TEST(HttpRequest, SetUrlTakesTheUrlApart) {
	struct { const char *url, *host; int port; const char *path; bool ssl; } cases[] = {
		{"https://h:8443/a/b?x=1#frag", "h", 8443, "/a/b?x=1", true},
		{"http://h", "h", 0, "", false},
		{"h/x", "h", 0, "/x", false},
		{"http://h?q=//x", "h", 0, "?q=//x", false},
		{"http://h#top", "h", 0, "", false},
		{"  http://h/p \r\n", "h", 0, "/p", false},
		// Blanks and control bytes never reach the request line raw.
		{"http://h/a b\r\nX-Injected: 1", "h", 0, "/a%20b%0D%0AX-Injected:%201", false},
		{"http://h/tab\there\x7F", "h", 0, "/tab%09here%7F", false},
		{"http://h:/p", "h", INT_NULL, "/p", false},
	};
	for(auto c : cases) {
		HttpRequest r;
		HttpRequest& same = r.SetUrl(c.url);
		EXPECT_EQ(&same, &r);
		EXPECT_EQ(Text(r.GetHost()), c.host) << c.url;
		EXPECT_EQ(r.GetPort(), c.port) << c.url;
		EXPECT_EQ(Text(r.GetPath()), c.path) << c.url;
		EXPECT_EQ(r.IsSsl(), c.ssl) << c.url;
	}
	HttpRequest r;
	r.SetUrl("http://h").UrlVar("id", "a b");
	EXPECT_EQ(r.GetPath(), "?id=a+b");
	r.UrlVar("n", "2");
	EXPECT_EQ(r.GetPath(), "?id=a+b&n=2");
	r.SetUrl("http://h/p?x=1").UrlVar("y", "2");
	EXPECT_EQ(r.GetPath(), "/p?x=1&y=2");
}

TEST(HttpRequest, RedirectTargetsResolveAsRfc3986Says) {
	// RFC 3986 section 5.4 (normal and abnormal examples) on its base, fragments dropped.
	struct { const char *ref, *target; } rfc[] = {
		{"g:h", ""}, // not http: not followed
		{"g", "http://a/b/c/g"},
		{"./g", "http://a/b/c/g"},
		{"g/", "http://a/b/c/g/"},
		{"/g", "http://a/g"},
		{"//g", "http://g/"},
		{"?y", "http://a/b/c/d;p?y"},
		{"g?y", "http://a/b/c/g?y"},
		{"g#s", "http://a/b/c/g"},
		{"g?y#s", "http://a/b/c/g?y"},
		{";x", "http://a/b/c/;x"},
		{"g;x", "http://a/b/c/g;x"},
		{".", "http://a/b/c/"},
		{"./", "http://a/b/c/"},
		{"..", "http://a/b/"},
		{"../", "http://a/b/"},
		{"../g", "http://a/b/g"},
		{"../..", "http://a/"},
		{"../../", "http://a/"},
		{"../../g", "http://a/g"},
		{"../../../g", "http://a/g"},
		{"../../../../g", "http://a/g"},
		{"/./g", "http://a/g"},
		{"/../g", "http://a/g"},
		{"g.", "http://a/b/c/g."},
		{".g", "http://a/b/c/.g"},
		{"g..", "http://a/b/c/g.."},
		{"..g", "http://a/b/c/..g"},
		{"./../g", "http://a/b/g"},
		{"./g/.", "http://a/b/c/g/"},
		{"g/./h", "http://a/b/c/g/h"},
		{"g/../h", "http://a/b/c/h"},
		{"g;x=1/./y", "http://a/b/c/g;x=1/y"},
		{"g;x=1/../y", "http://a/b/c/y"},
		{"http://x/a/../b?q", "http://x/b?q"},
	};
	RedirectProbe probe;
	for(auto c : rfc)
		EXPECT_EQ(Text(probe.Resolve("http://a/b/c/d;p?q", c.ref)), c.target) << c.ref;

	struct { const char *base, *ref, *target; } more[] = {
		{"http://h:8080/dir/page", "next", "http://h:8080/dir/next"},
		{"http://h:8080", "next", "http://h:8080/next"},
		{"https://h/x", "//other/p", "https://other/p"},
		{"https://h/x", "http://other/p", "http://other/p"},
		{"http://h/x", "HTTPS://other:444/p", "https://other:444/p"},
		{"http://h/x", "  /left-trimmed", "http://h/left-trimmed"},
		{"http://h/x", "", ""},
		{"http://h/x", "#only-a-fragment", ""},
		{"http://h/x", "mailto:a@b", ""},
	};
	for(auto c : more)
		EXPECT_EQ(Text(probe.Resolve(c.base, c.ref)), c.target) << c.base << " + " << c.ref;
}

TEST(HttpRequest, PhasesAndTheirNames) {
	const char *names[] = {"Initial state", "Start", "Resolving host name", "SSL proxy request",
	                       "SSL proxy response", "SSL handshake", "Sending request", "Receiving header",
	                       "Receiving content", "Receiving chunk header", "Receiving content chunk",
	                       "Receiving content chunk ending", "Receiving trailer", "Finished", "Failed"};
	for(int i = 0; i < 15; i++)
		EXPECT_STREQ(HttpRequest::GetPhaseName(i), names[i]);
	EXPECT_STREQ(HttpRequest::GetPhaseName(15), "");
	EXPECT_STREQ(HttpRequest::GetPhaseName(-1), "");

	HttpPeer peer;
	peer.Answer("ok", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
	HttpRequest r(peer.Url("/raw/ok", "localhost").c_str());
	r.SetTimeout(0);
	int done = 0;
	r.WhenDo = [&] { done++; };
	EXPECT_TRUE(r.Step()); // the first step starts the lookup of the name
	EXPECT_EQ(r.GetPhase(), HttpRequest::DNS);
	EXPECT_STREQ(r.GetPhaseName(), "Resolving host name");
	HttpRequest numeric(peer.Url("/raw/ok").c_str());
	numeric.SetTimeout(0);
	// An address needs no lookup: connected, and the request sent in the same step unless
	// the connection does not stand yet.
	EXPECT_TRUE(numeric.Step());
	EXPECT_TRUE(numeric.GetPhase() == HttpRequest::HEADER || numeric.GetPhase() == HttpRequest::REQUEST)
		<< numeric.GetPhase();
	RunSteps(numeric);
	EXPECT_EQ(numeric.GetBody(), "ok");
	RunSteps(r);
	ASSERT_EQ(r.GetPhase(), HttpRequest::FINISHED);
	int before = done;
	EXPECT_FALSE(r.Step()); // a finished request stays as it is
	EXPECT_EQ(done, before + 1);
	EXPECT_EQ(r.GetPhase(), HttpRequest::FINISHED);
	EXPECT_EQ(r.GetBody(), "ok");
}

// A refused connection is a socket error: its text is the socket's, and the request is
// tried 1 + max_retries times.
TEST(HttpRequest, SocketErrorsAreRetriedThenReported) {
	TcpSocket closed;
	ASSERT_TRUE(ListenLocal(closed));
	int port = LocalPort(closed);
	closed.Close(); // nothing listens there now
	for(int retries : {0, 2}) {
		HttpRequest r(("http://127.0.0.1:" + Num(port) + "/").c_str());
		r.SetMaxRetries(retries);
		int starts = 0;
		r.WhenStart = [&] { starts++; };
		RunSteps(r);
		EXPECT_EQ(r.GetPhase(), HttpRequest::FAILED);
		EXPECT_EQ(starts, retries + 1);
		EXPECT_TRUE(r.IsSocketError());
		EXPECT_TRUE(r.IsError());
		EXPECT_FALSE(r.GetErrorText().IsEmpty());
		EXPECT_EQ(r.GetErrorText(), r.TcpSocket::GetErrorDesc());
	}
}

TEST(HttpRequest, TimeoutEndsEachAttempt) {
	HttpPeer peer;
	HttpRequest r(peer.Url("/hold").c_str());
	r.SetRequestTimeout(300).SetMaxRetries(1);
	RunSteps(r);
	EXPECT_EQ(r.GetPhase(), HttpRequest::FAILED);
	EXPECT_EQ(Text(r.GetErrorText()), ErrorPrefix(peer.Port()) + "connection timed out");
	EXPECT_EQ(r.GetRetryCount(), 2);
	EXPECT_EQ(Count(peer.Requests(), "\n=====\n"), 2);
}

TEST(HttpRequest, AbortEndsTheRequest) {
	HttpPeer peer;
	HttpRequest r(peer.Url("/hold").c_str());
	r.SetMaxRetries(0).SetTimeout(0);
	while(r.Step() && r.GetPhase() != HttpRequest::HEADER) {
		SocketWaitSet w;
		w.Add(r.GetSocket(), r.GetWaitEvents());
		w.Wait(10);
	}
	r.Abort();
	RunSteps(r);
	EXPECT_EQ(r.GetPhase(), HttpRequest::FAILED);
	EXPECT_EQ(Text(r.GetErrorText()), ErrorPrefix(peer.Port()) + "connection was aborted");
}

// The prefix names the port the request used, also a default one: here through a proxy, to
// a host that never resolves.
TEST(HttpRequest, ErrorPrefixShowsTheDefaultPort) {
	HttpPeer proxy;
	proxy.Answer("cut", "HTTP/1.1 200 OK\r\nContent-Le");
	HttpRequest r("http://example.invalid/raw/cut");
	r.SetProxy(("127.0.0.1:" + Num(proxy.Port())).c_str()).SetMaxRetries(0);
	RunSteps(r);
	EXPECT_EQ(Text(r.GetErrorText()), "example.invalid:80: connection closed before the end of the header");
}

TEST(HttpRequest, HttpsWithoutTheTlsPackageFails) {
	HttpPeer peer;
	HttpRequest r(("https://127.0.0.1:" + Num(peer.Port()) + "/").c_str());
	r.SetMaxRetries(0);
	RunSteps(r);
	EXPECT_EQ(r.GetPhase(), HttpRequest::FAILED);
	EXPECT_TRUE(r.IsSocketError());
	EXPECT_NE(r.GetErrorText().Find("Missing SSL support (Core/SSL)"), -1) << r.GetErrorText().Begin();
}

TEST(HttpRequest, RedirectsAreFollowedWithGet) {
	HttpPeer peer;
	peer.Answer("first", "HTTP/1.1 302 Found\r\nLocation: second\r\nContent-Length: 0\r\n\r\n");
	peer.Answer("second", "HTTP/1.1 303 See Other\r\nLocation: ../echo/end?x=1\r\nContent-Length: 0\r\n\r\n");
	peer.Answer("loop", "HTTP/1.1 301 Moved\r\nLocation: /raw/loop\r\nContent-Length: 0\r\n\r\n");
	HttpRequest r(peer.Url("/raw/first").c_str());
	r.Post("a", "1");
	RunSteps(r);
	ASSERT_TRUE(r.IsSuccess()) << r.GetErrorText().Begin();
	EXPECT_EQ(r.GetPath(), "/echo/end?x=1");
	EXPECT_EQ(r.GetRedirectCount(), 2);
	EXPECT_TRUE(r.GetBody().StartsWith("GET /echo/end?x=1 HTTP/1.1\r\n")) << r.GetBody().Begin();
	EXPECT_EQ(r.GetBody().Find("a=1"), -1); // the redirected request has no body

	HttpRequest loop(peer.Url("/raw/loop").c_str());
	RunSteps(loop);
	EXPECT_EQ(loop.GetPhase(), HttpRequest::FINISHED);
	EXPECT_EQ(loop.GetStatusCode(), 301);
	EXPECT_EQ(loop.GetRedirectCount(), 11); // ten followed, the eleventh answer ends it
}

// Credentials and a set authorization go to the server they were given for; a redirect to
// another host or port drops them.
TEST(HttpRequest, RedirectElsewhereDropsCredentials) {
	HttpPeer here("here"), there("there");
	std::string elsewhere[] = {there.Url("/echo"), here.Url("/echo", "localhost")};
	here.Answer("same", ("HTTP/1.1 302 Found\r\nLocation: " + here.Url("/echo") + "\r\n\r\n").c_str());
	here.Answer("port", ("HTTP/1.1 302 Found\r\nLocation: " + elsewhere[0] + "\r\n\r\n").c_str());
	here.Answer("host", ("HTTP/1.1 302 Found\r\nLocation: " + elsewhere[1] + "\r\n\r\n").c_str());
	struct { const char *path; bool kept; } cases[] = {{"/raw/same", true}, {"/raw/port", false}, {"/raw/host", false}};
	for(auto c : cases)
		for(bool basic : {true, false}) {
			HttpRequest r(here.Url(c.path).c_str());
			if(basic)
				r.SetUsername("user").SetPassword("secret");
			else
				r.SetAuthorization("Bearer token");
			RunSteps(r);
			ASSERT_TRUE(r.IsSuccess()) << c.path << ": " << r.GetErrorText().Begin();
			EXPECT_EQ(r.GetBody().Find("\r\nAuthorization: ") >= 0, c.kept) << c.path << "\n" << r.GetBody().Begin();
		}
}
