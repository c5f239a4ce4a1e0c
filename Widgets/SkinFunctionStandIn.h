// Stand-in behind the final names of the window core's skin function until the window core
// lands it: the function the window system runs to apply the skin.
#pragma once

namespace Qel {

void SetSkinFunction(void (*skin)());
void (*GetSkinFunction())();

} // namespace Qel
