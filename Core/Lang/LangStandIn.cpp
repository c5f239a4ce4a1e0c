// Stand-in of the translation lookup (see LangStandIn.h).
#include <Core/Core.h>

namespace Qel {

const char *TranslateText(const char *key) { return key; }

} // namespace Qel
