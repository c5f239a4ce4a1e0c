// What a request sends, as the scripted server received it: the request line and the header
// fields in their order, form and multipart bodies (read back by python), posted streams,
// cookies, basic and digest authorization (checked by python), proxies and the tunnel.
#include "HttpFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// The request as the server saw it: the body of /echo.
String Echo(HttpRequest& r) {
	// RunSteps drives the request to its end before anything is read from it. The check below
	// doesn't stop the test, so a failed request still returns its body and the caller's
	// comparison then fails as well.
	RunSteps(r);
	EXPECT_TRUE(r.IsSuccess()) << r.GetErrorText().Begin();
	return r.GetBody();
}

// The same text serves as the expected Host field and as a proxy address; the port comes from the
// running peer, so it can't be written into the tables.
String HostPort(const HttpPeer& peer) { return ("127.0.0.1:" + Num(peer.Port())).c_str(); }

} // namespace

// Each case compares the whole request as text, so a field that moves, disappears or turns up
// twice fails the test. The peer is shared, but the request is built anew for each row.
TEST(HttpCompose, HeaderFieldsInTheirOrder) {
	HttpPeer peer;
	String hp = HostPort(peer);
	// The fields a row expects when it leaves the standard ones alone. The variable doesn't get in
	// the way of std::function below, because a name before :: is looked up only among namespaces
	// and types.
	String std = "Connection: close\r\nAccept: */*\r\nAccept-Encoding: gzip\r\nUser-Agent: Qel HTTP request\r\n";
	// In the form row the body is a=1&b=x+y: 3 bytes, the &, then 5 bytes, which gives the
	// Content-Length of 9. The blank in "x y" travels as a plus sign. In the last row a body set
	// earlier is dropped with its length and type once the method becomes GET.
	struct {
		const char *name;
		std::function<void (HttpRequest&)> setup;
		String expected;
	} cases[] = {
		{"plain GET", [](HttpRequest&) {},
		 "GET /echo/a?x=1 HTTP/1.1\r\nURL: http://" + hp + "/echo/a?x=1\r\nHost: " + hp + "\r\n" + std + "\r\n"},
		{"settings", [](HttpRequest& r) {
			 // Content-Type is expected here although a GET has no body: a type set by hand is
			 // sent regardless.
			 r.SetUserAgent("Walker/1").SetAccept("text/html").SetKeepAlive().SetContentType("text/x");
			 // These two are added before the credentials and the cookie are set, yet are expected
			 // after them: the place of a field depends on its kind, not on the order of the
			 // calls.
			 r.AddHeader("X-One", "1").AddHeader("X-Two", "2");
			 r.SetUsername("user").SetPassword("secret").SetCookie("c", "v");
		 },
		 "GET /echo/a?x=1 HTTP/1.1\r\nURL: http://" + hp + "/echo/a?x=1\r\nHost: " + hp +
			 "\r\nConnection: keep-alive\r\nAccept: text/html\r\nAccept-Encoding: gzip\r\nUser-Agent: Walker/1\r\n"
			 "Content-Type: text/x\r\nCookie: c=v\r\nAuthorization: Basic dXNlcjpzZWNyZXQ=\r\nX-One: 1\r\nX-Two: 2\r\n\r\n"},
		{"authorization wins", [](HttpRequest& r) {
			 // A user name alone would give a Basic field; the explicit value takes its place, so
			 // one Authorization line goes out, not two.
			 r.SetUsername("user").SetAuthorization("Bearer t");
		 },
		 "GET /echo/a?x=1 HTTP/1.1\r\nURL: http://" + hp + "/echo/a?x=1\r\nHost: " + hp + "\r\n" + std +
			 "Authorization: Bearer t\r\n\r\n"},
		{"no basic auth", [](HttpRequest& r) { r.SetUsername("user").SetNoBasicAuth(); },
		 "GET /echo/a?x=1 HTTP/1.1\r\nURL: http://" + hp + "/echo/a?x=1\r\nHost: " + hp + "\r\n" + std + "\r\n"},
		{"no standard fields", [](HttpRequest& r) { r.SetStdHeaders(false).AddHeader("Host", "h"); },
		 "GET /echo/a?x=1 HTTP/1.1\r\nHost: h\r\n\r\n"},
		{"custom method", [](HttpRequest& r) { r.SetMethod(HttpRequest::METHOD_GET, "PROPFIND"); },
		 "PROPFIND /echo/a?x=1 HTTP/1.1\r\nURL: http://" + hp + "/echo/a?x=1\r\nHost: " + hp + "\r\n" + std + "\r\n"},
		{"empty POST", [](HttpRequest& r) { r.SetMethod(HttpRequest::METHOD_POST); },
		 "POST /echo/a?x=1 HTTP/1.1\r\nURL: http://" + hp + "/echo/a?x=1\r\nHost: " + hp + "\r\n" + std +
			 "Content-Length: 0\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n"},
		{"form POST", [](HttpRequest& r) { r.Post("a", "1").Post("b", "x y"); },
		 "POST /echo/a?x=1 HTTP/1.1\r\nURL: http://" + hp + "/echo/a?x=1\r\nHost: " + hp + "\r\n" + std +
			 "Content-Length: 9\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\na=1&b=x+y"},
		{"GET drops the body", [](HttpRequest& r) { r.Post("a", "1").SetMethod(HttpRequest::METHOD_GET); },
		 "GET /echo/a?x=1 HTTP/1.1\r\nURL: http://" + hp + "/echo/a?x=1\r\nHost: " + hp + "\r\n" + std + "\r\n"},
	};
	for(auto& c : cases) {
		HttpRequest r(peer.Url("/echo/a?x=1").c_str());
		c.setup(r);
		EXPECT_EQ(Text(Echo(r)), Text(c.expected)) << c.name;
	}
}

