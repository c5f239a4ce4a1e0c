// Stand-ins behind the final names of the Win32 side's services until they land: the back
// end's construction and input steps, the null frame, and the drop target.
#pragma once

namespace Qel {

void BackEndInitCtrl(Ctrl& ctrl);
void BackEndDropInput(Ctrl& ctrl);

IDropTarget *CreateDropTarget(Ctrl *ctrl);

} // namespace Qel
