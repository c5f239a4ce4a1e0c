// Stand-ins of two base operations of the drawing interface: playing a recorded drawing (until
// the drawing player lands) and drawing a data block (until the window core registers its data
// drawers). Both draw nothing.
#include <Draw/Draw.h>

namespace Qel {

void Draw::DoDrawing(const Rect&, const Drawing&) {}

void Draw::DoData(int, int, int, int, const String&, const char *) {}

} // namespace Qel
