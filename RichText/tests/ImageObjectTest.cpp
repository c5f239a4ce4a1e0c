// The picture kinds: sizes from their data, painting within the limits, and their QTF forms.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

#include "SpyDraw.h"

using namespace Qel;

namespace {

Image Picture(int cx, int cy) {
	ImageBuffer b(cx, cy);
	for(int y = 0; y < cy; y++)
		for(int x = 0; x < cx; x++) {
			RGBA& p = b[y][x];
			p.r = (byte)(x * 7);
			p.g = (byte)(y * 5);
			p.b = 33;
			p.a = 255;
		}
	return Image(b);
}

String PngFile(int cx, int cy) {
	return PNGEncoder(32).SaveImageString(Picture(cx, cy));
}

// A valid PNG of black 1-bit grey pixels, deflated: 16000 x 16000 fit in 31 KB.
String BlackPng(int cx, int cy) {
	auto word = [](dword v) {
		String s;
		for(int i = 3; i >= 0; i--)
			s.Cat((byte)(v >> 8 * i));
		return s;
	};
	auto chunk = [&](const char *type, const String& data) {
		String body = String(type) + data;
		return word(data.GetLength()) + body + word(Crc32Of(body));
	};
	StringBuffer rows((1 + (cx + 7) / 8) * cy); // each a filter byte of 0 and zero bits
	memset(rows.Begin(), 0, rows.GetLength());
	String ihdr = word(cx) + word(cy);
	for(int b : {1, 0, 0, 0, 0}) // bit depth 1, grey, not interlaced
		ihdr.Cat(b);
	String idat = ZCompressBytes(String(rows));
	String png = String("\x89PNG\r\n\x1a\n") + chunk("IHDR", ihdr) + chunk("IDAT", idat);
	return png + chunk("IEND", String());
}

} // namespace

TEST(RichImageKinds, PngIsDecodedWhenReadAndWrittenBackAsImage) {
	RichObject o;
	ASSERT_TRUE(o.Read("PNG", PngFile(10, 10), Size(100, 100)));
	EXPECT_TRUE(o.GetData().Is<Image>());
	EXPECT_EQ(o.GetTypeName(), "image");
	EXPECT_EQ(o.GetPixelSize(), Size(10, 10));

	QelTest::SpyDraw w;
	o.Paint(w, Size(100, 100));
	ASSERT_FALSE(w.images.empty());
	EXPECT_EQ(w.images[0].cx, 40); // never magnified more than four times
	EXPECT_EQ(w.images[0].cy, 40);
	EXPECT_EQ(o.ToImage(Size(100, 100)).GetSize(), Size(40, 40));

	RichText doc;
	RichPara p;
	p.CatObject(o, RichCharFormat());
	doc.Cat(p);
	String qtf = WriteQtf(doc);
	EXPECT_GE(qtf.Find("@@image:100&100("), 0) << qtf.Begin();
	RichObject back = ParseQtf(qtf).Get(0).parts[0].object;
	EXPECT_EQ(back.GetTypeName(), "image");
	Image img = LoadImageFromString(back.GetData().To<String>());
	ASSERT_EQ(img.GetSize(), Size(10, 10));
	EXPECT_EQ(img[4][6].r, 42);

	RichObject bad;
	ASSERT_TRUE(bad.Read("PNG", "not a png", Size(50, 20)));
	EXPECT_EQ(bad.GetTypeName(), "PNG");
	EXPECT_EQ(bad.GetPixelSize(), Size(0, 0));
	QelTest::SpyDraw b;
	bad.Paint(b, Size(50, 20));
	ASSERT_EQ(b.texts.size(), 1u);
	EXPECT_EQ(b.texts[0].text, L"plugin/png missing!");
}

TEST(RichImageKinds, PackedImagesMeasureFromTheirHeader) {
	RichObject o = CreateImageObject(Picture(96, 48));
	EXPECT_EQ(o.GetTypeName(), "image");
	EXPECT_EQ(o.GetPixelSize(), Size(96, 48));
	EXPECT_EQ(o.GetPhysicalSize(), Size(600, 300));
	EXPECT_EQ(o.GetSize(), Size(600, 300));
	EXPECT_EQ(CreateImageObject(Picture(96, 48), 48, 0).GetSize(), Size(48, 24));
	EXPECT_EQ(o.ToImage(Size(12, 6)).GetSize(), Size(12, 6));
	QelTest::SpyDraw w;
	o.Paint(w, Size(30, 15));
	ASSERT_FALSE(w.images.empty());
	EXPECT_EQ(w.images[0].cx, 30);
	// The window core's image clipboard: a top-down 32-bit DIB.
	EXPECT_EQ(o.GetType().ClipFormats(), "dib;Qel type: N3Qel5ImageE");
	String dib = o.GetType().RenderClip(o.GetData(), "dib");
	ASSERT_EQ(dib.GetLength(), 40 + 96 * 48 * 4);
	EXPECT_EQ(*(const int *)(dib.Begin() + 8), -48);
}

