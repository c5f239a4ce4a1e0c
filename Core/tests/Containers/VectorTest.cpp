// Tests of Vector: growth into the heap's blocks, self-referencing appends and inserts,
// the count operations and the container limit.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "ContainerTestTypes.h"

#include <vector>

using namespace Qel;

namespace {


struct Big { char b[1000]; };
// 65536 of these make exactly 4 GB, which the overflow tests use.
struct Huge { char b[65536]; };

// Turns the elements into plain ints so that one comparison serves both Owned and number vectors.
template <class T>
std::vector<int> Values(const Vector<T>& v)
{
	std::vector<int> r;
	for(const T& x : v) {
		if constexpr(std::is_same_v<T, Owned>)
			r.push_back(x.Value());
		else
			r.push_back(x);
	}
	return r;
}

// Adds until no spare capacity is left and at least n elements are in. The next Add on the result
// therefore has to move to a larger block.
Vector<Owned> FullOwned(int n)
{
	Vector<Owned> v;
	for(int i = 0; v.GetCount() < v.GetAlloc() || v.GetCount() < n; i++)
		v.Add(Owned(i));
	return v;
}

} // namespace

TEST(Vector, GrowsByHalfFromEmpty)
{
	// 1000-byte elements: the heap rounds each block up by less than one element, so the
	// recorded capacities are the requests themselves.
	Vector<Big> v;
	std::vector<int> seen;
	for(int i = 0; i < 60; i++) {
		v.Add();
		if(seen.empty() || seen.back() != v.GetAlloc())
			seen.push_back(v.GetAlloc());
	}
	// Each step adds half of the capacity, but at least one: 1, 2, 3, then 4 + 2 = 6, 6 + 3 = 9, 9
	// + 4 = 13.
	EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 6, 9, 13, 19, 28, 42, 63}));
}

TEST(Vector, TakesTheHeapsExtraBytesAsCapacity)
{
	Vector<int> v;
	int prev = 0;
	for(int i = 0; i < 100000; i++) {
		v.Add(i);
		if(v.GetAlloc() != prev) {
			// The capacity must cover the whole block that the heap gave, not just the bytes asked
			// for. Otherwise the vector would grow again sooner than needed.
			size_t block = MemBlockSize(&v[0]);
			EXPECT_EQ(size_t(v.GetAlloc()), block / sizeof(int)) << "count " << v.GetCount();
			EXPECT_GE(v.GetAlloc(), prev + (prev / 2 > 1 ? prev / 2 : 1));
			prev = v.GetAlloc();
		}
	}
	for(int i = 0; i < v.GetCount(); i++)
		ASSERT_EQ(v[i], i);
}

TEST(Vector, LargeBlocksGrowInPlaceWhenTheHeapCan)
{
	Vector<int> v;
	const int *block = nullptr;
	int alloc = 0, inPlace = 0;
	for(int i = 0; i < 1000000; i++) {
		v.Add(i);
		if(v.GetAlloc() != alloc) {
			// A new capacity at the same address means that the block was extended and the
			// elements were not moved.
			if(v.begin() == block)
				inPlace++;
			block = v.begin();
			alloc = v.GetAlloc();
		}
	}
	EXPECT_GT(inPlace, 0); // alone on the heap, a growing large block can usually extend
	for(int i = 0; i < v.GetCount(); i++)
		ASSERT_EQ(v[i], i);
}

