// The row menu: the standard items, the pop-up on a right press and the accelerator keys.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

// The menus arrive with the bars; until then the row menu offers nothing.
void ArrayCtrl::StandardRowMenu(Bar&) {}

void ArrayCtrl::RunRowMenu() {}

bool ArrayCtrl::DispatchRowMenuKey(dword) { return false; }

bool ArrayCtrl::ConfirmRowRemoval() { return true; }

} // namespace Qel
