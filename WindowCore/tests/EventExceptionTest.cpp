// What a handler throws under a message of the system (a window procedure, a timer) is
// carried across the system's frames and thrown again by the loop that dispatched it; the
// window procedure follows WM_ENABLE and WM_SHOWWINDOW.
#include "CtrlFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

struct ThrowingCtrl : LogCtrl {
	using LogCtrl::LogCtrl;
	void LeftPress(Point, dword) override { throw Exc("pressed"); }
};

} // namespace

TEST(EventException, AHandlersExceptionReachesTheCallerOfTheLoop) {
	OpenWindow w("w", Rect(100, 100, 300, 200));
	ThrowingCtrl c("c");
	w.AppendChild(c);
	c.PlaceRect(Rect(0, 0, 100, 100));
	PostMessageW(w.GetNativeWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
	PostMessageW(w.GetNativeWindow(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
	try {
		PumpMessages();
		ADD_FAILURE() << "no exception";
	}
	catch(Exc& e) {
		EXPECT_EQ(e, "pressed");
	}
	EXPECT_FALSE(IsEventExceptionPending());
	// The loop goes on afterwards: the release still arrives.
	Calls().Take();
	PumpMessages();
	EXPECT_EQ(Calls().Take().find("c:LeftRelease") != std::string::npos, true);

	// A modal loop is left by the exception, and the window it disabled works again.
	TopWindow dialog;
	dialog.PlaceRect(Rect(120, 120, 220, 180));
	SetTimedCall(1, [] { throw Exc("timer"); });
	try {
		dialog.RunModal();
		ADD_FAILURE() << "no exception";
	}
	catch(Exc& e) {
		EXPECT_EQ(e, "timer");
	}
	EXPECT_TRUE(w.IsEnabled());
	EXPECT_EQ(GetLoopLevel(), 0);
	dialog.CloseWindow();
}

TEST(EventException, TheWindowFollowsEnableAndShowMessages) {
	OpenWindow w("w", Rect(100, 100, 300, 200));
	Calls().Take();
	SendMessageW(w.GetNativeWindow(), WM_ENABLE, FALSE, 0);
	EXPECT_FALSE(w.IsEnabled());
	EXPECT_EQ(Calls().Take(), "w:State14");
	SendMessageW(w.GetNativeWindow(), WM_ENABLE, FALSE, 0); // no change, no notice
	EXPECT_EQ(Calls().Take(), "");
	SendMessageW(w.GetNativeWindow(), WM_ENABLE, TRUE, 0);
	EXPECT_TRUE(w.IsEnabled());
	EXPECT_EQ(Calls().Take(), "w:State14");
	SendMessageW(w.GetNativeWindow(), WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
	EXPECT_FALSE(w.IsVisible());
	EXPECT_EQ(Calls().Take(), "w:State13");
	SendMessageW(w.GetNativeWindow(), WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
	EXPECT_TRUE(w.IsVisible());
	EXPECT_EQ(Calls().Take(), "w:State13");
}
