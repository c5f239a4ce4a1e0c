// Tests of the Zlib wrapper, the output filter stream and the stream, memory and file
// processing, against zlib's own decoder and the host's gzip.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <stdio.h>
#include <string>
#include <vector>

using namespace Qel;

namespace {

enum Framing { RAW, ZLIB, GZIP };
// Indexed by the Framing values, so its order must follow the enum.
const char *const framingName[] = {"raw", "zlib", "gzip"};

// Both switches are set whatever they were before: raw turns both off, zlib needs just the header,
// gzip needs both.
void Frame(Zlib& z, Framing f) {
	z.GZip(f == GZIP).Header(f != RAW);
}

// Text-like data: words of a small vocabulary, lines of varying length.
String MakeText(int n, dword seed) {
	// The modulus below must stay equal to the number of words here, 13.
	static const char *const words[] = {"stream", "the", "of", "buffer", "zlib", "a", "window",
	                                    "header", "and", "compressed", "data", "to", "gzip"};
	String s;
	while(s.GetLength() < n) {
		// The 32-bit arithmetic wraps around, and the same seed gives the same text again; tests
		// rely on this when they build the expected text a second time.
		seed = seed * 1103515245 + 12345;
		// The higher bits are used because the low bits of such a generator repeat after a short
		// period.
		s.Cat(words[(seed >> 16) % 13]);
		s.Cat((seed >> 8) % 11 == 0 ? '\n' : ' ');
	}
	// The last word may overshoot, so the text is cut to exactly n bytes.
	s.Trim(n);
	return s;
}

// Appends character by character, so a NUL counts as content like any other byte.
String Repeat(char c, int n) {
	String s;
	for(int i = 0; i < n; i++)
		s.Cat(c);
	return s;
}

// Bytes from the upper bits of the generator. Deflate finds hardly anything to shorten in them, so
// the compressed size stays close to n and tests can count on large output.
String MakeNoise(int n, dword seed) {
	StringBuffer b(n);
	for(int i = 0; i < n; i++) {
		seed = seed * 1103515245 + 12345;
		b.Begin()[i] = (char)(seed >> 23);
	}
	return String(b);
}

// Feeds data in pieces of the given size (0: all at once).
void Feed(Zlib& z, const String& data, int piece) {
	if(piece <= 0) {
		z.Put(data);
		return;
	}
	// The last piece is shorter: 5000 bytes in pieces of 4096 go in as 4096 and 904. Empty data
	// makes no call of Put here, unlike above.
	for(int i = 0; i < data.GetLength(); i += piece)
		z.Put(data.Begin() + i, std::min(piece, data.GetLength() - i));
}

// Keeps the order that the wrapper is used in throughout: settings first, then Compress, the
// input, and End, which brings out the rest before the output is taken. A failure is recorded but
// the output is still returned.
String Deflate(const String& data, Framing f, int piece = 0, int level = -1) {
	Zlib z;
	Frame(z, f);
	z.Level(level);
	z.Compress();
	Feed(z, data, piece);
	z.End();
	EXPECT_FALSE(z.IsError());
	return z.GetOutput();
}

// The outcome of one decompression. Output and error stand side by side because a damaged stream
// can give some data before it fails.
struct Inflated {
	String data;
	bool   error;
	String name, comment;
	// Taken over the decompressed bytes, so it compares directly with Crc of the original.
	dword  crc;
};

// End must come before the results are read: a stream that was cut short looks merely unfinished
// until then. The values returned follow the order of the fields of Inflated.
Inflated Inflate(const String& data, Framing f, int piece = 0) {
	Zlib z;
	Frame(z, f);
	z.CRC();
	z.Decompress();
	Feed(z, data, piece);
	z.End();
	return {z.GetOutput(), z.IsError(), z.GetGZipName(), z.GetGZipComment(), z.GetCRC()};
}

// zlib's own convention: a negative number means no header at all, 15 is the largest window with
// zlib framing, and 16 added to it selects gzip.
int WindowBits(Framing f) { return f == RAW ? -15 : f == ZLIB ? 15 : 31; }

// zlib's own decoder and encoder, the peers of each framing (31: zlib's gzip reader).
std::string PeerInflate(const String& data, Framing f, int *result) {
	// Zeroed allocator fields make zlib use its default memory functions.
	z_stream s = {};
	inflateInit2(&s, WindowBits(f));
	s.next_in = (Bytef *)data.Begin();
	s.avail_in = data.GetLength();
	std::string r;
	char h[4096];
	int e;
	// Goes on as long as inflate reports progress. Z_STREAM_END means a complete stream with a
	// matching checksum where the framing has one; input that stops early ends the loop with an
	// error code, which the caller gets through result.
	do {
		s.next_out = (Bytef *)h;
		s.avail_out = sizeof(h);
		e = inflate(&s, Z_NO_FLUSH);
		// avail_out is the part of the buffer left unused, so the difference is what this round
		// produced.
		r.append(h, sizeof(h) - s.avail_out);
	} while(e == Z_OK);
	inflateEnd(&s);
	*result = e;
	return r;
}

String PeerDeflate(const String& data, Framing f, int level) {
	z_stream s = {};
	// 8 and the default strategy are what zlib's simple deflateInit uses too; comparisons byte for
	// byte depend on equal settings on both sides.
	deflateInit2(&s, level, Z_DEFLATED, WindowBits(f), 8, Z_DEFAULT_STRATEGY);
	s.next_in = (Bytef *)data.Begin();
	s.avail_in = data.GetLength();
	String r;
	char h[4096];
	int e;
	do {
		s.next_out = (Bytef *)h;
		s.avail_out = sizeof(h);
		// The whole input is in place, so Z_FINISH is right from the first call: it gives Z_OK
		// while the buffer is too small for the rest and Z_STREAM_END once the output is complete.
		e = deflate(&s, Z_FINISH);
		r.Cat(h, int(sizeof(h) - s.avail_out));
	} while(e == Z_OK);
	deflateEnd(&s);
	return r;
}

dword Crc(const String& s) { return crc32(0, (const Bytef *)s.Begin(), s.GetLength()); }

String Fixture(const char *name) {
	String path = String(QEL_ZLIB_FIXTURES) + "/" + name;
	String s = LoadFile(path);
	// Names the path, as a fixture that is missing would otherwise show up as a puzzling
	// difference in the data. The test itself goes on.
	EXPECT_FALSE(s.IsNullMarker()) << path;
	return s;
}

// A folder of the test's own below the system's temporary folder, removed afterwards.
struct TempFolder {
	String path;
	// The files to delete at the end. RemoveDirectoryW takes nothing but an empty folder, so files
	// made by others in it, such as a shell, have to be registered here as well.
	std::vector<String> files;

