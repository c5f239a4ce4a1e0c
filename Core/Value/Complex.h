// Complex: a complex number of two doubles, real then imaginary part, held in a Value of
// type 20. Complex numbers are equal to the numbers on the real axis; they have no order.
#pragma once

namespace Qel {

struct Complex {
	double re = 0;
	double im = 0;

	Complex() = default;
	Complex(double re, double im = 0) : re(re), im(im) {}

	bool operator==(const Complex& b) const = default;
	operator Value() const;
};

template <> struct ValueTypeOf<Complex> { enum { number = COMPLEX_V, tag = 0 }; };

inline bool ValueRepIsNull(const Complex& c) { return IsNull(c.re) || IsNull(c.im); }
dword  ValueRepHash(const Complex& c);
String ValueRepAsString(const Complex& c);            // "(re,im)"
bool   ValueRepIsPolyEqual(const Complex& c, const Value& v);
void   ValueRepSerialize(Complex& c, Stream& s);
void   ValueRepXmlize(Complex& c, XmlMapper& m);   // the attributes "real" and "imag"
void   ValueRepJsonize(Complex& c, JsonMapper& m); // the members "real" and "imag"

} // namespace Qel
