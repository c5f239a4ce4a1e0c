// The bar control: rows that wrap only as a frame, the frame room it takes, the pooled
// separators and size holders across refills, row painting and the help line of the entry
// under the pointer.
#include "WidgetFixtures.h"

using namespace Qel;

namespace {

// The standard size is 10 wider and 4 higher than the minimum, so a test can tell which of the two
// was used: a 12 by 8 block reports 22 by 12 as its standard size.
struct Block : Ctrl {
	Size sz;
	Block(int cx, int cy) : sz(cx, cy) {}
	Size MinimumSize() const override { return sz; }
	Size StandardSize() const override { return Size(sz.cx + 10, sz.cy + 4); }
};

// A bar with the abstract item operations answered by the shared do-nothing item.
struct PlainBar : BarCtrl {
	Item& AddCallbackItem(const Function<void()>&) override { return VoidItem(); }
	Item& AddSubMenuItem(const BarBuilder&) override        { return VoidItem(); }
};

// The blocks stay owned by the array, since the bar gets only a pointer, so the array has to live
// as long as the bar uses them. With INT_NULL no length is set and each entry takes its control's
// own.
void AddBlocks(BarCtrl& bar, OwnerArray<Block>& blocks, int n, int cx)
{
	for(int i = 0; i < n; i++)
		bar.AddCtrlWidth(&blocks.Add(new Block(cx, 20)), INT_NULL);
}

TEST(BarCtrl, AFrameBarWrapsToItsHostAndAChildBarDoesNot)
{
	Ctrl host;
	// The width of 300 holds exactly two blocks of 150, so the third one has to start a second
	// row.
	host.PlaceRect(Rect(0, 0, 300, 200));
	PlainBar bar;
	OwnerArray<Block> blocks;
	AddBlocks(bar, blocks, 3, 150);   // 450 pixels of entries
	host.AppendFrame(bar);
	host.SyncLayout();
	EXPECT_EQ(bar.GetParent(), &host);
	EXPECT_TRUE(bar.IsInFrame());
	// Two rows, 2 pixels apart for the separator lines, with the break between them.
	EXPECT_EQ(bar.PlacedRect(), Rect(0, 0, 300, 20 + 2 + 20));
	EXPECT_EQ(host.ViewRect().top, 42);
	ASSERT_EQ(bar.GetPane().GetBreaks().GetCount(), 1);
	EXPECT_EQ(bar.GetPane().GetBreaks()[0], 20);
	// The bar adds its own room to the size passed in: the width of 300 again gives two rows, so
	// the height grows by 42 from 100 to 142.
	Size sz(300, 100);
	bar.FrameAddSize(sz);
	EXPECT_EQ(sz, Size(300, 142));

	Ctrl parent;
	parent.PlaceRect(Rect(0, 0, 300, 200));
	PlainBar child;
	OwnerArray<Block> more;
	AddBlocks(child, more, 3, 150);
	parent.AppendChild(child);
	// This bar is as wide as the frame bar above, yet the third block stays in the same row at
	// 300, which is already past the bar's right edge.
	child.AnchorLeft(0, 300).AnchorTop(0, 50);
	child.ArrangeChildren();
	EXPECT_TRUE(child.GetPane().GetBreaks().IsEmpty());
	EXPECT_EQ(PlacementA(more[2].GetHorzPlacement()), 300);
	EXPECT_EQ(PlacementA(more[2].GetVertPlacement()), 0);
	// Wrapping can be switched on for a child bar too, and the break is there without another
	// explicit layout call.
	child.SetWrap(1);
	EXPECT_EQ(child.GetPane().GetBreaks().GetCount(), 1);
}

TEST(BarCtrl, SideBarsStackDownAndTakeTheirWidth)
{
	Ctrl host;
	host.PlaceRect(Rect(0, 0, 300, 100));
	PlainBar bar;
	OwnerArray<Block> blocks;
	AddBlocks(bar, blocks, 3, 30);    // 20 high each: 60 of 100
	// Along a side the blocks run downwards, at 0, 20 and 40, and the bar takes the full height of
	// the host but only the 30 pixels of its widest entry.
	bar.SetAlign(BarCtrl::BAR_RIGHT);
	host.AppendFrame(bar);
	host.SyncLayout();
	EXPECT_EQ(bar.PlacedRect(), Rect(300 - 30, 0, 300, 100));
	EXPECT_EQ(PlacementA(blocks[2].GetVertPlacement()), 40);
	// Two blocks fill 40 of the 50 pixels and the third would need 60, so the width becomes 30 + 2
	// + 30 = 62.
	Size sz(0, 50);                   // 50 high: a second column, 2 apart
	bar.FrameAddSize(sz);
	EXPECT_EQ(sz, Size(62, 50));
}

TEST(BarCtrl, SizeHoldersCentreOrStretchTheirControl)
{
	PlainBar bar;
	Block a(12, 8), b(12, 8), c(12, 8);
	b.AnchorLeft(1, 5);               // a placement of its own stays
	// Each dimension of the size is read separately: 0 takes the control's standard size and
	// centres the control at its minimum, INT_MAX stretches it, and another value fixes the
	// holder. For b only the vertical placement is filled in, as the horizontal one was set
	// beforehand.
	bar.AddCtrlSize(&a, Size(0, 0));
	bar.AddCtrlSize(&b, Size(40, INT_MAX));
	bar.AddCtrlSize(&c, Size(INT_MAX, 30));
	ASSERT_EQ(bar.GetHolderCount(), 3);
	ASSERT_EQ(bar.GetPane().GetItemCount(), 3);
	Ctrl *h0 = bar.GetPane().GetItem(0).ctrl;
	EXPECT_EQ(a.GetParent(), h0);
	EXPECT_EQ(h0->MinimumSize(), Size(22, 12));   // the control's standard size
	EXPECT_EQ(a.GetHorzPlacement(), MakePlacement(ALIGN_CENTER, 0, SIZE_MINIMUM));
	EXPECT_EQ(a.GetVertPlacement(), MakePlacement(ALIGN_CENTER, 0, SIZE_MINIMUM));
	// The control keeps its minimum of 12 by 8 inside the 22 by 12 holder, which leaves (22 - 12)
	// / 2 = 5 at the left and (12 - 8) / 2 = 2 at the top.
	h0->PlaceRect(Rect(0, 0, 22, 12));
	h0->SyncLayout();
	EXPECT_EQ(a.PlacedRect(), Rect(5, 2, 17, 10));
	Ctrl *h1 = bar.GetPane().GetItem(1).ctrl;
	EXPECT_EQ(h1->MinimumSize(), Size(40, INT_MAX));
	EXPECT_EQ(b.GetHorzPlacement(), MakePlacement(ALIGN_START, 1, 5));
	EXPECT_EQ(b.GetVertPlacement(), MakePlacement(ALIGN_BOTH, 0, 0));
	EXPECT_EQ(c.GetHorzPlacement(), MakePlacement(ALIGN_BOTH, 0, 0));
	EXPECT_EQ(c.GetVertPlacement(), MakePlacement(ALIGN_CENTER, 0, 30));
	// An empty holder is 8 by 8.
	EXPECT_EQ(BarCtrl::SizeCtrl().MinimumSize(), Size(8, 8));
}

TEST(BarCtrl, RefillsReuseThePooledSeparatorsAndDropTheSurplus)
{
	PlainBar bar;
	Block a(10, 10);
	for(int i = 0; i < 3; i++)
		bar.AddSeparator();
	bar.AddCtrlSize(&a, Size(0, 0));
	EXPECT_EQ(bar.GetSeparatorCount(), 3);
	// These pointers are kept to show later that a refill hands out the same objects in the same
	// order, not merely the same number of them.
	SeparatorCtrl *first = dynamic_cast<SeparatorCtrl *>(bar.GetPane().GetItem(0).ctrl);
	SeparatorCtrl *second = dynamic_cast<SeparatorCtrl *>(bar.GetPane().GetItem(1).ctrl);
	ASSERT_TRUE(first && second);
	EXPECT_EQ(first->MinimumSize(), Size(8, 8));   // the bar's thickness

	// The bar counts as empty from here, but the pooled separators survive until EndRefill, which
	// drops what was not taken again: the third separator and the holder. The control in that
	// holder is only detached, because the test owns it.
	bar.BeginRefill();
	EXPECT_TRUE(bar.IsEmpty());
	bar.AddSeparator();
	bar.AddSeparator();
	bar.EndRefill();
	EXPECT_EQ(bar.GetSeparatorCount(), 2);
	EXPECT_EQ(bar.GetHolderCount(), 0);
	EXPECT_EQ(bar.GetPane().GetItem(0).ctrl, first);
	EXPECT_EQ(bar.GetPane().GetItem(1).ctrl, second);
	EXPECT_EQ(a.GetParent(), nullptr);             // its holder went

	// Outside a refill the pool is emptied at once, and the separators added next must count from
	// zero again.
	bar.RemoveAll();
	EXPECT_EQ(bar.GetSeparatorCount(), 0);
	EXPECT_EQ(bar.GetPane().ChildCount(), 0);
	bar.AddSeparator();
	bar.AddSeparator();
	EXPECT_EQ(bar.GetSeparatorCount(), 2);
	EXPECT_EQ(bar.GetPane().ChildCount(), 2);
}

TEST(BarCtrl, PaintedRowsAreSplitByTheSeparatorLines)
{
	SeparatorStyle ss;
	ss.line1 = Color(255, 0, 0);
	ss.line2 = Color(0, 0, 255);
	Color face(0, 200, 0), strip(90, 90, 90);
	// Each line lists five pixels across the break, from b - 2 to b + 2: two of the first row, the
	// two separator colours, then the first pixel of the next row. In the vertical case that last
	// pixel belongs to the icon strip, which is painted again at the start of the second column.
	struct Case { bool horizontal; Value icon; std::vector<Color> line; } cases[] = {
		{true, Value(), {face, face, Color(255, 0, 0), Color(0, 0, 255), face}},
		{false, Value(strip), {face, face, Color(255, 0, 0), Color(0, 0, 255), strip}},
	};
	for(const Case& c : cases) {
		PlainBar bar;
		OwnerArray<Block> blocks;
		AddBlocks(bar, blocks, 2, 20);
		BarPane& pane = bar.GetPane();
		// A null control with INT_NULL forces a break. It is needed here because the INT_MAX limit
		// below would never make the entries wrap, and without a break there would be no separator
		// lines to look at.
		pane.AddPaneItem(nullptr, INT_NULL);
		pane.AddPaneItem(&blocks.Add(new Block(20, 20)));
		Size sz = pane.PlaceItems(c.horizontal, INT_MAX, true);
		ASSERT_EQ(pane.GetBreaks().GetCount(), 1);
		pane.PlaceRect(Rect(0, 0, sz.cx, sz.cy));
		int b = pane.GetBreaks()[0];
		Image img = QelTest::Painted(sz.cx, sz.cy, [&](Draw& w) { bar.PaintBar(w, ss, face, c.icon, 4); });
		SCOPED_TRACE(c.horizontal ? "horizontal" : "vertical");
		EXPECT_EQ(c.horizontal ? QelTest::Column(img, 1, b - 2, b + 2) : QelTest::Row(img, 1, b - 2, b + 2), c.line);
		if(!c.horizontal) {
			EXPECT_EQ(QelTest::At(img, b + 2 + 5, 3), face);   // past the second column's strip
		}
	}
}

TEST(BarCtrl, ThePaneSendsTheHelpLineOfEachEntryItEnters)
{
	PlainBar bar;
	Vector<String> lines;
	bar.WhenHelpLine = [&](const String& s) { lines.Add(s); };
	Block a(30, 20), b(30, 20);
	a.SetInfoText1("first");
	b.SetInfoText1("second");
	// A disabled entry still has to send its help line, which the first and the last expected line
	// prove.
	b.Disable();
	bar.AddCtrlWidth(&a, INT_NULL);
	bar.AddCtrlWidth(&b, INT_NULL);
	// The entries need their final rectangles before the pointer moves: after these three calls a
	// covers x from 0 to 29 and b from 30 to 59.
	bar.GetPane().PlaceItems(true, INT_MAX, true);
	bar.GetPane().PlaceRect(Rect(0, 0, 60, 20));
	bar.GetPane().SyncLayout();
	// Six moves give three lines, since a move within the same entry sends nothing: 35, 40 and 45
	// are in b, 5 and 8 in a, and 50 is in b again.
	for(int x : {35, 40, 45, 5, 8, 50})
		bar.GetPane().PointerMove(Point(x, 5), 0);
	ASSERT_EQ(lines.GetCount(), 3);
	EXPECT_EQ(lines[0], "second");
	EXPECT_EQ(lines[1], "first");
	EXPECT_EQ(lines[2], "second");
	// Only the entry is passed in, so the bar has to be found from it, and the same lookup also
	// works from the pane itself.
	BarCtrl::ClearHelpLine(&a);
	EXPECT_EQ(lines.Top(), "");
	EXPECT_EQ(BarCtrl::FindBarCtrl(&a), &bar);
	EXPECT_EQ(BarCtrl::FindBarCtrl(&bar.GetPane()), &bar);
	int clicks = 0;
	bar.WhenLeftClick = [&] { clicks++; };   // set after construction: the pane forwards it
	bar.GetPane().LeftPress(Point(59, 19), 0);
	EXPECT_EQ(clicks, 1);
}

} // namespace
