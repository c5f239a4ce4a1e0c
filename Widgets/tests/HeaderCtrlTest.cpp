// The header's behaviour past its geometry: resizing a tab by each sizing mode, ratios that
// are not finite, the divider hit test, pressing and pushing tabs, painting and the stored
// arrangement with its older versions and damaged forms.
#include "WidgetFixtures.h"
#include "Fixtures.h"
#include "Mutations.h"

#include <cmath>
#include <limits>

using namespace Qel;

namespace {

// A header of the given width (20 high) with columns of the given ratios.
struct HeaderCase : ::testing::Test {
	HeaderCtrl h;

	void Make(std::initializer_list<double> ratios, int width = 300) {
		h.PlaceRect(Rect(0, 0, width, 20));
		int i = 0;
		for (double r : ratios)
			h.TabAt(i++).SetRatio(r);
	}
	std::vector<int> Widths() {
		std::vector<int> v;
		for (int i = 0; i < h.GetCount(); i++)
			v.push_back(h.TabPixelWidth(i));
		return v;
	}
	std::vector<int> Order() {
		std::vector<int> v;
		for (int i = 0; i < h.GetCount(); i++)
			v.push_back(h[i].GetIndex());
		return v;
	}
	String Store() {
		StringStream out;
		h.StreamValue(out);
		return out.GetResult();
	}
	bool Load(const String &data) {
		StringStream in(data);
		h.StreamValue(in);
		return !in.IsError();
	}
};

String Bytes(std::initializer_list<int> b) {
	String r;
	for (int c : b)
		r.Cat(char(c));
	return r;
}

String Int32(int v) {
	return String((const char *)&v, 4);
}

String Double(double v) {
	return String((const char *)&v, 8);
}

TEST_F(HeaderCase, ResizingATabTakesTheDifferenceAsEachModeSays) {
	struct Case {
		const char *name;
		int mode;
		int tab, width;
		std::vector<int> widths;
	};
	const Case cases[] = {
	    {"proportional spreads over the tabs to the right", HeaderCtrl::SIZING_PROPORTIONAL, 0, 150, {150, 75, 75}},
	    {"from the last takes from the last tab", HeaderCtrl::SIZING_FROM_LAST, 0, 150, {150, 100, 50}},
	    {"from the next takes from the next tab", HeaderCtrl::SIZING_FROM_NEXT, 0, 150, {150, 50, 100}},
	    {"from the next walks on past an emptied tab", HeaderCtrl::SIZING_FROM_NEXT, 0, 250, {250, 0, 50}},
	    {"absolute sets pixels and the others stay", HeaderCtrl::SIZING_ABSOLUTE, 1, 30, {100, 30, 100}},
	    {"a width below zero is zero", HeaderCtrl::SIZING_ABSOLUTE, 0, -40, {0, 100, 100}},
	    {"the last tab gives what the others cannot", HeaderCtrl::SIZING_FROM_LAST, 1, 400, {100, 200, 0}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		HeaderCtrl h;
		h.PlaceRect(Rect(0, 0, 300, 20));
		for (int i = 0; i < 3; i++)
			h.TabAt(i).SetRatio(c.mode == HeaderCtrl::SIZING_ABSOLUTE ? 100 : 1);
		switch (c.mode) {
		case HeaderCtrl::SIZING_FROM_LAST: h.SizeFromLast(); break;
		case HeaderCtrl::SIZING_FROM_NEXT: h.SizeFromNext(); break;
		case HeaderCtrl::SIZING_ABSOLUTE: h.SizeAbsolute(); break;
		}
		int layouts = 0;
		h.OnLayout = [&] { layouts++; };
		h.ResizeTab(c.tab, c.width);
		EXPECT_EQ(layouts, 0); // only the notifying form tells
		for (int i = 0; i < 3; i++)
			EXPECT_EQ(h.TabPixelWidth(i), c.widths[i]) << "tab " << i;
		h.ResizeTabNotify(c.tab, c.width + 1);
		EXPECT_EQ(layouts, 1);
	}
}

TEST_F(HeaderCase, ResizingKeepsTheLimitsOfTheTabAndOfThoseAfterIt) {
	Make({1, 1, 1});
	h.TabAt(0).maxWidth = 120;
	h.ResizeTab(0, 200);
	EXPECT_EQ(Widths(), (std::vector<int>{120, 90, 90}));
	h.TabAt(1).minWidth = 80;
	h.TabAt(2).minWidth = 80;
	h.TabAt(0).maxWidth = INT_MAX;
	h.ResizeTab(0, 250); // the tabs after it keep their minimums
	EXPECT_EQ(Widths(), (std::vector<int>{140, 80, 80}));
	// A view of no width changes nothing.
	HeaderCtrl z;
	z.TabAt(1);
	z.ResizeTab(0, 50);
	EXPECT_DOUBLE_EQ(z[0].GetRatio(), 1);
}

// Widths were once synchronised in a loop that never ended for a ratio that is not a number
// or infinite: such ratios are refused where they come in, and a sum that overflows counts
// as no share at all.
TEST_F(HeaderCase, RatiosThatAreNotFiniteAreRefused) {
	const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
	                      -std::numeric_limits<double>::infinity()};
	for (double r : bad) {
		HeaderCtrl h;
		h.PlaceRect(Rect(0, 0, 400, 20));
		h.TabAt(0).SetRatio(1);
		h.TabAt(1).SetRatio(1);
		h.TabAt(0).SetRatio(r);
		h.SetTabRatio(1, r);
		h.AppendTab("x", r);
		EXPECT_DOUBLE_EQ(h[0].GetRatio(), 1);
		EXPECT_DOUBLE_EQ(h[1].GetRatio(), 1);
		EXPECT_DOUBLE_EQ(h[2].GetRatio(), 1);
		EXPECT_EQ(h.GetTabRect(2).right, 400);
		h.ResizeTab(0, 200);
		EXPECT_EQ(h.TabPixelWidth(0), 200);
	}
	HeaderCtrl huge;
	huge.PlaceRect(Rect(0, 0, 300, 20));
	for (int i = 0; i < 3; i++)
		huge.TabAt(i).SetRatio(1e308);
	EXPECT_EQ(huge.GetTabRect(0).right, 100);
	EXPECT_EQ(huge.GetTabRect(2).right, 300);
	huge.ResizeTab(0, 150);
	for (int i = 0; i < 3; i++) {
		EXPECT_GE(huge.TabPixelWidth(i), 0);
		EXPECT_TRUE(std::isfinite(huge[i].GetRatio()));
	}
}

TEST_F(HeaderCase, ColumnOperationsReorderAndTell) {
	Make({1, 1, 2}, 400);
	int layouts = 0;
	h.OnLayout = [&] { layouts++; };
	h.SwapTabs(0, 2);
	EXPECT_EQ(Order(), (std::vector<int>{2, 1, 0}));
	EXPECT_EQ(h.GetTabRect(0).right, 200);
	h.MoveTab(0, 2);
	EXPECT_EQ(Order(), (std::vector<int>{1, 0, 2}));
	h.SetTabRatio(0, 2); // in layout units
	EXPECT_DOUBLE_EQ(h[0].GetRatio(), LayoutZoomXReal(2));
	h.TabAt(0).SetRatio(2);
	EXPECT_EQ(h.GetTabRect(0).right, 160);
	h.ShowTab(1, false);
	EXPECT_EQ(h.LastVisibleTab(), 2);
	EXPECT_EQ(h.VisibleTabsFrom(0).GetCount(), 2);
	EXPECT_EQ(h.VisibleTabsFrom(1)[0], 2);
	EXPECT_DOUBLE_EQ(h.SumRatios(), 4);
	EXPECT_EQ(layouts, 5);
	HeaderCtrl::Column &c = h.AppendTab("Name", 3);
	EXPECT_EQ(c.GetText(), "Name");
	EXPECT_EQ(c.GetIndex(), 3);
	EXPECT_EQ(h.SumMaxWidthsFrom(0), INT_MAX);
	h.TabAt(0).maxWidth = 10;
	h.TabAt(2).maxWidth = 20;
	h.TabAt(3).maxWidth = 30;
	EXPECT_EQ(h.SumMaxWidthsFrom(0), 60); // the hidden column does not count
	h.Reset();
	EXPECT_EQ(h.GetCount(), 0);
	EXPECT_EQ(h.GetSizing(), HeaderCtrl::SIZING_PROPORTIONAL);
}

TEST_F(HeaderCase, TheHitTestTellsDividersFromTabs) {
	struct Case {
		const char *name;
		int mode;
		std::vector<double> ratios;
		int x, result;
	};
	const int P = HeaderCtrl::SIZING_PROPORTIONAL, L = HeaderCtrl::SIZING_FROM_LAST,
	          A = HeaderCtrl::SIZING_ABSOLUTE;
	const Case cases[] = {
	    {"over the first tab", P, {1, 1, 1}, 50, ~0},
	    {"on the first divider", P, {1, 1, 1}, 100, 0},
	    {"within the grab zone left", P, {1, 1, 1}, 97, 0},
	    {"just outside the zone", P, {1, 1, 1}, 96, ~0},
	    {"within the zone right", P, {1, 1, 1}, 102, 0},
	    {"the second divider", P, {1, 1, 1}, 200, 1},
	    {"proportional: nothing after the last resizable", P, {1, 1, 1}, 298, ~2},
	    {"from the last: the inner dividers", L, {1, 1, 1}, 200, 1},
	    {"from the last: not the right edge", L, {1, 1, 1}, 298, ~2},
	    {"absolute: the last right edge", A, {100, 100, 100}, 300, 2},
	    {"absolute: past the last tab", A, {100, 100, 100}, 310, INT_NULL},
	    {"absolute: a collapsed tab's own divider", A, {100, 0, 100}, 101, 1},
	    {"absolute: left of the collapsed tab", A, {100, 0, 100}, 99, 0},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		HeaderCtrl h;
		h.PlaceRect(Rect(0, 0, 300, 20));
		for (int i = 0; i < int(c.ratios.size()); i++)
			h.TabAt(i).SetRatio(c.ratios[i]);
		if (c.mode == L)
			h.SizeFromLast();
		if (c.mode == A) {
			h.SizeAbsolute();
			h.TabAt(1).SetRatio(c.ratios[1] ? c.ratios[1] : 1e-9); // 0 would read as 1
		}
		EXPECT_EQ(h.SplitTest(c.x), c.result);
	}
	HeaderCtrl empty;
	empty.PlaceRect(Rect(0, 0, 300, 20));
	EXPECT_TRUE(IsNull(empty.SplitTest(10)));
	Make({1, 1, 1, 1}, 400);
	h.TabAt(1).minWidth = h.TabAt(1).maxWidth = 100; // fixed, but the next one gives
	EXPECT_EQ(h.SplitTest(200), 1);
	h.TabAt(2).minWidth = h.TabAt(2).maxWidth = 100;
	EXPECT_EQ(h.SplitTest(200), ~2);
	h.Disable();
	EXPECT_TRUE(IsNull(h.SplitTest(100)));
}

TEST_F(HeaderCase, OnlyATabWithAClickIsPushedAndClicked) {
	Make({1, 1, 1});
	std::vector<String> log;
	h.TabAt(0).OnLeftPress = [&] { log.push_back("press0"); };
	h.TabAt(1).OnLeftPress = [&] { log.push_back("press1"); };
	h.TabAt(1).OnClick = [&] { log.push_back("click1"); };
	h.TabAt(2).OnLeftDouble = [&] { log.push_back("double2"); };
	h.LeftPress(Point(50, 5), 0);
	EXPECT_EQ(h.GetPushedTab(), -1);
	h.LeftRelease(Point(50, 5), 0);
	h.LeftPress(Point(150, 5), 0);
	EXPECT_EQ(h.GetPushedTab(), 1);
	h.LeftRelease(Point(150, 5), 0);
	EXPECT_EQ(h.GetPushedTab(), -1);
	h.LeftDoubleClick(Point(250, 5), 0);
	h.LeftPress(Point(100, 5), 0); // a divider: no tab is pressed
	h.LeftRelease(Point(100, 5), 0);
	EXPECT_EQ(log, (std::vector<String>{"press0", "press1", "click1", "double2"}));
}

TEST_F(HeaderCase, TabsPaintTheirStateLooksAndABlankTabFillsTheRest) {
	HeaderStyle st;
	st.looks[0] = Color(200, 0, 0);
	st.looks[1] = Color(0, 200, 0);
	st.looks[2] = Color(0, 0, 200);
	st.looks[3] = Color(90, 90, 90);
	h.SetStyle(st);
	h.PlaceRect(Rect(0, 0, 300, 20));
	h.TabAt(0).SetRatio(1);
	h.TabAt(1).SetRatio(1);
	h.TabAt(1).paper = Color(250, 250, 0);
	h.SizeAbsolute();
	h.TabAt(0).SetRatio(100);
	h.TabAt(1).SetRatio(100);
	Image img = QelTest::Painted(300, 20, [&](Draw &w) { h.PaintView(w); });
	EXPECT_EQ(QelTest::At(img, 5, 18), Color(200, 0, 0));
	EXPECT_EQ(QelTest::At(img, 105, 18), Color(250, 250, 0)); // its own paper
	EXPECT_EQ(QelTest::At(img, 250, 18), Color(200, 0, 0));   // the blank tab
	h.Disable();
	img = QelTest::Painted(300, 20, [&](Draw &w) { h.PaintView(w); });
	EXPECT_EQ(QelTest::At(img, 5, 18), Color(90, 90, 90));
	HeaderCtrl none;
	none.SetStyle(st);
	none.PlaceRect(Rect(0, 0, 100, 20));
	img = QelTest::Painted(100, 20, [&](Draw &w) { none.PaintView(w); });
	EXPECT_EQ(QelTest::At(img, 99, 10), Color(200, 0, 0));
}

TEST_F(HeaderCase, TheDefaultStyleTakesTheHeaderImages) {
	const HeaderStyle &s = HeaderStyle::Default();
	EXPECT_EQ(CtrlsImg::I_HTB, 79);
	for (int i = 0; i < 4; i++)
		EXPECT_FALSE(s.looks[i].IsNull()) << i;
	EXPECT_EQ(s.dividerOffset, 0);
}

TEST_F(HeaderCase, StoredArrangementRoundTripsInVersionFour) {
	Make({1, 2, 3});
	h.MoveTab(2, 0);
	h.ShowTab(1, false);
	String data = Store();
	ASSERT_EQ(data.GetLength(), 2 + 3 * 13);
	EXPECT_EQ(data[0], 5); // the version 4 in its count form
	EXPECT_EQ(data[1], 4);
	EXPECT_EQ(data.Mid(2, 4), Int32(2));
	HeaderCtrl::Column *third = &h.TabAt(0);
	HeaderCtrl other;
	other.PlaceRect(Rect(0, 0, 300, 20));
	for (int i = 0; i < 3; i++)
		other.AppendTab(IntToString(i).Begin(), 1);
	int layouts = 0;
	other.OnLayout = [&] { layouts++; };
	StringStream in(data);
	other.StreamValue(in);
	ASSERT_FALSE(in.IsError());
	EXPECT_EQ(layouts, 1);
	EXPECT_EQ(other[0].GetIndex(), 2);
	EXPECT_EQ(other[0].GetText(), "2"); // the column itself moved, label and all
	EXPECT_DOUBLE_EQ(other[0].GetRatio(), 3);
	EXPECT_FALSE(other[1].IsVisible());
	EXPECT_EQ(other[2].GetIndex(), 1);
	// Loading into the header that stored it keeps its columns where they are.
	ASSERT_TRUE(Load(data));
	EXPECT_EQ(&h.TabAt(0), third);
}

TEST_F(HeaderCase, OlderVersionsAreRead) {
	Make({1, 1, 1});
	// Version 0: int ratios in count form; entries beyond the columns are read and dropped.
	ASSERT_TRUE(Load(Bytes({1, 5, 3, 4, 5, 6, 7}) + "tail"));
	EXPECT_DOUBLE_EQ(h[0].GetRatio(), 2);
	EXPECT_DOUBLE_EQ(h[2].GetRatio(), 4);
	// Version 1: doubles, and a 32-bit placeholder for a column the header lacks.
	ASSERT_TRUE(Load(Bytes({2, 5}) + Double(1.5) + Double(2.5) + Double(3.5) + Int32(0)));
	EXPECT_DOUBLE_EQ(h[2].GetRatio(), 3.5);
	// Version 3: index, ratio and visibility.
	String v3 = Bytes({4, 4}) + Int32(1) + Double(5) + Bytes({1}) + Int32(2) + Double(6) + Bytes({0}) +
	            Int32(0) + Double(7) + Bytes({1});
	ASSERT_TRUE(Load(v3));
	EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0}));
	EXPECT_FALSE(h[1].IsVisible());
	EXPECT_DOUBLE_EQ(h[2].GetRatio(), 7);
	// Version 2 of another column count: every entry skipped.
	ASSERT_TRUE(Load(Bytes({3, 3}) + Int32(0) + Double(9) + Int32(1) + Double(9)));
	EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0}));
	EXPECT_DOUBLE_EQ(h[0].GetRatio(), 5);
}

