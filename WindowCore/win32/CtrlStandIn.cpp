// Stand-ins of the platform-independent window core (see CtrlStandIn.h).
#include <WindowCore/WindowCore.h>

namespace Qel {

static dword sMainThreadId = GetCurrentThreadId(); // static initialisation runs on the main thread

void SyncPointerLeave() {}
void SyncFocus() {}
void InitWindowCore() {}

void WakeGuiThread()
{
	PostThreadMessageA(sMainThreadId, WM_NULL, 0, 0);
}

static LRESULT __stdcall sTimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
	switch(message) {
	case WM_DESTROYCLIPBOARD:
		ForgetClipboardRenders();
		return 0;
	case WM_RENDERFORMAT:
		RenderClipboardFormat((int)wParam);
		return 0;
	}
	return DefWindowProcA(window, message, wParam, lParam);
}

HWND GetTimerWindow()
{
	static HWND window;
	if(!window) {
		WNDCLASSA wc = {};
		wc.lpfnWndProc = sTimerWindowProc;
		wc.hInstance = GetModuleHandleA(NULL);
		wc.lpszClassName = "QEL-TIMER";
		RegisterClassA(&wc);
		window = CreateWindowExA(0, "QEL-TIMER", "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
		                         CW_USEDEFAULT, NULL, NULL, wc.hInstance, NULL);
	}
	return window;
}

bool ProcessEvents()
{
	bool any = false;
	MSG msg;
	while(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
		TranslateMessage(&msg);
		DispatchMessageW(&msg);
		any = true;
	}
	return any;
}

} // namespace Qel
