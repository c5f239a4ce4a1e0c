// Tests of the Stream base: fast and slow paths, exact reads, integers, lines, UTF-8.
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <vector>

using namespace Qel;
using QelTest::Bytes;
using QelTest::Hex;

namespace {

// Serves its bytes through a window of at most `window` bytes, so that every operation
// meets the window's edge and takes its slow path.
class WindowedReader : public Stream {
public:
	// Cursor and both limits start at the first byte, so the window is empty and the first read
	// goes to the slow path; with writeLimit there too, no room is offered for writing. The
	// pointers must come from this->data: the plain name means the parameter, which may be a
	// temporary, while the member lives as long as the stream.
	WindowedReader(const String& data, int window) : data(data), window(window) {
		buffer = cursor = readLimit = writeLimit = (byte *)this->data.Begin();
		SetStyle(STREAM_READ | STREAM_LOADING);
	}
	bool IsOpen() const override { return true; }
	// Counts the calls of Refill, failed ones at the end included. A test that sees no change
	// across an operation knows that it stayed inside the window.
	int  slowCalls = 0;

protected:
	// Peek and Get differ only in moving the cursor. -1 stands for the end and cannot be mistaken
	// for a data byte, since 0xFF comes back as 255.
	int PeekSlow() override { return Refill() ? *cursor : -1; }
	int GetSlow() override  { return Refill() ? *cursor++ : -1; }

private:
	// Moves just the limit, because the data already lies whole in memory. Ten bytes read one by
	// one through a window of 3 put the limit at 3, 6, 9 and then 10, where min picks the one byte
	// left.
	bool Refill() {
		slowCalls++;
		byte *end = (byte *)data.Begin() + data.GetLength();
		// The limit stays put at the end, so further reads come here again and get the same
		// answer; no error is set.
		if(cursor >= end)
			return false;
		readLimit = cursor + std::min<int64>(window, end - cursor);
		return true;
	}
	String data;
	int    window;
};

// A window of 1 puts an edge between any two bytes, 2, 3 and 7 cut the integers at different
// places, and the last one holds the whole data of these tests at once, for the fast path after
// the first refill.
const int WINDOWS[] = { 1, 2, 3, 7, 1 << 20 };

// Takes a plain function pointer, to which the lambdas of the tables convert as long as they
// capture nothing.
String Written(void (*put)(Stream&)) {
	StringStream ss;
	put(ss);
	return ss.GetResult();
}

} // namespace

TEST(Stream, ReadingPastTheEndIsNoErrorButExactReadsAre) {
	MemReadStream s("", 0);
	EXPECT_EQ(s.Get(), -1);
	EXPECT_EQ(s.Peek(), -1);
	EXPECT_TRUE(s.IsEof());
	char b[4];
	// A block read answers with the count it got, so the end shows as 0 here and not as -1.
	EXPECT_EQ(s.Get(b, 4), 0);
	EXPECT_FALSE(s.IsError());
	// Get8 gives the same -1 as Get but counts as an exact read: a missing byte becomes the load
	// error -2.
	EXPECT_EQ(s.Get8(), -1);
	EXPECT_TRUE(s.IsError());
	EXPECT_EQ(s.GetError(), -2);
}

TEST(Stream, LoadErrorKeepsTheModeBitsAndThrowsOnlyInThrowingMode) {
	MemReadStream s("ab", 2);
	int style = s.GetStyle();
	s.SetLoadError();
	EXPECT_EQ(s.GetStyle(), style | STREAM_ERROR);
	s.ClearError();
	EXPECT_EQ(s.GetStyle(), style);
	s.LoadThrowing();
	EXPECT_THROW(s.SetLoadError(), LoadingError);
	EXPECT_TRUE(s.GetStyle() & STREAM_THROW);
	// The code is recorded although the call left by an exception, so a handler can still ask the
	// stream for it.
	EXPECT_EQ(s.GetError(), -2);
}

