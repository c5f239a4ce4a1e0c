// The page heap over master blocks committed from the system, direct system blocks, the
// memory counters with the peak and the limit, permanent memory and the tuning record.
#include <Core/Core.h>
#include "HeapInternal.h"

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

namespace Qel {

int   freePageCount;
int   pagesInUse;
int   peakPages;
int64 hugeBytes;
int   hugeCount;
int64 sysBytes;
int   sysCount;
int   masterCount;
int   freeMasters;
int   memoryLimitKb = 2147483647;
int   masterPages = 4096;
int   maxHugePages = 4096;
int   masterReserve = 1;
int   largeReserve = 2;
int   smallReserve = 256;
HugeHeader  hugeList;
FreeRun     runBins[RUN_BINS];
MasterNode *masterList;
MemoryProfile *profileTable;

static bool runBinsReady;

// Null when the system has no room for the region.
static void *SysTryAllocRaw(size_t bytes)
{
	return VirtualAlloc(NULL, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void *SysAllocRaw(size_t bytes)
{
	void *p = SysTryAllocRaw(bytes);
	if(!p)
		PanicOutOfMemory();
	return p;
}

void SysFreeRaw(void *ptr)
{
	VirtualFree(ptr, 0, MEM_RELEASE);
}

void PanicOutOfMemory()
{
	char text[200];
	snprintf(text, sizeof(text), "Out of memory!\nnQel allocated memory: %d KB", (pagesInUse - freePageCount) * 4);
	Panic(text);
	abort(); // Panic returns when a fatal end is already under way: there is no block to go on with
}

// Runs below 16 pages share bin 0, 16 pages have bin 1, longer ones a bin per power of two.
static int RunBin(int pages)
{
	if(pages < 16)
		return 0;
	if(pages == 16)
		return 1;
	return 2 + 31 - __builtin_clz(pages - 16);
}

static RunHeader *RunAfter(RunHeader *r)  { return (RunHeader *)((byte *)r + r->runPages * PAGE_SIZE); }
static RunHeader *RunBefore(RunHeader *r) { return (RunHeader *)((byte *)r - r->prevRun * PAGE_SIZE); }
static FreeRun   *AsFree(RunHeader *r)    { return (FreeRun *)r; }

static void LinkFreeRun(RunHeader *r)
{
	r->runFree = 1;
	ListLinkFront(&runBins[RunBin(r->runPages)], AsFree(r));
}

static FreeRun *FindRun(int pages)
{
	for(int b = pages < 16 ? 0 : RunBin(pages); b < RUN_BINS; b++)
		for(FreeRun *r = runBins[b].next; r != &runBins[b]; r = r->next)
			if(r->run.runPages >= pages)
				return r;
	return nullptr;
}

// False (only when mayFail) when the system has no room for another master block.
static bool AddMaster(bool mayFail)
{
	byte *block = (byte *)SysTryAllocRaw((size_t)masterPages * PAGE_SIZE);
	if(!block) {
		if(!mayFail)
			PanicOutOfMemory();
		return false;
	}
	MasterNode *node = (MasterNode *)MemAllocPermanent(sizeof(MasterNode));
	node->address = block;
	node->pages = masterPages;
	node->next = masterList;
	masterList = node;
	masterCount++;
	freeMasters++;
	RunHeader *r = (RunHeader *)block;
	r->prevRun = 0;
	r->runPages = masterPages;
	r->runLast = 1;
	LinkFreeRun(r);
	return true;
}

static bool IsWholeMaster(RunHeader *r) { return r->prevRun == 0 && r->runLast; }

// Splits the run's surplus beyond `pages` off as a free run.
static void SplitRun(RunHeader *r, int pages)
{
	if(r->runPages <= pages)
		return;
	RunHeader *rest = (RunHeader *)((byte *)r + pages * PAGE_SIZE);
	rest->prevRun = pages;
	rest->runPages = r->runPages - pages;
	rest->runLast = r->runLast;
	if(!rest->runLast)
		RunAfter(rest)->prevRun = rest->runPages;
	LinkFreeRun(rest);
	r->runPages = pages;
	r->runLast = 0;
}

void NotePeak(ThreadHeap *heap)
{
	if(pagesInUse <= peakPages)
		return;
	peakPages = pagesInUse;
	if(memoryLimitKb < (pagesInUse - freePageCount) * 4) {
		Panic("MemoryLimitKb breached!");
		abort();
	}
	if(profileTable && heap)
		heap->FillStatistics(*profileTable);
}

RunHeader *ThreadHeap::AllocPages(int pages, bool mayFail)
{
	if(!runBinsReady) {
		for(FreeRun& head : runBins)
			ListInit(&head);
		runBinsReady = true;
	}
	pagesInUse += pages; // before a panic, which reports what would have been in use
	// A request that may fail is refused rather than taken beyond the limit.
	if(mayFail && memoryLimitKb < (pagesInUse - freePageCount) * 4) {
		pagesInUse -= pages;
		return nullptr;
	}
	RunHeader *r;
	if(pages > maxHugePages) {
		byte *block = (byte *)SysTryAllocRaw(((size_t)pages + 1) * PAGE_SIZE);
		if(!block) {
			if(!mayFail)
				PanicOutOfMemory();
			pagesInUse -= pages;
			return nullptr;
		}
		*(dword *)block = pages;
		r = (RunHeader *)(block + PAGE_SIZE);
		r->prevRun = 0;
		r->runPages = 0;
		r->runFree = 0;
		r->runLast = 0;
		sysCount++;
		sysBytes += (int64)pages * PAGE_SIZE;
	}
	else {
		FreeRun *found = FindRun(pages);
		for(int attempt = 0; !found && attempt < 3; attempt++) {
			if(!ReclaimFreePages(pages, 2147483647) && !AddMaster(mayFail))
				break;
			found = FindRun(pages);
		}
		if(!found) {
			if(mayFail) {
				pagesInUse -= pages;
				return nullptr;
			}
			Panic("Out of memory");
			abort();
		}
		r = &found->run;
		if(IsWholeMaster(r))
			freeMasters--;
		ListUnlink(found);
		r->runFree = 0;
		SplitRun(r, pages);
	}
	NotePeak(this);
	return r;
}

int FreePages(RunHeader *r)
{
	if(r->runPages == 0) { // a direct system block, with its page count in the page before
		byte *block = (byte *)r - PAGE_SIZE;
		int pages = *(dword *)block;
		SysFreeRaw(block);
		pagesInUse -= pages;
		sysBytes -= (int64)pages * PAGE_SIZE;
		sysCount--;
		return 0;
	}
	pagesInUse -= r->runPages;
	if(!r->runLast) {
		RunHeader *next = RunAfter(r);
		if(next->runFree) {
			ListUnlink(AsFree(next));
			r->runPages += next->runPages;
			r->runLast = next->runLast;
		}
	}
	if(r->prevRun) {
		RunHeader *prev = RunBefore(r);
		if(prev->runFree) {
			ListUnlink(AsFree(prev));
			prev->runPages += r->runPages;
			prev->runLast = r->runLast;
			r = prev;
		}
	}
	if(!r->runLast)
		RunAfter(r)->prevRun = r->runPages;
	LinkFreeRun(r);
	int length = r->runPages;
	if(IsWholeMaster(r)) {
		if(freeMasters < masterReserve)
			freeMasters++;
		else {
			ListUnlink(AsFree(r));
			for(MasterNode **n = &masterList; *n; n = &(*n)->next)
				if((*n)->address == (byte *)r) {
					*n = (*n)->next; // the node itself stays in permanent memory
					break;
				}
			masterCount--;
			SysFreeRaw(r);
		}
	}
	return length;
}

bool ResizePageRun(RunHeader *r, int pages, int& counter)
{
	if(r->runPages == 0)
		return false;
	int old = r->runPages;
	if(pages == old)
		return true;
	RunHeader *next = r->runLast ? nullptr : RunAfter(r);
	bool nextFree = next && next->runFree;
	if(pages > old && (!nextFree || old + next->runPages < pages))
		return false;
	if(nextFree) {
		ListUnlink(AsFree(next));
		r->runPages += next->runPages;
		r->runLast = next->runLast;
		if(!r->runLast)
			RunAfter(r)->prevRun = r->runPages;
	}
	SplitRun(r, pages);
	counter += pages - old;
	return true;
}

bool TryResizePages(RunHeader *r, int pages)
{
	return pages <= masterPages && ResizePageRun(r, pages, pagesInUse);
}

void *MemAllocPermanent(size_t size)
{
	static byte *current, *end;
	Mutex::Lock guard(heapLock);
	if(size > 10000)
		return SysAllocRaw(size);
	if((uintptr_t)current + size >= (uintptr_t)end) {
		current = (byte *)SysAllocRaw(16384);
		end = current + 16384;
	}
	void *p = current;
	current += size;
	return p;
}

void MemoryLimitKb(int kb)
{
	Mutex::Lock guard(heapLock);
	memoryLimitKb = kb;
}

int MemoryUsedKb()
{
	Mutex::Lock guard(heapLock);
	return (pagesInUse - freePageCount) * 4;
}

int MemoryUsedKbMax()
{
	Mutex::Lock guard(heapLock);
	return peakPages * 4;
}

MemoryOptions::MemoryOptions()
{
	Mutex::Lock guard(heapLock);
	masterBlockKb = masterPages * 4;
	sysBlockLimitKb = maxHugePages * 4;
	masterReserve = Qel::masterReserve;
	largeReserve = Qel::largeReserve;
	smallReserve = Qel::smallReserve;
}

void MemoryOptions::Apply()
{
	Mutex::Lock guard(heapLock);
	masterPages = masterBlockKb / 4;
	masterPages = masterPages < 256 ? 256 : masterPages > 65535 ? 65535 : masterPages;
	maxHugePages = sysBlockLimitKb / 4;
	maxHugePages = maxHugePages < 16 ? 16 : maxHugePages > masterPages ? masterPages : maxHugePages;
	Qel::masterReserve = masterReserve;
	Qel::largeReserve = largeReserve;
	Qel::smallReserve = smallReserve;
}

} // namespace Qel
