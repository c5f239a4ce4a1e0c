// Stand-ins behind the final names of the Win32 side's services until they land: the back
// end's construction and input steps and the null frame.
#pragma once

namespace Qel {

void BackEndInitCtrl(Ctrl& ctrl);
void BackEndDropInput(Ctrl& ctrl);

} // namespace Qel
