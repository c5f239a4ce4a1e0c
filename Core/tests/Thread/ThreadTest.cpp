// Tests of Thread: start and end, the running count, shutdown, priorities, exit hooks,
// failed starts and raw threads.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "ThreadTestTypes.h"

#include <windows.h>

#include <atomic>
#include <stdio.h>
#include <stdlib.h>
#include <thread>
#include <vector>

using namespace Qel;

namespace {

// A manual-reset event that threads of a test block on.
struct Gate {
	// The event starts closed and no code here resets it, so one Open lets through both the
	// threads already waiting and those that arrive later.
	HANDLE h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
	~Gate() { CloseHandle(h); }
	void Open()                  { SetEvent(h); }
	// The bound keeps a test whose gate is never opened from hanging: after ms milliseconds the
	// wait gives up with false, and a thread body that ignores the answer simply goes on.
	bool WaitOpen(int ms = 10000) { return WaitForSingleObject(h, ms) == WAIT_OBJECT_0; }
};

// Waits, within a bound, for a counted detached thread to end.
bool WaitForCount(int count) {
	// A detached thread leaves no handle to wait on, so its end is seen by polling: up to 1000
	// sleeps of 10 ms, about ten seconds at least before giving up.
	for(int i = 0; i < 1000 && GetRunningThreadCount() != count; i++)
		::Sleep(10);
	return GetRunningThreadCount() == count;
}

// What one call of the thread creator was asked for. CreatorScope empties the list, so indexes and
// size refer to the current test.
struct Creation {
	size_t stack;
	dword  flags;
};
std::vector<Creation> creations;
bool                  failCreation;

// Stands in for the system call that creates threads. The request is noted before the failure
// switch is looked at, so failed attempts are counted too. The list has no lock: while this
// creator is in place, start threads from one thread only.
void *RecordingCreator(void *security, size_t stack, RawThreadRoutine start, void *arg,
                       dword flags, dword *id) {
	creations.push_back({stack, flags});
	if(failCreation) {
		// CreateThread reports failure by a null handle plus the last error, so the pretended
		// failure does the same.
		SetLastError(ERROR_NOT_ENOUGH_MEMORY);
		return nullptr;
	}
	DWORD tid = 0;
	HANDLE h = CreateThread((LPSECURITY_ATTRIBUTES)security, stack, start, arg, flags, &tid);
	*id = tid;
	return h;
}

// Puts the recording creator in place for one test.
struct CreatorScope {
	ThreadCreator__ previous;
	// The list and the switch are set before the creator goes in, so its first call already sees
	// the state of this test.
	explicit CreatorScope(bool fail) {
		creations.clear();
		failCreation = fail;
		previous = SetThreadCreator__(RecordingCreator);
	}
	// Runs also when an ASSERT leaves the test early, so later tests do not start their threads
	// through the recorder.
	~CreatorScope() { SetThreadCreator__(previous); }
};

// Measures the stack of the calling thread, so it has to run on the thread in question. The
// address of a local leads to the allocation base of the whole stack. From there the walk adds up
// the regions, whatever their state, as long as they share that base.
size_t StackReservation() {
	int local = 0;
	MEMORY_BASIC_INFORMATION m;
	VirtualQuery(&local, &m, sizeof m);
	char *base = (char *)m.AllocationBase;
	size_t total = 0;
	for(char *p = base; VirtualQuery(p, &m, sizeof m) && m.AllocationBase == base; p += m.RegionSize)
		total += m.RegionSize;
	return total;
}

// Atomic because the hook runs on the ending thread while the test thread resets and reads the
// number.
std::atomic<int> hookCalls;
void CountingHook() { hookCalls++; }

// Shared by address with a raw thread, so a test must wait for done before this goes out of scope.
struct RawShared {
	Gate go, done;
	int  value = 0;
};

unsigned long __stdcall RawRoutine(void *arg) {
	RawShared *s = (RawShared *)arg;
	s->go.WaitOpen();
	// Written before done opens, so a test that has waited for done reads 42 without a race.
	s->value = 42;
	s->done.Open();
	return 0;
}

} // namespace

