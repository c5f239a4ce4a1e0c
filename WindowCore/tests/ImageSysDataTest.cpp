// Images drawn on GDI targets: images with alpha are blended by the system from a copy kept
// per image, exactly as AlphaBlend of that copy blends; tinted images are blended in software;
// opaque images go straight to the device without a copy; the copies are swept.
#include "GdiFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Every alpha level and a spread of premultiplied colours, so that any rounding shows.
Image AlphaRamp(int cx = 64, int cy = 16)
{
	ImageBuffer b(cx, cy);
	for(int y = 0; y < cy; y++)
		for(int x = 0; x < cx; x++) {
			byte a = byte((x * 4 + y * 16 + 3) & 255);
			b[y][x] = RGBA{byte(a * x / cx), byte(a * y / cy), a, a};
		}
	return Image(b);
}

// What AlphaBlend of the image's pixels onto the surface gives.
void SystemBlend(DibDC& target, int x, int y, const Image& img)
{
	DibDC src(img.GetWidth(), img.GetHeight());
	memcpy((void *)src.pixels, img.Begin(), sizeof(RGBA) * img.GetLength());
	BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
	AlphaBlend(target.dc, x, y, img.GetWidth(), img.GetHeight(), src.dc, 0, 0, img.GetWidth(), img.GetHeight(), blend);
}

} // namespace

TEST(ImageSysData, AlphaImagesAreBlendedByTheSystemFromOneCopy) {
	Image img = AlphaRamp();
	for(COLORREF background : {RGB(255, 255, 255), RGB(10, 200, 90)}) {
		DibDC ours(100, 40, background), peer(100, 40, background);
		SystemBlend(peer, 7, 9, img);
		int before = ImageSysDataCacheCount();
		{
			SystemDraw w(ours.dc);
			w.DrawImage(7, 9, img);
			w.DrawImage(7, 9, img, Rect(0, 0, 0, 0)); // an empty part draws nothing
		}
		EXPECT_EQ(ours.Diff(peer), 0);
		EXPECT_LE(ImageSysDataCacheCount(), before + 1);
		EXPECT_GE(ImageSysDataCacheCount(), 1);

		// A part at an offset comes from the same copy.
		DibDC part(100, 40, background), partPeer(100, 40, background);
		Image cut = CropImageRect(img, Rect(10, 4, 30, 12));
		SystemBlend(partPeer, 3, 2, cut);
		int count = ImageSysDataCacheCount();
		{
			SystemDraw w(part.dc);
			w.DrawImage(3, 2, img, Rect(10, 4, 30, 12));
		}
		EXPECT_EQ(part.Diff(partPeer), 0);
		EXPECT_EQ(ImageSysDataCacheCount(), count);
	}
}

TEST(ImageSysData, TintedImagesAreBlendedInSoftware) {
	Image img = AlphaRamp();
	Color tint(200, 30, 60);
	DibDC ours(64, 16, RGB(40, 80, 120));
	ImageBuffer expected(64, 16);
	for(int i = 0; i < 64 * 16; i++)
		expected.Begin()[i] = RGBA{120, 80, 40, 255};
	for(int y = 0; y < 16; y++)
		AlphaBlendColor(expected[y], img[y], 64, tint);
	{
		SystemDraw w(ours.dc);
		w.DrawImageColored(0, 0, img, tint);
	}
	int wrong = 0;
	for(int y = 0; y < 16; y++)
		for(int x = 0; x < 64; x++) {
			RGBA p = ours.At(x, y), e = expected[y][x];
			wrong += p.r != e.r || p.g != e.g || p.b != e.b;
		}
	EXPECT_EQ(wrong, 0);
}

TEST(ImageSysData, OpaqueImagesGoStraightToTheDevice) {
	ImageBuffer b(20, 10);
	for(int y = 0; y < 10; y++)
		for(int x = 0; x < 20; x++)
			b[y][x] = RGBA{byte(x * 12), byte(y * 25), 77, 255};
	Image img(b); // its kind is not known until it is looked at
	int count = ImageSysDataCacheCount();
	DibDC ours(200, 200);
	{
		SystemDraw w(ours.dc);
		w.DrawImage(100, 100, img, Rect(10, 0, 20, 10));
	}
	EXPECT_EQ(ours.Bounds(RGB(255, 255, 255)), Rect(100, 100, 110, 110));
	EXPECT_EQ(ours.Ref(100, 100), RGB(77, 0, 120));
	EXPECT_EQ(ours.Ref(109, 109), RGB(77, 225, 228));
	EXPECT_EQ(ImageSysDataCacheCount(), count);
}

// Every 40,000 drawn pixels one copy whose image nobody else holds is dropped.
TEST(ImageSysData, DrawnPixelsSweepCopiesOfImagesGoneElsewhere) {
	DibDC target(210, 210);
	SystemDraw w(target.dc);
	{
		Image gone = AlphaRamp(201, 201); // more than the sweep step: the counter starts again
		w.DrawImage(0, 0, gone);
	}
	Image kept = AlphaRamp(200, 200);
	w.DrawImage(0, 0, kept);
	int count = ImageSysDataCacheCount();
	w.DrawImage(0, 0, kept); // past the step again
	EXPECT_EQ(ImageSysDataCacheCount(), count - 1);
	DibDC peer(210, 210), again(210, 210);
	SystemBlend(peer, 0, 0, kept);
	{
		SystemDraw a(again.dc);
		a.DrawImage(0, 0, kept);
	}
	EXPECT_EQ(again.Diff(peer), 0);
}

// A paint-only image gives up its pixels once the system holds its copy: it is drawn from the
// copy ever after, tinted too.
TEST(ImageSysData, PaintOnlyImagesAreDrawnFromTheCopyAfterDroppingTheirPixels) {
	struct RampMaker : ImageMaker {
		String Key() const override { return "paint-only ramp"; }
		Image Make() const override { return AlphaRamp(); }
	};
	Image img = CacheMakeImagePaintOnly(RampMaker());
	Image reference = AlphaRamp();
	DibDC peer(80, 30);
	SystemBlend(peer, 5, 5, reference);
	for(int pass = 0; pass < 2; pass++) {
		DibDC ours(80, 30);
		{
			SystemDraw w(ours.dc);
			w.DrawImage(5, 5, img);
		}
		EXPECT_FALSE(img.Begin()) << "the pixels go once the copy is made";
		EXPECT_EQ(ours.Diff(peer), 0) << "pass " << pass;
	}
	Color tint(200, 30, 60);
	DibDC tinted(64, 16), expected(64, 16);
	{
		SystemDraw a(tinted.dc), b(expected.dc);
		a.DrawImageColored(0, 0, img, tint);
		b.DrawImageColored(0, 0, reference, tint);
	}
	EXPECT_EQ(tinted.Diff(expected), 0);
}
