// The drawing interface through a spy target: the non-virtual forms and the one operation each
// calls, the default ink, dots to native pixels, the base image and painting paths with their
// printer bands, the painting hooks, NilDraw and DrawProxy.
#include "SpyDraw.h"

#include <math.h>
#include <thread>

using namespace Qel;
using namespace QelTest;

namespace {

// Fully opaque red, a value that differs from every DefaultInk result expected here, so a colour
// passed through is easy to tell from a resolved one.
const Color RED(255, 0, 0);

// Fills the buffer with one raw pixel value and turns it into an image. The value is stored as
// given, so a translucent colour has to arrive premultiplied; DARK has alpha 255 and needs no such
// care.
Image Solid(int cx, int cy, RGBA c) {
	ImageBuffer b(cx, cy);
	FillPixels(b.Begin(), c, b.GetLength());
	return Image(b);
}

// The bytes stand in the order b, g, r, a, so this is red 30, green 20, blue 10, opaque.
const RGBA DARK = {10, 20, 30, 255};

} // namespace

// The marker DefaultInk is resolved by the target's capabilities. DRAWING keeps the marker, even
// together with DOTS; DOTS without DRAWING gives black; a target with neither gets StyleText().
TEST(DrawInterface, DefaultInkPerTarget) {
	struct {
		dword caps;
		Color ink;
	} cases[] = {
		{Draw::DRAWING, DefaultInk}, {Draw::DRAWING | Draw::DOTS, DefaultInk}, {Draw::DOTS, Color(0, 0, 0)},
		{Draw::DOTS | Draw::PRINTER, Color(0, 0, 0)}, {0, StyleText()}, {Draw::GDI | Draw::NATIVE, StyleText()},
	};
	for(const auto& c : cases) {
		// A new spy per case starts with an empty log, so the whole list can be compared below.
		SpyDraw w(c.caps);
		EXPECT_EQ(w.GetDefaultInk(), c.ink) << c.caps;
		w.FillRect(1, 2, 3, 4, DefaultInk);
		w.DrawLine(0, 0, 5, 5, 1, DefaultInk);
		w.DrawEllipse(Rect(0, 0, 4, 4), DefaultInk, 1, DefaultInk);
		// Fill and outline are treated differently here: the fill is expected as the resolved ink,
		// while the outline colour reaches the operation still as the marker, which prints as
		// Color(254, 0).
		w.DrawPolygon({Point(0, 0), Point(1, 0), Point(0, 1)}, DefaultInk, 1, DefaultInk);
		std::string ink = SpyDraw::C(c.ink);
		// FillRect takes x, y, width and height but is logged as a rectangle: 1, 2, 3, 4 becomes
		// (1, 2, 4, 6).
		EXPECT_EQ(w.calls, (std::vector<std::string>{
		                       "FillRect (1, 2, 4, 6) " + ink,
		                       "Line (0, 0, 5, 5) 1 " + ink,
		                       "Ellipse (0, 0, 4, 4) " + ink + " 1 " + ink,
		                       "Polygons [0, 0][1, 0][0, 1] {3} {1} " + ink + " 1 Color(254, 0) 0 Color(Null)",
		                   })) << c.caps;
	}
}

