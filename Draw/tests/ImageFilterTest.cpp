// 3 x 3 filters (edges, sharpening, etching) and the Gaussian blur: its box sizes, constant
// images, serial against parallel, images smaller than the box, Pillow's GaussianBlur.
#include "DrawFixtures.h"
#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Reports its window: the red bytes of the pixels above, below, left and right of the centre.
struct WindowSpy : ImageFilter9 {
	RGBA Compute(const RGBA **s) override { return RGBA{s[0][1].r, s[2][1].r, s[1][0].r, s[1][2].r}; }
};

Image RedRamp(int cx, int cy)
{
	ImageBuffer b(cx, cy);
	for(int y = 0; y < cy; y++)
		for(int x = 0; x < cx; x++)
			b[y][x] = RGBA{0, 0, (byte)(10 * y + x), 255};
	return Image(b);
}

// A smooth picture with noise, as photographs are.
Image Photo(int w, int h, dword seed, bool opaque = false)
{
	std::vector<RGBA> px = RandomPixels(w * h, seed, true);
	for(int y = 0; y < h; y++)
		for(int x = 0; x < w; x++) {
			RGBA& p = px[y * w + x];
			if(opaque || y < h / 2) {
				int a = opaque ? 255 : (x * 255 / w + y) & 255;
				int n = p.r % 16;
				p = RGBA{(byte)(a * ((x + n) % 97) / 97), (byte)(a * ((y * 3 + n) % 89) / 89),
				         (byte)(a * ((x + y) % 61) / 61), (byte)a};
			}
		}
	return MakeImage(w, h, px);
}

// The largest and the mean difference of the bytes.
std::pair<int, double> Difference(const Image& a, const String& b)
{
	const byte *p = (const byte *)a.Begin(), *q = (const byte *)b.Begin();
	int worst = 0;
	double sum = 0;
	for(int i = 0; i < b.GetLength(); i++) {
		worst = std::max(worst, abs(p[i] - q[i]));
		sum += abs(p[i] - q[i]);
	}
	return {worst, sum / b.GetLength()};
}

// Three box blurs done plainly: every output is the sum of its window, the line's ends
// repeated beyond them, divided by the window's size. The radii are those GaussianBlur
// picks for a deviation r.
std::vector<RGBA> PlainBlur(const Image& img, int r)
{
	int wl = (int)sqrt(4.0 * r * r + 1);
	wl -= wl % 2 == 0;
	int m = (int)lround((12.0 * r * r - 3.0 * wl * wl - 12.0 * wl - 9) / (-4.0 * wl - 4));
	int w = img.GetWidth(), h = img.GetHeight();
	std::vector<RGBA> px = Pixels(img), line;
	auto blur = [&](int n, int b, auto at) {
		line.assign(n, RGBA());
		for(int c = 0; c < 4; c++) {
			auto get = [&](int i) { return (int)((const byte *)&at(std::clamp(i, 0, n - 1)))[c]; };
			int sum = 0;
			for(int j = -b; j <= b; j++)
				sum += get(j);
			for(int i = 0; i < n; i++) {
				((byte *)&line[i])[c] = (byte)(sum / (2 * b + 1));
				sum += get(i + b + 1) - get(i - b);
			}
		}
		for(int i = 0; i < n; i++)
			at(i) = line[i];
	};
	for(int pass = 0; pass < 3; pass++) {
		int b = ((pass < m ? wl : wl + 2) - 1) / 2;
		for(int y = 0; y < h; y++)
			blur(w, b, [&](int x) -> RGBA& { return px[y * w + x]; });
		for(int x = 0; x < w; x++)
			blur(h, b, [&](int y) -> RGBA& { return px[y * w + x]; });
	}
	return px;
}

} // namespace