TEST(HttpCompose, FormsAsPythonReadsThem) {
	HttpPeer peer;
	HttpRequest form(peer.Url("/form").c_str());
	// The second value holds the characters that structure a form. Unescaped, its & would end the
	// field and its = would start a value, so python would report different fields.
	form.Post("a", "1").Post("text", "x y&z=%").Post("empty", "");
	// Each line of the answer is name|file name|type|value. A plain form has neither file name nor
	// type, hence the three bars in a row, and an empty value still arrives as a field.
	EXPECT_EQ(Echo(form), "a|||1\ntext|||x y&z=%\nempty|||");

	HttpRequest parts(peer.Url("/form").c_str());
	String binary = Noise(3000, 5);
	parts.Part("note", "hello").Part("file", binary, "application/octet-stream", "data.bin");
	String expected = "note||text/plain|hello\nfile|data.bin|application/octet-stream|" + binary;
	// Compared as a bool so that a failure prints the first 200 characters and not the whole
	// binary part.
	EXPECT_TRUE(Echo(parts) == expected) << parts.GetBody().Mid(0, 200).Begin();
}

// A posted stream goes out in pieces; a repeated request (here after a digest challenge)
// sends it again from its start.
TEST(HttpCompose, PostedStreamIsSentWhole) {
	HttpPeer peer;
	String data = Noise(300000, 9);
	StringStream in(data);
	in.Seek(1000); // the body is what follows the position
	// The first attempt carries no digest answer and is met with a challenge, so the stream has to
	// be sent twice.
	HttpRequest r(peer.Url("/digest").c_str());
	r.SetUsername("user").SetPassword("secret").PostStream(in);
	RunSteps(r);
	EXPECT_TRUE(r.IsSuccess()) << r.GetStatusCode() << " " << r.GetErrorText().Begin();
	String log = peer.Requests();
	String body = data.Mid(1000);
	// The separator ends each logged request, so two of them mean the challenged attempt and the
	// repeated one. An assertion, because the searches below rely on both being there.
	ASSERT_EQ(Count(log, "\n=====\n"), 2);
	// 300000 bytes less the 1000 skipped by Seek. A repeat that rewound to 0 instead of the
	// starting position would not match the body searched for below.
	EXPECT_EQ(Count(log, "Content-Length: 299000\r\n"), 2);
	// The second search starts one byte after the first match, so it can't find the same copy
	// again; with no first match it is skipped and second stays -1.
	int first = log.Find(body), second = first >= 0 ? log.Find(body, first + 1) : -1;
	EXPECT_GE(first, 0);
	EXPECT_GT(second, first);

	StringStream shorter(String("only this"));
	HttpRequest cut(peer.Url("/echo").c_str());
	// The stream holds 9 bytes but 100 are promised, so the body can't be completed. Without
	// retries the error of that one attempt is what remains.
	cut.PostStream(shorter, 100).SetMaxRetries(0);
	RunSteps(cut);
	EXPECT_EQ(Text(cut.GetErrorText()), ErrorPrefix(peer.Port()) + "error reading input stream");
}

