// The one-call zlib and gzip functions against Python's zlib and gzip, the gzip and pigz
// commands both ways; their failures on damaged input; progress, file paths and AsGate64.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

#include <vector>

using namespace Qel;
using namespace QelTest;

namespace {

// Sample 0 is empty, to show that an empty result is not mistaken for a failure. The two long
// samples exceed the 65,535 bytes that one stored deflate block can hold.
std::vector<String> Samples() {
	return {String(), "a", TextLike(300000, 1), Noise(70000, 2)};
}

// Also fills in whole scripts, so a percent sign meant for Python has to be doubled in the
// pattern, and a result of 2,048 bytes or more would be cut.
String Name(const char *pattern, int i) {
	char h[2048];
	snprintf(h, sizeof(h), pattern, i);
	return h;
}

String Name(const char *pattern, int i, int j) {
	char h[2048];
	snprintf(h, sizeof(h), pattern, i, j);
	return h;
}

String RawDeflate(const String& data) {
	MemReadStream in(data.Begin(), data.GetLength());
	StringStream out;
	// The final false leaves out the zlib header and check value; the Python side reads this form
	// with window bits -15.
	EXPECT_GE(ZCompressStream(out, in, data.GetLength(), Gate64(), false), 0);
	return out.GetResult();
}

String RawInflate(const String& data) {
	MemReadStream in(data.Begin(), data.GetLength());
	StringStream out;
	// A failure gives the null marker and not an empty string, which is the correct result for
	// sample 0.
	if(ZDecompressStream(out, in, data.GetLength(), Gate64(), false) < 0)
		return String::GetNullMarker();
	return out.GetResult();
}

} // namespace

TEST(Compress, PeersReadWhatWeWrite) {
	PeerFolder tmp("compress-ours");
	std::vector<String> samples = Samples();
	// Each sample leaves its plain bytes in .bin and four packed forms: .z, .raw, .g and, from the
	// file function, .bin.gz.
	for(int i = 0; i < (int)samples.size(); i++) {
		ASSERT_TRUE(SaveFile(tmp(Name("%d.bin", i)), samples[i]));
		ASSERT_TRUE(SaveFile(tmp(Name("%d.z", i)), ZCompressBytes(samples[i])));
		ASSERT_TRUE(SaveFile(tmp(Name("%d.raw", i)), RawDeflate(samples[i])));
		ASSERT_TRUE(SaveFile(tmp(Name("%d.g", i)), GzipCompressBytes(samples[i])));
		ASSERT_TRUE(GzipCompressFile(tmp(Name("%d.bin", i))));
	}
	// Window bits of 15 make Python expect a zlib header and -15 raw deflate. A failed assertion
	// ends the shell script with status 1.
	String script = Name(R"(/usr/bin/python3 - <<'EOF' || exit 1
import gzip, zlib
for i in range(%d):
    data = open('%%d.bin' %% i, 'rb').read()
    assert zlib.decompress(open('%%d.z' %% i, 'rb').read(), 15) == data, ('zlib', i)
    assert zlib.decompress(open('%%d.raw' %% i, 'rb').read(), -15) == data, ('raw', i)
    assert gzip.decompress(open('%%d.g' %% i, 'rb').read()) == data, ('gzip', i)
    assert gzip.decompress(open('%%d.bin.gz' %% i, 'rb').read()) == data, ('file', i)
EOF
)", (int)samples.size());
	// The pieces join into one chain of commands per sample, as Name fills in two numbers at most.
	// The status of each pipe is that of cmp, so any differing byte ends the script with 1.
	for(int i = 0; i < (int)samples.size(); i++)
		script += Name("gzip -t %d.g && gzip -dc %d.bin.gz", i, i) + Name(" | cmp -s - %d.bin", i) +
		          Name(" && pigz -dc %d.g | cmp -s - %d.bin", i, i) +
		          Name(" && pigz -zdc %d.z | cmp -s - %d.bin || exit 1\n", i, i);
	EXPECT_EQ(tmp.Shell(script), 0);
}

