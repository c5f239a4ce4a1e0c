// CoWork against the Windows thread pool and std::async: a fan-out of many small jobs and
// a group of 1 ms jobs, each waited for as a whole, as speed ratios.
#include <Core/Core.h>

#include "Timing.h"

#include <windows.h>

#include <future>
#include <stdio.h>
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

} // namespace

int main() {
	CoWork::GetPoolSize(); // the pool's workers exist before anything is timed
	Compare("10000 jobs of 0.3 us", 10000, 0.3e-6, 7, 2);
	Compare("100 jobs of 1 ms", 100, 1e-3, 5, 5);
	return 0;
}
