// The timed-call queue: which entries a pass runs and in what order, repeating entries, and
// cancelling by id and by range. Passes are given tick values far from the real tick count,
// so that no result depends on how fast the test runs.
#include <WindowCore/WindowCore.h>
#include <gtest/gtest.h>

#include <string>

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
