// UTF-8, UTF-16 and UTF-32 conversion: valid text against Python's codecs, malformed input,
// the byte escapes and exact output sizing.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qel;

namespace {

// Checks text conversion between the three Unicode encodings by comparing results with fixed
// expected values or with a second conversion path. The overloaded helpers ask the library for an
// output length, then convert through a guarded buffer of that size, so a comparison made through
// them also tests that length and conversion agree. A byte that belongs to no acceptable UTF-8
// sequence is expected as the code point 0xEE00 plus the byte, which turns back into that one byte
// on output. This is what lets the round-trip tests demand identical bytes even for malformed
// text. The tests share no changing state and can run in any order.
typedef std::vector<dword> Points;
typedef std::vector<wchar> Units;

// Runs a buffer conversion into exactly `length` units followed by guard units, and checks that
// it wrote exactly that many and nothing past them.
template <class T, class Convert>
std::vector<T> Exact(int length, Convert convert) {
	// The pattern is narrowed to T, so a char buffer is guarded by the byte 0x5A.
	const T guard = (T)0x5A5A5A5A;
	// The 16 spare units let a small overrun land in memory the vector owns, where the loop below
	// can report it.
	std::vector<T> out(length + 16, guard);
	int written = convert(out.data());
	// The checks here do not abort the test, so the caller still gets a result to compare after a
	// wrong count.
	EXPECT_EQ(written, length);
	for(int i = length; i < length + 16; i++)
		EXPECT_EQ(out[i], guard) << "written past the end at " << i;
	// Dropping the guards leaves only the converted units, so callers can compare the vector
	// directly with the expected text.
	out.resize(length);
	return out;
}

// The length comes from the counting function and the text from the converter, so a disagreement
// between the two fails inside Exact. The same pairing is used by the overloads below.
std::string ToUtf8(const Units& s) {
	int n = Utf8LengthOfUtf16(s.data(), (int)s.size());
	std::vector<char> r = Exact<char>(n, [&](char *t) { return Utf16ToUtf8Buffer(s.data(), (int)s.size(), t); });
	return std::string(r.begin(), r.end());
}

// Code points above 0x10FFFF must be left out by both the count and the conversion, otherwise
// Exact reports a mismatch.
std::string ToUtf8(const Points& s) {
	int n = Utf8LengthOfUtf32(s.data(), (int)s.size());
	std::vector<char> r = Exact<char>(n, [&](char *t) { return Utf32ToUtf8Buffer(s.data(), (int)s.size(), t); });
	return std::string(r.begin(), r.end());
}

// Malformed bytes count as one unit each, while a four-byte sequence counts as two because it
// becomes a surrogate pair.
Units ToUtf16(const std::string& s) {
	int n = Utf16LengthOfUtf8(s.data(), (int)s.size());
	return Exact<wchar>(n, [&](wchar *t) { return Utf8ToUtf16Buffer(s.data(), (int)s.size(), t); });
}

// A surrogate stored as a code point of its own stays one unit; a value from 0x10000 up needs two.
Units ToUtf16(const Points& s) {
	int n = Utf16LengthOfUtf32(s.data(), (int)s.size());
	return Exact<wchar>(n, [&](wchar *t) { return Utf32ToUtf16Buffer(s.data(), (int)s.size(), t); });
}

// The count is one for each sequence plus one for each escaped byte, so it never exceeds the
// number of input bytes.
Points ToUtf32(const std::string& s) {
	int n = Utf32LengthOfUtf8(s.data(), (int)s.size());
	return Exact<dword>(n, [&](dword *t) { return Utf8ToUtf32Buffer(s.data(), (int)s.size(), t); });
}

// An ordered surrogate pair counts as one code point and an unpaired surrogate also counts as one.
Points ToUtf32(const Units& s) {
	int n = Utf32LengthOfUtf16(s.data(), (int)s.size());
	return Exact<dword>(n, [&](dword *t) { return Utf16ToUtf32Buffer(s.data(), (int)s.size(), t); });
}

// Decodes with ReadUtf8CodePoint alone.
Points ReadAll(const std::string& s) {
	// This gives a second decoding to hold against the buffer converters. The loop depends on the
	// call moving p forward, by one byte for an escape or by the whole sequence otherwise.
	Points r;
	const char *p = s.data(), *e = p + s.size();
	while(p < e)
		r.push_back(ReadUtf8CodePoint(p, e));
	// Stopping exactly at the end shows that a sequence cut off by the end of the text did not
	// carry p past it.
	EXPECT_EQ(p, e);
	return r;
}

// Makes failure traces readable for text that may hold NUL or invalid bytes.
std::string Hex(const std::string& s) {
	std::string r;
	// Room for two digits, the space and the terminating NUL.
	char h[4];
	// Taking the byte as unsigned keeps 0xFF from being sign-extended into FFFFFFFF, which would
	// not fit in h.
	for(unsigned char c : s) {
		snprintf(h, sizeof(h), "%02X ", c);
		r += h;
	}
	return r;
}

// One text in its three encodings. The byte count is passed explicitly because a row may contain
// NUL, as "a", NUL, "b" with count 3 does, so a new row needs its exact count. Literals are split
// after some hex escapes because a following letter such as 'b' or 'e' would otherwise be read as
// another hex digit.
struct Valid {
	std::string utf8;
	Units       utf16;
	Points      utf32;
	Valid(const char *s, int n, Units u16, Points u32) : utf8(s, n), utf16(u16), utf32(u32) {}
};

// Expected forms written by Python 3 (str.encode with 'utf-8', 'utf-16-le' and 'utf-32-le').
const Valid valid[] = {
	{"", 0,
	 {},
	 {}},
	{"plain ASCII text", 16,
	 {0x70, 0x6C, 0x61, 0x69, 0x6E, 0x20, 0x41, 0x53, 0x43, 0x49, 0x49, 0x20, 0x74, 0x65, 0x78, 0x74},
	 {0x70, 0x6C, 0x61, 0x69, 0x6E, 0x20, 0x41, 0x53, 0x43, 0x49, 0x49, 0x20, 0x74, 0x65, 0x78, 0x74}},
	{"Gr\xC3\xBC\xC3\x9F" "e, \xC3\x86r\xC3\xB8sk\xC3\xB8" "bing, \xC5\x93uvre", 30,
	 {0x47, 0x72, 0xFC, 0xDF, 0x65, 0x2C, 0x20, 0xC6, 0x72, 0xF8, 0x73, 0x6B, 0xF8, 0x62, 0x69, 0x6E, 0x67, 0x2C, 0x20, 0x153, 0x75, 0x76, 0x72, 0x65},
	 {0x47, 0x72, 0xFC, 0xDF, 0x65, 0x2C, 0x20, 0xC6, 0x72, 0xF8, 0x73, 0x6B, 0xF8, 0x62, 0x69, 0x6E, 0x67, 0x2C, 0x20, 0x153, 0x75, 0x76, 0x72, 0x65}},
	{"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80", 20,
	 {0x41F, 0x440, 0x438, 0x432, 0x435, 0x442, 0x2C, 0x20, 0x43C, 0x438, 0x440},
	 {0x41F, 0x440, 0x438, 0x432, 0x435, 0x442, 0x2C, 0x20, 0x43C, 0x438, 0x440}},
	{"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88\xE3\x80\x81\xE4\xB8\xAD\xE6\x96\x87", 33,
	 {0x65E5, 0x672C, 0x8A9E, 0x306E, 0x30C6, 0x30AD, 0x30B9, 0x30C8, 0x3001, 0x4E2D, 0x6587},
	 {0x65E5, 0x672C, 0x8A9E, 0x306E, 0x30C6, 0x30AD, 0x30B9, 0x30C8, 0x3001, 0x4E2D, 0x6587}},
	{"\xF0\x9F\x98\x80\xF0\x9F\x8E\x89\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 16,
	 {0xD83D, 0xDE00, 0xD83C, 0xDF89, 0xD83D, 0xDC4D, 0xD83C, 0xDFFD},
	 {0x1F600, 0x1F389, 0x1F44D, 0x1F3FD}},
	{"a\x00" "b", 3,
	 {0x61, 0x0, 0x62},
	 {0x61, 0x0, 0x62}},
	{"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", 11,
	 {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF},
	 {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF}},
	{"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", 8,
	 {0xD800, 0xDC00, 0xDBFF, 0xDFFF},
	 {0x10000, 0x10FFFF}},
	{"\xEE\x80\x80\xEE\xB7\xBF\xEE\xBC\x80\xEF\xA3\xBF", 12,
	 {0xE000, 0xEDFF, 0xEF00, 0xF8FF},
	 {0xE000, 0xEDFF, 0xEF00, 0xF8FF}},
	{"\xEE\xB8\x80\xEE\xB8\xAF\xEE\xB9\x9C\xEE\xB8\xAE\xEE\xB9\xBF", 15,
	 {0xEE00, 0xEE2F, 0xEE5C, 0xEE2E, 0xEE7F},
	 {0xEE00, 0xEE2F, 0xEE5C, 0xEE2E, 0xEE7F}},
	{"0123456789abcde\xC3\xA9", 17,
	 {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x61, 0x62, 0x63, 0x64, 0x65, 0xE9},
	 {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x61, 0x62, 0x63, 0x64, 0x65, 0xE9}},
	{"0123456789abcdef\xC3\xA9", 18,
	 {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0xE9},
	 {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0xE9}},
	{"0123456789abcdef0123456789abcdef\xF0\x9F\x98\x80", 36,
	 {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0xD83D, 0xDE00},
	 {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x1F600}},
	{"Z\xC3\xBCrich/\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0/\xE6\x9D\xB1\xE4\xBA\xAC/\xF0\x9F\x9A\x80 \xE2\x80\x94 the quick brown fox jumps over the lazy dog", 80,
	 {0x5A, 0xFC, 0x72, 0x69, 0x63, 0x68, 0x2F, 0x41C, 0x43E, 0x441, 0x43A, 0x432, 0x430, 0x2F, 0x6771, 0x4EAC, 0x2F, 0xD83D, 0xDE80, 0x20, 0x2014, 0x20, 0x74, 0x68, 0x65, 0x20, 0x71, 0x75, 0x69, 0x63, 0x6B, 0x20, 0x62, 0x72, 0x6F, 0x77, 0x6E, 0x20, 0x66, 0x6F, 0x78, 0x20, 0x6A, 0x75, 0x6D, 0x70, 0x73, 0x20, 0x6F, 0x76, 0x65, 0x72, 0x20, 0x74, 0x68, 0x65, 0x20, 0x6C, 0x61, 0x7A, 0x79, 0x20, 0x64, 0x6F, 0x67},
	 {0x5A, 0xFC, 0x72, 0x69, 0x63, 0x68, 0x2F, 0x41C, 0x43E, 0x441, 0x43A, 0x432, 0x430, 0x2F, 0x6771, 0x4EAC, 0x2F, 0x1F680, 0x20, 0x2014, 0x20, 0x74, 0x68, 0x65, 0x20, 0x71, 0x75, 0x69, 0x63, 0x6B, 0x20, 0x62, 0x72, 0x6F, 0x77, 0x6E, 0x20, 0x66, 0x6F, 0x78, 0x20, 0x6A, 0x75, 0x6D, 0x70, 0x73, 0x20, 0x6F, 0x76, 0x65, 0x72, 0x20, 0x74, 0x68, 0x65, 0x20, 0x6C, 0x61, 0x7A, 0x79, 0x20, 0x64, 0x6F, 0x67}},
};

} // namespace

