// The header's column geometry: tab rectangles from ratios, limits kept on a width change,
// and finding columns by creation number.
#include "WidgetFixtures.h"

using namespace Qel;

namespace {

// Checks how a header turns column ratios, limits and visibility into tab rectangles, and how
// columns are found after they move. Col describes one column; Fill writes a list of them into a
// header, and TabEdges reads the resulting edges back. The header recomputes its rectangles when
// asked, so tests change a width or a column and query straight away. A place in the header and a
// column's creation number are different things once a column has moved, and the last test depends
// on that difference.
struct Col {
	double ratio;
	bool visible = true;
	int minWidth = 0;
	// With these defaults {1} stands for a visible column without limits.
	int maxWidth = INT_MAX;
};

struct Edges {
	// The right edge is exclusive: the next tab starts on the same value.
	int left, right;
};

// Columns the header lacks are created by TabAt on the way, so an empty header can be passed.
void Fill(HeaderCtrl &h, std::initializer_list<Col> cols) {
	int i = 0;
	for (const Col &c : cols) {
		HeaderCtrl::Column &col = h.TabAt(i++);
		col.SetRatio(c.ratio);
		col.minWidth = c.minWidth;
		col.maxWidth = c.maxWidth;
		col.Show(c.visible);
	}
}

// Also checks that every tab spans the full header height; pass the height if the header is not 20
// high.
std::vector<Edges> TabEdges(HeaderCtrl &h, int height = 20) {
	std::vector<Edges> out;
	for (int i = 0; i < h.GetCount(); i++) {
		Rect r = h.GetTabRect(i);
		EXPECT_EQ(r.top, 0);
		EXPECT_EQ(r.bottom, height);
		out.push_back({r.left, r.right});
	}
	return out;
}

struct RectCase {
	const char *name;
	// In this mode a ratio is a width in pixels and the tabs may run past the view.
	bool absolute;
	int width;
	std::vector<Col> cols;
	// One pair per column, hidden ones included; a hidden column has equal edges.
	std::vector<Edges> edges;
};

TEST(HeaderGeometry, TabRectanglesFollowTheRatios) {
	// Limits are applied to the plain shares. Max 50: 200 and 200 become 50 and 350. Min 150: 300
	// and 100 become 250 and 150. Two minimums of 80 need 160 of 100 pixels, so both are ignored.
	// In pixel mode 50.7 truncates to 50, and nothing stretches to fill the view.
	const RectCase cases[] = {
	    {"shares 1,1,2", false, 400, {{1}, {1}, {2}}, {{0, 100}, {100, 200}, {200, 400}}},
	    {"thirds truncate, last takes the rest",
	     false,
	     100,
	     {{1}, {1}, {1}},
	     {{0, 33}, {33, 66}, {66, 100}}},
	    {"hidden between", false, 300, {{1}, {1, false}, {2}}, {{0, 100}, {100, 100}, {100, 300}}},
	    {"hidden at both ends",
	     false,
	     200,
	     {{1, false}, {1}, {1}, {3, false}},
	     {{0, 0}, {0, 100}, {100, 200}, {200, 200}}},
	    {"all hidden", false, 200, {{1, false}, {1, false}}, {{0, 0}, {0, 0}}},
	    {"zero ratios share evenly",
	     false,
	     300,
	     {{0}, {0}, {0}},
	     {{0, 100}, {100, 200}, {200, 300}}},
	    {"one column fills", false, 250, {{7}}, {{0, 250}}},
	    {"max 50 gives the rest away", false, 400, {{1, true, 0, 50}, {1}}, {{0, 50}, {50, 400}}},
	    {"min 150 takes from the other",
	     false,
	     400,
	     {{3, true, 0}, {1, true, 150}},
	     {{0, 250}, {250, 400}}},
	    {"mins that do not fit are ignored",
	     false,
	     100,
	     {{1, true, 80}, {1, true, 80}},
	     {{0, 50}, {50, 100}}},
	    {"pixels truncate", true, 100, {{50.7}, {80}}, {{0, 50}, {50, 130}}},
	    {"pixels clamped", true, 100, {{50.7, true, 60}, {80}}, {{0, 60}, {60, 140}}},
	    {"pixels with max and hidden",
	     true,
	     100,
	     {{90, true, 0, 40}, {30, false}, {10}},
	     {{0, 40}, {40, 40}, {40, 50}}},
	};
	for (const RectCase &c : cases) {
		SCOPED_TRACE(c.name);
		HeaderCtrl h;
		if (c.absolute)
			h.SizeAbsolute();
		h.PlaceRect(Rect(0, 0, c.width, 20));
		int i = 0;
		// The same steps as Fill, which takes an initializer list and cannot be given the vector
		// of a case.
		for (const Col &col : c.cols) {
			HeaderCtrl::Column &tab = h.TabAt(i++);
			tab.SetRatio(col.ratio);
			tab.minWidth = col.minWidth;
			tab.maxWidth = col.maxWidth;
			tab.Show(col.visible);
		}
		std::vector<Edges> got = TabEdges(h);
		// The loop indexes both vectors, so their sizes must agree first.
		ASSERT_EQ(got.size(), c.edges.size());
		for (size_t k = 0; k < got.size(); k++) {
			EXPECT_EQ(got[k].left, c.edges[k].left) << "tab " << k;
			EXPECT_EQ(got[k].right, c.edges[k].right) << "tab " << k;
			EXPECT_EQ(h.TabPixelWidth(int(k)), c.edges[k].right - c.edges[k].left);
		}
	}
}

TEST(HeaderGeometry, RectanglesFollowAResizeAndAColumnChange) {
	HeaderCtrl h;
	h.PlaceRect(Rect(0, 0, 400, 20));
	Fill(h, {{1}, {1}});
	EXPECT_EQ(h.GetTabRect(0).right, 200);
	h.PlaceRect(Rect(0, 0, 600, 30));
	EXPECT_EQ(h.GetTabRect(0).right, 300);
	EXPECT_EQ(h.GetTabRect(1).bottom, 30);
	h.TabAt(1).SetRatio(2);
	// Shares are now 1 to 2 of 600 pixels, so the first tab narrows from 300 to 200.
	EXPECT_EQ(h.GetTabRect(0).right, 200);
	h.TabAt(0).Hide();
	EXPECT_EQ(h.GetTabRect(0).right, 0);
	EXPECT_EQ(h.GetTabRect(1).left, 0);
	EXPECT_EQ(h.GetTabRect(1).right, 600);
}

TEST(HeaderGeometry, DistributingKeepsLimitsAndTheTotal) {
	HeaderCtrl h;
	h.PlaceRect(Rect(0, 0, 400, 20));
	Fill(h, {{1}, {1}, {2, true, 0, 120}});
	// Brings the widths in line with the cap of 120 before the ratios are read as a baseline.
	h.SyncWidths();
	// Growing the last two by one ratio unit: the capped one passes its share to the other.
	Vector<int> cols;
	cols.Add(1);
	cols.Add(2);
	double before = h[1].GetRatio() + h[2].GetRatio();
	double untouched = h[0].GetRatio();
	h.DistributeWidths(cols, 1);
	EXPECT_NEAR(h[1].GetRatio() + h[2].GetRatio(), before + 1, 1e-6);
	// The view of 400 pixels stands for a ratio sum of 4, so the cap of 120 pixels is a ratio of
	// 1.2.
	EXPECT_NEAR(h[2].GetRatio(), 120 * 4.0 / 400, 1e-9);
	// Column 0 is not in the list, so it must not pay for or gain from the change.
	EXPECT_DOUBLE_EQ(h[0].GetRatio(), untouched);

	// Shrinking by more than the columns hold leaves them at the smallest share, never below
	// zero (which would give tabs of negative width).
	h.DistributeWidths(cols, -100);
	EXPECT_GT(h[1].GetRatio(), 0);
	EXPECT_GT(h[2].GetRatio(), 0);
	for (int i = 0; i < 3; i++)
		EXPECT_GE(h.TabPixelWidth(i), 0) << "tab " << i;

	// A zero-width view changes nothing.
	HeaderCtrl z;
	// This header is never placed, so it has no pixels to convert ratios with.
	Fill(z, {{1}, {3}});
	Vector<int> both;
	both.Add(0);
	both.Add(1);
	z.DistributeWidths(both, 5);
	EXPECT_DOUBLE_EQ(z[0].GetRatio(), 1);
	EXPECT_DOUBLE_EQ(z[1].GetRatio(), 3);
}

TEST(HeaderGeometry, HugeMinimumsDoNotWrapIntoFitting) {
	// Three minimums of 2^30 sum past INT_MAX; they can never fit a 400-pixel view, so the
	// columns keep their shares instead of being forced to impossible widths.
	HeaderCtrl h;
	h.PlaceRect(Rect(0, 0, 400, 20));
	// The four minimums add up to 2^32, which in 32 bits wraps to 0 and would seem to fit.
	Fill(h, {{1, true, 1 << 30}, {1, true, 1 << 30}, {2, true, 1 << 30}, {1, true, 1 << 30}});
	std::vector<Edges> got = TabEdges(h);
	// Shares of 1, 1, 2, 1 in 400 pixels are 80 per unit, so the edges are 80, 160, 320 and 400.
	EXPECT_EQ(got[0].right, 80);
	EXPECT_EQ(got[2].right, 320);
	EXPECT_EQ(got[3].right, 400);
}

TEST(HeaderGeometry, TabAtCreatesNumberedColumns) {
	HeaderCtrl h;
	// Asking for place 2 of an empty header creates columns 0 and 1 as well.
	HeaderCtrl::Column &third = h.TabAt(2);
	EXPECT_EQ(h.GetCount(), 3);
	EXPECT_EQ(&h.TabAt(2), &third);
	h.TabAt(5);
	ASSERT_EQ(h.GetCount(), 6);
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(h[i].GetIndex(), i);
		EXPECT_EQ(h[i].GetOwner(), &h);
	}
	EXPECT_EQ(&h.TabAt(2), &third); // columns keep their address as more are added

