// Private to the heap: the layouts of pages, runs, chunks and blocks, the thread heap
// record and the process-wide heap state. Sources include it after Core.h.
#pragma once

#include "ThreadSlot.h"

namespace Qel {

constexpr int    PAGE_SIZE       = 4096;
constexpr int    SMALL_CLASSES   = 23;    // 0-16 general, 17-22 only by class number
constexpr int    MAX_SMALL       = 992;
constexpr int    MAX_LARGE       = 65264; // 255 units of 256 bytes, less the block header
constexpr int    LARGE_BINS      = 25;
constexpr int    RUN_BINS        = 20;
constexpr int    CHUNK_PAGES     = 16;
constexpr int    CHUNK_UNITS     = 255;
constexpr int    OUTGOING_SLOTS  = 251;
constexpr int    OUTGOING_LIMIT  = 1999;  // deliver once more than this many bytes wait
constexpr int    OUTGOING_FULL   = 16000; // the most a batch holds while the lock is busy
constexpr size_t MAX_HUGE        = 0x7FF00000; // beyond this no 32-bit process has room

extern const dword ClassSize[SMALL_CLASSES];

inline int ClassCapacity(int k) { return (PAGE_SIZE - 32) / ClassSize[k]; }

struct ThreadHeap;

struct FreeLink {
	FreeLink *next;
};

// Starts every run of pages that the page heap hands out.
struct RunHeader {
	word prevRun;  // pages of the run just before in the same master block, 0 for the first
	word runPages; // 0: a direct system block
	byte runFree;
	byte runLast;  // the last run of its master block
	word spare;
};

// A free run: the header and the links of its bin.
struct FreeRun {
	RunHeader run;
	FreeRun  *next, *prev;
};

// The 32-byte header of a 4 KB page of small blocks; the blocks fill the page from its end.
struct SmallPage {
	RunHeader   run;       // the page heap's
	ThreadHeap *heap;      // owner
	byte        klass;
	byte        spare;
	word        active;    // blocks handed out, those in thread caches included
	FreeLink   *freelist;
	SmallPage  *next, *prev;
	dword       spare2;
};
static_assert(sizeof(SmallPage) == 32);

inline SmallPage *PageOf(const void *block) { return (SmallPage *)((uintptr_t)block & ~(uintptr_t)(PAGE_SIZE - 1)); }

// The 16-byte header of a large block; the bin links sit in the first data bytes while free.
struct LargeBlock {
	word        prevUnits;
	word        units;
	byte        isFree;
	byte        isLast;
	word        spare;
	ThreadHeap *heap;      // null: a huge block
	dword       spare2;
	LargeBlock *next, *prev;

	void       *Data()       { return (byte *)this + 16; }
	LargeBlock *After()      { return (LargeBlock *)((byte *)this + units * 256); }
	LargeBlock *Before()     { return (LargeBlock *)((byte *)this - prevUnits * 256); }
};

inline LargeBlock *LargeOf(void *data) { return (LargeBlock *)((byte *)data - 16); }

// The 64-byte header of a chunk of 16 pages; 255 units of large blocks follow it.
struct Chunk {
	RunHeader run;
	Chunk    *next, *prev;
	byte      spare[48];

	LargeBlock *First() { return (LargeBlock *)((byte *)this + 64); }
};
static_assert(sizeof(Chunk) == 64);

// The first page of a huge block: run header, huge-list links, usable size, and at 64 a
// large-block header whose heap is null, so the data at 80 have bit 4 set.
struct HugeHeader {
	RunHeader  run;
	HugeHeader *next, *prev;
	dword      size;
	byte       spare[44];
	LargeBlock block;
};
static_assert(__builtin_offsetof(HugeHeader, block) == 64);

inline HugeHeader *HugeOf(LargeBlock *b) { return (HugeHeader *)((byte *)b - 64); }

struct MemoryProfile;

struct ThreadHeap {
	SmallPage  workPages[SMALL_CLASSES]; // dummy heads of circular lists
	SmallPage  fullPages[SMALL_CLASSES];
	SmallPage *emptyPage[SMALL_CLASSES]; // the orphan heap: heads of the global free-page lists
	FreeLink  *cache[SMALL_CLASSES];
	int        cacheRoom[SMALL_CLASSES];
	byte       initialized;

	LargeBlock bins[LARGE_BINS];         // dummy heads
	Chunk      chunks;                   // dummy head
	int        freeChunks;

	void      *outgoing[OUTGOING_SLOTS];
	int        outgoingPos;
	int        outgoingBytes;

