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

struct Ring {
	alignas(64) std::atomic<int> head{0};
	alignas(64) std::atomic<int> tail{0};
	void *items[RING];

	bool Put(void *p)
	{
		int h = head.load(std::memory_order_relaxed);
		if(h - tail.load(std::memory_order_acquire) == RING)
			return false;
		items[h & (RING - 1)] = p;
		head.store(h + 1, std::memory_order_release);
		return true;
	}

	void *Get()
	{
		int t = tail.load(std::memory_order_relaxed);
		if(t == head.load(std::memory_order_acquire))
			return nullptr;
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

template <class F>
double Best(F f)
{
	double best = 1e30;
	for(int i = 0; i < 5; i++)
		best = std::min(best, f());
	return best;
}

void Report(const char *name, double qel, double crt, double mi)
{
	printf("%s: %.2fx msvcrt, %.2fx mimalloc (%.1f ns per block, msvcrt %.1f, mimalloc %.1f)\n", name,
	       crt / qel, mi / qel, qel * 1e9, crt * 1e9, mi * 1e9);
}

} // namespace

int main(int argc, char **argv)
{
	MakeSizes();
	bool only = argc > 1 && strcmp(argv[1], "qel") == 0; // our figures alone, for profiling
	const int steps = 4000000;
	double q = Best([] { return OneThread<QelHeap>(steps); });
	double c = only ? q : Best([] { return OneThread<Msvcrt>(steps); });
	double m = only ? q : Best([] { return OneThread<Mimalloc>(steps); });
	Report("heap small 1 thread", q / steps, c / steps, m / steps);

	const int threadSteps = 250000; // msvcrt takes microseconds per block here
	q = Best([] { return Threads<QelHeap>(threadSteps); });
	c = only ? q : Best([] { return Threads<Msvcrt>(threadSteps); });
	m = only ? q : Best([] { return Threads<Mimalloc>(threadSteps); });
	int blocks = THREADS * threadSteps;
	Report("heap small 4 threads, remote releases", q / blocks, c / blocks, m / blocks);
	return 0;
}