// Runs each row through all six directions, so a fault in one converter cannot be hidden by a
// matching fault in its inverse, as it could in a plain round trip.
TEST(Utf, ValidTextMatchesPythonCodecs) {
	for(const Valid& v : valid) {
		SCOPED_TRACE(Hex(v.utf8));
		EXPECT_TRUE(CheckUtf8(v.utf8.data(), (int)v.utf8.size()));
		EXPECT_EQ(ToUtf16(v.utf8), v.utf16);
		EXPECT_EQ(ToUtf32(v.utf8), v.utf32);
		EXPECT_EQ(ReadAll(v.utf8), v.utf32);
		EXPECT_EQ(ToUtf8(v.utf16), v.utf8);
		EXPECT_EQ(ToUtf8(v.utf32), v.utf8);
		EXPECT_EQ(ToUtf32(v.utf16), v.utf32);
		EXPECT_EQ(ToUtf16(v.utf32), v.utf16);
	}
}

// Each byte of a broken sequence is escaped separately and decoding resumes at the very next byte.
// So C3 C3 A9 gives 0xEEC3 and then U+00E9: the second C3 still starts a sequence. EE BA 80 would
// spell U+EE80, an escape value; accepting it would write back the single byte 80 instead of
// three, so it is escaped byte by byte as well.
TEST(Utf, MalformedUtf8TravelsAsEscapedBytes) {
	struct Case {
		std::string bytes;
		Points      points;
		bool        valid;
	} cases[] = {
		{"\xFF", {0xEEFF}, false},
		{"\xC3(", {0xEEC3, '('}, false},
		{"\x80", {0xEE80}, false},
		{"\xBF\x80", {0xEEBF, 0xEE80}, false},
		// overlong forms
		{"\xC0\xAF", {0xEEC0, 0xEEAF}, false},
		{"\xC1\xBF", {0xEEC1, 0xEEBF}, false},
		{"\xC0" "A", {0xEEC0, 'A'}, false},
		{"\xC1" "B", {0xEEC1, 'B'}, false},
		{"\xE0\x9F\xBF", {0xEEE0, 0xEE9F, 0xEEBF}, false},
		{"\xF0\x8F\xBF\xBF", {0xEEF0, 0xEE8F, 0xEEBF, 0xEEBF}, false},
		// shortest forms at the edges of each length
		{"\xC2\x80", {0x80}, true},
		{"\xE0\xA0\x80", {0x800}, true},
		{"\xF0\x90\x80\x80", {0x10000}, true},
		{"\xF4\x8F\xBF\xBF", {0x10FFFF}, true},
		// beyond U+10FFFF and leads that can never start a sequence
		{"\xF4\x90\x80\x80", {0xEEF4, 0xEE90, 0xEE80, 0xEE80}, false},
		{"\xF5\x80\x80\x80", {0xEEF5, 0xEE80, 0xEE80, 0xEE80}, false},
		{"\xF7\xBF\xBF\xBF", {0xEEF7, 0xEEBF, 0xEEBF, 0xEEBF}, false},
		{"\xF8\x88\x80\x80\x80", {0xEEF8, 0xEE88, 0xEE80, 0xEE80, 0xEE80}, false},
		{"\xFE\xFF", {0xEEFE, 0xEEFF}, false},
		// surrogates written as three bytes are taken as they stand
		{"\xED\xA0\x80", {0xD800}, true},
		{"\xED\xBF\xBF", {0xDFFF}, true},
		{"\xED\xB0\x80\xED\xA0\x80", {0xDC00, 0xD800}, true},
		// the escape block itself cannot be written as three bytes
		{"\xEE\xBB\x80", {0xEEEE, 0xEEBB, 0xEE80}, false},
		{"\xEE\xBA\x80", {0xEEEE, 0xEEBA, 0xEE80}, false},
		{"\xEE\xBB\xBF", {0xEEEE, 0xEEBB, 0xEEBF}, false},
		// ... but the private-use characters just below it can
		{"\xEE\xB8\x80", {0xEE00}, true},
		{"\xEE\xB8\xAF", {0xEE2F}, true},
		{"\xEE\xB9\xBF", {0xEE7F}, true},
		{"\xEE\xB7\xBF", {0xEDFF}, true},
		// sequences cut off by the end of the text
		{"\xC3", {0xEEC3}, false},
		{"a\xE4\xB8", {'a', 0xEEE4, 0xEEB8}, false},
		{"\xF0\x9F\x98", {0xEEF0, 0xEE9F, 0xEE98}, false},
		{"ok\xF0\x9F", {'o', 'k', 0xEEF0, 0xEE9F}, false},
		// a continuation byte missing in the middle
		{"\xE4" "AB", {0xEEE4, 'A', 'B'}, false},
		{"\xE4\xB8" "A", {0xEEE4, 0xEEB8, 'A'}, false},
		{"\xF0\x9F\x98" "A\xF0\x9F\x98\x80", {0xEEF0, 0xEE9F, 0xEE98, 'A', 0x1F600}, false},
		{"\xC3\xC3\xA9", {0xEEC3, 0xE9}, false},
		{std::string("\x00\xC3\x00", 3), {0, 0xEEC3, 0}, false},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(Hex(c.bytes));
		EXPECT_EQ(CheckUtf8(c.bytes.data(), (int)c.bytes.size()), c.valid);
		EXPECT_EQ(ToUtf32(c.bytes), c.points);
		EXPECT_EQ(ReadAll(c.bytes), c.points);
		// The UTF-16 form has no expected column of its own; it is derived from the expected code
		// points.
		Units u16 = ToUtf16(c.bytes);
		EXPECT_EQ(u16, ToUtf16(c.points));
		// Every byte comes back as it was, through either form.
		EXPECT_EQ(ToUtf8(c.points), c.bytes);
		// This holds for the surrogate row because the low one, 0xDC00, comes first. In the order
		// 0xD800, 0xDC00 the units would pair up and come back as four bytes instead of six.
		EXPECT_EQ(ToUtf8(u16), c.bytes);
		// The same inside longer text, at every offset of a block, after ASCII or after
		// two-byte sequences (which end on a continuation byte).
		for(int pad = 0; pad < 20; pad++)
			for(bool wide : {false, true}) {
				std::string s;
				Points points;
				for(int i = 0; i < pad; i++) {
					// D0 96 is U+0416, so each wide pad adds two bytes but one code point.
					s += wide ? "\xD0\x96" : "a";
					points.push_back(wide ? 0x416 : 'a');
				}
				// The trailing ASCII cannot complete a sequence, so rows that were cut off by the
				// end of the text keep the same expected escapes here.
				s += c.bytes + std::string(20, 'b');
				points.insert(points.end(), c.points.begin(), c.points.end());
				points.insert(points.end(), 20, 'b');
				// These stop the test at the first failure, since the loops would otherwise repeat
				// it for up to 40 paddings of a row.
				ASSERT_EQ(CheckUtf8(s.data(), (int)s.size()), c.valid) << pad;
				ASSERT_EQ(ToUtf32(s), points) << pad;
				ASSERT_EQ(ToUtf16(s), ToUtf16(points)) << pad;
			}
	}
}

