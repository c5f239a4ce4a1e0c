// TcpSocket: the framework's non-blocking stream socket over Winsock. It waits with select
// itself (per-operation, global and callback-sliced time-outs), keeps a receive buffer for
// byte, line and small reads, records a sticky error with its description, and starts TLS
// through a factory that the TLS package installs.
#pragma once

struct addrinfo;

namespace Qel {

class HostResolver;
class SocketWatch;

// WSAStartup, once per process; every operation that makes a socket or resolves calls it.
void InitSocketLibrary();
// The text of a Winsock or resolver error code; "Unknown error code." for any other.
const char *SocketErrorText(int code);

class TcpSocket : NoCopy {
public:
	class SSL;     // TLS over the socket's handle
	struct SSLImp; // the TLS package's SSL
	struct SslInfo;

	enum { WAIT_READ = 1, WAIT_WRITE = 2 };
	// mode: what the handle is.
	enum { UNCONNECTED, CONNECTED, ACCEPTED, SSL_CONNECTED };

	TcpSocket();
	~TcpSocket();

	void ClearState(); // keeps the error code and text, the host name, time-outs, callback
	void Reset();      // clears the error, closes, then ClearState

	// Time-outs in ms: INT_MIN (the integer Null) waits without limit, 0 never waits.
	void SetTimeout(int ms)            { timeout = ms; }
	int  GetTimeout() const            { return timeout; }
	void SetWaitStep(int ms)           { waitstep = ms; }
	int  GetWaitStep() const           { return waitstep; }
	void StartGlobalTimeout(int ms);
	bool IsGlobalTimeout(); // records the time-out when it has passed
	// Every operation stops at its next check and acts as at the end of data.
	void Abort()                       { is_abort = true; }
	void ClearAbort()                  { is_abort = false; }
	// How long the socket may wait for an event before one of its limits (the global
	// time-out, the TLS handshake's, the grace of a connect) ends, in ms; INT_MAX for none.
	int  GetWaitLimit() const;

	// Signals the watch's event from now on when the socket becomes ready for what events
	// holds (WAIT_READ, WAIT_WRITE), as SocketWatch::Watch; asks Winsock only for a socket
	// opened since or other events. True when it asked (and Winsock agreed).
	bool WatchWith(SocketWatch& watch, dword events);

	// For the next StartSSL: the certificate (DER with asn1, else its Base64 text), the
	// PEM key, and the server name to send and, as a client, to check.
	void SetCertificate(const String& cert, const String& pkey, bool asn1 = false);
	void SetSslHostName(const String& host) { sni = host; }

	int            GetSocket() const   { return socket; } // -1 without one
	bool           IsOpen() const      { return socket != -1; }
	int            GetMode() const     { return mode; }
	bool           IsEof() const;
	// Bytes received and not read yet: in the buffer, or held by TLS (whole or partial
	// records), which no socket event tells of.
	bool           HasPendingInput() const;
	bool           IsSocketError() const { return is_error; }
	int            GetErrorCode() const  { return errorcode; }
	const String&  GetErrorDesc() const  { return errordesc; }
	void           ClearError();
	bool           IsTimeout() const   { return is_timeout; }
	bool           IsAbort() const     { return is_abort; }
	bool           IsIpv6() const      { return ipv6; }
	const SslInfo *GetSslInfo() const  { return sslinfo.IsEmpty() ? nullptr : &*sslinfo; }

	// Opening, connecting and closing. A connect returns while the connection is still
	// being made: the first wait for writability completes it.
	bool Open(int family, int type, int protocol);
	bool SetNonBlocking();
	bool ConnectList(const addrinfo *list); // IPv4 entries first
	bool Connect(HostResolver& resolver);
	bool Connect(const char *host, int port); // resolves in the calling thread
	bool WaitConnected();
	void Close();
	int  CloseRaw();

	// Listening and accepting. address: 4 or 16 bytes in network order, null for any.
	bool   Listen(int port, int listen_count = 5, bool ipv6 = false, bool reuse = true,
	              const void *address = nullptr);
	bool   Listen(HostResolver& resolver, int port, int listen_count = 5, bool ipv6 = false,
	              bool reuse = true);
	bool   Accept(TcpSocket& listener);
	void   Attach(int handle);
	void   ShutdownWrite();
	void   SetNoDelay();
	void   SetLinger(int ms); // INT_MIN switches lingering off
	String PeerAddress() const;
	static String LocalHostName();

