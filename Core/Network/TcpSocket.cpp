// TcpSocket: the socket library start, the socket's state, opening, connecting, closing
// and the recording of errors.
#include "NetworkInternal.h"

namespace Qel {

TcpSocket::SSL *(*SslFactoryHook)(TcpSocket& socket);

void InitSocketLibrary() {
	static bool      done;
	static LazyMutex lock;
	if(__atomic_load_n(&done, __ATOMIC_ACQUIRE))
		return;
	Mutex::Lock __(lock);
	if(!done) {
		WSADATA data;
		WSAStartup(0x0202, &data); // never cleaned up: sockets may live until the process ends
		__atomic_store_n(&done, true, __ATOMIC_RELEASE);
	}
}

String NumberText(int64 n) {
	char b[24];
	char *p = b + sizeof(b);
	uint64 u = n < 0 ? 0u - (uint64)n : (uint64)n;
	do
		*--p = char('0' + u % 10);
	while(u /= 10);
	if(n < 0)
		*--p = '-';
	return String(p, b + sizeof(b));
}

TcpSocket::TcpSocket() {}

TcpSocket::~TcpSocket() { Close(); }

void TcpSocket::ClearState() {
	is_eof = is_error = is_timeout = is_abort = false;
	socket = -1;
	watched = 0;
	ipv6 = false;
	ptr = end = buffer;
	mode = UNCONNECTED;
	ssl.Clear();
	sslinfo.Clear();
	cert.Clear();
	pkey.Clear();
	connect_start = ssl_start = last_use = NO_TIME;
}

void TcpSocket::Reset() {
	ClearError();
	if(socket != -1)
		Close();
	ClearState();
}

void TcpSocket::ClearError() {
	is_error = false;
	errorcode = 0;
	errordesc.Clear();
}

void TcpSocket::StartGlobalTimeout(int ms) {
	start_time = TickNow();
	global_timeout = ms;
}

bool TcpSocket::IsGlobalTimeout() {
	if(global_timeout == NO_TIME || GetElapsedTicks(start_time) <= global_timeout)
		return false;
	SetError("wait", -1000000, "Timeout");
	return true;
}

void TcpSocket::SetCertificate(const String& cert_, const String& pkey_, bool asn1_) {
	cert = cert_;
	pkey = pkey_;
	asn1 = asn1_;
}

bool TcpSocket::IsEof() const {
	return (is_eof && ptr == end) || is_abort || socket == -1 || is_error;
}

bool TcpSocket::HasPendingInput() const { return ptr < end || (!ssl.IsEmpty() && ssl->HasPending()); }

int TcpSocket::GetWaitLimit() const {
	int left = INT_MAX;
	auto until = [&](int start, int ms) { left = std::min(left, std::max(ms - GetElapsedTicks(start), 0)); };
	if(global_timeout != NO_TIME)
		until(start_time, global_timeout + 1); // passed once the elapsed time exceeds it
	// The grace ends once: a socket last used during it is due at its end, so that the next
	// step sees a "not connected" become an error; after that step it is no deadline.
	if(connect_start != NO_TIME && socket != -1 &&
	   (last_use == NO_TIME || (int)((dword)last_use - (dword)connect_start) < CONNECT_GRACE))
		until(connect_start, CONNECT_GRACE);
	if(!ssl.IsEmpty() && mode != SSL_CONNECTED && ssl_start != NO_TIME)
		until(ssl_start, SSL_HANDSHAKE_LIMIT);
	return left;
}

bool TcpSocket::Open(int family, int type, int protocol) {
	InitSocketLibrary();
	Close();
	ClearError();
	SOCKET s = ::socket(family, type, protocol);
	if(s == INVALID_SOCKET) {
		SetSockError("open");
		return false;
	}
	socket = (int)s;
	return SetNonBlocking();
}

bool TcpSocket::WatchWith(SocketWatch& watch, dword events) {
	events &= WAIT_READ | WAIT_WRITE;
	if(!events)
		events = WAIT_READ; // a close, at least
	if(watched == events || socket == -1)
		return false;
	watched = watch.Watch(socket, events) ? events : 0;
	return watched;
}

bool TcpSocket::SetNonBlocking() {
	connect_start = TickNow();
	u_long on = 1;
	if(ioctlsocket(socket, FIONBIO, &on) != 0) {
		SetSockError("ioctlsocket(FIO[N]BIO)");
		return false;
	}
	return true;
}

bool TcpSocket::ConnectList(const addrinfo *list) {
	if(!list) {
		SetError("connect", -1, "not found");
		return false;
	}
	String message;
	for(int pass = 0; pass < 2; pass++)
		for(const addrinfo *a = list; a; a = a->ai_next) {
			if((a->ai_family == AF_INET) != (pass == 0))
				continue;
			if(!Open(a->ai_family, a->ai_socktype, a->ai_protocol))
				continue;
			if(connect(socket, a->ai_addr, (int)a->ai_addrlen) == 0 ||
			   WSAGetLastError() == WSAEWOULDBLOCK || WSAGetLastError() == WSAEINPROGRESS) {
				mode = CONNECTED;
				return true;
			}
			if(!message.IsEmpty())
				message.Cat('\n');
			message.Cat(SocketErrorText(WSAGetLastError()));
			Close();
		}
	SetError("connect", -1, message.IsEmpty() ? String("failed") : message);
	return false;
}

bool TcpSocket::Connect(HostResolver& resolver) {
	InitSocketLibrary();
	Close(); // ClearState forgets the handle: close it rather than leak it
	ClearState();
	// The list is the owner's once the lookup is done; only Release frees it.
	return ConnectList(resolver.GetResult());
}

bool TcpSocket::Connect(const char *host, int port) {
	Close();
	InitSocketLibrary();
	ClearState();
	HostResolver resolver;
	if(!resolver.Resolve(host, port)) {
		SetSockError(String("getaddrinfo(") + host + ") failed");
		return false;
	}
	ClearState();
	return ConnectList(resolver.GetResult());
}

bool TcpSocket::WaitConnected() {
	// A wait that failed leaves a connection that is not made yet (or failed): SO_ERROR
	// would still read 0.
	if(!Wait(WAIT_WRITE, GetEndTime()))
		return false;
	int error = 0;
	int len = sizeof(error);
	if(getsockopt(socket, SOL_SOCKET, SO_ERROR, (char *)&error, &len) != 0)
		return false;
	if(error == 0)
		return true;
	SetError("wait connect", -1, SocketErrorText(error));
	return false;
}

void TcpSocket::Close() {
	if(!ssl.IsEmpty())
		ssl->Close();
	else
		CloseRaw();
	socket = -1;
	ssl.Clear();
}

int TcpSocket::CloseRaw() {
	watched = 0;
	if(socket == -1)
		return -1;
	int r = closesocket(socket);
	if(r != 0 && !is_error)
		SetSockError("close");
	socket = -1;
	return r;
}

void TcpSocket::SetError(const String& context, int code, const String& text) {
	errorcode = code;
	errordesc.Clear();
	if(socket != -1)
		errordesc = "socket(" + NumberText(socket) + ") / ";
	errordesc.Cat(context);
	errordesc.Cat(": ");
	errordesc.Cat(text);
	is_error = true;
}

void TcpSocket::SetSockError(const String& context) {
	int code = WSAGetLastError();
	SetError(context, code, SocketErrorText(code));
}

void TcpSocket::SetSockError(const String& context, const String& text) {
	SetError(context, WSAGetLastError(), text);
}

} // namespace Qel
