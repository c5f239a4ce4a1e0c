/*
 * Exercises TcpSocket over loopback, against other sockets of the same process and against Python
 * servers. Most tests connect a client and a server through a local listener, move bytes, and then
 * compare the results with the socket's mode, its end-of-data and time-out flags and its recorded
 * error. Long limits are not waited for: ClockSocket gives access to the start times, which are
 * moved into the past. Several checks depend on the order of calls, because an error, the last
 * Winsock error or the time of last use carries over to the next call.
 */
#include "NetFixtures.h"
#include "Peers.h"

#include <thread>

using namespace Qel;
using namespace QelTest;

namespace {

// Errors recorded while a socket is open begin with its handle number, so this must be called
// while the handle is still the one that failed. Errors recorded without a socket have no such
// prefix and are compared as they are.
std::string Prefix(const TcpSocket& s) { return "socket(" + std::to_string(s.GetSocket()) + ") / "; }

// A python server of peers/tcppeer.py in the given mode, stopped with the fixture.
struct PythonPeer {
	PeerServer server;
	PythonPeer(const char *mode, const char *hex = nullptr) {
		std::vector<std::string> argv = {"/usr/bin/python3", PeerScript("tcppeer.py"), "{port}", mode};
		if(hex)
			argv.push_back(hex);
		server = Peers::Get().Start(argv, "READY");
	}
	// Runs also when a failed ASSERT leaves the test early, so no server process outlives its
	// test.
	~PythonPeer() { Peers::Get().Stop(server); }
	int Port() const { return server.port; }
};

// A port of 127.0.0.1 that nothing listens on.
int ClosedPort() {
	// The port is read before the listener is destroyed at the end of the function, so the caller
	// gets a number that was free a moment ago. Nothing reserves it afterwards.
	TcpSocket s;
	EXPECT_TRUE(ListenLocal(s));
	return LocalPort(s);
}

} // namespace

TEST(TcpSocket, LoopbackPairCarriesBytesBothWays) {
	TcpSocket listener, client, server;
	ASSERT_TRUE(ListenLocal(listener));
	ConnectPair(listener, client, server);
	EXPECT_EQ(listener.GetMode(), TcpSocket::UNCONNECTED);
	EXPECT_EQ(client.GetMode(), TcpSocket::CONNECTED);
	EXPECT_EQ(server.GetMode(), TcpSocket::ACCEPTED);
	EXPECT_EQ(server.PeerAddress(), "127.0.0.1");

	EXPECT_TRUE(client.PutAll("hello, server"));
	EXPECT_EQ(server.GetAll(13), "hello, server");
	// A length of -1 makes Put measure the text itself: 8 + 2 + 8 + 1 = 19 bytes.
	EXPECT_EQ(server.Put("line one\r\nline two\n", -1), 19);
	EXPECT_EQ(client.GetLine(), "line one");
	// Peek leaves the byte in place, so Get returns the same 'l' and the next GetLine starts at
	// "ine two".
	EXPECT_EQ(client.Peek(), 'l');
	EXPECT_EQ(client.Get(), 'l');
	EXPECT_EQ(client.GetLine(), "ine two");
	EXPECT_FALSE(client.IsSocketError());
	EXPECT_FALSE(server.IsSocketError());

	client.Close();
	EXPECT_FALSE(client.IsOpen());
	EXPECT_EQ(client.GetMode(), TcpSocket::CONNECTED); // Close keeps the mode
	EXPECT_EQ(client.PeerAddress(), "");
	client.Reset();
	EXPECT_EQ(client.GetMode(), TcpSocket::UNCONNECTED);
}