	TempFolder() {
		wchar h[MAX_PATH];
		GetTempPathW(MAX_PATH, h);
		char name[64];
		// The process id and the tick count keep the folders of runs side by side apart.
		snprintf(name, sizeof(name), "qel-zlib-%lu-%lu", GetCurrentProcessId(), GetTickCount());
		path = FromWString(h) + name;
		CreateDirectoryW(ToWide(path).Begin(), nullptr);
	}
	// Files first, then the folder. A registered file that was not created, or is listed twice,
	// just makes a delete fail, which is ignored.
	~TempFolder() {
		for(const String& f : files)
			DeleteFileW(ToWide(f).Begin());
		RemoveDirectoryW(ToWide(path).Begin());
	}
	// Registers the name and returns its path; it creates nothing.
	String File(const char *name) {
		String f = path + "\\" + name;
		files.push_back(f);
		return f;
	}
};

} // namespace

TEST(Zlib, RoundTripsInAllFramings) {
	// The empty input, a single byte, short and long text, data that hardly compresses, and a text
	// that starts with a NUL and would look empty to code that takes it for a C string.
	const String inputs[] = {String(), "a", MakeText(5000, 1), MakeText(300000, 2),
	                         MakeNoise(70000, 3), Repeat('\0', 1) + MakeText(20, 4)};
	for(Framing f : {RAW, ZLIB, GZIP})
		for(const String& data : inputs)
			for(int piece : {0, 1000, 4096, 65537}) {
				SCOPED_TRACE(std::string(framingName[f]) + " " + std::to_string(data.GetLength()) +
				             " bytes in pieces of " + std::to_string(piece));
				String z = Deflate(data, f, piece);
				int result;
				// Compared inside EXPECT_TRUE so that a failure does not print up to 300,000
				// bytes.
				EXPECT_TRUE(PeerInflate(z, f, &result) == std::string(data.Begin(), data.GetLength()));
				EXPECT_EQ(result, Z_STREAM_END);
				// Pieces of 3 cut through the header and trailer: the ten fixed bytes of a gzip
				// header arrive in four calls.
				for(int readPiece : {0, 3, 4096}) {
					Inflated back = Inflate(z, f, readPiece);
					EXPECT_FALSE(back.error);
					EXPECT_EQ(back.data, data);
					EXPECT_EQ(back.crc, Crc(data));
				}
			}
}

TEST(Zlib, ReadsWhatZlibItselfWrites) {
	String data = MakeText(100000, 5);
	// Level 0 stores the data, 1 is the fastest and 9 the most thorough, so the decoder meets
	// differently built streams.
	for(Framing f : {RAW, ZLIB, GZIP})
		for(int level : {0, 1, 9}) {
			Inflated back = Inflate(PeerDeflate(data, f, level), f);
			EXPECT_FALSE(back.error) << framingName[f] << " level " << level;
			EXPECT_EQ(back.data, data) << framingName[f] << " level " << level;
		}
}

