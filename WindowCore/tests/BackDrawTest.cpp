// The back buffer, the pixel blits, the DIB surface and the image target.
#include "Fixtures.h"
#include "GdiFixtures.h"
#include "SpyDraw.h"

using namespace Qel;
using namespace QelTest;

namespace {

// A target whose visibility test answers from a fixed rectangle and records what it is asked.
class VisibleIn : public SystemDraw {
public:
	VisibleIn(HDC dc, Rect r) : SystemDraw(dc), area(r) {}
	bool DoIsVisible(const Rect& r) const override {
		// The method is const, hence the mutable record.
		asked.push_back(r);
		// Edges are half-open: rectangles that merely touch do not overlap.
		return r.left < area.right && r.right > area.left && r.top < area.bottom && r.bottom > area.top;
	}
	Rect area;
	mutable std::vector<Rect> asked;
};

std::vector<RGBA> Numbered(int n)
{
	std::vector<RGBA> v(n);
	// The index is spread over two channels, so a pixel taken from the wrong place shows. The
	// first member is blue: index 300 gives blue 44, green 1 and red 132, which is 900 cut to a
	// byte.
	for(int i = 0; i < n; i++)
		v[i] = RGBA{(byte)i, (byte)(i >> 8), (byte)(3 * i), 255};
	return v;
}

} // namespace

TEST(BackDraw, PaintsOffScreenAndPutsTheWholeBuffer) {
	DibDC window(100, 100);
	SystemDraw w(window.dc);
	BackDraw b;
	b.Create(w, 30, 20);
	EXPECT_EQ(b.GetPaintArea(), Rect(0, 0, 30, 20));
	b.PushOffset(-40, -50); // the update rectangle's top-left: paint in window coordinates
	// Far larger than the buffer on purpose: only the 30 by 20 pixels from 40, 50 on can take the
	// colour.
	b.FillRect(0, 0, 100, 100, Color(0, 0, 200));
	b.FillRect(45, 55, 5, 5, Color(200, 0, 0));
	EXPECT_EQ(window.Bounds(RGB(255, 255, 255)), Rect()); // nothing reached the window yet
	b.Put(w, 40, 50);
	// The whole buffer arrives, no more and no less: 40 + 30 and 50 + 20 make the far corner 70,
	// 70.
	EXPECT_EQ(window.Bounds(RGB(255, 255, 255)), Rect(40, 50, 70, 70));
	EXPECT_EQ(window.At(45, 55), Px(200, 0, 0));
	// The pixel just left of the red square would be red if the offset were wrong by one.
	EXPECT_EQ(window.At(44, 55), Px(0, 0, 200));
}

TEST(BackDraw, VisibilityAsksTheRealTarget) {
	DibDC window(100, 100);
	VisibleIn w(window.dc, Rect(40, 50, 55, 60));
	BackDraw b;
	b.Create(w, 30, 20);
	b.PushOffset(-40, -50);
	b.SetPaintingDraw(w, Point(40, 50));
	EXPECT_FALSE(b.IsVisible(30, 50, 10, 5)); // right edge at the buffer's left edge
	EXPECT_FALSE(b.IsVisible(45, 55, 0, 5));  // empty
	EXPECT_FALSE(b.IsVisible(70, 50, 5, 5));  // past the buffer
	// All three were refused by the buffer's own bounds, without a question to the window.
	EXPECT_TRUE(w.asked.empty());
	EXPECT_TRUE(b.IsVisible(41, 51, 2, 2));
	ASSERT_EQ(w.asked.size(), 1u);
	EXPECT_EQ(w.asked[0], Rect(41, 51, 43, 53)); // back in window coordinates
	// It spans 60 to 65 across, within the buffer's 40 to 70 but right of the visible area, which
	// ends at 55.
	EXPECT_FALSE(b.IsVisible(60, 62, 5, 5));     // inside the buffer, hidden on the window
	// Without SetPaintingDraw there is no other target to ask, and the buffer's own 10 by 10
	// pixels decide. A partial overlap is enough, a shared edge is not.
	BackDraw alone;
	alone.Create(w, 10, 10);
	EXPECT_TRUE(alone.IsVisible(5, 5, 100, 100));
	EXPECT_FALSE(alone.IsVisible(-5, 0, 5, 5));
}

