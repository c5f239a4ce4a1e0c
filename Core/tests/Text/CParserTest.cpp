// Tests of CParser: white space, nested comments and position markers, identifiers, numbers,
// signed ranges, doubles (nearest, as Python reads them), string literals compared with what
// the host's gcc makes of the same literal, and the exact "(line,col): " error texts.
#include "Fixtures.h"
#include <gtest/gtest.h>

using namespace Qel;
using QelTest::Hex;

namespace {

// Feeds short texts to CParser and compares what it reads, where it stands afterwards and the full
// text of its errors. Error runs a function and returns the text of the CParser::Error it throws,
// or "no error", so a failure can be compared like a value. Successful reads move a parser
// forward, so checks on one parser depend on the reads before them; the table-driven tests build a
// new parser for each row.
String Error(const Function<void ()>& f) {
	try {
		f();
	}
	catch(CParser::Error& e) {
		return e;
	}
	return "no error";
}

TEST(CParser, SpacesCommentsAndMarkers) {
	CParser nested("/* a /* b */ */ x");
	EXPECT_TRUE(nested.IsChar('*'));
	nested.NestComments();
	EXPECT_TRUE(nested.IsId("x"));
	CParser flat("/* a /* b */ */ x");
	EXPECT_STREQ(flat.GetPtr(), "*/ x");
	CParser lines("// one\n/* two\nthree */\n  id");
	EXPECT_EQ(lines.ReadId(), "id");
	EXPECT_EQ(lines.GetLine(), 4);
	CParser raw("// x\n5");
	raw.SkipComments(false);
	EXPECT_TRUE(raw.IsChar('/'));
	raw.SkipComments(true);
	EXPECT_EQ(raw.ReadInt(0, 10), 5);
	String marked = "a\n" + MakeSourceMarker("file.txt", 10, 3) + "\n  ?";
	// Marker format: byte 2, the file name, byte 3, the line, byte 3, the column, byte 2. The
	// escapes for byte 3 have three octal digits because a digit follows them.
	EXPECT_EQ(MakeSourceMarker("f", 2, 7), "\2f\0032\0037\2");
	CParser m(marked);
	m.ReadId();
	EXPECT_EQ(Error([&] { m.ReadId(); }), "file.txt(11,3): missing id");
	CParser tabs("\t x");
	// With tabs of 4 the tab leads to column 5 and the blank to 6; with tabs of 8 it is 9 and 10.
	// Error texts count with 4, as the next check shows.
	EXPECT_EQ(tabs.GetColumn(4), 6);
	EXPECT_EQ(tabs.GetColumn(8), 10);
	EXPECT_EQ(Error([&] { tabs.PassChar(';'); }), "(1,6): missing ';'");
	CParser at("ab\n  cd 5", "x.c", 3);
	at.ReadId();
	at.ReadId();
	EXPECT_EQ(Error([&] { at.ReadId(); }), "x.c(4,6): missing id");
	CParser::Pos pos = at.GetPos();
	EXPECT_EQ(PosMarker(pos), MakeSourceMarker("x.c", 4, 6));
	EXPECT_EQ(at.ReadInt(0, 9), 5);
	at.SetPos(pos);
	EXPECT_TRUE(at.IsNumber());
	EXPECT_TRUE(at.IsEof() == false);
}

TEST(CParser, IdentifiersAndPunctuation) {
	CParser p("name_1 $x rest: a::b<c, d>::e f <;=>");
	EXPECT_TRUE(p.IsId());
	EXPECT_FALSE(p.IsId("name"));
	EXPECT_TRUE(p.MatchId("name_1"));
	EXPECT_EQ(p.ReadId(), "$x");
	p.PassId("rest");
	p.PassChar(':');
	EXPECT_EQ(p.ReadQualifiedId(), "a::b<c, d>::e");
	EXPECT_EQ(p.ReadId(), "f");
	p.PassChar('<');
	p.PassChar2(';', '=');
	// A failed Pass consumes nothing: the lone '>' is still at column 36 for the next error and
	// for the PassChar that takes it.
	EXPECT_EQ(Error([&] { p.PassChar3('>', '>', '>'); }), "(1,36): missing '>>>'");
	EXPECT_EQ(Error([&] { p.PassId("x"); }), "(1,36): missing 'x'");
	p.PassChar('>');
	EXPECT_TRUE(p.IsEof());
	CParser t("abc 12.5 \"s\" 'c' ; x");
	for(int i = 0; i < 7; i++) // abc, 12, ".", 5, "s", 'c', ";"
		t.SkipTerm();
	EXPECT_TRUE(t.IsId("x"));
}

TEST(CParser, Numbers) {
	// The column shows when an error is noticed. 4294967296 overflows 32 bits at its tenth digit,
	// so column 10 is reported; 2147483648 fits while it is read and fails the signed limit
	// afterwards, so the column is 11, just past it.
	struct { const char *text; Function<int64 (CParser&)> read; int64 value; const char *error; } cases[] = {
		{"4294967295", [](CParser& p) { return (int64)p.ReadNumber(10); }, 4294967295LL, nullptr},
		{"4294967296", [](CParser& p) { return (int64)p.ReadNumber(10); }, 0, "(1,10): number is too big"},
		{"fF", [](CParser& p) { return (int64)p.ReadNumber(16); }, 255, nullptr},
		{"g", [](CParser& p) { return (int64)p.ReadNumber(16); }, 0, "(1,1): missing number"},
		{"zz", [](CParser& p) { return (int64)p.ReadNumber(36); }, 1295, nullptr},
		{"-2147483648", [](CParser& p) { return (int64)p.ReadSigned(); }, INT_MIN, nullptr},
		{"- 5", [](CParser& p) { return (int64)p.ReadSigned(); }, -5, nullptr},
		{"2147483648", [](CParser& p) { return (int64)p.ReadSigned(); }, 0, "(1,11): number is too big"},
		{"11", [](CParser& p) { return (int64)p.ReadInt(0, 10); }, 0, "(1,3): number is out of range"},
		{"-9223372036854775808", [](CParser& p) { return p.ReadSigned64(); }, INT64_MIN, nullptr},
		{"9223372036854775808", [](CParser& p) { return p.ReadSigned64(); }, 0, "(1,20): number is too big"},
		{"18446744073709551615", [](CParser& p) { return (int64)p.ReadNumber64(10); }, -1, nullptr},
		{"5", [](CParser& p) { return p.ReadInt64(6, 9); }, 0, "(1,2): number is out of range"},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.text);
		CParser p(c.text);
		if(c.error)
			EXPECT_EQ(Error([&] { c.read(p); }), c.error);
		else
			EXPECT_EQ(c.read(p), c.value);
	}
	CParser s("+ 7 -x");
	EXPECT_TRUE(s.IsSignedNumber());
	EXPECT_EQ(s.ReadSign(), 1);
	EXPECT_EQ(s.ReadNumber(), 7u);
	EXPECT_FALSE(s.IsSignedNumber());
	EXPECT_TRUE(CParser("- .5").IsDouble());
	EXPECT_TRUE(CParser("-\xa0" "5").IsSignedNumber()); // bytes with a signed value below 33
}

