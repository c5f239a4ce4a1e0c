// Tests of OwnerArray, RingVector, RawBuffer, One, BitVector and ChunkBuffer.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "ContainerTestTypes.h"

#include <vector>

using namespace Qel;

namespace {

// Counts the live objects, so leaks and double deletes show.
struct Counted : Moveable<Counted> {
	int v;
	static int live;
	Counted(int v = 0) : v(v) { live++; }
	// Declaring the copy constructor and the destructor leaves the type without a move
	// constructor, so moves are copies and are counted here too.
	Counted(const Counted& c) : v(c.v) { live++; }
	// Virtual because the containers below hold Derived objects through pointers to Counted and
	// delete them that way.
	virtual ~Counted() { live--; }
};
int Counted::live;

// Keeps no count of its own; the base constructor adds exactly one to live for each Derived.
struct Derived : Counted {
	int extra;
	Derived(int v, int e) : Counted(v), extra(e) {}
};

// Lists the items in logical order from the head, wherever they lie in the block.
std::vector<int> Ring(const RingVector<int>& r)
{
	std::vector<int> out;
	for(int i = 0; i < r.GetCount(); i++)
		out.push_back(r[i]);
	return out;
}

} // namespace

TEST(OwnerArray, OwnsItsElementsAndKeepsTheirAddresses)
{
	{
		OwnerArray<Counted> a;
		Counted *first = &a.Add(Counted(1));
		a.Add(new Derived(2, 20));
		a.Create<Derived>(3, 30);
		// Adds 96 objects with the values 4 to 99, which with the first three makes 99. The many
		// additions also force growth, after which the first element must still be at its old
		// address.
		for(int i = 4; i < 100; i++)
			a.Add().v = i;
		EXPECT_EQ(first, &a[0]);
		EXPECT_EQ(Counted::live, 99);

		// Takes out both Derived objects, with the values 2 and 3, so the element with value 4
		// moves to index 1.
		a.Remove(1, 2); // deletes
		EXPECT_EQ(Counted::live, 97);
		EXPECT_EQ(a[1].v, 4);
		Counted *p = a.Detach(0); // the caller owns it
		EXPECT_EQ(p, first);
		delete p;
		// A null slot is a legal element: it counts in GetCount, but no object stands behind it.
		a.Insert(0, nullptr);
		EXPECT_TRUE(a.IsNull(0));

		// Copying the array copies each object, so both arrays can delete their own, and a null
		// slot stays null.
		OwnerArray<Counted> b(a);
		EXPECT_EQ(b.GetCount(), a.GetCount());
		EXPECT_TRUE(b.IsNull(0));
		EXPECT_NE(&b[1], &a[1]);
		int sum = 0;
		// Starts at 1 because slot 0 is null and must not be dereferenced.
		for(int i = 1; i < b.GetCount(); i++)
			sum += b[i].v;
		EXPECT_EQ(sum, (4 + 99) * 96 / 2);

		// Trim leaves ten slots and Drop removes the last of them. The nine that remain include
		// the null one.
		b.Trim(10);
		b.Drop();
		EXPECT_EQ(b.GetCount(), 9);
		a = std::move(b);
		EXPECT_EQ(a.GetCount(), 9);
		EXPECT_TRUE(b.IsEmpty());
	}
	// Checked outside the block, after the destructors of both arrays have run.
	EXPECT_EQ(Counted::live, 0);
}

TEST(RingVector, WrapsAndGrowsInRingOrder)
{
	RingVector<int> r;
	for(int i = 1; i <= 4; i++)
		r.AddTail(i);
	// Items 1 to 3 leave, so the head, item 4, is in the last slot of a block of four.
	for(int i = 0; i < 3; i++)
		r.DropHead();
	for(int i = 5; i <= 7; i++)
		r.AddTail(i); // wraps: items 5, 6, 7 lie before the head in the block
	EXPECT_EQ(Ring(r), (std::vector<int>{4, 5, 6, 7}));
	// With the head in slot 3, three places back is the start of the block, and the next item must
	// be found exactly there.
	const int *block = &r[0] - 3;
	EXPECT_EQ(&r[1], block);

	r.AddTail(8); // full: a block of 8 in ring order
	EXPECT_EQ(Ring(r), (std::vector<int>{4, 5, 6, 7, 8}));
	EXPECT_EQ(r.Head(), 4);
	for(int i = 9; i <= 20; i++)
		r.AddTail(i);
	std::vector<int> seen;
	while(!r.IsEmpty()) {
		seen.push_back(r.Head());
		r.DropHead();
	}
	std::vector<int> expect;
	for(int i = 4; i <= 20; i++)
		expect.push_back(i);
	EXPECT_EQ(seen, expect);
}

