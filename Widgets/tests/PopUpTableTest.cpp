// The drop-down table in open windows, driven by real input through the test's X server
// (xdotool): where its pop-up opens (below the owner, or above it near the screen's bottom),
// how many rows it shows, the keys, the release and a click elsewhere that close it, and
// events processed while it opens that close it or destroy it.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <string>

using namespace Qel;
using namespace QelTest;

namespace {

struct OwnerWindow : TopWindow {
	Ctrl field;

	explicit OwnerWindow(Rect r) {
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(r);
		SetCentring(0);
		SetCaption("Owner");
		field.PlaceRect(Rect(20, r.bottom - r.top - 40, 220, r.bottom - r.top - 20));
		AppendChild(field);
	}
	~OwnerWindow() override { CloseWindow(); }
};

void FillList(PopUpTable& t, int rows) {
	t.MakeSimpleList();
	for (int i = 0; i < rows; i++)
		t.AppendRow1(("Entry " + std::to_string(i)).c_str());
	t.SetDefaultRowHeight(16);
}

struct PopUpTableInput : ::testing::Test {
	PeerFolder  folder{"popup-table"};
	OwnerWindow w{Rect(100, 100, 500, 400)};
	PopUpTable  list;
	std::string calls;

	void SetUp() override {
		SetPopupAnimationKind(1);
		FillList(list, 40);
		list.FocusPlacesCursor(false);
		list.OnSelect = [this] { calls += "select:" + std::to_string(list.GetCursor()) + " "; };
		list.OnCancel = [this] { calls += "cancel "; };
		w.OpenUnowned();
		ASSERT_TRUE(WaitFor([&] { return w.HasFocus() || w.HasFocusWithin(); }));
		// Without a window manager the X server sends keys to the window under the pointer.
		Xdo("mousemove 480 120");
	}
	void Xdo(const String& args) {
		ASSERT_EQ(folder.Shell("xdotool " + args), 0) << args.Begin();
		PumpFor(150);
	}
	static String At(Point p) { return IntToString(p.x) + " " + IntToString(p.y); }
	Ctrl *Window() { return list.GetPopupWindow(); }
};

TEST_F(PopUpTableInput, OpensUnderTheOwnerWithSixteenRowsAndTheWidthAsked) {
	list.PopUp(&w.field);
	ASSERT_TRUE(list.IsPopUpOpen());
	ASSERT_TRUE(Window() && Window()->IsWindowOpen());
	Rect owner = w.field.ScreenRect();
	Rect r = Window()->ScreenRect();
	EXPECT_EQ(r.top, owner.bottom);
	EXPECT_EQ(r.left, owner.left);
	EXPECT_EQ(r.right - r.left, owner.right - owner.left);
	EXPECT_EQ(list.ViewSize().cy, 16 * 16);
	EXPECT_TRUE(list.HasFocus());
	EXPECT_TRUE(list.GetScrollBar().IsVisible()); // 40 rows: it scrolls
	list.ClosePopup();

	list.PopUp(&w.field, 300);
	ASSERT_TRUE(Window());
	EXPECT_EQ(Window()->ScreenRect().right - Window()->ScreenRect().left, 300);
	list.ClosePopup();
	EXPECT_EQ(Window(), nullptr);
	EXPECT_EQ(calls, "");
}

TEST_F(PopUpTableInput, NearTheScreensBottomItOpensUpwardOnTheOwnersTop) {
	PopUpTable small;
	FillList(small, 3);
	Rect work = WorkAreaAt(Point(200, 200));
	OwnerWindow low(Rect(100, work.bottom - 120, 500, work.bottom - 10));
	low.OpenUnowned();
	PumpFor(100);
	small.PopUp(&low.field);
	ASSERT_TRUE(small.IsPopUpOpen());
	Rect r = small.GetPopupWindow()->ScreenRect();
	Rect owner = low.field.ScreenRect();
	EXPECT_EQ(r.bottom, owner.top);
	EXPECT_EQ(r.bottom - r.top, small.AddFrameSizes(200, 3 * 16).cy);
	EXPECT_EQ(small.ViewSize().cy, 3 * 16);
	PumpFor(100);
	if (const char *keep = getenv("QEL_SCREENSHOT_DIR")) // a picture to look at
		folder.Shell(String("import -window root ") + keep + "/popup-upward.png");
	small.ClosePopup();
}

TEST_F(PopUpTableInput, KeysMoveTheCursorEnterSelectsAndEscapeCancels) {
	list.PopUp(&w.field);
	ASSERT_TRUE(WaitFor([&] { return list.HasFocus(); }));
	EXPECT_EQ(list.GetCursor(), -1);
	Xdo("key Down");
	EXPECT_EQ(list.GetCursor(), 0);   // no cursor: the first row, and the list stays open
	EXPECT_TRUE(list.IsPopUpOpen());
	Xdo("key Down Down");
	EXPECT_EQ(list.GetCursor(), 2);
	Xdo("key Return");
	EXPECT_TRUE(WaitFor([&] { return !list.IsPopUpOpen(); }));
	EXPECT_EQ(Window(), nullptr);

	list.DropCursor();
	list.PopUp(&w.field);
	ASSERT_TRUE(WaitFor([&] { return list.HasFocus(); }));
	Xdo("key Up");
	EXPECT_EQ(list.GetCursor(), 39);   // no cursor: the last row
	Xdo("key Escape");
	EXPECT_TRUE(WaitFor([&] { return !list.IsPopUpOpen(); }));

	list.PopUp(&w.field);
	ASSERT_TRUE(WaitFor([&] { return list.HasFocus(); }));
	Xdo("key alt+Down");
	EXPECT_TRUE(WaitFor([&] { return !list.IsPopUpOpen(); }));
	EXPECT_EQ(calls, "select:2 cancel select:39 ");
}

TEST_F(PopUpTableInput, TheReleaseOverARowSelectsItAndAClickElsewhereCancels) {
	list.PopUp(&w.field);
	ASSERT_TRUE(WaitFor([&] { return list.HasFocus(); }));
	Rect v = list.ScreenViewRect();
	Xdo("mousemove " + At(Point(v.left + 30, v.top + 5 * 16 + 8)));
	EXPECT_EQ(list.GetCursor(), 5);   // the cursor follows the pointer
	Xdo("click 1");
	EXPECT_TRUE(WaitFor([&] { return !list.IsPopUpOpen(); }));
	EXPECT_EQ(calls, "select:5 ");

	OwnerWindow other(Rect(700, 100, 900, 300));
	other.OpenUnowned();
	PumpFor(100);
	list.PopUp(&w.field);
	ASSERT_TRUE(WaitFor([&] { return list.HasFocus(); }));
	Xdo("mousemove 800 200 click 1");
	EXPECT_TRUE(WaitFor([&] { return !list.IsPopUpOpen(); }));
	EXPECT_EQ(Window(), nullptr);
	EXPECT_EQ(calls, "select:5 cancel ");
}

// The opening processes waiting events once; a timed call due by then stands for what the
// user may do meanwhile.
void DuringTheOpening(Function<void()> f) {
	static int id;
	SetTimedCall(0, f, &id);
	Sleep(40);
}

TEST_F(PopUpTableInput, AListClosedWhileItOpensStaysClosed) {
	DuringTheOpening([&] {
		if (Ctrl *p = list.GetPopupWindow())
			PostMessageW(p->GetNativeWindow(), WM_KEYDOWN, VK_ESCAPE, 1);
	});
	list.PopUp(&w.field);
	EXPECT_FALSE(list.IsPopUpOpen());
	EXPECT_EQ(Window(), nullptr);
	EXPECT_EQ(calls, "cancel ");
	list.PopUp(&w.field);             // and the next opening works
	EXPECT_TRUE(list.IsPopUpOpen());
	EXPECT_TRUE(Window() && Window()->IsWindowOpen());
}

TEST_F(PopUpTableInput, AnOpeningDuringTheOpeningDoesNothing) {
	Ctrl *first = nullptr;
	DuringTheOpening([&] {
		first = list.GetPopupWindow();
		list.PopUp(&w.field, 300);
	});
	list.PopUp(&w.field);
	EXPECT_TRUE(list.IsPopUpOpen());
	EXPECT_EQ(Window(), first);
	EXPECT_EQ(Window()->ScreenRect().right - Window()->ScreenRect().left, 200);
}

TEST_F(PopUpTableInput, ATableDestroyedWhileItOpensIsNotTouchedAgain) {
	PopUpTable *doomed = new PopUpTable;
	FillList(*doomed, 5);
	DuringTheOpening([&] { delete doomed; doomed = nullptr; });
	doomed->PopUp(&w.field);
	EXPECT_EQ(doomed, nullptr);
	PumpFor(50);
	EXPECT_TRUE(w.IsWindowOpen());
}

} // namespace
