// Links the TLS layer: sockets with TLS, its factory and the signing hook.
#include <Core/SSL/SSL.h>

namespace {
struct SslUnit {
	SslUnit() {
		Qel::InitSslLibrary();
		Qel::InstallSslFactory();
		Qel::InstallSignHook();
	}
} sSslUnit;
} // namespace
