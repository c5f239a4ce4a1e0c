// Tests of the string utilities: concatenation, trims, Replace, the searches and the hashes.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Qel;

namespace {

// Letters a to z repeated, n bytes long. The length picks the storage form: the checks below
// expect GetKind() 0 up to 14 bytes, 31 for 20 bytes and at least 32 for 100.
String Text(int n) {
	std::string t;
	for(int i = 0; i < n; i++)
		t += char('a' + i % 26);
	return String(t.data(), n);
}

// Null below kind 32, so two short strings compare equal here without sharing anything. Only texts
// long enough for a block, such as the 50 bytes used below, make the comparison mean something.
const char *BlockOf(const String& s) { return s.GetKind() >= 32 ? s.Begin() : nullptr; }

} // namespace

TEST(StringUtil, ConcatenationLeavesItsOperands) {
	String a = "abc", b = Text(40);
	EXPECT_EQ(a + b, String("abc") + Text(40).Begin());
	EXPECT_EQ(a + "def", "abcdef");
	// The cast picks the const char * overload; a null pointer counts as empty text on either
	// side.
	EXPECT_EQ(a + (const char *)nullptr, "abc");
	EXPECT_EQ("xy" + a, "xyabc");
	EXPECT_EQ((const char *)nullptr + a, "abc");
	EXPECT_EQ(a + 'd', "abcd");
	EXPECT_EQ(b + '!', String(Text(40)) + "!");
	EXPECT_EQ(String("a") + "b" + 'c' + String("d") + "e", "abcde");
	// Checked after all the sums, since an append into the operand's own storage would show up
	// only here. The 40 bytes of b cover the longer form.
	EXPECT_EQ(a, "abc");
	EXPECT_EQ(b, Text(40));
	EXPECT_EQ(CharPlusString('>', a), ">abc");
	EXPECT_EQ(CharPlusString('>', b), String(">") + b);
	EXPECT_EQ(CharPlusString('>', String()), ">");
	// The int 0xE9 becomes the single byte E9 and is not encoded as UTF-8.
	EXPECT_EQ(CharPlusString(0xE9, "x"), "\xE9x");
}

TEST(StringUtil, TrimmingWhiteSpace) {
	// White space is 9 to 13 and the blank. 08 and 0E lie just outside that range and 1F just
	// below the blank, so all three stay. Splitting "\xA0" "ab" keeps a and b from being read as
	// further hex digits.
	struct { const char *s, *left, *right, *both; } cases[] = {
		{"", "", "", ""},
		{" \t\n\v\f\r", "", "", ""},
		{"  ab c  ", "ab c  ", "  ab c", "ab c"},
		{"\xA0" "ab\xA0", "\xA0" "ab\xA0", "\xA0" "ab\xA0", "\xA0" "ab\xA0"},
		{" \xA0 ", "\xA0 ", " \xA0", "\xA0"},
		{"\x08x\x0E", "\x08x\x0E", "\x08x\x0E", "\x08x\x0E"},
		{"\x1Fx\x7F", "\x1Fx\x7F", "\x1Fx\x7F", "\x1Fx\x7F"},
		{"x", "x", "x", "x"},
		{"\r\nline\r\n", "line\r\n", "\r\nline", "line"},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.s);
		EXPECT_EQ(TrimLeft(c.s), c.left);
		EXPECT_EQ(TrimRight(c.s), c.right);
		EXPECT_EQ(TrimBoth(c.s), c.both);
	}
	// The explicit length 5 is needed, because a plain literal would end at the NUL.
	EXPECT_EQ(TrimBoth(String(" a\0b ", 5)), String("a\0b", 3)) << "a NUL inside is text";
	String big = Text(50);
	EXPECT_EQ(BlockOf(TrimLeft(big)), BlockOf(big)) << "nothing to trim shares the block";
	EXPECT_EQ(BlockOf(TrimRight(big)), BlockOf(big));
}

TEST(StringUtil, TrimmingAPrefixOrSuffix) {
	// At most one affix is removed: "aaa" without "a" leaves "aa". An affix longer than the text,
	// or an empty one, changes nothing.
	struct { const char *s, *affix, *start, *end; } cases[] = {
		{"abc", "abcd", "abc", "abc"},
		{"abc", "ab", "c", "abc"},
		{"abc", "bc", "abc", "a"},
		{"abc", "abc", "", ""},
		{"abc", "", "abc", "abc"},
		{"", "a", "", ""},
		{"aaa", "a", "aa", "aa"},
	};
	for(auto c : cases) {
		SCOPED_TRACE(testing::Message() << c.s << " / " << c.affix);
		EXPECT_EQ(TrimStart(c.s, c.affix), c.start);
		EXPECT_EQ(TrimEnd(c.s, c.affix), c.end);
		EXPECT_EQ(TrimStart(c.s, c.affix, (int)strlen(c.affix)), c.start);
		EXPECT_EQ(TrimEnd(c.s, c.affix, (int)strlen(c.affix)), c.end);
	}
}

