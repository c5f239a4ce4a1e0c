// MD5, SHA-1 and HMAC-SHA1 against the published test vectors, Python's hashlib and hmac, and
// the openssl command.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

#include <vector>

using namespace Qel;
using namespace QelTest;

namespace Qel {
// Takes no stream or digest object, so the choice outlives the call and holds for tests that run
// later, until it is set again.
void Sha1UseShaInstructions(bool use);
}

namespace {

// The count must not be negative, as the loop ends only when it reaches exactly zero. Zero times
// gives an empty string.
String Repeat(const char *s, int times) {
	String r;
	while(times--)
		r.Cat(s);
	return r;
}

// Runs body once with the processor's SHA instructions and once with the plain transform.
template <class F>
void BothSha1Transforms(F body) {
	for(bool ni : {true, false}) {
		// Both passes run the same expectations, so only this trace tells which transform failed.
		SCOPED_TRACE(ni ? "SHA instructions" : "plain transform");
		Sha1UseShaInstructions(ni);
		body();
	}
	// Leaves the SHA instructions switched on, whatever the setting was before. A failed ASSERT
	// inside body returns from body only, so this line still runs and the next test does not
	// inherit the plain transform.
	Sha1UseShaInstructions(true);
}

// One message with its expected digests in lower-case hex. A null digest means the table has no
// value for that algorithm, and the check is skipped.
struct Case {
	String message;
	const char *md5, *sha1;
};

} // namespace

