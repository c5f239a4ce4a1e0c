// Stand-ins behind the final names of the window core's skin-value cycle until the window
// core lands: the reset before a skin function runs and the recomputation after it (without
// the look painter and the look flags, which belong to the window core).
#pragma once

namespace Qel {

void ResetSkinValues();   // every skinnable value back to state 0, the dark-theme flag off
void ReapplySkinValues(); // the skin-applied flag on, every value's default computed again

} // namespace Qel
