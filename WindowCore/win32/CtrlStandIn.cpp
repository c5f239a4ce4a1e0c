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
