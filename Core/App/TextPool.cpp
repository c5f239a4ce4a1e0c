// The permanent text pool.
#include <Core/Core.h>

namespace Qel {

const char *CopyTextToPool(const char *text) {
	size_t n = strlen(text) + 1;
	char *p = (char *)MemAllocPermanent(n);
	memcpy(p, text, n);
	return p;
}

} // namespace Qel
