// Rasters: lines converted on demand, region reads, image and memory rasters, and the
// registry of stream decoders with two decoders of the test's own.
#include "DrawFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

int liveDecoders;

// "IX" w h, a palette of 4 entries (b g r a), then w x h index bytes; it reports no palette,
// as the PNG decoder does.
class IndexRaster : public StreamRaster {
public:
	IndexRaster()  { liveDecoders++; }
	~IndexRaster() { liveDecoders--; }

	bool Open() override {
		Stream& s = GetStream();
		if(s.Get() != 'I' || s.Get() != 'X')
			return false;
		size.cx = s.Get();
		size.cy = s.Get();
		if(!s.GetAll(palette, 16) || size.cx <= 0 || size.cy <= 0)
			return false;
		start = s.GetPos();
		format.Set(PixelIndexed8);
		return true;
	}
	Size GetSize() override { return size; }
	Info GetInfo() override {
		Info f;
		f.bpp = 8;
		f.dots = Size(600, 300);
		f.hotspot = Point(5, 6);
		f.kind = IMAGE_ALPHA;
		f.orientation = orientation;
		return f;
	}
	Line GetLine(int i) override {
		byte *row = new byte[size.cx];
		GetStream().Seek(start + i * size.cx);
		if(!GetStream().GetAll(row, size.cx))
			memset(row, 0, size.cx);
		return Line(row, this, true);
	}
	const RGBA *GetPalette() override { return palette; }
	const RasterFormat *GetFormat() override { return &format; }

	static int orientation;

private:
	Size         size;
	RGBA         palette[256] = {};
	RasterFormat format;
	int64        start = 0;
};

int IndexRaster::orientation = 0;

// Reads three bytes and rejects everything: the next decoder must start where it started.
class GreedyRaster : public StreamRaster {
public:
	GreedyRaster()  { liveDecoders++; }
	~GreedyRaster() { liveDecoders--; }
	bool Open() override {
		GetStream().Get();
		GetStream().Get();
		GetStream().Get();
		GetStream().Get32(); // may run past the end: the error state is cleared for the next
		return false;
	}
	Size GetSize() override { return Size(); }
	Line GetLine(int) override { return Line(); }
};

struct Registered {
	Registered() {
		StreamRaster::AddFormat<GreedyRaster>();
		StreamRaster::AddFormat<IndexRaster>();
	}
} registered;

// A 3 x 2 index file: palette entries i = (i, i, i, 255), pixel (x, y) index x + y.
String IndexFile(int cx = 3, int cy = 2) {
	String s = "IX";
	s.Cat(cx);
	s.Cat(cy);
	for(int i = 0; i < 4; i++) {
		for(int j = 0; j < 3; j++)
			s.Cat(i * 10);
		s.Cat(255);
	}
	for(int y = 0; y < cy; y++)
		for(int x = 0; x < cx; x++)
			s.Cat((x + y) & 3);
	return s;
}

} // namespace

TEST(Raster, RegistryTriesDecodersInOrder) {
	Image img = LoadImageString(IndexFile());
	ASSERT_EQ(img.GetSize(), Size(3, 2));
	EXPECT_EQ(img[1][2], (RGBA{30, 30, 30, 255}));
	EXPECT_EQ(img.GetHotSpot(), Point(5, 6));
	EXPECT_EQ(img.GetDots(), Size(600, 300));
	EXPECT_EQ(img.GetStoredKind(), IMAGE_ALPHA);
	EXPECT_EQ(liveDecoders, 0);

	EXPECT_TRUE(LoadImageString("").IsEmpty());
	EXPECT_TRUE(LoadImageString("not an image").IsEmpty());
	EXPECT_EQ(liveDecoders, 0);

	StringStream s("xyz" + IndexFile());
	s.Get();
	s.Get();
	s.Get();
	One<StreamRaster> r(CreateStreamRaster(s)); // from the position it was given
	ASSERT_FALSE(r.IsEmpty());
	EXPECT_EQ(r->GetSize(), Size(3, 2));
	EXPECT_FALSE(r->IsError());
	r.Clear();
	StringStream bad("IX");
	EXPECT_EQ(CreateStreamRaster(bad), nullptr);
	EXPECT_EQ(bad.GetPos(), 0);
	EXPECT_FALSE(bad.IsError());

	IndexRaster own;
	EXPECT_TRUE(own.IsError()); // until opened
	EXPECT_EQ(own.LoadString(IndexFile(2, 2)).GetSize(), Size(2, 2));
	EXPECT_TRUE(own.LoadString("IX").IsEmpty());
	EXPECT_TRUE(own.LoadFile("Z:\\no\\such\\file").IsEmpty());
	EXPECT_TRUE(LoadImageFile("Z:\\no\\such\\file").IsEmpty());
}

