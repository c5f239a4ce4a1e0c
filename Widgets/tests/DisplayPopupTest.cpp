// The display pop-up in an open window with the pointer moved by the system: it opens over a
// clipped item only while the pointer is inside the item's visible part, fits the work area,
// passes clicks to its owner, and leaves fitting items, disabled tool tips and gone owners be.
#include "WidgetFixtures.h"

using namespace Qel;

namespace {

struct Owner : Ctrl {
	Point pressed = Point(-1, -1);
	void LeftPress(Point p, dword) override { pressed = p; }
};

struct PopupCase : ::testing::Test {
	TopWindow w;
	Owner owner;
	DisplayPopup popup;
	const String text = "a text much wider than the item it belongs to";

	PopupCase() {
		InitWindowSystem(GetModuleHandleA(nullptr));
		w.PlaceRect(Rect(100, 100, 500, 300));
		owner.PlaceRect(Rect(0, 0, 400, 200));
		w.AppendChild(owner);
		w.OpenUnowned();
		owner.ForceFocus();
		for (int i = 0; i < 5; i++)
			ProcessEvents();
	}
	~PopupCase() override {
		if (popup.IsOpen())
			popup.CloseWindow();
		w.DestroyNativeWindow(); // a close takes two seconds under Wine
	}
	void PointerTo(Point p) {
		SetCursorPos(p.x, p.y);
		for (int i = 0; i < 1000 && GetPointerPos() != p; i++)
			ProcessEvents();
		ASSERT_EQ(GetPointerPos(), p);
	}
	// The item's rectangle on the screen, from the owner's view.
	Point Screen(int x, int y) {
		Rect v = owner.ScreenViewRect();
		return Point(v.left + x, v.top + y);
	}
	void Show(const Rect &item, const Value &v, int margin = 0) {
		popup.ShowItem(&owner, item, v, &StdDisplay(), Color(0, 0, 0), Color(255, 255, 255), 0, margin);
	}
};

TEST_F(PopupCase, AClippedItemOpensOverItselfWhileThePointerRestsOnIt) {
	Rect item(10, 20, 60, 40);
	PointerTo(Screen(30, 30));
	Show(item, text);
	ASSERT_TRUE(popup.IsOpen());
	Rect r = popup.ScreenRect();
	Point tl = Screen(item.left, item.top);
	EXPECT_EQ(r.left, tl.x - 1);
	EXPECT_EQ(r.top, tl.y - 1);
	EXPECT_EQ(r.bottom, tl.y + 20 + 1);
	EXPECT_EQ(r.right, tl.x + StdDisplay().GetStdSize(text).cx + 1);
	// A press on the pop-up reaches the owner at the same place of the owner's view.
	popup.LeftPress(Point(5, 6), 0);
	EXPECT_EQ(owner.pressed, Point(item.left - 1 + 1 + 5, item.top - 1 + 1 + 6));
	// Off the item, the next mouse event closes it.
	PointerTo(Screen(300, 150));
	DisplayPopup::SyncAll();
	EXPECT_FALSE(popup.IsOpen());
}

TEST_F(PopupCase, FittingItemsAndDisabledTipsOpenNothing) {
	PointerTo(Screen(30, 30));
	Show(Rect(10, 20, 390, 40), "short");
	EXPECT_FALSE(popup.IsOpen());
	Show(Rect(10, 20, 60, 40), "short text", 30); // the margins make it too narrow
	EXPECT_TRUE(popup.IsOpen());
	popup.Dismiss();
	EXPECT_FALSE(popup.IsOpen());
	SetToolTipsEnabled(false);
	Show(Rect(10, 20, 60, 40), text);
	SetToolTipsEnabled(true);
	EXPECT_FALSE(popup.IsOpen());
	EXPECT_TRUE(popup.GetScreenItem().IsNullInstance() || popup.GetOwnerCtrl() == &owner);
}

TEST_F(PopupCase, AnItemScrolledOutOnTheLeftOpensOnlyOverItsVisiblePart) {
	Rect item(-40, 20, 30, 40);
	PointerTo(Screen(5, 30));
	Show(item, text);
	ASSERT_TRUE(popup.IsOpen());
	EXPECT_EQ(popup.GetScreenItem().left, Screen(0, 0).x);
	EXPECT_EQ(popup.ScreenRect().left, Screen(-41, 0).x);
	Show(item, text + "!");
	PointerTo(Screen(35, 30)); // right of the item
	DisplayPopup::SyncAll();
	EXPECT_FALSE(popup.IsOpen());
}

TEST_F(PopupCase, NearTheBottomOfTheWorkAreaItOpensUpwards) {
	Rect wa = WorkAreaAt(Screen(0, 0));
	// Move the window so that the item ends 5 pixels above the work area's bottom.
	w.PlaceRect(Rect(100, wa.bottom - 60, 500, wa.bottom + 140));
	for (int i = 0; i < 20; i++)
		ProcessEvents();
	Rect item(10, 30, 60, 55);
	Point bottom = Screen(10, 55);
	if (bottom.y >= wa.bottom)
		GTEST_SKIP() << "the window manager kept the window inside the screen";
	PointerTo(Screen(20, 40));
	Value tall = "line 1\nline 2\nline 3\nline 4";
	popup.ShowItem(&owner, item, tall, &StdDisplay(), Color(0, 0, 0), Color(255, 255, 255), 0, 0);
	ASSERT_TRUE(popup.IsOpen());
	EXPECT_LE(popup.ScreenRect().bottom, wa.bottom);
}

TEST(DisplayPopup, AGoneOwnerClosesThePopup) {
	InitWindowSystem(GetModuleHandleA(nullptr));
	DisplayPopup popup;
	{
		Owner owner;
		popup.ShowItem(&owner, Rect(0, 0, 5, 5), "text", &StdDisplay(), Color(), Color(), 0, 0);
	}
	EXPECT_EQ(popup.GetOwnerCtrl(), nullptr);
	popup.Resync();
	EXPECT_FALSE(popup.IsOpen());
}

} // namespace
