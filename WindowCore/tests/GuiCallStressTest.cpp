// Calls handed to the GUI thread while the window system runs, many rounds of workers racing
// the GUI thread's ticks, the timer's stop and re-arm and the other threads' re-arm requests:
// every call runs once, on the GUI thread, and every worker gets its lock levels back. The
// GUI thread pumps as a program's own loop does (messages only, no waiting) or as the event
// loop does (the idle wait, then the messages); the calls run only through the timer window.
// Then the same beside a process that keeps every core of the machine busy.
#include "CtrlFixtures.h"
#include "Fixtures.h"
#include "Mutations.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdio.h>
#include <string>
#include <vector>

using namespace Qel;

namespace {

enum Pumping { OWN_LOOP, EVENT_LOOP };

struct Round {
	Pumping pumping;
	int     workers;
	int     calls;
	int     pauseMs; // the most a worker waits between its calls; above 10 the timer goes idle
};

struct Outcome {
	int         rounds = 0;
	int         stuckRounds = 0;
	std::string faults; // the first few, one per line

	template <class... Args>
	void Fault(const char *format, Args... args) {
		char line[200];
		snprintf(line, sizeof(line), format, rounds, args...);
		if(std::count(faults.begin(), faults.end(), '\n') < 8)
			faults += std::string(line) + "\n";
	}
};

// One round: the workers make their calls while the GUI thread pumps. A round whose workers
// are not all done after a minute is stuck: it is told, and the calls still queued are then
// run by direct passes, so that the workers end.
void RunRound(const Round& r, int seed, Outcome& out)
{
	dword gui = GetCurrentThreadId();
	int total = r.workers * r.calls;
	std::unique_ptr<int[]> ran(new int[total]()); // written on the GUI thread only
	std::atomic<int> offGui{0}, lostLevels{0}, returnedEarly{0}, done{0};
	std::vector<std::unique_ptr<Thread>> threads;
	for(int k = 0; k < r.workers; k++) {
		threads.emplace_back(new Thread);
		threads.back()->Run([&, k] {
			QelTest::Xorshift rng((seed * 31 + k) * 2654435761u + 1); // pauses differ by worker and round
			for(int i = 0; i < r.calls; i++) {
				int pause = rng.Below(r.pauseMs + 1);
				if(pause > 0)
					::Sleep(pause);
				else if(rng.Below(2))
					::Sleep(0);
				bool hold = (i + k) & 1;
				if(hold) {
					EnterGuiLock();
					EnterGuiLock();
				}
				int n = k * r.calls + i;
				bool finished = false;
				CallOnGuiThread([&, n] {
					if(GetCurrentThreadId() == gui)
						ran[n]++;
					else
						offGui++;
					finished = true;
				});
				if(!finished)
					returnedEarly++;
				if(hold) {
					if(GuiLockLevel() != 2)
						lostLevels++;
					LeaveGuiLock();
					LeaveGuiLock();
				}
				else if(GuiLockLevel() != 0)
					lostLevels++;
			}
			done++;
		});
	}
	dword start = GetTickCount();
	while(done < r.workers && GetTickCount() - start < 60000) {
		if(r.pumping == OWN_LOOP) {
			{
				GuiLock __;
				ProcessEvents();
			}
			::Sleep(0);
		}
		else {
			WaitForEvents(1000);
			ProcessEvents();
		}
	}
	bool stuck = done < r.workers;
	if(stuck) {
		int ranCount = 0;
		for(int n = 0; n < total; n++)
			ranCount += ran[n];
		out.stuckRounds++;
		out.Fault("round %d (%s): %d workers still waiting after 60 s, %d of %d calls ran",
		          r.pumping == OWN_LOOP ? "own loop" : "event loop", r.workers - done.load(), ranCount, total);
		for(int step = 1; done < r.workers; step++) {
			RunDueTimedCalls((int)GetTickCount() + 100000 + step);
			::Sleep(1);
		}
	}
	for(auto& t : threads)
		t->Wait();
	for(int n = 0; n < total; n++)
		if(ran[n] != 1 && !stuck)
			out.Fault("round %d: call %d ran %d times on the GUI thread", n, ran[n]);
	if(offGui || lostLevels || returnedEarly)
		out.Fault("round %d: %d calls off the GUI thread, %d with other lock levels afterwards, "
		          "%d returned before they ran",
		          offGui.load(), lostLevels.load(), returnedEarly.load());
	out.rounds++;
}

Outcome RunRounds(int repeats)
{
	// Short pauses keep the timer armed between the calls; pauses above its period let it
	// stop, so that the next call races its re-arm.
	static const Round rounds[] = {
		{OWN_LOOP, 4, 25, 0},
		{OWN_LOOP, 4, 15, 3},
		{OWN_LOOP, 2, 12, 25},
		{EVENT_LOOP, 4, 25, 0},
		{EVENT_LOOP, 4, 15, 3},
		{EVENT_LOOP, 2, 12, 25},
	};
	Outcome out;
	for(int i = 0; i < repeats; i++)
		for(const Round& r : rounds)
			RunRound(r, out.rounds + 1, out);
	return out;
}

class CallOnGuiThreadStress : public testing::Test {
protected:
	void SetUp() override {
		QelTest::EnsureWindowSystem();
		ASSERT_EQ(GuiLockLevel(), 0);
	}
	void TearDown() override { ProcessEvents(); }
};

// A child program that spins one thread per core of the machine until it is ended (or for
// two minutes at most).
struct BusyProcess {
	PROCESS_INFORMATION pi = {};

