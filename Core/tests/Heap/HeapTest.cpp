// Tests of the heap: size classes and where blocks come from, thread caches, remote
// releases, ended threads, large and huge blocks, resizing, limits, checks and panics.
#include <Core/Core.h>
#include <Core/Heap/HeapInternal.h>
#include <gtest/gtest.h>

#include "FreshHeap.h"
#include "Fixtures.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Qel;

namespace {

// A raw system thread that runs jobs on request and hands its heap over when it ends.
class Worker {
public:
	Worker() { thread = CreateThread(NULL, 0, Main, this, 0, NULL); }
	~Worker() { if(thread) End(); }

	void Do(std::function<void()> f)
	{
		Start(std::move(f));
		Finish();
	}

	// Do in two halves, for a job that runs while the caller goes on.
	void Start(std::function<void()> f)
	{
		job = std::move(f);
		go.Release();
	}

	void Finish()
	{
		done.Wait();
		job = nullptr;
	}

	ThreadHeap *Heap()
	{
		ThreadHeap *h = nullptr;
		Do([&] { h = GetHeap(); });
		return h;
	}

	void End()
	{
		stop = true;
		go.Release();
		WaitForSingleObject(thread, INFINITE);
		CloseHandle(thread);
		thread = NULL;
	}

private:
	HANDLE                thread;
	Semaphore             go, done;
	std::function<void()> job;
	bool                  stop = false;

	static DWORD WINAPI Main(void *p)
	{
		Worker *w = (Worker *)p;
		for(;;) {
			w->go.Wait();
			if(w->stop)
				break;
			w->job();
			w->done.Release();
		}
		MemThreadShutdown();
		return 0;
	}
};

// The calling thread's statistics in one of two static records (a record is 280 KB: on the
// heap it would change what it counts).
MemoryProfile *Statistics(int slot = 0)
{
	static MemoryProfile profiles[2];
	MemGetStatistics(profiles[slot]);
	return &profiles[slot];
}

// A C initializer of the run time: it runs before any C++ constructor of the program, and
// after the TLS callbacks of the process start.
size_t earlyBlockSize;
bool   earlySlot;

void EarlyUse()
{
	earlySlot = heapSlot != 0;
	void *p = MemAllocate(100);
	earlyBlockSize = MemBlockSize(p);
	MemRelease(p);
}

} // namespace

extern "C" {
__attribute__((section(".CRT$XIB"), used)) void (*qelHeapTestEarlyUse)() = EarlyUse;
}

TEST(Heap, WorksBeforeAnyConstructorRuns)
{
	EXPECT_TRUE(earlySlot);
	EXPECT_EQ(earlyBlockSize, 128u);
}

TEST(Heap, SizeClassesAtTheEdges)
{
	enum Origin { SMALL, LARGE, HUGE_MASTER, HUGE_DIRECT };
	struct Case {
		size_t request;
		size_t usable;
		int    klass; // small blocks only
		Origin origin;
	} cases[] = {
		{0,        32,       0,  SMALL},
		{384,      384,      11, SMALL},
		{385,      448,      12, SMALL},
		{992,      992,      16, SMALL},
		{993,      1008,     -1, LARGE},       // 4 units
		{65264,    65264,    -1, LARGE},       // 255 units: a whole chunk
		{65265,    65456,    -1, HUGE_MASTER}, // 16 pages
		{16777136, 16777136, -1, HUGE_MASTER}, // 4096 pages: a whole master block
		{16777137, 16781232, -1, HUGE_DIRECT}, // 4097 pages and a leading page of its own
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.request);
		MemoryProfile *before = Statistics(0);
		size_t size = c.request;
		void *p = MemAllocateSized(size);
		MemoryProfile *after = Statistics(1);
		EXPECT_EQ(size, c.usable);
		EXPECT_EQ(MemBlockSize(p), c.usable);
		EXPECT_EQ(MemIsLargeBlock(p), c.origin != SMALL);
		void *q = MemAllocate(c.request);
		EXPECT_EQ(MemBlockSize(q), c.usable);
		MemRelease(q);
		switch(c.origin) {
		case SMALL:
			EXPECT_EQ(PageOf(p)->klass, c.klass);
			EXPECT_EQ(ClassSize[c.klass], c.usable);
			break;
		case LARGE:
			EXPECT_EQ(after->largeUsedCount, before->largeUsedCount + 1);
			EXPECT_EQ(LargeOf(p)->units, (c.usable + 16) / 256);
			break;
		case HUGE_MASTER:
		case HUGE_DIRECT:
			EXPECT_EQ(after->hugeUsedCount, before->hugeUsedCount + (c.origin == HUGE_MASTER));
			EXPECT_EQ(after->sysBlockCount, before->sysBlockCount + (c.origin == HUGE_DIRECT));
			break;
		}
		MemRelease(p);
	}
}

TEST(Heap, NullAndClassEntryPoints)
{
	MemRelease(nullptr);
	EXPECT_EQ(MemBlockSize(nullptr), 0u);
	for(int k = 0; k < SMALL_CLASSES; k++) {
		void *p = MemAllocateClass(k);
		EXPECT_EQ(PageOf(p)->klass, k);
		if(k < 17) { // the others may have bit 4 set: only their owner knows their size
			EXPECT_EQ(MemBlockSize(p), ClassSize[k]);
			EXPECT_FALSE(MemIsLargeBlock(p));
		}
		memset(p, 0xAB, ClassSize[k]);
		MemReleaseClass(k, p);
	}
	void *p32 = MemAllocate32(), *p48 = MemAllocate48();
	EXPECT_EQ(MemBlockSize(p32), 32u);
	EXPECT_EQ(PageOf(p48)->klass, 21); // it may have bit 4 set: no MemBlockSize
	MemRelease32(p32);
	MemRelease48(p48);
}

