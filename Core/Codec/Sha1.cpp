// SHA-1: the block transform (with the processor's SHA instructions where it has them), the
// stream and one-shot forms, and HMAC-SHA1.
#include <Core/Core.h>

#include "DigestCore.h"

#include <cpuid.h>
#include <immintrin.h>

namespace Qel {

// Computes SHA-1 digests and the HMAC built on them. The state passes its input through the shared
// framing, which hands whole 64-byte blocks to a dispatcher; that runs either the SHA instructions
// or plain code, as a flag set from the processor's features says. Streams and one-shot functions
// feed the same state, which is zeroed when the digest is taken and needs Init before it is used
// again.
static inline dword Rol(dword x, int n) { return (x << n) | (x >> (32 - n)); }

// Bytes 12 34 56 78 give 0x12345678. The memcpy allows p to have any alignment.
static inline dword LoadBE(const byte *p)
{
	dword v;
	memcpy(&v, p, 4);
	return __builtin_bswap32(v);
}

static void Sha1BlocksPlain(dword *hash, const byte *p, size_t blocks)
{
	for(; blocks--; p += 64) {
		dword w[16];
		for(int i = 0; i < 16; i++)
			w[i] = LoadBE(p + 4 * i);
		dword a = hash[0], b = hash[1], c = hash[2], d = hash[3], e = hash[4];
		for(int i = 0; i < 80; i++) {
			if(i >= 16)
				w[i & 15] = Rol(w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ w[i & 15], 1);
			// Each f already includes the constant of its 20 rounds.
			dword f = i < 20 ? (d ^ (b & (c ^ d))) + 0x5a827999
			        : i < 40 ? (b ^ c ^ d) + 0x6ed9eba1
			        : i < 60 ? ((b & c) | (d & (b | c))) + 0x8f1bbcdc
			                 : (b ^ c ^ d) + 0xca62c1d6;
			dword t = Rol(a, 5) + f + e + w[i & 15];
			e = d;
			d = c;
			c = Rol(b, 30);
			b = a;
			a = t;
		}
		hash[0] += a;
		hash[1] += b;
		hash[2] += c;
		hash[3] += d;
		hash[4] += e;
	}
}

// Four rounds per group with the SHA extensions: w[] holds the schedule of the last four
// groups, each new one made from them by sha1msg1, xor and sha1msg2.
#define SHA1_MSG(i) \
	w[(i) & 3] = _mm_sha1msg2_epu32( \
	    _mm_xor_si128(_mm_sha1msg1_epu32(w[(i) & 3], w[((i) + 1) & 3]), w[((i) + 2) & 3]), \
	    w[((i) + 3) & 3])
// Four rounds turn the old a, rotated by 30, into e, so sha1nexte takes it from prev, the state
// before the preceding group, and adds the message words. The function number i / 5 changes every
// 5 groups, or 20 rounds; it must be a compile-time constant, so i has to be a literal.
#define SHA1_GROUP(i) \
	e = _mm_sha1nexte_epu32(prev, w[(i) & 3]); \
	prev = abcd; \
	abcd = _mm_sha1rnds4_epu32(abcd, e, (i) / 5)
#define SHA1_NEXT(i) SHA1_MSG(i); SHA1_GROUP(i)

__attribute__((target("sha,sse4.1")))
static void Sha1BlocksShaNi(dword *hash, const byte *p, size_t blocks)
{
	// Reverses all 16 bytes, which makes the words big-endian and also puts the first one in the
	// top lane, where the instructions expect it.
	const __m128i swap = _mm_set_epi64x(0x0001020304050607ULL, 0x08090a0b0c0d0e0fULL);
	// 0x1B reverses the four words, so that hash[0] lands in the top lane.
	__m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128((const __m128i *)hash), 0x1B);
	__m128i e0 = _mm_set_epi32((int)hash[4], 0, 0, 0);
	for(; blocks--; p += 64) {
		__m128i abcd0 = abcd, e00 = e0, e, prev, w[4];
		for(int i = 0; i < 4; i++)
			w[i] = _mm_shuffle_epi8(_mm_loadu_si128((const __m128i *)(p + 16 * i)), swap);
		prev = abcd;
		// The first group adds e directly, as there is no earlier group to derive it from.
		e = _mm_add_epi32(e0, w[0]);
		abcd = _mm_sha1rnds4_epu32(abcd, e, 0);
		SHA1_GROUP(1);
		SHA1_GROUP(2);
		SHA1_GROUP(3);
		// Groups 0 to 3 used the 16 loaded words; from group 4 on, each group first makes its own
		// four.
		SHA1_NEXT(4);  SHA1_NEXT(5);  SHA1_NEXT(6);  SHA1_NEXT(7);
		SHA1_NEXT(8);  SHA1_NEXT(9);  SHA1_NEXT(10); SHA1_NEXT(11);
		SHA1_NEXT(12); SHA1_NEXT(13); SHA1_NEXT(14); SHA1_NEXT(15);
		SHA1_NEXT(16); SHA1_NEXT(17); SHA1_NEXT(18); SHA1_NEXT(19);
		// Here prev is the state before the last four rounds, so its rotated a is the final e,
		// added to the e the block began with.
		e0 = _mm_sha1nexte_epu32(prev, e00);
		abcd = _mm_add_epi32(abcd, abcd0);
	}
	_mm_storeu_si128((__m128i *)hash, _mm_shuffle_epi32(abcd, 0x1B));
	hash[4] = (dword)_mm_extract_epi32(e0, 3);
}

