// Tests of number formatting: integers in bases, letter and Roman numbering against
// python3-roman and bijective base 26, the digits of doubles against Python and the exe's own
// printf, the fixed and exponent forms, printf into Strings of any length, and date patterns.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <math.h>
#include <random>
#include <stdio.h>

using namespace Qel;

namespace {

TEST(FormatInt, BasesWidthsAndSigns) {
	// Sign -1 reads the 32 bits as unsigned (-1 in base 2 is 32 ones), 0 writes only a minus, 1
	// also a plus. In the signed readings INT_MIN is the null integer and leaves only the padding.
	// A '0' fill counts the width without the sign (-5 in width 4 is "-0005"), a blank fill counts
	// it in (-5 in width 5 is "   -5").
	struct { int v, base, width; char fill; int sign; bool upper; const char *text; } cases[] = {
		{255, 16, 4, '0', -1, true, "00FF"},
		{-5, 10, 4, '0', 0, false, "-0005"},
		{-5, 10, 5, ' ', 0, false, "   -5"},
		{5, 10, 0, ' ', 1, false, "+5"},
		{0, 10, 0, ' ', 1, false, "+0"},
		{INT_MIN, 10, 0, ' ', 0, false, ""},
		{INT_MIN, 10, 3, '*', 0, false, "***"},
		{INT_MIN, 16, 0, ' ', -1, false, "80000000"},
		{-1, 2, 0, ' ', -1, false, "11111111111111111111111111111111"},
		{35, 36, 0, ' ', 0, false, "z"},
		{1295, 36, 0, ' ', 0, true, "ZZ"},
		{42, 1, 0, ' ', 0, false, "<invalid base>"},
		{42, 37, 0, ' ', 0, false, "<invalid base>"},
	};
	for(auto& c : cases)
		EXPECT_EQ(FormatIntegerBase(c.v, c.base, c.width, c.fill, c.sign, c.upper), c.text) << c.v;
	EXPECT_EQ(FormatIntHex(0xBEEF), "beef");
	EXPECT_EQ(FormatIntHex(0xBEEF, 8, '0'), "0000beef");
	EXPECT_EQ(FormatIntHexUpper(-1), "FFFFFFFF");
	EXPECT_EQ(FormatIntOctal(8, 4, '0'), "0010");
	EXPECT_EQ(IntToString(INT_NULL), "");
	// Null occupies the lowest int, so this is the smallest number that still has a text.
	EXPECT_EQ(IntToString(-2147483647), "-2147483647");
	EXPECT_EQ(FormatInt64(INT64_NULL), "");
	EXPECT_EQ(FormatInt64(-9223372036854775807LL), "-9223372036854775807");
	EXPECT_EQ(FormatInt64Decimal(18446744073709551615ULL), "18446744073709551615");
	EXPECT_EQ(FormatInt64Hex(0x123456789ABCDEFULL), "123456789abcdef");
	EXPECT_EQ(FormatPointer((void *)0x1234), "0x00001234");
	EXPECT_EQ(FormatUnsigned(4000000000u), "4000000000");
	EXPECT_EQ(BoolToString(true), "true");
	// Letters count in base 26 without a zero digit: 28 = 1 * 26 + 2 gives "ab", and 0 has no
	// letters at all.
	EXPECT_EQ(FormatIntAlpha(28, false), "ab");
	EXPECT_EQ(FormatIntAlpha(-3, true), "-C");
	EXPECT_EQ(FormatIntAlpha(0, true), "");
	EXPECT_EQ(FormatIntRoman(2024, false), "mmxxiv");
	EXPECT_EQ(FormatIntRoman(-49, true), "-XLIX");
	EXPECT_EQ(FormatIntRoman(INT_MIN, true), "");
	EXPECT_EQ(FormatIntRoman(5000, true), "MMMMM");
}

// Loads the case file and hands out each line as its fields; field 0 is the kind, which the tests
// below use to pick their own lines.
struct Peer {
	String text;

