// Shared by the TLS sources: Winsock before OpenSSL, and the package header.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "SSL.h"

namespace Qel {

// The client context for a certificate setting (all empty for none), shared by every
// connection with that setting; the reference returned is the caller's.
SSL_CTX *SslSharedClientContext(const String& cert, const String& pkey, bool asn1);
// Offers the last session of the server named by *server (which outlives ssl) for
// resumption, and keeps the server's new sessions under that name.
void     SslResumeSession(::SSL *ssl, const String *server);

} // namespace Qel
