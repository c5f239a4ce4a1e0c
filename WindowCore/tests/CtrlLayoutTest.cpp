// Placement words and their arithmetic, the setters, the layout pass and its modes, the frame
// list, and the size and screen-rectangle queries, without windows.
#include "CtrlFixtures.h"

using namespace Qel;
using namespace QelTest;

TEST(Placement, AxisArithmetic) {
	// The meaning of a and b depends on align: START and END take the distance from their edge and
	// a size, CENTER an offset from the centred position and a size, BOTH the two margins.
	// ALIGN_END with 10, 80 in 300 ends at 300 - 10 = 290 and starts at 290 - 80 = 210.
	struct Case { int align, a, b, extent, pos, end; } cases[] = {
		{ALIGN_START, 10, 80, 300, 10, 90},
		{ALIGN_END, 10, 80, 300, 210, 290},
		{ALIGN_CENTER, 0, 101, 300, 99, 200},
		{ALIGN_CENTER, 5, 100, 301, 105, 205},
		{ALIGN_CENTER, 0, 301, 300, 0, 301},   // (300 - 301) / 2 truncates toward zero
		{ALIGN_BOTH, 5, 5, 8, 5, 5},           // size -2: empty at the start margin
		{ALIGN_BOTH, 10, 20, 300, 10, 280},
		{ALIGN_START, 7, -3, 300, 7, 7},       // a negative size is empty
	};
	for(const Case& c : cases) {
		// No case expects -1, so an output that ResolveAxis leaves unwritten fails the comparison.
		int pos = -1, end = -1;
		ResolveAxis(c.align, c.a, c.b, c.extent, pos, end);
		EXPECT_EQ(pos, c.pos) << c.align << " " << c.a << " " << c.b << " " << c.extent;
		EXPECT_EQ(end, c.end) << c.align << " " << c.a << " " << c.b << " " << c.extent;
	}
}

TEST(Placement, WordFieldsAreSigned15BitAndWrap) {
	dword w = MakePlacement(ALIGN_END, -16384, 16383);
	EXPECT_EQ(PlacementAlign(w), ALIGN_END);
	EXPECT_EQ(PlacementA(w), -16384);
	EXPECT_EQ(PlacementB(w), 16383);
	// One past the largest value lands on the sign bit and reads back as the smallest, because
	// MakePlacement itself does not clamp.
	EXPECT_EQ(PlacementA(MakePlacement(ALIGN_START, 16384, 0)), -16384);
	// Emptiness is judged from the word alone, with no parent extent: START is empty at size 0,
	// and BOTH with margins 5 and 5 counts as empty while 5 and 6 does not.
	EXPECT_TRUE(LogPosIsEmpty(MakePlacement(ALIGN_START, 0, 0)));
	EXPECT_FALSE(LogPosIsEmpty(MakePlacement(ALIGN_START, 0, 1)));
	EXPECT_TRUE(LogPosIsEmpty(MakePlacement(ALIGN_BOTH, 5, 5)));
	EXPECT_FALSE(LogPosIsEmpty(MakePlacement(ALIGN_BOTH, 5, 6)));
}

TEST(Placement, ClampingSettersAndRawOnes) {
	Ctrl p, c;
	p.PlaceRect(Rect(0, 0, 200, 100));
	p.AppendChild(c);
	// PlaceAt limits each value to 10000 either way, well inside the 15-bit field, so out-of-range
	// input cannot wrap to the other sign.
	c.PlaceAt(-20000, 0, 50000, 10);
	EXPECT_EQ(PlacementA(c.GetHorzPlacement()), -10000);
	EXPECT_EQ(PlacementB(c.GetHorzPlacement()), 10000);
	// The arguments are left, top, width and height, giving right 3 + 5 = 8 and bottom 4 + 6 = 10.
	// This setter also makes the child a frame ctrl, which AnchorFill undoes.
	c.AnchorLeftTop(3, 4, 5, 6);
	EXPECT_TRUE(c.IsInFrame());
	EXPECT_EQ(c.PlacedRect(), Rect(3, 4, 8, 10));
	c.AnchorFill();
	EXPECT_FALSE(c.IsInFrame());
	EXPECT_EQ(c.PlacedRect(), Rect(0, 0, 200, 100));
	// AnchorVertCenter takes the size before the offset, the reverse of the word's field order:
	// (100 - 20) / 2 = 40. Horizontally, 200 - 10 = 190 is the right edge and 190 - 80 = 110 the
	// left.
	c.AnchorRight(10, 80).AnchorVertCenter(20, 0);
	EXPECT_EQ(c.PlacedRect(), Rect(110, 40, 190, 60));
}

namespace {

struct SizedCtrl : LogCtrl {
	using LogCtrl::LogCtrl;
	// All six numbers differ, so a result shows which size was asked for and which axis it came
	// from.
	Size MinimumSize() const override  { return Size(17, 9); }
	Size StandardSize() const override { return Size(40, 30); }
	Size MaximumSize() const override  { return Size(500, 400); }
};

} // namespace

