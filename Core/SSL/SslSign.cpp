// PKCS#7 signing: the DER of a detached signature, and its place behind SignData.
#include "SslInternal.h"

#include <openssl/pkcs7.h>

namespace Qel {

String SignPkcs7(const void *data, int length, const String& certificate, const String& key) {
	SslCertificate cert;
	SslKey pkey;
	if(!cert.Load(certificate) || !pkey.Load(key))
		return String();
	SslStream in;
	if(!in.OpenBuffer((const char *)data, length))
		return String();
	const int flags = PKCS7_DETACHED | PKCS7_BINARY | PKCS7_STREAM;
	PKCS7 *p7 = PKCS7_sign(cert.Get(), pkey.Get(), nullptr, in.Get(), flags);
	if(!p7)
		return String();
	String result;
	// With PKCS7_STREAM the signature is computed while the S/MIME text is written; that
	// text itself is not wanted, the DER of the finished structure is.
	SslStream smime, der;
	if(smime.CreateBuffer() && SMIME_write_PKCS7(smime.Get(), p7, in.Get(), flags) && der.CreateBuffer() &&
	   i2d_PKCS7_bio(der.Get(), p7))
		result = der.GetResult();
	PKCS7_free(p7);
	return result;
}

void InstallSignHook() {
	static bool done;
	static LazyMutex lock;
	if(__atomic_load_n(&done, __ATOMIC_ACQUIRE))
		return;
	Mutex::Lock __(lock);
	SetSignDataHook(SignPkcs7);
	__atomic_store_n(&done, true, __ATOMIC_RELEASE);
}

} // namespace Qel
