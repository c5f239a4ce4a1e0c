// HttpRequest: the HTTP/1.1 client. A TcpSocket driven through a non-blocking state machine,
// one Step at a time or to its end by Execute: host-name lookup, connect, an optional proxy
// tunnel, TLS, sending, reading the header and a plain, chunked or gzip body, redirects,
// 401 answers and retries. One object serves request after request.
#pragma once

namespace Qel {

class HttpRequest : public TcpSocket {
public:
	enum Method {
		METHOD_GET, METHOD_POST, METHOD_HEAD, METHOD_PUT, METHOD_DELETE, METHOD_TRACE,
		METHOD_OPTIONS, METHOD_CONNECT, METHOD_PATCH
	};
	enum Phase {
		BEGIN, START, DNS, SSLPROXYREQUEST, SSLPROXYRESPONSE, SSLHANDSHAKE, REQUEST, HEADER,
		BODY, CHUNK_HEADER, CHUNK_BODY, CHUNK_CRLF, TRAILER, FINISHED, FAILED
	};

	HttpRequest();
	explicit HttpRequest(const char *url);

	void InitDefaults(); // the settings that are not texts, the phase and the counters
	void New();          // another request with the same settings
	void ClearRequest(); // New, InitDefaults and every text setting emptied
	void Clear();        // the socket reset, ClearRequest and the cookies forgotten

	// What to request. The URL's scheme ("https" selects TLS), host, port and path with its
	// query; blanks and control bytes in it are %-escaped, the fragment is dropped.
	HttpRequest& SetUrl(const char *url);
	HttpRequest& SetMethod(int method, const char *custom = nullptr);
	// Appends id=value to the query, %-escaped.
	HttpRequest& UrlVar(const char *id, const String& value);

	// The body: form fields, multipart parts, or a stream that must outlive the request.
	HttpRequest& Post(const char *id, const String& value);
	HttpRequest& PostStream(Stream& stream, int64 length = INT64_NULL);
	HttpRequest& Part(const char *id, const String& data, const char *type = nullptr,
	                  const char *filename = nullptr);

	// Header fields. AddHeader appends "name: value"; the texts are the caller's and go out
	// as they are.
	HttpRequest& AddHeader(const char *name, const String& value);
	HttpRequest& SetUserAgent(const String& text)     { agent = text; return *this; }
	HttpRequest& SetAccept(const String& text)        { accept = text; return *this; }
	HttpRequest& SetContentType(const String& text)   { contenttype = text; return *this; }
	HttpRequest& SetStdHeaders(bool b = true)         { std_headers = b; return *this; }
	HttpRequest& SetKeepAlive(bool b = true)          { keep_alive = b; return *this; }

	// Credentials: basic authorization goes with every request that has them (unless
	// no_basic_auth), a digest answers a 401. A redirect to another scheme, host or port
	// drops them and a set authorization.
	HttpRequest& SetUsername(const String& user)      { username = user; return *this; }
	HttpRequest& SetPassword(const String& pass)      { password = pass; return *this; }
	HttpRequest& SetNoBasicAuth(bool b = true)        { no_basic_auth = b; return *this; }
	HttpRequest& SetAuthorization(const String& text) { authorization = text; return *this; }
	HttpRequest& SetDigest(const String& text)        { authorization = "Digest " + text; return *this; }

	// An HTTP proxy for plain requests, a tunnelling (CONNECT) proxy for TLS ones: "host",
	// "host:port" (80 and 8080 by default).
	HttpRequest& SetProxy(const char *text);
	HttpRequest& SetSslProxy(const char *text);
	HttpRequest& SetProxyAuth(const String& user, const String& pass);
	HttpRequest& SetSslProxyAuth(const String& user, const String& pass);

	// Cookies: stored by id, domain and path; sent where domain and path match, those set
	// as Secure only over TLS.
	HttpRequest& SetCookie(const HttpCookie& cookie);
	HttpRequest& SetCookie(const String& id, const String& value, const String& domain = String(),
	                       const String& path = String());
	void         CopyCookies(const HttpRequest& other);
	void         StoreReplyCookies();
	const HashMap<String, HttpCookie>& GetCookies() const { return cookies; }

	// Limits. The request time-out counts from the start of each attempt; the socket's own
	// time-out (TcpSocket::SetTimeout) is that of each socket operation.
	HttpRequest& SetRequestTimeout(int ms)            { request_timeout = ms; return *this; }
	HttpRequest& SetMaxHeaderSize(int n)              { max_header_size = n; return *this; }
	HttpRequest& SetMaxContentSize(int n)             { max_content_size = n; return *this; }
	HttpRequest& SetMaxRedirects(int n)               { max_redirects = n; return *this; }
	HttpRequest& SetMaxRetries(int n)                 { max_retries = n; return *this; }
	HttpRequest& SetChunkSize(int n)                  { chunk = n; return *this; }
	HttpRequest& SetAllContent(bool b = true)         { all_content = b; return *this; }
	int          GetRequestTimeout() const            { return request_timeout; }

	// Running. Step returns true while the request is in progress; Execute runs it to its
	// end and returns the body of a 2xx answer, else the null String.
	bool   Step();
	String Execute();

