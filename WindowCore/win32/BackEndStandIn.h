// Stand-ins behind the final names of the Win32 side's services until they land: the back
// end's construction and input steps, the null frame, the drop target and the native child host.
#pragma once

namespace Qel {

void BackEndInitCtrl(Ctrl& ctrl);
void BackEndDropInput(Ctrl& ctrl);

IDropTarget *CreateDropTarget(Ctrl *ctrl);

// Hosts a native child window of its own.
class DHCtrl : public Ctrl {
public:
	DHCtrl();
};

} // namespace Qel