TEST(Zlib, LevelsGiveZlibsOwnOutput) {
	String data = MakeText(50000, 6);
	// The input goes in whole on both sides, so the output must agree byte for byte and not just
	// decompress to the same text.
	for(int level : {1, 6, 9})
		EXPECT_TRUE(Deflate(data, ZLIB, 0, level) == PeerDeflate(data, ZLIB, level)) << level;
	EXPECT_TRUE(Deflate(data, ZLIB) == PeerDeflate(data, ZLIB, 6)); // -1 is zlib's default
	// Level 0 stores: its blocks depend on how the input arrives, the bytes stay as they are.
	String stored = Deflate(data, ZLIB, 0, 0);
	// Stored data is not shortened, and the header, the block headers and the checksum come on
	// top.
	EXPECT_GT(stored.GetLength(), data.GetLength());
	EXPECT_EQ(Inflate(stored, ZLIB).data, data);
}

TEST(Zlib, EmptyGzipIsHeaderEndBlockAndTrailer) {
	String z = Deflate(String(), GZIP);
	// Ten bytes of header, two for the empty last block and eight of trailer, where the CRC and
	// the length of no data are both zero.
	const byte want[] = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
	EXPECT_EQ(z, String((const char *)want, sizeof(want)));
	Inflated back = Inflate(z, GZIP);
	EXPECT_FALSE(back.error);
	EXPECT_TRUE(back.data.IsEmpty());
}

TEST(Zlib, GzipHeaderAndTrailerBytes) {
	String data = MakeText(3000, 7);
	String z = Deflate(data, GZIP);
	const byte header[] = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
	EXPECT_EQ(z.Mid(0, 10), String((const char *)header, 10));
	dword trailer[2];
	// The trailer holds two little-endian numbers, the CRC and then the length of the uncompressed
	// data, which can be copied straight into dwords on this platform.
	memcpy(trailer, z.End() - 8, 8);
	EXPECT_EQ(trailer[0], Crc(data));
	EXPECT_EQ(trailer[1], (dword)data.GetLength());
	// 18 is the header of 10 bytes and the trailer of 8; what lies between must equal zlib's raw
	// output at the default level.
	EXPECT_EQ(z.Mid(10, z.GetLength() - 18), PeerDeflate(data, RAW, 6)); // the body is raw deflate
}

TEST(Zlib, ReadsHostGzipWholeAndByteByByte) {
	String text = Fixture("text.txt");
	ASSERT_GT(text.GetLength(), 8000); // more than one output chunk
	struct Case { const char *file; const char *name; } cases[] = {
		{"text.txt.gz", "text.txt"},   // -9, with the file name
		{"text.txt.fast.gz", ""},      // -1 -n: no name
	};
	for(const Case& c : cases)
		for(int piece : {0, 1, 7}) {
			Inflated back = Inflate(Fixture(c.file), GZIP, piece);
			EXPECT_FALSE(back.error) << c.file << " in pieces of " << piece;
			EXPECT_EQ(back.data, text) << c.file << " in pieces of " << piece;
			// A header without the name field must give an empty name, whatever the size of the
			// pieces.
			EXPECT_EQ(back.name, c.name) << c.file;
			EXPECT_EQ(back.comment, "") << c.file;
		}
}

TEST(Zlib, HeaderWithExtraNameCommentAndCrc) {
	// Host gzip's body and trailer under a header with every optional field.
	String host = Fixture("text.txt.gz");
	// The search starts behind the ten fixed bytes and finds the NUL that ends the file name; the
	// deflate data begins one byte after it.
	int nameEnd = host.Find('\0', 10);
	// The cut above is right only when the name is the sole optional field, so another fixture
	// must stop the test here.
	ASSERT_EQ(host[3], 8); // FNAME only
	String header;
	header.Cat("\x1F\x8B\x08", 3);
	header.Cat(2 | 4 | 8 | 16); // FHCRC, FEXTRA, FNAME, FCOMMENT
	// The rest of the fixed header, its bytes 4 to 9, is carried over from the host's file.
	header.Cat(host.Mid(4, 6));
	// Two length bytes and five of content, counted by hand because of the NULs. The literal is
	// split since "ab" would otherwise be read as further hex digits of \x00.
	header.Cat("\x05\x00" "ab\0" "cd", 7); // XLEN 5, a NUL inside the extra field
	header.Cat("name.txt", 9);             // with its NUL
	header.Cat("a comment", 10);
	header.Cat("\x12\x34", 2);             // the header CRC, not verified
	String z = header + host.Mid(nameEnd + 1);
	for(int piece : {0, 1, 2, 13}) {
		Inflated back = Inflate(z, GZIP, piece);
		EXPECT_FALSE(back.error) << piece;
		EXPECT_EQ(back.data, Fixture("text.txt")) << piece;
		EXPECT_EQ(back.name, "name.txt") << piece;
		EXPECT_EQ(back.comment, "a comment") << piece;
	}
}

