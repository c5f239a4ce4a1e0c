// Tests of geometric Values and Uuid: Null rules, texts, binary forms, hashes, equality
// without order, the member forms, and Uuid's text forms and parsing.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

#include <math.h>

using namespace Qel;
using QelTest::Hex;

namespace {

// Runs the Value through its own Serialize, so the result starts with the type number and the
// payload follows. Raw gives the payload alone.
std::string Binary(Value v) {
	StringStream s;
	v.Serialize(s);
	return Hex(s.GetResult());
}

// Takes a copy because Serialize also loads into its object, so it needs one it may change; this
// lets the tests pass temporaries.
template <class T>
std::string Raw(T x) {
	StringStream s;
	x.Serialize(s);
	return Hex(s.GetResult());
}

} // namespace

TEST(GeomValue, NullByTheFirstCoordinate) {
	EXPECT_TRUE(Value(Point(INT_NULL, 5)).IsNull());
	// A Null second coordinate does not make the Point Null. It only prints as nothing, which
	// gives "[5, ]".
	EXPECT_FALSE(Value(Point(5, INT_NULL)).IsNull());
	EXPECT_EQ(Value(Point(5, INT_NULL)).ToString(), "[5, ]");
	EXPECT_TRUE(Value(Pointf(-1e308, 0)).IsNull());
	EXPECT_FALSE(Value(Pointf(-1e306, 0)).IsNull());
	EXPECT_TRUE(Value(Size64(INT64_NULL, 0)).IsNull());
	EXPECT_TRUE(Value(Rect(INT_NULL, 0, 0, 0)).IsNull());
	EXPECT_FALSE(Value(Rect(0, INT_NULL, 0, 0)).IsNull());
	EXPECT_TRUE(Value(Rectf(-1e308, 0, 0, 0)).IsNull());
}

TEST(GeomValue, Texts) {
	EXPECT_EQ(Value(Point(3, 4)).ToString(), "[3, 4]");
	EXPECT_EQ(Value(Size(10, 20)).ToString(), "(10, 20)");
	// The part in parentheses is the size computed from the corners: 11 - 1 = 10 and 22 - 2 = 20.
	EXPECT_EQ(Value(Rect(1, 2, 11, 22)).ToString(), "[1, 2] - [11, 22] : (10, 20)");
	EXPECT_EQ(RectfToText(Rectf()), "[0, 0] - [0, 0] : (0, 0)");
	EXPECT_EQ(PointfToText(Pointf(0.5, -1.25)), "[0.5, -1.25]");
	// The expected text is built with DoubleToString, so this checks the layout around the number
	// and not how 1e20 is written.
	EXPECT_EQ(SizefToText(Sizef(1e20, 2)), "(" + DoubleToString(1e20) + ", 2)");
	EXPECT_EQ(Point64ToText(Point64((int64)1 << 40, -1)), "[1099511627776, -1]");
	EXPECT_EQ(Size64ToText(Size64(INT64_NULL, 1)), "(, 1)");
	EXPECT_EQ(Rect64ToText(Rect64(0, 0, (int64)1 << 33, 1)), "[0, 0] - [8589934592, 1] : (8589934592, 1)");
	EXPECT_EQ(PointToText(Point(1, 2)), "[1, 2]");
	EXPECT_EQ(SizeToText(Size(1, 2)), "(1, 2)");
	EXPECT_EQ(RectToText(Rect(0, 0, 1, 1)), "[0, 0] - [1, 1] : (1, 1)");
}

