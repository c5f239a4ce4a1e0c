// The tables' parallel stable sort against std::stable_sort on the same row numbers with the
// same comparison: 10^6 rows with many equal keys, once by an int column and once by a text
// column through the language-aware value comparison, as speed ratios.
#include <Core/Core.h>
#include <Widgets/Table/ParallelSort.h>

#include "Timing.h"

#include <algorithm>
#include <numeric>
#include <stdio.h>
#include <vector>

using namespace Qel;

namespace {

template <class Less>
void Compare(const char *name, int n, const Less& less) {
	std::vector<int> start(n), ours, peer;
	std::iota(start.begin(), start.end(), 0);
	double oursBest, peerBest;
	QelBench::MeasurePair(
	    [&] { ours = start; ParallelStableSort(ours.data(), n, less); },
	    [&] { peer = start; std::stable_sort(peer.begin(), peer.end(), less); },
	    oursBest, peerBest, 5);
	printf("table sort %s: %.2fx std::stable_sort (%.1f ms; stable_sort %.1f ms, %d workers)%s\n",
	       name, peerBest / oursBest, oursBest * 1e3, peerBest * 1e3, CoWork::GetPoolSize(),
	       ours == peer ? "" : " ORDER DIFFERS");
}

} // namespace

int main() {
	CoWork::GetPoolSize(); // the pool's workers exist before anything is timed
	const int n = 1000000;
	std::vector<int> ints(n);
	std::vector<Value> texts(n);
	unsigned seed = 1;
	for(int i = 0; i < n; i++) {
		seed = seed * 1103515245u + 12345u;
		ints[i] = int((seed >> 8) % 1000);
		texts[i] = "item " + IntToString(int((seed >> 12) % 5000));
	}
	Compare("of 10^6 rows by an int of 1000 values", n, [&](int a, int b) { return ints[a] < ints[b]; });
	const LanguageInfo& lang = GetLanguageInfo(LANG_EN_US);
	Compare("of 10^6 rows by a text of 5000 values", n,
	        [&](int a, int b) { return CompareValuesFast(texts[a], texts[b], lang) < 0; });
	return 0;
}
