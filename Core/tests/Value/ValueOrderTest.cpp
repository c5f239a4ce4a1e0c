// Single-value orders: the language's collation for texts, numbers by value across types,
// and a three-way function, each as the less-than of a sort.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qel;

namespace {

std::vector<Value> Sorted(std::vector<Value> v, const ValueOrder& order) {
	std::stable_sort(v.begin(), v.end(), [&](const Value& a, const Value& b) { return order(a, b); });
	return v;
}

TEST(ValueOrder, StandardOrderSortsTextsByCollationAndNumbersByValue) {
	StdValueOrder order(LANG_EN_US);
	EXPECT_TRUE(order("a", "B"));   // not by bytes: 'B' < 'a' there
	EXPECT_FALSE(order("B", "a"));
	EXPECT_TRUE(order(2, 10));
	EXPECT_TRUE(order(1.5, 2));     // a double against an int, by value
	EXPECT_FALSE(order(7, 7));      // equal values: neither goes first
	std::vector<Value> texts = Sorted({"pear", "Apple", "banana", "apple"}, order);
	ASSERT_EQ(texts.size(), 4u);
	EXPECT_EQ(texts[3], Value("pear"));
	EXPECT_EQ(texts[2], Value("banana"));
}

int Descending(const Value& a, const Value& b) { return b.Compare(a); }

TEST(ValueOrder, FunctionOrderPutsTheFirstFirstOnANegativeResult) {
	FnValueOrder order(Descending);
	EXPECT_TRUE(order(3, 1));
	EXPECT_FALSE(order(1, 3));
	EXPECT_FALSE(order(2, 2));
	std::vector<Value> v = Sorted({1, 5, 3, 5, 2}, order);
	EXPECT_EQ(v, (std::vector<Value>{5, 5, 3, 2, 1}));
	// Through the base, as a table holds it.
	const ValueOrder& base = order;
	EXPECT_TRUE(base(9, 8));
}

} // namespace