TEST_F(HeaderCase, AnotherColumnCountLeavesTheHeaderAsItWas) {
	Make({1, 1, 1, 1});
	h.TabAt(0).SetRatio(2);
	String four = Store();
	Make({1, 1, 1, 1, 1});
	h.TabAt(0).SetRatio(5);
	ASSERT_TRUE(Load(four));
	EXPECT_DOUBLE_EQ(h[0].GetRatio(), 5);
	EXPECT_EQ(h.GetCount(), 5);
}

// A damaged count once made the header put that many default columns in front before it
// compared the count with its own: now nothing is allocated from a stored count, and every
// damaged form is a load error that leaves the header unchanged.
TEST_F(HeaderCase, DamagedStoredFormsAreLoadErrors) {
	Make({1, 2, 3});
	String good = Store();
	const String bad[] = {
	    "",
	    Bytes({6, 4}),                            // a version from the future
	    Bytes({5}),                               // no count
	    Bytes({5, 255, 0, 0, 0, 0x80}),            // a count of two billion, nothing after it
	    good.Mid(0, good.GetLength() - 1),          // the last visibility byte cut off
	    good.Mid(0, 20),
	    Bytes({5, 4}) + Int32(0) + Double(1) + Bytes({1}) + Int32(0) + Double(1) + Bytes({1}) + Int32(2) +
	        Double(1) + Bytes({1}), // one column twice
	    Bytes({5, 4}) + Int32(0) + Double(1) + Bytes({1}) + Int32(1) + Double(1) + Bytes({1}) + Int32(9) +
	        Double(1) + Bytes({1}), // a column the header never had
	    Bytes({5, 4}) + Int32(0) + Double(std::numeric_limits<double>::quiet_NaN()) + Bytes({1}) + Int32(1) +
	        Double(1) + Bytes({1}) + Int32(2) + Double(1) + Bytes({1}),
	    Bytes({2, 4}) + Double(std::numeric_limits<double>::infinity()) + Double(1) + Double(1),
	};
	// Ratios wider than any tab could be, once loaded as tabs of -2147483648 pixels.
	std::vector<String> wide;
	for (double r : {1e300, std::numeric_limits<double>::max(), 3e9})
		wide.push_back(good.Mid(0, 2 + 13 + 4) + Double(r) + good.Mid(2 + 13 + 12));
	wide.push_back(Bytes({2, 4}) + Double(1) + Double(1e300) + Double(1));
	std::vector<String> all(std::begin(bad), std::end(bad));
	all.insert(all.end(), wide.begin(), wide.end());
	for (const String &b : all) {
		SCOPED_TRACE(QelTest::Hex(b));
		EXPECT_FALSE(Load(b));
		EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
		EXPECT_DOUBLE_EQ(h[1].GetRatio(), 2);
		EXPECT_TRUE(h[2].IsVisible());
	}
	// Garbage: whatever it reads as, the header keeps three sane columns.
	for (int seed = 1; seed <= 200; seed++) {
		String g;
		unsigned x = seed;
		for (int i = 0; i < seed % 60; i++) {
			x = x * 1103515245u + 12345u;
			g.Cat(char(x >> 16));
		}
		Load(g);
		ASSERT_EQ(h.GetCount(), 3);
		for (int i = 0; i < 3; i++)
			ASSERT_TRUE(std::isfinite(h[i].GetRatio()));
	}
}