TEST(Vector, ElementOfItselfIsSafeToAddAndInsert)
{
	// Each case applies op to the vector and expect to a plain copy of its values. An element that
	// was moved from reads as -1, so "Add moved first" turns 0, 1, 2 into -1, 1, 2, 0.
	struct Case {
		const char *name;
		void (*op)(Vector<Owned>& v);
		std::vector<int> (*expect)(const std::vector<int>& before);
	};
	const Case cases[] = {
		{"Add copy of first", [](Vector<Owned>& v) { v.Add(v[0]); },
		 [](const std::vector<int>& b) { auto r = b; r.push_back(b[0]); return r; }},
		{"Add copy of last", [](Vector<Owned>& v) { v.Add(v.Top()); },
		 [](const std::vector<int>& b) { auto r = b; r.push_back(b.back()); return r; }},
		{"Add moved first", [](Vector<Owned>& v) { v.Add(std::move(v[0])); },
		 [](const std::vector<int>& b) { auto r = b; r.push_back(b[0]); r[0] = -1; return r; }},
		{"Insert copy of last at 0", [](Vector<Owned>& v) { v.Insert(0, v.Top()); },
		 [](const std::vector<int>& b) { auto r = b; r.insert(r.begin(), b.back()); return r; }},
		{"Insert moved last at 1", [](Vector<Owned>& v) { v.Insert(1, std::move(v.Top())); },
		 [](const std::vector<int>& b) { auto r = b; r.back() = -1; r.insert(r.begin() + 1, b.back()); return r; }},
		{"SetCountFill with first", [](Vector<Owned>& v) { v.SetCountFill(v.GetCount() + 3, v[0]); },
		 [](const std::vector<int>& b) { auto r = b; r.insert(r.end(), 3, b[0]); return r; }},
	};
	for(const Case& c : cases)
		for(bool full : {true, false}) {
			Vector<Owned> v = FullOwned(5);
			if(!full)
				v.Drop(2);
			ASSERT_EQ(full, v.GetCount() == v.GetAlloc());
			std::vector<int> before = Values(v);
			c.op(v);
			EXPECT_EQ(Values(v), c.expect(before)) << c.name << (full ? " (full)" : " (room left)");
		}
	EXPECT_EQ(Owned::live, 0);
}

TEST(Vector, InsertRemoveAndTheirIndexes)
{
	Vector<int> v = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
	// The second argument is a count: the elements at 2, 3 and 4 go.
	v.Remove(2, 3);
	EXPECT_EQ(Values(v), (std::vector<int>{0, 1, 5, 6, 7, 8, 9}));
	v.Insert(1, 42);
	EXPECT_EQ(Values(v), (std::vector<int>{0, 42, 1, 5, 6, 7, 8, 9}));
	// Position 8 equals the count, so this opens two places at the end. Inserting zero elements
	// further down must change nothing.
	v.InsertN(8, 2);
	EXPECT_EQ(v.GetCount(), 10);
	v[8] = v[9] = 11;
	v.InsertN(0, 0);
	// The positions are ascending and all refer to the vector before the call: 0, the 1 at
	// position 2, the 5 at 3 and the last 11 go.
	v.RemoveIndexes({0, 2, 3, 9});
	EXPECT_EQ(Values(v), (std::vector<int>{42, 6, 7, 8, 9, 11}));
	v.RemoveIndexes(Vector<int>());
	EXPECT_EQ(v.GetCount(), 6);
	EXPECT_EQ(v.Pop(), 11);
	v.Drop(2);
	EXPECT_EQ(Values(v), (std::vector<int>{42, 6, 7}));

	// A full vector opens the gap in a new block of alloc + max(n, alloc / 2).
	Vector<Big> b;
	b.SetCountExact(4);
	ASSERT_EQ(b.GetAlloc(), 4);
	// One element needs one place, but half of 4 is more: 4 + 2 = 6.
	b.InsertN(2, 1);
	EXPECT_EQ(b.GetAlloc(), 6);
	// Ten elements are more than half of 6, so the block grows to 6 + 10 = 16 and holds 15.
	b.InsertN(0, 10);
	EXPECT_EQ(b.GetAlloc(), 16);
	EXPECT_EQ(b.GetCount(), 15);
}

TEST(Vector, CountOperationsGrowAsDocumented)
{
	// Growth is worked out from the missing elements: SetCount(5) gives 4 + max(4, 1) = 8 and
	// SetCount(20) gives 4 + max(4, 16) = 20. At(11) needs 12 elements, so 4 + max(4, 8) = 12.
	// Lowering the count keeps the block until Shrink or Clear.
	struct Case {
		const char *name;
		void (*op)(Vector<Big>& v);
		int count, alloc;
	};
	// Each starts from 4 elements in a block of exactly 4.
	const Case cases[] = {
		{"SetCount grows to alloc + max(alloc, n - count)", [](Vector<Big>& v) { v.SetCount(5); }, 5, 8},
		{"SetCount far beyond", [](Vector<Big>& v) { v.SetCount(20); }, 20, 20},
		{"SetCount down keeps the block", [](Vector<Big>& v) { v.SetCount(1); }, 1, 4},
		{"SetCountExact", [](Vector<Big>& v) { v.SetCountExact(5); }, 5, 5},
		{"SetCountFill of a large element is exact", [](Vector<Big>& v) { v.SetCountFill(5, Big()); }, 5, 5},
		{"At past the end", [](Vector<Big>& v) { v.At(4); }, 5, 8},
		{"At far past the end", [](Vector<Big>& v) { v.At(11); }, 12, 12},
		{"At inside", [](Vector<Big>& v) { v.At(3); }, 4, 4},
		{"Reserve", [](Vector<Big>& v) { v.Reserve(10); }, 4, 10},
		{"Reserve smaller", [](Vector<Big>& v) { v.Reserve(2); }, 4, 4},
		{"Trim", [](Vector<Big>& v) { v.Trim(2); }, 2, 4},
		{"Shrink after Trim", [](Vector<Big>& v) { v.Trim(2); v.Shrink(); }, 2, 2},
		{"Shrink when empty", [](Vector<Big>& v) { v.Trim(0); v.Shrink(); }, 0, 0},
		{"Clear", [](Vector<Big>& v) { v.Clear(); }, 0, 0},
	};
	for(const Case& c : cases) {
		// A fresh vector for each case keeps one case from changing the capacity that the next one
		// starts from.
		Vector<Big> v;
		v.SetCountExact(4);
		ASSERT_EQ(v.GetAlloc(), 4);
		c.op(v);
		EXPECT_EQ(v.GetCount(), c.count) << c.name;
		EXPECT_EQ(v.GetAlloc(), c.alloc) << c.name;
	}
}

