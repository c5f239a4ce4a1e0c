// Shared by the socket benchmarks: the bytes they move over 127.0.0.1 and the plain
// blocking Winsock loop they are measured against (a sending and a receiving thread).
#pragma once

#include <winsock2.h>

#include <stdio.h>
#include <thread>
#include <vector>

namespace QelBench {

const long long LOOPBACK_TOTAL = 256 << 20;
const int LOOPBACK_PIECE = 65536;

inline int BoundPort(SOCKET s) {
	sockaddr_in a = {};
	int len = sizeof(a);
	getsockname(s, (sockaddr *)&a, &len);
	return ntohs(a.sin_port);
}

// A connected pair of blocking sockets on 127.0.0.1.
inline void PlainPair(SOCKET& client, SOCKET& server) {
	SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in a = {};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	bind(listener, (sockaddr *)&a, sizeof(a));
	listen(listener, 1);
	a.sin_port = htons((u_short)BoundPort(listener));
	client = socket(AF_INET, SOCK_STREAM, 0);
	connect(client, (sockaddr *)&a, sizeof(a));
	server = accept(listener, nullptr, nullptr);
	closesocket(listener);
}

inline void PlainLoopback() {
	SOCKET client, server;
	PlainPair(client, server);
	std::thread sender([&] {
		std::vector<char> piece(LOOPBACK_PIECE, 'x');
		for(long long sent = 0; sent < LOOPBACK_TOTAL;) {
			int n = send(client, piece.data(), LOOPBACK_PIECE, 0);
			if(n <= 0)
				break;
			sent += n;
		}
		closesocket(client);
	});
	std::vector<char> b(LOOPBACK_PIECE);
	long long got = 0;
	for(int n; got < LOOPBACK_TOTAL && (n = recv(server, b.data(), LOOPBACK_PIECE, 0)) > 0;)
		got += n;
	sender.join();
	closesocket(server);
	if(got != LOOPBACK_TOTAL)
		printf("plain loop received %lld of %lld bytes\n", got, LOOPBACK_TOTAL);
}

} // namespace QelBench
