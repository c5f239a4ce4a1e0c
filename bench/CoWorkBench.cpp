// CoWork against the Windows thread pool and std::async: a fan-out of many small jobs, a
// group of 1 ms jobs, and nested groups started by one and by six threads at once, as speed
// ratios (the nested ones with the processor time each side took, on a quiet machine and
// beside another process that keeps every core busy).
#include <Core/Core.h>

#include "Timing.h"

#include <windows.h>

#include <future>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <thread>
#include <vector>

using namespace Qel;

namespace {

volatile unsigned sink;

// A chain of dependent multiply-adds the compiler can neither fold nor drop.
__attribute__((noipa)) unsigned Arithmetic(unsigned seed, int steps) {
	unsigned x = seed;
	for(int i = 0; i < steps; i++)
		x = x * 1103515245u + 12345u + (x >> 7);
	return x;
}

// Steps of Arithmetic taking about the given time on this machine.
int CalibrateSteps(double seconds) {
	int steps = 1000;
	for(;;) {
		double t = QelBench::Measure([&] { sink = Arithmetic(1, steps); }, 5);
		if(t > 0.002 || steps > (1 << 28))
			return (int)(steps * seconds / t);
		steps *= 4;
	}
}

struct Batch {
	int                   steps;
	std::vector<unsigned> results;
};

void CoWorkRun(Batch& b) {
	CoWork work;
	for(int i = 0; i < (int)b.results.size(); i++)
		work.Do([&b, i] { b.results[i] = Arithmetic(i, b.steps); });
	work.Finish();
}

// The peers get the cheapest form they allow: one context per job, made before timing.
struct PoolJob {
	Batch         *batch;
	int            index;
	volatile LONG *left;
	HANDLE         done;
};

void CALLBACK PoolCallback(PTP_CALLBACK_INSTANCE, void *context) {
	PoolJob& j = *(PoolJob *)context;
	j.batch->results[j.index] = Arithmetic(j.index, j.batch->steps);
	if(InterlockedDecrement(j.left) == 0)
		SetEvent(j.done);
}

void ThreadPoolRun(Batch& b, std::vector<PoolJob>& jobs, HANDLE done) {
	volatile LONG left = (LONG)b.results.size();
	for(int i = 0; i < (int)jobs.size(); i++) {
		jobs[i] = {&b, i, &left, done};
		if(!TrySubmitThreadpoolCallback(PoolCallback, &jobs[i], nullptr))
			PoolCallback(nullptr, &jobs[i]);
	}
	WaitForSingleObject(done, INFINITE);
}

void AsyncRun(Batch& b) {
	std::vector<std::future<void>> futures;
	futures.reserve(b.results.size());
	for(int i = 0; i < (int)b.results.size(); i++)
		futures.push_back(std::async(std::launch::async, [&b, i] { b.results[i] = Arithmetic(i, b.steps); }));
	for(auto& f : futures)
		f.get();
}

// std::async starts a thread per job: fewer runs of it, or the program takes minutes.
void Compare(const char *name, int count, double jobSeconds, int runs, int asyncRuns) {
	Batch b;
	b.steps = CalibrateSteps(jobSeconds);
	b.results.resize(count);
	std::vector<PoolJob> jobs(count);
	HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
	double serial = QelBench::Measure([&] { for(int i = 0; i < count; i++) b.results[i] = Arithmetic(i, b.steps); }, 1);
	double ours = QelBench::Measure([&] { CoWorkRun(b); }, runs);
	double pool = QelBench::Measure([&] { ThreadPoolRun(b, jobs, done); }, runs);
	double async = QelBench::Measure([&] { AsyncRun(b); }, asyncRuns);
	CloseHandle(done);
	printf("cowork %s: %.2fx Windows thread pool, %.2fx std::async "
	       "(%.2f ms; pool %.2f ms, async %.2f ms, serial %.2f ms, %d workers)\n",
	       name, pool / ours, async / ours, ours * 1e3, pool * 1e3, async * 1e3, serial * 1e3,
	       CoWork::GetPoolSize());
}

// Processor time of the whole process (every thread, user and kernel), in seconds.
double ProcessCpu() {
	FILETIME c, e, k, u;
	GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u);
	auto s = [](FILETIME f) { return (((unsigned long long)f.dwHighDateTime << 32) | f.dwLowDateTime) * 1e-7; };
	return s(k) + s(u);
}

