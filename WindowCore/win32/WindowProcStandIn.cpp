// Stand-in of TopWindow's Win32 half: closing through its action, and a plain overlapped
// window for every TopWindow.
#include "../CtrlInternal.h"

namespace Qel {

// Gives TopWindow a small native half: WM_CLOSE runs the close action, and other messages go on to
// Ctrl's handler. The opening methods differ only in the owner they pass to OpenWith, which
// creates the window and then sets its title and focus.
LRESULT TopWindow::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
	if(message == WM_CLOSE) {
		if(IsEnabled()) {
			IgnoreMouseIfPressed();
			Function<void()> f = WhenClose();
			f();
		}
		// WM_CLOSE never reaches the default procedure, which would destroy the window; while
		// disabled, the window ignores it.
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
	// The owner's ctrl is null when there is no owner or its handle is not in the window map.
	InitialPlacement(CtrlFromHwnd(owner));
	CreateNativeWindow(owner, WS_OVERLAPPEDWINDOW, 0, false, SW_SHOW, false);
	// The title can only be set now, since ApplyStyle does nothing without a native window.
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
// Each setter passes the other style word back as it stands.
void TopWindow::SetStyle(dword style)     { SetNativeStyleWords(style, GetNativeExStyle()); }
void TopWindow::SetExStyle(dword exStyle) { SetNativeStyleWords(GetNativeStyle(), exStyle); }
void TopWindow::ApplyTopMost(bool, bool)  {}
bool TopWindow::WantsTopMost() const      { return false; }
void TopWindow::StreamPlacement(Stream&, bool) {}

} // namespace Qel
