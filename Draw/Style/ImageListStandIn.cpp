// Stand-in of the image lists' reset: nothing is cached yet.
#include <Draw/Draw.h>

namespace Qel {

void ResetAllImageLists() {}

} // namespace Qel
