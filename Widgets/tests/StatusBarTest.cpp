// The information field's tabs (fixed, from the right end, to the end), its default and
// temporary texts, the status bar's height, frames and grip, and the progress companion with
// its bar display.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Records where each value is painted.
struct RecordingDisplay : Display {
	// Mutable because Paint is const. Spans pile up over every tab and every paint, in painting
	// order, so a test that paints again must clear them first.
	mutable std::vector<std::pair<int, int>> spans;
	void Paint(Draw&, const Rect& r, const Value&, Color, Color, dword) const override {
		spans.push_back({r.left, r.right});
	}
};

// The field with a view of the size, painted.
Image PaintedInfo(InfoCtrl& info, Size sz) {
	// The frames are added to the wanted size first, so that the view left inside them is exactly
	// sz and the tests can reckon in view coordinates.
	Size whole = info.AddFrameSizes(sz);
	info.PlaceRect(Rect(0, 0, whole.cx, whole.cy));
	return Painted(sz.cx, sz.cy, [&](Draw& w) { info.PaintView(w); });
}

TEST(InfoCtrl, ANewFieldShowsTheDefaultTextFromTheLeft) {
	InfoCtrl info;
	ASSERT_EQ(info.GetTabCount(), 1);
	EXPECT_EQ(info.GetTab(0).info.GetValue(), Value(TranslateText("Ready")));
	EXPECT_EQ(info.GetTab(0).width, 2147483647);
	EXPECT_EQ(info.GetTab(0).info.GetDisplay(), &VCenterDisplay());
	Image img = PaintedInfo(info, Size(200, 20));
	int first = -1;
	// Scans column by column for the leftmost pixel that isn't white. The inner break leaves only
	// the y loop; the first < 0 condition ends the outer one. If nothing was painted, first stays
	// -1 and the lower bound below fails.
	for (int x = 0; x < 200 && first < 0; x++)
		for (int y = 0; y < 20; y++)
			if (At(img, x, y) != Color(255, 255, 255)) {
				first = x;
				break;
			}
	EXPECT_GE(first, 2);
	EXPECT_LE(first, 4);
	info.Set(Value("Loading"));
	EXPECT_EQ(info.GetTab(0).info.GetValue(), Value("Loading"));
	// A Null value doesn't blank the field but brings the default text back.
	info.Set(Value());
	EXPECT_EQ(info.GetTab(0).info.GetValue(), Value(TranslateText("Ready")));
}

