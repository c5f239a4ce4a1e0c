// Native windows, painting and top-level windows on the program's own Wine desktop: window
// classes and styles, screen queries, the corner resize, the entry sequence's window system,
// invalidation and scroll records, the paint walk, modal runs and how closing ends them, and
// the shutdown passes.
#include "CtrlFixtures.h"
#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

std::string ClassOf(HWND w)
{
	char name[64] = {};
	GetClassNameA(w, name, sizeof(name));
	return name;
}

// Paints its view in one colour and logs it.
struct PaintCtrl : LogCtrl {
	using LogCtrl::LogCtrl;
	Color color = Color::FromRaw(0x0000FF);
	void PaintView(Draw& w) override {
		LogCtrl::PaintView(w);
		w.FillRect(0, 0, ViewSize().cx, ViewSize().cy, color);
	}
};

// Runs f from the timer window once the modal loop is running.
void Later(Function<void()> f)
{
	static int id;
	SetTimedCall(30, f, &id);
}

std::string PointText(LPARAM at)
{
	return std::to_string((short)LOWORD(at)) + "," + std::to_string((short)HIWORD(at));
}

// A resizable window at r that writes down the messages of a corner resize as they arrive;
// the sizing command itself is dropped when told, so that no sizing loop waits for a button.
struct SizingWindow : TopWindow {
	std::string messages;
	bool        dropSizing = false;

	explicit SizingWindow(Rect r) {
		EnsureWindowSystem();
		SetCentring(0);
		AllowResize();
		PlaceRect(r);
	}

	LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
		if(message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_SIZE)
			messages += "size " + std::to_string(wParam & 15) + " at " + PointText(lParam) + "; ";
		if(message == WM_LBUTTONUP)
			messages += "up at " + PointText(lParam) + "; ";
		if(dropSizing && message == WM_SYSCOMMAND)
			return 0;
		return TopWindow::HandleWindowMessage(message, wParam, lParam);
	}
};

// Starts the corner resize when pressed, as the size grip does.
struct GripCtrl : Ctrl {
	std::string calls;
	void LeftPress(Point p, dword) override {
		calls += "press " + std::to_string(p.x) + "," + std::to_string(p.y) + "; ";
		TopCtrl()->StartCornerResize();
	}
	void LeftRelease(Point p, dword) override { calls += "release " + std::to_string(p.x) + "," + std::to_string(p.y) + "; "; }
};

} // namespace

TEST(NativeWindow, ClassStylesAndAlpha) {
	EnsureWindowSystem();
	Ctrl popup;
	popup.PlaceRect(Rect(10, 10, 60, 40));
	EXPECT_EQ(popup.GetNativeWindowRect().left, INT_MIN);
	popup.OpenPopupOverWindow(nullptr, true, false, false, true);
	HWND w = popup.GetNativeWindow();
	ASSERT_TRUE(w);
	EXPECT_TRUE(popup.IsWindowOpen());
	EXPECT_TRUE(popup.IsPopup());
	EXPECT_EQ(CtrlFromHwnd(w), &popup);
	EXPECT_EQ(ClassOf(w), "QEL-CLASS-SB-W");
	EXPECT_TRUE(IsWindowUnicode(w));
	EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
	EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_POPUP);
	EXPECT_EQ(popup.GetNativeWindowRect(), Rect(10, 10, 60, 40));
	EXPECT_TRUE(IsWindowAlphaAvailable());
	popup.SetWindowAlpha(128);
	EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED);
	BYTE alpha = 0;
	DWORD flags = 0;
	EXPECT_TRUE(GetLayeredWindowAttributes(w, nullptr, &alpha, &flags));
	EXPECT_EQ(alpha, 128);
	popup.SetWindowAlpha(255);
	EXPECT_FALSE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED);
	popup.CloseWindow();
	EXPECT_FALSE(IsWindow(w));
	EXPECT_FALSE(popup.IsWindowOpen());
	EXPECT_FALSE(popup.IsPopup());
	EXPECT_EQ(CtrlFromHwnd(w), nullptr);

	Ctrl shadow;
	shadow.PlaceRect(Rect(10, 10, 60, 40));
	shadow.OpenPopupOverWindow(nullptr, false, false, true);
	EXPECT_EQ(ClassOf(shadow.GetNativeWindow()), "QEL-CLASS-DS-W");
	EXPECT_TRUE(GetClassLongA(shadow.GetNativeWindow(), GCL_STYLE) & CS_DROPSHADOW);
}

