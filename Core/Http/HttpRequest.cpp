// HttpRequest: construction and reuse, the phases and Step, the start of an attempt (lookup,
// connect, TLS), errors and retries, the end of an answer (cookies, 401 answers, redirects)
// and Execute.
#include <Core/Network/NetworkInternal.h>

namespace Qel {

static const char *const sPhaseNames[] = {
	"Initial state", "Start", "Resolving host name", "SSL proxy request", "SSL proxy response",
	"SSL handshake", "Sending request", "Receiving header", "Receiving content",
	"Receiving chunk header", "Receiving content chunk", "Receiving content chunk ending",
	"Receiving trailer", "Finished", "Failed"};

HttpRequest::HttpRequest() { InitDefaults(); }

HttpRequest::HttpRequest(const char *url) {
	InitDefaults();
	SetUrl(url);
}

void HttpRequest::InitDefaults() {
	port = proxy_port = ssl_proxy_port = 0;
	max_header_size = 1000000;
	max_content_size = 10000000;
	max_redirects = 10;
	max_retries = 3;
	request_timeout = 120000;
	chunk = 4096;
	no_basic_auth = has_url_var = keep_alive = all_content = false;
	ssl_on = gzip = has_content_length = chunked = false;
	std_headers = true;
	method = METHOD_GET;
	phase = BEGIN;
	waitevents = 0;
	retry_count = redirect_count = 0;
	content_length = 0;
	poststream = nullptr;
	postlen = INT64_NULL;
	WhenAuthenticate = [this] { return DigestAuthenticate(); };
}

void HttpRequest::New() {
	ClearError();
	error.Clear();
	ClearAbort();
	waitevents = 0;
	phase = BEGIN;
}

void HttpRequest::ClearRequest() {
	New();
	InitDefaults();
	for(String *s : {&host, &proxy_host, &proxy_username, &proxy_password, &ssl_proxy_host,
	                  &ssl_proxy_username, &ssl_proxy_password, &path, &custom_method, &accept,
	                  &agent, &contenttype, &username, &password, &authorization, &request_headers,
	                  &postdata, &multipart})
		s->Clear();
}

void HttpRequest::Clear() {
	Reset();
	ClearRequest();
	cookies.Clear();
}

const char *HttpRequest::GetPhaseName(int phase) {
	return phase >= BEGIN && phase <= FAILED ? sPhaseNames[phase] : "";
}

const char *HttpRequest::GetPhaseName() const { return GetPhaseName(phase); }

int HttpRequest::GetWaitLimit() const {
	if(phase == BEGIN || phase == START || phase == FINISHED || phase == FAILED)
		return 0;
	if(phase == DNS) { // a lookup that ended (or was answered at once) waits for its step
		int status = resolver.GetStatus();
		if(status == ResolverSlot::DONE || status == ResolverSlot::FAILED)
			return 0;
	}
	int left = TcpSocket::GetWaitLimit();
	if(!IsNull(request_timeout))
		left = std::min(left, std::max(request_timeout - GetElapsedTicks(start_ticks), 0));
	return left;
}

bool HttpRequest::TimedOut() const {
	return !IsNull(request_timeout) && GetElapsedTicks(start_ticks) >= request_timeout;
}

// The action of the current phase.
void HttpRequest::Act() {
	switch(phase) {
	case BEGIN:
		retry_count = redirect_count = 0;
		start_ticks = TickNow();
		StartGlobalTimeout(request_timeout);
		Start();
		break;
	case START:
		Start();
		break;
	case DNS:
		WaitLookup();
		break;
	// Each stage moves on only while it has not failed on the way.
	case SSLPROXYREQUEST:
		if(!SendData(false) && phase == SSLPROXYREQUEST)
			StartPhase(SSLPROXYRESPONSE);
		break;
	case SSLPROXYRESPONSE:
		if(!ReadHeader() && phase == SSLPROXYRESPONSE)
			CheckProxyReply();
		break;
	case SSLHANDSHAKE:
		StepHandshake();
		break;
	case REQUEST:
		if(!SendData(true) && phase == REQUEST)
			StartPhase(HEADER);
		break;
	case HEADER:
		if(!ReadHeader() && phase == HEADER)
			OnHeader();
		break;
	case BODY:
		if(!ReadBody() && phase == BODY)
			Finish();
		break;
	case CHUNK_HEADER:
		ReadChunkHeader();
		break;
	case CHUNK_BODY:
		if(!ReadBody() && phase == CHUNK_BODY)
			StartPhase(CHUNK_CRLF);
		break;
	case CHUNK_CRLF:
		ReadChunkEnd();
		break;
	case TRAILER:
		if(!ReadHeader() && phase == TRAILER) {
			ReadTrailer();
			Finish();
		}
		break;
	}
}

bool HttpRequest::Step() {
	if(phase == FINISHED || phase == FAILED) {
		WhenDo();
		return false;
	}
	// Tested before any wait inside the socket could see its own time-out, so that the
	// request reports it.
	if(phase > START && TimedOut())
		SetError("connection timed out");
	else {
		int first = phase;
		Act();
		// A connection made in this step is sent on at once: to a near server it stands
		// already, and the request then costs no pass of the caller's loop (else the send
		// waits like any other, one call later).
		if(phase == REQUEST && first <= DNS)
			Act();
		// What was already received is read in this step too, also what TLS holds (no
		// socket event would tell of it): a new phase of the answer costs no pass of the
		// caller's loop.
		for(;;) {
			int         before = phase;
			const char *at = ptr;
			int64       got = received;
			if(phase < HEADER || phase > TRAILER || !HasPendingInput())
				break;
			Act();
			if(phase == before && ptr == at && received == got)
				break;
		}
	}
	if(phase != FAILED) {
		if(is_error || !error.IsEmpty())
			phase = FAILED;
		else if(TimedOut())
			SetError("connection timed out");
		else if(is_abort)
			SetError("connection was aborted");
	}
	if(phase == FAILED && retry_count++ < max_retries) {
		if(HttpTraceMain() || HttpTraceShort())
			HttpTrace("HTTP retry on error " + GetErrorDesc());
		start_ticks = TickNow();
		StartGlobalTimeout(request_timeout);
		StartPhase(START);
	}
	WhenDo();
	return phase != FINISHED && phase != FAILED;
}

void HttpRequest::WaitLookup() {
	int t = GetTimeout(); // the socket's: how long this step may wait for the lookup
	if(t < 0 && !IsNull(t))
		return;
	for(int pass = 0; IsNull(t) || pass <= t; pass++) {
		if(!resolver.InProgress()) {
			StartConnect();
			return;
		}
		// A step that may not wait looks once: a pause would only delay the other requests.
		if(t == 0 || TimedOut())
			return;
		Sleep(1);
	}
}

// An IPv4 address in dotted form or an IPv6 one: getaddrinfo reads it without asking anyone.
static bool sIsNumericAddress(const String& host) {
	if(host.Find(':') >= 0)
		return true;
	int dots = 0, digits = 0;
	for(int c : host) {
		if(c == '.') {
			if(!digits)
				return false;
			dots++;
			digits = 0;
		}
		else if(c >= '0' && c <= '9' && ++digits <= 3)
			continue;
		else
			return false;
	}
	return dots == 3 && digits;
}

void HttpRequest::Start() {
	if(HttpTraceMain())
		HttpTrace("HTTP START");
	Close();
	ClearError();
	error.Clear();
	gzip = false;
	z.Reset();
	header.Clear();
	status_code = 0;
	protocol.Clear();
	reason_phrase.Clear();
	body.Clear();
	WhenStart();

	const String& proxy = ssl_on ? ssl_proxy_host : proxy_host;
	String target = host;
	int p = port;
	if(!proxy.IsEmpty()) {
		target = proxy;
		p = ssl_on ? ssl_proxy_port : proxy_port;
	}
	if(p == 0)
		p = ssl_on ? 443 : 80;
	if(HttpTraceMain())
		HttpTrace(String("Using ") + (proxy.IsEmpty() ? "" : "proxy ") + target + ":" +
		          NumberText(p));
	SetSslHostName(host); // the server's name, also through a proxy
	StartPhase(DNS);
	if(sIsNumericAddress(target)) { // nothing to look up: no lookup thread
		resolver.Resolve(target, p);
		StartConnect();
	}
	else if(IsNull(GetTimeout()) && request_timeout == INT_MAX) {
		if(!WhenWait)
			resolver.Resolve(target, p);
		else {
			resolver.Start(target, p);
			while(resolver.InProgress() && GetElapsedTicks(start_ticks) < request_timeout) {
				Sleep(GetWaitStep());
				WhenWait();
			}
		}
		StartConnect();
	}
	else
		resolver.Start(target, p);
}

void HttpRequest::StartConnect() {
	if(HttpTraceMain())
		HttpTrace("HTTP StartConnect");
	if(!Connect(resolver)) // the socket has recorded why; Step fails the attempt
		return;
	resolver.Release();
	if(ssl_on && !ssl_proxy_host.IsEmpty())
		StartProxyTunnel();
	else
		AfterConnect();
}

void HttpRequest::AfterConnect() {
	if(HttpTraceMain())
		HttpTrace("HTTP AfterConnect");
	if(!ssl_on)
		SendRequest();
	else if(StartSSL()) {
		StartPhase(SSLHANDSHAKE);
		// StartSSL took the first step. An owner that waits for the events of the phase must
		// wait for what the next step needs: a handshake that has ended already (a resumed
		// session whose server spoke at once) goes on to the request, as its server now waits
		// for it, and one whose connect is still being made waits to write.
		StepHandshake();
	}
}

// A step of the TLS handshake; once it has ended, the request.
void HttpRequest::StepHandshake() {
	waitevents = SslHandshake();
	if(waitevents == 0 && !is_error)
		SendRequest();
}

void HttpRequest::StartPhase(int p) {
	waitevents = WAIT_READ;
	phase = p;
	if(HttpTraceMain())
		HttpTrace("Starting status " + NumberText(p) + " '" + GetPhaseName(p) + "', url: " + host);
	data.Clear();
}

void HttpRequest::SetError(const char *text) {
	if(is_error || !error.IsEmpty()) // the first error of an attempt is the one reported
		return;
	error = FormatTwo(TranslateText("%s:%d: "), host, ServerPort()) + text;
	if(HttpTraceMain() || HttpTraceShort())
		HttpTrace("HTTP ERROR: " + error);
	Close();
	phase = FAILED;
}

// Host names compare without regard to letter case.
static bool sSameHost(const String& a, const String& b) {
	return a.GetLength() == b.GetLength() && CompareBytesNoCase(a, b, a.GetLength()) == 0;
}

void HttpRequest::Finish() {
	if(gzip) {
		z.End();
		if(z.IsError()) {
			SetError("gzip format error (finish)");
			return;
		}
	}
	StoreReplyCookies();
	if(status_code == 401 && redirect_count++ < max_redirects && WhenAuthenticate &&
	    WhenAuthenticate()) {
		if(keep_alive)
			SendRequest();
		else
			Start();
		return;
	}
	Close();
	if(status_code >= 300 && status_code < 400) {
		String url = GetRedirectUrl();
		method = METHOD_GET; // the repeated request carries no body
		custom_method.Clear();
		if(!url.IsEmpty() && redirect_count++ < max_redirects) {
			if(HttpTraceMain())
				HttpTrace("--- HTTP redirect " + url);
			String oldHost = host;
			int oldPort = ServerPort();
			bool oldSsl = ssl_on;
			SetUrl(url);
			// Credentials belong to the server they were given for.
			if(ssl_on != oldSsl || ServerPort() != oldPort || !sSameHost(host, oldHost)) {
				username.Clear();
				password.Clear();
				authorization.Clear();
			}
			Start();
			retry_count = 0;
			return;
		}
	}
	phase = FINISHED;
}

String HttpRequest::Execute() {
	New();
	while(Step())
		if(HttpTraceMain())
			HttpTrace(String("HTTP Execute: ") + GetPhaseName());
	if(!HttpTraceMain() && HttpTraceShort())
		HttpTrace("HTTP Reply: " + NumberText(status_code) + " " + reason_phrase +
		          " size:" + NumberText(body.GetLength()) + " type:" + header["content-type"]);
	return IsSuccess() ? body : String::GetNullMarker();
}

// RFC 3986 section 5.2.4: the path without its "." and ".." segments.
static String sRemoveDotSegments(const String& path) {
	String in = path, out;
	while(!in.IsEmpty()) {
		if(in.StartsWith("../"))
			in = in.Mid(3);
		else if(in.StartsWith("./"))
			in = in.Mid(2);
		else if(in.StartsWith("/./"))
			in = in.Mid(2);
		else if(in == "/.")
			in = "/";
		else if(in.StartsWith("/../") || in == "/..") {
			in = in.GetLength() == 3 ? String("/") : in.Mid(3);
			int slash = out.ReverseFind('/');
			out.Trim(slash < 0 ? 0 : slash);
		}
		else if(in == "." || in == "..")
			in.Clear();
		else {
			int next = in.Find('/', in[0] == '/' ? 1 : 0);
			if(next < 0)
				next = in.GetLength();
			out.Cat(in.Begin(), next);
			in = in.Mid(next);
		}
	}
	return out;
}

static bool sIsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The length of a scheme and its ':' at the start of s, or 0.
static int sSchemeLength(const String& s) {
	if(!sIsLetter(s[0]))
		return 0;
	for(int i = 1; i < s.GetLength(); i++) {
		int c = s[i];
		if(c == ':')
			return i + 1;
		if(!sIsLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
			return 0;
	}
	return 0;
}

// The "location" of the answer resolved against the request's URL (RFC 3986 section 5.2);
// empty without one, or for a scheme other than http and https.
String HttpRequest::GetRedirectUrl() const {
	String ref = TrimLeft(header["location"]);
	int hash = ref.Find('#');
	if(hash >= 0)
		ref.Trim(hash);
	if(ref.IsEmpty())
		return String();
	String scheme = ssl_on ? "https:" : "http:";
	int n = sSchemeLength(ref);
	if(n) {
		scheme = ref.Mid(0, n);
		if(n == 5 && CompareBytesNoCase(scheme, "http:", 5) == 0)
			scheme = "http:";
		else if(n == 6 && CompareBytesNoCase(scheme, "https:", 6) == 0)
			scheme = "https:";
		else
			return String();
		ref = ref.Mid(n);
		if(!ref.StartsWith("//"))
			return String();
	}
	String authority, refPath, query;
	bool hasQuery = false;
	if(ref.StartsWith("//")) {
		int end = 2;
		while(end < ref.GetLength() && ref[end] != '/' && ref[end] != '?')
			end++;
		authority = ref.Mid(0, end);
		ref = ref.Mid(end);
	}
	int q = ref.Find('?');
	if(q >= 0) {
		query = ref.Mid(q);
		hasQuery = true;
		ref.Trim(q);
	}
	refPath = ref;
	String target;
	if(!authority.IsEmpty() || n)
		target = sRemoveDotSegments(refPath); // an absolute reference brings its own path
	else {
		authority = "//" + host + (port ? ":" + NumberText(port) : String());
		int bq = path.Find('?');
		String basePath = bq >= 0 ? path.Mid(0, bq) : path;
		if(refPath.IsEmpty()) {
			target = basePath;
			if(!hasQuery && bq >= 0)
				query = path.Mid(bq);
		}
		else if(refPath[0] == '/')
			target = sRemoveDotSegments(refPath);
		else {
			int slash = basePath.ReverseFind('/');
			target = sRemoveDotSegments((slash >= 0 ? basePath.Mid(0, slash + 1) : String("/")) +
			                            refPath);
		}
	}
	if(target.IsEmpty() && !authority.IsEmpty())
		target = "/";
	return scheme + authority + target + query;
}

} // namespace Qel