TEST(Zlib, LongHeaderTextsInPiecesOfAnySize) {
	// The header is read as it arrives, field by field: every cut must leave it whole.
	String host = Fixture("text.txt.gz");
	int nameEnd = host.Find('\0', 10);
	String name = MakeText(3000, 4), comment = MakeText(2000, 5);
	// A NUL inside either text would end its field early and make the header invalid.
	name.Replace(String("\0", 1), String("n"));
	comment.Replace(String("\0", 1), String("c"));
	String header = String("\x1F\x8B\x08", 3);
	header.Cat(4 | 8 | 16); // FEXTRA, FNAME, FCOMMENT
	header.Cat(host.Mid(4, 6));
	// Two length bytes with the value 3, then the three bytes of the field.
	header.Cat("\x03\x00xyz", 5);
	header.Cat(name + String("\0", 1) + comment + String("\0", 1));
	String z = header + host.Mid(nameEnd + 1);
	// The fields end at 10, 15, 3016 and 5017. Pieces of 11 cut inside the length of the extra
	// field, 3015 just before the NUL of the name, 5016 just before that of the comment; 5017 ends
	// with the header, and 6000 takes the first deflate data along.
	for(int piece : {1, 2, 5, 11, 12, 13, 999, 3013, 3014, 3015, 5016, 5017, 6000}) {
		Inflated back = Inflate(z, GZIP, piece);
		EXPECT_FALSE(back.error) << piece;
		EXPECT_EQ(back.data, Fixture("text.txt")) << piece;
		EXPECT_EQ(back.name, name) << piece;
		EXPECT_EQ(back.comment, comment) << piece;
	}
	// A bad method is seen as soon as the fixed part is in, whatever follows.
	String bad = z;
	// Offset 2 holds the compression method, and 8 is deflate.
	bad.SetAt(2, 9);
	EXPECT_TRUE(Inflate(bad, GZIP, 1).error);
	// The same Zlib reads a second stream from its start.
	Zlib again;
	again.GZip().Decompress();
	Feed(again, z, 7);
	again.End();
	again.GZip().Decompress();
	Feed(again, host, 3);
	again.End();
	EXPECT_FALSE(again.IsError());
	// Name and comment belong to the second stream: the long name is replaced, and the comment,
	// which the host's header lacks, must not be left over from the first.
	EXPECT_EQ(again.GetGZipName(), "text.txt");
	EXPECT_EQ(again.GetGZipComment(), "");
}

TEST(Zlib, CorruptOrTruncatedGzipIsAnError) {
	String good = Fixture("text.txt.gz");
	int n = good.GetLength();
	// Works on a copy, and XOR with a value other than zero is sure to change the byte.
	auto flip = [&](int i) { String s = good; s.SetAt(i, s[i] ^ 0x55); return s; };
	// In a file of n bytes the CRC starts at n - 8 and the length at n - 4, so n - 3 hits the
	// length's second byte. Fourteen bytes are the fixed header and four letters of the name. The
	// flags 0x28 are the name flag 8 and a reserved bit.
	struct Case { const char *what; String data; } cases[] = {
		{"trailer cut to 7 bytes", good.Mid(0, n - 1)},
		{"no trailer", good.Mid(0, n - 8)},
		{"cut in the deflate data", good.Mid(0, n / 2)},
		{"cut in the header", good.Mid(0, 5)},
		{"cut in the file name", good.Mid(0, 14)},
		{"wrong CRC", flip(n - 8)},
		{"wrong length", flip(n - 3)},
		{"damaged body", flip(n / 2)},
		{"garbage after the header", good.Mid(0, 10) + Repeat('\xFF', 40) + good.Mid(n - 8)},
		{"bytes after the trailer", good + "x"},
		{"method other than deflate", [&] { String s = good; s.SetAt(2, 7); return s; }()},
		{"reserved flag", [&] { String s = good; s.SetAt(3, 0x28); return s; }()},
		{"not compressed at all", MakeText(5000, 8)},
		{"empty", String()},
	};
	// Byte by byte the empty input makes no call of Put at all, so End alone has to notice that
	// the stream is missing.
	for(const Case& c : cases)
		for(int piece : {0, 1}) {
			Inflated back = Inflate(c.data, GZIP, piece);
			EXPECT_TRUE(back.error) << c.what << (piece ? " byte by byte" : "");
		}
}

