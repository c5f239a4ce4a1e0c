// A program without gtest for the final leak check: threads allocate and release blocks of
// every kind, partly in each other's heaps; then every heap is handed over and the check
// runs at the very end of the process. "leak small|large|huge" keeps one block back, which the
// check must report.
#include <Core/Core.h>

#include <windows.h>
#include <string.h>

using namespace Qel;

namespace {

enum { THREADS = 4, SLOTS = 2000 };

void *shared[THREADS][SLOTS]; // each thread leaves blocks here for the next one to release

dword Next(dword& state)
{
	state ^= state << 13;
	state ^= state >> 17;
	state ^= state << 5;
	return state;
}

DWORD WINAPI Work(void *arg)
{
	int id = (int)(intptr_t)arg;
	dword rnd = 2463534242u + id;
	void *mine[500] = {};
	for(int i = 0; i < 20000; i++) {
		dword r = Next(rnd) % 1000;
		size_t size = r < 850 ? Next(rnd) % 993 : r < 998 ? 993 + Next(rnd) % 64300 : 65265 + Next(rnd) % 200000;
		void *&slot = mine[Next(rnd) % 500];
		MemRelease(slot);
		slot = MemAllocate(size);
		memset(slot, id, size < 16 ? size : 16);
	}
	for(int i = 0; i < SLOTS; i++)
		shared[id][i] = MemAllocate(Next(rnd) % 2000);
	for(void *p : mine)
		MemRelease(p);
	MemThreadShutdown(); // ends while the next thread still holds its shared blocks
	return 0;
}

DWORD WINAPI ReleaseShared(void *arg)
{
	int id = (int)(intptr_t)arg;
	for(void *p : shared[id])
		MemRelease(p);
	MemThreadShutdown();
	return 0;
}

void RunAll(DWORD (WINAPI *fn)(void *))
{
	HANDLE h[THREADS];
	for(int i = 0; i < THREADS; i++)
		h[i] = CreateThread(NULL, 0, fn, (void *)(intptr_t)i, 0, NULL);
	WaitForMultipleObjects(THREADS, h, TRUE, INFINITE);
	for(HANDLE x : h)
		CloseHandle(x);
}

// The check runs after the static objects of the libraries have released their blocks: this
// object is made before all of them, so it is destroyed after them.
struct FinalCheck {
	~FinalCheck()
	{
		MemThreadShutdown();
		MemFinalLeakCheck();
	}
} finalCheck __attribute__((init_priority(101)));

} // namespace

int main(int argc, char **argv)
{
	void *kept = nullptr;
	if(argc > 2 && strcmp(argv[1], "leak") == 0)
		kept = MemAllocate(strcmp(argv[2], "huge") == 0 ? 100000 : strcmp(argv[2], "large") == 0 ? 5000 : 40);
	RunAll(Work);
	RunAll(ReleaseShared);
	MemCheck();
	return kept ? 0 : 0;
}
