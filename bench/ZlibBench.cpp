// The Zlib wrapper (ZlibProcessStreams, ZlibProcessMemory, the Zlib object) against direct
// deflate and inflate calls with the same level and 4,096-byte buffers, on 64 MB of
// text-like data, as speed ratios.
#include <Core/Core.h>
#include "Timing.h"

#include <zlib.h>

#include <stdio.h>
#include <string>

using namespace Qel;
using QelBench::Measure;

namespace {

// Pushes the same data through the wrapper and through bare zlib calls and reports the ratio of
// their best times. MakeData supplies the input, Direct is the peer for whole buffers, and
// ThroughStreams and ThroughObject drive the wrapper's two interfaces. A second test feeds a gzip
// stream with an oversized header one byte at a time to both sides. Outputs are checked before the
// timings that rely on them, and a mismatch ends in Panic.
const int TOTAL = 64 << 20;

volatile int sink;

// Words, numbers, punctuation and now and then a run of noise: compresses about 3:1.
String MakeData() {
	static const char *const words[] = {"stream", "the", "of", "buffer", "compress", "a", "window",
	                                    "header", "and", "request", "data", "to", "page", "index",
	                                    "<div class=\"item\">", "</div>", "href=", "http://127.0.0.1/"};
	StringBuffer b;
	// One pass appends at most 19 characters, the longest word and its separator, so the text
	// overshoots TOTAL by at most 18 and stays within the reserve until SetLength trims it.
	b.Reserve(TOTAL + 64);
	dword seed = 12345;
	while(b.GetLength() < TOTAL) {
		seed = seed * 1103515245 + 12345;
		dword r = seed >> 8;
		if(r % 97 == 0)
			for(int i = 0; i < 16; i++) {
				seed = seed * 1103515245 + 12345;
				b.Cat((char)(seed >> 24));
			}
		else if(r % 7 == 0) {
			char h[16];
			// snprintf is an argument, so it has filled h and returned the digit count before Cat
			// reads the buffer.
			b.Cat(h, snprintf(h, sizeof(h), "%u", r % 100000));
		}
		else
			b.Cat(words[r % 18]);
		b.Cat(r % 13 == 0 ? '\n' : ' ');
	}
	b.SetLength(TOTAL);
	return String(b);
}

// Direct zlib with the wrapper's buffer sizes: input in 4,096-byte pieces (the filter
// stream's steps), output in 4,096-byte chunks appended to a growing string.
std::string Direct(const String& in, bool compress) {
	// Zeroing matters: null allocator fields make zlib use its own defaults, and inflateInit2 also
	// reads next_in and avail_in.
	z_stream s = {};
	if(compress)
		deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
	else
		inflateInit2(&s, MAX_WBITS);
	std::string out;
	unsigned char chunk[4096];
	const char *p = in.Begin();
	int left = in.GetLength();
	for(;;) {
		int n = left < 4096 ? left : 4096;
		s.next_in = (Bytef *)p;
		s.avail_in = n;
		p += n;
		left -= n;
		// Z_FINISH goes with the last piece only. For 10,000 bytes the pieces are 4096, 4096 and
		// 1808, and left is 0 just for the third. Empty input still makes one pass with Z_FINISH,
		// so compressing it yields a valid stream.
		int flush = left ? Z_NO_FLUSH : Z_FINISH;
		int r;
		// A full chunk may mean that more output is waiting, so the call repeats with the same
		// input until space is left over. Under Z_FINISH, Z_OK also means unfinished.
		do {
			s.next_out = chunk;
			s.avail_out = sizeof(chunk);
			r = compress ? deflate(&s, flush) : inflate(&s, flush);
			out.append((const char *)chunk, sizeof(chunk) - s.avail_out);
		} while(s.avail_out == 0 || (flush == Z_FINISH && r == Z_OK));
		// Z_BUF_ERROR only says that a call could make no progress, as when the previous one
		// filled the chunk exactly, so it does not end the loop.
		if(!left || r == Z_STREAM_END || (r != Z_OK && r != Z_BUF_ERROR))
			break;
	}
	if(compress)
		deflateEnd(&s);
	else
		inflateEnd(&s);
	return out;
}

String ThroughStreams(const String& in, bool compress) {
	MemReadStream src(in.Begin(), in.GetLength());
	StringStream out;
	if(ZlibProcessStreams(out, src, in.GetLength(), Function<bool (int64, int64)>(), false, compress) < 0)
		Panic("ZlibProcessStreams failed");
	return out.GetResult();
}

String ThroughObject(const String& in, bool compress) {
	Zlib z;
	compress ? z.Compress() : z.Decompress();
	z.Put(in);
	z.End();
	return z.GetOutput();
}

// A gzip stream whose header carries a long name and comment, before a short body.
String LongHeaderGzip(int textLength) {
	String body = ThroughObject(String("a short body, compressed"), true); // zlib framing
	StringBuffer b;
	b.Cat("\x1F\x8B\x08\x18\0\0\0\0\0\x03", 10); // FNAME and FCOMMENT
	b.CatFill('n', textLength);
	b.Cat(0);
	b.CatFill('c', textLength);
	b.Cat(0);
	// The zlib framing is a 2-byte header and a 4-byte checksum at the end, which is why 6 bytes
	// go and the copy starts at offset 2.
	b.Cat(body.Begin() + 2, body.GetLength() - 6); // the raw deflate data
	// The gzip trailer holds the CRC-32 and the length of the uncompressed text, both
	// little-endian, so writing the integers' memory relies on a little-endian machine. The
	// literal and the 24 must match the text compressed above.
	dword crc = crc32(0, (const Bytef *)"a short body, compressed", 24), size = 24;
	b.Cat((const char *)&crc, 4);
	b.Cat((const char *)&size, 4);
	return String(b);
}

int InflateByteByByte(const String& gz) {
	Zlib z;
	z.GZip().Decompress();
	for(int i = 0; i < gz.GetLength(); i++)
		z.Put(gz.Begin() + i, 1);
	z.End();
	return z.IsError() ? -1 : z.GetOutput().GetLength();
}

int PeerInflateByteByByte(const String& gz) {
	z_stream s = {};
	inflateInit2(&s, 31); // zlib's own gzip reader
	unsigned char out[4096];
	int total = 0, r = Z_OK;
	// The output buffer is reused for each input byte because only the count matters. The loop
	// stops at the end of the stream or at an error, and input that runs out earlier leaves r at
	// Z_OK and gives -1.
	for(int i = 0; i < gz.GetLength() && r == Z_OK; i++) {
		s.next_in = (Bytef *)gz.Begin() + i;
		s.avail_in = 1;
		s.next_out = out;
		s.avail_out = sizeof(out);
		r = inflate(&s, Z_NO_FLUSH);
		total += sizeof(out) - s.avail_out;
	}
	inflateEnd(&s);
	return r == Z_STREAM_END ? total : -1;
}

// The template parameter Qel hides the namespace of that name inside this function. Both callables
// must return something that converts to int for the sink.
template <class Qel, class Peer>
void Case(const char *what, int runs, Qel qel, Peer peer) {
	double tq = 1e9, tp = 1e9;
	for(int run = 0; run < runs; run++) { // in turns, the best run of each
		tq = std::min(tq, Measure([&] { sink = qel(); }, 1));
		tp = std::min(tp, Measure([&] { sink = peer(); }, 1));
	}
	printf("zlib %s: %.3gx direct zlib calls\n", what, tp / tq);
}

} // namespace

