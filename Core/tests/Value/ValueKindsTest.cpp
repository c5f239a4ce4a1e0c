// Tests of the standard kinds across kinds: equality, order and hashes of the inline kinds,
// texts, errors and Complex; the hash formulas; the type registry.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <math.h>

using namespace Qel;

namespace {

// Checks Values of different kinds against each other through ==, Compare, GetHashValue and the
// type registry. Equality and hashing are tied together: non-Null Values that compare equal must
// hash equal, Complex excepted, so a change to one formula usually forces a change to another. The
// pair tests run over tables and trace the row index, so a failure names its row. K is the
// multiplier in the integer, String and Complex hash formulas. The registry test adds an entry and
// does not take it back.
const dword K = 0xACF34CE7;

TEST(ValueKinds, EqualityAcrossKinds) {
	Value wabc = WString(L"abc");
	struct { Value a, b; bool equal; } cases[] = {
		{Value(), Value(String()), true},      // every Null equals every other Null
		{Value(), Value(INT_NULL), true},
		{Value(), ErrorValue("x"), true},
		{Value(-1e308), Value(INT64_NULL), true},
		{Value(Date()), Value(), true},
		{Value(1), Value(1.0), true},
		{Value(1), Value((int64)1), true},
		{Value(1), Value(true), true},
		{Value(0), Value(false), true},
		{Value(true), Value(1.0), true},
		{Value(true), Value((int64)1), true},
		{Value((int64)1 << 40), Value(1099511627776.0), true},
		{Value(3), Value(3.5), false},
		{Value(1), Value("1"), false},
		{Value(false), Value(), false},         // a bool is never Null
		{Value(2), Value(true), false},
		{Value(NAN), Value(NAN), false},
		{Value(0.0), Value(-0.0), true},
		{Value("abc"), wabc, true},
		{Value("abc"), Value(WString(L"abd")), false},
		{Value("abcdefghijklmn"), Value("abcdefghijklmn"), true},
		{Value(String(std::string(30, 'x').c_str())), Value(String(std::string(30, 'x').c_str())), true},
		{Value(Date(2024, 3, 5)), Value(Time(2024, 3, 5, 0, 0, 0)), true},
		{Value(Date(2024, 3, 5)), Value(Time(2024, 3, 5, 0, 0, 1)), false},
		{ErrorValue("a"), ErrorValue("b"), false}, // one kind: by their texts
		{ErrorValue("a"), ErrorValue("a"), true},
		{Value(Complex(1, 0)), Value(1), true},
		{Value(Complex(1, 0)), Value(true), true},
		{Value(Complex(1, 2)), Value(1), false},
		{Value(Complex(1, 2)), Value(Complex(1, 2)), true},
		{Value(Complex(1, 2)), Value(Complex(2, 1)), false},
	};
	int i = 0;
	for(auto& c : cases) {
		SCOPED_TRACE(i++);
		EXPECT_EQ(c.a == c.b, c.equal);
		// Asked both ways round, because the two operands may be of different kinds and either one
		// can be on the left.
		EXPECT_EQ(c.b == c.a, c.equal);
		// Equal Values hash equal; Complex numbers keep a hash of their own.
		if(c.equal && !c.a.IsNull() && c.a.GetType() != COMPLEX_V) {
			// Complex(1, 0) equals 1 but hashes by its own formula, so such rows are skipped.
			// Testing only c.a is enough because the table keeps its Complex on the left.
			EXPECT_EQ(c.a.GetHashValue(), c.b.GetHashValue());
		}
	}
}

TEST(ValueKinds, OrderAcrossKinds) {
	struct { Value a, b; int order; } cases[] = {
		{Value(2), Value(2.5), -1},
		{Value(3), Value(3.5), -1},
		{Value(2.5), Value(2), 1},
		{Value(2), Value((int64)2), 0},
		{Value((int64)-5), Value(-4.5), -1},
		{Value(true), Value(0), 1},
		{Value(false), Value(0.5), -1},
		{Value("x"), Value(1), 0},             // kinds that do not know each other
		{Value(1), Value("x"), 0},
		{Value(), Value(1), -1},               // a Null before any non-Null
		{Value(1), Value(INT_NULL), 1},
		{Value(), ErrorValue("e"), 0},
		{Value(INT_NULL), Value(-1e308), 0},
		{Value("abc"), Value(WString(L"abc")), 0},
		{Value("abc"), Value(WString(L"abd")), 1}, // texts of two kinds: 1 when different
		{Value(WString(L"abd")), Value("abc"), 1},
		{Value(Date(2024, 3, 5)), Value(Time(2024, 3, 5, 0, 0, 0)), 0},
		{Value(Date(2024, 3, 5)), Value(Time(2024, 3, 5, 9, 0, 0)), 1},
		// The Time sees the same day (0), so the Date's answer decides, negated.
		{Value(Time(2024, 3, 5, 9, 0, 0)), Value(Date(2024, 3, 5)), -1},
		{Value(Time(2024, 3, 5, 9, 0, 0)), Value(Date(2024, 3, 4)), 1},
		{Value(Date(2024, 3, 4)), Value(Date(2024, 3, 5)), -1},
		{Value(Date()), Value(Date(1, 1, 1)), -1},
		{Value(INT64_NULL), Value((int64)-1), -1},
		{Value("ab"), Value("abc"), -1},
		{Value("b"), Value("abc"), 1},
		{Value(String("a\0b", 3)), Value("a"), 1},
		{Value(NAN), Value(1.0), 0},
		{Value(Complex(1, 2)), Value(Complex(3, 4)), 0}, // no order
	};
	int i = 0;
	for(auto& c : cases) {
		SCOPED_TRACE(i++);
		int r = c.a.Compare(c.b);
		// Only the sign of the result is compared, so Compare may return any negative or positive
		// number.
		EXPECT_EQ(r < 0 ? -1 : r > 0, c.order);
	}
}

TEST(ValueKinds, HashesFollowTheirFormulas) {
	// The low 32 bits times K, then xor with the high 32 bits. For 5 the high word is 0 and the
	// hash is 5 * K; for -5 the high word is 0xFFFFFFFF and flips every bit of the product.
	auto hash64 = [](int64 v) { return (dword)v * K ^ (dword)(v >> 32); };
	EXPECT_EQ(Value(5).GetHashValue(), hash64(5));
	EXPECT_EQ(Value(-5).GetHashValue(), hash64(-5));
	// The low word is zero here, so the hash is just the high word: -5 << 3 = -40, or 0xFFFFFFD8.
	EXPECT_EQ(Value((int64)-5 << 35).GetHashValue(), hash64((int64)-5 << 35));
	// true hashes as the integer 1, which gives 1 * K ^ 0.
	EXPECT_EQ(Value(true).GetHashValue(), K);
	// A whole double must hash like the equal integer, or -3.0 and -3 would be equal with
	// different hashes.
	EXPECT_EQ(Value(-3.0).GetHashValue(), hash64(-3));
	double d = 0.1;
	dword w[2];
	memcpy(w, &d, 8);
	// 0.1 equals no integer, so its two raw words are mixed instead, in the same way as
	// CombineHash.
	EXPECT_EQ(Value(d).GetHashValue(), ((w[0] ^ 0xE92A576E) * 31) ^ w[1]);
	// The shift by 14 stands for the steps * 16, * 32 and * 32 of the Time formula with hour,
	// minute and second 0. That makes a Date hash like its midnight Time, which it equals.
	EXPECT_EQ(Value(Date(2024, 3, 5)).GetHashValue(), ((3u + 2024u * 8) * 32 + 5) << 14);
	// A negative year enters as its unsigned 16-bit pattern, so -1 counts as 0xFFFF.
	EXPECT_EQ(Value(Date(-1, 3, 5)).GetHashValue(), ((3u + 0xFFFFu * 8) * 32 + 5) << 14);
	EXPECT_EQ(Value(Time(2024, 3, 5, 6, 7, 8)).GetHashValue(),
	          (((((3u + 2024u * 8) * 32 + 5) * 16 + 6) * 32 + 7) * 32 + 8));
	EXPECT_EQ(Value(Date(2024, 3, 5)).GetHashValue(), Value(Time(2024, 3, 5)).GetHashValue());
	// A small String hashes its four words.
	Value s("abc");
	dword sw[4];
	memcpy(sw, &s, 16);
	EXPECT_EQ(s.GetHashValue(), ((sw[0] * K ^ sw[1]) * K ^ sw[2]) * K ^ sw[3]);
	EXPECT_EQ(Value("abcdefghijklmn").GetHashValue(), String("abcdefghijklmn").GetHashValue());
	// Null Values of different kinds compare equal, so they need one common hash, 0.
	for(const Value& null : {Value(), Value(INT_NULL), Value(-1e308), ErrorValue("e"), Value(String())})
		EXPECT_EQ(null.GetHashValue(), 0u);
	EXPECT_EQ(CombineHash(1, 2), ((1u ^ 0xE92A576E) * 31) ^ 2u);
	Complex c(1.5, -2);
	dword r[2], m[2];
	memcpy(r, &c.re, 8);
	memcpy(m, &c.im, 8);
	// The product binds before the xor, so only the real part's hash is multiplied by K and the
	// two parts are not interchangeable.
	EXPECT_EQ(Value(c).GetHashValue(), CombineHash(m[0], m[1]) ^ CombineHash(r[0], r[1]) * K);
}

TEST(ValueKinds, HeapKindsTheirNullsAndTexts) {
	Value c = Complex(1.5, -2);
	EXPECT_EQ(c.GetType(), COMPLEX_V);
	EXPECT_EQ(c.ToString(), "(1.5,-2)");
	EXPECT_TRUE(c.Is<Complex>());
	EXPECT_EQ(c.To<Complex>().im, -2);
	// One Null part is enough to make the whole number Null.
	EXPECT_TRUE(Value(Complex(-1e308, 0)).IsNull());
	EXPECT_TRUE(Value(Complex(0, -1e308)).IsNull());
	EXPECT_FALSE(Value(Complex(0, 0)).IsNull());
	Value e = ErrorValue("bad");
	// The error is Null and the text is not, so they differ although both carry "bad".
	EXPECT_FALSE(e == Value("bad"));
	EXPECT_EQ(e.GetInt(), INT_NULL);
	EXPECT_EQ(StdErrorValue().GetType(), ERROR_V);
	EXPECT_EQ(StdErrorValue().GetRepString(), "");
	// Each call returns the same object, which lets callers recognise a failed lookup by its
	// address.
	EXPECT_EQ(&StdErrorValue(), &StdErrorValue());
}

TEST(ValueKinds, Registry) {
	EXPECT_EQ(FindValueTypeNo("Date"), 4);
	EXPECT_EQ(FindValueTypeNo("void"), 0);
	EXPECT_EQ(FindValueTypeNo("ValueMap"), 12);
	// An unknown name gives INT_NULL, while an unknown number gives an empty name.
	EXPECT_EQ(FindValueTypeNo("no such type"), INT_NULL);
	EXPECT_EQ(FindValueTypeName(7), "");
	EXPECT_EQ(FindValueTypeName(11), "bool");
	EXPECT_EQ(FindValueTypeName(20), "Complex");
	// The first factory of a number stays in force; the name is still appended.
	ValueFactory first = FindValueFactory(VALUEARRAY_V);
	ASSERT_TRUE(first);
	// This stays registered after the test ends. From here on two names lead to VALUEARRAY_V, but
	// the number still leads back to the first name and factory.
	RegisterValueType(VALUEARRAY_V, [] { return (Value::Void *)new RawValueRep<int>(7); }, "OtherArray");
	EXPECT_EQ(FindValueFactory(VALUEARRAY_V), first);
	EXPECT_EQ(FindValueTypeName(VALUEARRAY_V), "ValueArray");
	EXPECT_EQ(FindValueTypeNo("OtherArray"), VALUEARRAY_V);
	EXPECT_FALSE(FindValueFactory(ERROR_V)); // a stored error never loads as one
	EXPECT_FALSE(FindValueFactory(INT_V));
}

} // namespace
