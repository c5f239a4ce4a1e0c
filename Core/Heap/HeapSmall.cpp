// The heap's entry points and its small blocks: size classes, 4 KB pages, thread caches,
// remote releases, the orphan heap of ended threads, and the global new and delete.
#include <Core/Core.h>
#include "HeapInternal.h"

#include <windows.h>

namespace Qel {

const dword ClassSize[SMALL_CLASSES] = {
	32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384,
	448, 576, 672, 800, 992,
	8, 16, 24, 40, 48, 56,
};

// Class of a request of 1..992 bytes, indexed by (size - 1) / 32.
static const byte sizeClass[31] = {
	0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
	12, 12, 13, 13, 13, 13, 14, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16, 16, 16,
};

alignas(64) constinit LazyMutex heapLock; // contended: apart from what is only read
ThreadHeap orphanHeap;
int ownerChanges;

// Heap lock held, after the page owners have been written.
static void NoteOwnerChange() { __atomic_store_n(&ownerChanges, ownerChanges + 1, __ATOMIC_RELEASE); }

// Asks for the cache line in the state for writing, ahead of a write, so that a line another
// thread wrote last is fetched once rather than read and then claimed. A no-op where the
// processor lacks the instruction, and it never faults (null included).
static inline void PrefetchForWrite(const void *p) { asm("prefetchw %0" : : "m"(*(const char *)p)); }

bool ThreadHeap::IsOrphan() const { return this == &orphanHeap; }

// The thread's heap record is found through a thread-block slot, allocated by the TLS
// callback below when the process starts, before any constructor runs.
alignas(64) dword heapSlot; // read by every call of every thread
static ThreadHeap *recycledHeaps; // zeroed records of ended threads, under heapLock

void ThreadHeap::Init()
{
	for(int k = 0; k < SMALL_CLASSES; k++) {
		ListInit(&workPages[k]);
		workPages[k].klass = k;
		ListInit(&fullPages[k]);
		fullPages[k].klass = k;
		emptyPage[k] = nullptr;
		cache[k] = nullptr;
		cacheRoom[k] = 3500 / ClassSize[k];
	}
	InitLarge();
	outgoingPos = 0;
	outgoingBytes = 0;
	initialized = 1;
}

void InitOrphanHeap()
{
	if(orphanHeap.initialized)
		return;
	orphanHeap.Init();
	ListInit(&hugeList);
}

ThreadHeap *GetHeap()
{
	ThreadHeap *h = CurrentHeap();
	if(h)
		return h;
	Mutex::Lock guard(heapLock);
	if(!heapSlot) // only when the TLS callback did not run
		heapSlot = AllocThreadSlot();
	InitOrphanHeap();
	h = recycledHeaps;
	if(h)
		recycledHeaps = h->recycled;
	else {
		byte *p = (byte *)MemAllocPermanent(sizeof(ThreadHeap) + 63); // no line shared with another
		h = (ThreadHeap *)(((uintptr_t)p + 63) & ~(uintptr_t)63);
		memset(h, 0, sizeof(ThreadHeap));
	}
	h->recycled = nullptr;
	h->Init();
	WriteThreadSlot(heapSlot, h);
	return h;
}

static void FormatPage(SmallPage *page, int k)
{
	page->klass = k;
	page->active = 0;
	int size = ClassSize[k];
	byte *block = (byte *)page + PAGE_SIZE - ClassCapacity(k) * size; // the lowest block
	page->freelist = (FreeLink *)block;
	for(byte *end = (byte *)page + PAGE_SIZE - size; block < end; block += size)
		((FreeLink *)block)->next = (FreeLink *)(block + size);
	((FreeLink *)block)->next = nullptr;
}

void StoreFreePage(int k, SmallPage *page)
{
	if(freePageCount < smallReserve) {
		page->heap = &orphanHeap;
		page->next = orphanHeap.emptyPage[k];
		orphanHeap.emptyPage[k] = page;
		freePageCount++;
	}
	else
		FreePages(&page->run);
}

bool ReclaimFreePages(int wanted, int budget)
{
	for(;;) {
		bool any = false;
		for(int k = 0; k < SMALL_CLASSES; k++) {
			SmallPage *page = orphanHeap.emptyPage[k];
			if(!page)
				continue;
			any = true;
			orphanHeap.emptyPage[k] = page->next;
			freePageCount--;
			if(FreePages(&page->run) >= wanted || --budget < 2)
				return true;
		}
		if(!any)
			return false;
	}
}

void ThreadHeap::FreeToPage(SmallPage *page, void *block)
{
	int k = page->klass;
	if(!page->freelist) { // was full: back to the front of the work pages
		ListUnlink(page);
		ListLinkFront(&workPages[k], page);
	}
	((FreeLink *)block)->next = page->freelist;
	page->freelist = (FreeLink *)block;
	if(--page->active)
		return;
	ListUnlink(page);
	if(IsOrphan()) {
		Mutex::Lock guard(heapLock);
		StoreFreePage(k, page);
		return;
	}
	if(emptyPage[k]) {
		Mutex::Lock guard(heapLock);
		StoreFreePage(k, emptyPage[k]);
	}
	emptyPage[k] = page;
}

void ThreadHeap::DrainRemoteSmall()
{
	while(remoteSmall) {
		FreeLink *list;
		{
			Mutex::Lock guard(heapLock);
			list = remoteSmall;
			remoteSmall = nullptr;
		}
		while(list) {
			FreeLink *next = list->next;
			PrefetchForWrite(next);
			FreeToPage(PageOf(list), list);
			list = next;
		}
	}
}

void ThreadHeap::DrainRemote()
{
	DrainRemoteSmall();
	DrainRemoteLarge();
}

SmallPage *ThreadHeap::WorkPage(int k)
{
	SmallPage *page = emptyPage[k];
	if(page) {
		emptyPage[k] = nullptr;
		ListLinkFront(&workPages[k], page);
		return page;
	}
	if(remoteSmall) {
		DrainRemoteSmall();
		if(!ListEmpty(&workPages[k])) // the returned blocks made room in a page of ours
			return workPages[k].next;
		page = emptyPage[k];
		if(page) {
			emptyPage[k] = nullptr;
			ListLinkFront(&workPages[k], page);
			return page;
		}
	}
	for(int c = 0; c < SMALL_CLASSES; c++)
		if(emptyPage[c]) {
			page = emptyPage[c];
			emptyPage[c] = nullptr;
			FormatPage(page, k);
			ListLinkFront(&workPages[k], page);
			return page;
		}
	{
		Mutex::Lock guard(heapLock);
		orphanHeap.DrainRemoteSmall();
		bool adopted = !ListEmpty(&orphanHeap.workPages[k]);
		if(adopted) {
			page = orphanHeap.workPages[k].next;
			ListUnlink(page);
		}
		else if(orphanHeap.emptyPage[k]) {
			page = orphanHeap.emptyPage[k];
			orphanHeap.emptyPage[k] = page->next;
			freePageCount--;
		}
		else {
			for(int c = 0; c < SMALL_CLASSES && !page; c++)
				if(orphanHeap.emptyPage[c]) {
					page = orphanHeap.emptyPage[c];
					orphanHeap.emptyPage[c] = page->next;
					freePageCount--;
					FormatPage(page, k);
				}
			if(!page) {
				page = (SmallPage *)AllocPages(1);
				FormatPage(page, k);
			}
		}
		page->heap = this;
		if(adopted) // other threads may hold blocks of it in their batches
			NoteOwnerChange();
	}
	ListLinkFront(&workPages[k], page);
	return page;
}

void *ThreadHeap::AllocFromPages(int k)
{
	if(!initialized)
		Init();
	for(;;) {
		SmallPage *page = workPages[k].next;
		if(page == &workPages[k])
			page = WorkPage(k);
		FreeLink *block = page->freelist;
		if(block) {
			page->freelist = block->next;
			page->active++;
			return block;
		}
		ListUnlink(page);
		ListLinkFront(&fullPages[k], page);
	}
}

// Delivers the batch of releases into other heaps' pages to their owners. The blocks are
// linked into one list per owner before the lock is taken, so that under the lock only the
// lists are spliced on; the owners read then still hold if no page changed hands meanwhile.
void ThreadHeap::Deliver(bool wait)
{
	struct OwnerList {
		ThreadHeap *owner;
		FreeLink   *first, *last;
	};
	constexpr int MAX_OWNERS = 8; // the blocks of further owners go one by one
	OwnerList lists[MAX_OWNERS];
	int owners = 0, sorted = 0;
	int changes = __atomic_load_n(&ownerChanges, __ATOMIC_ACQUIRE);
	for(; sorted < outgoingPos; sorted++) {
		FreeLink *block = (FreeLink *)outgoing[sorted];
		ThreadHeap *owner = __atomic_load_n(&PageOf(block)->heap, __ATOMIC_RELAXED);
		OwnerList *l = lists;
		while(l < lists + owners && l->owner != owner)
			l++;
		if(l == lists + owners) {
			if(owners == MAX_OWNERS)
				break;
			*l = {owner, nullptr, block};
			owners++;
		}
		block->next = l->first; // in batch order, as if pushed one at a time
		l->first = block;
	}
	for(OwnerList *l = lists; l < lists + owners; l++)
		PrefetchForWrite(&l->owner->remoteSmall);
	Mutex& lock = heapLock.Get();
	if(!lock.TryEnter()) {
		if(!wait)
			return; // tried again later
		lock.Enter();
	}
	if(ownerChanges != changes)
		owners = sorted = 0;
	for(OwnerList *l = lists; l < lists + owners; l++) {
		l->last->next = l->owner->remoteSmall;
		l->owner->remoteSmall = l->first;
	}
	for(int i = sorted; i < outgoingPos; i++) {
		FreeLink *block = (FreeLink *)outgoing[i];
		ThreadHeap *owner = PageOf(block)->heap;
		block->next = owner->remoteSmall;
		owner->remoteSmall = block;
	}
	lock.Leave();
	outgoingPos = 0;
	outgoingBytes = 0;
}

// The batch goes once more than 1999 bytes wait. While other threads hold the lock it grows
// on and is tried again at every further 2000 bytes, so that waiting threads do not queue up
// on the lock; once it is full (slots or bytes) the delivery waits for the lock.
static void __attribute__((noinline)) ReleaseRemote(void *ptr, SmallPage *page)
{
	ThreadHeap *h = GetHeap();
	h->outgoing[h->outgoingPos++] = ptr;
	int before = h->outgoingBytes;
	h->outgoingBytes += ClassSize[page->klass];
	bool full = h->outgoingPos == OUTGOING_SLOTS || h->outgoingBytes > OUTGOING_FULL;
	if(full || h->outgoingBytes / (OUTGOING_LIMIT + 1) != before / (OUTGOING_LIMIT + 1))
		h->Deliver(full);
}

static void *__attribute__((noinline)) AllocSmallSlow(int k)
{
	return GetHeap()->AllocFromPages(k);
}

// The fast paths: a cache pop, else a page free-list pop, on thread-owned data only.
static inline __attribute__((always_inline)) void *AllocSmall(int k)
{
	ThreadHeap *h = CurrentHeap();
	if(h) {
		FreeLink *block = h->cache[k];
		if(block) {
			h->cache[k] = block->next;
			h->cacheRoom[k]++;
			return block;
		}
		SmallPage *page = h->workPages[k].next; // the dummy head has no free list
		block = page->freelist;
		if(block) {
			page->freelist = block->next;
			page->active++;
			return block;
		}
	}
	return AllocSmallSlow(k);
}

// Past the cache: a page free-list push, the page's slow cases, or a remote release.
static void __attribute__((noinline)) ReleaseSmallSlow(void *ptr, SmallPage *page, ThreadHeap *h)
{
	if(page->heap != h) {
		ReleaseRemote(ptr, page);
		return;
	}
	FreeLink *free = page->freelist;
	if(free && page->active > 1) {
		((FreeLink *)ptr)->next = free;
		page->freelist = (FreeLink *)ptr;
		page->active--;
		return;
	}
	h->FreeToPage(page, ptr);
}

static inline __attribute__((always_inline)) void ReleaseSmall(void *ptr)
{
	SmallPage *page = PageOf(ptr);
	ThreadHeap *h = CurrentHeap();
	if(page->heap == h) {
		int k = page->klass;
		if(h->cacheRoom[k]) {
			h->cacheRoom[k]--;
			((FreeLink *)ptr)->next = h->cache[k];
			h->cache[k] = (FreeLink *)ptr;
			return;
		}
	}
	ReleaseSmallSlow(ptr, page, h);
}

static void *__attribute__((noinline)) AllocLargeSlow(size_t size)
{
	return GetHeap()->AllocLarge(size);
}

static inline __attribute__((always_inline)) void *Allocate(size_t size)
{
	if(size - 1 < (size_t)MAX_SMALL)
		return AllocSmall(sizeClass[(size - 1) >> 5]);
	if(size == 0)
		return AllocSmall(0);
	return AllocLargeSlow(size);
}

static void __attribute__((noinline)) ReleaseLarge(void *ptr)
{
	LargeBlock *b = LargeOf(ptr);
	ThreadHeap *h = CurrentHeap();
	if(h && b->heap == h) {
		h->FreeLargeOwn(b);
		return;
	}
	Mutex::Lock guard(heapLock);
	ThreadHeap *owner = b->heap; // read again: it changes only under the lock
	if(owner) {
		FreeLink *link = (FreeLink *)ptr;
		link->next = owner->remoteLarge;
		owner->remoteLarge = link;
	}
	else
		FreeHugeLocked(b);
}

static inline __attribute__((always_inline)) void Release(void *ptr)
{
	if(!ptr)
		return;
	if((uintptr_t)ptr & 16)
		ReleaseLarge(ptr);
	else
		ReleaseSmall(ptr);
}

void *MemAllocate(size_t size) { return Allocate(size); }

void *MemAllocateSized(size_t& size)
{
	if(size - 1 < (size_t)MAX_SMALL || size == 0) {
		int k = size ? sizeClass[(size - 1) >> 5] : 0;
		size = ClassSize[k];
		return AllocSmall(k);
	}
	return GetHeap()->AllocLarge(size);
}

void MemRelease(void *ptr) { Release(ptr); }

void *MemAllocateClass(int klass)           { return AllocSmall(klass); }
void  MemReleaseClass(int, void *ptr)       { ReleaseSmall(ptr); }
void *MemAllocate32()                       { return AllocSmall(0); }
void  MemRelease32(void *ptr)               { ReleaseSmall(ptr); }
void *MemAllocate48()                       { return AllocSmall(21); }
void  MemRelease48(void *ptr)               { ReleaseSmall(ptr); }

size_t ThreadHeap::BlockSize(void *ptr)
{
	if(!ptr)
		return 0;
	if((uintptr_t)ptr & 16)
		return LargeBlockSize(ptr);
	return ClassSize[PageOf(ptr)->klass];
}

size_t MemBlockSize(void *ptr) { return ThreadHeap::BlockSize(ptr); }

void ThreadHeap::Shutdown()
{
	Mutex::Lock guard(heapLock);
	if(!initialized)
		return;
	Deliver(true);
	DrainRemote();
	for(int k = 0; k < SMALL_CLASSES; k++) {
		while(FreeLink *block = cache[k]) {
			cache[k] = block->next;
			FreeToPage(PageOf(block), block);
		}
		while(!ListEmpty(&fullPages[k])) {
			SmallPage *page = fullPages[k].next;
			ListUnlink(page);
			page->heap = &orphanHeap;
			ListLinkFront(&orphanHeap.fullPages[k], page);
		}
		while(!ListEmpty(&workPages[k])) {
			SmallPage *page = workPages[k].next;
			ListUnlink(page);
			page->heap = &orphanHeap;
			ListLinkFront(page->freelist ? &orphanHeap.workPages[k] : &orphanHeap.fullPages[k], page);
		}
		if(emptyPage[k]) {
			StoreFreePage(k, emptyPage[k]);
			emptyPage[k] = nullptr;
		}
	}
	NoteOwnerChange();
	MoveChunksTo(orphanHeap);
	memset(this, 0, sizeof(ThreadHeap));
}

void MemThreadShutdown()
{
	ThreadHeap *h = CurrentHeap();
	if(!h)
		return; // never used, or already handed over
	Mutex::Lock guard(heapLock);
	h->Shutdown();
	WriteThreadSlot(heapSlot, nullptr);
	h->recycled = recycledHeaps;
	recycledHeaps = h;
}

// TLS callbacks: the first (early in the list) makes the slot before any constructor of
// the process runs; the second (late, after the run time's own thread-exit work, which may
// still release memory) hands over the heap of every thread that ends, those the
// framework did not start included.
static void NTAPI HeapProcessAttach(PVOID, DWORD reason, PVOID)
{
	if(reason == DLL_PROCESS_ATTACH && !heapSlot)
		heapSlot = AllocThreadSlot();
}

static void NTAPI HeapThreadDetach(PVOID, DWORD reason, PVOID)
{
	if(reason == DLL_THREAD_DETACH)
		MemThreadShutdown();
}

extern "C" {
__attribute__((section(".CRT$XLB"), used)) PIMAGE_TLS_CALLBACK qelHeapProcessAttach = HeapProcessAttach;
__attribute__((section(".CRT$XLY"), used)) PIMAGE_TLS_CALLBACK qelHeapThreadDetach = HeapThreadDetach;
}

void ThrowBadAlloc() { throw std::bad_alloc(); }

} // namespace Qel

// The global allocation operators go through the heap; they never throw, since the heap
// never fails back to its caller. The std::align_val_t forms stay with the run time.
void *operator new(size_t size)                              { return Qel::Allocate(size); }
void *operator new[](size_t size)                            { return Qel::Allocate(size); }
void *operator new(size_t size, const std::nothrow_t&) noexcept   { return Qel::Allocate(size); }
void *operator new[](size_t size, const std::nothrow_t&) noexcept { return Qel::Allocate(size); }
void operator delete(void *ptr) noexcept                          { Qel::Release(ptr); }
void operator delete[](void *ptr) noexcept                        { Qel::Release(ptr); }
void operator delete(void *ptr, size_t) noexcept                  { Qel::Release(ptr); }
void operator delete[](void *ptr, size_t) noexcept                { Qel::Release(ptr); }
void operator delete(void *ptr, const std::nothrow_t&) noexcept   { Qel::Release(ptr); }
void operator delete[](void *ptr, const std::nothrow_t&) noexcept { Qel::Release(ptr); }