TEST(TcpSocket, GetLineEndsAtLfAndKeepsItsLimit) {
	struct Case {
		const char *sent;
		bool        close; // the peer closes after sending
		const char *line;  // null: the null String
		const char *error; // the recorded context and text, "" for none
	} cases[] = {
		{"abc\n", false, "abc", ""},
		{"a\rb\n", false, "ab", ""},
		{"\n", false, "", ""},
		{"abc\r\n", false, nullptr, "GetLine: maximal length exceeded"},
		{"abcd\n", false, nullptr, "GetLine: maximal length exceeded"},
		{"ab", true, nullptr, ""},
	};
	TcpSocket listener;
	ASSERT_TRUE(ListenLocal(listener));
	for(const Case& c : cases) {
		SCOPED_TRACE(c.sent);
		TcpSocket client, server;
		ConnectPair(listener, client, server);
		ASSERT_TRUE(server.PutAll(c.sent));
		// Only the case without an LF needs the close; with the connection open, GetLine would go
		// on waiting for the end of the line.
		if(c.close)
			server.Close();
		// A CR is dropped from the result but counts against the limit of 3: "a\rb" has three
		// bytes and fits, while "abc\r" has four and fails, although its text is only three long.
		// An end of data before the LF gives null without an error, and the "ab" already received
		// is not returned.
		String line = client.GetLine(3);
		if(c.line)
			EXPECT_EQ(line, c.line);
		else
			EXPECT_TRUE(line.IsNullMarker()) << line.Begin();
		EXPECT_EQ(Text(client.GetErrorDesc()), *c.error ? Prefix(client) + c.error : "");
	}
}

TEST(TcpSocket, ShortReadsEndAtTheEndOfData) {
	TcpSocket listener;
	ASSERT_TRUE(ListenLocal(listener));
	{
		TcpSocket client, server;
		ConnectPair(listener, client, server);
		server.PutAll("123456");
		server.Close();
		// GetAll returns all the bytes asked for or null: six of ten are not handed out. The
		// recorded text says "timeout" even though the cause is the end of data, which IsEof
		// tells.
		EXPECT_TRUE(client.GetAll(10).IsNullMarker());
		EXPECT_EQ(Text(client.GetErrorDesc()), Prefix(client) + "GetAll: timeout");
		EXPECT_EQ(client.GetErrorCode(), -1);
		EXPECT_TRUE(client.IsEof());
	}
	{
		TcpSocket client, server;
		ConnectPair(listener, client, server);
		server.PutAll("123456");
		server.Close();
		// Get, unlike GetAll, settles for the six bytes that came before the end. Only the next
		// call returns null, and an end of data is no error.
		EXPECT_EQ(client.Get(10), "123456");
		EXPECT_TRUE(client.Get(10).IsNullMarker());
		EXPECT_TRUE(client.IsEof());
		EXPECT_FALSE(client.IsSocketError());
		client.SetError("earlier", 7, "kept");
		// This read fails as well, but the first error stays: a later failure does not overwrite
		// the recorded text.
		EXPECT_FALSE(client.GetAll(nullptr, 4));
		EXPECT_EQ(Text(client.GetErrorDesc()), Prefix(client) + "earlier: kept");
	}
}

TEST(TcpSocket, FailuresCarryTheirContextCodeAndText) {
	PythonPeer reset("reset");
	ASSERT_TRUE(reset.Port());
	TcpSocket s;
	s.SetTimeout(10000);
	ASSERT_TRUE(s.Connect("127.0.0.1", reset.Port()));
	ASSERT_TRUE(s.PutAll("x"));
	char b[16];
	// The result is 0 for a failed receive and for an end of data alike, so the branches below
	// have to ask IsSocketError and IsEof.
	EXPECT_EQ(s.Get(b, sizeof(b)), 0);
	// Windows fails the receive; Wine 8 loses the reset there and reads an end of data,
	// and only the next send fails.
	if(!s.IsSocketError()) {
		EXPECT_TRUE(s.IsEof());
		EXPECT_FALSE(s.PutAll("more"));
		EXPECT_EQ(Text(s.GetErrorDesc()), Prefix(s) + "send: Connection reset by peer.");
	}
	else
		EXPECT_EQ(Text(s.GetErrorDesc()), Prefix(s) + "recv: Connection reset by peer.");
	EXPECT_EQ(s.GetErrorCode(), 10054);

	// Not connected: a would-block for 20 s after opening, an error afterwards.
	ClockSocket listening;
	ASSERT_TRUE(ListenLocal(listening));
	EXPECT_EQ(listening.RawRecv(b, sizeof(b)), 0);
	EXPECT_FALSE(listening.IsSocketError());
	// Puts the start 21 s back, past the 20 s, so the same receive now fails with -1 where it
	// returned 0 before.
	listening.connect_start = ShiftTicks(GetElapsedTicks(0), -21000);
	EXPECT_EQ(listening.RawRecv(b, sizeof(b)), -1);
	EXPECT_EQ(Text(listening.GetErrorDesc()), Prefix(listening) + "recv: TcpSocket is not connected.");
	EXPECT_EQ(listening.GetErrorCode(), 10057);

	TcpSocket refused;
	refused.SetTimeout(10000);
	// Connect only starts the attempt and succeeds even for a closed port; the refusal shows up in
	// WaitConnected, which records the code -1 and not the Winsock number.
	ASSERT_TRUE(refused.Connect("127.0.0.1", ClosedPort()));
	EXPECT_FALSE(refused.WaitConnected());
	EXPECT_EQ(Text(refused.GetErrorDesc()), Prefix(refused) + "wait connect: Connection refused.");
	EXPECT_EQ(refused.GetErrorCode(), -1);

	struct Case {
		const char *host;
		const char *desc;
	} lookups[] = {
		{"no.such.host.invalid", "getaddrinfo(no.such.host.invalid) failed: Host not found."},
		{"", "getaddrinfo() failed: Host not found."},
	};
	for(const Case& c : lookups) {
		TcpSocket t;
		EXPECT_FALSE(t.Connect(c.host, 80));
		EXPECT_EQ(Text(t.GetErrorDesc()), c.desc); // no socket, so no prefix
		EXPECT_EQ(t.GetErrorCode(), 11001);
	}

	TcpSocket none;
	// A null list means that no address was found, whereas a list whose entries all fail gives
	// "failed" below.
	EXPECT_FALSE(none.ConnectList(nullptr));
	EXPECT_EQ(none.GetErrorDesc(), "connect: not found");
	addrinfo bogus = {};
	bogus.ai_family = 99; // no such family: the socket does not open
	bogus.ai_socktype = SOCK_STREAM;
	EXPECT_FALSE(none.ConnectList(&bogus));
	EXPECT_EQ(none.GetErrorDesc(), "connect: failed");
	EXPECT_EQ(none.GetErrorCode(), -1);

	EXPECT_STREQ(SocketErrorText(0), "Unknown error code.");
	EXPECT_STREQ(SocketErrorText(10048), "Address already in use.");
}

