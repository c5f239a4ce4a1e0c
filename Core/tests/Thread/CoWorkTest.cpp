// Tests of CoWork: job order, record exhaustion, loopers, exception transport, cancelling,
// pipeline stages, worker indices, FinLock and the pool size.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "ThreadTestTypes.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Qel;

namespace {

// Only turns a hang into a failure; nothing waits for it to pass.
const int HANG_GUARD_MS = 120000;

// A manual-reset event that jobs block on.
struct Gate {
	HANDLE h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
	~Gate() { CloseHandle(h); }
	void Open()   { SetEvent(h); }
	bool IsOpen() { return WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }
	void Wait()   { WaitForSingleObject(h, HANG_GUARD_MS); }
};

// Counts arrivals: jobs Arrive, the test waits for a number of them.
struct Arrivals {
	Semaphore s;
	void Arrive() { s.Release(); }
	bool Await(int n) {
		for(int i = 0; i < n; i++)
			if(!s.Wait(HANG_GUARD_MS))
				return false;
		return true;
	}
};

// Keeps every worker of the pool inside a job of its own group until destroyed, so that
// the test thread alone runs what it queues next. It also proves that n workers are alive.
struct BusyWorkers {
	CoWork           hold;
	Gate             gate;
	Arrivals         arrived;
	std::vector<int> indices;
	Mutex            indexLock;
	bool             allBusy;

	BusyWorkers() {
		int n = CoWork::GetPoolSize();
		for(int i = 0; i < n; i++)
			hold.Do([this] {
				{
					Mutex::Lock guard(indexLock);
					indices.push_back(CoWork::GetWorkerIndex());
				}
				arrived.Arrive();
				gate.Wait();
			});
		allBusy = arrived.Await(n);
	}
	~BusyWorkers() {
		gate.Open();
		hold.Finish();
	}
};

bool OnThisThread(DWORD id) { return GetCurrentThreadId() == id; }

struct Boom {
	int code;
};

// One exception kind: how a job throws it and whether a caught one is the same.
struct ExceptionCase {
	const char *name;
	void (*raise)();
	bool (*same)(std::exception_ptr e);
};

template <class E, class Check>
bool Matches(std::exception_ptr e, Check check) {
	try {
		std::rethrow_exception(e);
	}
	catch(const E& x) {
		return check(x);
	}
	catch(...) {
	}
	return false;
}

const ExceptionCase exceptionCases[] = {
	{"Exc", [] { throw Exc("disk on fire"); },
	 [](std::exception_ptr e) { return Matches<Exc>(e, [](const Exc& x) { return x == "disk on fire"; }); }},
	{"runtime_error", [] { throw std::runtime_error("no way"); },
	 [](std::exception_ptr e) {
		 return Matches<std::runtime_error>(e, [](const std::runtime_error& x) { return strcmp(x.what(), "no way") == 0; });
	 }},
	{"int", [] { throw 42; },
	 [](std::exception_ptr e) { return Matches<int>(e, [](int x) { return x == 42; }); }},
	{"own type", [] { throw Boom{7}; },
	 [](std::exception_ptr e) { return Matches<Boom>(e, [](const Boom& x) { return x.code == 7; }); }},
};

// What Finish threw, or null.
std::exception_ptr FinishCatching(CoWork& work) {
	try {
		work.Finish();
	}
	catch(...) {
		return std::current_exception();
	}
	return nullptr;
}

} // namespace

TEST(CoWork, PoolSizeFollowsTheAffinityMask)
{
	DWORD_PTR process, system;
	ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
	int cores = __builtin_popcount((unsigned)process);
	EXPECT_EQ(CpuCores(), cores);
	EXPECT_EQ(CoWork::GetPoolSize(), cores + 2);
}