// Runs 18 calls and expects 17 log lines in the same order. The missing one is the image coloured
// with a Null colour, which ends before it reaches the target.
TEST(DrawInterface, FormsCallOneOperation) {
	SpyDraw w;
	// With this off the spy logs an image call as one Image line and nothing follows from the
	// native path, so one form gives one line.
	w.baseImages = false;
	Image img = Solid(7, 5, DARK);
	Point tri[] = {Point(0, 0), Point(4, 0), Point(0, 4), Point(9, 9), Point(8, 9), Point(9, 8)};
	int counts[] = {3, 3};
	w.DrawImage(1, 2, img);
	// Without a target size the size comes from the source part: (1, 1, 3, 4) is 2 x 3, so the
	// target is (1, 2, 3, 5).
	w.DrawImage(1, 2, img, Rect(1, 1, 3, 4));
	w.DrawImage(1, 2, 20, 10, img);
	w.DrawImage(Rect(1, 2, 11, 12), img, Rect(0, 0, 2, 2));
	// A Null colour means nothing to paint, not an uncoloured image, so no line in the wanted list
	// belongs to this call.
	w.DrawImageColored(1, 2, img, Color());
	w.DrawImageColored(1, 2, img, RED);
	w.DrawImageColored(Rect(0, 0, 3, 3), img, Rect(1, 1, 2, 2), DefaultInk);
	w.DrawPolyline(tri, 3, 2, RED);
	w.DrawPolylines(tri, 6, counts, 2, 0, RED, Color(0, 0, 255));
	w.DrawPolygons(tri, 6, counts, 2, RED);
	// Both contours form one polygon here, which the second list shows as {2}: a single group of
	// two contours. The pattern 0xF0F0 is logged in decimal, 61680.
	w.DrawPolygonWithHoles(tri, 6, counts, 2, RED, 1, Color(0, 255, 0), 0xF0F0);
	w.DrawArc(Rect(0, 0, 10, 10), Point(10, 5), Point(0, 5), 1, DefaultInk);
	w.PushOffset(3, 4);
	// The clip forms with four numbers take a width and a height: 1, 2, 3, 4 is logged as (1, 2,
	// 4, 6).
	w.PushClip(1, 2, 3, 4);
	w.PushClipOffset(5, 6, 7, 8);
	w.ExcludeClip(0, 0, 2, 2);
	w.IntersectClip(1, 1, 5, 5);
	w.PopState();
	std::vector<std::string> want = {
		"Image (1, 2, 8, 7) (0, 0, 7, 5) Color(Null)",
		"Image (1, 2, 3, 5) (1, 1, 3, 4) Color(Null)",
		"Image (1, 2, 21, 12) (0, 0, 7, 5) Color(Null)",
		"Image (1, 2, 11, 12) (0, 0, 2, 2) Color(Null)",
		"Image (1, 2, 8, 7) (0, 0, 7, 5) Color(255, 0, 0)",
		"Image (0, 0, 3, 3) (1, 1, 2, 2) Color(0, 0, 0)",
		"Polylines [0, 0][4, 0][0, 4] {3} 2 Color(255, 0, 0) Color(Null)",
		"Polylines [0, 0][4, 0][0, 4][9, 9][8, 9][9, 8] {3,3} 0 Color(255, 0, 0) Color(0, 0, 255)",
		"Polygons [0, 0][4, 0][0, 4][9, 9][8, 9][9, 8] {3,3} {3,3} Color(255, 0, 0) 0 Color(Null) 0 Color(Null)",
		"Polygons [0, 0][4, 0][0, 4][9, 9][8, 9][9, 8] {3,3} {2} Color(255, 0, 0) 1 Color(0, 255, 0) 61680 Color(Null)",
		"Arc (0, 0, 10, 10) [10, 5] [0, 5] 1 Color(0, 0, 0)",
		"PushOffset [3, 4]",
		"PushClip (1, 2, 4, 6)",
		"PushClipOffset (5, 6, 12, 14)",
		"ExcludeClip (0, 0, 2, 2)",
		"IntersectClip (1, 1, 6, 6)",
		"PopState",
	};
	EXPECT_EQ(w.calls, want);
}

