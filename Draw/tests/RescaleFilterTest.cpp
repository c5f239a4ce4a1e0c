// Rescaling with filter kernels: the kernel tables against ImageMagick's own, resizing
// against ImageMagick, the centring of taps, alpha rules, filter numbers and cancelling.
#include "DrawFixtures.h"
#include "Fixtures.h"

#include <cmath>
#include <map>
#include <sstream>

using namespace Qel;
using namespace QelTest;

namespace {

struct NamedFilter {
	int number;
	const char *magick; // ImageMagick's -filter and defines
};

const NamedFilter kFilters[] = {
    {FilterBox, "-filter Box"},
    {FilterTriangle, "-filter Triangle"},
    {FilterBSpline, "-filter Cubic"},
    {FilterQuadratic, "-filter Quadratic"},
    {FilterMitchell, "-filter Mitchell"},
    {FilterHermite, "-filter Hermite"},
    {FilterLanczos2, "-filter Lanczos2"},
    {FilterLanczos3, "-filter Lanczos"},
    {FilterLanczos4, "-filter Lanczos -define filter:lobes=4"},
    {FilterLanczos5, "-filter Lanczos -define filter:lobes=5"},
};

Image OpaquePhoto(int w, int h)
{
	ImageBuffer b(w, h);
	std::vector<RGBA> noise = RandomPixels(w * h, 21);
	for(int y = 0; y < h; y++)
		for(int x = 0; x < w; x++) {
			int n = noise[y * w + x].r % 24;
			b[y][x] = RGBA{(byte)(128 + 100 * sin(x * 0.07 + y * 0.02) + n / 2), (byte)(x * 230 / w + n),
			               (byte)(y * 200 / h + n), 255};
		}
	return Image(b);
}

} // namespace

TEST(RescaleFilter, KernelTablesMatchImageMagick)
{
	PeerFolder tmp("kernels");
	for(const NamedFilter& f : kFilters) {
		String out;
		String cmd =
		    String("convert-im6.q16 -size 20x1 xc:gray50 -define filter:verbose=1 ") + f.magick + " -resize 10x1 null:";
		ASSERT_EQ(tmp.Shell(cmd, &out), 0);
		// Lines "x<TAB>k(x)" from 0 to the support in steps of 0.01; the last repeats the
		// support with 0.
		std::map<int, double> k;
		std::istringstream in(out.Begin());
		std::string line;
		double support = 0;
		while(std::getline(in, line)) {
			if(line.empty() || line[0] == '#')
				continue;
			double x, v;
			if(sscanf(line.c_str(), "%lf %lf", &x, &v) == 2 && !k.count((int)lround(x * 100))) {
				k[(int)lround(x * 100)] = v;
				support = x;
			}
		}
		ASSERT_GT(k.size(), 40u) << f.magick;
		int radius;
		RescaleKernel kernel = GetRescaleKernel(f.number, &radius);
		const int *table = GetRescaleKernelTable(kernel, radius, 8);
		int checked = 0;
		for(int i = 0; i <= 2 * radius * 256; i++) {
			double x = fabs(i / 256.0 - radius);
			if(x > support + 1e-9) {
				EXPECT_EQ(table[i], 0) << f.magick << " at " << x;
				continue;
			}
			int j = std::min((int)(x * 100), (int)lround(support * 100) - 1);
			double t = x * 100 - j, want = k[j] + (k[j + 1] - k[j]) * t;
			if(f.number == FilterBox && x > 0.49)
				want = 1; // the step at the edge is not interpolated
			EXPECT_NEAR(table[i] / 256.0, want, 1 / 256.0 + 0.002) << f.magick << " at " << x;
			checked++;
		}
		EXPECT_GT(checked, 200) << f.magick;
	}
}

TEST(RescaleFilter, CloseToImageMagick)
{
	PeerFolder tmp("kernelresize");
	int w = 240, h = 180;
	Image img = OpaquePhoto(w, h);
	ASSERT_TRUE(SaveFile(tmp("in.bin"), PixelBytes(img)));
	for(const NamedFilter& f : kFilters)
		for(Size d : {Size(w / 3, h / 3), Size(2 * w, 2 * h)}) {
			String cmd = FormatThree("convert-im6.q16 -size 240x180 -depth 8 bgra:in.bin %s "
			                         "-resize %dx%d! -depth 8 bgra:out.bin",
			                         f.magick, d.cx, d.cy);
			ASSERT_EQ(tmp.Shell(cmd), 0);
			String want = LoadFile(tmp("out.bin"));
			ASSERT_EQ(want.GetLength(), 4 * d.cx * d.cy);
			Image ours = RescaleFilterWhole(img, d, f.number);
			const byte *a = (const byte *)ours.Begin(), *b = (const byte *)want.Begin();
			int worst = 0;
			double sum = 0;
			int radius, wx = 0, wy = 0;
			GetRescaleKernel(f.number, &radius);
			// ImageMagick drops the taps outside the image and weighs the rest up; these
			// repeat the edge pixel. The margins where that shows are left out of the worst.
			int margin = d.cx > w ? 2 * radius + 2 : radius + 1;
			for(int i = 0; i < want.GetLength(); i++) {
				int x = i / 4 % d.cx, y = i / 4 / d.cx, e = abs(a[i] - b[i]);
				sum += e;
				if(x < margin || y < margin || x >= d.cx - margin || y >= d.cy - margin)
					continue;
				if(e > worst) {
					worst = e;
					wx = x;
					wy = y;
				}
			}
			EXPECT_LE(worst, 1) << f.magick << " to " << d.cx << " at " << wx << ", " << wy;
			EXPECT_LE(sum / want.GetLength(), 0.25) << f.magick << " to " << d.cx;
		}
}

