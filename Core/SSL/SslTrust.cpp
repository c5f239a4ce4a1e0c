// The roots that TLS clients trust: OpenSSL's default locations (SSL_CERT_FILE and
// SSL_CERT_DIR override them) and the Windows ROOT store, which OpenSSL does not read.
#include "SslInternal.h"

#include <wincrypt.h>

namespace Qel {

int AddSystemRootCertificates(X509_STORE *store) {
	HCERTSTORE system = CertOpenSystemStoreW(0, L"ROOT");
	if(!system)
		return 0;
	int added = 0;
	for(PCCERT_CONTEXT c = nullptr; (c = CertEnumCertificatesInStore(system, c)) != nullptr;) {
		const unsigned char *der = c->pbCertEncoded;
		X509 *x = d2i_X509(nullptr, &der, (long)c->cbCertEncoded);
		if(x) {
			added += X509_STORE_add_cert(store, x) == 1;
			X509_free(x);
		}
	}
	CertCloseStore(system, 0);
	ERR_clear_error(); // duplicates and unreadable entries are no failure
	return added;
}

X509_STORE *SslTrustStore() {
	// One store for every client context: the system store is read once, not per
	// connection. It lives until the process ends.
	static X509_STORE *store;
	static LazyMutex lock;
	Mutex::Lock __(lock);
	if(!store) {
		store = X509_STORE_new();
		if(store) {
			X509_STORE_set_default_paths(store);
			AddSystemRootCertificates(store);
			ERR_clear_error();
		}
	}
	return store;
}

} // namespace Qel
