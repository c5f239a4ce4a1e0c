// TopWindow's Win32 half: the native styles of its options, the stored placement, centring
// over an owner, and the style text.
#include "CtrlFixtures.h"

using namespace Qel;
using namespace QelTest;

TEST(TopWindowStyle, OptionsBecomeNativeStyles) {
	EnsureWindowSystem();
	struct Case {
		const char *what;
		int         options;
		dword       set, clear, exSet, exClear;
	} cases[] = {
		{"dialog", 0, WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME,
		 WS_EX_DLGMODALFRAME, WS_EX_TOOLWINDOW},
		{"main window", TopWindow::MINIMIZE_BOX | TopWindow::MAXIMIZE_BOX | TopWindow::RESIZABLE,
		 WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, WS_POPUP, 0, WS_EX_DLGMODALFRAME},
		{"frameless", TopWindow::FRAMELESS, WS_POPUP, WS_CAPTION | WS_SYSMENU, 0, 0},
		{"tool window", TopWindow::TOOL_WINDOW | TopWindow::MAXIMIZE_BOX, WS_SYSMENU | WS_MAXIMIZEBOX, 0,
		 WS_EX_TOOLWINDOW, WS_EX_DLGMODALFRAME},
	};
	for(const Case& c : cases) {
		TopWindow w;
		w.AllowMinimize(c.options & TopWindow::MINIMIZE_BOX);
		w.AllowMaximize(c.options & TopWindow::MAXIMIZE_BOX);
		w.AllowResize(c.options & TopWindow::RESIZABLE);
		w.SetToolWindow(c.options & TopWindow::TOOL_WINDOW);
		w.SetFrameless(c.options & TopWindow::FRAMELESS);
		w.SetCaption("Styles");
		w.PlaceRect(Rect(100, 100, 300, 200));
		w.OpenUnowned();
		HWND hwnd = w.GetNativeWindow();
		ASSERT_TRUE(hwnd) << c.what;
		dword style = GetWindowLongA(hwnd, GWL_STYLE), ex = GetWindowLongA(hwnd, GWL_EXSTYLE);
		EXPECT_EQ(style & c.set, c.set) << c.what << " " << WindowStyleText(style, ex).Begin();
		EXPECT_EQ(style & c.clear, 0u) << c.what << " " << WindowStyleText(style, ex).Begin();
		EXPECT_EQ(ex & c.exSet, c.exSet) << c.what;
		EXPECT_EQ(ex & c.exClear, 0u) << c.what;
		wchar_t title[32] = {};
		GetWindowTextW(hwnd, title, 32);
		EXPECT_EQ(WString(title), WString(L"Styles"));
		w.CloseWindow();
	}
	// An owned window gets no minimize box.
	TopWindow owner, owned;
	owner.PlaceRect(Rect(100, 100, 400, 300));
	owner.OpenUnowned();
	owned.AllowMinimize().AllowMaximize();
	owned.PlaceRect(Rect(150, 150, 250, 250));
	owned.OpenOver(owner);
	if(owned.OwnerCtrl()) {
		EXPECT_FALSE(GetWindowLongA(owned.GetNativeWindow(), GWL_STYLE) & WS_MINIMIZEBOX);
	}
	owned.CloseWindow();
	owner.CloseWindow();
}

TEST(TopWindowStyle, StyleText) {
	EXPECT_EQ(WindowStyleText(WS_VISIBLE | WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE),
	          "WS_VISIBLE|WS_CAPTION|WS_BORDER|WS_DLGFRAME|WS_SYSMENU|WS_THICKFRAME|WS_GROUP|WS_TABSTOP|"
	          "WS_MINIMIZEBOX|WS_MAXIMIZEBOX WS_EX_WINDOWEDGE");
	EXPECT_EQ(WindowStyleText(0, 0), " ");
	EXPECT_EQ(WindowStyleText(WS_POPUP, WS_EX_TOPMOST | WS_EX_APPWINDOW), "WS_POPUP WS_EX_TOPMOST|WS_EX_APPWINDOW");
}

