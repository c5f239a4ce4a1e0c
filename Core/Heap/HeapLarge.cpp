// Large blocks (993..65,264 bytes) in 256-byte units from 64 KB chunks of a thread heap,
// huge blocks as whole runs of pages, and in-place resizing of both.
#include <Core/Core.h>
#include "HeapInternal.h"

namespace Qel {

// A free block of u units lies in the bin b with bound[b] <= u < bound[b + 1]; a request of
// u units searches from the lowest bin whose bound is at least u, where every block fits.
static constexpr int binBound[LARGE_BINS] = {
	0, 4, 5, 6, 7, 8, 9, 11, 13, 15, 18, 22, 27, 33, 40, 49, 60, 73, 89, 109, 134, 164, 201, 225, 255,
};

// Filled at compile time. The two maps round in opposite directions: 12 units give freeBin 7
// (bound 11) but requestBin 8 (bound 13), so a search for 12 never meets an 11-unit block, and may
// pass over a free one of exactly 12.
struct sLargeBinMaps {
	byte freeBin[256];
	byte requestBin[256];

	constexpr sLargeBinMaps() : freeBin(), requestBin() {
		for(int u = 0; u < 256; u++) {
			int b = LARGE_BINS - 1;
			while(binBound[b] > u)
				b--;
			freeBin[u] = b;
			b = 0;
			while(binBound[b] < u)
				b++;
			requestBin[u] = b;
		}
	}
};

static constexpr sLargeBinMaps largeBins;

static inline LargeBlock *BinOf(ThreadHeap *h, int units) { return &h->bins[largeBins.freeBin[units]]; }

void ThreadHeap::InitLarge()
{
	for(LargeBlock& head : bins)
		ListInit(&head);
	ListInit(&chunks);
	freeChunks = 0;
}

LargeBlock *ThreadHeap::FindLarge(int units)
{
	// No block list is scanned: from the starting bin upwards the first block of any non-empty bin
	// is big enough.
	for(int b = largeBins.requestBin[units]; b < LARGE_BINS; b++)
		if(!ListEmpty(&bins[b]))
			return bins[b].next;
	return nullptr;
}

// Splits the block's surplus beyond `units` off as a free block of this heap.
static void SplitLarge(ThreadHeap *h, LargeBlock *b, int units)
{
	if(b->units <= units)
		return;
	LargeBlock *rest = (LargeBlock *)((byte *)b + units * 256);
	rest->prevUnits = units;
	rest->units = b->units - units;
	rest->isFree = 1;
	rest->isLast = b->isLast;
	rest->heap = h;
	// The block behind must learn its new, shorter neighbour, or a later merge would step back to
	// the wrong header.
	if(!rest->isLast)
		rest->After()->prevUnits = rest->units;
	ListLinkFront(BinOf(h, rest->units), rest);
	b->units = units;
	b->isLast = 0;
}

LargeBlock *ThreadHeap::TakeLarge(LargeBlock *b, int units)
{
	// Tested before the split, which shrinks units. The orphan heap keeps no count of free chunks.
	if(b->units == CHUNK_UNITS && !IsOrphan())
		freeChunks--;
	ListUnlink(b);
	b->isFree = 0;
	SplitLarge(this, b, units);
	b->heap = this;
	return b;
}

// Moves the whole chunk around b, with its used and free blocks, into this heap. AllocLarge calls
// it with the heap lock held, since the chunk leaves the orphan heap's lists.
void ThreadHeap::AdoptChunk(LargeBlock *b)
{
	// Only the first block of a chunk has prevUnits 0; the chunk header lies 64 bytes before it.
	while(b->prevUnits)
		b = b->Before();
	Chunk *c = (Chunk *)((byte *)b - 64);
	ListUnlink(c);
	ListLinkFront(&chunks, c);
	for(;; b = b->After()) {
		ThreadHeap *from = b->heap;
		b->heap = this;
		if(b->isFree && from != this) {
			ListUnlink(b);
			ListLinkFront(BinOf(this, b->units), b);
		}
		if(b->isLast)
			break;
	}
}

// The caller has already taken the chunk's single free block out of its bin.
void ThreadHeap::FreeChunk(Chunk *c)
{
	ListUnlink(c);
	Mutex::Lock guard(heapLock);
	FreePages(&c->run);
}

// Merges with free neighbours on both sides, so that two free blocks never lie side by side.
void ThreadHeap::FreeLargeOwn(LargeBlock *b)
{
	if(!b->isLast) {
		LargeBlock *next = b->After();
		if(next->isFree) {
			ListUnlink(next);
			b->units += next->units;
			b->isLast = next->isLast;
		}
	}
	if(b->prevUnits) {
		LargeBlock *prev = b->Before();
		if(prev->isFree) {
			ListUnlink(prev);
			prev->units += b->units;
			prev->isLast = b->isLast;
			b = prev;
		}
	}
	if(!b->isLast)
		b->After()->prevUnits = b->units;
	b->isFree = 1;
	ListLinkFront(BinOf(this, b->units), b);
	// A thread heap keeps up to largeReserve entirely free chunks in its bins for reuse; the
	// orphan heap returns them at once.
	if(b->units == CHUNK_UNITS) {
		if(!IsOrphan() && freeChunks < largeReserve)
			freeChunks++;
		else {
			ListUnlink(b);
			FreeChunk((Chunk *)((byte *)b - 64));
		}
	}
}

void ThreadHeap::DrainRemoteLarge()
{
	while(remoteLarge) {
		FreeLink *list;
		{
			// The list is detached whole, so this function merges blocks without holding the lock
			// itself.
			Mutex::Lock guard(heapLock);
			list = remoteLarge;
			remoteLarge = nullptr;
		}
		while(list) {
			// The link lies inside the block, which freeing may relink or give back, so it is read
			// first.
			FreeLink *next = list->next;
			FreeLargeOwn(LargeOf(list));
			list = next;
		}
	}
}

void *ThreadHeap::AllocLarge(size_t& size)
{
	if(size > (size_t)MAX_LARGE) {
		Mutex::Lock guard(heapLock);
		return AllocHugeLocked(this, size);
	}
	if(!initialized)
		Init();
	// Rounds up with 16 bytes for the header: 1000 bytes give 1271 / 256 = 4 units, and size
	// becomes 1008; 1009 bytes take 5.
	int units = (size + 271) / 256;
	size = units * 256 - 16;
	DrainRemoteLarge();
	if(LargeBlock *b = FindLarge(units))
		return TakeLarge(b, units)->Data();
	Chunk *c;
	{
		Mutex::Lock guard(heapLock);
		// Takes the heap lock again while it is held here, so the lock must allow nested entry by
		// one thread.
		orphanHeap.DrainRemoteLarge();
		if(LargeBlock *b = orphanHeap.FindLarge(units)) {
			orphanHeap.TakeLarge(b, units);
			AdoptChunk(b);
			return b->Data();
		}
		c = (Chunk *)AllocPages(CHUNK_PAGES);
	}
	ListLinkFront(&chunks, c);
	LargeBlock *b = c->First();
	b->prevUnits = 0;
	b->units = CHUNK_UNITS;
	b->isFree = 0;
	b->isLast = 1;
	SplitLarge(this, b, units);
	b->heap = this;
	return b->Data();
}

void ThreadHeap::MoveChunksTo(ThreadHeap& to)
{
	while(!ListEmpty(&chunks)) {
		Chunk *c = chunks.next;
		LargeBlock *first = c->First();
		// Such a block sits in a bin, so it is unlinked before its chunk goes.
		if(first->isFree && first->units == CHUNK_UNITS) { // entirely free: no use to anybody
			ListUnlink(first);
			FreeChunk(c);
			continue;
		}
		ListUnlink(c);
		ListLinkFront(&to.chunks, c);
		for(LargeBlock *b = first;; b = b->After()) {
			// Used blocks are relabelled too, so that later releases go to the new owner's remote
			// list.
			b->heap = &to;
			if(b->isFree) {
				ListUnlink(b);
				ListLinkFront(BinOf(&to, b->units), b);
			}
			if(b->isLast)
				break;
		}
	}
	freeChunks = 0;
}

void *AllocHugeLocked(ThreadHeap *heap, size_t& size, bool mayFail)
{
	if(size > MAX_HUGE) {
		if(mayFail)
			return nullptr;
		PanicOutOfMemory();
	}
	// Also sets up hugeList, which must be a valid list before the link below.
	InitOrphanHeap();
	// Rounds up with 80 bytes of overhead: 100,000 bytes take 25 pages, and size becomes 102,320.
	int pages = (size + 4175) / 4096;
	HugeHeader *h = (HugeHeader *)heap->AllocPages(pages, mayFail);
	if(!h)
		return nullptr;
	ListLinkFront(&hugeList, h);
	h->size = pages * 4096 - 80;
	// A null heap is what marks a block as huge for release, resizing and size queries.
	h->block.heap = nullptr;
	h->block.prevUnits = h->block.units = 0;
	h->block.isFree = 0;
	h->block.isLast = 1;
	hugeBytes += h->size;
	hugeCount++;
	size = h->size;
	return h->block.Data();
}

void FreeHugeLocked(LargeBlock *b)
{
	HugeHeader *h = HugeOf(b);
	// The counters and the list are settled first, because the header goes away with its pages.
	hugeBytes -= h->size;
	hugeCount--;
	ListUnlink(h);
	FreePages(&h->run);
}

// On false both the block and size are unchanged, and the caller has to move the data itself.
bool ThreadHeap::TryResizeLarge(void *ptr, size_t& size)
{
	LargeBlock *b = LargeOf(ptr);
	if(!b->heap) {
		Mutex::Lock guard(heapLock);
		if(size > MAX_HUGE)
			return false;
		int pages = (size + 4175) / 4096;
		HugeHeader *h = HugeOf(b);
		if(!TryResizePages(&h->run, pages))
			return false;
		hugeBytes += pages * 4096 - 80 - (int64)h->size;
		h->size = pages * 4096 - 80;
		size = h->size;
		// Growth raises pagesInUse without passing through AllocPages, so the peak and the limit
		// are checked here.
		NotePeak(this);
		return true;
	}
	// Another heap's neighbours and bins may only be touched by its own thread.
	if(b->heap != this || size > (size_t)MAX_LARGE)
		return false;
	int units = (size + 271) / 256;
	if(units != b->units) {
		if(!b->isLast) {
			LargeBlock *next = b->After();
			// When shrinking this always holds, so the surplus joins the free neighbour instead of
			// lying beside it. Growing 10 units to 12 with 6 free behind merges to 16, then splits
			// off 4.
			if(next->isFree && b->units + next->units >= units) {
				ListUnlink(next);
				b->units += next->units;
				b->isLast = next->isLast;
				if(!b->isLast)
					b->After()->prevUnits = b->units;
			}
		}
		if(b->units < units)
			return false;
		SplitLarge(this, b, units);
	}
	size = units * 256 - 16;
	return true;
}

bool MemTryResize(void *ptr, size_t& size)
{
	if(!ptr || !MemIsLargeBlock(ptr))
		return false;
	ThreadHeap *h = CurrentHeap();
	if(!h)
		h = GetHeap();
	return h->TryResizeLarge(ptr, size);
}

// Only a huge request can return null; smaller ones take the ordinary path.
void *MemTryAllocate(size_t size)
{
	if(size <= (size_t)MAX_LARGE) // a process without 64 KB to spare cannot go on anyway
		return MemAllocate(size);
	ThreadHeap *h = GetHeap();
	Mutex::Lock guard(heapLock);
	return AllocHugeLocked(h, size, true);
}

size_t LargeBlockSize(void *ptr)
{
	LargeBlock *b = LargeOf(ptr);
	if(b->heap)
		return b->units * 256 - 16;
	// A huge block's size can change in a resize, which also holds this lock.
	Mutex::Lock guard(heapLock);
	return HugeOf(b)->size;
}

} // namespace Qel
