// The native child window host: its window follows the host's place and visibility in an
// open window, lives while the window is open, and leaves the message hooks with the host.
#include "CtrlFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// A host that takes every message offered through the hooks, and counts them.
class HookHost : public DHCtrl {
public:
	int offered = 0;
	bool PreFilterMessage(MSG *) override { offered++; return true; }
};

Rect ChildRect(HWND child) {
	RECT r;
	GetWindowRect(child, &r);
	MapWindowPoints(NULL, GetParent(child), (POINT *)&r, 2);
	return Rect(r.left, r.top, r.right, r.bottom);
}

} // namespace

TEST(DHCtrl, TheChildWindowFollowsTheHost) {
	EnsureWindowSystem();
	TopWindow w;
	DHCtrl host;
	w.PlaceRect(Rect(80, 80, 380, 280));
	host.PlaceRect(Rect(10, 20, 110, 70));
	w.AppendChild(host);
	EXPECT_FALSE(host.GetHWND()); // a window never opened has none
	w.OpenUnowned();
	HWND child = host.GetHWND();
	ASSERT_TRUE(child);
	EXPECT_EQ(GetParent(child), w.GetNativeWindow());
	EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_DISABLED);
	EXPECT_EQ(ChildRect(child), Rect(10, 20, 110, 70));
	EXPECT_TRUE(IsWindowVisible(child));
	EXPECT_EQ(SendMessageA(child, WM_ERASEBKGND, 0, 0), 1);

	host.PlaceRect(Rect(30, 40, 90, 100));
	EXPECT_EQ(ChildRect(child), Rect(30, 40, 90, 100));
	host.Hide();
	EXPECT_FALSE(IsWindowVisible(child));
	host.Show(); // the same place: shown again all the same
	EXPECT_TRUE(IsWindowVisible(child));

	w.CloseWindow();
	EXPECT_FALSE(host.GetHWND());
	EXPECT_FALSE(IsWindow(child));
}

TEST(DHCtrl, ADestroyedHostLeavesTheMessageHooks) {
	EnsureWindowSystem();
	TopWindow w;
	w.PlaceRect(Rect(80, 80, 380, 280));
	MSG msg = {};
	{
		HookHost host;
		host.PlaceRect(Rect(0, 0, 50, 50));
		w.AppendChild(host);
		w.OpenUnowned();
		ASSERT_TRUE(host.GetHWND());
		EXPECT_TRUE(CallMessageHooks(&msg));
		EXPECT_EQ(host.offered, 1);
	}
	EXPECT_FALSE(CallMessageHooks(&msg));
	w.CloseWindow();
}