TEST(Zlib, CorruptOrTruncatedZlibAndRawAreErrors) {
	String data = MakeText(20000, 9);
	String z = Deflate(data, ZLIB);
	String raw = Deflate(data, RAW);
	// Takes the string by value, so the stream it was given stays whole for the next case.
	auto flip = [](String s, int i) { s.SetAt(i, s[i] ^ 0x55); return s; };
	// Raw deflate has no checksum, so its cases break the structure itself; the last byte of a
	// zlib stream belongs to its checksum.
	struct Case { const char *what; Framing f; String data; } cases[] = {
		{"zlib cut short", ZLIB, z.Mid(0, z.GetLength() - 1)},
		{"zlib cut in half", ZLIB, z.Mid(0, z.GetLength() / 2)},
		{"zlib wrong checksum", ZLIB, flip(z, z.GetLength() - 1)},
		{"zlib bad header", ZLIB, flip(z, 0)},
		{"zlib garbage", ZLIB, MakeNoise(3000, 10)},
		{"zlib nothing", ZLIB, String()},
		{"raw cut short", RAW, raw.Mid(0, raw.GetLength() - 2)},
		{"raw garbage", RAW, Repeat('\xFF', 100)},
	};
	for(const Case& c : cases) {
		EXPECT_TRUE(Inflate(c.data, c.f).error) << c.what;
		EXPECT_TRUE(Inflate(c.data, c.f, 1).error) << c.what << " byte by byte";
		// ZlibProcessMemory is called without a framing and reads zlib streams here; it reports
		// failure by the null marker.
		if(c.f == ZLIB) {
			String r = ZlibProcessMemory(c.data.Begin(), c.data.GetLength());
			EXPECT_TRUE(r.IsNullMarker()) << c.what;
		}
	}
	String r = ZlibProcessMemory(z.Begin(), z.GetLength());
	EXPECT_FALSE(r.IsNullMarker());
	EXPECT_EQ(r, data);
	// A valid stream of no data must give an empty string that is not the null marker, or success
	// would look like failure.
	String empty = Deflate(String(), ZLIB);
	r = ZlibProcessMemory(empty.Begin(), empty.GetLength());
	EXPECT_FALSE(r.IsNullMarker());
	EXPECT_TRUE(r.IsEmpty());
}

TEST(Zlib, ErrorStopsFurtherInputUntilRestarted) {
	Zlib z;
	z.GZip();
	z.Decompress();
	// A complete fixed header with the method 7 in place of 8, so the error is there before any
	// deflate data.
	z.Put("\x1F\x8B\x07\x00\x00\x00\x00\x00\x00\x03", 10);
	EXPECT_TRUE(z.IsError());
	String good = Deflate("abc", GZIP);
	// A valid stream that is ignored while the error stands, as the empty output below shows.
	z.Put(good);
	z.End();
	EXPECT_TRUE(z.IsError());
	EXPECT_TRUE(z.GetOutput().IsEmpty());
	z.Decompress(); // starting again clears the error
	z.Put(good);
	z.End();
	EXPECT_FALSE(z.IsError());
	EXPECT_EQ(z.GetOutput(), "abc");
}

TEST(Zlib, OutputComesInChunks) {
	String data = MakeNoise(50000, 11);
	for(int chunk : {100, 4096, 70000}) {
		Zlib z;
		z.ChunkSize(chunk);
		std::vector<int> pieces;
		String out;
		// Collects the output itself and notes the size of each piece on the way; the same
		// function serves both directions below.
		z.WhenOut = [&](const void *p, int n) { pieces.push_back(n); out.Cat((const char *)p, n); };
		z.Compress();
		z.Put(data);
		z.End();
		// Copied first, because out is emptied and used again for the decompressed data.
		String compressed = out;
		for(int n : pieces)
			EXPECT_LE(n, chunk);
		pieces.clear();
		out.Clear();
		z.Decompress();
		z.Put(compressed);
		z.End();
		EXPECT_FALSE(z.IsError());
		EXPECT_EQ(out, data);
		for(int n : pieces)
			EXPECT_LE(n, chunk);
		if(chunk < data.GetLength()) {
			// With pieces of at most 100 bytes, 50,000 bytes need at least 500 of them. A chunk
			// larger than the data promises no such number.
			EXPECT_GE((int)pieces.size(), data.GetLength() / chunk);
		}
	}
}

TEST(OutFilterStream, HandsOverFullBuffersAndTheRestAtClose) {
	OutFilterStream s;
	std::vector<int> sizes;
	std::vector<int64> positions;
	String filtered;
	int ends = 0;
	s.Filter = [&](const void *p, int n) { sizes.push_back(n); filtered.Cat((const char *)p, n); };
	s.WhenPos = [&](int64 pos) { positions.push_back(pos); };
	s.End = [&] { ends++; };
	String data = MakeText(10000, 12);
	s.Put(data.Begin(), 3000);
	// The buffer of 4096 fills up in the middle of these single bytes, after 1096 of them, and 904
	// are left in it at the end.
	for(int i = 3000; i < 5000; i++)
		s.Put(data[i]);
	s.Put(data.Begin() + 5000, 5000);
	// 904 bytes and the 5000 of the last block make 5904: one more full buffer goes out and 1808
	// bytes wait for Close.
	EXPECT_EQ(sizes, (std::vector<int>{4096, 4096}));
	// The position is the total handed over so far, not the size of the piece.
	EXPECT_EQ(positions, (std::vector<int64>{4096, 8192}));
	EXPECT_TRUE(s.IsOpen());
	s.Close();
	EXPECT_FALSE(s.IsOpen());
	EXPECT_EQ(sizes, (std::vector<int>{4096, 4096, 1808}));
	EXPECT_EQ(positions, (std::vector<int64>{4096, 8192, 10000}));
	EXPECT_EQ(ends, 1);
	EXPECT_EQ(filtered, data);
	s.Put("more", 4); // closed: nothing reaches the filter
	s.Put('x');
	// A second Close must not call End again, nor hand over an empty rest.
	s.Close();
	EXPECT_EQ(sizes.size(), 3u);
	EXPECT_EQ(ends, 1);
}

