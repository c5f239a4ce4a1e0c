// The timed-call queue: which entries a pass runs and in what order, repeating entries, and
// cancelling by id and by range. Passes are given tick values far from the real tick count,
// so that no result depends on how fast the test runs. Then the timer window's timer: it
// ticks only while a call, the caret or another thread waits for it, and calls still run on
// time.
#include "CtrlFixtures.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

using namespace Qel;

namespace {

// A tick value no entry scheduled with a delay below 100,000 ms is short of, and that no
// earlier pass used (passes at a value plus 1 included, in any order of the tests).
int FarTick()
{
	static int step;
	return (int)GetTickCount() + 200000 + (step += 2);
}

struct Log {
	std::string text;
	Function<void()> Add(const char *s) {
		return [this, s] { text += s; };
	}
};

} // namespace

TEST(TimedCall, MostOverdueFirstAndEarlierScheduledOnTies) {
	Log log;
	int key;
	SetTimedCall(1000, log.Add("A"), &key);
	SetTimedCall(0, log.Add("B"), &key);
	SetTimedCall(0, log.Add("C"), &key);
	SetTimedCall(-3000, log.Add("R"), &key);
	RunDueTimedCalls(FarTick());
	EXPECT_EQ(log.text, "BCAR");
	KillTimedCalls(&key);
}

TEST(TimedCall, NothingBeforeItIsDue) {
	Log log;
	int key;
	int t = (int)GetTickCount();
	SetTimedCall(100000, log.Add("L"), &key);
	RunDueTimedCalls(t + 50000);
	EXPECT_EQ(log.text, "");
	EXPECT_TRUE(HasTimedCall(&key));
	RunDueTimedCalls(t + 100000 + 0x40000000); // far past the due time, as a signed difference
	EXPECT_EQ(log.text, "L");
	EXPECT_FALSE(HasTimedCall(&key));
}

TEST(TimedCall, APassOfTheSameTickRunsNothing) {
	Log log;
	int key;
	int now = FarTick();
	RunDueTimedCalls(now);
	SetTimedCall(0, log.Add("X"), &key);
	RunDueTimedCalls(now);
	EXPECT_EQ(log.text, "");
	RunDueTimedCalls(now + 1);
	EXPECT_EQ(log.text, "X");
	EXPECT_EQ(LastTimerTick(), now + 1);
}

TEST(TimedCall, RepeatingRunsOncePerPassMeasuredFromTheEndOfThePass) {
	Log log;
	int key;
	SetTimedCall(-100000, log.Add("R"), &key);
	RunDueTimedCalls(FarTick() + 100000);
	EXPECT_EQ(log.text, "R");
	// Re-queued 100,000 ms after the real tick count, not after the pass's far tick.
	int t = (int)GetTickCount();
	RunDueTimedCalls(t + 50000);
	EXPECT_EQ(log.text, "R");
	RunDueTimedCalls(t + 150000 + 1000);
	EXPECT_EQ(log.text, "RR");
	EXPECT_TRUE(HasTimedCall(&key));
	KillTimedCalls(&key);
	RunDueTimedCalls(FarTick() + 300000);
	EXPECT_EQ(log.text, "RR");
}

TEST(TimedCall, CallbacksScheduleAndCancelDuringThePass) {
	Log log;
	int key, other;
	// A delay-0 entry added by a callback runs in the same pass; a repeating entry that
	// cancels itself is not re-queued.
	SetTimedCall(0, [&] {
		log.text += "1";
		SetTimedCall(0, log.Add("2"), &key);
	}, &key);
	SetTimedCall(-100000, [&] {
		log.text += "S";
		KillTimedCalls(&other);
	}, &other);
	RunDueTimedCalls(FarTick());
	EXPECT_EQ(log.text, "12S"); // "2" is due at once, the repeating entry 100 s after scheduling
	EXPECT_FALSE(HasTimedCall(&key));
	EXPECT_FALSE(HasTimedCall(&other));
}

TEST(TimedCall, SameIdTwiceRunsBothUnlessReplaced) {
	Log log;
	struct Owner {
		int a, b;
	} owner;
	SetTimedCallOf(&owner, 0, log.Add("1"), offsetof(Owner, b));
	SetTimedCallOf(&owner, 0, log.Add("2"), offsetof(Owner, b));
	RunDueTimedCalls(FarTick());
	EXPECT_EQ(log.text, "12");
	log.text.clear();
	KillSetTimedCallOf(&owner, 0, log.Add("1"), offsetof(Owner, b));
	KillSetTimedCallOf(&owner, 0, log.Add("2"), offsetof(Owner, b));
	KillPostCallOf(&owner, log.Add("3"), offsetof(Owner, a));
	PostCallOf(&owner, log.Add("4"), offsetof(Owner, a));
	EXPECT_TRUE(HasTimedCallOf(&owner, offsetof(Owner, a)));
	RunDueTimedCalls(FarTick());
	EXPECT_EQ(log.text, "234");
}