TEST(Heap, GlobalNewAndDeleteUseTheHeap)
{
	int *one = new int(7);
	EXPECT_EQ(MemBlockSize(one), 32u);
	delete one;
	char *many = new char[5000];
	EXPECT_TRUE(MemIsLargeBlock(many));
	EXPECT_EQ(MemBlockSize(many), 5104u);
	delete[] many;
	void *nothrow = operator new(100, std::nothrow);
	EXPECT_EQ(MemBlockSize(nothrow), 128u);
	operator delete(nothrow, std::nothrow);
}

TEST(Heap, CacheTakesTheFirst109BlocksOf32Bytes)
{
	Worker w;
	w.Do([] {
		std::vector<void *> blocks;
		blocks.reserve(110); // not of 32 bytes itself
		for(int i = 0; i < 110; i++)
			blocks.push_back(MemAllocate(32));
		EXPECT_EQ(Statistics()->allocated[32 / 4], 110);
		for(void *p : blocks)
			MemRelease(p);
		EXPECT_EQ(Statistics()->allocated[32 / 4], 109); // cached blocks count as handed out
		void *again = MemAllocate(32);
		EXPECT_EQ(again, blocks[108]); // most recently cached first
		MemRelease(again);
	});
}

TEST(Heap, PageFormatRunsFromTheLowestBlock)
{
	Worker w;
	w.Do([] {
		for(int k : {0, 16, 17, 22}) { // no SCOPED_TRACE: it would allocate in between
			int n = ClassCapacity(k);
			EXPECT_EQ(n, 4064 / (int)ClassSize[k]);
			std::vector<byte *> blocks;
			blocks.reserve(n);
			for(int i = 0; i < n; i++)
				blocks.push_back((byte *)MemAllocateClass(k));
			SmallPage *page = PageOf(blocks[0]);
			for(int i = 0; i < n; i++) {
				EXPECT_EQ(PageOf(blocks[i]), page) << "class " << k;
				EXPECT_EQ(blocks[i], (byte *)page + 4096 - (n - i) * ClassSize[k]) << "class " << k;
			}
			EXPECT_EQ(page->active, n);
			for(byte *p : blocks)
				MemReleaseClass(k, p);
		}
	});
}

TEST(Heap, RemoteReleasesWaitInABatchOfAbout2000Bytes)
{
	Worker a, b;
	ThreadHeap *ha = a.Heap(), *hb = b.Heap();
	std::vector<void *> blocks;
	blocks.reserve(63);
	a.Do([&] {
		for(int i = 0; i < 63; i++)
			blocks.push_back(MemAllocate(32));
	});
	b.Do([&] {
		for(int i = 0; i < 62; i++) // 62 * 32 = 1984 bytes
			MemRelease(blocks[i]);
		EXPECT_EQ(hb->outgoingPos, 62);
		EXPECT_EQ(ha->remoteSmall, nullptr);
		MemRelease(blocks[62]); // 2016 bytes: delivered
		EXPECT_EQ(hb->outgoingPos, 0);
	});
	EXPECT_EQ(CountList(ha->remoteSmall), 63);
	EXPECT_EQ(PageOf(blocks[0])->active, 63); // not back in its page before A runs short
	a.Do([&] {
		std::vector<void *> more;
		while(ha->remoteSmall) // A picks the list up when it next needs a page
			more.push_back(MemAllocate(32));
		for(void *p : more)
			MemRelease(p);
	});
	MemCheck();
}

TEST(Heap, ABatchThatFindsTheLockBusyGrowsOnAndGoesAtTheNext2000Bytes)
{
	Worker a, b;
	ThreadHeap *ha = a.Heap(), *hb = b.Heap();
	std::vector<void *> blocks;
	blocks.reserve(188);
	a.Do([&] {
		for(int i = 0; i < 188; i++)
			blocks.push_back(MemAllocate(32));
	});
	int pending[3];
	{
		Mutex::Lock guard(heapLock); // another thread holds the lock: no waiting for it
		b.Do([&] {
			for(int i = 0; i < 63; i++) // 2016 bytes
				MemRelease(blocks[i]);
			pending[0] = hb->outgoingPos;
			for(int i = 63; i < 125; i++) // 4000 bytes: tried again
				MemRelease(blocks[i]);
			pending[1] = hb->outgoingPos;
		});
	}
	b.Do([&] {
		MemRelease(blocks[125]); // not tried before the next 2000 bytes
		pending[2] = hb->outgoingPos;
		for(int i = 126; i < 188; i++) // 6016 bytes
			MemRelease(blocks[i]);
	});
	EXPECT_EQ(pending[0], 63);
	EXPECT_EQ(pending[1], 125);
	EXPECT_EQ(pending[2], 126);
	EXPECT_EQ(hb->outgoingPos, 0);
	EXPECT_EQ(CountList(ha->remoteSmall), 188);
	a.Do([&] { ha->DrainRemote(); });
	MemCheck();
}