// Dots are 1/600 inch, so on a DOTS target native = dots * dpi / 600: at 300 dpi 1200 becomes 600
// and 302 becomes 151. Whether to convert at all depends on the horizontal resolution alone, so at
// 600 x 300 the y value 600 stays 600. Without DOTS the numbers pass unchanged whatever the dpi.
TEST(DrawInterface, DotsToNativePixels) {
	struct {
		dword caps;
		Size  dpi;
		int   x, y, nx, ny;
	} cases[] = {
		{Draw::DOTS, Size(600, 600), 1200, 300, 1200, 300},
		{Draw::DOTS, Size(300, 300), 1200, 302, 600, 151},
		{Draw::DOTS, Size(300, 150), 1200, 600, 600, 150}, // each axis its own resolution
		{Draw::DOTS, Size(600, 300), 1200, 600, 1200, 600}, // the horizontal one decides
		{0, Size(120, 120), 1200, 300, 1200, 300},
	};
	for(const auto& c : cases) {
		SpyDraw w(c.caps, c.dpi);
		EXPECT_EQ(w.NativeX(c.x), c.nx);
		EXPECT_EQ(w.NativeY(c.y), c.ny);
		// The rectangle and size forms have to agree with the conversions per axis, or an image
		// and its frame would part on targets with unequal resolutions.
		EXPECT_EQ(w.NativeRect(Rect(c.x, c.y, c.x, c.y)), Rect(c.nx, c.ny, c.nx, c.ny));
		EXPECT_EQ(w.NativeSize(Size(c.x, c.y)), Size(c.nx, c.ny));
	}
	SpyDraw screen(0, Size(120, 144)), printer(Draw::DOTS, Size(300, 300));
	// A target without DOTS reports 96 per inch even though its native dpi is 120 x 144.
	EXPECT_EQ(screen.GetPixelsPerInch(), Size(96, 96));
	EXPECT_EQ(printer.GetPixelsPerInch(), Size(600, 600));
	// Between BeginNative and EndNative the units are the device's own pixels, so the resolution
	// changes from 600 to the native 300. The pair has to be closed before the page size in dots
	// is asked below.
	printer.BeginNative();
	EXPECT_EQ(printer.GetPixelsPerInch(), Size(300, 300));
	printer.EndNative();
	// 5000 x 7000 pixels: at 96 per inch 1322 x 1852 mm, at 600 211 x 296 mm.
	EXPECT_EQ(screen.GetPageSizeMM(), Size(1322, 1852));
	// The fraction is cut off, not rounded: 5000 * 25.4 / 96 = 1322.9 gives 1322 and 5000 * 25.4 /
	// 600 = 211.7 gives 211.
	EXPECT_EQ(printer.GetPageSizeMM(), Size(211, 296));
	NilDraw nil;
	EXPECT_EQ(nil.GetNativeDpi(), Size(600, 600));
	// The qualified call skips the spy's override, so the base's own 96 shows instead of 120 x
	// 144. The next line does the same to NilDraw, whose own page size is (0, 0).
	EXPECT_EQ(screen.Draw::GetNativeDpi(), Size(96, 96));
	EXPECT_EQ(nil.Draw::GetPageSize(), Size(0x3FFFFFFF, 0x3FFFFFFF));
}

// Angles are tenths of a degree. Quarter turns have to be exact, so they are compared with
// EXPECT_EQ: 4500 is one full turn plus 900 and gives 1 and 0, and -3600 leaves the remainder 0
// and counts as angle 0.
TEST(DrawInterface, SinCosDeciDegrees) {
	struct {
		int    angle;
		double s, c;
	} exact[] = {{0, 0, 1}, {900, 1, 0}, {1800, 0, -1}, {2700, -1, 0}, {3600, 0, 1}, {4500, 1, 0}, {-3600, 0, 1}};
	for(const auto& e : exact) {
		double s, c;
		SinCosDeciDegrees(e.angle, s, c);
		EXPECT_EQ(s, e.s) << e.angle;
		EXPECT_EQ(c, e.c) << e.angle;
	}
	double s, c;
	SinCosDeciDegrees(-900, s, c); // the general path: a remainder with the sign of the angle
	EXPECT_EQ(s, -1);
	// The remainder of -900 stays negative and matches no exact quarter, so the cosine is computed
	// from a rounded pi: close to zero but not zero. The check holds on to that result.
	EXPECT_NE(c, 0);
	EXPECT_NEAR(c, 0, 1e-15);
	// 300 is 30 degrees, where rounding is expected, so these comparisons allow the few last bits
	// EXPECT_DOUBLE_EQ tolerates.
	SinCosDeciDegrees(300, s, c);
	EXPECT_DOUBLE_EQ(s, 0.5);
	EXPECT_DOUBLE_EQ(c, sqrt(3) / 2);
}

