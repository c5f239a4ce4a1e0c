// Stand-in behind the final name of the host-platform skin until the skins land: the style
// colours from the system colours and the standard font from the system's message font.
#pragma once

namespace Qel {

void HostPlatformSkin();

} // namespace Qel
