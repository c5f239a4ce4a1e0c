// Stand-in behind the final name of the image lists' reset until the image lists land: there
// are no cached list images yet to drop.
#pragma once

namespace Qel {

void ResetAllImageLists();

} // namespace Qel