TEST(DrawInterface, BaseImagePaths) {
	// 24 pixels are 6 x 4. The fixed seed gives the same image on every run.
	Image img = MakeImage(6, 4, RandomPixels(24, 5));
	SpyDraw w(Draw::NATIVE); // a pixel target
	w.DrawImage(3, 4, img); // whole image, its size: straight to the native image
	// The part is 3 x 2, so the clip is (3, 4, 6, 6) and the origin moves to its corner. The whole
	// image then goes to (-2, -1), which puts its pixel (2, 1) at the new origin; the clip cuts
	// off the rest.
	w.DrawImage(3, 4, img, Rect(2, 1, 5, 3)); // a part: clipped, shifted
	EXPECT_EQ(w.calls, (std::vector<std::string>{
	                       "NativeImage [3, 4] (6, 4) Color(Null)",
	                       "PushClipOffset (3, 4, 6, 6)",
	                       "NativeImage [-2, -1] (6, 4) Color(Null)",
	                       "PopState",
	                   }));
	// The text log and the image list are separate records, so both are emptied before the next
	// step.
	w.calls.clear();
	w.images.clear();
	w.DrawImage(0, 0, 12, 8, img); // scaled first
	ASSERT_EQ(w.Images("native").size(), 1u);
	EXPECT_TRUE(w.Images("native")[0].img.IsSame(RescaleImage(img, Size(12, 8), Rect(0, 0, 6, 4))));

	// A dots target at 300 per inch: native pixels, between BeginNative and EndNative.
	SpyDraw dots(Draw::DOTS, Size(300, 300));
	// At 300 per inch every dot value halves: position (100, 200) becomes (50, 100) and size 12 x
	// 8 becomes 6 x 4. That is the image's own size, so its pixels must go out without any
	// rescaling.
	dots.DrawImage(100, 200, 12, 8, img);
	EXPECT_EQ(dots.calls, (std::vector<std::string>{"BeginNative", "NativeImage [50, 100] (6, 4) Color(Null)", "EndNative"}));
	EXPECT_TRUE(dots.Images("native")[0].img.IsSame(img)) << "12 x 8 dots are the image's own 6 x 4 pixels";
}

// A collapsed rectangle (a side of 0 or below) draws nothing, on every path of the base.
TEST(DrawInterface, CollapsedImageRectanglesDrawNothing) {
	Image img = MakeImage(6, 4, RandomPixels(24, 5));
	// The two capability sets take different ways through the base: one draws in pixels, the other
	// converts dots and may split large images into bands.
	for(dword caps : {(dword)Draw::NATIVE, (dword)(Draw::DOTS | Draw::PRINTER)}) {
		SpyDraw w(caps, Size(600, 600));
		// Right is less than left here, a width of -10. It must not be taken for a mirrored image.
		w.DrawImage(Rect(20, 20, 10, 30), img);
		w.DrawImage(0, 0, -9, 7, img);
		w.DrawImage(0, 0, 5, -1, img);
		w.DrawImage(0, 0, 0, 4, img);
		w.DrawImage(0, 0, -3000, 2000, img); // banded on the printer, were it not collapsed
		w.DrawImageColored(Rect(5, 5, 0, 0), img, RED);
		// One check covers all six calls, since nothing clears the image list between them.
		EXPECT_TRUE(w.Images("native").empty()) << caps;
	}
}

