// Tests of ValueMap: repeated keys, Null and empty maps, copy on write, removal, conversion,
// text, hash, equality, order-free sameness and the pair orders; then container access
// through a Value.
#include "Fixtures.h"
#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

TEST(ValueMap, NullAndEmpty) {
	ValueMap m;
	EXPECT_TRUE(m.IsNull());
	EXPECT_EQ(m.ToString(), "{  }");
	EXPECT_TRUE(Value(m).IsNull());
	m.Add("a", 1);
	EXPECT_EQ(m.RemoveKey("a"), 1);
	EXPECT_EQ(m.GetCount(), 0);
	EXPECT_FALSE(m.IsNull()); // emptied, not Null
	EXPECT_FALSE(Value(m).IsNull());
	m.Clear();
	EXPECT_TRUE(m.IsNull());
	ValueMap t;
	t.Add("x", 1);
	HashMap<Value, Value> contents = t.TakeContents();
	EXPECT_EQ(contents.GetCount(), 1);
	EXPECT_EQ(contents.Get(Value("x")), Value(1));
	EXPECT_EQ(t.GetCount(), 0);
	EXPECT_FALSE(t.IsNull());
}

TEST(ValueMap, RepeatedKeys) {
	ValueMap m;
	m.Add("a", 1);
	m.Add("b", 2);
	m.Add("a", 3);
	m.Add(1, "one");
	EXPECT_EQ(m.GetCount(), 4);
	EXPECT_EQ(m["a"], Value(1));
	EXPECT_EQ(m[1.0], Value("one")); // equal keys of other kinds find the entry
	EXPECT_EQ(m[true], Value("one"));
	m.Set("a", 4);
	EXPECT_EQ(m.GetValue(0), Value(4));
	EXPECT_EQ(m.GetValue(2), Value(3));
	m.Set("c", 5);
	EXPECT_EQ(m.GetKey(4), Value("c"));
	EXPECT_EQ(m.RemoveKey("a"), 2);
	EXPECT_EQ(m.ToString(), "{ b: 2, 1: one, c: 5 }");
	EXPECT_EQ(m.RemoveKey("zz"), 0);
	EXPECT_EQ(m["zz"].GetType(), ERROR_V);
	EXPECT_EQ(&m["zz"], &StdErrorValue());
	Value taken = m.TakeValue("b");
	EXPECT_EQ(taken, Value(2));
	EXPECT_TRUE(m["b"].IsVoid());
	EXPECT_EQ(m.TakeValue("zz").GetType(), ERROR_V);
	m.SetKey(0, "B");
	EXPECT_EQ(m.Find("B"), 0);
	EXPECT_EQ(m.Find("b"), -1);
	m.SetAt(1, "uno");
	m.Remove(2);
	EXPECT_EQ(m.ToString(), "{ B: , 1: uno }");
	EXPECT_EQ(m.Find(1), 1); // found again after the index was rebuilt
	m.AddNamed(nullptr, 0);
	EXPECT_EQ(m.Find(""), 2);
	// Out of range: the shared error Value, and no change.
	EXPECT_EQ(&m.GetKey(3), &StdErrorValue());
	EXPECT_EQ(&m.GetValue(-1), &StdErrorValue());
	m.SetAt(5, 1);
	m.Remove(9);
	EXPECT_EQ(m.GetCount(), 3);
}

TEST(ValueMap, ManyKeysStayFindable) {
	ValueMap m;
	for(int i = 0; i < 2000; i++)
		m.Add(FormatIntDecimal(i), i);
	for(int i = 0; i < 2000; i += 3)
		m.RemoveKey(FormatIntDecimal(i));
	for(int i = 0; i < 2000; i++)
		EXPECT_EQ(m.Find(FormatIntDecimal(i)) >= 0, i % 3 != 0) << i;
	m.Remove(0);
	EXPECT_EQ(m.Find("1"), -1);
	EXPECT_EQ(m["2"], Value(2));
}

