#include "SslFixtures.h"

#include <openssl/crypto.h>

using namespace Qel;
using namespace QelTest;

namespace {

struct SServer {
	PeerServer server;
	SServer(const std::string& cert, std::vector<std::string> more = {}) : server(StartSServer(cert, more)) {}
	~SServer() { Peers::Get().Stop(server); }
	int Port() const { return server.port; }
};

// Steps both ends of a TLS connection made of two local sockets until neither waits.
bool HandshakeBoth(TcpSocket& client, TcpSocket& server) {
	client.SetTimeout(0);
	server.SetTimeout(0);
	if(!client.StartSSL() || !server.StartSSL())
		return false;
	for(int i = 0; i < 100000 && (client.SslHandshake() | server.SslHandshake()); i++) {
		SocketWaitSet set;
		set.Add(client.GetSocket(), SocketWaitSet::READ);
		set.Add(server.GetSocket(), SocketWaitSet::READ);
		set.Wait(100);
	}
	return client.GetMode() == TcpSocket::SSL_CONNECTED && server.GetMode() == TcpSocket::SSL_CONNECTED;
}

} // namespace

TEST(SslSocket, AVerifiedHandshakeFillsTheConnectionInfo) {
	SServer good("good");
	ASSERT_TRUE(good.Port());
	TcpSocket s;
	ASSERT_TRUE(TlsConnect(s, good.Port(), "localhost")) << s.GetErrorDesc().Begin();
	const TcpSocket::SslInfo *info = s.GetSslInfo();
	ASSERT_TRUE(info);
	EXPECT_FALSE(info->cipher.IsEmpty());
	EXPECT_TRUE(info->cert_present);
	EXPECT_TRUE(info->cert_verified);
	EXPECT_EQ(info->cert_subject, "/CN=localhost");
	EXPECT_EQ(info->cert_issuer, "/CN=Qel Test CA");
	EXPECT_EQ(info->cert_notbefore, Date(2024, 1, 1));
	EXPECT_EQ(info->cert_notafter, Date(2050, 1, 2)); // a GeneralizedTime
	EXPECT_EQ(info->cert_version, 2);
	EXPECT_EQ(Hex(info->cert_serial), "12 34 AB");

	EXPECT_TRUE(s.PutAll("hello over TLS\n"));
	EXPECT_EQ(s.GetLine(), "SLT revo olleh");
	EXPECT_FALSE(s.IsSocketError()) << s.GetErrorDesc().Begin();

	s.Close();           // s_server serves one connection at a time
	TcpSocket byAddress; // the certificate names 127.0.0.1 too
	EXPECT_TRUE(TlsConnect(byAddress, good.Port(), "127.0.0.1")) << byAddress.GetErrorDesc().Begin();
}

// A second connection to the same server under the same name resumes the first one's
// session, with the verified certificate it had; another name starts a session of its own.
TEST(SslSocket, ConnectionsResumeTheServersSession) {
	// s_server's status page tells whether the session was reused.
	PeerServer www = Peers::Get().Start({"openssl", "s_server", "-accept", "127.0.0.1:{port}", "-cert", "good.pem",
	                                     "-key", "good.key", "-www"}, "ACCEPT");
	ASSERT_TRUE(www.port);
	auto fetch = [&](const char *host, TcpSocket& s) {
		if(!TlsConnect(s, www.port, host) || !s.PutAll("GET / HTTP/1.0\r\n\r\n"))
			return std::string("failed: ") + s.GetErrorDesc().Begin();
		std::string page;
		s.SetTimeout(5000);
		for(;;) { // the tickets come with the page
			String part = s.Get(4096);
			if(part.IsEmpty())
				break;
			page.append(part.Begin(), part.GetLength());
		}
		return page;
	};
	struct {
		const char *host;
		const char *session;
	} steps[] = {{"localhost", "New, "}, {"localhost", "Reused, "}, {"127.0.0.1", "New, "}, {"localhost", "Reused, "}};
	for(const auto& step : steps) {
		TcpSocket s;
		std::string page = fetch(step.host, s);
		EXPECT_NE(page.find(std::string("---\n") + step.session), std::string::npos) << step.host << ": " << page;
		ASSERT_TRUE(s.GetSslInfo());
		EXPECT_TRUE(s.GetSslInfo()->cert_verified);
		EXPECT_EQ(s.GetSslInfo()->cert_subject, "/CN=localhost");
	}
	Peers::Get().Stop(www);
}

