// Tests of the locks: recursion, lazy creation, semaphores, events, reader/writer order,
// condition variables (system and fallback queue), spinning, lazy updates, the GUI lock.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qel;

namespace {

// Whether another thread could enter the mutex right now (it is left again at once).
bool FreeForOthers(Mutex& m)
{
	bool entered = false;
	std::thread([&] {
		entered = m.TryEnter();
		if(entered)
			m.Leave();
	}).join();
	return entered;
}

// Gives other threads time to reach their blocking call. Only used before checking that
// something did NOT happen, so a slow machine cannot make a test fail.
void LetOthersRun() { Sleep(100); }

// Waits (bounded) until the flag is set; the bound only turns a hang into a failure.
bool Eventually(const std::atomic<bool>& flag)
{
	for(int i = 0; i < 1000 && !flag; i++)
		Sleep(10);
	return flag;
}

constinit LazyMutex staticLazy; // zero state, no constructor runs

} // namespace

TEST(Mutex, IsRecursiveAndExcludesOtherThreads)
{
	Mutex m;
	m.Enter();
	EXPECT_TRUE(m.TryEnter());
	EXPECT_FALSE(FreeForOthers(m));
	m.Leave();
	EXPECT_FALSE(FreeForOthers(m)); // entered twice, left once
	m.Leave();
	EXPECT_TRUE(FreeForOthers(m));
	{
		Mutex::Lock guard(m);
		EXPECT_FALSE(FreeForOthers(m));
	}
	EXPECT_TRUE(FreeForOthers(m));
}

TEST(LazyMutex, AllZeroIsValidAndRacingFirstUsesMakeOneMutex)
{
	alignas(LazyMutex) byte raw[sizeof(LazyMutex)];
	memset(raw, 0, sizeof(raw));
	LazyMutex& lazy = *(LazyMutex *)raw;
	std::vector<std::thread> threads;
	std::atomic<int> go{0};
	Mutex *seen[8];
	for(int i = 0; i < 8; i++)
		threads.emplace_back([&, i] {
			while(!go)
				;
			seen[i] = &lazy.Get();
		});
	go = 1;
	for(auto& t : threads)
		t.join();
	for(int i = 1; i < 8; i++)
		EXPECT_EQ(seen[0], seen[i]);
	EXPECT_TRUE((byte *)seen[0] >= raw && (byte *)seen[0] < raw + sizeof(raw)); // embedded
	lazy.Enter();
	EXPECT_FALSE(FreeForOthers(lazy.Get()));
	lazy.Leave();

	Mutex::Lock guard(staticLazy);
	EXPECT_FALSE(FreeForOthers(staticLazy.Get()));
}

TEST(Semaphore, CountsUnitsAndNegativeTimeOutWaitsWithoutLimit)
{
	Semaphore s;
	EXPECT_FALSE(s.Wait(0)); // 0 only tests
	s.ReleaseMany(3);
	s.Release();
	for(int i = 0; i < 4; i++)
		EXPECT_TRUE(s.Wait(0));
	EXPECT_FALSE(s.Wait(10));

	std::thread late([&] { Sleep(200); s.Release(); });
	EXPECT_TRUE(s.Wait(-5)); // not "no wait": it must still be there when the unit comes
	late.join();
}

TEST(WaitEvent, AnswersFalseWhenTakenAndResets)
{
	WaitEvent e;
	EXPECT_TRUE(e.Wait(0)); // not set: ended without the event
	e.Set();
	EXPECT_FALSE(e.Wait(0));
	EXPECT_TRUE(e.Wait(0)); // auto-reset
	e.Set();
	EXPECT_FALSE(e.Wait());
	std::thread setter([&] { Sleep(50); e.Set(); });
	EXPECT_FALSE(e.Wait(-1));
	setter.join();
}

TEST(ReadWriteMutex, WaitingWriterHoldsNewReadersBack)
{
	ReadWriteMutex rw;
	for(int i = 0; i < 3; i++)
		rw.EnterRead();

	std::atomic<bool> writerIn{false}, writerOut{false}, lateReaderIn{false}, secondLateIn{false};
	std::thread writer([&] {
		rw.EnterWrite();
		writerIn = true;
		LetOthersRun();
		EXPECT_FALSE(lateReaderIn);
		EXPECT_FALSE(secondLateIn);
		writerOut = true;
		rw.LeaveWrite();
	});
	LetOthersRun();
	EXPECT_FALSE(writerIn);

	auto lateReader = [&](std::atomic<bool>& in) {
		rw.EnterRead();
		EXPECT_TRUE(writerOut);
		in = true;
		rw.LeaveRead();
	};
	std::thread late1(lateReader, std::ref(lateReaderIn));
	std::thread late2(lateReader, std::ref(secondLateIn));
	LetOthersRun();
	EXPECT_FALSE(lateReaderIn);

	rw.LeaveRead();
	rw.LeaveRead();
	LetOthersRun();
	EXPECT_FALSE(writerIn); // one reader still inside

	rw.LeaveRead();
	EXPECT_TRUE(Eventually(writerIn));
	writer.join();
	late1.join();
	late2.join();
	EXPECT_TRUE(lateReaderIn);
	EXPECT_TRUE(secondLateIn);

	// Free again: a writer and then readers get in at once.
	rw.EnterWrite();
	rw.LeaveWrite();
	rw.EnterRead();
	rw.EnterRead();
	rw.LeaveRead();
	rw.LeaveRead();
}

