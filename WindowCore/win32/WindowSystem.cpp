// The start and stop of the window system: the window classes, the map from native windows
// to ctrls, the class window procedure, the hidden timer window, the fatal-error box and the
// window core's package initialiser.
#include "../CtrlInternal.h"
#include "WindowSystemInternal.h"

namespace Qel {

static dword     sMainThread;
static HINSTANCE sInstance;
static HWND      sTimerWindow;
static bool      sExiting;

HANDLE sWatchEvent;
HANDLE sShutdownDoneEvent;

dword     GetMainThreadId()      { return sMainThread; }
HINSTANCE GetWindowInstance()    { return sInstance; }
bool      IsWindowSystemExiting() { return sExiting; }

// Entries are never removed: a destroyed window's key becomes null and the slot is reused.
static HashMap<HWND, PteHandle<Ctrl>>& WindowMap()
{
	static HashMap<HWND, PteHandle<Ctrl>> map;
	return map;
}

static void BindWindow(HWND window, Ctrl *ctrl)
{
	HashMap<HWND, PteHandle<Ctrl>>& map = WindowMap();
	int i = map.Find(nullptr);
	if(i >= 0) {
		map.SetKey(i, window);
		map[i] = ctrl;
	}
	else
		map.Add(window, PteHandle<Ctrl>(ctrl));
}

Ctrl *CtrlFromHwnd(HWND window)
{
	if(!window)
		return nullptr;
	GuiLock __;
	int i = WindowMap().Find(window);
	return i >= 0 ? WindowMap()[i].Get() : nullptr;
}

Vector<Ctrl *> GetTopCtrls()
{
	GuiLock __;
	Vector<Ctrl *> list;
	HashMap<HWND, PteHandle<Ctrl>>& map = WindowMap();
	for(int i = 0; i < map.GetCount(); i++)
		if(map.GetKey(i))
			if(Ctrl *q = map[i].Get())
				if(!q->GetParent())
					list.Add(q);
	return list;
}

int ShowFatalErrorBox(const char *caption, const char *text)
{
	ClearPaintingFlag();
	return MessageBoxA(GetActiveWindow(), text, caption, MB_ICONERROR);
}

void InstallFatalErrorBox()
{
	SetMessageBoxHook(ShowFatalErrorBox);
}

static void RegisterCtrlClass(const char *name, UINT style, bool wide)
{
	HBRUSH brush = IsWindowsVistaOrLater() ? (HBRUSH)(COLOR_WINDOW + 1) : nullptr;
	if(wide) {
		WString w = WString(String(name));
		WNDCLASSW wc = {};
		wc.style = style;
		wc.lpfnWndProc = CtrlClassWindowProc;
		wc.hInstance = sInstance;
		wc.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
		wc.hbrBackground = brush;
		wc.lpszClassName = (LPCWSTR)~w;
		RegisterClassW(&wc);
	}
	else {
		WNDCLASSA wc = {};
		wc.style = style;
		wc.lpfnWndProc = CtrlClassWindowProc;
		wc.hInstance = sInstance;
		wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
		wc.hbrBackground = brush;
		wc.lpszClassName = name;
		RegisterClassA(&wc);
	}
}

static void StartWindowSystem(HINSTANCE instance)
{
	GuiLock __;
	InstallFatalErrorBox();
	sMainThread = GetCurrentThreadId();
	sInstance = instance;
	const UINT base = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
	if((GetVersion() & 0x80000000) == 0) {
		RegisterCtrlClass("QEL-CLASS-W", base, true);
		RegisterCtrlClass("QEL-CLASS-DS-W", base | CS_DROPSHADOW, true);
		RegisterCtrlClass("QEL-CLASS-SB-W", base | CS_SAVEBITS, true);
		RegisterCtrlClass("QEL-CLASS-SB-DS-W", base | CS_SAVEBITS | CS_DROPSHADOW, true);
	}
	RegisterCtrlClass("QEL-CLASS-A", base, false);
	if(IsWindowsXPOrLater())
		RegisterCtrlClass("QEL-CLASS-DS-A", base | CS_DROPSHADOW, false);
	RegisterCtrlClass("QEL-CLASS-SB-A", base | CS_SAVEBITS, false);
	if(IsWindowsXPOrLater())
		RegisterCtrlClass("QEL-CLASS-SB-DS-A", base | CS_SAVEBITS | CS_DROPSHADOW, false);
	InitTimedCallQueue();
	// A timer window that another thread made for the clipboard would run the timer on that
	// thread, or on none once it has ended.
	char name[16] = {};
	if(sTimerWindow && !(GetWindowThreadProcessId(sTimerWindow, nullptr) == GetCurrentThreadId() &&
	                     GetClassNameA(sTimerWindow, name, sizeof(name)) && strcmp(name, "QEL-TIMER") == 0))
		sTimerWindow = nullptr;
	StartTimerWindowTimer(GetTimerWindow());
	WindowMap();
	ApplySkin();
	OleInitialize(nullptr);
	ComputeLayoutZoom();
	if(IsWindows7OrLater())
		SetAlwaysBackPaint(true);
}

// The hidden window that runs the timed calls and owns the clipboard; the clipboard may be
// used before the window system starts, so it is made on first use.
HWND GetTimerWindow()
{
	GuiLock __;
	if(!sTimerWindow || !IsWindow(sTimerWindow)) { // gone with the thread that made it
		HINSTANCE instance = sInstance ? sInstance : GetModuleHandleA(nullptr);
		WNDCLASSA wc = {};
		wc.lpfnWndProc = TimerWindowProc;
		wc.hInstance = instance;
		wc.lpszClassName = "QEL-TIMER";
		RegisterClassA(&wc);
		sTimerWindow = CreateWindowExA(0, "QEL-TIMER", "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
		                               CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
		// Without it no timed call and no call from another thread would ever run. Where no
		// top-level window can be made (under Wine when the desktop's process has no display
		// driver, as after its X display has gone: every such CreateWindowExA fails), a
		// message-only window still carries the timer and the clipboard.
		if(!sTimerWindow)
			sTimerWindow = CreateWindowExA(0, "QEL-TIMER", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
			                               nullptr);
	}
	return sTimerWindow;
}

static LRESULT HandleCtrlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
	GuiLock __;
	if(message == WM_NCCREATE) {
		Ctrl *ctrl = (Ctrl *)((CREATESTRUCTA *)lParam)->lpCreateParams;
		if(ctrl) {
			ctrl->NativeCreated(window);
			BindWindow(window, ctrl);
		}
	}
	Ctrl *ctrl = CtrlFromHwnd(window);
	if(message == WM_NCDESTROY) {
		if(ctrl)
			ctrl->NativeDestroyed();
		int i = WindowMap().Find(window);
		if(i >= 0)
			WindowMap().SetKey(i, nullptr);
	}
	if(!ctrl || !(ctrl->HasOwnChildWindow() || (!ctrl->GetParent() && ctrl->GetNativeWindow())))
		return DefWindowProcA(window, message, wParam, lParam);
	PteHandle<Ctrl> alive(ctrl);
	LRESULT result = ctrl->HandleWindowMessage(message, wParam, lParam);
	if(alive)
		alive->FlushScrollChildMaps();
	return result;
}

LRESULT __stdcall CtrlClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
	if(sExiting)
		return DefWindowProcA(window, message, wParam, lParam);
	try {
		return HandleCtrlMessage(window, message, wParam, lParam);
	}
	catch(...) {
		KeepEventException(std::current_exception());
	}
	return message == WM_NCCREATE ? TRUE : 0;
}

