// TopWindow's Win32 half: its options as native styles, the title and icons, opening with
// centring, the window states that follow the system, top-most, and the stored placement.
#include "../CtrlInternal.h"

namespace Qel {

// Keeps a top-level window's options, state and rectangles in step with its native window, whether
// or not that exists yet. The window state is 0 for minimized, 1 for maximized and 2 for normal;
// position messages update it, and opening turns it into a show command. ApplyStyle derives the
// native style words from the option flags, and OpenWith runs it both before and after creating
// the window. The normal rectangle survives maximizing and full screen, and is what gets placed
// again afterwards. Where HandedToGuiThread returns true, the method stops and leaves the work to
// the call it passed on.
static HWND sScreenCenterOwner;

HWND GetScreenCenterOwner()          { return sScreenCenterOwner; }
void SetScreenCenterOwner(HWND hwnd) { sScreenCenterOwner = hwnd; }

// An inverted rectangle does not count as empty here, so StreamPlacement compares the edges
// itself.
static bool IsEmptyArea(const Rect& r) { return r.left == r.right || r.top == r.bottom; }

// The frame that WS_OVERLAPPEDWINDOW puts around a client rectangle of the size.
static RECT FrameAround(int cx, int cy)
{
	// Left and top come out negative: with a border of 8 and 31 above the client, a 100 by 50
	// client gives (-8, -31, 108, 58).
	RECT r = {0, 0, cx, cy};
	AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
	return r;
}

static Rect ClientOnScreen(HWND hwnd)
{
	RECT r;
	GetClientRect(hwnd, &r);
	POINT a = {r.left, r.top}, b = {r.right, r.bottom};
	ClientToScreen(hwnd, &a);
	ClientToScreen(hwnd, &b);
	return Rect(a.x, a.y, b.x, b.y);
}

LRESULT TopWindow::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
	GuiLock __;
	HWND hwnd = GetNativeWindow();
	switch(message) {
	// The normal rectangle becomes the placement, so a window destroyed while maximized does not
	// keep the maximized size.
	case WM_DESTROY:
		if(!IsEmptyArea(GetNormalRect()))
			PlaceRect(GetNormalRect());
		break;
	case WM_CLOSE:
		// Returning 0 keeps the default handling from destroying the window; closing is up to the
		// callback. It runs through a local copy, which outlives any change to the window's own
		// callback during the call.
		if(IsEnabled()) {
			IgnoreMouseIfPressed();
			Function<void()> f = WhenClose();
			f();
		}
		return 0;
	case WM_QUERYENDSESSION: {
		bool looping = InLoop();
		Function<void()> f = WhenClose();
		f();
		// The session may end if the close request took effect: a running loop must have stopped,
		// or, without one, the window must be closed.
		return looping ? !InLoop() : !IsWindowOpen();
	}
	case WM_WINDOWPOSCHANGED:
		if(hwnd && IsWindowOpenFlag()) {
			SetWindowState(IsIconic(hwnd) ? 0 : IsZoomed(hwnd) ? 1 : 2);
			// A maximized or minimized window keeps the rectangle it has when normal.
			if(GetWindowState() == 2 && IsWindowVisible(hwnd))
				SetNormalRect(ClientOnScreen(hwnd));
			ArrangeChildren();
		}
		break;
	}
	return Ctrl::HandleWindowMessage(message, wParam, lParam);
}

