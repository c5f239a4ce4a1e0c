// The native window of a top-level ctrl: its creation with the right class, its destruction
// handing the focus back to the owner, pop-ups, and the thin operations on the window.
#include "../CtrlInternal.h"

namespace Qel {

// Creates, places, paints and destroys the system window behind a top-level ctrl. The record in
// top holds the handle and the drop target, and it can exist without a window, so the operations
// test HasNativeWindow first. Operations that must run on the GUI thread pass themselves to
// HandedToGuiThread: elsewhere it runs the same method over there and answers true, so the caller
// just returns, while on the GUI thread it answers false and the body runs. Closing takes down the
// record first and the window after it.
HWND Ctrl::GetNativeWindow() const
{
	return top ? top->window : nullptr;
}

// A native window belongs to the thread that creates it and gets its messages only there: every
// window is made and destroyed on the GUI thread, which pumps them.
void Ctrl::CreateNativeWindow(HWND owner, dword style, dword exStyle, bool saveBits, int showCommand, bool dropShadow)
{
	GuiLock __;
	if(HandedToGuiThread([=, this] { CreateNativeWindow(owner, style, exStyle, saveBits, showCommand, dropShadow); }))
		return;
	ASSERT(!parent);
	Rect r = PlacedRect();
	RECT wr = {r.left, r.top, r.right, r.bottom};
	// The placed rectangle is the client area; the system window is larger by its frame. With a
	// frame of 4 pixels on each side, a client from 100 to 300 gives a window from 96 to 304.
	AdjustWindowRectEx(&wr, style, FALSE, exStyle);
	windowOpen = true;
	delete top;
	top = new NativeWindowRecord;
	bool shadow = dropShadow && IsWindowsXPOrLater();
	// The Unicode class is used on NT systems, where the top bit of GetVersion is clear, unless
	// the owner is an ANSI window.
	bool wide = (GetVersion() & 0x80000000) == 0 && !(owner && !IsWindowUnicode(owner));
	const char *name = shadow ? (saveBits ? "QEL-CLASS-SB-DS-" : "QEL-CLASS-DS-")
	                          : (saveBits ? "QEL-CLASS-SB-" : "QEL-CLASS-");
	HWND w;
	if(wide) {
		WString cls = WString(String(name) + "W");
		// Created hidden and without size; it is moved and shown only once its handle is in the
		// record. The ctrl itself travels along as the creation parameter.
		w = CreateWindowExW(exStyle, (LPCWSTR)~cls, L"", style & ~WS_VISIBLE, 0, 0, 0, 0, owner, nullptr,
		                    GetWindowInstance(), this);
	}
	else
		w = CreateWindowExA(exStyle, String(name) + "A", "", style & ~WS_VISIBLE, 0, 0, 0, 0, owner, nullptr,
		                    GetWindowInstance(), this);
	if(!top) // destroyed while it was created
		return;
	top->window = w;
	inLoop = false;
	if(!w)
		return;
	MoveWindow(w, wr.left, wr.top, wr.right - wr.left, wr.bottom - wr.top, FALSE);
	ShowWindow(w, visible ? showCommand : SW_HIDE);
	NotifyState(OPEN);
	// The handler of OPEN may have closed the window, which deletes the record.
	if(top) {
		top->dropTarget = CreateDropTarget(this);
		if(top->dropTarget)
			RegisterDragDrop(w, top->dropTarget);
	}
	CancelTracking();
	SyncLayout(2);
}

void Ctrl::DestroyNativeWindow()
{
	GuiLock __;
	if(!top)
		return;
	// For a ctrl that has a parent by now, no window is looked at and the focus stays where it is.
	HWND w = parent ? nullptr : top->window;
	if(top->dropTarget) {
		RevokeDragDrop(w);
		top->dropTarget->Release();
		top->dropTarget = nullptr;
	}
	windowOpen = false;
	HWND owner = w ? GetWindow(w, GW_OWNER) : nullptr;
	// Only a window that has the focus hands it back. The owner is enabled first, since a disabled
	// window cannot take the focus.
	if(owner && GetFocus() == w) {
		Ctrl *o = OwnerCtrl();
		if(o && !o->IsEnabled())
			o->SetEnabled(true);
		SetFocus(owner);
	}
	delete top;
	top = nullptr;
}

void Ctrl::CloseNativeWindow()
{
	GuiLock __;
	if(top && HandedToGuiThread([this] { CloseNativeWindow(); }))
		return;
	if(top && top->window) {
		// The handle is saved because DestroyNativeWindow deletes the record. That call comes
		// first so that the owner has the focus before the window goes, and messages sent by
		// DestroyWindow find the ctrl without a window.
		HWND w = top->window;
		DestroyNativeWindow();
		DestroyWindow(w);
	}
	else if(top) {
		// A record whose window could not be created is simply dropped.
		delete top;
		top = nullptr;
		windowOpen = false;
	}
}

void Ctrl::OpenPopupOverWindow(HWND owner, bool saveBits, bool activate, bool dropShadow, bool topMost)
{
	GuiLock __;
	if(HandedToGuiThread([=, this] { OpenPopupOverWindow(owner, saveBits, activate, dropShadow, topMost); }))
		return;
	// The flag stays off during creation and is set only if a window came of it.
	popup = false;
	// A pop-up with an owner is shown without activation even if activate is set; ForceFocus below
	// then gives it the focus.
	int show = !owner && activate ? SW_SHOW : SW_SHOWNOACTIVATE;
	CreateNativeWindow(owner, WS_POPUP, topMost ? WS_EX_TOPMOST : 0, saveBits, show, dropShadow);
	if(HasNativeWindow())
		popup = true;
	if(activate)
		ForceFocus();
}

void Ctrl::OpenPopup(Ctrl *owner, bool saveBits, bool activate, bool dropShadow, bool topMost)
{
	GuiLock __;
	// Without an owner the active top ctrl lends its window, but popupOwner stays null.
	Ctrl *ownerTop = owner ? owner->TopCtrl() : GetActiveTopCtrl();
	OpenPopupOverWindow(ownerTop ? ownerTop->GetNativeWindow() : nullptr, saveBits, activate, dropShadow, topMost);
	if(top)
		top->popupOwner = owner;
}

// Thin operations; each does nothing for a ctrl with a parent or without window.

bool Ctrl::HasNativeWindow() const
{
	GuiLock __;
	return !parent && top && top->window;
}

HWND Ctrl::NativeOwnerWindow() const
{
	GuiLock __;
	return HasNativeWindow() ? GetWindow(top->window, GW_OWNER) : nullptr;
}

Ctrl *Ctrl::OwnerCtrl() const
{
	GuiLock __;
	return CtrlFromHwnd(NativeOwnerWindow());
}

Rect Ctrl::GetNativeWindowRect() const
{
	GuiLock __;
	RECT r;
	if(HasNativeWindow() && GetWindowRect(top->window, &r))
		return Rect(r.left, r.top, r.right, r.bottom);
	// INT_MIN on all sides stands for no window, which no real position would give.
	return Rect(INT_MIN, INT_MIN, INT_MIN, INT_MIN);
}

void Ctrl::ShowNativeWindow(bool show)
{
	GuiLock __;
	if(HasNativeWindow() && !HandedToGuiThread([=, this] { ShowNativeWindow(show); }))
		ShowWindow(top->window, show ? SW_SHOW : SW_HIDE);
}

void Ctrl::UpdateNativeWindow()
{
	GuiLock __;
	if(HasNativeWindow())
		UpdateWindow(top->window);
}

void Ctrl::InvalidateWindowRect(const Rect& r)
{
	GuiLock __;
	if(HasNativeWindow()) {
		RECT w = {r.left, r.top, r.right, r.bottom};
		InvalidateRect(top->window, &w, FALSE);
	}
}

void Ctrl::ScrollWindowRect(const Rect& r, int dx, int dy)
{
	GuiLock __;
	if(!HasNativeWindow())
		return;
	Ctrl *caret = GetCaretCtrl();
	if(caret && caret->TopCtrl() == this) {
		RefreshCaret();
		// The remembered caret rectangle describes the place before the scroll, so it is cleared
		// before the pixels move.
		caret->caretX = caret->caretY = caret->caretCx = caret->caretCy = 0;
	}
	RECT w = {r.left, r.top, r.right, r.bottom};
	ScrollWindow(top->window, dx, dy, &w, &w);
	SyncFocus();
}

void Ctrl::PaintWindowRectNow(const Rect& r)
{
	GuiLock __;
	if(!HasNativeWindow())
		return;
	HWND w = top->window;
	HDC dc = GetDC(w);
	HRGN rgn = CreateRectRgn(0, 0, 0, 0);
	// Paints only what the system still counts as invalid; with nothing pending, nothing is drawn.
	if(GetUpdateRgn(w, rgn, FALSE) != NULLREGION) {
		SelectClipRgn(dc, rgn);
		SystemDraw draw(dc);
		Ctrl *caret = GetCaretCtrl();
		bool hide = false;
		if(caret && caret->TopCtrl() == this) {
			Rect c = caret->CaretRect();
			caret->ToTopRect(c, false);
			// A caret is hidden only if it meets the painted area. HideCaret calls add up, so the
			// same flag decides on the matching ShowCaret.
			hide = Meets(c, r);
		}
		if(hide)
			HideCaret(w);
		draw.PushClip(r.left, r.top, r.right - r.left, r.bottom - r.top);
		PaintUpdateArea(draw, r);
		draw.PopState();
		RECT vr = {r.left, r.top, r.right, r.bottom};
		// Marks the area as painted, so that no later paint message repeats it.
		ValidateRect(w, &vr);
		SelectClipRgn(dc, nullptr);
		if(hide)
			ShowCaret(w);
		// The DC came from GetDC and is released below, so the draw target lets go of it first.
		draw.Detach();
	}
	ReleaseDC(w, dc);
	DeleteObject(rgn);
}

void Ctrl::SetNativeForeground()
{
	GuiLock __;
	if(HasNativeWindow())
		SetForegroundWindow(top->window);
}

bool Ctrl::IsNativeForeground() const
{
	GuiLock __;
	if(!HasNativeWindow())
		return false;
	HWND fg = GetForegroundWindow();
	if(!embeddedNative)
		return top->window == fg;
	// An embedded window is in the foreground when it or one of its ancestors is.
	for(HWND w = top->window; w; w = ::GetParent(w))
		if(w == fg)
			return true;
	return false;
}

bool Ctrl::SetNativeFocus()
{
	GuiLock __;
	if(!HasNativeWindow())
		return false;
	SetFocus(top->window);
	return true;
}

bool Ctrl::HasNativeFocus() const
{
	GuiLock __;
	return HasNativeWindow() && GetFocus() == top->window;
}

bool Ctrl::SetNativeCapture()
{
	GuiLock __;
	if(!HasNativeWindow())
		return false;
	SetCapture(top->window);
	return true;
}

bool Ctrl::ReleaseNativeCapture()
{
	GuiLock __;
	if(HasNativeWindow() && GetCapture() == top->window) {
		ReleaseCapture();
		return true;
	}
	return false;
}

bool Ctrl::HasNativeCapture() const
{
	GuiLock __;
	return HasNativeWindow() && GetCapture() == top->window;
}

void Ctrl::ReleasePointerIf(bool release)
{
	GuiLock __;
	if(release)
		ReleasePointer();
}

void Ctrl::SetNativeRect(const Rect& r)
{
	GuiLock __;
	if(HasNativeWindow() && HandedToGuiThread([=, this] { SetNativeRect(r); }))
		return;
	if(HasNativeWindow()) {
		HWND w = top->window;
		RECT wr = {r.left, r.top, r.right, r.bottom};
		AdjustWindowRectEx(&wr, GetWindowLongA(w, GWL_STYLE), FALSE, GetWindowLongA(w, GWL_EXSTYLE));
		// Moves and resizes without activating the window or changing its place in the stacking
		// order.
		SetWindowPos(w, nullptr, wr.left, wr.top, wr.right - wr.left, wr.bottom - wr.top,
		             SWP_NOACTIVATE | SWP_NOZORDER);
		if(HasFocusWithin()) {
			ForgetCaretCtrl();
			SyncFocus();
		}
	}
	fullRefresh = false;
}

typedef BOOL (WINAPI *SetLayeredWindowAttributesFn)(HWND, COLORREF, BYTE, DWORD);

static SetLayeredWindowAttributesFn LayeredAttributes()
{
	// Looked up once at run time; null where user32 lacks the function, and window alpha is then
	// reported as unavailable.
	static SetLayeredWindowAttributesFn fn =
		(SetLayeredWindowAttributesFn)LoadDllFunction("user32", "SetLayeredWindowAttributes");
	return fn;
}

bool IsWindowAlphaAvailable() { return LayeredAttributes(); }

// The system's sizing loop takes the release that ends it: the button-up sent after the loop
// ends the press for the ctrls too.
void Ctrl::StartCornerResize()
{
	GuiLock __;
	if(!HasNativeWindow())
		return;
	HWND w = top->window;
	Point p = GetPointerPos() - TopLeft(PlacedRect());
	LPARAM at = MAKELPARAM(p.x, p.y);
	SendMessageA(w, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, at);
	// The window may have been destroyed during the sizing loop.
	if(IsWindow(w))
		SendMessageA(w, WM_LBUTTONUP, 0, at);
}

void Ctrl::SetWindowAlpha(byte alpha)
{
	GuiLock __;
	if(!IsWindowAlphaAvailable() || !HasNativeWindow() || HandedToGuiThread([=, this] { SetWindowAlpha(alpha); }))
		return;
	HWND w = top->window;
	LONG ex = GetWindowLongA(w, GWL_EXSTYLE);
	// Full opacity removes the layered style altogether instead of setting an alpha of 255.
	if(alpha == 255)
		SetWindowLongA(w, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
	else {
		// The style has to be set first, as the attribute call works only on a layered window.
		SetWindowLongA(w, GWL_EXSTYLE, ex | WS_EX_LAYERED);
		LayeredAttributes()(w, 0, alpha, LWA_ALPHA);
	}
}

void Ctrl::FitIntoWorkArea()
{
	GuiLock __;
	Rect wa = GetCtrlWorkArea(*this);
	Rect r = PlacedRect();
	// Cuts the ctrl down to the work area rather than moving it: 900 to 1300 in an area ending at
	// 1280 becomes 900 to 1280.
	Rect f(max(r.left, wa.left), max(r.top, wa.top), min(r.right, wa.right), min(r.bottom, wa.bottom));
	if(f != r)
		PlaceRect(f);
}

} // namespace Qel
