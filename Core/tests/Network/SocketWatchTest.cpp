#include "NetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Whether the watch's event was signalled within ms; it is readied for the next look.
bool Signalled(SocketWatch& w, int ms = 300) {
	bool s = w.Wait(ms);
	w.Reset();
	return s;
}

} // namespace

// The event follows what happens to a watched socket: a connect, bytes that come, a close;
// nothing signals while nothing happens, and bytes left unread keep the socket ready for a
// select, which is how a waiting thread learns what to do.
TEST(SocketWatch, SignalsEachEventOfAWatchedSocket) {
	TcpSocket listener, client, server;
	ASSERT_TRUE(ListenLocal(listener));
	SocketWatch w;
	client.SetTimeout(0);
	ASSERT_TRUE(client.Connect("127.0.0.1", LocalPort(listener)));
	ASSERT_TRUE(client.WatchWith(w, TcpSocket::WAIT_READ));
	EXPECT_FALSE(client.WatchWith(w, TcpSocket::WAIT_READ)) << "Winsock is asked once";
	server.SetTimeout(5000);
	ASSERT_TRUE(server.Accept(listener));
	Signalled(w, 100); // the connect, if it was not made before the watch
	EXPECT_FALSE(Signalled(w, 200));

	std::string page(100000, 'x');
	ASSERT_TRUE(server.PutAll(page.data(), (int)page.size()));
	EXPECT_TRUE(Signalled(w));
	char b[1000];
	ASSERT_EQ(client.Get(b, sizeof(b)), (int)sizeof(b));
	EXPECT_TRUE(Signalled(w)) << "a read that leaves bytes behind";
	size_t got = sizeof(b);
	for(int n; (n = client.Get(b, sizeof(b))) > 0;)
		got += n;
	EXPECT_EQ(got, page.size());
	Signalled(w, 0);
	EXPECT_FALSE(Signalled(w, 200)) << "all read";

	server.Close();
	EXPECT_TRUE(Signalled(w));
	SocketWaitSet set;
	set.Add(client.GetSocket(), SocketWaitSet::READ);
	EXPECT_EQ(set.Wait(0), 1);
	EXPECT_EQ(client.Get(b, sizeof(b)), 0);
	EXPECT_TRUE(client.IsEof());
}

// A thread looks at its sockets (select) and then sleeps: the look must not signal the event,
// as Wine does for a watch of writability on a socket that is writable, or of a connect on
// one that is connected; a watch of writability (and of a connect) is told when a connect
// ends, also when it is refused.
TEST(SocketWatch, OnlyTheEventsWaitedForSignal) {
	TcpSocket listener, client, server;
	ASSERT_TRUE(ListenLocal(listener));
	ConnectPair(listener, client, server);
	ASSERT_TRUE(client.PutAll("request"));
	SocketWatch w;
	ASSERT_TRUE(client.WatchWith(w, TcpSocket::WAIT_READ));
	for(int events : {1, 2, 3}) { // SocketWaitSet::READ, WRITE and both
		w.Reset();
		SocketWaitSet set;
		set.Add(client.GetSocket(), events);
		EXPECT_EQ(set.Wait(0), events & SocketWaitSet::WRITE ? 1 : 0);
		EXPECT_FALSE(w.Wait(200)) << "after a select for " << events;
	}
	ASSERT_TRUE(server.PutAll("answer"));
	EXPECT_TRUE(Signalled(w));

	int refused;
	{
		TcpSocket closed;
		ASSERT_TRUE(ListenLocal(closed));
		refused = LocalPort(closed);
	}
	for(int port : {LocalPort(listener), refused}) {
		SCOPED_TRACE(port == refused ? "refused" : "accepted");
		TcpSocket c;
		c.SetTimeout(0);
		ASSERT_TRUE(c.Open(AF_INET, SOCK_STREAM, IPPROTO_TCP));
		ASSERT_TRUE(c.WatchWith(w, TcpSocket::WAIT_WRITE));
		w.Reset();
		sockaddr_in a = {};
		a.sin_family = AF_INET;
		a.sin_port = htons((u_short)port);
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		connect((SOCKET)c.GetSocket(), (sockaddr *)&a, sizeof(a));
		EXPECT_TRUE(Signalled(w, 2000));
	}
}

// A watch ends with its socket: the next connection of the same object is watched anew,
// even when it gets the handle of the old one.
TEST(SocketWatch, EverySocketOpenedIsWatchedAnew) {
	TcpSocket listener;
	ASSERT_TRUE(ListenLocal(listener));
	SocketWatch w;
	TcpSocket client;
	for(int round = 0; round < 3; round++) {
		SCOPED_TRACE(round);
		client.SetTimeout(0);
		ASSERT_TRUE(client.Connect("127.0.0.1", LocalPort(listener)));
		ASSERT_TRUE(client.WatchWith(w, TcpSocket::WAIT_READ));
		TcpSocket server;
		server.SetTimeout(5000);
		ASSERT_TRUE(server.Accept(listener));
		Signalled(w, 100);
		ASSERT_TRUE(server.PutAll("ping"));
		EXPECT_TRUE(Signalled(w));
		client.Close();
	}
}

// A background lookup that ends signals every watch, so a thread that sleeps on one wakes
// for the request that waits for the name.
TEST(SocketWatch, AnEndedLookupSignalsEveryWatch) {
	SocketWatch a, b;
	HostResolver r;
	r.Start("localhost", 38471); // a port no other lookup names: no cached answer
	EXPECT_TRUE(a.Wait(10000));
	EXPECT_TRUE(b.Wait(10000));
	EXPECT_FALSE(r.InProgress());
	EXPECT_TRUE(r.GetResult());
}