TEST(RescaleFilter, TapsAreCentred)
{
	// Doubling with the triangle: column 0 reads source column 0 twice (weights 64 and 192).
	Image row =
	    MakeImage(4, 1, {RGBA{10, 20, 30, 255}, RGBA{90, 90, 90, 255}, RGBA{0, 0, 0, 255}, RGBA{200, 100, 0, 255}});
	Image d = RescaleFilterWhole(row, 8, 1, FilterTriangle);
	EXPECT_EQ(d[0][0], row[0][0]);
	EXPECT_EQ(d[0][7], row[0][3]);
	// Column 1 lies a quarter of the way from source 0 to 1.
	EXPECT_EQ(d[0][1].b, (10 * 192 + 90 * 64) / 256);
	// The same size with the box reproduces the image.
	Image img = MakeImage(9, 7, RandomPixels(63, 5));
	EXPECT_EQ(Pixels(RescaleFilterWhole(img, 9, 7, FilterBox)), Pixels(img));
}

TEST(RescaleFilter, AlphaRules)
{
	Image opaque = OpaquePhoto(37, 23);
	Image translucent = MakeImage(37, 23, RandomPixels(37 * 23, 9));
	for(int filter = 0; filter < FILTER_COUNT; filter++)
		for(Size d : {Size(12, 7), Size(80, 50), Size(37, 9)}) {
			Image o = RescaleFilterWhole(opaque, d, filter);
			ASSERT_EQ(o.GetSize(), d);
			for(RGBA p : Pixels(o))
				ASSERT_EQ(p.a, 255) << filter;
			for(RGBA p : Pixels(RescaleFilterWhole(translucent, d, filter)))
				ASSERT_TRUE(p.r <= p.a && p.g <= p.a && p.b <= p.a) << filter << " " << p.ToString().Begin();
		}
}

TEST(RescaleFilter, NumbersAndEdges)
{
	Image img = CopyWithResolution(MakeImage(20, 10, RandomPixels(200, 2)), 1);
	Image area = RescaleImage(img, Size(7, 3), Rect(1, 1, 19, 9));
	EXPECT_EQ(Pixels(RescaleFilter(img, Size(7, 3), Rect(1, 1, 19, 9), INT_NULL)), Pixels(area));
	for(int filter : {-1, (int)FILTER_COUNT, 1000, INT_MAX})
		EXPECT_TRUE(RescaleFilterWhole(img, 5, 5, filter).IsEmpty()) << filter;
	EXPECT_TRUE(RescaleFilterWhole(img, 0, 5, FilterMitchell).IsEmpty());
	EXPECT_TRUE(RescaleFilter(img, Size(4, 4), Rect(3, 3, 3, 8), FilterMitchell).IsEmpty());

	Image h = RescaleFilterWhole(img, 10, 5, FilterLanczos3);
	EXPECT_EQ(h.GetResolution(), 1);
	EXPECT_EQ(h.GetHotSpot(), Point(0, 0));

	// A radius of 0: transparent pixels of the destination size.
	Image zero = RescaleFilter(img, 6, 4, GetRescaleKernel(FilterTriangle), 0);
	ASSERT_EQ(zero.GetSize(), Size(6, 4));
	for(RGBA p : Pixels(zero))
		EXPECT_EQ(p, (RGBA{0, 0, 0, 0}));

	// A cancel before row 0: nothing written, every pixel transparent.
	Image cancelled = RescaleFilterWhole(img, 8, 8, FilterBSpline, [](int, int) { return true; });
	for(RGBA p : Pixels(cancelled))
		EXPECT_EQ(p, (RGBA{0, 0, 0, 0}));
	int rows = 0;
	RescaleFilterWhole(img, 8, 8, FilterBSpline, [&](int y, int n) {
		rows++;
		return y == 3;
	});
	EXPECT_EQ(rows, 4);

	// A source rectangle reaching outside the image reads its edge, never beyond it.
	Image flat = SolidImageRGBA(Size(4, 4), RGBA{40, 50, 60, 255});
	for(RGBA p : Pixels(RescaleFilter(flat, Size(9, 9), Rect(-20, -20, 30, 30), FilterLanczos5)))
		EXPECT_EQ(p, (RGBA{40, 50, 60, 255}));
}