TEST(RichImageKinds, RawImagesKeepTheirBytes) {
	String file = PngFile(192, 96);
	RichObject o = CreateRawImageObject(file);
	EXPECT_EQ(o.GetTypeName(), "rawimage");
	EXPECT_EQ(o.GetData(), Value(file));
	EXPECT_EQ(o.GetPixelSize(), Size(192, 96));
	EXPECT_EQ(o.GetSize(), Size(1200, 600));
	EXPECT_EQ(CreateRawImageObject(file, 300, 0).GetSize(), Size(300, 150));
	QelTest::SpyDraw w;
	o.Paint(w, Size(20, 10));
	ASSERT_FALSE(w.images.empty());
	EXPECT_EQ(w.images[0].img.GetSize(), Size(20, 10)); // reduced while reading

	RichObject junk = CreateRawImageObject("junk");
	EXPECT_EQ(junk.GetPixelSize(), Size(0, 0));
	QelTest::SpyDraw j;
	junk.Paint(j, Size(20, 10));
	EXPECT_TRUE(j.calls.empty());
	EXPECT_TRUE(junk.ToImage(Size(5, 5)).IsEmpty());
}

// A file too large to become an image (16000 x 16000 pixels, 1 GB) is reduced while it is read,
// both when it is painted and when it is made into the picture that the object cache keeps.
TEST(RichImageKinds, RawImagesTooLargeForAnImageAreReducedWhileRead) {
	String png = BlackPng(16000, 16000);
	ASSERT_LT(png.GetLength(), 32 * 1024);
	EXPECT_TRUE(LoadImageString(png).IsEmpty());
	RichObject o = CreateRawImageObject(png);
	EXPECT_EQ(o.GetPixelSize(), Size(16000, 16000));
	const RGBA black = {0, 0, 0, 255};
	Image img = o.ToImage(Size(200, 100));
	ASSERT_EQ(img.GetSize(), Size(200, 100));
	EXPECT_EQ(img[0][0], black);
	EXPECT_EQ(img[99][199], black);
	QelTest::SpyDraw w;
	o.Paint(w, Size(200, 100));
	ASSERT_FALSE(w.images.empty());
	ASSERT_EQ(w.images[0].img.GetSize(), Size(200, 100));
	EXPECT_EQ(w.images[0].img[50][100], black);
}

TEST(RichImageKinds, RawImagesHoldSvgDrawings) {
	String svg = "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='48'>"
	             "<rect x='0' y='0' width='96' height='48' fill='#ff0000'/></svg>";
	RichObject o = CreateRawImageObject(svg);
	EXPECT_EQ(o.GetPixelSize(), Size(96, 48));
	EXPECT_EQ(o.GetPhysicalSize(), Size(600, 300)); // at the default zoom of 96/600
	Image img = o.ToImage(Size(106, 58)); // the drawing is fitted inside a margin of 5
	ASSERT_EQ(img.GetSize(), Size(96, 48));
	RGBA c = img[24][48];
	EXPECT_EQ(c.r, 255);
	EXPECT_EQ(c.g, 0);
	QelTest::SpyDraw w;
	o.Paint(w, Size(106, 58));
	ASSERT_FALSE(w.images.empty());
	EXPECT_EQ(w.images[0].img.GetSize(), Size(96, 48));
}

