// The table under real input through the test's X server (xdotool): clicks and their
// callbacks, Ctrl+A, the row menu and the header's per-tab menu opened by a right click and
// chosen from with the keys; and the box under the table's vertical scroll bar while the
// header shows its own horizontal one.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <string>

using namespace Qel;
using namespace QelTest;

namespace {

struct TableWindow : TopWindow {
	ArrayCtrl t;
	int       ctrlA = 0; // Ctrl+A presses that no child took

	bool KeyInput(dword key, int count) override {
		if (key == (K_CTRL | K_VIRTUAL | 'A'))
			ctrlA++;
		return TopWindow::KeyInput(key, count);
	}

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

struct TableInput : ::testing::Test {
	PeerFolder  folder{"table-input"};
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
		PumpingWhile([&] { folder.Shell("xdotool " + args); });
	}
	std::string Keys() const {
		std::string s;
		for (int r = 0; r < w.t.RowCount(); r++)
			s += w.t.GetStoredCell(r, 0).ToString().Begin() + std::string(" ");
		return s;
	}
};

// Each click of a single-selection table runs the action once, with the cursor move, and a
// click that moves no cursor runs none.
TEST_F(TableInput, AClickRunsTheActionOnlyWhenItMovesTheCursor) {
	std::string log;
	auto note = [&](const char *name) { return [&log, name] { log += name, log += ' '; }; };
	w.t.OnCursorLeave = note("Leave");
	w.t.SetAction(note("Action"));
	w.t.OnRowEnter = note("Enter");
	w.t.OnCursorChange = note("Change");
	w.t.OnSelectionChange = note("Selection");
	w.t.OnCursorOrSelection = note("Either");
	w.t.OnLeftClick = note("Click");
	w.t.OnLeftDouble = note("Double");
	w.t.EnableRow(4, false);
	Rect v = w.t.ScreenViewRect();
	struct {
		const char *what;
		int         row;
		const char *expected;
	} cases[] = {
		{"a row below", 1, "Leave Action Enter Change Selection Either Click "},
		{"another row", 3, "Leave Action Enter Change Selection Either Click "},
		{"the cursor row", 3, "Click "},
		{"a disabled row", 4, "Click "},
	};
	for (const auto& c : cases) {
		log.clear();
		// Apart from the click before by more than the double-click time.
		XdoPumping("sleep 0.6 mousemove " + At(Point(v.left + 30, v.top + c.row * 16 + 8)) + " click 1");
		EXPECT_EQ(log, c.expected) << c.what;
	}
	EXPECT_EQ(w.t.GetCursor(), 3);
}

// Ctrl+A selects every row of a multi-selection table; a single-selection table takes the
// key and leaves its cursor alone.
TEST_F(TableInput, CtrlASelectsEveryRowOrIsTakenWithoutEffect) {
	Rect v = w.t.ScreenViewRect();
	XdoPumping("mousemove " + At(Point(v.left + 30, v.top + 2 * 16 + 8)) + " click 1 sleep 0.2 key ctrl+a");
	EXPECT_EQ(w.t.GetCursor(), 2);
	EXPECT_EQ(w.ctrlA, 0);
	w.t.MultiSelect();
	std::string fired;
	w.t.OnSelectionChange = [&] { fired += "Selection "; };
	XdoPumping("key ctrl+a");
	EXPECT_EQ(w.t.GetSelectCount(), 5);
	for (int r = 0; r < 5; r++)
		EXPECT_TRUE(w.t.IsSelected(r)) << r;
	EXPECT_EQ(w.t.GetCursor(), 4);
	EXPECT_NE(fired, "");
	EXPECT_EQ(w.ctrlA, 0);
}

// In the row menu opened by a right click, Ctrl+A chooses "Select all".
TEST_F(TableInput, CtrlAInTheRowMenuSelectsAll) {
	w.t.MultiSelect();
	Rect v = w.t.ScreenViewRect();
	XdoPumping("mousemove " + At(Point(v.left + 30, v.top + 1 * 16 + 8)) + " click 3 sleep 0.6 key ctrl+a sleep 0.3 key Escape");
	EXPECT_EQ(w.t.GetSelectCount(), 5);
	EXPECT_EQ(w.t.GetCursor(), 1);
}

TEST_F(TableInput, ARightClickOpensTheRowMenuAtThePointer) {
	w.t.Removing().AskRemove(false);
	Rect v = w.t.ScreenViewRect();
	XdoPumping("mousemove " + At(Point(v.left + 30, v.top + 2 * 16 + 8)) +
	           " click 3 sleep 0.6 key Down sleep 0.2 key Return");   // "Delete row"
	EXPECT_EQ(Keys(), "r0 r1 r3 r4 ");
	EXPECT_EQ(w.t.GetCursor(), 2);
}

TEST_F(TableInput, ARightClickOnATabRunsItsMenu) {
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
TEST_F(TableInput, TheVerticalBarStopsAboveTheHeadersBar) {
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
