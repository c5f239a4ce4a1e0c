// Tests of the process-wide serial numbers and the per-thread range record.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qel;

TEST(SerialNumber, UniqueAndRisingAcrossThreads)
{
	int64 first = NewSerialNumber();
	EXPECT_GE(first, 1);
	// No other thread draws numbers yet, so two calls in a row differ by exactly one.
	EXPECT_EQ(NewSerialNumber(), first + 1);

	const int threads = 4, per = 2000;
	std::vector<int64> got[threads];
	Thread t[threads];
	for(int i = 0; i < threads; i++)
		ASSERT_TRUE(t[i].Run([&, i] {
			for(int k = 0; k < per; k++)
				got[i].push_back(NewSerialNumber());
		}));
	std::vector<int64> all;
	for(int i = 0; i < threads; i++) {
		// The vector of a thread may be read only after that thread has finished.
		t[i].Wait();
		EXPECT_TRUE(std::is_sorted(got[i].begin(), got[i].end()));
		all.insert(all.end(), got[i].begin(), got[i].end());
	}
	std::sort(all.begin(), all.end());
	EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
	// The threads draw 8000 numbers. Unique values from first + 2 to first + 8001 leave no room
	// for a gap.
	EXPECT_EQ(all.front(), first + 2);
	EXPECT_EQ(all.back(), first + 1 + threads * per);
}

TEST(ThreadRange, FindsOnlyTheStoredKeyWithinTheBounds)
{
	SetThreadRange(7, 9, 42, 100, 200);
	// The low bound belongs to the range and the high one does not: 199 is found and becomes 99,
	// counted from 100, while 200 misses. Both parts of the key must match.
	const struct { int keyLow, keyHigh, pos, value, newPos; } cases[] = {
		{7, 9, 100, 42, 0},
		{7, 9, 150, 42, 50},
		{7, 9, 199, 42, 99},
		{7, 9, 200, -1, 200},
		{7, 9, 99, -1, 99},
		{7, 8, 150, -1, 150},
		{6, 9, 150, -1, 150},
	};
	for(auto c : cases) {
		int pos = c.pos, base = -7;
		EXPECT_EQ(FindThreadRange(c.keyLow, c.keyHigh, pos, base), c.value) << c.pos;
		EXPECT_EQ(pos, c.newPos);
		// A hit sets base to the low bound. A miss leaves both pos and base as the caller had
		// them.
		EXPECT_EQ(base, c.value < 0 ? -7 : 100);
	}
	EXPECT_EQ(ThreadRangeKey()[0], 7);
	EXPECT_EQ(ThreadRangeKey()[1], 9);
	EXPECT_EQ(*ThreadRangeValue(), 42);
	EXPECT_EQ(*ThreadRangeLow(), 100);
	EXPECT_EQ(*ThreadRangeHigh(), 200);

	// Another thread has its own record, all zero at its start.
	int other[5] = {-1, -1, -1, -1, -1};
	Thread t;
	ASSERT_TRUE(t.Run([&] {
		other[0] = ThreadRangeKey()[0];
		other[1] = ThreadRangeKey()[1];
		other[2] = *ThreadRangeValue();
		other[3] = *ThreadRangeLow();
		other[4] = *ThreadRangeHigh();
	}));
	t.Wait();
	for(int v : other)
		EXPECT_EQ(v, 0);

	ClearThreadRange();
	int pos = 150, base = 0;
	// Clearing only stops the range from matching. The stored value stays readable.
	EXPECT_EQ(FindThreadRange(7, 9, pos, base), -1);
	EXPECT_EQ(*ThreadRangeValue(), 42);
}
