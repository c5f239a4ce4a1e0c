// Tests of the character filters, the texts through them, WideLength and HexDigitValue.
#include <Core/Core.h>
#include <gtest/gtest.h>

using namespace Qel;

// Runs the character filters on single code points, then over whole byte and wide strings, and
// checks two helpers, for string length and digit values. A filter answers with the character to
// keep, perhaps changed, or with 0 to drop it. The larger tests loop over tables of cases, so a
// new edge is one more row. One test switches the default character set and has to put UTF-8 back,
// because that setting outlives it.
TEST(CharFilter, BuiltInFiltersAtTheirEdges) {
	// The name serves the failure message alone, as a function pointer would not tell which filter
	// failed. A result may differ from c: Double turns ',' into '.' and 'e' into 'E'.
	struct Case { const char *name; CharFilter filter; int c, result; };
	// Rows sit on both sides of a limit where a filter has one: Ascii256 refuses 31, takes 32 and
	// 255, and refuses 256. ToLower can land in ASCII from far outside it, as 0x212A gives 'k'.
	static const Case cases[] = {
		{"Ascii256", CharFilterAscii256, 31, 0},       {"Ascii256", CharFilterAscii256, 32, 32},
		{"Ascii256", CharFilterAscii256, 255, 255},    {"Ascii256", CharFilterAscii256, 256, 0},
		{"Ascii128", CharFilterAscii128, 31, 0},       {"Ascii128", CharFilterAscii128, 127, 127},
		{"Ascii128", CharFilterAscii128, 128, 0},      {"Unicode", CharFilterUnicode, 31, 0},
		{"Unicode", CharFilterUnicode, 0xFFFF, 0xFFFF}, {"Unicode", CharFilterUnicode, 0x10000, 0},
		{"Unicode", CharFilterUnicode, 0xE9, 0xE9},    {"Digit", CharFilterDigit, '0', '0'},
		{"Digit", CharFilterDigit, '9', '9'},          {"Digit", CharFilterDigit, '/', 0},
		{"Digit", CharFilterDigit, ':', 0},            {"Digit", CharFilterDigit, 0x0661, 0},
		{"Int", CharFilterInt, '+', '+'},              {"Int", CharFilterInt, '-', '-'},
		{"Int", CharFilterInt, '7', '7'},              {"Int", CharFilterInt, '.', 0},
		{"Double", CharFilterDouble, ',', '.'},        {"Double", CharFilterDouble, '.', '.'},
		{"Double", CharFilterDouble, 'e', 'E'},        {"Double", CharFilterDouble, 'E', 'E'},
		{"Double", CharFilterDouble, '+', '+'},        {"Double", CharFilterDouble, '-', '-'},
		{"Double", CharFilterDouble, '3', '3'},        {"Double", CharFilterDouble, ' ', 0},
		{"Double", CharFilterDouble, 'x', 0},          {"Whitespace", CharFilterWhitespace, 8, 0},
		{"Whitespace", CharFilterWhitespace, 9, 9},    {"Whitespace", CharFilterWhitespace, 13, 13},
		{"Whitespace", CharFilterWhitespace, 14, 0},   {"Whitespace", CharFilterWhitespace, ' ', ' '},
		{"Whitespace", CharFilterWhitespace, 0xA0, 0}, {"NotWhitespace", CharFilterNotWhitespace, '\t', 0},
		{"NotWhitespace", CharFilterNotWhitespace, ' ', 0}, {"NotWhitespace", CharFilterNotWhitespace, 'x', 'x'},
		{"NotWhitespace", CharFilterNotWhitespace, 8, 8}, {"Alpha", CharFilterAlpha, 'A', 'A'},
		{"Alpha", CharFilterAlpha, 'z', 'z'},          {"Alpha", CharFilterAlpha, '@', 0},
		{"Alpha", CharFilterAlpha, '[', 0},            {"Alpha", CharFilterAlpha, 0xE9, 0},
		{"ToUpper", CharFilterToUpper, 0xE9, 0xC9},    {"ToUpper", CharFilterToUpper, '5', '5'},
		{"ToUpper", CharFilterToUpper, 0x3B1, 0x391},  {"ToUpper", CharFilterToUpper, 0x24D0, 0x24B6},
		{"ToUpper", CharFilterToUpper, 0x10428, 0x10400}, {"ToLower", CharFilterToLower, 'Q', 'q'},
		{"ToLower", CharFilterToLower, 0x130, 'i'},    {"ToLower", CharFilterToLower, 0x212A, 'k'},
		{"AlphaToUpper", CharFilterAlphaToUpper, 'q', 'Q'}, {"AlphaToUpper", CharFilterAlphaToUpper, 'Q', 'Q'},
		{"AlphaToUpper", CharFilterAlphaToUpper, '5', 0}, {"AlphaToUpper", CharFilterAlphaToUpper, 0xE9, 0},
		{"AlphaToUpper", CharFilterAlphaToUpper, '`', 0}, {"AlphaToLower", CharFilterAlphaToLower, 'Q', 'q'},
		{"AlphaToLower", CharFilterAlphaToLower, 'q', 'q'}, {"AlphaToLower", CharFilterAlphaToLower, '@', 0},
		{"AlphaToLower", CharFilterAlphaToLower, 0xC9, 0}, {"CrLf", CharFilterCrLf, '\n', '\n'},
		{"CrLf", CharFilterCrLf, '\r', '\r'},          {"CrLf", CharFilterCrLf, 'a', 0},
		{"NoCrLf", CharFilterNoCrLf, '\n', 0},         {"NoCrLf", CharFilterNoCrLf, '\r', 0},
		{"NoCrLf", CharFilterNoCrLf, '\t', '\t'},      {"CharsetName", CharsetNameFilter, 'I', 'i'},
		{"CharsetName", CharsetNameFilter, 'z', 'z'},  {"CharsetName", CharsetNameFilter, '8', '8'},
		{"CharsetName", CharsetNameFilter, '-', 0},    {"CharsetName", CharsetNameFilter, '_', 0},
		{"CharsetName", CharsetNameFilter, 0xC9, 0},
	};
	for(const Case& t : cases)
		EXPECT_EQ(t.filter(t.c), t.result) << t.name << " of " << t.c;
}

