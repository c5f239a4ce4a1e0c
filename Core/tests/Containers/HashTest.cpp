// Tests of HashIndexCore, HashIndex and HashMap: the stored hash, map growth, rings,
// unlinking, trimming, sweeping and a run against a plain model.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ContainerTestTypes.h"

using namespace Qel;

namespace {

// Copies the elements out so that EXPECT_EQ can compare them with a std::vector and print both
// sides when they differ.
std::vector<int> Std(const Vector<int>& v)
{
	return std::vector<int>(v.begin(), v.end());
}

// The positions a model of the index gives for a key: every linked item with the key,
// in index order.
std::vector<int> ModelFind(const std::vector<int>& keys, const std::vector<bool>& unlinked, int k)
{
	// An unlinked item still takes up a position, so the loop counts it in i and only leaves it
	// out of the result.
	std::vector<int> r;
	for(size_t i = 0; i < keys.size(); i++)
		if(keys[i] == k && !unlinked[i])
			r.push_back(int(i));
	return r;
}

// Follows the ring of k from Find through FindNext until a negative position. The order is the one
// the ring gives, which need not be ascending once Set has re-linked an item.
template <class K>
std::vector<int> FindAll(const HashIndex<K>& x, const K& k)
{
	std::vector<int> r;
	for(int i = x.Find(k); i >= 0; i = x.FindNext(i))
		r.push_back(i);
	return r;
}

} // namespace

// For h = 1 the product is 0xA3613C16, its bytes reversed give 0x163C61A3, and the top bit makes
// that 0x963C61A3. The top bit also keeps the stored hash of 0 from being zero.
TEST(HashIndex, StoredHashIsTheByteSwappedProductWithTheTopBit)
{
	// Reference values computed outside: bswap(h * 0xA3613C16 mod 2^32) | 0x80000000.
	const struct { dword h, s; } cases[] = {
		{0, 0x80000000}, {1, 0x963C61A3}, {2, 0xAC78C246}, {100, 0x9878FBD1},
		{0x12345678, 0xD08E3B00}, {0xFFFFFFFF, 0xEAC39E5C},
	};
	for(auto c : cases)
		EXPECT_EQ(HashIndexCore::StoredHash(c.h), c.s) << std::hex << c.h;
}

TEST(HashIndex, EmptyIndexUsesTheSharedMap)
{
	// A lookup in an index that holds nothing must work without a map of its own: mask 0 and -1
	// for any key tried here. The first Add switches to a map with mask 3, and Clear goes back to
	// mask 0.
	HashIndex<int> x;
	EXPECT_EQ(x.Find(0), -1);
	EXPECT_EQ(x.Find(12345), -1);
	EXPECT_EQ(x.GetMask(), 0u);
	HashIndex<int> y(x);
	EXPECT_EQ(y.Find(0), -1);
	EXPECT_EQ(y.GetMask(), 0u);
	x.Add(1);
	EXPECT_EQ(x.GetMask(), 3u);
	x.Clear();
	EXPECT_EQ(x.GetMask(), 0u);
	EXPECT_EQ(x.Find(1), -1);
}

TEST(HashIndex, MapGrowsBeforeItemsOutnumberBuckets)
{
	// The mask is one less than the number of buckets, and the item count may reach it but not
	// pass it. Three items fit mask 3, the fourth moves the map to 7, and 1024 items need 2047
	// because 1023 is one too few.
	const struct { int adds; dword mask; } cases[] = {
		{1, 3}, {3, 3}, {4, 7}, {7, 7}, {8, 15}, {16, 31}, {1000, 1023}, {1024, 2047},
	};
	for(auto c : cases) {
		HashIndex<int> x;
		for(int i = 0; i < c.adds; i++)
			x.Add(i * 7919);
		EXPECT_EQ(x.GetMask(), c.mask) << c.adds << " adds";
		// Growth links the items again, so each key must still give the position it was added at.
		for(int i = 0; i < c.adds; i++)
			ASSERT_EQ(x.Find(i * 7919), i);
		EXPECT_EQ(x.Find(-1), -1);
	}
}

