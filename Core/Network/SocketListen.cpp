// TcpSocket: listening, accepting, attaching a handle, and the socket options.
#include "NetworkInternal.h"

namespace Qel {

// Drops any earlier socket, then opens, binds and listens in that order; a step that fails ends it
// with false. The address is raw bytes in network order, 16 for IPv6 and 4 for IPv4, and null
// listens on all interfaces.
bool TcpSocket::Listen(int port, int listen_count, bool ipv6_, bool reuse, const void *address) {
	Close();
	InitSocketLibrary();
	ClearState();
	ipv6 = ipv6_;
	if(!Open(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0))
		return false;
	sockaddr_in6 a6 = {};
	sockaddr_in  a4 = {};
	sockaddr    *a;
	int          alen;
	if(ipv6) {
		a6.sin6_family = AF_INET6;
		a6.sin6_port = htons((u_short)port);
		if(address)
			memcpy(&a6.sin6_addr, address, 16);
		a = (sockaddr *)&a6;
		alen = sizeof(a6);
	}
	else {
		a4.sin_family = AF_INET;
		a4.sin_port = htons((u_short)port);
		if(address)
			memcpy(&a4.sin_addr, address, 4);
		else
			a4.sin_addr.s_addr = htonl(INADDR_ANY);
		a = (sockaddr *)&a4;
		alen = sizeof(a4);
	}
	// Has to be set before bind, which is where the option is consulted.
	if(reuse) {
		int on = 1;
		setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, (const char *)&on, sizeof(on));
	}
	if(bind(socket, a, alen) != 0) {
		SetSockError("bind(port=" + NumberText(port) + ")");
		return false;
	}
	if(listen(socket, listen_count) != 0) {
		SetSockError("listen(port=" + NumberText(port) + ", count=" + NumberText(listen_count) + ")");
		return false;
	}
	return true;
}

// The lookup must have ended before this call: a null result, running or failed, skips the loop
// and is reported as "not found".
bool TcpSocket::Listen(HostResolver& resolver, int port, int listen_count, bool ipv6_, bool reuse) {
	// The first address of the family asked for: the bytes of another family do not fit.
	for(const addrinfo *a = resolver.GetResult(); a; a = a->ai_next) {
		if(ipv6_ && a->ai_family == AF_INET6)
			return Listen(port, listen_count, true, reuse, &((sockaddr_in6 *)a->ai_addr)->sin6_addr);
		if(!ipv6_ && a->ai_family == AF_INET)
			return Listen(port, listen_count, false, reuse, &((sockaddr_in *)a->ai_addr)->sin_addr);
	}
	Close();
	ClearState();
	SetError("bind(port=" + NumberText(port) + ")", -1, "not found");
	return false;
}

// The end time is taken once from this socket's time-outs, so repeated waits do not extend it.
bool TcpSocket::Accept(TcpSocket& listener) {
	Close();
	InitSocketLibrary();
	ClearState();
	int endtime = GetEndTime();
	for(;;) {
		// The listener's wait also consults its own timeout, where 0 means a single pass, so it
		// borrows this socket's value and gets its own back before either return.
		int saved = listener.timeout;
		listener.timeout = timeout;
		bool ready = listener.Wait(WAIT_READ, endtime);
		listener.timeout = saved;
		if(!ready)
			return false;
		SOCKET s = accept(listener.socket, nullptr, nullptr);
		if(s != INVALID_SOCKET) {
			socket = (int)s;
			watched = 0;
			mode = ACCEPTED;
			return SetNonBlocking();
		}
		// The pending connection may be gone by the time of accept; that only leads to another
		// wait.
		int e = WSAGetLastError();
		if(e != WSAEWOULDBLOCK && e != WSAEINTR) {
			SetSockError("accept");
			return false;
		}
	}
}

void TcpSocket::Attach(int handle) {
	Close();
	socket = handle;
	watched = 0;
}

void TcpSocket::ShutdownWrite() {
	if(shutdown(socket, SD_SEND) != 0)
		SetSockError("shutdown(SD_SEND)");
}

void TcpSocket::SetNoDelay() {
	int on = 1;
	if(setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, (const char *)&on, sizeof(on)) != 0)
		SetSockError("setsockopt(TCP_NODELAY)");
}

void TcpSocket::SetLinger(int ms) {
	linger l;
	l.l_onoff = ms != NO_TIME;
	// Winsock takes whole seconds, so round up: 1500 ms gives 2499 / 1000 = 2, and 1 ms gives 1
	// rather than 0, which would reset the connection on close.
	l.l_linger = ms == NO_TIME ? 0 : (u_short)((ms + 999) / 1000);
	if(setsockopt(socket, SOL_SOCKET, SO_LINGER, (const char *)&l, sizeof(l)) != 0)
		SetSockError("setsockopt(SO_LINGER)");
}

String TcpSocket::PeerAddress() const {
	if(socket == -1)
		return String();
	sockaddr_in a;
	int         len = sizeof(a);
	// An IPv6 peer does not fit sockaddr_in, so its address comes back empty.
	if(getpeername(socket, (sockaddr *)&a, &len) != 0 || len > (int)sizeof(a))
		return String();
	return inet_ntoa(a.sin_addr);
}

String TcpSocket::LocalHostName() {
	InitSocketLibrary();
	char name[256];
	// Leaves an empty name if gethostname fails.
	name[0] = 0;
	gethostname(name, sizeof(name));
	name[sizeof(name) - 1] = 0;
	return name;
}

} // namespace Qel
