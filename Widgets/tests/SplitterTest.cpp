// The splitter: scale arithmetic, clamping, bar hits, pane rectangles and the stored form.
#include "WidgetFixtures.h"

using namespace Qel;
using QelTest::At;

namespace {

// A splitter 1000 x 200 pixels with bars 4 wide and the given number of panes.
struct SplitterCase : ::testing::Test {
	// Declared before the splitter, so it is destroyed after it. The paint test relies on the
	// splitter still reading this object after SetStyle().
	SplitterStyle style;
	Splitter      s;
	Ctrl          pane[4];

	// Takes 2 to 4 panes: the first two are placed in any case, and a fifth would index past the
	// pane array. The closing ArrangeChildren() gives the panes their rectangles before a test
	// looks at them.
	void Make(int panes, bool vert = false, Size sz = Size(1000, 200))
	{
		style.width = 4;
		s.SetStyle(style);
		s.PlaceRect(Rect(0, 0, sz.cx, sz.cy));
		if(vert)
			s.SetVert(pane[0], pane[1]);
		else
			s.SetHorz(pane[0], pane[1]);
		for(int i = 2; i < panes; i++)
			s.AppendPane(pane[i]);
		s.ArrangeChildren();
	}
	// StreamValue() works in both directions: an empty StringStream collects the bytes here, while
	// the one built on data in Load() supplies them.
	String Store()
	{
		StringStream out;
		s.StreamValue(out);
		return out.GetResult();
	}
	// Reads into the fixture's own splitter, so a call can change its positions and zoom; false
	// means that the stream ended in error.
	bool Load(const String& data)
	{
		StringStream in(data);
		s.StreamValue(in);
		return !in.IsError();
	}
};

// Takes ints because values such as 0xC4 would be a narrowing error in a braced list of signed
// char. Appending one at a time also keeps the zero bytes.
String Bytes(std::initializer_list<int> b)
{
	String r;
	for(int c : b)
		r.Cat(char(c));
	return r;
}

TEST_F(SplitterCase, TwoPanesMeetInTheMiddleAndAThirdSpreadsThemEvenly)
{
	Make(2);
	ASSERT_EQ(s.SplitCount(), 1);
	// Positions count in 1/10000 of the view: 5000 of 1000 pixels is 500, and the bar takes 2
	// pixels on each side of it, 498 to 502.
	EXPECT_EQ(s.GetSplitPos(0), 5000);
	EXPECT_EQ(pane[0].PlacedRect(), Rect(0, 0, 498, 200));
	EXPECT_EQ(pane[1].PlacedRect(), Rect(502, 0, 1000, 200));
	EXPECT_EQ(s.BarRect(0), Rect(498, 0, 502, 200));

	Splitter t;
	t.SetStyle(style);
	t.PlaceRect(Rect(0, 0, 1000, 200));
	t.SetHorz(pane[0], pane[1]);
	// An uneven position, so that the even 3333 and 6666 below can only come from the insertion.
	t.SetSplitPos(7000);
	t.InsertPane(1, pane[2]);
	ASSERT_EQ(t.SplitCount(), 2);
	EXPECT_EQ(t.GetSplitPos(0), 3333);
	EXPECT_EQ(t.GetSplitPos(1), 6666);
	EXPECT_EQ(pane[2].PlacedRect(), Rect(335, 0, 664, 200));
}

TEST_F(SplitterCase, VerticalPanesStackAndAZoomedPaneFillsTheView)
{
	Make(3, true, Size(300, 900));
	// Pixels round down: 3333 * 900 / 10000 gives 299, so the bar covers 297 to 301.
	EXPECT_EQ(pane[0].PlacedRect(), Rect(0, 0, 300, 297));
	EXPECT_EQ(pane[1].PlacedRect(), Rect(0, 301, 300, 597));
	EXPECT_EQ(pane[2].PlacedRect(), Rect(0, 601, 300, 900));
	s.Zoom(1);
	EXPECT_EQ(pane[1].PlacedRect(), Rect(0, 0, 300, 900));
	EXPECT_TRUE(pane[1].IsVisible());
	EXPECT_FALSE(pane[0].IsVisible());
	EXPECT_FALSE(pane[2].IsVisible());
	s.Zoom(-1);
	EXPECT_TRUE(pane[0].IsVisible());
}

TEST_F(SplitterCase, ScaleConversionsStayInsideTheScale)
{
	Make(2);
	// A point converts to at most 9999, even at the far edge, whereas PosToPixel() below also
	// takes the full 10000.
	struct { int coord, pos; } cases[] = {
		{0, 0}, {500, 5000}, {999, 9990}, {1000, 9999}, {5000, 9999}, {-20, 0},
	};
	for(auto& c : cases)
		EXPECT_EQ(s.PointToPos(Point(c.coord, 7)), c.pos) << c.coord;
	EXPECT_EQ(s.PosToPixel(3333), 333);
	EXPECT_EQ(s.PosToPixel(10000), 1000);

	Splitter empty; // a size of 0 must not divide by it
	empty.PlaceRect(Rect(0, 0, 0, 200));
	EXPECT_EQ(empty.PointToPos(Point(50, 50)), 0);
	empty.SetMinPixels(0, 100);
	EXPECT_EQ(empty.PaneMinPos(0), 0);
}

TEST_F(SplitterCase, ClampingHonoursMinimumsAndTheUpperBoundWins)
{
	Make(3);
	s.SetMinSize(1, 2000).SetMinPixels(2, 300); // 300 px of 1000 = 3000 units
	EXPECT_EQ(s.PaneMinPos(1), 2000);
	EXPECT_EQ(s.PaneMinPos(2), 3000);
	// The cases build on each other: the last one's upper bound comes from the 6000 that the third
	// left in bar 1.
	struct { int pos, index, stored; } cases[] = {
		{9000, 1, 7000},  // upper: 10000 - 3000
		{3400, 1, 5333},  // lower: 3333 + 2000
		{6000, 1, 6000},
		{-50, 0, 0},
		{9500, 0, 4000},  // upper: 6000 - 2000
	};
	for(auto& c : cases) {
		s.SetSplitPos(c.pos, c.index);
		EXPECT_EQ(s.GetSplitPos(c.index), c.stored) << c.pos << " at " << c.index;
	}
	s.SetSplitPos(1000, 0);
	s.SetSplitPos(1500, 1);      // neighbours 1000 and 10000: lower 3000, upper 7000
	s.SetMinSize(1, 8000);       // lower 9000 now crosses upper 7000
	s.SetSplitPos(1500, 1);
	EXPECT_EQ(s.GetSplitPos(1), 7000);
	// Bar 0 may go no higher than 7000 - 8000 = -1000. It has to end at 0, since a negative
	// position would be refused when the stored form is loaded below.
	s.ClampPositions();            // bar 0 is squeezed below 0: it stays on the scale
	EXPECT_EQ(s.GetSplitPos(0), 0);
	EXPECT_EQ(s.GetSplitPos(1), 7000);
	EXPECT_TRUE(Load(Store()));
}

TEST_F(SplitterCase, TheNearestBarWinsAndTheLaterOneOnATie)
{
	Make(3);
	s.SetSplitPos(5000, 0);
	s.SetSplitPos(5040, 1); // bars at pixels 500 and 504
	// A bar is hit up to 4 pixels from its centre, beyond its painted width: 496 and 508 hit, 495
	// and 509 miss. Pixel 502 is 2 away from both.
	struct { int x, bar; } cases[] = {
		{502, 1}, {501, 0}, {497, 0}, {496, 0}, {495, -1}, {508, 1}, {509, -1}, {0, -1},
	};
	for(auto& c : cases)
		EXPECT_EQ(s.FindSplitAt(Point(c.x, 50)), c.bar) << c.x;
	s.LeftPress(Point(502, 50), 0);
	EXPECT_EQ(s.GetDragIndex(), 1);
	s.LeftRelease(Point(502, 50), 0);
	s.LeftPress(Point(100, 50), 0);
	EXPECT_EQ(s.GetDragIndex(), -1);
	s.LeftRelease(Point(100, 50), 0);
}

TEST_F(SplitterCase, BarsPaintTheirLookAndAGripOfSixteenDotPairs)
{
	Make(2, false, Size(200, 200));
	style.look[2] = Color(0, 0, 255);
	Image img = QelTest::Painted(200, 200, [&](Draw& w) { s.PaintView(w); });
	EXPECT_EQ(At(img, 98, 20), Color(0, 0, 255));
	EXPECT_EQ(At(img, 101, 190), Color(0, 0, 255));
	EXPECT_EQ(At(img, 97, 20), StyleFace());
	EXPECT_EQ(At(img, 102, 20), StyleFace());
	// The grip is centred on the bar: 16 steps of 4 pixels from 68 to 128, each a dot at x 100 and
	// another diagonally above it at 99. The checks at 64 and 132 show that no further pair
	// follows.
	for(int y = 68; y <= 128; y += 4) {
		EXPECT_EQ(At(img, 100, y), StyleShadow()) << y;
		EXPECT_EQ(At(img, 99, y - 1), StyleShadow()) << y;
		EXPECT_EQ(At(img, 100, y + 1), Color(0, 0, 255)) << y;
	}
	EXPECT_EQ(At(img, 100, 132), Color(0, 0, 255));
	EXPECT_EQ(At(img, 100, 64), Color(0, 0, 255));
}

TEST_F(SplitterCase, RemovingPanesKeepsTheRemainingBars)
{
	Make(3);
	s.SetSplitPos(2000, 0);
	s.SetSplitPos(7000, 1);
	s.RemovePane(pane[0]);             // a pane follows: its own bar goes
	ASSERT_EQ(s.SplitCount(), 1);
	EXPECT_EQ(s.GetSplitPos(0), 7000);
	// The order is now pane 1, pane 2, pane 0, with bars at 3333 and 6666.
	s.AppendPane(pane[0]);             // spread evenly again
	s.SetSplitPos(8000, 1);
	s.RemovePane(pane[0]);             // the last pane: the bar before it goes
	ASSERT_EQ(s.SplitCount(), 1);
	EXPECT_EQ(s.GetSplitPos(0), 3333);
	Ctrl stranger;
	s.RemovePane(stranger);            // not a pane here: nothing changes
	EXPECT_EQ(s.PaneCount(), 2);
	// The new pane takes over the first place and its rectangle, up to 333 - 2 = 331, and the old
	// one loses its parent.
	s.ReplacePane(pane[1], pane[3]);
	EXPECT_EQ(pane[3].GetParent(), &s);
	EXPECT_EQ(pane[1].GetParent(), nullptr);
	EXPECT_EQ(pane[3].PlacedRect(), Rect(0, 0, 331, 200));
}

TEST_F(SplitterCase, StoredFormRoundTripsAndReadsOlderVersions)
{
	Make(3);
	s.SetSplitPos(2500, 0);
	s.SetSplitPos(8000, 1);
	s.Zoom(2);
	String data = Store();
	// Version plus one, the number of bars, each position as four bytes with the lowest first
	// (0x09C4 is 2500, 0x1F40 is 8000), then zoom plus one, so that 0 means none.
	EXPECT_EQ(data, Bytes({3, 2, 0xC4, 0x09, 0, 0, 0x40, 0x1F, 0, 0, 3}));

	Splitter t;
	Ctrl a, b, c;
	t.SetHorz(a, b);
	t.AppendPane(c);
	StringStream in(data);
	t.StreamValue(in);
	EXPECT_FALSE(in.IsError());
	EXPECT_EQ(t.GetSplitPos(0), 2500);
	EXPECT_EQ(t.GetSplitPos(1), 8000);
	EXPECT_EQ(t.GetZoom(), 2);

	Splitter old;
	Ctrl d, e;
	old.PlaceRect(Rect(0, 0, 100, 100));
	old.SetHorz(d, e);
	StringStream v0(Bytes({1, 0x70, 0x17, 0, 0}));  // version 0: one position, 6000
	old.StreamValue(v0);
	EXPECT_FALSE(v0.IsError());
	EXPECT_EQ(old.GetSplitPos(0), 6000);
	StringStream v1(Bytes({2, 0x10, 0x27, 0, 0, 4})); // version 1: zoom 3 stands for none
	// Zoomed beforehand, so that the -1 below proves that loading cleared it.
	old.Zoom(0);
	old.StreamValue(v1);
	EXPECT_FALSE(v1.IsError());
	EXPECT_EQ(old.GetZoom(), -1);
}

TEST_F(SplitterCase, DamagedStoredFormsAreLoadErrors)
{
	Make(2);
	// The positions are 0x2711, one past the scale, then -1, then valid 5000s (0x1388) spoilt by
	// something else. The zoom byte 3 means pane 2, which a splitter of two panes lacks.
	struct { const char *what; String data; int positions, zoom; } cases[] = {
		{"position 10001", Bytes({3, 1, 0x11, 0x27, 0, 0, 0}), 1, -1},
		{"negative position", Bytes({3, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0}), 1, -1},
		{"missing pane zoomed", Bytes({3, 1, 0x88, 0x13, 0, 0, 3}), 1, -1},
		{"huge count, short data", Bytes({3, 255, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2}), 1, -1},
		{"truncated position", Bytes({3, 1, 0x88, 0x13}), 1, -1},
		{"unknown version", Bytes({9, 1, 0x88, 0x13, 0, 0, 0}), 1, -1},
		{"empty", String(), 1, -1},
	};
	for(auto& c : cases) {
		s.SetSplitPos(5000, 0);
		EXPECT_FALSE(Load(c.data)) << c.what;
		s.ArrangeChildren(); // positions fall back to even panes
		EXPECT_EQ(s.SplitCount(), c.positions) << c.what;
		// The cast turns a negative position into a huge number, so one comparison checks both
		// ends of the scale.
		EXPECT_LE(dword(s.GetSplitPos(0)), 10000u) << c.what;
		EXPECT_EQ(s.GetZoom(), c.zoom) << c.what;
	}
}

} // namespace