	// What a caller polls.
	int         GetPhase() const                      { return phase; }
	const char *GetPhaseName() const;
	static const char *GetPhaseName(int phase);
	int         GetWaitEvents() const                 { return waitevents; }
	// How long the request may wait for its socket (or its lookup) before a Step is due
	// anyway for one of its time-outs, in ms; 0 when a Step is due now (also to start or
	// to begin a retry), INT_MAX without any limit.
	int         GetWaitLimit() const;
	bool        IsError() const                       { return is_error || !error.IsEmpty(); }
	// The socket's description when it failed, else the request's own text.
	String      GetErrorDesc() const                  { return is_error ? errordesc : error; }
	String      GetErrorText() const                  { return GetErrorDesc(); }
	bool        IsSuccess() const { return phase == FINISHED && status_code >= 200 && status_code < 300; }
	int         GetStatusCode() const                 { return status_code; }
	const String& GetReasonPhrase() const             { return reason_phrase; }
	const String& GetProtocol() const                 { return protocol; }
	const String& GetContent() const                  { return body; }
	const String& GetBody() const                     { return GetContent(); }
	const HttpHeaderInfo& GetHttpHeader() const       { return header; }
	String      operator[](const char *field) const   { return header[field]; }
	bool        HasContentLength() const              { return header.HasContentLength(); }
	int64       GetContentLength() const              { return header.GetContentLength(); }
	const String& GetHost() const                     { return host; }
	int         GetPort() const                       { return port; }
	const String& GetPath() const                     { return path; }
	bool        IsSsl() const                         { return ssl_on; }
	int         GetRetryCount() const                 { return retry_count; }
	int         GetRedirectCount() const              { return redirect_count; }

	// The digest parameters answering a "Digest ..." challenge, empty when the challenge
	// asks for nothing this client can give (only qop="auth-int").
	String CalculateDigest(const String& challenge) const;
	bool   DigestAuthenticate(); // the default WhenAuthenticate

	// The process-wide tracing switches: requests and answer headers, request bodies, and
	// one line per request and answer (with errors and retries).
	static void SetTrace(bool b); // the first two
	static void SetTraceMain(bool b);
	static void SetTraceBody(bool b);
	static void SetTraceShort(bool b);

	Function<void (const void *, int)> WhenContent; // takes a 2xx body (or all, all_content)
	Function<void ()>                  WhenStart;   // at every start and restart
	Function<void ()>                  WhenDo;      // at the end of every Step
	Function<bool ()>                  WhenAuthenticate; // answers a 401; true: ask again

protected:
	// The steps of the state machine.
	void   Act();
	void   Start();
	void   StartPhase(int p);
	void   SetError(const char *text);
	void   SetError(const String& text) { SetError(text.Begin()); }
	void   StartConnect();
	void   AfterConnect();
	void   StepHandshake();
	void   Finish();
	String GetRedirectUrl() const;
	void   WaitLookup();
	bool   TimedOut() const;
	// Composing and sending.
	void   SendRequest();
	bool   SendData(bool request);
	void   StartProxyTunnel();
	void   CheckProxyReply();
	String RequestTarget() const;
	String ChooseCookies() const;
	void   StoreCookies(const HttpHeaderInfo& from, const String& sender);
	// Reading the answer.
	bool   ReadHeader();
	void   OnHeader();
	bool   ReadBody();
	void   ReadChunkHeader();
	void   ReadChunkEnd();
	void   ReadTrailer();
	void   Out(const void *data, int length);
	bool   Truncated(const char *what);
	int    ServerPort() const { return port ? port : ssl_on ? 443 : 80; }

	int            phase = BEGIN;
	int            waitevents = 0;
	String         data; // the text being sent or the header, chunk line or tunnel answer read
	int64          count = 0; // bytes sent so far; remaining body bytes while receiving
	HttpHeaderInfo header;
	String         error;
	String         body;
	int64          content_length = 0;
	bool           has_content_length = false;
	bool           chunked = false;

	int            max_header_size = 1000000;
	int            max_content_size = 10000000;
	int            max_redirects = 10;
	int            max_retries = 3;
	int            request_timeout = 120000; // of one attempt

	String         host;
	int            port = 0; // 0: 443 with TLS, else 80
	String         proxy_host;
	int            proxy_port = 0;
	String         proxy_username;
	String         proxy_password;
	String         ssl_proxy_host;
	int            ssl_proxy_port = 0;
	String         ssl_proxy_username;
	String         ssl_proxy_password;
	String         path; // with the query, without the fragment
	bool           ssl_on = false;
	int            method = METHOD_GET;
	String         custom_method;
	String         accept;
	String         agent;
	bool           no_basic_auth = false;
	bool           std_headers = true;
	bool           has_url_var = false;
	bool           keep_alive = false;
	bool           all_content = false;
	String         contenttype;
	String         username;
	String         password;
	String         authorization;
	String         request_headers;
	String         postdata;
	String         multipart; // the boundary of a multipart body
	HashMap<String, HttpCookie> cookies; // by "id?domain?path"

	String         protocol;
	int            status_code = 0;
	String         reason_phrase;

	int            start_ticks = 0; // when the current attempt started
	int            retry_count = 0;
	int            redirect_count = 0;
	int            chunk = 4096;
	HostResolver   resolver;
	bool           gzip = false;
	Zlib           z;
	Stream        *poststream = nullptr;
	int64          postlen = INT64_NULL;
	int64          poststart = 0; // where the body begins in poststream
	String         postpending; // taken from poststream but not sent yet
	int            postpending_sent = 0;
	String         chunk_crlf;
};

} // namespace Qel