// Seeded damage to a stored arrangement: each form either fails to load and leaves the header
// as it was, or loads as columns that all stay inside the header.
TEST(HeaderStore, MutatedFormsLoadSoundOrNotAtAll) {
	auto make = [](HeaderCtrl &h) {
		h.PlaceRect(Rect(0, 0, 300, 20));
		for (int i = 0; i < 3; i++)
			h.TabAt(i).SetRatio(i + 1);
	};
	HeaderCtrl stored;
	make(stored);
	stored.MoveTab(2, 0);
	stored.ShowTab(1, false);
	StringStream out;
	stored.StreamValue(out);
	const String form = out.GetResult();
	ASSERT_EQ(form.GetLength(), 41);
	int loaded = 0;
	for (int run = 0; run < 4000; run++) {
		String data = QelTest::Damaged(form, 8143, run);
		HeaderCtrl h;
		make(h);
		StringStream in(data);
		h.StreamValue(in);
		SCOPED_TRACE(QelTest::Hex(data));
		ASSERT_EQ(h.GetCount(), 3);
		if (in.IsError()) {
			for (int i = 0; i < 3; i++) {
				ASSERT_EQ(h[i].GetIndex(), i);
				ASSERT_DOUBLE_EQ(h[i].GetRatio(), i + 1);
				ASSERT_TRUE(h[i].IsVisible());
			}
			continue;
		}
		loaded++;
		int seen = 0, x = 0, width = 0;
		bool shown = false;
		for (int i = 0; i < 3; i++) {
			seen |= 1 << h[i].GetIndex();
			double r = h[i].GetRatio();
			ASSERT_TRUE(std::isfinite(r) && r >= 0 && r <= INT_MAX) << r;
			Rect t = h.GetTabRect(i);
			ASSERT_EQ(t.left, x) << i;
			ASSERT_LE(t.left, t.right) << i;
			x = t.right;
			width += t.right - t.left;
			shown |= h[i].IsVisible();
		}
		ASSERT_EQ(seen, 7);
		ASSERT_EQ(width, shown ? 300 : 0);
	}
	EXPECT_GT(loaded, 100); // mutations that keep the form valid (a ratio, a flag) load
}