TEST(CoWork, FinishRunsQueuedJobsInTheCallerNewestFirst)
{
	BusyWorkers busy;
	ASSERT_TRUE(busy.allBusy);
	DWORD self = GetCurrentThreadId();
	CoWork work;
	std::vector<int> order;
	bool allHere = true;
	for(int k = 0; k < 3; k++)
		work.Do([&, k] {
			order.push_back(k);
			allHere = allHere && OnThisThread(self);
		});
	EXPECT_FALSE(work.IsFinished());
	work.Finish();
	EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
	EXPECT_TRUE(allHere);
	EXPECT_TRUE(work.IsFinished());

	CoWork empty;
	empty.Finish(); // no jobs: returns at once
	EXPECT_TRUE(empty.IsFinished());
}

TEST(CoWork, WithEveryRecordInUseDoRunsInlineAndFinishStillAccounts)
{
	Arrivals scheduledRan;
	int scheduled = 0;
	std::vector<int> order;
	DWORD self = GetCurrentThreadId();
	bool allHere = true;
	auto record = [&](int k) {
		return [&, k] {
			order.push_back(k);
			allHere = allHere && OnThisThread(self);
		};
	};
	{
		BusyWorkers busy;
		ASSERT_TRUE(busy.allBusy);
		CoWork work;
		work.Do(record(0)); // takes a record: queued
		while(CoWork::TrySchedule([&] { scheduledRan.Arrive(); }))
			scheduled++;
		EXPECT_EQ(scheduled + 1, 2048); // running jobs hold no record
		work.Do(record(1));             // none free: runs now
		work.Do(record(2), true);       // a looper runs once
		work.Do([] { throw Boom{3}; });
		EXPECT_EQ(order, (std::vector<int>{1, 2}));
		std::exception_ptr e = FinishCatching(work);
		ASSERT_TRUE(e);
		EXPECT_TRUE(Matches<Boom>(e, [](const Boom& b) { return b.code == 3; }));
		// The inline exception canceled the group: the queued job was dropped.
		EXPECT_EQ(order, (std::vector<int>{1, 2}));
		EXPECT_TRUE(work.IsFinished());
		EXPECT_FALSE(FinishCatching(work));

		work.Do(record(3)); // still no record free
		work.Finish();
		EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
	}
	EXPECT_TRUE(allHere);
	EXPECT_TRUE(scheduledRan.Await(scheduled));

	// Every record came back, the dropped and the inline jobs' included.
	BusyWorkers busy;
	ASSERT_TRUE(busy.allBusy);
	scheduled = 0;
	while(CoWork::TrySchedule([&] { scheduledRan.Arrive(); }))
		scheduled++;
	EXPECT_EQ(scheduled, 2048);
	busy.gate.Open();
	EXPECT_TRUE(scheduledRan.Await(scheduled));
}

TEST(CoWork, LooperRunsOncePerWorker)
{
	int n = CoWork::GetPoolSize();
	CoWork work;
	std::atomic<int> arrived{0}, runs{0};
	Gate allIn;
	// Every run waits for all the others, so n runs must have started at once.
	work.Loop([&] {
		if(++arrived == n)
			allIn.Open();
		allIn.Wait();
		runs++;
	});
	EXPECT_TRUE(allIn.IsOpen());
	EXPECT_EQ(runs, n);
	EXPECT_TRUE(work.IsFinished());
}

TEST(CoWork, FirstLooperRunToEndDropsTheRunsNotStarted)
{
	BusyWorkers busy;
	ASSERT_TRUE(busy.allBusy);
	CoWork work;
	int runs = 0;
	bool plainRan = false;
	work.Do([&] { plainRan = true; });
	work.Loop([&] { runs++; });
	EXPECT_EQ(runs, 1);
	EXPECT_TRUE(plainRan); // only the looper's own runs are dropped
	EXPECT_TRUE(work.IsFinished());
}

TEST(CoWork, ALooperStillQueuedEndsWithTheGroup)
{
	BusyWorkers busy;
	ASSERT_TRUE(busy.allBusy);
	// Cancel: none of the runs starts, and the group takes a looper again afterwards.
	CoWork work;
	std::atomic<int> runs{0};
	work.Do([&] { runs++; }, true);
	EXPECT_FALSE(work.IsFinished());
	work.Cancel();
	EXPECT_EQ(runs, 0);
	EXPECT_TRUE(work.IsFinished());
	// Finish: the waiting thread runs the looper once; that run ends the rest.
	work.Do([&] { runs++; }, true);
	work.Finish();
	EXPECT_EQ(runs, 1);
	EXPECT_TRUE(work.IsFinished());
	busy.gate.Open(); // the workers are free again: every one takes a run
	busy.hold.Finish();
	runs = 0;
	work.Loop([&] { runs++; });
	EXPECT_GE(runs, 1);
	EXPECT_TRUE(work.IsFinished());
}