void TopWindow::ApplyStyle()
{
	GuiLock __;
	// A full-screen window keeps its plain popup style. Before the native window exists there is
	// no need to change threads, as only the stored words are computed.
	if(IsFullScreen() || (GetNativeWindow() && HandedToGuiThread([this] { ApplyStyle(); })))
		return;
	HWND hwnd = GetNativeWindow();
	dword style = hwnd ? GetWindowLongA(hwnd, GWL_STYLE) : 0;
	dword ex = hwnd ? GetWindowLongA(hwnd, GWL_EXSTYLE) : 0;
	// The mask keeps state bits such as WS_VISIBLE, WS_DISABLED, WS_MINIMIZE and WS_MAXIMIZE, and
	// clears the popup, caption, system menu, sizing frame and box bits, which are set again from
	// the flags below.
	style = (style & 0x7930FFFF) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION;
	ex &= ~(WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME);
	byte f = GetStyleFlags();
	if((f & MINIMIZE_BOX) && !OwnerCtrl())
		style |= WS_MINIMIZEBOX;
	if(f & MAXIMIZE_BOX)
		style |= WS_MAXIMIZEBOX;
	if(f & RESIZABLE)
		style |= WS_THICKFRAME;
	if(f & FRAMELESS)
		style = (style & ~(WS_POPUP | WS_CAPTION)) | WS_POPUP;
	else if(!(f & (MINIMIZE_BOX | MAXIMIZE_BOX))) {
		ex |= WS_EX_DLGMODALFRAME;
		style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
	}
	else
		style |= WS_SYSMENU;
	if(f & TOOL_WINDOW)
		ex |= WS_EX_TOOLWINDOW;
	// Stored even without a window, because OpenWith passes these words to CreateNativeWindow.
	SetNativeStyleWords(style, ex);
	if(hwnd) {
		SetWindowLongA(hwnd, GWL_STYLE, style);
		SetWindowLongA(hwnd, GWL_EXSTYLE, ex);
		ApplyTitle();
		// A window already in the foreground needs no attention, so the flag is dropped and read
		// again, which selects FLASHW_STOP below.
		if((f & URGENT) && IsForegroundWindow()) {
			SetUrgent(false);
			f = GetStyleFlags();
		}
		FLASHWINFO flash = {sizeof(FLASHWINFO), hwnd, (DWORD)((f & URGENT) ? FLASHW_ALL | FLASHW_TIMER : FLASHW_STOP), 0, 0};
		FlashWindowEx(&flash);
	}
	// WM_SETICON does not take ownership of the handles, so they are kept and destroyed here
	// before new ones are made. An empty image gives null, which removes the icon.
	ReleaseIcons();
	if(hwnd) {
		HICON small = GetIcon().IsEmpty() ? nullptr : ImageToHIcon(GetIcon(), false);
		HICON large = GetLargeIcon().IsEmpty() ? nullptr : ImageToHIcon(GetLargeIcon(), false);
		SetNativeIcons(small, large);
		SendMessageA(hwnd, WM_SETICON, ICON_SMALL, (LPARAM)small);
		SendMessageA(hwnd, WM_SETICON, ICON_BIG, (LPARAM)large);
	}
}

void TopWindow::ApplyTitle()
{
	GuiLock __;
	HWND hwnd = GetNativeWindow();
	if(!hwnd || HandedToGuiThread([this] { ApplyTitle(); }))
		return;
	if(IsWindowUnicode(hwnd))
		SetWindowTextW(hwnd, (LPCWSTR)~GetTitle());
	else
		SetWindowTextA(hwnd, ToAnsiCodePage(GetTitle().ToString()));
}

void TopWindow::ReleaseIcons()
{
	GuiLock __;
	if(GetNativeIcon())
		DestroyIcon(GetNativeIcon());
	if(GetNativeLargeIcon())
		DestroyIcon(GetNativeLargeIcon());
	// Forgetting the handles keeps a second call from destroying them twice.
	SetNativeIcons(nullptr, nullptr);
}

