// Stand-in of the Win32 window procedures and of TopWindow's Win32 half: painting through the
// ctrl tree, mouse and key messages into the dispatch, focus changes, moves and sizes, and a
// plain overlapped window for every TopWindow.
#include "../CtrlInternal.h"

#include <windowsx.h>

namespace Qel {

static dword ModifierFlags()
{
	dword f = 0;
	if(GetKeyState(VK_CONTROL) & 0x8000)
		f |= K_CTRL;
	if(GetKeyState(VK_SHIFT) & 0x8000)
		f |= K_SHIFT;
	if(GetKeyState(VK_MENU) & 0x8000)
		f |= K_ALT;
	return f;
}

static int MouseCode(UINT message)
{
	switch(message) {
	case WM_MOUSEMOVE:     return MOUSE_MOVE;
	case WM_LBUTTONDOWN:   return LEFT_DOWN;
	case WM_LBUTTONUP:     return LEFT_UP;
	case WM_LBUTTONDBLCLK: return LEFT_DOUBLE;
	case WM_RBUTTONDOWN:   return RIGHT_DOWN;
	case WM_RBUTTONUP:     return RIGHT_UP;
	case WM_RBUTTONDBLCLK: return RIGHT_DOUBLE;
	case WM_MBUTTONDOWN:   return MIDDLE_DOWN;
	case WM_MBUTTONUP:     return MIDDLE_UP;
	case WM_MBUTTONDBLCLK: return MIDDLE_DOUBLE;
	}
	return 0;
}

LRESULT Ctrl::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
	HWND hwnd = GetNativeWindow();
	PteHandle<Ctrl> self(this);
	switch(message) {
	case WM_PAINT: {
		PAINTSTRUCT ps;
		HDC dc = BeginPaint(hwnd, &ps);
		SetFullRefreshPending(false);
		ReplayScrolls();
		SystemDraw w(dc);
		PaintUpdateArea(w, Rect(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom));
		w.Detach();
		EndPaint(hwnd, &ps);
		return 0;
	}
	case WM_ERASEBKGND:
		return 1;
	case WM_MOUSEMOVE:
	case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
	case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
	case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: {
		if(IsMouseIgnored()) {
			EndIgnoredMouse();
			return 0;
		}
		SyncActiveTopCtrl(this);
		int code = MouseCode(message);
		DispatchWindowMouse(this, code, Point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), 0);
		if(code != MOUSE_MOVE && self)
			InputProcessed();
		return 0;
	}
	case WM_MOUSEWHEEL: {
		POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
		ScreenToClient(hwnd, &p);
		DispatchWindowMouse(this, MOUSE_WHEEL, Point(p.x, p.y), GET_WHEEL_DELTA_WPARAM(wParam));
		if(self)
			InputProcessed();
		return 0;
	}
	case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_KEYUP: case WM_SYSKEYUP: {
		bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
		if(!up)
			SetSkipNextKeyUp(false);
		dword key = wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_SPACE ? dword(wParam)
		          : K_VIRTUAL | dword(wParam & 0xFFFF);
		if(wParam != VK_SHIFT && wParam != VK_CONTROL && wParam != VK_MENU)
			key |= ModifierFlags();
		if(message == WM_KEYDOWN && key == K_SPACE)
			break; // the character message carries it
		DispatchKey(key | (up ? dword(K_KEYUP) : 0), LOWORD(lParam));
		if(self)
			InputProcessed();
		return 0;
	}
	case WM_CHAR: {
		SetSkipNextKeyUp(false);
		bool plainSpace = wParam == ' ' && !ModifierFlags();
		if((wParam >= 33 && wParam != 127) || plainSpace) {
			DispatchKey((dword)wParam, LOWORD(lParam));
			if(self)
				InputProcessed();
		}
		return 0;
	}
	case WM_ACTIVATE:
		SetSkipNextKeyUp(true);
		break;
	case WM_SETFOCUS: {
		Ctrl *f = GetFocusCtrl();
		if(GetFocusWindowCtrl() == this && (!f || f->TopCtrl() == this))
			return 0;
		if(IsEnabled())
			ActivateTopCtrl(this);
		return 0;
	}
	case WM_KILLFOCUS:
		if(!CtrlFromHwnd((HWND)wParam))
			DeactivateTopCtrl(this);
		return 0;
	case WM_MOVE:
	case WM_SIZE:
		if(IsWindowOpenFlag() && !IsIconic(hwnd))
			PlaceRectRaw(ClientScreenRect(hwnd));
		return 0;
	case WM_SETCURSOR:
		if(LOWORD(lParam) == HTCLIENT) {
			RefreshCursor();
			return TRUE;
		}
		break;
	case WM_DESTROY:
		NativeDestroyMessage();
		break;
	}
	return IsWindowUnicode(hwnd) ? DefWindowProcW(hwnd, message, wParam, lParam)
	                             : DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT TopWindow::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
	if(message == WM_CLOSE) {
		if(IsEnabled()) {
			IgnoreMouseIfPressed();
			Function<void()> f = WhenClose();
			f();
		}
		return 0;
	}
	return Ctrl::HandleWindowMessage(message, wParam, lParam);
}

void TopWindow::ApplyStyle()
{
	if(HWND w = GetNativeWindow())
		SetWindowTextW(w, (LPCWSTR)~GetTitle());
}

void TopWindow::ApplyTitle() { ApplyStyle(); }
void TopWindow::ReleaseIcons() {}

void TopWindow::OpenWith(HWND owner)
{
	GuiLock __;
	if(IsWindowOpen())
		return;
	InitialPlacement(CtrlFromHwnd(owner));
	CreateNativeWindow(owner, WS_OVERLAPPEDWINDOW, 0, false, SW_SHOW, false);
	ApplyStyle();
	FocusOnOpen();
}

void TopWindow::OpenOver(Ctrl& ctrl)
{
	Ctrl *t = ctrl.TopCtrl();
	OpenWith(t->GetNativeWindow());
}

void TopWindow::OpenOverActive() { OpenWith(GetActiveWindow()); }
void TopWindow::OpenUnowned()    { OpenWith(nullptr); }
void TopWindow::MinimizeWindow(bool) { SetWindowState(0); }
void TopWindow::MaximizeWindow()     { SetWindowState(1); }
void TopWindow::RestoreWindow(bool)  { SetWindowState(2); }
void TopWindow::SetFullScreen(bool)  {}
void TopWindow::SetStyle(dword style)     { SetNativeStyleWords(style, GetNativeExStyle()); }
void TopWindow::SetExStyle(dword exStyle) { SetNativeStyleWords(GetNativeStyle(), exStyle); }
void TopWindow::ApplyTopMost(bool, bool)  {}
bool TopWindow::WantsTopMost() const      { return false; }
void TopWindow::StreamPlacement(Stream&, bool) {}

} // namespace Qel
