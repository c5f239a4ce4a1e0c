// Stand-in of the stored skin function.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {
void (*sSkin)();
}

void SetSkinFunction(void (*skin)()) { sSkin = skin; }
void (*GetSkinFunction())() { return sSkin; }

} // namespace Qel