TEST(Heap, ABatchWhoseOwnerEndsWhileItWaitsForTheLockGoesToTheOrphanHeap)
{
	Worker a, b;
	ThreadHeap *ha = a.Heap();
	b.Heap();
	std::vector<void *> blocks;
	blocks.reserve(17);
	a.Do([&] {
		for(int i = 0; i < 17; i++) // 16864 bytes: a full batch, which waits for the lock
			blocks.push_back(MemAllocate(992));
	});
	Semaphore locked, release, end;
	b.Start([&] {
		release.Wait();
		for(void *p : blocks) // sorted by owner, then waits
			MemRelease(p);
	});
	a.Start([&] {
		heapLock.Enter();
		locked.Release();
		end.Wait();
		MemThreadShutdown(); // its pages change hands while the batch waits
		heapLock.Leave();
	});
	locked.Wait();
	release.Release(); // nothing on this thread may allocate until the lock is free again
	Sleep(200);
	end.Release();
	a.Finish();
	b.Finish();
	Mutex::Lock guard(heapLock);
	EXPECT_EQ(ha->remoteSmall, nullptr);
	std::vector<void *> delivered;
	for(FreeLink *l = orphanHeap.remoteSmall; l; l = l->next)
		delivered.push_back(l);
	for(void *p : blocks) {
		EXPECT_EQ(PageOf(p)->heap, &orphanHeap);
		EXPECT_NE(std::find(delivered.begin(), delivered.end(), p), delivered.end());
	}
	orphanHeap.DrainRemote();
	MemCheck();
}

TEST(Heap, BlocksOfAnEndedThreadGoToTheOrphanHeap)
{
	std::vector<void *> small, large;
	void *huge;
	{
		Worker a;
		a.Do([&] {
			for(int i = 0; i < 300; i++)
				small.push_back(MemAllocate(64));
			for(int i = 0; i < 5; i++)
				large.push_back(MemAllocate(20000));
			huge = MemAllocate(200000);
		});
		a.Do([&] {
			MemThreadShutdown();
			MemThreadShutdown(); // does nothing
			EXPECT_EQ(CurrentHeap(), nullptr);
		});
	}
	for(void *p : small)
		EXPECT_EQ(PageOf(p)->heap, &orphanHeap);
	for(void *p : large)
		EXPECT_EQ(LargeOf(p)->heap, &orphanHeap);
	MemCheck();
	MemoryProfile *before = Statistics(0);
	Worker b;
	b.Do([&] {
		for(void *p : small)
			MemRelease(p);
		for(void *p : large)
			MemRelease(p);
		MemRelease(huge);
	});
	b.End(); // delivers the batch into the orphan heap's list
	{
		Mutex::Lock guard(heapLock);
		orphanHeap.DrainRemote();
	}
	MemoryProfile *after = Statistics(1);
	EXPECT_GT(after->freePages, before->freePages); // emptied pages joined the global lists
	EXPECT_EQ(after->hugeUsedCount, before->hugeUsedCount - 1);
	for(SmallPage *p = orphanHeap.workPages[1].next; p != &orphanHeap.workPages[1]; p = p->next)
		EXPECT_NE(p, PageOf(small[0]));
	MemCheck();
}

TEST(Heap, ThreadsTheFrameworkDidNotStartAreHandedOverAsTheyEnd)
{
	std::vector<void *> blocks;
	std::thread([&] { // a winpthreads thread: it never calls MemThreadShutdown
		for(int i = 0; i < 50; i++)
			blocks.push_back(MemAllocate(100));
		blocks.push_back(MemAllocate(3000));
	}).join();
	for(void *p : blocks) {
		EXPECT_EQ(MemIsLargeBlock(p) ? LargeOf(p)->heap : PageOf(p)->heap, &orphanHeap);
		MemRelease(p);
	}
	MemCheck();
}

TEST(Heap, NewEmptyPageDisplacesTheOlderOneToTheGlobalList)
{
	for(bool reserveFull : {false, true}) {
		SCOPED_TRACE(reserveFull);
		MemoryOptions saved;
		Worker w;
		w.Do([&] {
			ThreadHeap *h = GetHeap();
			int n = ClassCapacity(5);
			std::vector<void *> first, second;
			first.reserve(n);
			second.reserve(n);
			for(int i = 0; i < n; i++)
				first.push_back(MemAllocateClass(5));
			for(int i = 0; i < n; i++)
				second.push_back(MemAllocateClass(5));
			SmallPage *p1 = PageOf(first[0]), *p2 = PageOf(second[0]);
			ASSERT_NE(p1, p2);
			h->cacheRoom[5] = 0; // as if the cache were full: releases reach the pages
			for(void *p : first)
				MemReleaseClass(5, p);
			EXPECT_EQ(h->emptyPage[5], p1);
			int global = freePageCount, pages = pagesInUse;
			if(reserveFull) { // the global lists hold as many pages as they may
				MemoryOptions mo;
				mo.smallReserve = freePageCount;
				mo.Apply();
			}
			for(void *p : second)
				MemReleaseClass(5, p);
			EXPECT_EQ(h->emptyPage[5], p2);
			if(reserveFull) { // back to the page heap
				EXPECT_EQ(freePageCount, global);
				EXPECT_EQ(pagesInUse, pages - 1);
			}
			else {
				EXPECT_EQ(p1->heap, &orphanHeap);
				EXPECT_EQ(orphanHeap.emptyPage[5], p1);
				EXPECT_EQ(freePageCount, global + 1);
				EXPECT_EQ(pagesInUse, pages);
			}
		});
		saved.Apply();
	}
}