TEST(StringUtil, ReplaceScansOnceFromTheStart) {
	// After a match the scan goes on behind it: in "aaa" the match at 0 takes two bytes and the
	// single "a" left cannot match, giving "ba". Inserted text is not searched either, otherwise
	// "a" to "aa" would never end.
	struct { const char *s, *find, *repl, *want; } cases[] = {
		{"aaa", "aa", "b", "ba"},
		{"aa", "a", "aa", "aaaa"},
		{"abc", "", "x", "abc"},
		{"abc", "d", "x", "abc"},
		{"a\r\nb\tc\r\n", "\r", "", "a\nb\tc\n"},
		{"a\nb\n", "\n", " ", "a b "},
		{"xyxyx", "xyx", "Z", "Zyx"},
		{"", "a", "b", ""},
		{"abcabc", "abc", "", ""},
		{"long text long text long text", "text", "words here", "long words here long words here long words here"},
	};
	for(auto c : cases) {
		SCOPED_TRACE(testing::Message() << c.s << " / " << c.find);
		String s = c.s;
		s.Replace(c.find, c.repl);
		EXPECT_EQ(s, c.want);
	}
	String shared = Text(60);
	// The copy may share its block with shared, so Replace has to separate them before it writes.
	// The 60 letters hold c at 2, 28 and 54.
	String copy = shared;
	copy.Replace("c", "C");
	EXPECT_EQ(shared, Text(60));
	EXPECT_EQ(copy.Find('c'), -1);
}

TEST(StringUtil, FindBytesEdges) {
	// The result counts from the start of data, not from from: "abc" searched from 1 in "abcabc"
	// gives 3. An empty needle is found at from itself as long as from <= len, so 5 gives 5 and 6
	// gives -1.
	struct { const char *data; int len; const char *needle; int n, from, want; } cases[] = {
		{"ab", 2, "abc", 3, 0, -1},
		{"abcde", 5, "", 0, 2, 2},
		{"abcde", 5, "", 0, 5, 5},
		{"abcde", 5, "", 0, 6, -1},
		{"abcde", 5, "e", 1, 4, 4},
		{"abcde", 5, "e", 1, 5, -1},
		{"abcde", 5, "de", 2, 4, -1},
		{"abcabc", 6, "abc", 3, 1, 3},
		{"a\0b\0c", 5, "\0c", 2, 0, 3},
		{"\xFF\xFE\xFF\xFE\xFD", 5, "\xFE\xFD", 2, 0, 3},
	};
	for(auto c : cases)
		EXPECT_EQ(FindBytes(c.data, c.len, c.needle, c.n, c.from), c.want)
		    << c.data << " / " << c.needle << " from " << c.from;
}

// Against std::string::find over every needle length that takes a different branch.
TEST(StringUtil, FindBytesAgreesWithStdFind) {
	// The fixed seed repeats the same cases in each run, so a failure can be reproduced.
	std::mt19937 rnd(12345);
	for(int round = 0; round < 400; round++) {
		int len = rnd() % 80;
		std::string hay;
		for(int i = 0; i < len; i++)
			hay += char('a' + rnd() % 3);
		for(int n = 0; n <= 20; n++) {
			std::string needle;
			// About half the needles are cut from hay and therefore occur. Some of those get one
			// byte overwritten with 'c', which makes near misses that differ in a single place.
			if(n <= len && rnd() % 2) {
				needle = hay.substr(rnd() % (len - n + 1), n);
				if(n && rnd() % 2)
					needle[rnd() % n] = 'c';
			}
			else
				for(int i = 0; i < n; i++)
					needle += char('a' + rnd() % 3);
			// Runs from 0 to len + 1, so the start also falls on the end and one past it.
			int from = len ? rnd() % (len + 2) : 0;
			size_t want = hay.find(needle, from);
			int got = FindBytes(hay.data(), len, needle.data(), n, from);
			ASSERT_EQ(got, want == std::string::npos ? -1 : (int)want)
			    << hay << " / " << needle << " from " << from;
		}
	}
}

