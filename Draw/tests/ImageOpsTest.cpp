// Image operations: spots, made images, rectangle copies and their clipping, crops and
// bounds, colour rules, dithering against ImageMagick, pixel zoom and the guarded edges.
#include "DrawFixtures.h"
#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

const RGBA kRed{0, 0, 255, 255};
const RGBA kClear{0, 0, 0, 0};

Image Solid(int cx, int cy, RGBA p) { return SolidImageRGBA(Size(cx, cy), p); }

// An image whose pixel (x, y) is opaque with red x, green y, blue 7.
Image Ramp(int cx, int cy)
{
	ImageBuffer b(cx, cy);
	for(int y = 0; y < cy; y++)
		for(int x = 0; x < cx; x++)
			b[y][x] = RGBA{7, (byte)y, (byte)x, 255};
	return Image(b);
}

Image WithInfo(Image img, Point hot, Point second, int resolution)
{
	SetImageSpots(img, hot, second);
	SetImageResolution(img, resolution);
	return img;
}

} // namespace

TEST(ImageOps, SpotsAndResolution)
{
	Image img = Ramp(4, 3);
	Image a = SetImageSpotsXY(img, 1, 2, 3, 1);
	EXPECT_EQ(a.GetHotSpot(), Point(1, 2));
	EXPECT_EQ(a.Get2ndSpot(), Point(3, 1));
	EXPECT_EQ(img.GetHotSpot(), Point(0, 0)); // the value form leaves the argument alone
	Image h = SetImageHotSpot(a, 0, 1);
	EXPECT_EQ(h.GetHotSpot(), Point(0, 1));
	EXPECT_EQ(h.Get2ndSpot(), Point(3, 1));
	EXPECT_EQ(Pixels(h), Pixels(img));
	EXPECT_EQ(CopyWithResolution(img, 1).GetResolution(), 1);
	EXPECT_EQ(CopyWithResolution(img, CopyWithResolution(img, 0)).GetResolution(), 0);

	Image c = CopyWithImageSpots(img, Point(-3, 9), Point(7, 2));
	ClampImageSpots(c);
	EXPECT_EQ(c.GetHotSpot(), Point(0, 2));
	EXPECT_EQ(c.Get2ndSpot(), Point(3, 2));
	int64 serial = c.GetSerialId();
	ClampImageSpots(c); // nothing to move: the image stays as it is
	EXPECT_EQ(c.GetSerialId(), serial);

	ImageBuffer b(2, 2);
	SetSpotsAsRect(b, 5, 1, 2, 4);
	EXPECT_EQ(b.GetHotSpot(), Point(2, 1));
	EXPECT_EQ(b.Get2ndSpot(), Point(5, 4));
}

TEST(ImageOps, MadeImages)
{
	Image s = SolidImage(Size(3, 2), Color(255, 0, 0));
	EXPECT_EQ(s.GetSize(), Size(3, 2));
	EXPECT_EQ(s[1][2], kRed);
	EXPECT_EQ(SolidImage(Size(1, 1), Color())[0][0], kClear);
	EXPECT_TRUE(SolidImage(Size(0, 5), Color(1, 2, 3)).IsEmpty());

	Image f = FadeOutImage(Size(4, 2), Color(255, 255, 255));
	int want[] = {0, 63, 127, 191};
	for(int x = 0; x < 4; x++) {
		EXPECT_EQ(f[0][x].a, want[x]);
		EXPECT_EQ(f[1][x].r, 255 * (want[x] + (want[x] >> 7)) >> 8); // premultiplied white
	}
}

TEST(ImageOps, RectangleCopiesClipToBothImages)
{
	Image src = Ramp(4, 4);
	// Placed at (-1, -2): the part of r landing inside the target, from the matching offset.
	ImageBuffer t(3, 3);
	FillPixels(t.Begin(), kClear, 9);
	CopyImageRect(t, Point(-1, -2), src, Rect(0, 0, 4, 4));
	EXPECT_EQ(t[0][0], (RGBA{7, 2, 1, 255}));
	EXPECT_EQ(t[1][2], (RGBA{7, 3, 3, 255}));
	EXPECT_EQ(t[2][0], kClear); // below the source's last row

	// The target takes the source's resolution even when nothing is copied.
	ImageBuffer u(2, 2);
	CopyImageRect(u, Point(5, 5), CopyWithResolution(src, 1), Rect(0, 0, 4, 4));
	EXPECT_EQ(u.GetResolution(), 1);

	Image in = Solid(3, 3, kClear);
	CopyImageRect(in, Point(1, 1), src, Rect(2, 2, 9, 9));
	EXPECT_EQ(in[1][1], (RGBA{7, 2, 2, 255}));
	EXPECT_EQ(in[2][2], (RGBA{7, 3, 3, 255}));
	EXPECT_EQ(in[0][0], kClear);

	Image f = Solid(4, 4, kClear);
	FillImageRect(f, Rect(-5, 2, 2, 99), kRed);
	EXPECT_EQ(f[2][0], kRed);
	EXPECT_EQ(f[3][1], kRed);
	EXPECT_EQ(f[3][2], kClear);
	EXPECT_EQ(f[1][0], kClear);
}

