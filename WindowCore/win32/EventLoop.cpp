// The message pump of the GUI thread: one message, all waiting messages, nested event loops
// with their generations, the idle wait that gives up the GUI lock, and the session-end
// watch thread with its hidden window.
#include "../CtrlInternal.h"
#include "WindowSystemInternal.h"

namespace Qel {

static int             sLoopLevel;
static PteHandle<Ctrl> sLoopCtrl;
static uint64          sLoopGeneration;
static uint64          sEndGeneration;
static HANDLE          sWatchThread;
static HWND            sWatchWindow;
static std::exception_ptr sEventException;

void KeepEventException(std::exception_ptr e)
{
	if(!sEventException)
		sEventException = e;
}

bool IsEventExceptionPending() { return (bool)sEventException; }

void RethrowEventException()
{
	if(sEventException) {
		std::exception_ptr e = sEventException;
		sEventException = nullptr;
		std::rethrow_exception(e);
	}
}

int   GetLoopLevel() { GuiLock __; return sLoopLevel; }
Ctrl *GetLoopCtrl()  { GuiLock __; return sLoopCtrl; }

static bool AnyButtonDown()
{
	return (GetKeyState(VK_LBUTTON) | GetKeyState(VK_RBUTTON) | GetKeyState(VK_MBUTTON)) & 0x8000;
}

bool IsEventWaiting()
{
	MSG msg;
	return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

bool PeekOneMessage(MSG& msg)
{
	if(!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
		return false;
	return msg.hwnd && IsWindowUnicode(msg.hwnd) ? PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)
	                                             : PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
}

// Alt with a letter, digit or function key gives no WM_SYSCHAR; Alt with keypad keys still
// composes characters.
static bool TranslatesSysKey(WPARAM vk)
{
	return vk == VK_CLEAR || (vk >= 0x20 && vk <= 0x28) || vk == VK_INSERT || vk == VK_DELETE ||
	       (vk >= 0x60 && vk <= 0x69) || vk == VK_MENU || vk > 0x8F;
}

void DispatchOneMessage(MSG& msg)
{
	if(msg.message == WM_HOTKEY) {
		CallHotKey((int)msg.wParam);
		return;
	}
	if(!CallMessageHooks(&msg) &&
	   !((msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP) && !TranslatesSysKey(msg.wParam)))
		TranslateMessage(&msg);
	if(msg.hwnd && IsWindowUnicode(msg.hwnd))
		DispatchMessageW(&msg);
	else
		DispatchMessageA(&msg);
	RethrowEventException();
}

bool ProcessOneEvent(bool *quit)
{
	// Each key state is a call to the window system's server under Wine: asked only when a
	// capture could end.
	if(GetCaptureCtrl() && !AnyButtonDown())
		ReleaseCaptureCtrl();
	MSG msg;
	if(!PeekOneMessage(msg))
		return false;
	if(msg.message == WM_QUIT && quit)
		*quit = true;
	DispatchOneMessage(msg);
	ProcessDeferredFocus();
	SyncFocus();
	return true;
}

bool ProcessEvents(bool *quit)
{
	bool any = false;
	if(ProcessOneEvent(quit)) {
		any = true;
		while(ProcessOneEvent(quit)) {
			GuiLock __;
			Ctrl *loop = sLoopCtrl;
			if(loop && !loop->InLoop())
				break;
		}
	}
	ServeTimerRearm();
	ResetImageCacheStats();
	return any;
}

void EventLoop(Ctrl *ctrl)
{
	GuiLock __;
	sLoopLevel++;
	PteHandle<Ctrl> outer;
	if(ctrl) {
		outer = sLoopCtrl.Get();
		sLoopCtrl = ctrl;
		ctrl->SetInLoop(true);
	}
	// An exception from a handler leaves the loop with the outer loop's state.
	struct Restore {
		Ctrl            *ctrl;
		PteHandle<Ctrl>& outer;
		~Restore()
		{
			if(ctrl)
				sLoopCtrl = outer.Get();
			sLoopLevel--;
		}
	} restore{ctrl, outer};
	PteHandle<Ctrl> self(ctrl);
	uint64 number = sLoopGeneration++;
	bool quit = false;
	ProcessEvents(&quit);
	while(number >= sEndGeneration && !quit) {
		if(ctrl) {
			if(!self || !self->IsWindowOpen() || !self->InLoop())
				break;
		}
		else if(GetTopCtrls().IsEmpty())
			break;
		SyncFocus();
		WaitForEvents(1000);
		ProcessEvents(&quit);
	}
}

void EndAllLoops()
{
	GuiLock __;
	sEndGeneration = sLoopGeneration;
}

void WakeGuiThread()
{
	PostThreadMessageA(GetMainThreadId(), WM_NULL, 0, 0);
}

void CreateWatchEvents()
{
	sWatchEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
	sShutdownDoneEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

typedef BOOL (WINAPI *ShutdownBlockReasonCreateFn)(HWND, LPCWSTR);
typedef BOOL (WINAPI *ShutdownBlockReasonDestroyFn)(HWND);

static LRESULT CALLBACK ShutdownWatchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
	switch(message) {
	case WM_QUERYENDSESSION: {
		static ShutdownBlockReasonCreateFn create =
			(ShutdownBlockReasonCreateFn)LoadDllFunction("user32", "ShutdownBlockReasonCreate");
		static ShutdownBlockReasonDestroyFn destroy =
			(ShutdownBlockReasonDestroyFn)LoadDllFunction("user32", "ShutdownBlockReasonDestroy");
		if(create) {
			WString reason = String(TranslateText("waiting for user response")).ToWString();
			create(window, (LPCWSTR)~reason);
		}
		EndAllLoops();
		WaitForSingleObject(sShutdownDoneEvent, INFINITE);
		if(destroy)
			destroy(window);
		return TRUE;
	}
	case WM_ENDSESSION:
		EndAllLoops();
		SetEvent(sWatchEvent);
		break;
	case WM_USER:
		PostQuitMessage(0);
		break;
	}
	return DefWindowProcA(window, message, wParam, lParam);
}

static DWORD WINAPI ShutdownWatchThread(LPVOID)
{
	WNDCLASSA wc = {};
	wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
	wc.lpfnWndProc = ShutdownWatchWindowProc;
	wc.hInstance = GetWindowInstance();
	wc.lpszClassName = "QEL-OVERWATCH";
	RegisterClassA(&wc);
	sWatchWindow = CreateWindowExA(0, "QEL-OVERWATCH", "", WS_OVERLAPPEDWINDOW, -1000, -1000, 50, 50, nullptr,
	                               nullptr, GetWindowInstance(), nullptr);
	SetEvent(sWatchEvent);
	MSG msg;
	while(GetMessageA(&msg, nullptr, 0, 0) > 0) {
		TranslateMessage(&msg);
		if(msg.hwnd && IsWindowUnicode(msg.hwnd))
			DispatchMessageW(&msg);
		else
			DispatchMessageA(&msg);
	}
	return 0;
}

void WaitForEvents(int ms, HANDLE also)
{
	EnterGuiLock();
	int depth = LeaveGuiLockFully();
	if(!sWatchThread) {
		if(!sWatchEvent)
			CreateWatchEvents();
		sWatchThread = CreateThread(nullptr, 1024 * 1024, ShutdownWatchThread, nullptr, 0, nullptr);
		WaitForSingleObject(sWatchEvent, INFINITE);
	}
	// A re-arm asked for before the wait is served now: the wait may be long.
	ServeTimerRearm();
	HANDLE events[2] = {sWatchEvent, also};
	MsgWaitForMultipleObjects(also ? 2 : 1, events, FALSE, ms, QS_ALLINPUT);
	EnterGuiLockLevels(depth);
	LeaveGuiLock();
}

void WaitForEvents(int ms) { WaitForEvents(ms, nullptr); }

// The watch thread takes the GUI lock for the session end; the GUI thread must not hold it
// while it waits for that thread to end.
void EndWatchThread()
{
	if(!sWatchThread)
		return;
	SetEvent(sShutdownDoneEvent);
	PostMessageA(sWatchWindow, WM_USER, 0, 0);
	int depth = LeaveGuiLockFully();
	WaitForSingleObject(sWatchThread, INFINITE);
	EnterGuiLockLevels(depth);
	CloseHandle(sWatchThread);
	sWatchThread = nullptr;
}

} // namespace Qel