// Three blocks of 85 units that fill one fresh chunk. A whole chunk is always new (no heap
// keeps an entirely free chunk of another); the rest is carved from it by in-place resizing,
// since a block of exactly the rest's length is never found by a request (its bin is lower).
void FillOneChunk(void *b[3])
{
	size_t size = MAX_LARGE;
	b[0] = MemAllocate(size);
	size = 85 * 256 - 16;
	ASSERT_TRUE(MemTryResize(b[0], size)); // 170 units free behind
	b[1] = MemAllocate(164 * 256 - 16);    // takes them, 6 stay free
	ASSERT_TRUE(MemTryResize(b[1], size)); // 85 free behind
	b[2] = MemAllocate(73 * 256 - 16);     // takes them, 12 stay free
	ASSERT_TRUE(MemTryResize(b[2], size));
	ASSERT_EQ((byte *)b[1], (byte *)b[0] + 85 * 256);
	ASSERT_EQ((byte *)b[2], (byte *)b[1] + 85 * 256);
	ASSERT_EQ(LargeOf(b[2])->isLast, 1);
}

TEST(Heap, ReleasingAChunksBlocksInAnyOrderLeavesOneFreeBlock)
{
	int order[3] = {0, 1, 2};
	do {
		Worker w;
		w.Do([&] {
			void *b[3];
			FillOneChunk(b);
			EXPECT_EQ(Statistics()->largeFreeCount, 0);
			for(int i : order)
				MemRelease(b[i]);
			MemoryProfile *mp = Statistics();
			EXPECT_EQ(mp->largeFreeCount, 1);
			EXPECT_EQ(mp->largeFreeBySize[255], 1);
			EXPECT_EQ(mp->largeUsedCount, 0);
		});
	} while(std::next_permutation(order, order + 3));
}

TEST(Heap, AThreadKeepsTwoEntirelyFreeChunks)
{
	Worker w;
	w.Do([] {
		void *b[3];
		for(void *&p : b)
			p = MemAllocate(MAX_LARGE);
		int used = MemoryUsedKb();
		MemRelease(b[0]);
		MemRelease(b[1]);
		EXPECT_EQ(MemoryUsedKb(), used);
		EXPECT_EQ(CurrentHeap()->freeChunks, 2);
		MemRelease(b[2]);
		EXPECT_EQ(MemoryUsedKb(), used - 64);
		EXPECT_EQ(Statistics()->largeFreeBySize[255], 2);
		b[0] = MemAllocate(MAX_LARGE); // takes a kept chunk
		EXPECT_EQ(CurrentHeap()->freeChunks, 1);
		EXPECT_EQ(MemoryUsedKb(), used - 64);
		MemRelease(b[0]); // kept again
		EXPECT_EQ(MemoryUsedKb(), used - 64);
	});
}

TEST(Heap, FreeRunsMergeWithBothNeighbours)
{
	MemoryOptions saved, mo;
	mo.masterReserve = 1000; // the master block stays committed, so its runs can be read
	mo.Apply();
	// Three runs carved from one master block: a (10 pages), b (20), c (the other 4066).
	void *a = MemAllocate(16777136); // a whole master block
	size_t size = 10 * 4096 - 80;
	ASSERT_TRUE(MemTryResize(a, size)); // 4086 pages free behind, first in their bin
	void *b = MemAllocate(4086 * 4096 - 80);
	ASSERT_EQ((byte *)b, (byte *)a + 10 * 4096);
	size = 20 * 4096 - 80;
	ASSERT_TRUE(MemTryResize(b, size));
	void *c = MemAllocate(4066 * 4096 - 80);
	ASSERT_EQ((byte *)c, (byte *)b + 20 * 4096);
	auto run = [](void *data) { return (RunHeader *)((byte *)data - 80); };
	MemRelease(a);
	MemRelease(c);
	EXPECT_TRUE(run(a)->runFree && run(c)->runFree);
	EXPECT_EQ(run(a)->runPages, 10);
	EXPECT_EQ(run(c)->runPages, 4066);
	EXPECT_EQ(run(c)->prevRun, 20);
	MemRelease(b); // joins the free run before it and the one after it
	RunHeader *whole = run(a);
	EXPECT_TRUE(whole->runFree);
	EXPECT_EQ(whole->runPages, 4096);
	EXPECT_EQ(whole->prevRun, 0);
	EXPECT_EQ(whole->runLast, 1);
	MemCheck();
	saved.Apply(); // the reserve shrinks again as master blocks are freed
}

