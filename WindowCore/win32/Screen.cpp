// Questions about the screen: the pointer, the screen and virtual screen, the work areas of
// the monitors through the functions bound at run time, the default window rectangle, the
// cursor image, drawing straight onto a window, and splitting a command line.
#include "../CtrlInternal.h"

namespace Qel {

Point GetPointerPos()
{
	POINT p;
	if(!GetCursorPos(&p))
		return Point(INT_MIN, INT_MIN);
	return Point(p.x, p.y);
}

Rect ClientScreenRect(HWND window)
{
	RECT r;
	GetClientRect(window, &r);
	POINT a = {r.left, r.top}, b = {r.right, r.bottom};
	ClientToScreen(window, &a);
	ClientToScreen(window, &b);
	return Rect(a.x, a.y, b.x, b.y);
}

Rect DefaultWindowRect()
{
	HWND w = CreateWindowExA(0, "QEL-CLASS-A", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
	                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
	if(!w)
		return Rect(20, 20, 520, 370);
	ShowWindow(w, SW_HIDE);
	Rect r = ClientScreenRect(w);
	DestroyWindow(w);
	return r;
}

Rect GetPrimaryScreenRect()
{
	return Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

Rect GetVirtualScreenRect()
{
	int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
	return Rect(x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

Rect GetPrimaryWorkArea()
{
	RECT r;
	SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
	return Rect(r.left, r.top, r.right, r.bottom);
}

// The multi-monitor functions, bound from User32.dll on first use.
namespace {
struct MultiMonitorFunctions {
	HMONITOR (WINAPI *MonitorFromWindow)(HWND, DWORD);
	HMONITOR (WINAPI *MonitorFromRect)(LPCRECT, DWORD);
	HMONITOR (WINAPI *MonitorFromPoint)(POINT, DWORD);
	BOOL     (WINAPI *GetMonitorInfoA)(HMONITOR, LPMONITORINFO);
	BOOL     (WINAPI *EnumDisplayMonitors)(HDC, LPCRECT, MONITORENUMPROC, LPARAM);
	BOOL     (WINAPI *EnumDisplayDevicesA)(LPCSTR, DWORD, PDISPLAY_DEVICEA, DWORD);
	HINSTANCE module = nullptr;
	bool      bound = false;

	MultiMonitorFunctions() {
		static const char *const names[] = {"MonitorFromWindow", "MonitorFromRect", "MonitorFromPoint",
		                                    "GetMonitorInfoA", "EnumDisplayMonitors", "EnumDisplayDevicesA",
		                                    nullptr};
		void **const slots[] = {(void **)&MonitorFromWindow, (void **)&MonitorFromRect, (void **)&MonitorFromPoint,
		                        (void **)&GetMonitorInfoA, (void **)&EnumDisplayMonitors,
		                        (void **)&EnumDisplayDevicesA};
		String dll = "User32.dll";
		module = BindDllImports(dll, names, slots);
		bound = module;
	}
};
} // namespace

static MultiMonitorFunctions& Monitors()
{
	static MultiMonitorFunctions m;
	return m;
}

static bool MonitorWorkArea(HMONITOR monitor, Rect& r)
{
	MONITORINFO mi;
	mi.cbSize = sizeof(mi);
	if(!monitor || !Monitors().GetMonitorInfoA(monitor, &mi))
		return false;
	r = Rect(mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom);
	return true;
}

Rect WorkAreaOfWindow(HWND window)
{
	Rect r;
	if(window && Monitors().bound && MonitorWorkArea(Monitors().MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), r))
		return r;
	return GetPrimaryWorkArea();
}

Rect GetCtrlWorkArea(const Ctrl& ctrl)
{
	GuiLock __;
	const Ctrl *t = ctrl.TopCtrlConst();
	HWND w = t->GetNativeWindow();
	if(!w && t->GetNativeRecord())
		if(Ctrl *owner = t->GetNativeRecord()->popupOwner)
			w = owner->TopCtrl()->GetNativeWindow();
	if(!w)
		w = GetFocus();
	return WorkAreaOfWindow(w);
}

static BOOL CALLBACK AddMonitorWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
	Rect r;
	if(MonitorWorkArea(monitor, r))
		((Vector<Rect> *)data)->Add(r);
	return TRUE;
}

void EnumWorkAreas(Vector<Rect>& list)
{
	if(Monitors().bound)
		Monitors().EnumDisplayMonitors(nullptr, nullptr, AddMonitorWorkArea, (LPARAM)&list);
}

Rect GetVirtualWorkArea()
{
	Rect r = GetPrimaryWorkArea();
	Vector<Rect> list;
	EnumWorkAreas(list);
	for(const Rect& a : list)
		if(!a.IsNullInstance())
			r = BoundingRect(r, a);
	return r;
}

// The cursor: the last image and the handle made of it.
void SetMouseCursor(const Image& image)
{
	GuiLock __;
	static Image   last;
	static HCURSOR handle = nullptr;
	static bool    set = false;
	if(set && (last.GetSerialId() == image.GetSerialId()))
		return;
	set = true;
	last = image;
	HCURSOR h = ImageToHIcon(image, true);
	SetCursor(h);
	if(handle && handle != h)
		DestroyCursor(handle);
	handle = h;
}

TopFrameDraw::TopFrameDraw(Ctrl *ctrl, const Rect& r)
{
	EnterGuiLock();
	window = ctrl->TopCtrl()->GetNativeWindow();
	Attach(GetDC(window));
	DoPushClipOffset(r);
}

TopFrameDraw::~TopFrameDraw()
{
	DoPopState();
	ReleaseDC(window, Detach());
	LeaveGuiLock();
}

// The given rectangle and the view in the top ctrl's coordinates.
static Rect ViewDrawTarget(Ctrl *ctrl, const Rect& r, Rect& view)
{
	GuiLock __;
	Rect top = ctrl->TopCtrl()->ScreenRect();
	view = OffsetRect(ctrl->ScreenViewRect(), -TopLeft(top));
	return OffsetRect(r, TopLeft(view));
}

static Rect ViewDrawClip(Ctrl *ctrl, const Rect& r)
{
	Rect view;
	Rect target = ViewDrawTarget(ctrl, r, view);
	return ClipKeepingCorner(target, view);
}

// Coordinates count from the given rectangle's corner even where the clip starts later.
ViewDraw::ViewDraw(Ctrl *ctrl, const Rect& r) : TopFrameDraw(ctrl, ViewDrawClip(ctrl, r))
{
	Rect view;
	Rect target = ViewDrawTarget(ctrl, r, view);
	DoPushOffset(TopLeft(target) - TopLeft(ViewDrawClip(ctrl, r)));
}

ViewDraw::~ViewDraw()
{
	DoPopState();
}

// Bytes up to 32 separate the arguments; a quoted one runs to the closing quote, in which
// two quotes stand for one.
Vector<WString> SplitCommandLine(const char *s)
{
	Vector<WString> args;
	for(;;) {
		while(*s && (byte)*s <= 32)
			s++;
		if(!*s)
			break;
		String arg;
		if(*s == '\"') {
			s++;
			while(*s) {
				if(*s == '\"') {
					if(s[1] == '\"') {
						arg.Cat('\"');
						s += 2;
						continue;
					}
					s++;
					break;
				}
				arg.Cat(*s++);
			}
		}
		else
			while((byte)*s > 32)
				arg.Cat(*s++);
		args.Add(arg.ToWString());
	}
	return args;
}

} // namespace Qel
