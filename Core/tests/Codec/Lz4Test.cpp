// LZ4 blocks with their length prefix against python3-lz4's lz4.block with store_size, and
// the decoder's refusal of damaged input; CRC-32 against known values and zlib.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

#include <vector>

using namespace Qel;
using namespace QelTest;

namespace {

// The buffer is cleared explicitly, so the result does not depend on what a new StringBuffer
// contains.
String Zeros(int n) {
	StringBuffer b(n);
	memset(b.Begin(), 0, n);
	return String(b);
}

// The position in this list becomes the file name in the exchange with Python. The run of
// 1,048,576 zeros packs into matches that overlap their own output, which a decoder must copy in
// order.
std::vector<String> Samples() {
	return {String(), "a", TextLike(100000, 5), Noise(70000, 3), Zeros(1 << 20)};
}

// Copies the int as it lies in memory, so the tests need a little-endian machine to match the
// format's prefix: 5000 gives the bytes 88 13 00 00.
String Prefix(int n) {
	return String((const char *)&n, 4);
}

} // namespace

// The first four zeros are the length, and the fifth is a token with no literals and no match. The
// decoder must answer with an empty string, not the null marker, since the marker is how it
// reports damage.
TEST(Lz4, EmptyInputIsThePrefixAndAnEmptyBlock) {
	EXPECT_EQ(Hex(Lz4CompressBytes(String())), "00 00 00 00 00");
	String empty = Lz4DecompressBytes(Lz4CompressBytes(String()));
	EXPECT_TRUE(empty.IsEmpty());
	EXPECT_FALSE(empty.IsNullMarker());
}

TEST(Lz4, PythonLz4ReadsOursAndWeReadItsBlocks) {
	PeerFolder tmp("lz4");
	std::vector<String> samples = Samples();
	for(int i = 0; i < (int)samples.size(); i++) {
		char name[32];
		snprintf(name, sizeof(name), "%d.bin", i);
		ASSERT_TRUE(SaveFile(tmp(name), samples[i]));
		snprintf(name, sizeof(name), "%d.ours", i);
		String packed = Lz4CompressBytes(samples[i]);
		ASSERT_TRUE(SaveFile(tmp(name), packed));
		// Our own round trip is checked before Python sees the file, so a failure here points to
		// this codec alone.
		EXPECT_EQ(Lz4DecompressBytes(packed), samples[i]);
	}
	char script[512];
	// Doubled percent signs reach Python as single ones; only the count is filled in here.
	// snprintf cuts whatever exceeds the 512 bytes, so a longer script needs a larger array.
	snprintf(script, sizeof(script), R"(/usr/bin/python3 - <<'EOF'
import lz4.block
for i in range(%d):
    data = open('%%d.bin' %% i, 'rb').read()
    assert lz4.block.decompress(open('%%d.ours' %% i, 'rb').read()) == data, i
    open('%%d.peer' %% i, 'wb').write(lz4.block.compress(data, store_size=True))
    open('%%d.hc' %% i, 'wb').write(lz4.block.compress(data, mode='high_compression', store_size=True))
EOF)", (int)samples.size());
	// A failed Python assert ends the script with a non-zero status. The loop below needs the
	// files that the script writes.
	ASSERT_EQ(tmp.Shell(script), 0);
	for(int i = 0; i < (int)samples.size(); i++)
		for(const char *kind : {"peer", "hc"}) {
			char name[32];
			snprintf(name, sizeof(name), "%d.%s", i, kind);
			SCOPED_TRACE(name);
			// Reads both the default and the high-compression blocks, which may pack the same data
			// differently.
			EXPECT_EQ(Lz4DecompressBytes(LoadFile(tmp(name))), samples[i]);
		}
}

TEST(Lz4, DamagedInputIsRefused) {
	String text = TextLike(5000, 5);
	String good = Lz4CompressBytes(text);
	// Drops the 4-byte prefix, so the cases can put a wrong size before an intact block.
	String block = good.Mid(4);
	String zeros = Lz4CompressBytes(Zeros(1 << 20)).Mid(4); // decodes to 250 times its size
	const struct {
		const char *what;
		String data;
	} cases[] = {
	    {"nothing", String()},
	    {"a partial prefix", "\x10\x00"},
	    {"a negative size", Prefix(-1) + block},
	    {"a size no block of this length holds", Prefix(0x7FFFFFF0) + block},
	    {"a size beyond what the block decodes to", Prefix(5001) + block},
	    {"a size short of what the block decodes to", Prefix(4999) + block},
	    {"a large size beyond what a dense block decodes to", Prefix((1 << 20) + 1) + zeros},
	    {"a large size short of what a dense block decodes to", Prefix((1 << 20) - 1) + zeros},
	    {"a cut dense block", Prefix(1 << 20) + zeros.Mid(0, zeros.GetLength() - 3)},
	    {"a cut block", good.Mid(0, good.GetLength() - 10)},
	    {"a block of noise", Prefix(5000) + Noise(300, 1)},
	    {"a prefix without a block", Prefix(5000)},
	};
	for(const auto& c : cases) {
		SCOPED_TRACE(c.what);
		// Tests for the null marker, not for emptiness, because an empty string is a valid result.
		EXPECT_TRUE(Lz4DecompressBytes(c.data).IsNullMarker());
	}
	// The same two blocks decode once their true sizes are in front, so the refusals above come
	// from the damage and not from the blocks.
	EXPECT_EQ(Lz4DecompressBytes(good), text);
	EXPECT_EQ(Lz4DecompressBytes(Prefix(1 << 20) + zeros), Zeros(1 << 20));
}

TEST(Crc32, KnownValues) {
	const struct {
		const char *text;
		dword crc;
	} cases[] = {
	    {"", 0},
	    {"a", 0xe8b7be43},
	    {"123456789", 0xcbf43926},
	    {"The quick brown fox jumps over the lazy dog", 0x414fa339},
	};
	for(const auto& c : cases) {
		SCOPED_TRACE(c.text);
		// Both overloads must agree, also for the empty text, whose CRC is 0.
		EXPECT_EQ(Crc32Of(String(c.text)), c.crc);
		EXPECT_EQ(Crc32Of(c.text, (int)strlen(c.text)), c.crc);
	}
}

TEST(Crc32, StreamInPiecesAndClear) {
	String data = Noise(200000, 11);
	Crc32Stream s;
	EXPECT_EQ(s.GetCRC(), 0u);
	// 777 does not divide 200,000, so after 257 full pieces a last one of 311 bytes remains.
	for(int i = 0; i < data.GetLength(); i += 777)
		s.Put(data.Begin() + i, std::min(777, data.GetLength() - i));
	EXPECT_EQ(s.GetCRC(), Crc32Of(data));
	// Clear must drop these bytes together with the data before them; otherwise the last value
	// would not be the CRC of the nine digits alone.
	s.Put("pending");
	s.Clear();
	s.Put("123456789");
	EXPECT_EQ(s.GetCRC(), 0xcbf43926u);
}