// Only the part the paint area shows is rescaled, with the pixels the whole rescaled image
// has there; a size from damaged data draws its visible part or nothing, never a huge image.
TEST(DrawInterface, ScaledImageOnlyWhereVisible) {
	Image img = MakeImage(37, 23, RandomPixels(37 * 23, 8));
	SpyDraw w(Draw::NATIVE);
	// The spy reports this as its paint area, which limits how much of a scaled image is computed.
	w.area = Rect(0, 0, 100, 100);
	// The target spans (-50, -30) to (350, 270), so the area shows 100 x 100 pixels of it,
	// beginning at column 50 and row 30 of the scaled image.
	w.DrawImage(-50, -30, 400, 300, img);
	ASSERT_EQ(w.Images("native").size(), 1u);
	ImageCall c = w.Images("native")[0];
	EXPECT_EQ(Point(c.x, c.y), Point(0, 0));
	ASSERT_EQ(c.img.GetSize(), Size(100, 100));
	// The full rescale is the reference. Row y of the cut image has to equal row y + 30 of this
	// one from column 50 on, so cutting first must not shift the sampling.
	Image whole = RescaleImage(img, Size(400, 300), Rect(0, 0, 37, 23));
	for(int y = 0; y < 100; y++)
		ASSERT_EQ(memcmp(c.img[y], whole[y + 30] + 50, 100 * sizeof(RGBA)), 0) << y;

	struct {
		Rect target;
		Rect shown; // empty: nothing drawn
	} cases[] = {
		{Rect(10, 20, 90, 8323112), Rect(10, 20, 90, 100)},       // a damaged height
		{Rect(-8000000, 0, 8000000, 50), Rect(0, 0, 100, 50)},    // a damaged width
		{Rect(200, 0, 300, 100), Rect()},                          // beside the area
		{Rect(5, 5, 95, 95), Rect(5, 5, 95, 95)},                  // wholly inside
	};
	for(const auto& k : cases) {
		w.images.clear();
		w.DrawImage(k.target, img);
		std::vector<ImageCall> n = w.Images("native");
		// An empty expected rectangle means no native call at all, not a call with an empty image.
		if(k.shown == Rect()) {
			EXPECT_TRUE(n.empty());
			continue;
		}
		ASSERT_EQ(n.size(), 1u);
		// The position and size of the native image together must give the visible part exactly:
		// nothing outside the area is computed, nothing inside it is lost.
		EXPECT_EQ(Rect(n[0].x, n[0].y, n[0].x + n[0].cx, n[0].y + n[0].cy), k.shown);
	}
	// Without a clip to stop it, a product beyond the pixel limit is refused.
	SpyDraw open(Draw::NATIVE);
	// The same 80 x 8323092 as in the first case above, but now all of it counts as visible: about
	// 666 million pixels, which would take more than 2.6 GB.
	open.DrawImage(0, 0, 80, 8323092, img);
	EXPECT_TRUE(open.Images("native").empty());
}

