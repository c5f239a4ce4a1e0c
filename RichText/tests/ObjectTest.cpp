// Rich objects: serials, the size rules, unknown kinds, the registry and the "PING" kind.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

#include "SpyDraw.h"

using namespace Qel;

namespace {

// A kind whose sizes come from the test.
struct SizedKind : RichObjectType {
	Size physical, pixel;
	// The parameters hide the members of the same name; inside the parentheses of the initializers
	// the parameter is meant.
	SizedKind(Size physical, Size pixel) : physical(physical), pixel(pixel) {}
	String TypeName(const Value&) const override { return "sized"; }
	Size   PhysicalSize(const Value&) const override { return physical; }
	Size   PixelSize(const Value&) const override { return pixel; }
};

// Each pixel carries its coordinates in red and green, so a shifted or swapped pixel shows up:
// column 7 of row 3 has red 140 and green 120. Red wraps from x = 13 on.
Image TestImage(int cx, int cy) {
	ImageBuffer b(cx, cy);
	for(int y = 0; y < cy; y++)
		for(int x = 0; x < cx; x++) {
			RGBA& p = b[y][x];
			p.r = (byte)(x * 20);
			p.g = (byte)(y * 40);
			p.b = 99;
			p.a = 255;
		}
	return Image(b);
}

} // namespace

TEST(RichObject, SerialsAreRenewedByEveryChangeAndSharedByCopies) {
	RichObject a;
	uint64 s = a.GetSerial();
	EXPECT_GT(s, 0u);
	a.SetValue("x");
	// The exact step of one holds only while nothing else takes a serial between the two reads, so
	// create no other object here.
	EXPECT_EQ(a.GetSerial(), s + 1);
	RichObject copy = a;
	EXPECT_EQ(copy.GetSerial(), a.GetSerial());
	// The change renews the copy's serial alone; the original keeps the one that both had shared.
	copy.SetSize(10, 10);
	EXPECT_GT(copy.GetSerial(), a.GetSerial());
	RichObject b;
	EXPECT_GT(b.GetSerial(), copy.GetSerial());
}

// Both dimensions are divided by the same whole number i, the smallest that makes them fit. For
// 9000 x 3000 in 3967 x 3967, i = 2 leaves 4500, still too wide, and i = 3 gives 3000 x 1000. With
// no physical size, 96 x 48 pixels count as 96 * 6.25 = 600 by 300 dots.
TEST(RichObject, DefaultSizeIsTheLargestWholeFractionThatFits) {
	struct Case { Size physical, pixel, max, expect; } cases[] = {
		{ {0, 0},       {96, 48}, {3967, 3967}, {600, 300} },   // pixels count 6.25 dots
		{ {9000, 3000}, {1, 1},   {3967, 3967}, {3000, 1000} }, // i = 3
		{ {3967, 10},   {1, 1},   {3967, 3967}, {3967, 10} },   // fits as it is
		{ {5000, 5000}, {1, 1},   {0, 0},       {0, 0} },       // 1/9999 still too big: that
		{ {99990, 9999}, {1, 1},  {5, 0},       {10, 1} },      // size is used all the same
	};
	for(const Case& c : cases) {
		SizedKind kind(c.physical, c.pixel);
		EXPECT_EQ(kind.DefaultSize("data", c.max), c.expect) << c.physical.cx << "x" << c.physical.cy;
	}
	SizedKind kind(Size(100, 100), Size(1, 1));
	// A null value has the size zero, although this kind would report 100 x 100 for it.
	EXPECT_EQ(kind.DefaultSize(Value(), Size(3967, 3967)), Size(0, 0));
}

TEST(RichObject, SetDataCompletesThePhysicalSizeFromPixels) {
	// The physical width is missing on purpose. The object then ignores the height of 500 as well
	// and takes 96 * 6.25 = 600 and 192 * 6.25 = 1200.
	SizedKind kind(Size(0, 500), Size(96, 192));
	RichObject o(&kind, "data");
	EXPECT_EQ(o.GetPixelSize(), Size(96, 192));
	EXPECT_EQ(o.GetPhysicalSize(), Size(600, 1200)); // one dimension 0: both from pixels
	EXPECT_EQ(o.GetSize(), Size(0, 500));            // the default size uses the kind's answer
	EXPECT_EQ(&o.GetType(), &kind);
	EXPECT_EQ(o.GetTypeName(), "sized");
}

