// ScanDouble against strtod and std::from_chars, and ScanInt against strtol, on the same
// texts in the same run: short decimals as data files hold them and 17-digit round-trip texts.
#include <Core/Core.h>

#include "Timing.h"

#include <charconv>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <random>
#include <string>
#include <vector>

using namespace Qel;
using namespace QelBench;

// Times number parsing over lists of 100,000 texts built before the clock starts, so preparing
// them stays out of the figures. Compare pairs ScanDouble with strtod and then with
// std::from_chars on one list, and main does the integer pair itself. Each timed body stores its
// sum in a volatile, which keeps the parsing from being optimized away.
static std::vector<std::string> Texts(bool longForm) {
	std::mt19937_64 rng(7);
	std::vector<std::string> r;
	char h[64];
	for(int i = 0; i < 100000; i++) {
		if(longForm) {
			double x;
			// A random sign and 52 random fraction bits under a biased exponent of 923 to 1122, so
			// the size of x lies between 2^-100 and 2^100 and x is never zero, infinite or NaN.
			uint64 b = (rng() & 0x800FFFFFFFFFFFFFULL) | ((uint64)(rng() % 200 + 923) << 52);
			memcpy(&x, &b, 8);
			*std::to_chars(h, h + 63, x, std::chars_format::general, 17).ptr = 0;
		}
		else
			snprintf(h, sizeof(h), "%d.%02d", (int)(rng() % 100000), (int)(rng() % 100));
		r.push_back(h);
	}
	return r;
}

static void Compare(const char *what, bool longForm) {
	std::vector<std::string> texts = Texts(longForm);
	volatile double sink = 0;
	double ours, peer, ours2, peer2;
	MeasurePair([&] {
		double s = 0;
		for(const std::string& t : texts)
			s += ScanDouble(t.c_str());
		sink = s;
	}, [&] {
		double s = 0;
		for(const std::string& t : texts)
			s += strtod(t.c_str(), nullptr);
		sink = s;
	}, ours, peer);
	MeasurePair([&] {
		double s = 0;
		for(const std::string& t : texts)
			s += ScanDouble(t.c_str());
		sink = s;
	}, [&] {
		double s = 0;
		for(const std::string& t : texts) {
			double x;
			std::from_chars(t.data(), t.data() + t.size(), x);
			s += x;
		}
		sink = s;
	}, ours2, peer2);
	// In millions of texts, 0.1 here: a time of 0.002 s prints as 0.002 * 1e3 / 0.1 = 20 ns a
	// text.
	double n = texts.size() / 1e6;
	printf("ScanDouble, %s: %.2fx strtod, %.2fx std::from_chars (%.0f vs %.0f vs %.0f ns)\n", what,
	       peer / ours, peer2 / ours2, ours2 * 1e3 / n, peer * 1e3 / n, peer2 * 1e3 / n);
}

int main() {
	Compare("short decimals (12345.67)", false);
	Compare("17 significant digits", true);

	std::vector<std::string> ints;
	// The largest product, 99999 * 7919 = 791,892,081, still fits in an int.
	for(int i = 0; i < 100000; i++)
		ints.push_back(std::to_string(i * 7919 % 1000003));
	volatile long sink = 0;
	double ours, peer;
	MeasurePair([&] {
		long s = 0;
		for(const std::string& t : ints)
			s += ScanInt(t.c_str());
		sink = s;
	}, [&] {
		long s = 0;
		for(const std::string& t : ints)
			s += strtol(t.c_str(), nullptr, 10);
		sink = s;
	}, ours, peer);
	printf("ScanInt: %.2fx strtol\n", peer / ours);
	return 0;
}