TEST(StringUtil, FindWordsAgreesWithStdFindAndAlignment) {
	std::mt19937 rnd(777);
	for(int round = 0; round < 300; round++) {
		int len = rnd() % 50;
		std::u16string hay;
		// Only 0x4141 and 0x0041 come out, so equal bytes often line up at odd offsets, where no
		// character begins.
		for(int i = 0; i < len; i++)
			hay += char16_t(rnd() % 2 ? 0x4141 : 0x0041 + (rnd() % 2) * 0x4100);
		for(int n = 0; n <= 10; n++) {
			std::u16string needle;
			if(n <= len && rnd() % 3)
				needle = hay.substr(rnd() % (len - n + 1), n);
			else
				for(int i = 0; i < n; i++)
					needle += char16_t(0x4141);
			int from = len ? rnd() % (len + 2) : 0;
			size_t want = hay.find(needle, from);
			int got = FindWords((const wchar *)hay.data(), len, (const wchar *)needle.data(), n, from);
			ASSERT_EQ(got, want == std::u16string::npos ? -1 : (int)want) << round << " n " << n;
		}
	}
	// Bytes 41 41 41 41 occur at an odd byte offset only: no match.
	const wchar data[] = {0x4100, 0x4141, 0x0041};
	// In little-endian memory data is 00 41 41 41 41 00, so the needle's four bytes start at byte
	// 1, in the middle of a character.
	const wchar needle[] = {0x4141, 0x4141};
	EXPECT_EQ(FindWords(data, 3, needle, 2), -1);
}

TEST(StringUtil, HashMemoryValue) {
	dword h = 1234567890;
	// Fewer than four bytes are folded singly: multiply by 31, then XOR the byte.
	EXPECT_EQ(HashMemory("abc", 3), ((h * 31 ^ 97) * 31 ^ 98) * 31 ^ 99);
	EXPECT_EQ(HashMemory("", 0), 1234567890u);
	// Four bytes go in as one little-endian dword, with 'd' on top; a fifth byte then follows
	// singly.
	EXPECT_EQ(HashMemory("abcd", 4), h * 31 ^ 0x64636261u);
	EXPECT_EQ(HashMemory("abcde", 5), (h * 31 ^ 0x64636261u) * 31 ^ 'e');
	EXPECT_EQ(HashMemory("\xFF", 1), h * 31 ^ 0xFFu) << "a byte is zero-extended";
}

TEST(StringUtil, HashOfTheSmallForm) {
	// "abc": w0 = 0x00636261, w1 = w2 = 0, w3 = the length in byte 15.
	const dword k = 0xACF34CE7;
	// The first word enters unmultiplied; each later one is XORed in after a multiplication by k.
	EXPECT_EQ(String("abc").GetHashValue(), ((0x00636261u * k ^ 0) * k ^ 0) * k ^ 0x03000000u);
	EXPECT_EQ(String().GetHashValue(), 0u);
	String long1 = Text(15), long2 = Text(100);
	EXPECT_EQ(long1.GetHashValue(), HashMemory(long1.Begin(), 15));
	EXPECT_EQ(long2.GetHashValue(), HashMemory(long2.Begin(), 100));
}

TEST(StringUtil, HashIsTheSameInEveryForm) {
	for(int n : {0, 1, 3, 4, 13, 14}) {
		SCOPED_TRACE(n);
		String small = Text(n);
		ASSERT_EQ(small.GetKind(), 0);
		// Trim shortens the text but keeps the kind, which gives a short text in a larger form.
		// Equal texts must hash alike there too, or a hashed lookup would miss them.
		String medium = Text(20);
		medium.Trim(n);
		ASSERT_EQ(medium.GetKind(), 31);
		String large = Text(100);
		large.Trim(n);
		ASSERT_GE(large.GetKind(), 32);
		String reserved = Text(n);
		reserved.Reserve(500);
		EXPECT_EQ(small.GetHashValue(), medium.GetHashValue());
		EXPECT_EQ(small.GetHashValue(), large.GetHashValue());
		EXPECT_EQ(small.GetHashValue(), reserved.GetHashValue());
	}
	String a = Text(14);
	// The fifteenth byte takes the text out of the small form, once through each Cat overload.
	a.Cat('!');
	String b = Text(14);
	b.Cat("!", 1);
	EXPECT_EQ(a.GetHashValue(), b.GetHashValue());
	EXPECT_NE(String("ab").GetHashValue(), String("ba").GetHashValue());
	// Both have the same first word, 0x61, and differ only in the length byte, 1 against 2.
	EXPECT_NE(String("a").GetHashValue(), String("a\0", 2).GetHashValue());
}
