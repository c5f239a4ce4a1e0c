// The image maker cache: sharing, keys by type and paint-only byte, eviction by count and by
// the pixel budget, the makers, paint-only pixel drops and every reader of such an image.
#include "DrawFixtures.h"
#include "Fixtures.h"

#include <map>

using namespace Qel;
using namespace QelTest;

namespace {

std::map<int, int> made; // makes per key number

// An image of n x 1 pixels (or of size when given) under the key number n.
struct CountingMaker : ImageMaker {
	int n;
	Size size;

	explicit CountingMaker(int n, Size size = Size()) : n(n), size(size) {}

	String Key() const override { return String((const char *)&n, 4); }
	Image Make() const override
	{
		made[n]++;
		return SolidImageRGBA(size.cx ? size : Size(n % 7 + 1, 1), RGBA{1, 2, 3, 255});
	}
};

// The same key bytes as CountingMaker, another class.
struct OtherMaker : CountingMaker {
	using CountingMaker::CountingMaker;
	Image Make() const override { return SolidImageRGBA(Size(2, 2), RGBA{0, 0, 0, 0}); }
};

// Hands out an image that it also keeps.
struct SharedMaker : ImageMaker {
	Image img = SolidImageRGBA(Size(3, 3), RGBA{5, 5, 5, 255});
	String Key() const override { return "shared"; }
	Image Make() const override { return img; }
};

// Each test starts from an empty cache with the default limits.
struct ImageCacheTest : testing::Test {
	void SetUp() override
	{
		SweepImageCache();
		SetImageCacheMax(1000000);
		SetImageCacheBudget(0);
		ResetImageCacheStats();
		made.clear();
	}
	void TearDown() override { SetUp(); }
};

Image Ramp(int cx, int cy)
{
	ImageBuffer b(cx, cy);
	for(int y = 0; y < cy; y++)
		for(int x = 0; x < cx; x++)
			b[y][x] = RGBA{(byte)(x * 9), (byte)(y * 9), 100, 255};
	return Image(b);
}

} // namespace

TEST_F(ImageCacheTest, EqualMakersShareOneImage)
{
	Image a = CacheMakeImage(CountingMaker(5));
	Image b = CacheMakeImage(CountingMaker(5));
	EXPECT_EQ(a.GetSerialId(), b.GetSerialId());
	EXPECT_EQ(made[5], 1);
	// Another class with the same key bytes has an entry of its own.
	Image o = CacheMakeImage(OtherMaker(5));
	EXPECT_EQ(o.GetSize(), Size(2, 2));
	// Normal and paint-only are two entries.
	Image p = CacheMakeImagePaintOnly(CountingMaker(5));
	EXPECT_EQ(made[5], 2);
	EXPECT_NE(p.GetSerialId(), a.GetSerialId());
	CacheMakeImagePaintOnly(CountingMaker(5));
	EXPECT_EQ(made[5], 2);
}

TEST_F(ImageCacheTest, AtMost2000Entries)
{
	SetImageCacheBudget(100000000); // no trimming by cost
	for(int i = 0; i <= 2000; i++)
		CacheMakeImage(CountingMaker(i));
	// 2001 entries: the next call first drops the least recently used one (0), then makes 0.
	CacheMakeImage(CountingMaker(0));
	EXPECT_EQ(made[0], 2);
	CacheMakeImage(CountingMaker(2000)); // drops 1, finds 2000: 2000 entries
	EXPECT_EQ(made[2000], 1);
	CacheMakeImage(CountingMaker(2)); // nothing dropped, found
	EXPECT_EQ(made[2], 1);
	CacheMakeImage(CountingMaker(1)); // made again: 2001 entries
	EXPECT_EQ(made[1], 2);
	CacheMakeImage(CountingMaker(3)); // now the least recently used: dropped, made again
	EXPECT_EQ(made[3], 2);
	EXPECT_EQ(made[1999], 1);
}

