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

namespace {

// "TLS" whose handshake has ended by the time StartSSL returns, as a resumed session's does
// when its server spoke at once; the bytes pass as they are.
struct DoneHandshake : TcpSocket::SSL {
	TcpSocket& socket;
	explicit DoneHandshake(TcpSocket& s) : socket(s) {}
	bool Start() override { return true; }
	bool Wait(dword flags, int end) override { return socket.RawWait(flags, end); }
	int  Send(const void *data, int length) override { return std::max(socket.RawSend(data, length), 0); }
	int  Recv(void *buffer, int length) override { return std::max(socket.RawRecv(buffer, length), 0); }
	void Close() override { socket.CloseRaw(); }
	int  Handshake() override { return 0; }
};

} // namespace

// A request that is stepped only when its socket is ready for what it waits for (as the
// walk steps them): once the handshake has ended in StartSSL, its server waits for the
// request, so the request must not wait for the server to speak.
TEST(HttpWait, AHandshakeThatEndedAtOnceGoesOnToTheRequest) {
	auto hook = SslFactoryHook;
	SslFactoryHook = [](TcpSocket& s) -> TcpSocket::SSL * { return new DoneHandshake(s); };
	TcpSocket listener, server;
	ASSERT_TRUE(ListenLocal(listener));
	HttpRequest r(("https://127.0.0.1:" + Num(LocalPort(listener)) + "/page").c_str());
	r.SetTimeout(0);
	r.Step();
	EXPECT_NE(r.GetPhase(), HttpRequest::SSLHANDSHAKE) << "waits for " << r.GetWaitEvents();
	server.SetTimeout(5000);
	ASSERT_TRUE(server.Accept(listener));
	server.SetTimeout(0);
	std::string received;
	bool answered = false;
	for(int start = (int)GetTickCount(); (int)GetTickCount() - start < 5000 && r.GetPhase() != HttpRequest::FINISHED &&
	                                     r.GetPhase() != HttpRequest::FAILED;) {
		SocketWaitSet set;
		set.Add(r.GetSocket(), r.GetWaitEvents());
		if(set.Wait(10) > 0)
			r.Step();
		String got = server.Get(4096);
		received.append(got.Begin(), got.GetLength());
		if(!answered && received.find("\r\n\r\n") != std::string::npos) {
			EXPECT_EQ(received.substr(0, 10), "GET /page ");
			answered = true;
			server.SetTimeout(5000);
			server.PutAll("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
		}
	}
	SslFactoryHook = hook;
	EXPECT_TRUE(answered) << "the request never came";
	EXPECT_EQ(r.GetPhase(), HttpRequest::FINISHED) << r.GetPhaseName() << " " << r.GetErrorText().Begin();
	EXPECT_EQ(r.GetBody(), "ok");
}
