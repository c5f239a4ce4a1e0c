// 256 MB over a loopback connection through TcpSocket (Put and Get with their select
// waits) against a plain blocking Winsock send/recv loop, each with a sending and a
// receiving thread and 64 KB pieces, as a speed ratio.
#include "Loopback.h"
#include "Timing.h"
#include <Core/Core.h>

using namespace Qel;
using namespace QelBench;

namespace {

const byte LOOPBACK[4] = {127, 0, 0, 1};

void Ours() {
	TcpSocket listener, client, server;
	listener.Listen(0, 1, false, false, LOOPBACK);
	client.Connect("127.0.0.1", BoundPort(listener.GetSocket()));
	server.Accept(listener);
	std::thread sender([&] {
		std::vector<char> piece(LOOPBACK_PIECE, 'x');
		for(long long sent = 0; sent < LOOPBACK_TOTAL && !client.IsSocketError(); sent += LOOPBACK_PIECE)
			client.Put(piece.data(), LOOPBACK_PIECE);
		client.Close();
	});
	std::vector<char> b(LOOPBACK_PIECE);
	long long got = 0;
	while(got < LOOPBACK_TOTAL && !server.IsEof())
		got += server.Get(b.data(), LOOPBACK_PIECE);
	sender.join();
	if(got != LOOPBACK_TOTAL)
		printf("TcpSocket received %lld of %lld bytes\n", got, LOOPBACK_TOTAL);
}

} // namespace

int main() {
	InitSocketLibrary();
	double ours, plain;
	MeasurePair(Ours, PlainLoopback, ours, plain, 5);
	printf("loopback 256 MB, TcpSocket vs blocking Winsock loop: %.2fx (%.0f vs %.0f MB/s)\n", plain / ours, 256 / ours,
		   256 / plain);
	return 0;
}
