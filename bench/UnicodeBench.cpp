// The one-time cost of building UnicodeData, and case mapping through the flat and hashed
// tables against the system's CharUpperBuffW on the same characters.
#include <Core/Core.h>

#include "Timing.h"

#include <windows.h>

#include <stdio.h>

using namespace Qel;
using namespace QelBench;

namespace {

volatile int sink;

// Units of the given range, repeated to n, for both contenders alike.
wchar *MakeText(int from, int to, int n) {
	wchar *s = new wchar[n];
	for(int i = 0; i < n; i++)
		s[i] = (wchar)(from + i % (to - from));
	return s;
}

void CompareUpper(const char *what, int from, int to) {
	const int n = 1 << 20;
	wchar    *text = MakeText(from, to, n);
	wchar    *copy = new wchar[n];
	double ours = Measure([&] {
		int h = 0;
		for(int i = 0; i < n; i++)
			h += ToUpperChar(text[i]);
		sink = h;
	}, 7);
	double system = Measure([&] {
		memcpy(copy, text, n * sizeof(wchar));
		CharUpperBuffW(copy, n);
		sink = copy[n / 2];
	}, 7);
	printf("upper case %s: %.1f ns per character, speed %.2fx CharUpperBuffW\n", what,
	       ours / n * 1e9, system / ours);
	delete[] text;
	delete[] copy;
}

} // namespace

int main() {
	double t = Now();
	sink = ToUpperRune(0x10428);
	double build = Now() - t;

	const int n = 1 << 20;
	double lookup = Measure([&] {
		int h = 0;
		for(int i = 0; i < n; i++)
			h += ToUpperRune(0x800 + (i & 0xFFFF));
		sink = h;
	}, 7) / n;
	printf("UnicodeData first use: %.2f ms, the cost of %.0f hashed case lookups\n",
	       build * 1e3, build / lookup);

	CompareUpper("U+0000..U+07FF (flat tables)", 0, 0x800);
	CompareUpper("U+0800..U+FFFF (hashed)", 0x800, 0x10000);
	return 0;
}