// Centres the window over its owner's client area or on the screen, inside the work area.
static void CenterOnOpen(TopWindow& w, HWND owner, int mode)
{
	w.InitialPlacement(CtrlFromHwnd(owner));
	// Mode 2 centres on the screen and mode 1 over the owner; otherwise the initial placement
	// stands.
	if(!(mode == 2 || (mode == 1 && owner)))
		return;
	Rect placed = w.PlacedRect();
	int cx = placed.right - placed.left, cy = placed.bottom - placed.top;
	RECT frame = FrameAround(cx, cy);
	Rect area = WorkAreaOfWindow(w.GetNativeWindow() ? w.GetNativeWindow() : owner ? owner : GetFocus());
	// These limits apply to the client rectangle, leaving room for the frame: with a work area
	// from 0 to 1000 and a border of 8, minX is 8 and maxR is 992.
	int minX = area.left - frame.left, minY = area.top - frame.top;
	int maxR = area.right - (frame.right - cx), maxB = area.bottom - (frame.bottom - cy);
	cx = min(cx, maxR - minX);
	cy = min(cy, maxB - minY);
	Rect center(minX, minY, maxR, maxB);
	if(mode == 1) {
		Rect r = ClientOnScreen(owner);
		// An owner without client area, such as a minimized one, leaves the work area as the place
		// to centre in.
		if(!IsEmptyArea(r))
			center = r;
	}
	// Between 8 and 992, a width of 400 gives 8 + 292 = 300. A window larger than its owner gets a
	// negative margin, which the clamps below correct at the work area's edges.
	int x = center.left + ((center.right - center.left - cx) >> 1);
	int y = center.top + ((center.bottom - center.top - cy) >> 1);
	if(x + cx > maxR)
		x = maxR - cx;
	if(y + cy > maxB)
		y = maxB - cy;
	w.PlaceAt(max(x, minX), max(y, minY), cx, cy);
}

void TopWindow::OpenWith(HWND owner)
{
	GuiLock __;
	if(IsWindowOpen() || HandedToGuiThread([=, this] { OpenWith(owner); }))
		return;
	// Keys chosen by hand stay; a window whose ctrls have letter keys of their own may be
	// left as it is.
	if(AssignsAccessKeys() && !(RespectManualAccessKeys() && GatherAccessKeys() > 1))
		AutoAccessKeys();
	if(IsUserLog())
		UserLog("   OPEN " + DescribeCtrl(this));
	IgnoreMouseIfPressed();
	// This first pass only prepares the style words; the one after creation also sets the title,
	// the icons and the flashing.
	ApplyStyle();
	if(IsFullScreen()) {
		PlaceRect(GetVirtualScreenRect());
		CreateNativeWindow(owner, WS_POPUP, 0, false, SW_SHOWMAXIMIZED, false);
	}
	else {
		int mode = GetCentring();
		// The registered owner is no window to centre over, so any centring with it becomes
		// centring on the screen.
		if(owner && owner == sScreenCenterOwner && mode)
			mode = 2;
		CenterOnOpen(*this, owner, mode);
		int state = GetWindowState();
		CreateNativeWindow(owner, GetNativeStyle(), GetNativeExStyle(), false,
		                   state == 2 ? SW_SHOWNORMAL : state == 0 ? SW_MINIMIZE : SW_SHOWMAXIMIZED, false);
	}
	FocusOnOpen();
	ApplyStyle();
	InheritIcons();
}

void TopWindow::OpenOver(Ctrl& ctrl)
{
	Ctrl *t = ctrl.TopCtrl();
	OpenWith(t ? t->GetNativeWindow() : nullptr);
}

void TopWindow::OpenOverActive() { OpenWith(GetActiveWindow()); }
void TopWindow::OpenUnowned()    { OpenWith(nullptr); }

void TopWindow::MinimizeWindow(bool effect)
{
	// The state is stored first, so a window that is not open yet will open minimized.
	SetWindowState(0);
	if(HWND hwnd = GetNativeWindow()) {
		if(HandedToGuiThread([=, this] { MinimizeWindow(effect); }))
			return;
		ShowWindow(hwnd, effect ? SW_MINIMIZE : SW_SHOWMINIMIZED);
	}
}

void TopWindow::MaximizeWindow()
{
	SetWindowState(1);
	if(HWND hwnd = GetNativeWindow()) {
		if(HandedToGuiThread([this] { MaximizeWindow(); }))
			return;
		ShowWindow(hwnd, SW_SHOWMAXIMIZED);
		ApplyStyle();
	}
}

void TopWindow::RestoreWindow(bool effect)
{
	SetWindowState(2);
	if(HWND hwnd = GetNativeWindow()) {
		if(HandedToGuiThread([=, this] { RestoreWindow(effect); }))
			return;
		ShowWindow(hwnd, effect ? SW_SHOWNORMAL : SW_RESTORE);
		ApplyStyle();
	}
}

