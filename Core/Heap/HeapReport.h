// Text reports of the heap: the statistics of a profile, and block maps on the standard log.
#pragma once

namespace Qel {

String DumpMemoryStatistics(const MemoryProfile& mp);
void   MemDumpLarge(); // one line per chunk of the calling thread's heap
void   MemDumpHuge();  // one line per master block

} // namespace Qel
