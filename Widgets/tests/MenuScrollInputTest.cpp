// A context menu of 500 items under real input through the test's X server (xdotool): it stays
// on the screen as one column that scrolls, and the mouse reaches its last item by the wheel
// and by resting on the arrow strips, the keyboard by wrapping around.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <atomic>
#include <string>

using namespace Qel;
using namespace QelTest;

namespace {

// A window whose right click runs a long menu; a timer publishes where the menu's last item
// stands, for the xdotool thread to aim at.
struct LongMenuWindow : TopWindow {
	std::string      chosen;
	MenuBar         *menu = nullptr;
	std::atomic<bool> running{false};  // a menu's loop runs
	std::atomic<int> scrollPos{-1};    // -1 while no scrolling menu is open
	std::atomic<bool> lastShown{false};
	std::atomic<int> lastX{0}, lastY{0};
	std::atomic<int> arrowX{0}, arrowY[2] = {0, 0};
	std::atomic<bool> onScreen{false};

	LongMenuWindow() {
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(100, 100, 500, 400));
		SetCentring(0);
		SetCaption("Menus");
		SetTimedCall(-20, [this] { Publish(); }, this);
	}
	~LongMenuWindow() override {
		KillTimedCalls(this);
		CloseWindow();
	}
	void RightPress(Point, dword) override {
		MenuBar m;
		m.SetMenu([this](Bar& b) {
			for (int i = 0; i < 500; i++)
				b.AddItem("Item " + FormatIntDecimal(i) + ", one of five hundred", [this, i] { chosen += std::to_string(i) + " "; });
		});
		menu = &m;
		running = true;
		m.RunModal(this, GetPointerPos());
		running = false;
		menu = nullptr;
		scrollPos = -1;
	}
	void Publish() {
		if (!menu || !menu->IsWindowOpen() || !menu->IsScrolling())
			return;
		Rect r = menu->ScreenRect();
		Rect wa = WorkAreaAt(Point(r.left, r.top));
		onScreen = r.left >= wa.left && r.top >= wa.top && r.right <= wa.right && r.bottom <= wa.bottom;
		Rect column = menu->GetPane().ScreenRect();
		Rect last = menu->GetItem(499).ScreenRect();
		lastShown = last.top >= column.top && last.bottom <= column.bottom;
		lastX = (last.left + last.right) / 2;
		lastY = (last.top + last.bottom) / 2;
		for (int i = 0; i < 2; i++) {
			Rect a = menu->GetScrollArrow(i)->ScreenRect();
			arrowX = (a.left + a.right) / 2;
			arrowY[i] = (a.top + a.bottom) / 2;
		}
		scrollPos = menu->GetScrollPos();
	}
};

struct MenuScrollInput : ::testing::Test {
	PeerFolder     folder{"menu-scroll"};
	LongMenuWindow w;

	void SetUp() override {
		w.OpenUnowned();
		ASSERT_TRUE(WaitFor([&] { return w.HasFocus(); }));
		PumpFor(100);
	}
	static String At(int x, int y) { return IntToString(x) + " " + IntToString(y); }
	// A point of the window beside the menu: without a window manager X sends the keys to
	// the window under the pointer.
	String Aside() const {
		Rect v = w.ScreenViewRect();
		return At(v.left + 10, v.top + 10);
	}
	// Runs steps on another thread (each may wait for what the window publishes) while this
	// one answers the messages.
	void Pumping(const std::function<void()>& steps) {
		PumpingWhile([&] {
			steps();
			// A step that failed may leave the menu open, and its loop with it.
			for (int i = 0; i < 5 && !Until([&] { return !w.running; }, 1000); i++)
				Xdo("mousemove " + Aside() + " key Escape");
		});
	}
	void Xdo(const String& args) { folder.Shell("xdotool " + args); }
	// Waits up to ms for what the window publishes.
	static bool Until(const std::function<bool()>& cond, int ms = 10000) {
		for (int t = 0; t < ms && !cond(); t += 20)
			Sleep(20);
		return cond();
	}
	void Shot(const char *name) {
		if (const char *keep = getenv("QEL_SCREENSHOT_DIR"))
			folder.Shell(String("import -window root ") + keep + "/" + name + ".png");
	}
	void OpenMenu() {
		Rect v = w.ScreenViewRect();
		Xdo("mousemove " + At(v.left + 50, v.top + 30) + " click 3");
		ASSERT_TRUE(Until([&] { return w.scrollPos == 0; }));
	}
};

TEST_F(MenuScrollInput, TheWheelBringsTheLastItemWithinReach) {
	bool opened = false, reached = false, fits = false;
	Pumping([&] {
		OpenMenu();
		opened = true;
		fits = w.onScreen;
		Shot("menu-long-top");
		Xdo("mousemove " + At(w.arrowX, (w.arrowY[0] + w.arrowY[1]) / 2));
		for (int i = 0; i < 100 && !w.lastShown; i++)
			Xdo("click --repeat 10 --delay 10 5");
		reached = Until([&] { return w.lastShown.load(); }, 2000);
		if (!reached) {
			Xdo("key Escape");
			return;
		}
		Xdo("mousemove " + At(w.lastX, w.lastY) + " sleep 0.3");
		Shot("menu-long-end");
		Xdo("click 1");
	});
	EXPECT_TRUE(opened);
	EXPECT_TRUE(fits);
	EXPECT_TRUE(reached);
	EXPECT_EQ(w.chosen, "499 ");
}

// Resting on the lower strip scrolls on, on the upper one back; Up from the top wraps to the
// last item, which comes into view, and Enter runs it.
TEST_F(MenuScrollInput, TheArrowStripsAndTheKeysScrollToo) {
	bool down = false, back = false, keyed = false;
	Pumping([&] {
		OpenMenu();
		Xdo("mousemove " + At(w.arrowX, w.arrowY[1]));
		down = Until([&] { return w.scrollPos > 200; }, 5000);
		Xdo("mousemove " + Aside() + " sleep 0.2"); // off the strip: the column stops
		Shot("menu-long-middle");
		Xdo("mousemove " + At(w.arrowX, w.arrowY[0]));
		back = Until([&] { return w.scrollPos == 0; }, 30000);
		Xdo("mousemove " + Aside() + " key Up");
		keyed = Until([&] { return w.lastShown.load(); }, 2000);
		Xdo("key Return");
	});
	EXPECT_TRUE(down);
	EXPECT_TRUE(back);
	EXPECT_TRUE(keyed);
	EXPECT_EQ(w.chosen, "499 ");
}

} // namespace
