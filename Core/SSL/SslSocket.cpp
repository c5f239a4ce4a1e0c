// TcpSocket's TLS over OpenSSL: the client or server handshake on the socket's
// non-blocking handle (a client verifies its peer), reading, writing, shutdown, and
// OpenSSL's failures as the socket's errors.
#include "SslInternal.h"

namespace Qel {

struct TcpSocket::SSLImp : TcpSocket::SSL {
	TcpSocket& socket;
	SslContext context;
	::SSL *ssl = nullptr;
	SslCertificate peer;
	String server;          // the name, address and port that sessions are kept under
	bool   resumable = false; // a client whose session is not looked up yet

	explicit SSLImp(TcpSocket& socket) : socket(socket) {}
	~SSLImp() override;

	bool Start() override;
	bool Wait(dword flags, int end) override;
	int Send(const void *data, int length) override;
	int Recv(void *buffer, int length) override;
	void Close() override;
	int Handshake() override;
	bool HasPending() const override { return ssl && SSL_has_pending(ssl); }

	void SetSslError(const char *context);
	void SetSslIoError(const char *context, int r);
	bool IsAgain(int r) const;
	void FillInfo();
	bool ResumeSession();
};

namespace {

bool IsAddress(const char *host) {
	in6_addr a;
	return inet_pton(AF_INET, host, &a) == 1 || inet_pton(AF_INET6, host, &a) == 1;
}

} // namespace

TcpSocket::SSL *CreateSslImp(TcpSocket& socket) { return new TcpSocket::SSLImp(socket); }

const char *SslErrorName(int code) {
	static const char *const names[] = {
		"SSL_ERROR_NONE",
		"SSL_ERROR_SSL",
		"SSL_ERROR_WANT_READ",
		"SSL_ERROR_WANT_WRITE",
		"SSL_ERROR_WANT_X509_LOOKUP",
		"SSL_ERROR_SYSCALL",
		"SSL_ERROR_ZERO_RETURN",
		"SSL_ERROR_WANT_CONNECT",
		"SSL_ERROR_WANT_ACCEPT",
	};
	return code >= 0 && code < (int)(sizeof(names) / sizeof(names[0])) ? names[code] : "unknown code";
}

TcpSocket::SSLImp::~SSLImp() {
	SSL_free(ssl);
	peer.Set(nullptr);
	context.Set(nullptr);
}

bool TcpSocket::SSLImp::Start() {
	ERR_clear_error();
	bool client = socket.mode == CONNECTED;
	context.Set(client ? SslSharedClientContext(socket.cert, socket.pkey, socket.asn1) : SSL_CTX_new(TLS_server_method()));
	SSL_CTX *ctx = context.Get();
	if(!ctx) {
		SetSslError("Start: SSL context.");
		return false;
	}
	if(!client) {
		// A peer may end by closing the connection without a close notification.
		SSL_CTX_set_options(ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);
		// Put retries a write from a moved position and takes what was sent.
		SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
		if(!socket.cert.IsEmpty()) // a bad certificate or key fails the handshake
			context.UseCertificate(socket.cert, socket.pkey, socket.asn1);
	}
	ssl = SSL_new(ctx);
	if(!ssl) {
		SetSslError("Start: SSL_new");
		return false;
	}
	const String& name = socket.sni;
	if(!name.IsEmpty()) {
		// An address is no server name: it is not sent, and the certificate must hold it
		// as an address.
		if(IsAddress(name)) {
			if(client)
				X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), name);
		}
		else {
			SSL_set_tlsext_host_name(ssl, name.Begin());
			if(client) {
				SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
				SSL_set1_host(ssl, name);
			}
		}
	}
	if(!SSL_set_fd(ssl, socket.socket)) {
		SetSslError("Start: SSL_set_fd");
		return false;
	}
	resumable = client;
	return true;
}

// The session is looked up once the connection stands: its key holds the peer's address and
// port, beside the name the certificate is checked against.
bool TcpSocket::SSLImp::ResumeSession() {
	sockaddr_storage a;
	int n = sizeof(a);
	char text[INET6_ADDRSTRLEN] = "";
	if(getpeername(socket.socket, (sockaddr *)&a, &n) != 0)
		return WSAGetLastError() != WSAENOTCONN; // a failed connect fails the handshake
	int port;
	if(a.ss_family == AF_INET6) {
		inet_ntop(AF_INET6, &((sockaddr_in6 *)&a)->sin6_addr, text, sizeof(text));
		port = ntohs(((sockaddr_in6 *)&a)->sin6_port);
	}
	else {
		inet_ntop(AF_INET, &((sockaddr_in *)&a)->sin_addr, text, sizeof(text));
		port = ntohs(((sockaddr_in *)&a)->sin_port);
	}
	server = socket.sni + '\n' + text + ':' + FormatIntDecimal(port);
	SslResumeSession(ssl, &server);
	return true;
}