TEST(ValueMap, CopiesShareUntilTheFirstChange) {
	ValueMap a;
	a.Add("a", 1);
	a.Add("b", String(std::string(40, 'b').c_str()));
	ValueMap b = a;
	b.Set("a", 7);
	EXPECT_EQ(a["a"], Value(1));
	EXPECT_EQ(b["a"], Value(7));
	ValueMap c = a;
	c.SetKey(0, "A");
	EXPECT_EQ(a.Find("a"), 0);
	EXPECT_EQ(&c.GetValues()[1], &a.GetValues()[1]); // values still shared after a key change
	c.Add("c", 3);
	EXPECT_EQ(a.GetCount(), 2);
	c.RemoveKey("A");
	EXPECT_EQ(a.ToString(), "{ a: 1, b: " + String(std::string(40, 'b').c_str()) + " }");
	Value v = a;
	Value w = v;
	w.GetAdd("a") = 5;
	EXPECT_EQ(v.MapGet("a"), Value(1));
	EXPECT_EQ(w.MapGet("a"), Value(5));
}

TEST(ValueMap, ConversionsAndOrders) {
	ValueArray xy{"x", "y"};
	ValueMap m = ValueMap::FromValue(xy);
	EXPECT_EQ(m.ToString(), "{ 0: x, 1: y }");
	EXPECT_EQ(m.GetKey(1).GetType(), INT_V);
	EXPECT_TRUE(ValueMap::FromValue(Value()).IsNull());
	EXPECT_EQ(TypeErrorText([] { ValueMap::FromValue(2.5); }), "Invalid value conversion: double -> ValueMap");
	ValueMap one;
	one.Add(1, "a");
	EXPECT_EQ(one.ToString(), "{ 1: a }");
	ValueMap ab, ba;
	ab.Add("a", 1);
	ab.Add("b", 2);
	ba.Add("b", 2);
	ba.Add("a", 1);
	EXPECT_FALSE(ab.IsEqual(ba));
	EXPECT_TRUE(ab.IsSameUnordered(ba));
	EXPECT_TRUE(IsSame(ab, ba));
	EXPECT_FALSE(Value(ab) == Value(ba));
	ValueMap ab1 = ab;
	ab1.Set("b", 3);
	EXPECT_FALSE(ab.IsSameUnordered(ab1));
	ValueMap dup;
	dup.Add("a", 1);
	dup.Add("a", 2);
	ValueMap single;
	single.Add("a", 1);
	EXPECT_FALSE(dup.IsSameUnordered(single));
	// Sameness goes into arrays and nested maps.
	EXPECT_TRUE(IsSame(ValueArray{1, ab}, ValueArray{1.0, ba}));
	EXPECT_FALSE(IsSame(ValueArray{1, ab}, ValueArray{1, ab1}));
	EXPECT_FALSE(IsSame(ValueArray{1}, ValueArray{1, 1}));
	// Hash: keys first, then the values array's own hash.
	dword h = 2;
	h = h * 0xACF34CE7 ^ Value("a").GetHashValue();
	h = h * 0xACF34CE7 ^ Value("b").GetHashValue();
	EXPECT_EQ(ab.GetHashValue(), (ValueArray{1, 2}).GetHashValue() ^ h * 0xACF34CE7);
	EXPECT_EQ(ab.Compare(ba), -1);
	EXPECT_EQ(ab.Compare(ab1), -1);
	EXPECT_EQ(single.Compare(dup), -1);
	EXPECT_EQ(ab.Compare(ab), 0);
	StdValuePairOrder order(LANG_EN_US);
	EXPECT_TRUE(order(1, "a", 1, "b"));
	EXPECT_FALSE(order(1, "b", 1, "a"));
	EXPECT_TRUE(order("a", 9, "B", 1)); // texts by the collation, not by bytes
	FnValuePairOrder fn([](const Value& k1, const Value&, const Value& k2, const Value&) { return k2.Compare(k1); });
	EXPECT_TRUE(fn(2, 0, 1, 0));
	EXPECT_EQ(CompareValuesFast("a10", "a9", GetLanguageInfo(LANG_EN_US)), 1);
	EXPECT_EQ(CompareValuesFast(2, 10, GetLanguageInfo(LANG_EN_US)), -1);
	EXPECT_EQ(CompareValuesFast(WString(L"b"), "a", GetLanguageInfo(LANG_EN_US)), 1);
}

