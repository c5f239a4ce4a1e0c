// MD5: the block transform of RFC 1321 and the stream and one-shot forms over it.
#include <Core/Core.h>

#include "DigestCore.h"

namespace Qel {

// The round functions in forms with fewer operations than the RFC's own.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// Takes the bits of x where z has ones and those of y where it has zeros.
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Adds the round function, message word k and constant t to a, rotates the sum left by s and adds
// b. It reads the caller's array x, and it expands to two statements, so it cannot be the unbraced
// body of an if or a loop. The shifts used are 4 to 23, which keeps both halves of the rotation
// within the word size.
#define MD5_STEP(f, a, b, c, d, k, s, t) \
	a += MD5_##f(b, c, d) + x[k] + t; \
	a = ((a << s) | (a >> (32 - s))) + b

static void Md5Blocks(dword *hash, const byte *p, size_t blocks)
{
	// The chaining words stay in locals from block to block and go back to hash once, after the
	// last block.
	dword a = hash[0], b = hash[1], c = hash[2], d = hash[3];
	for(; blocks--; p += 64) {
		dword x[16];
		memcpy(x, p, 64); // x86 is little-endian, as MD5's words are
		// Kept to be added back after the 64 steps.
		dword a0 = a, b0 = b, c0 = c, d0 = d;
		// The first round reads the words in order. The arguments turn by one place each step, so
		// a, d, c and b are updated in turn without moving values between variables.
		MD5_STEP(F, a, b, c, d,  0,  7, 0xd76aa478);
		MD5_STEP(F, d, a, b, c,  1, 12, 0xe8c7b756);
		MD5_STEP(F, c, d, a, b,  2, 17, 0x242070db);
		MD5_STEP(F, b, c, d, a,  3, 22, 0xc1bdceee);
		MD5_STEP(F, a, b, c, d,  4,  7, 0xf57c0faf);
		MD5_STEP(F, d, a, b, c,  5, 12, 0x4787c62a);
		MD5_STEP(F, c, d, a, b,  6, 17, 0xa8304613);
		MD5_STEP(F, b, c, d, a,  7, 22, 0xfd469501);
		MD5_STEP(F, a, b, c, d,  8,  7, 0x698098d8);
		MD5_STEP(F, d, a, b, c,  9, 12, 0x8b44f7af);
		MD5_STEP(F, c, d, a, b, 10, 17, 0xffff5bb1);
		MD5_STEP(F, b, c, d, a, 11, 22, 0x895cd7be);
		MD5_STEP(F, a, b, c, d, 12,  7, 0x6b901122);
		MD5_STEP(F, d, a, b, c, 13, 12, 0xfd987193);
		MD5_STEP(F, c, d, a, b, 14, 17, 0xa679438e);
		MD5_STEP(F, b, c, d, a, 15, 22, 0x49b40821);

		// From here the word index starts at 1 and grows by 5 modulo 16: 1, 6, 11, 0 and so on.
		MD5_STEP(G, a, b, c, d,  1,  5, 0xf61e2562);
		MD5_STEP(G, d, a, b, c,  6,  9, 0xc040b340);
		MD5_STEP(G, c, d, a, b, 11, 14, 0x265e5a51);
		MD5_STEP(G, b, c, d, a,  0, 20, 0xe9b6c7aa);
		MD5_STEP(G, a, b, c, d,  5,  5, 0xd62f105d);
		MD5_STEP(G, d, a, b, c, 10,  9, 0x02441453);
		MD5_STEP(G, c, d, a, b, 15, 14, 0xd8a1e681);
		MD5_STEP(G, b, c, d, a,  4, 20, 0xe7d3fbc8);
		MD5_STEP(G, a, b, c, d,  9,  5, 0x21e1cde6);
		MD5_STEP(G, d, a, b, c, 14,  9, 0xc33707d6);
		MD5_STEP(G, c, d, a, b,  3, 14, 0xf4d50d87);
		MD5_STEP(G, b, c, d, a,  8, 20, 0x455a14ed);
		MD5_STEP(G, a, b, c, d, 13,  5, 0xa9e3e905);
		MD5_STEP(G, d, a, b, c,  2,  9, 0xfcefa3f8);
		MD5_STEP(G, c, d, a, b,  7, 14, 0x676f02d9);
		MD5_STEP(G, b, c, d, a, 12, 20, 0x8d2a4c8a);

		// The index now starts at 5 and grows by 3 modulo 16: 5, 8, 11, 14, 1.
		MD5_STEP(H, a, b, c, d,  5,  4, 0xfffa3942);
		MD5_STEP(H, d, a, b, c,  8, 11, 0x8771f681);
		MD5_STEP(H, c, d, a, b, 11, 16, 0x6d9d6122);
		MD5_STEP(H, b, c, d, a, 14, 23, 0xfde5380c);
		MD5_STEP(H, a, b, c, d,  1,  4, 0xa4beea44);
		MD5_STEP(H, d, a, b, c,  4, 11, 0x4bdecfa9);
		MD5_STEP(H, c, d, a, b,  7, 16, 0xf6bb4b60);
		MD5_STEP(H, b, c, d, a, 10, 23, 0xbebfbc70);
		MD5_STEP(H, a, b, c, d, 13,  4, 0x289b7ec6);
		MD5_STEP(H, d, a, b, c,  0, 11, 0xeaa127fa);
		MD5_STEP(H, c, d, a, b,  3, 16, 0xd4ef3085);
		MD5_STEP(H, b, c, d, a,  6, 23, 0x04881d05);
		MD5_STEP(H, a, b, c, d,  9,  4, 0xd9d4d039);
		MD5_STEP(H, d, a, b, c, 12, 11, 0xe6db99e5);
		MD5_STEP(H, c, d, a, b, 15, 16, 0x1fa27cf8);
		MD5_STEP(H, b, c, d, a,  2, 23, 0xc4ac5665);

		// The index now starts at 0 and grows by 7 modulo 16: 0, 7, 14, 5, 12.
		MD5_STEP(I, a, b, c, d,  0,  6, 0xf4292244);
		MD5_STEP(I, d, a, b, c,  7, 10, 0x432aff97);
		MD5_STEP(I, c, d, a, b, 14, 15, 0xab9423a7);
		MD5_STEP(I, b, c, d, a,  5, 21, 0xfc93a039);
		MD5_STEP(I, a, b, c, d, 12,  6, 0x655b59c3);
		MD5_STEP(I, d, a, b, c,  3, 10, 0x8f0ccc92);
		MD5_STEP(I, c, d, a, b, 10, 15, 0xffeff47d);
		MD5_STEP(I, b, c, d, a,  1, 21, 0x85845dd1);
		MD5_STEP(I, a, b, c, d,  8,  6, 0x6fa87e4f);
		MD5_STEP(I, d, a, b, c, 15, 10, 0xfe2ce6e0);
		MD5_STEP(I, c, d, a, b,  6, 15, 0xa3014314);
		MD5_STEP(I, b, c, d, a, 13, 21, 0x4e0811a1);
		MD5_STEP(I, a, b, c, d,  4,  6, 0xf7537e82);
		MD5_STEP(I, d, a, b, c, 11, 10, 0xbd3af235);
		MD5_STEP(I, c, d, a, b,  2, 15, 0x2ad7d2bb);
		MD5_STEP(I, b, c, d, a,  9, 21, 0xeb86d391);

		// The sums are both the result of this block and the starting values of the next.
		a += a0;
		b += b0;
		c += c0;
		d += d0;
	}
	hash[0] = a;
	hash[1] = b;
	hash[2] = c;
	hash[3] = d;
}

// The partial block needs no clearing: the bit count says how many of its bytes are held, and
// padding overwrites the rest.
void Md5State::Init()
{
	hash[0] = 0x67452301;
	hash[1] = 0xefcdab89;
	hash[2] = 0x98badcfe;
	hash[3] = 0x10325476;
	count[0] = count[1] = 0;
}

void Md5State::Update(const void *data, size_t size)
{
	DigestUpdate(hash, count, block, data, size, Md5Blocks);
}

void Md5State::Final(byte *digest)
{
	DigestPad(hash, count, block, false, Md5Blocks);
	// The words are copied as they lie in memory, since MD5 also puts the low byte first. This has
	// to come before Wipe, which zeroes the hash and leaves the state unusable until Init.
	memcpy(digest, hash, 16);
	Wipe();
}

void Md5State::Wipe()
{
	WipeBytes(this, sizeof(*this));
}

Md5Stream::~Md5Stream()
{
	// A stream destroyed without Finish would otherwise leave state derived from its input in
	// memory.
	state.Wipe();
}

void Md5Stream::Out(const void *data, dword size)
{
	state.Update(data, size);
}

void Md5Stream::Finish(byte *digest)
{
	// Pushes the buffered bytes through Out into the state; after the padding they could no longer
	// be added.
	Flush();
	state.Final(digest);
}

String Md5Stream::FinishString()
{
	byte h[16];
	Finish(h);
	return HexEncode(h, 16);
}

String Md5Stream::FinishStringS()
{
	byte h[16];
	Finish(h);
	// The 16 bytes come out as four groups of eight digits.
	return HexEncode(h, 16, 4, ' ');
}

void Md5Digest(byte *digest, const void *data, int size)
{
	Md5State s;
	s.Init();
	// A negative size would turn into a huge size_t in Update; here it gives the digest of no
	// data, as 0 does.
	if(size > 0)
		s.Update(data, size);
	s.Final(digest);
}

void Md5Digest(byte *digest, const String& data)
{
	Md5Digest(digest, data.Begin(), data.GetLength());
}

String Md5Hex(const void *data, int size)
{
	byte h[16];
	Md5Digest(h, data, size);
	return HexEncode(h, 16);
}

String Md5Hex(const String& data)
{
	return Md5Hex(data.Begin(), data.GetLength());
}

String Md5HexSpaced(const void *data, int size)
{
	byte h[16];
	Md5Digest(h, data, size);
	return HexEncode(h, 16, 4, ' ');
}

String Md5HexSpaced(const String& data)
{
	return Md5HexSpaced(data.Begin(), data.GetLength());
}

} // namespace Qel