TEST(Raster, ReadsRegions) {
	StringStream s(IndexFile(100, 50));
	IndexRaster r;
	ASSERT_TRUE(r.OpenStream(s));
	Image right = ReadRasterRegion(r, 50, 0, 50, 50);
	EXPECT_EQ(right.GetSize(), Size(50, 50));
	EXPECT_EQ(right.GetDots(), Size(300, 300));
	EXPECT_EQ(right.GetHotSpot(), Point(-45, 6));
	EXPECT_EQ(right[0][0].b, ((50 + 0) & 3) * 10);
	EXPECT_EQ(ReadRasterRegion(r, 120, 0, 10, 10).GetSize(), Size(0, 0));
	EXPECT_TRUE(ReadRasterRegion(r, 10, 10, -5, 10).IsEmpty());
	EXPECT_EQ(ReadRasterRegion(r, 90, 45, 30, 30).GetSize(), Size(10, 5));
	EXPECT_EQ(ReadRasterRegion(r, -10, -10, 20, 20).GetSize(), Size(20, 20));
	EXPECT_EQ(ReadRasterRegion(r, 0, 0, INT_MAX, INT_MAX).GetSize(), Size(100, 50));

	int calls = 0;
	EXPECT_TRUE(ReadRasterImage(r, [&](int done, int total) { calls++; return done == 20; }).IsEmpty());
	EXPECT_EQ(calls, 21);

	IndexRaster::orientation = 5;
	Image turned = ReadRasterImage(r);
	IndexRaster::orientation = 0;
	EXPECT_EQ(turned.GetSize(), Size(50, 100));

	// The stream fails under the raster: the whole read gives the empty image.
	StringStream cut(IndexFile(100, 50).Mid(0, 300));
	IndexRaster broken;
	ASSERT_TRUE(broken.OpenStream(cut));
	cut.SetError(5);
	EXPECT_TRUE(ReadRasterImage(broken).IsEmpty());
}

TEST(Raster, ImageRaster) {
	ImageRaster none{Image()};
	EXPECT_EQ(none.GetSize(), Size(0, 0));
	EXPECT_TRUE(ReadRasterImage(none).IsEmpty());
	ImageBuffer b(MakeImage(4, 3, RandomPixels(12, 1)));
	b.SetDots(Size(8, 9));
	b.SetHotSpot(Point(1, 2));
	Image img(b);
	ImageRaster r(img);
	Raster::Info info = r.GetInfo();
	EXPECT_EQ(info.bpp, 32);
	EXPECT_EQ(info.kind, IMAGE_ALPHA);
	EXPECT_EQ(info.dots, Size(8, 9));
	EXPECT_EQ(r.GetLine(2).GetRGBA(), img[2]); // no copy
	EXPECT_TRUE(ReadRasterImage(r).IsSame(img) || Pixels(ReadRasterImage(r)) == Pixels(img));
}

TEST(Raster, MemoryRasterKeepsTheFormatAndThePalette) {
	StringStream s(IndexFile(5, 4));
	IndexRaster src;
	ASSERT_TRUE(src.OpenStream(s));
	EXPECT_EQ(src.GetPaletteCount(), 0);
	MemoryRaster m(src);
	ASSERT_NE(m.GetFormat(), nullptr);
	EXPECT_EQ(m.GetFormat()->GetKind(), PixelIndexed8);
	EXPECT_EQ(m.GetSize(), Size(5, 4));
	// The source counted no palette entries; the copy still carries the ones its indices use.
	EXPECT_EQ(m.GetPaletteCount(), 256);
	Raster::Line l = m.GetLine(3);
	EXPECT_EQ(l.GetRawData()[4], (4 + 3) & 3);
	EXPECT_EQ(l.GetRGBA()[4], (RGBA{30, 30, 30, 255}));
	EXPECT_EQ(Pixels(ReadRasterImage(m)), Pixels(ReadRasterImage(src)));
	EXPECT_EQ(m.GetLength(), 4 * 8); // rows padded to 4 bytes

	ImageRaster ir(MakeImage(3, 2, RandomPixels(6, 2)));
	MemoryRaster native(ir);
	EXPECT_TRUE(native.GetFormat()->IsNative());
	EXPECT_EQ(native.GetLength(), 24);
	EXPECT_EQ(Pixels(ReadRasterImage(native)), Pixels(ReadRasterImage(ir)));
}

TEST(Raster, LinesMoveTheirBlocks) {
	Raster::Line a(new RGBA[2]{{1, 2, 3, 4}, {5, 6, 7, 8}}, true);
	Raster::Line b(std::move(a));
	EXPECT_EQ(b.GetRGBA()[1], (RGBA{5, 6, 7, 8}));
	Raster::Line c;
	c = std::move(b);
	EXPECT_EQ(c.GetRGBA()[0], (RGBA{1, 2, 3, 4}));
	Raster::Line raw((const byte *)"\1\2\3\4", nullptr, false); // no raster: the data are pixels
	EXPECT_EQ(raw.GetRGBA()[0], (RGBA{1, 2, 3, 4}));
}

TEST(Raster, SizesBeyondAnImage) {
	// A raster that claims more pixels than an image can hold reads as the empty image
	// rather than ending the process for want of memory.
	struct Huge : Raster {
		int  lines = 0;
		Size GetSize() override { return Size(50000, 50000); }
		Line GetLine(int) override { lines++; return Line(); }
	} huge;
	EXPECT_TRUE(ReadRasterImage(huge).IsEmpty());
	EXPECT_EQ(huge.lines, 0);
	EXPECT_EQ(ReadRasterRegion(huge, 10, 10, 100, 50).GetSize(), Size(100, 50)); // a part does
	EXPECT_EQ(huge.lines, 50);
}

TEST(PixelRowsMultiply, ByZero) {
	std::vector<RGBA> p = {{10, 20, 30, 40}}, out(1);
	MultiplyChannels(out.data(), p.data(), 1, 5, 0); // no scale: the pixels stay
	EXPECT_EQ(out[0], p[0]);
	MultiplyChannels(out.data(), p.data(), 1, 3, 2);
	EXPECT_EQ(out[0], (RGBA{15, 30, 45, 60}));
}