// Large images on printers go through in bands of 16 rows, each band in print strips.
TEST(DrawInterface, PrinterImageBands) {
	struct {
		Size size;
		bool banded;
	} cases[] = {{Size(2001, 40), true}, {Size(30, 1501), true}, {Size(2000, 1500), false}, {Size(2500, 20), false}};
	for(const auto& c : cases) {
		std::vector<RGBA> px = RandomPixels(c.size.cx * c.size.cy, 9);
		Image img = MakeImage(c.size.cx, c.size.cy, px);
		SpyDraw w(Draw::DOTS | Draw::PRINTER, Size(600, 600));
		if(c.size.cx == 2500) {
			w.DrawImageColored(7, 9, img, RED); // a colour: never banded
			EXPECT_EQ(w.Images("native").size(), 1u);
			continue;
		}
		w.DrawImage(7, 9, img);
		std::vector<ImageCall> parts = w.Images("image");
		// Needed before the erase below, which has undefined behaviour on an empty vector.
		ASSERT_GE(parts.size(), 1u);
		// The spy records the outer call too, and its image is the whole one. Left in, it would
		// fail the band checks and count each row twice.
		parts.erase(parts.begin()); // the call itself
		if(!c.banded) {
			EXPECT_TRUE(parts.empty());
			ASSERT_EQ(w.Images("native").size(), 1u);
			EXPECT_EQ(w.Images("native")[0].img.GetSize(), c.size);
			continue;
		}
		// Bands of 16 rows (the last shorter) in strips of at most 2000 columns; each strip
		// shows the source's pixels.
		std::vector<int> covered(c.size.cy);
		for(const ImageCall& call : parts) {
			Size band = call.img.GetSize();
			// Takes the y of the call back off, so top is the band's first row in the source. 40
			// rows give bands at 0, 16 and 32, the last 8 rows high.
			int top = call.y - 9;
			EXPECT_EQ(top % 16, 0);
			EXPECT_EQ(band.cy, std::min(16, c.size.cy - top));
			// The band's image keeps the full width and only the source rectangle is narrowed:
			// 2001 columns go out as 0 to 2000 and then 2000 to 2001 of the same band.
			EXPECT_EQ(band.cx, c.size.cx);
			EXPECT_EQ(call.x - 7, call.src.left);
			EXPECT_LE(call.cx, 2000);
			EXPECT_EQ(call.src, Rect(call.src.left, 0, call.src.left + call.cx, band.cy));
			for(int y = 0; y < band.cy; y++) {
				covered[top + y] += call.cx;
				// The band starts again at row 0, so its row y is compared with row top + y of the
				// original pixel list.
				ASSERT_EQ(memcmp(call.img[y] + call.src.left, &px[(top + y) * c.size.cx + call.src.left], call.cx * sizeof(RGBA)), 0);
			}
		}
		// The strip widths of a row have to add up to the image width, such as 2000 + 1 = 2001, so
		// a missing or repeated strip shows here.
		for(int y = 0; y < c.size.cy; y++)
			ASSERT_EQ(covered[y], c.size.cx) << y;
	}
}

namespace {

// The hooks are plain functions without a context argument, so what they see is kept in this one
// shared record.
struct HookLog {
	std::vector<std::string> calls;
	RGBA                     first;
} sHooks;

void PaintingHook(ImageBuffer& ib, const Painting&, Size size, Point pos, int mode) {
	// Has to be read before the fill below. It shows the background the caller prepared, and after
	// the fill it would be DARK whatever the caller did.
	sHooks.first = ib.Begin()[0];
	// Logs the buffer's size, the size of the whole painting, the buffer's offset in it and the
	// mode. With bands the first two differ.
	sHooks.calls.push_back(SpyDraw::S(ib.GetSize()) + " " + SpyDraw::S(size) + " " + SpyDraw::P(pos) + " " + std::to_string(mode));
	FillPixels(ib.Begin(), DARK, ib.GetLength());
}

void DrawingHook(ImageBuffer&, const Drawing&, int) {}

// Uses nothing but the size, so a result of the requested size shows that the call went through
// the hook.
Image GlyphHook(Point, int, int, Font, Color, Size size) { return Solid(size.cx, size.cy, DARK); }

// Installs the hooks for one block. The destructor removes them also when a failed ASSERT leaves
// the test early, so other tests in the process still start without hooks. The log is emptied on
// entry because it outlives the scope.
struct HooksScope {
	HooksScope() {
		SetPaintingHooks(PaintingHook, DrawingHook, GlyphHook);
		sHooks.calls.clear();
	}
	~HooksScope() { SetPaintingHooks(nullptr, nullptr, nullptr); }
};

} // namespace