int TcpSocket::SSLImp::Handshake() {
	ERR_clear_error();
	int r;
	if(socket.mode == CONNECTED) {
		if(resumable) {
			if(!ResumeSession())
				return WAIT_WRITE; // still connecting
			resumable = false;
		}
		r = SSL_connect(ssl);
	}
	else if(socket.mode == ACCEPTED)
		r = SSL_accept(ssl);
	else
		return 0;
	if(r < 1) {
		int e = SSL_get_error(ssl, r);
		if(e == SSL_ERROR_WANT_READ)
			return WAIT_READ;
		// SYSCALL with "not connected": the non-blocking connect is still completing.
		if(e == SSL_ERROR_WANT_WRITE || (e == SSL_ERROR_SYSCALL && WSAGetLastError() == WSAENOTCONN))
			return WAIT_WRITE;
		SetSslIoError("SSL handshake", r);
		return 0;
	}
	socket.mode = SSL_CONNECTED;
	FillInfo();
	return 0;
}

void TcpSocket::SSLImp::FillInfo() {
	peer.Set(SSL_get1_peer_certificate(ssl));
	SslInfo& info = socket.sslinfo.Create();
	if(const SSL_CIPHER *cipher = SSL_get_current_cipher(ssl))
		info.cipher = SSL_CIPHER_get_name(cipher);
	if(peer.IsEmpty())
		return;
	info.cert_present = true;
	info.cert_verified = SSL_get_verify_result(ssl) == X509_V_OK;
	info.cert_subject = peer.GetSubjectName();
	info.cert_issuer = peer.GetIssuerName();
	info.cert_notbefore = peer.GetNotBefore();
	info.cert_notafter = peer.GetNotAfter();
	info.cert_version = peer.GetVersion();
	info.cert_serial = peer.GetSerialNumber();
}

bool TcpSocket::SSLImp::Wait(dword flags, int end) {
	// Bytes already received by OpenSSL (decrypted or not) are invisible to select.
	if((flags & WAIT_READ) && SSL_has_pending(ssl))
		return true;
	return socket.RawWait(flags, end);
}

// OpenSSL 3 returns 0 also for a fatal error: only ZERO_RETURN is the peer's end.
int TcpSocket::SSLImp::Send(const void *data, int length) {
	ERR_clear_error();
	int n = SSL_write(ssl, data, length);
	if(n > 0)
		return n;
	if(SSL_get_error(ssl, n) == SSL_ERROR_ZERO_RETURN)
		socket.is_eof = true;
	else if(!IsAgain(n))
		SetSslIoError("SSL_write", n);
	return 0;
}

int TcpSocket::SSLImp::Recv(void *buffer, int length) {
	ERR_clear_error();
	int n = SSL_read(ssl, buffer, length);
	if(n > 0)
		return n;
	if(SSL_get_error(ssl, n) == SSL_ERROR_ZERO_RETURN)
		socket.is_eof = true;
	else if(!IsAgain(n))
		SetSslIoError("SSL_read", n);
	return 0;
}

bool TcpSocket::SSLImp::IsAgain(int r) const {
	int e = SSL_get_error(ssl, r);
	return e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE || e == SSL_ERROR_WANT_CONNECT ||
		   e == SSL_ERROR_WANT_ACCEPT;
}

void TcpSocket::SSLImp::Close() {
	// The peer's close notification is not awaited. A connection that never finished its
	// handshake has nothing to shut down.
	if(ssl && SSL_is_init_finished(ssl))
		SSL_shutdown(ssl);
	ERR_clear_error();
	socket.CloseRaw();
	SSL_free(ssl);
	ssl = nullptr;
}

void TcpSocket::SSLImp::SetSslError(const char *context) {
	unsigned long code;
	String text = SslLastErrorText(code);
	socket.SetError(context, (int)code, text);
}

void TcpSocket::SSLImp::SetSslIoError(const char *context, int r) {
	int e = SSL_get_error(ssl, r);
	if(e == SSL_ERROR_SYSCALL) {
		socket.SetSockError(context);
		return;
	}
	String text = SslErrorName(e);
	if(unsigned long code = ERR_get_error()) {
		char b[256];
		ERR_error_string_n(code, b, sizeof(b));
		text.Cat("; ");
		text.Cat(b);
	}
	socket.SetError(context, e, text);
}

} // namespace Qel
