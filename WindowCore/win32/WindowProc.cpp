// The base window procedure of every framework window: paint, mouse, keys, focus and
// activation, sizes and the palette, the rest through the system's default procedure.
#include "../CtrlInternal.h"

namespace Qel {

namespace {

// Answers a window's messages by passing them to the ctrl's painting, input, focus and placement
// code. In HandleWindowMessage a case that returns gives the final answer, while one that breaks
// ends in DefaultAnswer, which picks the wide or ANSI default procedure to match the window. The
// GUI lock is held throughout each message. Mouse move, leave and destroy share sLeaveTracked, the
// window for which a leave message is currently requested.
LRESULT DefaultAnswer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
	if(!hwnd)
		return 0;
	return IsWindowUnicode(hwnd) ? DefWindowProcW(hwnd, message, wParam, lParam)
	                             : DefWindowProcA(hwnd, message, wParam, lParam);
}

// A ctrl with a parent gives null even if it lies in an open window, so callers must be ready for
// a null handle.
HWND WindowOf(Ctrl *ctrl)
{
	return ctrl && !ctrl->GetParent() ? ctrl->GetNativeWindow() : nullptr;
}

// A window rectangle around a client size, with the window's own styles and no menu.
Size WindowSizeOf(HWND hwnd, Size client)
{
	// The rectangle grows outwards from the client area, so left and top turn negative: 200 x 100
	// with borders of 8 and a caption of 23 becomes (-8, -31, 208, 108), a size of 216 x 139.
	RECT r = {0, 0, client.cx, client.cy};
	AdjustWindowRectEx(&r, GetWindowLongA(hwnd, GWL_STYLE), FALSE, GetWindowLongA(hwnd, GWL_EXSTYLE));
	return Size(r.right - r.left, r.bottom - r.top);
}

// Realizes the colour palette in the window; the number of entries that changed.
int RealizeWindowPalette(HWND hwnd)
{
	HDC dc = GetDC(hwnd);
	// FALSE lets the palette be realized as a foreground one; the old palette then goes back as a
	// background one before the DC is released.
	HPALETTE old = SelectPalette(dc, GetColorPalette(), FALSE);
	int n = RealizePalette(dc);
	SelectPalette(dc, old, TRUE);
	RealizePalette(dc);
	ReleaseDC(hwnd, dc);
	if(n)
		InvalidateRect(hwnd, NULL, TRUE);
	return n;
}

// The system tells when the pointer leaves the window that last had it (WM_MOUSELEAVE): no
// timer has to watch it.
HWND sLeaveTracked;

void TrackPointerLeave(HWND hwnd)
{
	// A request lasts until the leave message arrives, so repeating it on every move is needless.
	// It is remembered only if the system accepted it; otherwise the next move tries again.
	if(!hwnd || hwnd == sLeaveTracked)
		return;
	TRACKMOUSEEVENT t = {sizeof(t), TME_LEAVE, hwnd, 0};
	if(TrackMouseEvent(&t))
		sLeaveTracked = hwnd;
}

} // namespace