// Alone, no byte from 0x80 up is valid UTF-8, so each must become exactly one escape: 0xC3 becomes
// 0xEEC3.
TEST(Utf, EveryInvalidByteRoundTrips) {
	std::string all;
	for(int b = 0x80; b <= 0xFF; b++) {
		std::string one(1, (char)b);
		SCOPED_TRACE(Hex(one));
		Units u16 = ToUtf16(one);
		ASSERT_EQ(u16, Units{wchar(0xEE00 + b)});
		EXPECT_EQ(ToUtf32(one), Points{dword(0xEE00 + b)});
		EXPECT_EQ(ToUtf8(u16), one);
		EXPECT_EQ(ToUtf8(Points{dword(0xEE00 + b)}), one);
		EXPECT_FALSE(CheckUtf8(one.data(), 1));
		// Here the byte stands both before and after a valid two-byte character, which must not
		// absorb it or be broken by it in a way that loses bytes.
		std::string framed = "x" + one + "\xC3\xA9" + one + "y";
		EXPECT_EQ(ToUtf8(ToUtf16(framed)), framed);
		// Appending in this order puts the continuation bytes 80 to BF before all the lead bytes,
		// so no lead is followed by a continuation. The 128 escapes checked after the loop depend
		// on that.
		all += one;
	}
	// In ascending order no two of them form a sequence.
	Units u16 = ToUtf16(all);
	ASSERT_EQ(u16.size(), 128u);
	for(int i = 0; i < 128; i++)
		EXPECT_EQ(u16[i], 0xEE80 + i);
	EXPECT_EQ(ToUtf8(u16), all);
	EXPECT_EQ(ToUtf8(ToUtf32(all)), all);
}