TEST(HashIndex, DuplicateKeysKeepInsertionOrder)
{
	HashIndex<int> x;
	for(int k : {5, 6, 5, 7, 5})
		x.Add(k);
	EXPECT_EQ(FindAll(x, 5), (std::vector<int>{0, 2, 4}));
	// FindAdd returns the first of the duplicates, position 0. Key 8 is missing, so it is appended
	// as position 5 and the count becomes 6.
	EXPECT_EQ(x.FindAdd(5), 0);
	EXPECT_EQ(x.FindAdd(8), 5);
	EXPECT_EQ(x.GetCount(), 6);

	// All keys in one bucket: a ring of many items keeps its order through growth.
	HashIndex<int> y;
	// Odd positions get 42 and even ones 43, so the ring of 42 must list 1, 3, 5 up to 99. A
	// hundred adds take the mask from 3 to 127, and each growth has to keep that order.
	for(int i = 0; i < 100; i++)
		y.Add(i % 2 ? 42 : 43);
	std::vector<int> odd;
	for(int i = 1; i < 100; i += 2)
		odd.push_back(i);
	EXPECT_EQ(FindAll(y, 42), odd);
}

TEST(HashIndex, UnlinkedItemsKeepTheirNumbersButAreNotFound)
{
	HashIndex<int> x;
	x.Add(10);
	x.Add(20);
	// Unlink takes the item out of its ring but leaves key and position in place: x[0] still reads
	// 10 and key 20 stays at position 1.
	x.Unlink(0);
	EXPECT_EQ(x.Find(10), -1);
	EXPECT_EQ(x.Find(20), 1);
	EXPECT_EQ(x[0], 10);
	EXPECT_TRUE(x.IsUnlinked(0));
	EXPECT_FALSE(x.IsUnlinked(1));
	EXPECT_EQ(Std(x.GetUnlinked()), (std::vector<int>{0}));
	x.Unlink(0); // again: nothing changes
	EXPECT_EQ(Std(x.GetUnlinked()), (std::vector<int>{0}));

	HashIndex<int> y;
	y.Add(10);
	y.Add(10);
	// Only the given item is unlinked, so the second item with the same key becomes the first one
	// found.
	y.Unlink(0);
	EXPECT_EQ(y.Find(10), 1);
}

TEST(HashIndex, GetUnlinkedListsTheMostRecentFirst)
{
	HashIndex<int> x;
	for(int i = 0; i < 10; i++)
		x.Add(i);
	EXPECT_TRUE(x.GetUnlinked().IsEmpty());
	for(int i : {5, 2, 7})
		x.Unlink(i);
	EXPECT_EQ(Std(x.GetUnlinked()), (std::vector<int>{7, 2, 5}));

	// A copy keeps the unlinked ring and the buckets.
	HashIndex<int> y(x);
	EXPECT_EQ(Std(y.GetUnlinked()), (std::vector<int>{7, 2, 5}));
	EXPECT_EQ(y.Find(2), -1);
	EXPECT_EQ(y.Find(3), 3);
	// Add appends and does not reuse the unlinked position 2: the copy holds ten items, so the new
	// one gets position 10. x must still miss key 2, as the two indexes share no links.
	y.Add(2);
	EXPECT_EQ(y.Find(2), 10);
	EXPECT_EQ(x.Find(2), -1);

	// The moved-from index must be usable as an empty one, back at mask 0, and not keep a map that
	// now belongs to z.
	HashIndex<int> z = std::move(y);
	EXPECT_EQ(y.GetCount(), 0);
	EXPECT_EQ(y.GetMask(), 0u);
	EXPECT_EQ(y.Find(3), -1);
	EXPECT_EQ(z.Find(3), 3);
}

