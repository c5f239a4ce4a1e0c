// Tests of the JSON reader and writer: numbers, literals, strings and their escapes, the date
// form, containers, errors with their positions, the text layouts, and the nesting limit.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

#include <math.h>
#include <stdio.h>

using namespace Qel;
using QelTest::Hex;

namespace {

// The JSON text of what the reader made, or "!" and the error's text.
String Read(const char *text) {
	Value v = ParseJson(text);
	// A failed parse would pass for a good one without this check, as AsJson writes an error Value
	// as "null". "1e999" reads here as "!(1,6): number is too big".
	return v.IsError() ? "!" + v.GetRepString() : AsJson(v);
}

// depth containers: open and close around each other, inner in the innermost.
String Nested(const char *open, const char *inner, const char *close, int depth) {
	String s;
	// Both loops start at 1 because inner is itself a container and counts as one level: depth 3
	// with "[", "[]" and "]" gives "[[[]]]".
	for(int i = 1; i < depth; i++)
		s.Cat(open);
	s.Cat(inner);
	for(int i = 1; i < depth; i++)
		s.Cat(close);
	return s;
}

// Wraps a number in depth arrays from the inside out, so depth 2 gives [[1]]. No text is parsed,
// so the writer can be handed a tree deeper than the reader accepts.
Value NestedArrays(int depth) {
	Value v = 1;
	for(int i = 0; i < depth; i++)
		v = ValueArray{v};
	return v;
}

} // namespace

// The reader takes more than strict JSON: leading zeros, comments, a comma before the closing
// bracket, and neighbouring strings, which it joins. It stops after the first value, so "1 e2"
// gives 1 while "1e 2" gives 100.
TEST(JsonRead, Values) {
	struct Case {
		const char *text;
		const char *json;
	} cases[] = {
		{"7", "7"}, {"007", "7"}, {"+7", "7"}, {"7.", "7"}, {"7e0", "7"}, {"- 7", "-7"},
		{"-0", "-0"}, {"1.5e+3", "1500"}, {"1E-2", "0.01"}, {"2.e3", "2000"}, {"1e 2", "100"}, {"1e- 2", "0.01"}, {"1 e2", "1"},
		{"123456789012345678901234567890", "1.234567890123457e+29"},
		{"true", "true"}, {"false", "false"}, {"null", "null"},
		{"[1] x", "[1]"}, {"[1,]", "[1]"}, {"{\"a\":1,}", "{\"a\":1}"}, {"[]", "[]"}, {"{}", "{}"},
		{"// line\n[1 /* block */]", "[1]"}, {"[1,/**/2]", "[1,2]"},
		{"{\"a\":1,\"a\":2}", "{\"a\":1,\"a\":2}"},
		{"\"ab\" \"cd\"", "\"abcd\""}, {"[\"ab\" /* c */ \"cd\"]", "[\"abcd\"]"},
		{"{\"a\" \"b\\u0063\" \"d\":1}", "{\"abcd\":1}"}, {"[\"a\\\\\",\"\\\\b\"]", "[\"a\\\\\",\"\\\\b\"]"},
		{"\"a\tb\"", "\"a\\tb\""},
		{"\"\\b\\f\\n\\r\\t\\a\\v\\/\\\\\\\"\\q\"", "\"\\b\\f\\n\\r\\t\\u0007\\u000B/\\\\\\\"q\""},
		{"\"\\x41\\x4142\\101\\0\"", "\"ABA\\u0000\""}, // \x keeps the low 8 bits
		{"\"\\u00e9\\U0001F600\"", "\"\xC3\xA9\\uD83D\\uDE00\""},
	};
	for(const Case& c : cases)
		EXPECT_EQ(Read(c.text), c.json) << c.text;
	Value null = ParseJson("null");
	// The word null becomes an int Null, and a number becomes a double even without a fraction, so
	// code that looks at GetType must not expect an int from "1".
	EXPECT_EQ(null.GetType(), INT_V);
	EXPECT_TRUE(null.IsNull());
	EXPECT_EQ(ParseJson("1").GetType(), DOUBLE_V);
	EXPECT_EQ(ParseJson("[1,{\"k\":true}]")[1].MapGetText("k"), Value(true));
}

TEST(JsonRead, EmptyContainersAreNull) {
	// An object without members is the shared empty map, as an empty array is the empty array.
	for(const char *text : {"{}", "[]", "{ /* none */ }"}) {
		SCOPED_TRACE(text);
		Value v = ParseJson(text);
		EXPECT_TRUE(v.IsNull());
		EXPECT_EQ(v, text[0] == '[' ? Value(ValueArray()) : Value(ValueMap()));
		JsonMapper m;
		v.Jsonize(m);
		EXPECT_EQ(AsJson(m.GetResult()), "null") << "the form of every Null Value";
	}
	EXPECT_TRUE(ParseJson("{\"a\":{}}").MapGetText("a").IsNull());
	EXPECT_FALSE(ParseJson("{\"a\":1}").IsNull());
	EXPECT_TRUE(ValueMap(HashMap<Value, Value>()).IsNull());
}