TEST(Utf, RandomBytesSurviveTheRoundTrip) {
	// The fixed seed makes every run produce the same strings, so a failure can be repeated.
	dword seed = 12345;
	// The multiplication is meant to wrap in unsigned arithmetic, and the high bits are returned
	// because the low bits of such a generator repeat quickly.
	auto next = [&] { seed = seed * 1103515245 + 12345; return seed >> 16; };
	for(int round = 0; round < 300; round++) {
		std::string s;
		int n = next() % 200;
		for(int i = 0; i < n; i++) {
			// Bias towards lead and continuation bytes so that valid sequences show up too.
			dword r = next();
			// An odd r always gives a byte from 0x80 to 0xFF, using the bits above the lowest; r =
			// 5 gives 0x80 + 2 = 0x82. An even r keeps its low byte, so 0x142 gives 0x42.
			s += (char)(r & 1 ? 0x80 + (r >> 1) % 0x80 : r % 0x100);
		}
		SCOPED_TRACE(Hex(s));
		// UTF-32 keeps neighbouring surrogates as separate code points, so this half needs no
		// restriction on the bytes.
		EXPECT_EQ(ToUtf8(ToUtf32(s)), s);
		// Through UTF-16 a three-byte high surrogate followed by a low one pairs up, so the
		// lead 0xED is kept out of this half.
		for(char& c : s)
			if((byte)c == 0xED)
				c = 0xEC;
		EXPECT_EQ(ToUtf8(ToUtf16(s)), s);
	}
}