	// Written by other threads: a cache line of its own, apart from what the owner works on.
	alignas(64) FreeLink *remoteSmall;
	FreeLink  *remoteLarge;

	ThreadHeap *recycled;                // the list of records of ended threads

	bool IsOrphan() const;

	void  Init();
	void  InitLarge();
	void *AllocFromPages(int k);
	SmallPage *WorkPage(int k);
	void  FreeToPage(SmallPage *page, void *block);
	void  Deliver(bool wait);            // without wait, does nothing while the lock is busy
	void  DrainRemote();
	void  DrainRemoteSmall();
	void  Shutdown();

	void *AllocLarge(size_t& size);
	void  FreeLargeOwn(LargeBlock *b);
	LargeBlock *TakeLarge(LargeBlock *b, int units);
	LargeBlock *FindLarge(int units);
	void  AdoptChunk(LargeBlock *b);
	void  MoveChunksTo(ThreadHeap& to);
	void  FreeChunk(Chunk *c);
	bool  TryResizeLarge(void *ptr, size_t& size);
	void  DrainRemoteLarge();

	RunHeader *AllocPages(int pages, bool mayFail = false); // null only when mayFail

	void  FillStatistics(MemoryProfile& mp);
	void  Check();

	static size_t BlockSize(void *ptr);
};

// Process-wide state; all of it under heapLock.
extern constinit LazyMutex heapLock;
extern ThreadHeap orphanHeap;
extern int   freePageCount;
extern int   pagesInUse;
extern int   peakPages;
extern int64 hugeBytes;
extern int   hugeCount;
extern int64 sysBytes;
extern int   sysCount;
extern int   masterCount;
extern int   freeMasters;
extern int   memoryLimitKb;
extern int   masterPages;
extern int   maxHugePages;
extern int   masterReserve;
extern int   largeReserve;
extern int   smallReserve;
extern HugeHeader hugeList;           // dummy head
extern FreeRun    runBins[RUN_BINS];  // dummy heads
extern MemoryProfile *profileTable;
// Counts the hand-overs of pages that may hold blocks waiting in a batch (adoption, thread
// end): a batch sorted by owner before the lock was taken is still right when it is unchanged.
extern int ownerChanges;

// A master block keeps the size it was made with: MemoryOptions may change it for later ones.
struct MasterNode {
	byte       *address;
	MasterNode *next;
	int         pages;
};
extern MasterNode *masterList;

// The calling thread's heap record, or null; found through a thread-block slot.
extern dword heapSlot;
inline ThreadHeap *CurrentHeap()
{
	dword slot = heapSlot;
	return slot ? (ThreadHeap *)ReadThreadSlot(slot) : nullptr;
}
ThreadHeap *GetHeap();           // the calling thread's heap, set up on first use
void InitOrphanHeap();           // heap lock held
void StoreFreePage(int k, SmallPage *page);
bool ReclaimFreePages(int wanted, int budget);
int  FreePages(RunHeader *run);
bool TryResizePages(RunHeader *run, int pages);
bool ResizePageRun(RunHeader *run, int pages, int& counter);
void FreeHugeLocked(LargeBlock *b);
// Null only when mayFail.
void *AllocHugeLocked(ThreadHeap *heap, size_t& size, bool mayFail = false);
size_t LargeBlockSize(void *ptr);
void NotePeak(ThreadHeap *heap);

// Doubly linked circular lists with a dummy head, over any node with next and prev.
template <class T> inline void ListInit(T *head)            { head->next = head->prev = head; }
template <class T> inline bool ListEmpty(T *head)           { return head->next == head; }
template <class T> inline void ListUnlink(T *node)          { node->prev->next = node->next; node->next->prev = node->prev; }
template <class T> inline void ListLinkFront(T *head, T *node)
{
	node->next = head->next;
	node->prev = head;
	head->next->prev = node;
	head->next = node;
}

// Consistency checks; each failure panics with "Heap is corrupted!".
[[noreturn]] void HeapCorrupted();
template <class T>
void CheckLinks(T *head)
{
	T *node = head;
	for(int n = 0; n < (1 << 24); n++) {
		if(node->next->prev != node || node->prev->next != node)
			HeapCorrupted();
		node = node->next;
		if(node == head)
			return;
	}
	HeapCorrupted(); // a cycle that does not come back to the head
}
int  CountList(FreeLink *first);
bool CheckBlockChain(LargeBlock *first, int total, bool checkOwners);

} // namespace Qel
