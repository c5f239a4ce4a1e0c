// Windows changed outside a window message: by a framework thread that holds the GUI lock
// while the GUI thread runs a dialog, and by timed calls. Neither may hang the program, and
// what they change is repainted without waiting for some other message. A window that a
// framework thread opens is the GUI thread's, so it answers input and closes.
#include "CtrlFixtures.h"
#include "Fixtures.h"

#include <atomic>
#include <functional>
#include <stdio.h>

using namespace Qel;
using namespace QelTest;

namespace {

// Ends the program when a test does not finish in time: a deadlocked GUI thread never
// returns to the test runner.
class Watchdog {
public:
	explicit Watchdog(const char *what, int ms = 30000) : what(what), ms(ms) {
		done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
		thread = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
	}
	~Watchdog() {
		SetEvent(done);
		WaitForSingleObject(thread, INFINITE);
		CloseHandle(thread);
		CloseHandle(done);
	}

private:
	const char *what;
	int         ms;
	HANDLE      done, thread;

	static DWORD WINAPI Watch(void *p) {
		Watchdog& w = *(Watchdog *)p;
		if(WaitForSingleObject(w.done, w.ms) == WAIT_TIMEOUT) {
			fprintf(stderr, "hung: %s\n", w.what);
			fflush(stderr);
			TerminateProcess(GetCurrentProcess(), 3);
		}
		return 0;
	}
};

struct PaintCtrl : LogCtrl {
	using LogCtrl::LogCtrl;
	void PaintView(Draw& w) override {
		LogCtrl::PaintView(w);
		w.FillRect(0, 0, ViewSize().cx, ViewSize().cy, Color::FromRaw(0x0000FF));
	}
};

// Hands out messages until done answers true, for at most ms.
bool PumpUntil(const std::function<bool()>& done, int ms = 2000)
{
	for(int t = 0; t < ms && !done(); t += 5) {
		ProcessEvents();
		::Sleep(5);
	}
	return done();
}

} // namespace

TEST(WorkerWindow, ChangesFromAThreadHoldingTheLockDuringADialogDoNotHang) {
	EnsureWindowSystem();
	Watchdog watch("a framework thread changing a window during a dialog");
	TopWindow dialog;
	dialog.SetCaption("Before");
	dialog.SetCentring(0);
	dialog.PlaceRect(Rect(100, 100, 300, 200));
	dialog.OpenUnowned();
	ImageBuffer b(16, 16);
	for(int y = 0; y < 16; y++)
		for(int x = 0; x < 16; x++)
			b[y][x] = RGBA{0, 0, 255, 255};
	Image icon(b);
	std::atomic<bool> changed{false};
	Thread worker;
	SetTimedCall(30, [&] {
		worker.Run([&] {
			GuiLock a;
			GuiLock b;
			dialog.SetCaption("After");
			dialog.SetIcon(icon);
			dialog.PlaceRect(Rect(150, 120, 330, 240));
			dialog.Hide();
			changed = true;
			CallOnGuiThread([&] { dialog.EndModal(IDOK); });
		});
	});
	EXPECT_EQ(dialog.RunModal(), IDOK);
	worker.Wait();
	EXPECT_TRUE(changed);
	HWND hwnd = dialog.GetNativeWindow();
	ASSERT_TRUE(hwnd);
	wchar_t title[32] = {};
	GetWindowTextW(hwnd, title, 32);
	EXPECT_EQ(WString(title), WString(L"After"));
	EXPECT_TRUE(SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0));
	RECT client;
	GetClientRect(hwnd, &client);
	EXPECT_EQ(client.right, 180);
	EXPECT_EQ(client.bottom, 120);
	EXPECT_FALSE(IsWindowVisible(hwnd));
	dialog.CloseWindow();
}

TEST(WorkerWindow, AChildMovedOutsideAWindowMessageIsRepainted) {
	OpenWindow w("w", Rect(20, 30, 220, 130));
	PaintCtrl c("c");
	w.AppendChild(c);
	c.PlaceRect(Rect(10, 10, 60, 40));
	ASSERT_TRUE(PumpUntil([&] { return c.paints > 0; }));
	PumpUntil([] { return false; }, 50);

	int before = c.paints;
	SetTimedCall(0, [&] { c.PlaceRect(Rect(100, 50, 150, 80)); });
	EXPECT_TRUE(PumpUntil([&] { return c.paints > before; })) << "moved by a timed call";

	before = c.paints;
	Thread t;
	t.Run([&] {
		GuiLock __;
		c.PlaceRect(Rect(10, 10, 60, 40));
	});
	t.Wait();
	EXPECT_TRUE(PumpUntil([&] { return c.paints > before; })) << "moved by a framework thread";
	w.RemoveChild(c);
}

TEST(WorkerWindow, AWindowOpenedByAFrameworkThreadAnswersClicksAndCloses) {
	EnsureWindowSystem();
	Watchdog watch("a window opened and closed by a framework thread");
	PeerFolder folder("worker-window");
	TopWindow w;
	w.SetCentring(0);
	w.PlaceRect(Rect(300, 300, 500, 400));
	LogCtrl c("c");
	w.AppendChild(c);
	c.PlaceRect(Rect(20, 20, 120, 60));
	Pumping([&] { w.OpenUnowned(); });
	HWND hwnd = w.GetNativeWindow();
	ASSERT_TRUE(hwnd);
	EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), GetCurrentThreadId());
	Pumping([] { Sleep(200); });
	Calls().Take();
	ASSERT_EQ(ShellPumping(folder, "xdotool mousemove 370 340 click 1 sleep 0.2"), 0);
	std::string calls = Calls().Take();
	EXPECT_NE(calls.find("c:LeftPress"), std::string::npos) << calls;
	EXPECT_NE(calls.find("c:LeftRelease"), std::string::npos) << calls;
	Pumping([&] { w.CloseWindow(); });
	EXPECT_FALSE(IsWindow(hwnd));
	EXPECT_FALSE(w.IsWindowOpen());

	Ctrl popup;
	popup.PlaceRect(Rect(300, 300, 400, 350));
	Pumping([&] { popup.OpenPopupOverWindow(nullptr, false, false); });
	hwnd = popup.GetNativeWindow();
	ASSERT_TRUE(hwnd);
	EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), GetCurrentThreadId());
	Pumping([&] { popup.CloseWindow(); });
	EXPECT_FALSE(IsWindow(hwnd));
	w.RemoveChild(c);
}
