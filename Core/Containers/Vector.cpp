// The slow paths of Vector that do not depend on the element type: block growth and the
// container limit.
#include <Core/Core.h>

namespace Qel {

static_assert(sizeof(Vector<int>) == 12 && sizeof(long) == 4, "items, count, alloc");

void PanicTooManyItems()
{
	PanicAndEnd("Too many items in container!");
}

void *VectorRealloc(void *ptr, int used, int64 n, size_t sz, size_t& bytes)
{
	if(n > INT_MAX || (uint64)n * sz > SIZE_MAX)
		PanicTooManyItems();
	ASSERT(n >= used);
	bytes = (size_t)n * sz;
	if(ptr && MemIsLargeBlock(ptr)) {
		size_t grown = bytes;
		if(MemTryResize(ptr, grown)) {
			bytes = grown;
			return ptr;
		}
	}
	void *b = MemAllocateSized(bytes);
	if(used)
		memcpy(b, ptr, (size_t)used * sz);
	return b;
}

} // namespace Qel
