// The GUI lock levels and calls into the GUI thread from framework threads; the test's main
// thread plays the GUI thread and runs the timed calls itself.
#include <WindowCore/WindowCore.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

#include <atomic>

using namespace Qel;

namespace {

// Runs timed-call passes on the main thread until done is set.
void PumpUntil(const std::atomic<bool>& done)
{
	int step = 0;
	while(!done.load()) {
		RunDueTimedCalls((int)GetTickCount() + 1000 + ++step);
		::Sleep(1);
	}
}

} // namespace

TEST(GuiLock, LevelsAreGivenUpAndTakenBackWhole) {
	EXPECT_EQ(LeaveGuiLockFully(), 0);
	EnterGuiLockLevels(0);
	EnterGuiLockLevels(-2);
	EXPECT_EQ(GuiLockLevel(), 0);
	EnterGuiLock();
	EnterGuiLock();
	EXPECT_FALSE(TryEnterGuiLock()); // a holder gets no further level from it
	EXPECT_EQ(GuiLockLevel(), 2);
	int saved = LeaveGuiLockFully();
	EXPECT_EQ(saved, 2);
	EXPECT_EQ(GuiLockLevel(), 0);
	std::atomic<bool> took{false};
	Thread t;
	t.Run([&] {
		took = TryEnterGuiLock();
		if(took)
			LeaveGuiLock();
	});
	t.Wait();
	EXPECT_TRUE(took); // nobody held it
	EnterGuiLockLevels(saved);
	EXPECT_EQ(GuiLockLevel(), 2);
	Thread u;
	u.Run([&] { took = TryEnterGuiLock(); });
	u.Wait();
	EXPECT_FALSE(took); // held by the main thread
	LeaveGuiLock();
	LeaveGuiLock();
	EXPECT_EQ(GuiLockLevel(), 0);
}

TEST(GuiLock, HoldsGuiLockOrMain) {
	EXPECT_TRUE(HoldsGuiLockOrMain());
	std::atomic<int> answers{0};
	Thread t;
	t.Run([&] {
		answers = HoldsGuiLockOrMain();
		EnterGuiLock();
		answers = answers * 2 + HoldsGuiLockOrMain();
		LeaveGuiLock();
	});
	t.Wait();
	EXPECT_EQ(answers, 1); // false, then true
}

TEST(CallOnGuiThread, OnTheMainThreadItRunsInline) {
	EnterGuiLock();
	dword ran = 0;
	CallOnGuiThread([&] { ran = GetCurrentThreadId(); });
	EXPECT_EQ(ran, GetCurrentThreadId());
	EXPECT_EQ(GuiLockLevel(), 1);
	LeaveGuiLock();
	CallOnGuiThread(Function<void()>()); // an empty function is not called
}

TEST(CallOnGuiThread, AWorkerGivesUpItsLevelsWhileItWaits) {
	std::atomic<bool> done{false};
	dword mainId = GetCurrentThreadId();
	dword ranOn = 0;
	int mainLevelInCall = -1;
	int workerLevelAfter = -1;
	Thread t;
	t.Run([&] {
		EnterGuiLock();
		EnterGuiLock();
		EnterGuiLock();
		CallOnGuiThread([&] {
			ranOn = GetCurrentThreadId();
			EnterGuiLock(); // free: the worker holds no level while it waits
			mainLevelInCall = GuiLockLevel();
			LeaveGuiLock();
		});
		workerLevelAfter = GuiLockLevel();
		for(int i = 0; i < 3; i++)
			LeaveGuiLock();
		done = true;
	});
	PumpUntil(done);
	t.Wait();
	EXPECT_EQ(ranOn, mainId);
	EXPECT_EQ(mainLevelInCall, 1);
	EXPECT_EQ(workerLevelAfter, 3);
}

TEST(CallOnGuiThread, TwoWorkersEachReleasedByTheirOwnCall) {
	std::atomic<int> finished{0};
	std::atomic<int> running{0};
	std::atomic<int> overlaps{0};
	int ran[2] = {0, 0};
	std::atomic<bool> done{false};
	Thread t[2];
	for(int i = 0; i < 2; i++)
		t[i].Run([&, i] {
			CallOnGuiThread([&, i] {
				if(running++)
					overlaps++;
				ran[i]++;
				running--;
			});
			if(++finished == 2)
				done = true;
		});
	PumpUntil(done);
	t[0].Wait();
	t[1].Wait();
	EXPECT_EQ(ran[0], 1);
	EXPECT_EQ(ran[1], 1);
	EXPECT_EQ(overlaps, 0);
}

TEST(ShutdownThreadsWithEvents, WaitsForCountedThreadsWhileMessagesFlow) {
	std::atomic<bool> stop{false};
	Thread t;
	t.Run([&] {
		while(!IsShutdownThreads())
			::Sleep(1);
		stop = true;
	});
	ShutdownThreadsWithEvents();
	EXPECT_TRUE(stop);
	EXPECT_FALSE(IsShutdownThreads());
	t.Wait();
}

// The call runs inside the GUI thread's timer message, which no exception may leave: what it
// throws reaches the worker that asked for it, and the GUI thread goes on.
TEST(CallOnGuiThread, AnExceptionGoesBackToTheCaller) {
	std::atomic<bool> done{false};
	String caught;
	int levelAfter = -1;
	Thread t;
	t.Run([&] {
		EnterGuiLock();
		try {
			CallOnGuiThread([] { throw Exc("from the GUI thread"); });
		}
		catch(Exc& e) {
			caught = e;
		}
		levelAfter = GuiLockLevel();
		LeaveGuiLock();
		done = true;
	});
	PumpUntil(done);
	t.Wait();
	EXPECT_EQ(caught, "from the GUI thread");
	EXPECT_EQ(levelAfter, 1);
}

// The timer that runs the calls belongs to the GUI thread even when a framework thread that
// has ended used the clipboard first: TimerChild starts that way and hands a call over.
TEST(CallOnGuiThread, RunsAfterAnEarlierThreadUsedTheClipboard) {
	std::string output;
	EXPECT_EQ(QelTest::RunProgram(QelTest::TestProgramFolder() + "\\TimerChild.exe", output), 0) << output;
}