void TopWindow::SetFullScreen(bool on)
{
	if(HandedToGuiThread([=, this] { SetFullScreen(on); }))
		return;
	HWND hwnd = GetNativeWindow();
	// Owner and loop flag are read before the window is closed and carried over to the new one,
	// since switching modes recreates the native window.
	HWND owner = hwnd ? GetWindow(hwnd, GW_OWNER) : nullptr;
	bool looping = InLoop();
	// Set before OpenWith, which chooses between the two kinds of window by it.
	fullScreen = on;
	if(hwnd)
		CloseNativeWindow();
	RestoreWindow(false);
	// When leaving full screen this brings the old place back; when entering, OpenWith replaces it
	// with the whole virtual screen. The full-screen window is shown maximized, so the normal
	// rectangle is not overwritten meanwhile.
	if(!IsEmptyArea(GetNormalRect()))
		PlaceRect(GetNormalRect());
	OpenWith(owner);
	SetInLoop(looping);
}

void TopWindow::SetStyle(dword style)
{
	GuiLock __;
	if(GetNativeWindow() && HandedToGuiThread([=, this] { SetStyle(style); }))
		return;
	SetNativeStyleWords(style, GetNativeExStyle());
	if(HWND hwnd = GetNativeWindow())
		SetWindowLongA(hwnd, GWL_STYLE, style);
	// For an open window, ApplyStyle reads the word back and rebuilds the bits that its flags
	// govern, so only the others last; in full screen it leaves the word alone.
	ApplyStyle();
}

void TopWindow::SetExStyle(dword exStyle)
{
	GuiLock __;
	if(GetNativeWindow() && HandedToGuiThread([=, this] { SetExStyle(exStyle); }))
		return;
	SetNativeStyleWords(GetNativeStyle(), exStyle);
	if(HWND hwnd = GetNativeWindow())
		SetWindowLongA(hwnd, GWL_EXSTYLE, exStyle);
	ApplyStyle();
}

void TopWindow::ApplyTopMost(bool topMost, bool stayOnTop)
{
	GuiLock __;
	if(GetNativeWindow() && HandedToGuiThread([=, this] { ApplyTopMost(topMost, stayOnTop); }))
		return;
	// With both arguments false the window goes to the bottom of the order.
	if(HWND hwnd = GetNativeWindow())
		SetWindowPos(hwnd, topMost ? HWND_TOPMOST : stayOnTop ? HWND_NOTOPMOST : HWND_BOTTOM, 0, 0, 0, 0,
		             SWP_NOMOVE | SWP_NOSIZE);
	SetExStyle(topMost ? GetNativeExStyle() | WS_EX_TOPMOST : GetNativeExStyle() & ~WS_EX_TOPMOST);
}

bool TopWindow::WantsTopMost() const
{
	return GetNativeExStyle() & WS_EX_TOPMOST;
}