// Wait answers 0 once for a thread that ran and ended, and -1 whenever the object holds no thread:
// never started, already waited for, or detached.
TEST(Thread, WaitCodes) {
	Thread never;
	EXPECT_EQ(never.Wait(), -1);

	Thread t;
	ASSERT_TRUE(t.Run([] {}));
	EXPECT_TRUE(t.IsOpen());
	EXPECT_NE(t.GetId(), 0u);
	EXPECT_EQ(t.Wait(), 0);
	EXPECT_FALSE(t.IsOpen());
	EXPECT_EQ(t.Wait(), -1); // the handle is gone

	Gate gate;
	ASSERT_TRUE(t.Run([&] { gate.WaitOpen(); }));
	// The thread is still blocked on the gate here, so the -1 that follows comes from the
	// handed-over handle and not from a finished thread.
	t.Detach();
	EXPECT_EQ(t.Wait(), -1);
	gate.Open();
	// The detached thread uses gate by reference, so the test must not return before the count
	// shows that thread gone.
	EXPECT_TRUE(WaitForCount(0));
}

TEST(Thread, EveryEndingLowersTheCountRunsTheHookAndDropsTheFunction) {
	struct Case {
		const char *name;
		void (*end)();
		bool        returns;
	};
	const Case cases[] = {
		{"return", [] {}, true},
		{"Thread::Exit", [] { Thread::Exit(); }, false},
		{"ExitExc", [] { throw ExitExc(); }, false},
	};
	for(const Case& k : cases) {
		int before = GetRunningThreadCount();
		hookCalls = 0;
		std::atomic<bool> after{false};
		Gate gate;
		Thread t;
		// The closure captures a copy of this object. Once the thread has dropped its function,
		// live must be back at 1.
		Alive alive;
		ASSERT_TRUE(t.Run([&, alive, end = k.end] {
			// Set inside the thread, since a hook belongs to the thread that sets it.
			SetThreadExitHook(CountingHook);
			gate.WaitOpen();
			end();
			// Reached only if end() returns. Thread::Exit and ExitExc leave the function before
			// this line, so after stays false for them.
			after = true;
		})) << k.name;
		// The closed gate keeps the thread alive, so the raised count cannot be missed.
		EXPECT_EQ(GetRunningThreadCount(), before + 1) << k.name;
		gate.Open();
		EXPECT_EQ(t.Wait(), 0) << k.name;
		EXPECT_EQ(GetRunningThreadCount(), before) << k.name;
		EXPECT_EQ(hookCalls, 1) << k.name;
		EXPECT_EQ(Alive::live, 1) << k.name; // only the test's own copy is left
		EXPECT_EQ(after, k.returns) << k.name;
	}
}

TEST(Thread, ExitHookIsPerThreadAndAnswersThePrevious) {
	hookCalls = 0;
	// Takes off whatever hook the test thread had. The last line puts it back and, in the same
	// call, checks that the other thread set nothing here.
	void (*mine)() = SetThreadExitHook(nullptr);
	void (*first)() = nullptr, (*second)() = nullptr;
	Thread t;
	t.Run([&] {
		// Adds 100 rather than 1 so the sum tells which hooks ran: 1 for the last one alone, 101
		// for both.
		static void (*other)() = [] { hookCalls += 100; };
		first = SetThreadExitHook(other);
		second = SetThreadExitHook(CountingHook);
	});
	t.Wait();
	EXPECT_EQ(first, nullptr);
	EXPECT_NE(second, nullptr);
	EXPECT_EQ(hookCalls, 1); // only the hook set last runs
	EXPECT_EQ(SetThreadExitHook(mine), nullptr); // the other thread's hooks are not ours
}

TEST(Thread, OnlyCountedThreadsRaiseTheRunningCount) {
	int before = GetRunningThreadCount();
	Gate gate;
	Thread counted, free;
	ASSERT_TRUE(counted.Run([&] { gate.WaitOpen(); }));
	// The second argument true starts a thread that the running count, and so ShutdownThreads,
	// leaves out.
	ASSERT_TRUE(free.Run([&] { gate.WaitOpen(); }, true));
	EXPECT_EQ(GetRunningThreadCount(), before + 1);
	ASSERT_TRUE(Thread::StartDetached([&] { gate.WaitOpen(); }));
	EXPECT_EQ(GetRunningThreadCount(), before + 2);
	gate.Open();
	counted.Wait();
	free.Wait();
	EXPECT_TRUE(WaitForCount(before));
}

