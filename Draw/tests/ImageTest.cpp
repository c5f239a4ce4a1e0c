// Images and image buffers: sharing and taking pixels over, the kind scan, equality and
// hashing, premultiplying, the two renderings; orientations.
#include "DrawFixtures.h"
#include "Fixtures.h"

#include <thread>

using namespace Qel;
using namespace QelTest;

// Checks how pixels travel between the writable ImageBuffer and the shared Image. Building an
// Image from a non-empty buffer takes the pixel block out of the buffer; building a buffer from an
// Image takes it back if that Image is the sole holder and copies it otherwise, and the Image ends
// up empty either way. So a source must not be read after a transfer. The later tests use the same
// round trips to set spots, dots and resolution, then check conversions, thread sharing and
// orientations.
TEST(Image, EmptyImage) {
	Image img;
	EXPECT_TRUE(img.IsEmpty());
	EXPECT_EQ(img.GetSize(), Size(0, 0));
	EXPECT_EQ(img.GetResolution(), -1);
	EXPECT_EQ(img.GetStoredKind(), IMAGE_ALPHA);
	EXPECT_EQ(img.GetKindScan(), IMAGE_EMPTY);
	EXPECT_EQ(img.GetAuxData(0), 0u);
	EXPECT_EQ(img.GetSerialId(), 0);
	img.SetAuxData(1, 2);
	EXPECT_EQ(img.GetAuxData(1), 0u);
	EXPECT_EQ(img.HashPixels(), HashMemory(nullptr, 0));
	EXPECT_EQ(img.DebugText(), "Image (0, 0)");
	// One zero side is enough to make the buffer empty, whatever the other side is, and an Image
	// built from it has nothing to take.
	ImageBuffer b(0, 5);
	RGBA *block = b.Begin();
	Image none(b);
	EXPECT_TRUE(none.IsEmpty());
	EXPECT_EQ(b.Begin(), block); // the buffer keeps its block
	EXPECT_TRUE(Image().IsSame(none));
}

// Sizes from outside data: a buffer whose pixels cannot be had is the empty buffer, and the
// process goes on.
TEST(ImageBuffer, TryCreateLeavesAnEmptyBufferWhenThePixelsCannotBeHad) {
	ImageBuffer b(10, 10);
	b.SetHotSpot(Point(3, 4));
	b.SetKind(IMAGE_OPAQUE);
	EXPECT_FALSE(b.TryCreate(30000, 30000)); // 3.6 GB
	// A failed call leaves nothing of the former 10 x 10 buffer: the hot spot and the kind go back
	// to their defaults along with the size.
	EXPECT_TRUE(b.IsEmpty());
	EXPECT_EQ(b.GetHotSpot(), Point(0, 0));
	EXPECT_EQ(b.GetKind(), IMAGE_UNKNOWN);
	EXPECT_TRUE(Image(b).IsEmpty());
	EXPECT_FALSE(b.TryCreate(-1, 10));
	{
		// The limit has to lie between the two requests below: 4000 x 4000 x 4 bytes is 64 MB and
		// is refused, 1000 x 1000 x 4 is 4 MB and passes.
		MemoryLimitScope limit(16 << 10);
		EXPECT_FALSE(b.TryCreate(4000, 4000)); // 64 MB
		EXPECT_TRUE(b.IsEmpty());
		EXPECT_TRUE(b.TryCreate(1000, 1000));
	}
	// The limit ended with its scope, so the size refused above now succeeds; reading the very
	// last pixel shows that the block reaches its full length.
	ASSERT_TRUE(b.TryCreate(4000, 4000));
	EXPECT_EQ(b.GetSize(), Size(4000, 4000));
	FillPixels(b.Begin(), RGBA{1, 2, 3, 255}, b.GetLength());
	EXPECT_EQ(Image(b)[3999][3999], (RGBA{1, 2, 3, 255}));
}