TEST(CoWork, RunningJobsSeeTheCancelOfASiblingsException)
{
	CoWork work;
	Arrivals started;
	std::atomic<bool> sawCancel{false};
	work.Do([&] {
		started.Arrive();
		for(int i = 0; i < HANG_GUARD_MS && !CoWork::IsCanceled(); i++)
			Sleep(1);
		sawCancel = CoWork::IsCanceled();
	});
	ASSERT_TRUE(started.Await(1));
	work.Do([] { throw Boom{3}; });
	std::exception_ptr e = FinishCatching(work);
	EXPECT_TRUE(e);
	EXPECT_TRUE(sawCancel);
	work.Do([&] { sawCancel = CoWork::IsCanceled(); });
	work.Finish();
	EXPECT_FALSE(sawCancel) << "the group is clean after Finish";
}

TEST(CoWork, NextHandsEveryIndexOutOnce)
{
	const int N = 200000;
	std::vector<int> hits(N);
	CoWork work;
	for(int pass = 1; pass <= 2; pass++) { // Loop starts the index at 0 again
		std::atomic<int> runs{0};
		work.Loop([&] {
			runs++;
			for(int i; (i = work.Next()) < N;)
				__atomic_fetch_add(&hits[i], 1, __ATOMIC_RELAXED);
		});
		EXPECT_GE(runs, 1);
		EXPECT_LE(runs, CoWork::GetPoolSize());
		int wrong = (int)std::count_if(hits.begin(), hits.end(), [&](int h) { return h != pass; });
		EXPECT_EQ(wrong, 0) << "pass " << pass;
	}
}

TEST(CoWork, FirstExceptionReachesTheWaiterOnce)
{
	for(const ExceptionCase& c : exceptionCases) {
		SCOPED_TRACE(c.name);
		CoWork work;
		// Thrown on a worker: the job has run before the test thread waits.
		Arrivals ran;
		work.Do([&] {
			ran.Arrive();
			c.raise();
		});
		ASSERT_TRUE(ran.Await(1));
		std::exception_ptr e = FinishCatching(work);
		EXPECT_TRUE(e && c.same(e));
		EXPECT_FALSE(FinishCatching(work));

		// Thrown by many jobs, wherever they run: one reaches the waiter.
		for(int i = 0; i < 50; i++)
			work.Do(c.raise);
		e = FinishCatching(work);
		EXPECT_TRUE(e && c.same(e));
		EXPECT_FALSE(FinishCatching(work));

		// Thrown by a looper's runs.
		e = nullptr;
		try {
			work.Loop(c.raise);
		}
		catch(...) {
			e = std::current_exception();
		}
		EXPECT_TRUE(e && c.same(e));
		EXPECT_FALSE(FinishCatching(work));
	}
	for(int i = 0; i < 50; i++) // nobody waits for these: their exceptions are dropped
		CoWork::Schedule([] { throw Boom{1}; });
	BusyWorkers busy; // every worker survived
	EXPECT_TRUE(busy.allBusy);
}

TEST(CoWork, ExceptionDropsTheGroupsQueuedJobs)
{
	BusyWorkers busy;
	ASSERT_TRUE(busy.allBusy);
	CoWork work;
	int ran = 0;
	for(int i = 0; i < 3; i++)
		work.Do([&] { ran++; });
	work.Do([] { throw Boom{2}; }); // newest: runs first
	EXPECT_TRUE(FinishCatching(work));
	EXPECT_EQ(ran, 0);
	work.Do([&] { ran++; }); // clean again
	work.Finish();
	EXPECT_EQ(ran, 1);
}