TEST(TimedCall, RangeCancelsOnlyTheIdsInsideTheObject) {
	Log log;
	struct {
		char before;
		char object[16];
		char after;
	} m;
	char *object = m.object;
	SetTimedCall(0, log.Add("a"), object);
	SetTimedCall(0, log.Add("b"), object + 15);
	SetTimedCall(0, log.Add("c"), &m.after);
	SetTimedCall(0, log.Add("d"), &m.before);
	SetTimedCallOf(object, 0, log.Add("e"), 7);
	KillTimedCallRange(object, object + sizeof(m.object));
	EXPECT_FALSE(HasTimedCall(object));
	EXPECT_FALSE(HasTimedCall(object + 7));
	RunDueTimedCalls(FarTick());
	EXPECT_EQ(log.text, "cd");
}

namespace {

// The window system started, with nothing left in the queue by other tests; the queue is
// emptied again afterwards.
class TimerWindowTimer : public testing::Test {
protected:
	void SetUp() override {
		QelTest::EnsureWindowSystem();
		KillTimedCallRange(nullptr, (const void *)UINTPTR_MAX);
		ProcessEvents();
	}
	void TearDown() override {
		KillTimedCallRange(nullptr, (const void *)UINTPTR_MAX);
		SetTimerWindowInterval(10);
	}

	// Runs an event loop as an application does (wait, then process) until done answers true
	// or ms pass; the number of ticks of the timer seen meanwhile.
	int Pump(int ms, const std::function<bool()>& done = [] { return false; }) {
		int ticks = 0, last = LastTimerTick();
		for(dword start = GetTickCount(); !done() && GetTickCount() - start < (dword)ms;) {
			WaitForEvents(std::min<int>(1000, ms - (GetTickCount() - start)));
			ProcessEvents();
			if(LastTimerTick() != last) {
				last = LastTimerTick();
				ticks++;
			}
		}
		return ticks;
	}
};

} // namespace

TEST_F(TimerWindowTimer, NothingWaitingMeansNoTicks) {
	Pump(50); // a tick that was due already
	EXPECT_FALSE(IsTimerWindowTimerRunning());
	EXPECT_EQ(Pump(300), 0);
}

TEST_F(TimerWindowTimer, CallsRunOnTimeInOrderAndTheTimerSleepsUntilTheNext) {
	std::vector<std::pair<int, int>> runs; // delay, ms after scheduling
	dword start = GetTickCount();
	int later;
	for(int delay : {150, 50, 100})
		SetTimedCall(delay, [&, delay] { runs.push_back({delay, int(GetTickCount() - start)}); });
	SetTimedCall(60000, [] {}, &later);
	Pump(3000, [&] { return runs.size() == 3; });
	ASSERT_EQ(runs.size(), 3u);
	for(int i = 0; i < 3; i++) {
		EXPECT_EQ(runs[i].first, 50 * (i + 1));
		EXPECT_GE(runs[i].second, runs[i].first);
		EXPECT_LT(runs[i].second, runs[i].first + 500) << "late";
	}
	// Only the call a minute away waits: the timer is armed for it and does not tick.
	EXPECT_TRUE(IsTimerWindowTimerRunning());
	EXPECT_EQ(Pump(300), 0);
	KillTimedCalls(&later);
}

TEST_F(TimerWindowTimer, ARepeatingCallKeepsItsPeriodAndTheTimerStopsWithIt) {
	int key;
	std::vector<dword> runs;
	SetTimedCall(-40, [&] { runs.push_back(GetTickCount()); }, &key);
	Pump(5000, [&] { return runs.size() >= 6; });
	KillTimedCalls(&key);
	ASSERT_GE(runs.size(), 6u);
	for(size_t i = 1; i < runs.size(); i++) {
		EXPECT_GE(runs[i] - runs[i - 1], 39u) << i;
		EXPECT_LT(runs[i] - runs[i - 1], 500u) << i;
	}
	Pump(100);
	EXPECT_FALSE(IsTimerWindowTimerRunning());
}

// The timer's period is the granularity of the calls; a period of 0 stops the timer, and what
// is due waits until a period restarts it.
TEST_F(TimerWindowTimer, APeriodOfZeroStopsTheTimerAndAnotherPeriodRestartsIt) {
	int key;
	std::vector<dword> runs;
	SetTimerWindowInterval(0);
	SetTimedCall(-20, [&] { runs.push_back(GetTickCount()); }, &key);
	EXPECT_FALSE(IsTimerWindowTimerRunning());
	Pump(300);
	EXPECT_EQ(runs.size(), 0u) << "ran while the timer was stopped";
	SetTimerWindowInterval(100);
	EXPECT_TRUE(IsTimerWindowTimerRunning());
	Pump(5000, [&] { return runs.size() >= 4; });
	KillTimedCalls(&key);
	ASSERT_GE(runs.size(), 4u);
	for(size_t i = 1; i < runs.size(); i++)
		EXPECT_GE(runs[i] - runs[i - 1], 80u) << i; // about 100, not 20
}

