// What TLS clients share: one context per certificate setting (making one costs more than
// a handshake in OpenSSL 3) and the last session of each server, so that the next connection
// resumes it instead of a full handshake with the certificate chain.
#include "SslInternal.h"

namespace Qel {

namespace {

const int MAX_SESSIONS = 1024;

struct ClientCache {
	Mutex                        lock;
	HashMap<String, SSL_CTX *> contexts;   // never released: a handful per process
	HashMap<String, SSL_SESSION *> sessions;
	int                          keyIndex = -1; // the SSL's ex data: the String key of its server
};

ClientCache& Cache() {
	static ClientCache *cache = new ClientCache; // alive for connections closed at exit
	return *cache;
}

// A new session (in TLS 1.3 a ticket that comes after the handshake) replaces the server's
// last one. The reference is the cache's.
int NewSession(::SSL *ssl, SSL_SESSION *session) {
	ClientCache& c = Cache();
	const String *key = (const String *)SSL_get_ex_data(ssl, c.keyIndex);
	if(!key || !SSL_SESSION_is_resumable(session))
		return 0;
	Mutex::Lock __(c.lock);
	int i = c.sessions.Find(*key);
	if(i >= 0) {
		SSL_SESSION_free(c.sessions[i]);
		c.sessions[i] = session;
		return 1;
	}
	if(c.sessions.GetCount() >= MAX_SESSIONS) { // a long walk over many hosts: start over
		for(SSL_SESSION *s : c.sessions.GetValues())
			SSL_SESSION_free(s);
		c.sessions.Clear();
	}
	c.sessions.Add(*key, session);
	return 1;
}

SSL_CTX *NewClientContext(const String& cert, const String& pkey, bool asn1) {
	SSL_CTX *ctx = SSL_CTX_new(TLS_client_method());
	if(!ctx)
		return nullptr;
	// A server may end a page by closing the connection without a close notification.
	SSL_CTX_set_options(ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);
	// Put retries a write from a moved position and takes what was sent.
	SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
	// Whatever the socket has in one receive, not a record header and then its body.
	SSL_CTX_set_read_ahead(ctx, 1);
	if(X509_STORE *trust = SslTrustStore())
		SSL_CTX_set1_cert_store(ctx, trust);
	SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
	SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
	SSL_CTX_sess_set_new_cb(ctx, NewSession);
	if(!cert.IsEmpty()) { // a bad certificate or key fails the handshake
		SSL_CTX_up_ref(ctx); // the wrapper's own reference
		SslContext(ctx).UseCertificate(cert, pkey, asn1);
	}
	return ctx;
}

} // namespace

SSL_CTX *SslSharedClientContext(const String& cert, const String& pkey, bool asn1) {
	ClientCache& c = Cache();
	String setting = cert + '\n' + pkey + (asn1 ? "\n1" : "\n0");
	Mutex::Lock __(c.lock);
	if(c.keyIndex < 0)
		c.keyIndex = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
	int i = c.contexts.Find(setting);
	SSL_CTX *ctx = i >= 0 ? c.contexts[i] : nullptr;
	if(!ctx) {
		ctx = NewClientContext(cert, pkey, asn1);
		if(!ctx)
			return nullptr;
		c.contexts.Add(setting, ctx);
	}
	SSL_CTX_up_ref(ctx);
	return ctx;
}

void SslResumeSession(::SSL *ssl, const String *server) {
	ClientCache& c = Cache();
	Mutex::Lock __(c.lock);
	SSL_set_ex_data(ssl, c.keyIndex, (void *)server);
	int i = c.sessions.Find(*server);
	if(i >= 0)
		SSL_set_session(ssl, c.sessions[i]); // takes a reference of its own
}

} // namespace Qel