TEST(Vector, OneByteElementsDoubleInSetCountFill)
{
	Vector<bool> v;
	v.SetCountFill(10, true);
	EXPECT_EQ(v.GetCount(), 10);
	EXPECT_GE(v.GetAlloc(), 10);
	int alloc = v.GetAlloc();

	v.SetCountFill(4, false); // below the count: just the count
	EXPECT_EQ(v.GetCount(), 4);
	EXPECT_EQ(v.GetAlloc(), alloc);
	v.SetCountFill(4, false);
	EXPECT_EQ(v.GetCount(), 4);

	// From 4 elements this misses alloc - 3, less than alloc, so the block doubles. The check
	// allows more, as the heap may round up.
	v.SetCountFill(alloc + 1, false);
	EXPECT_GE(v.GetAlloc(), 2 * alloc); // alloc + max(alloc, n - count)
	// Places 4 to 9 held true before the count was lowered, so the fill must overwrite old
	// contents as well as new room.
	for(int i = 0; i < v.GetCount(); i++)
		ASSERT_EQ(v[i], i < 4) << i;

	Vector<byte> b;
	b.At(99) = 7;
	EXPECT_EQ(b.GetCount(), 100);
	EXPECT_EQ(b[99], 7);
	int a = b.GetAlloc();
	// The index equals the capacity, so one more place than the block has is needed, and it at
	// least doubles.
	b.At(a);
	EXPECT_GE(b.GetAlloc(), 2 * a);
}

TEST(Vector, CopiesAreDeepAndPickingEmptiesTheSource)
{
	{
		Vector<Owned> a;
		for(int i = 0; i < 7; i++)
			a.Add(Owned(i));
		// Each copied element owns its own value, so writing through b[0].p must not show in a[0].
		Vector<Owned> b(a);
		*b[0].p = 100;
		EXPECT_EQ(a[0].Value(), 0);
		EXPECT_EQ(Values(b), (std::vector<int>{100, 1, 2, 3, 4, 5, 6}));

		Vector<Owned> c = std::move(b);
		EXPECT_TRUE(b.IsEmpty());
		EXPECT_EQ(b.GetAlloc(), 0);
		EXPECT_EQ(c.GetCount(), 7);

		// Assigning a vector to itself, by copy or by move, must not free the elements it is about
		// to read.
		c = c;
		c = std::move(c);
		EXPECT_EQ(c.GetCount(), 7);
		a = c;
		EXPECT_EQ(Values(a), Values(c));

		Vector<Owned> empty;
		Vector<Owned> d(empty);
		// Copying an empty vector must not allocate a block.
		EXPECT_EQ(d.begin(), nullptr);
	}
	Vector<Big> big;
	for(int i = 0; i < 7; i++)
		big.Add();
	// Seven adds take the capacity through 1, 2, 3, 4, 6 to 9, so the copy below has spare room
	// that it must not take over.
	ASSERT_EQ(big.GetAlloc(), 9);
	Vector<Big> copy(big);
	EXPECT_EQ(copy.GetAlloc(), 7); // a block of exactly the count
	EXPECT_EQ(Owned::live, 0);
}

