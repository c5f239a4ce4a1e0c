// Tests of CStringLiteral. Every C literal below was compiled by the host gcc as
// "const char s[] = <literal>;" and gave the input bytes back; every JSON string went through
// Python's json.loads and gave the input text back.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <string>

using namespace Qel;
using QelTest::DefaultCharsetScope;
using QelTest::Hex;

namespace {

String Alphabet(int n) {
	String r;
	for(int i = 0; i < n; i++)
		r.Cat('a' + i % 26);
	return r;
}

} // namespace

TEST(CLiteral, EscapesOnOneLine) {
	struct { String text; dword flags; const char *literal; } cases[] = {
		{"", 0, "\"\""},
		{"tab\tlf\nquote\"", 0, "\"tab\\tlf\\nquote\\\"\""},
		{"\x01", 0, "\"\\001\""},
		{"\xFF", 0, "\"\\377\""},
		{"\x7F", 0, "\"\\177\""},
		{String("\0", 1), 0, "\"\\000\""},
		{"\xE9t\xC3\xA9", CLITERAL_OCTAL_HIGH, "\"\\351t\\303\\251\""},
		{"\xE9t\xC3\xA9", 0, "\"\xE9t\xC3\xA9\""},
		{"back\\slash", 0, "\"back\\\\slash\""},
		{"\a\b\v\f\r", 0, "\"\\a\\b\\v\\f\\r\""},
		{"\x01" "2\x1F" "7", 0, "\"\\0012\\0377\""},   // three digits: the next digit stays a digit
		{"\x1B[0m", 0, "\"\\033[0m\""},
		{"~\x7F\x80\xFE\xFF", CLITERAL_OCTAL_HIGH, "\"~\\177\\200\\376\\377\""},
		{"\x80\xFE\xFF", 0, "\"\x80\xFE\\377\""},       // 255 is always escaped
		{"'?", 0, "\"'?\""},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.literal);
		EXPECT_EQ(CStringLiteral(c.text, INT_MAX, nullptr, c.flags), c.literal);
		EXPECT_EQ(CStringLiteralRange(c.text.Begin(), c.text.End(), INT_MAX, nullptr, c.flags), c.literal);
	}
	EXPECT_EQ(CStringLiteral("a\0b"), "\"a\"") << "the NUL-terminated form ends at the NUL";
	EXPECT_EQ(CStringLiteral(String("a\0b", 3)), "\"a\\000b\"");
}

TEST(CLiteral, WrapsLongLines) {
	String hundred = Alphabet(100);
	String words = "one two three four five six seven\neight nine";
	struct { String text; int limit; const char *prefix; dword flags; const char *literal; } cases[] = {
		// The first line holds the opening quote and 70 characters.
		{hundred, 70, nullptr, 0,
		 "\"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqr\"\r\n"
		 "\"stuvwxyzabcdefghijklmnopqrstuv\""},
		{hundred, 70, nullptr, CLITERAL_WRAP_AT_SPACE, nullptr},
		// Continuation lines count from after their quote: 31 characters each.
		{hundred, 30, "\t", 0,
		 "\"abcdefghijklmnopqrstuvwxyzabcd\"\r\n"
		 "\t\"efghijklmnopqrstuvwxyzabcdefghi\"\r\n"
		 "\t\"jklmnopqrstuvwxyzabcdefghijklmn\"\r\n"
		 "\t\"opqrstuv\""},
		{words, 10, "\t", CLITERAL_WRAP_AT_SPACE,
		 "\"one two three \"\r\n"
		 "\t\"four five six \"\r\n"
		 "\t\"seven\\neight \"\r\n"
		 "\t\"nine\""},
		{words, 10, nullptr, 0,
		 "\"one two th\"\r\n"
		 "\"ree four fi\"\r\n"
		 "\"ve six seve\"\r\n"
		 "\"n\\neight ni\"\r\n"
		 "\"ne\""},
		// Escapes count with all their characters.
		{"a\tb", 1, nullptr, 0, "\"a\"\r\n\"\\t\"\r\n\"b\""},
		{Alphabet(70), 70, nullptr, 0, nullptr},
		{Alphabet(71), 70, nullptr, 0, "\"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqr\"\r\n\"s\""},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.text.Begin());
		String expected = c.literal ? String(c.literal) : "\"" + c.text + "\"";
		EXPECT_EQ(CStringLiteral(c.text, c.limit, c.prefix, c.flags), expected);
	}
}

TEST(CLiteral, JsonStrings) {
	struct { const char *text, *json; } cases[] = {
		{"\x01", "\"\\u0001\""},
		{"\a\v", "\"\\u0007\\u000B\""},
		{"\x7F", "\"\\u007F\""},
		{"\xC3\xA9", "\"\xC3\xA9\""},
		{"\xF0\x9F\x98\x80", "\"\\uD83D\\uDE00\""},
		{"\t\n\"\\/", "\"\\t\\n\\\"\\\\/\""},
		{"\b\f\r", "\"\\b\\f\\r\""},
		{"x\x1Fy", "\"x\\u001Fy\""},
		{"\xE2\x82\xAC and \xF4\x8F\xBF\xBF", "\"\xE2\x82\xAC and \\uDBFF\\uDFFF\""},
		{"\xFF" "a", "\"\xFF" "a\""}, // a byte that is not UTF-8 goes as it is
		{"\xE9t", "\"\xE9t\""},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.json);
		EXPECT_EQ(Hex(CStringLiteral(c.text, INT_MAX, nullptr, CLITERAL_JSON)), Hex(String(c.json)));
		EXPECT_EQ(Hex(CStringLiteral(c.text, INT_MAX, nullptr, CLITERAL_JSON | CLITERAL_OCTAL_HIGH)), Hex(String(c.json)))
		    << "JSON has no octal escapes";
	}
	// A supplementary character is one step of the wrapping, not four.
	EXPECT_EQ(CStringLiteral("a\xF0\x9F\x98\x80" "b", 1, nullptr, CLITERAL_JSON),
	          "\"a\"\r\n\"\\uD83D\\uDE00\"\r\n\"b\"");
}

TEST(CLiteral, JsonWithAnEightBitDefaultSet) {
	DefaultCharsetScope scope;
	SetDefaultCharset((byte)CharsetByName("windows-1250"));
	// No character of an 8-bit set lies above U+FFFF, so its bytes go as they are.
	EXPECT_EQ(CStringLiteral("\x8A\xF0\x9F", INT_MAX, nullptr, CLITERAL_JSON), "\"\x8A\xF0\x9F\"");
}