TEST(Placement, SizeCodesAskTheCtrl) {
	LogCtrl p("p");
	SizedCtrl c("c");
	Calls().on = false;
	p.PlaceRect(Rect(0, 0, 300, 200));
	p.AppendChild(c);
	// The code is resolved on the word's own axis: the minimum width 17 gives 5 to 22, and below
	// the standard height 30 gives 170 to 200.
	c.PlaceHorz(MakePlacement(ALIGN_START, 5, SIZE_MINIMUM));
	c.PlaceVert(MakePlacement(ALIGN_END, 0, SIZE_STANDARD));
	EXPECT_EQ(c.PlacedRect(), Rect(5, 170, 22, 200));
	c.PlaceHorz(MakePlacement(ALIGN_START, SIZE_MINIMUM, 10)); // the minimum width as the position
	EXPECT_EQ(c.PlacedRect().left, 17);
	EXPECT_EQ(ResolveSizeCode(c, SIZE_MAXIMUM), Size(500, 400));
	EXPECT_EQ(ResolveSizeCode(c, 12), Size(12, 12));
	// The scaled setters pass size codes through the zoom unchanged.
	c.AnchorLeftScaled(0, SIZE_MINIMUM);
	EXPECT_EQ(PlacementB(c.GetHorzPlacement()), SIZE_MINIMUM);
	// The recorder is shared between tests, and some of them record without switching it on first.
	Calls().on = true;
}

TEST(Placement, SameWordsAgainDoNothing) {
	LogCtrl p("p"), c("c");
	Calls().on = false;
	p.PlaceRect(Rect(0, 0, 100, 100));
	p.AppendChild(c);
	c.PlaceRect(Rect(1, 1, 11, 11));
	Calls().on = true;
	Calls().Take();
	c.PlaceRect(Rect(1, 1, 11, 11));
	EXPECT_EQ(Calls().Take(), "");
	// One pixel of width is enough for the full sequence. State100 follows Arrange only here,
	// where the rectangle changed; the SyncLayout calls in the next test produce no State100.
	c.PlaceRect(Rect(1, 1, 12, 11));
	EXPECT_EQ(Calls().Take(), "c:State101 c:Arrange c:State100");
}

TEST(Layout, ChildrenFollowOnlyAChangedViewSize) {
	LogCtrl p("p"), c("c");
	BorderFrame frame(2);
	Calls().on = false;
	p.PlaceRect(Rect(0, 0, 100, 50));
	p.AppendChild(c);
	c.AnchorHorzStretch(0, 0).AnchorVertStretch(0, 0);
	EXPECT_EQ(c.PlacedRect(), Rect(0, 0, 100, 50));
	Calls().on = true;

	// A frame takes room: the view shrinks, the child follows.
	Calls().Take();
	// A border of 2 on each side leaves 96 by 46. The child's rectangle is relative to the view,
	// so it still starts at 0, 0.
	p.SetFrame(frame);
	EXPECT_EQ(p.ViewRect(), Rect(2, 2, 98, 48));
	EXPECT_EQ(c.PlacedRect(), Rect(0, 0, 96, 46));
	EXPECT_EQ(frame.added, 1);
	Calls().Take();

	// The frame grows by as much as the ctrl: the view keeps its size, the child stays.
	frame.n = 3;
	// Writing frame.n notifies nobody; this placement makes the new border count. 102 - 6 = 96 and
	// 52 - 6 = 46 match the old view size, and only the view's origin moves.
	p.PlaceRect(Rect(0, 0, 102, 52));
	std::string log = Calls().Take();
	EXPECT_EQ(p.ViewRect(), Rect(3, 3, 99, 49));
	EXPECT_EQ(log.find("c:Arrange"), std::string::npos) << log;
	EXPECT_EQ(c.PlacedRect(), Rect(0, 0, 96, 46));

	// Mode 1 reports a layout change although nothing moved; mode 2 re-places the subtree.
	p.SyncLayout(0);
	EXPECT_EQ(Calls().Take(), "");
	p.SyncLayout(1);
	EXPECT_EQ(Calls().Take(), "p:State101 p:Arrange");
	p.SyncLayout(2);
	EXPECT_EQ(Calls().Take(), "c:State101 c:Arrange p:State101 p:Arrange");
	p.ClearFrames();
	EXPECT_EQ(frame.removed, 1);
}