TEST(Stream, FixedWidthIntegersAreLittleEndianAndBigEndianOnRequest) {
	// The last case shows negative values cut to their width: -1 in 16 bits is FF FF, -2 in 32
	// bits is FFFFFFFE and goes out low byte first.
	struct { void (*put)(Stream&); const char *bytes; } cases[] = {
		{ [](Stream& s) { s.Put16(0x1234); },                 "34 12" },
		{ [](Stream& s) { s.Put32(0x12345678); },             "78 56 34 12" },
		{ [](Stream& s) { s.Put64(0x0102030405060708LL); },   "08 07 06 05 04 03 02 01" },
		{ [](Stream& s) { s.Put16BE(0x1234); },               "12 34" },
		{ [](Stream& s) { s.Put32BE(0x12345678); },           "12 34 56 78" },
		{ [](Stream& s) { s.Put64BE(0x0102030405060708LL); }, "01 02 03 04 05 06 07 08" },
		{ [](Stream& s) { s.Put16(-1); s.Put32(-2); },        "FF FF FE FF FF FF" },
	};
	for(auto& c : cases)
		EXPECT_EQ(Hex(Written(c.put)), c.bytes);
}

TEST(Stream, FixedWidthReadsThroughTheWindowAndAcrossItsEdges) {
	// 28 bytes for reads of 2, 4, 8, 2, 4 and 8 bytes. Through a window of 3 the first window is
	// FE FF 78, so the 32-bit read begins with one byte before the edge and needs three from
	// behind it.
	String data = Bytes("FE FF 78 56 34 12 08 07 06 05 04 03 02 81 12 34 12 34 56 78 81 02 03 04 05 06 07 08");
	for(int w : WINDOWS) {
		WindowedReader s(data, w);
		EXPECT_EQ(s.Get16(), 0xFFFE) << w; // zero-extended
		EXPECT_EQ(s.Get32(), 0x12345678) << w;
		// The top byte 0x81 has its high bit set, which makes the result negative; the literal is
		// unsigned and needs the cast to compare equal.
		EXPECT_EQ(s.Get64(), (int64)0x8102030405060708ULL) << w;
		EXPECT_EQ(s.Get16BE(), 0x1234) << w;
		EXPECT_EQ(s.Get32BE(), 0x12345678) << w;
		EXPECT_EQ(s.Get64BE(), (int64)0x8102030405060708ULL) << w;
		EXPECT_FALSE(s.IsError()) << w;
	}
}

TEST(Stream, ShortFixedWidthReadsGiveMinusOneAndALoadError) {
	// The data is one byte shorter than the integer asked for. Narrowing the 64-bit results to int
	// keeps -1 as -1.
	struct { int have; int (*get)(Stream&); } cases[] = {
		{ 1, [](Stream& s) { return s.Get16(); } },
		{ 3, [](Stream& s) { return s.Get32(); } },
		{ 7, [](Stream& s) { return (int)s.Get64(); } },
		{ 1, [](Stream& s) { return s.Get16BE(); } },
		{ 3, [](Stream& s) { return s.Get32BE(); } },
		{ 7, [](Stream& s) { return (int)s.Get64BE(); } },
		{ 0, [](Stream& s) { return s.Get8(); } },
	};
	for(auto& c : cases)
		for(int w : WINDOWS) {
			WindowedReader s(String("\x11\x22\x33\x44\x55\x66\x77", c.have), w);
			EXPECT_EQ(c.get(s), -1) << c.have << " " << w;
			// The value alone proves little, as four bytes FF also read as -1 through Get32; the
			// error code tells a failure from data.
			EXPECT_EQ(s.GetError(), -2) << c.have << " " << w;
		}
}

TEST(Stream, ExactReadsFailOnShortData) {
	for(int w : WINDOWS) {
		WindowedReader s("abc", w);
		char b[8];
		EXPECT_TRUE(s.GetAll(b, 2));
		// The first read took "ab", so one byte is left for a request of two.
		EXPECT_FALSE(s.GetAll(b, 2));
		EXPECT_EQ(s.GetError(), -2);
	}
	WindowedReader s("abc", 2);
	s.LoadThrowing();
	char b[8];
	EXPECT_THROW(s.GetAll(b, (int64)4), LoadingError);
}