// A stored cookie is told apart by name, domain and path together, which is why x can be there
// three times. Of those whose path covers /echo/a/b, the one with the longer path is sent and the
// one for / is not.
TEST(HttpCompose, CookiesChosenByDomainPathAndScheme) {
	HttpPeer peer;
	HttpRequest r(peer.Url("/echo/a/b", "localhost").c_str());
	r.SetCookie("x", "root", "localhost", "/");
	r.SetCookie("x", "deep", "localhost", "/echo/a");
	r.SetCookie("x", "other", "localhost", "/elsewhere");
	r.SetCookie("y", "1", ".localhost", "");
	r.SetCookie("z", "1", "host", ""); // "localhost" merely ends with it
	// The peer may be the same machine, but cookies go by the host text in the URL, and that is
	// localhost here.
	r.SetCookie("w", "1", "127.0.0.1", "");
	HttpCookie secure;
	// The parsed text names no domain, so it is set by hand afterwards. The cookie then matches in
	// domain and path and is held back only because the request is plain http.
	secure.Parse("s=1; Path=/; Secure");
	secure.domain = "localhost";
	r.SetCookie(secure);
	r.SetCookie("x", "deeper", "localhost", "/echo/a"); // replaces in place
	String echo = Echo(r);
	// The search includes both line ends, so one cookie more or less in the field makes it fail.
	EXPECT_NE(echo.Find("\r\nCookie: x=deeper; y=1\r\n"), -1) << echo.Begin();
	// Three x, then y, z, w and s make 7. The last SetCookie call overwrote the value "deep" and
	// so adds none.
	EXPECT_EQ(r.GetCookies().GetCount(), 7);
}

// Cookies of an answer: a Domain must cover the sender, and those without one belong to it.
TEST(HttpCompose, AnswerCookiesAreStoredForTheirSender) {
	HttpPeer peer;
	peer.Answer("set", ("HTTP/1.1 302 Found\r\nLocation: /echo\r\nContent-Length: 0\r\n"
	                    "Set-Cookie: plain=1; Path=/\r\n"
	                    "Set-Cookie: own=2; Domain=127.0.0.1\r\n"
	                    "Set-Cookie: other=3; Domain=example.com\r\n"
	                    "Set-Cookie: parent=4; Domain=0.0.1\r\n"
	                    "Set-Cookie: secure=5; Secure\r\n\r\n"));
	HttpRequest r(peer.Url("/raw/set").c_str());
	String echo = Echo(r);
	EXPECT_NE(echo.Find("\r\nCookie: plain=1; own=2\r\n"), -1) << echo.Begin();
	EXPECT_EQ(r.GetCookies().GetCount(), 3); // plain, own and the secure one

	HttpRequest next(peer.Url("/echo").c_str());
	next.CopyCookies(r); // r's last answer was the echo: nothing new
	EXPECT_EQ(next.GetCookies().GetCount(), 0);
	HttpRequest first(peer.Url("/raw/set").c_str());
	// With no redirects allowed the 302 stays the last answer, and its cookies are the ones
	// CopyCookies hands over.
	first.SetMaxRedirects(0);
	RunSteps(first);
	next.CopyCookies(first);
	EXPECT_EQ(next.GetCookies().GetCount(), 3);
	// The secure cookie was copied, as the count shows, but a plain http request still leaves it
	// out.
	EXPECT_NE(Echo(next).Find("\r\nCookie: plain=1; own=2\r\n"), -1);
}

