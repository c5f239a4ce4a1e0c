// The rectangle tracker: how each mode follows the pointer (a table of drags from a start
// rectangle), and a rectangle and a line dragged out with real input through the test's X
// server, with the patterned frame over the frozen master on the screen.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <atomic>

using namespace Qel;
using namespace QelTest;

namespace {

TEST(RectTracker, EachModeFollowsThePointerWithinItsBounds)
{
	Ctrl master;
	struct Case {
		const char *name;
		Rect start;
		int  tx, ty;
		Point d;
		Rect want;
	};
	const Rect R(100, 100, 200, 150);
	const Case cases[] = {
		{"right edge", R, 2, 2, Point(30, -20), Rect(100, 100, 230, 130)},
		{"left edge, above the minimum", R, 1, -1, Point(80, 0), Rect(150, 100, 200, 150)},
		{"left edge, below the maximum", R, 1, -1, Point(-100, 0), Rect(120, 100, 200, 150)},
		{"right edge, against the minimum", R, 2, -1, Point(-90, 0), Rect(100, 100, 150, 150)},
		{"top edge", R, -1, 1, Point(0, -30), Rect(100, 70, 200, 150)},
		{"free, past the anchor", Rect(100, 100, 100, 100), 0, 0, Point(-30, -10), Rect(69, 89, 101, 101)},
		{"free, forward", Rect(100, 100, 100, 100), 0, 0, Point(40, 20), Rect(100, 100, 140, 120)},
		{"moving against the bounds", R, 3, 3, Point(250, -120), Rect(200, 0, 300, 50)},
		{"moving inside", R, 3, 3, Point(-20, 10), Rect(80, 110, 180, 160)},
		{"3 on one axis only: no change there", R, 3, 2, Point(40, 10), Rect(100, 100, 200, 160)},
		{"right edge past the bounds", R, 2, -1, Point(500, 0), Rect(100, 100, 300, 150)},
	};
	for(const Case& c : cases) {
		RectTracker t(master);
		t.SetMaxRect(Rect(0, 0, 300, 200)).SetMinSize(Size(50, 0)).SetMaxSize(Size(80, 1000));
		if(c.tx == 0 || c.tx == 3 || c.ty == 2 || std::string(c.name) == "right edge past the bounds")
			t.SetMaxSize(Size(100000, 100000)).SetMinSize(Size(0, 0));
		t.Begin(c.start, c.tx, c.ty);
		EXPECT_EQ(t.Follow(c.d), c.want) << c.name;
	}
}

TEST(RectTracker, KeepingTheRatioAndRounding)
{
	Ctrl master;
	RectTracker t(master);
	t.KeepRatio();
	t.Begin(Rect(0, 0, 100, 50), 2, -1);          // the right edge only: the height follows
	EXPECT_EQ(t.Follow(Point(100, 0)), Rect(0, 0, 200, 100));
	t.Begin(Rect(0, 0, 100, 50), -1, 2);          // the bottom only: the width follows
	EXPECT_EQ(t.Follow(Point(0, 50)), Rect(0, 0, 200, 100));
	t.Begin(Rect(0, 0, 100, 50), 2, 2);           // both: the larger of the two
	EXPECT_EQ(t.Follow(Point(10, 50)), Rect(0, 0, 200, 100));
	EXPECT_EQ(t.Follow(Point(100, 5)), Rect(0, 0, 200, 100));
	t.Begin(Rect(0, 0, 0, 50), 2, -1);            // no width to keep: no ratio terms
	EXPECT_EQ(t.Follow(Point(30, 0)), Rect(0, 0, 30, 0));

	struct Snap : RectTracker::Rounder {
		Rect Round(const Rect& r) override { return Rect(r.left, r.top, r.right / 10 * 10, r.bottom); }
	} snap;
	t.WhenRound = [](Rect& r) { r.bottom = r.top + 7; };
	t.SetRounder(snap);
	EXPECT_EQ(t.Round(Rect(1, 2, 37, 50)), Rect(1, 2, 30, 9));
}

// A view that starts a tracker when it is pressed: a rectangle from the press point, or a
// horizontal line with the right button.
struct TrackView : TopWindow {
	Rect  result = Rect(0, 0, 0, 0);
	int   line = -1;
	int   reports = 0;
	Image shownMaster;

