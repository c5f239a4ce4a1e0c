#include "SslFixtures.h"

#include <openssl/asn1.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

using namespace Qel;
using namespace QelTest;

TEST(SslObjects, Asn1TimesBecomeDates) {
	struct Case {
		const char *text;
		bool generalized;
		Date date;
	} cases[] = {
		{"250131120000Z", false, Date(2025, 1, 31)},  {"991231235959Z", false, Date(1999, 12, 31)},
		{"891231235959Z", false, Date(2089, 12, 31)}, {"900101000000Z", false, Date(1990, 1, 1)},
		{"20500101000000Z", true, Date(2050, 1, 1)},  {"19991231235959Z", true, Date(1999, 12, 31)},
		{"21000301120000Z", true, Date(2100, 3, 1)},
	};
	for(const Case& c : cases) {
		ASN1_TIME *t = c.generalized ? ASN1_GENERALIZEDTIME_new() : ASN1_UTCTIME_new();
		ASSERT_EQ(c.generalized ? ASN1_GENERALIZEDTIME_set_string(t, c.text) : ASN1_UTCTIME_set_string(t, c.text), 1);
		EXPECT_EQ(Asn1TimeToDate(t), c.date) << c.text;
		ASN1_STRING_free(t);
	}
	ASN1_STRING *five = ASN1_STRING_type_new(V_ASN1_UTCTIME);
	ASN1_STRING_set(five, "12345Z", 6);
	EXPECT_TRUE(Asn1TimeToDate(five).IsNull());
	ASN1_STRING_set(five, "", 0);
	EXPECT_TRUE(Asn1TimeToDate(five).IsNull());
	ASN1_STRING_free(five);
	EXPECT_TRUE(Asn1TimeToDate(nullptr).IsNull());
}

TEST(SslObjects, CertificatesLoadSaveAndShowTheirFields) {
	String der = Der("good");
	for(bool asn1 : {true, false}) {
		SslCertificate c;
		ASSERT_TRUE(c.Load(asn1 ? der : Base64Der("good"), asn1));
		EXPECT_EQ(c.GetSubjectName(), "/CN=localhost");
		EXPECT_EQ(c.GetIssuerName(), "/CN=Qel Test CA");
		EXPECT_EQ(c.GetNotBefore(), Date(2024, 1, 1));
		EXPECT_EQ(c.GetNotAfter(), Date(2050, 1, 2));
		EXPECT_EQ(c.GetVersion(), 2);
		EXPECT_EQ(Hex(c.GetSerialNumber()), "12 34 AB");
		EXPECT_EQ(c.Save(true), der); // the DER the openssl tool wrote
		SslCertificate again;
		ASSERT_TRUE(again.Load(c.Save(asn1), asn1));
		EXPECT_EQ(again.Save(true), der);
	}
	SslCertificate none;
	EXPECT_FALSE(none.Load("not a certificate", true));
	EXPECT_FALSE(none.Load("bm90IGEgY2VydGlmaWNhdGU=\n", false));
	EXPECT_TRUE(none.Save(true).IsNullMarker());
}

TEST(SslObjects, ContextsTakeOnlyMatchingKeys) {
	struct Case {
		const char *cert, *key;
		bool asn1, ok;
	} cases[] = {
		{"good", "good", false, true}, {"good", "good", true, true}, {"good", "other", false, false},
		{"good", "", false, false},    {"", "good", false, false},
	};
	for(const Case& c : cases) {
		SslContext ctx(SSL_CTX_new(TLS_server_method()));
		String cert = *c.cert ? (c.asn1 ? Der(c.cert) : Base64Der(c.cert)) : String();
		String key = *c.key ? Key(c.key) : String();
		EXPECT_EQ(ctx.UseCertificate(cert, key, c.asn1), c.ok) << c.cert << " " << c.key;
	}
	SslKey k;
	EXPECT_FALSE(k.Load("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"));
	EXPECT_TRUE(k.Load(Key("good")));
}

TEST(SslObjects, BuffersAndMemoryStreamsHoldBytes) {
	SslBuffer b;
	EXPECT_TRUE(String(b).IsNullMarker());
	EXPECT_FALSE(b.Grow(10));
	String data("a\0b", 3);
	EXPECT_TRUE(b.Set(data));
	EXPECT_EQ(String(b), data);
	EXPECT_TRUE(b.Set(String(std::string(5000, 'x').c_str())));
	EXPECT_EQ(String(b).GetLength(), 5000);

	SslStream s;
	EXPECT_TRUE(s.GetResult().IsNullMarker());
	ASSERT_TRUE(s.CreateBuffer());
	BIO_write(s.Get(), "abc", 3);
	EXPECT_EQ(s.GetResult(), "abc");
	ASSERT_TRUE(s.OpenBuffer("xyz", 3));
	char r[4] = {};
	EXPECT_EQ(BIO_read(s.Get(), r, 3), 3);
	EXPECT_STREQ(r, "xyz");
}

TEST(SslObjects, SignaturesVerifyWithTheOpensslTool) {
	std::string data = "Detached data, signed as bytes.\r\n\x01\x02\xff";
	data += std::string(5000, 'q');
	String cert = Base64Der("signer"), key = Key("signer");
	String viaPart = SignPkcs7(data.data(), (int)data.size(), cert, key);
	String viaHook = SignData(data.data(), (int)data.size(), cert, key);
	for(const String& sig : {viaPart, viaHook}) {
		ASSERT_FALSE(sig.IsEmpty());
		EXPECT_EQ(Text(sig).find("Detached data"), std::string::npos); // the data stays outside
		ASSERT_TRUE(WriteFileBytes(Peers::Get().File("sig.der"), Text(sig)));
		ASSERT_TRUE(WriteFileBytes(Peers::Get().File("data.bin"), data));
		std::string out;
		EXPECT_EQ(Peers::Get().Run({"openssl", "smime", "-verify", "-binary", "-inform", "DER", "-in", "sig.der",
									"-content", "data.bin", "-CAfile", "ca.pem", "-out", "/dev/null"},
								   &out),
				  0)
			<< out;
		ASSERT_TRUE(WriteFileBytes(Peers::Get().File("data.bin"), data + "!"));
		EXPECT_NE(Peers::Get().Run({"openssl", "smime", "-verify", "-binary", "-inform", "DER", "-in", "sig.der",
									"-content", "data.bin", "-CAfile", "ca.pem", "-out", "/dev/null"}),
				  0);
	}
	EXPECT_TRUE(SignPkcs7("x", 1, String(), key).IsEmpty());
	EXPECT_TRUE(SignPkcs7("x", 1, cert, String()).IsEmpty());
	EXPECT_TRUE(SignPkcs7("x", 1, cert, Key("good")).IsEmpty()); // a key of another certificate
}

TEST(SslObjects, TheWindowsRootStoreIsRead) {
	X509_STORE *store = X509_STORE_new();
	EXPECT_GT(AddSystemRootCertificates(store), 0);
	X509_STORE_free(store);
	EXPECT_TRUE(SslTrustStore());
	EXPECT_EQ(SslTrustStore(), SslTrustStore());
}
