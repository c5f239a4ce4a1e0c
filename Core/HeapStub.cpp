// Stand-in heap over the C run time's allocator, until the framework heap lands.
#include "Core.h"

#include <malloc.h>
#include <stdlib.h>

namespace Qel {

// A size of 0 becomes 1, because malloc(0) may return null, which the test below would take for
// exhausted memory.
void *MemAllocate(size_t size) {
	void *p = malloc(size ? size : 1);
	if(!p)
		Panic("Out of memory!");
	return p;
}

void *MemAllocateSized(size_t& size) {
	void *p = MemAllocate(size);
	// The caller gets back what the block really holds, which can exceed the size it asked for.
	size = _msize(p);
	return p;
}

void   MemRelease(void *ptr)                 { free(ptr); }
size_t MemBlockSize(void *ptr)               { return ptr ? _msize(ptr) : 0; }
// Resizing in place is refused and the size left untouched, so a caller must allocate, copy and
// release.
bool   MemTryResize(void *, size_t&)         { return false; }
void  *MemAllocateClass(int)                 { return MemAllocate(992); }
void   MemReleaseClass(int, void *ptr)       { free(ptr); }
void  *MemAllocate32()                       { return MemAllocate(32); }
void   MemRelease32(void *ptr)               { free(ptr); }
void  *MemAllocate48()                       { return MemAllocate(48); }
void   MemRelease48(void *ptr)               { free(ptr); }
void   MemThreadShutdown()                   {}

} // namespace Qel
