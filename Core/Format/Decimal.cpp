// The nearest double to a decimal number: exact double arithmetic for short numbers, a
// 128-bit product with a power of five when its error cannot change the rounding, and an exact
// comparison with the halfway points in big integers for the rest.
#include <Core/Core.h>
#include "Decimal.h"

namespace Qel {

namespace {

// The 128-bit product of two 64-bit numbers.
inline void Multiply64(uint64 a, uint64 b, uint64& high, uint64& low) {
	uint64 al = (dword)a, ah = a >> 32, bl = (dword)b, bh = b >> 32;
	uint64 ll = al * bl, lh = al * bh, hl = ah * bl, hh = ah * bh;
	uint64 middle = (ll >> 32) + (dword)lh + (dword)hl;
	low = (middle << 32) | (dword)ll;
	high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

inline double FromBits(uint64 bits) {
	double x;
	memcpy(&x, &bits, 8);
	return x;
}

inline uint64 ToBits(double x) {
	uint64 bits;
	memcpy(&bits, &x, 8);
	return bits;
}

const uint64 INFINITY_BITS = 0x7FF0000000000000ULL;

int LeadingZeros(uint64 x) { return __builtin_clzll(x); }

// w * 10^q for w != 0 and q in -342..308 from the 128-bit product of w and 5^q. The product
// is within two units of its last bit of the true value; sure is false when that could
// change the rounding, and the result is then only a close guess.
uint64 ProductToBits(uint64 w, int q, bool& sure) {
	int lz = LeadingZeros(w);
	w <<= lz;
	const uint64 *t = Pow5Table128[q + 342];
	uint64 high, low;
	Multiply64(w, t[0], high, low);
	// The product's top bit is bit 126 or 127; 10^q = 5^q * 2^q and the table holds 5^q
	// scaled by 2^(127 - floor(log2(5^q))).
	int log2Pow5 = (int)(((int64)q * 217706) >> 16) - q;
	int biased = log2Pow5 + q - lz + 63 + (int)(high >> 63) + 1023;
	int drop = 74 + (int)(high >> 63) + (biased < 1 ? 1 - biased : 0); // bits below the last
	if(drop >= 128) {
		sure = false;
		return biased < -60 ? 0 : 1;
	}
	int d = drop - 64; // 10..63
	uint64 half = 1ULL << (d - 1);
	// The low word of the table adds less than one unit to high: it matters only when the
	// bits of high below the result's last bit are next to the halfway point.
	uint64 restHigh = high & ((1ULL << d) - 1);
	if(restHigh == half || restHigh == half - 1) {
		uint64 high2, low2;
		Multiply64(w, t[1], high2, low2);
		low += high2;
		high += low < high2; // cannot carry out of the bits below the last: restHigh < mask
		restHigh = high & ((1ULL << d) - 1);
	}
	uint64 m = high >> d;
	// The exact product is only known when 5^q fits in 64 bits (then the table's low word and
	// the low product are 0); elsewhere the true rest lies within [rest - 1, rest + 2).
	bool exact = q >= 0 && q <= 27;
	bool nearHalf = (restHigh == half && low <= 1) || (restHigh == half - 1 && low >= ~0ULL - 1);
	sure = exact || !nearHalf;
	bool up = restHigh > half || (restHigh == half && (low > 0 || (m & 1)));
	m += up;
	uint64 field = biased > 0 ? (uint64)biased - 1 : 0; // the implicit bit of m adds one
	uint64 bits = (field << 52) + m;
	return bits >= INFINITY_BITS ? INFINITY_BITS : bits;
}

// An unsigned big integer in 32-bit words, least significant first.
struct BigInt {
	enum { WORDS = 160 };
	dword part[WORDS];
	int    count = 0;

	void Set(uint64 x) {
		count = 0;
		while(x) {
			part[count++] = (dword)x;
			x >>= 32;
		}
	}
	void MulAdd(dword factor, dword add) {
		uint64 carry = add;
		for(int i = 0; i < count; i++) {
			uint64 p = (uint64)part[i] * factor + carry;
			part[i] = (dword)p;
			carry = p >> 32;
		}
		if(carry) {
			ASSERT(count < WORDS);
			part[count++] = (dword)carry;
		}
	}
	void MulPow5(int64 n) {
		for(; n >= 13; n -= 13)
			MulAdd(1220703125, 0); // 5^13
		static const dword small[13] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625,
		                                 1953125, 9765625, 48828125, 244140625};
		if(n)
			MulAdd(small[n], 0);
	}
	void ShiftLeft(int64 bits) {
		if(count == 0 || bits == 0)
			return;
		int words = (int)(bits >> 5), b = (int)(bits & 31);
		ASSERT(count + words + 1 <= WORDS);
		if(b) {
			part[count] = 0;
			for(int i = count; i > 0; i--)
				part[i] = (part[i] << b) | (part[i - 1] >> (32 - b));
			part[0] <<= b;
			if(part[count])
				count++;
		}
		if(words) {
			memmove(part + words, part, count * 4);
			memset(part, 0, words * 4);
			count += words;
		}
	}
	static int Compare(const BigInt& a, const BigInt& b) {
		if(a.count != b.count)
			return a.count < b.count ? -1 : 1;
		for(int i = a.count - 1; i >= 0; i--)
			if(a.part[i] != b.part[i])
				return a.part[i] < b.part[i] ? -1 : 1;
		return 0;
	}
};

// Compares the decimal number with h * 2^e.
int CompareWithBinary(const DecimalDigits& d, uint64 h, int64 e) {
	BigInt a, b;
	a.Set(0);
	int i = 0;
	for(; i + 9 <= d.count; i += 9) {
		dword group = 0;
		for(int j = 0; j < 9; j++)
			group = group * 10 + d.digit[i + j];
		a.MulAdd(1000000000, group);
	}
	if(i < d.count) {
		dword group = 0, scale = 1;
		for(; i < d.count; i++) {
			group = group * 10 + d.digit[i];
			scale *= 10;
		}
		a.MulAdd(scale, group);
	}
	int64 q = d.exponent;
	if(d.sticky) {
		a.MulAdd(10, 1);
		q--;
	}
	b.Set(h);
	if(q >= 0)
		a.MulPow5(q);
	else
		b.MulPow5(-q);
	if(q > e)
		a.ShiftLeft(q - e);
	else
		b.ShiftLeft(e - q);
	return BigInt::Compare(a, b);
}

} // namespace

int CompareScaled(uint64 m, int e2, int e10, uint64 h, int he2) {
	BigInt a, b;
	a.Set(m);
	b.Set(h);
	if(e10 >= 0)
		a.MulPow5(e10);
	else
		b.MulPow5(-e10);
	int64 ea = (int64)e2 + e10;
	if(ea > he2)
		a.ShiftLeft(ea - he2);
	else
		b.ShiftLeft(he2 - ea);
	return BigInt::Compare(a, b);
}

void Multiply64x128(uint64 m, const uint64 *t, uint64 p[3]) {
	uint64 hh, hl, lh, ll;
	Multiply64(m, t[0], hh, hl);
	Multiply64(m, t[1], lh, ll);
	p[0] = ll;
	p[1] = hl + lh;
	p[2] = hh + (p[1] < lh);
}

namespace {

// Steps from a close guess to the double whose rounding interval holds the number.
double Settle(const DecimalDigits& d, uint64 bits) {
	if(bits >= INFINITY_BITS)
		bits = INFINITY_BITS - 1;
	for(;;) {
		uint64 fraction = bits & ((1ULL << 52) - 1);
		int field = (int)(bits >> 52);
		uint64 m = field ? fraction | (1ULL << 52) : fraction;
		int64 e = field ? field - 1075 : -1074;
		int c = CompareWithBinary(d, 2 * m + 1, e - 1); // the halfway point above
		if(c > 0 || (c == 0 && (m & 1))) {
			if(++bits == INFINITY_BITS)
				return FromBits(bits);
			continue;
		}
		if(bits == 0)
			return 0;
		c = field > 1 && fraction == 0 ? CompareWithBinary(d, 4 * m - 1, e - 2)
		                               : CompareWithBinary(d, 2 * m - 1, e - 1); // below
		if(c < 0 || (c == 0 && (m & 1))) {
			bits--;
			continue;
		}
		return FromBits(bits);
	}
}

} // namespace

const double ExactPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double DecimalToDouble(const DecimalNumber& n, void (*digits)(DecimalDigits&, const void *),
                       const void *text) {
	int64 q = n.exponent;
	// Below 10^-342 even 19 digits stay under half the smallest double; from 10^309 on any
	// number is too large.
	if(q < -342)
		return 0;
	if(q > 308)
		return FromBits(INFINITY_BITS);
	if(!n.many && n.w <= (1ULL << 53) && q >= -22 && q <= 22)
		return q >= 0 ? (double)n.w * ExactPow10[q] : (double)n.w / ExactPow10[-q];
	bool sure;
	uint64 bits = ProductToBits(n.w, (int)q, sure);
	if(sure && n.many) {
		bool sure2;
		sure = ProductToBits(n.w + 1, (int)q, sure2) == bits && sure2;
	}
	if(sure)
		return FromBits(bits);
	DecimalDigits d;
	digits(d, text);
	return Settle(d, bits);
}

} // namespace Qel