TEST(HashIndex, ReserveAndRebuildPickTheMask)
{
	const struct { int n; dword mask; } cases[] = {
		{1, 3}, {3, 3}, {4, 7}, {5, 7}, {7, 7}, {8, 15}, {1000, 1023},
	};
	// Reserve follows the same rule as growth: the smallest mask of 3, 7, 15 and so on that is not
	// below n. So 7 stays at 7 and 8 needs 15.
	for(auto c : cases) {
		HashIndexCore core;
		core.Reserve(0, c.n);
		EXPECT_EQ(core.GetMask(), c.mask) << c.n;
		EXPECT_FALSE(core.IsSharedMap());
		// A reservation of nothing for no items gives the own map up. Head on the shared map must
		// still answer -1 for a stored hash.
		core.Reserve(0, 0);
		EXPECT_TRUE(core.IsSharedMap());
		EXPECT_EQ(core.GetMask(), 0u);
		EXPECT_EQ(core.Head(0x80000000), -1);
	}

	HashIndex<int> x;
	x.Reserve(100);
	EXPECT_EQ(x.GetMask(), 127u);
	// Fifty items stay below the reserved 127, so no growth may happen while they are added.
	for(int i = 0; i < 50; i++)
		x.Add(i);
	EXPECT_EQ(x.GetMask(), 127u);
	x.Reserve(0); // an index with items keeps a map for them
	EXPECT_EQ(x.GetMask(), 63u);
	// Mask 31 would be too small for 50 items and 63 is already the smallest that fits, so Shrink
	// changes nothing.
	x.Shrink();
	EXPECT_EQ(x.GetMask(), 63u);
	for(int i = 0; i < 50; i++)
		ASSERT_EQ(x.Find(i), i);
}

TEST(HashIndex, TrimCutsItemsFromEveryRing)
{
	// Keys 0 to 4 repeat four times, so key k sits at k, k + 5, k + 10 and k + 15.
	HashIndex<int> x;
	for(int i = 0; i < 20; i++)
		x.Add(i % 5);
	for(int i : {1, 12, 17, 3})
		x.Unlink(i);
	// Positions 13 to 19 go, including 17 from the unlinked ring, which leaves 3, 12, 1 in their
	// old order. Key 2 had 2, 7, 12, 17 and keeps 2 and 7, as 12 is unlinked and 17 is cut. Key 1
	// loses 1 to the unlinking and 16 to the cut.
	x.Trim(13);
	EXPECT_EQ(x.GetCount(), 13);
	EXPECT_EQ(Std(x.GetUnlinked()), (std::vector<int>{3, 12, 1}));
	EXPECT_EQ(FindAll(x, 2), (std::vector<int>{2, 7}));
	EXPECT_EQ(FindAll(x, 1), (std::vector<int>{6, 11}));
	x.Add(2);
	EXPECT_EQ(FindAll(x, 2), (std::vector<int>{2, 7, 13}));

	// Trimming to zero must empty the unlinked ring too, or it would name positions that no longer
	// exist. Numbering then starts again at 0.
	x.Trim(0);
	EXPECT_TRUE(x.IsEmpty());
	EXPECT_FALSE(x.HasUnlinked());
	for(int k = 0; k < 5; k++)
		EXPECT_EQ(x.Find(k), -1);
	x.Add(4);
	EXPECT_EQ(x.Find(4), 0);
}

TEST(HashMap, SweepRemovesUnlinkedItemsFromKeysAndValues)
{
	HashMap<int, Owned> m;
	for(int i = 0; i < 10; i++)
		m.Add(i, Owned(100 + i));
	for(int i : {2, 5, 7})
		m.Unlink(i);
	// Sweep closes the gaps in keys and values together. Key 3 moves from position 3 to 2 and must
	// bring its value 103 along, and the links must lead to the new position.
	m.Sweep();
	EXPECT_EQ(m.GetCount(), 7);
	EXPECT_FALSE(m.HasUnlinked());
	const int kept[] = {0, 1, 3, 4, 6, 8, 9};
	for(int i = 0; i < 7; i++) {
		EXPECT_EQ(m.GetKey(i), kept[i]);
		EXPECT_EQ(m[i].Value(), 100 + kept[i]);
		EXPECT_EQ(m.Find(kept[i]), i);
	}
	EXPECT_EQ(m.Find(5), -1);
	m.Sweep(); // nothing unlinked
	EXPECT_EQ(m.GetCount(), 7);
	m.Clear();
	EXPECT_EQ(m.GetCount(), 0);
	// m is still in scope here, so Clear itself has to destroy the remaining values.
	EXPECT_EQ(Owned::live, 0);
}