TEST(Image, PixelsMoveWithoutCopy) {
	ImageBuffer b(3, 2);
	// The block's address is kept because comparing pointers is what tells a move from a copy;
	// equal pixels would not.
	RGBA *block = b.Begin();
	FillPixels(block, RGBA{1, 2, 3, 255}, 6);
	b.SetHotSpot(Point(1, 1));
	b.SetResolution(IMAGE_RESOLUTION_UHD);
	Image img(b);
	EXPECT_EQ(b.Begin(), nullptr);
	EXPECT_EQ(img.Begin(), block);
	EXPECT_EQ(img.GetHotSpot(), Point(1, 1));
	EXPECT_EQ(img.GetResolution(), 1);
	int64 serial = img.GetSerialId();
	EXPECT_GT(serial, 0);

	ImageBuffer again(img); // the sole owner: the same block comes back
	EXPECT_TRUE(img.IsEmpty());
	EXPECT_EQ(again.Begin(), block);
	EXPECT_EQ(again.GetKind(), IMAGE_UNKNOWN);
	EXPECT_EQ(again.GetHotSpot(), Point(1, 1));

	Image shared(again);
	// The block is the same as in the first Image, yet the serial is new and larger: it identifies
	// the Image made, not the memory.
	EXPECT_GT(shared.GetSerialId(), serial);
	Image other = shared;
	ImageBuffer copy(shared); // another copy exists: the pixels are copied
	EXPECT_TRUE(shared.IsEmpty());
	EXPECT_NE(copy.Begin(), block);
	EXPECT_EQ(other.Begin(), block);
	// Writing to the copy must not show through the Image that still holds the original block.
	copy[0][0] = RGBA{0, 0, 0, 0};
	EXPECT_EQ(other[0][0], (RGBA{1, 2, 3, 255}));

	ImageBuffer moved(std::move(copy));
	EXPECT_EQ(copy.Begin(), nullptr);
	EXPECT_EQ(moved[0][0], (RGBA{0, 0, 0, 0}));
	ImageBuffer assigned;
	assigned = std::move(moved);
	EXPECT_EQ(assigned.GetSize(), Size(3, 2));
	ImageBuffer deep;
	deep.CopyFrom(assigned);
	EXPECT_NE(deep.Begin(), assigned.Begin());
	EXPECT_EQ(deep[1][2], assigned[1][2]);
	EXPECT_EQ(deep.GetHotSpot(), Point(1, 1));
}

TEST(Image, KindScan) {
	std::vector<RGBA> px(9, RGBA{1, 1, 1, 255});
	EXPECT_EQ(MakeImage(9, 1, px).GetKindScan(), IMAGE_OPAQUE);
	px[8].a = 254; // beyond the last multiple of four
	EXPECT_EQ(MakeImage(9, 1, px).GetKindScan(), IMAGE_ALPHA);
	px[8].a = 255;
	px[2].a = 0;
	Image img = MakeImage(3, 3, px);
	EXPECT_EQ(img.GetStoredKind(), IMAGE_UNKNOWN);
	EXPECT_EQ(img.GetKindScan(), IMAGE_ALPHA); // never "mask" from a scan
	// The scan stores its answer in the image, so a query for the stored kind changes from unknown
	// to alpha without any pixel being touched.
	EXPECT_EQ(img.GetStoredKind(), IMAGE_ALPHA);
}

TEST(Image, EqualityAndHash) {
	std::vector<RGBA> px = RandomPixels(12, 5);
	Image a = MakeImage(4, 3, px), b = MakeImage(4, 3, px);
	EXPECT_NE(a.GetSerialId(), b.GetSerialId());
	EXPECT_TRUE(a.IsSame(b));
	EXPECT_EQ(a.HashPixels(), b.HashPixels());
	// 12 pixels of 4 bytes are 48. The hash takes in the pixel bytes alone, so images of different
	// shape or resolution can share a hash and still not be the same.
	EXPECT_EQ(a.HashPixels(), HashMemory(px.data(), 48));
	b.GetKindScan();
	EXPECT_TRUE(a == b); // the kind never matters
	// This empties b, and the assignment two lines down gives it back the same pixels, so the
	// resolution is the only difference left to detect.
	ImageBuffer c(b);
	c.SetResolution(0);
	b = c;
	EXPECT_TRUE(a != b);
	EXPECT_FALSE(a.IsSame(MakeImage(3, 4, px)));
	ImageBuffer d(MakeImage(4, 3, px));
	d.Set2ndSpot(Point(1, 0));
	EXPECT_FALSE(a.IsSame(Image(d)));
	px[11].g ^= 1;
	EXPECT_FALSE(a.IsSame(MakeImage(4, 3, px)));
}

