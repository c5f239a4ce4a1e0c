// The pixel rows (premultiply, unmultiply, over) on 16 Mpx against numpy, and RescaleImage
// of a 4000 x 3000 picture down by 2.5 and up by 1.5 against Pillow's BOX and BILINEAR
// filters, each as a speed ratio; the peers run beside Wine, timed by themselves.
#include <Draw/Draw.h>
#include "Peers.h"
#include "Timing.h"

#include <stdio.h>
#include <random>
#include <sstream>

using namespace Qel;
using QelBench::Measure;

namespace {

// A photo-like picture: smooth gradients with a little noise, alpha varying over a part.
Image Picture(int cx, int cy, bool alpha) {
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

void Save(const char *name, const void *data, int size) {
	FileOut out(QelTest::Peers::Get().File(name).c_str());
	out.Put(data, size);
}

// The peer's figures, one per line.
std::vector<double> Peer(std::vector<std::string> argv) {
	std::string out;
	argv.insert(argv.begin(), {"/usr/bin/python3", QEL_BENCH_PEERS "/drawpeer.py"});
	if(QelTest::Peers::Get().Run(argv, &out) != 0)
		Panic(("the peer failed: " + out).c_str());
	std::vector<double> r;
	std::istringstream in(out);
	for(double x; in >> x;)
		r.push_back(x);
	return r;
}

volatile int sink;

} // namespace

int main() {
	const int N = 16 << 20;
	std::vector<RGBA> t(N), s(N), out(N);
	std::mt19937 rnd(2);
	for(int i = 0; i < N; i++) {
		int a = i % 5 == 0 ? 255 : rnd() & 255;
		t[i] = RGBA{(byte)(rnd() % 256), (byte)(rnd() % 256), (byte)(rnd() % 256), 255};
		s[i] = RGBA{(byte)(rnd() % (a + 1)), (byte)(rnd() % (a + 1)), (byte)(rnd() % (a + 1)), (byte)a};
	}
	Save("t.bin", t.data(), 4 * N);
	Save("s.bin", s.data(), 4 * N);
	std::vector<double> np = Peer({"rows", "3", "t.bin", "s.bin"});
	double pre = Measure([&] { sink = PremultiplyPixels(out.data(), s.data(), N); }, 5);
	double un = Measure([&] { sink = UnmultiplyPixels(out.data(), s.data(), N); }, 5);
	double over = Measure([&] { out = t; OverPixels(out.data(), s.data(), N); }, 5);
	double copy = Measure([&] { out = t; }, 5); // the copy that starts each over
	printf("PremultiplyPixels, 16 Mpx: %.3gx numpy\n", np[0] / pre);
	printf("UnmultiplyPixels, 16 Mpx: %.3gx numpy\n", np[1] / un);
	printf("OverPixels, 16 Mpx: %.3gx numpy\n", np[2] / std::max(over - copy, 1e-6));

	Image img = Picture(4000, 3000, true);
	Save("picture.bin", img.Begin(), img.GetLength() * 4);
	std::vector<double> down = Peer({"resize", "3", "picture.bin", "4000", "3000", "1600", "1200", "BOX"});
	std::vector<double> up = Peer({"resize", "3", "picture.bin", "4000", "3000", "6000", "4500", "BILINEAR"});
	double ours = Measure([&] { sink = RescaleImageWhole(img, 1600, 1200).GetWidth(); }, 3);
	printf("RescaleImage 4000 x 3000 down by 2.5: %.3gx Pillow BOX\n", down[0] / ours);
	ours = Measure([&] { sink = RescaleImageWhole(img, 6000, 4500).GetWidth(); }, 3);
	printf("RescaleImage 4000 x 3000 up by 1.5: %.3gx Pillow BILINEAR\n", up[0] / ours);
	return 0;
}
