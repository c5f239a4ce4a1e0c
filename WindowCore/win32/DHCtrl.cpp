// The native child window host.
#include "../CtrlInternal.h"

namespace Qel {

DHCtrl::DHCtrl()
{
	SetBackPaint(3);
	SetOwnChildWindow(true);
}

DHCtrl::~DHCtrl()
{
	DestroyNativeChild();
	SetBackPaint(3);
	RemoveMessageHook(this);
}

void DHCtrl::NativeCreated(HWND window)
{
	hwnd = window;
	AddMessageHook(this);
}

void DHCtrl::NativeDestroyed()
{
	hwnd = nullptr;
	RemoveMessageHook(this);
}

LRESULT DHCtrl::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
	GuiLock __;
	if(message == WM_ERASEBKGND)
		return 1;
	return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool DHCtrl::PreFilterMessage(MSG *)
{
	return false;
}

void DHCtrl::StateChanged(int reason)
{
	if(reason == CLOSE) {
		DestroyNativeChild();
		return;
	}
	if(reason == OPEN) {
		rememberedRect = Rect(INT_MIN, INT_MIN, INT_MIN, INT_MIN);
		rememberedShown = INT_MIN;
		CreateNativeChild();
	}
	SyncNativeChild();
}

void DHCtrl::CreateNativeChild()
{
	GuiLock __;
	DestroyNativeChild();
	HWND parent = TopCtrl()->GetNativeWindow();
	if(parent)
		CreateWindowExA(0, "QEL-CLASS-A", "", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, 20, 20, parent, NULL,
		                GetWindowInstance(), this); // the class procedure binds it to this host
}

void DHCtrl::DestroyNativeChild()
{
	GuiLock __;
	if(hwnd) {
		HWND w = hwnd;
		hwnd = nullptr;
		DestroyWindow(w);
		RemoveMessageHook(this);
	}
}

void DHCtrl::SyncNativeChild()
{
	GuiLock __;
	HWND parent = TopCtrl()->GetNativeWindow();
	if(!parent)
		return;
	POINT origin = {0, 0};
	ClientToScreen(parent, &origin);
	Rect v = ScreenViewRect();
	Rect r(v.left - origin.x, v.top - origin.y, v.right - origin.x, v.bottom - origin.y);
	bool shown = IsShownDeep();
	bool was = rememberedShown == INT_MIN || rememberedShown;
	if(r == rememberedRect && shown == was)
		return;
	SetWindowPos(hwnd, NULL, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE | SWP_NOZORDER);
	ShowWindow(hwnd, shown ? SW_SHOW : SW_HIDE);
	Invalidate();
	rememberedRect = r;
	rememberedShown = shown;
}

void UpdateNativeChildren(Ctrl *ctrl)
{
	for(Ctrl *c = ctrl->FirstChild(); c; c = c->NextSibling()) {
		if(DHCtrl *host = dynamic_cast<DHCtrl *>(c))
			if(host->GetHWND())
				UpdateWindow(host->GetHWND());
		UpdateNativeChildren(c);
		if(c->GetParent() != ctrl)
			break; // the walk lost its place
	}
}

} // namespace Qel
