/*
 * Checks SocketWaitSet on real loopback connections: sockets are added with the events of
 * interest, Wait counts what is ready, and Get reads the bits back by the order of the Add calls.
 * Readiness is set up before each Wait, so the expected bits and counts are exact. The tests also
 * cover more than 64 handles, a repeated handle, a set with no valid handle and a wait that times
 * out.
 */
#include "NetFixtures.h"

#include <memory>

using namespace Qel;
using namespace QelTest;

namespace {

// n connected pairs on one listener.
struct Pairs {
	TcpSocket                                listener;
	std::vector<std::unique_ptr<TcpSocket>> clients, servers;

	explicit Pairs(int n) {
		EXPECT_TRUE(ListenLocal(listener, n));
		for(int i = 0; i < n; i++) {
			clients.emplace_back(new TcpSocket);
			servers.emplace_back(new TcpSocket);
			ConnectPair(listener, *clients.back(), *servers.back());
		}
	}
	// Sends a byte to client i and waits until it can be read there.
	void MakeReadable(int i) {
		servers[i]->PutAll("r");
		clients[i]->SetTimeout(10000);
		EXPECT_TRUE(clients[i]->RawWait(TcpSocket::WAIT_READ, clients[i]->GetEndTime()));
	}
};

} // namespace

TEST(SocketWaitSet, SixtySocketsWaitInOneSet) {
	Pairs p(60);
	for(int i = 0; i < 60; i += 3)
		p.MakeReadable(i);
	SocketWaitSet set;
	for(int i = 0; i < 60; i++)
		set.Add(p.clients[i]->GetSocket(), i % 2 ? SocketWaitSet::READ | SocketWaitSet::WRITE : SocketWaitSet::READ);
	set.Add(-1, SocketWaitSet::READ); // skipped
	int ready = set.Wait(1000);
	int readable = 0, writable = 0;
	for(int i = 0; i < 60; i++) {
		int bits = set.Get(i);
		EXPECT_EQ((bits & SocketWaitSet::READ) != 0, i % 3 == 0) << i;
		EXPECT_EQ((bits & SocketWaitSet::WRITE) != 0, i % 2 == 1) << i;
		EXPECT_EQ(bits & SocketWaitSet::EXCEPTION, 0) << i;
		readable += (bits & SocketWaitSet::READ) != 0;
		writable += (bits & SocketWaitSet::WRITE) != 0;
	}
	EXPECT_EQ(readable, 20);
	EXPECT_EQ(writable, 30);
	// Wait counts events, not sockets: client 3 is readable and writable and counts twice, so 20 +
	// 30 gives 50.
	EXPECT_EQ(ready, 50);
	EXPECT_EQ(set.Get(60), 0);
}

TEST(SocketWaitSet, A65thHandleIsNotWaitedOnAndRepeatsCountOnce) {
	Pairs p(65);
	for(int i = 0; i < 65; i++)
		p.MakeReadable(i);
	SocketWaitSet set;
	// Client 0 takes entries 0 and 1 but one handle. Clients 1 to 64 follow at entries 2 to 65, so
	// entry 65 holds the 65th distinct handle.
	set.Add(p.clients[0]->GetSocket(), SocketWaitSet::READ);
	for(int i = 0; i < 65; i++)
		set.Add(p.clients[i]->GetSocket(), SocketWaitSet::READ);
	EXPECT_EQ(set.Wait(1000), 64);
	EXPECT_EQ(set.Get(0), SocketWaitSet::READ);
	for(int i = 1; i <= 64; i++)
		EXPECT_EQ(set.Get(i), SocketWaitSet::READ) << i;
	EXPECT_EQ(set.Get(65), 0); // beyond 64 handles: in none of the sets
}

TEST(SocketWaitSet, AnEmptySetReturnsAtOnceWithAnError) {
	SocketWaitSet set;
	EXPECT_LT(set.Wait(10000), 0);
	set.Add(-5, SocketWaitSet::READ | SocketWaitSet::WRITE);
	EXPECT_LT(set.Wait(10000), 0);
	EXPECT_EQ(set.Get(0), 0);
	EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST(SocketWaitSet, TimesOutWithNothingReady) {
	Pairs p(1);
	SocketWaitSet set;
	set.Add(p.clients[0]->GetSocket(), SocketWaitSet::READ);
	EXPECT_EQ(set.Wait(0), 0);
	EXPECT_EQ(set.Get(0), 0);
}
