// Numeric helpers shared by calendar code, number formatting and number scanning.
#pragma once

namespace Qel {

// a / b rounded toward minus infinity (for b > 0).
inline int FloorDiv(int a, int b) { return a / b - (a % b < 0); }

// 10^n: exact table values for |n| <= 50 (negative n as 1 / 10^-n), else pow.
double Pow10(int n);

// x = m * 10^e with 1 <= |m| < 10; Null and 0 give e = INT_NULL and x itself.
double SplitDecimalExponent(double x, int& e);

} // namespace Qel