// A tab resized shut may keep a ratio just below zero, from the rounding of its pixels: the
// form stored with it is no damage, and loads with that ratio at zero.
TEST(HeaderStore, ATabResizedShutStoresAndLoads) {
	HeaderCtrl h;
	h.PlaceRect(Rect(0, 0, 101, 20));
	for (int i = 0; i < 3; i++)
		h.TabAt(i).SetRatio(1);
	ASSERT_EQ(h.TabPixelWidth(1), 34); // a little more than its share of 33.67
	h.ResizeTab(1, 0);
	EXPECT_EQ(h.TabPixelWidth(1), 0);
	EXPECT_LT(h[1].GetRatio(), 0);
	StringStream out;
	h.StreamValue(out);
	HeaderCtrl other;
	other.PlaceRect(Rect(0, 0, 101, 20));
	for (int i = 0; i < 3; i++)
		other.TabAt(i);
	StringStream in(out.GetResult());
	other.StreamValue(in);
	EXPECT_FALSE(in.IsError());
	EXPECT_EQ(other[1].GetRatio(), 0);
	EXPECT_DOUBLE_EQ(other[2].GetRatio(), h[2].GetRatio());
	EXPECT_EQ(other.TabPixelWidth(1), 0);
	EXPECT_EQ(other.TabPixelWidth(0) + other.TabPixelWidth(2), 101);
}

} // namespace