TEST(Compress, WeReadWhatPeersWrite) {
	PeerFolder tmp("compress-peers");
	std::vector<String> samples = Samples();
	for(int i = 0; i < (int)samples.size(); i++)
		ASSERT_TRUE(SaveFile(tmp(Name("%d.bin", i)), samples[i]));
	// Level 0 yields stored blocks, 1 and 9 compressed ones. Window bits of 31 select the gzip
	// wrapper for the stream that is flushed every 1,000 bytes.
	String script = Name(R"(/usr/bin/python3 - <<'EOF' || exit 1
import gzip, zlib
for i in range(%d):
    data = open('%%d.bin' %% i, 'rb').read()
    for level in (0, 1, 9):
        open('%%d.z%%d' %% (i, level), 'wb').write(zlib.compress(data, level))
        c = zlib.compressobj(level, zlib.DEFLATED, -15)
        open('%%d.raw%%d' %% (i, level), 'wb').write(c.compress(data) + c.flush())
        open('%%d.g%%d' %% (i, level), 'wb').write(gzip.compress(data, level, mtime=1))
    # Many deflate blocks, from a full flush every 1000 bytes.
    c = zlib.compressobj(6, zlib.DEFLATED, 31)
    parts = [c.compress(data[k:k + 1000]) + c.flush(zlib.Z_FULL_FLUSH) for k in range(0, len(data), 1000)]
    open('%%d.gflush' %% i, 'wb').write(b''.join(parts) + c.flush())
EOF
)", (int)samples.size());
	// Option -N puts the file name into the gzip header, an optional field the reader has to step
	// over. With -b 32, pigz compresses in 32 KB blocks, on up to 4 threads.
	for(int i = 0; i < (int)samples.size(); i++)
		script += Name("gzip -9 -N -c %d.bin > %d.gzip9", i, i) +
		          Name(" && pigz -p 4 -b 32 -c %d.bin > %d.pigz", i, i) +
		          Name(" && pigz -z -c %d.bin > %d.pigzz || exit 1\n", i, i);
	// Fatal on failure, because the loop below reads the files this script writes.
	ASSERT_EQ(tmp.Shell(script), 0);
	for(int i = 0; i < (int)samples.size(); i++) {
		const String& data = samples[i];
		for(int level : {0, 1, 9}) {
			SCOPED_TRACE(Name("sample %d, level %d", i, level));
			EXPECT_EQ(ZDecompressBytes(LoadFile(tmp(Name("%d.z%d", i, level)))), data);
			EXPECT_EQ(RawInflate(LoadFile(tmp(Name("%d.raw%d", i, level)))), data);
			EXPECT_EQ(GzipDecompressBytes(LoadFile(tmp(Name("%d.g%d", i, level)))), data);
		}
		SCOPED_TRACE(i);
		EXPECT_EQ(GzipDecompressBytes(LoadFile(tmp(Name("%d.gflush", i)))), data);
		EXPECT_EQ(GzipDecompressBytes(LoadFile(tmp(Name("%d.gzip9", i)))), data);
		EXPECT_EQ(GzipDecompressBytes(LoadFile(tmp(Name("%d.pigz", i)))), data);
		EXPECT_EQ(ZDecompressBytes(LoadFile(tmp(Name("%d.pigzz", i)))), data);
		// The target path comes first, the compressed source second.
		ASSERT_TRUE(GzipDecompressFile(tmp(Name("%d.back", i)), tmp(Name("%d.pigz", i))));
		EXPECT_EQ(LoadFile(tmp(Name("%d.back", i))), data);
	}
}