TEST(HashMap, AddsFindsAndGives)
{
	HashMap<int, Owned> m;
	m.Add(1, Owned(10));
	m.Add(2, Owned(20));
	m.Add(1, Owned(11)); // a second item with the key
	EXPECT_EQ(m.Get(1).Value(), 10);
	// The second argument is returned only when the key is missing. FindPtr reports the same case
	// with a null pointer.
	EXPECT_EQ(m.Get(3, Owned(-5)).Value(), -5);
	EXPECT_EQ(m.FindPtr(3), nullptr);
	EXPECT_EQ(m.FindPtr(2)->Value(), 20);
	EXPECT_EQ(m.FindNext(m.Find(1)), 2);

	// Key 2 exists, so its value 20 stays. Key 4 is new and takes position 3, behind the two items
	// with key 1 and the one with key 2.
	EXPECT_EQ(m.FindAdd(2), 1);
	EXPECT_EQ(m.FindAdd(4), 3); // added with an empty value
	EXPECT_EQ(m[3].Value(), 0);
	// GetAdd and AddKey return a reference to the value in the map, so the assignment fills the
	// new item in place.
	m.GetAdd(5) = Owned(50);
	EXPECT_EQ(m.Get(5).Value(), 50);
	m.AddKey(6) = Owned(60);
	EXPECT_EQ(m.GetCount(), 6);
	EXPECT_EQ(m.GetValues().GetCount(), 6);

	// Item 0 changes from key 1 to key 9 and keeps its value 10. The first item with key 1 is then
	// the one at position 2.
	m.SetKey(0, 9);
	EXPECT_EQ(m.Find(1), 2);
	EXPECT_EQ(m.Get(9).Value(), 10);

	// Remove takes a position, not a key: it drops the item with key 2. The keys left are 9, 1, 4,
	// 5, 6, and key 1 now has position 1.
	m.Remove(1);
	EXPECT_EQ(m.Find(9), 0);
	EXPECT_EQ(m.Find(2), -1);
	EXPECT_EQ(m.Get(1).Value(), 11);

	HashMap<int, Owned> c(m);
	m.Clear();
	EXPECT_EQ(c.Get(6).Value(), 60);
	HashMap<int, Owned> d;
	d = std::move(c);
	EXPECT_EQ(d.Get(5).Value(), 50);
	EXPECT_TRUE(c.IsEmpty());
	// Only the items at 0 and 1 remain, with keys 9 and 1, so key 5 is gone.
	d.Trim(2);
	EXPECT_EQ(d.Find(5), -1);
	EXPECT_EQ(d.Get(1).Value(), 11);
	d.Clear();
	EXPECT_EQ(Owned::live, 0);
}

TEST(HashIndex, KeysOfOtherKinds)
{
	// All 256 byte values are added in falling order, so key i must be found at 255 - i.
	HashIndex<byte> b;
	for(int i = 0; i < 256; i++)
		b.Add(byte(255 - i));
	for(int i = 0; i < 256; i++)
		ASSERT_EQ(b.Find(byte(i)), 255 - i);

	int cells[4];
	HashMap<int *, int> p;
	for(int i = 0; i < 4; i++)
		p.Add(&cells[i], i);
	EXPECT_EQ(p.Get(&cells[2]), 2);
	// A null pointer is looked up like any other key and is simply not there.
	EXPECT_EQ(p.Find(nullptr), -1);

	HashIndex<Owned> o; // a class hashes through its member
	o.Add(Owned(3));
	// The argument refers to storage that the index may have to move while adding, so the key must
	// be read correctly even if the block grows.
	o.Add(o[0]); // a key of the index itself
	o.FindAdd(Owned(4));
	EXPECT_EQ(FindAll(o, Owned(3)), (std::vector<int>{0, 1}));
	EXPECT_EQ(o.Find(Owned(4)), 2);
}