TEST(OutFilterStream, OutCountsAndWritesToTheTarget) {
	StringStream target;
	Zlib z;
	{
		OutFilterStream s(target, z);
		z.Compress();
		s.Put(MakeText(20000, 13));
		s.Close();
		// GetCount is the number of compressed bytes that reached the target, not the 20,000 that
		// were put in.
		EXPECT_EQ(s.GetCount(), target.GetSize());
	}
	String compressed = target.GetResult();
	EXPECT_EQ(Inflate(compressed, ZLIB).data, MakeText(20000, 13));
}

TEST(ZlibProcess, StreamsCountTheirOutputAndKeepTheCrc) {
	String data = MakeText(200000, 14);
	for(Framing f : {RAW, ZLIB, GZIP}) {
		StringStream in(data), out;
		dword crc = 0;
		// An empty Function stands for no progress callback. The first flag after it selects gzip,
		// the second compression; the last one turns the header off for raw data.
		int64 n = ZlibProcessStreams(out, in, data.GetLength(), Function<bool (int64, int64)>(),
		                             f == GZIP, true, &crc, f != RAW);
		String z = out.GetResult();
		EXPECT_EQ(n, z.GetLength()) << framingName[f];
		// The CRC covers the uncompressed side in both directions, so the same value is expected
		// when the data is read back below.
		EXPECT_EQ(crc, Crc(data)) << framingName[f];
		int result;
		EXPECT_TRUE(PeerInflate(z, f, &result) == std::string(data.Begin(), data.GetLength()));

		StringStream zin(z), back;
		dword crc2 = 0;
		n = ZlibProcessStreams(back, zin, z.GetLength(), Function<bool (int64, int64)>(), f == GZIP,
		                       false, &crc2, f != RAW);
		EXPECT_EQ(n, data.GetLength()) << framingName[f];
		EXPECT_EQ(back.GetResult(), data) << framingName[f];
		EXPECT_EQ(crc2, Crc(data)) << framingName[f];
	}
}

TEST(ZlibProcess, FailuresGiveMinusOne) {
	String data = MakeNoise(200000, 15);
	// Cancelled by the progress callback after the first block.
	{
		StringStream in(data), out;
		int calls = 0;
		// The callback returns true to cancel. The noise fills more than three blocks of 65,536
		// bytes, so a single call shows that nothing went on after the first true.
		int64 n = ZlibProcessStreams(out, in, data.GetLength(),
		                             [&](int64 done, int64 total) { calls++; return done >= 65536; },
		                             true, true);
		EXPECT_EQ(n, -1);
		EXPECT_EQ(calls, 1);
	}
	// A target that cannot take it all.
	{
		StringStream in(data);
		char small[1000];
		// Noise of 200,000 bytes stays far larger than 1000 when compressed, so the write has to
		// fail.
		MemStream out(small, sizeof(small));
		dword crc = 12345;
		EXPECT_EQ(ZlibProcessStreams(out, in, data.GetLength(), Function<bool (int64, int64)>(),
		                             true, true, &crc), -1);
		EXPECT_EQ(crc, 12345u); // left alone
	}
	// Corrupt input.
	{
		String z = Deflate(data, GZIP);
		// A single changed bit in the middle of the compressed data.
		z.SetAt(z.GetLength() / 2, z[z.GetLength() / 2] ^ 1);
		StringStream in(z), out;
		EXPECT_EQ(ZlibProcessStreams(out, in, z.GetLength(), Function<bool (int64, int64)>(), true,
		                             false), -1);
	}
	// Input that stops short of the size asked for.
	{
		String z = Deflate(data, ZLIB);
		// The stream ends 100 bytes before the size passed below, which must count as a failure
		// and not as an early end.
		StringStream in(z.Mid(0, z.GetLength() - 100)), out;
		EXPECT_EQ(ZlibProcessStreams(out, in, z.GetLength()), -1);
	}
}

