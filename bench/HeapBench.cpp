// Small blocks of random sizes 16..992: allocation and release on one thread, and on four
// threads that release each other's blocks; against msvcrt malloc/free and mimalloc.
#include <Core/Core.h>

#include "Timing.h"
#include <mimalloc.h>

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <vector>

using namespace Qel;
using namespace QelBench;

namespace {

struct QelHeap {
	static void *Alloc(size_t n) { return MemAllocate(n); }
	static void  Free(void *p)   { MemRelease(p); }
};

struct Msvcrt {
	static void *Alloc(size_t n) { return malloc(n); }
	static void  Free(void *p)   { free(p); }
};

struct Mimalloc {
	static void *Alloc(size_t n) { return mi_malloc(n); }
	static void  Free(void *p)   { mi_free(p); }
};

constexpr int SIZES = 1 << 16; // a power of two
constexpr int LIVE = 1024;     // blocks held at any time per thread

std::vector<unsigned short> sizes;

void MakeSizes()
{
	dword x = 12345;
	for(int i = 0; i < SIZES; i++) {
		x = x * 1103515245 + 12345;
		sizes.push_back(16 + (x >> 8) % (992 - 16 + 1));
	}
}

// One thread: each step releases the block of a slot and allocates a new one into it.
template <class A>
double OneThread(int steps)
{
	void *live[LIVE] = {};
	double t0 = Now();
	for(int i = 0; i < steps; i++) {
		void *&slot = live[(i * 7) & (LIVE - 1)];
		A::Free(slot);
		slot = A::Alloc(sizes[i & (SIZES - 1)]);
		*(char *)slot = (char)i;
	}
	for(void *p : live)
		A::Free(p);
	return Now() - t0;
}

// Four threads in a ring: each allocates blocks, passes them to the next thread through a
// single-producer single-consumer queue, and releases the blocks it gets from the previous.
constexpr int THREADS = 4;
constexpr int RING = 4096;

// Each side keeps its own copy of the other's index and reads the shared one only when the
// copy says full or empty, so the queue costs far less than the blocks it carries.
struct Ring {
	alignas(64) std::atomic<int> head{0};
	int                          tailSeen = 0; // the producer's
	alignas(64) std::atomic<int> tail{0};
	int                          headSeen = 0; // the consumer's
	alignas(64) void            *items[RING];

	bool Put(void *p)
	{
		int h = head.load(std::memory_order_relaxed);
		if(h - tailSeen == RING) {
			tailSeen = tail.load(std::memory_order_acquire);
			if(h - tailSeen == RING)
				return false;
		}
		items[h & (RING - 1)] = p;
		head.store(h + 1, std::memory_order_release);
		return true;
	}

	void *Get()
	{
		int t = tail.load(std::memory_order_relaxed);
		if(t == headSeen) {
			headSeen = head.load(std::memory_order_acquire);
			if(t == headSeen)
				return nullptr;
		}
		void *p = items[t & (RING - 1)];
		tail.store(t + 1, std::memory_order_release);
		return p;
	}
};

template <class A>
struct RingRun {
	Ring             rings[THREADS];
	int              steps;
	std::atomic<int> ready{0};
	std::atomic<int> go{0};

	struct Arg {
		RingRun *run;
		int      id;
	};

	static DWORD WINAPI Main(void *p)
	{
		Arg *a = (Arg *)p;
		RingRun& r = *a->run;
		Ring& out = r.rings[a->id];
		Ring& in = r.rings[(a->id + THREADS - 1) % THREADS];
		r.ready++;
		while(!r.go)
			;
		for(int i = 0; i < r.steps; i++) {
			void *b = A::Alloc(sizes[(i * 13 + a->id * 977) & (SIZES - 1)]);
			*(char *)b = (char)i;
			while(!out.Put(b))
				if(void *q = in.Get()) // never wait on a full ring while holding work
					A::Free(q);
			if(void *q = in.Get())
				A::Free(q);
		}
		r.ready--;
		while(r.ready) // drain until every thread has stopped producing
			if(void *q = in.Get())
				A::Free(q);
		while(void *q = in.Get())
			A::Free(q);
		if constexpr(std::is_same_v<A, QelHeap>)
			MemThreadShutdown();
		return 0;
	}

	double Run(int n)
	{
		steps = n;
		Arg args[THREADS];
		HANDLE h[THREADS];
		for(int i = 0; i < THREADS; i++) {
			args[i] = {this, i};
			h[i] = CreateThread(NULL, 0, Main, &args[i], 0, NULL);
		}
		while(ready < THREADS)
			Sleep(0);
		double t0 = Now();
		go = 1;
		WaitForMultipleObjects(THREADS, h, TRUE, INFINITE);
		double t = Now() - t0;
		for(HANDLE x : h)
			CloseHandle(x);
		return t;
	}
};

template <class A>
double Threads(int steps)
{
	RingRun<A> *r = new RingRun<A>; // 64 KB of rings: not on the stack
	double t = r->Run(steps);
	delete r;
	return t;
}

// Times of several runs of one side; the best is the figure, the worst shows the spread.
struct Times {
	double best = 1e30, worst = 0;

	void Add(double t) { best = std::min(best, t); worst = std::max(worst, t); }
};

// Warms each side up once, then runs the three in turns, so that a change of load on the
// machine falls on all of them.
template <class Q, class C, class M>
void Rounds(int rounds, bool only, Q q, C c, M m, Times& tq, Times& tc, Times& tm)
{
	q();
	if(!only) {
		c();
		m();
	}
	for(int i = 0; i < rounds; i++) {
		tq.Add(q());
		if(!only) {
			tc.Add(c());
			tm.Add(m());
		}
	}
	if(only)
		tc = tm = tq;
}

void Report(const char *name, int rounds, int blocks, const Times& q, const Times& c, const Times& m)
{
	double n = 1e9 / blocks;
	printf("%s: %.2fx msvcrt, %.2fx mimalloc (ns per block, best..worst of %d runs: ours %.1f..%.1f,"
	       " msvcrt %.1f..%.1f, mimalloc %.1f..%.1f)\n", name, c.best / q.best, m.best / q.best, rounds,
	       q.best * n, q.worst * n, c.best * n, c.worst * n, m.best * n, m.worst * n);
}

} // namespace

int main(int argc, char **argv)
{
	MakeSizes();
	bool only = argc > 1 && strcmp(argv[1], "qel") == 0; // our figures alone, for profiling
	const int rounds = 7;
	static const int steps = 4000000;
	Times q, c, m;
	Rounds(rounds, only, [] { return OneThread<QelHeap>(steps); }, [] { return OneThread<Msvcrt>(steps); },
	       [] { return OneThread<Mimalloc>(steps); }, q, c, m);
	Report("heap small 1 thread", rounds, steps, q, c, m);

	static const int threadSteps = 250000; // msvcrt takes microseconds per block here
	q = c = m = Times();
	Rounds(rounds, only, [] { return Threads<QelHeap>(threadSteps); }, [] { return Threads<Msvcrt>(threadSteps); },
	       [] { return Threads<Mimalloc>(threadSteps); }, q, c, m);
	Report("heap small 4 threads, remote releases", rounds, THREADS * threadSteps, q, c, m);
	return 0;
}
