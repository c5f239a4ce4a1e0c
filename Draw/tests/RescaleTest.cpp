// The rescaler: map weights, exact halving and eighths, enlargement, source rectangles,
// Pillow's BOX filter; size helpers.
#include "DrawFixtures.h"
#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Entries of a map as text: first tap (absolute) and weights.
std::string MapText(const RescaleMap& m) {
	std::string s;
	int tap = 0;
	for(int k = 0; k < m.n; k++) {
		// An entry is m.size ints: the distance of its first tap from that of the entry before,
		// then the weights. Taps must therefore be summed in order from entry 0; halving 4 pixels
		// stores the distances 0 and 2.
		const int *e = m.entry.begin() + k * m.size;
		tap += e[0];
		s += "[" + std::to_string(tap);
		for(int i = 1; i < m.size; i++)
			s += " " + std::to_string(e[i]);
		s += "]";
	}
	return s;
}

std::string Map(int d, int s0, int s1, int sourceSize) {
	RescaleMap m;
	BuildRescaleMap(m, 0, d, 0, d, s0, s1, 0, sourceSize, 1, 256);
	return MapText(m);
}

} // namespace

TEST(Rescale, Curve) {
	const byte *c = RescaleCurve();
	EXPECT_EQ(c[0], 0);
	// Entries 256 and 768 give the weights 71 and 184 of the 2 -> 4 map below, a quarter and three
	// quarters of the way between two pixels.
	EXPECT_EQ(c[256], 71);
	EXPECT_EQ(c[512], 128);
	EXPECT_EQ(c[768], 184);
	EXPECT_EQ(c[1023], 255);
	for(int i = 1; i < 1024; i++)
		ASSERT_GE(c[i], c[i - 1]);
}

TEST(Rescale, MapWeights) {
	// Destination centres fall at source positions -0.25, 0.25, 0.75 and 1.25. The outer two are
	// held to the end pixels; the inner ones split 256 into 185 + 71 and 72 + 184.
	EXPECT_EQ(Map(4, 0, 2, 2), "[0 256 0][0 185 71][0 72 184][0 0 256]"); // 2 -> 4
	EXPECT_EQ(Map(2, 0, 4, 4), "[0 128 128][2 128 128]");                   // halving
	// 256 / 3 is 85.33; the last weight takes what the truncated ones leave, 256 - 2 x 85 = 86.
	EXPECT_EQ(Map(1, 0, 3, 3), "[0 85 85 86]");
	// Pixel 0 covers 1.5 source pixels: 256 / 1.5 gives 170, and 86 remain. Pixel 1 starts in
	// source pixel 1, but its three taps start at 0 with a zero weight, or they would reach pixel
	// 3.
	EXPECT_EQ(Map(2, 0, 3, 3), "[0 170 86 0][0 0 85 171]"); // by 1.5: the window stays inside
	EXPECT_EQ(Map(3, 0, 3, 3), "[0 256][1 256][2 256]");
	// An entry without weights stands for four evenly spaced samples of equal share, here pixels
	// 0, 2, 4, 6 and 8, 10, 12, 14.
	EXPECT_EQ(Map(2, 0, 16, 16), "[0][8]");                                 // by 8: samples
	EXPECT_EQ(Map(5, 0, 1, 1), "[0 256][0 256][0 256][0 256][0 256]");       // one pixel
	EXPECT_EQ(Map(2, 1, 3, 4), "[1 256][2 256]");                           // a source range
	RescaleMap m;
	BuildRescaleMap(m, 0, 2, 0, 2, 0, 16, 0, 16, 1, 256);
	EXPECT_EQ(m.step, 2);
	BuildRescaleMap(m, 0, 4, 0, 4, 3, 3, 0, 16, 1, 256);
	EXPECT_TRUE(m.IsEmpty());
	// A source range half outside: the destination is clipped to what the source covers.
	BuildRescaleMap(m, 0, 4, 0, 4, -2, 2, 0, 2, 1, 256);
	// Destination pixels 0 and 1 fall on source -2 and -1, so the map begins at 2 and has two
	// entries.
	EXPECT_EQ(m.start, 2);
	EXPECT_EQ(m.n, 2);
	// Every entry of many maps sums to 256 and reads inside the visible source.
	for(int d = 1; d < 40; d++)
		for(int s = 1; s < 40; s++) {
			BuildRescaleMap(m, 0, d, 0, d, 0, s, 0, s, 1, 256);
			int tap = 0;
			for(int k = 0; k < m.n; k++) {
				const int *e = m.entry.begin() + k * m.size;
				tap += e[0];
				// A sampling entry reads its first tap and three more, m.step apart, so it spans 3
				// * step + 1 pixels: 7 for a step of 2.
				int sum = 0, reach = m.size > 1 ? m.taps : 3 * m.step + 1;
				for(int i = 1; i < m.size; i++)
					sum += e[i];
				ASSERT_TRUE(m.size == 1 || sum == 256) << d << " " << s << " " << k;
				ASSERT_TRUE(tap >= 0 && tap + reach <= s) << d << " " << s << " " << k;
			}
		}
}

