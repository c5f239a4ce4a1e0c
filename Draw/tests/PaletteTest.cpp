// The median-cut palette against Pillow's: the mean error of the remapped picture.
#include "DrawFixtures.h"
#include "Fixtures.h"

#include <cmath>

using namespace Qel;
using namespace QelTest;

// Compares the library's palette with Pillow's on one synthetic picture. The raw pixels go to a
// file for the script, whose printed error is then set against the mean channel difference after
// each pixel is looked up in the palette made here.
TEST(Palette, MeanErrorLikePillowsMedianCut)
{
	PeerFolder tmp("quantize");
	int w = 160, h = 120;
	ImageBuffer b(w, h);
	std::vector<RGBA> noise = RandomPixels(w * h, 17);
	for(int y = 0; y < h; y++)
		for(int x = 0; x < w; x++) {
			// Noise of 0 to 31 on a green ramp that ends at 198 peaks at 229, so the byte cannot
			// wrap.
			int n = noise[y * w + x].g % 32;
			b[y][x] = RGBA{(byte)(120 + 110 * sin(x * 0.05) * cos(y * 0.04)), (byte)(x * 200 / w + n),
			               (byte)((x + y) * 255 / (w + h)), 255};
		}
	Image img(b);
	ASSERT_TRUE(SaveFile(tmp("in.bin"), PixelBytes(img)));
	for(int colors : {8, 32, 256}) {
		String out;
		ASSERT_EQ(
		    tmp.Shell(FormatOne("/usr/bin/python3 " QEL_DRAW_PEERS "/pilquantize.py in.bin 160 120 %d", colors), &out),
		    0);
		double pillow = atof(out.Begin());
		ImageRaster r(img);
		RGBA pal[256];
		PaletteLookup lookup;
		CreatePaletteAndLookup(r, pal, colors, lookup);
		double sum = 0;
		for(RGBA p : Pixels(img)) {
			RGBA q = pal[lookup.Get(p)];
			sum += abs(p.r - q.r) + abs(p.g - q.g) + abs(p.b - q.b);
		}
		double ours = sum / (3.0 * w * h);
		EXPECT_LE(ours, pillow * 1.3 + 0.5) << colors << " colours; Pillow " << pillow;
	}
}
