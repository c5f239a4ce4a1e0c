// The TLS tests' certificates, made at start by peers/makecerts.py with the openssl tool
// in the peer controller's folder, and a few steps shared by the tests.
#pragma once

#include <Core/SSL/SSL.h>

#include "Fixtures.h"
#include "NetFixtures.h"
#include "Peers.h"

namespace QelTest {

// The file name.pem as it is, its DER, the Base64 text of the DER (the PEM body), its key.
inline Qel::String CertFile(const std::string& name, const char *ext) {
	std::string s = ReadFileBytes(Peers::Get().File(name + ext));
	return Qel::String(s.data(), (int)s.size());
}
inline Qel::String Der(const std::string& name) { return CertFile(name, ".der"); }
inline Qel::String Key(const std::string& name) { return CertFile(name, ".key"); }
inline Qel::String Base64Der(const std::string& name) {
	std::string pem = ReadFileBytes(Peers::Get().File(name + ".pem")), body;
	size_t at = pem.find('\n') + 1, end = pem.find("-----END");
	body = pem.substr(at, end - at);
	return Qel::String(body.data(), (int)body.size());
}

// openssl s_server on 127.0.0.1 with a certificate, answering each line reversed.
inline PeerServer StartSServer(const std::string& cert, std::vector<std::string> more = {}) {
	std::vector<std::string> argv = {"openssl", "s_server",    "-accept", "127.0.0.1:{port}", "-cert", cert + ".pem",
									 "-key",    cert + ".key", "-rev"};
	argv.insert(argv.end(), more.begin(), more.end());
	return Peers::Get().Start(argv, "ACCEPT");
}

// Connects to 127.0.0.1:port and runs the TLS handshake naming host.
inline bool TlsConnect(Qel::TcpSocket& s, int port, const char *host) {
	s.SetTimeout(20000);
	if(!s.Connect("127.0.0.1", port))
		return false;
	s.SetSslHostName(host);
	if(!s.StartSSL())
		return false;
	while(s.SslHandshake())
		;
	return !s.IsSocketError() && s.GetMode() == Qel::TcpSocket::SSL_CONNECTED;
}

inline std::string Prefix(const Qel::TcpSocket& s) { return "socket(" + std::to_string(s.GetSocket()) + ") / "; }

} // namespace QelTest
