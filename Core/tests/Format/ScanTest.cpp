// Tests of the number readers: integers in any base with their wrap and Null rules, and the
// double readers' grammar, end positions and rounding against Python's float() and
// std::to_chars.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

using namespace Qel;

namespace {

struct IntCase {
	const char *text;
	int base;
	int value;
	int end; // offset of *end, -1: not written
};

TEST(ScanInt, DigitsSignsAndEnds) {
	IntCase cases[] = {
		{"  \t42xyz", 10, 42, 5},
		{"  \t42xyz", 16, 0x42, 5},
		{"", 10, INT_NULL, 0},
		{"-", 10, INT_NULL, 1},
		{"- 5", 10, INT_NULL, 1},
		{"abc", 10, INT_NULL, 0},
		{"  +7", 10, 7, 4},
		{"-7", 10, -7, 2},
		{"ff", 16, 255, 2},
		{"FfZ", 16, 255, 2},
		{"zz", 36, 35 * 36 + 35, 2},
		{"1012", 2, 5, 3},
		{"FFFFFFFF", 16, INT_NULL, 8},
		{"80000000", 16, INT_NULL, 8},
		{"-80000000", 16, INT_NULL, 9},
		{"90000000", 16, (int)(0x90000000LL - 0x100000000LL), 8},
		{"2147483647", 10, INT_MAX, 10},
		{"-2147483647", 10, -INT_MAX, 11},
		{"3000000000", 10, (int)(3000000000LL - 4294967296LL), 10},
		{"4294967296", 10, INT_NULL, -1},
		{"99999999999", 10, INT_NULL, -1},
		{"\x01\x1f 9", 10, 9, 4},
		{"\xa0" "9", 10, INT_NULL, 0},
	};
	for(const IntCase& c : cases) {
		SCOPED_TRACE(c.text);
		const char *end = (const char *)1;
		EXPECT_EQ(ScanInt(c.text, &end, c.base), c.value);
		if(c.end < 0)
			EXPECT_EQ(end, (const char *)1);
		else
			EXPECT_EQ(end, c.text + c.end);
		EXPECT_EQ(ScanInt(c.text, nullptr, c.base), c.value);
	}
}

TEST(ScanInt, SixtyFourBits) {
	struct {
		const char *text;
		int64 value;
		int end;
	} cases[] = {
		{"9223372036854775807", INT64_MAX, 19},
		{"-9223372036854775807", -INT64_MAX, 20},
		{"-9223372036854775808", INT64_NULL, 20},
		{"18446744073709551615", INT64_NULL, 20},
		{"18446744073709551614", -2, 20},
		{"18446744073709551616", INT64_NULL, -1},
		{" \xc3\xa9" "5", INT64_NULL, 1},
		{"\n12 ", 12, 3},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.text);
		const char *end = (const char *)1;
		EXPECT_EQ(ScanInt64(c.text, &end, 10), c.value);
		EXPECT_EQ(end, c.end < 0 ? (const char *)1 : c.text + c.end);
	}
	EXPECT_EQ(ScanInt64("7fffffffffffffff", nullptr, 16), INT64_MAX);
}

struct DoubleCase {
	const char *text;
	bool comma;
	double value; // DOUBLE_NULL for a failure
	int end;
};

// Both readers agree everywhere except where a failure leaves the end pointer.
TEST(ScanDouble, GrammarAndEnds) {
	DoubleCase cases[] = {
		{"  -12.50e+2x", false, -1250, 11},
		{".5", false, 0.5, 2},
		{"-.5", false, -0.5, 3},
		{",5", true, 0.5, 2},
		{"5,25", true, 5.25, 4},
		{"5,25", false, 5, 1},
		{"5.", false, 5, 2},
		{"1e3", false, 1000, 3},
		{"1e 3", false, 1000, 4},
		{"1E-2", false, 0.01, 4},
		{"100", false, 100, 3},
		{"0.000001", false, 1e-6, 8},
		{"1e-400", false, 0, 6},
		{"1000000000000000000000", false, 1e21, 22},
		{"00012.500", false, 12.5, 9},
		{"0", false, 0, 1},
		{"12abc", false, 12, 2},
		{"1e2147483647x", false, DOUBLE_NULL, 0},
		{"0e2147483647", false, 0, 12},
		{"1e-2147483647", false, 0, 13},
	};
	for(const DoubleCase& c : cases) {
		SCOPED_TRACE(c.text);
		const char *end = nullptr;
		double x = ScanDouble(c.text, &end, c.comma);
		EXPECT_EQ(x, c.value);
		EXPECT_EQ(end, c.text + c.end);
		WString w = ToWString(c.text, CHARSET_UTF8);
		const wchar *wend = nullptr;
		EXPECT_EQ(ScanDoubleW(w, &wend, c.comma), c.value);
		if(x != DOUBLE_NULL) {
			EXPECT_EQ(wend - w.Begin(), c.end);
		}
	}
	EXPECT_TRUE(std::signbit(ScanDouble("-0")));
}