TEST(ZlibProcess, FilesAreGzipped) {
	TempFolder tmp;
	String src = tmp.File("source.txt");
	String dest = tmp.File("source.txt.gz");
	String text = MakeText(100000, 16);
	ASSERT_TRUE(SaveFile(src, text));
	// Without further arguments a file is compressed to gzip.
	EXPECT_TRUE(ZlibProcessFile(dest, src));
	Inflated back = Inflate(LoadFile(dest), GZIP, 0);
	EXPECT_FALSE(back.error);
	EXPECT_EQ(back.data, text);

	String missing = tmp.File("missing.txt");
	String nothing = tmp.File("nothing.gz");
	// The source is missing, and the failure must not leave an empty target behind.
	EXPECT_FALSE(ZlibProcessFile(nothing, missing));
	EXPECT_EQ(GetFileAttributesW(ToWide(nothing).Begin()), INVALID_FILE_ATTRIBUTES); // not created
	EXPECT_FALSE(ZlibProcessFile(tmp.path + "\\no-such-folder\\x.gz", src));
	EXPECT_FALSE(ZlibProcessFile(dest, src, [](int64, int64) { return true; })); // cancelled
}

TEST(ZlibProcess, ACancelledOrFailedFileLeavesTheTargetAsItWas) {
	// The fixture's folder, not the class above: calling it gives a path, and Names lists what is
	// in it, each name followed by a space.
	QelTest::TempFolder dir;
	String src = dir("source.bin");
	ASSERT_TRUE(SaveFile(src, MakeNoise(300000, 19))); // several blocks of 65,536 bytes
	// Cancels at 131,072 of 300,000 bytes, when compressed data already exists that must not reach
	// the target.
	auto cancelLate = [](int64 done, int64) { return done >= 2 * 65536; };
	// No target before: none after.
	EXPECT_FALSE(ZlibProcessFile(dir("new.gz"), src, cancelLate));
	// Neither a target nor a temporary file may remain beside the source.
	EXPECT_EQ(dir.Names(), "source.bin ");
	// An older target stays whole.
	String old = Deflate(String("the previous archive"), GZIP);
	ASSERT_TRUE(SaveFile(dir("old.gz"), old));
	EXPECT_FALSE(ZlibProcessFile(dir("old.gz"), src, cancelLate));
	EXPECT_TRUE(LoadFile(dir("old.gz")) == old);
	// A source that fails to read midway: cut behind the reader's back after the first block.
	FileStream cut;
	// Returns false throughout, so the failure comes from reading and not from a cancel. Cut to
	// 70,000 bytes, the source has just 4464 left after the first block.
	auto cutting = [&](int64 done, int64) {
		if(done == 65536) {
			cut.Open(src, FILEMODE_APPEND + 1);
			cut.SetSize(70000);
			cut.Close();
		}
		return false;
	};
	EXPECT_FALSE(ZlibProcessFile(dir("old.gz"), src, cutting));
	EXPECT_TRUE(LoadFile(dir("old.gz")) == old);
	EXPECT_EQ(dir.Names(), "old.gz source.bin ");
	// Success replaces it.
	ASSERT_TRUE(SaveFile(src, String("new content")));
	EXPECT_TRUE(ZlibProcessFile(dir("old.gz"), src));
	EXPECT_EQ(Inflate(LoadFile(dir("old.gz")), GZIP).data, "new content");
	EXPECT_EQ(dir.Names(), "old.gz source.bin ");
}

// Wine starts host programs but hands back no process to wait on: the shell writes the
// exit status into a file, which is polled for.
namespace {

// The function uses the C calling convention, unlike the Windows API around it, so the type has to
// say so.
typedef char *(CDECL *UnixFileName)(LPCWSTR);

// Looked up at run time because only Wine's kernel32 exports it. On Windows itself the result is
// an empty string, on which RunHostShell gives up and the test is skipped.
String UnixPath(const String& path) {
	UnixFileName toUnix = (UnixFileName)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"),
	                                                           "wine_get_unix_file_name");
	if(!toUnix)
		return String();
	char *p = toUnix(ToWide(path).Begin());
	String r = p ? String(p) : String();
	// The text lies on the process heap and is the caller's to free, after it was copied into r.
	HeapFree(GetProcessHeap(), 0, p);
	return r;
}

// The status of the script, or -1 when it could not be run.
int RunHostShell(TempFolder& tmp, const String& script) {
	String status = tmp.File("status");
	// Registered just for the cleanup, in case the shell stops before it renames the file.
	tmp.File("status.tmp");
	DeleteFileW(ToWide(status).Begin()); // from an earlier run
	String unixDir = UnixPath(tmp.path);
	if(unixDir.IsEmpty())
		return -1;
	// The status goes to a second file that is then renamed, so the polling below finds either no
	// status or a whole one, not a file that is still empty.
	String cmd = "/bin/sh -c \"cd '" + unixDir + "' && { " + script +
	             "; }; echo $? > status.tmp && mv status.tmp status\"";
	STARTUPINFOA si = {};
	si.cb = sizeof(si);
	PROCESS_INFORMATION pi = {};
	// CreateProcessA wants a writable command line; the + 1 takes the ending NUL along.
	std::vector<char> line(cmd.Begin(), cmd.End() + 1);
	if(!CreateProcessA("Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
	                   &si, &pi))
		return -1;
	if(pi.hProcess)
		CloseHandle(pi.hProcess);
	if(pi.hThread)
		CloseHandle(pi.hThread);
	// 600 rounds of 50 ms wait about 30 seconds at the longest.
	for(int i = 0; i < 600; i++) { // a bound, not a speed goal: the shell ends in milliseconds
		String s = LoadFile(status);
		if(!s.IsNullMarker())
			return atoi(s);
		::Sleep(50);
	}
	return -1;
}

} // namespace

