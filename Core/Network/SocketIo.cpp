// TcpSocket: waiting with select, sending, receiving, line reading and the TLS start.
#include "NetworkInternal.h"

namespace Qel {

int TcpSocket::GetEndTime() const {
	int end = timeout == NO_TIME ? NO_END : TickAdd(TickNow(), timeout);
	if(global_timeout != NO_TIME) {
		int g = TickAdd(start_time, global_timeout);
		if(end == NO_END || (int)((dword)g - (dword)end) < 0)
			end = g;
	}
	// Right after a non-blocking connect Winsock may say "not connected": keep waiting
	// until 20 s after the socket was opened.
	if(WSAGetLastError() == WSAENOTCONN && IsConnectGrace())
		end = TickAdd(connect_start, CONNECT_GRACE);
	return end;
}

bool TcpSocket::IsConnectGrace() const {
	return connect_start != NO_TIME && GetElapsedTicks(connect_start) < CONNECT_GRACE;
}

bool TcpSocket::WouldBlock() const {
	int e = WSAGetLastError();
	return e == WSAEWOULDBLOCK || (e == WSAENOTCONN && IsConnectGrace());
}

bool TcpSocket::RawWait(dword flags, int endtime) {
	is_timeout = false;
	last_use = TickNow();
	if((flags & WAIT_READ) && ptr < end)
		return true;
	if(socket == -1)
		return false;
	for(;;) {
		if(is_error || is_abort)
			return false;
		int  slice;
		bool unlimited = false;
		if(WhenWait)
			slice = waitstep > 0 ? waitstep : 0;
		else if(endtime == NO_END) {
			slice = INT_MAX;
			unlimited = true;
		}
		else {
			int left = TicksUntil(endtime);
			slice = left > 0 ? left : 0;
		}
		fd_set rd, wr, ex;
		FD_ZERO(&rd);
		FD_ZERO(&wr);
		FD_ZERO(&ex);
		if(flags & WAIT_READ)
			FD_SET((SOCKET)socket, &rd);
		if(flags & WAIT_WRITE)
			FD_SET((SOCKET)socket, &wr);
		FD_SET((SOCKET)socket, &ex);
		timeval tv = {slice / 1000, slice % 1000 * 1000};
		int n = select(socket + 1, &rd, &wr, &ex, unlimited ? nullptr : &tv);
		if(n > 0) {
			connect_start = NO_TIME;
			return true;
		}
		if(n < 0 && WSAGetLastError() != WSAEINTR) {
			SetSockError("wait");
			return false;
		}
		if(global_timeout != NO_TIME && GetElapsedTicks(start_time) > global_timeout) {
			SetError("wait", -1000000, "Timeout");
			is_timeout = true;
			return false;
		}
		if(slice <= 0) {
			if(timeout == 0 && WhenWait)
				WhenWait();
			is_timeout = true;
			return false;
		}
		if(WhenWait)
			WhenWait();
		if(timeout == 0) {
			is_timeout = true;
			return false;
		}
	}
}

bool TcpSocket::Wait(dword flags, int endtime) {
	return ssl.IsEmpty() ? RawWait(flags, endtime) : ssl->Wait(flags, endtime);
}

int TcpSocket::RawSend(const void *data, int length) {
	int n = send(socket, (const char *)data, length, 0);
	if(n > 0) {
		connect_start = NO_TIME; // bytes went out: the connection stands
		return n;
	}
	if(n == 0) {
		SetSockError("send");
		return 0;
	}
	if(WouldBlock())
		return 0;
	SetSockError("send");
	return -1;
}

int TcpSocket::SendOnce(const void *data, int length) {
	last_use = TickNow();
	if(SslHandshake())
		return 0;
	return ssl.IsEmpty() ? RawSend(data, length) : ssl->Send(data, length);
}

int TcpSocket::Put(const void *data, int length) {
	if(data && length < 0)
		length = (int)strlen((const char *)data);
	if(!data || length < 1 || is_error || is_abort)
		return 0;
	done = 0;
	int endtime = GetEndTime();
	for(;;) {
		int n = SendOnce((const char *)data + done, length - done);
		if(is_error)
			return done;
		if(n > 0) {
			done += n;
			if(done >= length)
				return done;
		}
		else if(!Wait(WAIT_WRITE, endtime))
			return done;
	}
}

bool TcpSocket::PutAll(const void *data, int length) {
	if(data && length < 0)
		length = (int)strlen((const char *)data);
	if(Put(data, length) >= length)
		return true;
	if(!is_error)
		SetError("GePutAll", -1, "timeout");
	return false;
}

int TcpSocket::RawRecv(void *buffer, int length) {
	int n = recv(socket, (char *)buffer, length, 0);
	if(n == 0) {
		is_eof = true;
		return 0;
	}
	if(n > 0)
		return n;
	if(WouldBlock())
		return 0;
	SetSockError("recv");
	return -1;
}

int TcpSocket::RecvOnce(void *buffer, int length) {
	last_use = TickNow();
	if(SslHandshake())
		return 0;
	int n = ssl.IsEmpty() ? RawRecv(buffer, length) : ssl->Recv(buffer, length);
	received += std::max(n, 0);
	return n;
}

void TcpSocket::FillBuffer(int endtime) {
	ptr = end = buffer;
	// On a connection known to stand, a receive comes first, and only one that got nothing
	// is followed by a wait (none with time-out 0: the caller waits for the socket itself).
	// Before that the wait comes first: it sees a connect that failed.
	if(connect_start == NO_TIME && !is_eof) {
		int n = RecvOnce(buffer, sizeof(buffer));
		if(n > 0 || is_eof || is_error || timeout == 0) {
			end += std::max(n, 0);
			is_timeout = n <= 0 && !is_eof && !is_error;
			return;
		}
	}
	if(Wait(WAIT_READ, endtime)) {
		int n = RecvOnce(buffer, sizeof(buffer));
		if(n > 0)
			end += n;
	}
}

int TcpSocket::GetSlow() {
	if(ptr < end)
		return (byte)*ptr++;
	if(socket == -1 || is_error || is_abort || is_eof)
		return -1;
	FillBuffer(GetEndTime());
	return ptr < end ? (byte)*ptr++ : -1;
}

int TcpSocket::PeekSlow(int endtime) {
	if(ptr < end)
		return (byte)*ptr;
	if(socket == -1 || is_error || is_abort || is_eof)
		return -1;
	FillBuffer(endtime);
	return ptr < end ? (byte)*ptr : -1;
}

int TcpSocket::Get(void *data, int length) {
	if(socket == -1 || is_error || is_abort || (is_eof && ptr == end) || length <= 0)
		return 0;
	char *dst = (char *)data;
	int   buffered = int(end - ptr);
	if(buffered >= length) {
		memcpy(dst, ptr, length);
		ptr += length;
		return length;
	}
	memcpy(dst, ptr, buffered);
	ptr = end = buffer;
	done = buffered;
	int endtime = GetEndTime();
	// Once a wait or a send has seen the connection stand, receiving comes first and a wait
	// only follows a receive that got nothing: a select per piece would halve the throughput.
	// With timeout 0 it is one pass: a receive, or (before that) a wait and a receive.
	bool wait = connect_start != NO_TIME;
	is_timeout = false;
	for(;;) {
		if(done >= length || is_error || is_eof || is_abort || socket == -1)
			break;
		if(wait && !Wait(WAIT_READ, endtime))
			break;
		wait = true;
		// The rest of a small read comes through the buffer, with whatever follows it.
		int   left = length - done;
		bool  direct = left >= RECV_BUFFER;
		char *to = direct ? dst + done : buffer;
		int   n = RecvOnce(to, direct ? left : RECV_BUFFER); // nothing while TLS shakes hands
		if(n > 0) {
			if(!direct) {
				end = buffer + n;
				n = std::min(n, left);
				memcpy(dst + done, buffer, n);
				ptr = buffer + n;
			}
			done += n;
			wait = false;
		}
		if(timeout == 0) { // a receive that got nothing is not followed by a wait
			is_timeout = wait;
			break;
		}
	}
	return done;
}

String TcpSocket::Get(int length) {
	if(length <= 0)
		return String();
	StringBuffer b(length);
	int n = Get(b.Begin(), length);
	if(n == 0 && IsEof())
		return String::GetNullMarker();
	b.SetLength(n);
	return String(b);
}

bool TcpSocket::GetAll(void *data, int length) {
	if(Get(data, length) == length)
		return true;
	if(!is_error)
		SetError("GetAll", -1, "timeout");
	return false;
}

String TcpSocket::GetAll(int length) {
	if(length <= 0)
		return String();
	StringBuffer b(length);
	if(!GetAll(b.Begin(), length))
		return String::GetNullMarker();
	return String(b);
}

String TcpSocket::GetLine(int maxlen) {
	int    endtime = GetEndTime();
	String line;
	for(;;) {
		if((is_eof && ptr == end) || is_abort || socket == -1 || is_error)
			return String::GetNullMarker();
		int c;
		if(ptr < end)
			c = (byte)*ptr++;
		else {
			c = PeekSlow(endtime);
			if(c < 0) {
				if(is_error)
					return String::GetNullMarker();
				if(endtime == NO_END || TicksUntil(endtime) > 0)
					continue;
				SetError("GetLine", -1, "timeout");
				return String::GetNullMarker();
			}
			ptr++;
		}
		if(c == '\n')
			return line;
		if(line.GetLength() >= maxlen) {
			SetError("GetLine", -1, "maximal length exceeded");
			return String::GetNullMarker();
		}
		if(c != '\r')
			line.Cat(c);
	}
}

bool TcpSocket::StartSSL() {
	if(!SslFactoryHook) {
		SetError("StartSSL", -1, "Missing SSL support (Core/SSL)");
		return false;
	}
	if(socket == -1) {
		SetError("StartSSL", -1, "Socket is not open");
		return false;
	}
	if(mode != CONNECTED && mode != ACCEPTED) {
		SetError("StartSSL", -1, "Socket is not connected");
		return false;
	}
	ssl.Attach(SslFactoryHook(*this));
	if(!ssl->Start()) { // the TLS layer has recorded why
		ssl.Clear();
		return false;
	}
	ssl_start = TickNow();
	SslHandshake();
	return true;
}

int TcpSocket::SslHandshake() {
	if(ssl.IsEmpty() || (mode != CONNECTED && mode != ACCEPTED) || is_error)
		return 0;
	last_use = TickNow();
	int r = ssl->Handshake();
	if(r == 0) {
		// Records went both ways: the connection stands, and reads need no wait first.
		if(mode == SSL_CONNECTED)
			connect_start = NO_TIME;
		return 0;
	}
	if(GetElapsedTicks(ssl_start) >= SSL_HANDSHAKE_LIMIT) {
		SetError("ssl handshake", -999999, "Timeout");
		return 0;
	}
	if(global_timeout != NO_TIME && GetElapsedTicks(start_time) > global_timeout) {
		SetError("wait", -1000000, "Timeout");
		return 0;
	}
	if(timeout == 0) // the caller waits for the socket: no select and second try at once
		return r;
	Wait(r, GetEndTime());
	r = ssl->Handshake();
	if(mode == SSL_CONNECTED)
		connect_start = NO_TIME;
	return r;
}

} // namespace Qel
