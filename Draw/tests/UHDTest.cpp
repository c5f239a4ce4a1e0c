// High-resolution images: the mode and its image-list resets, adapting images, the
// edge-directed enlargement (corners, colour distance, quarter-turn symmetry) and halving.
#include "FontFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

const RGBA kRed{0, 0, 255, 255};

Image Solid(int cx, int cy, RGBA p) { return SolidImageRGBA(Size(cx, cy), p); }

// A registered list with one replaced image: a reset shows as the replacement gone. Lists
// stay registered, so it lives as long as the program.
struct ProbeList {
	ImageList list;
	Image marker = Solid(1, 1, kRed);

	ProbeList()
	{
		static const char *names[] = {"probe"};
		list.Init(names, 1);
		RegisterImageList("UHDProbeImg", list);
		list.SetImage(0, marker);
	}
	bool WasReset() { return list.GetImage(0).GetSerialId() != marker.GetSerialId(); }
};

// The enlargement's rule applied directly, pixel by pixel and corner by corner.
std::vector<RGBA> DirectUpscale(const Image& img, RGBA background)
{
	int w = img.GetWidth(), h = img.GetHeight();
	auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h ? img[y][x] : background; };
	auto d = UpscaleColorDistance;
	static const int offsets[12][2] = {{0, 0},  {-1, -1}, {0, -1}, {1, -1},  {-1, 0}, {1, 0},
	                                   {-1, 1}, {0, 1},   {-1, -2}, {0, -2}, {-2, -1}, {-2, 0}};
	std::vector<RGBA> out(4 * w * h);
	for(int y = 0; y < h; y++)
		for(int x = 0; x < w; x++)
			for(int j = 0; j < 4; j++) {
				RGBA n[12];
				for(int k = 0; k < 12; k++) {
					int dx = offsets[k][0], dy = offsets[k][1];
					for(int t = 0; t < j; t++)
						std::tie(dx, dy) = std::make_pair(-dy, dx);
					n[k] = at(x + dx, y + dy);
				}
				enum { E, A, B, C, D, F, G, H, A1, B1, A0, D0 };
				int e = d(n[E], n[C]) + d(n[E], n[G]) + d(n[A], n[D0]) + d(n[A], n[B1]) + 4 * d(n[B], n[D]);
				int i = d(n[B], n[F]) + d(n[B], n[A1]) + d(n[D], n[A0]) + d(n[D], n[H]) + 4 * d(n[E], n[A]);
				RGBA p = n[E];
				if(e < i) {
					RGBA q = d(n[E], n[D]) <= d(n[E], n[B]) ? n[D] : n[B];
					p = RGBA{(byte)((p.b + q.b) >> 1), (byte)((p.g + q.g) >> 1), (byte)((p.r + q.r) >> 1), p.a};
				}
				int cx = 2 * x + (j == 1 || j == 2), cy = 2 * y + (j >= 2);
				out[cy * 2 * w + cx] = p;
			}
	return out;
}

} // namespace

TEST(UHD, ModeFollowsTheStandardFont)
{
	static ProbeList probe;
	probe.list.SetImage(0, probe.marker);
	SetStdFont(Font(2, 40));
	EXPECT_GT(GetStdFontSize().cy, 24);
	EXPECT_TRUE(IsUHDMode());
	EXPECT_TRUE(probe.WasReset());
	probe.list.SetImage(0, probe.marker);
	SyncUHDMode(); // no change: nothing reset
	EXPECT_FALSE(probe.WasReset());
	SetStdFont(Font(2, 12));
	EXPECT_LE(GetStdFontSize().cy, 24);
	EXPECT_FALSE(IsUHDMode());
	EXPECT_TRUE(probe.WasReset());
	probe.list.SetImage(0, probe.marker);
	SetUHDMode(false); // resets even without a change
	EXPECT_TRUE(probe.WasReset());
}

TEST(UHD, AdaptImages)
{
	Image none = CopyWithResolution(Solid(4, 4, kRed), IMAGE_RESOLUTION_NONE);
	Image standard = CopyWithResolution(Solid(4, 4, kRed), IMAGE_RESOLUTION_STANDARD);
	Image uhd = CopyWithResolution(Solid(4, 4, kRed), IMAGE_RESOLUTION_UHD);
	EXPECT_EQ(AdaptImageToUHD(none).GetSerialId(), none.GetSerialId());
	EXPECT_EQ(AdaptImageToUHD(standard).GetSerialId(), standard.GetSerialId());
	Image half = AdaptImageToUHD(uhd);
	EXPECT_EQ(half.GetSize(), Size(2, 2));
	EXPECT_EQ(AdaptImageToUHD(uhd).GetSerialId(), half.GetSerialId()); // through the cache
	EXPECT_EQ(AdaptImageToUHDHeight(standard, 100).GetSerialId(), standard.GetSerialId());
	SetUHDMode(true);
	EXPECT_EQ(AdaptImageToUHD(none).GetSerialId(), none.GetSerialId());
	EXPECT_EQ(AdaptImageToUHD(uhd).GetSerialId(), uhd.GetSerialId());
	Image big = AdaptImageToUHD(standard);
	EXPECT_EQ(big.GetSize(), Size(8, 8));
	EXPECT_EQ(big.GetResolution(), IMAGE_RESOLUTION_UHD);
	EXPECT_EQ(AdaptImageToUHDHeight(none, 4).GetSize(), Size(8, 8));
	EXPECT_EQ(AdaptImageToUHDHeight(none, 3).GetSerialId(), none.GetSerialId());
	SetUHDMode(false);
}

