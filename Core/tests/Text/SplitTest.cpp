// Tests of splitting and joining: one table run on 8-bit and 16-bit text, Python's str.split
// as the peer for unlimited splits, maxima, predicates and matchers, the fixed-arity forms
// for every arity, and joining.
#include "Fixtures.h"
#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

// The parts as "a|b|" ... with each part closed by '|', so empty parts show.
template <class S>
std::string Parts(const Vector<S>& v) {
	std::string r;
	for(const S& s : v) {
		// A 16-bit part is turned into 8-bit text first, so one expected string serves both
		// widths. The branch must be constexpr because the two types need different calls.
		if constexpr(std::is_same_v<S, WString>)
			r += s.ToString().Begin();
		else
			r += s.Begin();
		r += '|';
	}
	return r;
}

// The result is a temporary that lives to the end of the full expression, so W(x).Begin() can be
// passed straight to a call but must not be kept.
WString W(const char *s) { return Utf8ToWString(s); }

struct Case {
	const char *text;
	const char *sep; // one character: a character split; more: a separator text
	// The most parts to return. Text behind the last one is dropped, not joined to it: "a,b,c"
	// with 2 gives a and b. Zero or a negative number gives no parts.
	int         max;
	// Empty parts are left out before they count towards max, so "a,,b,c" with max 2 still gives a
	// and b.
	bool        ignore;
	const char *parts;
};

// An empty text is one empty part when empty parts are kept and no part at all when they are
// ignored. A separator at either end leaves an empty part on that side.
const Case cases[] = {
	{"a,,b", ",", INT_MAX, false, "a||b|"},
	{"a,,b", ",", INT_MAX, true, "a|b|"},
	{"a,", ",", INT_MAX, false, "a||"},
	{"a,", ",", INT_MAX, true, "a|"},
	{",a", ",", INT_MAX, false, "|a|"},
	{"", ",", INT_MAX, false, "|"},
	{"", ",", INT_MAX, true, ""},
	{"abc", ",", 0, false, ""},
	{"abc", ",", -1, false, ""},
	{"a,b,c", ",", 2, false, "a|b|"},
	{"a,,b,c", ",", 2, true, "a|b|"},
	{"a,b", ",", 1, false, "a|"},
	{"abc", ",", 1, false, "abc|"},
	{"xaba", "ab", INT_MAX, false, "x|a|"}, // the last a starts ab but ends the text
	{"aaa", "aa", INT_MAX, false, "|a|"},   // matches do not overlap
	{"aaa", "aa", INT_MAX, true, "a|"},
	{"a::b:c", "::", INT_MAX, false, "a|b:c|"},
	{"\xc3\xa9,\xe2\x82\xac", ",", INT_MAX, false, "\xc3\xa9|\xe2\x82\xac|"},
};

TEST(Split, TheTableInBothWidths) {
	for(const Case& c : cases) {
		SCOPED_TRACE(std::string(c.text) + " / " + c.sep);
		// A one-character separator runs through the character split and the text split, which
		// must agree. A longer one has only the text form.
		if(strlen(c.sep) == 1) {
			EXPECT_EQ(Parts(SplitByChar(c.max, c.text, c.sep[0], c.ignore)), c.parts);
			EXPECT_EQ(Parts(SplitByChar(c.max, W(c.text).Begin(), c.sep[0], c.ignore)), c.parts);
		}
		EXPECT_EQ(Parts(SplitByText(c.max, c.text, c.sep, c.ignore)), c.parts);
		EXPECT_EQ(Parts(SplitByText(c.max, W(c.text).Begin(), W(c.sep).Begin(), c.ignore)), c.parts);
	}
	// An empty separator gives no parts, not the whole text as one part.
	EXPECT_EQ(Parts(SplitByText("abc", "")), "");
	EXPECT_EQ(Parts(SplitByText(L"abc", L"")), "");
	EXPECT_EQ(Parts(SplitByChar("a;b", ';')), "a|b|"); // empty parts are dropped by default
	// A byte is a signed number: 0xE9 is -23, and a Latin-1 text splits at -23, not at 233.
	EXPECT_EQ(Parts(SplitByChar("x\xe9y", 0xE9, false)), "x\xe9y|");
	EXPECT_EQ(Parts(SplitByChar("x\xe9y", -23, false)), "x|y|");
	// A 16-bit unit is not sign-extended, so here 0xE9 is 233 and the split that fails on bytes
	// succeeds.
	EXPECT_EQ(Parts(SplitByChar(L"x\x0e9y", 0xE9, false)), "x|y|");
}

