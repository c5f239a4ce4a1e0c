// The slow paths of Vector that do not depend on the element type: block growth and the
// container limit.
#include <Core/Core.h>

namespace Qel {

static_assert(sizeof(Vector<int>) == 12, "items, count, alloc");

void PanicTooManyItems()
{
	PanicAndEnd("Too many items in container!");
}

void *VectorRealloc(void *ptr, int used, int64 n, size_t sz, int& alloc)
{
	if(n > INT_MAX || (uint64)n * sz > SIZE_MAX)
		PanicTooManyItems();
	ASSERT(n >= used);
	size_t bytes = (size_t)n * sz;
	if(ptr && MemIsLargeBlock(ptr)) {
		size_t sz2 = bytes;
		if(MemTryResize(ptr, sz2)) {
			alloc = (int)(sz2 / sz < (size_t)INT_MAX ? sz2 / sz : INT_MAX);
			return ptr;
		}
	}
	void *b = MemAllocateSized(bytes);
	if(used)
		memcpy(b, ptr, (size_t)used * sz);
	alloc = (int)(bytes / sz < (size_t)INT_MAX ? bytes / sz : INT_MAX);
	return b;
}

} // namespace Qel
