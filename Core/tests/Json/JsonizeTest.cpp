// Tests of the jsonize mapping: the member binder and the elementary types' forms, ranges,
// texts and errors.
#include <Core/Core.h>
#include <gtest/gtest.h>

using namespace Qel;

namespace {

// Loads a T from the JSON text; the error's text when the load fails.
template <class T>
String Load(const char *json, T& v) {
	Value source = ParseJson(json);
	// A mapper given a source loads from it, and one made without a source, as in Store, collects
	// what is stored; the same Jsonize call serves both.
	JsonMapper m(source);
	try {
		Jsonize(m, v);
	}
	catch(JsonizeError& e) {
		return e;
	}
	return String();
}

// v is a copy because Jsonize takes a reference it can write to, and a literal such as 5 could not
// bind to that.
template <class T>
Value Store(T v) {
	JsonMapper m;
	Jsonize(m, v);
	return m.GetResult();
}

struct Record {
	String name;
	int    count = 0;
	double weight = 0;
	int64  id = 0;
	Date   day;

	// One chain names the members for both directions. The order of the calls is the order of the
	// keys in the stored object, which MembersBindByName compares as text.
	void Jsonize(JsonMapper& m) { m("name", name)("count", count)("weight", weight)("id", id)("day", day); }
};

} // namespace

TEST(Jsonize, Numbers) {
	int i = 9;
	EXPECT_EQ(Load("3.0", i), "");
	EXPECT_EQ(i, 3);
	EXPECT_EQ(Load("\"42\"", i), "");
	EXPECT_EQ(i, 42);
	EXPECT_EQ(Load("true", i), "");
	EXPECT_EQ(i, 1);
	EXPECT_EQ(Load("null", i), "");
	EXPECT_EQ(i, INT_NULL);
	EXPECT_EQ(Load("-2147483648", i), "");
	EXPECT_EQ(i, INT_MIN);
	i = 7;
	// An int refuses a fraction, a value past its range, a text that is no whole number and a
	// container, all with one message. 2147483648 is the first value too large.
	EXPECT_EQ(Load("3.5", i), "number is not integer");
	EXPECT_EQ(Load("\"4,5\"", i), "number is not integer");
	EXPECT_EQ(Load("2147483648", i), "number is not integer");
	EXPECT_EQ(Load("\"x\"", i), "number is not integer");
	EXPECT_EQ(Load("[1]", i), "number is not integer");
	EXPECT_EQ(i, 7); // a failed load leaves the variable
	double d = 0;
	EXPECT_EQ(Load("\"1,5\"", d), "");
	EXPECT_EQ(d, 1.5);
	EXPECT_EQ(Load("\"\"", d), "");
	EXPECT_EQ(d, DOUBLE_NULL);
	EXPECT_EQ(Load("\"x\"", d), "number expected");
	EXPECT_EQ(Load("{\"a\":1}", d), "number expected");
	d = 0;
	EXPECT_EQ(Load("{}", d), "") << "an empty object is Null, as an empty array is";
	EXPECT_EQ(d, DOUBLE_NULL);
	byte b = 0;
	EXPECT_EQ(Load("255", b), "");
	EXPECT_EQ(b, 255);
	EXPECT_EQ(Load("256", b), "integer 0-255 expected");
	// All 256 values of a byte are plain numbers, which leaves none for Null, so null is refused
	// here although int, int64 and double take it.
	EXPECT_EQ(Load("null", b), "integer 0-255 expected");
	short s = 0;
	EXPECT_EQ(Load("-32768", s), "");
	EXPECT_EQ(s, -32768);
	EXPECT_EQ(Load("-32769", s), "16-bit integer expected");
	bool t = false;
	EXPECT_EQ(Load("2", t), "");
	EXPECT_TRUE(t);
	EXPECT_EQ(Load("0.0", t), "");
	EXPECT_FALSE(t);
	EXPECT_EQ(Load("null", t), "boolean expected");
	EXPECT_EQ(Load("\"true\"", t), "boolean expected");
	EXPECT_EQ(AsJson(Store(5)), "5");
	EXPECT_EQ(Store(5).GetType(), DOUBLE_V);
	EXPECT_EQ(AsJson(Store((int)INT_NULL)), "null");
	EXPECT_EQ(AsJson(Store((byte)7)), "7");
	EXPECT_EQ(AsJson(Store(true)), "true");
}