TEST(NativeWindow, ScreenQueries) {
	EnsureWindowSystem();
	RECT spi;
	SystemParametersInfoA(SPI_GETWORKAREA, 0, &spi, 0);
	Rect primary(spi.left, spi.top, spi.right, spi.bottom);
	EXPECT_EQ(GetPrimaryWorkArea(), primary);
	EXPECT_EQ(WorkAreaAt(Point(-50000, -50000)), primary); // on no monitor
	EXPECT_EQ(WorkAreaAt(Point(primary.left + 1, primary.top + 1)), primary);
	Vector<Rect> areas;
	EnumWorkAreas(areas);
	ASSERT_GE(areas.GetCount(), 1);
	EXPECT_EQ(GetPrimaryScreenRect(), Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
	OpenWindow w("w", Rect(20, 30, 120, 90));
	EXPECT_EQ(ClientScreenRect(w.GetNativeWindow()), Rect(20, 30, 120, 90));
	EXPECT_EQ(w.ScreenRect(), Rect(20, 30, 120, 90));
}

TEST(NativeWindow, ACtrlLinkedIntoAnOpenWindowOpensAndClosesWithIt) {
	OpenWindow w("w", Rect(20, 30, 120, 90));
	LogCtrl c("c");
	Calls().Take();
	w.AppendChild(c);
	EXPECT_NE(Calls().Take().find("c:State16"), std::string::npos);
	w.RemoveChild(c);
	EXPECT_NE(Calls().Take().find("c:State17"), std::string::npos);
	// CloseWindow of a child only drops its input state.
	w.AppendChild(c);
	c.CloseWindow();
	EXPECT_EQ(c.GetParent(), &w);
	EXPECT_TRUE(w.IsWindowOpen());
}

TEST(NativeWindow, ACornerResizeFollowsThePointerAndEndsThePress) {
	PeerFolder folder("corner-resize");
	SizingWindow w(Rect(200, 200, 400, 350));
	GripCtrl grip;
	w.AppendChild(grip);
	grip.PlaceRect(Rect(180, 130, 200, 150));
	w.OpenUnowned();
	Pumping([] { Sleep(200); });
	ASSERT_EQ(ShellPumping(folder, "xdotool mousemove 390 340 mousedown 1 sleep 0.2 mousemove 430 370 sleep 0.2 "
	                               "mousemove 450 390 sleep 0.2 mouseup 1"), 0);
	Pumping([] { Sleep(200); });
	Size size = w.GetSize();
	EXPECT_GT(size.cx, 200 + 30) << size.cx;
	EXPECT_GT(size.cy, 150 + 20) << size.cy;
	// The sizing loop took the real release; the one sent after it reaches the grip, which
	// stayed under the point where the press was.
	EXPECT_EQ(w.messages, "size 8 at 190,140; up at 190,140; ");
	EXPECT_EQ(grip.calls, "press 10,10; release 10,10; ");
	w.CloseWindow();
}

TEST(NativeWindow, OnlyATopLevelCtrlWithAWindowStartsACornerResize) {
	SizingWindow w(Rect(100, 100, 300, 200));
	w.dropSizing = true;
	Ctrl child;
	w.AppendChild(child);
	child.PlaceRect(Rect(10, 10, 50, 30));
	w.StartCornerResize(); // not open yet
	w.OpenUnowned();
	PumpMessages();
	ASSERT_TRUE(SetCursorPos(150, 160));
	child.StartCornerResize();
	EXPECT_EQ(w.messages, "");
	w.StartCornerResize();
	EXPECT_EQ(w.messages, "size 8 at 50,60; up at 50,60; ");
	w.CloseWindow();
}

// EntryChild is linked with the core library before the window core.
TEST(WindowSystem, TheEntrySequenceStartsAndEndsTheWindowCoresWhateverTheLinkOrder) {
	std::string output;
	EXPECT_EQ(RunProgram(TestProgramFolder() + "\\EntryChild.exe", output), 0) << output;
}

TEST(Refresh, InvalidationReachesTheUpdateRegionOnce) {
	OpenWindow w("w", Rect(20, 30, 220, 130));
	LogCtrl c("c");
	w.AppendChild(c);
	c.PlaceRect(Rect(10, 10, 60, 40));
	HWND h = w.GetNativeWindow();
	PumpMessages();
	ValidateRect(h, nullptr);
	RECT u;
	c.Invalidate();
	ASSERT_TRUE(GetUpdateRect(h, &u, FALSE));
	EXPECT_EQ(Rect(u.left, u.top, u.right, u.bottom), Rect(10, 10, 60, 40));
	EXPECT_TRUE(c.IsFullRefreshPending());
	ValidateRect(h, nullptr);
	c.Invalidate(); // already pending: nothing
	EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
	c.SetFullRefreshPending(false);
	c.InvalidateFrameRect(Rect(5, 5, 5, 20)); // empty
	EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
	c.InvalidateFrameRect(Rect(-5, 5, 10, 100)); // clipped to the view
	ASSERT_TRUE(GetUpdateRect(h, &u, FALSE));
	EXPECT_EQ(Rect(u.left, u.top, u.right, u.bottom), Rect(10, 15, 20, 40));
	ValidateRect(h, nullptr);
	c.Hide();
	ValidateRect(h, nullptr);
	c.Invalidate(); // hidden: nothing
	EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
}

TEST(Refresh, ScrollRecordsMergeAndCancel) {
	OpenWindow w("w", Rect(20, 30, 220, 130));
	LogCtrl c("c");
	w.AppendChild(c);
	c.PlaceRect(Rect(0, 0, 100, 100));
	NativeWindowRecord *rec = w.GetNativeRecord();
	ASSERT_TRUE(rec);
	rec->scrolls.Clear();
	c.SetFullRefreshPending(false);
	c.ScrollView(10, 0);
	c.ScrollView(5, 0);
	ASSERT_EQ(rec->scrolls.GetCount(), 1);
	EXPECT_EQ(rec->scrolls[0].dx, 15);
	EXPECT_EQ(rec->scrolls[0].rect, Rect(0, 0, 100, 100));
	c.ScrollView(-5, 0); // another direction over the same area: a repaint instead
	ASSERT_EQ(rec->scrolls.GetCount(), 1);
	EXPECT_EQ(rec->scrolls[0].dx, 0);
	EXPECT_TRUE(c.IsFullRefreshPending());
	rec->scrolls.Clear();
	// Three quarters of the width still scrolls pixels; more is repainted.
	ValidateRect(w.GetNativeWindow(), nullptr);
	ScrollRecord s;
	s.rect = Rect(0, 0, 100, 50);
	s.dx = 76;
	rec->scrolls.Add(s);
	w.ReplayScrolls();
	RECT u;
	ASSERT_TRUE(GetUpdateRect(w.GetNativeWindow(), &u, FALSE));
	EXPECT_EQ(Rect(u.left, u.top, u.right, u.bottom), Rect(0, 0, 100, 50));
	EXPECT_EQ(rec->scrolls.GetCount(), 0);
}

TEST(Paint, TheWalkPaintsFromTheOpaqueCoverAndHonoursTransparency) {
	OpenWindow w("w", Rect(20, 30, 220, 130));
	PaintCtrl back("back"), front("front");
	LogCtrl glass("glass");
	w.AppendChild(back);
	back.AnchorFill();
	back.AppendChild(front);
	front.PlaceRect(Rect(10, 10, 50, 50));
	front.color = Color::FromRaw(0x00FF00);
	PumpMessages();
	HDC dc = GetDC(w.GetNativeWindow());
	{
		SystemDraw sw(dc);
		Calls().Take();
		// Inside front only: painting starts at the cover, back is not painted.
		w.PaintUpdateArea(sw, Rect(20, 20, 30, 30));
		EXPECT_EQ(Calls().Take(), "front:Paint");
		w.PaintUpdateArea(sw, Rect(0, 0, 200, 100));
		EXPECT_EQ(Calls().Take(), "back:Paint front:Paint");
		// A transparent child that covers the parent does not suppress the parent's paint.
		back.AppendChild(glass);
		glass.AnchorFill();
		glass.SetTransparent();
		Calls().Take();
		w.PaintUpdateArea(sw, Rect(0, 0, 200, 100));
		EXPECT_EQ(Calls().Take(), "back:Paint front:Paint glass:Paint");
		sw.Detach();
	}
	COLORREF inside = GetPixel(dc, 30, 30);
	COLORREF outside = GetPixel(dc, 100, 80);
	ReleaseDC(w.GetNativeWindow(), dc);
	EXPECT_EQ(inside, RGB(0, 255, 0));
	EXPECT_EQ(outside, RGB(255, 0, 0));
}

TEST(TopWindowRun, ClosingEndsTheLoopByTheActionRecords) {
	EnsureWindowSystem();
	struct Case { int records[2]; bool closeIsCancel; int expected; } cases[] = {
		{{IDOK, IDCANCEL}, false, IDCANCEL},
		{{IDOK, 0}, true, IDCANCEL},
		{{IDYES, IDNO}, false, IDNO},
		{{TopWindow::IDEXIT, 0}, false, TopWindow::IDEXIT},
		{{0, 0}, false, IDOK},
	};
	for(const Case& c : cases) {
		TopWindow w;
		w.PlaceRect(Rect(50, 50, 250, 150));
		for(int code : c.records)
			if(code)
				w.MakeBreakAction(code);
		w.SetCloseIsCancel(c.closeIsCancel);
		w.OpenUnowned();
		PostMessageA(w.GetNativeWindow(), WM_CLOSE, 0, 0);
		EXPECT_EQ(w.RunModal(), c.expected) << c.expected;
		EXPECT_FALSE(w.InLoop());
		EXPECT_TRUE(w.IsWindowOpen());
	}
}

TEST(TopWindowRun, ButtonsEndTheLoopAndAFailedConfirmationKeepsItRunning) {
	EnsureWindowSystem();
	ErrorValueHookFn saved = ErrorValueHookRef();
	ErrorValueHookRef() = [](const Value& v) { return v.IsError(); };
	TopWindow w;
	LogCtrl field("field"), ok("ok");
	w.PlaceRect(Rect(50, 50, 250, 150));
	w.AppendChild(field);
	w.AppendChild(ok);
	w.SetAcceptButton(ok, IDOK);
	field.value = ErrorValue("bad");
	w.OpenUnowned();
	int presses = 0;
	Later([&] {
		ok.RunAction(); // refused: the field holds an error
		presses++;
		field.value = 7;
		Later([&] { ok.RunAction(); presses++; });
	});
	EXPECT_EQ(w.RunModal(), IDOK);
	EXPECT_EQ(presses, 2);
	ErrorValueHookRef() = saved;
	w.CloseWindow();
	EXPECT_FALSE(w.IsWindowOpen());
}

TEST(TopWindowRun, AModalRunDisablesTheOtherWindowsAndEnablesThemAfter) {
	EnsureWindowSystem();
	TopWindow main, dialog;
	main.PlaceRect(Rect(50, 50, 250, 150));
	dialog.PlaceRect(Rect(80, 80, 200, 140));
	main.OpenUnowned();
	dialog.OpenOver(main);
	EXPECT_EQ(dialog.OwnerCtrl(), &main);
	bool mainEnabledDuring = true, dialogEnabledDuring = false;
	Later([&] {
		mainEnabledDuring = main.IsEnabled();
		dialogEnabledDuring = dialog.IsEnabled();
		dialog.EndModal(IDOK);
	});
	EXPECT_EQ(dialog.RunModal(), IDOK);
	EXPECT_FALSE(mainEnabledDuring);
	EXPECT_TRUE(dialogEnabledDuring);
	EXPECT_TRUE(main.IsEnabled());
}

TEST(TopWindowRun, ShutdownAsksEveryWindowOnce) {
	EnsureWindowSystem();
	TopWindow stubborn, willing;
	stubborn.PlaceRect(Rect(50, 50, 250, 150));
	willing.PlaceRect(Rect(300, 50, 500, 150));
	int asked = 0;
	stubborn.WhenClose() = [&] { asked++; }; // keeps its window open
	stubborn.OpenUnowned();
	willing.OpenUnowned();
	ShutdownTopWindows();
	EXPECT_EQ(asked, 1);
	EXPECT_TRUE(stubborn.IsWindowOpen());
	EXPECT_FALSE(willing.IsWindowOpen());
}

TEST(TopWindowNav, TabAndArrowsMoveTheFocusWithoutWrapping) {
	EnsureWindowSystem();
	TopWindow w;
	LogCtrl a("a"), b("b"), c("c");
	w.PlaceRect(Rect(50, 50, 250, 150));
	w.AppendChild(a);
	w.AppendChild(b);
	w.AppendChild(c);
	w.OpenUnowned();
	ASSERT_TRUE(a.TakeFocus());
	EXPECT_TRUE(DispatchKey(K_TAB, 1));
	EXPECT_EQ(GetFocusCtrl(), &b);
	EXPECT_TRUE(DispatchKey(K_DOWN, 1));
	EXPECT_EQ(GetFocusCtrl(), &c);
	EXPECT_TRUE(DispatchKey(K_TAB, 1)); // past the last: back to the first child
	EXPECT_EQ(GetFocusCtrl(), &a);
	EXPECT_TRUE(DispatchKey(K_SHIFT_TAB, 1));
	EXPECT_EQ(GetFocusCtrl(), &c);
	EXPECT_TRUE(DispatchKey(K_LEFT, 1));
	EXPECT_EQ(GetFocusCtrl(), &b);
	w.CloseWindow();
}