// Each line of the fixture holds tab-separated fields: the text, the separator and the number of
// parts, then the parts themselves. All but the number are in hex, so tabs and line ends inside a
// text cannot break the line.
TEST(Split, AsPythonSplits) {
	String text = LoadFile(QEL_PEER_FIXTURES "/split-cases.txt");
	ASSERT_FALSE(text.IsEmpty());
	int n = 0;
	for(const String& line : Lines(text)) {
		// Empty fields must be kept: an empty text or an empty part is written as an empty hex
		// field, and dropping it would shift the fields behind it.
		Vector<String> f = SplitByChar(line, '\t', false);
		ASSERT_GE(f.GetCount(), 3);
		String s = HexDecode(f[0]);
		String sep = HexDecode(f[1]);
		// One list serves both modes: expected holds every part, kept only those that are not
		// empty, which is what the ignoring split must return.
		std::string expected, kept;
		for(int i = 3; i < f.GetCount(); i++) {
			String part = HexDecode(f[i]);
			expected += std::string(part.Begin()) + '|';
			if(!part.IsEmpty())
				kept += std::string(part.Begin()) + '|';
		}
		SCOPED_TRACE(s.Begin());
		// The stored count guards the row itself, so a line that lost a field fails here and not
		// as a wrong split.
		ASSERT_EQ(atoi(f[2]), f.GetCount() - 3);
		EXPECT_EQ(Parts(SplitByText(s, sep, false)), expected);
		EXPECT_EQ(Parts(SplitByText(s, sep, true)), kept);
		WString ws = Utf8ToWString(s), wsep = Utf8ToWString(sep);
		EXPECT_EQ(Parts(SplitByText(ws.Begin(), wsep.Begin(), false)), expected);
		if(wsep.GetLength() == 1) {
			EXPECT_EQ(Parts(SplitByChar(ws.Begin(), wsep[0], true)), kept);
		}
		n++;
	}
	// Without the exact count a shortened fixture would pass with fewer cases.
	EXPECT_EQ(n, 600);
}

int IsComma(int c) { return c == ','; }
// The euro sign, 0x20AC, lies above any byte value, so it can match only in 16-bit text.
int IsSeparator(int c) { return c == ',' || c == ';' || c == 0x20AC; }

// A matcher returns the position behind the separator that starts at p, or null when none does.
// p[1] is read only after a colon at p[0], so it is at worst the closing NUL.
const char *DoubleColon(const char *p) { return p[0] == ':' && p[1] == ':' ? p + 2 : nullptr; }
const wchar *DoubleColonW(const wchar *p) { return p[0] == ':' && p[1] == ':' ? p + 2 : nullptr; }
// Returns its own position, a match of no length. A splitter that accepted it would never advance,
// so it has to count as no match.
const char *Stuck(const char *p) { return p; }

TEST(Split, PredicatesAndMatchers) {
	EXPECT_EQ(Parts(SplitByPredicate("a,b;c", IsSeparator, false)), "a|b|c|");
	EXPECT_EQ(Parts(SplitByPredicate(2, "a,b;c", IsSeparator, false)), "a|b|");
	// The literal is in two pieces because b is a hex digit and would otherwise be read into the
	// escape.
	EXPECT_EQ(Parts(SplitByPredicate(L"a\x20ac" L"b", IsSeparator, false)), "a|b|");
	// The 16-bit predicate sees the whole unit: U+012C is not ','.
	EXPECT_EQ(Parts(SplitByPredicate(L"a\x12c" L"b", IsComma, false)), "a\xc4\xac" "b|");
	// 0xAC differs from the comma, 0x2C, only in its top bit, so this byte must reach the
	// predicate with that bit intact.
	EXPECT_EQ(Parts(SplitByPredicate("a\xac" "b", IsComma, false)), "a\xac" "b|");
	// The single colon stays in its part, and the separator at the end leaves an empty one.
	EXPECT_EQ(Parts(SplitByFilter("a::b:c::", DoubleColon, false)), "a|b:c||");
	EXPECT_EQ(Parts(SplitByFilter(1, "a::b", DoubleColon, false)), "a|");
	EXPECT_EQ(Parts(SplitByFilter(L"a::b", DoubleColonW, true)), "a|b|");
	EXPECT_EQ(Parts(SplitByFilter("ab", Stuck, false)), "ab|"); // a matcher that does not move on
}

// Every arity from 1 to 12, each output checked.
template <size_t... I>
void SplitIntoEveryArity(std::index_sequence<I...>) {
	// Thirteen fields, one more than the largest arity, so every call also has surplus text to
	// ignore.
	String text = "p0:p1:p2:p3:p4:p5:p6:p7:p8:p9:p10:p11:rest";
	// The arity comes as an integral_constant, so n.value is a constant that can size the array
	// and the index sequence although n is a parameter.
	auto check = [&](auto n) {
		String out[n.value];
		// Called on the spot, this lambda expands K into out[0], out[1] and so on, one output
		// argument for each element.
		bool ok = [&]<size_t... K>(std::index_sequence<K...>) {
			return SplitInto(text, ':', out[K]...);
		}(std::make_index_sequence<n.value>());
		EXPECT_TRUE(ok);
		for(size_t k = 0; k < n.value; k++)
			EXPECT_EQ(out[k], "p" + FormatIntDecimal((int)k));
	};
	(check(std::integral_constant<size_t, I + 1>()), ...);
}