TEST_F(ImageCacheTest, PixelBudget)
{
	// Images of 100 pixels cost 200; budget and cap 1000 hold five.
	SetImageCacheMax(1000);
	SetImageCacheBudget(1000);
	for(int i = 0; i < 7; i++)
		CacheMakeImage(CountingMaker(i, Size(10, 10)));
	CacheMakeImage(CountingMaker(0, Size(10, 10))); // dropped when 6 was made
	EXPECT_EQ(made[0], 2);
	CacheMakeImage(CountingMaker(6, Size(10, 10)));
	EXPECT_EQ(made[6], 1);
	CacheMakeImage(CountingMaker(1, Size(10, 10)));
	EXPECT_EQ(made[1], 2);
}

TEST_F(ImageCacheTest, BudgetGrowsWithWhatIsUsed)
{
	// From 0 the budget follows three times the pixels found and made: an image of 10,000
	// pixels stays while the next ones come.
	Image big = CacheMakeImage(CountingMaker(1, Size(100, 100)));
	for(int i = 2; i < 10; i++)
		CacheMakeImage(CountingMaker(i, Size(10, 10)));
	CacheMakeImage(CountingMaker(1, Size(100, 100)));
	EXPECT_EQ(made[1], 1);
}

TEST_F(ImageCacheTest, NegativeBudgetNeverDrops)
{
	SetImageCacheBudget(-1);
	for(int i = 0; i < 2100; i++)
		CacheMakeImage(CountingMaker(i, Size(50, 50)));
	CacheMakeImage(CountingMaker(0, Size(50, 50)));
	EXPECT_EQ(made[0], 1);
}

TEST_F(ImageCacheTest, Makers)
{
	Image img = CopyWithImageSpots(Ramp(10, 8), Point(4, 6), Point(8, 2));
	EXPECT_EQ(CachedRescaleImageWhole(img, Size(10, 8)).GetSerialId(), img.GetSerialId());
	Image r = CachedRescaleImageWhole(img, Size(5, 4));
	EXPECT_EQ(Pixels(r), Pixels(RescaleImageWhole(img, 5, 4)));
	EXPECT_EQ(r.GetHotSpot(), Point(2, 3));
	EXPECT_EQ(r.Get2ndSpot(), Point(4, 1));
	EXPECT_EQ(CachedRescaleImageWhole(img, Size(5, 4)).GetSerialId(), r.GetSerialId());
	EXPECT_TRUE(CachedRescaleImageWhole(img, Size(-3, 4)).IsEmpty());
	EXPECT_TRUE(CachedRescaleImagePaintOnly(img, Size(4, 0), Rect(0, 0, 10, 8)).IsEmpty());
	Image l = CachedRescaleImage(img, Size(4, 4), Rect(2, 0, 10, 8), FilterLanczos3);
	EXPECT_EQ(Pixels(l), Pixels(RescaleFilter(img, Size(4, 4), Rect(2, 0, 10, 8), FilterLanczos3)));
	EXPECT_EQ(l.GetHotSpot(), Point(1, 3));
	EXPECT_NE(CachedRescaleImage(img, Size(4, 4), Rect(2, 0, 10, 8)).GetSerialId(), l.GetSerialId());

	Image c = CachedColorize(img, Color(0, 0, 255));
	EXPECT_EQ(Pixels(c), Pixels(SetColorKeepAlpha(img, Color(0, 0, 255))));
	EXPECT_EQ(CachedColorize(img, Color(0, 0, 255)).GetSerialId(), c.GetSerialId());
	EXPECT_NE(CachedColorize(img, Color(0, 0, 254)).GetSerialId(), c.GetSerialId());

	Image f = CachedFadeOut(4, 2, Color(0, 0, 0));
	EXPECT_EQ(Pixels(f), Pixels(FadeOutImage(Size(4, 2), Color(0, 0, 0))));
	EXPECT_EQ(CachedFadeOut(Size(4, 2), Color(0, 0, 0)).GetSerialId(), f.GetSerialId());

	// The key holds the image's serial: equal pixels in another image are another entry.
	Image twin = Ramp(10, 8);
	Image g1 = CacheApplyToImage(img, ToGray), g2 = CacheApplyToImage(twin, ToGray);
	EXPECT_NE(g1.GetSerialId(), g2.GetSerialId());
	EXPECT_EQ(CacheApplyToImage(img, ToGray).GetSerialId(), g1.GetSerialId());
	EXPECT_NE(CacheApplyToImage(img, EtchImage).GetSerialId(), g1.GetSerialId());
}

