// Tests of the hexadecimal texts: HexEncode with separators and HexDecode's lenient reading.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <windows.h>

using namespace Qel;
using QelTest::Bytes;
using QelTest::Hex;

TEST(Hex, EncodeWithStepsAndSeparators) {
	// The texts are Python's bytes.hex(separator, -step) (groups counted from the left).
	struct { const char *bytes; int step; char separator; const char *text; } cases[] = {
		{"", INT_MAX, ' ', ""},
		{"", 1, ':', ""},
		{"0A FF", INT_MAX, ' ', "0aff"},
		{"0A FF", 1, ':', "0a:ff"},
		{"00 01 7F 80 FE FF", 2, ' ', "0001 7f80 feff"},
		{"00 01 7F 80 FE", 2, '-', "0001-7f80-fe"},
		{"DE AD BE EF", 3, '.', "deadbe.ef"},
		{"DE AD BE EF", 4, '.', "deadbeef"},
		{"12", 1, ' ', "12"},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.text);
		String bytes = Bytes(c.bytes);
		EXPECT_EQ(HexEncode(bytes.Begin(), bytes.GetLength(), c.step, c.separator), c.text);
		EXPECT_EQ(HexEncodeString(bytes, c.step, c.separator), c.text);
	}
	String all;
	for(int i = 0; i < 256; i++)
		all.Cat(i);
	String text = HexEncodeString(all);
	ASSERT_EQ(text.GetLength(), 512);
	EXPECT_EQ(text.Mid(0, 8), "00010203");
	EXPECT_EQ(text.Mid(504), "fcfdfeff");
	EXPECT_EQ(HexDecode(text), all);
	EXPECT_EQ(HexDecode(HexEncodeString(all, 7, '|')), all);
}

TEST(Hex, DecodeSkipsWhatIsNotADigit) {
	struct { const char *text; const char *bytes; } cases[] = {
		{"", ""},
		{"0A ff-10", "0A FF 10"},
		{"0a 1B:ff", "0A 1B FF"},
		{"DeAdBeEf", "DE AD BE EF"},
		{"  \t\r\n", ""},
		{"xyz", ""},
		{"0 a", "0A"},            // the nibbles of a pair may be apart, too
		{"g1h2i", "12"},
		{"abc", "AB"},            // a last digit that ends the text is dropped
		{"abc ", "AB 0C"},        // one followed only by other characters stands for itself
		{"f.", "0F"},
		{"f", ""},
		{"0x41", "04"},           // "0x" is no prefix: 'x' parts 0 from 4
		{"0x41 ", "04 01"},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(Hex(HexDecode(c.text)), Hex(Bytes(c.bytes)));
		EXPECT_EQ(Hex(HexDecode(c.text, c.text + strlen(c.text))), Hex(Bytes(c.bytes)));
	}
}

TEST(Hex, DecodeStopsAtTheEndOfItsRange) {
	// The digits just past the range must not count.
	const char *s = "a5b6";
	EXPECT_EQ(Hex(HexDecode(s, s + 1)), "");
	EXPECT_EQ(Hex(HexDecode(s, s + 3)), "A5");
	const char *t = "a 5";
	EXPECT_EQ(Hex(HexDecode(t, t + 2)), "0A");
	EXPECT_EQ(Hex(HexDecode(s, s)), "");

	// A range that ends at the last byte before an inaccessible page: reading the byte
	// after the range would fault.
	SYSTEM_INFO si;
	GetSystemInfo(&si);
	int page = (int)si.dwPageSize;
	char *block = (char *)VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
	ASSERT_TRUE(block);
	DWORD old;
	ASSERT_TRUE(VirtualProtect(block + page, page, PAGE_NOACCESS, &old));
	const char *tails[][2] = {{"c0ffee", "C0 FF EE"}, {"c0ffe", "C0 FF"}, {"c0ffe:", "C0 FF 0E"}, {"--", ""}};
	for(auto& tail : tails) {
		SCOPED_TRACE(tail[0]);
		int n = (int)strlen(tail[0]);
		char *at = block + page - n;
		memcpy(at, tail[0], n);
		EXPECT_EQ(Hex(HexDecode(at, at + n)), Hex(Bytes(tail[1])));
	}
	VirtualFree(block, 0, MEM_RELEASE);
}