// Only 0xEE80 to 0xEEFF are escapes. If 0xEE2F were treated as one, it would be written as the
// single byte 2F, a slash.
TEST(Utf, PrivateUseBelowTheEscapesIsOrdinaryText) {
	// U+EE00..U+EE7F from outside (a file name, a page, the clipboard) must not turn into
	// ASCII such as '/', '\\', '.' or NUL.
	for(dword c = 0xEE00; c < 0xEE80; c++) {
		Units u16 = {wchar('a'), wchar(c), wchar('b')};
		std::string utf8 = ToUtf8(u16);
		// One byte for each letter and three for c.
		ASSERT_EQ(utf8.size(), 5u) << std::hex << c;
		EXPECT_EQ((byte)utf8[1], 0xEE);
		// For 0xEE2F the middle byte is 0x80 | 0x38 = B8 and the last is 0x80 | 0x2F = AF, giving
		// EE B8 AF.
		EXPECT_EQ((byte)utf8[2], 0x80 | ((c >> 6) & 0x3F));
		EXPECT_EQ((byte)utf8[3], 0x80 | (c & 0x3F));
		EXPECT_TRUE(CheckUtf8(utf8.data(), (int)utf8.size()));
		EXPECT_EQ(ToUtf16(utf8), u16);
		EXPECT_EQ(ToUtf8(Points{'a', c, 'b'}), utf8);
		EXPECT_EQ(Utf8CodePointLength(c), 3);
	}
	EXPECT_EQ(ToUtf8(Units{0xEE2F, 0xEE5C, 0xEE2E, 0xEE00}),
	          "\xEE\xB8\xAF\xEE\xB9\x9C\xEE\xB8\xAE\xEE\xB8\x80");
	// The escapes themselves still become their single bytes.
	EXPECT_EQ(ToUtf8(Units{0xEE80, 0xEEC3, 0xEEFF}), "\x80\xC3\xFF");
	EXPECT_EQ(ToUtf8(Points{0xEE80, 0xEEFF}), "\x80\xFF");
	// The length function must know about escapes too, because the converter writes one byte here
	// and not three.
	EXPECT_EQ(Utf8CodePointLength(0xEE80), 1);
}