TEST_F(ImageCacheTest, PaintOnlyPixels)
{
	// The block the cache alone holds may lose its pixels; the cost follows.
	Image p = CacheMakeImagePaintOnly(CountingMaker(1, Size(20, 20)));
	ASSERT_NE(p.Begin(), nullptr);
	DropPaintOnlyPixels(p);
	EXPECT_EQ(p.Begin(), nullptr);
	EXPECT_EQ(p.GetSize(), Size(20, 20));
	EXPECT_EQ(ImageCacheCost(p), 100);
	// Still cached until the window core lets its copy go.
	CacheMakeImagePaintOnly(CountingMaker(1, Size(20, 20)));
	EXPECT_EQ(made[1], 1);
	AdjustImageCacheEntry(p);
	CacheMakeImagePaintOnly(CountingMaker(1, Size(20, 20)));
	EXPECT_EQ(made[1], 2);

	// A block somebody else holds too is not flagged; neither is a normal entry.
	SharedMaker shared;
	Image s = CacheMakeImagePaintOnly(shared);
	DropPaintOnlyPixels(s);
	EXPECT_NE(s.Begin(), nullptr);
	Image n = CacheMakeImage(CountingMaker(2));
	DropPaintOnlyPixels(n);
	EXPECT_NE(n.Begin(), nullptr);
	// An image with pixels is not taken out.
	AdjustImageCacheEntry(n);
	CacheMakeImage(CountingMaker(2));
	EXPECT_EQ(made[2], 1);
}

TEST_F(ImageCacheTest, EveryReaderHandlesDroppedPixels)
{
	Image d = CacheMakeImagePaintOnly(CountingMaker(1, Size(6, 5)));
	DropPaintOnlyPixels(d);
	ASSERT_EQ(d.Begin(), nullptr);
	std::vector<RGBA> clear(30, RGBA{0, 0, 0, 0});
	d.HashPixels();
	EXPECT_FALSE(d.IsSame(SolidImageRGBA(Size(6, 5), RGBA{1, 2, 3, 255})));
	// A raster reads no lines, and a line asked for all the same is transparent.
	ImageRaster raster(d);
	EXPECT_EQ(raster.GetSize(), Size(0, 0));
	Raster::Line line = raster.GetLine(2);
	EXPECT_EQ(std::vector<RGBA>(line.GetRGBA(), line.GetRGBA() + 6), std::vector<RGBA>(6, RGBA{}));
	Image copy = d;
	ImageBuffer b(copy);
	EXPECT_EQ(std::vector<RGBA>(b.Begin(), b.End()), clear);
	StringStream ss;
	d.Serialize(ss);
	EXPECT_FALSE(ss.IsError());
	// The operations read transparent pixels of the image's size.
	struct {
		const char *name;
		Image result;
	} ops[] = {
	    {"ToGray", ToGray(d)},
	    {"CropImage", CropImage(d, 1, 1, 3, 3)},
	    {"CopyImagePart", CopyImagePart(d, Rect(0, 0, 4, 4))},
	    {"PixelZoom", PixelZoom(d, 2, 2)},
	    {"FlipLeftRight", FlipLeftRight(d)},
	    {"GaussianBlur", GaussianBlur(d, 3)},
	    {"RescaleFilter", RescaleFilterWhole(d, 3, 3, FilterMitchell)},
	    {"RescaleImage", RescaleImageWhole(d, 3, 3)},
	    {"SharpenImage", SharpenImage(d, 10)},
	    {"EtchImage", EtchImage(d)},
	    {"OverImage", OverImage(SolidImageRGBA(Size(6, 5), RGBA{9, 9, 9, 255}), d)},
	    {"RotateByAngle", RotateByAngle(d, 300)},
	    {"DarkThemeImage", DarkThemeImage(d)},
	};
	for(const auto& op : ops)
		for(RGBA p : Pixels(op.result))
			if(op.name != std::string("OverImage"))
				ASSERT_EQ(p, (RGBA{0, 0, 0, 0})) << op.name;
			else
				ASSERT_EQ(p, (RGBA{9, 9, 9, 255})) << op.name;
	EXPECT_TRUE(FindImageBounds(d, RGBA{0, 0, 0, 0}).IsNullInstance());
}