TEST(ImageOps, ApplyImageRowsMovesThePoint)
{
	ImageBuffer t(4, 4);
	FillPixels(t.Begin(), kClear, 16);
	Point p(-1, -1);
	int rows = 0;
	static int *counter;
	counter = &rows;
	ApplyImageRows(t, p, Ramp(3, 3), Rect(0, 0, 3, 3), [](RGBA *t, const RGBA *s, int n) {
		(*counter)++;
		CopyPixels(t, s, n);
	});
	EXPECT_EQ(rows, 2);
	EXPECT_EQ(p, Point(0, 2));
	EXPECT_EQ(t[0][0], (RGBA{7, 1, 1, 255}));
}

TEST(ImageOps, CompositingRules)
{
	Image base = WithInfo(Solid(2, 1, RGBA{200, 100, 50, 255}), Point(1, 0), Point(1, 0), 0);
	Image top = CopyWithResolution(Solid(2, 1, RGBA{40, 30, 20, 128}), 1);
	Image o = OverImage(std::as_const(base), top);
	int a = 128, w = 256 - a - (a >> 7);
	EXPECT_EQ(o[0][0], (RGBA{(byte)((200 * w >> 8) + 40), (byte)((100 * w >> 8) + 30), (byte)((50 * w >> 8) + 20),
	                         (byte)((255 * w >> 8) + 128)}));
	EXPECT_EQ(o.GetResolution(), 1);
	EXPECT_EQ(o.GetHotSpot(), Point(1, 0));
	EXPECT_EQ(base[0][0].b, 200);
	OverImage(base, top); // in place
	EXPECT_TRUE(base.IsSame(o));

	// Straight colour blended over the target: w = a + (a >> 7), t' = t + (w (s - t) >> 8).
	Image blended = Solid(1, 1, RGBA{100, 100, 100, 10});
	BlendImageRectOpaque(blended, Point(0, 0), Solid(1, 1, RGBA{200, 0, 100, 128}), Rect(0, 0, 1, 1));
	int bw = 128 + 1;
	EXPECT_EQ(blended[0][0], (RGBA{(byte)(100 + (bw * 100 >> 8)), (byte)(100 + (bw * -100 >> 8)), 100, 255}));
}

TEST(ImageOps, CropsAndParts)
{
	Image img = WithInfo(Ramp(5, 4), Point(2, 2), Point(3, 3), 1);
	EXPECT_EQ(CropImageRect(img, Rect(0, 0, 5, 4)).GetSerialId(), img.GetSerialId());
	EXPECT_TRUE(CropImageRect(img, Rect(6, 0, 9, 2)).IsEmpty());
	Image c = CropImage(img, 3, 1, 5, 2);
	EXPECT_EQ(c.GetSize(), Size(2, 2));
	EXPECT_EQ(c[0][0], (RGBA{7, 1, 3, 255}));
	EXPECT_EQ(c.GetHotSpot(), Point(0, 0));
	EXPECT_EQ(c.GetResolution(), 1);

	// A part reaching outside the image: what the image does not cover is transparent.
	Image p = CopyImagePart(img, Rect(3, 2, 8, 7));
	ASSERT_EQ(p.GetSize(), Size(5, 5));
	EXPECT_EQ(p[0][0], (RGBA{7, 2, 3, 255}));
	EXPECT_EQ(p[1][1], (RGBA{7, 3, 4, 255}));
	for(int y = 0; y < 5; y++)
		for(int x = 0; x < 5; x++)
			if(x >= 2 || y >= 2) {
				EXPECT_EQ(p[y][x], kClear) << x << "," << y;
			}
	EXPECT_TRUE(CopyImagePart(img, Rect(2, 2, 2, 9)).IsEmpty());

	Image m = AddImageMargins(img, 1, 2, 0, 1, kRed);
	EXPECT_EQ(m.GetSize(), Size(6, 7));
	EXPECT_EQ(m[0][0], kRed);
	EXPECT_EQ(m[2][1], (RGBA{7, 0, 0, 255}));
	EXPECT_EQ(m[6][5], kRed);
	EXPECT_EQ(m.GetResolution(), 1);

	Image canvas = SetImageCanvas(img, 7, 2);
	EXPECT_EQ(canvas.GetSize(), Size(7, 2));
	EXPECT_EQ(canvas[1][4], (RGBA{7, 1, 4, 255}));
	EXPECT_EQ(canvas[1][5], kClear);
}