TEST(CoWork, DestructorWaitsAndRethrowsUnlessUnwinding)
{
	Arrivals ran;
	int caught = 0;
	try {
		CoWork work;
		work.Do([&] {
			ran.Arrive();
			throw Boom{5};
		});
		ASSERT_TRUE(ran.Await(1));
	}
	catch(const Boom& b) {
		caught = b.code;
	}
	EXPECT_EQ(caught, 5);

	try {
		CoWork work;
		work.Do([&] {
			ran.Arrive();
			throw Boom{6};
		});
		ASSERT_TRUE(ran.Await(1));
		throw std::runtime_error("first"); // the group's exception must not end the process
	}
	catch(const std::runtime_error& e) {
		EXPECT_STREQ(e.what(), "first");
	}
}

TEST(CoWork, FunctionIsReleasedBeforeFinishReturns)
{
	CoWork work;
	{
		Alive captured;
		for(int i = 0; i < 100; i++)
			work.Do([captured] {});
	}
	work.Finish();
	EXPECT_EQ(Alive::live, 0);
}

TEST(CoWork, CancelDropsQueuedJobs)
{
	BusyWorkers busy;
	ASSERT_TRUE(busy.allBusy);
	CoWork work;
	int ran = 0;
	for(int i = 0; i < 5; i++)
		work.Do([&] { ran++; });
	work.Cancel();
	EXPECT_EQ(ran, 0);
	EXPECT_TRUE(work.IsFinished());
	work.Do([&] { ran += CoWork::IsCanceled() ? 100 : 1; }); // reusable, no longer canceled
	work.Finish();
	EXPECT_EQ(ran, 1);
}

TEST(CoWork, RunningJobsSeeTheCancel)
{
	EXPECT_FALSE(CoWork::IsCanceled());
	CoWork work;
	Arrivals started;
	Gate cancelSeen;
	std::atomic<bool> stillSeenAfterNestedGroup{false};
	work.Do([&] {
		started.Arrive();
		while(!CoWork::IsCanceled())
			Sleep(0);
		CoWork inner; // a group finished inside the job does not hide the outer cancel
		inner.Do([] {});
		inner.Finish();
		stillSeenAfterNestedGroup = CoWork::IsCanceled();
		cancelSeen.Open();
	});
	ASSERT_TRUE(started.Await(1));
	work.Cancel();
	EXPECT_TRUE(cancelSeen.IsOpen());
	EXPECT_TRUE(stillSeenAfterNestedGroup);
	EXPECT_FALSE(CoWork::IsCanceled());
}

TEST(CoWork, ResetSwallowsTheExceptionAndCleansTheGroup)
{
	CoWork work;
	Arrivals ran;
	work.Do([&] {
		ran.Arrive();
		throw Boom{4};
	});
	ASSERT_TRUE(ran.Await(1));
	work.Reset();
	EXPECT_TRUE(work.IsFinished());
	EXPECT_FALSE(FinishCatching(work));
	bool canceled = true;
	work.Do([&] { canceled = CoWork::IsCanceled(); });
	work.Finish();
	EXPECT_FALSE(canceled);
}

TEST(CoWork, PipeKeepsTheOrderOfEachStage)
{
	const int N = 400, STAGES = 4;
	CoWork work;
	std::vector<int> seen[STAGES];
	std::atomic<int> inside[STAGES] = {};
	std::atomic<bool> overlap{false};
	std::atomic<int> sum{0};
	auto enter = [&](int s, int item) {
		if(++inside[s] > 1)
			overlap = true;
		seen[s].push_back(item);
		for(int k = 0; k < 50; k++) // some work, so that stages overlap in time
			sum += k;
		inside[s]--;
	};
	std::function<void(int, int)> stage = [&](int s, int item) {
		enter(s, item);
		if(s + 1 < STAGES)
			work.Pipe(s + 1, [&, s, item] { stage(s + 1, item); });
	};
	work.Pipe(3, [&] { enter(3, -1); }); // the last stage made before the others
	for(int i = 0; i < N; i++)
		work.Pipe(0, [&, i] { stage(0, i); });
	work.Finish();
	EXPECT_FALSE(overlap);
	for(int s = 0; s < STAGES; s++) {
		std::vector<int> expected;
		if(s == 3)
			expected.push_back(-1);
		for(int i = 0; i < N; i++)
			expected.push_back(i);
		EXPECT_EQ(seen[s], expected) << "stage " << s;
	}
}

