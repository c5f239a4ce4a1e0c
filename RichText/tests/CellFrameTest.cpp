// Cell frames and the zoom of their widths.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

#include "SpyDraw.h"

using namespace Qel;

namespace {

// Paints into a white image and counts the pixels of the colour.
int CountPixels(void (*paint)(Draw& w), Size sz, Color c) {
	// The white ground makes each counted pixel one that paint drew. Only exact matches count, so
	// pixels blended at a smoothed edge are left out.
	ImageAnyDraw w(sz);
	w.FillRect(0, 0, sz.cx, sz.cy, Color(255, 255, 255));
	paint(w);
	Image img = w.GetImage();
	int n = 0;
	for(int y = 0; y < sz.cy; y++)
		for(int x = 0; x < sz.cx; x++) {
			RGBA p = img[y][x];
			n += p.r == c.GetR() && p.g == c.GetG() && p.b == c.GetB();
		}
	return n;
}

} // namespace

TEST(RichCellFrame, WidthsZoomToAtLeastOne) {
	// 25 * 96 / 600 is exactly 4. 1 * 96 / 600 is below one and is raised to 1, as are a negative
	// width and a zero divisor; only width 0 stays 0.
	struct Case { int value, m, d, expect; } cases[] = {
		{ 0, 96, 600, 0 }, { 1, 96, 600, 1 }, { 25, 96, 600, 4 }, { 600, 96, 600, 96 },
		{ 5, 1, 0, 1 }, { -600, 96, 600, 1 },
	};
	for(const Case& c : cases)
		EXPECT_EQ(ZoomWidth(c.value, Zoom(c.m, c.d)), c.expect) << c.value << " " << c.m << "/" << c.d;
}

TEST(RichCellFrame, SquareFramesAreFourBands) {
	QelTest::SpyDraw w;
	// The widths 1, 2, 3, 4 are left, top, right and bottom: the right band starts at 110 - 3 =
	// 107 and the bottom one at 70 - 4 = 66. The bands overlap in the corners.
	DrawCellFrame(w, Rect(10, 20, 110, 70), Rect(1, 2, 3, 4), Rect(5, 5, 5, 5), Color(1, 2, 3), false);
	std::string c = " " + QelTest::SpyDraw::C(Color(1, 2, 3));
	ASSERT_EQ(w.calls.size(), 4u);
	EXPECT_EQ(w.calls[0], "FillRect (10, 20, 11, 70)" + c);
	EXPECT_EQ(w.calls[1], "FillRect (107, 20, 110, 70)" + c);
	EXPECT_EQ(w.calls[2], "FillRect (10, 20, 110, 22)" + c);
	EXPECT_EQ(w.calls[3], "FillRect (10, 66, 110, 70)" + c);

	// Too small for its rounded bands: square.
	QelTest::SpyDraw small;
	// Border 2 and margin 10 make 12 at each end, 24 in all against a side of 20.
	DrawCellFrame(small, Rect(0, 0, 20, 20), Rect(2, 2, 2, 2), Rect(10, 10, 10, 10), Color(1, 2, 3), true);
	EXPECT_EQ(small.calls.size(), 4u);
}

TEST(RichCellFrame, RoundedFramesFollowTheMargin) {
	QelTest::SpyDraw w;
	DrawCellFrame(w, Rect(0, 0, 100, 60), Rect(2, 2, 2, 2), Rect(10, 10, 10, 10), Color(1, 2, 3), true);
	int polygons = 0;
	// One polygon call is expected for each corner, under either name a call may be recorded by.
	for(const std::string& c : w.calls)
		polygons += c.rfind("Polygon", 0) == 0 || c.find("Polygons") != std::string::npos;
	EXPECT_EQ(polygons, 4) << w.calls.size();

	// The rounded frame leaves the corners outside the ring unpainted: fewer pixels than the
	// square one, more than the straight parts alone.
	auto square = [](Draw& d) { DrawCellFrame(d, Rect(0, 0, 100, 60), Rect(4, 4, 4, 4), Rect(10, 10, 10, 10), Color(0, 0, 255), false); };
	auto round = [](Draw& d) { DrawCellFrame(d, Rect(0, 0, 100, 60), Rect(4, 4, 4, 4), Rect(10, 10, 10, 10), Color(0, 0, 255), true); };
	int sq = CountPixels(square, Size(100, 60), Color(0, 0, 255));
	int rd = CountPixels(round, Size(100, 60), Color(0, 0, 255));
	// The side bands take the full height of 60. The top and bottom ones add only 100 - 8 = 92
	// each, since the corners are already counted: 480 + 736 = 1216.
	EXPECT_EQ(sq, 2 * 4 * 60 + 2 * 4 * 92);
	EXPECT_LT(rd, sq);
	// Each corner takes 4 + 10 = 14 from both ends of a side, hence 28. The straight parts alone
	// are 256 + 576 = 832 pixels.
	EXPECT_GT(rd, 2 * 4 * (60 - 28) + 2 * 4 * (100 - 28));
}

TEST(RichCellFrame, ARingWithoutThicknessIsTwoRectangles) {
	QelTest::SpyDraw w;
	// Both horizontal offsets are -10, so the ring has no width there and the second rectangle
	// runs from 40 to 40. Vertically it spans 50 - 10 = 40 to 50 - 4 = 46.
	DrawRoundCorner(w, 50, 50, -10, -10, -10, -4, Color(1, 1, 1));
	ASSERT_EQ(w.calls.size(), 2u);
	EXPECT_EQ(w.calls[0].rfind("FillRect (40, 40, 50, 46)", 0), 0u) << w.calls[0];
	EXPECT_EQ(w.calls[1].rfind("FillRect (40, 40, 40, 50)", 0), 0u) << w.calls[1];
}

TEST(RichPaintInfo, InkAndPaperMappings) {
	// The settings build up on one object, so the order matters: text_ink comes last and wins
	// although dark is still set. A null ink falls back to the text colour, while a null paper
	// stays null.
	RichPaintInfo pi;
	EXPECT_EQ(pi.ResolveInk(Color(1, 2, 3)), Color(1, 2, 3));
	EXPECT_EQ(pi.ResolveInk(Color()), StyleText());
	EXPECT_TRUE(pi.ResolvePaper(Color()).IsNullInstance());
	pi.dark = true;
	EXPECT_EQ(pi.ResolveInk(Color(0, 0, 0)), DarkThemeColor(Color(0, 0, 0)));
	EXPECT_EQ(pi.ResolvePaper(Color(255, 255, 255)), DarkThemeColor(Color(255, 255, 255)));
	pi.text_ink = Color(9, 9, 9);
	EXPECT_EQ(pi.ResolveInk(Color(1, 2, 3)), Color(9, 9, 9));
}
