// Tests of typed references: type numbers, reading, Null tests, conversions on writing (and
// the variable kept when one fails), the Nulls written, and the shared operations objects.
#include "Fixtures.h"
#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

TEST(Ref, EveryTypeReadsWritesAndClears) {
	String s = "text";
	WString w = L"wide";
	int i = 5;
	int64 l = (int64)1 << 40;
	double d = 2.5;
	bool b = true;
	Date dt(2024, 3, 5);
	Time tm(2024, 3, 5, 6, 7, 8);
	Value v = "any";
	struct { Ref ref; int type; Value value; } cases[] = {
		{s, STRING_V, "text"}, {w, WSTRING_V, WString(L"wide")}, {i, INT_V, 5},
		{l, INT64_V, (int64)1 << 40}, {d, DOUBLE_V, 2.5}, {b, BOOL_V, true},
		{dt, DATE_V, Date(2024, 3, 5)}, {tm, TIME_V, Time(2024, 3, 5, 6, 7, 8)}, {v, VALUE_V, "any"},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.type);
		EXPECT_EQ(c.ref.GetType(), c.type);
		EXPECT_EQ(c.ref.GetValue(), c.value);
		EXPECT_FALSE(c.ref.IsNull());
		c.ref.SetNull();
		EXPECT_EQ(c.ref.IsNull(), c.type != BOOL_V); // a bool is never Null
	}
	EXPECT_EQ(Ref(w).GetValue().GetType(), WSTRING_V);
	EXPECT_EQ(i, INT_NULL);
	EXPECT_EQ(l, INT64_NULL);
	EXPECT_EQ(d, DOUBLE_NULL);
	EXPECT_FALSE(b);
	EXPECT_TRUE(dt.IsNull());
	EXPECT_TRUE(tm.IsNull());
	EXPECT_EQ(tm.hour, 0);
	EXPECT_EQ(v.GetType(), INT_V); // the Null of a Value variable is the int Null, not void
	EXPECT_TRUE(v.IsNull());
	EXPECT_EQ(Ref(s).GetManager(), Ref(s).GetManager()); // one operations object per type
	String other;
	EXPECT_EQ(Ref(other).GetManager(), Ref(s).GetManager());
	EXPECT_NE(Ref(i).GetManager(), Ref(s).GetManager());
}

TEST(Ref, WritingConverts) {
	int i = 9;
	Ref ri(i);
	ri.SetValue(7.9);
	EXPECT_EQ(i, 7);
	ri.SetValue(true);
	EXPECT_EQ(i, 1);
	ri.SetValue(String());
	EXPECT_EQ(i, INT_NULL); // the empty String is Null
	i = 9;
	EXPECT_EQ(TypeErrorText([&] { ri.SetValue("12"); }), "Invalid value conversion: String -> d");
	EXPECT_EQ(i, 9);
	Time t;
	Ref(t).SetValue(Date(2024, 3, 5));
	EXPECT_TRUE(t == Time(2024, 3, 5, 0, 0, 0));
	Date d;
	Ref(d).SetValue(Time(2024, 3, 5, 9, 0, 0));
	EXPECT_TRUE(d == Date(2024, 3, 5));
	d = Date(2000, 1, 1);
	EXPECT_EQ(TypeErrorText([&] { Ref(d).SetValue(5); }), "Invalid value conversion: int -> N3Qel4TimeE");
	EXPECT_TRUE(d == Date(2000, 1, 1));
	String s;
	Ref(s).SetValue(WString(L"\x20ac"));
	EXPECT_EQ(s, "\xe2\x82\xac");
	Ref(s).SetValue(ErrorValue("message"));
	EXPECT_EQ(s, ""); // an error Value is Null, not its text
	WString w;
	Ref(w).SetValue("abc");
	EXPECT_EQ(w, WString(L"abc"));
	bool b = false;
	Ref(b).SetValue(2.0);
	EXPECT_TRUE(b);
	int64 l = 0;
	Ref(l).SetValue(-3);
	EXPECT_EQ(l, -3);
	double x = 0;
	Ref(x).SetValue((int64)1 << 53);
	EXPECT_EQ(x, 9007199254740992.0);
	Value v;
	Ref(v).SetValue(ValueArray{1, 2});
	EXPECT_EQ(v.GetCount(), 2);
}

} // namespace
