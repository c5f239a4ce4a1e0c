// The TLS package: OpenSSL under TcpSocket (client and server TLS, peer verification),
// owning wrappers of OpenSSL's buffers, streams, keys, certificates and contexts, and
// PKCS#7 signing. A program that includes this header has TLS and signing: the
// initialiser below sets the package up before main.
#pragma once

#include <Core/Core.h>

#include <openssl/types.h>

namespace Qel {

// Once per process: the socket library, OpenSSL's allocations on the framework heap,
// then OpenSSL itself. Comes before any other OpenSSL call.
void InitSslLibrary();
// Points TcpSocket's TLS factory at CreateSslImp.
void InstallSslFactory();
// Makes SignPkcs7 the signer behind SignData.
void InstallSignHook();

TcpSocket::SSL *CreateSslImp(TcpSocket& socket);

// The name of an SSL_get_error code.
const char *SslErrorName(int code);

// The roots a client trusts: the file and folder of SSL_CERT_FILE and SSL_CERT_DIR (or
// OpenSSL's defaults) and the Windows ROOT store, gathered once on first use.
X509_STORE *SslTrustStore();
// Adds the certificates of the Windows ROOT store; how many it added.
int AddSystemRootCertificates(X509_STORE *store);

class SslBuffer : NoCopy {
public:
	SslBuffer() = default;
	~SslBuffer();

	operator String() const; // the null String when empty
	bool Grow(int n);
	bool Set(const String& data);

	BUF_MEM *Get() const { return buffer; }

private:
	BUF_MEM *buffer = nullptr;
};

class SslStream : NoCopy {
public:
	SslStream() = default;
	~SslStream();

	bool OpenBuffer(const char *data, int length); // read-only; data must outlive it
	bool CreateBuffer();                           // writable, into memory
	String GetResult() const;                      // the bytes written so far

	BIO *Get() const { return bio; }

private:
	BIO *bio = nullptr;
};

class SslKey : NoCopy {
public:
	SslKey() = default;
	~SslKey();

	bool Load(const String& pem);

	EVP_PKEY *Get() const { return key; }

private:
	EVP_PKEY *key = nullptr;
};

class SslCertificate : NoCopy {
public:
	SslCertificate() = default;
	explicit SslCertificate(X509 *owned) : cert(owned) {}
	~SslCertificate();

	// asn1: DER; otherwise the Base64 text of the DER.
	bool Load(const String& data, bool asn1 = false);
	String Save(bool asn1 = false) const;

	String GetSubjectName() const;
	String GetIssuerName() const;
	Date GetNotBefore() const;
	Date GetNotAfter() const;
	int GetVersion() const;         // 0 for version 1, 2 for version 3
	String GetSerialNumber() const; // its raw bytes

	X509 *Get() const { return cert; }
	void Set(X509 *owned);
	bool IsEmpty() const { return !cert; }

private:
	X509 *cert = nullptr;
};

class SslContext : NoCopy {
public:
	explicit SslContext(SSL_CTX *owned = nullptr) : context(owned) {}
	~SslContext();

	// The certificate (DER with asn1, else Base64 of DER) and its PEM key; false when
	// either does not load or they do not match.
	bool UseCertificate(const String& certificate, const String& key, bool asn1 = false);
	bool CipherList(const char *list);
	void VerifyPeer(bool verify = true, int depth = 2);

	SSL_CTX *Get() const { return context; }
	void Set(SSL_CTX *owned);

private:
	SSL_CTX *context = nullptr;
};

String SslNameText(X509_NAME *name);
// The date of a UTCTime (two-digit years: below 90 is 20YY) or a GeneralizedTime.
Date Asn1TimeToDate(const ASN1_TIME *time);
String Asn1StringText(const ASN1_STRING *s);
// The text of the first queued OpenSSL error, which is taken off the queue.
String SslLastErrorText();
String SslLastErrorText(unsigned long& code);

// The DER of a detached PKCS#7 signature of the data by the certificate (Base64 of DER)
// and its PEM key; empty when either does not load or signing fails.
String SignPkcs7(const void *data, int length, const String& certificate, const String& key);

namespace SslPackage__ {
struct Init {
	Init() {
		InitSslLibrary();
		InstallSslFactory();
		InstallSignHook();
	}
};
static Init init; // in every unit that includes the package
} // namespace SslPackage__

} // namespace Qel