TEST(ZlibProcess, HostGzipReadsOurGzip) {
	TempFolder tmp;
	String text = MakeText(150000, 17);
	String noise = MakeNoise(40000, 18);
	ASSERT_TRUE(SaveFile(tmp.File("text.txt"), text));
	ASSERT_TRUE(SaveFile(tmp.File("noise.bin"), noise));
	ASSERT_TRUE(SaveFile(tmp.File("empty.txt"), String()));
	// Three routes to gzip are checked: a file processed as a whole, data fed in pieces at level
	// 9, and an empty input.
	ASSERT_TRUE(ZlibProcessFile(tmp.File("text.gz"), tmp.path + "\\text.txt"));
	ASSERT_TRUE(SaveFile(tmp.File("noise.gz"), Deflate(noise, GZIP, 1000, 9)));
	ASSERT_TRUE(SaveFile(tmp.File("empty.gz"), Deflate(String(), GZIP)));
	// The shell writes these files; they are registered so that the folder can be removed.
	tmp.File("text.back");
	tmp.File("noise.back");
	tmp.File("empty.back");
	// The commands are joined by &&, so the first one that fails decides the status, and 0 means
	// that all three files passed and unpacked to the same bytes.
	int status = RunHostShell(tmp, "gzip -t text.gz noise.gz empty.gz && "
	                               "gunzip -c text.gz > text.back && cmp -s text.back text.txt && "
	                               "gunzip -c noise.gz > noise.back && cmp -s noise.back noise.bin && "
	                               "gunzip -c empty.gz > empty.back && cmp -s empty.back empty.txt");
	// No shell to ask says nothing about the compressed files, so the test is skipped and does not
	// fail.
	if(status < 0)
		GTEST_SKIP() << "the host's shell cannot be started from here";
	EXPECT_EQ(status, 0);

	// The check itself notices damage.
	String bad = Deflate(text, GZIP);
	// Takes away the last byte of the trailer.
	bad.Trim(bad.GetLength() - 1);
	ASSERT_TRUE(SaveFile(tmp.File("bad.gz"), bad));
	EXPECT_NE(RunHostShell(tmp, "gzip -t bad.gz 2>/dev/null"), 0);
}

// The way a request reuses its decoder: Reset between bodies, whatever the last one did.
TEST(Zlib, ResetBetweenBodies) {
	String a = MakeText(20000, 31), b = MakeText(5000, 32);
	Zlib z;
	z.ChunkSize(1000);
	z.GZip().Decompress();
	// The start of a valid body, so the decoder is in the midst of deflate data when the garbage
	// arrives.
	z.Put(Deflate(a, GZIP).Mid(0, 3000));
	z.Put("garbage that is no deflate data");
	z.End();
	EXPECT_TRUE(z.IsError());

	z.Reset();
	EXPECT_FALSE(z.IsError());
	z.GZip().Decompress();
	String body = Deflate(b, GZIP) + "tail";
	z.Put(body);
	// The end of the compressed stream is known before End is called, which lets a caller stop
	// feeding.
	EXPECT_TRUE(z.IsStreamEnd());
	EXPECT_EQ(z.GetTotal(), (dword)b.GetLength());
	z.End();
	EXPECT_TRUE(z.IsError()); // the four bytes after the gzip trailer
	// The trailer collects what follows the deflate data: eight bytes of gzip's own, then the four
	// surplus ones.
	EXPECT_EQ(z.GetTrailer().Mid(8), "tail");
	// The error concerns the bytes behind the body; the data before them was decompressed in full.
	EXPECT_EQ(z.GetOutput(), b);

	z.Reset();
	z.Header(false).Decompress(); // Reset cleared gzip: raw deflate now
	z.Put(Deflate(a, RAW));
	z.End();
	EXPECT_FALSE(z.IsError());
	EXPECT_EQ(z.GetOutput(), a);

	z.Compress();
	z.Put(a);
	z.EndStream(); // stopped: nothing more comes out, and the object is idle
	// Reading the output does not take it away, so the call after End can be compared with this
	// one.
	String partial = z.GetOutput();
	z.End();
	EXPECT_EQ(z.GetOutput(), partial);
	z.InitState();
	EXPECT_FALSE(z.IsError());
}
