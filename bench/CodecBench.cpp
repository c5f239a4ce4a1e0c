// Digests, Base64, CRC-32 and LZ4 over 64 MB against the libraries in the same program:
// OpenSSL's EVP_Digest, HMAC and EVP_EncodeBlock / EVP_DecodeBlock, zlib's crc32 and
// LZ4_compress_default / LZ4_decompress_safe, as speed ratios (above 1: ours is faster).
#include <Core/Core.h>
#include "Timing.h"

#include <lz4.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <stdio.h>
#include <stdlib.h>

using namespace Qel;
using QelBench::MeasurePair;

namespace {

const int TOTAL = 64 << 20;

volatile dword sink;

// The bytes come from a linear congruential generator with a fixed seed, so every run works on the
// same data. The low bits of such a generator repeat after short periods, so each byte is taken
// from bits 23 to 30.
String Noise(int n) {
	StringBuffer b(n);
	dword seed = 12345;
	for(int i = 0; i < n; i++) {
		seed = seed * 1103515245 + 12345;
		b.Begin()[i] = (char)(seed >> 23);
	}
	return String(b);
}

// Text-like data for LZ4, which stores noise as it is.
String Words(int n) {
	static const char *const words[] = {"stream", "the", "of", "buffer", "compress", "a", "window",
	                                    "header", "and", "request", "data", "to", "page", "index"};
	StringBuffer b;
	dword seed = 777;
	// The loop ends on the first word that reaches or passes n, so the text can overshoot by part
	// of a word and its separator; SetLength below cuts it to exactly n.
	while(b.GetLength() < n) {
		seed = seed * 1103515245 + 12345;
		b.Cat(words[(seed >> 8) % 14]);
		b.Cat((seed >> 20) % 13 ? ' ' : '\n');
	}
	b.SetLength(n);
	return String(b);
}

template <class A, class B>
void Ratio(const char *what, A ours, B peer) {
	// MeasurePair fills tq for ours and tp for the peer, in the order the bodies are passed. Peer
	// time over our time is the speed ratio: 20 ms for ours and 30 ms for the peer print 1.50x.
	double tq, tp;
	MeasurePair(ours, peer, tq, tp, 5);
	printf("%-40s %.2fx\n", what, tp / tq);
}

void Check(bool ok, const char *what) {
	if(!ok)
		Panic(what);
}

} // namespace