// Several lengths matter for the padding, which adds one byte and an 8-byte length to fill 64-byte
// blocks. The 56-byte message ending in "nopq" has no room for them (56 + 9 = 65) and needs a
// second block. The 640-byte message is exactly ten blocks, so its padding is a block of its own.
TEST(Digest, PublishedVectors) {
	// RFC 1321 appendix A.5 and RFC 3174 section 7.3, each message hashed by both.
	const Case vectors[] = {
	    {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
	    {"a", "0cc175b9c0f1b6a831c399e269772661", nullptr},
	    {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
	    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", nullptr},
	    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b", nullptr},
	    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
	     "d174ab98d277d9f5a5611c2c9f419d9f", nullptr},
	    {Repeat("1234567890", 8), "57edf4a22be3c955ac49da2e2107b67a", nullptr},
	    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", nullptr,
	     "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
	    {Repeat("a", 1000000), nullptr, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
	    {Repeat("01234567", 80), nullptr, "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
	};
	BothSha1Transforms([&] {
		for(const Case& v : vectors) {
			// The longest message has a million characters, so only the first 40 go into the
			// trace. gtest copies the text, so the temporary string may die at the end of the
			// statement.
			SCOPED_TRACE(v.message.Mid(0, 40).Begin());
			if(v.md5) {
				EXPECT_EQ(Md5Hex(v.message), v.md5);
			}
			if(v.sha1) {
				EXPECT_EQ(Sha1Hex(v.message), v.sha1);
			}
		}
	});
}

// With no Put at all, Finish must still pad and hash one block, which gives the same digest as an
// empty string.
TEST(Digest, StreamFinishedUnwrittenIsTheEmptyDigest) {
	Md5Stream md5;
	EXPECT_EQ(md5.FinishString(), "d41d8cd98f00b204e9800998ecf8427e");
	Sha1Stream sha1;
	EXPECT_EQ(sha1.FinishString(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Digest, PiecesOfAnySizeGiveTheOneShotDigest) {
	// 400,000 bytes are exactly 6,250 blocks of 64, so the padding takes a block of its own
	// whatever the piece size.
	String data = Noise(400000, 7);
	// Pieces from one byte to above the stream's 65,536-byte buffer, across block edges.
	const int pieces[] = {1, 3, 55, 63, 64, 65, 1000, 65535, 65536, 65537, 150000};
	// The sizes just off 64 and 65,536 make the edge of a Put drift against the block and buffer
	// edges: with pieces of 63, each Put starts one byte earlier in its block than the last. The
	// exact sizes keep them aligned.
	BothSha1Transforms([&] {
		for(int piece : pieces) {
			SCOPED_TRACE(piece);
			Md5Stream md5;
			Sha1Stream sha1;
			for(int i = 0; i < data.GetLength(); i += piece) {
				// The last piece is shorter when the size does not divide the data: pieces of
				// 150,000 end with one of 100,000.
				int n = std::min(piece, data.GetLength() - i);
				md5.Put(data.Begin() + i, n);
				sha1.Put(data.Begin() + i, n);
			}
			EXPECT_EQ(md5.FinishString(), Md5Hex(data));
			EXPECT_EQ(sha1.FinishString(), Sha1Hex(data));
		}
	});
}

// A stream is used in the order Put, Finish, Reset, Put. If Reset left the chaining state, the
// byte count or buffered text behind, the digest of "abc" would differ from the published one.
TEST(Digest, ResetStartsAFreshMessage) {
	Sha1Stream s;
	s.Put("something else");
	byte first[20];
	// The raw form writes 20 bytes into the caller's array. They are not compared; the call is
	// here to bring the stream into its finished state before Reset.
	s.Finish(first);
	s.Reset();
	s.Put("abc");
	EXPECT_EQ(s.FinishString(), "a9993e364706816aba3e25717850c26c9cd0d89d");
	// The stream was finished through FinishString this time, so Reset is tested after both ways
	// of finishing.
	s.Reset();
	s.Put("abc");
	EXPECT_EQ(s.FinishStringS(), "a9993e36 4706816a ba3e2571 7850c26c 9cd0d89d");

	Md5Stream m;
	m.Put("x");
	m.FinishString();
	m.Reset();
	m.Put("abc");
	EXPECT_EQ(m.FinishStringS(), "90015098 3cd24fb0 d6963f7d 28e17f72");
}

TEST(Digest, RawAndSpacedForms) {
	byte md5[16], sha1[20];
	// The two calls take different overloads, one a String and the other a pointer with a length.
	Md5Digest(md5, String("abc"));
	Sha1Digest(sha1, "abc", 3);
	EXPECT_EQ(HexEncode(md5, 16), "900150983cd24fb0d6963f7d28e17f72");
	EXPECT_EQ(HexEncode(sha1, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
	EXPECT_EQ(Md5HexSpaced("abc", 3), "90015098 3cd24fb0 d6963f7d 28e17f72");
	EXPECT_EQ(Sha1HexSpaced(String()), "da39a3ee 5e6b4b0d 3255bfef 95601890 afd80709");
	// The length follows from groups of eight hex digits with single spaces between them: MD5 has
	// 4 * 8 + 3 = 35 characters and SHA-1 has 5 * 8 + 4 = 44.
	EXPECT_EQ(Md5HexSpaced(Noise(99, 1)).GetLength(), 35);
	EXPECT_EQ(Sha1HexSpaced(Noise(99, 1)).GetLength(), 44);
}

TEST(Hmac, Rfc2202Cases) {
	String key4;
	// Builds the 25-byte key 0x01, 0x02, up to 0x19.
	for(int i = 1; i <= 25; i++)
		key4.Cat(i);
	const struct {
		String key, message;
		const char *hex;
	} cases[] = {
	    {Repeat("\x0b", 20), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
	    {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
	    {Repeat("\xaa", 20), Repeat("\xdd", 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
	    {key4, Repeat("\xcd", 50), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
	    {Repeat("\x0c", 20), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
	    {Repeat("\xaa", 80), "Test Using Larger Than Block-Size Key - Hash Key First",
	     "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
	    {Repeat("\xaa", 80),
	     "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
	     "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
	};
	for(const auto& c : cases) {
		// The expected digest doubles as the name of the case in failure messages.
		SCOPED_TRACE(c.hex);
		// The message comes first and the key second. Swapping them still compiles, as both are
		// strings, but gives another code.
		EXPECT_EQ(HmacSha1Hex(c.message, c.key), c.hex);
		EXPECT_EQ(HexEncodeString(HmacSha1Digest(c.message, c.key)), c.hex);
	}
}

TEST(Hmac, KeysAtTheBlockSize) {
	String msg = "message";
	// The two keys sit on either side of the limit, which is the 64-byte block of SHA-1.
	String key64 = Noise(64, 3), key65 = Noise(65, 4);
	byte h[20];
	Sha1Digest(h, key65);
	// A key over 64 bytes is its digest; one of 64 bytes is used as it is.
	EXPECT_EQ(HmacSha1Hex(msg, key65), HmacSha1Hex(msg, String((const char *)h, 20)));
	Sha1Digest(h, key64);
	// Guards the limit from below: if keys of 64 bytes were hashed too, both sides would be equal.
	EXPECT_NE(HmacSha1Hex(msg, key64), HmacSha1Hex(msg, String((const char *)h, 20)));
	// Zero padding: a key and the same key with zeros up to 64 bytes agree.
	String padded = "key";
	// Adds 61 zero bytes to the three of "key", the same padding HMAC applies itself.
	while(padded.GetLength() < 64)
		padded.Cat(0);
	EXPECT_EQ(HmacSha1Hex(msg, "key"), HmacSha1Hex(msg, padded));
}

// Messages of every length around the padding edges and of a few large sizes, with keys of
// every length around the block size, hashed by Python and by the openssl command.
TEST(Digest, AgreesWithPythonAndOpenssl) {
	// The scripts below open their files by bare name, so they depend on Shell running inside this
	// folder.
	PeerFolder tmp("digest");
	std::vector<String> messages, keys;
	// Lengths up to 140 pass the points where padding spills into another block (55 to 56 and 119
	// to 120) and the block edges at 64 and 128.
	for(int n = 0; n <= 140; n++)
		messages.push_back(Noise(n, n + 1));
	for(int n : {1000, 65535, 65536, 65537, 300001})
		messages.push_back(Noise(n, n));
	StringStream records;
	for(int i = 0; i < (int)messages.size(); i++) {
		// Key lengths run from 0 to 139 and then start again, so message 140 has an empty key and
		// the five large messages have keys of 1 to 5 bytes.
		keys.push_back(Noise(i % 140, 9000 + i));
		for(const String& s : {messages[i], keys[i]}) {
			// Each record is a 4-byte length and then the bytes, message before key. The Python
			// script reads the length as a little-endian signed integer, so Put32 has to write
			// that order.
			records.Put32(s.GetLength());
			records.Put(s);
		}
	}
	ASSERT_TRUE(SaveFile(tmp("records.bin"), records.GetResult()));
	ASSERT_TRUE(SaveFile(tmp("big.bin"), messages.back()));
	String python;
	// The quoted EOF keeps the shell from expanding anything in the script. Python prints one line
	// per message: MD5, SHA-1 and HMAC, separated by spaces.
	ASSERT_EQ(tmp.Shell(R"(/usr/bin/python3 - <<'EOF'
import hashlib, hmac, struct
d = open('records.bin', 'rb').read()
i = 0
while i < len(d):
    parts = []
    for _ in range(2):
        n, = struct.unpack_from('<i', d, i)
        parts.append(d[i + 4:i + 4 + n])
        i += 4 + n
    m, k = parts
    print(hashlib.md5(m).hexdigest(), hashlib.sha1(m).hexdigest(), hmac.new(k, m, 'sha1').hexdigest())
EOF)", &python), 0) << python.Begin();
	std::vector<String> lines = Lines(python);
	// Has to be an ASSERT, because the loop below indexes lines by message number.
	ASSERT_EQ(lines.size(), messages.size());
	BothSha1Transforms([&] {
		for(int i = 0; i < (int)messages.size(); i++) {
			SCOPED_TRACE(messages[i].GetLength());
			EXPECT_EQ(Md5Hex(messages[i]) + " " + Sha1Hex(messages[i]) + " " +
			              HmacSha1Hex(messages[i], keys[i]),
			          lines[i]);
		}
	});
	String openssl;
	// The -r option prints the digest, a space, an asterisk and the file name. The single quotes
	// pass the key with its spaces as one argument, and && makes any failed command fail the whole
	// call.
	ASSERT_EQ(tmp.Shell("openssl dgst -md5 -r big.bin && openssl dgst -sha1 -r big.bin && "
	                    "openssl dgst -sha1 -hmac 'k e y' -r big.bin", &openssl), 0) << openssl.Begin();
	EXPECT_EQ(openssl, Md5Hex(messages.back()) + " *big.bin\n" + Sha1Hex(messages.back()) +
	                       " *big.bin\n" + HmacSha1Hex(messages.back(), "k e y") + " *big.bin\n");
}
