// Heap diagnostics: statistics of a heap, the peak profile, consistency checks, the final
// leak check and the heap's panic with a dump of the damaged memory.
#include <Core/Core.h>
#include "HeapInternal.h"

#include <stdio.h>
#include <stdlib.h>

namespace Qel {

// Walks the heap's own lists and headers to count blocks, find damage and report leaks, ending in
// Panic at the first inconsistency. ThreadHeap::Check verifies its own heap, then the orphan heap
// and the master blocks, while MemFinalLeakCheck drains and checks the orphan heap before it takes
// pages, chunks or huge blocks left in the lists for leaks. These walks and the statistics hold
// heapLock, because the state they read is shared between threads.
void HeapCorrupted()
{
	Panic("Heap is corrupted!");
	abort();
}

static void Leaks()
{
	Panic("Memory leaks detected! (final check)");
	abort();
}

void AssertNoLeak(bool condition)
{
	if(!condition)
		Leaks();
}

int CountList(FreeLink *first)
{
	int n = 0;
	for(FreeLink *l = first; l; l = l->next)
		if(++n > PAGE_SIZE) // more links than any page has blocks: a cycle
			HeapCorrupted();
	return n;
}

// Returns only when the chain is sound. A zero length has to fail at once, since After would give
// the same block for ever. Each prevUnits must repeat the length before it, and the last flag must
// fall exactly where the sum reaches total, 255 units for a chunk.
bool CheckBlockChain(LargeBlock *first, int total, bool checkOwners)
{
	if(first->prevUnits != 0)
		HeapCorrupted();
	int sum = 0, prev = 0;
	for(LargeBlock *b = first;; b = b->After()) {
		if(b->units == 0 || b->prevUnits != prev || (checkOwners && !b->isFree && !b->heap))
			HeapCorrupted();
		sum += b->units;
		if(b->isLast) {
			if(sum != total)
				HeapCorrupted();
			return true;
		}
		if(sum >= total)
			HeapCorrupted();
		prev = b->units;
	}
}

static void CheckEmptyPage(ThreadHeap *h, int k, SmallPage *page)
{
	if(page->heap != h || page->active != 0 || page->klass != k ||
	   CountList(page->freelist) != ClassCapacity(k))
		HeapCorrupted();
}

static void CheckHeap(ThreadHeap *h)
{
	for(int k = 0; k < SMALL_CLASSES; k++) {
		CheckLinks(&h->workPages[k]);
		CheckLinks(&h->fullPages[k]);
		// Blocks in thread caches count as active, so active plus the free list makes the
		// capacity: a page of 32-byte blocks holds (4096 - 32) / 32 = 127, so 100 active leave 27
		// free.
		for(SmallPage *p = h->workPages[k].next; p != &h->workPages[k]; p = p->next)
			if(p->heap != h || p->klass != k || p->active + CountList(p->freelist) != ClassCapacity(k))
				HeapCorrupted();
		for(SmallPage *p = h->fullPages[k].next; p != &h->fullPages[k]; p = p->next)
			if(p->heap != h || p->klass != k || p->active != ClassCapacity(k))
				HeapCorrupted();
		// A thread's heap keeps at most one empty page per class, but the orphan heap's entry
		// heads a list, whose length is bounded by freePageCount so that a cycle is caught.
		if(h->IsOrphan()) {
			int n = 0;
			for(SmallPage *p = h->emptyPage[k]; p; p = p->next) {
				CheckEmptyPage(h, k, p);
				if(++n > freePageCount)
					HeapCorrupted();
			}
		}
		else if(h->emptyPage[k])
			CheckEmptyPage(h, k, h->emptyPage[k]);
	}
	CheckLinks(&h->chunks);
	for(Chunk *c = h->chunks.next; c != &h->chunks; c = c->next)
		CheckBlockChain(c->First(), CHUNK_UNITS, true);
}

static void CheckMasters()
{
	for(MasterNode *n = masterList; n; n = n->next) {
		RunHeader *r = (RunHeader *)n->address;
		int total = 0, prev = 0;
		for(;;) {
			if(r->runPages == 0 || r->prevRun != prev)
				HeapCorrupted();
			total += r->runPages;
			if(r->runLast) {
				if(total != n->pages)
					HeapCorrupted();
				break;
			}
			if(total >= n->pages)
				HeapCorrupted();
			prev = r->runPages;
			r = (RunHeader *)((byte *)r + r->runPages * PAGE_SIZE);
		}
	}
}

void ThreadHeap::Check()
{
	Mutex::Lock guard(heapLock);
	if(!initialized)
		Init();
	CheckHeap(this);
	if(!IsOrphan()) {
		InitOrphanHeap();
		CheckHeap(&orphanHeap);
	}
	CheckMasters();
}

void MemCheck()
{
	GetHeap()->Check();
}

void MemFinalLeakCheck()
{
	Mutex::Lock guard(heapLock);
	InitOrphanHeap();
	// Blocks released by other threads stay active until they are drained, so without this step
	// they would pass for leaks.
	orphanHeap.DrainRemote();
	orphanHeap.Check();
	for(int k = 0; k < SMALL_CLASSES; k++) {
		if(orphanHeap.cache[k])
			HeapCorrupted();
		CheckLinks(&orphanHeap.workPages[k]);
		CheckLinks(&orphanHeap.fullPages[k]);
		if(!ListEmpty(&orphanHeap.workPages[k]) || !ListEmpty(&orphanHeap.fullPages[k]))
			Leaks();
		for(SmallPage *p = orphanHeap.emptyPage[k]; p; p = p->next)
			CheckEmptyPage(&orphanHeap, k, p);
	}
	if(!ListEmpty(&orphanHeap.chunks) || !ListEmpty(&hugeList))
		Leaks();
}

void ThreadHeap::FillStatistics(MemoryProfile& mp)
{
	Mutex::Lock guard(heapLock);
	memset(&mp, 0, sizeof(mp));
	for(int k = 0; k < SMALL_CLASSES; k++) {
		int size = ClassSize[k];
		for(SmallPage *p = workPages[k].next; p != &workPages[k]; p = p->next) {
			mp.allocated[size / 4] += p->active;
			mp.fragments[size / 4] += ClassCapacity(k) - p->active;
		}
		for(SmallPage *p = fullPages[k].next; p != &fullPages[k]; p = p->next)
			mp.allocated[size / 4] += p->active;
		// The orphan heap's emptyPage is the shared list counted just below, so it is left out
		// here to avoid counting its first page twice.
		if(!IsOrphan() && emptyPage[k])
			mp.freePages++;
		for(SmallPage *p = orphanHeap.emptyPage[k]; p; p = p->next)
			mp.freePages++;
	}
	for(Chunk *c = chunks.next; c != &chunks; c = c->next)
		for(LargeBlock *b = c->First();; b = b->After()) {
			if(b->isFree) {
				mp.largeFreeCount++;
				mp.largeFreeBytes += b->units * 256;
				mp.largeFreeBySize[b->units]++;
			}
			else {
				mp.largeUsedCount++;
				mp.largeUsedBytes += b->units * 256;
			}
			if(b->isLast)
				break;
		}
	// hugeCount and hugeBytes include the direct system blocks, which are reported separately
	// below.
	mp.hugeUsedCount = hugeCount - sysCount;
	mp.hugeUsedBytes = (int)(hugeBytes - sysBytes);
	for(MasterNode *n = masterList; n; n = n->next)
		for(RunHeader *r = (RunHeader *)n->address;; r = (RunHeader *)((byte *)r + r->runPages * PAGE_SIZE)) {
			if(r->runFree) {
				mp.hugeFreeCount++;
				mp.hugeFreePages += r->runPages;
				mp.hugeFreeBySize[r->runPages]++;
			}
			if(r->runLast)
				break;
		}
	mp.sysBlockCount = sysCount;
	mp.sysBlockBytes = (int)sysBytes;
	mp.masterBlockCount = masterCount;
}

void MemGetStatistics(MemoryProfile& mp)
{
	GetHeap()->FillStatistics(mp);
}

MemoryProfile *GetMemoryProfileTable()
{
	Mutex::Lock guard(heapLock);
	if(profileTable)
		return profileTable;
	MemoryProfile *mp = (MemoryProfile *)MemAllocPermanent(sizeof(MemoryProfile));
	memset(mp, 0, sizeof(MemoryProfile));
	profileTable = mp;
	return nullptr;
}

static char *NextCText()
{
	static thread_local char ring[4][1024];
	static thread_local int  next;
	// Both formatters share the ring, so a text lasts until the fourth later call on the same
	// thread.
	next = (next + 1) & 3;
	return ring[next];
}

const char *IntToCText(int value)
{
	char *text = NextCText();
	snprintf(text, 1024, "%d", value);
	return text;
}

const char *PointerToCText(const void *ptr)
{
	char *text = NextCText();
	snprintf(text, 1024, "%p", ptr);
	return text;
}

void HeapPanic(const char *text, void *address, int size)
{
	Stream& log = GetStdLog();
	log << "\n\n" << text << "\n";
	log.PutCrLf();
	// The dump goes out before Panic, which is not expected to return; the abort after it keeps
	// the [[noreturn]] promise if it does.
	DumpMemorySafe(log, address, size, 1024);
	Panic(text);
	abort();
}

} // namespace Qel
