// The test program of the TLS package. Its certificates are made before the first test,
// and its root is trusted through SSL_CERT_FILE before the first TLS client starts.
#include "SslFixtures.h"

#include <stdlib.h>
#include <windows.h>

namespace {

class Certificates : public testing::Environment {
public:
	void SetUp() override {
		using namespace QelTest;
		std::string out;
		ASSERT_EQ(Peers::Get().Run({"/usr/bin/python3", QEL_SSL_PEERS "/makecerts.py"}, &out), 0) << out;
		std::string ca = Peers::Get().File("ca.pem");
		SetEnvironmentVariableA("SSL_CERT_FILE", ca.c_str());
		_putenv(("SSL_CERT_FILE=" + ca).c_str());
	}
};

} // namespace

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	testing::AddGlobalTestEnvironment(new Certificates);
	return RUN_ALL_TESTS();
}
