// Stand-ins of the window system's start and end (see WindowStandIn.h).
#include <Core/Core.h>

namespace Qel {

void InitWindowSystem(HINSTANCE) {}
void CloseAllTopCtrls() {}
void ShutdownWindowSystem() {}

} // namespace Qel
