// HashIndexCore: the bucket table and the rings of items, over stored hashes only.
#include <Core/Core.h>

namespace Qel {

// Finds items by stored hash through circular, doubly linked rings: one per bucket, headed in map,
// and one for unlinked items, whose hash is 0. Links are item numbers, not addresses, so the
// arrays can be moved or copied as they are, but renumbering items means building the rings again
// from the hashes. The core holds neither keys nor the item count; the owning index passes the
// count in and must size the link array before it adds an item.
static_assert(sizeof(HashIndexCore) == 16 && sizeof(HashIndexCore::Link) == 12);
static_assert(sizeof(HashIndex<int>) == 28, "the core, then the keys");

// With mask 0 every hash selects this one slot and reads -1, so a lookup in an empty index needs
// no special case.
int HashIndexCore::sEmptyMap[1] = {-1};

// The smallest of 3, 7, 15, ... that is at least n.
static dword MaskFor(int n)
{
	dword m = 3;
	while(m < (dword)n)
		m = m * 2 + 1;
	return m;
}

void HashIndexCore::Leave(int i, int& head)
{
	Link& l = links[i];
	// An item alone in its ring need not be the head: Set makes such a ring while the map is
	// shared. The head is then left alone, which also keeps the shared table unwritten.
	if(l.next == i) {
		if(head == i)
			head = -1;
	}
	else {
		if(head == i)
			head = l.next;
		links[l.prev].next = l.next;
		links[l.next].prev = l.prev;
	}
}

void HashIndexCore::FreeMap()
{
	if(map != sEmptyMap)
		MemRelease(map);
}

void HashIndexCore::Free()
{
	// Both pointers are left dangling, so a caller that goes on using the object must assign them,
	// as Clear and MoveFrom do.
	FreeMap();
	MemRelease(links);
}

void HashIndexCore::Clear()
{
	Free();
	map = sEmptyMap;
	links = nullptr;
	mask = 0;
	unlinked = -1;
}

// The map is all -1: every item joins its bucket's ring (or the unlinked ring) in index
// order.
void HashIndexCore::LinkAll(int count)
{
	unlinked = -1;
	for(int i = 0; i < count; i++) {
		dword s = links[i].hash;
		Join(i, s ? map[s & mask] : unlinked);
	}
}

void HashIndexCore::Remap(int count)
{
	if((uint64)mask + 1 > SIZE_MAX / sizeof(int))
		PanicTooManyItems();
	FreeMap();
	size_t n = (size_t)mask + 1;
	map = (int *)MemAllocate(n * sizeof(int));
	memset(map, 0xff, n * sizeof(int));
	LinkAll(count);
}

void HashIndexCore::GrowMap(int count)
{
	// Gives 3 from 0, then 7, 15 and so on, keeping the mask all ones so that s & mask can reach
	// every bucket.
	mask = mask * 2 | 3;
	Remap(count);
}

void HashIndexCore::Relink(int count)
{
	if(map == sEmptyMap) {
		// The shared table is never written: items to link need a map of their own.
		unlinked = -1;
		if(count) {
			mask = MaskFor(count);
			Remap(count);
		}
		return;
	}
	memset(map, 0xff, ((size_t)mask + 1) * sizeof(int));
	LinkAll(count);
}

void HashIndexCore::Reserve(int count, int n)
{
	ASSERT(n >= 0);
	// HashIndex raises n to at least its item count, so zero means there is nothing to link.
	if(n == 0) {
		FreeMap();
		map = sEmptyMap;
		mask = 0;
		return;
	}
	dword m = MaskFor(n);
	if(m == mask)
		return;
	mask = m;
	Remap(count);
}

void HashIndexCore::Rebuild(int n)
{
	ASSERT(n >= 0);
	if(n == 0) {
		FreeMap();
		map = sEmptyMap;
		mask = 0;
		unlinked = -1;
		return;
	}
	mask = MaskFor(n);
	Remap(n);
}

void HashIndexCore::Unlink(int i)
{
	if(links[i].hash == 0)
		return;
	// The old hash selects the bucket to leave, so it is cleared only after the item has changed
	// rings.
	Leave(i, map[links[i].hash & mask]);
	Join(i, unlinked);
	links[i].hash = 0;
}

void HashIndexCore::Set(int i, dword s)
{
	ASSERT(s);
	Leave(i, RingOf(i));
	links[i].hash = s;
	if(map == sEmptyMap)
		links[i].next = links[i].prev = i; // found again once the map is rebuilt
	else
		Join(i, map[s & mask]);
}

Vector<int> HashIndexCore::GetUnlinked() const
{
	Vector<int> r;
	if(unlinked >= 0) {
		int i = unlinked;
		do {
			// Join adds at the tail and the head's prev is the tail, so stepping backwards from
			// the head starts with the newest item and ends with the head itself.
			i = links[i].prev;
			r.Add(i);
		} while(i != unlinked);
	}
	return r;
}

void HashIndexCore::Trim(int pos, int count)
{
	ASSERT(pos >= 0 && pos <= count);
	if(pos == 0) {
		if(map != sEmptyMap)
			memset(map, 0xff, ((size_t)mask + 1) * sizeof(int));
		unlinked = -1;
		return;
	}
	// The map keeps its size and the remaining items their order; only the dropped items are taken
	// out of their rings.
	for(int i = pos; i < count; i++)
		Leave(i, RingOf(i));
}

void HashIndexCore::Sweep(int count)
{
	int t = 0;
	// Hashes 5, 0, 9 become 5, 9. As t never passes i, no hash is overwritten before it is read;
	// next and prev are stale until Relink.
	for(int i = 0; i < count; i++)
		if(links[i].hash)
			links[t++].hash = links[i].hash;
	Relink(t);
}

void HashIndexCore::Remove(const int *sorted, int n, int count)
{
	int t = 0;
	// The list must be ascending and free of duplicates, or k sticks and later entries are kept.
	// Removing {1, 3} from five items renumbers 0, 2, 4 as 0, 1, 2.
	for(int i = 0, k = 0; i < count; i++)
		if(k < n && sorted[k] == i)
			k++;
		else
			links[t++].hash = links[i].hash;
	Relink(t);
}

void HashIndexCore::RemoveRange(int i, int n, int count)
{
	ASSERT(i >= 0 && n >= 0 && n <= count - i);
	memmove(links + i, links + i + n, (size_t)(count - i - n) * sizeof(Link));
	Rebuild(count - n);
}

void HashIndexCore::GrowLinks(int count, int alloc)
{
	ASSERT(count <= alloc);
	if(alloc == 0) {
		MemRelease(links);
		links = nullptr;
		return;
	}
	if((uint64)alloc * sizeof(Link) > SIZE_MAX)
		PanicTooManyItems();
	size_t sz = (size_t)alloc * sizeof(Link);
	// A large block may be resized where it is, which saves the copy; otherwise the first count
	// records move to a new block.
	if(links && MemIsLargeBlock(links)) {
		size_t sz2 = sz;
		if(MemTryResize(links, sz2))
			return;
	}
	Link *b = (Link *)MemAllocate(sz);
	if(count)
		memcpy(b, links, (size_t)count * sizeof(Link));
	MemRelease(links);
	links = b;
}

void HashIndexCore::CopyFrom(const HashIndexCore& b, int count)
{
	// The link array must already have room for count records; the HashIndex copy constructor
	// calls GrowLinks first.
	if(count)
		memcpy(links, b.links, (size_t)count * sizeof(Link));
	FreeMap();
	mask = b.mask;
	unlinked = b.unlinked;
	if(b.map == sEmptyMap)
		map = sEmptyMap;
	else {
		size_t n = ((size_t)mask + 1) * sizeof(int);
		map = (int *)MemAllocate(n);
		memcpy(map, b.map, n);
	}
}

void HashIndexCore::MoveFrom(HashIndexCore& b)
{
	if(this == &b)
		return;
	Free();
	map = b.map;
	links = b.links;
	mask = b.mask;
	unlinked = b.unlinked;
	// b becomes a valid empty core, so its destructor does not free the arrays taken over here.
	b.map = sEmptyMap;
	b.links = nullptr;
	b.mask = 0;
	b.unlinked = -1;
}

void HashIndexCore::Swap(HashIndexCore& b)
{
	std::swap(map, b.map);
	std::swap(links, b.links);
	std::swap(mask, b.mask);
	std::swap(unlinked, b.unlinked);
}

} // namespace Qel
