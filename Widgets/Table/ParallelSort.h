// The stable sort of the tables: a quicksort of row numbers on the worker pool. Each key
// travels with its starting position and ties are broken by it, so the sort is stable
// though quicksort is not, and every element is distinct under the order it really uses.
#pragma once

#include <Core/Core.h>

namespace Qel {

namespace ParallelSortDetail {

struct Entry {
	int key;
	int pos; // where the key stood before the sort
};

// Parts this long or longer become jobs of the pool; shorter ones are not worth a hand-off.
constexpr int JOB_MIN = 80;
constexpr int SMALL = 8;

// A position below n from a cheap generator per range, for the pivot retries; a fixed seed
// keeps the runs repeatable.
inline int RandomBelow(uint64& state, int n) {
	state = state * 6364136223846793005ull + 1442695040888963407ull;
	return int((state >> 32) * uint64(n) >> 32);
}

template <class Less>
struct Sorter {
	const Less& less;
	CoWork      work;

	bool Before(const Entry& a, const Entry& b) const {
		if(less(a.key, b.key))
			return true;
		return !less(b.key, a.key) && a.pos < b.pos;
	}

	void Small(Entry *begin, Entry *end) const {
		for(Entry *p = begin + 1; p < end; p++) {
			Entry x = *p;
			Entry *q = p;
			for(; q > begin && Before(x, q[-1]); q--)
				*q = q[-1];
			*q = x;
		}
	}

	// Median of the first, middle and last entries as the pivot, placed at begin[1], with the
	// smaller of the three at begin[0] and the larger at end[-1] as sentinels of the scans.
	// Returns the pivot's final place.
	Entry *Partition(Entry *begin, Entry *end) const {
		Entry *mid = begin + (end - begin) / 2;
		if(Before(*mid, *begin))
			std::swap(*mid, *begin);
		if(Before(end[-1], *mid))
			std::swap(end[-1], *mid);
		if(Before(*mid, *begin))
			std::swap(*mid, *begin);
		std::swap(*mid, begin[1]);
		Entry pivot = begin[1];
		Entry *i = begin + 1, *j = end - 1;
		for(;;) {
			while(Before(*++i, pivot))
				;
			while(Before(pivot, *--j))
				;
			if(i >= j)
				break;
			std::swap(*i, *j);
		}
		std::swap(begin[1], *j);
		return j;
	}

	void Sort(Entry *begin, Entry *end) {
		uint64 seed = uint64(end - begin);
		while(end - begin >= 2) {
			int n = int(end - begin);
			if(n < SMALL) {
				Small(begin, end);
				return;
			}
			Entry *p;
			// A split worse than 1:16, then 1:32, gets new random samples; the third is taken.
			for(int s = 4;; s++) {
				p = Partition(begin, end);
				int l = int(p - begin), r = int(end - p - 1);
				if(s >= 6 || std::min(l, r) > std::max(l, r) >> s)
					break;
				std::swap(*begin, begin[RandomBelow(seed, n)]);
				std::swap(begin[n / 2], begin[RandomBelow(seed, n)]);
				std::swap(end[-1], begin[RandomBelow(seed, n)]);
			}
			Entry *a = begin, *b = p, *c = p + 1, *d = end; // the parts [a, b) and [c, d)
			// The smaller part goes aside (the right one on a tie); the loop keeps the larger.
			if(b - a < d - c) {
				std::swap(a, c);
				std::swap(b, d);
			}
			if(d - c >= JOB_MIN)
				work.Do([this, c, d] { Sort(c, d); });
			else
				Sort(c, d);
			begin = a;
			end = b;
		}
	}
};

} // namespace ParallelSortDetail

// Sorts keys[0 .. count - 1] stably by less(a, b), the question whether key a goes before key
// b. less runs on several threads at once and must only read. An exception it throws ends
// the sort and is rethrown here once every job has stopped; the keys are then unchanged.
template <class Less>
void ParallelStableSort(int *keys, int count, const Less& less) {
	using namespace ParallelSortDetail;
	if(count < 2)
		return;
	RawBuffer<Entry> e(count);
	for(int i = 0; i < count; i++)
		e[i] = Entry{keys[i], i};
	{
		Sorter<Less> sorter{less, {}};
		sorter.Sort(e.Get(), e.Get() + count);
		sorter.work.Finish();
	}
	for(int i = 0; i < count; i++)
		keys[i] = e[i].key;
}

} // namespace Qel
