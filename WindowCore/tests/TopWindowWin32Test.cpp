// TopWindow's Win32 half: the native styles of its options, the stored placement, centring
// over an owner, and the style text.
#include "CtrlFixtures.h"
#include "DrawFixtures.h"
#include "Fixtures.h"
#include "Mutations.h"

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

namespace {

// The stored form: version 1, the normal rectangle, the placed one (read and not used), the
// state flags (0x80 minimized, 0x40 maximized, 0x20 full screen).
String PlacementForm(const Rect& normal, int flags = 0, int version = 1) {
	StringStream out;
	int v = version;
	out.SerializeCount(v);
	Rect n = normal, placed = normal;
	n.Serialize(out);
	placed.Serialize(out);
	out.Put(flags);
	return out.GetResult();
}

// The window with its frame inside the union of the work areas, with room for a client.
::testing::AssertionResult OnTheScreens(const Rect& client) {
	Rect area = GetVirtualWorkArea();
	RECT r = {client.left, client.top, client.right, client.bottom};
	AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
	if(client.right > client.left && client.bottom > client.top && r.left >= area.left && r.top >= area.top &&
	   r.right <= area.right && r.bottom <= area.bottom)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << ::testing::PrintToString(client) << " framed is not inside "
	                                     << ::testing::PrintToString(area);
}

const Rect OWN(200, 150, 500, 350);

} // namespace

// A stored rectangle without area (inverted, or of no height) once placed the window off the
// work area with no height: such a rectangle places nothing, the window keeps its own, and
// whatever is loaded comes back on the screens.
TEST(TopWindowPlacement, RectanglesWithoutAreaKeepTheWindowsOwn) {
	EnsureWindowSystem();
	Rect area = GetVirtualWorkArea();
	struct Case {
		const char *what;
		Rect        normal;
		bool        own;     // the window keeps its own rectangle
	} cases[] = {
		{"inverted", Rect(100, 10000, 700, 400), true},
		{"no height", Rect(100, 10000, 700, 10000), true},
		{"no width", Rect(300, 100, 300, 400), true},
		{"inverted sideways", Rect(700, 100, 100, 400), true},
		{"nothing", Rect(0, 0, 0, 0), true},
		{"the whole plane", Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), false},
		{"far off the screens", Rect(area.right + 50000, 40000, area.right + 50300, 40200), false},
		{"before the screens", Rect(-2000000000, -2000000000, -1999999700, -1999999800), false},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.what);
		TopWindow w;
		w.PlaceRect(OWN);
		StringStream in(PlacementForm(c.normal));
		in.SetLoading();
		w.StreamPlacement(in);
		EXPECT_FALSE(in.IsError());
		Rect r = w.PlacedRect();
		EXPECT_TRUE(OnTheScreens(r));
		if(c.own) {
			EXPECT_EQ(r, OWN);
		}
		else if(c.normal.right - c.normal.left == 300) {
			EXPECT_EQ(r.GetSize(), Size(300, 200));
		}
		EXPECT_EQ(w.GetWindowState(), 2);
	}
	// Opened after such a load, the window shows where its own rectangle says.
	TopWindow w;
	w.SetCentring(0);
	w.PlaceRect(OWN);
	StringStream in(PlacementForm(Rect(100, 10000, 700, 400)));
	in.SetLoading();
	w.StreamPlacement(in);
	w.OpenUnowned();
	PumpMessages();
	HWND hwnd = w.GetNativeWindow();
	ASSERT_TRUE(hwnd);
	EXPECT_TRUE(IsWindowVisible(hwnd));
	RECT client;
	GetClientRect(hwnd, &client);
	POINT o = {0, 0};
	ClientToScreen(hwnd, &o);
	EXPECT_EQ(Rect(o.x, o.y, o.x + client.right, o.y + client.bottom), OWN);
	w.CloseWindow();
}

TEST(TopWindowPlacement, AnUnknownVersionIsALoadError) {
	EnsureWindowSystem();
	for(int version : {2, 7, 253}) {
		TopWindow w;
		w.PlaceRect(OWN);
		StringStream in(PlacementForm(Rect(120, 130, 420, 330), 0x40, version));
		in.SetLoading();
		w.StreamPlacement(in);
		EXPECT_TRUE(in.IsError()) << version;
		EXPECT_EQ(w.PlacedRect(), OWN);
		EXPECT_EQ(w.GetWindowState(), 2);
	}
}

// Seeded damage to a stored placement: each form fails to load and leaves the window as it
// was, or places it on the screens in a state it can have.
TEST(TopWindowPlacement, MutatedPlacementsLoadSoundOrNotAtAll) {
	EnsureWindowSystem();
	const Rect ownNormal(210, 160, 510, 360);
	const String form = PlacementForm(Rect(120, 130, 420, 330));
	ASSERT_EQ(form.GetLength(), 34);
	int loaded = 0;
	for(int run = 0; run < 3000; run++) {
		String data = Damaged(form, 5202, run);
		SCOPED_TRACE(Hex(data));
		TopWindow w;
		w.PlaceRect(OWN);
		w.SetNormalRect(ownNormal);
		StringStream in(data);
		in.SetLoading();
		w.StreamPlacement(in);
		if(in.IsError()) {
			ASSERT_EQ(w.PlacedRect(), OWN);
			ASSERT_EQ(w.GetNormalRect(), ownNormal);
			ASSERT_EQ(w.GetWindowState(), 2);
			ASSERT_FALSE(w.IsFullScreen());
			continue;
		}
		loaded++;
		ASSERT_TRUE(OnTheScreens(w.PlacedRect()));
		ASSERT_TRUE(w.GetWindowState() >= 0 && w.GetWindowState() <= 2);
	}
	EXPECT_GT(loaded, 300);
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
