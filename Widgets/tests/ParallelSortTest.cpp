// The tables' parallel stable sort: exactly the permutation of std::stable_sort on inputs of
// every shape, with few and many distinct keys, in parts big enough to run as jobs on every
// worker of the pool; and an exception of the comparison reaching the caller.
#include <Widgets/Widgets.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <stdexcept>
#include <vector>

using namespace Qel;

namespace {

// Row numbers 0 .. n - 1 sorted by the values of the rows, as a table sorts them.
std::vector<int> Ours(const std::vector<int>& values) {
	std::vector<int> p(values.size());
	std::iota(p.begin(), p.end(), 0);
	ParallelStableSort(p.data(), int(p.size()), [&](int a, int b) { return values[a] < values[b]; });
	return p;
}

std::vector<int> Peer(const std::vector<int>& values) {
	std::vector<int> p(values.size());
	std::iota(p.begin(), p.end(), 0);
	std::stable_sort(p.begin(), p.end(), [&](int a, int b) { return values[a] < values[b]; });
	return p;
}

std::vector<int> Shape(int kind, int n, int distinct, unsigned seed) {
	std::vector<int> v(n);
	for(int i = 0; i < n; i++) {
		seed = seed * 1103515245u + 12345u;
		int r = int((seed >> 8) % unsigned(distinct));
		switch(kind) {
		case 0: v[i] = r; break;                                   // random
		case 1: v[i] = i * distinct / std::max(n, 1); break;       // ascending runs of equals
		case 2: v[i] = (n - i) * distinct / std::max(n, 1); break; // descending
		case 3: v[i] = i % 2 ? r : 0; break;                       // half one key
		case 4: v[i] = (i % 100) < 97 ? i : r; break;               // nearly sorted
		default: v[i] = i < n / 2 ? i : n - i; break;              // organ pipe
		}
	}
	return v;
}

TEST(ParallelSort, SameOrderAsStdStableSortOnEveryShapeAndSize) {
	for(int n : {0, 1, 2, 3, 7, 8, 9, 79, 80, 81, 160, 1000, 4099})
		for(int distinct : {1, 2, 5, 1000000})
			for(int kind = 0; kind < 6; kind++) {
				std::vector<int> v = Shape(kind, n, distinct, unsigned(n * 31 + kind));
				ASSERT_EQ(Ours(v), Peer(v)) << "n " << n << " distinct " << distinct << " kind " << kind;
			}
}

TEST(ParallelSort, LargeTablesWithManyEqualKeysOnEveryWorker) {
	for(int n : {100000, 1000000}) {
		std::vector<int> v = Shape(0, n, 50, unsigned(n));
		// The comparisons are counted per thread: the work really was shared out.
		std::vector<std::atomic<int>> seen(CoWork::GetPoolSize() + 1);
		std::vector<int> p(n);
		std::iota(p.begin(), p.end(), 0);
		ParallelStableSort(p.data(), n, [&](int a, int b) {
			seen[CoWork::GetWorkerIndex() + 1].store(1, std::memory_order_relaxed);
			return v[a] < v[b];
		});
		ASSERT_EQ(p, Peer(v)) << n;
		int threads = 0;
		for(auto& s : seen)
			threads += s.load();
		if(CoWork::GetPoolSize() > 1) {
			EXPECT_GT(threads, 1) << n;
		}
	}
}

TEST(ParallelSort, EqualRowsNeverMove) {
	std::vector<int> p(50000);
	std::iota(p.begin(), p.end(), 0);
	ParallelStableSort(p.data(), int(p.size()), [](int, int) { return false; });
	for(int i = 0; i < int(p.size()); i++)
		ASSERT_EQ(p[i], i);
}

TEST(ParallelSort, AComparisonThatThrowsEndsTheSortAndLeavesTheKeys) {
	std::vector<int> v = Shape(0, 20000, 1000, 7);
	std::vector<int> p(v.size());
	std::iota(p.begin(), p.end(), 0);
	std::atomic<int> calls{0};
	EXPECT_THROW(ParallelStableSort(p.data(), int(p.size()), [&](int a, int b) {
		if(++calls == 30000)
			throw std::runtime_error("comparison failed");
		return v[a] < v[b];
	}), std::runtime_error);
	for(int i = 0; i < int(p.size()); i++)
		ASSERT_EQ(p[i], i);
}

} // namespace