TEST(Image, PremultipliedAndUnmultiplied) {
	std::vector<RGBA> opaque(6, RGBA{10, 20, 30, 255});
	Image o = MakeImage(3, 2, opaque);
	EXPECT_EQ(o.Premultiplied().GetSerialId(), o.GetSerialId()); // shared, not converted
	std::vector<RGBA> px = {{255, 255, 255, 128}, {10, 20, 30, 255}, {5, 5, 5, 0}, {200, 100, 50, 200}};
	ImageBuffer b(2, 2);
	std::copy(px.begin(), px.end(), b.Begin());
	b.SetHotSpot(Point(1, 0));
	b.SetDots(Size(5, 6));
	Image img(b);
	Image p = img.Premultiplied();
	EXPECT_EQ(p.GetStoredKind(), IMAGE_ALPHA);
	EXPECT_EQ(p[0][0], (RGBA{128, 128, 128, 128}));
	// Alpha 0 clears the colour 5, 5, 5 as well, so unmultiplying could not bring it back.
	EXPECT_EQ(p[1][0], (RGBA{0, 0, 0, 0}));
	EXPECT_EQ(p.GetHotSpot(), Point(1, 0));
	EXPECT_EQ(p.GetDots(), Size(5, 6));
	Image u = p.Unmultiplied();
	EXPECT_EQ(u[0][0], (RGBA{255, 255, 255, 128}));
	// With alphas of only 0 and 255 the conversion reports a mask, where GetKindScan would answer
	// alpha for the same pixels.
	std::vector<RGBA> mask = {{10, 10, 10, 255}, {3, 3, 3, 0}};
	EXPECT_EQ(MakeImage(2, 1, mask).Premultiplied().GetStoredKind(), IMAGE_MASK);

	ImageBuffer inPlace(2, 1);
	inPlace[0][0] = RGBA{255, 255, 255, 128};
	inPlace[0][1] = RGBA{255, 255, 255, 0};
	inPlace.SetKind(IMAGE_OPAQUE); // skipped: the buffer says there is nothing to do
	inPlace.Premultiply();
	EXPECT_EQ(inPlace[0][0].b, 255);
	inPlace.SetKind(IMAGE_UNKNOWN);
	inPlace.Premultiply();
	EXPECT_EQ(inPlace[0][0].b, 128);
	// Premultiplying in place leaves the stored kind alone, and nothing marks the pixels as done,
	// so a second call would scale them again.
	EXPECT_EQ(inPlace.GetKind(), IMAGE_UNKNOWN);
	EXPECT_EQ(inPlace.ScanKind(), IMAGE_ALPHA);
}

TEST(Image, DpiAndInfo) {
	ImageBuffer b(300, 150);
	b.SetDPI(Size(300, 72));
	// Dots are 600 to the inch: 300 pixels at 300 DPI are 1 inch, or 600 dots; 150 pixels at 72
	// DPI are 2.083 inches, or 1250.
	EXPECT_EQ(b.GetDots(), Size(600, 1250));
	EXPECT_EQ(b.GetDPI(), Size(300, 72));
	// Zero dots mean an unknown physical size, and the DPI on that axis must come out as 0 rather
	// than divide by zero.
	b.SetDots(Size(0, 1250));
	EXPECT_EQ(b.GetDPI(), Size(0, 72));
	b.SetHotSpot(Point(3, 4));
	b.Set2ndSpot(Point(5, 6));
	Image img(b);
	EXPECT_EQ(img.GetDPI(), Size(0, 72));
	ImageBuffer c(2, 2);
	c.CopyInfo(img);
	EXPECT_EQ(c.Get2ndSpot(), Point(5, 6));
	EXPECT_EQ(c.GetResolution(), -1);
	// Copying from an empty image is a reset, not a no-op. CopySpots below brings back the spots
	// alone and leaves the dots at zero.
	c.CopyInfo(Image());
	EXPECT_EQ(c.GetHotSpot(), Point(0, 0));
	c.CopySpots(img);
	EXPECT_EQ(c.GetHotSpot(), Point(3, 4));
	EXPECT_EQ(c.GetDots(), Size(0, 0));
}

