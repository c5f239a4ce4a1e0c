// The framework heap: every allocation of the framework, global new and delete included.
// Each thread allocates and releases in its own heap without a lock.
#pragma once

namespace Qel {

// Requests of 0 are served as 1; no entry point but MemTryAllocate returns null (exhaustion
// panics).
void  *MemAllocate(size_t size);
// For sizes that come from outside (a file's header): null, with the heap as it was, when a
// huge block (above 65,264 bytes) cannot be had from the system or would take the memory in
// use beyond MemoryLimitKb; smaller blocks as MemAllocate.
void  *MemTryAllocate(size_t size);
void  *MemAllocateSized(size_t& size); // writes back the usable size of the block
void   MemRelease(void *ptr);          // null does nothing
size_t MemBlockSize(void *ptr);        // 0 for null
bool   MemTryResize(void *ptr, size_t& size); // large and huge blocks only (address bit 4 set)

// Classes 0-16 serve general requests (32..992 bytes); 17-22 (8, 16, 24, 40, 48, 56 bytes)
// only callers that name the class, and release them by class.
void  *MemAllocateClass(int klass);
void   MemReleaseClass(int klass, void *ptr);
void  *MemAllocate32();
void   MemRelease32(void *ptr);
void  *MemAllocate48();
void   MemRelease48(void *ptr);

// Hands the calling thread's heap over to the heap of ended threads; a thread that ends
// without calling it is handed over as it detaches. A second call does nothing.
void   MemThreadShutdown();

// Blocks of 32..992 bytes lie at addresses with bit 4 clear; large and huge ones with it set.
inline bool MemIsLargeBlock(const void *ptr) { return (uintptr_t)ptr & 16; }

// Memory that is never released.
void  *MemAllocPermanent(size_t size);

// Whole regions committed from (and given back to) the system; SysAllocRaw panics on failure.
void  *SysAllocRaw(size_t bytes);
void   SysFreeRaw(void *ptr);

void   MemoryLimitKb(int kb); // checked at every new peak
int    MemoryUsedKb();
int    MemoryUsedKbMax();

// The heap's tuning; the constructor reads the current values, Apply makes them current.
struct MemoryOptions {
	int masterBlockKb;   // size of the blocks the page heap takes from the system
	int sysBlockLimitKb; // larger huge blocks get a system block of their own
	int masterReserve;   // entirely free master blocks kept
	int largeReserve;    // entirely free 64 KB chunks kept per thread
	int smallReserve;    // empty small pages kept process-wide

	MemoryOptions();
	void Apply();
};

[[noreturn]] void PanicOutOfMemory();
[[noreturn]] void HeapPanic(const char *text, void *address, int size);
[[noreturn]] void ThrowBadAlloc();

// A picture of a heap: the calling thread's blocks and the process-wide counters.
struct MemoryProfile {
	int allocated[1024];       // small blocks handed out, by block size / 4
	int fragments[1024];       // free blocks in pages with room, by block size / 4
	int freePages;
	int largeUsedCount;
	int largeUsedBytes;
	int largeFreeCount;
	int largeFreeBytes;
	int largeFreeBySize[2048]; // by units
	int hugeUsedCount;
	int hugeUsedBytes;
	int hugeFreeCount;
	int hugeFreePages;
	int hugeFreeBySize[65536]; // by pages
	int sysBlockCount;
	int sysBlockBytes;
	int masterBlockCount;
};

void           MemGetStatistics(MemoryProfile& mp);
MemoryProfile *GetMemoryProfileTable(); // null on the first call, which starts the recording

void MemCheck();           // panics "Heap is corrupted!" on damaged heap structures
void MemFinalLeakCheck();  // at the very end, after every heap has been handed over
void AssertNoLeak(bool condition);

// "%d" and "%p" in a per-thread ring of four buffers: they allocate nothing.
const char *IntToCText(int value);
const char *PointerToCText(const void *ptr);

} // namespace Qel