TEST(CParser, DoublesAreTheNearestDouble) {
	// 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one below.
	// The exponent 99999999999 already overflows 32 bits at its tenth digit, in column 12.
	struct { const char *text; double value; const char *error; } cases[] = {
		{"-1.5e3", -1500, nullptr},
		{".5", 0.5, nullptr},
		{"- 2.", -2, nullptr},
		{"1. 25", 1.25, nullptr},          // blanks after the point are skipped
		{"3e -2", 0.03, nullptr},
		{"0.1", 0.1, nullptr},
		{"2.2250738585072011e-308", 2.2250738585072011e-308, nullptr},
		{"9007199254740993", 9007199254740992.0, nullptr},
		{"179769313486231580793728971405301e276", 1.7976931348623157e308, nullptr},
		{"1e400", 0, "(1,6): number is too big"},
		{"x", 0, "(1,1): missing number"},
		{"1e2147483648", 0, "(1,13): number is too big"},
		{"1e-2147483648", 0, nullptr},
		{"1e99999999999", 0, "(1,12): number is too big"},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.text);
		CParser p(c.text);
		if(c.error)
			EXPECT_EQ(Error([&] { p.ReadDouble(); }), c.error);
		else
			EXPECT_EQ(p.ReadDouble(), c.value);
	}
	// A hard case for digit accumulation: the 17th digit and beyond decide the last bit.
	CParser hard("0.30000000000000001665334536937734810635447502136230468751 /* x */ 7");
	// The text lies just above the midpoint between 0.3 and the next double; its last digit, 1, is
	// what sends it up.
	EXPECT_EQ(hard.ReadDouble(), 0.30000000000000004);
	EXPECT_EQ(hard.ReadInt(0, 9), 7);
	CParser gap("1. /*9*/ 5");
	EXPECT_EQ(gap.ReadDouble(), 1.5);
}