TEST(Image, AlphaFromTwoBackgrounds) {
	// RGBA lists blue, green, red, alpha, so the third number is the red from which the alpha is
	// worked out: black's red minus white's red plus 255.
	std::vector<RGBA> w = {{255, 255, 255, 255}, {40, 50, 60, 255}, {255, 200, 128, 255}};
	std::vector<RGBA> k = {{0, 0, 0, 255}, {40, 50, 60, 255}, {127, 72, 0, 255}};
	Image a = AlphaFromTwoBackgrounds(MakeImage(3, 1, w), MakeImage(3, 1, k));
	EXPECT_EQ(a[0][0], (RGBA{0, 0, 0, 0}));           // white over white, black over black
	EXPECT_EQ(a[0][1], (RGBA{40, 50, 60, 255}));      // equal reds: opaque
	EXPECT_EQ(a[0][2], (RGBA{126, 71, 0, 127}));       // alpha 0 - 128 + 255, then premultiplied
	EXPECT_TRUE(AlphaFromTwoBackgrounds(MakeImage(3, 1, w), MakeImage(2, 1, k)).IsEmpty());
}

TEST(Image, SharedAcrossThreads) {
	Image img = MakeImage(64, 64, RandomPixels(64 * 64, 8));
	std::vector<std::thread> threads;
	for(int i = 0; i < 4; i++)
		threads.emplace_back([img] {
			for(int j = 0; j < 20000; j++) {
				// Each pass raises and drops the shared holder count while the other threads do
				// the same. A lost update would free the pixels early or never.
				Image copy = img;
				Image other;
				other = copy;
				EXPECT_FALSE(other.IsEmpty());
			}
		});
	// The captured copies go away with their threads, so img is the sole holder only after every
	// join.
	for(std::thread& t : threads)
		t.join();
	ImageBuffer b(img); // the last holder again: no copy
	EXPECT_FALSE(b.IsEmpty());
}

TEST(Image, Orientations) {
	// 3 x 2: pixel (x, y) has blue x and green y; spots at (0, 1) and (2, 0).
	ImageBuffer b(3, 2);
	for(int y = 0; y < 2; y++)
		for(int x = 0; x < 3; x++)
			b[y][x] = RGBA{(byte)x, (byte)y, 0, 255};
	b.SetHotSpot(Point(0, 1));
	b.Set2ndSpot(Point(2, 0));
	b.SetResolution(IMAGE_RESOLUTION_UHD);
	b.SetDots(Size(30, 20));
	Image img(b);
	// Each pixel's colour records where it came from, so this reads the source position of
	// whatever now stands at (x, y).
	auto at = [](const Image& i, int x, int y) { return Point(i[y][x].b, i[y][x].g); };
	// p00 and p10 are the source positions expected at (0, 0) and (1, 0). In codes 1 to 7 the
	// spots are put back in order as top-left and bottom-right: mirroring x for code 1 sends (0,
	// 1) and (2, 0) to (2, 1) and (0, 0), which are stored as (0, 0) and (2, 1).
	struct Case { int code; Size size; Point p00, p10, hot, spot2; int res; };
	for(Case k : std::initializer_list<Case>{
	        {0, Size(3, 2), Point(0, 0), Point(1, 0), Point(0, 1), Point(2, 0), 1},
	        {1, Size(3, 2), Point(2, 0), Point(1, 0), Point(0, 0), Point(2, 1), 1},
	        {2, Size(3, 2), Point(2, 1), Point(1, 1), Point(0, 0), Point(2, 1), -1},
	        {3, Size(3, 2), Point(0, 1), Point(1, 1), Point(0, 0), Point(2, 1), 1},
	        {4, Size(2, 3), Point(0, 0), Point(0, 1), Point(0, 0), Point(1, 2), 1},
	        {5, Size(2, 3), Point(0, 1), Point(0, 0), Point(0, 0), Point(1, 2), 1},
	        {6, Size(2, 3), Point(2, 1), Point(2, 0), Point(0, 0), Point(1, 2), 1},
	        {7, Size(2, 3), Point(2, 0), Point(2, 1), Point(0, 0), Point(1, 2), 1},
	        {8, Size(3, 2), Point(0, 0), Point(1, 0), Point(0, 1), Point(2, 0), 1},
	    }) {
		SCOPED_TRACE(k.code);
		Image r = OrientImage(img, k.code);
		EXPECT_EQ(r.GetSize(), k.size);
		EXPECT_EQ(at(r, 0, 0), k.p00);
		EXPECT_EQ(at(r, 1, 0), k.p10);
		EXPECT_EQ(r.GetHotSpot(), k.hot);
		EXPECT_EQ(r.Get2ndSpot(), k.spot2);
		EXPECT_EQ(r.GetResolution(), k.res);
	}
	EXPECT_EQ(Rotate90Cw(img).GetDots(), Size(20, 30));
	EXPECT_EQ(OrientImage(img, 0).GetSerialId(), img.GetSerialId());
}
