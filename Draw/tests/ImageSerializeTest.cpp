// The stream form of images and the packed image strings: layouts, round trips, Python's
// zlib on both sides, and damaged or hostile data.
#include "DrawFixtures.h"
#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

String Store(Image img) {
	StringStream s;
	img.Serialize(s);
	return s.GetResult();
}

Image Load(const String& data, bool& error) {
	StringStream s(data);
	s.SetLoading();
	Image img = MakeImage(1, 1, {RGBA{1, 1, 1, 1}}); // replaced by whatever loads
	img.Serialize(s);
	error = s.IsError();
	return img;
}

String Int32s(std::initializer_list<int> v) {
	String s;
	for(int x : v)
		s.Cat((const char *)&x, 4);
	return s;
}

} // namespace

TEST(ImageSerialize, StreamFormLayout) {
	ImageBuffer b(2, 1);
	b[0][0] = RGBA{1, 2, 3, 4};
	b[0][1] = RGBA{5, 6, 7, 8};
	b.SetHotSpot(Point(1, 0));
	b.SetDots(Size(9, 10));
	Image img(b);
	EXPECT_EQ(Hex(Store(img)), "01 02 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 09 00 00 00 0A 00 00 00 "
	                           "01 02 03 04 05 06 07 08");
	ImageBuffer c(img);
	c.Set2ndSpot(Point(1, 0));
	c.SetResolution(IMAGE_RESOLUTION_UHD);
	img = c;
	String data = Store(img);
	EXPECT_EQ(Hex(data.Mid(0, 1)), "02");
	EXPECT_EQ(Hex(data.Mid(25, 8)), "01 00 00 00 00 00 00 00");
	bool error;
	Image back = Load(data, error);
	EXPECT_FALSE(error);
	EXPECT_EQ(back.Get2ndSpot(), Point(1, 0));
	EXPECT_EQ(back.GetHotSpot(), Point(1, 0));
	EXPECT_EQ(back.GetDots(), Size(9, 10));
	EXPECT_EQ(back.GetResolution(), -1); // not stored
	EXPECT_EQ(back.GetStoredKind(), IMAGE_UNKNOWN);
	EXPECT_EQ(back[0][1], (RGBA{5, 6, 7, 8}));
	EXPECT_EQ(Hex(Store(Image())), "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(ImageSerialize, StreamFormRoundTrips) {
	for(Size sz : {Size(1, 1), Size(17, 3), Size(2000, 800)}) { // the last is read in chunks
		SCOPED_TRACE(sz.cx);
		Image img = MakeImage(sz.cx, sz.cy, RandomPixels(sz.cx * sz.cy, sz.cx));
		bool error;
		Image back = Load(Store(img), error);
		EXPECT_FALSE(error);
		EXPECT_TRUE(back.IsSame(img));
	}
}

TEST(ImageSerialize, StreamFormRejectsBadSizes) {
	bool error;
	Image img = Load(Bytes("01") + Int32s({0, 5, 0, 0, 0, 0}), error);
	EXPECT_TRUE(img.IsEmpty());
	EXPECT_FALSE(error); // nothing to read
	struct Case { int cx, cy; };
	for(Case k : std::initializer_list<Case>{{-1, 5}, {5, -1}, {-2, -3}, {INT_MIN, 1}, {32768, 16384}, {1 << 20, 1 << 20},
	                                         {65536, 65536}}) {
		SCOPED_TRACE(testing::Message() << k.cx << " x " << k.cy);
		img = Load(Bytes("01") + Int32s({k.cx, k.cy, 0, 0, 0, 0}) + String("pixels"), error);
		EXPECT_TRUE(img.IsEmpty());
		EXPECT_TRUE(error);
	}
	String cut = Store(MakeImage(4, 4, RandomPixels(16, 3)));
	for(int n : {0, 1, 8, 24, 25, 80, cut.GetLength() - 1}) {
		SCOPED_TRACE(n);
		img = Load(cut.Mid(0, n), error);
		EXPECT_TRUE(img.IsEmpty());
		EXPECT_TRUE(error);
	}
	// A large size without the data behind it: one chunk read, then the load error.
	img = Load(Bytes("01") + Int32s({4000, 3000, 0, 0, 0, 0}) + String("short"), error);
	EXPECT_TRUE(img.IsEmpty());
	EXPECT_TRUE(error);
	StringStream s(Bytes("01") + Int32s({-1, 1, 0, 0, 0, 0}));
	s.SetLoading();
	s.LoadThrowing();
	EXPECT_THROW(img.Serialize(s), LoadingError);
	EXPECT_TRUE(img.IsEmpty());
}

// Pixels that are all in the stream, but that the heap cannot give beside what was read: the
// load error, as for a damaged size.
TEST(ImageSerialize, StreamFormWhosePixelsCannotBeHad) {
	ImageBuffer b(2000, 1000); // read in chunks
	FillPixels(b.Begin(), RGBA{1, 2, 3, 255}, b.GetLength());
	String stored = Store(Image(b));
	bool error;
	{
		MemoryLimitScope limit(12 << 10); // the 8 MB read, but not 8 MB of pixels beside them
		Image img = Load(stored, error);
		EXPECT_TRUE(img.IsEmpty());
		EXPECT_TRUE(error);
	}
	Image img = Load(stored, error);
	EXPECT_FALSE(error);
	ASSERT_EQ(img.GetSize(), Size(2000, 1000));
	EXPECT_EQ(img[999][1999], (RGBA{1, 2, 3, 255}));
}

TEST(ImageSerialize, PackedStrings) {
	EXPECT_EQ(StoreImageAsString(Image()), "");
	ImageBuffer e(2, 2);
	FillPixels(e.Begin(), RGBA{0, 0, 0, 0}, 4);
	e.SetKind(IMAGE_EMPTY);
	EXPECT_EQ(StoreImageAsString(Image(e)), "");

	ImageBuffer b(2, 1);
	b[0][0] = RGBA{1, 2, 3, 255};
	b[0][1] = RGBA{4, 5, 6, 255};
	b.SetHotSpot(Point(1, 0));
	b.SetDots(Size(7, 8));
	b.SetResolution(IMAGE_RESOLUTION_STANDARD);
	Image opaque(b);
	String packed = StoreImageAsString(opaque);
	EXPECT_EQ(Hex(packed.Mid(0, 13)), "43 02 00 01 00 01 00 00 00 07 00 08 00");
	EXPECT_EQ(Hex(ZDecompressBytes(packed.Mid(13))), "03 02 01 06 05 04");
	Image back = LoadImageFromString(packed);
	EXPECT_EQ(back[0][1], (RGBA{4, 5, 6, 255}));
	EXPECT_EQ(back.GetStoredKind(), IMAGE_UNKNOWN);
	EXPECT_EQ(back.GetHotSpot(), Point(1, 0));
	EXPECT_EQ(back.GetDots(), Size(7, 8));
	EXPECT_EQ(back.GetResolution(), 0);
	EXPECT_EQ(ImageStringSize(packed), Size(2, 1));
	EXPECT_EQ(ImageStringDots(packed), Size(7, 8));
	EXPECT_EQ(ImageStringSize(packed.Mid(0, 13)), Size(2, 1)); // nothing inflated
	EXPECT_EQ(ImageStringSize(packed.Mid(0, 12)), Size(0, 0));

	ImageBuffer c(MakeImage(3, 3, RandomPixels(9, 4)));
	c.SetResolution(IMAGE_RESOLUTION_UHD);
	Image alpha(c);
	packed = StoreImageAsString(alpha);
	EXPECT_EQ(packed[0], 0x84);
	back = LoadImageFromString(packed);
	EXPECT_EQ(back.GetResolution(), 1);
	EXPECT_TRUE(Pixels(back) == Pixels(alpha));
	ImageBuffer d(alpha);
	d.SetResolution(255);
	EXPECT_EQ(LoadImageFromString(StoreImageAsString(Image(d))).GetResolution(), 0);
}

TEST(ImageSerialize, PackedStringsWithPythonZlib) {
	PeerFolder tmp("packed");
	ASSERT_EQ(tmp.Shell("/usr/bin/python3 " QEL_DRAW_PEERS "/packed.py make made.bin"), 0);
	Image img = LoadImageFromString(LoadFile(tmp("made.bin")));
	ASSERT_EQ(img.GetSize(), Size(3, 2));
	EXPECT_EQ(img[0][0], (RGBA{2, 1, 0, 3}));
	EXPECT_EQ(img[1][2], (RGBA{22, 21, 20, 23}));
	EXPECT_EQ(img.GetHotSpot(), Point(1, 2));
	EXPECT_EQ(img.GetDots(), Size(30, 40));
	EXPECT_EQ(img.GetResolution(), 1);
	ASSERT_TRUE(SaveFile(tmp("ours.bin"), StoreImageAsString(img)));
	String out;
	ASSERT_EQ(tmp.Shell("/usr/bin/python3 " QEL_DRAW_PEERS "/packed.py read ours.bin", &out), 0);
	EXPECT_EQ(out, "132 3 2 1 2 30 40 000102030405060708090a0b0c0d0e0f1011121314151617\n");
}

// A packed string of 16000 x 16000 black pixels (3 MB of data, 1 GB of pixels): more than an
// image made from outside data may have. Refused before anything is inflated, and the process
// goes on; a large one that fits loads, but not while its pixels cannot be had.
TEST(ImageSerialize, PackedStringsBeyondWhatTheProcessHolds) {
	PeerFolder tmp("packed-beyond");
	ASSERT_EQ(tmp.Shell("P=/usr/bin/python3 S=" QEL_DRAW_PEERS "/packed.py;"
	                    " $P $S black huge.bin 16000 16000 && $P $S black large.bin 4000 4000"), 0);
	String huge = LoadFile(tmp("huge.bin"));
	ASSERT_GT(huge.GetLength(), 13);
	EXPECT_EQ(ImageStringSize(huge), Size(16000, 16000));
	EXPECT_TRUE(LoadImageFromString(huge).IsEmpty());
	String large = LoadFile(tmp("large.bin"));
	{
		MemoryLimitScope limit(16 << 10); // less than the 48 MB of data or the 64 MB of pixels
		EXPECT_TRUE(LoadImageFromString(large).IsEmpty());
	}
	{
		MemoryLimitScope limit(56 << 10); // the data, but not the pixels beside them
		EXPECT_TRUE(LoadImageFromString(large).IsEmpty());
	}
	Image img = LoadImageFromString(large);
	ASSERT_EQ(img.GetSize(), Size(4000, 4000));
	EXPECT_EQ(img[3999][3999], (RGBA{0, 0, 0, 255}));
}

TEST(ImageSerialize, DamagedPackedStrings) {
	String pixels = Noise(4 * 4 * 3, 1);
	auto packed = [](int format, int cx, int cy, const String& data) {
		String s;
		s.Cat(format);
		for(int v : {cx, cy, 0, 0, 0, 0}) {
			s.Cat(v & 255);
			s.Cat(v >> 8 & 255);
		}
		return s + ZCompressBytes(data);
	};
	EXPECT_FALSE(LoadImageFromString(packed(3, 4, 4, pixels)).IsEmpty());
	EXPECT_TRUE(LoadImageFromString(packed(3, 4, 4, pixels.Mid(1))).IsEmpty());   // one byte short
	EXPECT_TRUE(LoadImageFromString(packed(3, 4, 4, pixels + "x")).IsEmpty());    // one too many
	EXPECT_TRUE(LoadImageFromString(packed(5, 4, 4, pixels)).IsEmpty());          // bytes a pixel
	EXPECT_TRUE(LoadImageFromString(packed(3, 0, 4, String())).IsEmpty());
	String cut = packed(3, 4, 4, pixels);
	EXPECT_TRUE(LoadImageFromString(cut.Mid(0, cut.GetLength() - 3)).IsEmpty());
	String flipped = cut; // damaged data: no crash, and no half-read image
	flipped.SetAt(20, flipped[20] ^ 0x40);
	EXPECT_TRUE(LoadImageFromString(flipped).IsEmpty() || LoadImageFromString(flipped).GetSize() == Size(4, 4));
	// 64 MB of zeros packed into 64 KB, under a header that promises one pixel.
	StringBuffer big(64 << 20);
	memset(big.Begin(), 0, big.GetLength());
	String bomb = packed(4, 1, 1, String(big));
	EXPECT_LT(bomb.GetLength(), 100000);
	EXPECT_TRUE(LoadImageFromString(bomb).IsEmpty());
	// The largest header: the product is computed in 64 bits and refused before inflating.
	EXPECT_TRUE(LoadImageFromString(packed(4, 65535, 65535, pixels)).IsEmpty());
}
