// For the drawing benchmarks: a photo-like test picture, and the Python peer (Pillow and
// numpy beside Wine, through the tests' peer controller), which reads its input from files
// in the peers' folder and prints the best of its runs in seconds, one figure a line.
#pragma once

#include <Draw/Draw.h>
#include "Peers.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace QelBench {

// Smooth gradients with a little noise; with alpha, the right half is translucent.
inline Qel::Image Picture(int cx, int cy, bool alpha) {
	using namespace Qel;
	ImageBuffer b(cx, cy);
	std::mt19937 rnd(1);
	for(int y = 0; y < cy; y++) {
		RGBA *t = b[y];
		for(int x = 0; x < cx; x++) {
			int n = rnd() & 15;
			int a = alpha && x > cx / 2 ? (x + y) & 255 : 255;
			t[x] = RGBA{(byte)((x * 200 / cx + n) & 255), (byte)((y * 220 / cy + n) & 255),
			            (byte)(((x + y) * 90 / (cx + cy) + 3 * n) & 255), (byte)a};
		}
	}
	b.Premultiply();
	return Image(b);
}

// A file for the peer, in its folder.
inline void Save(const char *name, const void *data, int size) {
	Qel::FileOut out(QelTest::Peers::Get().File(name).c_str());
	out.Put(data, size);
}

// The peer's figures for drawpeer.py with these arguments.
inline std::vector<double> Peer(std::vector<std::string> argv) {
	std::string out;
	argv.insert(argv.begin(), {"/usr/bin/python3", QEL_BENCH_PEERS "/drawpeer.py"});
	if(QelTest::Peers::Get().Run(argv, &out) != 0)
		Qel::Panic(("the peer failed: " + out).c_str());
	std::vector<double> r;
	std::istringstream in(out);
	for(double x; in >> x;)
		r.push_back(x);
	return r;
}

} // namespace QelBench
