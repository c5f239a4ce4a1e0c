// Timing for the benchmark programs: the performance counter in seconds, and the best of
// several runs of a body.
#pragma once

#include <windows.h>

inline double Now() {
	LARGE_INTEGER f, c;
	QueryPerformanceFrequency(&f);
	QueryPerformanceCounter(&c);
	return (double)c.QuadPart / f.QuadPart;
}

template <class B>
double BestOf(int runs, B body) {
	double best = 1e9;
	for(int run = 0; run < runs; run++) {
		double t = Now();
		body();
		t = Now() - t;
		if(t < best)
			best = t;
	}
	return best;
}