// With neither dimension given, 480 x 96 pixels are 3000 x 600 dots, reduced by the same factor to
// 2000 x 400. With one given, the other follows the aspect: a height of 100 for 96 x 48 makes the
// width 200. With both given they are taken as they are, even when that distorts the picture, as
// 50 x 70 does.
TEST(RichObject, InitSizeKeepsAspectAndCapsAt2000Dots) {
	struct Case { Size pixel; int cx, cy; Size expect; } cases[] = {
		{ {480, 96}, 0, 0,    {2000, 400} },
		{ {96, 480}, 0, 0,    {400, 2000} },
		{ {96, 96},  1000, 0, {1000, 1000} },
		{ {96, 48},  0, 100,  {200, 100} },
		{ {96, 48},  50, 70,  {50, 70} },
	};
	for(const Case& c : cases) {
		RichObject o;
		o.SetPixelSize(c.pixel);
		o.InitSize(c.cx, c.cy);
		EXPECT_EQ(o.GetSize(), c.expect) << c.pixel.cx << "x" << c.pixel.cy << " " << c.cx << "," << c.cy;
	}
}

TEST(RichObject, UnknownKindKeepsNameDataAndPaintsAPlaceholder) {
	RichObject o("no such kind", "raw bytes");
	EXPECT_FALSE(o.HasType());
	EXPECT_EQ(o.GetTypeName(), "no such kind");
	// GetType can be called without a registered kind too; what it returns then has an empty name,
	// so the name has to come from the object.
	EXPECT_EQ(o.GetType().TypeName(Value()), "");
	EXPECT_EQ(o.GetSize(), Size(64, 64));
	EXPECT_EQ(o.GetPhysicalSize(), Size(64, 64));
	EXPECT_EQ(o.GetData(), Value("raw bytes"));

	QelTest::SpyDraw w;
	o.Paint(w, Size(40, 20));
	ASSERT_FALSE(w.calls.empty());
	// rfind with start 0 tests for a prefix: the rectangle is fixed here, the colour after it is
	// left open.
	EXPECT_EQ(w.calls[0].rfind("FillRect (0, 0, 40, 20)", 0), 0u) << w.calls[0];
	ASSERT_EQ(w.texts.size(), 1u);
	EXPECT_EQ(w.texts[0].text, L"no such kind");
	EXPECT_EQ(w.texts[0].x, 2);
	EXPECT_EQ(w.texts[0].y, 2);

	RichObject r;
	// Read reports the unknown kind by returning false, yet the object is filled all the same. The
	// size given also becomes the pixel size, as there is no kind to measure the data.
	EXPECT_FALSE(r.Read("no such kind", "abc", Size(30, 40)));
	EXPECT_EQ(r.GetData(), Value("abc"));
	EXPECT_EQ(r.GetPixelSize(), Size(30, 40));
	EXPECT_EQ(r.GetTypeName(), "no such kind");
}

TEST(RichObject, FirstRegistrationOfANameWins) {
	// Registration takes the kind by reference; static storage keeps it alive for the rest of the
	// program, beyond this test.
	static SizedKind other(Size(1, 1), Size(1, 1));
	const RichObjectType *ping = FindRichObjectType("PING");
	ASSERT_TRUE(ping);
	RegisterRichObjectType("PING", other);
	EXPECT_EQ(FindRichObjectType("PING"), ping);
	// Names are compared with their case.
	EXPECT_EQ(FindRichObjectType("ping"), nullptr);
}

TEST(RichObject, BaseEncodingOfValues) {
	SizedKind kind(Size(1, 1), Size(1, 1));
	EXPECT_EQ(kind.EncodeData(Value()), "");
	EXPECT_EQ(kind.EncodeData(Value(String("bytes"))), "bytes");
	// U+010D becomes its two UTF-8 bytes.
	EXPECT_EQ(kind.EncodeData(Value(WString(L"\x10d"))), "\xc4\x8d");
	EXPECT_EQ(kind.DecodeData("x\1y"), Value(String("x\1y")));
}

TEST(RichObject, PngObjectsHoldTheFileAndMeasureIt) {
	Image img = TestImage(10, 5);
	// With both dimensions 0 the object gets the size in pixels, 10 x 5, and not the physical
	// size.
	RichObject o = CreatePNGObject(img, 0, 0);
	EXPECT_EQ(o.GetTypeName(), "PING");
	EXPECT_EQ(o.GetPixelSize(), Size(10, 5));
	// 10 * 6.25 = 62.5 and 5 * 6.25 = 31.25, both cut down to whole dots.
	EXPECT_EQ(o.GetPhysicalSize(), Size(62, 31)); // no resolution stored: 600/96 per pixel
	EXPECT_EQ(o.GetSize(), Size(10, 5));
	String file = o.GetData().To<String>();
	EXPECT_EQ(file.Mid(1, 3), "PNG");
	Image back = LoadImageString(file);
	ASSERT_EQ(back.GetSize(), Size(10, 5));
	EXPECT_EQ(back[3][7].r, img[3][7].r);
	EXPECT_EQ(back[3][7].g, img[3][7].g);

	EXPECT_EQ(CreatePNGObject(img, 100, 0).GetSize(), Size(100, 50));

	// Read as the markup reader does: the stored bytes, the size given.
	RichObject r;
	EXPECT_TRUE(r.Read("PING", file, Size(300, 150)));
	EXPECT_EQ(r.GetSize(), Size(300, 150));
	EXPECT_EQ(r.GetPixelSize(), Size(10, 5));

	QelTest::SpyDraw w;
	r.Paint(w, Size(20, 10));
	ASSERT_FALSE(w.images.empty());
	EXPECT_EQ(w.images[0].op, "image");
	EXPECT_EQ(w.images[0].cx, 20);
	EXPECT_EQ(w.images[0].cy, 10);
	// The picture reaches the target in its own 10 x 5 pixels; the scaling to 20 x 10 is left to
	// the draw call.
	EXPECT_EQ(w.images[0].img.GetSize(), Size(10, 5));
}

