// SortIntsBy: an in-place quicksort of 32-bit ints with a median of three, a balance test
// that re-picks the pivot at random, recursion into the smaller side only and insertion sort
// below 8 elements. No allocation; the stack depth is logarithmic.
#pragma once

namespace Qel {

template <class Less>
void SortIntsBy(int *begin, int *end, const Less& less)
{
	auto swap = [](int& a, int& b) { int t = a; a = b; b = t; };
	while(end - begin >= 2) {
		int n = int(end - begin);
		if(n < 8) {
			for(int *p = begin + 1; p < end; p++) {
				int x = *p;
				int *q = p;
				for(; q > begin && less(x, q[-1]); q--)
					*q = q[-1];
				*q = x;
			}
			return;
		}
		int i, last;
		for(int k = 4;; k++) {
			int *mid = begin + n / 2;
			if(less(*mid, *begin))
				swap(*mid, *begin);
			if(less(end[-1], *mid))
				swap(end[-1], *mid);
			if(less(*mid, *begin))
				swap(*mid, *begin);
			swap(*mid, begin[1]);
			int pivot = begin[1];
			// Everything below the pivot goes left of it; the last sample is never below.
			i = 1;
			for(int *p = begin + 2; p < end - 1; p++)
				if(less(*p, pivot))
					swap(*p, begin[++i]);
			swap(begin[1], begin[i]);
			// The elements equal to the pivot right after it are in place already.
			last = i;
			while(last + 1 < n && !less(pivot, begin[last + 1]))
				last++;
			int r = n - last;
			int lo = i < r ? i : r;
			int hi = i < r ? r : i;
			if(k >= 6 || (hi >> k) < lo)
				break;
			swap(*begin, begin[RandomBelow(n)]);
			swap(begin[n / 2], begin[RandomBelow(n)]);
			swap(end[-1], begin[RandomBelow(n)]);
		}
		int r = n - last;
		if(i < r - 1) {
			SortIntsBy(begin, begin + i, less);
			begin += last + 1;
		}
		else {
			SortIntsBy(begin + last + 1, end, less);
			end = begin + i;
		}
	}
}

} // namespace Qel
