// Stand-in of the high-resolution mode: the flag only (no image lists to drop yet).
#include <Draw/Draw.h>

namespace Qel {

static bool sUHDMode;

bool IsUHDMode() { return sUHDMode; }

void SyncUHDMode() { sUHDMode = GetStdFontSize().cy > 24; }

} // namespace Qel