TEST(ImageFilter, BorderPixelsRepeat)
{
	WindowSpy spy;
	// One row: it is the row above and below; the end columns repeat.
	Image one = FilterImage(RedRamp(3, 1), spy);
	EXPECT_EQ(one[0][0], (RGBA{0, 0, 0, 1}));
	EXPECT_EQ(one[0][2], (RGBA{2, 2, 1, 2}));
	Image tall = FilterImage(CopyWithResolution(RedRamp(1, 3), 1), spy);
	EXPECT_EQ(tall[0][0], (RGBA{0, 10, 0, 0}));
	EXPECT_EQ(tall[1][0], (RGBA{0, 20, 10, 10}));
	EXPECT_EQ(tall[2][0], (RGBA{10, 20, 20, 20}));
	EXPECT_EQ(tall.GetResolution(), 1);
	EXPECT_TRUE(FilterImage(Image(), spy).IsEmpty());
}

TEST(ImageFilter, Sharpen)
{
	Image flat = SolidImageRGBA(Size(4, 3), RGBA{30, 60, 90, 200});
	EXPECT_EQ(Pixels(SharpenImage(flat, 77)), Pixels(flat));
	Image noise = MakeImage(5, 4, RandomPixels(20, 3));
	EXPECT_EQ(Pixels(SharpenImage(noise, 0)), Pixels(noise));
	Image dot = SolidImageRGBA(Size(1, 1), RGBA{1, 2, 3, 4});
	EXPECT_EQ(Pixels(SharpenImage(dot, 100)), Pixels(dot));
	// A bright centre in grey: v = c (16384 + 64 k) - k (7 * 4 * 100 + 9 * 4 * 100).
	ImageBuffer b(3, 3);
	FillPixels(b.Begin(), RGBA{100, 100, 100, 255}, 9);
	b[1][1] = RGBA{200, 200, 200, 255};
	Image s = SharpenImage(Image(b), 16);
	int v = 200 * (16384 + 64 * 16) - 16 * (7 * 400 + 9 * 400);
	EXPECT_EQ(s[1][1].r, std::min(v >> 14, 255));
	EXPECT_EQ(s[1][1].a, 255);
	// The corner: neighbours outside repeat the border, one direct neighbour is the centre.
	int c = 100 * (16384 + 64 * 16) - 16 * (7 * (100 + 100 + 100 + 200) + 9 * 400);
	EXPECT_EQ(s[0][0].g, c >> 14);
}

TEST(ImageFilter, EtchGivesGreyWithAHighlight)
{
	ImageBuffer b(3, 3);
	FillPixels(b.Begin(), RGBA{0, 0, 0, 0}, 9);
	b[0][0] = RGBA{0, 0, 0, 255};
	Image e = EtchImage(Image(b));
	EXPECT_EQ(e[0][0], (RGBA{128, 128, 128, 255}));
	EXPECT_EQ(e[1][1], (RGBA{255, 255, 255, 255}));
	// Above the first row the first row repeats: its dark pixel lights its right neighbour too.
	EXPECT_EQ(e[0][1], (RGBA{255, 255, 255, 255}));
	EXPECT_EQ(e[0][2], (RGBA{0, 0, 0, 0}));
	EXPECT_EQ(e[2][2], (RGBA{0, 0, 0, 0}));
}

TEST(GaussianBlur, BoxSizes)
{
	Image img = RedRamp(4, 4);
	EXPECT_EQ(GaussianBlur(img, 0).GetSerialId(), img.GetSerialId());
	EXPECT_TRUE(GaussianBlur(Image(), 3).IsEmpty());
	// Radius 1: boxes of 1, 1 and 3 pixels, so one 3 x 3 box over an impulse.
	ImageBuffer b(5, 5);
	FillPixels(b.Begin(), RGBA{0, 0, 0, 255}, 25);
	b[2][2] = RGBA{255, 255, 255, 255};
	Image g = GaussianBlur(Image(b), 1);
	for(int y = 0; y < 5; y++)
		for(int x = 0; x < 5; x++)
			EXPECT_EQ(g[y][x].g, abs(x - 2) <= 1 && abs(y - 2) <= 1 ? 255 / 3 / 3 : 0) << x << "," << y;
}