// Only the part the target shows is rendered, as the whole drawing would show it there.
TEST(RichImageKinds, SvgDrawingsRenderOnlyWhatIsShown) {
	String svg = "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='48'>"
	             "<rect x='0' y='0' width='96' height='48' fill='#ff0000'/>"
	             "<circle cx='48' cy='24' r='20' fill='#0000ff'/></svg>";
	RichObject o = CreateRawImageObject(svg);
	Size sz(606, 306);
	Image whole = RasterizeSVG(sz, svg.Begin());
	ASSERT_EQ(whole.GetSize(), Size(592, 296));
	ImageDraw w(300, 200);
	w.FillRect(0, 0, 300, 200, Color(0, 255, 0));
	w.PushOffset(-200, -50);
	o.Paint(w, sz);
	w.PopState();
	Image part = w.MakeImage(false);
	int most = 0; // the anti-aliased edge may round a step differently
	for(int y = 0; y < 200; y++)
		for(int x = 0; x < 300; x++) {
			RGBA a = part[y][x], b = whole[y + 50][x + 200];
			most = std::max({most, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
		}
	EXPECT_LE(most, 2);
	// A size no picture could have paints what shows and makes nothing larger.
	ImageDraw big(200, 100);
	o.Paint(big, Size(30000, 30000));
	EXPECT_EQ(big.MakeImage(false)[50][100].r, 255);
}

TEST(RichImageKinds, ImageListReferencesAreText) {
	RichObject o("iml", "DrawImg:::threedots");
	Image img = DrawImg::threedots();
	ASSERT_FALSE(img.IsEmpty());
	EXPECT_EQ(o.GetPixelSize(), img.GetSize());
	EXPECT_TRUE(o.GetType().IsTextData());
	RichObject none("iml", "DrawImg:nothing");
	EXPECT_EQ(none.GetPixelSize(), Size(0, 0));
	QelTest::SpyDraw w;
	none.Paint(w, Size(5, 5));
	EXPECT_TRUE(w.calls.empty());

	RichText doc;
	RichPara p;
	p.CatObject(o, RichCharFormat());
	doc.Cat(p);
	String qtf = WriteQtf(doc);
	EXPECT_GE(qtf.Find("`DrawImg:::threedots`"), 0) << qtf.Begin();
	EXPECT_EQ(ParseQtf(qtf).Get(0).parts[0].object.GetData(), Value(String("DrawImg:::threedots")));
}

namespace {

struct OnePage : PageDraw {
	Draw *w = nullptr;
	Draw& PageAt(int) override { return *w; }
};

} // namespace

// Declared sizes come from the document: a damaged or hostile one must neither end the process
// nor make a picture of that size. Layout and hit tests keep the size as declared.
TEST(RichImageKinds, ObjectsOfAbsurdSizesPaintWithoutBeingMade) {
	Image picture = Picture(4, 4);
	String png = PNGEncoder(32).SaveImageString(picture);
	String svg = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
	             "<rect x='0' y='0' width='4' height='4' fill='#ff0000'/></svg>";
	struct Kind { const char *name; String data; } kinds[] = {
		{"image", StoreImageAsString(picture)}, {"PNG", png}, {"rawimage", png}, {"rawimage", svg},
	};
	struct Size2 { int cx, cy; } sizes[] = {{1, 1000000000}, {1000000000, 1}, {100000, 100000}, {30000, 30000}};
	for(const Kind& k : kinds)
		for(const Size2& sz : sizes) {
			String qtf = Sprintf("x@@%s:%d*%d(%s)", k.name, sz.cx, sz.cy, Base64Encode(k.data).Begin());
			RichText doc = ParseQtf(qtf);
			ASSERT_EQ(doc.GetPartCount(), 1);
			String what = Sprintf("%s %d*%d", k.name, sz.cx, sz.cy);
			for(int width : {3968, 200000}) {
				Rect page(0, 0, width, INT_MAX);
				RichCaret c = doc.CaretAt(1, page);
				EXPECT_EQ(c.right - c.left, sz.cx) << what.Begin();
				Point mid(c.left + (c.right - c.left) / 2, c.top + (c.bottom - c.top) / 2);
				EXPECT_EQ(doc.PositionAt(mid.x, PagePos(0, mid.y), page), 1) << what.Begin();
				for(Zoom z : {Zoom(1, 1), Zoom(1, 6), Zoom(3, 1)})
					for(bool cache : {false, true}) {
						ImageDraw w(300, 200);
						OnePage pw;
						pw.w = &w;
						RichPaintInfo pi;
						pi.zoom = z;
						pi.use_object_cache = cache;
						pi.bottom = PagePos(0, 200 * z.d / z.m);
						doc.Paint(pw, page, pi);
					}
			}
		}
	// A large object below that bound is still painted, straight onto the target.
	String packed = Base64Encode(StoreImageAsString(picture));
	RichText big = ParseQtf(Sprintf("@@image:30000*30000(%s)", packed.Begin()));
	ImageDraw w(300, 200);
	w.FillRect(0, 0, 300, 200, Color(255, 255, 255));
	OnePage pw;
	pw.w = &w;
	RichPaintInfo pi;
	pi.zoom = Zoom(1, 6);
	pi.use_object_cache = true;
	big.Paint(pw, Rect(0, 0, 3968, INT_MAX), pi);
	Image shown = w.MakeImage(false);
	EXPECT_EQ(shown[100][100].g, 0); // the 4 x 4 picture magnified: its (0, 0) pixel's colour
	EXPECT_EQ(shown[100][100].b, 33);
}