	Peer() {
		text = LoadFile(QEL_PEER_FIXTURES "/number-cases.txt");
		EXPECT_FALSE(text.IsEmpty());
	}
	// Calls f(kind, fields) for each line.
	template <class F>
	void Each(F f) {
		// The last line may lack its LF. Two blanks in a row give an empty field, so the columns
		// keep their places.
		for(const char *s = text; *s;) {
			const char *e = strchr(s, '\n');
			if(!e)
				e = s + strlen(s);
			Vector<String> fields;
			for(const char *p = s; p < e;) {
				const char *q = p;
				while(q < e && *q != ' ')
					q++;
				fields.Add(String(p, q));
				p = q < e ? q + 1 : q;
			}
			f(fields);
			s = *e ? e + 1 : e;
		}
	}
};

TEST(FormatInt, RomanAndLettersAgreeWithPython) {
	int roman = 0, letters = 0;
	// A failed ASSERT_EQ returns from the lambda only, before the counter grows; the walk goes on
	// with the next line.
	Peer().Each([&](const Vector<String>& f) {
		if(f[0] == "R") {
			ASSERT_EQ(FormatIntRoman(ScanInt(f[1]), true), f[2]);
			ASSERT_EQ(FormatIntRoman(ScanInt(f[1]), false), ToLower(f[2], CHARSET_UTF8));
			roman++;
		}
		else if(f[0] == "A") {
			ASSERT_EQ(FormatIntAlpha(ScanInt(f[1]), true), f[2]);
			letters++;
		}
	});
	// The counts catch a case file that lost its lines, with which the comparisons above would
	// pass by never running.
	EXPECT_EQ(roman, 3999);
	EXPECT_GT(letters, 1000);
}

TEST(FormatDouble, DigitsAgreeWithPythonAndPrintf) {
	int n = 0, printfDiffers = 0;
	Peer().Each([&](const Vector<String>& f) {
		if(f[0] != "G")
			return;
		// The field is the double's bit pattern written as a decimal integer, so no text-to-double
		// conversion can disturb the input: 4607182418800017408 is 1.0.
		uint64 bits = 0;
		for(const char *p = f[1]; *p; p++)
			bits = bits * 10 + (*p - '0');
		double x;
		memcpy(&x, &bits, 8);
		// DoubleDigits gives an empty text for the null double, so there are no digits to compare.
		if(IsNull(x))
			return;
		int e;
		String d = DoubleDigits(x, 15, FD_DIGITS | FD_ZEROS, e);
		ASSERT_EQ(d, f[2]) << f[1];
		ASSERT_EQ(e, ScanInt(f[3])) << f[1];
		char h[64];
		snprintf(h, sizeof(h), "%.14e", fabs(x));
		// Joins the digit before the point and the 14 after it, so 1.5 becomes '1', '5' and 13
		// zeros. The fabs above matters: a minus would shift these positions.
		String p = String(h, 1) + String(h + 2, 14);
		printfDiffers += p != d;
		n++;
	});
	EXPECT_GT(n, 19000);
	EXPECT_EQ(printfDiffers, 0);
}

TEST(FormatDouble, ShortestFormsAgreeWithPercentG) {
	// Where the forms agree on notation (1e-4 <= |x| < 1e15), DoubleToString is %.15g.
	std::mt19937_64 rng(7);
	for(int i = 0; i < 100000; i++) {
		// The power runs from 10^-4 to 10^13, which spreads the cases over many magnitudes; the
		// fixed seed repeats them in each run.
		double x = std::uniform_real_distribution<double>(-1, 1)(rng) * pow(10.0, (int)(rng() % 18) - 4);
		if(fabs(x) < 1e-4 || fabs(x) >= 1e15)
			continue;
		// Exact ties at the 16th digit round half up here and to even in printf.
		char exact[80];
		snprintf(exact, sizeof(exact), "%.40e", fabs(x));
		// From the second digit on, exact[k] is the k-th digit, so exact[16] is the first one that
		// 15 digits drop. A 5 there with only zeros up to the 'e' is a tie.
		if(exact[16] == '5' && exact[17 + strspn(exact + 17, "0")] == 'e')
			continue;
		char h[64];
		snprintf(h, sizeof(h), "%.15g", x);
		ASSERT_EQ(DoubleToString(x), String(h));
	}
}

TEST(FormatDouble, Forms) {
	// Digits count decimals, or significant digits with FD_DIGITS: 1234.5678 to 6 gives 1234.57.
	// Trailing zeros go unless FD_ZEROS keeps them. Halves round up, so 1234.5 gives 1235 and not
	// the even 1234. A negative value that rounds to zero keeps its minus.
	struct { double x; int digits, flags; const char *text; } fix[] = {
		{2.5, 2, 0, "2.5"},
		{2.5, 2, FD_ZEROS, "2.50"},
		{0.004, 2, 0, "0"},
		{-0.004, 2, 0, "-0"},
		{0.004, 2, FD_ZEROS, "0.00"},
		{1234.5, 0, 0, "1235"},
		{3.14159, 3, FD_COMMA, "3,142"},
		{-3.14159, 3, FD_SIGN, "-3.142"},
		{3.14159, 3, FD_SIGN, "+3.142"},
		{0.05, 3, 0, "0.05"},
		{0.0125, 3, 0, "0.013"},
		{123456789, 2, 0, "123456789"},
		{1e20, 2, 0, "100000000000000000000"},
		{9.996, 2, 0, "10"},
		{0.996, 2, FD_ZEROS, "1.00"},
		{1234.5678, 6, FD_DIGITS, "1234.57"},
		{0.00012345, 3, FD_DIGITS, "0.000123"},
		{0.006, 2, 0, "0.01"},   // a first digit just below the last decimal rounds it up
		{-0.006, 2, 0, "-0.01"},
		{0.005, 2, 0, "0.01"},
		{0.0049, 2, 0, "0"},
		{0.0009, 2, 0, "0"},
	};
	for(auto& c : fix)
		EXPECT_EQ(FormatDoubleFix(c.x, c.digits, c.flags), c.text) << c.x << " " << c.digits;
	// Digits are significant digits here, and width is the least number of exponent digits: 3 in
	// width 2 is "03". Rounding can carry into the exponent, as 9.99 to two digits becomes 10,
	// written "1e1".
	struct { double x; int digits, flags, width; const char *text; } exp[] = {
		{1500, 6, 0, 0, "1.5e3"},
		{1500, 6, FD_SIGN_EXP | FD_CAP_E, 2, "1.5E+03"},
		{-0.000123, 2, 0, 0, "-1.2e-4"},
		{0.000125, 2, 0, 0, "1.3e-4"},   // half up on the digits
		{1, 3, FD_ZEROS, 0, "1.00e0"},
		{0, 3, 0, 0, "0e0"},
		{9.99, 2, 0, 0, "1e1"},
		{123, 3, FD_SIGN | FD_COMMA, 0, "+1,23e2"},
	};
	for(auto& c : exp)
		EXPECT_EQ(FormatDoubleExp(c.x, c.digits, c.flags, c.width), c.text) << c.x;
	// At most 15 significant digits are kept. The plain notation ends at 999999999999999; 1e15
	// already takes an exponent, as does 1e-15. Negative zero loses its sign, and NaN and the
	// infinities give "?".
	struct { double x; const char *text; } shortest[] = {
		{0.1, "0.1"}, {1e15, "1e15"}, {-0.000001, "-0.000001"}, {1e-16, "1e-16"},
		{1e-15, "1e-15"}, {999999999999999.0, "999999999999999"}, {1.0 / 3, "0.333333333333333"},
		{0, "0"}, {-0.0, "0"}, {123456789012345678.0, "1.23456789012346e17"}, {5e-324, "4.94065645841247e-324"},
		{1.7976931348623157e308, "1.79769313486232e308"}, {-1e308, ""}, {NAN, "?"}, {INFINITY, "?"},
		{-INFINITY, "?"}, {2.5, "2.5"}, {100, "100"},
	};
	for(auto& c : shortest)
		EXPECT_EQ(DoubleToString(c.x), c.text) << c.x;
	EXPECT_EQ(FormatDouble(1.0 / 3, 10), "0.3333333333");
	EXPECT_EQ(FormatDouble(1e16, 10), "1e16");
	// With both flags set the exponent form wins; FD_FIX alone writes even 1e20 in full.
	EXPECT_EQ(FormatDouble(2.5, 2, FD_FIX | FD_EXP), "2.5e0");
	EXPECT_EQ(FormatDouble(1e20, 2, FD_FIX), "100000000000000000000");
	EXPECT_EQ(FormatDouble(12345, 2, FD_DIGITS), "1.2e4"); // a >= 10^(2 digits)
	EXPECT_EQ(FormatDouble(DOUBLE_NULL), "");
	int e;
	EXPECT_EQ(DoubleDigits(0, 5, 0, e), "0");
	EXPECT_EQ(e, INT_MIN);
	EXPECT_EQ(DoubleDigits(DOUBLE_NULL, 5, 0, e), "");
	EXPECT_EQ(e, INT_MIN);
	// Rounding 99.96 to one digit carries up to 100: the digit "1" with exponent 2. Zero and null
	// have no exponent, which INT_MIN reports.
	EXPECT_EQ(DoubleDigits(99.96, 1, 0, e), "1");
	EXPECT_EQ(e, 2);
	EXPECT_EQ(DoubleDigits(99.96, 1, FD_ZEROS, e), "1000");
}

TEST(Sprintf, ResultsOfAnyLengthComeOutWhole) {
	EXPECT_EQ(Sprintf("%d-%s", 42, "x"), "42-x");
	// Far beyond the 1500 bytes a short format text first formats into.
	String url(std::string(5000, 'u').c_str());
	String r = Sprintf("GET %s HTTP", url.Begin());
	// The 9 is the text around the argument: "GET " has 4 characters and " HTTP" has 5.
	EXPECT_EQ(r.GetLength(), 5000 + 9);
	EXPECT_TRUE(r.StartsWith("GET uuu", 7));
	EXPECT_TRUE(r.EndsWith("u HTTP", 6));
	// With its NUL, a text of 1499 characters just fills 1500 bytes; 1500 characters are the first
	// that do not fit.
	EXPECT_EQ(Sprintf("%1499d", 7).GetLength(), 1499);
	EXPECT_EQ(Sprintf("%1500d", 7).GetLength(), 1500);
	EXPECT_EQ(Sprintf("%100000d", 7).GetLength(), 100000);
	String longFormat = String(std::string(300, 'f').c_str()) + "%s";
	EXPECT_EQ(Sprintf(longFormat, url.Begin()).GetLength(), 5300);
}

TEST(FormatDate, Patterns) {
	Time t(2024, 3, 5, 14, 7, 9);
	// Case matters: hh is the 24-hour clock and HH the 12-hour one, MM the month and mm the
	// minutes. A single letter drops the leading zero. A backquote takes the next character
	// literally and stands for itself at the end; an unclosed "<" writes nothing.
	struct { const char *pattern; const char *text; } cases[] = {
		{"DD.MM.YYYY hh:mm", "05.03.2024 14:07"},
		{"D.M.YY h:m:s", "5.3.24 14:7:9"},
		{"Y", "24"},
		{"H<am/pm>", "2pm"},
		{"HH:mm<am/pm>", "02:07pm"},
		{"`D", "D"},
		{"ss`", "09`"},
		{"hh<a", "14"},
	};
	for(auto& c : cases)
		EXPECT_EQ(FormatDateTimePattern(t, c.pattern), c.text) << c.pattern;
	// Noon and the hour after it are afternoon; midnight and the hour before noon are not.
	struct { int hour; const char *text; } clock[] = {
		{0, "12 am"}, {11, "11 am"}, {12, "12 pm"}, {13, "1 pm"}, {23, "11 pm"},
	};
	for(auto& c : clock)
		EXPECT_EQ(FormatDateTimePattern(Time(2024, 1, 1, c.hour, 30), "H <am/pm>"), c.text) << c.hour;
	// A null time or date gives an empty text even with a pattern, while an empty or null pattern
	// falls back to the standard text.
	EXPECT_EQ(FormatDateTimePattern(Time(), "DD"), "");
	EXPECT_EQ(FormatDateTimePattern(t, ""), TimeToText(t, true));
	EXPECT_EQ(FormatDateWithPattern(Date(2024, 3, 5), "DD/MM"), "05/03");
	EXPECT_EQ(FormatDateWithPattern(Date(2024, 3, 5), nullptr), DateToText(Date(2024, 3, 5)));
	EXPECT_EQ(FormatDateWithPattern(Date(), "DD"), "");
}

TEST(FormatDate, TruncateCharsCountsCharacters) {
	// SetDefaultCharset changes a setting that outlives the test, so the scope puts it back for
	// the tests that follow.
	QelTest::DefaultCharsetScope scope;
	// The literal is split because b is a hexadecimal digit and would otherwise be read as part of
	// the \xa9 escape.
	String s = "a\xc3\xa9" "b"; // aéb
	// Two characters are three bytes here; a cut by bytes would split the second one.
	TruncateChars(s, 2);
	EXPECT_EQ(s, "a\xc3\xa9");
	SetDefaultCharset(17); // windows-1252
	String t = "abc";
	TruncateChars(t, 1);
	EXPECT_EQ(t, "a");
}

} // namespace
