// The framework heap: every allocation of the framework, global new and delete included.
#pragma once

namespace Qel {

// Requests of 0 are served as 1; no entry point returns null (exhaustion panics).
void  *MemAllocate(size_t size);
void  *MemAllocateSized(size_t& size); // writes back the usable size of the block
void   MemRelease(void *ptr);          // null does nothing
size_t MemBlockSize(void *ptr);        // 0 for null
bool   MemTryResize(void *ptr, size_t& size); // large and huge blocks only (address bit 4 set)

void  *MemAllocateClass(int klass);
void   MemReleaseClass(int klass, void *ptr);
void  *MemAllocate32();
void   MemRelease32(void *ptr);
void  *MemAllocate48();
void   MemRelease48(void *ptr);

void   MemThreadShutdown();

// Blocks of 32..992 bytes lie at addresses with bit 4 clear; large and huge ones with it set.
inline bool MemIsLargeBlock(const void *ptr) { return (uintptr_t)ptr & 16; }

} // namespace Qel
