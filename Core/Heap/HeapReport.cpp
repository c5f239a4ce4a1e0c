// The heap's text reports: the statistics report and the maps of large chunks and master
// blocks.
#include <Core/Core.h>
#include "HeapInternal.h"

namespace Qel {

// Turns the heap's state into readable text, either as a returned statistics report or as block
// maps written to the standard log. The report combines a profile supplied by the caller with a
// few live counters copied under the heap lock. The maps walk the real block headers, so they hold
// the lock for the whole walk and write to the log only after releasing it. In both maps a # marks
// a free block and sizes are in KB.
template <class... A>
static void Append(String& r, const A&... a) {
	(r.Cat(a), ...);
}

String DumpMemoryStatistics(const MemoryProfile& mp) {
	int peak, current, master;
	{
		Mutex::Lock guard(heapLock);
		peak = peakPages * 4;
		// Empty small pages kept in store count as in use in pagesInUse, so they are taken off; a
		// page is 4 KB.
		current = (pagesInUse - freePageCount) * 4;
		// 256 pages make 1 MB, so 4096 pages print as 16.
		master = masterPages / 256;
	}
	String r;
	Append(r, "Memory peak: ", IntToString(peak), " KB, current: ", IntToString(current), "KB \n");
	int count = 0, fragments = 0;
	int64 bytes = 0, fragmentBytes = 0;
	for(int s = 0; s < 4096; s += 4) {
		int c = mp.allocated[s / 4];
		// A size without allocated blocks gets no line and adds nothing to the totals.
		if(!c)
			continue;
		int f = mp.fragments[s / 4];
		Append(r, FormatFive("%4d B, %7d allocated (%6d KB), %6d fragments (%6d KB)\n", s, c,
		                     s * c / 1024, f, s * f / 1024));
		count += c;
		fragments += f;
		// Widened before multiplying, so that the totals can pass 2 GB.
		bytes += (int64)s * c;
		fragmentBytes += (int64)s * f;
	}
	Append(r, FormatFour(" TOTAL, %7d allocated (%6d KB), %6d fragments (%6d KB)\n", count,
	                     (int)(bytes / 1024), fragments, (int)(fragmentBytes / 1024)));
	Append(r, "Empty 4KB pages ", IntToString(mp.freePages),
	       " (", IntToString(mp.freePages * 4), " KB)\n");
	Append(r, "Large block count ", IntToString(mp.largeUsedCount), ", total size ",
	       FormatUnsigned((unsigned)mp.largeUsedBytes / 1024), " KB\n");
	Append(r, "Large fragments count ", IntToString(mp.largeFreeCount), ", total size ",
	       FormatUnsigned((unsigned)mp.largeFreeBytes / 1024), " KB\n");
	Append(r, "Huge block count ", IntToString(mp.hugeUsedCount), ", total size ",
	       IntToString(mp.hugeUsedBytes / 1024), " KB\n");
	Append(r, "Huge fragments count ", IntToString(mp.hugeFreeCount), ", total size ",
	       FormatUnsigned((unsigned)mp.hugeFreePages * 4), " KB\n");
	Append(r, "Sys block count ", IntToString(mp.sysBlockCount), ", total size ",
	       IntToString(mp.sysBlockBytes / 1024), " KB\n");
	Append(r, IntToString(master), "MB master blocks ", IntToString(mp.masterBlockCount), "\n");
	Append(r, "\nLarge fragments:\n");
	// The index is a length in 256-byte units: 6 units print as 1.5 KB.
	for(int u = 0; u < 2048; u++)
		if(mp.largeFreeBySize[u])
			Append(r, DoubleToString(u * 256 / 1024.0), " KB: ",
			       IntToString(mp.largeFreeBySize[u]), "\n");
	Append(r, "\nHuge fragments:\n");
	// Here the index is a length in pages, so 3 pages print as 12 KB.
	for(int p = 0; p < 65535; p++)
		if(mp.hugeFreeBySize[p])
			Append(r, IntToString(p * 4), " KB: ", IntToString(mp.hugeFreeBySize[p]), "\n");
	return r;
}

void MemDumpLarge() {
	ThreadHeap *heap = GetHeap();
	String text;
	{
		Mutex::Lock guard(heapLock);
		// The list is circular and ends at its head inside the heap; the null test covers a head
		// that is still zeroed.
		for(Chunk *c = heap->chunks.next; c && c != &heap->chunks; c = c->next) {
			// The cast keeps the low 32 bits of the address.
			Append(text, "0x", FormatIntegerBase((int)(uintptr_t)c->First(), 16, 8, '0'), ": ");
			for(LargeBlock *b = c->First();; b = b->After()) {
				if(b->isFree)
					Append(text, "#");
				// A unit is a quarter of a KB, so 10 units print as 2.5.
				Append(text, DoubleToString(b->units * 0.25), " ");
				if(b->isLast)
					break;
			}
			Append(text, "\r\n");
		}
	}
	GetStdLog() << text;
}

void MemDumpHuge() {
	String text;
	{
		Mutex::Lock guard(heapLock);
		// Direct system blocks belong to no master block and do not appear here.
		for(MasterNode *n = masterList; n; n = n->next) {
			Append(text, "0x", FormatIntegerBase((int)(uintptr_t)n->address, 16, 8, '0'), ": ");
			RunHeader *r = (RunHeader *)n->address;
			// Runs fill a master block without gaps, so each length leads to the next header until
			// runLast.
			for(;; r = (RunHeader *)((byte *)r + r->runPages * PAGE_SIZE)) {
				if(r->runFree)
					Append(text, "#");
				Append(text, IntToString(r->runPages * 4), " ");
				if(r->runLast)
					break;
			}
			Append(text, "\r\n");
		}
	}
	GetStdLog() << text;
}

} // namespace Qel