// The argument is a code point under a UTF-8 default and a byte of the default set otherwise.
TEST(CharFilter, ToUpperAsciiReadsTheDefaultSet) {
	struct Case { int c, utf8, cp1252; };
	// Under windows-1252 just the low byte of c counts, so 0x10D is read as 0x0D and 0x4E2D as
	// 0x2D. Byte 0x9A is U+0161 there and gives 'S', whereas code point 0x9A is a control
	// character and gives a space.
	static const Case cases[] = {
		{'a', 'A', 'A'},   {'Z', 'Z', 'Z'},     {'5', '5', '5'},   {0xE9, 'E', 'E'},
		{0xDF, ' ', ' '},  {0x9A, ' ', 'S'},    {0x9F, ' ', 'Y'},  {0x10D, 'C', '\r'},
		{0x212A, 'K', '*'}, {0xFF41, 'A', 'A'}, {0x4E2D, ' ', '-'},
	};
	ASSERT_EQ(GetDefaultCharset(), CHARSET_UTF8);
	for(const Case& t : cases)
		EXPECT_EQ(CharFilterToUpperAscii(t.c), t.utf8) << std::hex << t.c;
	SetDefaultCharset((byte)CharsetByName("windows-1252"));
	for(const Case& t : cases)
		EXPECT_EQ(CharFilterToUpperAscii(t.c), t.cp1252) << std::hex << t.c;
	// The rows above use EXPECT, which goes on after a failure, so the default is restored even
	// when some of them fail.
	SetDefaultCharset(CHARSET_UTF8);
	// FilterText hands over single bytes: a UTF-8 sequence is read as two Latin-1 code points.
	EXPECT_EQ(FilterText("\xC3\xA9t\xC3\xA9", CharFilterToUpperAscii), "A TA ");
}

namespace {
int RejectAll(int)   { return 0; }
// 'a' is 97 and becomes 354, or 0x162, whose low byte 0x62 is 'b'.
int Shift256(int c)  { return c + 256 + 1; } // only the low 8 bits of a result are kept
// A byte passed as a negative char would fail the comparison and come back unchanged instead of as
// 'H'.
int SeesBytes(int c) { return c >= 128 ? 'H' : c; } // bytes reach the filter as 1..255
} // namespace

