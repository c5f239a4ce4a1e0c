// StringStream building a 64 MB string from small writes against std::ostringstream, as
// speed ratios.
#include <Core/Core.h>
#include "Timing.h"

#include <windows.h>

#include <sstream>
#include <stdio.h>
#include <string>

using namespace Qel;
using QelBench::Measure;

namespace {

const int TOTAL = 64 << 20;

volatile int sink;

const char text[] = "The quick brown fox jumps over the lazy dog, again and again. ";

// Writes pieces of 1 + i % maxPiece bytes until TOTAL bytes are written.
template <class PutByte, class PutBlock>
void Write(int maxPiece, PutByte putByte, PutBlock putBlock) {
	int i = 0;
	for(int done = 0; done < TOTAL; i++) {
		int n = maxPiece == 1 ? 1 : 1 + i % maxPiece;
		if(n == 1)
			putByte(text[i & 31]);
		else
			putBlock(text + (i & 15), n);
		done += n;
	}
}

// The two run in turns, best of five each.
void Case(const char *what, int maxPiece) {
	double qel = 1e9, peer = 1e9;
	for(int run = 0; run < 5; run++) {
		qel = std::min(qel, Measure([&] {
			StringStream s;
			Write(maxPiece, [&](char c) { s.Put(c); }, [&](const char *p, int n) { s.Put(p, n); });
			sink = s.GetResult().GetLength();
		}, 1));
		peer = std::min(peer, Measure([&] {
			std::ostringstream s;
			Write(maxPiece, [&](char c) { s.put(c); }, [&](const char *p, int n) { s.write(p, n); });
			sink = (int)s.str().size();
		}, 1));
	}
	printf("StringStream 64 MB of %s: %.2fx std::ostringstream\n", what, peer / qel);
}

} // namespace

int main() {
	Case("single bytes", 1);
	Case("writes of 1 to 8 bytes", 8);
	Case("writes of 1 to 40 bytes", 40);
	return 0;
}