TEST(Stream, BlockGetIsShortAtTheEndWithoutError) {
	for(int w : WINDOWS) {
		WindowedReader s("abcdef", w);
		char b[8] = {};
		EXPECT_EQ(s.Get(b, 4), 4);
		// Six bytes are there: the first read takes four, the second gets the remaining two and
		// reports just those.
		EXPECT_EQ(s.Get(b + 4, 4), 2);
		EXPECT_EQ(std::string(b, 6), "abcdef");
		EXPECT_FALSE(s.IsError());
	}
}

TEST(Stream, GetStringIsExactAndGivesTheNullMarkerWhenShort) {
	MemReadStream s("abc", 3);
	// Asking for nothing succeeds with an empty string. It must differ from the null marker, by
	// which the longer request below reports its failure.
	String e = s.GetString(0);
	EXPECT_TRUE(e.IsEmpty());
	EXPECT_FALSE(e.IsNullMarker());
	String r = s.GetString(5);
	EXPECT_TRUE(r.IsNullMarker());
	EXPECT_EQ(s.GetError(), -2);

	MemReadStream t("abc", 3);
	t.LoadThrowing();
	EXPECT_THROW(t.GetString(5), LoadingError);

	MemReadStream u("abc", 3);
	EXPECT_TRUE(u.GetString(-1).IsNullMarker()); // a negative length from damaged data
	EXPECT_TRUE(u.IsError());
}

TEST(Stream, LongStringsArriveInChunks) {
	std::string big(5000000, 'x');
	// Marks a byte every 4093 positions with a value that changes along the string, so that a
	// chunk copied to the wrong place or taken twice shows in the comparison.
	for(size_t i = 0; i < big.size(); i += 4093)
		big[i] = char(i >> 12);
	// With one byte missing the stream holds 4,999,999 bytes for a request of 5,000,000, and the
	// chunks already read must not be handed out as a result.
	for(int missing : { 0, 1 }) {
		MemReadStream s(big.data(), (int64)big.size() - missing);
		String r = s.GetString(5000000);
		if(missing) {
			EXPECT_TRUE(r.IsNullMarker());
		}
		else {
			ASSERT_EQ(r.GetLength(), 5000000);
			EXPECT_TRUE(memcmp(r.Begin(), big.data(), big.size()) == 0);
		}
	}
}

TEST(Stream, ADamagedLengthCostsOnlyTheDataPresent) {
	// A 2 GB block cannot be had in this process: allocating the length up front would
	// end in "Out of memory!".
	MemReadStream s("0123456789", 10);
	EXPECT_TRUE(s.GetString(INT_MAX - 1).IsNullMarker());
	EXPECT_EQ(s.GetError(), -2);
	ChunkBuffer b;
	MemReadStream t("0123456789", 10);
	EXPECT_FALSE(t.GetLarge(b, INT_MAX - 1));
	// A failed read leaves what it found in the buffer: the ten bytes present, in a single chunk.
	EXPECT_EQ(b.GetSize(), 10);
	EXPECT_EQ(b.GetCount(), 1);
}

TEST(Stream, GetLargeFillsChunksUpToTheSize) {
	std::string data(3 * 1048576 + 5, 'q');
	// The first byte of the second chunk, so the read at this offset below has to find its way
	// past the first one.
	data[1048576] = 'A';
	MemReadStream s(data.data(), (int64)data.size());
	ChunkBuffer b;
	EXPECT_EQ(s.GetLargeUpTo(b, 2 * 1048576 + 1), 2 * 1048576 + 1);
	// Two full chunks and one byte more, which needs a third.
	EXPECT_EQ(b.GetCount(), 3);
	char c;
	b.Read(&c, 1048576, 1);
	EXPECT_EQ(c, 'A');
	// The size is the total the buffer shall reach, not an amount to add: 2,097,153 bytes are in
	// it, so 1,048,580 more are read to get to 3,145,733, and the stream ends up at its end.
	EXPECT_TRUE(s.GetLarge(b, 3 * 1048576 + 5)); // appends the rest
	EXPECT_EQ(s.GetPos(), (int64)data.size());
}