TEST(DrawInterface, PaintingsThroughTheHooks) {
	// The fractions are cut off when no target size is given: 30.7 x 20.2 is drawn as 30 x 20, at
	// (1, 2) the rectangle (1, 2, 31, 22).
	Painting p(Sizef(30.7, 20.2), "commands", ValueArray());
	{
		// This block has to run before HooksScope, since it checks the state without hooks.
		SpyDraw w;
		w.DrawPainting(1, 2, p);
		EXPECT_EQ(w.calls, (std::vector<std::string>{"Painting (1, 2, 31, 22)"})) << "no hooks: nothing drawn";
		EXPECT_FALSE(HasPaintingHooks());
		EXPECT_TRUE(RenderGlyphImage(Point(0, 0), 0, 'a', StdFont(), RED, Size(5, 5)).IsEmpty());
	}
	HooksScope hooks;
	EXPECT_TRUE(HasPaintingHooks());
	EXPECT_EQ(RenderGlyphImage(Point(0, 0), 0, 'a', StdFont(), RED, Size(5, 5)).GetSize(), Size(5, 5));
	SpyDraw screen;
	screen.DrawPainting(1, 2, p);
	EXPECT_EQ(sHooks.calls, (std::vector<std::string>{"(30, 20) (30, 20) [0, 0] 0"}));
	EXPECT_EQ(sHooks.first, (RGBA{0, 0, 0, 0})) << "transparent on the screen";
	ASSERT_EQ(screen.Images("native").size(), 1u);
	EXPECT_EQ(screen.Images("native")[0].x, 1);
	EXPECT_EQ(screen.Images("native")[0].img.GetSize(), Size(30, 20));

	sHooks.calls.clear();
	SpyDraw printer(Draw::DOTS | Draw::PRINTER, Size(600, 600));
	printer.DrawPainting(0, 0, 2000, 1500, p);
	EXPECT_EQ(sHooks.calls, (std::vector<std::string>{"(2000, 1500) (2000, 1500) [0, 0] 1"})) << "not banded yet";
	EXPECT_EQ(sHooks.first, (RGBA{255, 255, 255, 255})) << "white on a printer";

	sHooks.calls.clear();
	// The drawing before left its image in the list; it has to go so that only the bands are
	// collected below.
	printer.images.clear();
	// One column over the limit is enough for bands. Paintings use 100 rows where images use 16,
	// so 250 rows give 100, 100 and 50, and the hook is called once for each with its offset.
	printer.DrawPainting(5, 6, 2001, 250, p);
	EXPECT_EQ(sHooks.calls, (std::vector<std::string>{
	                            "(2001, 100) (2001, 250) [0, 0] 1",
	                            "(2001, 100) (2001, 250) [0, 100] 1",
	                            "(2001, 50) (2001, 250) [0, 200] 1",
	                        }));
	std::vector<std::string> placed;
	// Joins target and source rectangle into one string, so placement and cut are compared
	// together, in drawing order.
	for(const ImageCall& c : printer.Images("image"))
		placed.push_back(SpyDraw::R(Rect(c.x, c.y, c.x + c.cx, c.y + c.cy)) + SpyDraw::R(c.src));
	// Each band as print strips of at most 2000 columns.
	EXPECT_EQ(placed, (std::vector<std::string>{
	                      "(5, 6, 2005, 106)(0, 0, 2000, 100)", "(2005, 6, 2006, 106)(2000, 0, 2001, 100)",
	                      "(5, 106, 2005, 206)(0, 0, 2000, 100)", "(2005, 106, 2006, 206)(2000, 0, 2001, 100)",
	                      "(5, 206, 2005, 256)(0, 0, 2000, 50)", "(2005, 206, 2006, 256)(2000, 0, 2001, 50)",
	                  }));

	// A target whose pixels cannot be had (3.6 GB; a damaged drawing may name it) shows nothing.
	sHooks.calls.clear();
	SpyDraw huge;
	// 30000 * 30000 * 4 bytes are 3.6 GB. The refusal has to come before the hook is called, so
	// the hook log stays empty as well.
	huge.DrawPainting(0, 0, 30000, 30000, p);
	EXPECT_TRUE(sHooks.calls.empty());
	EXPECT_TRUE(huge.images.empty());
}

