// The Win32 back end's share of every control: its construction and drop-input steps (on
// this platform a control takes no native part and drop input needs no step of its own).
#pragma once

namespace Qel {

void BackEndInitCtrl(Ctrl& ctrl);
void BackEndDropInput(Ctrl& ctrl);

} // namespace Qel