TEST(SslSocket, PeersThatDoNotVerifyFailTheHandshake) {
	struct Case {
		const char *cert;
		const char *host;
	} cases[] = {
		{"selfsigned", "localhost"}, {"expired", "localhost"}, {"notyet", "localhost"},
		{"wronghost", "localhost"},  {"other", "localhost"},   {"good", "www.example.com"},
		{"wronghost", "127.0.0.1"},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(std::string(c.cert) + " as " + c.host);
		SServer server(c.cert);
		ASSERT_TRUE(server.Port());
		TcpSocket s;
		EXPECT_FALSE(TlsConnect(s, server.Port(), c.host));
		std::string desc = Text(s.GetErrorDesc());
		EXPECT_EQ(desc.rfind(Prefix(s) + "SSL handshake: SSL_ERROR_SSL; error:", 0), 0u) << desc;
		EXPECT_NE(desc.find("certificate verify failed"), std::string::npos) << desc;
		EXPECT_EQ(s.GetErrorCode(), 1);
		EXPECT_EQ(s.GetMode(), TcpSocket::CONNECTED);
		EXPECT_EQ(s.GetSslInfo(), nullptr);
	}
}

TEST(SslSocket, TheServerNameIsSent) {
	// Without the name the server would show the certificate for other.example.
	SServer server("wronghost", {"-servername", "localhost", "-cert2", "good.pem", "-key2", "good.key"});
	ASSERT_TRUE(server.Port());
	TcpSocket s;
	EXPECT_TRUE(TlsConnect(s, server.Port(), "localhost")) << s.GetErrorDesc().Begin();
	ASSERT_TRUE(s.GetSslInfo());
	EXPECT_EQ(s.GetSslInfo()->cert_subject, "/CN=localhost");
}

TEST(SslSocket, LocalServerAndClientInOneThread) {
	for(bool asn1 : {false, true}) {
		SCOPED_TRACE(asn1 ? "DER" : "Base64");
		TcpSocket listener, client, server;
		ASSERT_TRUE(ListenLocal(listener));
		ConnectPair(listener, client, server);
		server.SetCertificate(asn1 ? Der("good") : Base64Der("good"), Key("good"), asn1);
		client.SetSslHostName("localhost");
		ASSERT_TRUE(HandshakeBoth(client, server))
			<< client.GetErrorDesc().Begin() << " / " << server.GetErrorDesc().Begin();
		ASSERT_TRUE(client.GetSslInfo() && server.GetSslInfo());
		EXPECT_TRUE(client.GetSslInfo()->cert_verified);
		const TcpSocket::SslInfo& peerless = *server.GetSslInfo(); // the client showed none
		EXPECT_FALSE(peerless.cert_present);
		EXPECT_TRUE(peerless.cert_subject.IsEmpty() && peerless.cert_issuer.IsEmpty() &&
					peerless.cert_serial.IsEmpty());
		EXPECT_TRUE(peerless.cert_notbefore.IsNull() && peerless.cert_notafter.IsNull());

		// Both ways at once, more than the socket buffers hold, without blocking.
		std::string up(1 << 20, 'u'), down(1 << 20, 'd');
		for(size_t i = 0; i < up.size(); i += 997)
			up[i] = char(i), down[i] = char(i >> 3);
		std::string gotUp, gotDown;
		std::vector<char> b(65536);
		int sentUp = 0, sentDown = 0;
		for(int i = 0; i < 1000000 && (gotUp.size() < up.size() || gotDown.size() < down.size()); i++) {
			if(client.IsSocketError() || server.IsSocketError())
				break;
			if(sentUp < (int)up.size())
				sentUp += client.Put(up.data() + sentUp, (int)up.size() - sentUp);
			if(sentDown < (int)down.size())
				sentDown += server.Put(down.data() + sentDown, (int)down.size() - sentDown);
			gotUp.append(b.data(), server.Get(b.data(), (int)b.size()));
			gotDown.append(b.data(), client.Get(b.data(), (int)b.size()));
			SocketWaitSet set;
			set.Add(client.GetSocket(), SocketWaitSet::READ | (sentUp < (int)up.size() ? SocketWaitSet::WRITE : 0));
			set.Add(server.GetSocket(), SocketWaitSet::READ | (sentDown < (int)down.size() ? SocketWaitSet::WRITE : 0));
			set.Wait(100);
		}
		EXPECT_FALSE(client.IsSocketError()) << client.GetErrorDesc().Begin();
		EXPECT_FALSE(server.IsSocketError()) << server.GetErrorDesc().Begin();
		EXPECT_TRUE(gotUp == up);
		EXPECT_TRUE(gotDown == down);

		// A close notification reads as the end of data, not as an error.
		server.Close();
		client.SetTimeout(10000);
		EXPECT_EQ(client.Get(), -1);
		EXPECT_TRUE(client.IsEof());
		EXPECT_FALSE(client.IsSocketError()) << client.GetErrorDesc().Begin();
	}
}