TEST(RichObject, PngKindWithBytesNoDecoderTakes) {
	RichObject o;
	// Read succeeds because the kind is known. That the bytes are no picture shows only in the
	// zero sizes and in the red rectangle painted instead.
	EXPECT_TRUE(o.Read("PING", "not a picture", Size(8, 8)));
	EXPECT_EQ(o.GetPixelSize(), Size(0, 0));
	EXPECT_EQ(o.GetPhysicalSize(), Size(0, 0));
	QelTest::SpyDraw w;
	o.Paint(w, Size(8, 8));
	ASSERT_EQ(w.calls.size(), 1u);
	EXPECT_EQ(w.calls[0], "FillRect (0, 0, 8, 8) " + QelTest::SpyDraw::C(Color(255, 0, 0)));
	EXPECT_TRUE(w.images.empty());
}

namespace {

// The red patch covers only a part of the 20 x 10 area, so the test below can tell the drawing
// from its white background.
Drawing RedSquare() {
	DrawingDraw w(20, 10);
	w.FillRect(2, 2, 5, 5, Color(255, 0, 0));
	return w.FinishDrawing();
}

} // namespace

TEST(RichObject, DrawingObjectsStoreTheirRecordingAndDotSize) {
	RichObject o = CreateDrawingObject(RedSquare(), Size(600, 300));
	EXPECT_EQ(o.GetTypeName(), "Drawing");
	EXPECT_EQ(o.GetPixelSize(), Size(20, 10));
	EXPECT_EQ(o.GetPhysicalSize(), Size(600, 300));
	EXPECT_EQ(o.GetSize(), Size(600, 300));
	EXPECT_EQ(CreateDrawingObject(RedSquare(), 40, 0).GetSize(), Size(40, 20));

	String stored = o.GetType().EncodeData(o.GetData());
	// The size in dots is stored low byte first: 0x58 0x02 is 2 * 256 + 88 = 600 and 0x2c 0x01 is
	// 256 + 44 = 300. The length is passed because the zero bytes would end the literal early.
	EXPECT_EQ(stored.Mid(0, 12), String("\1\0\0\0\x58\x02\0\0\x2c\x01\0\0", 12));
	RichObject r;
	ASSERT_TRUE(r.Read("Drawing", stored, Size(100, 50)));
	EXPECT_EQ(r.GetPhysicalSize(), Size(600, 300));
	EXPECT_EQ(r.GetPixelSize(), Size(20, 10));
	// Decoding and encoding again gives the same bytes, so storing a document repeatedly does not
	// alter its drawings.
	EXPECT_EQ(r.GetType().EncodeData(r.GetData()), stored);

	QelTest::SpyDraw w;
	r.Paint(w, Size(40, 20));
	ASSERT_GE(w.calls.size(), 2u);
	EXPECT_EQ(w.calls[0], "FillRect (0, 0, 40, 20) " + QelTest::SpyDraw::C(Color(255, 255, 255)));
	// Only the colour is searched for; where the scaled square lands is not fixed by this test.
	bool red = false;
	for(const std::string& c : w.calls)
		red |= c.find(QelTest::SpyDraw::C(Color(255, 0, 0))) != std::string::npos;
	EXPECT_TRUE(red);

	// Bytes cut short: no data, so the part counts as empty text.
	RichObject cut;
	cut.Read("Drawing", stored.Mid(0, stored.GetLength() - 3), Size(10, 10));
	EXPECT_TRUE(cut.GetData().IsNull());
	EXPECT_EQ(cut.GetPixelSize(), Size(0, 0));

	RichText doc;
	RichPara p;
	p.CatObject(o, RichCharFormat());
	doc.Cat(p);
	// The whole way through the markup: the object is written with the document, parsed back, and
	// must encode to the same bytes.
	RichObject back = ParseQtf(WriteQtf(doc)).Get(0).parts[0].object;
	EXPECT_EQ(back.GetTypeName(), "Drawing");
	EXPECT_EQ(back.GetPhysicalSize(), Size(600, 300));
	EXPECT_EQ(back.GetType().EncodeData(back.GetData()), stored);
}