TEST(RingVector, ElementOfItselfIsSafeToAddWhileFull)
{
	// Each round puts the head in another of the four slots, so growth is tested with every split
	// of the ring.
	for(int drop = 0; drop < 4; drop++) {
		RingVector<int> r;
		for(int i = 0; i < 4; i++)
			r.AddTail(i);
		for(int i = 0; i < drop; i++)
			r.DropHead();
		for(int i = 4; i < 4 + drop; i++)
			r.AddTail(i); // full again, with the head at slot `drop`
		// The argument refers into the block that this call must replace, so its value has to be
		// taken before the old storage goes.
		r.AddTail(r[2]);
		r.AddTail(std::move(r[0]));
		// With drop = 1 the ring holds 1, 2, 3, 4; adding r[2] and then r[0] gives 1, 2, 3, 4, 3,
		// 1. A moved int keeps its value.
		EXPECT_EQ(Ring(r), (std::vector<int>{drop, drop + 1, drop + 2, drop + 3, drop + 2, drop}));
	}
	for(int drop = 0; drop < 4; drop++) {
		RingVector<Owned> r;
		for(int i = 0; i < 4; i++)
			r.AddTail(Owned(i));
		for(int i = 0; i < drop; i++)
			r.DropHead();
		for(int i = 4; i < 4 + drop; i++)
			r.AddTail(Owned(i));
		r.AddTail(std::move(r[1])); // the live element moves; the ring keeps no second owner
		std::vector<int> got;
		for(int i = 0; i < r.GetCount(); i++)
			got.push_back(r[i].Value());
		// -1 is what Value returns for a moved-from Owned. With drop = 1 the result is 1, -1, 3,
		// 4, 2.
		EXPECT_EQ(got, (std::vector<int>{drop, -1, drop + 2, drop + 3, drop + 1})) << drop;
		RingVector<Owned> t = std::move(r);
		EXPECT_TRUE(r.IsEmpty());
		EXPECT_EQ(t.GetCount(), 5);
	}
	EXPECT_EQ(Owned::live, 0);
}

TEST(One, OwnsOneObject)
{
	{
		One<Counted> o;
		EXPECT_TRUE(o.IsEmpty());
		o.Create<Derived>(5, 6);
		EXPECT_EQ(o->v, 5);
		EXPECT_EQ(static_cast<Derived&>(*o).extra, 6);
		o.Create(7); // replaces and deletes the first
		EXPECT_EQ(Counted::live, 1);
		One<Counted> p = std::move(o);
		EXPECT_TRUE(o.IsEmpty());
		EXPECT_EQ((*p).v, 7);
		// Detach gives up ownership without deleting, so raw would leak if it were not attached
		// again below.
		Counted *raw = p.Detach();
		EXPECT_TRUE(p.IsEmpty());
		p.Attach(raw);
		p.Attach(raw); // the same object again: kept
		EXPECT_EQ(p->v, 7);
		o = std::move(p);
		EXPECT_EQ(o->v, 7);
		o.Clear();
		EXPECT_EQ(Counted::live, 0);
		// Left in place on purpose of the last check: the destructor must delete it.
		o.Create(8);
	}
	EXPECT_EQ(Counted::live, 0);
}

TEST(RawBuffer, HoldsAFixedBlock)
{
	RawBuffer<int> b(1000);
	for(int i = 0; i < 1000; i++)
		b[i] = i;
	// 1,000 ints of 4 bytes need 4,000 bytes; the allocator may hand out a larger block.
	EXPECT_GE(MemBlockSize(b.Get()), 4000u);
	RawBuffer<int> c = std::move(b);
	EXPECT_EQ(b.Get(), nullptr);
	EXPECT_EQ(c[999], 999);
	c.Clear();
	EXPECT_EQ(c.Get(), nullptr);
}