// Several threads at once start groups whose jobs start groups of their own: each caller
// runs rounds of `outer` jobs, each job a nested group of `inner` leaf jobs.
struct Nested {
	int callers, rounds, outer, inner, steps;
	std::vector<std::vector<unsigned>> results; // per caller, one per leaf of a round

	int Leaves() const { return outer * inner; }
	long Jobs() const { return (long)callers * rounds * (outer + Leaves()); }
};

void CoWorkNestedCaller(Nested& n, int c) {
	std::vector<unsigned>& r = n.results[c];
	for(int round = 0; round < n.rounds; round++) {
		CoWork outer;
		for(int o = 0; o < n.outer; o++)
			outer.Do([&n, &r, o] {
				CoWork inner;
				for(int i = 0; i < n.inner; i++) {
					int k = o * n.inner + i;
					inner.Do([&n, &r, k] { r[k] = Arithmetic(k, n.steps); });
				}
				inner.Finish();
			});
		outer.Finish();
	}
}

// The thread pool's cheapest form of the same work: an outer callback submits its leaves,
// which count down the round; the caller waits for the round's event. No callback blocks.
struct PoolRound {
	Nested        *n;
	int            caller;
	volatile LONG  left;
	HANDLE         done;
};

struct PoolItem {
	PoolRound *round;
	int        index; // outer job, or leaf
};

void CALLBACK PoolLeaf(PTP_CALLBACK_INSTANCE, void *context) {
	PoolItem& it = *(PoolItem *)context;
	PoolRound& r = *it.round;
	r.n->results[r.caller][it.index] = Arithmetic(it.index, r.n->steps);
	if(InterlockedDecrement(&r.left) == 0)
		SetEvent(r.done);
}

void CALLBACK PoolOuter(PTP_CALLBACK_INSTANCE, void *context);

struct PoolCaller {
	PoolRound             round;
	std::vector<PoolItem> outers, leaves;
};

void CALLBACK PoolOuter(PTP_CALLBACK_INSTANCE, void *context) {
	PoolItem& it = *(PoolItem *)context;
	PoolCaller& pc = *(PoolCaller *)it.round; // round is the first member
	Nested& n = *pc.round.n;
	for(int i = 0; i < n.inner; i++) {
		PoolItem& leaf = pc.leaves[it.index * n.inner + i];
		if(!TrySubmitThreadpoolCallback(PoolLeaf, &leaf, nullptr))
			PoolLeaf(nullptr, &leaf);
	}
	if(InterlockedDecrement(&pc.round.left) == 0)
		SetEvent(pc.round.done);
}

void PoolNestedCaller(Nested& n, int c) {
	PoolCaller pc;
	pc.round.n = &n;
	pc.round.caller = c;
	pc.round.done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
	pc.outers.resize(n.outer);
	pc.leaves.resize(n.Leaves());
	for(int i = 0; i < n.outer; i++)
		pc.outers[i] = {&pc.round, i};
	for(int i = 0; i < n.Leaves(); i++)
		pc.leaves[i] = {&pc.round, i};
	for(int round = 0; round < n.rounds; round++) {
		pc.round.left = n.outer + n.Leaves();
		for(PoolItem& it : pc.outers)
			if(!TrySubmitThreadpoolCallback(PoolOuter, &it, nullptr))
				PoolOuter(nullptr, &it);
		WaitForSingleObject(pc.round.done, INFINITE);
	}
	CloseHandle(pc.round.done);
}