	bool Start() {
		std::string line = "\"" + QelTest::TestProgramFolder() + "\\BusyChild.exe\" 120000";
		STARTUPINFOA si = {};
		si.cb = sizeof(si);
		return CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
	}
	// It ends by itself only after its two minutes, or when it could not start its spinners.
	bool Running() { return pi.hProcess && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
	~BusyProcess() {
		if(!pi.hProcess)
			return;
		TerminateProcess(pi.hProcess, 0);
		WaitForSingleObject(pi.hProcess, INFINITE);
		CloseHandle(pi.hProcess);
		CloseHandle(pi.hThread);
	}
};

} // namespace

TEST_F(CallOnGuiThreadStress, EveryCallRunsOnceOnTheGuiThread) {
	Outcome out = RunRounds(4);
	EXPECT_EQ(out.stuckRounds, 0);
	EXPECT_EQ(out.faults, "") << out.rounds << " rounds";
}

TEST_F(CallOnGuiThreadStress, EveryCallRunsOnceBesideAProcessThatKeepsEveryCoreBusy) {
	BusyProcess busy;
	ASSERT_TRUE(busy.Start());
	::Sleep(200); // its spinners started
	Outcome out = RunRounds(2);
	EXPECT_TRUE(busy.Running()) << "the busy process ended early";
	EXPECT_EQ(out.stuckRounds, 0);
	EXPECT_EQ(out.faults, "") << out.rounds << " rounds";
}

namespace {

int RunStartCallsChild(const std::string& arguments, std::string& output)
{
	return QelTest::RunProgram("\"" + QelTest::TestProgramFolder() + "\\StartCallsChild.exe\" " + arguments, output);
}

} // namespace

// Calls made before the window system exists, while it starts and right after: each seed
// gives other delays; the ones queued before the timer window existed run once it does.
TEST(CallOnGuiThreadAroundTheStart, EveryCallRuns) {
	for(int seed = 1; seed <= 8; seed++) {
		std::string output;
		EXPECT_EQ(RunStartCallsChild(std::to_string(seed), output), 0) << "seed " << seed << ": " << output;
	}
}

// Where no top-level window can be made, the calls still run: the timer window is then a
// message-only window.
TEST(CallOnGuiThreadAroundTheStart, EveryCallRunsWhereNoTopLevelWindowCanBeMade) {
	for(int seed = 1; seed <= 2; seed++) {
		std::string output;
		EXPECT_EQ(RunStartCallsChild(std::to_string(seed) + " no-top-level", output), 0) << "seed " << seed << ": " << output;
	}
}
