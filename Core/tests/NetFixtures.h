// Socket fixtures: loopback listeners, connected pairs, and a socket whose clocks a test
// may move.
#pragma once

#include <Core/Core.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace QelTest {

inline const Qel::byte LOOPBACK[4] = {127, 0, 0, 1};

// The port a socket is bound to.
inline int LocalPort(const Qel::TcpSocket& s) {
	sockaddr_in6 a = {}; // the port sits at the same place in both families
	int len = sizeof(a);
	getsockname((SOCKET)s.GetSocket(), (sockaddr *)&a, &len);
	return ntohs(a.sin6_port);
}

// Listens on a free port of 127.0.0.1.
inline bool ListenLocal(Qel::TcpSocket& listener, int count = 64) {
	return listener.Listen(0, count, false, false, LOOPBACK);
}

// A client connected to listener and the server side accepted from it.
inline void ConnectPair(Qel::TcpSocket& listener, Qel::TcpSocket& client, Qel::TcpSocket& server) {
	ASSERT_TRUE(client.Connect("127.0.0.1", LocalPort(listener))) << client.GetErrorDesc().Begin();
	server.SetTimeout(10000);
	ASSERT_TRUE(server.Accept(listener)) << server.GetErrorDesc().Begin();
	client.SetTimeout(10000);
	ASSERT_TRUE(client.WaitConnected()) << client.GetErrorDesc().Begin();
}

// A listener whose backlog is full: a connect to it neither succeeds nor fails (the system
// leaves its SYN unanswered) for minutes. fill keeps the connections that fill it.
inline bool ListenStuck(Qel::TcpSocket& listener, std::vector<std::unique_ptr<Qel::TcpSocket>>& fill) {
	if(!listener.Listen(0, 1, false, false, LOOPBACK))
		return false;
	while(fill.size() < 16) {
		Qel::TcpSocket& c = *fill.emplace_back(new Qel::TcpSocket);
		c.SetTimeout(500);
		if(!c.Connect("127.0.0.1", LocalPort(listener)))
			return false;
		if(!c.WaitConnected())
			return !c.IsSocketError(); // still connecting: the backlog is full
	}
	return false;
}

// Opens the clocks and flags of a socket to a test.
struct ClockSocket : Qel::TcpSocket {
	using TcpSocket::connect_start;
	using TcpSocket::ssl_start;
	using TcpSocket::start_time;
	using TcpSocket::global_timeout;
	using TcpSocket::last_use;
	using TcpSocket::mode;
	using TcpSocket::ssl;
};

// A tick count moved by ms; tick counts wrap.
inline int ShiftTicks(int tick, int ms) { return (int)((Qel::dword)tick + (Qel::dword)ms); }

inline std::string Text(const Qel::String& s) { return std::string(s.Begin(), s.GetLength()); }

} // namespace QelTest