TEST(Vector, NewElementsOfClassesAreDefaultConstructed)
{
	Vector<Owned> v;
	v.SetCount(3);
	// At(5) on three elements creates 3, 4 and 5. Each way of adding elements without a value must
	// construct them, or Value would read raw memory.
	v.At(5);
	v.InsertN(0, 2);
	v.Insert(1);
	v.Add();
	for(const Owned& o : v)
		EXPECT_EQ(o.Value(), 0);
	v.Clear();
	EXPECT_EQ(Owned::live, 0);
}

TEST(VectorDeathTest, LengthsThatWouldOverflowPanic)
{
	struct Case {
		const char *name;
		void (*op)();
	};
	// Each case passes a limit: At(INT_MAX) would need INT_MAX + 1 elements, 65536 elements of
	// 65536 bytes are exactly 4 GB, and 5000000 of 1000 bytes are 5 GB.
	const Case cases[] = {
		{"At(INT_MAX)", [] { Vector<int> v; v.At(INT_MAX); }},
		{"InsertN past INT_MAX", [] { Vector<int> v; v.Add(1); v.InsertN(0, INT_MAX); }},
		{"SetCount beyond 4 GB", [] { Vector<Huge> v; v.SetCount(1 << 16); }},
		{"SetCountExact beyond 4 GB", [] { Vector<Huge> v; v.SetCountExact(1 << 16); }},
		{"Reserve beyond 4 GB", [] { Vector<Big> v; v.Reserve(5000000); }},
		{"At beyond 4 GB", [] { Vector<Huge> v; v.At(70000); }},
		{"Insert beyond 4 GB", [] { Vector<Huge> v; v.InsertN(0, 70000); }},
	};
	for(const Case& c : cases)
		EXPECT_DEATH(c.op(), "Too many items in container!") << c.name;
}

// Plain values of up to 8 bytes take the slow path by value: an element of the vector itself
// is read before its block moves.
TEST(Vector, PlainValuesAddThemselvesWhenTheBlockGrows)
{
	Vector<int> v;
	// The value 1 << 40 does not fit in 32 bits, so a partly copied element would show.
	Vector<int64> w;
	for(int i = 0; i < 5000; i++) {
		// Adding 1000 at each growth marks those steps, so a wrong value there spreads to later
		// elements and is noticed.
		bool full = v.GetCount() == v.GetAlloc();
		v.Add(v.IsEmpty() ? 7 : v[v.GetCount() / 2] + (full ? 1000 : 1));
		w.Add(w.IsEmpty() ? (int64)1 << 40 : std::move(w.Top()));
	}
	Vector<int> again;
	for(int i = 0; i < 5000; i++) {
		bool full = again.GetCount() == again.GetAlloc();
		// Repeats the same steps with the value held in a local before the call. The comparison
		// relies on both vectors being full at the same counts.
		int x = again.IsEmpty() ? 7 : again[again.GetCount() / 2] + (full ? 1000 : 1);
		again.Add(x);
	}
	for(int i = 0; i < 5000; i++)
		ASSERT_EQ(v[i], again[i]) << i;
	EXPECT_EQ(w.GetCount(), 5000);
	EXPECT_EQ(w[4999], (int64)1 << 40);
}

TEST(Vector, StringElementsCopyDeepAndAddThemselves)
{
	Vector<String> v;
	// Fills the vector to its capacity with long texts at even and short ones at odd positions, so
	// the next Add must grow.
	while(v.GetCount() < 5 || v.GetCount() < v.GetAlloc())
		v.Add(v.GetCount() % 2 ? String("short") : String("a text long enough for a shared block"));
	int n = v.GetCount();
	// v[0] lies in the block that this call has to replace.
	v.Add(v[0]);
	v.Add(std::move(v[1]));
	EXPECT_EQ(v[n], "a text long enough for a shared block");
	EXPECT_EQ(v[n + 1], "short");
	EXPECT_TRUE(v[1].IsEmpty());

	Vector<String> c(v);
	// Appending to the copy's text must not change the original, even where both could refer to
	// one shared block.
	c[0].Cat("!");
	EXPECT_EQ(v[0], "a text long enough for a shared block");
	EXPECT_EQ(c[0], "a text long enough for a shared block!");
	for(int i = 1; i < v.GetCount(); i++)
		EXPECT_EQ(c[i], v[i]);

	Vector<String> p;
	p = std::move(c);
	EXPECT_TRUE(c.IsEmpty());
	EXPECT_EQ(p.GetCount(), n + 2);
	// The element at n moves up to n + 1 as the gap opens at 0, so the argument must be read
	// correctly while its place shifts.
	p.Insert(0, p[n]);
	EXPECT_EQ(p[0], p[n + 1]);
}
