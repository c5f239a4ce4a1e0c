// Integer scaling and rounding at the edges the callers rely on.
#include "DrawFixtures.h"

#include <math.h>

using namespace Qel;

// Pins the results of the integer and floating-point helpers where rounding, sign, range or null
// matter. The product in a scaling is formed in 64 bits, and the plain form truncates toward zero.
// When there is a remainder, the other two forms give one less and one more than that: 7 / 2 gives
// 3, 2 and 4, and -7 / 2 gives -3, -4 and -2.
TEST(Integer, MulDivRoundsAsAsked) {
	struct Case { int a, b, c, plain, below, above; };
	for(Case k : std::initializer_list<Case>{
	        {1 << 20, 1 << 20, 1 << 10, 1073741824, 1073741824, 1073741824}, // 64-bit product
	        {7, 1, 2, 3, 2, 4},
	        {6, 1, 2, 3, 3, 3},
	        {-7, 1, 2, -3, -4, -2},
	        {7, -1, 2, -3, -4, -2},
	        {2000000000, 3, 4, 1500000000, 1500000000, 1500000000},
	    }) {
		SCOPED_TRACE(testing::Message() << k.a << " * " << k.b << " / " << k.c);
		EXPECT_EQ(IntMulDiv(k.a, k.b, k.c), k.plain);
		EXPECT_EQ(IntMulDivBelow(k.a, k.b, k.c), k.below);
		EXPECT_EQ(IntMulDivAbove(k.a, k.b, k.c), k.above);
	}
}

TEST(Integer, DivisionToMultiples) {
	EXPECT_EQ(IntDivCeil(7, 2), 4);
	EXPECT_EQ(IntDivCeil(-7, 2), -3);
	EXPECT_EQ(IntDivCeil(6, 2), 3);
	EXPECT_EQ(IntFloorToMultiple(7, 4), 4);
	// Negative values go down to the multiple below, where C++ division would truncate -7 / 4 to
	// -1 and give -4.
	EXPECT_EQ(IntFloorToMultiple(-7, 4), -8);
	EXPECT_EQ(IntFloorToMultiple(-8, 4), -8);
	EXPECT_EQ(IntCeilToMultiple(7, 4), 8);
	EXPECT_EQ(IntCeilToMultiple(-7, 4), -4);
	EXPECT_EQ(IntCeilToMultiple(8, 4), 8);
}

TEST(Integer, ConversionsSaturate) {
	EXPECT_EQ(RoundToInt(2.5), 3);
	// Halves round upward, not away from zero, so -2.5 becomes -2.
	EXPECT_EQ(RoundToInt(-2.5), -2);
	EXPECT_EQ(RoundToInt(1e10), INT_MAX);
	EXPECT_EQ(RoundToInt(-1e10), INT_MIN);
	EXPECT_EQ(RoundToInt(2147483646.6), INT_MAX);
	EXPECT_EQ(FloorToInt(-0.5), -1);
	EXPECT_EQ(CeilToInt(-0.5), 0);
	EXPECT_EQ(CeilToInt(0.0000001), 1);
	EXPECT_EQ(FloorToInt(NAN), INT_MIN);
	EXPECT_EQ(RoundToInt64(1e30), INT64_MAX);
	EXPECT_EQ(RoundToInt64(-1e30), INT64_MIN);
	EXPECT_EQ(FloorToInt64(-3e12 - 0.5), (int64)-3000000000001);
	EXPECT_EQ(CeilToInt64(3e12 + 0.5), (int64)3000000000001);
}

TEST(Integer, DoubleHelpers) {
	EXPECT_DOUBLE_EQ(FloorModulo(7.5, 2), 1.5);
	// The result takes the divisor's sign: -7.5 is -4 * 2 + 0.5. A zero divisor hands the value
	// back.
	EXPECT_DOUBLE_EQ(FloorModulo(-7.5, 2), 0.5);
	EXPECT_DOUBLE_EQ(FloorModulo(3, 0), 3);
	EXPECT_EQ(CeilLog10(0), INT_NULL);
	EXPECT_EQ(CeilLog10(DOUBLE_NULL), INT_NULL);
	EXPECT_EQ(CeilLog10(1000), 3);
	EXPECT_EQ(CeilLog10(-1001), 4);
	// The logarithm of 0.05 is about -1.3, whose ceiling is -1.
	EXPECT_EQ(CeilLog10(0.05), -1);
	// The count is of significant digits, so two digits of 123.456 mean steps of 10.
	EXPECT_DOUBLE_EQ(RoundToDigits(123.456, 2), 120);
	EXPECT_DOUBLE_EQ(CeilToDigits(123.456, 2), 130);
	EXPECT_DOUBLE_EQ(FloorToDigits(129.9, 2), 120);
	EXPECT_DOUBLE_EQ(RoundToDigits(-123.456, 2), -120);
	EXPECT_DOUBLE_EQ(RoundToDigits(0.012345, 3), 0.0123);
	EXPECT_EQ(RoundToDigits(0, 3), 0);
	EXPECT_TRUE(IsNull(RoundToDigits(DOUBLE_NULL, 3)));
}

TEST(Integer, FormatDoubleDigits) {
	EXPECT_EQ(FormatDoubleDigits(DOUBLE_NULL, 3), "");
	EXPECT_EQ(FormatDoubleDigits(3.14159, 2), "3.14");
	EXPECT_EQ(FormatDoubleDigits(2.5, 3), "2.5");
	EXPECT_EQ(FormatDoubleDigits(2.5, -3), "2.500"); // trailing zeros kept
	// The half goes away from zero here, unlike in RoundToInt.
	EXPECT_EQ(FormatDoubleDigits(-1234.5, 0), "-1235");
	EXPECT_EQ(FormatDoubleDigits(1e15, 2), "1e15");
	// In exponent form the count covers all the digits of the mantissa, not just the decimals.
	EXPECT_EQ(FormatDoubleDigits(1.5e20, -3), "1.50e20");
	EXPECT_EQ(FormatDoubleDigits(1.5e20, 3), "1.5e20");
	EXPECT_EQ(FormatDoubleDigits(999999999999999.0, 0), "999999999999999");
}