TEST(UHD, ColorDistance)
{
	EXPECT_EQ(UpscaleColorDistance(RGBA{0, 0, 0, 0}, RGBA{3, 2, 1, 99}), 16169 * 1 + 23345 * 2 + 8486 * 3);
	EXPECT_EQ(UpscaleColorDistance(RGBA{9, 9, 9, 0}, RGBA{9, 9, 9, 255}), 0);
}

TEST(UHD, OpaqueEnlargement)
{
	// One pixel: every neighbour is the background, so e = 2d < i = 4d and each corner is
	// halfway to it; a pixel equal to the background stays.
	RGBA bg{200, 100, 50, 255}, p{0, 30, 250, 255};
	Image one = Upscale2xOpaque(Solid(1, 1, p), bg);
	ASSERT_EQ(one.GetSize(), Size(2, 2));
	for(RGBA q : Pixels(one))
		EXPECT_EQ(q, (RGBA{100, 65, 150, 255}));
	for(RGBA q : Pixels(Upscale2xOpaque(Solid(1, 1, bg), bg)))
		EXPECT_EQ(q, bg);
}

TEST(UHD, OpaqueEnlargementFollowsTheRule)
{
	// Few colours, so that edges and ties are common; sizes down to one pixel.
	for(Size sz : {Size(1, 1), Size(2, 5), Size(13, 11)}) {
		std::vector<RGBA> px = RandomPixels(sz.cx * sz.cy, sz.cx, false);
		for(RGBA& q : px)
			q = RGBA{(byte)(q.b & 0xC0), (byte)(q.g & 0x80), (byte)(q.r & 0xC0), 255};
		Image img = MakeImage(sz.cx, sz.cy, px);
		for(RGBA bg : {kRed, RGBA{0, 0, 0, 255}})
			EXPECT_EQ(Pixels(Upscale2xOpaque(img, bg)), DirectUpscale(img, bg)) << sz.cx << "x" << sz.cy;
	}
}

TEST(UHD, EnlargementIsSymmetricUnderQuarterTurns)
{
	// Corner j uses corner 0's neighbourhood turned j times: turning the image turns the
	// result.
	std::vector<RGBA> px = RandomPixels(9 * 7, 31, false);
	for(RGBA& q : px)
		q.a = 255;
	Image img = MakeImage(9, 7, px);
	EXPECT_EQ(Pixels(Rotate90Cw(Upscale2xOpaque(img, kRed))), Pixels(Upscale2xOpaque(Rotate90Cw(img), kRed)));
	Image alpha = MakeImage(6, 5, RandomPixels(30, 12));
	// (Turning moves the spots, which would select replication.)
	Image turned = CopyWithImageSpots(Rotate90Cw(alpha), Point(0, 0), Point(0, 0));
	EXPECT_EQ(Pixels(Rotate90Cw(Upscale2x(alpha))), Pixels(Upscale2x(turned)));
}

TEST(UHD, Upscale2x)
{
	// One colour: unchanged except the outer sub-pixel of each image corner, blended half
	// with white and with black; the alpha rebuilt from the two is 127 for red.
	Image u = Upscale2x(CopyWithResolution(Solid(3, 2, kRed), 0));
	ASSERT_EQ(u.GetSize(), Size(6, 4));
	EXPECT_EQ(u.GetResolution(), IMAGE_RESOLUTION_UHD);
	for(int y = 0; y < 4; y++)
		for(int x = 0; x < 6; x++) {
			bool corner = (x == 0 || x == 5) && (y == 0 || y == 3);
			if(corner) {
				EXPECT_EQ(u[y][x].a, 127) << x << "," << y;
			} else
				EXPECT_EQ(u[y][x], kRed) << x << "," << y;
		}
	// A second spot selects pixel replication; the spots are doubled.
	Image spots = CopyWithImageSpots(MakeImage(4, 3, RandomPixels(12, 2)), Point(1, 1), Point(3, 2));
	Image z = Upscale2x(spots);
	EXPECT_EQ(Pixels(z), Pixels(PixelZoom(spots, 2, 2)));
	EXPECT_EQ(z.GetHotSpot(), Point(2, 2));
	EXPECT_EQ(z.Get2ndSpot(), Point(6, 4));
	EXPECT_TRUE(Upscale2x(Image()).IsEmpty());
}

TEST(UHD, DownscaleUHD)
{
	Image img = MakeImage(5, 3, RandomPixels(15, 4));
	Image d = DownscaleUHD(CopyWithResolution(img, 1));
	EXPECT_EQ(d.GetSize(), Size(2, 1));
	EXPECT_EQ(d.GetResolution(), IMAGE_RESOLUTION_STANDARD);
	EXPECT_EQ(Pixels(d), Pixels(RescaleFilterWhole(img, 2, 1, FilterLanczos3)));
	// A second spot: the triangle kernel, spots halved.
	Image s = CopyWithImageSpots(img, Point(3, 1), Point(5, 3));
	Image t = DownscaleUHD(s);
	EXPECT_EQ(Pixels(t), Pixels(RescaleFilterWhole(img, 2, 1, FilterTriangle)));
	EXPECT_EQ(t.GetHotSpot(), Point(1, 0));
	EXPECT_EQ(t.Get2ndSpot(), Point(2, 1));
	EXPECT_TRUE(DownscaleUHD(Image()).IsEmpty());
}