TEST(TcpSocket, PythonEchoAndSinkAgreeOnEveryByte) {
	PythonPeer echo("echo");
	ASSERT_TRUE(echo.Port());
	TcpSocket s;
	s.SetTimeout(30000);
	ASSERT_TRUE(s.Connect("127.0.0.1", echo.Port()));
	ASSERT_TRUE(s.WaitConnected());
	for(int i = 0; i < 16; i++) {
		// Piece 0 is 16384 times 'a', piece 1 is 16385 times 'b' and so on. The changing letter
		// and length expose a byte that is lost or left over from the piece before.
		std::string piece(16384 + i, char('a' + i));
		ASSERT_TRUE(s.PutAll(piece.data(), (int)piece.size()));
		ASSERT_EQ(Text(s.GetAll((int)piece.size())), piece);
	}

	PythonPeer sink("sink");
	ASSERT_TRUE(sink.Port());
	TcpSocket t;
	t.SetTimeout(30000);
	ASSERT_TRUE(t.Connect("127.0.0.1", sink.Port()));
	std::string data(4 << 20, 'x');
	ASSERT_TRUE(t.PutAll(data.data(), (int)data.size()));
	// Ends only the sending direction, so the peer can see the end of the data while its answer,
	// the count 4 << 20 = 4194304, can still be received.
	t.ShutdownWrite();
	std::string count;
	while(!t.IsEof())
		count += Text(t.Get(64));
	EXPECT_EQ(count, "4194304");
	EXPECT_FALSE(t.IsSocketError()) << t.GetErrorDesc().Begin();
}

TEST(TcpSocket, TimeoutZeroNeverWaits) {
	TcpSocket listener, client, server;
	ASSERT_TRUE(ListenLocal(listener));
	ConnectPair(listener, client, server);
	client.SetTimeout(0);
	char b[8];
	EXPECT_EQ(client.Get(b, 8), 0);
	EXPECT_TRUE(client.IsTimeout());
	EXPECT_FALSE(client.RawWait(TcpSocket::WAIT_READ, client.GetEndTime()));
	EXPECT_TRUE(client.IsTimeout());
	EXPECT_FALSE(client.IsSocketError());
	// An idle connection has room to send, so with the same time-out of 0 the wait for writing
	// succeeds where the one for reading failed.
	EXPECT_TRUE(client.RawWait(TcpSocket::WAIT_WRITE, client.GetEndTime()));

	server.PutAll("ok");
	// The end time passed here takes the place of the time-out of 0, which gives the two bytes
	// time to arrive.
	EXPECT_TRUE(client.Wait(TcpSocket::WAIT_READ, INT_MAX));
	EXPECT_EQ(client.Get(b, 8), 2);

	TcpSocket idle;
	idle.SetTimeout(0);
	// ConnectPair has already taken the only connection, so nothing is pending. An Accept that
	// runs out of time is not an error.
	EXPECT_FALSE(idle.Accept(listener));
	EXPECT_FALSE(idle.IsSocketError());

	// A socket that is not connected yet: the wait fails, so it is not reported connected.
	TcpSocket pending;
	ASSERT_TRUE(pending.Open(AF_INET, SOCK_STREAM, IPPROTO_TCP));
	pending.SetTimeout(0);
	EXPECT_FALSE(pending.WaitConnected());
	EXPECT_TRUE(pending.IsTimeout());
}

