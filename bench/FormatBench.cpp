// Number texts and the Format engine against the C library and std::to_chars in the same run:
// DoubleToString and FormatDouble against snprintf("%.15g") and std::to_chars (15 digits),
// Format with three arguments against snprintf, and the translation lookup's common path.
#include <Core/Core.h>

#include "Timing.h"

#include <charconv>
#include <random>
#include <stdio.h>
#include <string.h>
#include <vector>

using namespace Qel;
using namespace QelBench;

// Times each library call and its counterpart over the same inputs through MeasurePair, which
// fills in one time per side. The reports divide peer by ours, so a figure above 1 means the
// library is faster. Each loop sums text lengths or characters into a volatile, so the work has a
// visible result and cannot be dropped. ours and peer are reused between sections, so each printf
// must come before the MeasurePair that overwrites them.
int main() {
	std::mt19937_64 rng(11);
	std::vector<double> xs;
	// Exponents run from -6 to 13, so magnitudes reach at most 1e13 and a two-decimal fixed text
	// needs at most 18 characters, which fits h.
	for(int i = 0; i < 100000; i++)
		xs.push_back(std::uniform_real_distribution<double>(-1, 1)(rng) * pow(10.0, (int)(rng() % 20) - 6));
	volatile int sink = 0;
	char h[64];
	double ours, peer, ours2, peer2;
	MeasurePair([&] {
		int n = 0;
		for(double x : xs)
			n += DoubleToString(x).GetLength();
		sink = n;
	}, [&] {
		int n = 0;
		for(double x : xs)
			n += String(h, snprintf(h, sizeof(h), "%.15g", x)).GetLength();
		sink = n;
	}, ours, peer);
	MeasurePair([&] {
		int n = 0;
		for(double x : xs)
			n += DoubleToString(x).GetLength();
		sink = n;
	}, [&] {
		// to_chars writes no terminating zero, so the length has to come from the returned end
		// pointer.
		int n = 0;
		for(double x : xs)
			n += String(h, (int)(std::to_chars(h, h + 63, x, std::chars_format::general, 15).ptr - h)).GetLength();
		sink = n;
	}, ours2, peer2);
	// The count in millions, 0.1 here, so seconds * 1e3 / k is nanoseconds per value: 0.01 s gives
	// 100 ns.
	double k = xs.size() / 1e6;
	printf("DoubleToString: %.2fx snprintf(\"%%.15g\"), %.2fx std::to_chars 15 digits (%.0f vs %.0f vs %.0f ns)\n",
	       peer / ours, peer2 / ours2, ours2 * 1e3 / k, peer * 1e3 / k, peer2 * 1e3 / k);

	MeasurePair([&] {
		int n = 0;
		for(double x : xs)
			n += FormatDouble(x, 2, FD_FIX).GetLength();
		sink = n;
	}, [&] {
		int n = 0;
		for(double x : xs)
			n += String(h, snprintf(h, sizeof(h), "%.2f", x)).GetLength();
		sink = n;
	}, ours, peer);
	MeasurePair([&] {
		int n = 0;
		for(double x : xs)
			n += FormatDouble(x, 2, FD_FIX).GetLength();
		sink = n;
	}, [&] {
		int n = 0;
		for(double x : xs)
			n += String(h, (int)(std::to_chars(h, h + 63, x, std::chars_format::fixed, 2).ptr - h)).GetLength();
		sink = n;
	}, ours2, peer2);
	printf("FormatDouble, 2 decimals: %.2fx snprintf(\"%%.2f\"), %.2fx std::to_chars fixed 2\n", peer / ours,
	       peer2 / ours2);

	const int N = 100000;
	MeasurePair([&] {
		int n = 0;
		for(int i = 0; i < N; i++)
			n += FormatThree("item %d of %d: %s", i, N, "name").GetLength();
		sink = n;
	}, [&] {
		int n = 0;
		// The longest text, "item 99999 of 100000: name", takes 26 characters.
		char b[100];
		for(int i = 0; i < N; i++)
			n += String(b, snprintf(b, sizeof(b), "item %d of %d: %s", i, N, "name")).GetLength();
		sink = n;
	}, ours, peer);
	printf("Format, three arguments: %.2fx snprintf (%.0f vs %.0f ns)\n", peer / ours, ours * 1e9 / N,
	       peer * 1e9 / N);

	// The lookup of a cached key against a plain locked hash-map probe of its address.
	static const char *keys[64];
	for(int i = 0; i < 64; i++)
		keys[i] = CopyTextToPool(Sprintf("bench\vkey %d", i));
	// Filled before timing with every key, so each Get below finds its entry and the result can be
	// dereferenced.
	HashMap<const char *, const char *> plain;
	for(const char *k : keys)
		plain.Add(k, KeyEnglishText(k));
	Mutex lock;
	MeasurePair([&] {
		int n = 0;
		for(int i = 0; i < N; i++)
			n += *TranslateText(keys[i & 63]);
		sink = n;
	}, [&] {
		int n = 0;
		for(int i = 0; i < N; i++) {
			// Taken anew for each probe, so the peer pays for locking on every lookup.
			Mutex::Lock __(lock);
			n += *plain.Get(keys[i & 63]);
		}
		sink = n;
	}, ours, peer);
	printf("TranslateText of a cached key: %.2fx a locked HashMap probe (%.0f vs %.0f ns)\n", peer / ours,
	       ours * 1e9 / N, peer * 1e9 / N);
	return 0;
}