namespace {

// The rescaler's arithmetic written out plainly over its maps: the row function by the
// horizontal taps, then the vertical combination.
Image Reference(const Image& img, Size d) {
	Size sz = img.GetSize();
	RescaleMap h, v;
	BuildRescaleMap(h, 0, d.cx, 0, d.cx, 0, sz.cx, 0, sz.cx, 1, 256);
	BuildRescaleMap(v, 0, d.cy, 0, d.cy, 0, sz.cy, 0, sz.cy, 1, 256);
	// The sums of a row keep their scale of 256 and are not shifted down yet; dropping bits here
	// as well could change the final result.
	auto row = [&](int y, std::vector<int>& out) {
		out.assign(h.n * 4, 0);
		int tap = 0;
		for(int x = 0; x < h.n; x++) {
			const int *e = h.entry.begin() + x * h.size;
			tap += e[0];
			for(int c = 0; c < 4; c++) {
				const byte *p = (const byte *)(img[y] + tap) + c;
				// Four samples times 64 carry the same total weight of 256 as the weighted taps
				// do.
				if(h.size == 1)
					out[4 * x + c] = (p[0] + p[4 * h.step] + p[8 * h.step] + p[12 * h.step]) * 64;
				else
					for(int k = 0; k < h.taps; k++)
						out[4 * x + c] += e[1 + k] * p[4 * k];
			}
		}
	};
	ImageBuffer b(d);
	int r = 0;
	for(int y = 0; y < d.cy; y++) {
		const int *e = v.entry.begin() + y * v.size;
		r += e[0];
		std::vector<int> l[4];
		int taps = v.size == 1 ? 4 : v.taps;
		for(int k = 0; k < taps; k++)
			row(v.size == 1 ? r + k * v.step : r + k, l[k]);
		byte *t = (byte *)b[y];
		for(int i = 0; i < h.n * 4; i++) {
			int64 s = 0;
			for(int k = 0; k < taps; k++)
				s += (int64)(v.size == 1 ? 1 : e[1 + k]) * l[k][i];
			// Sampled rows have a weight of 1 each, so the scale is 4 x 256 = 1 << 10; weighted
			// rows give 256 x 256 = 1 << 16. Both shifts truncate.
			t[i] = (byte)(v.size == 1 ? s >> 10 : s >> 16);
		}
	}
	return Image(b);
}

} // namespace

TEST(Rescale, EqualsItsArithmeticWrittenOut) {
	Image img = MakeImage(41, 37, RandomPixels(41 * 37, 9));
	for(Size d : {Size(20, 18), Size(13, 37), Size(41, 12), Size(7, 5), Size(100, 90), Size(60, 20), Size(27, 25),
	              Size(3, 70), Size(41, 37 * 3 / 2)}) {
		SCOPED_TRACE(testing::Message() << d.cx << " x " << d.cy);
		EXPECT_TRUE(Pixels(RescaleImageWhole(img, d)) == Pixels(Reference(img, d)));
	}
}