// Decoders report damage: the bytes decoded before it are no result.
TEST(Compress, DamagedOrTruncatedInputFails) {
	String text = TextLike(100000, 7);
	String z = ZCompressBytes(text), g = GzipCompressBytes(text);
	// Takes the string by value, so z and g stay intact for the later cases. XOR with a nonzero
	// value changes the byte whatever it was.
	auto flip = [](String s, int at) {
		s.SetAt(at, s[at] ^ 0x55);
		return s;
	};
	// zlib ends with its check value, so the last byte damages it. gzip ends with a 4-byte CRC and
	// a 4-byte length, so the sixth byte from the end lies in the CRC.
	const struct {
		const char *what;
		String zlib, gzip;
		bool zlibStands = false; // bytes after a zlib stream are kept apart, not an error
	} cases[] = {
	    {"cut by one byte", z.Mid(0, z.GetLength() - 1), g.Mid(0, g.GetLength() - 1)},
	    {"cut in half", z.Mid(0, z.GetLength() / 2), g.Mid(0, g.GetLength() / 2)},
	    {"header only", z.Mid(0, 2), g.Mid(0, 10)},
	    {"a damaged byte", flip(z, z.GetLength() / 3), flip(g, g.GetLength() / 3)},
	    {"a damaged check value", flip(z, z.GetLength() - 1), flip(g, g.GetLength() - 6)},
	    {"bytes after the end", z + "xyz", g + "xyz", true},
	    {"not compressed at all", text.Mid(0, 1000), text.Mid(0, 1000)},
	};
	for(const auto& c : cases) {
		SCOPED_TRACE(c.what);
		// The null marker is expected exactly where the zlib text does not stand; gzip must fail
		// in every case, trailing bytes included.
		EXPECT_EQ(ZDecompressBytes(c.zlib).IsNullMarker(), !c.zlibStands);
		EXPECT_TRUE(GzipDecompressBytes(c.gzip).IsNullMarker());
		MemReadStream in(c.gzip.Begin(), c.gzip.GetLength());
		StringStream out;
		EXPECT_EQ(GzipDecompressStream(out, in), -1);
	}
	EXPECT_EQ(ZDecompressBytes(z), text);
	EXPECT_EQ(GzipDecompressBytes(g), text);

	// A file that does not decode leaves the target as it was.
	TempFolder tmp;
	// Dropping 4 bytes takes away the length field, so all the data decodes and the failure shows
	// only at the very end.
	ASSERT_TRUE(SaveFile(tmp("cut.gz"), g.Mid(0, g.GetLength() - 4)));
	EXPECT_FALSE(GzipDecompressFile(tmp("cut.gz")));
	// With one path the target is the name without .gz; the null marker shows that no such file
	// was left behind.
	EXPECT_TRUE(LoadFile(tmp("cut")).IsNullMarker());
	ASSERT_TRUE(SaveFile(tmp("old"), "old contents"));
	EXPECT_FALSE(GzipDecompressFile(tmp("old"), tmp("cut.gz")));
	EXPECT_EQ(LoadFile(tmp("old")), "old contents");
}

TEST(Compress, ProgressReportsAndCancels) {
	String text = TextLike(300000, 3);
	std::vector<std::pair<int64, int64>> calls;
	// The callback returns false to go on and true to cancel.
	String z = ZCompressBytes(text, [&](int64 done, int64 total) {
		calls.push_back({done, total});
		return false;
	});
	EXPECT_EQ(ZDecompressBytes(z), text);
	ASSERT_FALSE(calls.empty());
	for(size_t i = 0; i < calls.size(); i++) {
		// The total stays the size of the input, while the first number must rise with each call
		// and end at that total.
		EXPECT_EQ(calls[i].second, text.GetLength());
		if(i) {
			EXPECT_GT(calls[i].first, calls[i - 1].first);
		}
	}
	EXPECT_EQ(calls.back().first, text.GetLength());

	// Cancelling gives the null marker, as a failure does, and not the part done so far.
	EXPECT_TRUE(ZCompressBytes(text, [](int64, int64) { return true; }).IsNullMarker());
	EXPECT_TRUE(GzipDecompressBytes(GzipCompressBytes(text), [](int64, int64) { return true; })
	                .IsNullMarker());
}

TEST(Compress, StreamFormsTakeTheRestOfTheInput) {
	String text = TextLike(20000, 4);
	MemReadStream in(text.Begin(), text.GetLength());
	// Compression starts at the stream's position: without the first 500 bytes, the result must
	// equal text.Mid(500).
	in.Skip(500);
	StringStream out;
	EXPECT_GT(GzipCompressStream(out, in), 0);
	EXPECT_EQ(GzipDecompressBytes(out.GetResult()), text.Mid(500));

	String framed = "head" + ZCompressBytes(text);
	MemReadStream zin(framed.Begin(), framed.GetLength());
	// Steps over the 4 bytes of "head"; the return value is then the count of decoded bytes.
	zin.Skip(4);
	StringStream zout;
	EXPECT_EQ(ZDecompressStream(zout, zin), text.GetLength());
	EXPECT_EQ(zout.GetResult(), text);
}