TEST(GeomValue, BinaryForms) {
	EXPECT_EQ(Raw(Size(1, 2)), "01 00 00 00 02 00 00 00");
	EXPECT_EQ(Raw(Rect(1, -1, 2, 3)), "01 00 00 00 FF FF FF FF 02 00 00 00 03 00 00 00");
	EXPECT_EQ(Raw(Point64(1, -2)), "01 00 00 00 00 00 00 00 FE FF FF FF FF FF FF FF");
	EXPECT_EQ(Raw(Pointf(1, -2)), "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 C0");
	EXPECT_EQ(Binary(Point(3, 4)), "4A 03 00 00 00 04 00 00 00"); // type 73 + 1, then the payload
	// The same rule as for Point: 15 hex is 21, which is type 20 + 1, then two doubles with the
	// low byte first.
	EXPECT_EQ(Binary(Complex(1, -2)), "15 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 C0");
	for(Value v : {Value(Size(1, 2)), Value(Sizef(0.5, 2)), Value(Point(-3, 4)), Value(Pointf(1, 2)),
	               Value(Rect(1, 2, 3, 4)), Value(Rectf(1, 2, 3, 4.5)), Value(Size64(1, 2)),
	               Value(Point64(1, (int64)1 << 62)), Value(Rect64(1, 2, 3, 4))}) {
		Value back;
		ASSERT_TRUE(LoadValueFromString(back, StoreValueAsString(v))) << v.ToString().Begin();
		// The type is compared separately because Values of different number types can be equal,
		// as 1 and 1.0 are.
		EXPECT_EQ(back.GetType(), v.GetType());
		EXPECT_EQ(back, v);
	}
	// A Size needs 8 bytes and gets 6: a whole first coordinate and half of the second. The length
	// is given explicitly because the bytes contain zeros.
	StringStream cut(String("\x01\x00\x00\x00\x02\x00", 6));
	cut.LoadThrowing();
	Size s;
	EXPECT_THROW(s.Serialize(cut), LoadingError);
}

TEST(GeomValue, HashesEqualityAndNoOrder) {
	// The products wrap at 32 bits, and * binds tighter than ^, so 3 * K ^ 4 means (3 * K) ^ 4.
	const dword K = 0xACF34CE7;
	EXPECT_EQ(Value(Point(3, 4)).GetHashValue(), 3 * K ^ 4);
	EXPECT_EQ(Value(Rect(1, 2, 3, 4)).GetHashValue(), ((1 * K ^ 2) * K ^ 3) * K ^ 4);
	int64 a = ((int64)5 << 32) | 7;
	EXPECT_EQ(Value(Point64(a, 1)).GetHashValue(), (7 * K ^ 5) * K ^ (1 * K ^ 0)); // low * K ^ high per coordinate
	double one = 1;
	dword w[2];
	memcpy(w, &one, 8);
	EXPECT_EQ(Value(Sizef(1, 1)).GetHashValue(), CombineHash(w[0], w[1]) * K ^ CombineHash(w[0], w[1]));
	// Compare gives 0 for Points that differ, so a 0 here must not be read as equality; use == for
	// that.
	EXPECT_EQ(Value(Point(1, 2)).Compare(Value(Point(3, 4))), 0);
	EXPECT_EQ(Value(Rectf(9, 9, 9, 9)).Compare(Value(Rectf(1, 1, 1, 1))), 0);
	EXPECT_NE(Value(Point(1, 2)), Value(Size(1, 2)));
	// Coordinates are compared as numbers, not as bytes: the two zeros differ in their sign bit
	// yet are equal, and NAN is unequal even to itself.
	EXPECT_EQ(Value(Pointf(0.0, 1)), Value(Pointf(-0.0, 1)));
	EXPECT_NE(Value(Pointf(NAN, 1)), Value(Pointf(NAN, 1)));
	EXPECT_EQ(Value(Point(1, 2)).To<Point>(), Point(1, 2));
	EXPECT_EQ(Value(Rect64(1, 2, 3, 4)).To<Rect64>(), Rect64(1, 2, 3, 4));
	// Two ints of the same layout are not enough: To does not turn a Point into a Size.
	EXPECT_THROW(Value(Point(1, 2)).To<Size>(), ValueTypeError);
	EXPECT_EQ(FindValueTypeName(POINT_V), "Point");
	EXPECT_EQ(FindValueTypeNo("Rect64"), RECT64_V);
}

TEST(GeomValue, MemberForms) {
	XmlTreeNode doc;
	XmlMapper m(doc.Add("c"), false);
	Complex c(1.5, -2);
	ValueRepXmlize(c, m);
	EXPECT_EQ(XmlTreeToString(doc, 0), "<c real=\"1.5\" imag=\"-2\"/>");
	// An absent member leaves its coordinate; an absent attribute gives the Null.
	Value json = ParseJson("{\"left\":1,\"top\":2,\"right\":3}");
	JsonMapper load(json);
	Rect r(9, 9, 9, 9);
	ValueRepJsonize(r, load);
	EXPECT_EQ(r, Rect(1, 2, 3, 9));
	XmlTreeNode x = ParseXmlTree("<r left=\"1\" top=\"x\"/>");
	XmlMapper xl(x[0], true);
	ValueRepXmlize(r, xl);
	// Loading from XML replaces all four coordinates of the previous (1, 2, 3, 9): "x" is not a
	// number, and right and bottom are absent, so three become Null.
	EXPECT_EQ(r, Rect(1, INT_NULL, INT_NULL, INT_NULL));
	Value wrong = ParseJson("{\"x\":\"a\"}");
	JsonMapper bad(wrong);
	Point p;
	EXPECT_THROW(ValueRepJsonize(p, bad), JsonizeError);
}