TEST(Stream, GetLineSplitsOnLineFeedAndDropsOneCarriageReturn) {
	// The length is given apart from the text because one case has a NUL inside. A final line feed
	// ends a line and starts no new one: "\n\n" is two empty lines, not three.
	struct { const char *data; int n; std::vector<std::string> lines; } cases[] = {
		{ "a\r\nb", 4,       { "a", "b" } },
		{ "\r\n", 2,         { "" } },
		{ "x\r", 2,          { "x" } },
		{ "a\n", 2,          { "a" } },
		{ "\n\n", 2,         { "", "" } },
		{ "a\r\r\nb\n", 6,   { "a\r", "b" } },
		{ "\r", 1,           { "" } },
		{ "one\ntwo\r\nthree", 14, { "one", "two", "three" } },
		{ "a\0b\n", 4,       { std::string("a\0b", 3) } },
		{ "", 0,             {} },
	};
	for(auto& c : cases)
		for(int w : WINDOWS) {
			WindowedReader s(String(c.data, c.n), w);
			for(auto& line : c.lines) {
				String l = s.GetLine();
				// Built from pointer and length, so that the bytes behind an embedded NUL are
				// compared too.
				EXPECT_EQ(std::string(l.Begin(), l.GetLength()), line) << Hex(c.data, c.n) << " w " << w;
				EXPECT_FALSE(l.IsNullMarker());
			}
			// After the last line comes the null marker, which a loop can tell from an empty line;
			// reaching the end is no error.
			EXPECT_TRUE(s.GetLine().IsNullMarker()) << Hex(c.data, c.n) << " w " << w;
			EXPECT_FALSE(s.IsError());
		}
}

TEST(Stream, GetLineTakesTheFastPathInsideTheWindow) {
	WindowedReader s("first\r\nsecond\n", 1 << 20);
	// It also takes the 'f', which is why the first line below reads "irst".
	s.Get(); // opens the window
	int calls = s.slowCalls;
	EXPECT_EQ(s.GetLine(), "irst");
	EXPECT_EQ(s.GetLine(), "second");
	EXPECT_EQ(s.slowCalls, calls);
}

TEST(Stream, GetUtf8CharDecodesAndRejectsBadLeads) {
	// In "C3 41" the lead gives 3 << 6 = 0xC0 and the next byte adds 0x41 - 0x80, which makes
	// 0x81. The field after is the next byte to be read: a bad lead in front of 41 uses up itself
	// and leaves the 41.
	struct { const char *bytes; int code; bool error; int after; } cases[] = {
		{ "41",          0x41,    false, -1 },
		{ "C3 A9",       0xE9,    false, -1 },
		{ "E2 82 AC",    0x20AC,  false, -1 },
		{ "F0 9F 98 80", 0x1F600, false, -1 },
		{ "80 41",       -1,      false, 0x41 }, // a stray continuation byte: -1, no error
		{ "C1 41",       -1,      false, 0x41 },
		{ "FF",          -1,      true,  -1 },
		{ "FE",          -1,      true,  -1 },
		{ "E2 82",       -1,      true,  -1 },
		{ "00",          -1,      true,  -1 },
		{ "",            -1,      true,  -1 },
		{ "C3 41",       0x81,    false, -1 },   // continuation bytes are not checked
		{ "ED A0 80",    0xD800,  false, -1 },
		{ "FC 84 80 80 80 80", 0x4000000, false, -1 },
	};
	for(auto& c : cases)
		for(int w : { 1, 2, 1 << 20 }) {
			WindowedReader s(Bytes(c.bytes), w);
			EXPECT_EQ(s.GetUtf8Char(), c.code) << c.bytes;
			EXPECT_EQ(s.IsError(), c.error) << c.bytes;
			if(c.error) {
				EXPECT_EQ(s.GetError(), -2) << c.bytes;
			}
			EXPECT_EQ(s.Get(), c.after) << c.bytes;
		}
}

