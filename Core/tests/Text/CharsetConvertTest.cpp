// Tests of the conversions between character sets, UTF-8 and UTF-16, of case changes and
// ASCII approximation in a set, and of comparison without case.
#include <Core/Core.h>
#include <gtest/gtest.h>

using namespace Qel;

// Checks conversions, case changes, ASCII approximation and caseless comparison, mostly against
// literal bytes. Sets go by number: 1 is ISO 8859-1, 17 windows-1252, 255 UTF-8, 0 the current
// default, and 253 as a target asks for approximation to ASCII. ConvertCharset takes the target
// before the source, and swapping the two still compiles. A test that changes the default set puts
// UTF-8 back, as others assert or assume it.
TEST(CharsetConvert, ConversionsBetweenSetsAndUtf) {
	EXPECT_EQ(ConvertCharset(String("\xC3\xA9"), 1, 255, 31), "\xE9");
	EXPECT_EQ(ConvertCharset(String("\xE9"), 255, 1, 31), "\xC3\xA9");
	EXPECT_EQ(ConvertCharset(String("\xE2\x82\xAC"), 1, 255, '?'), "?");   // the euro
	EXPECT_EQ(ConvertCharset(String("\xE2\x82\xAC"), 17, 255, '?'), "\x80");
	EXPECT_EQ(ConvertCharset(String("\x80\xE9"), 1, 17, '?'), "\x1F\xE9"); // 31 always
	EXPECT_EQ(ConvertCharset(String("\xC8\xE9"), 253, 2, 31), "Ce");
	EXPECT_EQ(ConvertCharset(String("\xE9"), 1, 1, 31), "\xE9");
	SetDefaultCharset(1);
	EXPECT_EQ(ConvertCharset(String("\xE9"), 255, 0, 31), "\xC3\xA9");
	EXPECT_EQ(ConvertCharset(String("\xE9"), 1, 0, 31), "\xE9");
	SetDefaultCharset(CHARSET_UTF8);

	char t[3];
	// Each source byte gives one target byte, so a buffer of the same size is enough: DF becomes a
	// single space, not two letters. The buffer has no room for a terminator, hence the explicit
	// length in String(t, 3).
	ConvertCharset(t, 253, "\xE9\xDF" "a", 1, 3);
	EXPECT_EQ(String(t, 3), "e a");
	ConvertCharset(t, 16, "\xC6\xE6" "a", 5, 3); // iso8859-5 to windows-1251
	EXPECT_EQ(String(t, 3), "\xD6\xF6" "a");

	EXPECT_EQ(ToWString("\xE9\xC3\xA9", 3, 1).GetLength(), 3);
	EXPECT_EQ(ToWString("\xE9\xC3\xA9", 3, 255).GetLength(), 2);
	EXPECT_EQ(ToWString("", 0, 1).GetLength(), 0);
	WString w = ToWString(String("\x80\xFF"), 17);
	EXPECT_EQ(w[0], 0x20AC);
	EXPECT_EQ(w[1], 0x00FF);
	EXPECT_EQ(FromWString(w, 255, 31), "\xE2\x82\xAC\xC3\xBF");
	const wchar pair[] = {0xD83D, 0xDE00};
	// UTF-8 joins the two surrogates into one four-byte character, while an 8-bit set replaces
	// each unit by itself, giving two question marks.
	EXPECT_EQ(FromWString(pair, 2, 255, 31), "\xF0\x9F\x98\x80");
	EXPECT_EQ(FromWString(pair, 2, 1, '?'), "??");

	wchar u[2];
	ByteToUnicode(u, "\x80" "A", 2, 17);
	EXPECT_EQ(u[0], 0x20AC);
	EXPECT_EQ(u[1], 'A');
	char b[3] = "xx";
	const wchar src[] = {0x20AC, 0x0100};
	UnicodeToByte(b, src, 2, 17, '?');
	EXPECT_EQ(String(b), "\x80?");
}