int main() {
	String data = MakeData();
	std::string direct = Direct(data, true);
	String packed = ThroughStreams(data, true);
	// Demanding identical compressed bytes shows that both sides do the same deflate work, so the
	// ratios reflect the code around zlib. The second test covers the way back.
	if(std::string(packed.Begin(), packed.GetLength()) != direct ||
	   ZlibProcessMemory(packed.Begin(), packed.GetLength()) != data)
		Panic("the wrapper and zlib disagree");
	printf("64 MB of text-like data, level 6, zlib framing: %.1f MB compressed\n",
	       packed.GetLength() / 1048576.0);

	Case("compress 64 MB through ZlibProcessStreams", 3,
	     [&] { return ThroughStreams(data, true).GetLength(); },
	     [&] { return (int)Direct(data, true).size(); });
	Case("compress 64 MB through a Zlib object", 3,
	     [&] { return ThroughObject(data, true).GetLength(); },
	     [&] { return (int)Direct(data, true).size(); });
	Case("decompress to 64 MB through ZlibProcessMemory", 7,
	     [&] { return ZlibProcessMemory(packed.Begin(), packed.GetLength()).GetLength(); },
	     [&] { return (int)Direct(packed, false).size(); });
	Case("decompress to 64 MB through a Zlib object", 7,
	     [&] { return ThroughObject(packed, false).GetLength(); },
	     [&] { return (int)Direct(packed, false).size(); });

	String gz = LongHeaderGzip(32768);
	// Both readers return -1 on failure, so comparing with the body's 24 bytes catches errors and
	// wrong lengths at once.
	if(InflateByteByByte(gz) != 24 || PeerInflateByteByByte(gz) != 24)
		Panic("the long-header gzip does not decompress");
	Case("gzip with a 64 KB header (name and comment) fed one byte at a time", 3,
	     [&] { return InflateByteByByte(gz); },
	     [&] { return PeerInflateByteByByte(gz); });
	return 0;
}