TEST(Heap, ResizeInPlace)
{
	Worker w;
	w.Do([] {
		struct Case {
			size_t first, neighbour;    // neighbour 0: none allocated behind
			bool   releaseNeighbour;
			size_t request;
			bool   ok;
			size_t usable;
		} cases[] = {
			{1008,  20000, false, 0,     true,  240},  // shrinks to one unit
			{1008,  20000, false, 1008,  true,  1008}, // same length
			{1008,  20000, false, 2000,  false, 1008}, // neighbour in use
			{1008,  20000, true,  15000, true,  15088},
			{1008,  20000, true,  30000, false, 1008}, // the free room is too short
			{5000,  0,     false, 65264, true,  65264},// the rest of the chunk
			{5000,  0,     false, 65265, false, 5104}, // beyond large blocks
		};
		for(const Case& c : cases) {
			SCOPED_TRACE(c.request);
			size_t size = c.first;
			void *p = MemAllocateSized(size);
			void *next = c.neighbour ? MemAllocate(c.neighbour) : nullptr;
			void *guard = c.neighbour ? MemAllocate(c.neighbour) : nullptr;
			if(c.releaseNeighbour)
				MemRelease(next), next = nullptr;
			size = c.request;
			EXPECT_EQ(MemTryResize(p, size), c.ok);
			EXPECT_EQ(MemBlockSize(p), c.usable);
			if(c.ok) {
				EXPECT_EQ(size, c.usable);
			}
			memset(p, 0x5A, MemBlockSize(p));
			MemCheck();
			MemRelease(p);
			MemRelease(next);
			MemRelease(guard);
		}
		size_t small = 10;
		void *s = MemAllocate(10);
		EXPECT_FALSE(MemTryResize(s, small));
		MemRelease(s);
	});
}

TEST(Heap, HugeBlocksResizeInPlaceAndReturnAtOnceFromAnyThread)
{
	Worker a;
	void *p;
	void *behind;
	a.Do([&] {
		// Carved from the front of a whole master block, so the pages behind are known.
		p = MemAllocate(16777136);
		size_t size = 100000;
		MemTryResize(p, size);
		behind = MemAllocate(4071 * 4096 - 80); // the rest, first in its bin
	});
	EXPECT_EQ(MemBlockSize(p), 25u * 4096 - 80); // 25 pages
	ASSERT_EQ((byte *)behind, (byte *)p + 25 * 4096);
	size_t size = 300000;
	EXPECT_FALSE(MemTryResize(p, size)) << "the run behind is in use";
	EXPECT_EQ(MemBlockSize(p), 25u * 4096 - 80);
	MemRelease(behind);
	size = 300000;
	EXPECT_TRUE(MemTryResize(p, size)); // now the run behind is free
	EXPECT_EQ(size, 74u * 4096 - 80);
	EXPECT_EQ(MemBlockSize(p), size);
	memset(p, 0x3C, size);
	size = 70000;
	EXPECT_TRUE(MemTryResize(p, size));
	EXPECT_EQ(size, 18u * 4096 - 80);
	EXPECT_EQ(MemBlockSize(p), size);
	size = 70000;
	EXPECT_TRUE(MemTryResize(p, size)); // same length
	size = 16777137;
	EXPECT_FALSE(MemTryResize(p, size)); // beyond a master block
	MemCheck();
	int used = MemoryUsedKb();
	MemRelease(p); // released by a thread other than its allocator
	EXPECT_EQ(MemoryUsedKb(), used - 18 * 4);

	void *direct = MemAllocate(20 << 20);
	EXPECT_EQ(MemBlockSize(direct), 5121u * 4096 - 80);
	size = 21 << 20;
	EXPECT_FALSE(MemTryResize(direct, size));
	MemRelease(direct);
}

TEST(Heap, TheLastFreeMasterBlockStaysCommitted)
{
	void *a = MemAllocate(16777136); // each takes a whole master block
	void *b = MemAllocate(16777136);
	int masters = Statistics()->masterBlockCount;
	EXPECT_EQ(freeMasters, 0);
	MemRelease(a);
	EXPECT_EQ(Statistics()->masterBlockCount, masters); // kept: the reserve is 1
	EXPECT_EQ(freeMasters, 1);
	MemRelease(b);
	EXPECT_EQ(Statistics()->masterBlockCount, masters - 1);
	EXPECT_EQ(freeMasters, 1);
	MemCheck();
}

// Sizes from outside data: a block that cannot be had is null, the heap as it was and the
// process going on; the same request is served once there is room.
TEST(Heap, TryAllocateGivesNullForWhatCannotBeHad)
{
	int used = MemoryUsedKb(), sys = sysCount, huge = hugeCount, masters = masterCount;
	// More than a 32-bit process has room for.
	for(size_t size : {(size_t)0x7FF00000, (size_t)0xFFFFF000, (size_t)0xFFFFFFFF})
		EXPECT_EQ(MemTryAllocate(size), nullptr) << size;
	EXPECT_EQ(MemoryUsedKb(), used);
	// Beyond the limit: a huge block inside a master block, and one with a system block of
	// its own.
	const size_t sizes[] = {(size_t)1 << 20, (size_t)32 << 20};
	{
		QelTest::MemoryLimitScope limit(512);
		for(size_t size : sizes)
			EXPECT_EQ(MemTryAllocate(size), nullptr) << size;
		EXPECT_EQ(MemoryUsedKb(), used);
		EXPECT_EQ(sysCount, sys);
		EXPECT_EQ(hugeCount, huge);
		EXPECT_EQ(masterCount, masters);
		MemCheck();
		// Smaller blocks are ordinary ones.
		void *small = MemTryAllocate(100), *large = MemTryAllocate(3000);
		ASSERT_TRUE(small && large);
		EXPECT_FALSE(MemIsLargeBlock(small));
		EXPECT_GE(MemBlockSize(large), 3000u);
		MemRelease(small);
		MemRelease(large);
	}
	for(size_t size : sizes) {
		byte *p = (byte *)MemTryAllocate(size);
		ASSERT_NE(p, nullptr) << size;
		EXPECT_GE(MemBlockSize(p), size);
		memset(p, 0xA5, size);
		EXPECT_GE(MemoryUsedKb(), used + (int)(size >> 10));
		MemRelease(p);
	}
	EXPECT_EQ(sysCount, sys);
	MemCheck();
}

