// Stand-ins behind the final names of what the timed calls and the GUI lock need of the
// platform-independent window core until it lands: pointer and focus syncing, waking the GUI
// thread, one pass of the message loop, the package initialiser and the hidden timer window
// that owns the clipboard.
#pragma once

namespace Qel {

void SyncPointerLeave();
void SyncFocus();
void WakeGuiThread();
bool ProcessEvents();
void InitWindowCore();
HWND GetTimerWindow();

} // namespace Qel