	TrackView() {
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(150, 150, 450, 350));
		SetCentring(0);
		SetCaption("Tracker");
	}
	~TrackView() override { CloseWindow(); }
	void PaintView(Draw& w) override {
		w.FillRect(0, 0, ViewSize().cx, ViewSize().cy, Color(255, 255, 255));
		w.FillRect(20, 20, 60, 60, Color(0, 160, 0));
	}
	void LeftPress(Point p, dword) override {
		RectTracker t(*this);
		t.SetColor(Color(200, 0, 0)).SetWidth(2).SetPattern(0);
		t.WhenRect = [this](Rect) { reports++; };
		shownMaster = t.GetMasterImage();
		result = t.Track(Rect(p.x, p.y, p.x, p.y), 0, 0);
	}
	void RightPress(Point p, dword) override {
		RectTracker t(*this);
		line = t.TrackHorzLine(0, 10, 300, 40);
	}
};

// Runs an xdotool script on a thread while this one answers the window messages (the
// tracker's loop runs inside them).
int XdoPumping(PeerFolder& folder, const String& script)
{
	std::atomic<bool> done = false;
	int code = -1;
	Thread t;
	t.Run([&] {
		code = folder.Shell(script);
		done = true;
	});
	while(!done) {
		ProcessEvents();
		MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
	}
	t.Wait();
	ProcessEvents();
	return code;
}

TEST(RectTrackerInput, ARectangleAndALineDraggedOut)
{
	PeerFolder folder("tracker-input");
	TrackView w;
	w.OpenUnowned();
	ASSERT_TRUE(WaitFor([&] { return w.IsWindowOpen(); }));
	PumpFor(200);
	Rect v = w.ScreenViewRect();
	auto at = [&](int x, int y) { return Sprintf("%d %d", v.left + x, v.top + y); };
	String shot = Sprintf("import -window root -crop 300x200+%d+%d +repage tracking.png && "
	                      "{ [ -z \"$QEL_SCREENSHOT_DIR\" ] || cp tracking.png \"$QEL_SCREENSHOT_DIR\"; }", v.left, v.top);
	ASSERT_EQ(XdoPumping(folder, "xdotool mousemove " + at(100, 50) + " mousedown 1 sleep 0.2 mousemove " + at(150, 90) +
	                             " sleep 0.2 mousemove " + at(220, 140) + " sleep 0.4 && " + shot +
	                             " && xdotool mouseup 1"), 0);
	EXPECT_TRUE(WaitFor([&] { return w.result != Rect(0, 0, 0, 0); }));
	EXPECT_EQ(w.result, Rect(100, 50, 220, 140));
	EXPECT_GE(w.reports, 1);
	EXPECT_EQ(w.ChildCount(), 0);           // the tracker is gone
	EXPECT_EQ(w.shownMaster.GetSize(), Size(300, 200));
	EXPECT_EQ(At(w.shownMaster, 30, 30), Color(0, 160, 0));

	// On the screen while dragging: the frame over the frozen master.
	Image img = LoadImageFile(folder("tracking.png"));
	ASSERT_EQ(img.GetSize(), Size(300, 200));
	EXPECT_EQ(At(img, 30, 30), Color(0, 160, 0));
	EXPECT_EQ(At(img, 160, 50), Color(200, 0, 0));   // top edge
	EXPECT_EQ(At(img, 100, 100), Color(200, 0, 0));  // left edge
	EXPECT_EQ(At(img, 160, 100), Color(255, 255, 255));

	// A horizontal line starts at y 50 and follows the pointer down by 25.
	ASSERT_EQ(XdoPumping(folder, "xdotool mousemove " + at(100, 50) + " mousedown 3 sleep 0.2 mousemove " + at(120, 60) +
	                             " sleep 0.2 mousemove " + at(130, 75) + " sleep 0.2 mouseup 3"), 0);
	EXPECT_TRUE(WaitFor([&] { return w.line >= 0; }));
	EXPECT_EQ(w.line, 75);
}

} // namespace