int main() {
	String data = Noise(TOTAL);
	String text = Words(TOTAL);
	const byte *p = (const byte *)data.Begin();
	byte h1[20], h2[20];
	unsigned n;

	// Results are compared before anything is timed, so a wrong digest stops the program instead
	// of earning a ratio. The 20-byte buffers fit SHA-1; MD5 fills only the first 16 bytes, hence
	// the shorter memcmp.
	Md5Digest(h1, data);
	EVP_Digest(p, TOTAL, h2, &n, EVP_md5(), nullptr);
	Check(!memcmp(h1, h2, 16), "MD5 disagrees with OpenSSL");
	Sha1Digest(h1, data);
	EVP_Digest(p, TOTAL, h2, &n, EVP_sha1(), nullptr);
	Check(!memcmp(h1, h2, 20), "SHA-1 disagrees with OpenSSL");

	printf("64 MB, ratios against the library in the same run:\n");
	Ratio("MD5 vs EVP_Digest(md5)", [&] { Md5Digest(h1, data); sink = h1[0]; },
	      [&] { EVP_Digest(p, TOTAL, h2, &n, EVP_md5(), nullptr); sink = h2[0]; });
	Ratio("SHA-1 vs EVP_Digest(sha1)", [&] { Sha1Digest(h1, data); sink = h1[0]; },
	      [&] { EVP_Digest(p, TOTAL, h2, &n, EVP_sha1(), nullptr); sink = h2[0]; });
	// The peer is the same one-shot call as in the first MD5 case, so the two lines together show
	// what going through Md5Stream costs.
	Ratio("MD5 stream vs EVP_Digest(md5)",
	      [&] { Md5Stream s; s.Put(data); s.Finish(h1); sink = h1[0]; },
	      [&] { EVP_Digest(p, TOTAL, h2, &n, EVP_md5(), nullptr); sink = h2[0]; });
	Ratio("HMAC-SHA1 vs HMAC(sha1)",
	      [&] { HmacSha1(p, TOTAL, "key", 3, h1); sink = h1[0]; },
	      [&] { HMAC(EVP_sha1(), "key", 3, p, TOTAL, h2, &n); sink = h2[0]; });
	Ratio("CRC-32 vs crc32", [&] { sink = Crc32Of(data); },
	      [&] { sink = crc32(0, p, TOTAL); });

	// Base64: EVP_EncodeBlock writes into a block the caller allocates, as ours does.
	String b64 = Base64Encode(data);
	{
		// EVP_EncodeBlock ends its output with a NUL, which needs the one extra byte. The
		// comparison below takes only b64.GetLength() characters and so leaves it out.
		std::string peer(b64.GetLength() + 1, '\0');
		EVP_EncodeBlock((byte *)peer.data(), p, TOTAL);
		Check(String(peer.data(), b64.GetLength()) == b64 && Base64Decode(b64) == data,
		      "Base64 disagrees with OpenSSL");
	}
	Ratio("Base64 encode vs EVP_EncodeBlock", [&] { sink = Base64Encode(data).GetLength(); },
	      [&] {
		      byte *out = (byte *)malloc(b64.GetLength() + 1);
		      sink = EVP_EncodeBlock(out, p, TOTAL);
		      free(out);
	      });
	Ratio("Base64 decode vs EVP_DecodeBlock", [&] { sink = Base64Decode(b64).GetLength(); },
	      [&] {
		      // EVP_DecodeBlock writes three bytes for every four characters, padding included.
		      // 67108864 input bytes make 22369622 groups, which decode to 67108866 bytes, two
		      // more than TOTAL, so a buffer of TOTAL bytes would overflow.
		      byte *out = (byte *)malloc(TOTAL + 3);
		      sink = EVP_DecodeBlock(out, (const byte *)b64.Begin(), b64.GetLength());
		      free(out);
	      });

	String lz = Lz4CompressBytes(text);
	Check(Lz4DecompressBytes(lz) == text, "LZ4 does not round-trip");
	// The direct calls allocate their output as a caller of them must.
	int bound = LZ4_compressBound(TOTAL);
	Ratio("LZ4 compress vs LZ4_compress_default", [&] { sink = Lz4CompressBytes(text).GetLength(); },
	      [&] {
		      char *out = (char *)malloc(bound);
		      sink = LZ4_compress_default(text.Begin(), out, TOTAL, bound);
		      free(out);
	      });
	// Blocks below the heap's system-block size shrink in place to their result.
	const int PIECE = 1 << 20;
	int pieceBound = LZ4_compressBound(PIECE);
	Ratio("LZ4 compress 1 MB blocks", [&] {
		      // PIECE divides TOTAL exactly into 64 blocks, so both loops read full pieces and
		      // never run past the text.
		      for(int i = 0; i < TOTAL; i += PIECE)
			      sink = Lz4CompressBytes(text.Begin() + i, PIECE).GetLength();
	      },
	      [&] {
		      for(int i = 0; i < TOTAL; i += PIECE) {
			      char *out = (char *)malloc(pieceBound);
			      sink = LZ4_compress_default(text.Begin() + i, out, PIECE, pieceBound);
			      free(out);
		      }
	      });
	Ratio("LZ4 decompress vs LZ4_decompress_safe", [&] { sink = Lz4DecompressBytes(lz).GetLength(); },
	      [&] {
		      char *out = (char *)malloc(TOTAL);
		      // The raw LZ4 block starts 4 bytes into what Lz4CompressBytes returns, so the
		      // pointer moves up by 4 and the length drops by 4. The output capacity is the exact
		      // size of the text.
		      sink = LZ4_decompress_safe(lz.Begin() + 4, out, lz.GetLength() - 4, TOTAL);
		      free(out);
	      });
	return 0;
}