TEST(HashIndex, BehavesLikeAPlainModel)
{
	// Random operations on an index and on a vector of keys with unlinked flags; after
	// each one every key's items must agree.
	std::mt19937 rnd(12345);
	HashIndex<int> x;
	std::vector<int> keys;
	std::vector<bool> unlinked;
	// Only 40 different keys are drawn, so rings with several items are common. The fixed seed
	// makes a failing step repeat on the next run.
	for(int step = 0; step < 4000; step++) {
		int n = int(keys.size());
		int op = rnd() % 100;
		int k = rnd() % 40;
		if(op < 40) {
			x.Add(k);
			keys.push_back(k);
			unlinked.push_back(false);
		}
		else if(op < 50) {
			int i = x.FindAdd(k);
			// With linked items present, any of their positions is accepted, because Set can
			// change which one comes first in the ring. With none, the key must be appended at n.
			std::vector<int> f = ModelFind(keys, unlinked, k);
			if(f.empty()) {
				keys.push_back(k);
				unlinked.push_back(false);
				ASSERT_EQ(i, n);
			}
			else
				ASSERT_NE(std::find(f.begin(), f.end(), i), f.end());
		}
		else if(op < 62 && n) {
			int i = rnd() % n;
			// The item may be unlinked already. Unlinking it again must change nothing, and the
			// flag in the model just stays true.
			x.Unlink(i);
			unlinked[i] = true;
		}
		else if(op < 70 && n) {
			int i = rnd() % n;
			// Set links the item under its new key even if it was unlinked before, so the flag is
			// cleared.
			x.Set(i, k);
			keys[i] = k;
			unlinked[i] = false;
		}
		else if(op < 74 && n) {
			// c runs from 0 to n - i, so empty ranges and ranges up to the last item are both
			// drawn.
			int i = rnd() % n, c = rnd() % (n - i + 1);
			x.Remove(i, c);
			keys.erase(keys.begin() + i, keys.begin() + i + c);
			unlinked.erase(unlinked.begin() + i, unlinked.begin() + i + c);
		}
		else if(op < 77) {
			// An empty index also gets here for op 50 to 73, as the branches above need an item. t
			// is then 0.
			int t = n ? int(rnd() % (n + 1)) : 0;
			x.Trim(t);
			keys.resize(t);
			unlinked.resize(t);
		}
		else if(op < 80) {
			Vector<int> gone = x.Sweep();
			std::vector<int> expect;
			// Going backwards keeps the positions still to be visited valid while items are
			// erased. Inserting at the front makes the list ascending, in the numbering from
			// before the sweep, which is what Sweep returns.
			for(int i = n - 1; i >= 0; i--)
				if(unlinked[i]) {
					keys.erase(keys.begin() + i);
					unlinked.erase(unlinked.begin() + i);
					expect.insert(expect.begin(), i);
				}
			ASSERT_EQ(Std(gone), expect);
		}
		else if(op < 83 && n) {
			// The list is built in ascending order and may be empty.
			Vector<int> list;
			for(int i = 0; i < n; i++)
				if(rnd() % 4 == 0)
					list.Add(i);
			x.RemoveIndexes(list);
			// The listed positions count from before the removal, so the model erases from the
			// back to keep the smaller ones right.
			for(int j = list.GetCount() - 1; j >= 0; j--) {
				keys.erase(keys.begin() + list[j]);
				unlinked.erase(unlinked.begin() + list[j]);
			}
		}
		else if(op < 86)
			x.Reserve(rnd() % 200);
		else if(op < 88)
			x.Shrink();
		else if(op < 90) {
			// A copy followed by a move back must leave keys, links and unlinked items as they
			// were, so the model is not touched.
			HashIndex<int> c(x);
			x = std::move(c);
		}
		else if(op < 91) {
			x.Clear();
			keys.clear();
			unlinked.clear();
		}
		// Values of op from 91 up change nothing and only repeat the checks.
		ASSERT_EQ(x.GetCount(), int(keys.size())) << "step " << step;
		for(int key = 0; key < 40; key++) {
			// Set links an item at the tail of its ring, so compare as sets.
			std::vector<int> found = FindAll(x, key);
			std::sort(found.begin(), found.end());
			ASSERT_EQ(found, ModelFind(keys, unlinked, key)) << "step " << step << " key " << key;
		}
		for(int i = 0; i < x.GetCount(); i++)
			ASSERT_EQ(x.IsUnlinked(i), unlinked[i]) << "step " << step;
		// The count includes unlinked items, so they use up room in the map too. An empty index on
		// the shared map passes with 0 and 0.
		ASSERT_LE((dword)x.GetCount(), x.GetMask()) << "step " << step;
	}
}