TEST(Heap, StatisticsCountHandedOutAndFreeBlocks)
{
	// A process of its own: here no ended thread has left pages that the worker could adopt.
	EXPECT_EXIT({
		Worker w;
		int failed = 0;
		w.Do([&] {
			std::vector<void *> blocks;
			blocks.reserve(100);
			for(int i = 0; i < 100; i++)
				blocks.push_back(MemAllocate(64));
			MemoryProfile *mp = Statistics();
			failed = mp->allocated[64 / 4] != 100 ? 1 :
			         mp->fragments[64 / 4] != 63 - 37 ? 2 : // 63 in a full page, 37 in the page with room
			         0;
			for(void *p : blocks)
				MemRelease(p);
		});
		exit(failed);
	}, testing::ExitedWithCode(0), "");
}

TEST(Heap, PermanentMemoryAndCTextRing)
{
	char *a = (char *)MemAllocPermanent(10);
	char *b = (char *)MemAllocPermanent(10);
	if(b > a) { // consecutive requests of one chunk lie back to back, without alignment
		EXPECT_EQ(b, a + 10);
	}
	memset(MemAllocPermanent(20000), 1, 20000);

	const char *first = IntToCText(-2);
	EXPECT_STREQ(first, "-2");
	const char *second = IntToCText(7);
	EXPECT_NE(second, first);
	IntToCText(0);
	IntToCText(0);
	EXPECT_STREQ(first, "-2"); // four buffers: still untouched
	EXPECT_EQ(IntToCText(2), first); // the fifth call takes the first buffer again
	EXPECT_STREQ(first, "2");
	char expect[32];
	snprintf(expect, sizeof(expect), "%p", (void *)a);
	EXPECT_STREQ(PointerToCText(a), expect);
}

TEST(Heap, ProfileTableIsStartedByTheFirstRequest)
{
	EXPECT_EXIT({
		if(GetMemoryProfileTable())
			exit(1);
		MemoryProfile *table = GetMemoryProfileTable();
		if(!table || GetMemoryProfileTable() != table || table->hugeUsedCount)
			exit(2);
		void *p = MemAllocate(MemoryUsedKbMax() * 1024 + (20 << 20)); // a new peak fills it
		if(table->sysBlockCount < 1 || table->masterBlockCount < 1)
			exit(3);
		MemRelease(p);
		exit(0);
	}, testing::ExitedWithCode(0), "");
}

TEST(Heap, MemoryOptionsAreClampedWhenApplied)
{
	EXPECT_EXIT({
		MemoryOptions mo;
		if(mo.masterBlockKb != 16384 || mo.sysBlockLimitKb != 16384 || mo.masterReserve != 1 ||
		   mo.largeReserve != 2 || mo.smallReserve != 256)
			exit(1);
		mo.masterBlockKb = 100;     // below 256 pages
		mo.sysBlockLimitKb = 100000; // above the master block
		mo.Apply();
		MemoryOptions now;
		if(now.masterBlockKb != 1024 || now.sysBlockLimitKb != 1024)
			exit(2);
		mo.masterBlockKb = 1 << 30;
		mo.sysBlockLimitKb = 1;
		mo.Apply();
		MemoryOptions again;
		if(again.masterBlockKb != 65535 * 4 || again.sysBlockLimitKb != 64)
			exit(3);
		exit(0);
	}, testing::ExitedWithCode(0), "");
}

TEST(Heap, ChecksKnowTheSizeOfEachMasterBlock)
{
	// Master blocks of the old size stay while new ones take the size applied later.
	EXPECT_EXIT({
		void *old = MemAllocate(16777136); // a master block of 16 MB in use
		MemoryOptions mo;
		mo.masterBlockKb = 1024;
		mo.sysBlockLimitKb = 1024;
		mo.Apply();
		int masters = Statistics()->masterBlockCount;
		std::vector<void *> runs;
		while(Statistics()->masterBlockCount == masters && runs.size() < 100)
			runs.push_back(MemAllocate(200 * 4096 - 80)); // one 1 MB block holds one of them
		if(Statistics()->masterBlockCount == masters)
			exit(1);
		MemCheck();
		for(void *p : runs)
			MemRelease(p);
		MemRelease(old);
		MemCheck();
		exit(0);
	}, testing::ExitedWithCode(0), "");
}

TEST(Heap, AFrameworkThreadHandsItsHeapBackAsItEnds)
{
	ThreadHeap *first = nullptr, *second = nullptr;
	void *small = nullptr, *large = nullptr;
	Thread t;
	t.Run([&] {
		first = GetHeap();
		small = MemAllocate(100);
		large = MemAllocate(3000);
		for(int i = 0; i < 20; i++) // blocks that wait in the thread's cache
			MemRelease(MemAllocate(100));
	});
	t.Wait();
	EXPECT_EQ(PageOf(small)->heap, &orphanHeap);
	EXPECT_EQ(LargeOf(large)->heap, &orphanHeap);
	MemCheck(); // the cached blocks are back in their pages
	t.Run([&] { second = GetHeap(); });
	t.Wait();
	EXPECT_EQ(second, first) << "the record of the ended thread is used again";
	MemRelease(small);
	MemRelease(large);
	MemCheck();
}

