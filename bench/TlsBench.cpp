// 256 MB over a loopback TLS connection between two TcpSockets (client verifying the
// server's certificate, made here for localhost) against a plain blocking Winsock loop
// and against blocking SSL_write/SSL_read on the same certificate, each with a sending
// and a receiving thread and 64 KB pieces, as speed ratios.
#include "Loopback.h"
#include "Timing.h"
#include <Core/SSL/SSL.h>

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <stdlib.h>
#include <string>
#include <windows.h>

using namespace Qel;
using namespace QelBench;

namespace {

const byte LOOPBACK[4] = {127, 0, 0, 1};

String sCert; // Base64 of DER
String sKey;  // PEM

String BioText(BIO *b) {
	char *p;
	long n = BIO_get_mem_data(b, &p);
	return String(p, (int)n);
}

// A self-signed P-256 certificate for localhost, trusted through SSL_CERT_FILE.
void MakeCertificate() {
	EVP_PKEY *key = EVP_EC_gen("P-256");
	X509 *x = X509_new();
	X509_set_version(x, 2);
	ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
	X509_gmtime_adj(X509_getm_notBefore(x), -3600);
	X509_gmtime_adj(X509_getm_notAfter(x), 86400);
	X509_set_pubkey(x, key);
	X509_NAME *name = X509_get_subject_name(x);
	X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, (const unsigned char *)"localhost", -1, -1, 0);
	X509_set_issuer_name(x, name);
	X509V3_CTX v3;
	X509V3_set_ctx_nodb(&v3);
	X509V3_set_ctx(&v3, x, x, nullptr, nullptr, 0);
	X509_EXTENSION *san = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "DNS:localhost");
	X509_add_ext(x, san, -1);
	X509_EXTENSION_free(san);
	X509_sign(x, key, EVP_sha256());

	BIO *pem = BIO_new(BIO_s_mem());
	PEM_write_bio_X509(pem, x);
	char dir[MAX_PATH], file[MAX_PATH];
	GetTempPathA(MAX_PATH, dir);
	snprintf(file, sizeof(file), "%sqel-tlsbench-%lu.pem", dir, GetCurrentProcessId());
	FILE *f = fopen(file, "wb");
	String text = BioText(pem);
	fwrite(text.Begin(), 1, text.GetLength(), f);
	fclose(f);
	_putenv((std::string("SSL_CERT_FILE=") + file).c_str());
	BIO_free(pem);

	BIO *k = BIO_new(BIO_s_mem());
	PEM_write_bio_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
	sKey = BioText(k);
	BIO_free(k);
	SslCertificate c(X509_dup(x));
	sCert = c.Save();
	X509_free(x);
	EVP_PKEY_free(key);
}

void Ours() {
	TcpSocket listener, client, server;
	listener.Listen(0, 1, false, false, LOOPBACK);
	client.Connect("127.0.0.1", BoundPort(listener.GetSocket()));
	server.Accept(listener);
	server.SetCertificate(sCert, sKey);
	client.SetSslHostName("localhost");
	std::thread sender([&] {
		client.StartSSL();
		while(client.SslHandshake())
			;
		std::vector<char> piece(LOOPBACK_PIECE, 'x');
		for(long long sent = 0; sent < LOOPBACK_TOTAL && !client.IsSocketError(); sent += LOOPBACK_PIECE)
			client.Put(piece.data(), LOOPBACK_PIECE);
		// Closing with unread bytes (the server's session tickets) would reset the
		// connection and lose what is still in flight: the receiver's answer ends it.
		client.Get();
		client.Close();
	});
	server.StartSSL();
	while(server.SslHandshake())
		;
	std::vector<char> b(LOOPBACK_PIECE);
	long long got = 0;
	while(got < LOOPBACK_TOTAL && !server.IsEof())
		got += server.Get(b.data(), LOOPBACK_PIECE);
	server.Put("!", 1);
	sender.join();
	if(got != LOOPBACK_TOTAL)
		printf("TcpSocket TLS received %lld of %lld bytes: %s / %s\n", got, LOOPBACK_TOTAL,
			   client.GetErrorDesc().Begin(), server.GetErrorDesc().Begin());
}

// The same with OpenSSL driven directly over blocking sockets.
void PlainTls() {
	SOCKET cs, ss;
	PlainPair(cs, ss);
	SslContext serverContext(SSL_CTX_new(TLS_server_method())), clientContext(SSL_CTX_new(TLS_client_method()));
	serverContext.UseCertificate(sCert, sKey);
	SSL_CTX_set1_cert_store(clientContext.Get(), SslTrustStore());
	SSL_CTX_set_verify(clientContext.Get(), SSL_VERIFY_PEER, nullptr);
	::SSL *c = SSL_new(clientContext.Get()), *s = SSL_new(serverContext.Get());
	SSL_set1_host(c, "localhost");
	SSL_set_fd(c, (int)cs);
	SSL_set_fd(s, (int)ss);
	std::thread sender([&] {
		SSL_connect(c);
		std::vector<char> piece(LOOPBACK_PIECE, 'x');
		for(long long sent = 0; sent < LOOPBACK_TOTAL;) {
			int n = SSL_write(c, piece.data(), LOOPBACK_PIECE);
			if(n <= 0)
				break;
			sent += n;
		}
		char answer;
		SSL_read(c, &answer, 1);
		SSL_shutdown(c);
		closesocket(cs);
	});
	SSL_accept(s);
	std::vector<char> b(LOOPBACK_PIECE);
	long long got = 0;
	for(int n; got < LOOPBACK_TOTAL && (n = SSL_read(s, b.data(), LOOPBACK_PIECE)) > 0;)
		got += n;
	SSL_write(s, "!", 1);
	sender.join();
	SSL_free(c);
	SSL_free(s);
	closesocket(ss);
	if(got != LOOPBACK_TOTAL)
		printf("blocking OpenSSL received %lld of %lld bytes\n", got, LOOPBACK_TOTAL);
}

} // namespace

int main() {
	MakeCertificate();
	double ours, plain, ours2, tls;
	MeasurePair(Ours, PlainLoopback, ours, plain, 3);
	MeasurePair(Ours, PlainTls, ours2, tls, 3);
	ours = std::min(ours, ours2);
	printf("loopback TLS 256 MB, TcpSocket vs blocking Winsock loop (no TLS): %.2fx (%.0f vs %.0f "
		   "MB/s)\n",
		   plain / ours, 256 / ours, 256 / plain);
	printf("loopback TLS 256 MB, TcpSocket vs blocking SSL_write/SSL_read: %.2fx (%.0f vs %.0f "
		   "MB/s)\n",
		   tls / ours, 256 / ours, 256 / tls);
	return 0;
}