TEST(HashIndexDeathTest, MapBeyondTheAddressSpacePanics)
{
	// The statement runs in a child process and the pattern is matched against its error output.
	// The panic must come before a map of that size is asked for.
	EXPECT_DEATH({ HashIndexCore c; c.Reserve(0, INT_MAX); }, "Too many items in container!");
}

namespace {

// The short form is k and the number, the long one a sentence, so that both storage forms of
// String are used as keys. Even the longest int gives 38 characters, well within the buffer.
String KeyText(int i, bool longForm)
{
	char h[64];
	snprintf(h, sizeof(h), longForm ? "a rather longer key number %d" : "k%d", i);
	return h;
}

} // namespace

TEST(HashIndex, StringKeysSmallAndLong)
{
	HashIndex<String> x;
	for(int i = 0; i < 3000; i++)
		x.Add(KeyText(i, i % 3 == 0));
	for(int i = 0; i < 3000; i++)
		ASSERT_EQ(x.Find(KeyText(i, i % 3 == 0)), i);
	// Number 1 was added in the short form only, since 1 % 3 is not 0.
	EXPECT_EQ(x.Find(KeyText(1, true)), -1);
	EXPECT_EQ(x.Find(""), -1);

	// Keys that differ only past the small form, or only in length.
	HashIndex<String> y;
	// The keys of 14, 15 and 16 letters lie around the edge of the small form, and the two of 16
	// differ only in the last letter. The key with an inner zero must not be taken for "a".
	const String keys[] = {"", "abcdefghijklmn", "abcdefghijklmno", "abcdefghijklmnop",
	                       "abcdefghijklmnoq", String("a\0b", 3), "a"};
	for(const String& k : keys)
		y.Add(k);
	for(int i = 0; i < 7; i++)
		EXPECT_EQ(y.Find(keys[i]), i) << i;
	// Two characters, a and a zero, must match neither "a" nor the key of three, so the length has
	// to count in the comparison.
	EXPECT_EQ(y.Find(String("a\0", 2)), -1);

	String moved = KeyText(7, true);
	// Seven keys are present, so the new one gets position 7, and the second call must find it
	// there and add nothing.
	EXPECT_EQ(y.FindAdd(std::move(moved)), 7);
	EXPECT_EQ(y.FindAdd(KeyText(7, true)), 7);
	String k8 = KeyText(8, true);
	// The caller supplies the stored hash here. It must be StoredHash of the key's own hash value,
	// as Find computes it, or the item would sit in a ring where Find does not look.
	y.AddHashed(k8, HashIndexCore::StoredHash(k8.GetHashValue()));
	y.AddPick(KeyText(9, false), HashIndexCore::StoredHash(KeyText(9, false).GetHashValue()));
	EXPECT_EQ(y.Find(k8), 8);
	EXPECT_EQ(y.Find("k9"), 9);

	// The item keeps position 1 but must leave the ring of its old key.
	y.Set(1, "replaced and long enough to be shared");
	EXPECT_EQ(y.Find("abcdefghijklmn"), -1);
	EXPECT_EQ(y.Find("replaced and long enough to be shared"), 1);

	HashIndex<String> copy(y);
	// The copy has its own keys and map, so clearing the source must not affect it.
	y.Clear();
	EXPECT_EQ(copy.Find(k8), 8);
	HashIndex<String> picked;
	picked.Pick(std::move(copy));
	EXPECT_EQ(picked.Find("k9"), 9);
	EXPECT_EQ(copy.Find("k9"), -1);
	// The ten keys leave as a plain vector, and the index must not go on finding them through old
	// links.
	Vector<String> taken = picked.PickKeys();
	EXPECT_EQ(taken.GetCount(), 10);
	EXPECT_EQ(picked.Find("k9"), -1);
	// An index built from a vector has to hash and link the keys itself. Positions are those in
	// the vector, so "" is 0 and "k9" is 9.
	HashIndex<String> rebuilt(std::move(taken));
	EXPECT_EQ(rebuilt.Find("k9"), 9);
	EXPECT_EQ(rebuilt.Find(""), 0);
}