TEST(Rescale, SameSizeAndRectangles) {
	Image img = MakeImage(10, 8, RandomPixels(80, 1));
	// The same serial id shows that no new image is made when size and rectangle change nothing.
	EXPECT_EQ(RescaleImage(img, Size(10, 8), Rect(0, 0, 10, 8)).GetSerialId(), img.GetSerialId());
	Image part = RescaleImage(img, Size(4, 3), Rect(2, 1, 6, 4)); // equal scale: a crop
	ASSERT_EQ(part.GetSize(), Size(4, 3));
	for(int y = 0; y < 3; y++)
		for(int x = 0; x < 4; x++)
			ASSERT_EQ(part[y][x], img[y + 1][x + 2]);
	EXPECT_EQ(part.GetHotSpot(), Point(0, 0));
	EXPECT_EQ(part.GetResolution(), -1);
	// Half the rectangle outside the image: that part stays clear, nothing is read past it.
	Image out = RescaleImage(img, Size(10, 8), Rect(-5, -4, 5, 4));
	ASSERT_EQ(out.GetSize(), Size(10, 8));
	EXPECT_EQ(out[0][0], (RGBA{0, 0, 0, 0}));
	EXPECT_EQ(out[3][4], (RGBA{0, 0, 0, 0}));
	// The image begins at destination (5, 4), since the rectangle begins at (-5, -4); (9, 7) is
	// then source (4, 3).
	EXPECT_EQ(out[4][5], img[0][0]);
	EXPECT_EQ(out[7][9], img[3][4]);
	EXPECT_EQ(RescaleImageWhole(img, 0, 5).GetSize(), Size(0, 0));
	EXPECT_TRUE(RescaleImageWhole(img, -3, 4).IsEmpty());
	EXPECT_TRUE(RescaleImageWhole(img, Size(4, -1)).IsEmpty());
	// -10 x -8 is a positive area, so each side needs its own test.
	EXPECT_TRUE(RescaleImage(img, Size(-10, -8), Rect(0, 0, 10, 8)).IsEmpty());
	// Source rectangles from damaged data: inverted, wider than an int, at the int's edges.
	for(Rect r : {Rect(6, 0, 2, 8), Rect(INT_MIN, 0, INT_MAX, 8), Rect(INT_MIN, INT_MIN, -1, -1),
	              Rect(2, 2, INT_MAX, INT_MAX)}) {
		Image m = RescaleImage(img, Size(7, 5), r);
		ASSERT_EQ(m.GetSize(), Size(7, 5));
	}
	Image clear = RescaleImageWhole(Image(), 5, 5); // nothing to read: clear pixels
	ASSERT_EQ(clear.GetSize(), Size(5, 5));
	EXPECT_EQ(clear[4][4], (RGBA{0, 0, 0, 0}));
}

// A size whose pixels cannot be had gives the empty image, and the process goes on.
TEST(Rescale, ToASizeWhosePixelsCannotBeHad) {
	Image img = MakeImage(4, 4, RandomPixels(16, 2));
	{
		MemoryLimitScope limit(16 << 10);
		EXPECT_TRUE(RescaleImageWhole(img, 5000, 4000).IsEmpty()); // 80 MB
	}
	// The limit ends with the block above; the same size now succeeds, so only the memory stood in
	// the way.
	Image big = RescaleImageWhole(img, 5000, 4000);
	ASSERT_EQ(big.GetSize(), Size(5000, 4000));
	EXPECT_EQ(big[3999][4999], img[3][3]);
}

// A clipped rescaler gives exactly the whole destination's pixels inside its clip.
TEST(Rescale, ClippedLinesEqualTheWhole) {
	Image img = MakeImage(29, 17, RandomPixels(29 * 17, 4));
	for(Size d : {Size(90, 70), Size(11, 6), Size(29, 5), Size(200, 3)}) {
		Image whole = RescaleImage(img, d, Rect(-3, 2, 27, 17));
		for(Rect c : {Rect(0, 0, d.cx, d.cy), Rect(1, 1, d.cx - 1, d.cy - 1), Rect(d.cx / 2, d.cy / 3, d.cx, d.cy / 3 + 2),
		              Rect(-5, -5, 3, 2)}) {
			ImageRaster raster(img);
			Rescaler r;
			// At 90 wide a source pixel takes 3 columns, so the 3 source columns left of the image
			// fill columns 0 to 8; the clip that ends at column 3 sees none of the image, and its
			// lines must be clear.
			r.Create(d, raster, Rect(-3, 2, 27, 17), c); // false where the clip shows no source: clear lines
			Rect k(std::max(c.left, 0), std::max(c.top, 0), std::min(c.right, d.cx), std::min(c.bottom, d.cy));
			std::vector<RGBA> line(k.right - k.left);
			for(int y = k.top; y < k.bottom; y++) {
				// GetLine takes no row number: each call gives the next line, starting from the
				// top of the clip, so no row may be skipped.
				r.GetLine(line.data());
				ASSERT_EQ(memcmp(line.data(), whole[y] + k.left, line.size() * sizeof(RGBA)), 0) << d.cx << " " << y;
			}
		}
	}
}