LRESULT __stdcall TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
	switch(message) {
	case WM_DESTROYCLIPBOARD:
		ForgetClipboardRenders();
		return 0;
	case WM_RENDERFORMAT:
		RenderClipboardFormat((int)wParam);
		return 0;
	case WM_TIMER:
		try {
			RunTimerWindowTick();
		}
		catch(...) {
			KeepEventException(std::current_exception());
		}
		return 0;
	case WM_REARM_TIMER:
		RearmTimerWindow();
		return 0;
	}
	return DefWindowProcA(window, message, wParam, lParam);
}

static void StopWindowSystem()
{
	RenderAllClipboardFormats();
	ShutdownTopWindows();
	CloseTopCtrls();
	OleUninitialize();
	sExiting = true;
	UnregisterAllHotKeys();
	{
		GuiLock __;
		HashMap<HWND, PteHandle<Ctrl>>& map = WindowMap();
		for(int i = 0; i < map.GetCount(); i++)
			if(HWND w = map.GetKey(i))
				DestroyWindow(w);
	}
	MSG msg;
	while(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
		bool removed = msg.hwnd && IsWindowUnicode(msg.hwnd) ? PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)
		                                                     : PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
		if(!removed)
			break;
		if(msg.message != WM_QUIT)
			PostQuitMessage(0);
	}
	EndWatchThread();
}

// The window core's package initialiser: once per process. The entry point's start and end
// of the window system are this layer's from here on, whatever the order of the link.
void InitWindowCore()
{
	static bool done = [] {
		SetMessageFilterCaller([](Ctrl *ctrl, MSG *msg) { return ctrl->PreFilterMessage(msg); });
		SetWindowSystemHook({StartWindowSystem, CloseTopCtrls, StopWindowSystem});
		return true;
	}();
	(void)done;
}

Image WindowGlyphImage(int width, int x, Font font, int chr, int y, int height)
{
	// Needs the GDI image target of the Win32 side.
	return Image();
}

} // namespace Qel
