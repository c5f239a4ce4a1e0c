// Powers of ten and the decimal exponent of a double.
#include <Core/Core.h>

#include <math.h>

namespace Qel {

// Splits doubles into a mantissa and a decimal exponent, scaling by a table of powers of ten or by
// pow outside its reach.
static const double pow10Table[51] = {
	1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12,
	1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
	1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38,
	1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50,
};

double Pow10(int n) {
	if(n >= 0 && n <= 50)
		return pow10Table[n];
	if(n < 0 && n >= -50)
		return 1 / pow10Table[-n];
	return pow(10.0, n);
}

double SplitDecimalExponent(double x, int& e) {
	if(IsNull(x) || x == 0) {
		e = INT_NULL;
		return x;
	}
	double a = fabs(x);
	double l = log10(a);
	e = l >= 2147483647.0 ? 308 : (int)floor(l);
	double m;
	if(e < -307 || e > 307) {
		e = e < -307 ? -308 : 308;
		m = a / pow(10.0, e);
	}
	else
		m = a / Pow10(e);
	// log10 may round across a power of ten, leaving e one off: 1000 taken with e = 2 gives m =
	// 10, which becomes 1 with e = 3.
	if(m >= 10) {
		m /= 10;
		e++;
	}
	else if(m < 1) {
		m *= 10;
		e--;
	}
	return x < 0 ? -m : m;
}

} // namespace Qel
