// Stand-in behind the final names of the high-resolution mode until the UHD image code
// lands: only the flag that follows the standard font's height.
#pragma once

namespace Qel {

bool IsUHDMode();
void SyncUHDMode(); // on when the standard font is taller than 24 pixels

} // namespace Qel