TEST(BitVector, BitsLiveInWordsAndReadZeroBeyond)
{
	BitVector b;
	// Reading past the end gives false and must not allocate.
	EXPECT_FALSE(b[12345]);
	EXPECT_EQ(b.GetAlloc(), 0);
	EXPECT_EQ(b.GetLastWord(), -1);

	// Bit i is in word i / 32 at position i % 32: bit 33 is bit 1 of word 1, value 2, and bit 95
	// is the top bit of word 2.
	b.Set(0, true);
	b.Set(33, true);
	b.Set(95, true);
	EXPECT_GE(b.GetAlloc(), 2 * 3 / 2 + 1); // word 2 made at least 4 words
	EXPECT_EQ(b.GetWords()[0], 1u);
	EXPECT_EQ(b.GetWords()[1], 2u);
	EXPECT_EQ(b.GetWords()[2], 0x80000000u);
	// Words gained by growth must be zero, or bits that were never set would read as true.
	for(int w = 3; w < b.GetAlloc(); w++)
		EXPECT_EQ(b.GetWords()[w], 0u);
	EXPECT_TRUE(b[33]);
	EXPECT_FALSE(b[34]);
	EXPECT_EQ(b.GetLastWord(), 2);

	BitVector c(b);
	b.Set(95, false);
	EXPECT_EQ(b.GetLastWord(), 1);
	EXPECT_TRUE(c[95]);

	b.Set(33, false);
	b.Set(0, false);
	// Word 0 is returned even when it is zero too. Only a vector without words gives -1.
	EXPECT_EQ(b.GetLastWord(), 0); // only word 0 left to test
	b.Shrink();
	EXPECT_GE(b.GetAlloc(), 1);
	c.Shrink();
	EXPECT_TRUE(c[0] && c[33] && c[95]);

	c.ReserveBits(1000);
	// 1,000 bits take 31.25 words, rounded up to 32.
	EXPECT_GE(c.GetAlloc(), 32);
	EXPECT_TRUE(c[95]);
	// Alloc discards the old bits: bit 95 would still fit in three words, yet it reads false.
	c.Alloc(3);
	EXPECT_EQ(c.GetLastWord(), 0);
	EXPECT_FALSE(c[95]);
	c.Alloc(0);
	EXPECT_EQ(c.GetLastWord(), -1);
	b.Clear();
	EXPECT_EQ(b.GetAlloc(), 0);
}

// The highest non-zero word comes first and each word has eight digits, so zero words below it are
// printed and those above are left out. Word 0 is printed even when zero; no words at all give an
// empty text.
TEST(BitVector, TextIsHexFromTheLastNonZeroWord)
{
	const struct {
		std::vector<dword> words;
		const char *text;
	} cases[] = {
		{{}, ""},
		{{0}, "00000000"},
		{{1, 0, 0}, "00000001"},
		{{0xABCDEF01, 2}, "00000002abcdef01"},
		{{0, 0x80000000, 0, 0}, "8000000000000000"},
		{{0xFFFFFFFF, 0, 0x10}, "0000001000000000ffffffff"},
	};
	for(const auto& c : cases) {
		BitVector b;
		b.Alloc(int(c.words.size()));
		for(size_t i = 0; i < c.words.size(); i++)
			b.GetWords()[i] = c.words[i];
		EXPECT_EQ(b.ToString(), c.text);
	}
}

TEST(ChunkBuffer, ReadsAcrossChunkBorders)
{
	const int chunk = ChunkBuffer::CHUNK;
	ChunkBuffer cb;
	byte *a = cb.AddChunk();
	for(int i = 0; i < chunk; i++)
		a[i] = byte(i * 7);
	byte *b = cb.AddChunk();
	for(int i = 0; i < 10; i++)
		b[i] = byte(200 + i);
	// Sets how many bytes of the last chunk count, which makes the size 1,048,576 + 10.
	cb.TrimLast(10);
	EXPECT_EQ(cb.GetCount(), 2);
	EXPECT_EQ(cb.GetSize(), 1048586);

	byte out[12];
	// Six bytes come from the end of the first chunk, offsets 1,048,570 to 1,048,575, and six from
	// the start of the second.
	cb.Read(out, 1048570, 12);
	for(int i = 0; i < 6; i++)
		EXPECT_EQ(out[i], byte((1048570 + i) * 7)) << i;
	for(int i = 6; i < 12; i++)
		EXPECT_EQ(out[i], byte(200 + i - 6)) << i;
	String s = cb.ToString();
	ASSERT_EQ(s.GetLength(), 1048586);
	EXPECT_EQ(memcmp(s.Begin(), a, chunk), 0);
	EXPECT_EQ(memcmp(s.Begin() + chunk, b, 10), 0);
	EXPECT_EQ(ChunkBuffer().ToString(), "");
	// Reading nothing at the very end is allowed. The read after it overwrites only the first two
	// bytes, with 3 * 7 and 4 * 7.
	cb.Read(out, 1048586, 0);
	cb.Read(out, 3, 2);
	EXPECT_EQ(out[0], 21);
	EXPECT_EQ(out[1], 28);
}

TEST(ContainersDeathTest, SizesThatWouldOverflowPanic)
{
	struct Case {
		const char *name;
		// The lambdas capture nothing, so they convert to plain function pointers.
		void (*op)();
	};
	const Case cases[] = {
		{"RawBuffer beyond 4 GB", [] { RawBuffer<double> b(INT_MAX); }},
		{"BitVector beyond 4 GB", [] { BitVector b; b.Realloc(INT_MAX); }},
	};
	// EXPECT_DEATH runs each call in a child process, so the panic ends the child and the loop
	// goes on.
	for(const Case& c : cases)
		EXPECT_DEATH(c.op(), "Too many items in container!") << c.name;
}