TEST(TcpSocket, WaitCallbackRunsEverySliceUntilReadinessOrAbort) {
	TcpSocket listener, client, server;
	ASSERT_TRUE(ListenLocal(listener));
	ConnectPair(listener, client, server);
	client.SetTimeout(INT_MIN);
	client.SetWaitStep(1);
	int calls = 0;
	client.WhenWait = [&] {
		// The byte is sent from inside the third call, so a final count of exactly 3 shows that
		// the wait ends at the next look at the socket, without another call.
		if(++calls == 3)
			server.PutAll("z");
	};
	EXPECT_EQ(client.Get(), 'z');
	EXPECT_EQ(calls, 3);

	calls = 0;
	client.SetTimeout(0);
	EXPECT_FALSE(client.Wait(TcpSocket::WAIT_READ));
	// Even a wait with no time at all runs the callback once before it gives up.
	EXPECT_EQ(calls, 1);
	EXPECT_TRUE(client.IsTimeout());

	client.SetTimeout(INT_MIN);
	// Nothing is sent here, so only Abort can end this wait. It reads as an end of data, with -1
	// from Get, and not as an error.
	client.WhenWait = [&] { client.Abort(); };
	EXPECT_EQ(client.Get(), -1);
	EXPECT_TRUE(client.IsEof());
	EXPECT_FALSE(client.IsSocketError());
}

TEST(TcpSocket, GlobalTimeoutAndConnectGrace) {
	ClockSocket s;
	s.StartGlobalTimeout(100);
	EXPECT_FALSE(s.IsGlobalTimeout());
	// Moves the start back by 1000 ms, well past the limit of 100 ms, in place of sleeping. This
	// socket was never opened, so the error text below has no prefix.
	s.start_time = ShiftTicks(s.start_time, -1000);
	EXPECT_TRUE(s.IsGlobalTimeout());
	EXPECT_EQ(s.GetErrorDesc(), "wait: Timeout");
	EXPECT_EQ(s.GetErrorCode(), -1000000);

	TcpSocket listener, server;
	ASSERT_TRUE(ListenLocal(listener));
	ClockSocket c;
	ConnectPair(listener, c, server);
	// Started after the pair is connected, so that the expired limit hits the Get and not the
	// connect.
	c.StartGlobalTimeout(100);
	c.start_time = ShiftTicks(c.start_time, -1000);
	EXPECT_EQ(c.Get(), -1);
	EXPECT_TRUE(c.IsTimeout());
	EXPECT_EQ(Text(c.GetErrorDesc()), Prefix(c) + "wait: Timeout");

	// Winsock may say "not connected" right after a connect: a would-block for 20 s.
	ClockSocket g;
	g.SetTimeout(0);
	g.connect_start = ShiftTicks(GetElapsedTicks(0), -5000);
	// WouldBlock judges the thread's last Winsock error, which other calls may change, so it is
	// set again right before each check.
	WSASetLastError(WSAENOTCONN);
	EXPECT_TRUE(g.WouldBlock());
	// With 5 s of the 20 s gone, the end time lies 15 s ahead although the time-out is 0.
	EXPECT_EQ(g.GetEndTime(), ShiftTicks(g.connect_start, 20000));
	g.connect_start = ShiftTicks(GetElapsedTicks(0), -21000);
	WSASetLastError(WSAENOTCONN);
	EXPECT_FALSE(g.WouldBlock());
	// A real would-block counts as one even after the 20 s have passed.
	WSASetLastError(WSAEWOULDBLOCK);
	EXPECT_TRUE(g.WouldBlock());
}

