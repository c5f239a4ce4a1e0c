// Colours as Values: the inline kind's operations and the conversions both ways.
#include "DrawFixtures.h"
#include "Fixtures.h"

using namespace Qel;

TEST(ColorValue, InlineKind) {
	Value v = Color(1, 2, 3);
	EXPECT_EQ(v.GetType(), 39);
	EXPECT_FALSE(v.IsNull());
	EXPECT_TRUE(v.Is<Color>());
	EXPECT_EQ(v.To<Color>(), Color(1, 2, 3));
	EXPECT_EQ(v.ToString(), "Color(1, 2, 3)");
	EXPECT_EQ(Color(v), Color(1, 2, 3));
	Value n = Color();
	EXPECT_TRUE(n.IsNull());
	EXPECT_EQ(n.ToString(), "");
	EXPECT_TRUE(IsNull(Color(n)));
	EXPECT_TRUE(IsNull(Color(Value())));
	EXPECT_TRUE(IsNull(Color(Value(String())))); // a Null of another type
	// Nulls of other types convert to a Null colour, but a number that is not Null does not, even
	// though a colour is a number inside.
	EXPECT_THROW(Color(Value(5)), ValueTypeError);
	try {
		Color c(Value("red"));
	}
	catch(const ValueTypeError& e) {
		EXPECT_EQ((const String&)e, "Invalid value conversion: String -> Color");
		EXPECT_EQ(e.target, 39);
	}
	// The operations are found by type number and work on the bare payload, without a Value around
	// it.
	const ValueSmallOps *ops = ValueSmallOpsTable[39];
	ASSERT_NE(ops, nullptr);
	Value a = Color(9, 8, 7), b = Color(9, 8, 7), c = DefaultInk;
	EXPECT_TRUE(ops->IsEqual(a.GetPayload(), b.GetPayload()));
	EXPECT_FALSE(ops->IsEqual(a.GetPayload(), c.GetPayload()));
	// The int has the same bits as the colour, yet a different type is never equal here.
	EXPECT_FALSE(ops->IsPolyEqual(a.GetPayload(), Value(0x070809)));
	EXPECT_EQ(ops->GetHashValue(a.GetPayload()), 0x070809u);
	// Colours have no order: Compare gives 0 even for these two unequal ones, so 0 does not mean
	// equal.
	EXPECT_EQ(ops->Compare(a.GetPayload(), c.GetPayload()), 0);
	EXPECT_EQ(c.ToString(), "Color(254, 0)");
	StringStream out;
	ops->Serialize((void *)a.GetPayload(), out);
	EXPECT_EQ(QelTest::Hex(out.GetResult()), "09 08 07 00");
	// The fourth byte, 0x80, must survive loading, or special colours would turn into plain ones.
	StringStream in(String("\x01\x02\x03\x80", 4));
	in.SetLoading();
	// The payload is loaded in place, so the Value must already hold a colour.
	Value d = Color();
	ops->Serialize((void *)d.GetPayload(), in);
	EXPECT_EQ(d.To<Color>().GetRaw(), 0x80030201u);
}
