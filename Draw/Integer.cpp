// Integer scaling and rounding.
#include <Draw/Draw.h>

#include <limits>
#include <math.h>

namespace Qel {

// Scales integers through 64-bit products, so that a * b cannot overflow before the division, and
// turns doubles into integers through one saturating template. The significant-digit functions
// take the decimal exponent from CeilLog10, divide by a power of ten, round and multiply back. The
// integer divisors must not be 0.
int IntMulDiv(int a, int b, int c)
{
	return (int)((int64)a * b / c);
}

int IntMulDivBelow(int a, int b, int c)
{
	int64 p = (int64)a * b, q = p / c;
	return (int)(q * c != p ? q - 1 : q);
}

int IntMulDivAbove(int a, int b, int c)
{
	int64 p = (int64)a * b, q = p / c;
	return (int)(q * c != p ? q + 1 : q);
}

int IntDivCeil(int a, int b)
{
	// Division truncates toward zero, so only a positive remainder needs the step: 7 / 3 gives 3,
	// -7 / 3 gives -2.
	return a / b + (a % b > 0);
}

int IntFloorToMultiple(int a, int b)
{
	// For a = -7 and b = 3 the quotient -2 steps down to -3, giving -9.
	return b * (a % b < 0 ? a / b - 1 : a / b);
}

int IntCeilToMultiple(int a, int b)
{
	return b * (a % b > 0 ? a / b + 1 : a / b);
}

namespace {

template <class T>
T Saturate(double x)
{
	constexpr double hi = (double)std::numeric_limits<T>::max(); // 2^31 - 1 or 2^63
	constexpr double lo = (double)std::numeric_limits<T>::min();
	// Tested before the cast, because converting an out-of-range double to an integer is
	// undefined.
	if(x >= hi)
		return std::numeric_limits<T>::max();
	if(x > lo) // false for NaN too
		return (T)x;
	return std::numeric_limits<T>::min();
}

} // namespace

int RoundToInt(double x)     { return Saturate<int>(floor(x + 0.5)); }
int FloorToInt(double x)     { return Saturate<int>(floor(x)); }
int CeilToInt(double x)      { return Saturate<int>(ceil(x)); }
int64 RoundToInt64(double x) { return Saturate<int64>(floor(x + 0.5)); }
int64 FloorToInt64(double x) { return Saturate<int64>(floor(x)); }
int64 CeilToInt64(double x)  { return Saturate<int64>(ceil(x)); }

double FloorModulo(double a, double b)
{
	// For -1 and 3 this gives -1 - 3 * -1 = 2.
	return b == 0 ? a : a - b * floor(a / b);
}

int CeilLog10(double x)
{
	if(IsNull(x) || x == 0)
		return INT_NULL;
	return CeilToInt(log10(fabs(x)));
}

namespace {

// x rounded at its digits-th significant digit by f (floor, ceil or round half up).
double ToDigits(double x, int digits, double (*f)(double))
{
	if(IsNull(x) || x == 0)
		return x;
	int k = CeilLog10(x);
	if(IsNull(k))
		return x;
	// 1234 to 2 digits: k is 4, e is 100, and 12.34 rounds to 12, giving 1200.
	double e = Pow10(k - digits);
	return f(x / e) * e;
}

double RoundHalfUp(double x) { return floor(x + 0.5); }

} // namespace

double RoundToDigits(double x, int digits) { return ToDigits(x, digits, RoundHalfUp); }
double FloorToDigits(double x, int digits) { return ToDigits(x, digits, floor); }
double CeilToDigits(double x, int digits)  { return ToDigits(x, digits, ceil); }

String FormatDoubleDigits(double x, int digits)
{
	if(IsNull(x))
		return String();
	int flags = digits < 0 ? FD_ZEROS : 0;
	digits = abs(digits);
	return fabs(x) >= 1e15 ? FormatDoubleExp(x, digits, flags) : FormatDoubleFix(x, digits, flags);
}

} // namespace Qel