TEST(ReadWriteMutex, WritersExcludeEachOtherAndReaders)
{
	ReadWriteMutex rw;
	int shared[2] = {0, 0};
	std::atomic<bool> torn{false};
	std::vector<std::thread> threads;
	for(int t = 0; t < 6; t++)
		threads.emplace_back([&, t] {
			for(int i = 0; i < 2000; i++)
				if(t < 2) {
					ReadWriteMutex::WriteLock guard(rw);
					shared[0]++;
					shared[1]++;
				}
				else {
					ReadWriteMutex::ReadLock guard(rw);
					if(shared[0] != shared[1])
						torn = true;
				}
		});
	for(auto& t : threads)
		t.join();
	EXPECT_FALSE(torn);
	EXPECT_EQ(shared[0], 4000);
	EXPECT_EQ(shared[1], 4000);
}

class ConditionVariableTest : public testing::TestWithParam<bool> {
protected:
	void SetUp() override    { ForceConditionVariableFallback__(GetParam()); }
	void TearDown() override { ForceConditionVariableFallback__(false); }
};

TEST_P(ConditionVariableTest, TimesOutHoldingTheMutex)
{
	ConditionVariable cv;
	Mutex m;
	Mutex::Lock guard(m);
	EXPECT_FALSE(cv.Wait(m, 0));
	EXPECT_FALSE(cv.Wait(m, 30));
	EXPECT_FALSE(FreeForOthers(m));
}

TEST_P(ConditionVariableTest, SignalWakesOneWaiterBroadcastAll)
{
	ConditionVariable cv;
	Mutex m;
	int waiting = 0, woken = 0;
	std::vector<std::thread> threads;
	for(int i = 0; i < 4; i++)
		threads.emplace_back([&] {
			Mutex::Lock guard(m);
			waiting++;
			if(cv.Wait(m, -1))
				woken++;
		});
	for(;;) {
		Mutex::Lock guard(m);
		if(waiting == 4)
			break;
	}
	LetOthersRun(); // all four asleep in the wait, not on their way into it
	cv.Signal();
	for(bool one = false; !one; Sleep(1)) {
		Mutex::Lock guard(m);
		one = woken > 0;
	}
	LetOthersRun();
	{
		Mutex::Lock guard(m);
		EXPECT_EQ(woken, 1);
	}
	cv.Broadcast();
	for(auto& t : threads)
		t.join();
	EXPECT_EQ(woken, 4);
}

TEST_P(ConditionVariableTest, TimedOutWaiterDoesNotSwallowTheNextSignal)
{
	ConditionVariable cv;
	Mutex m;
	m.Enter();
	EXPECT_FALSE(cv.Wait(m, 10));
	m.Leave();

	std::atomic<bool> inWait{false}, woken{false};
	std::thread waiter([&] {
		Mutex::Lock guard(m);
		inWait = true;
		woken = cv.Wait(m, 10000);
	});
	while(!inWait)
		Sleep(1);
	{
		Mutex::Lock guard(m); // the waiter is inside Wait once it has let the mutex go
		cv.Signal();
	}
	waiter.join();
	EXPECT_TRUE(woken);
}

INSTANTIATE_TEST_SUITE_P(SystemAndFallback, ConditionVariableTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
	                         return info.param ? "FallbackQueue" : "System";
                         });

TEST(SpinWait, ReturnsOnceTheWordIsZero)
{
	volatile int zero = 0;
	SpinWait(zero);
	volatile int busy = 1;
	std::thread clearer([&] { Sleep(50); busy = 0; });
	SpinWait(busy);
	EXPECT_EQ(busy, 0);
	clearer.join();
}

TEST(LazyUpdate, OneUpdateUntilInvalidatedAgain)
{
	LazyUpdate u;
	ASSERT_TRUE(u.BeginUpdate()); // a new one needs an update
	u.EndUpdate();
	EXPECT_FALSE(u.BeginUpdate());
	u.Invalidate();
	u.Invalidate();
	ASSERT_TRUE(u.BeginUpdate());
	std::atomic<bool> other{true};
	std::thread second([&] { other = u.BeginUpdate(); if(other) u.EndUpdate(); });
	LetOthersRun(); // the second thread now waits for the lock
	u.EndUpdate();
	second.join();
	EXPECT_FALSE(other); // it tests again under the lock and finds the update done
}

TEST(GuiLock, MutexHeldExactlyWhileTheLevelIsAboveZero)
{
	EXPECT_EQ(GetGuiLockLevel(), 0);
	EXPECT_TRUE(FreeForOthers(GetGuiMutex()));
	EnterGuiLock();
	EnterGuiLock();
	EXPECT_EQ(GetGuiLockLevel(), 2);
	int otherLevel = -1;
	std::thread([&] { otherLevel = GetGuiLockLevel(); }).join();
	EXPECT_EQ(otherLevel, 0);
	LeaveGuiLock();
	EXPECT_EQ(GetGuiLockLevel(), 1);
	EXPECT_FALSE(FreeForOthers(GetGuiMutex()));
	LeaveGuiLock();
	EXPECT_EQ(GetGuiLockLevel(), 0);
	EXPECT_TRUE(FreeForOthers(GetGuiMutex()));
}
