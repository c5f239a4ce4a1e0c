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

// The best times of ours and of the peer over runs taken in turns, after one warm-up run of
// each, so that a change of load on the machine or a first touch of memory falls on both.
template <class A, class B>
void MeasurePair(A ours, B peer, double& oursBest, double& peerBest, int runs = 7) {
	ours();
	peer();
	oursBest = peerBest = 1e9;
	for(int run = 0; run < runs; run++) {
		double t = Now();
		ours();
		oursBest = std::min(oursBest, Now() - t);
		t = Now();
		peer();
		peerBest = std::min(peerBest, Now() - t);
	}
}

} // namespace QelBench
