// Stand-ins of number formatting (see FormatStandIn.h).
#include <Core/Core.h>

#include <stdio.h>
#include <math.h>

namespace Qel {

String DoubleToString(double x) {
	if(isnan(x) || isinf(x))
		return "?";
	if(x < -1e307)
		return String();
	char h[64];
	snprintf(h, sizeof(h), "%.15g", x);
	return h;
}

String FormatIntHex(int v, int width, char fill) {
	// Eight places always suffice, since a 32-bit value has at most eight hexadecimal digits. They
	// are stored lowest first, so 0x1a is held as a, 1 and copied out backwards.
	char h[8];
	int n = 0;
	unsigned u = (unsigned)v;
	do {
		h[n++] = "0123456789abcdef"[u & 15];
		u >>= 4;
	} while(u);
	String r;
	for(int i = n; i < width; i++)
		r.Cat(fill);
	while(n)
		r.Cat(h[--n]);
	return r;
}

} // namespace Qel