LRESULT Ctrl::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
	GuiLock __;
	PteHandle<Ctrl> self(this);
	HWND hwnd = WindowOf(this);
	auto processed = [&] {
		// A handler may have destroyed this ctrl, so the handle is tested before a member is
		// called.
		if(self)
			InputProcessed();
	};
	switch(message) {
	case WM_PAINT: {
		if(!hwnd)
			return 0;
		// Recorded scrolls run before BeginPaint takes the update region, so that areas they
		// invalidate can still join this paint.
		if(IsShownDeep())
			ReplayScrolls();
		PAINTSTRUCT ps;
		// BeginPaint runs even for an invisible ctrl: it validates the update region, without
		// which the system would keep sending WM_PAINT.
		HDC dc = BeginPaint(hwnd, &ps);
		SetFullRefreshPending(false);
		if(IsVisible()) {
			SystemDraw w(dc);
			HPALETTE old = nullptr;
			if(w.IsPaletteDevice() && IsPaletteMode()) {
				old = SelectPalette(dc, GetColorPalette(), TRUE);
				RealizePalette(dc);
			}
			SetPaintingFlag(true);
			PaintUpdateArea(w, Rect(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom));
			SetPaintingFlag(false);
			if(old)
				SelectPalette(dc, old, TRUE);
			w.Detach();
		}
		EndPaint(hwnd, &ps);
		UpdateNativeChildren(this);
		return 0;
	}
	// For WM_ERASEBKGND, 1 says that the background is done, so the class brush is not painted
	// first.
	case WM_ERASEBKGND:
	case WM_HELP:
		return 1;
	case WM_MOUSEMOVE:
		TrackPointerLeave(hwnd);
		if(IsMouseIgnored())
			EndIgnoredMouse();
		else
			DispatchWindowMouse(this, 0x20, MouseMessagePoint(lParam), 0);
		return 0;
	case WM_MOUSELEAVE:
		if(sLeaveTracked == hwnd)
			sLeaveTracked = nullptr;
		SyncPointer();
		return 0;
	case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
	case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
		SyncActiveTopCtrl(this);
		if(!IsMouseIgnored()) {
			DispatchWindowMouse(this, MouseMessageCode(message), MouseMessagePoint(lParam), 0);
			processed();
		}
		return 0;
	case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
		if(IsMouseIgnored())
			EndIgnoredMouse();
		else
			DispatchWindowMouse(this, MouseMessageCode(message), MouseMessagePoint(lParam), 0);
		processed();
		return 0;
	case WM_MOUSEWHEEL:
		if(IsMouseIgnored())
			EndIgnoredMouse();
		else {
			DispatchWindowMouse(this, 0x50, WheelMessagePoint(hwnd, lParam), GET_WHEEL_DELTA_WPARAM(wParam));
			processed();
		}
		return 0;
	case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_KEYUP: case WM_SYSKEYUP: case WM_CHAR: {
		if(message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR)
			SetSkipNextKeyUp(false);
		dword code = message == WM_CHAR ? CharMessageCode(hwnd, wParam) : KeyMessageCode(message, wParam);
		if(code) {
			// The low word of lParam is the repeat count. An unhandled key goes on below to the
			// default procedure, whereas a character with code 0 stops here.
			bool handled = DispatchKey(code, LOWORD(lParam));
			SyncFocus();
			processed();
			if(handled)
				return 0;
		}
		else if(message == WM_CHAR)
			return 0;
		if(message == WM_SYSKEYDOWN || message == WM_SYSKEYUP)
			return IsSystemAltKey((int)wParam, hwnd) ? DefaultAnswer(hwnd, message, wParam, lParam) : 0;
		return DefaultAnswer(hwnd, message, wParam, lParam);
	}
	case WM_ACTIVATE:
		SetSkipNextKeyUp(true);
		break;
	case WM_SETFOCUS: {
		Ctrl *focus = GetFocusCtrl();
		// The focus is already recorded inside this window, so activating it again is skipped.
		if(GetFocusWindowCtrl() == this && (!focus || focus->TopCtrl() == this))
			return 0;
		if(IsEnabled()) {
			ActivateTopCtrl(this);
			return 0;
		}
		// A window behind a modal dialog: the focus goes back where it belongs.
		Ctrl *window = GetFocusWindowCtrl();
		TopWindow *last = GetActiveTopWindow();
		if(window && window->IsEnabled()) {
			MessageBeep(0);
			::SetFocus(WindowOf(window));
		}
		else if(last && last->IsEnabled())
			::SetFocus(WindowOf(last));
		else
			::SetFocus(NULL);
		return 0;
	}
	case WM_KILLFOCUS:
		// wParam is the window gaining the focus. If it maps to a ctrl, nothing is deactivated
		// here, as that window gets its own WM_SETFOCUS.
		if(!CtrlFromHwnd((HWND)wParam))
			DeactivateTopCtrl(this);
		return 0;
	case WM_MOUSEACTIVATE: {
		// A popup receives the click without being activated; a disabled window further down has
		// the click discarded as well.
		if(IsEnabled())
			return IsPopup() ? MA_NOACTIVATE : DefaultAnswer(hwnd, message, wParam, lParam);
		TopWindow *last = GetActiveTopWindow();
		if(last && last->IsEnabled()) {
			if(GetFocusCtrl())
				SyncActiveTopCtrl(last);
			else
				::SetFocus(WindowOf(last));
		}
		else
			MessageBeep(0);
		return MA_NOACTIVATEANDEAT;
	}
	case WM_GETMINMAXINFO: {
		if(!hwnd)
			return 0;
		MINMAXINFO *info = (MINMAXINFO *)lParam;
		// Ctrl limits are client sizes, but the system expects whole window sizes here.
		Size min = WindowSizeOf(hwnd, MinimumSize()), max = WindowSizeOf(hwnd, MaximumSize());
		info->ptMinTrackSize = POINT{min.cx, min.cy};
		info->ptMaxTrackSize = POINT{max.cx, max.cy};
		return 0;
	}
	case WM_NCHITTEST:
		if(IgnoresMouse())
			return HTTRANSPARENT;
		break;
	case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
		SyncActiveTopCtrl(this);
		IgnoreMouseIfPressed();
		break;
	case WM_CANCELMODE: {
		Ctrl *capture = GetCaptureCtrl();
		// A capture held in another window is left alone.
		if(capture && (capture == this || IsAncestorOf(capture)))
			ReleaseCaptureCtrl();
		break;
	}
	case WM_MOVE:
	case WM_SIZE:
		// A minimized window's rectangle is not its real placement, so the stored one is kept.
		if(hwnd && IsWindowOpenFlag() && !IsIconic(hwnd))
			PlaceRectRaw(ClientScreenRect(hwnd));
		return 0;
	case WM_SETCURSOR:
		// Over borders and caption the default procedure sets the cursor, such as the sizing
		// arrows.
		if(LOWORD(lParam) == HTCLIENT && (HWND)wParam == hwnd) {
			RefreshCursor();
			return TRUE;
		}
		break;
	case WM_QUERYNEWPALETTE:
		if(!IsPaletteMode() || !hwnd)
			break;
		return RealizeWindowPalette(hwnd);
	case WM_PALETTECHANGED:
		// wParam is the window that caused the change; answering its own message could make it
		// realize palettes endlessly.
		if(!IsPaletteMode() || !hwnd || (HWND)wParam == hwnd)
			break;
		return RealizeWindowPalette(hwnd);
	case WM_DESTROY:
		// Handles can be reused, and a stale one here would stop a new window from requesting its
		// leave message.
		if(sLeaveTracked == hwnd)
			sLeaveTracked = nullptr;
		NativeDestroyMessage();
		break;
	case WM_ENABLE:
		// Repaint and notification happen only if the state differs from the flag, so a change
		// already recorded there is not announced twice.
		if(enabled != (wParam != 0)) {
			enabled = wParam != 0;
			InvalidateFrame();
			NotifyState(ENABLE);
		}
		return 0;
	case WM_SHOWWINDOW:
		// The system shows or hides the window itself: the flag follows without a repaint.
		visible = wParam != 0;
		NotifyState(SHOW);
		break;
	}
	return DefaultAnswer(hwnd, message, wParam, lParam);
}

} // namespace Qel
