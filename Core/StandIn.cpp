// Stand-ins behind the final names until the text helpers, number formatting, translations
// and the log exist (see StandIn.h).
#include "Core.h"

#include <windows.h>
#include <stdio.h>
#include <math.h>

namespace Qel {

String FromAnsiCodePage(const String& s) {
	int n = s.GetLength();
	if(n == 0)
		return s;
	wchar *wide = (wchar *)MemAllocate((size_t)n * sizeof(wchar));
	int wn = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, s.Begin(), n, wide, n);
	String r = s;
	if(wn > 0) {
		int un = WideCharToMultiByte(CP_UTF8, 0, wide, wn, nullptr, 0, nullptr, nullptr);
		if(un > 0) {
			StringBuffer b(un);
			WideCharToMultiByte(CP_UTF8, 0, wide, wn, b.Begin(), un, nullptr, nullptr);
			r = String(b);
		}
	}
	MemRelease(wide);
	return r;
}

String WideToString(const wchar *s) {
	return s ? FromWString(s) : String();
}

int CompareBytesNoCase(const char *a, const char *b, int count) {
	for(int i = 0; i < count; i++) {
		int d = ToUpperChar((byte)a[i]) - ToUpperChar((byte)b[i]);
		if(d)
			return d;
	}
	return 0;
}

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
	char h[16];
	int n = snprintf(h, sizeof(h), "%x", (unsigned)v);
	String r;
	for(int i = n; i < width; i++)
		r.Cat(fill);
	r.Cat(h, n);
	return r;
}

const char *TranslateText(const char *key) { return key; }

void WriteStdLog(const char *) {}

} // namespace Qel