TEST(ScanDouble, FailuresAndWhereTheyLeaveEnd) {
	// 8-bit: end always back at the start. 16-bit: at the start when no digits begin the
	// number, after the white space for a bad exponent, after the number when out of range.
	struct {
		const char *text;
		int endW;
	} cases[] = {
		{"", 0},       {"-", 0},       {"  .", 0},       {".e1", 0},   {"- 5", 0},
		{"+", 0},      {"x1", 0},      {" 1e", 1},       {" 1e+", 1},  {"1ex", 0},
		{" 1e400", 6}, {"-1e309", 6},  {"1e4294967296", 0}, {"1e-2147483648", 13},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.text);
		const char *end = nullptr;
		EXPECT_EQ(ScanDouble(c.text, &end), DOUBLE_NULL);
		EXPECT_EQ(end, c.text);
		EXPECT_EQ(ScanDouble(c.text), DOUBLE_NULL);
		WString w = ToWString(c.text, CHARSET_UTF8);
		const wchar *wend = nullptr;
		double x = ScanDoubleW(w, &wend);
		if(strcmp(c.text, "1e-2147483648") == 0)
			EXPECT_EQ(x, 0); // the 16-bit reader takes the whole signed 32-bit range
		else
			EXPECT_EQ(x, DOUBLE_NULL);
		EXPECT_EQ(wend - w.Begin(), c.endW);
	}
	// U+0130 is no digit, U+0120 no white space.
	const wchar dotted[] = {'1', '2', 0x130, 0};
	const wchar *wend;
	EXPECT_EQ(ScanDoubleW(dotted, &wend), 12);
	EXPECT_EQ(wend, dotted + 2);
	const wchar blank[] = {0x120, '1', 0};
	EXPECT_EQ(ScanDoubleW(blank, &wend), DOUBLE_NULL);
	EXPECT_EQ(wend, blank);
}

struct PeerCase {
	const char *text;
	uint64 bits;
	bool infinite = false;
};

const PeerCase peerCases[] = {
#include "double-cases.inc"
};

uint64 Bits(double x) {
	uint64 b;
	memcpy(&b, &x, 8);
	return b;
}

TEST(ScanDouble, NearestDoubleAsPythonReadsIt) {
	int failures = 0;
	for(const PeerCase& c : peerCases) {
		double x = ScanDouble(c.text);
		WString w = ToWString(c.text, CHARSET_UTF8);
		double xw = ScanDoubleW(w);
		if(c.infinite) {
			EXPECT_EQ(x, DOUBLE_NULL) << c.text;
			EXPECT_EQ(xw, DOUBLE_NULL) << c.text;
			continue;
		}
		EXPECT_EQ(Bits(x), c.bits) << c.text;
		EXPECT_EQ(Bits(xw), c.bits) << c.text;
		String negative = String("-") + c.text;
		EXPECT_EQ(Bits(ScanDouble(negative)), c.bits | (1ULL << 63)) << c.text;
		if(Bits(x) != c.bits && ++failures > 20)
			break;
	}
}

// std::to_chars writes the shortest text that reads back as the same double, and exact
// 17-digit texts: the reader must give every double back. (std::from_chars is no peer here:
// on this target its fast path rounds twice through the x87 registers.)
TEST(ScanDouble, ReadsBackWhatToCharsWrites) {
	std::mt19937_64 rng(42);
	char text[64];
	for(int i = 0; i < 200000; i++) {
		double x;
		uint64 b = rng();
		if(i & 1)
			b &= 0x800FFFFFFFFFFFFFULL | ((uint64)(rng() % 120 + 963) << 52); // near 1
		memcpy(&x, &b, 8);
		if(std::isnan(x) || std::isinf(x))
			continue;
		char *e = i % 4 < 2 ? std::to_chars(text, text + 63, x).ptr
		                    : std::to_chars(text, text + 63, x, std::chars_format::scientific, 16).ptr;
		*e = 0;
		ASSERT_EQ(Bits(ScanDouble(text)), b) << text;
	}
}

} // namespace