namespace {

// TLS that never ends its handshake; closing closes the socket.
struct EndlessHandshake : TcpSocket::SSL {
	// Held by reference, so the socket must outlive this object.
	TcpSocket& socket;
	explicit EndlessHandshake(TcpSocket& s) : socket(s) {}
	bool Start() override { return true; }
	bool Wait(dword, int) override { return false; }
	int  Send(const void *, int) override { return 0; }
	int  Recv(void *, int) override { return 0; }
	void Close() override { socket.CloseRaw(); }
	int  Handshake() override { return 1; }
};

} // namespace

// How long a socket may wait before one of its limits is due: the connect grace is due once,
// at its end, for a socket last used during it (its next step sees a "not connected" become
// an error) and is no deadline after that; the TLS handshake's limit and the time-out of the
// attempt count from their starts.
TEST(TcpSocket, WaitLimitIsTheTimeToTheNextDeadline) {
	const int NONE = INT_MIN, GRACE = 20000;
	enum { NO_TLS, HANDSHAKE, TLS_CONNECTED };
	struct Case {
		const char *name;
		int connected; // ms since the connect started; NONE: it stands
		// Together with connected, this tells whether the last use fell inside the grace. Started
		// 25000 ms ago and used 6001 ms ago means used at 18999, inside it, so the limit is 0.
		// Used 1000 ms ago means used at 24000, after it, so the grace no longer counts.
		int used;      // ms since the socket was last used
		int tls, tlsStarted;
		int global;    // the attempt's time-out, started with the connect; NONE: none
		// The attempt's time-out and the handshake's limit are due 1 ms after their time is up:
		// 120000 - 25000 + 1 = 95001 and 20000 - 5000 + 1 = 15001. The grace has no such extra:
		// 20000 - 5000 = 15000.
		int expected;  // INT_MAX: no deadline
	} cases[] = {
		{"connecting, used during the grace", 5000, 4000, NO_TLS, 0, NONE, GRACE - 5000},
		{"connecting, never used", 5000, NONE, NO_TLS, 0, NONE, GRACE - 5000},
		{"the grace has ended, last used during it", 25000, 6001, NO_TLS, 0, NONE, 0},
		{"the grace has ended, used since", 25000, 1000, NO_TLS, 0, NONE, INT_MAX},
		{"the grace has ended, used since, with the attempt's time-out", 25000, 1000, NO_TLS, 0, 120000, 95001},
		{"the attempt's time-out has passed", 125000, 1000, NO_TLS, 0, 120000, 0},
		{"connected", NONE, 1000, NO_TLS, 0, NONE, INT_MAX},
		{"connected, with the attempt's time-out", NONE, 1000, NO_TLS, 0, 120000, 120001},
		{"TLS handshake", NONE, 1000, HANDSHAKE, 5000, NONE, 15001},
		{"TLS handshake over its limit", NONE, 1000, HANDSHAKE, 25000, NONE, 0},
		{"TLS connected", NONE, 1000, TLS_CONNECTED, 25000, NONE, INT_MAX},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ClockSocket s;
		ASSERT_TRUE(s.Open(AF_INET, SOCK_STREAM, IPPROTO_TCP));
		// All start times of a case count back from this one reading, so the distances between
		// them are exact.
		int now = GetElapsedTicks(0);
		s.connect_start = c.connected == NONE ? NONE : ShiftTicks(now, -c.connected);
		s.last_use = c.used == NONE ? NONE : ShiftTicks(now, -c.used);
		if(c.global != NONE) {
			s.StartGlobalTimeout(c.global);
			// Has to follow StartGlobalTimeout, which sets start_time itself and would undo the
			// shift.
			s.start_time = ShiftTicks(now, c.connected == NONE ? 0 : -c.connected);
		}
		if(c.tls != NO_TLS) {
			// Both TLS cases attach the same object, and only the mode tells them apart: CONNECTED
			// with TLS attached is a handshake still running. Once the mode is SSL_CONNECTED, the
			// old ssl_start no longer sets a deadline.
			s.mode = c.tls == HANDSHAKE ? TcpSocket::CONNECTED : TcpSocket::SSL_CONNECTED;
			s.ssl.Attach(new EndlessHandshake(s));
			s.ssl_start = ShiftTicks(now, -c.tlsStarted);
		}
		int limit = s.GetWaitLimit();
		if(c.expected == INT_MAX || c.expected == 0)
			EXPECT_EQ(limit, c.expected);
		else {
			// GetWaitLimit reads the clock a little later than now was read, so the result may
			// fall short of the expected value but never exceed it; 500 ms are allowed for a slow
			// machine. The values 0 and INT_MAX do not depend on that delay and are compared
			// exactly.
			EXPECT_LE(limit, c.expected);
			EXPECT_GT(limit, c.expected - 500);
		}
	}

	// A connect that never completes: once the grace is over, the limit is 0 until the next
	// use of the socket, which finds it still connecting; then it waits for nothing.
	TcpSocket listener;
	std::vector<std::unique_ptr<TcpSocket>> fill;
	ASSERT_TRUE(ListenStuck(listener, fill));
	ClockSocket c;
	ASSERT_TRUE(c.Connect("127.0.0.1", LocalPort(listener)));
	c.SetTimeout(0);
	EXPECT_FALSE(c.Wait(TcpSocket::WAIT_WRITE));
	EXPECT_GT(c.GetWaitLimit(), GRACE - 1000);
	// Both times move back by 21 s together, so the last use still lies inside the grace while the
	// grace itself is over. Moving only connect_start would make the last use look later than the
	// grace, and the limit would not be 0.
	c.connect_start = ShiftTicks(c.connect_start, -GRACE - 1000);
	c.last_use = ShiftTicks(c.last_use, -GRACE - 1000);
	EXPECT_EQ(c.GetWaitLimit(), 0);
	// This wait counts as a use after the grace, and that is what turns the limit from 0 into
	// INT_MAX.
	EXPECT_FALSE(c.Wait(TcpSocket::WAIT_WRITE));
	EXPECT_FALSE(c.IsSocketError()) << c.GetErrorDesc().Begin();
	EXPECT_EQ(c.GetWaitLimit(), INT_MAX);
}