// Digest answers that python's own parsing checks: qop "auth", a list with auth-int, none
// (RFC 2069); a challenge offering only auth-int, or met without credentials, stays 401.
TEST(HttpCompose, DigestAnswersThatPythonAccepts) {
	HttpPeer peer;
	struct { const char *qop; int status; } cases[] = {
		{"auth", 200}, {"auth,auth-int", 200}, {"auth-int, auth", 200}, {"none", 200}, {"auth-int", 401}};
	for(auto c : cases)
		for(bool post : {false, true}) {
			// The query tells the peer which qop to offer in its challenge.
			HttpRequest r(peer.Url(std::string("/digest?q=") + c.qop).c_str());
			// With POST the digest covers another method name, and the body has to be sent again
			// with the second attempt.
			r.SetUsername("user").SetPassword("secret");
			if(post)
				r.Post("a", "1");
			RunSteps(r);
			EXPECT_EQ(r.GetStatusCode(), c.status) << c.qop << " " << r.GetBody().Begin();
		}
	HttpRequest anonymous(peer.Url("/digest").c_str());
	RunSteps(anonymous);
	EXPECT_EQ(anonymous.GetStatusCode(), 401);
	// The requests before this one have ?q= in their target, so this text matches the anonymous
	// one alone and their entries in the log don't disturb the count.
	EXPECT_EQ(Count(peer.Requests(), "GET /digest HTTP/1.1"), 1); // not asked again

	HttpRequest r("http://h/p");
	r.SetUsername("u").SetPassword("p");
	// Calls the calculation directly, with no connection made. The client nonce is not known
	// beforehand, so the checks cover the text up to it and the end after the response.
	String d = r.CalculateDigest("Digest realm=\"r\", nonce=\"n\", qop=\"auth\", opaque=\"o\"");
	EXPECT_TRUE(d.StartsWith("username=\"u\", realm=\"r\", nonce=\"n\", uri=\"/p\", qop=\"auth\", nc=\"00000001\", cnonce=")) << d.Begin();
	EXPECT_TRUE(d.EndsWith(", opaque=\"o\"")) << d.Begin();
	// Without qop in the challenge the answer must leave it out as well.
	d = r.CalculateDigest("Digest realm=\"r\", nonce=\"n\"");
	EXPECT_EQ(d.Find("qop="), -1);
	EXPECT_TRUE(d.EndsWith("\"")) << d.Begin();
}

TEST(HttpCompose, ThroughAnHttpProxy) {
	HttpPeer proxy;
	// Names under .invalid never resolve, so an answer can only have come by way of the proxy.
	HttpRequest r("http://origin.invalid:81/echo/x?y=1");
	r.SetProxy(("127.0.0.1:" + Num(proxy.Port())).c_str()).SetProxyAuth("pu", "pp");
	r.SetUsername("user").SetPassword("secret");
	String echo = Echo(r);
	// A proxy needs the full URL in the request line; sent directly, the line would hold just the
	// path.
	EXPECT_TRUE(echo.StartsWith("GET http://origin.invalid:81/echo/x?y=1 HTTP/1.1\r\n")) << echo.Begin();
	EXPECT_NE(echo.Find("\r\nHost: origin.invalid:81\r\n"), -1);
	// Base64 of pu:pp and of user:secret. Searching for both lines at once also fixes their order.
	EXPECT_NE(echo.Find("\r\nProxy-Authorization: Basic cHU6cHA=\r\nAuthorization: Basic dXNlcjpzZWNyZXQ=\r\n"), -1)
		<< echo.Begin();
}

