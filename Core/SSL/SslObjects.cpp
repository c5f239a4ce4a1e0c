// Owning wrappers of OpenSSL objects, certificate fields and error texts.
#include "SslInternal.h"

#include <openssl/buffer.h>
#include <openssl/pem.h>

namespace Qel {

// Each wrapper owns one OpenSSL object and frees it in its destructor, where a null pointer is
// harmless. Loading a key or certificate drops the old one first, so a failed load leaves the
// wrapper empty. Both are parsed through memory BIOs, and UseCertificate joins them in a context.
// The functions at the end turn names, times, strings and queued errors into framework values, and
// the certificate getters build on them.
SslBuffer::~SslBuffer() { BUF_MEM_free(buffer); }

SslBuffer::operator String() const {
	if(!buffer)
		return String::GetNullMarker();
	return String(buffer->data, (int)buffer->length);
}

bool SslBuffer::Grow(int n) { return buffer && BUF_MEM_grow(buffer, n) != 0; }

bool SslBuffer::Set(const String& data) {
	if(!buffer && !(buffer = BUF_MEM_new()))
		return false;
	size_t n = data.GetLength();
	if(buffer->max < n && !BUF_MEM_grow(buffer, n))
		return false;
	buffer->length = n;
	memcpy(buffer->data, data.Begin(), n);
	return true;
}

SslStream::~SslStream() { BIO_free(bio); }

bool SslStream::OpenBuffer(const char *data, int length) {
	BIO_free(bio);
	bio = BIO_new_mem_buf(data, length);
	return bio;
}

bool SslStream::CreateBuffer() {
	BIO_free(bio);
	// Cleared at once, so that a failure below leaves no freed pointer for the destructor.
	bio = nullptr;
	BUF_MEM *b = BUF_MEM_new();
	if(!b)
		return false;
	bio = BIO_new(BIO_s_mem());
	if(!bio) {
		BUF_MEM_free(b);
		return false;
	}
	BIO_set_mem_buf(bio, b, BIO_CLOSE); // the stream owns the buffer
	return true;
}

String SslStream::GetResult() const {
	// b is only borrowed here; the stream keeps ownership of it.
	BUF_MEM *b = nullptr;
	if(!bio || BIO_get_mem_ptr(bio, &b) <= 0 || !b)
		return String::GetNullMarker();
	return String(b->data, (int)b->length);
}

SslKey::~SslKey() { EVP_PKEY_free(key); }

bool SslKey::Load(const String& pem) {
	EVP_PKEY_free(key);
	key = nullptr;
	BIO *bio = BIO_new_mem_buf(pem.Begin(), pem.GetLength());
	if(!bio)
		return false;
	key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
	BIO_free(bio);
	return key;
}

SslCertificate::~SslCertificate() { X509_free(cert); }

void SslCertificate::Set(X509 *owned) {
	// Setting the pointer already held must not free it.
	if(owned != cert)
		X509_free(cert);
	cert = owned;
}

bool SslCertificate::Load(const String& data, bool asn1) {
	Set(nullptr);
	BIO *in = BIO_new_mem_buf(data.Begin(), data.GetLength());
	if(!in)
		return false;
	// The Base64 filter goes in front of the memory BIO, so the parser reads decoded DER;
	// BIO_free_all then releases the whole chain.
	if(!asn1) {
		BIO *b64 = BIO_new(BIO_f_base64());
		if(!b64) {
			BIO_free(in);
			return false;
		}
		in = BIO_push(b64, in);
	}
	cert = d2i_X509_bio(in, nullptr);
	BIO_free_all(in);
	return cert;
}

String SslCertificate::Save(bool asn1) const {
	if(!cert)
		return String::GetNullMarker();
	SslStream out;
	if(!out.CreateBuffer())
		return String::GetNullMarker();
	if(asn1)
		i2d_X509_bio(out.Get(), cert);
	else {
		BIO *b64 = BIO_new(BIO_f_base64());
		if(!b64)
			return String::GetNullMarker();
		// The filter encodes whole lines of 48 bytes and holds back the rest: of 100 bytes, the
		// last 4 come out, padded, only at the flush. It is then unlinked and freed alone, because
		// out still owns the memory BIO.
		BIO *chain = BIO_push(b64, out.Get());
		i2d_X509_bio(chain, cert);
		(void)BIO_flush(chain);
		BIO_pop(b64);
		BIO_free(b64);
	}
	return out.GetResult();
}

String SslCertificate::GetSubjectName() const { return cert ? SslNameText(X509_get_subject_name(cert)) : String(); }

String SslCertificate::GetIssuerName() const { return cert ? SslNameText(X509_get_issuer_name(cert)) : String(); }

Date SslCertificate::GetNotBefore() const { return cert ? Asn1TimeToDate(X509_get0_notBefore(cert)) : Date(); }

Date SslCertificate::GetNotAfter() const { return cert ? Asn1TimeToDate(X509_get0_notAfter(cert)) : Date(); }

// No certificate also gives 0, the same as version 1.
int SslCertificate::GetVersion() const { return cert ? (int)X509_get_version(cert) : 0; }

String SslCertificate::GetSerialNumber() const { return cert ? Asn1StringText(X509_get_serialNumber(cert)) : String(); }

SslContext::~SslContext() { SSL_CTX_free(context); }

void SslContext::Set(SSL_CTX *owned) {
	if(owned != context)
		SSL_CTX_free(context);
	context = owned;
}

bool SslContext::UseCertificate(const String& certificate, const String& key, bool asn1) {
	if(certificate.IsEmpty() || key.IsEmpty() || !context)
		return false;
	SslCertificate c;
	SslKey k;
	if(!c.Load(certificate, asn1) || !k.Load(key))
		return false;
	// The context takes references of its own, so c and k may release theirs on return.
	if(!SSL_CTX_use_certificate(context, c.Get()) || !SSL_CTX_use_PrivateKey(context, k.Get()))
		return false;
	return SSL_CTX_check_private_key(context);
}

// The list governs TLS 1.2 and below; TLS 1.3 suites are set separately in OpenSSL.
bool SslContext::CipherList(const char *list) { return context && SSL_CTX_set_cipher_list(context, list); }

void SslContext::VerifyPeer(bool verify, int depth) {
	if(!context)
		return;
	SSL_CTX_set_verify(context, verify ? SSL_VERIFY_PEER : SSL_VERIFY_NONE, nullptr);
	SSL_CTX_set_verify_depth(context, depth);
}

String SslNameText(X509_NAME *name) {
	char b[500];
	if(!name || !X509_NAME_oneline(name, b, sizeof(b)))
		return String();
	return b;
}

Date Asn1TimeToDate(const ASN1_TIME *time) {
	int length = time ? ASN1_STRING_length(time) : 0;
	if(length <= 0)
		return Date();
	const char *s = (const char *)ASN1_STRING_get0_data(time);
	// The leading digits are counted within the stored length, so number() reads only characters
	// already checked.
	int digits = 0;
	while(digits < length && s[digits] >= '0' && s[digits] <= '9')
		digits++;
	auto number = [&](int at, int n) {
		int v = 0;
		for(int i = 0; i < n; i++)
			v = v * 10 + s[at + i] - '0';
		return v;
	};
	// A GeneralizedTime spells the year out: YYYYMMDD.
	if(ASN1_STRING_type(time) == V_ASN1_GENERALIZEDTIME) {
		if(digits < 8)
			return Date();
		return Date(number(0, 4), number(4, 2), number(6, 2));
	}
	if(digits < 6)
		return Date();
	// "210105090307Z" has 12 leading digits; yy is 21, giving 5 January 2021. The time of day is
	// ignored.
	int yy = number(0, 2);
	return Date(yy < 90 ? 2000 + yy : 1900 + yy, number(2, 2), number(4, 2));
}

String Asn1StringText(const ASN1_STRING *s) {
	if(!s)
		return String();
	// The explicit length keeps zero bytes, which a serial number may contain.
	return String((const char *)ASN1_STRING_get0_data(s), ASN1_STRING_length(s));
}

String SslLastErrorText(unsigned long& code) {
	// With an empty queue code is 0 but the text is still not empty, so test the code.
	code = ERR_get_error();
	char b[256];
	ERR_error_string_n(code, b, sizeof(b));
	return b;
}

String SslLastErrorText() {
	unsigned long code;
	return SslLastErrorText(code);
}

} // namespace Qel
