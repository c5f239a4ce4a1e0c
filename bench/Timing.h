// Timing for the benchmark programs: the high-resolution clock and best-of-n runs.
#pragma once

#include <windows.h>

#include <algorithm>

namespace QelBench {

inline double Now() {
	LARGE_INTEGER f, c;
	QueryPerformanceFrequency(&f);
	QueryPerformanceCounter(&c);
	return (double)c.QuadPart / f.QuadPart;
}

// The fastest of `runs` runs of body(), in seconds.
template <class B>
double Measure(B body, int runs = 3) {
	double best = 1e9;
	for(int run = 0; run < runs; run++) {
		double t = Now();
		body();
		best = std::min(best, Now() - t);
	}
	return best;
}

} // namespace QelBench
