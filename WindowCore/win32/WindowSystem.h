// The Win32 layer of the window core: the record of a top-level ctrl's native window, the
// start and stop of the window system with its window classes and the map from window
// handles to ctrls, the event loops and the session-end watch, and the screen queries.
#pragma once

namespace Qel {

// A scroll recorded for the next paint, in the top ctrl's coordinates.
struct ScrollRecord : Moveable<ScrollRecord> {
	Rect rect;
	int  dx = 0, dy = 0;
};

// A ctrl moved inside an open window: both rectangles are repainted after the message.
struct PendingChildRepaint : Moveable<PendingChildRepaint> {
	PteHandle<Ctrl> ctrl;
	Rect            from, to;
};

struct NativeWindowRecord {
	HWND                                window = nullptr;
	IDropTarget                        *dropTarget = nullptr;
	Vector<ScrollRecord>                scrolls;
	HashMap<Ctrl *, PendingChildRepaint> moved;    // filled by ApplyPlacement
	HashMap<Ctrl *, PendingChildRepaint> scrolled; // filled by ScrollChildArea
	PteHandle<Ctrl>                     popupOwner;
	PteHandle<Ctrl>                     lastActive; // the ctrl that last held the focus inside
};

// Start and stop: InitWindowSystem and ShutdownWindowSystem (Core/App) run this layer's
// once InitWindowCore has filled their hook.
bool IsWindowSystemExiting();
HINSTANCE GetWindowInstance();
dword     GetMainThreadId();
LRESULT __stdcall CtrlClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT __stdcall TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SetTimerWindowInterval(int ms);
HWND GetTimerWindow();
Ctrl          *CtrlFromHwnd(HWND window);
Vector<Ctrl *> GetTopCtrls();
void InstallFatalErrorBox();
int  ShowFatalErrorBox(const char *caption, const char *text);
void InitWindowCore();
Image WindowGlyphImage(int width, int x, Font font, int chr, int y, int height);

// Event loops.
bool ProcessOneEvent(bool *quit = nullptr);
bool ProcessEvents(bool *quit = nullptr);
void DispatchOneMessage(MSG& msg);
bool IsEventWaiting();
bool PeekOneMessage(MSG& msg);
void EventLoop(Ctrl *ctrl = nullptr);
void WaitForEvents(int ms);
void WaitForEvents(int ms, HANDLE also); // ends also when the event is signalled
void EndAllLoops();
void WakeGuiThread();
int  GetLoopLevel();
Ctrl *GetLoopCtrl();

// No exception may pass a system frame (a window procedure, a timer, an OLE call): what a
// handler throws there is kept, the frame returns, and the code that handed the message to
// the system throws it again once the system gives control back. Only the first exception
// is kept until it is thrown.
void KeepEventException(std::exception_ptr e);
void RethrowEventException();
bool IsEventExceptionPending();

// Screen queries.
Point GetPointerPos();
Rect  ClientScreenRect(HWND window);
Rect  DefaultWindowRect();
Rect  GetPrimaryScreenRect();
Rect  GetVirtualScreenRect();
Rect  GetPrimaryWorkArea();
Rect  WorkAreaOfWindow(HWND window);
Rect  GetCtrlWorkArea(const Ctrl& ctrl);
void  EnumWorkAreas(Vector<Rect>& list);
Rect  GetVirtualWorkArea();
bool  IsWindowAlphaAvailable();
void  SetMouseCursor(const Image& image);

// Command-line arguments split as the system's shell does.
Vector<WString> SplitCommandLine(const char *text);

} // namespace Qel
