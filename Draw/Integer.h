// Integer scaling with exact rounding, saturating double-to-integer conversions and rounding
// to significant digits.
#pragma once

namespace Qel {

// Products in 64 bits, the quotient truncated toward zero and cut to 32 bits. The Below and
// Above forms move an inexact quotient by one down or up, whatever the signs.
int IntMulDiv(int a, int b, int c);
int IntMulDivBelow(int a, int b, int c);
int IntMulDivAbove(int a, int b, int c);

int IntDivCeil(int a, int b);          // a / b, plus 1 when a % b > 0
int IntFloorToMultiple(int a, int b);
int IntCeilToMultiple(int a, int b);

// Saturating: at or beyond the range gives its end (INT_MIN is also the int Null); NaN gives
// the smallest value.
int   RoundToInt(double x);            // floor(x + 0.5)
int   FloorToInt(double x);
int   CeilToInt(double x);
int64 RoundToInt64(double x);
int64 FloorToInt64(double x);
int64 CeilToInt64(double x);

double FloorModulo(double a, double b);  // a - b * floor(a / b); a when b is 0
int    CeilLog10(double x);              // ceil(log10(|x|)); the int Null for Null and 0
double RoundToDigits(double x, int digits);
double FloorToDigits(double x, int digits);
double CeilToDigits(double x, int digits);
// |digits| digits, trailing zeros kept when digits is negative; the exponent form from 1e15
// up, else the fixed form; "" for Null.
String FormatDoubleDigits(double x, int digits);

} // namespace Qel