TEST(Rescale, HalvingAndEighthsAreExactAverages) {
	int w = 64, h = 48;
	Image img = MakeImage(w, h, RandomPixels(w * h, 2));
	Image half = RescaleImageWhole(img, w / 2, h / 2);
	for(int y = 0; y < h / 2; y++)
		for(int x = 0; x < w / 2; x++) {
			const RGBA *a = img[2 * y] + 2 * x, *b = img[2 * y + 1] + 2 * x;
			// The weights are 128 both ways, and 128 x 128 / 65536 is a quarter, so the sum is
			// shifted by 2 and truncated.
			RGBA want{(byte)((a[0].b + a[1].b + b[0].b + b[1].b) >> 2), (byte)((a[0].g + a[1].g + b[0].g + b[1].g) >> 2),
			          (byte)((a[0].r + a[1].r + b[0].r + b[1].r) >> 2), (byte)((a[0].a + a[1].a + b[0].a + b[1].a) >> 2)};
			ASSERT_EQ(half[y][x], want) << x << " " << y;
		}
	Image eighth = RescaleImageWhole(img, w / 8, h / 8);
	for(int y = 0; y < h / 8; y++)
		for(int x = 0; x < w / 8; x++) {
			int sum = 0;
			for(int i = 0; i < 4; i++)
				for(int j = 0; j < 4; j++)
					sum += img[8 * y + 2 * i][8 * x + 2 * j].g; // samples at step 2
			// 16 of the 64 pixels of a block are read; * 64 >> 10 divides their sum by 16.
			ASSERT_EQ(eighth[y][x].g, sum * 64 >> 10) << x << " " << y;
		}
}

TEST(Rescale, Enlargement) {
	Image column = MakeImage(1, 3, {RGBA{1, 2, 3, 4}, RGBA{5, 6, 7, 8}, RGBA{9, 9, 9, 9}});
	Image wide = RescaleImageWhole(column, 7, 3);
	for(int y = 0; y < 3; y++)
		for(int x = 0; x < 7; x++)
			ASSERT_EQ(wide[y][x], column[y][0]);
	Image two = MakeImage(2, 1, {RGBA{0, 0, 0, 0}, RGBA{255, 255, 255, 255}});
	Image four = RescaleImageWhole(two, 4, 1);
	EXPECT_EQ(four[0][0].g, 0);
	// The weight is 71 of 256: 18105 >> 8 = 70. The next pixel gets 46920 >> 8 = 183.
	EXPECT_EQ(four[0][1].g, 71 * 255 >> 8);
	EXPECT_EQ(four[0][2].g, 184 * 255 >> 8);
	EXPECT_EQ(four[0][3].g, 255);
	// Premultiplied pixels stay premultiplied through every scale.
	Image img = MakeImage(13, 11, RandomPixels(13 * 11, 3));
	for(Size sz : {Size(29, 31), Size(5, 40), Size(100, 3), Size(4, 4), Size(13, 11), Size(3, 2)}) {
		// The four channels share the same weights, none negative, and the same truncation, so a
		// colour no larger than its alpha stays so.
		Image r = RescaleImageWhole(img, sz);
		ASSERT_EQ(r.GetSize(), sz);
		for(const RGBA& p : Pixels(r))
			ASSERT_TRUE(p.r <= p.a && p.g <= p.a && p.b <= p.a) << p.ToString().Begin();
	}
}

TEST(Rescale, ProgressCancels) {
	Image img = MakeImage(8, 8, RandomPixels(64, 4));
	ImageRaster src(img);
	ImageEncoder enc;
	int calls = 0;
	// A callback that returns true stops the work: the result is false and there is no second
	// call.
	EXPECT_FALSE(RescaleRaster(enc, Size(4, 4), src, Rect(0, 0, 8, 8), [&](int i, int n) { calls++; return true; }));
	EXPECT_EQ(calls, 1);
	ImageEncoder all;
	EXPECT_TRUE(RescaleRaster(all, Size(4, 4), src, Rect(0, 0, 8, 8), [&](int i, int n) { return i > 10; }));
}

