// Tests of SortIntsBy: the same result as std::sort on inputs of every shape and size, and a
// stack that stays logarithmic on the shapes that defeat a plain quicksort.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Qel;

namespace {

std::vector<int> Shape(const char *shape, int n, std::mt19937& random) {
	std::vector<int> v(n);
	std::string s = shape;
	for(int i = 0; i < n; i++) {
		if(s == "random")
			v[i] = (int)random();
		else if(s == "sorted")
			v[i] = i;
		else if(s == "reversed")
			v[i] = n - i;
		else if(s == "equal")
			v[i] = 7;
		else if(s == "few")
			v[i] = random() % 3 - 1;
		else if(s == "organ")
			v[i] = i < n / 2 ? i : n - i;
		else if(s == "sawtooth")
			v[i] = i % 16;
		else if(s == "extremes")
			v[i] = random() & 1 ? INT_MIN : INT_MAX;
	}
	return v;
}

const char *const shapes[] = {"random", "sorted", "reversed", "equal", "few", "organ", "sawtooth", "extremes"};

TEST(SortInts, AgreesWithStdSort) {
	std::mt19937 random(5);
	for(const char *shape : shapes)
		for(int n : {0, 1, 2, 3, 7, 8, 9, 15, 16, 17, 100, 1000, 4097}) {
			std::vector<int> v = Shape(shape, n, random);
			std::vector<int> expected = v;
			std::sort(expected.begin(), expected.end());
			SortIntsBy(v.data(), v.data() + n, [](int a, int b) { return a < b; });
			EXPECT_EQ(v, expected) << shape << " " << n;
		}
	int signs[] = {5, -3, INT_MIN, 0, INT_MAX, -1, 2, 1, INT_MIN + 1};
	SortIntsBy(signs, signs + 9, [](int a, int b) { return a < b; });
	EXPECT_EQ(signs[0], INT_MIN);
	EXPECT_EQ(signs[1], INT_MIN + 1);
	EXPECT_EQ(signs[8], INT_MAX);
	// The comparison object decides the order.
	std::vector<int> down = Shape("random", 500, random);
	SortIntsBy(down.data(), down.data() + 500, [](int a, int b) { return a > b; });
	EXPECT_TRUE(std::is_sorted(down.begin(), down.end(), std::greater<int>()));
}

// The deepest stack address the comparison sees, against the caller's frame: recursion goes
// only into the smaller side, so a million elements of any shape need a few kilobytes.
TEST(SortInts, StackStaysLogarithmic) {
	std::mt19937 random(9);
	for(const char *shape : shapes) {
		std::vector<int> v = Shape(shape, 1000000, random);
		volatile char top;
		uintptr_t deepest = (uintptr_t)&top;
		SortIntsBy(v.data(), v.data() + v.size(), [&](int a, int b) {
			volatile char here;
			if((uintptr_t)&here < deepest)
				deepest = (uintptr_t)&here;
			return a < b;
		});
		EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << shape;
		EXPECT_LT((uintptr_t)&top - deepest, 16384u) << shape;
	}
}

} // namespace