TEST(ImageOps, BoundsAndAutoCrop)
{
	EXPECT_TRUE(FindImageBounds(Solid(3, 3, kRed), kRed).IsNullInstance());
	EXPECT_TRUE(FindImageBounds(Image(), kRed).IsNullInstance());

	auto framed = [](Rect r, Point hot) {
		ImageBuffer b(8, 8);
		FillPixels(b.Begin(), kClear, 64);
		for(int y = r.top; y < r.bottom; y++)
			for(int x = r.left; x < r.right; x++)
				b[y][x] = RGBA{1, 2, 3, 255};
		b[r.top][r.right - 1] = RGBA{9, 9, 9, 255};
		b.SetHotSpot(hot);
		b.Set2ndSpot(Point(6, 6));
		return Image(b);
	};
	Image imgs[] = {framed(Rect(2, 2, 5, 5), Point(3, 4)), framed(Rect(1, 3, 4, 6), Point(1, 3)), Solid(8, 8, kClear)};
	EXPECT_EQ(FindImageBounds(imgs[0], kClear), Rect(2, 2, 5, 5));
	AutoCropImages(imgs, 3, kClear);
	EXPECT_EQ(imgs[0].GetSize(), Size(4, 4)); // the union (1, 2, 5, 6)
	EXPECT_EQ(imgs[0][0][3], (RGBA{9, 9, 9, 255}));
	EXPECT_EQ(imgs[0].GetHotSpot(), Point(2, 2));
	EXPECT_EQ(imgs[0].Get2ndSpot(), Point(5, 4));
	EXPECT_EQ(imgs[1][1][0], (RGBA{1, 2, 3, 255}));
	EXPECT_EQ(imgs[1].GetHotSpot(), Point(0, 1));
	EXPECT_EQ(imgs[2].GetSize(), Size(4, 4)); // all background: cropped like the rest

	Image blank[] = {Solid(2, 2, kClear), Solid(3, 3, kClear)};
	AutoCropImages(blank, 2, kClear);
	EXPECT_TRUE(blank[0].IsEmpty() && blank[1].IsEmpty());
	AutoCropImages(nullptr, 0, kClear);
}