// A high surrogate directly followed by a low one is joined: 0xD83D, 0xDE00 gives 0x10000 + (0x3D
// << 10) + 0x200 = 0x1F600. Any other surrogate stays a code point of its own and takes three
// bytes in UTF-8. With two high ones before a low one, only the second joins.
TEST(Utf, Utf16SurrogatesPairOnlyInOrder) {
	struct Case {
		Units       units;
		std::string utf8;
		Points      points;
	} cases[] = {
		{{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80", {0x1F600}},
		{{0xD83D}, "\xED\xA0\xBD", {0xD83D}},
		{{'a', 0xD83D}, "a\xED\xA0\xBD", {'a', 0xD83D}},
		{{0xDE00}, "\xED\xB8\x80", {0xDE00}},
		{{0xDE00, 0xD83D}, "\xED\xB8\x80\xED\xA0\xBD", {0xDE00, 0xD83D}},
		{{0xD83D, 'A'}, "\xED\xA0\xBD" "A", {0xD83D, 'A'}},
		{{0xD83D, 0xD83D, 0xDE00}, "\xED\xA0\xBD\xF0\x9F\x98\x80", {0xD83D, 0x1F600}},
		{{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF", {0x10FFFF}},
		{{0xD800, 0xDC00}, "\xF0\x90\x80\x80", {0x10000}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(Hex(c.utf8));
		EXPECT_EQ(ToUtf8(c.units), c.utf8);
		EXPECT_EQ(ToUtf32(c.units), c.points);
		// Going back works because no row lists a separate high surrogate directly before a
		// separate low one; those would read as a pair in UTF-16.
		EXPECT_EQ(ToUtf16(c.points), c.units);
		for(int pad = 0; pad < 10; pad++)
			for(wchar fill : {wchar('a'), wchar(0x416), wchar(0xDC00)}) {
				// A fill of 0xDC00 puts unpaired low surrogates right before the case, and they
				// must not combine with a high one that follows them.
				Units u(pad, fill);
				u.insert(u.end(), c.units.begin(), c.units.end());
				u.insert(u.end(), 10, 'b');
				std::string utf8 = ToUtf8(u);
				// The fill takes one, two or three bytes per unit, so the case is located by
				// counting back from the end.
				ASSERT_EQ(utf8.substr(utf8.size() - 10 - c.utf8.size()),
				          c.utf8 + std::string(10, 'b')) << pad;
				// Each fill unit is one code point, lone low surrogates included, so only the case
				// itself can shrink the count.
				ASSERT_EQ(ToUtf32(u).size(), pad + c.points.size() + 10) << pad;
			}
	}
}

// Values above 0x10FFFF produce no output and no replacement character, and their length is 0 to
// match. Surrounding text is kept.
TEST(Utf, CodePointsBeyondUnicodeAreDropped) {
	EXPECT_EQ(Utf8CodePointLength(0x1F600), 4);
	EXPECT_EQ(Utf8CodePointLength(0x110000), 0);
	EXPECT_EQ(ToUtf8(Points{'a', 0x110000, 0xFFFFFFFF, 'b', 0x10FFFF}), "ab\xF4\x8F\xBF\xBF");
	EXPECT_EQ(ToUtf16(Points{'a', 0x110000, 0x1F600, 0x80000000}), (Units{'a', 0xD83D, 0xDE00}));
	// The functions also accept signed code points. As unsigned, -1 lies far above the limit and
	// is dropped, leaving 1 + 4 bytes in UTF-8 and 1 + 2 units in UTF-16.
	int ints[] = {'x', -1, 0x1F600};
	EXPECT_EQ(Utf8LengthOfUtf32(ints, 3), 5);
	EXPECT_EQ(Utf16LengthOfUtf32(ints, 3), 3);
	char buf[8];
	EXPECT_EQ(Utf32ToUtf8Buffer(ints, 3, buf), 5);
	EXPECT_EQ(std::string(buf, 5), "x\xF0\x9F\x98\x80");
}

TEST(Utf, LengthsOfEmptyOrNegativeInputAreZero) {
	const char *s = "abc";
	const wchar w[] = {'a', 'b'};
	const dword d[] = {'a'};
	// INT_MIN is the extreme case, since subtracting anything from it overflows.
	for(int n : {0, -1, INT_MIN}) {
		EXPECT_EQ(Utf16LengthOfUtf8(s, n), 0);
		EXPECT_EQ(Utf32LengthOfUtf8(s, n), 0);
		EXPECT_EQ(Utf8LengthOfUtf16(w, n), 0);
		EXPECT_EQ(Utf32LengthOfUtf16(w, n), 0);
		EXPECT_EQ(Utf8LengthOfUtf32(d, n), 0);
		EXPECT_EQ(Utf16LengthOfUtf32(d, n), 0);
		// The byte FF would fail the check if it were read, so a true result shows that a count of
		// zero or less is treated as empty text.
		EXPECT_TRUE(CheckUtf8("\xFF", n));
	}
}

// The last two rows are malformed and must come through as escapes; E6 97 stays incomplete whether
// a 'b' or the end of the text follows.
TEST(Utf, NonAsciiAtEveryOffsetOfAnAsciiRun) {
	// The ASCII runs are taken in blocks; put each kind of sequence at every offset around them.
	struct Insert {
		std::string bytes;
		Units       units;
	} inserts[] = {
		{"\xC3\xA9", {0xE9}},
		{"\xE6\x97\xA5", {0x65E5}},
		{"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
		{"\xFF", {0xEEFF}},
		{"\xE6\x97", {0xEEE6, 0xEE97}},
	};
	for(const Insert& in : inserts)
		for(int len = 0; len <= 70; len++)
			for(int pos = 0; pos <= len; pos++) {
				// The insert splits a run of len letters at pos. Lengths 0 to 70 give 2556 splits
				// for each row.
				std::string s = std::string(pos, 'a') + in.bytes + std::string(len - pos, 'b');
				Units u(pos, 'a');
				u.insert(u.end(), in.units.begin(), in.units.end());
				u.insert(u.end(), len - pos, 'b');
				SCOPED_TRACE(Hex(s));
				ASSERT_EQ(ToUtf16(s), u);
				ASSERT_EQ(ToUtf8(u), s);
				// The first unit tells whether the row is valid, because escapes start at 0xEE80
				// and the valid rows all begin below 0xEE00. A valid row starting above that, such
				// as a fullwidth letter, would break this shortcut.
				ASSERT_EQ(CheckUtf8(s.data(), (int)s.size()), in.units[0] < 0xEE00);
			}
}

TEST(Utf, LengthsAndChecksAgreeWithDecodingAroundMalformedBytes) {
	// Long valid text is checked and counted in blocks; damage it at every offset and compare
	// with decoding one code point at a time.
	std::string base;
	// One copy is 24 bytes and mixes all four sequence lengths with a private-use character and a
	// lone surrogate, so three copies give 72 bytes.
	for(int i = 0; i < 3; i++)
		base += "\xD0\x96\xE6\x97\xA5\xF0\x9F\x98\x80" "ab\xC3\xA9\xEE\xB8\xAF\xED\xA0\x80\xF4\x8F\xBF\xBF" "c";
	auto check = [](const std::string& s) {
		SCOPED_TRACE(Hex(s));
		Points points = ReadAll(s);
		bool valid = true;
		// Finding an escape is proof of malformed input, because three-byte spellings of the
		// escape values are themselves refused by the decoder.
		for(dword c : points)
			valid = valid && !IsUtf8Escape(c);
		EXPECT_EQ(CheckUtf8(s.data(), (int)s.size()), valid);
		EXPECT_EQ(ToUtf32(s), points); // also checks the UTF-32 length
		EXPECT_EQ(ToUtf16(s), ToUtf16(points)); // also checks the UTF-16 length
		EXPECT_EQ(ToUtf8(points), s);
	};
	check(base);
	for(size_t pos = 0; pos <= base.size(); pos++) {
		// These are a byte that is never valid, a stray continuation, leads that want one and
		// three more bytes, and plain ASCII. Some changes leave the text valid, such as 'A' over
		// an ASCII letter, so the expected answer is worked out anew for each string.
		for(char bad : {'\xFF', '\x80', '\xC3', '\xF0', 'A'}) {
			std::string s = base;
			// At pos equal to the size there is nothing to overwrite, only a place to insert.
			if(pos < s.size()) {
				s[pos] = bad;
				check(s);
			}
			// Starting again from the undamaged text keeps the two kinds of damage apart.
			// Insertion also shifts everything after it by one byte.
			s = base;
			s.insert(pos, 1, bad);
			check(s);
		}
		// The prefix may end inside a sequence and the suffix below may begin inside one.
		check(base.substr(0, pos));
		check(base.substr(pos));
	}
}

TEST(Utf, WholeTextFormsAreSizedExactly) {
	for(const Valid& v : valid) {
		SCOPED_TRACE(Hex(v.utf8));
		String s(v.utf8.data(), (int)v.utf8.size());
		WString w = Utf8ToWString(s);
		EXPECT_EQ(Units(w.begin(), w.end()), v.utf16);
		int units = (int)v.utf16.size();
		// A non-empty result has room for at least 23 units: 11 units give 23, while 34 give
		// exactly 34. Empty text reports 0.
		EXPECT_EQ(w.GetAlloc(), units == 0 ? 0 : std::max(units, 23)); // no slack, no regrowth
		// The terminator must follow the last unit and is not part of the length, even for empty
		// text.
		EXPECT_EQ(w.Begin()[units], 0);
		Vector<int> u32 = Utf8ToUtf32(s);
		EXPECT_EQ(Points(u32.begin(), u32.end()), v.utf32);
		Vector<int> exact; // one block for exactly the count: the heap may round it up
		exact.Reserve(u32.GetCount());
		EXPECT_EQ(u32.GetAlloc(), exact.GetAlloc());
		EXPECT_TRUE(Utf16ToUtf8(w) == s);
		EXPECT_TRUE(Utf32ToUtf8(u32) == s);
		EXPECT_TRUE(Utf32ToWString(u32) == w);
		Vector<int> back = Utf16ToUtf32(w);
		EXPECT_EQ(Points(back.begin(), back.end()), v.utf32);
		EXPECT_TRUE(CheckUtf8(s));
	}
	// Invalid bytes survive the whole-text forms too.
	String bytes("\xFF" "a\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80");
	// The three-byte surrogate in this text is followed by an escaped F4, not by a low surrogate,
	// so it stays unpaired in UTF-16 and returns unchanged.
	EXPECT_TRUE(Utf16ToUtf8(Utf8ToWString(bytes)) == bytes);
	EXPECT_TRUE(Utf32ToUtf8(Utf8ToUtf32(bytes)) == bytes);
	EXPECT_FALSE(CheckUtf8(bytes));
}

// Each round adds 4 + 1 + 0 + 1 + 3 = 9 bytes, so 300 rounds make 2700 and the builder has to
// extend its storage while characters of different lengths arrive.
TEST(Utf, AppendUtf8GrowsTheBuilder) {
	StringBuffer b;
	std::string expected;
	for(int i = 0; i < 300; i++) {
		AppendUtf8(b, 0x1F600);
		AppendUtf8(b, 'a');
		AppendUtf8(b, 0x110000); // dropped
		AppendUtf8(b, 0xEE80);   // the escaped byte 0x80
		AppendUtf8(b, 0xEE2F);   // not an escape
		expected += "\xF0\x9F\x98\x80" "a\x80\xEE\xB8\xAF";
	}
	String s(b);
	EXPECT_EQ(std::string(s.Begin(), s.GetLength()), expected);
}

// Accents and fullwidth forms are reduced to a plain letter. The brackets and underscore lie
// between 'Z' and 'a' in ASCII, so changing case must leave them alone.
TEST(Utf, TransliterationsGiveOneByteForEachCharacter) {
	struct Case {
		const char *utf8, *ascii, *upper, *lower;
	} cases[] = {
		{"Plain [text]_z", "Plain [text]_z", "PLAIN [TEXT]_Z", "plain [text]_z"},
		{"\xC3\x9Cn\xC3\xAF" "c\xC3\xB6" "d\xC3\xA9", "Unicode", "UNICODE", "unicode"},
		{"\xEF\xBC\xA1\xEF\xBD\x82", "Ab", "AB", "ab"}, // fullwidth letters, above U+0800
		{"", "", "", ""},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.utf8);
		EXPECT_STREQ(Utf8ToAscii(String(c.utf8)).Begin(), c.ascii);
		EXPECT_STREQ(Utf8ToUpperAscii(String(c.utf8)).Begin(), c.upper);
		EXPECT_STREQ(Utf8ToLowerAscii(String(c.utf8)).Begin(), c.lower);
	}
	// One byte per decoded character, whatever it is.
	String mixed("\xD0\x96\xE6\x97\xA5\xF0\x9F\x98\x80\xFF" "a");
	// The 11 bytes decode to five characters, the escaped FF counting as one. Only the length is
	// checked, not which byte stands in for a character.
	EXPECT_EQ(Utf8ToAscii(mixed).GetLength(), 5);
	EXPECT_EQ(Utf8ToUpperAscii(mixed).GetLength(), 5);
	EXPECT_EQ(Utf8ToLowerAscii(mixed).GetLength(), 5);
}