TEST(CharsetConvert, CaseChangesStayInTheSet) {
	struct Case { int cs, b, upper, lower; };
	// A result of 31 stands for a case partner the set lacks: the upper case of FF is U+0178,
	// absent from set 1 but at 9F in set 17. Byte order does not tell the case either, since
	// KOI8-R, set 24, has lower-case C1 below its upper-case E1.
	static const Case cases[] = {
		{1, 0xE9, 0xC9, 0xE9}, {1, 0xC9, 0xC9, 0xE9}, {1, 0xDF, 0xDF, 0xDF}, {1, 0xFF, 31, 0xFF},
		{1, 0xB5, 31, 0xB5}, {1, 'a', 'A', 'a'}, {1, 0xD7, 0xD7, 0xD7},
		{17, 0xFF, 0x9F, 0xFF}, {17, 0x9A, 0x8A, 0x9A}, {17, 0x9F, 0x9F, 0xFF}, {17, 0x81, 0x81, 0x81},
		{9, 0xDD, 0xDD, 0x69}, {9, 0xFD, 0x49, 0xFD}, {9, 'i', 'I', 'i'},
		{16, 0xE0, 0xC0, 0xE0}, {24, 0xC1, 0xE1, 0xC1}, {7, 0xE1, 0xC1, 0xE1},
		{87, 0xA1, 0xA1, 0xA1},
	};
	for(const Case& c : cases) {
		EXPECT_EQ(ToUpper(c.b, c.cs), c.upper) << CharsetName(c.cs) << " " << std::hex << c.b;
		EXPECT_EQ(ToLower(c.b, c.cs), c.lower) << CharsetName(c.cs) << " " << std::hex << c.b;
		char s[1] = {(char)c.b}, t[1];
		// This writes to t and leaves s alone, so the in-place lowering after it still starts from
		// the original byte. The casts to byte keep values above 127 from comparing as negative
		// where char is signed.
		ToUpperBytes(t, s, 1, c.cs);
		EXPECT_EQ((byte)t[0], c.upper);
		ToLowerBytes(s, 1, c.cs);
		EXPECT_EQ((byte)s[0], c.lower);
	}
	EXPECT_EQ(ToUpper(0xE9, 255), 0xC9);
	EXPECT_EQ(ToUpper(0x0430, 255), 0x0410);
	EXPECT_EQ(ToLower(0x0130, 255), 0x69);
	EXPECT_EQ(ToUpper(String("a\xE9\xFF"), 1), "A\xC9\x1F");
	EXPECT_EQ(ToLower("A\xC9", 1), "a\xE9");
	EXPECT_EQ(ToUpper(String("a\xC3\xA9\xC3\xBF"), 255), "A\xC3\x89\xC5\xB8");
	EXPECT_EQ(ToLower("\xC3\x89Z", 255), "\xC3\xA9z");
	EXPECT_EQ(ToUpper(String(), 1), "");
}

TEST(CharsetConvert, LetterAndCaseTests) {
	struct Case { int c, cs; bool letter, upper, lower; };
	// A letter need not have a case: 0x3042 and byte B1 of set 88 are letters, but neither upper
	// nor lower.
	static const Case cases[] = {
		{0xE9, 1, true, false, true}, {0xC9, 1, true, true, false}, {0xD7, 1, false, false, false},
		{0xE6, 16, true, false, true}, {0xC6, 16, true, true, false}, {0x80, 17, false, false, false}, {0x8A, 17, true, true, false},
		{0x1E9, 1, true, false, true}, // only the low byte counts in an 8-bit set
		{0x0416, 255, true, true, false}, {0x3042, 255, true, false, false},
		{0xB1, 88, true, false, false}, {'1', 1, false, false, false},
	};
	for(const Case& c : cases) {
		EXPECT_EQ(IsLetter(c.c, c.cs), c.letter) << std::hex << c.c << " in " << std::dec << c.cs;
		EXPECT_EQ(IsUpper(c.c, c.cs), c.upper) << std::hex << c.c << " in " << std::dec << c.cs;
		EXPECT_EQ(IsLower(c.c, c.cs), c.lower) << std::hex << c.c << " in " << std::dec << c.cs;
	}
}

TEST(CharsetConvert, AsciiApproximation) {
	EXPECT_EQ(ToAscii(String("\xE8\xE1"), 2), "ca");
	EXPECT_EQ(ToAscii(String("\xDF"), 2), " ");
	EXPECT_EQ(ToAscii("x\x8E", 15), "xZ");
	EXPECT_EQ(ToAscii(String("\xC3\xA9z"), 255), "ez");
	EXPECT_EQ(ToUpperAscii(String("\xE9z"), 1), "EZ");
	EXPECT_EQ(ToLowerAscii(String("\xC9Z"), 1), "ez");
	EXPECT_EQ(ToUpperAscii(String("\xC3\xA9z"), 255), "EZ");
	EXPECT_EQ(ToLowerAscii(String("\xC3\x89Z"), 255), "ez");
	EXPECT_EQ(ToUpperAscii(String("\xAE"), 83), "F"); // U+FB01, above the flat tables
	EXPECT_EQ(ToLowerAscii(String("\xAE"), 83), "f");
	// Goes through each byte of sets 1 to 88, undefined ones too. The cast to unsigned makes a
	// negative result fail as well.
	for(int cs = 1; cs < 89; cs++)
		for(int b = 0; b < 256; b++)
			ASSERT_LT((unsigned)ToAscii(b, cs), 128u) << cs << " " << b;
	EXPECT_EQ(ToAscii(0xE9, 1), 'e');
	EXPECT_EQ(ToAscii(0x0160, 255), 'S');
	char s[2] = {(char)0xE9, (char)0xC9};
	ToAsciiBytes(s, 2, 1);
	EXPECT_EQ(String(s, 2), "eE");
}