TEST(HeapDeathTest, OutOfMemoryPanicsWithTheAllocatedAmount)
{
	for(size_t size : {(size_t)0x7FF00000, (size_t)0xFFFFF000, (size_t)0xFFFFFFFF}) {
		SCOPED_TRACE(size);
		EXPECT_DEATH(MemAllocate(size), "^Out of memory!\\nnQel allocated memory: \\d+ KB\\n$");
	}
	EXPECT_DEATH(PanicOutOfMemory(), "^Out of memory!\\nnQel allocated memory: \\d+ KB\\n$");
}

TEST(HeapDeathTest, MemoryLimitIsCheckedAtTheNextPeak)
{
	EXPECT_DEATH({
		MemoryLimitKb(1);
		fprintf(stderr, "limit set, ");
		fflush(stderr);
		MemRelease(MemAllocate(MemoryUsedKbMax() * 1024 + 100000));
	}, "^limit set, MemoryLimitKb breached!\\n$");
}

TEST(HeapDeathTest, CheckFindsDamagedStructures)
{
	struct Case {
		const char            *what;
		std::function<void()> damage;
	} cases[] = {
		{"small page count", [] { PageOf(MemAllocate(64))->active += 1; }},
		{"page list link", [] {
			SmallPage *page = PageOf(MemAllocate(96));
			page->prev = page;
		}},
		{"free list cycle", [] {
			FreeLink *f = PageOf(MemAllocateClass(20))->freelist; // a fresh page
			f->next = f;
		}},
		{"large block length", [] { LargeOf(MemAllocate(2000))->units = 0; }},
		{"large block chain", [] {
			void *a = MemAllocate(2000);
			MemAllocate(2000);
			LargeOf(a)->After()->prevUnits += 1;
		}},
		{"page run", [] {
			// as large as a chunk holds, so the block opens a chunk of its own whatever the
			// program allocated before (the test registry itself grows with the tests)
			void *a = MemAllocate(65000);
			((Chunk *)((byte *)LargeOf(a) - 64))->run.prevRun += 1;
		}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_DEATH({ c.damage(); MemCheck(); }, "^Heap is corrupted!\\n$");
	}
}

TEST(HeapDeathTest, HeapPanicEndsWithTheText)
{
	EXPECT_DEATH({
		char *p = (char *)MemAllocate(32);
		HeapPanic("Heap is corrupted!", p, 32); // the text and the dump go to the log first
	}, "^Heap is corrupted!\\n$");
}

TEST(HeapDeathTest, AssertNoLeak)
{
	AssertNoLeak(true);
	EXPECT_DEATH(AssertNoLeak(false), "^Memory leaks detected! \\(final check\\)\\n$");
}

// Threads allocate blocks of every kind, pass them to each other and release what others
// allocated; threads end while the others still hold their blocks.
namespace {

struct StressPool {
	Mutex               lock;
	std::vector<void *> blocks;
};

struct StressThread {
	StressPool *pool;
	int         seed;
};

void Stress(StressPool& pool, int seed)
{
	std::mt19937 rnd(seed);
	std::vector<void *> mine;
	for(int i = 0; i < 4000 * (1 + seed % 4); i++) { // the threads end one after the other
		int r = rnd() % 1000;
		size_t size = r < 850 ? rnd() % 993 : r < 997 ? 993 + rnd() % 64300 : 65265 + rnd() % 300000;
		byte *p = (byte *)MemAllocate(size);
		memset(p, seed, size < 64 ? size : 64);
		if(rnd() % 2)
			mine.push_back(p);
		else {
			Mutex::Lock guard(pool.lock);
			pool.blocks.push_back(p);
		}
		if(rnd() % 3 == 0 && !mine.empty()) {
			size_t j = rnd() % mine.size();
			MemRelease(mine[j]);
			mine[j] = mine.back();
			mine.pop_back();
		}
		if(rnd() % 2) {
			void *q = nullptr;
			{
				Mutex::Lock guard(pool.lock);
				if(!pool.blocks.empty()) {
					size_t j = rnd() % pool.blocks.size();
					q = pool.blocks[j];
					pool.blocks[j] = pool.blocks.back();
					pool.blocks.pop_back();
				}
			}
			MemRelease(q);
		}
	}
	for(void *p : mine)
		MemRelease(p);
}

DWORD WINAPI StressMain(void *p)
{
	StressThread *t = (StressThread *)p;
	Stress(*t->pool, t->seed);
	MemThreadShutdown();
	return 0;
}

} // namespace

namespace {

// A ring of threads: each allocates small blocks, marks them and passes them to the next
// thread, which checks and releases the blocks it gets. Thread i makes 3000 * (i + 1)
// blocks and ends once its source has ended and it has released all it got, so threads end
// while the next one still holds their blocks.
struct RingQueue {
	Mutex               lock;
	std::vector<void *> items;
	size_t              taken = 0;
	std::atomic<bool>   closed{false};
};

struct RingWorker {
	RingQueue *in, *out;
	int        id;
	int        errors = 0;
};

// The first word becomes the free link once the block is released: the mark sits behind it.
struct RingMark {
	FreeLink *link;
	dword     tag;  // producer and serial
	dword     size;
};

void RingWork(RingWorker& w)
{
	std::mt19937 rnd(w.id);
	int total = 3000 * (w.id + 1), made = 0;
	dword expect = 0;
	std::vector<void *> got;
	for(int step = 0;; step++) {
		if(made < total) {
			dword size = sizeof(RingMark) + 1 + rnd() % (MAX_SMALL - sizeof(RingMark)); // a last byte past the mark
			byte *b = (byte *)MemAllocate(size);
			*(RingMark *)b = {nullptr, (dword)w.id << 24 | made++, size};
			b[size - 1] = (byte)w.id;
			Mutex::Lock guard(w.out->lock);
			w.out->items.push_back(b);
			if(made == total)
				w.out->closed = true; // our last block went with this
		}
		bool closed = w.in->closed;
		got.clear();
		{
			Mutex::Lock guard(w.in->lock);
			for(; w.in->taken < w.in->items.size(); w.in->taken++)
				got.push_back(w.in->items[w.in->taken]);
		}
		int source = (w.id + 3) % 4;
		for(void *q : got) {
			RingMark m = *(RingMark *)q;
			if(m.tag != ((dword)source << 24 | expect++) || m.size <= sizeof(RingMark) || m.size > (dword)MAX_SMALL ||
			   ((byte *)q)[m.size - 1] != source)
				w.errors++;
			MemRelease(q);
		}
		if(step % 2000 == 0)
			MemCheck();
		if(made == total && closed && got.empty())
			break;
	}
}

DWORD WINAPI RingMain(void *p)
{
	RingWork(*(RingWorker *)p);
	MemThreadShutdown();
	return 0;
}

// Blocks handed out in the pages of the orphan heap: those of ended threads still in use.
int OrphanBlocksInUse()
{
	Mutex::Lock guard(heapLock);
	orphanHeap.DrainRemote();
	int n = 0;
	for(int k = 0; k < SMALL_CLASSES; k++)
		for(SmallPage *list : {&orphanHeap.workPages[k], &orphanHeap.fullPages[k]})
			for(SmallPage *p = list->next; p != list; p = p->next)
				n += p->active;
	return n;
}

} // namespace

TEST(Heap, ThreadsReleasingEachOthersBlocksLoseNone)
{
	RingQueue queues[4];
	RingWorker workers[4];
	HANDLE h[4];
	for(int i = 0; i < 4; i++) {
		workers[i].in = &queues[(i + 3) % 4];
		workers[i].out = &queues[i];
		workers[i].id = i;
		queues[i].items.reserve(3000 * (i + 1));
	}
	int usedBefore = MemoryUsedKb();
	int orphanBefore = OrphanBlocksInUse(); // the ring's threads may adopt pages with them
	for(int i = 0; i < 4; i++)
		h[i] = CreateThread(NULL, 0, RingMain, &workers[i], 0, NULL);
	WaitForMultipleObjects(4, h, TRUE, INFINITE);
	for(int i = 0; i < 4; i++) {
		CloseHandle(h[i]);
		EXPECT_EQ(workers[i].errors, 0) << i;
		EXPECT_EQ(queues[i].taken, size_t(3000 * (i + 1))) << i;
	}
	EXPECT_EQ(OrphanBlocksInUse(), orphanBefore); // every block reached its page
	MemCheck();
	EXPECT_LE(MemoryUsedKb(), usedBefore + 64); // and the emptied pages went back
}

TEST(Heap, StressWithRemoteReleasesAndEndingThreads)
{
	StressPool pool;
	for(int round = 0; round < 3; round++) {
		StressThread t[4];
		HANDLE h[4];
		for(int i = 0; i < 4; i++) {
			t[i] = {&pool, round * 4 + i + 1};
			h[i] = CreateThread(NULL, 0, StressMain, &t[i], 0, NULL);
		}
		WaitForMultipleObjects(4, h, TRUE, INFINITE);
		for(HANDLE x : h)
			CloseHandle(x);
		MemCheck(); // the pool still holds blocks of the ended threads
	}
	for(void *p : pool.blocks)
		MemRelease(p);
	MemCheck();
}

namespace {

// Runs a program of the test folder with the given arguments; answers its exit code and
// what it wrote to standard output and error.
int RunFinalCheck(const char *args, std::string& err)
{
	return QelTest::RunProgram("\"" + QelTest::TestProgramFolder() + "\\HeapFinalCheck.exe\" " + args, err);
}

} // namespace

TEST(Heap, FinalLeakCheckIsSilentWhenEverythingWasReleased)
{
	std::string err;
	EXPECT_EQ(RunFinalCheck("", err), 0);
	EXPECT_EQ(err, "");
}

TEST(Heap, FinalLeakCheckReportsALeakedBlock)
{
	for(const char *kind : {"small", "large", "huge"}) {
		SCOPED_TRACE(kind);
		std::string err;
		EXPECT_NE(RunFinalCheck((std::string("leak ") + kind).c_str(), err), 0);
		EXPECT_EQ(err, "Memory leaks detected! (final check)\r\n"); // standard error is in text mode
	}
}

// The heap's tests expect the thread heaps of their workers to start empty. After other
// tests, a new thread may adopt pages that ended threads left with blocks still in use, so
// the heap's suites run in a process of their own (Main.cpp leaves them out otherwise).
TEST(HeapProcess, HeapSuitesPassInAFreshProcess)
{
	std::string output;
	int code = QelTest::RunProgram("\"" + QelTest::TestProgramFolder() + "\\CoreTest.exe\" --gtest_filter=" QEL_FRESH_HEAP_SUITES, output);
	EXPECT_EQ(code, 0) << output;
	EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
}