TEST(DrawInterface, NilDrawSeesNothing) {
	NilDraw nil;
	EXPECT_EQ(nil.GetCaps(), (dword)Draw::DOTS);
	EXPECT_EQ(nil.GetPageSize(), Size(0, 0));
	EXPECT_FALSE(nil.IsVisible(0, 0, 100, 100));
	EXPECT_FALSE(nil.PushClip(0, 0, 10, 10));
	EXPECT_FALSE(nil.ExcludeClip(0, 0, 10, 10));
	EXPECT_EQ(nil.GetPaintArea(), Rect());
	// Black follows from DOTS without DRAWING, the same rule as for other targets.
	EXPECT_EQ(nil.GetDefaultInk(), Color(0, 0, 0));
	// A PushClip came before this, yet the depth is 0: this target keeps no stack of states.
	EXPECT_EQ(nil.GetStateDepth(), 0);
	nil.DrawText(0, 0, 0, L"abc", 3); // nothing to see, nothing to fail
	nil.DrawImage(0, 0, Solid(3, 3, DARK));
}

// The proxy is built on a recording target, so that a marker resolved too early on the way would
// show up in the log.
TEST(DrawInterface, DrawProxyForwardsEverything) {
	SpyDraw target(Draw::DRAWING);
	// The image call is then logged as one line and not carried on to the native path.
	target.baseImages = false;
	DrawProxy proxy(target);
	EXPECT_EQ(proxy.GetCaps(), (dword)Draw::DRAWING);
	EXPECT_EQ(proxy.GetDefaultInk(), DefaultInk) << "the base's, from the forwarded capabilities";
	EXPECT_EQ(proxy.GetPageSize(), Size(5000, 7000));
	proxy.FillRect(1, 1, 2, 2, RED);
	// The defaults for width and colour are 0 and DefaultInk. The marker must come out as
	// Color(254, 0), unresolved, because the proxy reports the target's DRAWING capability.
	proxy.DrawLine(0, 0, 1, 1);
	proxy.DrawImage(0, 0, Solid(2, 2, DARK));
	proxy.PushClip(0, 0, 4, 4);
	proxy.PopState();
	proxy.BeginNative();
	proxy.EndNative();
	proxy.DrawText(0, 0, 0, L"x", 1, Font(2, 10));
	EXPECT_EQ(target.calls, (std::vector<std::string>{
	                            "FillRect (1, 1, 3, 3) Color(255, 0, 0)",
	                            "Line (0, 0, 1, 1) 0 Color(254, 0)",
	                            "Image (0, 0, 2, 2) (0, 0, 2, 2) Color(Null)",
	                            "PushClip (0, 0, 4, 4)",
	                            "PopState",
	                            "BeginNative",
	                            "EndNative",
	                            "Text",
	                        }));
	// The log line for text is just the word Text, so the ink has to be checked in the separate
	// list of text calls.
	EXPECT_EQ(target.texts[0].ink, DefaultInk) << "a recording target keeps the marker";
}

// Shows that each enter needs its own leave: after two enters and one leave the lock is still
// held, and the other thread can go on only after the second leave.
TEST(DrawInterface, DrawLockIsRecursiveAndShared) {
	EnterDrawLock();
	EnterDrawLock(); // the owner may enter again
	LeaveDrawLock();
	int inside = 0;
	std::thread other([&] {
		EnterDrawLock(); // waits for the main thread's last leave
		inside = 1;
		LeaveDrawLock();
	});
	// Reading a plain int is in order here, because the thread writes it only under the lock this
	// thread still holds.
	EXPECT_EQ(inside, 0);
	// Has to come before the join. The other thread waits for this leave, so joining first would
	// block both for good.
	LeaveDrawLock();
	other.join();
	// The join orders the thread's write before this read, so no lock is needed.
	EXPECT_EQ(inside, 1);
}
