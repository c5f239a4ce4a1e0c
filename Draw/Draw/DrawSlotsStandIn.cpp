// Stand-in of a base operation of the drawing interface: drawing a data block (until the
// window core registers its data drawers) draws nothing.
#include <Draw/Draw.h>

namespace Qel {

void Draw::DoData(int, int, int, int, const String&, const char *) {}

} // namespace Qel
