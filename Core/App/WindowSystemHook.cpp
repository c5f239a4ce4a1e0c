// The window system's start and end through the hook the window core fills.
#include <Core/Core.h>

namespace Qel {

// Constant-initialised: the window core fills it from static initialisers of its own.
static constinit WindowSystemHook sHook;

void SetWindowSystemHook(const WindowSystemHook& hook) { sHook = hook; }

void InitWindowSystem(HINSTANCE instance)
{
	if(sHook.init)
		sHook.init(instance);
}

void CloseAllTopCtrls()
{
	if(sHook.closeAllTopCtrls)
		sHook.closeAllTopCtrls();
}

void ShutdownWindowSystem()
{
	if(sHook.shutdown)
		sHook.shutdown();
}

} // namespace Qel