TEST(HashMap, StringKeysAndValues)
{
	HashMap<String, int> counts;
	// Find gives a position that also selects the value, so a repeated word is counted without a
	// second lookup.
	for(const char *w : {"the", "walker", "the", "of", "links", "the", "of"}) {
		int i = counts.Find(w);
		if(i < 0)
			counts.Add(w, 1);
		else
			counts[i]++;
	}
	EXPECT_EQ(counts.Get("the"), 3);
	EXPECT_EQ(counts.Get("of"), 2);
	EXPECT_EQ(counts.Get("walker"), 1);
	String key = "moved in, long enough for a block";
	counts.AddPick(std::move(key), 9);
	EXPECT_EQ(counts.Get("moved in, long enough for a block"), 9);
	counts.AddKey("slot") = 5;
	EXPECT_EQ(counts.Get("slot"), 5);

	HashMap<String, String> m;
	m.Add("a", "1");
	String k = "bee", v = "two, and a long value to share";
	m.AddPick(std::move(k), std::move(v));
	EXPECT_EQ(m.Get("bee"), "two, and a long value to share");
	// FindAddKey returns the position and not the value. A new key gets an empty value, and an
	// existing one leaves the count at 3.
	int i = m.FindAddKey("c");
	EXPECT_EQ(i, 2);
	EXPECT_TRUE(m[i].IsEmpty());
	EXPECT_EQ(m.FindAddKey("a"), 0);
	EXPECT_EQ(m.GetCount(), 3);
	m.Clear();
	EXPECT_EQ(m.Find("a"), -1);
	m.Add("a", "again");
	EXPECT_EQ(m.Get("a"), "again");
}

TEST(HashMap, WStringKeysHashTheirUnits)
{
	WString k(L"sch\u00f6n");
	// The hash covers two bytes for each unit, here 10 bytes for 5 units, whatever the width of
	// wchar_t on the platform.
	EXPECT_EQ(k.GetHashValue(), HashMemory(~k, 2 * k.GetLength()));

	HashMap<WString, WString> m;
	WString a(L"key");
	EXPECT_EQ(m.FindAdd(std::move(a)), 0);
	// The value made for a new key is empty but not void, two states that WString tells apart.
	EXPECT_TRUE(m[0].IsEmpty());
	EXPECT_FALSE(m[0].IsVoid());
	m[0] = L"value";
	EXPECT_EQ(m.FindAdd(WString(L"key")), 0);
	WString b(L"a longer key that lives in a shared block"), v(L"v");
	m.AddPick(std::move(b), std::move(v));
	EXPECT_EQ(m.Find(WString(L"a longer key that lives in a shared block")), 1);
	EXPECT_EQ(m.Get(WString(L"key")), WString(L"value"));
	EXPECT_EQ(m.Find(WString(L"ke")), -1);
	// An empty key is an ordinary key: missing until it is added, then found at position 2.
	EXPECT_EQ(m.Find(WString()), -1);
	EXPECT_EQ(m.FindAdd(WString()), 2);
	EXPECT_EQ(m.Find(WString()), 2);
}