TEST(TopWindowPlacement, StoredPlacementRoundTripsAndComesBackOnTheScreens) {
	EnsureWindowSystem();
	TopWindow a;
	a.SetNormalRect(Rect(120, 130, 420, 330));
	a.PlaceRect(Rect(120, 130, 420, 330));
	StringStream out;
	a.StreamPlacement(out);
	String bytes = out.GetResult();
	ASSERT_EQ(bytes.GetLength(), 1 + 16 + 16 + 1);
	EXPECT_EQ(bytes[0], 2); // version 1 as a count, stored plus one
	EXPECT_EQ(bytes[33], 0); // neither minimized, maximized nor full screen

	TopWindow b;
	StringStream in(bytes);
	in.SetLoading();
	b.StreamPlacement(in);
	EXPECT_EQ(b.PlacedRect(), Rect(120, 130, 420, 330));
	EXPECT_EQ(b.GetWindowState(), 2);

	// Off the screens, stored minimized and tiny: moved inside and maximized.
	Rect area = GetVirtualWorkArea();
	TopWindow c;
	c.SetNormalRect(Rect(area.right + 500, area.bottom + 500, area.right + 530, area.bottom + 520));
	c.PlaceRect(c.GetNormalRect());
	c.SetWindowState(0);
	StringStream out2;
	c.StreamPlacement(out2);
	for(bool reminimize : {false, true}) {
		TopWindow d;
		StringStream in2(out2.GetResult());
		in2.SetLoading();
		d.StreamPlacement(in2, reminimize);
		Rect r = d.PlacedRect();
		EXPECT_EQ(r.right - r.left, 30);
		EXPECT_LE(r.right, area.right);
		EXPECT_LE(r.bottom, area.bottom);
		EXPECT_EQ(d.GetWindowState(), reminimize ? 0 : 1);
	}
}

TEST(TopWindowPlacement, CentredOverTheOwnersClientArea) {
	EnsureWindowSystem();
	TopWindow owner, w;
	owner.PlaceRect(Rect(100, 100, 500, 400));
	owner.OpenUnowned();
	w.PlaceRect(Rect(0, 0, 200, 100));
	w.OpenOver(owner);
	RECT oc;
	GetClientRect(owner.GetNativeWindow(), &oc);
	POINT o = {0, 0};
	ClientToScreen(owner.GetNativeWindow(), &o);
	Rect r = w.PlacedRect();
	EXPECT_EQ(r.left, o.x + ((oc.right - 200) >> 1));
	EXPECT_EQ(r.top, o.y + ((oc.bottom - 100) >> 1));
	w.CloseWindow();
	owner.CloseWindow();
}

TEST(TopWindowPlacement, MaximizedWindowKeepsItsNormalRectangle) {
	EnsureWindowSystem();
	const Rect normal(120, 130, 420, 330);
	TopWindow w;
	w.AllowMaximize().AllowResize();
	w.SetCentring(0);
	w.PlaceRect(normal);
	w.OpenUnowned();
	PumpMessages();
	ASSERT_EQ(w.GetNormalRect(), normal);
	w.MaximizeWindow();
	PumpMessages();
	ASSERT_TRUE(IsZoomed(w.GetNativeWindow()));
	EXPECT_EQ(w.GetWindowState(), 1);
	EXPECT_EQ(w.GetNormalRect(), normal);

	StringStream out;
	w.StreamPlacement(out);
	TopWindow stored;
	StringStream in(out.GetResult());
	in.SetLoading();
	stored.StreamPlacement(in);
	EXPECT_EQ(stored.PlacedRect(), normal);
	EXPECT_EQ(stored.GetWindowState(), 1);

	// Closed while maximized and reopened normal: the normal size comes back.
	w.CloseWindow();
	EXPECT_EQ(w.PlacedRect(), normal);
	w.SetWindowState(2);
	w.OpenUnowned();
	PumpMessages();
	EXPECT_FALSE(IsZoomed(w.GetNativeWindow()));
	EXPECT_EQ(w.GetNormalRect(), normal);
	w.CloseWindow();
}