// Wall and processor time of the callers running body(caller) at once.
template <class B>
void RunCallers(int callers, B body, double& wall, double& cpu) {
	std::vector<std::thread> threads;
	double c0 = ProcessCpu(), t0 = QelBench::Now();
	for(int c = 0; c < callers; c++)
		threads.emplace_back([&body, c] { body(c); });
	for(std::thread& t : threads)
		t.join();
	wall = QelBench::Now() - t0;
	cpu = ProcessCpu() - c0;
}

int Cores() {
	SYSTEM_INFO si;
	GetSystemInfo(&si);
	return (int)si.dwNumberOfProcessors;
}

void CompareNested(int callers, int rounds, int steps, const char *setting) {
	Nested n{callers, rounds, 20, 20, steps, {}};
	n.results.assign(callers, std::vector<unsigned>(n.Leaves()));
	double wall = 1e9, cpu = 0, poolWall = 1e9, poolCpu = 0;
	for(int run = 0; run < 3; run++) { // in turns, the best of each
		double w, c;
		RunCallers(callers, [&](int k) { CoWorkNestedCaller(n, k); }, w, c);
		if(w < wall)
			wall = w, cpu = c;
		RunCallers(callers, [&](int k) { PoolNestedCaller(n, k); }, w, c);
		if(w < poolWall)
			poolWall = w, poolCpu = c;
	}
	printf("cowork nested groups from %d threads (%ld jobs of 1 us), %s: %.2fx Windows thread pool, "
	       "processor time %.2fx the pool's (%.0f ms, CPU %.1fx wall; pool %.0f ms, CPU %.1fx wall; "
	       "%d cores, %d workers)\n",
	       callers, n.Jobs(), setting, poolWall / wall, cpu / poolCpu, wall * 1e3, cpu / wall,
	       poolWall * 1e3, poolCpu / poolWall, Cores(), CoWork::GetPoolSize());
}

// The busy machine: this program again, as another process with one spinning thread per
// core. It ends with its parent, however the parent ends.
PROCESS_INFORMATION StartBusyProcess() {
	char exe[MAX_PATH];
	GetModuleFileNameA(nullptr, exe, MAX_PATH);
	char line[MAX_PATH + 64];
	snprintf(line, sizeof(line), "\"%s\" busy %lu", exe, GetCurrentProcessId());
	STARTUPINFOA si = {};
	si.cb = sizeof(si);
	PROCESS_INFORMATION pi = {};
	if(!CreateProcessA(exe, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
		Panic("the busy process did not start");
	Sleep(200); // its threads are running before anything is timed
	return pi;
}

int Busy(DWORD parent) {
	HANDLE p = OpenProcess(SYNCHRONIZE, FALSE, parent);
	for(int i = Cores(); i > 0; i--)
		std::thread([i] { for(;;) sink = Arithmetic(i, 1 << 20); }).detach();
	if(p)
		WaitForSingleObject(p, INFINITE);
	ExitProcess(0);
}

} // namespace

int main(int argc, char **argv) {
	if(argc == 3 && !strcmp(argv[1], "busy"))
		return Busy(strtoul(argv[2], nullptr, 10));
	CoWork::GetPoolSize(); // the pool's workers exist before anything is timed
	Compare("10000 jobs of 0.3 us", 10000, 0.3e-6, 7, 2);
	Compare("100 jobs of 1 ms", 100, 1e-3, 5, 5);
	int steps = CalibrateSteps(1e-6); // once: on the busy machine a step takes longer
	CompareNested(1, 476, steps, "alone"); // 200,000 jobs
	CompareNested(6, 190, steps, "alone"); // 478,800 jobs
	PROCESS_INFORMATION busy = StartBusyProcess();
	char setting[64];
	snprintf(setting, sizeof(setting), "beside %d busy threads", Cores());
	CompareNested(1, 476, steps, setting);
	CompareNested(6, 190, steps, setting);
	TerminateProcess(busy.hProcess, 0);
	CloseHandle(busy.hThread);
	CloseHandle(busy.hProcess);
	return 0;
}