namespace {

// Installed as a frame the header takes the top strip and its bar the bottom one; in the
// absolute mode the bar scrolls the tabs and the hit test follows it.
TEST(HeaderFrame, TheOwnBarScrollsWideTabsInTheAbsoluteMode) {
	Ctrl owner;
	HeaderCtrl h;
	owner.PlaceRect(Rect(0, 0, 300, 200));
	owner.AppendFrame(h);
	h.SizeAbsolute();
	for (int i = 0; i < 3; i++)
		h.AppendTab("Tab", 1);
	for (int i = 0; i < 3; i++)
		h.TabAt(i).SetRatio(200);
	int shown = 0, scrolled = 0;
	h.OnScrollBarShown = [&] { shown++; };
	h.OnScroll = [&] { scrolled++; };
	owner.SyncLayout();
	h.ArrangeChildren();
	h.SyncScrollBar();
	EXPECT_EQ(h.GetScrollBar().GetTotalSize(), 600);
	EXPECT_TRUE(h.GetScrollBar().IsVisible());
	EXPECT_EQ(h.PlacedRect().top, 0);
	EXPECT_EQ(h.PlacedRect().bottom, h.GetHeight());
	EXPECT_EQ(h.SplitTest(200), 0);
	h.GetScrollBar().ScrollTo(100);
	EXPECT_EQ(scrolled, 1);
	EXPECT_EQ(h.GetScrollPos(), 100);
	EXPECT_EQ(h.SplitTest(100), 0); // the divider at 200 is now at 100 in the view
	h.SizeProportional();
	EXPECT_EQ(h.GetScrollBar().GetTotalSize(), 0);
	owner.RemoveFrameObject(h);
	EXPECT_EQ(h.GetParent(), nullptr);
}

} // namespace
