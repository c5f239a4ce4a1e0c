// What a request waits for between its steps: how long it may wait before one of its time-
// outs is due, and the lookup whose end a watch is told.
#include "HttpFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Steps the request until its phase is phase or it stops, for at most a few seconds.
bool StepTo(HttpRequest& r, int phase) {
	for(int start = (int)GetTickCount(); (int)GetTickCount() - start < 5000; Sleep(1))
		if(r.GetPhase() == phase || !r.Step())
			break;
	return r.GetPhase() == phase;
}

} // namespace

// A request to a server that accepts and never answers: a step is due at once before it
// starts, then only when its time-out comes (counted from the start of each attempt), and
// at once again for each retry and at its end.
TEST(HttpWait, TheLimitIsTheTimeLeftOfTheAttempt) {
	TcpSocket listener; // connections wait in its backlog: made, never answered
	ASSERT_TRUE(ListenLocal(listener));
	HttpRequest r(("http://127.0.0.1:" + Num(LocalPort(listener)) + "/").c_str());
	r.SetTimeout(0);
	r.SetRequestTimeout(1500);
	r.SetMaxRetries(1);
	EXPECT_EQ(r.GetWaitLimit(), 0) << "not started";
	ASSERT_TRUE(StepTo(r, HttpRequest::HEADER));
	int limit = r.GetWaitLimit();
	EXPECT_GT(limit, 1000);
	EXPECT_LE(limit, 1500);
	Sleep(300);
	EXPECT_LE(r.GetWaitLimit(), limit - 250);
	Sleep(r.GetWaitLimit() + 20); // the clock's steps are coarser than a millisecond
	EXPECT_EQ(r.GetWaitLimit(), 0);
	EXPECT_TRUE(r.Step());
	EXPECT_EQ(r.GetPhase(), HttpRequest::START) << "a retry";
	EXPECT_EQ(r.GetWaitLimit(), 0);
	ASSERT_TRUE(StepTo(r, HttpRequest::HEADER));
	EXPECT_GT(r.GetWaitLimit(), 1000) << "counted from the retry";
	Sleep(r.GetWaitLimit() + 20);
	EXPECT_FALSE(r.Step());
	EXPECT_EQ(r.GetPhase(), HttpRequest::FAILED);
	EXPECT_TRUE(r.GetErrorText().EndsWith("connection timed out")) << r.GetErrorText().Begin();
	EXPECT_EQ(r.GetWaitLimit(), 0);
}

// While the name is looked up the request waits for the lookup's end, which signals a watch;
// then its step is due.
TEST(HttpWait, AResolvedNameMakesTheStepDue) {
	TcpSocket listener;
	ASSERT_TRUE(ListenLocal(listener));
	SocketWatch watch;
	// A port no other lookup of the tests names: the answer is not cached yet.
	HttpRequest r(("http://localhost:" + Num(LocalPort(listener)) + "/").c_str());
	r.SetTimeout(0);
	r.Step();
	ASSERT_EQ(r.GetPhase(), HttpRequest::DNS);
	if(r.GetWaitLimit() > 0) { // else the lookup has ended already
		EXPECT_TRUE(watch.Wait(10000));
	}
	EXPECT_EQ(r.GetWaitLimit(), 0);
	EXPECT_TRUE(StepTo(r, HttpRequest::HEADER)) << r.GetPhaseName() << " " << r.GetErrorText().Begin();
}