TEST(Jsonize, Int64KeepsEveryDigit) {
	// big is 2^53 - 1 = 9007199254740991. Further out a double no longer holds each integer, so
	// larger values are stored as text. On the negative side -2^53 is still stored as a number,
	// and -9007199254740993 is the first text.
	int64 big = ((int64)1 << 53) - 1;
	EXPECT_EQ(Store(big).GetType(), INT64_V);
	EXPECT_EQ(Store(big + 1), Value("9007199254740992"));
	EXPECT_EQ(Store(-big - 1).GetType(), INT64_V);
	EXPECT_EQ(Store(-big - 2), Value("-9007199254740993"));
	EXPECT_EQ(Store((int64)INT64_NULL).GetType(), INT_V);
	for(int64 x : {big, big + 1, -big - 2, (int64)9223372036854775807LL}) {
		int64 back = 0;
		EXPECT_EQ(Load(AsJson(Store(x)), back), "");
		EXPECT_EQ(back, x);
	}
	int64 v = 0;
	EXPECT_EQ(Load("1e300", v), "invalid int64 value");
	EXPECT_EQ(Load("\"x\"", v), "invalid int64 value");
	// Fractions are cut towards zero here, where an int refuses them, so 2.9 gives 2 and -2.9
	// gives -2.
	EXPECT_EQ(Load("2.9", v), "");
	EXPECT_EQ(v, 2);
	EXPECT_EQ(Load("-2.9", v), "");
	EXPECT_EQ(v, -2);
	EXPECT_EQ(Load("null", v), "");
	EXPECT_EQ(v, INT64_NULL);
}

TEST(Jsonize, TextsDatesAndTimes) {
	String s = "x";
	EXPECT_EQ(Load("null", s), "");
	EXPECT_EQ(s, "");
	EXPECT_EQ(Load("1", s), "string expected");
	WString w;
	EXPECT_EQ(Load("\"\xC3\xA9\"", w), "");
	EXPECT_EQ(w, WString(L"\u00e9"));
	EXPECT_EQ(Store(w).GetType(), WSTRING_V);
	EXPECT_EQ(Store(Date(2024, 1, 31)), Value("20240131"));
	Date d;
	// The day may have one digit: 2024, 01 and 3 give 3 January. A text that ends after the month
	// is refused.
	EXPECT_EQ(Load("\"2024013\"", d), "");
	EXPECT_EQ(d, Date(2024, 1, 3));
	EXPECT_EQ(Load("\"20241301\"", d), "string expected for Date value");
	EXPECT_EQ(Load("\"202401\"", d), "string expected for Date value");
	EXPECT_EQ(Load("20240131", d), "string expected for Date value");
	EXPECT_EQ(Load("\"\\/Date(0)\\/\"", d), "string expected for Date value"); // a Time Value
	EXPECT_EQ(Load("null", d), "");
	EXPECT_TRUE(d.IsNull());
	EXPECT_EQ(Store(Date()).GetType(), INT_V);
	EXPECT_EQ(Store(Time(2024, 1, 31, 8, 5, 9)), Value("20240131T08:05:09"));
	Time t;
	// The characters between the parts need not be T and colons: a space and hyphens load too.
	// Seconds may have one digit, but not none.
	EXPECT_EQ(Load("\"20240131 08-05-09\"", t), "");
	EXPECT_EQ(t, Time(2024, 1, 31, 8, 5, 9));
	EXPECT_EQ(Load("\"20240131T08:05:0\"", t), "");
	EXPECT_EQ(t, Time(2024, 1, 31, 8, 5, 0));
	EXPECT_EQ(Load("\"20240131T08:05:\"", t), "string expected for Time value");
	EXPECT_EQ(Load("\"20240131T25:05:09\"", t), "string expected for Time value");
}

TEST(Jsonize, MembersBindByName) {
	Record r;
	r.name = "n";
	r.count = 3;
	r.weight = 1.5;
	r.id = (int64)1 << 60;
	r.day = Date(2024, 2, 29);
	JsonMapper store;
	r.Jsonize(store);
	String json = AsJson(store.GetResult());
	// The id 2^60 is past the range stored as a number, so it is written as text and loads back
	// without losing digits.
	EXPECT_EQ(json, "{\"name\":\"n\",\"count\":3,\"weight\":1.5,\"id\":\"1152921504606846976\",\"day\":\"20240229\"}");
	Record back;
	Value source = ParseJson(json);
	JsonMapper load(source);
	back.Jsonize(load);
	EXPECT_EQ(back.name, r.name);
	EXPECT_EQ(back.count, r.count);
	EXPECT_EQ(back.weight, r.weight);
	EXPECT_EQ(back.id, r.id);
	EXPECT_EQ(back.day, r.day);
	// Absent members, and sources that are not objects, leave members as they are.
	Record keep;
	keep.count = 11;
	// keep goes through all three loads, so count must survive each of them, and the name set by
	// the first text must survive the other two.
	for(const char *text : {"{\"name\":\"z\"}", "[1,2]", "5"}) {
		Value v = ParseJson(text);
		JsonMapper m(v);
		keep.Jsonize(m);
		EXPECT_EQ(keep.count, 11) << text;
	}
	EXPECT_EQ(keep.name, "z");
	Value wrong = ParseJson("{\"count\":\"many\"}");
	JsonMapper m(wrong);
	EXPECT_THROW(keep.Jsonize(m), JsonizeError);
	// A member whose operation stores nothing is there, as null.
	struct Nothing {
		void Jsonize(JsonMapper&) {}
	} nothing;
	JsonMapper empty;
	empty("x", nothing);
	EXPECT_EQ(AsJson(empty.GetResult()), "{\"x\":null}");
}