TEST(ImageOps, ColourRules)
{
	RGBA red = kRed, half{20, 40, 60, 128};
	Image img = WithInfo(MakeImage(2, 1, {red, half}), Point(1, 0), Point(1, 0), 0);
	// The half-transparent pixel of the straight-colour rules: its straight colour through
	// f, premultiplied again.
	RGBA straight = img.Unmultiplied()[0][1];
	auto viaStraight = [&](auto f) {
		RGBA p{(byte)f(straight.b), (byte)f(straight.g), (byte)f(straight.r), straight.a};
		PremultiplyPixels(&p, &p, 1);
		return p;
	};
	struct Case {
		const char *name;
		Image result;
		RGBA red, half;
	} cases[] = {
	    // grey = (77 R + 151 G + 28 B) >> 8 of the stored bytes: 76 for pure red.
	    {"ToGray", ToGray(img), {76, 76, 76, 255}, {43, 43, 43, 128}},
	    {"BlendToGray 128", BlendToGray(img, 128), {38, 38, 165, 255}, {31, 41, 51, 128}},
	    {"BlendToGray 0", BlendToGray(img, 0), red, half},
	    // Straight 255 and 0 move halfway to 128 at amount 128; 64 is where 0 lands.
	    {"AdjustContrast 128", AdjustContrast(img, 128), {64, 64, 191, 255}, viaStraight([](int c) {
		     return (((c - 128) * 128) >> 8) + 128;
	     })},
	    {"AdjustContrast 256", AdjustContrast(img, 256), red, half},
	    // g = 76 + 0 for red; t = g * 255 >> 8 = 75 for every channel of white.
	    {"ColorizeImage white 255",
	     ColorizeImage(img, Color(255, 255, 255), 255),
	     {75, 75, 75, 255},
	     viaStraight([&](int) {
		     int v = 77 * straight.r + 151 * straight.g + 28 * straight.b;
		     return ((v >> 8) + (v >> 15)) * 255 >> 8;
	     })},
	    {"ColorizeImage 0", ColorizeImage(img, Color(0, 0, 255), 0), red, half},
	    {"SetColorKeepAlpha", SetColorKeepAlpha(img, Color(0, 255, 0)), {0, 255, 0, 255}, {0, 128, 0, 128}},
	    {"ColorKeyImage", ColorKeyImage(img, Color(255, 0, 0)), kClear, half},
	};
	for(const Case& c : cases) {
		EXPECT_EQ(c.result[0][0], c.red) << c.name;
		EXPECT_EQ(c.result[0][1], c.half) << c.name;
		EXPECT_EQ(c.result.GetHotSpot(), Point(1, 0)) << c.name;
		EXPECT_EQ(c.result.GetResolution(), 0) << c.name;
	}

	Image r = ReplaceImageAlpha(Ramp(3, 2), Solid(2, 5, RGBA{0, 0, 0, 77}));
	EXPECT_EQ(r.GetSize(), Size(2, 2));
	EXPECT_EQ(r[1][1], (RGBA{7, 1, 1, 77})); // not premultiplied
	EXPECT_TRUE(ReplaceImageAlpha(Ramp(3, 2), Image()).IsEmpty());

	// The dark theme maps straight colour and keeps alpha.
	Image d = DarkThemeImage(img);
	RGBA dr = ColorToRGBA(DarkThemeColor(Color(255, 0, 0)));
	EXPECT_EQ(d[0][0], dr);
	EXPECT_EQ(d[0][1].a, 128);
}

TEST(ImageOps, StretchLevels)
{
	// Luma 50 and 200 only, cut 0: the levels stop at lo 51 and hi 205.
	ImageBuffer b(4, 1);
	b[0][0] = b[0][1] = RGBA{50, 50, 50, 255};
	b[0][2] = b[0][3] = RGBA{200, 200, 200, 255};
	Image img(b);
	Image s = StretchImageLevels(img, 0);
	int lo = 51, hi = 205;
	EXPECT_EQ(s[0][0].r, lo + (50 - lo) * 255 / (hi - lo));
	EXPECT_EQ(s[0][2].g, std::clamp(lo + (200 - lo) * 255 / (hi - lo), 0, 255));
	// A negative cut: an unshared copy with the same pixels.
	Image n = StretchImageLevels(img, -1);
	EXPECT_NE(n.GetSerialId(), img.GetSerialId());
	EXPECT_TRUE(n.IsSame(img));
	// A budget that covers every pixel: hi falls to lo, the image itself.
	Image flat = Solid(3, 3, RGBA{0, 0, 0, 255});
	EXPECT_EQ(StretchImageLevels(flat, 256).GetSerialId(), flat.GetSerialId());
}

TEST(ImageOps, OrderedDither)
{
	// Luma 255 at scale 400 gives 63: black exactly where the table holds 63 and 64.
	Image d = OrderedDither(Solid(16, 16, RGBA{255, 255, 255, 255}), 400);
	int black = 0;
	for(int y = 0; y < 16; y++)
		for(int x = 0; x < 16; x++)
			black += d[y][x].r == 0;
	EXPECT_EQ(black, 2 * 4);
	EXPECT_EQ(d[0][7].r, 0); // 64
	EXPECT_EQ(d[4][3].r, 0); // 63
	EXPECT_EQ(d[0][0], (RGBA{255, 255, 255, 255}));
	// Scale 0 does not divide by zero: it acts as scale 1.
	Image g = MakeImage(2, 1, {RGBA{0, 0, 0, 255}, RGBA{1, 1, 1, 255}});
	EXPECT_TRUE(OrderedDither(g, 0).IsSame(OrderedDither(g, 1)));
	EXPECT_EQ(OrderedDither(g, 0)[0][0].r, 0);
	EXPECT_EQ(OrderedDither(g, 0)[0][1].r, 255);
}