void TopWindow::StreamPlacement(Stream& s, bool reminimize)
{
	GuiLock __;
	// Storing writes version 1; loading replaces the value, and version 0 has no full-screen flag.
	int version = 1;
	s.SerializeCount(version);
	Rect normal = GetNormalRect(), placed = PlacedRect();
	normal.Serialize(s);
	placed.Serialize(s);
	bool minimized = GetWindowState() == 0, maximized = GetWindowState() == 1, full = IsFullScreen();
	if(version >= 1)
		s.PackFlags3(minimized, maximized, full);
	else
		s.PackFlags2(minimized, maximized);
	if(!s.IsLoading())
		return;
	// Checked before anything is applied, so a failed load leaves the window as it was.
	if(s.IsError() || version > 1) {
		s.SetLoadError();
		return;
	}
	// A rectangle without area (a window never opened stores one, damage makes one inverted)
	// places nothing: the window keeps its own, fitted like a loaded one.
	Rect fitted = normal.right > normal.left && normal.bottom > normal.top ? normal : PlacedRect();
	// The window is made normal first, so the rectangle below is applied to a normal window; the
	// loaded state follows at the end.
	RestoreWindow(false);
	if(fitted.right > fitted.left && fitted.bottom > fitted.top) {
		// Fitted into the union of the work areas, frame included.
		Rect area = GetVirtualWorkArea();
		RECT frame = FrameAround(0, 0);
		int minX = area.left - frame.left, minY = area.top - frame.top;
		int maxR = area.right - frame.right, maxB = area.bottom - frame.bottom;
		// Damaged edges can lie further apart than an int holds, so the size is computed in 64
		// bits before it is limited.
		int cx = (int)min<int64>((int64)fitted.right - fitted.left, maxR - minX);
		int cy = (int)min<int64>((int64)fitted.bottom - fitted.top, maxB - minY);
		// With limits 8 and 1912, a window at 1800 of width 400 moves to 1512.
		int x = min(max(fitted.left, minX), maxR - cx), y = min(max(fitted.top, minY), maxB - cy);
		fitted = Rect(x, y, x + cx, y + cy);
		PlaceRect(fitted);
		SetNormalRect(fitted);
	}
	int cx = fitted.right - fitted.left, cy = fitted.bottom - fitted.top;
	int state = 2;
	// A window stored minimized opens normal unless reminimize is set; if either side is under 50,
	// it is maximized instead of appearing as a sliver.
	if(minimized && reminimize)
		state = 0;
	else if(maximized || (minimized && (cx < 50 || cy < 50)))
		state = 1;
	SetWindowState(state);
	if(HWND hwnd = GetNativeWindow()) {
		if(state == 1) {
			ShowWindow(hwnd, SW_SHOWMAXIMIZED);
			ApplyStyle();
		}
		else if(state == 0)
			ShowWindow(hwnd, SW_SHOWMINIMIZED);
		// SetFullScreen would open a window, so it is called only when one exists; otherwise the
		// flag alone waits for OpenWith.
		if(full)
			SetFullScreen(true);
	}
	else
		fullScreen = full;
}

String WindowStyleText(dword style, dword exStyle)
{
	static const struct {
		const char *name;
		dword       mask;
	} styles[] = {
		{"WS_POPUP", 0x80000000}, {"WS_CHILD", 0x40000000}, {"WS_MINIMIZE", 0x20000000},
		{"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000}, {"WS_CLIPSIBLINGS", 0x04000000},
		{"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000}, {"WS_CAPTION", 0x00C00000},
		{"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000}, {"WS_VSCROLL", 0x00200000},
		{"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000}, {"WS_THICKFRAME", 0x00040000},
		{"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000}, {"WS_MINIMIZEBOX", 0x00020000},
		{"WS_MAXIMIZEBOX", 0x00010000},
	}, exStyles[] = {
		{"WS_EX_DLGMODALFRAME", 0x1}, {"WS_EX_NOPARENTNOTIFY", 0x4}, {"WS_EX_TOPMOST", 0x8},
		{"WS_EX_ACCEPTFILES", 0x10}, {"WS_EX_TRANSPARENT", 0x20}, {"WS_EX_MDICHILD", 0x40},
		{"WS_EX_TOOLWINDOW", 0x80}, {"WS_EX_WINDOWEDGE", 0x100}, {"WS_EX_CLIENTEDGE", 0x200},
		{"WS_EX_CONTEXTHELP", 0x400}, {"WS_EX_RIGHT", 0x1000}, {"WS_EX_RTLREADING", 0x2000},
		{"WS_EX_LEFTSCROLLBAR", 0x4000}, {"WS_EX_CONTROLPARENT", 0x10000}, {"WS_EX_STATICEDGE", 0x20000},
		{"WS_EX_APPWINDOW", 0x40000},
	};
	String text;
	// A name is added when any bit of its mask is set, and some names share a bit: 0x00020000
	// gives both WS_GROUP and WS_MINIMIZEBOX.
	for(const auto& s : styles)
		if(style & s.mask)
			text += text.IsEmpty() ? String(s.name) : String("|") + s.name;
	text += " ";
	// The space has already made text non-empty, so a flag tells where the first extended name
	// goes: WS_VISIBLE with WS_EX_TOPMOST gives "WS_VISIBLE WS_EX_TOPMOST".
	bool first = true;
	for(const auto& s : exStyles)
		if(exStyle & s.mask) {
			text += first ? String(s.name) : String("|") + s.name;
			first = false;
		}
	return text;
}

} // namespace Qel
