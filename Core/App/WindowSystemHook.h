// The window system's start and end, which the entry point calls around the main function
// (AppEnvironment.h). The window core fills the hook when its package starts; in a program
// without it they do nothing, so no message box is installed and a fatal message goes to
// standard error.
#pragma once

namespace Qel {

struct WindowSystemHook {
	void (*init)(HINSTANCE instance) = nullptr;
	void (*closeAllTopCtrls)() = nullptr;
	void (*shutdown)() = nullptr;
};

void SetWindowSystemHook(const WindowSystemHook& hook);

void InitWindowSystem(HINSTANCE instance);
void CloseAllTopCtrls();
void ShutdownWindowSystem();

} // namespace Qel