static bool HasShaNi()
{
	unsigned a, b, c, d;
	// The byte shuffle needs SSSE3 and the final extract SSE4.1, besides the SHA instructions
	// themselves.
	if(!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1) || !(c & bit_SSSE3))
		return false;
	return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}

// A digest taken during static initialisation before this is set runs the plain transform.
static bool sShaNi = HasShaNi();

// Lets the tests run the plain transform on a processor that has the instructions.
void Sha1UseShaInstructions(bool use)
{
	sShaNi = use && HasShaNi();
}

static void Sha1Blocks(dword *hash, const byte *p, size_t blocks)
{
	// Both transforms read and leave hash in the same form, so either can continue what the other
	// began.
	if(sShaNi)
		Sha1BlocksShaNi(hash, p, blocks);
	else
		Sha1BlocksPlain(hash, p, blocks);
}

void Sha1State::Init()
{
	hash[0] = 0x67452301;
	hash[1] = 0xefcdab89;
	hash[2] = 0x98badcfe;
	hash[3] = 0x10325476;
	hash[4] = 0xc3d2e1f0;
	count[0] = count[1] = 0;
}

void Sha1State::Update(const void *data, size_t size)
{
	DigestUpdate(hash, count, block, data, size, Sha1Blocks);
}

void Sha1State::Final(byte *digest)
{
	DigestPad(hash, count, block, true, Sha1Blocks);
	for(int i = 0; i < 5; i++) {
		// SHA-1 puts out each word high byte first, the reverse of x86 memory order.
		dword v = __builtin_bswap32(hash[i]);
		memcpy(digest + 4 * i, &v, 4);
	}
	Wipe();
}

void Sha1State::Wipe()
{
	WipeBytes(this, sizeof(*this));
}

Sha1Stream::~Sha1Stream()
{
	state.Wipe();
}

void Sha1Stream::Out(const void *data, dword size)
{
	state.Update(data, size);
}

void Sha1Stream::Finish(byte *digest)
{
	Flush();
	state.Final(digest);
}

String Sha1Stream::FinishString()
{
	byte h[20];
	Finish(h);
	return HexEncode(h, 20);
}

String Sha1Stream::FinishStringS()
{
	byte h[20];
	Finish(h);
	return HexEncode(h, 20, 4, ' ');
}

void Sha1Digest(byte *digest, const void *data, int size)
{
	Sha1State s;
	s.Init();
	if(size > 0)
		s.Update(data, size);
	s.Final(digest);
}

void Sha1Digest(byte *digest, const String& data)
{
	Sha1Digest(digest, data.Begin(), data.GetLength());
}

String Sha1Hex(const void *data, int size)
{
	byte h[20];
	Sha1Digest(h, data, size);
	return HexEncode(h, 20);
}

String Sha1Hex(const String& data)
{
	return Sha1Hex(data.Begin(), data.GetLength());
}

String Sha1HexSpaced(const void *data, int size)
{
	byte h[20];
	Sha1Digest(h, data, size);
	return HexEncode(h, 20, 4, ' ');
}

String Sha1HexSpaced(const String& data)
{
	return Sha1HexSpaced(data.Begin(), data.GetLength());
}

void HmacSha1(const void *message, int size, const void *key, int keySize, byte *digest)
{
	byte k[64] = {};
	// A key over 64 bytes is replaced by its 20-byte digest. Shorter keys and digests keep the
	// zeros of k behind them; a key of exactly 64 bytes is used as it is.
	if(keySize > 64)
		Sha1Digest(k, key, keySize);
	else if(keySize > 0)
		memcpy(k, key, keySize);
	byte pad[64];
	for(int i = 0; i < 64; i++)
		pad[i] = k[i] ^ 0x36;
	Sha1State s;
	s.Init();
	s.Update(pad, 64);
	if(size > 0)
		s.Update(message, size);
	byte inner[20];
	s.Final(inner);
	for(int i = 0; i < 64; i++)
		pad[i] = k[i] ^ 0x5c;
	// Final has zeroed the state, so the outer hash must set the starting values again.
	s.Init();
	s.Update(pad, 64);
	s.Update(inner, 20);
	s.Final(digest);
	// These buffers hold the key or values derived from it; the state s was already zeroed by
	// Final.
	WipeBytes(k, sizeof(k));
	WipeBytes(pad, sizeof(pad));
	WipeBytes(inner, sizeof(inner));
}

String HmacSha1Digest(const String& message, const String& key)
{
	byte h[20];
	HmacSha1(message.Begin(), message.GetLength(), key.Begin(), key.GetLength(), h);
	// The length is given because the raw digest may contain zero bytes.
	return String((const char *)h, 20);
}

String HmacSha1Hex(const String& message, const String& key)
{
	byte h[20];
	HmacSha1(message.Begin(), message.GetLength(), key.Begin(), key.GetLength(), h);
	return HexEncode(h, 20);
}

} // namespace Qel
