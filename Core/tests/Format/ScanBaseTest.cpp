// The unsigned scanners of any base, the 16-bit int scanner against its 8-bit twin, and the
// double scanner that gives 0.
#include "Fixtures.h"
#include <gtest/gtest.h>

using namespace Qel;

namespace {

// Widens byte by byte without any character set, so positions in both texts match. The cast keeps
// bytes above 127 from turning negative.
WString Wide(const char *s) {
	WString w;
	for(; *s; s++)
		w.Cat((byte)*s);
	return w;
}

} // namespace

TEST(ScanUnsigned, DigitsOnly) {
	struct Case { const char *text; int base; dword value; int end; }; // end -1: not written
	// 0xFFFFFFFF is both the error value and the largest number, so only end tells them apart: 10
	// after "4294967295", 0 when no digit was found, not written on overflow.
	for(Case c : std::initializer_list<Case>{
	        {"ff", 16, 255, 2},
	        {"19", 8, 1, 1},
	        {" 1", 10, 0xFFFFFFFF, 0},
	        {"+1", 10, 0xFFFFFFFF, 0},
	        {"", 10, 0xFFFFFFFF, 0},
	        {"4294967295", 10, 0xFFFFFFFF, 10},
	        {"4294967296", 10, 0xFFFFFFFF, -1},
	        {"zZ!", 36, 35 * 36 + 35, 2},
	        {"0010x", 2, 2, 4},
	    }) {
		SCOPED_TRACE(c.text);
		// Address 1 is no position in the text, so finding it afterwards proves that the scanner
		// left end alone.
		const char *end = (const char *)1;
		EXPECT_EQ(ScanUnsignedBase(c.text, &end, c.base), c.value);
		EXPECT_EQ(end, c.end < 0 ? (const char *)1 : c.text + c.end);
		WString w = Wide(c.text);
		const wchar *wend = (const wchar *)1;
		EXPECT_EQ(ScanUnsignedBaseW(w, &wend, c.base), c.value);
		EXPECT_EQ(wend, c.end < 0 ? (const wchar *)1 : w.Begin() + c.end);
	}
	const char *end = nullptr;
	// One below 2^64 - 1, which is also the 64-bit error value.
	EXPECT_EQ(ScanUnsignedBase64("18446744073709551614x", &end), 18446744073709551614ull);
	EXPECT_EQ(*end, 'x');
	EXPECT_EQ(ScanUnsignedBase64("18446744073709551616"), ~0ull);
	EXPECT_EQ(ScanUnsignedBase64("ffffffffff", nullptr, 16), 0xFFFFFFFFFFull);
	WString high;
	high.Cat(0x661); // an Arabic-Indic one is no digit
	EXPECT_EQ(ScanUnsignedBaseW(high), 0xFFFFFFFFu);
}

TEST(ScanIntW, AsTheEightBitForm) {
	for(const char *text : {"-42", "- 42", "  +7z", "FFFFFFFF", "7fffffff", "-80000000", "99999999999", "",
	                        "\x01\x1f 9", "3000000000", "  -", "12abc"})
		for(int base : {10, 16, 36}) {
			SCOPED_TRACE(testing::Message() << text << " base " << base);
			const char *end = (const char *)1;
			const wchar *wend = (const wchar *)1;
			WString w = Wide(text);
			EXPECT_EQ(ScanIntW(w, &wend, base), ScanInt(text, &end, base));
			// Both forms must agree on whether end is written at all before the two distances can
			// be compared.
			EXPECT_EQ(end == (const char *)1, wend == (const wchar *)1);
			if(end != (const char *)1) {
				EXPECT_EQ(end - text, wend - w.Begin());
			}
		}
	const wchar *end;
	WString w = Wide("- 42");
	// A blank after the sign is no digit: the result is null, and end stops just behind the minus.
	EXPECT_EQ(ScanIntW(w, &end), INT_NULL);
	EXPECT_EQ(end, w.Begin() + 1);
	EXPECT_EQ(ScanIntW(Wide("-42")), -42);
	// The signed scanner does not wrap: 4294967295 is beyond int, so the result is null and not
	// -1.
	EXPECT_EQ(ScanIntW(Wide("FFFFFFFF"), nullptr, 16), INT_NULL);
}

TEST(ScanDoubleOrZero, NullBecomesZero) {
	EXPECT_EQ(ScanDoubleOrZero("no number"), 0);
	EXPECT_EQ(ScanDoubleOrZero(""), 0);
	EXPECT_EQ(ScanDoubleOrZero("2,5"), 2.5);
	EXPECT_EQ(ScanDoubleOrZero(" -1.25e1"), -12.5);
	EXPECT_EQ(ScanDoubleOrZero("1e999"), 0); // out of range is no number
}