	HeaderCtrl::Column loose;
	EXPECT_EQ(loose.GetOwner(), nullptr);
	// A column without a header has a null index, so it cannot be mistaken for column 0.
	EXPECT_EQ(loose.GetIndex(), INT_NULL);
	EXPECT_DOUBLE_EQ(loose.GetRatio(), 1);
	EXPECT_TRUE(loose.IsVisible());
	EXPECT_EQ(loose.GetMargin(), 4);
	EXPECT_EQ(loose.maxWidth, INT_MAX);
	EXPECT_TRUE(loose.paper.IsNullInstance());
	EXPECT_EQ(loose.GetLabelRecord().horzAlign, 1);
	EXPECT_TRUE(loose.GetLabelRecord().noWrap);
}

TEST(HeaderGeometry, FindTabPosFollowsMovedAndHiddenColumns) {
	HeaderCtrl h;
	h.PlaceRect(Rect(0, 0, 300, 20));
	h.TabAt(3);
	EXPECT_EQ(h.FindTabPos(2), 2);
	// An unknown number gives -1, whereas TabAt would add columns up to it.
	EXPECT_EQ(h.FindTabPos(4), -1);
	EXPECT_EQ(h.FindTabPos(-1), -1);
	EXPECT_EQ(h.FindTabPos(INT_NULL), -1);

	h.MoveTab(0, 3); // order by index now 1, 2, 3, 0
	EXPECT_EQ(h.FindTabPos(0), 3);
	EXPECT_EQ(h.FindTabPos(1), 0);
	EXPECT_EQ(h.FindTabPos(3), 2);

	// A moved column hides itself by its creation number, not its old place.
	h.TabAt(3).Hide();
	EXPECT_FALSE(h[3].IsVisible());
	// Place 3 now holds column 0. Had the column used its number as a place, h[0], which is column
	// 1, would be hidden instead.
	EXPECT_TRUE(h[0].IsVisible());
	EXPECT_EQ(h.TabPixelWidth(3), 0);
	// The three visible tabs share all 300 pixels, and the hidden one collapses at the right edge.
	EXPECT_EQ(h.GetTabRect(3).left, 300);
	// Hiding does not remove a column from the search.
	EXPECT_EQ(h.FindTabPos(0), 3);
}

} // namespace