TEST(Uuid, TextFormsAndParsing) {
	Uuid u;
	u.a = 0x01234567;
	u.b = 0x89ABCDEF;
	u.c = 0xFEDCBA98;
	u.d = 0x76543210;
	EXPECT_EQ(u.ToString(), "0123456789ABCDEFFEDCBA9876543210");
	// The dashes do not follow the four words: b is split into 89AB-CDEF, and c gives FEDC and the
	// start of the last group.
	EXPECT_EQ(u.ToStringWithDashes(), "01234567-89AB-CDEF-FEDC-BA9876543210");
	EXPECT_EQ(u.DebugString(), "UUID: 0123456789ABCDEFFEDCBA9876543210");
	// Parse collects 32 hex digits of either case, passes over braces, dashes and spaces, and
	// ignores what follows, be it "zz" or a 33rd digit.
	for(const char *t : {"0123456789ABCDEFFEDCBA9876543210", "01234567-89ab-cdef-fedc-ba9876543210",
	                     "{01234567-89AB-CDEF-FEDC-BA9876543210}", " 0123 4567 89AB CDEF FEDC BA98 7654 3210 zz",
	                     "0123456789ABCDEFFEDCBA98765432109"})
		EXPECT_EQ(Uuid::Parse(t), u) << t;
	// With 31 digits, one too few, the result is the Null Uuid and not a partly filled one.
	EXPECT_TRUE(Uuid::Parse("0123456789ABCDEFFEDCBA987654321").IsNullInstance());
	EXPECT_TRUE(Uuid::Parse(nullptr).IsNullInstance());
	// After a leading 01 byte come the words a to d, each with its low byte first, so 01234567 is
	// stored as 67 45 23 01 and the bytes do not read like the text.
	EXPECT_EQ(Raw(u), "01 67 45 23 01 EF CD AB 89 98 BA DC FE 10 32 54 76");
	StringStream in(QelTest::Bytes("01 67 45 23 01 EF CD AB 89 98 BA DC FE 10 32 54 76"));
	in.SetLoading();
	Uuid back;
	back.Serialize(in);
	EXPECT_EQ(back, u);
}

TEST(Uuid, AsAValue) {
	Uuid u = Uuid::Parse("0123456789ABCDEFFEDCBA9876543210");
	Value v = u;
	EXPECT_EQ(v.GetType(), UUID_V);
	EXPECT_EQ(v.ToString(), u.ToString());
	const dword K = 0xACF34CE7;
	EXPECT_EQ(v.GetHashValue(), (u.a * K ^ u.b) * K ^ (u.c * K ^ u.d));
	EXPECT_TRUE(Value(Uuid()).IsNull());
	Uuid other = u;
	other.d++;
	EXPECT_NE(v, Value(other));
	// As with the geometric types, unequal Uuids still compare as 0.
	EXPECT_EQ(v.Compare(Value(other)), 0);
	EXPECT_EQ(Binary(v), "33 01 67 45 23 01 EF CD AB 89 98 BA DC FE 10 32 54 76");
	Value back;
	ASSERT_TRUE(LoadValueFromString(back, StoreValueAsString(v)));
	EXPECT_EQ(back, v);
	// The generator gives the Uuid as a String of 32 digits, not as a UUID_V Value, so it has to
	// be parsed to get a Uuid back.
	Value gen = UuidValueGen().Get();
	EXPECT_EQ(gen.GetType(), STRING_V);
	EXPECT_EQ(gen.GetString().GetLength(), 32);
	EXPECT_FALSE(Uuid::Parse(gen.GetString()).IsNullInstance());
	EXPECT_NE(UuidValueGen().Get(), gen);
	// The JSON value must be text: a number is a conversion error.
	Value number = 5;
	JsonMapper m(number);
	EXPECT_THROW(u.Jsonize(m), ValueTypeError);
}