TEST(SetSurface, APartOfTheSourceLandsWhereItBelongs) {
	const int sw = 13, sh = 9;
	std::vector<RGBA> src = Numbered(sw * sh);
	struct Case {
		// A part from the middle, the whole source, and the single last pixel at 12, 8.
		Rect dest;
		Point off;
	} cases[] = {{Rect(2, 3, 9, 8), Point(4, 3)}, {Rect(0, 0, 13, 9), Point(0, 0)}, {Rect(5, 1, 6, 2), Point(12, 8)}};
	for(const Case& c : cases) {
		DibDC ours(20, 20), ref(20, 20);
		SetSurface(ours.dc, c.dest, src.data(), Size(sw, sh), c.off);
		BitmapInfo info(sw, sh);
		// In the first case h is 5, so GDI gets 9 - 3 - 5 = 1 as its source row: one row lies
		// below the part.
		int w = c.dest.right - c.dest.left, h = c.dest.bottom - c.dest.top;
		// GDI's own reference: it counts the source rows from the bottom, also of a top-down DIB.
		StretchDIBits(ref.dc, c.dest.left, c.dest.top, w, h, c.off.x, sh - c.off.y - h, w, h, src.data(), info,
		              DIB_RGB_COLORS, SRCCOPY);
		// Counted separately, so that a failure tells whether our blit or the expectation shared
		// with GDI is off.
		int bad = 0, badRef = 0;
		for(int y = 0; y < 20; y++)
			for(int x = 0; x < 20; x++) {
				// White is expected outside the destination, which also catches pixels written
				// beyond it.
				RGBA e = Px(255, 255, 255);
				if(x >= c.dest.left && x < c.dest.right && y >= c.dest.top && y < c.dest.bottom) {
					// In the first case the corner 2, 3 takes source pixel 4, 3, at index 3 * 13 +
					// 4 = 43.
					RGBA p = src[(c.off.y + y - c.dest.top) * sw + c.off.x + x - c.dest.left];
					e = Px(p.r, p.g, p.b);
				}
				bad += ours.At(x, y) != e;
				badRef += ref.At(x, y) != e;
			}
		EXPECT_EQ(bad, 0) << c.dest.left << "," << c.dest.top;
		EXPECT_EQ(badRef, 0) << c.dest.left << "," << c.dest.top;
	}
	DibDC small(8, 8);
	SystemDraw w(small.dc);
	SetSurface((Draw&)w, 1, 1, 3, 2, src.data());
	// The source is as large as the destination here, so window pixel 3, 2 is column 2 of row 1:
	// index 1 * 3 + 2 = 5.
	EXPECT_EQ(small.At(3, 2), Px(src[5].r, src[5].g, src[5].b));
}

TEST(SetSurface, ADotsTargetGetsAnImage) {
	SpyDraw spy(Draw::DOTS | Draw::PRINTER);
	spy.baseImages = false;
	std::vector<RGBA> src = Numbered(6 * 4);
	// The part asked for reaches past the source: from 3, 2 only three columns and two rows exist,
	// while the destination is 4 by 3.
	SetSurface(spy, Rect(100, 200, 104, 203), src.data(), Size(6, 4), Point(3, 2));
	ASSERT_EQ(spy.images.size(), 1u);
	const Image& img = spy.images[0].img;
	EXPECT_EQ(img.GetSize(), Size(4, 3));
	EXPECT_EQ(spy.images[0].x, 100);
	EXPECT_EQ(spy.images[0].y, 200);
	EXPECT_EQ(img[0][0], src[2 * 6 + 3]);
	EXPECT_EQ(img[1][2], src[3 * 6 + 5]);
	EXPECT_EQ(img[2][0], (RGBA{0, 0, 0, 0})); // past the source's last row
	EXPECT_EQ(img[0][3], (RGBA{0, 0, 0, 0})); // past its last column
}

TEST(DibSurface, ReadsTheRectangleAndWritesItBack) {
	DibDC dib(30, 30);
	SystemDraw w(dib.dc);
	w.FillRect(10, 10, 5, 5, Color(7, 8, 9));
	DibDC before(30, 30);
	// A copy of the state before the surfaces, to count changed pixels against.
	BitBlt(before.dc, 0, 0, 30, 30, dib.dc, 0, 0, SRCCOPY);
	{
		DibSurface s(w, 8, 8, 10, 10);
		// The surface starts at 8, 8, so its pixel 2, 2 is the filled corner 10, 10, and 1, 1 is
		// still white.
		EXPECT_EQ(s[2][2].r, 7);
		EXPECT_EQ(s[1][1].r, 255);
	}
	// The surface wrote its pixels back on leaving the block; unchanged ones must leave no trace.
	EXPECT_EQ(dib.Diff(before), 0);
	{
		DibSurface s(w, Rect(8, 8, 18, 18));
		s[0][0] = RGBA{1, 2, 3, 0};
	}
	// The first member is blue, so 1, 2, 3 reads back as red 3, green 2, blue 1.
	EXPECT_EQ(dib.At(8, 8), Px(3, 2, 1));
	EXPECT_EQ(dib.Diff(before), 1);
}