TEST(Compress, GzipFilePaths) {
	TempFolder tmp;
	String text = TextLike(5000, 5);
	ASSERT_TRUE(SaveFile(tmp("a.txt"), text));
	// Without a target the output is the source name with .gz added; the way back drops .gz or
	// .gzip.
	ASSERT_TRUE(GzipCompressFile(tmp("a.txt")));
	EXPECT_EQ(GzipDecompressBytes(LoadFile(tmp("a.txt.gz"))), text);

	ASSERT_TRUE(SaveFile(tmp("b.gzip"), GzipCompressBytes(text)));
	EXPECT_TRUE(GzipDecompressFile(tmp("b.gzip")));
	EXPECT_EQ(LoadFile(tmp("b")), text);

	// The suffix is case-sensitive, and a refused path touches no file.
	ASSERT_TRUE(SaveFile(tmp("c.GZ"), GzipCompressBytes(text)));
	EXPECT_FALSE(GzipDecompressFile(tmp("c.GZ")));
	EXPECT_TRUE(LoadFile(tmp("c")).IsNullMarker());
	EXPECT_FALSE(GzipDecompressFile(tmp("missing.gz")));
	EXPECT_FALSE(GzipCompressFile(tmp("missing")));
	// The source exists here, so the failure comes from the target's missing folder.
	EXPECT_FALSE(GzipCompressFile(tmp("no\\such\\folder\\x"), tmp("a.txt")));
}

TEST(Compress, AsGate64ScalesLargeValues) {
	const int64 GB = (int64)1 << 30;
	// Totals up to 0x7FFFFFFF pass unchanged. A total of 4 GB is shifted right by 22 bits to
	// 1,024, and 6 << 40 by 32 bits to 1,536; done is shifted by the same amount, which keeps the
	// ratio.
	const struct {
		int64 done, total;
		int done32, total32;
	} cases[] = {
	    {5, 10, 5, 10},
	    {0x7FFFFFFE, 0x7FFFFFFF, 0x7FFFFFFE, 0x7FFFFFFF},
	    {3 * GB, 4 * GB, 768, 1024},
	    {((int64)1 << 41) - 1024, ((int64)1 << 41) - 1024, 0x7FFFF, 0x7FFFF},
	    {(int64)5 << 40, (int64)6 << 40, 5 << 8, 6 << 8},
	};
	for(const auto& c : cases) {
		// -1 appears in no case, so a callback that is not run shows up.
		int d = -1, t = -1;
		Gate64 g = AsGate64([&](int done, int total) {
			d = done;
			t = total;
			// True for one value only, to check that the answer of the callback comes back through
			// the wrapper.
			return done == 768;
		});
		EXPECT_EQ(g(c.done, c.total), c.done32 == 768);
		EXPECT_EQ(d, c.done32);
		EXPECT_EQ(t, c.total32);
	}
	// An empty callback must give an empty gate, so that code testing the gate sees that there is
	// none.
	EXPECT_FALSE(AsGate64(Function<bool (int, int)>()));
}

TEST(Compress, CopyWithProgressCopiesInItsBlocks) {
	String data = Noise(100000, 6);
	MemReadStream in(data.Begin(), data.GetLength());
	StringStream out;
	std::vector<int64> seen;
	auto note = [&](int64 done, int64 total) {
		// 123 is unrelated to the 100,000 bytes copied: the total is handed to the callback as
		// given.
		EXPECT_EQ(total, 123);
		seen.push_back(done);
		return false;
	};
	EXPECT_EQ(CopyWithProgress(out, in, note, in, 123), 100000);
	EXPECT_EQ(out.GetResult(), data);
	// Before each of the four blocks of 32,678 bytes (the last one short), and once after.
	EXPECT_EQ(seen, (std::vector<int64>{0, 32678, 65356, 98034, 100000}));

	MemReadStream again(data.Begin(), data.GetLength());
	StringStream cut;
	int calls = 0;
	// The second call comes before the second block, so cancelling there returns -1 with one block
	// of 32,678 bytes already written.
	EXPECT_EQ(CopyWithProgress(cut, again, [&](int64, int64) { return ++calls == 2; }, again, 0), -1);
	EXPECT_EQ(cut.GetResult().GetLength(), 32678);
}