TEST(Rescale, HalvingMatchesPillowBox) {
	PeerFolder tmp("rescale");
	int w = 200, h = 150;
	std::vector<RGBA> px = RandomPixels(w * h, 5);
	// Smooth areas with noise on top, as in photographs, besides the random pixels.
	for(int y = 0; y < h / 2; y++)
		for(int x = 0; x < w; x++) {
			// Blue and green are a times at most 1 and red equals a, so these pixels are
			// premultiplied. Only the upper half is replaced; the lower keeps the random pixels.
			int a = (x * 255 / w + y) & 255;
			px[y * w + x] = RGBA{(byte)(a * (x % 7) / 7), (byte)(a / 2), (byte)a, (byte)a};
		}
	Image img = MakeImage(w, h, px);
	ASSERT_TRUE(SaveFile(tmp("in.bin"), String((const char *)img.Begin(), 4 * w * h)));
	ASSERT_EQ(tmp.Shell("/usr/bin/python3 " QEL_DRAW_PEERS "/pilresize.py in.bin 200 150 100 75 BOX out.bin"), 0);
	String want = LoadFile(tmp("out.bin"));
	Image half = RescaleImageWhole(img, 100, 75);
	ASSERT_EQ(want.GetLength(), 100 * 75 * 4);
	const byte *a = (const byte *)half.Begin(), *b = (const byte *)want.Begin();
	int worst = 0;
	for(int i = 0; i < want.GetLength(); i++)
		worst = std::max(worst, abs(a[i] - b[i]));
	// The halving truncates, so a sum of 7 gives 1 where rounding gives 2; a difference of one
	// step is therefore allowed.
	EXPECT_LE(worst, 1);
}

TEST(Rescale, SizeHelpers) {
	EXPECT_EQ(KeepAspectSize(Size(200, 100), 50, 0), Size(50, 25));
	EXPECT_EQ(KeepAspectSize(Size(200, 100), 0, 50), Size(100, 50));
	EXPECT_EQ(KeepAspectSize(Size(200, 100), 0, 0), Size(200, 100));
	EXPECT_EQ(KeepAspectSize(Size(0, 100), 7, 0), Size(0, 0));
	EXPECT_EQ(KeepAspectSize(Size(3, 4), 5, 6), Size(5, 6));
	EXPECT_EQ(FitSize(Size(200, 100), 50, 50), Size(50, 25));
	EXPECT_EQ(FitSize(Size(100, 200), 50, 50), Size(25, 50));
	EXPECT_EQ(FitSize(Size(100, 200), 0, 50), Size(0, 0));
	EXPECT_EQ(ScaleSize(Size(7, -7), 1, 2), Size(3, -3));
	EXPECT_EQ(ScaleSizeBelow(Size(7, 6), 1, 2), Size(2, 3));
	EXPECT_EQ(ScaleSizeAbove(Size(7, 6), 1, 2), Size(4, 3));
	EXPECT_EQ(ScaleSizeBy(Size(10, 10), Size(1, 3), Size(2, 4)), Size(5, 7));
	// Rounds down, not towards zero as ScaleSize does: -3.5 becomes -4 here and -3 there.
	EXPECT_EQ(DivideSize(Size(-7, 7), 2), Size(-4, 3));
	EXPECT_EQ(DivideSizeCeil(Size(-7, 7), 2), Size(-3, 4));
	EXPECT_EQ(DivideSizeBy(Size(9, 9), Size(2, 4)), Size(4, 2));
	Pointf m = MidPoint(Pointf(1, 2), Pointf(4, 8));
	EXPECT_EQ(m.x, 2.5);
	EXPECT_EQ(m.y, 5);

	// A null left edge is enough to make the rectangle count as null: it does not intersect r, and
	// in a union the other operand is the result.
	Rectf r(0, 0, 1, 1), nul(DOUBLE_NULL, 0, 0, 0);
	EXPECT_TRUE(r.Intersects(Rectf(1, 0, 2, 1))); // a shared edge
	EXPECT_FALSE(r.Intersects(Rectf(1.5, 0, 2, 1)));
	EXPECT_FALSE(r.Intersects(nul));
	Rectf u = nul;
	u.Union(r);
	EXPECT_EQ(u, r);
	u.Union(nul);
	EXPECT_EQ(u, r);
	u.Union(Rectf(-1, 0.5, 0.5, 3));
	EXPECT_EQ(u, Rectf(-1, 0, 1, 3));
	Pointf p = u.Bind(Pointf(5, -5));
	EXPECT_EQ(p, Pointf(1, 0));
}