// The tunnel is granted by a 2xx status only; then TLS starts (which this program lacks).
TEST(HttpCompose, TunnelNeedsA2xxAnswer) {
	HttpPeer proxy;
	// The refused rows put a 2 or a 200 where it must not count: in the reason text, at the head
	// of a four-digit number, or after a protocol that isn't HTTP.
	struct { const char *answer; bool granted; } cases[] = {
		{"HTTP/1.1 200 Connection established", true},
		{"HTTP/1.0 204 No Content", true},
		{"HTTP/1.1 407 Proxy Authentication Required 2x", false},
		{"HTTP/1.1 500 Error 200", false},
		{"HTTP/1.1 2000 Odd", false},
		{"SSH-2.0 200", false},
	};
	for(auto c : cases) {
		proxy.Answer("tunnel-answer", c.answer);
		HttpRequest r("https://origin.invalid/");
		r.SetSslProxy(("127.0.0.1:" + Num(proxy.Port())).c_str()).SetSslProxyAuth("tu", "tp");
		// Nothing is expected to answer on port 1, so a tunnel that wrongly took the plain proxy
		// would end in a different error text.
		r.SetProxy("127.0.0.1:1").SetProxyAuth("pu", "pp"); // for plain requests only
		r.SetMaxRetries(0);
		RunSteps(r);
		// Granted or not, the request fails; only the error text tells how far it got.
		EXPECT_EQ(r.GetPhase(), HttpRequest::FAILED);
		if(c.granted)
			EXPECT_NE(r.GetErrorText().Find("Missing SSL support"), -1) << c.answer << ": " << r.GetErrorText().Begin();
		else
			EXPECT_EQ(Text(r.GetErrorText()), std::string("origin.invalid:443: Invalid proxy reply: ") + c.answer);
	}
	String log = proxy.Requests();
	// One CONNECT for each of the six rows, with tu:tp in base64 as its credentials.
	EXPECT_EQ(Count(log, "CONNECT origin.invalid:443 HTTP/1.1\r\nHost: origin.invalid:443\r\n"
	                     "Proxy-Authorization: Basic dHU6dHA=\r\n\r\n"), 6) << log.Begin();
	EXPECT_EQ(log.Find("cHU6cHA="), -1);
}

// The trace lines of a request while the log is captured; the switches are off again after.
struct TraceCapture {
	StringStream log;
	// This initializer runs before the constructor's body, so it takes hold of the log stream
	// before SetLogStream replaces it.
	Stream&      saved = GetStdLog();

	TraceCapture(bool main, bool body, bool brief) {
		SetLogStream(&log);
		HttpRequest::SetTraceMain(main);
		HttpRequest::SetTraceBody(body);
		HttpRequest::SetTraceShort(brief);
	}
	// The old stream has to be set back here, while the log member still exists; members are
	// destroyed after this body, and the global log would otherwise point to a dead stream.
	~TraceCapture() {
		HttpRequest::SetTrace(false);
		HttpRequest::SetTraceShort(false);
		SetLogStream(&saved);
	}
	String Text() { return log.GetResult(); }
};