TEST(GaussianBlur, ConstantImagesStayConstant)
{
	// Radius 24 uses a box of 49, where a product with the reciprocal in doubles falls
	// below exact multiples.
	for(int r : {1, 5, 24, 60})
		for(RGBA p : {RGBA{255, 255, 255, 255}, RGBA{49, 98, 147, 196}, RGBA{1, 2, 3, 4}}) {
			Image flat = SolidImageRGBA(Size(70, 50), p);
			Image g = GaussianBlur(flat, r, r % 2);
			EXPECT_EQ(Pixels(g), Pixels(flat)) << r << " " << p.ToString().Begin();
		}
}

TEST(GaussianBlur, ParallelEqualsSerial)
{
	Image img = MakeImage(301, 203, RandomPixels(301 * 203, 7));
	for(int r : {2, 7, 30})
		EXPECT_EQ(Pixels(GaussianBlur(img, r, true)), Pixels(GaussianBlur(img, r, false))) << r;
}

TEST(GaussianBlur, MatchesPlainBoxBlurs)
{
	// Column blocks with a few columns left over, odd heights, lines shorter than the box,
	// and boxes too wide for 16-bit sums.
	struct Case {
		int w, h, radius;
	} cases[] = {{301, 203, 2}, {301, 203, 30}, {130, 9, 1}, {130, 9, 3},
	             {5, 300, 4},   {260, 7, 60},   {290, 283, 140}};
	for(const Case& c : cases) {
		Image img = MakeImage(c.w, c.h, RandomPixels(c.w * c.h, c.radius));
		std::vector<RGBA> want = PlainBlur(img, c.radius);
		EXPECT_EQ(Pixels(GaussianBlur(img, c.radius, false)), want) << c.w << "x" << c.h << " r " << c.radius;
		EXPECT_EQ(Pixels(GaussianBlur(img, c.radius, true)), want) << c.w << "x" << c.h << " r " << c.radius;
	}
}

TEST(GaussianBlur, ImagesSmallerThanTheBox)
{
	// Every read stays in the image: a constant line stays constant, a mirrored image blurs
	// to the mirrored result, and a one-pixel image to itself.
	Image flat = SolidImageRGBA(Size(3, 2), RGBA{10, 20, 30, 40});
	EXPECT_EQ(Pixels(GaussianBlur(flat, 40)), Pixels(flat));
	Image dot = SolidImageRGBA(Size(1, 1), RGBA{5, 6, 7, 8});
	EXPECT_EQ(Pixels(GaussianBlur(dot, 100, true)), Pixels(dot));
	Image img = MakeImage(5, 3, RandomPixels(15, 11));
	for(int r : {3, 20, 1000})
		EXPECT_EQ(Pixels(FlipLeftRight(GaussianBlur(img, r))), Pixels(GaussianBlur(FlipLeftRight(img), r))) << r;
}

TEST(GaussianBlur, CloseToPillow)
{
	PeerFolder tmp("blur");
	struct Case {
		int w, h, radius;
	} cases[] = {{200, 150, 3}, {200, 150, 8}, {97, 61, 20}, {9, 5, 12}};
	for(const Case& c : cases) {
		Image img = Photo(c.w, c.h, c.radius);
		ASSERT_TRUE(SaveFile(tmp("in.bin"), PixelBytes(img)));
		String cmd =
		    FormatThree("/usr/bin/python3 " QEL_DRAW_PEERS "/pilblur.py in.bin %d %d %d out.bin", c.w, c.h, c.radius);
		ASSERT_EQ(tmp.Shell(cmd), 0);
		String want = LoadFile(tmp("out.bin"));
		ASSERT_EQ(want.GetLength(), 4 * c.w * c.h);
		auto [worst, mean] = Difference(GaussianBlur(img, c.radius, true), want);
		// Pillow's boxes have fractional sizes and round; these have whole pixels and each of
		// the six passes truncates, about half a level down each.
		EXPECT_LE(worst, 10) << c.w << "x" << c.h << " r " << c.radius;
		EXPECT_LE(mean, 4.0) << c.w << "x" << c.h << " r " << c.radius;
	}
}