	// Waiting: flags WAIT_READ and WAIT_WRITE; end is a tick count, INT_MAX for none.
	int  GetEndTime() const;
	bool RawWait(dword flags, int end);
	bool Wait(dword flags, int end);
	bool Wait(dword flags)             { return Wait(flags, GetEndTime()); }
	bool WouldBlock() const;

	// Sending: the bytes sent; a negative length with data is the zero-terminated length.
	int  RawSend(const void *data, int length);
	int  SendOnce(const void *data, int length);
	int  Put(const void *data, int length);
	int  Put(const String& s)          { return Put(s.Begin(), s.GetLength()); }
	bool PutAll(const void *data, int length);
	bool PutAll(const String& s)       { return PutAll(s.Begin(), s.GetLength()); }

	// Receiving. Get() and Peek() take from the buffer and refill it only when it is empty;
	// they give -1 when no byte comes. A Get of fewer bytes than the buffer holds refills it
	// too; a larger one receives straight into the destination.
	int    RawRecv(void *buffer, int length);
	int    RecvOnce(void *buffer, int length);
	int    Get()                       { return ptr < end ? (byte)*ptr++ : GetSlow(); }
	int    Peek()                      { return ptr < end ? (byte)*ptr : PeekSlow(GetEndTime()); }
	int    GetSlow();
	int    PeekSlow(int endtime);
	int    Get(void *buffer, int length);
	String Get(int length); // the null String when nothing came and nothing more will
	bool   GetAll(void *buffer, int length);
	String GetAll(int length); // the null String unless exactly length bytes came
	String GetLine(int maxlen = 65536); // without CRs and the LF; the null String on failure

	// TLS. SslHandshake gives 0 once no handshake runs, else what its next step waits for.
	bool StartSSL();
	int  SslHandshake();

	// Errors: "socket(N) / " while a handle is open, then "context: text".
	void SetError(const String& context, int code, const String& text);
	void SetSockError(const String& context);
	void SetSockError(const String& context, const String& text);

	Function<void ()> WhenWait; // once per wait slice

protected:
	int          socket = -1;
	int          mode = UNCONNECTED;
	// One receive takes in what a connection usually holds at once (a whole answer of a
	// few KB, a TLS record), however little of it the owner reads per step.
	enum { RECV_BUFFER = 16384 };

	char         buffer[RECV_BUFFER];
	char        *ptr = buffer; // the unread bytes lie from ptr to end
	char        *end = buffer;
	bool         is_eof = false;
	bool         is_error = false;
	bool         is_timeout = false;
	bool         is_abort = false;
	bool         ipv6 = false;
	int          timeout = INT_MIN;
	int          waitstep = 10;
	int          done = 0;
	int          global_timeout = INT_MIN;
	int          start_time = INT_MIN;
	int          connect_start = INT_MIN; // INT_MIN again after the first ready wait
	int          ssl_start = INT_MIN;
	int          last_use = INT_MIN; // the tick of the last wait, send, receive or handshake step
	int          errorcode = 0;
	String       errordesc;
	One<SSL>     ssl;
	One<SslInfo> sslinfo;
	String       cert;
	String       pkey;
	String       sni;
	bool         asn1 = false;
	dword        watched = 0; // the events a SocketWatch is told of
	int64        received = 0; // bytes taken from the connection (after TLS), for progress checks

	void FillBuffer(int endtime);
	bool IsConnectGrace() const;
};

// The TLS connection of a socket, made by SslFactoryHook.
class TcpSocket::SSL {
public:
	virtual bool Start() = 0; // the TLS objects for the socket's mode
	virtual bool Wait(dword flags, int end) = 0;
	virtual int  Send(const void *data, int length) = 0;
	virtual int  Recv(void *buffer, int length) = 0;
	virtual void Close() = 0; // shuts TLS down and closes the socket
	// 0: nothing more to do (finished or failed), 1: again once readable, 2: writable.
	virtual int  Handshake() = 0;
	virtual bool HasPending() const { return false; } // bytes received and not read yet
	virtual ~SSL() {}
};

// The established TLS connection and the peer's certificate.
struct TcpSocket::SslInfo {
	String cipher;
	bool   cert_present = false;
	bool   cert_verified = false; // the library's verification gave X509_V_OK
	String cert_subject;
	String cert_issuer;
	Date   cert_notbefore; // Null when unreadable
	Date   cert_notafter;
	int    cert_version = 0;
	String cert_serial; // the serial's raw bytes
};

// Null until the TLS package installs its factory at start-up.
extern TcpSocket::SSL *(*SslFactoryHook)(TcpSocket& socket);

} // namespace Qel