TEST(CoWork, PipeStageWorksAgainAfterAThrowOrACancel)
{
	CoWork work;
	int ran = 0;
	work.Pipe(0, [] { throw Boom{8}; });
	work.Pipe(0, [&] { ran++; }); // behind the throw: dropped with the canceled group
	EXPECT_TRUE(FinishCatching(work));
	work.Pipe(0, [&] { ran += 10; });
	work.Finish();
	EXPECT_EQ(ran, 10);

	{
		BusyWorkers busy;
		ASSERT_TRUE(busy.allBusy);
		work.Pipe(1, [&] { ran += 100; }); // its runner stays queued
		work.Cancel();
	}
	int before = ran;
	work.Pipe(1, [&] { ran += 1000; });
	work.Finish();
	EXPECT_EQ(ran, before + 1000);
}

TEST(CoWork, WorkerIndexIsMinusOneOutsideTheWorkers)
{
	EXPECT_EQ(CoWork::GetWorkerIndex(), -1);
	int onThread = 0;
	Thread t;
	t.Run([&] { onThread = CoWork::GetWorkerIndex(); });
	t.Wait();
	EXPECT_EQ(onThread, -1);

	BusyWorkers busy;
	ASSERT_TRUE(busy.allBusy);
	std::vector<int> indices = busy.indices;
	std::sort(indices.begin(), indices.end());
	std::vector<int> expected(CoWork::GetPoolSize());
	for(int i = 0; i < (int)expected.size(); i++)
		expected[i] = i;
	EXPECT_EQ(indices, expected);
}

TEST(CoWork, FinLockHoldsThePoolLockForTheRestOfTheJob)
{
	CoWork::FinLock(); // outside a job: nothing (else no worker could take a job below)
	CoWork work;
	int total = 0; // guarded by the pool lock the jobs take
	for(int i = 0; i < 1000; i++)
		work.Do([&] {
			CoWork::FinLock();
			CoWork::FinLock(); // at most once per job
			total++;
		});
	work.Finish();
	EXPECT_EQ(total, 1000);

	work.Do([] {
		CoWork::FinLock();
		throw Boom{9};
	});
	EXPECT_TRUE(FinishCatching(work));
	BusyWorkers busy; // the pool lock is free again: every worker could take a job
	EXPECT_TRUE(busy.allBusy);
}

// Many threads at once keep the pool lock contended: groups nested in groups, some jobs
// ending under FinLock, some throwing. Every leaf runs exactly once and every exception
// reaches its own waiter.
TEST(CoWork, NestedGroupsFromManyThreadsRunEveryJobOnce)
{
	const int CALLERS = 8, ROUNDS = 40, OUTER = 12, INNER = 12;
	std::vector<std::atomic<int>> runs(CALLERS * OUTER * INNER);
	std::atomic<int> caught{0};
	std::vector<std::thread> callers;
	for(int c = 0; c < CALLERS; c++)
		callers.emplace_back([&, c] {
			for(int round = 0; round < ROUNDS; round++) {
				CoWork outer;
				for(int o = 0; o < OUTER; o++)
					outer.Do([&, c, o] {
						CoWork inner;
						for(int i = 0; i < INNER; i++)
							inner.Do([&, c, o, i] {
								runs[(c * OUTER + o) * INNER + i]++;
								if(i % 5 == 0)
									CoWork::FinLock();
							});
						inner.Finish();
					});
				CoWork side; // apart: its exception cancels only its own group
				side.Do([round] { if(round % 4 == 0) throw Boom{round}; });
				outer.Finish();
				try {
					side.Finish();
				}
				catch(const Boom& b) {
					if(b.code == round)
						caught++;
				}
			}
		});
	for(std::thread& t : callers)
		t.join();
	int wrong = 0;
	for(std::atomic<int>& r : runs)
		wrong += r != ROUNDS;
	EXPECT_EQ(wrong, 0);
	EXPECT_EQ(caught, CALLERS * ROUNDS / 4);
}