TEST(CharFilter, FilterTextAndFilterWhile) {
	struct Case { const char *text; CharFilter filter; const char *all, *leading; };
	// FilterText drops refused characters and goes on, while FilterWhile stops at the first one.
	// In the last row the space ends the leading part at -1.5E3, but the full pass skips the space
	// and the x and still picks up the 2.
	static const Case cases[] = {
		{"ISO-8859-1", CharsetNameFilter, "iso88591", "iso"},
		{"a1-b2", CharFilterDigit, "12", ""},
		{"12a3", CharFilterDigit, "123", "12"},
		{"", CharFilterDigit, "", ""},
		{"abc", RejectAll, "", ""},
		{"abc", Shift256, "bcd", "bcd"},
		{"x\xC3\xA9y", SeesBytes, "xHHy", "xHHy"},
		{"-1,5e3 x2", CharFilterDouble, "-1.5E32", "-1.5E3"},
	};
	for(const Case& t : cases) {
		EXPECT_EQ(FilterText(t.text, t.filter), t.all) << t.text;
		EXPECT_EQ(FilterWhile(t.text, t.filter), t.leading) << t.text;
	}
	String sevens, eights; // longer than the builder's inline area
	for(int i = 0; i < 300; i++) {
		sevens.Cat('7');
		eights.Cat('8');
	}
	// The single x tells the two functions apart: one must join 600 digits across it, the other
	// must stop after 300.
	String text = sevens + "x" + eights;
	EXPECT_EQ(FilterText(text, CharFilterDigit), sevens + eights);
	EXPECT_EQ(FilterWhile(text, CharFilterDigit), sevens);
}

namespace {
int Plus65536(int c) { return c + 65536; } // only the low 16 bits of a result are kept
}

TEST(CharFilter, FilterWideText) {
	struct Case { const wchar *text; CharFilter filter; const wchar *all, *leading; };
	// Each UTF-16 unit is filtered on its own. ToUpper maps code point 0x10428 to 0x10400, yet the
	// same letter written as D801 DC28 stays as it is, since neither half has an upper case.
	static const Case cases[] = {
		{L"12a3", CharFilterDigit, L"123", L"12"},
		{L"", CharFilterDigit, L"", L""},
		{L"\x00E9t\x00E9", CharFilterToUpper, L"\x00C9T\x00C9", L"\x00C9T\x00C9"},
		{L"\x0430\xD801\xDC28x", CharFilterAlpha, L"x", L""},
		{L"ab\x0100", CharFilterAscii256, L"ab", L"ab"},
		{L"\xFFFF\x20", CharFilterUnicode, L"\xFFFF\x20", L"\xFFFF\x20"}, // units reach it as 1..65535
		{L"abc", Plus65536, L"abc", L"abc"},
		{L"\xD801\xDC28", CharFilterToUpper, L"\xD801\xDC28", L"\xD801\xDC28"},
	};
	for(const Case& t : cases) {
		WString all = FilterText(t.text, t.filter), leading = FilterWhile(t.text, t.filter);
		EXPECT_TRUE(all == t.all) << Utf16ToUtf8(all);
		EXPECT_TRUE(leading == t.leading) << Utf16ToUtf8(leading);
	}
}

TEST(CharFilter, WideLength) {
	EXPECT_EQ(WideLength(L""), 0);
	EXPECT_EQ(WideLength(L"a"), 1);
	EXPECT_EQ(WideLength(L"\xD83D\xDE00x"), 3); // a surrogate pair counts as two units
}

TEST(CharFilter, HexDigitValue) {
	struct Case { int c, value; };
	// Letters go on past the hex range, up to 35 for Z, so a caller that wants hex digits must
	// itself refuse values of 16 and above. A 0 gives -1, so a terminator cannot pass for a digit.
	static const Case cases[] = {
		{'0', 0},   {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15}, {'G', 16}, {'Z', 35},
		{'z', 35},  {' ', -1}, {'/', -1}, {':', -1}, {'@', -1}, {'[', -1}, {'`', -1}, {'{', -1},
		{0xFF10, -1}, {0, -1}, {-1, -1},
	};
	for(const Case& t : cases)
		EXPECT_EQ(HexDigitValue(t.c), t.value) << t.c;
}