TEST(CParser, StringLiteralsAsGccReadsThem) {
	String text = LoadFile(QEL_PEER_FIXTURES "/c-literals.txt");
	ASSERT_FALSE(text.IsEmpty());
	int n = 0;
	// Each line holds the literal in hex, a tab, the expected bytes in hex and a newline. The last
	// line needs its newline too, because the loop steps on from it.
	for(const char *s = text; *s; n++) {
		const char *tab = strchr(s, '\t');
		const char *end = strchr(tab, '\n');
		String source = HexDecode(String(s, tab));
		String bytes = HexDecode(String(tab + 1, end));
		CParser p(source);
		ASSERT_EQ(Hex(p.ReadString()), Hex(bytes)) << source;
		ASSERT_TRUE(p.IsEof()) << source;
		s = end + 1;
	}
	EXPECT_EQ(n, 400);
}

TEST(CParser, StringLiteralEscapesAndErrors) {
	// D83D and DE00 combine to U+1F600, the bytes F0 9F 98 80. Hex and octal escapes keep their
	// low byte: \x1234 gives 34, \400 gives 00.
	struct { const char *text; const char *bytes; const char *error; } cases[] = {
		{"\"\\uD83D\\uDE00\"", "F0 9F 98 80", nullptr},
		{"\"\\uD840\\uDC00\"", "F0 A0 80 80", nullptr},
		{"\"\\uD83D\"", nullptr, "(1,8): Invalid UTF-16 surrogate pair"},
		{"\"\\uD83D\\u0041\"", nullptr, "(1,14): Invalid UTF-16 surrogate pair"},
		{"\"\\uD83D\\u12\"", nullptr, "(1,12): Incomplete universal character"},
		{"\"\\u12\"", nullptr, "(1,6): Incomplete universal character"},
		{"\"\\U00110000\"", nullptr, "(1,12): Universal character is out of unicode range"},
		{"\"\\x\"", "00", nullptr},
		{"\"\\x1234\"", "34", nullptr},
		{"\"\\400\"", "00", nullptr},
		{"\"a\tb\"", "61 09 62", nullptr},
		{"\"a\nb\"", nullptr, "(1,3): Unterminated string"},
		{"\"ab", nullptr, "(1,4): Unterminated string"},
		{"x", nullptr, "(1,1): missing string"},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.text);
		CParser p(c.text);
		if(c.error)
			EXPECT_EQ(Error([&] { p.ReadString(); }), c.error);
		else
			EXPECT_EQ(Hex(p.ReadString()), c.bytes);
	}
	CParser loose("\"a\nb\" x");
	// With false, a line break or the end of the text inside the literal is accepted.
	EXPECT_EQ(loose.ReadString(false), "a\nb");
	EXPECT_TRUE(loose.IsId("x"));
	EXPECT_EQ(loose.GetLine(), 2);
	CParser open("\"ab");
	EXPECT_EQ(open.ReadString(false), "ab");
	CParser u("\"\\u00e9\"");
	u.UnicodeEscape(false);
	EXPECT_EQ(u.ReadString(), "u00e9");
	CParser two("\"a\" \"b\" 'c' 'd'");
	// Neighbouring literals with the same quote are joined, so this read stops at 'c'.
	EXPECT_EQ(two.ReadString(), "ab");
	EXPECT_EQ(two.ReadStringLiteral('\'', false), "cd");
}

} // namespace