// Results are compared as hex bytes, so a zero byte or a stray surrogate shows in a failure. A
// pair joins into one character: D83D and DE00 give 10000 + (3D << 10) + 200 = 1F600 in hex. A
// high half without its partner is an error instead.
TEST(JsonRead, UnicodeEscapesBecomeUtf8) {
	struct Case {
		const char *text;
		const char *bytes;
	} cases[] = {
		{"\"\\u00E9\"", "C3 A9"},
		{"\"\\uD83D\\uDE00\"", "F0 9F 98 80"},
		{"\"\\uD840\\uDC00\"", "F0 A0 80 80"},
		{"\"\\uDBFF\\uDFFF\"", "F4 8F BF BF"},
		{"\"\\uDC00\"", "ED B0 80"}, // a lone low surrogate as its own bytes
		{"\"\\U0010FFFF\"", "F4 8F BF BF"},
		{"\"\\u0000\"", "00"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(Hex(ParseJson(c.text).GetString()), c.bytes) << c.text;
}

TEST(JsonRead, DateForm) {
	EXPECT_EQ(ParseJson("\"\\/Date(1000)\\/\""), Value(Time(1970, 1, 1, 0, 0, 1)));
	// The milliseconds are cut towards zero: -1500 gives -1 second, hence 23:59:59, where rounding
	// down would give 23:59:58.
	EXPECT_EQ(ParseJson("\"\\/Date(-1500)\\/\""), Value(Time(1969, 12, 31, 23, 59, 59)));
	EXPECT_EQ(ParseJson("\"\\/Date( -86400000 )/ and more\""), Value(Time(1969, 12, 31)));
	EXPECT_EQ(ParseJson("\"\\/Date(1700000000000)\\/\""), Value(Time(2023, 11, 14, 22, 13, 20)));
	// The slash before Date has to be written as \/ for the date form to apply; with a plain slash
	// the same characters stay a text.
	EXPECT_EQ(ParseJson("\"/Date(1000)/\""), Value("/Date(1000)/"));
	EXPECT_EQ(ParseJson("\"\\/Date(abc)\\/\""), Value("/Date(abc)/"));
	EXPECT_EQ(ParseJson("\"\\/Time(1)\\/\""), Value("/Time(1)/"));
	EXPECT_EQ(ParseJson("\"\\/Date(-9223372036854775808)\\/\""), Value("/Date(-9223372036854775808)/"));
	// Too many digits fail the whole parse. The literal fills columns 1 to 32, and the error
	// points just past its closing quote.
	EXPECT_EQ(Read("\"\\/Date(99999999999999999999)\\/\""), "!(1,33): number is too big");
	// Time has whole seconds: 1500 ms write back as 1000.
	EXPECT_EQ(AsJson(ParseJson("\"\\/Date(1500)\\/\"")), "\"\\/Date(1000)\\/\"");
}

// Lines and columns count from 1, and a leading tab takes four columns, so the x after it stands
// at column 5. A number that is too big is reported past its end: "1e999" fails at column 6.
TEST(JsonRead, ErrorsCarryTheirPosition) {
	struct Case {
		const char *text;
		const char *error;
	} cases[] = {
		{"", "(1,1): Unrecognized JSON element"},
		{"  \n  ", "(2,3): Unrecognized JSON element"},
		{"\tx", "(1,5): Unrecognized JSON element"},
		{".5", "(1,1): Unrecognized JSON element"},
		{"-.5", "(1,1): Unrecognized JSON element"},
		{"[,]", "(1,2): Unrecognized JSON element"},
		{"[1 2]", "(1,4): missing ','"},
		{"{\"a\" 1}", "(1,6): missing ':'"},
		{"{1:2}", "(1,2): missing string"},
		{"nul", "(1,1): Unrecognized JSON element"},
		{"nullx", "(1,1): Unrecognized JSON element"},
		{"nan", "(1,1): Unrecognized JSON element"},
		{"tru", "(1,1): Unrecognized JSON element"},
		{"fals", "(1,1): Unrecognized JSON element"},
		{"'a'", "(1,1): Unrecognized JSON element"},
		{"[1", "(1,3): missing ','"},
		{"\"a\nb\"", "(1,3): Unterminated string"},
		{"\"abc", "(1,5): Unterminated string"},
		{"{\"a\nb\":1}", "(1,4): Unterminated string"},
		{"[\"a\", \"b\x01\"]", "(1,9): Unterminated string"},
		{"\"\\uD800x\"", "(1,8): Invalid UTF-16 surrogate pair"},
		{"\"\\uD800\\u0041\"", "(1,14): Invalid UTF-16 surrogate pair"},
		{"\"\\u12\"", "(1,6): Incomplete universal character"},
		{"\"\\U00110000\"", "(1,12): Universal character is out of unicode range"},
		{"1e", "(1,3): missing number"},
		{"1e999", "(1,6): number is too big"},
		{"[1,\n  x]", "(2,3): Unrecognized JSON element"},
	};
	for(const Case& c : cases) {
		Value v = ParseJson(c.text);
		EXPECT_TRUE(v.IsError()) << c.text;
		EXPECT_EQ(v.GetRepString(), c.error) << c.text;
	}
}

TEST(JsonRead, OnALexer) {
	CParser p("[1] , 2");
	// This overload leaves the lexer behind the value so that the caller can read on. It throws a
	// syntax error, where the overload for a text returns an error Value.
	EXPECT_EQ(AsJson(ParseJson(p)), "[1]");
	EXPECT_TRUE(p.IsChar(',')); // after the value and its white space
	CParser bad("[1 2]");
	EXPECT_THROW(ParseJson(bad), CParser::Error);
}

// Kinds without a JSON form, such as Complex and errors, are written as null. Numbers get 16
// significant digits, so 1 << 60 loses its last ones. A character of two UTF-8 bytes stays as it
// is, while one of four becomes an escaped surrogate pair.
TEST(JsonWrite, Kinds) {
	struct Case {
		Value       value;
		const char *json;
	} cases[] = {
		{INT_NULL, "null"}, {DOUBLE_NULL, "null"}, {INT64_NULL, "null"}, {Value(), "null"},
		{NAN, "null"}, {INFINITY, "inf"}, {-INFINITY, "null"}, // below -1e307 is the Null
		{5, "5"}, {-2147483647, "-2147483647"}, {0.1, "0.1"}, {1e21, "1e+21"}, {-0.0, "-0"},
		{1.0 / 3, "0.3333333333333333"}, {(int64)1 << 60, "1.152921504606847e+18"},
		{true, "true"}, {false, "false"},
		{"a\x07\x0B\x7F\x08\t\n\x0C\r\"\\/", "\"a\\u0007\\u000B\\u007F\\b\\t\\n\\f\\r\\\"\\\\/\""},
		{"\xC3\xA9\xF0\x9F\x98\x80", "\"\xC3\xA9\\uD83D\\uDE00\""},
		{WString(L"\u00e9"), "\"\xC3\xA9\""},
		{Time(1970, 1, 1, 0, 0, 1), "\"\\/Date(1000)\\/\""},
		{Time(1969, 12, 31, 23, 59, 59), "\"\\/Date(-1000)\\/\""},
		{Date(1970, 1, 2), "\"\\/Date(86400000)\\/\""},
		{Time(), "null"}, {Date(), "null"},
		{Complex(1, 2), "null"}, {ErrorValue("x"), "null"},
		{ValueArray{1, "x", ValueArray()}, "[1,\"x\",[]]"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(AsJson(c.value), c.json) << c.json;
	EXPECT_EQ(AsJson(Time(1970, 1, 1, 0, 0, 1)), "\"\\/Date(1000)\\/\"");
	EXPECT_EQ(AsJson(Date(1970, 1, 2)), "\"\\/Date(86400000)\\/\"");
	EXPECT_EQ(AsJson(Time()), "null");
}

TEST(JsonWrite, MapKeys) {
	ValueMap m;
	m.Add("a", 1);
	m.Add(Value(), 2);
	m.Add(WString(L"\u00e9"), 3);
	EXPECT_EQ(AsJson(m), "{\"a\":1,\"\":2,\"\xC3\xA9\":3}");
	// A number as key makes the whole write fail, also when the map sits inside an array, so this
	// entry has to come after the successful check.
	m.Add(5, 4);
	EXPECT_THROW(AsJson(m), ValueTypeError);
	EXPECT_THROW(AsJson(ValueArray{m}), ValueTypeError);
}

TEST(JsonWrite, Layouts) {
	const char *compact = "{\"a\":[1,true]}";
	EXPECT_EQ(AsJson(ParseJson(compact)), compact);
	EXPECT_EQ(AsJson(ParseJson(compact), true), "{\r\n\t\"a\": [\r\n\t\t1,\r\n\t\ttrue\r\n\t]\r\n}");
	// The given text is the indent of the surrounding place: members stand one tab deeper, the
	// closing brace stands at the indent itself, and the opening brace gets none.
	EXPECT_EQ(AsJson(ParseJson(compact), "\t\t", true), "{\r\n\t\t\t\"a\": [\r\n\t\t\t\t1,\r\n\t\t\t\ttrue\r\n\t\t\t]\r\n\t\t}");
	EXPECT_EQ(AsJson(ValueMap(), true), "{\r\n\r\n}");
	EXPECT_EQ(AsJson(ValueArray(), true), "[\r\n\r\n]");
	EXPECT_EQ(AsJson(ParseJson("[{\"k\":{}}]"), true), "[\r\n\t{\r\n\t\t\"k\": {\r\n\r\n\t\t}\r\n\t}\r\n]");
	EXPECT_EQ(AsJson(Value(5), "\t", true), "5");
	const char *nested = "[[1,[2]],{\"a\":{\"b\":null}},\"x\"]";
	EXPECT_EQ(AsJson(ParseJson(AsJson(ParseJson(nested), true))), nested);
}

TEST(JsonWrite, BuildersAndFileName) {
	JsonObjectBuilder o;
	// Add escapes the key but takes the value as finished JSON text, so a string value must
	// already be quoted. GetText returns the members without the enclosing braces.
	o.Add("a", "1").Add("b\"", "[2]");
	EXPECT_EQ(o.GetText(), "\"a\":1,\"b\\\"\":[2]");
	JsonArrayBuilder a;
	a.Add("1").Add("{}");
	EXPECT_EQ(a.GetText(), "1,{}");
	EXPECT_EQ(JsonFilePath("x.json"), "x.json");
	EXPECT_EQ(JsonFilePath(), ConfigFilePath(GetExeTitle() + ".json"));
}

// "%.16g" as printf writes it, and back to the same double wherever 16 digits hold it.
TEST(JsonWrite, NumbersAsPrintfWritesThem) {
	QelTest::DefaultCharsetScope scope;
	dword seed = 12345;
	auto next = [&] {
		seed = seed * 1103515245 + 12345;
		return seed;
	};
	for(int i = 0; i < 20000; i++) {
		uint64 bits = (uint64)next() << 32 | next();
		double d;
		memcpy(&d, &bits, 8);
		if(!isfinite(d) || d < -1e307) // the double Null is written as null
			continue;
		char t[40];
		snprintf(t, sizeof(t), "%.16g", d);
		ASSERT_EQ(AsJson(d), t);
		// A 15-digit decimal always comes back exactly.
		snprintf(t, sizeof(t), "%.15g", d);
		// d itself may need 17 digits and the writer gives 16, so the way back is tested with e,
		// the value of a 15-digit decimal.
		double e = atof(t);
		ASSERT_EQ(ParseJson(AsJson(e)).GetDouble(), e) << t;
	}
}

TEST(Json, NestingDeeperThanTheLimitIsAnError) {
	for(int depth : {(int)JSON_MAX_DEPTH, JSON_MAX_DEPTH + 1, 100000}) {
		// Each object level opens with five characters, so the first brace past the limit stands
		// at column 5 * JSON_MAX_DEPTH + 1. With a limit of 2 that would be column 11, and column
		// 3 for the arrays.
		String arrays = Nested("[", "[]", "]", depth), objects = Nested("{\"a\":", "{}", "}", depth);
		for(const String& text : {arrays, objects}) {
			Value v = ParseJson(text);
			if(depth <= JSON_MAX_DEPTH)
				EXPECT_EQ(AsJson(v), text);
			else
				EXPECT_EQ(v.GetRepString(), Sprintf("(1,%d): JSON nested too deeply", text[0] == '[' ? JSON_MAX_DEPTH + 1 : 5 * JSON_MAX_DEPTH + 1));
		}
	}
	// The writer checks the depth on its own: these trees are built without the reader, and one
	// level too many is thrown as JsonizeError.
	EXPECT_NO_THROW(AsJson(NestedArrays(JSON_MAX_DEPTH)));
	EXPECT_THROW(AsJson(NestedArrays(JSON_MAX_DEPTH + 1)), JsonizeError);
}

// At the limit the reader and the writer need well under half of a lookup thread's 512 KB;
// a tree of 100,000 levels (built and freed on a stack that holds it) is refused by the writer.
TEST(Json, TheLimitFitsSmallStacks) {
	String text = Nested("[", "[]", "]", JSON_MAX_DEPTH);
	bool ok = false;
	QelTest::RunOnStack(256 * 1024, [&] {
		Value v = ParseJson(text);
		// The length alone would prove nothing, as an error Value is written as "null"; IsError
		// rules that out.
		ok = AsJson(v, true).GetLength() > 0 && !v.IsError();
	});
	EXPECT_TRUE(ok);
	String error;
	QelTest::RunOnStack(64 * 1024 * 1024, [&] {
		Value deep = NestedArrays(100000);
		try {
			AsJson(deep);
		}
		catch(JsonizeError& e) {
			error = e;
		}
	});
	EXPECT_EQ(error, "JSON nested too deeply");
}