TEST(Thread, ShutdownWaitsForCountedThreadsOnly) {
	EXPECT_FALSE(IsShutdownThreads());
	BeginThreadShutdown();
	// Shutdown requests nest: after two begins, one end still leaves the state on.
	BeginThreadShutdown();
	EndThreadShutdown();
	EXPECT_TRUE(IsShutdownThreads());
	EndThreadShutdown();
	EXPECT_FALSE(IsShutdownThreads());

	std::atomic<bool> sawShutdown{false}, freeDone{false};
	Gate release;
	Thread poller, free;
	// This thread ends only when it sees the shutdown state, so ShutdownThreads has to raise that
	// state before it starts to wait.
	ASSERT_TRUE(poller.Run([&] {
		while(!IsShutdownThreads())
			Sleep(1);
		sawShutdown = true;
	}));
	// If ShutdownThreads waited for this one, it would return only after the gate's
	// time-out, with freeDone set.
	ASSERT_TRUE(free.Run([&] {
		release.WaitOpen(10000);
		freeDone = true;
	}, true));
	ShutdownThreads();
	EXPECT_TRUE(sawShutdown);
	EXPECT_FALSE(freeDone);
	EXPECT_EQ(GetRunningThreadCount(), 0);
	EXPECT_FALSE(IsShutdownThreads());
	release.Open();
	poller.Wait();
	free.Wait();
}

TEST(Thread, PriorityPercentagesMapToSystemLevels) {
	struct Case {
		int percent;
		int level;
	};
	// Each level is tried at both ends of its band. The upper bounds belong to the band: 25 is
	// still lowest, 26 already below normal.
	const Case cases[] = {
		{0, THREAD_PRIORITY_LOWEST},          {25, THREAD_PRIORITY_LOWEST},
		{26, THREAD_PRIORITY_BELOW_NORMAL},   {75, THREAD_PRIORITY_BELOW_NORMAL},
		{76, THREAD_PRIORITY_NORMAL},         {125, THREAD_PRIORITY_NORMAL},
		{126, THREAD_PRIORITY_ABOVE_NORMAL},  {175, THREAD_PRIORITY_ABOVE_NORMAL},
		{176, THREAD_PRIORITY_HIGHEST},       {1000, THREAD_PRIORITY_HIGHEST},
	};
	Gate gate;
	Thread t;
	ASSERT_TRUE(t.Run([&] { gate.WaitOpen(); }));
	for(const Case& k : cases) {
		EXPECT_TRUE(t.SetPriority(k.percent)) << k.percent;
		EXPECT_EQ(GetThreadPriority(t.GetHandle()), k.level) << k.percent;
	}
	gate.Open();
	t.Wait();
	EXPECT_FALSE(t.SetPriority(100)); // no thread
}

TEST(Thread, NiceAndHighStarts) {
	Gate gate;
	Thread nice, high;
	ASSERT_TRUE(nice.RunNice([&] { gate.WaitOpen(); }));
	ASSERT_TRUE(high.RunHigh([&] { gate.WaitOpen(); }));
	EXPECT_EQ(GetThreadPriority(nice.GetHandle()), THREAD_PRIORITY_LOWEST);
	EXPECT_EQ(GetThreadPriority(high.GetHandle()), THREAD_PRIORITY_ABOVE_NORMAL);

	// Detached threads read their own priority once the start call has returned.
	std::atomic<int> niceLevel{99}, highLevel{99};
	Gate niceGo, highGo;
	ASSERT_TRUE(Thread::StartDetachedNice([&] {
		niceGo.WaitOpen();
		niceLevel = GetThreadPriority(GetCurrentThread());
	}));
	ASSERT_TRUE(Thread::StartDetachedHigh([&] {
		highGo.WaitOpen();
		highLevel = GetThreadPriority(GetCurrentThread());
	}));
	niceGo.Open();
	highGo.Open();
	gate.Open();
	nice.Wait();
	high.Wait();
	EXPECT_TRUE(WaitForCount(0));
	EXPECT_EQ(niceLevel, THREAD_PRIORITY_LOWEST);
	EXPECT_EQ(highLevel, THREAD_PRIORITY_ABOVE_NORMAL);
}