TEST(TcpSocket, ListeningErrorsAndSocketOptions) {
	TcpSocket first, second;
	ASSERT_TRUE(ListenLocal(first));
	int port = LocalPort(first);
	EXPECT_FALSE(second.Listen(port, 5, false, false, LOOPBACK));
	EXPECT_EQ(Text(second.GetErrorDesc()),
	          Prefix(second) + "bind(port=" + std::to_string(port) + "): Address already in use.");
	EXPECT_EQ(second.GetErrorCode(), 10048);
	// A failed bind leaves the socket open, which is why the error above carries its handle.
	EXPECT_TRUE(second.IsOpen());
	EXPECT_EQ(second.GetMode(), TcpSocket::UNCONNECTED);

	TcpSocket client, server;
	ConnectPair(first, client, server);
	EXPECT_FALSE(first.StartSSL());
	EXPECT_EQ(Text(first.GetErrorDesc()), Prefix(first) + "StartSSL: Missing SSL support (Core/SSL)");
	// SO_LINGER takes whole seconds, so milliseconds are rounded up: 1 gives 1 and 1001 gives 2.
	// INT_MIN switches lingering off.
	struct Case {
		int ms, on, seconds;
	} lingers[] = {{1, 1, 1}, {1000, 1, 1}, {1001, 1, 2}, {INT_MIN, 0, 0}};
	for(const Case& c : lingers) {
		client.SetLinger(c.ms);
		linger l = {};
		int len = sizeof(l);
		getsockopt((SOCKET)client.GetSocket(), SOL_SOCKET, SO_LINGER, (char *)&l, &len);
		EXPECT_EQ(l.l_onoff != 0, c.on != 0) << c.ms;
		if(c.on) { // switched off, the time is left as it was
			EXPECT_EQ(l.l_linger, c.seconds) << c.ms;
		}
	}
	client.SetNoDelay();
	int nodelay = 0, len = sizeof(nodelay);
	getsockopt((SOCKET)client.GetSocket(), IPPROTO_TCP, TCP_NODELAY, (char *)&nodelay, &len);
	EXPECT_NE(nodelay, 0);
	EXPECT_FALSE(client.IsSocketError());
	EXPECT_FALSE(TcpSocket::LocalHostName().IsEmpty());

	TcpSocket closed;
	// Never opened, so the option is set on an invalid handle; the error is recorded without a
	// socket prefix.
	closed.SetNoDelay();
	EXPECT_EQ(closed.GetErrorDesc(), "setsockopt(TCP_NODELAY): TcpSocket operation on nonsocket.");
}

