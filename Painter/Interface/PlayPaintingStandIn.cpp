// Stand-in for the replay of recorded paintings until the painting stream lands: nothing is
// replayed.
#include <Painter/Painter.h>

namespace Qel {

void Painter::PlayPainting(const Painting& p) {}

} // namespace Qel