TEST(CharsetConvert, TheAsciiTargetTakesUnicodeSources) {
	// 253 as the target of UTF-8 text (also as the default set) and of UTF-16 text gives
	// the approximation Utf8ToAscii gives, one byte for each character.
	String text = "\xC3\xA9t\xC3\xA9 \xC5\xA0koda \xE2\x82\xAC" "5 \xF0\x9F\x98\x80 \xFF end";
	// The expected text comes from the library itself, so the literal check at the end is needed
	// to catch an error that all of these paths share.
	String want = Utf8ToAscii(text);
	ASSERT_EQ(GetDefaultCharset(), CHARSET_UTF8);
	EXPECT_EQ(ConvertCharset(text, CHARSET_TOASCII, CHARSET_UTF8, CHARSET_UNMAPPED), want);
	EXPECT_EQ(ConvertCharset(text, CHARSET_TOASCII, CHARSET_DEFAULT, CHARSET_UNMAPPED), want);
	WString w = Utf8ToWString(text.Begin(), text.GetLength());
	EXPECT_EQ(FromWString(w, CHARSET_TOASCII, CHARSET_UNMAPPED), want);
	EXPECT_EQ(FromWString(w.Begin(), w.GetLength(), CHARSET_TOASCII, '?'), want);
	EXPECT_EQ(ConvertCharset(String("\xE8\xE1"), CHARSET_TOASCII, 2, CHARSET_UNMAPPED), "ca"); // as before
	EXPECT_EQ(want.Mid(0, 10), "ete Skoda ");
}

TEST(CharsetConvert, CompareNoCase) {
	struct Case { const char *a, *b; int cs, sign; };
	// FF and B5 would both turn into 31 if upper-cased within set 1 and so look equal; comparing
	// them as themselves keeps them apart.
	static const Case cases[] = {
		{"abc", "ABC", 1, 0}, {"ab", "abc", 1, -1}, {"abc", "ab", 1, 1}, {"", "", 1, 0},
		{"", "a", 1, -1}, {"abd", "ABC", 1, 1}, {"abc", "ABD", 1, -1},
		{"\xE9t\xE9", "\xC9T\xC9", 1, 0}, {"\xE9", "\xC9", 17, 0}, {"\xFF", "\x9F", 17, 0},
		{"\xFF", "\xB5", 1, 1},   // no upper case in the set: each compares as itself
		{"\xFF", "\x1F", 1, 1}, {"\xB5", "\xB5", 1, 0},
		{"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", 255, 0}, {"\xD0\xB6", "\xD0\x96", 255, 0},
		{"\xC3\xA9", "\xC3\xAA", 255, -1}, {"a", "ab", 255, -1},
	};
	// Results are reduced to their sign because their size varies: a differing byte can give the
	// difference of the upper-case bytes, as 'C' - 'D' below, and a text that is a prefix of the
	// other gives -1.
	auto sign = [](int x) { return x < 0 ? -1 : x > 0; };
	for(const Case& c : cases) {
		EXPECT_EQ(sign(CompareNoCase(String(c.a), String(c.b), c.cs)), c.sign) << c.a << " " << c.b;
		EXPECT_EQ(sign(CompareNoCase(String(c.a), c.b, c.cs)), c.sign) << c.a << " " << c.b;
	}
	EXPECT_EQ(CompareNoCase(String("ab"), String("abc"), 1), -1);
	EXPECT_EQ(CompareNoCase(String("abc"), "abd", 1), 'C' - 'D');
	// Set 0 follows the default, so the same two bytes are equal here and differ once UTF-8 is
	// back.
	SetDefaultCharset(1);
	EXPECT_EQ(CompareNoCase(String("\xE9"), "\xC9", 0), 0);
	SetDefaultCharset(CHARSET_UTF8);
	EXPECT_NE(CompareNoCase(String("\xE9"), "\xC9", 0), 0); // not UTF-8
}

// Several threads converting into a set for the first time at once: one builds its reverse
// map, the others wait for it.