TEST(CoWork, ScheduleRunsEveryJobBeyondTheRecordCount)
{
	Arrivals ran;
	const int N = 5000;
	for(int i = 0; i < N; i++)
		CoWork::Schedule([&] { ran.Arrive(); });
	EXPECT_TRUE(ran.Await(N));
}

TEST(CoWork, SetPoolSizeReplacesTheWorkers)
{
	int original = CoWork::GetPoolSize();
	CoWork::SetPoolSize(3);
	EXPECT_EQ(CoWork::GetPoolSize(), 3);
	{
		BusyWorkers busy;
		ASSERT_TRUE(busy.allBusy);
		std::vector<int> indices = busy.indices;
		std::sort(indices.begin(), indices.end());
		EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
	}
	{
		CoWork work;
		std::atomic<int> arrived{0}, runs{0};
		Gate allIn;
		work.Loop([&] {
			if(++arrived == 3)
				allIn.Open();
			allIn.Wait();
			runs++;
		});
		EXPECT_EQ(runs, 3);
	}

	// Jobs queued before a stop still run.
	Arrivals ran;
	for(int i = 0; i < 100; i++)
		CoWork::Schedule([&] { ran.Arrive(); });
	CoWork::SetPoolSize(0);
	EXPECT_TRUE(ran.Await(100));
	EXPECT_EQ(CoWork::GetPoolSize(), CpuCores() + 2); // the size answered without workers
	{
		CoWork work; // no workers: Finish runs everything
		int done = 0;
		for(int i = 0; i < 10; i++)
			work.Do([&] { done++; });
		work.Loop([&] { done += 100; });
		EXPECT_EQ(done, 110);
	}

	CoWork::SetPoolSize(original);
	EXPECT_EQ(CoWork::GetPoolSize(), original);
	BusyWorkers busy;
	EXPECT_TRUE(busy.allBusy);
}

// The process ends through exit(); the code says how far the end got.
TEST(CoWorkDeathTest, ASecondLooperInAGroupIsAnAssertionFailure)
{
	// The first one queued (every worker busy), then running: either way the group's one
	// looper function would be shared, so the second is refused before anything hangs.
	EXPECT_DEATH({
		BusyWorkers busy;
		CoWork work;
		work.Do([] {}, true);
		work.Do([] {}, true);
		_exit(0);
	}, "Assertion failed");
	EXPECT_DEATH({
		CoWork work;
		Gate gate;
		Arrivals arrived;
		int n = CoWork::GetPoolSize();
		work.Do([&] { arrived.Arrive(); gate.Wait(); }, true);
		if(!arrived.Await(n))
			_exit(1);
		work.Do([] {}, true); // every run has started: none is queued, all are running
		_exit(0);
	}, "Assertion failed");
}

TEST(CoWorkDeathTest, ProcessExitStopsThePoolWithoutHanging)
{
	// A group made before the pool is destroyed after the pool's end, and still works: its
	// queued job (no workers left to take it) runs in its destructor.
	EXPECT_EXIT(
		{
			static CoWork late;
			CoWork::SetPoolSize(0);
			late.Do([] { _exit(7); });
			exit(0);
		},
		testing::ExitedWithCode(7), "");
	// exit() inside a job: the end of the pool cannot wait for the worker it runs on.
	EXPECT_EXIT(
		{
			CoWork::Schedule([] { exit(4); });
			::Sleep(INFINITE);
		},
		testing::ExitedWithCode(4), "");
	// Jobs queued at exit still run before the workers stop.
	EXPECT_EXIT(
		{
			static std::atomic<int> ran{0};
			atexit([] { _exit(ran == 500 ? 5 : 6); }); // runs after the pool's end
			for(int i = 0; i < 500; i++)
				CoWork::Schedule([] { ran++; });
			exit(0);
		},
		testing::ExitedWithCode(5), "");
}
