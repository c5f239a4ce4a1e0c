// The pixel rows (premultiply, unmultiply, over) on 16 Mpx against numpy, and RescaleImage
// of a 4000 x 3000 picture down by 2.5 and up by 1.5 against Pillow's BOX and BILINEAR
// filters, each as a speed ratio; the peers run beside Wine, timed by themselves.
#include <Draw/Draw.h>
#include "DrawPeer.h"
#include "Timing.h"

#include <stdio.h>
#include <random>

using namespace Qel;
using QelBench::Measure;
using QelBench::Peer;
using QelBench::Picture;
using QelBench::Save;

namespace {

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