TEST(TcpSocket, ConnectsToIpv4EntriesBeforeIpv6) {
	TcpSocket v4, v6;
	ASSERT_TRUE(ListenLocal(v4));
	static const byte loopback6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
	ASSERT_TRUE(v6.Listen(0, 5, true, false, loopback6)) << v6.GetErrorDesc().Begin();
	EXPECT_TRUE(v6.IsIpv6());

	sockaddr_in6 a6 = {};
	a6.sin6_family = AF_INET6;
	a6.sin6_port = htons((u_short)LocalPort(v6));
	memcpy(&a6.sin6_addr, loopback6, 16);
	sockaddr_in a4 = {};
	a4.sin_family = AF_INET;
	a4.sin_port = htons((u_short)LocalPort(v4));
	memcpy(&a4.sin_addr, LOOPBACK, 4);
	addrinfo e4 = {}, e6 = {};
	e6.ai_family = AF_INET6;
	e6.ai_socktype = SOCK_STREAM;
	e6.ai_addr = (sockaddr *)&a6;
	e6.ai_addrlen = sizeof(a6);
	// The IPv6 entry comes first in the list, so a connect that simply followed the list order
	// would reach v6.
	e6.ai_next = &e4;
	e4.ai_family = AF_INET;
	e4.ai_socktype = SOCK_STREAM;
	e4.ai_addr = (sockaddr *)&a4;
	e4.ai_addrlen = sizeof(a4);

	TcpSocket client, accepted;
	ASSERT_TRUE(client.ConnectList(&e6));
	EXPECT_EQ(client.GetMode(), TcpSocket::CONNECTED);
	client.SetTimeout(10000);
	EXPECT_TRUE(client.WaitConnected());
	accepted.SetTimeout(10000);
	EXPECT_TRUE(accepted.Accept(v4));
	accepted.SetTimeout(0);
	// With no time to wait, this fails unless a connection is already pending: no attempt was made
	// on the IPv6 listener.
	EXPECT_FALSE(accepted.Accept(v6));

	// The IPv6 listener itself works: a list of only that entry reaches it.
	e6.ai_next = nullptr;
	ASSERT_TRUE(client.ConnectList(&e6));
	accepted.SetTimeout(10000);
	EXPECT_TRUE(accepted.Accept(v6));
}

TEST(TcpSocket, ConnectsAndListensThroughAResolver) {
	HostResolver r;
	TcpSocket listener;
	ASSERT_TRUE(r.Resolve("127.0.0.1", 0));
	ASSERT_TRUE(listener.Listen(r, 0, 5, false, false));
	HostResolver target;
	target.Start("127.0.0.1", LocalPort(listener));
	// The lookup runs in the background, and Connect below needs its finished result.
	while(target.InProgress())
		Sleep(1);
	TcpSocket client, server;
	ASSERT_TRUE(client.Open(AF_INET, SOCK_STREAM, IPPROTO_TCP));
	SOCKET before = (SOCKET)client.GetSocket();
	ASSERT_TRUE(client.Connect(target));
	server.SetTimeout(10000);
	EXPECT_TRUE(server.Accept(listener));
	// The system may give the new socket the old number again, and then the old handle cannot be
	// tested.
	if((SOCKET)client.GetSocket() != before) { // the handle it had is closed, not leaked
		int type, len = sizeof(type);
		EXPECT_NE(getsockopt(before, SOL_SOCKET, SO_TYPE, (char *)&type, &len), 0);
	}

	HostResolver failed;
	EXPECT_FALSE(failed.Resolve("", 80));
	// The expected texts have no prefix although client and listener each had a socket, so the old
	// socket is already gone when the error is recorded.
	EXPECT_FALSE(client.Connect(failed));
	EXPECT_EQ(client.GetErrorDesc(), "connect: not found");
	EXPECT_FALSE(listener.Listen(failed, 0));
	EXPECT_EQ(listener.GetErrorDesc(), "bind(port=0): not found");
}