TEST(SslSocket, AnEndWithoutCloseNotificationIsTheEndOfData) {
	PeerServer server = Peers::Get().Start(
		{"/usr/bin/python3", QEL_SSL_PEERS "/sslpeer.py", "{port}", "good.pem", "good.key"}, "READY");
	ASSERT_TRUE(server.port);
	TcpSocket s;
	ASSERT_TRUE(TlsConnect(s, server.port, "localhost")) << s.GetErrorDesc().Begin();
	std::string got;
	while(!s.IsEof())
		got += Text(s.Get(16));
	EXPECT_EQ(got, "bye");
	EXPECT_FALSE(s.IsSocketError()) << s.GetErrorDesc().Begin();
	Peers::Get().Stop(server);
}

TEST(SslSocket, StartNeedsAConnectedSocketAndEndsWithinItsLimit) {
	TcpSocket listener, closed;
	ASSERT_TRUE(ListenLocal(listener));
	EXPECT_FALSE(listener.StartSSL());
	EXPECT_EQ(Text(listener.GetErrorDesc()), Prefix(listener) + "StartSSL: Socket is not connected");
	EXPECT_FALSE(closed.StartSSL());
	EXPECT_EQ(closed.GetErrorDesc(), "StartSSL: Socket is not open");

	// A server that never answers: the handshake ends 20 s after it started.
	TcpSocket silent;
	ClockSocket client;
	listener.ClearError();
	ConnectPair(listener, client, silent);
	client.SetTimeout(0);
	client.SetSslHostName("localhost");
	ASSERT_TRUE(client.StartSSL());
	EXPECT_EQ(client.SslHandshake(), TcpSocket::WAIT_READ);
	client.ssl_start = ShiftTicks(GetElapsedTicks(0), -20001);
	EXPECT_EQ(client.SslHandshake(), 0);
	EXPECT_EQ(Text(client.GetErrorDesc()), Prefix(client) + "ssl handshake: Timeout");
	EXPECT_EQ(client.GetErrorCode(), -999999);
}

TEST(SslSocket, OpenSslAllocatesOnTheFrameworkHeap) {
	byte *p = (byte *)OPENSSL_malloc(100);
	ASSERT_TRUE(p);
	uint64 size = *(uint64 *)(p - 8);
	EXPECT_GE(size, 108u);
	EXPECT_EQ(MemBlockSize(p - 8), size);
	memset(p, 0x5A, 100);
	byte *q = (byte *)OPENSSL_realloc(p, 5000);
	ASSERT_TRUE(q);
	EXPECT_EQ(q[0], 0x5A);
	EXPECT_EQ(q[99], 0x5A);
	EXPECT_GE(MemBlockSize(q - 8), 5008u);
	EXPECT_EQ(OPENSSL_realloc(q, 10), q); // blocks never shrink
	OPENSSL_free(q);
}
