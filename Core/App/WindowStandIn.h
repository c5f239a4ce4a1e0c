// Stand-ins behind the final names of the window system's start and end, which the entry
// point calls, until the window core exists: they do nothing, so no message box is installed
// and a fatal message goes to standard error.
#pragma once

namespace Qel {

void InitWindowSystem(HINSTANCE instance);
void CloseAllTopCtrls();
void ShutdownWindowSystem();

} // namespace Qel