TEST(ImageDraw, OpaqueUnlessAlphaIsDrawn) {
	ImageDraw o(3, 2);
	EXPECT_EQ(o.GetCaps(), 0x18u);
	EXPECT_EQ(o.GetPaintArea(), Rect(0, 0, 3, 2));
	o.FillRect(0, 0, 3, 2, Color(10, 20, 30));
	o.FillRect(1, 0, 1, 1, Color(200, 100, 50));
	Image img = o;
	EXPECT_EQ(img.GetStoredKind(), IMAGE_OPAQUE);
	EXPECT_EQ(img[0][0], (RGBA{30, 20, 10, 255}));
	EXPECT_EQ(img[0][1], (RGBA{50, 100, 200, 255}));
	// Asking for the image must not create an alpha plane; only drawing to AlphaDraw does.
	EXPECT_EQ(o.GetAlphaPixels(), nullptr);

	ImageDraw a(Size(2, 1));
	a.FillRect(0, 0, 2, 1, Color(255, 255, 255));
	// The mask's level becomes the alpha: 128 for the left pixel. The right one is never drawn in
	// the mask and stays at 0.
	a.AlphaDraw().FillRect(0, 0, 1, 1, Color(128, 0, 0));
	Image p = a.ToImage();
	EXPECT_EQ(p.GetStoredKind(), IMAGE_ALPHA);
	// The image is premultiplied: 255 * 128 / 255 = 128. The straight form below keeps the white
	// at 255.
	EXPECT_EQ(p[0][0], (RGBA{128, 128, 128, 128}));
	EXPECT_EQ(p[0][1], (RGBA{0, 0, 0, 0}));
	EXPECT_EQ(a.ToStraightImage()[0][0], (RGBA{255, 255, 255, 128}));
}

TEST(ImageDraw, IsTheImageAnyDrawFallback) {
	ImageAnyDraw d(4, 3);
	d.FillRect(0, 0, 4, 3, Color(1, 2, 3));
	Image img = d;
	EXPECT_EQ(img.GetSize(), Size(4, 3));
	EXPECT_EQ(img[2][3], (RGBA{3, 2, 1, 255}));
}

TEST(ImageDraw, ABufferTakesTheTargetsImage) {
	ImageDraw o(3, 2);
	o.FillRect(0, 0, 3, 2, Color(10, 20, 30));
	ImageBuffer b(o);
	EXPECT_EQ(b.GetSize(), Size(3, 2));
	EXPECT_EQ(b[1][2], (RGBA{30, 20, 10, 255}));
}

// Sections the system gives, but whose copy the heap cannot: the empty image.
TEST(ImageDraw, AnImageWhosePixelsCannotBeHadIsEmpty) {
	ImageDraw w(4000, 2000);
	w.FillRect(0, 0, 4000, 2000, Color(10, 20, 30));
	{
		MemoryLimitScope limit(8 << 10); // less than the 32 MB of pixels
		EXPECT_TRUE(w.MakeImage(false).IsEmpty());
	}
	// The failed attempt must leave the target intact: with the limit gone, the same pixels come
	// out.
	Image img = w;
	ASSERT_EQ(img.GetSize(), Size(4000, 2000));
	EXPECT_EQ(img[1999][3999], (RGBA{30, 20, 10, 255}));
}

TEST(ImageDraw, GlyphImagesWithoutAHook) {
	SetGlyphImageHook(nullptr);
	Font font = StdFont().Height(20);
	Image img = MakeGlyphImage(16, 2, font, 'H', 3, 24);
	ASSERT_EQ(img.GetSize(), Size(16, 24));
	// Black strokes on white: the character's cell starts 3 pixels above the image.
	int dark = 0;
	for(int y = 0; y < 24; y++)
		for(int x = 0; x < 16; x++) {
			RGBA p = img[y][x];
			EXPECT_EQ(p.a, 255);
			EXPECT_TRUE(p.r == p.g && p.g == p.b);
			// Half brightness separates strokes from their smoothed edges.
			dark += p.r < 128;
		}
	EXPECT_GT(dark, 10);
	// The same glyph with the cell starting at the image's top, hence 3 pixels lower than before.
	Image lower = MakeGlyphImage(16, 2, font, 'H', 0, 24);
	int firstDark = -1, firstDarkLower = -1;
	// Rows run from the bottom up, so the last assignment leaves the topmost dark row.
	for(int y = 23; y >= 0; y--) {
		for(int x = 0; x < 16; x++) {
			if(img[y][x].r < 128)
				firstDark = y;
			if(lower[y][x].r < 128)
				firstDarkLower = y;
		}
	}
	EXPECT_EQ(firstDarkLower - firstDark, 3);
}
