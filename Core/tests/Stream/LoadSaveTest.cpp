// Tests of whole-stream and whole-file loading and saving, and of stream copying.
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Qel;

namespace {

// Has no window, so every block written reaches PutBytes and is recorded.
class RecordingSink : public Stream {
public:
	// Holds one entry per PutBytes call, so a test can see how a copy was split into blocks as
	// well as what arrived.
	std::vector<dword> puts;
	std::string        data;
	bool IsOpen() const override { return true; }

protected:
	void PutBytes(const void *p, dword n) override {
		puts.push_back(n);
		data.append((const char *)p, n);
	}
	// A single byte goes through PutBytes too, so it is recorded as a block of length 1.
	void PutSlow(int c) override { char b = (char)c; PutBytes(&b, 1); }
};

// Claims more bytes than it delivers, without an error.
class ShortStream : public MemReadStream {
public:
	ShortStream(const char *s) : MemReadStream(s, (int64)strlen(s)) {}
	// Ten bytes are claimed while a text such as "abcd" delivers four, so a loader that trusts the
	// size ends up with too few.
	int64 GetSize() const override { return 10; }
};

std::string Text(const String& s) { return std::string(s.Begin(), s.GetLength()); }

} // namespace

TEST(LoadSave, LoadFileTellsMissingFromEmpty) {
	QelTest::TempFolder dir;
	ASSERT_TRUE(SaveFile(dir("empty.txt"), String()));
	String e = LoadFile(dir("empty.txt"));
	EXPECT_TRUE(e.IsEmpty());
	EXPECT_FALSE(e.IsNullMarker());
	EXPECT_TRUE(LoadFile(dir("missing.txt")).IsNullMarker());
	// A folder and a wildcard pattern count as missing, even though the pattern would match
	// empty.txt.
	EXPECT_TRUE(LoadFile(dir.GetPath()).IsNullMarker());
	EXPECT_TRUE(LoadFile(dir("*.txt")).IsNullMarker());
}

TEST(LoadSave, SaveFileCreatesAndTruncates) {
	QelTest::TempFolder dir;
	String path = dir("data.bin");
	// The lengths go 200000, 5, 0, so bytes left over from a longer save would show up in the next
	// load.
	std::string big(200000, 'b');
	ASSERT_TRUE(SaveFile(path, String(big.data(), (int)big.size())));
	EXPECT_EQ(Text(LoadFile(path)), big);
	ASSERT_TRUE(SaveFile(path, "short"));
	EXPECT_EQ(LoadFile(path), "short");
	ASSERT_TRUE(SaveFile(path, String()));
	EXPECT_EQ(LoadFile(path).GetLength(), 0);
	// A missing parent folder is not created; the save fails.
	EXPECT_FALSE(SaveFile(dir("missing\\data.bin"), "x"));
}

TEST(LoadSave, LoadStreamReadsFromThePositionToTheEnd) {
	MemReadStream s("0123456789", 10);
	s.Seek(3);
	EXPECT_EQ(LoadStream(s), "3456789");
	EXPECT_EQ(LoadStream(s), ""); // at the end: empty, not missing
	EXPECT_FALSE(LoadStream(s).IsNullMarker());

	s.SetError(5); // an older error does not make the load fail
	s.Seek(0);
	EXPECT_EQ(LoadStream(s), "0123456789");

	FileIn closed;
	EXPECT_TRUE(LoadStream(closed).IsNullMarker());
}

TEST(LoadSave, LoadStreamGivesOnlyTheBytesThatArrived) {
	// The result must have the length that was read, 4, not the claimed 10 with a filler tail.
	ShortStream s("abcd");
	String r = LoadStream(s);
	EXPECT_EQ(r, "abcd");
}

TEST(LoadSave, SaveStreamReportsFailedWrites) {
	char block[4];
	MemStream small(block, 4);
	EXPECT_FALSE(SaveStream(small, "too long"));
	MemStream fits(block, 4);
	EXPECT_TRUE(SaveStream(fits, "four"));
	// With an error already set, the save fails even for an empty string, which has nothing to
	// write.
	MemStream failed(block, 4);
	failed.SetError(-1);
	EXPECT_FALSE(SaveStream(failed, ""));
	FileOut closed;
	EXPECT_FALSE(SaveStream(closed, "x"));
}

TEST(LoadSave, CopyStreamInBlocks) {
	std::string data(70000, 0);
	// 251 does not divide 65536, so the second block starts with 25 rather than 0, and a block
	// repeated from the start of the source would not compare equal.
	for(int i = 0; i < 70000; i++)
		data[i] = char(i % 251);
	{
		MemReadStream src(data.data(), 70000);
		RecordingSink dest;
		// The limit lies above the source length, so the end of the source stops the copy: 65536 +
		// 4464 = 70000.
		EXPECT_EQ(CopyStream(dest, src, 100000), 70000);
		EXPECT_EQ(dest.puts, std::vector<dword>({ 65536, 4464 }));
		EXPECT_EQ(dest.data, data);
	}
	{
		MemReadStream src(data.data(), 70000);
		RecordingSink dest;
		// A zero or negative limit copies nothing and leaves the source position alone; it does
		// not mean "everything".
		EXPECT_EQ(CopyStream(dest, src, 0), 0);
		EXPECT_EQ(CopyStream(dest, src, -5), 0);
		EXPECT_EQ(src.GetPos(), 0);
		EXPECT_TRUE(dest.puts.empty());
	}
	{
		MemReadStream src(data.data(), 70000);
		RecordingSink dest;
		std::vector<int64> calls;
		// Returning true cancels the copy, so a negative total would make the copy fail here.
		auto progress = [&](int64 done, int64 total) { calls.push_back(done); return total < 0; };
		// Progress is called after each block with the running sum: four blocks of 7000, then the
		// remaining 2000.
		EXPECT_EQ(CopyStream(dest, src, 30000, progress, 7000), 30000);
		EXPECT_EQ(calls, std::vector<int64>({ 7000, 14000, 21000, 28000, 30000 }));
	}
}

TEST(LoadSave, CopyStreamFailsOnCancelAndOnDestinationErrors) {
	std::string data(70000, 'c');
	{
		MemReadStream src(data.data(), 70000);
		RecordingSink dest;
		EXPECT_EQ(CopyStream(dest, src, 70000, [](int64, int64) { return true; }, 65536), -1);
		EXPECT_EQ(dest.puts.size(), 1u); // one block went out before the cancel
	}
	{
		MemReadStream src(data.data(), 70000);
		char block[100];
		// The destination holds 100 bytes, so the copy fails with -1 instead of returning a
		// partial count.
		MemStream dest(block, 100);
		EXPECT_EQ(CopyStream(dest, src, 70000), -1);
	}
	{
		MemReadStream src(data.data(), 70000);
		RecordingSink dest;
		// An exception from the callback passes through CopyStream to the caller; it is not turned
		// into -1.
		auto thrower = [](int64, int64) -> bool { throw 7; };
		EXPECT_THROW(CopyStream(dest, src, 70000, thrower, 1000), int);
	}
}

TEST(LoadSave, CopyFromStopsWhenTheSourceEnds) {
	MemReadStream src("abcdefghij", 10);
	StringStream dest;
	// The last argument does not limit the total: 4 bytes arrive although it is 3.
	dest.CopyFrom(src, 4, 3);
	EXPECT_EQ(dest.GetResult(), "abcd");
	dest.CopyFrom(src, 100, 4);
	EXPECT_EQ(dest.GetResult(), "abcdefghij");
	dest.CopyFrom(src, 100);
	EXPECT_EQ(dest.GetSize(), 10);
}