TEST(Thread, FailedStartDoesNotHoldTheCountUp) {
	struct Case {
		const char *name;
		bool (*start)(Thread& t, Function<void()> fn);
	};
	// The wrappers give members and static functions one signature, so a single loop can drive
	// every way of starting.
	const Case cases[] = {
		{"Run", [](Thread& t, Function<void()> fn) { return t.Run(fn); }},
		{"Run no-shutdown", [](Thread& t, Function<void()> fn) { return t.Run(fn, true); }},
		{"RunNice", [](Thread& t, Function<void()> fn) { return t.RunNice(fn); }},
		{"RunHigh", [](Thread& t, Function<void()> fn) { return t.RunHigh(fn); }},
		{"StartDetached", [](Thread&, Function<void()> fn) { return Thread::StartDetached(fn); }},
		{"StartDetachedNice", [](Thread&, Function<void()> fn) { return Thread::StartDetachedNice(fn); }},
		{"StartDetachedHigh", [](Thread&, Function<void()> fn) { return Thread::StartDetachedHigh(fn); }},
	};
	int before = GetRunningThreadCount();
	CreatorScope scope(true);
	for(const Case& k : cases) {
		Thread t;
		bool ran = false;
		{
			Alive alive;
			// The inner block ends the test's own Alive, so any copy still counted afterwards
			// would be one kept by the failed start.
			EXPECT_FALSE(k.start(t, [&ran, alive] { ran = true; })) << k.name;
		}
		EXPECT_EQ(GetRunningThreadCount(), before) << k.name;
		EXPECT_EQ(Alive::live, 0) << k.name; // the start record was released
		EXPECT_FALSE(t.IsOpen()) << k.name;
		EXPECT_EQ(t.Wait(), -1) << k.name;
		EXPECT_FALSE(ran) << k.name;
	}
	// One creation per case: a failed start is not tried again.
	EXPECT_EQ(creations.size(), std::size(cases));
	if(GetRunningThreadCount() == 0)
		ShutdownThreads(); // would never return with a count left raised
}

TEST(Thread, StackReservations) {
	{
		CreatorScope scope(false);
		Thread t;
		ASSERT_TRUE(t.Run([] {}));
		t.Wait();
		RawShared raw;
		// Opened beforehand, so the raw thread runs straight through.
		raw.go.Open();
		ASSERT_TRUE(StartDetachedThread(RawRoutine, &raw));
		EXPECT_TRUE(raw.done.WaitOpen());
		ASSERT_EQ(creations.size(), 2u);
		// 1048576 is 1 MB for a Thread, and 524288 below is half of that for a raw thread. Without
		// the reservation flag, CreateThread would take the size as memory to commit at once.
		EXPECT_EQ(creations[0].stack, 1048576u);
		EXPECT_EQ(creations[0].flags, (dword)STACK_SIZE_PARAM_IS_A_RESERVATION);
		EXPECT_EQ(creations[1].stack, 524288u);
		EXPECT_EQ(creations[1].flags, (dword)STACK_SIZE_PARAM_IS_A_RESERVATION);
	}
	// What the system made of it (the program's default is 2 MB).
	size_t reserved = 0;
	Thread t;
	t.Run([&] { reserved = StackReservation(); });
	t.Wait();
	EXPECT_EQ(reserved, 1048576u);
}

TEST(Thread, RawThreadIsNotCounted) {
	RawShared shared;
	int before = GetRunningThreadCount();
	ASSERT_TRUE(StartDetachedThread(RawRoutine, &shared));
	// The raw thread is held at go, so it is surely still running while the count stays the same.
	EXPECT_EQ(GetRunningThreadCount(), before);
	shared.go.Open();
	ASSERT_TRUE(shared.done.WaitOpen());
	EXPECT_EQ(shared.value, 42);
}

// Until the first Thread starts, IsMainThread answers true on any thread, even a std::thread. The
// first start fixes its caller as the main one. inThread and otherAfter begin as true, the failing
// value, so a thread that never wrote them would show.
TEST(ThreadDeathTest, MainThreadIsTheFirstStarter) {
	// In a fresh process, where no thread has been started yet.
	EXPECT_EXIT({
		bool ok = IsSingleThreaded() && IsMainThread();
		bool otherBefore = false;
		std::thread([&] { otherBefore = IsMainThread(); }).join();
		bool inThread = true;
		Thread t;
		t.Run([&] { inThread = IsMainThread(); });
		t.Wait();
		bool otherAfter = true;
		std::thread([&] { otherAfter = IsMainThread(); }).join();
		ok = ok && otherBefore && !inThread && !otherAfter && IsMainThread() && !IsSingleThreaded();
		fprintf(stderr, "%s\n", ok ? "main thread ok" : "main thread wrong");
		exit(ok ? 0 : 1);
	}, testing::ExitedWithCode(0), "main thread ok");
}

// Wait keeps the child process in the statement until the worker has thrown. The panic text must
// appear on its error output.
TEST(ThreadDeathTest, ExcEscapingAThreadPanicsWithItsText) {
	EXPECT_DEATH({
		Thread t;
		t.Run([] { throw Exc("Worker gave up: disk on fire"); });
		t.Wait();
	}, "Worker gave up: disk on fire");
}

// An int is not an Exc, so this exception carries no text to report and must still bring the
// process down.
TEST(ThreadDeathTest, OtherExceptionsEndTheProcess) {
	EXPECT_DEATH({
		Thread t;
		t.Run([] { throw 42; });
		t.Wait();
	}, "");
}