TEST(TcpSocket, LargeTransferInOneThreadNeverBlocks) {
	TcpSocket listener, client, server;
	ASSERT_TRUE(ListenLocal(listener));
	ConnectPair(listener, client, server);
	client.SetTimeout(0);
	server.SetTimeout(0);
	std::string data(8 << 20, 0);
	// The term i * 7 repeats every 256 bytes, and i >> 13 shifts it by one for every 8192 bytes:
	// byte 0 is 0 and byte 8192 is 1. A block of that size that is lost or swapped therefore shows
	// up.
	for(size_t i = 0; i < data.size(); i++)
		data[i] = char(i * 7 + (i >> 13));
	std::string got;
	std::vector<char> b(100000);
	int sent = 0;
	SocketWaitSet set;
	// An error on either side ends the loop too; otherwise a broken connection would keep it
	// running forever.
	while(got.size() < data.size() && !client.IsSocketError() && !server.IsSocketError()) {
		if(sent < (int)data.size())
			sent += client.Put(data.data() + sent, (int)data.size() - sent);
		int n = server.Get(b.data(), (int)b.size());
		got.append(b.data(), n);
		set.Clear();
		// Once all is sent, the client is waited on for nothing. It would stay writable, and every
		// Wait would return at once instead of sleeping until the server has bytes.
		set.Add(client.GetSocket(), sent < (int)data.size() ? SocketWaitSet::WRITE : 0);
		set.Add(server.GetSocket(), SocketWaitSet::READ);
		set.Wait(1000);
	}
	EXPECT_FALSE(client.IsSocketError()) << client.GetErrorDesc().Begin();
	EXPECT_FALSE(server.IsSocketError()) << server.GetErrorDesc().Begin();
	// Compared outside EXPECT_EQ, so a failure does not print 8 MiB twice.
	EXPECT_TRUE(got == data);
}

// Reads of every kind and of sizes on both sides of the receive buffer's, mixed on one
// stream, blocking and with timeout 0: every byte arrives once and in order, whether it came
// through the buffer or straight into the destination.
TEST(TcpSocket, MixedReadsKeepEveryByteInOrder) {
	std::string data;
	// Every ninth step adds a CR LF and the others one letter, so a CR occurs only before an LF.
	// GetLine drops both, and the loop below can put them back exactly.
	for(int i = 0; data.size() < 400000; i++)
		data += i % 9 ? std::string(1, char('a' + i % 26)) : "\r\n";
	// Ends the stream with a whole line, since GetLine returns null for an unfinished one and its
	// bytes would be missing from got.
	data += "\r\n";
	const int sizes[] = {1, 2, 100, 16383, 16384, 16385, 40000, 0 /* a line */, 3};
	for(int timeout : {10000, 0}) {
		TcpSocket listener, client, server;
		ASSERT_TRUE(ListenLocal(listener));
		ConnectPair(listener, client, server);
		server.SetTimeout(timeout);
		std::thread sender; // a blocking reader needs the bytes sent beside it
		int sent = 0;
		if(timeout) {
			sender = std::thread([&] {
				client.PutAll(data.data(), (int)data.size());
				client.Close();
			});
			// Marks everything as sent, so the loop below leaves client to the thread.
			sent = (int)data.size();
		}
		else
			client.SetTimeout(0);
		std::string got;
		for(int i = 0; !server.IsEof(); i++) {
			if(sent < (int)data.size()) {
				sent += client.Put(data.data() + sent, (int)data.size() - sent);
				// The close must wait for the last byte and must then happen, as the server's end
				// of data is what ends the loop.
				if(sent == (int)data.size())
					client.Close();
			}
			int size = sizes[i % std::size(sizes)];
			if(size == 0 && timeout) { // with timeout 0 a line may not have come whole yet
				String line = server.GetLine(1000000);
				if(!line.IsNullMarker())
					got += Text(line) + "\r\n";
			}
			else if(size == 1) {
				// A negative result means that no byte came, because of the time-out or the end of
				// data, and must not be appended.
				int c = server.Get();
				if(c >= 0)
					got += char(c);
			}
			else if(size > 1) {
				std::vector<char> b(size);
				got.append(b.data(), server.Get(b.data(), size));
			}
			if(!timeout) {
				SocketWaitSet set;
				set.Add(client.GetSocket(), SocketWaitSet::WRITE);
				set.Add(server.GetSocket(), SocketWaitSet::READ);
				set.Wait(1000);
			}
		}
		// Comes before the ASSERT below, which may return: destroying a thread that is still
		// joinable ends the whole program.
		if(sender.joinable())
			sender.join();
		EXPECT_FALSE(server.IsSocketError()) << server.GetErrorDesc().Begin();
		ASSERT_EQ(got.size(), data.size()) << timeout;
		EXPECT_TRUE(got == data) << timeout;
	}
}