TEST(Layout, FrameCtrlsArePlacedInTheWholeRectangle) {
	Ctrl p, view, bar;
	BorderFrame frame(5);
	p.PlaceRect(Rect(0, 0, 100, 60));
	p.SetFrame(frame);
	p.AppendChild(view);
	p.AppendChild(bar);
	view.AnchorRight(0, 10).AnchorTop(0, 10);
	// PlaceFrameLogPos takes bar out of the view: its right edge is measured from the full width
	// 100, while view's is measured from 100 - 2 * 5 = 90.
	bar.PlaceFrameLogPos(LogPos(MakePlacement(ALIGN_END, 0, 10), MakePlacement(ALIGN_START, 0, 10)));
	EXPECT_EQ(view.PlacedRect(), Rect(80, 0, 90, 10));  // view coordinates, view 90 wide
	EXPECT_EQ(bar.PlacedRect(), Rect(90, 0, 100, 10));  // the parent's own coordinates
	// Only the position changes. The screen rectangles add up the offsets: view starts at 10 + 5 +
	// 80 = 95, bar at 10 + 90 = 100 without the border.
	p.PlaceRect(Rect(10, 20, 110, 80));
	EXPECT_EQ(p.ScreenRect(), Rect(10, 20, 110, 80));
	EXPECT_EQ(view.ScreenRect(), Rect(95, 25, 105, 35));
	EXPECT_EQ(bar.ScreenRect(), Rect(100, 20, 110, 30));
	EXPECT_EQ(p.ScreenViewRect(), Rect(15, 25, 105, 75));
}

TEST(Layout, VisibleScreenRectsAreCutByTheAncestors) {
	Ctrl p, c, g;
	p.PlaceRect(Rect(100, 100, 200, 150));
	p.AppendChild(c);
	c.PlaceRect(Rect(80, 10, 140, 30));   // sticks out 40 pixels on the right
	c.AppendChild(g);
	g.PlaceRect(Rect(30, 5, 50, 15));     // entirely in the cut-away part
	EXPECT_EQ(c.VisibleScreenRect(), Rect(180, 110, 200, 130));
	// On screen g spans 210 to 230 while its ancestors end at 200. A plain intersection would have
	// its right side left of its left side, so the right side is held at 210.
	Rect v = g.VisibleScreenRect();
	EXPECT_EQ(v.right - v.left, 0);               // empty, but keeping its position
	EXPECT_EQ(v.left, 210);
}

TEST(Frames, ListOperations) {
	Ctrl c;
	BorderFrame a(1), b(2), d(4);
	c.PlaceRect(Rect(0, 0, 40, 40));
	// The list starts with one null frame, so storing at index 3 fills indexes 1 and 2 with the
	// null frame.
	c.PutFrame(3, a);
	EXPECT_EQ(c.FrameCount(), 4);
	EXPECT_EQ(&c.GetFrame(1), &GetNullFrame());
	EXPECT_EQ(&c.GetFrame(2), &GetNullFrame());
	EXPECT_EQ(&c.GetFrame(3), &a);
	c.InsertFrameAt(0, b);
	c.AppendFrame(d);
	EXPECT_EQ(c.FrameCount(), 6);
	EXPECT_EQ(c.FindFrame(d), 5);
	EXPECT_EQ(c.FrameViewRect(0), Rect(2, 2, 38, 38));
	// The borders add up through the list, 2 + 1 + 4 = 7 on each side, and the null frames add
	// nothing. AddFrameSizes goes the other way and adds 14 to each dimension.
	EXPECT_EQ(c.ViewRect(), Rect(7, 7, 33, 33));
	EXPECT_EQ(c.AddFrameSizes(10, 20), Size(24, 34));
	c.RemoveFrameObject(b);
	EXPECT_EQ(b.removed, 1);
	EXPECT_EQ(c.FindFrame(b), -1);
	EXPECT_EQ(c.ViewRect(), Rect(5, 5, 35, 35));
	c.ClearFrames();
	// Clearing leaves one null frame instead of an empty list; removing the sole frame below ends
	// in the same state.
	EXPECT_EQ(c.FrameCount(), 1);
	EXPECT_EQ(a.removed, 1);
	EXPECT_EQ(d.removed, 1);
	c.SetFrame(a);
	c.RemoveFrameAt(0);
	EXPECT_EQ(c.FrameCount(), 1);
	EXPECT_EQ(&c.GetFrame(0), &GetNullFrame());
	EXPECT_EQ(c.ViewRect(), Rect(0, 0, 40, 40));
}

TEST(Sizes, BaseSizesFromTheStandardFont) {
	Ctrl c;
	BorderFrame f(3);
	c.SetFrame(f);
	int h = GetStdFontSize().cy;
	int e = SkinFlagValue::Get();
	// The expected sizes are built from the current font and skin, so the test does not depend on
	// the machine's settings. The 6 is the border of 3 on both sides.
	EXPECT_EQ(c.MinimumSize(), Size(h / 2 + 6, h + 2 * e + 2 + 6));
	// The border is multiplied along with the width: with h = 16 the minimum width is 14 and the
	// standard width 140, not 86.
	EXPECT_EQ(c.StandardSize(), Size((h / 2 + 6) * 10, h + 2 * e + 2 + 6));
	Rect vs = GetVirtualScreenRect();
	EXPECT_EQ(c.MaximumSize(), Size(vs.right - vs.left, vs.bottom - vs.top));
}
