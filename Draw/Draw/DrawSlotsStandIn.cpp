// Stand-in of a base operation of the drawing interface: playing a recorded drawing (until the
// drawing player lands) draws nothing.
#include <Draw/Draw.h>

namespace Qel {

void Draw::DoDrawing(const Rect&, const Drawing&) {}

} // namespace Qel
