// The info pop-up: the whole content of a cell too narrow for it, shown over the cell.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

void ArrayCtrl::SyncInfoPopup() {}

} // namespace Qel