// Every step and the texts sent and received go to the log, with the values of credentials
// and cookies left out.
TEST(HttpCompose, TraceLinesLeaveSecretsOut) {
	HttpPeer proxy;
	// The answer is chunked so that the trace also gets the lines about chunk headers.
	proxy.Answer("set", "HTTP/1.1 200 OK\r\nSet-Cookie: s=answer-secret\r\nTransfer-Encoding: chunked\r\n\r\n"
	                    "2\r\nok\r\n0\r\n\r\n");
	// Declared outside the block, so that the capture is over and the normal log is back before
	// the checks run.
	String trace;
	{
		TraceCapture capture(true, true, false);
		HttpRequest r("http://origin.invalid/raw/set");
		r.SetProxy(("127.0.0.1:" + Num(proxy.Port())).c_str()).SetProxyAuth("pu", "pp");
		r.SetUsername("user").SetPassword("secret").SetCookie("c", "cookie-secret").Post("a", "1");
		EXPECT_EQ(r.Execute(), "ok");
		trace = capture.Text();
	}
	for(const char *line : {"HTTP START\r\n", "Using proxy 127.0.0.1:", "HTTP StartConnect\r\n",
	                        "HTTP AfterConnect\r\n", "Starting status 7 'Receiving header', url: origin.invalid\r\n",
	                        "HTTP REQUEST origin.invalid:0\r\n", "HTTP request:\nPOST http://origin.invalid/raw/set HTTP/1.1\r\n",
	                        "\r\nCookie: <redacted>\r\nProxy-Authorization: <redacted>\r\nAuthorization: <redacted>\r\n",
	                        "HTTP request body:\na=1\r\n", "HTTP Header received: HTTP/1.1 200 OK\r\nSet-Cookie: <redacted>\r\n",
	                        "HTTP status code: 200\r\n", "HTTP Chunk header: 0x2 = 2\r\n", "HTTP Out 2\r\n",
	                        "HTTP Execute: Receiving header\r\n"})
		EXPECT_NE(trace.Find(line), -1) << line << "\n" << trace.Begin();
	// The word "secret" is also part of both cookie values, so one search covers the password, the
	// sent cookie and the received one. The other two are the credentials in base64.
	for(const char *secret : {"secret", "cHU6cHA=", "dXNlcjpzZWNyZXQ="})
		EXPECT_EQ(trace.Find(secret), -1) << secret;

	{
		TraceCapture capture(false, false, true);
		HttpRequest r(proxy.Url("/raw/set").c_str());
		r.Post("a", "1");
		r.Execute();
		HttpRequest failing(proxy.Url("/raw/missing").c_str()); // the peer closes at once
		// One retry gives a failure that is tried again and one that is final, so both error lines
		// appear.
		failing.SetMaxRetries(1);
		failing.Execute();
		trace = capture.Text();
	}
	std::string url = proxy.Url("/raw/set");
	// The 3 is the length of a=1. The reply has no Content-Type, so nothing follows "type:".
	for(std::string line : {"HTTP Request POST " + url + " data:application/x-www-form-urlencoded(3)\r\n",
	                        std::string("HTTP Reply: 200 OK size:2 type:\r\n"),
	                        "HTTP ERROR: " + ErrorPrefix(proxy.Port()) + "connection closed before the end of the header\r\n",
	                        "HTTP retry on error " + ErrorPrefix(proxy.Port())})
		EXPECT_NE(trace.Find(line.c_str()), -1) << line << "\n" << trace.Begin();
	// The short trace alone must not bring in the step lines of the main one.
	EXPECT_EQ(trace.Find("Starting status"), -1);
}

// The switches are registered settings of the INI file.
TEST(HttpCompose, TraceSwitchesComeFromTheIniFile) {
	String list = MakeIniTemplate();
	for(const char *entry : {"#Activates HTTP requests tracing\r\nHttpRequest_Trace=false\r\n",
	                         "#Activates HTTP requests body tracing\r\nHttpRequest_TraceBody=false\r\n",
	                         "#Activates HTTP requests short tracing\r\nHttpRequest_TraceShort=false\r\n"})
		EXPECT_NE(list.Find(entry), -1) << entry;
	TempFolder dir;
	// The body switch is left out of the file, so it is expected to keep its default.
	ASSERT_TRUE(SaveFile(dir("http.ini"), "HttpRequest_TraceShort = true\r\nHttpRequest_Trace = no\r\n"));
	SetIniFile(dir("http.ini"));
	EXPECT_TRUE(HttpTraceShort());
	EXPECT_FALSE(HttpTraceMain());
	EXPECT_FALSE(HttpTraceBody());
	// Dropping the file brings the default back, so the setting doesn't leak into later tests.
	SetIniFile("");
	EXPECT_FALSE(HttpTraceShort());
}