// Short texts are decoded on the stack, long ones through a WString: the order is the
// language's order of the UTF-16 texts either way.
TEST(ValueOrder, TextsCompareByTheirUnitsAtAnyLength) {
	const LanguageInfo& f = GetLanguageInfo(LANG_EN_US);
	String a63(std::string(63, ' ').c_str()), a64(std::string(64, 'a').c_str()), a65(std::string(65, 'a').c_str());
	const char *texts[] = {"", "a", "B", "\xc3\xa9t\xc3\xa9", "ete", "\xf0\x9f\x98\x80x", "Zebra"};
	Vector<Value> values;
	for(const char *t : texts)
		values.Add(t);
	values.Add(a63 + "\xc5\xbe");
	values.Add(a64);
	values.Add(a65);
	values.Add(a64 + "b");
	values.Add(WString(L"\x00e9te"));
	for(const Value& x : values)
		for(const Value& y : values) {
			WString wx = x.GetWString(), wy = y.GetWString();
			int want = f.compare(wx.Begin(), wx.GetLength(), wy.Begin(), wy.GetLength(), f.language);
			EXPECT_EQ(CompareValuesFast(x, y, f), want) << x.ToString().Begin() << " / " << y.ToString().Begin();
		}
}

TEST(ValueAccess, ContainersThroughAValue) {
	Value v;
	v.At(5) = "last";
	EXPECT_EQ(v.GetType(), VALUEARRAY_V);
	EXPECT_EQ(v.GetCount(), 6);
	EXPECT_TRUE(v.GetItem(0).IsVoid());
	EXPECT_EQ(v[5], Value("last"));
	Value copy = v;
	copy.Add(7);
	EXPECT_EQ(v.GetCount(), 6);
	EXPECT_EQ(copy.GetCount(), 7);
	EXPECT_EQ(&v.GetItem(6), &StdErrorValue());
	EXPECT_EQ(&v.GetItem(-1), &StdErrorValue());
	EXPECT_EQ(&v.GetItem(INT_MAX), &StdErrorValue());
	Value n;
	n.Add(1);
	EXPECT_EQ(n.GetType(), VALUEARRAY_V);
	EXPECT_EQ(n.GetCount(), 1);
	// GetAdd turns an array into the map of its int keys, then appends or finds keys.
	n.GetAdd("k") = 2;
	EXPECT_EQ(n.GetType(), VALUEMAP_V);
	EXPECT_EQ(n.ToString(), "{ 0: 1, k: 2 }");
	EXPECT_EQ(n.GetAdd("k"), Value(2));
	EXPECT_TRUE(n.GetAdd(String("new")).IsVoid());
	EXPECT_EQ(n.GetCount(), 3);
	EXPECT_EQ(n.GetItem(1), Value(2));
	EXPECT_EQ(n.MapGet("k"), Value(2));
	EXPECT_EQ(n.MapGetText("k"), Value(2));
	EXPECT_EQ(n.MapGetText(nullptr).GetType(), ERROR_V);
	EXPECT_EQ(n.MapGet("missing").GetType(), ERROR_V);
	EXPECT_TRUE(n.MapGet("missing").IsNull());
	EXPECT_EQ(Value(5).MapGet("k").GetType(), ERROR_V);
	// At on a map: the value at i, keys growing with the values.
	n.At(4) = "x";
	EXPECT_EQ(n.GetCount(), 5);
	EXPECT_EQ(ValueMap::FromValue(n).GetKeys().GetCount(), 5);
	EXPECT_EQ(n.GetItems().GetCount(), 5);
	// Not containers.
	EXPECT_EQ(Value("text").GetCount(), 0);
	EXPECT_EQ(Value(5).GetItems().GetCount(), 0);
	EXPECT_EQ(Value(5).GetItem(0).GetType(), ERROR_V);
	EXPECT_EQ(TypeErrorText([] { Value(5).Add(1); }), "Invalid value conversion: int -> ValueArray");
	EXPECT_EQ(TypeErrorText([] { Value("t").At(0); }), "Invalid value conversion: String -> ValueArray");
	EXPECT_EQ(TypeErrorText([] { Value(5).GetAdd("k"); }), "Invalid value conversion: int -> ValueMap");
	// Null Values of any kind become containers.
	Value nullInt = INT_NULL;
	nullInt.GetAdd("a") = 1;
	EXPECT_EQ(nullInt.GetType(), VALUEMAP_V);
	Value emptyMap = ValueMap();
	emptyMap.Add(1);
	EXPECT_EQ(emptyMap.GetType(), VALUEARRAY_V);
	EXPECT_EQ(ValueMap().GetCount(), 0);
}

} // namespace