// Another thread's call wakes the GUI thread out of a long wait: the timer is armed for it.
TEST_F(TimerWindowTimer, ACallFromAnotherThreadWakesTheWait) {
	std::atomic<bool> ran{false};
	Thread t;
	t.Run([&] {
		::Sleep(100);
		SetTimedCall(0, [&] { ran = true; });
	});
	dword start = GetTickCount();
	while(!ran && GetTickCount() - start < 5000) {
		WaitForEvents(5000);
		ProcessEvents();
	}
	t.Wait();
	EXPECT_TRUE(ran);
	EXPECT_LT(GetTickCount() - start, 2500u);
}

// Calls queued every few milliseconds, each due before the armed timer fires, from another
// thread or from the GUI thread itself: the timer still fires at its time and runs them while
// the stream goes on, rather than being set back by each new call.
TEST_F(TimerWindowTimer, AStreamOfCallsDoesNotPostponeTheTimer) {
	for(bool fromWorker : {true, false}) {
		SCOPED_TRACE(fromWorker ? "from a worker" : "from the GUI thread");
		int key;
		std::atomic<bool> ran{false}, stop{false};
		std::atomic<int> queued{0};
		Function<void()> cb = [&] { ran = true; };
		Thread t;
		if(fromWorker)
			t.Run([&] {
				for(; !stop; queued++) {
					SetTimedCall(0, cb, &key);
					::Sleep(2);
				}
			});
		for(dword start = GetTickCount(); !ran && GetTickCount() - start < 3000;) {
			WaitForEvents(2);
			ProcessEvents();
			if(!fromWorker) {
				SetTimedCall(0, cb, &key);
				queued++;
			}
		}
		stop = true;
		t.Wait();
		KillTimedCalls(&key);
		EXPECT_TRUE(ran) << queued << " calls queued in 3 s, none ran";
		Pump(1000, [] { return !IsTimerWindowTimerRunning(); });
	}
}

// Another thread's call finds the timer stopped and asks the GUI thread to re-arm it; code on
// the GUI thread that takes that message out of the queue without dispatching it (a loop of
// its own with a filter) must not strand the call, nor the calls after it.
TEST_F(TimerWindowTimer, ACallWhoseReArmMessageIsDroppedStillRuns) {
	Pump(50);
	ASSERT_FALSE(IsTimerWindowTimerRunning());
	for(int round = 0; round < 2; round++) {
		SCOPED_TRACE(round);
		std::atomic<bool> ran{false};
		Thread t;
		t.Run([&] { SetTimedCall(0, [&] { ran = true; }); });
		t.Wait();
		if(round == 0) { // the next request is not lost
			MSG msg;
			int dropped = 0;
			while(PeekMessageA(&msg, GetTimerWindow(), WM_REARM_TIMER, WM_REARM_TIMER, PM_REMOVE))
				dropped++;
			EXPECT_EQ(dropped, 1);
		}
		Pump(3000, [&] { return ran.load(); });
		EXPECT_TRUE(ran);
		Pump(1000, [] { return !IsTimerWindowTimerRunning(); });
	}
}

// A window whose ctrl has the focus and a caret.
struct CaretWindow {
	QelTest::OpenWindow w{"w", Rect(40, 40, 240, 140)};
	QelTest::LogCtrl    edit{"edit"};

	CaretWindow() {
		w.AppendChild(edit);
		edit.PlaceRect(Rect(10, 10, 110, 30));
		edit.SetWantsFocus();
	}
	bool Focused() {
		if(!edit.TakeFocus())
			return false;
		edit.SetCaretRect(2, 2, 1, 16);
		ProcessEvents();
		return true;
	}
};

// A caret ticks the timer at its blink period, not more often.
TEST_F(TimerWindowTimer, ACaretWakesTheTimerOncePerBlink) {
	CaretWindow c;
	QelTest::LogCtrl& edit = c.edit;
	ASSERT_TRUE(c.Focused());
	ASSERT_EQ(GetCaretCtrl(), &edit);
	int period = (int)GetCaretBlinkTime();
	int flips = 0;
	bool phase = IsCaretPhaseOn();
	int ticks = Pump(4 * period + 50, [&] {
		if(IsCaretPhaseOn() != phase) {
			phase = !phase;
			flips++;
		}
		return false;
	});
	EXPECT_GE(flips, 3);
	EXPECT_LE(ticks, 6);
	edit.KillCaret();
	Pump(period + 50);
	EXPECT_EQ(Pump(period + 50), 0) << "no caret, no ticks";
}

// With blinking switched off (a blink time of INFINITE) the caret stays on and wakes nothing.
TEST_F(TimerWindowTimer, ACaretThatDoesNotBlinkStaysOn) {
	UINT blink = GetCaretBlinkTime();
	ASSERT_TRUE(SetCaretBlinkTime(INFINITE));
	ASSERT_EQ(GetCaretBlinkTime(), INFINITE);
	CaretWindow c;
	QelTest::LogCtrl& edit = c.edit;
	ASSERT_TRUE(c.Focused());
	bool alwaysOn = true;
	int ticks = Pump(600, [&] {
		alwaysOn = alwaysOn && IsCaretPhaseOn();
		return false;
	});
	SetCaretBlinkTime(blink);
	EXPECT_TRUE(alwaysOn);
	EXPECT_LE(ticks, 2);
	edit.KillCaret();
}