TEST(ImageOps, OrderedDitherDensityLikeImageMagick)
{
	// The arrangement differs from ImageMagick's o8x8; the share of white per grey level
	// must not. Each level fills a band of 8 rows (eight whole 8 x 8 tiles).
	PeerFolder tmp("dither");
	int w = 64, h = 256 * 8;
	ImageBuffer b(w, h);
	for(int y = 0; y < h; y++)
		FillPixels(b[y], RGBA{(byte)(y / 8), (byte)(y / 8), (byte)(y / 8), 255}, w);
	Image grey(b);
	ASSERT_TRUE(SaveFile(tmp("in.bin"), PixelBytes(grey)));
	ASSERT_EQ(tmp.Shell("convert-im6.q16 -size 64x2048 -depth 8 bgra:in.bin -colorspace gray "
	                    "-ordered-dither o8x8 -depth 8 gray:out.bin"),
	          0);
	String im = LoadFile(tmp("out.bin"));
	ASSERT_EQ(im.GetLength(), w * h);
	Image ours = OrderedDither(grey, 400);
	int worst = 0;
	for(int level = 0; level < 256; level++) {
		int a = 0, c = 0;
		for(int y = 8 * level; y < 8 * level + 8; y++)
			for(int x = 0; x < w; x++) {
				a += ours[y][x].r == 255;
				c += (byte)im[y * w + x] == 255;
			}
		worst = std::max(worst, abs(a - c));
	}
	EXPECT_LE(worst, 2 * 8) << "white pixels of eight tiles";
}

TEST(ImageOps, PixelZoom)
{
	Image img = WithInfo(Ramp(3, 2), Point(1, 1), Point(2, 1), 1);
	EXPECT_EQ(PixelZoom(img, 1, 1).GetSerialId(), img.GetSerialId());
	EXPECT_TRUE(PixelZoom(img, 0, 2).IsEmpty());
	EXPECT_TRUE(PixelZoom(img, 2, 0).IsEmpty());
	Image z = PixelZoom(img, 2, 3);
	ASSERT_EQ(z.GetSize(), Size(6, 6));
	EXPECT_EQ(z[5][5], img[1][2]);
	EXPECT_EQ(z[2][1], img[0][0]);
	EXPECT_EQ(z[3][2], img[1][1]);
	EXPECT_EQ(z.GetHotSpot(), Point(0, 0));
	EXPECT_EQ(z.GetResolution(), 1);
	// A negative factor narrows the rows to W / |hx| and keeps every |hx|-th pixel.
	Image wide = Ramp(7, 2);
	Image n = PixelZoom(wide, -3, 2);
	ASSERT_EQ(n.GetSize(), Size(2, 4));
	EXPECT_EQ(n[0][0], wide[0][0]);
	EXPECT_EQ(n[3][1], wide[1][3]);
	EXPECT_TRUE(PixelZoom(wide, -8, 1).IsEmpty());
	EXPECT_TRUE(PixelZoom(wide, 2, -1).IsEmpty());
}

TEST(ImageOps, EmptyInputsGiveEmptyResults)
{
	Image e;
	EXPECT_TRUE(ToGray(e).IsEmpty());
	EXPECT_TRUE(OrderedDither(e, 4).IsEmpty());
	EXPECT_TRUE(CropImage(e, 0, 0, 3, 3).IsEmpty());
	EXPECT_TRUE(OverImage(std::as_const(e), Ramp(2, 2)).IsEmpty());
	EXPECT_TRUE(DarkThemeImage(e).IsEmpty());
	EXPECT_TRUE(StretchImageLevels(e, 10).IsEmpty());
	EXPECT_TRUE(AddImageMargins(Ramp(2, 2), -2, 0, 0, 0, kRed).IsEmpty());
}

TEST(ImageOps, RotateByAngle) {
	// Angle 0 of 5 x 3: a box of even sides, 4 x 2, the source's nearest pixels.
	Image img = CopyWithResolution(Ramp(5, 3), 1);
	Image r = RotateByAngle(img, 0);
	ASSERT_EQ(r.GetSize(), Size(4, 2));
	EXPECT_EQ(r[1][3], img[1][3]);
	EXPECT_EQ(r.GetResolution(), 1);
	EXPECT_EQ(Pixels(RotateByAngle(img, 3600)), Pixels(r));
	// A quarter turn swaps the sides; 45 degrees of a square takes its diagonal, with the
	// corners outside the source clear.
	EXPECT_EQ(RotateByAngle(Ramp(4, 2), 900).GetSize(), Size(2, 4));
	Image d = RotateByAngle(Solid(10, 10, kRed), 450);
	ASSERT_EQ(d.GetSize(), Size(14, 14));
	EXPECT_EQ(d[0][0], kClear);
	EXPECT_EQ(d[7][7], kRed);
	EXPECT_TRUE(RotateByAngle(Image(), 100).IsEmpty());
}