TEST(Stream, PutUtf8CharEncodesOneUnit) {
	// 7F and 80, 7FF and 800 stand on both sides of the steps from one to two and from two to
	// three bytes. 0x1F600 is cut to 0xF600 before it is encoded.
	struct { int unit; const char *bytes; } cases[] = {
		{ 0x41,    "41" },
		{ 0x7F,    "7F" },
		{ 0x80,    "C2 80" },
		{ 0x7FF,   "DF BF" },
		{ 0x800,   "E0 A0 80" },
		{ 0x20AC,  "E2 82 AC" },
		{ 0x1F600, "EF 98 80" }, // only the low 16 bits count
		{ 0xD83D,  "ED A0 BD" }, // surrogates one by one
		{ 0xEE80,  "80" },       // escapes of undecodable bytes go out as the byte
		{ 0xEEFF,  "FF" },
		{ 0xEE41,  "EE B9 81" }, // an ordinary private-use character, not the byte 41
		{ 0xEE00,  "EE B8 80" },
		{ 0xFFFF,  "EF BF BF" },
	};
	for(auto& c : cases) {
		StringStream s;
		s.PutUtf8Char(c.unit);
		EXPECT_EQ(Hex(s.GetResult()), c.bytes) << std::hex << c.unit;
	}
}

TEST(Stream, SkipJumpsTheWindowAndStopsAtTheEnd) {
	for(int w : WINDOWS) {
		WindowedReader s("0123456789", w);
		EXPECT_EQ(s.Skip(3), 3);
		EXPECT_EQ(s.Get(), '3');
		// Three skipped and one read leave six of the ten bytes; the result counts what was really
		// passed over.
		EXPECT_EQ(s.Skip(100), 6);
		EXPECT_EQ(s.Get(), -1);
		EXPECT_FALSE(s.IsError());
	}
}

TEST(Stream, TextOutput) {
	StringStream s;
	s.PutText("ab");
	s.PutLine("cd");
	s.PutLine(String("ef"));
	s << "gh";
	// PutCrLf returns the stream, so output can be chained onto it.
	s.PutCrLf() << "ij";
	s.PutFill('z', 3);
	s.PutFill('y', 0);
	EXPECT_EQ(s.GetResult(), "abcd\r\nef\r\ngh\r\nijzzz");
}

TEST(Stream, PutFillRunsAcrossWindowEdges) {
	char block[10];
	MemStream m(block, 10);
	// The two fills take the ten bytes exactly, so the block is full without an error; one byte
	// more then gives -1.
	m.PutFill('a', 4);
	m.PutFill('b', 6);
	EXPECT_FALSE(m.IsError());
	EXPECT_EQ(std::string(block, 10), "aaaabbbbbb");
	m.PutFill('c', 1);
	EXPECT_EQ(m.GetError(), -1);

	StringStream s;
	// Far more than the stream has room for at the start, so the fill has to go on across growing
	// buffers.
	s.PutFill('q', 100000);
	String r = s.GetResult();
	EXPECT_EQ(r.GetLength(), 100000);
	EXPECT_EQ(r.Find('q' + 1), -1);
}

TEST(Stream, ErrorTextComesFromTheSystemWithTheZeroExtendedCode) {
	// There is no room at all, so the first Put already fails.
	MemStream s(nullptr, 0);
	EXPECT_EQ(s.GetErrorText(), "");
	s.Put('x');
	EXPECT_EQ(s.GetError(), -1);
	// The code is taken as 16 bits without sign: -1 is 0xFFFF = 65535, and the load error -2 below
	// is 65534.
	EXPECT_EQ(s.GetErrorText(), GetSystemErrorText(65535));
	s.SetLoadError();
	EXPECT_EQ(s.GetErrorText(), GetSystemErrorText(65534));
	s.SetError(2);
	EXPECT_EQ(s.GetError(), 2);
	EXPECT_EQ(s.GetErrorText(), GetSystemErrorText(2));
}
