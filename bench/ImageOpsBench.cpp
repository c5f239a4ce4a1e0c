// GaussianBlur (radius 5 and 20, serial and parallel) and RescaleFilter with Lanczos3 (down by
// 3, up by 2) of a 4000 x 3000 picture against Pillow's GaussianBlur and LANCZOS, as speed
// ratios; Upscale2x of icons and the image cache's hit cost in microseconds per icon.
#include <Draw/Draw.h>
#include "DrawPeer.h"
#include "Timing.h"

#include <stdio.h>
#include <cmath>

using namespace Qel;
using QelBench::Measure;
using QelBench::Peer;
using QelBench::Picture;
using QelBench::Save;

namespace {

// An icon: a disc with a soft edge on transparency.
Image Icon(int n) {
	ImageBuffer b(n, n);
	for(int y = 0; y < n; y++)
		for(int x = 0; x < n; x++) {
			double d = hypot(x - n / 2.0, y - n / 2.0) / (n / 2.0);
			int a = d < 0.8 ? 255 : d < 1 ? (int)((1 - d) * 5 * 255) : 0;
			b[y][x] = RGBA{(byte)(a * x / n), (byte)(a / 2), (byte)a, (byte)a};
		}
	return Image(b);
}

// The peer's best times of two runs, one before and one after ours, so that a change of load
// on the machine falls on both sides.
void Again(std::vector<double>& best, const std::vector<std::string>& argv) {
	std::vector<double> again = Peer(argv);
	for(size_t i = 0; i < best.size() && i < again.size(); i++)
		best[i] = std::min(best[i], again[i]);
}

volatile int sink;

struct IconMaker : ImageMaker {
	int n;
	explicit IconMaker(int n) : n(n) {}
	String Key() const override { return String((const char *)&n, sizeof(n)); }
	Image Make() const override { return Icon(n); }
};

} // namespace

int main() {
	Image img = Picture(4000, 3000, true);
	Save("picture.bin", img.Begin(), img.GetLength() * 4);

	std::vector<std::string> blurArgs = {"blur", "3", "picture.bin", "4000", "3000", "5", "20"};
	std::vector<double> blur = Peer(blurArgs);
	double s5 = Measure([&] { sink = GaussianBlur(img, 5, false).GetWidth(); }, 3);
	double s20 = Measure([&] { sink = GaussianBlur(img, 20, false).GetWidth(); }, 3);
	double p5 = Measure([&] { sink = GaussianBlur(img, 5, true).GetWidth(); }, 3);
	double p20 = Measure([&] { sink = GaussianBlur(img, 20, true).GetWidth(); }, 3);
	Again(blur, blurArgs);
	printf("GaussianBlur 4000 x 3000 r=5 serial: %.3gx Pillow\n", blur[0] / s5);
	printf("GaussianBlur 4000 x 3000 r=20 serial: %.3gx Pillow\n", blur[1] / s20);
	printf("GaussianBlur 4000 x 3000 r=5 parallel (%d workers): %.3gx Pillow\n", CoWork::GetPoolSize(), blur[0] / p5);
	printf("GaussianBlur 4000 x 3000 r=20 parallel: %.3gx Pillow\n", blur[1] / p20);
	printf("GaussianBlur r=20 / r=5 time, serial: %.3g, parallel: %.3g\n", s20 / s5, p20 / p5);

	std::vector<std::string> downArgs = {"resize", "3", "picture.bin", "4000", "3000", "1333", "1000", "LANCZOS"};
	std::vector<double> down = Peer(downArgs);
	double ours = Measure([&] { sink = RescaleFilterWhole(img, 1333, 1000, FilterLanczos3).GetWidth(); }, 3);
	Again(down, downArgs);
	printf("RescaleFilter Lanczos3 4000 x 3000 down by 3: %.3gx Pillow LANCZOS\n", down[0] / ours);
	std::vector<std::string> upArgs = {"resize", "2", "picture.bin", "4000", "3000", "8000", "6000", "LANCZOS"};
	std::vector<double> up = Peer(upArgs);
	ours = Measure([&] { sink = RescaleFilterWhole(img, 8000, 6000, FilterLanczos3).GetWidth(); }, 2);
	Again(up, upArgs);
	printf("RescaleFilter Lanczos3 4000 x 3000 up by 2: %.3gx Pillow LANCZOS\n", up[0] / ours);

	for(int n : {16, 24, 32, 48, 64}) {
		Image icon = Icon(n);
		int reps = 8192 / n;
		double t = Measure([&] {
			for(int i = 0; i < reps; i++)
				sink = Upscale2x(icon).GetWidth();
		}, 3);
		printf("Upscale2x %dx%d: %.1f us per icon\n", n, n, t / reps * 1e6);
	}
	for(int n = 0; n < 64; n++)
		CacheMakeImage(IconMaker(n));
	int hits = 200000;
	double t = Measure([&] {
		for(int i = 0; i < hits; i++)
			sink = CacheMakeImage(IconMaker(i & 63)).GetWidth();
	}, 3);
	printf("CacheMakeImage hit: %.3f us per icon\n", t / hits * 1e6);
	return 0;
}
