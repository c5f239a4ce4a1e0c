// Tests of ValueArray: sharing and copy on write, the changes, conversion from Values, the
// text, hash, equality and order.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <math.h>

using namespace Qel;
using namespace QelTest;

namespace {

TEST(ValueArray, EmptyArray) {
	ValueArray a;
	EXPECT_EQ(a.GetCount(), 0);
	EXPECT_TRUE(a.IsNull());
	EXPECT_EQ(a.ToString(), "[]");
	EXPECT_EQ(a.GetHashValue(), 0u);
	Value v = a;
	EXPECT_EQ(v.GetType(), VALUEARRAY_V);
	EXPECT_TRUE(v.IsNull());
	EXPECT_EQ(v.GetTypeName(), "N3Qel10ValueArray8NullDataE");
	Value one;
	one.Add(1);
	EXPECT_EQ(one.GetTypeName(), "N3Qel10ValueArray4DataE");
}

TEST(ValueArray, CopiesShareUntilTheFirstChange) {
	String big(std::string(40, 'b').c_str());
	ValueArray a;
	a << 1 << big;
	ValueArray b = a;
	EXPECT_EQ(&a[0], &b[0]); // one record
	b.Add(3);
	EXPECT_EQ(a.GetCount(), 2);
	EXPECT_EQ(b.GetCount(), 3);
	EXPECT_EQ(a[1].To<String>().Begin(), b[1].To<String>().Begin()); // elements shared
	ValueArray c = a;
	c.Set(0, "x");
	EXPECT_EQ(a[0], Value(1));
	EXPECT_EQ(c[0], Value("x"));
	Value v = a;           // a Value shares the record too
	ValueArray d = ValueArray::FromValue(v);
	EXPECT_EQ(&d[0], &a[0]);
	d.Remove(0);
	EXPECT_EQ(a.GetCount(), 2);
	// Handles on the shared empty record each get a record of their own.
	ValueArray e1, e2;
	e1.Add(1);
	EXPECT_EQ(e2.GetCount(), 0);
	EXPECT_EQ(ValueArray().GetCount(), 0);
}

TEST(ValueArray, Changes) {
	ValueArray a;
	a.Set(5, "v");
	EXPECT_EQ(a.GetCount(), 6);
	for(int i = 0; i < 5; i++)
		EXPECT_TRUE(a[i].IsVoid());
	EXPECT_EQ(a.ToString(), "[, , , , , v]");
	a.At(7) = 7;
	EXPECT_EQ(a.GetCount(), 8);
	a.SetCount(3);
	EXPECT_EQ(a.GetCount(), 3);
	a.SetCount(5, "f");
	EXPECT_EQ(a.ToString(), "[, , , f, f]");
	a.RemoveIndexes({0, 2, 4});
	EXPECT_EQ(a.ToString(), "[, f]");
	a.Remove(0);
	EXPECT_EQ(a.ToString(), "[f]");
	Value t = a.TakeAt(0);
	EXPECT_EQ(t, Value("f"));
	EXPECT_TRUE(a[0].IsVoid());
	ValueArray s{"a", "b"};
	s.Insert(1, s); // inserting an array into itself inserts its elements as they were
	EXPECT_EQ(s.ToString(), "[a, a, b, b]");
	ValueArray x{1};
	x.Add(x[0]);    // an element of the array itself
	x.Set(20, x[1]);
	EXPECT_EQ(x[20], Value(1));
	Vector<Value> taken = x.TakeVector();
	EXPECT_EQ(taken.GetCount(), 21);
	EXPECT_EQ(x.GetCount(), 0);
	x.Clear();
	EXPECT_TRUE(x.IsNull());
	// Reads outside the array give the shared error Value; bad ranges change nothing.
	EXPECT_EQ(&s[-1], &StdErrorValue());
	EXPECT_EQ(&s[4], &StdErrorValue());
	s.Remove(3, 2);
	s.RemoveIndexes({1, 1});
	s.Insert(9, s);
	EXPECT_EQ(s.GetCount(), 4);
	EXPECT_TRUE(s.TakeAt(4).IsVoid());
}

TEST(ValueArray, FromValue) {
	EXPECT_EQ(ValueArray::FromValue(Value()).GetCount(), 0);
	EXPECT_EQ(ValueArray::FromValue(Value(INT_NULL)).GetCount(), 0);
	EXPECT_EQ(TypeErrorText([] { ValueArray::FromValue(5); }), "Invalid value conversion: int -> ValueArray");
	try {
		ValueArray::FromValue("x");
	}
	catch(ValueTypeError& e) {
		EXPECT_EQ(e.target, VALUEARRAY_V);
		EXPECT_EQ(e.src, Value("x"));
	}
	// A map gives its values, shared: a change to the array leaves the map alone.
	ValueMap m;
	m.Add("a", 1);
	m.Add("b", 2);
	ValueArray values = ValueArray::FromValue(m);
	EXPECT_EQ(values.ToString(), "[1, 2]");
	values.Set(0, 9);
	EXPECT_EQ(m["a"], Value(1));
}

TEST(ValueArray, HashEqualityAndOrder) {
	ValueArray a{1, "x"};
	EXPECT_EQ(a.GetHashValue(), (2u * 0xACF34CE7 ^ Value(1).GetHashValue()) * 0xACF34CE7 ^ Value("x").GetHashValue());
	EXPECT_EQ(a, (ValueArray{1.0, "x"}));
	EXPECT_EQ(a.GetHashValue(), (ValueArray{1.0, "x"}).GetHashValue());
	EXPECT_NE(a, (ValueArray{1, "y"}));
	EXPECT_NE(a, (ValueArray{1}));
	struct { ValueArray a, b; int order; } cases[] = {
		{{1, 2}, {1, 2, 0}, -1},
		{{2}, {1, 5}, 1},
		{{NAN}, {NAN}, 0},
		{{1, 2.5}, {1, 2}, 1},
		{{"a"}, {"b"}, -1},
		{{}, {}, 0},
		{{}, {Value()}, -1},
	};
	for(auto& c : cases)
		EXPECT_EQ(c.a.Compare(c.b), c.order) << c.a.ToString() << " " << c.b.ToString();
	EXPECT_EQ(Value(ValueArray{1, 2}).Compare(Value(ValueArray{1, 3})), -1);
}

} // namespace