TEST(InfoCtrl, TabsOfFixedWidthFromTheRightEndAndToTheEnd) {
	InfoCtrl info;
	RecordingDisplay d;
	info.Set(0, DisplayedValue(d, 1), 100);
	info.Set(1, DisplayedValue(d, 2), -50);
	info.Set(2, DisplayedValue(d, 3), 2147483647);
	PaintedInfo(info, Size(400, 20));
	// The row starts at 2: the fixed tab ends at 2 + 100 = 102, the negative width ends its tab 50
	// short of the right end at 400 - 50 = 350, and the last takes the rest.
	std::vector<std::pair<int, int>> want = {{2, 102}, {102, 350}, {350, 400}};
	EXPECT_EQ(d.spans, want);
	EXPECT_EQ(info.TabsEnd(), 400);
	// Real widths count from where the tab starts. Tab 1 starts at 102, so -50 gives 350 - 102 =
	// 248, and 500 is cut to 400 - 102 = 298. Tab 3 would start at 400, where no room is left.
	struct Case { int tab, width, real; } cases[] = {
		{0, 100, 100}, {1, -50, 248}, {2, 2147483647, 50}, {1, 500, 298}, {3, 10, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(info.RealTabWidth(c.tab, c.width), c.real) << c.tab << " " << c.width;
	// A tab beyond the count grows the row with empty tabs.
	info.Set(5, Value("x"), 10);
	EXPECT_EQ(info.GetTabCount(), 6);
	EXPECT_EQ(info.GetTab(4).width, 0);
	EXPECT_EQ(info.GetTab(4).info.GetDisplay(), nullptr);
}

TEST(InfoCtrl, ATemporaryTextCoversTheRowUntilItsTimeIsUp) {
	InitWindowSystem(GetModuleHandleA(nullptr));
	InfoCtrl info;
	RecordingDisplay d;
	info.Set(0, DisplayedValue(d, 1), 100);
	info.Temporary(DisplayedValue(d, 2), 150);
	EXPECT_TRUE(info.HasTemporary());
	PaintedInfo(info, Size(300, 20));
	std::vector<std::pair<int, int>> whole = {{2, 300}};
	EXPECT_EQ(d.spans, whole);
	info.Temporary(Value("again"), 250); // restarts the time
	// 180 lies past the first time of 150 but short of the new 250, so the text is still there
	// only if the second call restarted the time.
	PumpFor(180);
	EXPECT_TRUE(info.HasTemporary());
	EXPECT_TRUE(WaitFor([&] { return !info.HasTemporary(); }, 1000));
	// Drops the span recorded under the temporary text, so that only the tab's own painting is
	// compared.
	d.spans.clear();
	PaintedInfo(info, Size(300, 20));
	std::vector<std::pair<int, int>> tab = {{2, 102}};
	EXPECT_EQ(d.spans, tab);
}

TEST(InfoCtrl, ATimerHandleDropsItsCallWhenItGoes) {
	InitWindowSystem(GetModuleHandleA(nullptr));
	int calls = 0;
	{
		TimerHandle h;
		h.Set(20, [&] { calls++; });
		h.Set(20, [&] { calls += 10; }); // the first call is dropped
		// Long enough for several periods of 20: exactly 10 shows that the replaced call never ran
		// and that the second ran just once.
		PumpFor(100);
		EXPECT_EQ(calls, 10);
		// Still pending when the block ends. The handle's destruction must drop it, which the
		// pumping after the block proves.
		h.Set(30, [&] { calls++; });
	}
	PumpFor(100);
	EXPECT_EQ(calls, 10);
}

TEST(StatusBar, StandsAtTheWindowBottomWithItsGripAtTheRight) {
	InitWindowSystem(GetModuleHandleA(nullptr));
	StatusBar bar;
	EXPECT_EQ(bar.GetHeight(), std::max(StdFont().GetHeight(), 16) + LayoutZoomY(5));
	TopWindow w;
	w.AllowResize();
	w.PlaceRect(Rect(100, 100, 400, 300));
	w.AppendFrame(bar);
	w.SyncLayout();
	Size sz = w.GetSize();
	EXPECT_EQ(bar.PlacedRect(), Rect(0, sz.cy - bar.GetHeight(), sz.cx, sz.cy));
	EXPECT_EQ(w.ViewSize().cy, sz.cy - bar.GetHeight());
	EXPECT_EQ(&bar.GetFrame(bar.FrameCount() - 1), static_cast<CtrlFrame *>(&bar.GetGrip()));
	Rect g = bar.GetGrip().PlacedRect();
	EXPECT_EQ(g.right, bar.GetSize().cx);
	EXPECT_EQ(g.right - g.left, 14);
	bar.Height(30);
	EXPECT_EQ(bar.PlacedRect().top, sz.cy - 30);
	// A hidden bar takes no room: after the layout the view has the window's full height again.
	bar.Hide();
	w.SyncLayout();
	EXPECT_EQ(w.ViewSize().cy, sz.cy);
	w.RemoveFrameObject(bar);
}

TEST(InfoCtrl, AsASideFrameTakesItsWidthAndTheInfoFrame) {
	InitWindowSystem(GetModuleHandleA(nullptr));
	Ctrl host;
	InfoCtrl info;
	host.PlaceRect(Rect(0, 0, 300, 20));
	host.SetFrame(GetNullFrame());
	host.AppendFrame(info.Right(80));
	host.SyncLayout();
	EXPECT_EQ(info.PlacedRect(), Rect(220, 0, 300, 20));
	EXPECT_EQ(&info.GetFrame(0), &RightInfoFrame());
	// Relative to the field's own 80 x 20 area: the frame takes 3 on the left, the side facing the
	// host's view, and 1 on the others. On the left side below it is mirrored, so the view ends at
	// 20 - 3 = 17.
	EXPECT_EQ(info.ViewRect(), Rect(3, 1, 79, 19));
	info.Left(0); // as wide as high
	host.SyncLayout();
	EXPECT_EQ(info.PlacedRect(), Rect(0, 0, 20, 20));
	EXPECT_EQ(info.ViewRect(), Rect(1, 1, 17, 19));
	// Declared after host, info is destroyed first, so it is taken out while both still exist.
	host.RemoveFrameObject(info);
}

int BlueColumns(const Image& img, int y) {
	int n = 0;
	for (int x = 0; x < img.GetSize().cx; x++)
		n += At(img, x, y) == Color(0, 0, 255);
	return n;
}

TEST(ProgressInfo, ShowsTheTextAndABarInThousandths) {
	InitWindowSystem(GetModuleHandleA(nullptr));
	InfoCtrl info;
	{
		ProgressInfo pi(info);
		// With the text in tab 1 the bar goes into tab 2, and tab 0 stays in front, hence three
		// tabs.
		pi.SetText("Item %d").SetWidth(104).SetTab(1);
		pi.Set(50, 200);
		ASSERT_EQ(info.GetTabCount(), 3);
		EXPECT_EQ(info.GetTab(1).info.GetValue(), Value("Item 50"));
		EXPECT_EQ(info.GetTab(1).width, MeasureString("Item 50", StdFont()).cx + 8);
		EXPECT_EQ(info.GetTab(2).info.GetDisplay(), &ProgressDisplay());
		// The bar's value is in thousandths of the total: 50 * 1000 / 200 = 250.
		EXPECT_EQ(info.GetTab(2).info.GetValue().GetDouble(), 250.0);
		EXPECT_EQ(info.GetTab(2).width, 104);
		Image img = Painted(104, 20, [&](Draw& w) {
			info.GetTab(2).info.Paint(w, Rect(0, 0, 104, 20), StyleText(), StylePaper(), 0);
		});
		// Inside the sunken border 100 pixels: a quarter, less the light left edge.
		EXPECT_EQ(BlueColumns(img, 10), 25 - 1);
	}
	EXPECT_EQ(info.GetTabCount(), 1); // the default text comes back
}

TEST(ProgressInfo, TheBarDisplayFromNothingToFull) {
	// The border leaves 108 - 4 = 104 pixels. Half is 52, less the light left edge 51; full is 104
	// - 1 = 103. Values below 0 draw no bar and those above 1000 a full one.
	struct Case { double v; int blue; } cases[] = {{0, 0}, {-5, 0}, {500, 51}, {1000, 103}, {4000, 103}};
	for (const Case& c : cases) {
		Image img = Painted(108, 20, [&](Draw& w) {
			ProgressDisplay().Paint(w, Rect(0, 0, 108, 20), c.v, StyleText(), StylePaper(), 0);
		});
		EXPECT_EQ(BlueColumns(img, 10), c.blue) << c.v;
		if (c.blue == 0) {
			EXPECT_EQ(At(img, 10, 10), StylePaper()) << c.v;
		}
	}
}

} // namespace
