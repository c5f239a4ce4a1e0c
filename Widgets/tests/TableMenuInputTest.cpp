// The table's row menu and the header's per-tab menu, opened by a real right click through the
// test's X server (xdotool) and chosen from with the keys; and the box under the table's
// vertical scroll bar while the header shows its own horizontal one.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <atomic>
#include <string>

using namespace Qel;
using namespace QelTest;

namespace {

struct TableWindow : TopWindow {
	ArrayCtrl t;

	TableWindow() {
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(100, 100, 500, 400));
		SetCentring(0);
		SetCaption("Table");
		t.PlaceRect(Rect(0, 0, 400, 300));
		AppendChild(t);
		t.AppendColumn("Name", 1);
		t.AppendColumn("Size", 1);
		t.HorzGrid(false);
		t.SetDefaultRowHeight(16);
		for (int i = 0; i < 5; i++)
			t.AppendRow2(("r" + std::to_string(i)).c_str(), i);
	}
	~TableWindow() override { CloseWindow(); }
};

struct TableMenuInput : ::testing::Test {
	PeerFolder  folder{"table-menu"};
	TableWindow w;

	void SetUp() override {
		w.OpenUnowned();
		ASSERT_TRUE(WaitFor([&] { return w.HasFocus() || w.HasFocusWithin(); }));
		PumpFor(100);
	}
	static String At(Point p) { return IntToString(p.x) + " " + IntToString(p.y); }
	// Runs xdotool on another thread while this one answers the messages: the menu's own loop
	// runs inside them.
	void XdoPumping(const String& args) {
		std::atomic<bool> done = false;
		Thread th;
		th.Run([&] {
			folder.Shell("xdotool " + args);
			done = true;
		});
		while (!done) {
			ProcessEvents();
			MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
		}
		th.Wait();
		PumpFor(200);
	}
	std::string Keys() const {
		std::string s;
		for (int r = 0; r < w.t.RowCount(); r++)
			s += w.t.GetStoredCell(r, 0).ToString().Begin() + std::string(" ");
		return s;
	}
};

TEST_F(TableMenuInput, ARightClickOpensTheRowMenuAtThePointer) {
	w.t.Removing().AskRemove(false);
	Rect v = w.t.ScreenViewRect();
	XdoPumping("mousemove " + At(Point(v.left + 30, v.top + 2 * 16 + 8)) +
	           " click 3 sleep 0.6 key Down sleep 0.2 key Return");   // "Delete row"
	EXPECT_EQ(Keys(), "r0 r1 r3 r4 ");
	EXPECT_EQ(w.t.GetCursor(), 2);
}

TEST_F(TableMenuInput, ARightClickOnATabRunsItsMenu) {
	std::string chosen;
	w.t.GetHeader().TabAt(1).OnRightMenu = [&](Bar& bar) {
		bar.AddItem(true, "Hide", [&] { chosen += "hide "; w.t.GetHeader().HideTab(1); });
	};
	Rect h = w.t.GetHeader().ScreenRect();
	XdoPumping("mousemove " + At(Point(h.left + 250, (h.top + h.bottom) / 2)) +
	           " click 3 sleep 0.6 key Down sleep 0.2 key Return");
	EXPECT_EQ(chosen, "hide ");
	EXPECT_FALSE(w.t.GetHeader()[1].IsVisible());
	chosen.clear();
	XdoPumping("mousemove " + At(Point(h.left + 50, (h.top + h.bottom) / 2)) + " click 3 sleep 0.4");
	EXPECT_EQ(chosen, "");        // a tab without a menu opens none
}

// In absolute sizing wider columns than the view give the header its own horizontal bar: the
// vertical bar then stops above it, a box filling the corner.
TEST_F(TableMenuInput, TheVerticalBarStopsAboveTheHeadersBar) {
	for (int i = 0; i < 60; i++)
		w.t.AppendRow2("more", i);
	ScrollBar& bar = w.t.GetScrollBar();
	Rect before = bar.ScreenViewRect();
	w.t.GetHeader().SizeAbsolute();
	w.t.GetHeader().SetTabRatio(0, 400);
	w.t.GetHeader().SetTabRatio(1, 400);
	PumpFor(200);
	HScrollBar& hbar = w.t.GetHeader().GetScrollBar();
	ASSERT_TRUE(hbar.IsVisible());
	Rect after = bar.ScreenViewRect();
	EXPECT_EQ(after.bottom, hbar.ScreenRect().top);
	EXPECT_EQ(before.bottom - after.bottom, hbar.ScreenRect().bottom - hbar.ScreenRect().top);
	if (const char *keep = getenv("QEL_SCREENSHOT_DIR"))
		folder.Shell(String("import -window root ") + keep + "/table-box.png");
	w.t.GetHeader().SizeProportional();
	w.t.GetHeader().SetTabRatio(0, 1);
	w.t.GetHeader().SetTabRatio(1, 1);
	PumpFor(200);
	EXPECT_FALSE(hbar.IsVisible());
	EXPECT_EQ(bar.ScreenViewRect().bottom, before.bottom);
}

} // namespace