TEST(Split, SplitInto) {
	SplitIntoEveryArity(std::make_index_sequence<12>());
	String a = "old", b = "old";
	EXPECT_TRUE(SplitInto("a:b:c", ':', a, b));
	EXPECT_EQ(a, "a");
	EXPECT_EQ(b, "b");
	a = b = "old";
	// With too few parts the call returns false and leaves the outputs as they were, including a,
	// for which there was a part.
	EXPECT_FALSE(SplitInto("a", ':', a, b));
	EXPECT_EQ(a, "old");
	EXPECT_EQ(b, "old");
	EXPECT_TRUE(SplitInto("a::b", ':', a, b)); // empty parts dropped in the short form
	EXPECT_EQ(b, "b");
	EXPECT_TRUE(SplitInto("a::b", ':', false, a, b));
	EXPECT_EQ(b, "");
	EXPECT_TRUE(SplitInto("x--y", "--", a, b));
	EXPECT_EQ(b, "y");
	// An empty separator gives no parts, so no output can be filled.
	EXPECT_FALSE(SplitInto("x--y", "", a, b));
	EXPECT_TRUE(SplitInto("1;2", IsSeparator, a, b));
	EXPECT_EQ(a, "1");
	EXPECT_TRUE(SplitInto("1;;2", IsSeparator, false, a, b));
	EXPECT_EQ(b, "");
	WString w1, w2, w3;
	EXPECT_TRUE(SplitInto(L"\x20ac:b:c", ':', w1, w2, w3));
	EXPECT_EQ(w1, WString(L"\x20ac"));
	EXPECT_TRUE(SplitInto(L"a||b", L"||", false, w1, w2));
	EXPECT_EQ(w2, WString(L"b"));
	EXPECT_TRUE(SplitInto(L"a,b", IsSeparator, w1, w2));
	EXPECT_EQ(w2, WString(L"b"));
	// The info text of a control: up to five fields joined with 127, empty ones kept.
	String info = JoinStrings({"tip", "", "", "x", ""}, String("\x7f"));
	String f1, f2, f3, f4, f5;
	// Both the 127 and the false matter: with empty parts dropped only "tip" and "x" would remain,
	// too few for five outputs.
	EXPECT_TRUE(SplitInto(info, 127, false, f1, f2, f3, f4, f5));
	EXPECT_EQ(f4, "x");
}

TEST(Split, JoinAndMerge) {
	EXPECT_EQ(JoinStrings({"a", "", "b"}, String(";")), "a;;b");
	// With the flag set, an empty item takes its separator with it, so no doubled, leading or
	// trailing separator is left.
	EXPECT_EQ(JoinStrings({"a", "", "b"}, String(";"), true), "a;b");
	EXPECT_EQ(JoinStrings({"", "a", ""}, String(";"), true), "a");
	EXPECT_EQ(JoinStrings({""}, String(";")), "");
	EXPECT_EQ(JoinStrings({""}, String(";"), true), "");
	EXPECT_EQ(JoinStrings(Vector<String>(), String(";")), "");
	EXPECT_EQ(JoinStrings({WString(L"a"), WString(L"b")}, WString(L"\x20ac")), WString(L"a\x20ac" L"b"));
	EXPECT_EQ(MergeNonEmpty("+", "", "x", "", "y"), "x+y");
	EXPECT_EQ(MergeNonEmpty("+", "only"), "only");
	// A null separator joins the items directly.
	EXPECT_EQ(MergeNonEmpty((const char *)nullptr, "a", "b"), "ab");
	EXPECT_EQ(MergeNonEmpty("-", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"),
	          "1-2-3-4-5-6-7-8-9-10-11-12");
	String z = "z";
	// The separator goes before x because z already has text. In the next case the target is empty
	// and x comes first without one.
	AppendNonEmpty(z, "+", "", String("x"), "", "y");
	EXPECT_EQ(z, "z+x+y");
	String empty;
	AppendNonEmpty(empty, "+", "", "x", "", "y");
	EXPECT_EQ(empty, MergeNonEmpty("+", "", "x", "", "y"));
	EXPECT_EQ(MergeNonEmpty(L", ", WString(L"a"), WString(), WString(L"b")), WString(L"a, b"));
	WString wz = L"z";
	AppendNonEmpty(wz, L"+", WString(L"x"));
	EXPECT_EQ(wz, WString(L"z+x"));
}

} // namespace
