// The digits of doubles and their fixed and exponent forms. The digits are exact: the
// double's binary value times a power of ten comes from a 128-bit power of five, and only
// when that product lies next to a halfway point is the rounding decided in big integers.
#include <Core/Core.h>
#include "Decimal.h"

#include <math.h>

namespace Qel {

namespace {

const uint64 pow10u[20] = {
	1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL,
	1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
	100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
	1000000000000000000ULL, 10000000000000000000ULL,
};

// 64 bits of the 192-bit p from bit `at` up.
uint64 Window(const uint64 p[3], int at) {
	int i = at >> 6, b = at & 63;
	uint64 lo = i < 3 ? p[i] : 0, hi = i + 1 < 3 ? p[i + 1] : 0;
	return b ? lo >> b | hi << (64 - b) : lo;
}

// a * 10^k for a finite a > 0 = m * 2^e2: its integer part in whole (UINT64_MAX when that
// does not fit in 64 bits) and whether the rest is at least one half.
struct Scaled {
	uint64 whole;
	bool   up;
};

Scaled Scale(uint64 m, int e2, int k) {
	const uint64 *t = Pow5Table128[k + 342];
	uint64 p[3];
	Multiply64x128(m, t, p);
	// 5^k = t * 2^(log2(5^k) - 127), so a * 10^k = p * 2^(log2(5^k) - 127 + e2 + k).
	int log2Pow5 = (int)(((int64)k * 217706) >> 16) - k;
	int shift = 127 - log2Pow5 - e2 - k;
	if(shift < 128)
		return {~0ULL, false};
	if(shift >= 192 + 64)
		return {0, false};
	Scaled r;
	r.whole = shift >= 192 ? 0 : Window(p, shift);
	uint64 top = Window(p, shift - 64); // the 64 bits below the units; bit 63 is the half
	r.up = top >> 63;
	// The table entry is exact for 0 <= k <= 55; elsewhere the product is within m units of
	// its last bit, which matters only right next to the halfway point.
	bool exact = k >= 0 && k <= 55;
	if(!exact && (top == 0x8000000000000000ULL || top == 0x7FFFFFFFFFFFFFFFULL))
		r.up = r.whole != ~0ULL && CompareScaled(m, e2, k, 2 * r.whole + 1, -1) >= 0;
	return r;
}

void Decompose(double a, uint64& m, int& e2) {
	uint64 bits;
	memcpy(&bits, &a, 8);
	int field = (int)(bits >> 52 & 0x7FF);
	m = bits & ((1ULL << 52) - 1);
	if(field) {
		m |= 1ULL << 52;
		e2 = field - 1075;
	}
	else
		e2 = -1074;
	int lz = __builtin_clzll(m);
	m <<= lz;
	e2 -= lz;
}

// round(a * 10^k), half up, for a finite a > 0.
uint64 RoundScaled(double a, int k) {
	uint64 m;
	int e2;
	Decompose(a, m, e2);
	Scaled s = Scale(m, e2, k);
	return s.whole + s.up;
}

} // namespace

String DoubleDigits(double x, int count, int flags, int& exponent) {
	exponent = INT_MIN;
	if(IsNull(x))
		return String();
	double a = fabs(x);
	if(a == 0 || !isfinite(a))
		return "0";
	uint64 m;
	int e2;
	Decompose(a, m, e2);
	int e = (int)floor(log10(a));
	int n = 0;
	Scaled s = {};
	for(int pass = 0; pass < 4; pass++) {
		n = flags & FD_DIGITS ? count : count + e + 1;
		n = n < 1 ? 1 : n > 15 ? 15 : n;
		s = Scale(m, e2, n - 1 - e);
		if(s.whole >= pow10u[n])
			e++;
		else if(s.whole < pow10u[n - 1])
			e--;
		else
			break;
	}
	uint64 v = s.whole + s.up;
	if(v == pow10u[n]) { // all nines rounded up
		v = pow10u[n - 1];
		e++;
		if(!(flags & FD_DIGITS) && n < 15) { // the decimals stay: one digit more
			v *= 10;
			n++;
		}
	}
	char h[20];
	for(int i = n - 1; i >= 0; i--) {
		h[i] = (char)('0' + v % 10);
		v /= 10;
	}
	int len = n;
	if(!(flags & FD_ZEROS)) {
		while(len > 0 && h[len - 1] == '0')
			len--;
		if(len == 0)
			return "0";
	}
	exponent = e;
	return String(h, len);
}

String FormatDoubleExp(double x, int digits, int flags, int exponentWidth) {
	if(IsNull(x))
		return String();
	if(!isfinite(x))
		return "?";
	int e;
	String ds = DoubleDigits(x, digits, flags | FD_DIGITS, e);
	if(e == INT_MIN)
		e = 0;
	String r;
	if(x < 0)
		r.Cat('-');
	else if(flags & FD_SIGN)
		r.Cat('+');
	r.Cat(ds[0]);
	if(ds.GetLength() > 1) {
		r.Cat(flags & FD_COMMA ? ',' : '.');
		r.Cat(ds.Begin() + 1, ds.GetLength() - 1);
	}
	r.Cat(flags & FD_CAP_E ? 'E' : 'e');
	r.Cat(FormatIntegerBase(e, 10, exponentWidth, '0', flags & FD_SIGN_EXP ? 1 : 0));
	return r;
}

String FormatDoubleFix(double x, int digits, int flags) {
	if(IsNull(x))
		return String();
	if(!isfinite(x))
		return "?";
	int e;
	String ds = DoubleDigits(x, digits, flags, e);
	int d = flags & FD_DIGITS ? digits - (e == INT_MIN ? -1 : e) - 1 : digits;
	if(d < 0)
		d = 0;
	char point = flags & FD_COMMA ? ',' : '.';
	String r;
	if(flags & FD_SIGN)
		r.Cat(x < 0 ? '-' : '+');
	else if(x < 0 && e != INT_MIN)
		r.Cat('-');
	auto zeros = [&](int n) {
		for(int i = 0; i < n; i++)
			r.Cat('0');
	};
	if(e == INT_MIN || e < -d) {
		// A first digit just below the last decimal still rounds that decimal up from one
		// half on (0.006 with two decimals is 0.01, not 0).
		if(e == -d - 1 && d > 0 && RoundScaled(fabs(x), d) == 1) {
			r.Cat('0');
			r.Cat(point);
			zeros(d - 1);
			r.Cat('1');
			return r;
		}
		r.Cat('0');
		if(flags & FD_ZEROS && d > 0) {
			r.Cat(point);
			zeros(d);
		}
		return r;
	}
	if(e < 0) {
		r.Cat('0');
		r.Cat(point);
		int lead = -e - 1;
		zeros(lead);
		int take = std::min(ds.GetLength(), d - lead);
		r.Cat(ds.Begin(), take);
		if(flags & FD_ZEROS)
			zeros(d - lead - take);
		return r;
	}
	int whole = e + 1;
	if(ds.GetLength() >= whole)
		r.Cat(ds.Begin(), whole);
	else {
		r.Cat(ds);
		zeros(whole - ds.GetLength());
	}
	int rest = std::max(ds.GetLength() - whole, 0);
	if(d > 0 && (flags & FD_ZEROS || rest > 0)) {
		r.Cat(point);
		int take = std::min(rest, d);
		r.Cat(ds.Begin() + whole, take);
		if(flags & FD_ZEROS)
			zeros(d - take);
	}
	return r;
}

String FormatDouble(double x, int digits, int flags, int exponentWidth) {
	if(IsNull(x))
		return String();
	bool exp;
	if(flags & FD_FIX)
		exp = flags & FD_EXP;
	else {
		double a = fabs(x);
		exp = a != 0 && (a >= 1e15 || a <= 1e-15);
		if(flags & FD_DIGITS) {
			double p = Pow10(2 * digits);
			exp = exp || (a != 0 && (a >= p || a * p <= 1)) || isnan(a);
		}
	}
	return exp ? FormatDoubleExp(x, digits, flags, exponentWidth) : FormatDoubleFix(x, digits, flags);
}

String DoubleToString(double x) {
	if(!isfinite(x))
		return "?";
	if(IsNull(x))
		return String();
	return FormatDouble(x, 17, FD_DIGITS, 0);
}

} // namespace Qel
