// Thread-local words read and written straight in the thread block (TEB), for hot paths:
// C++ thread_local costs a call into emutls with this compiler, TlsGetValue a call too.
// Private to the package; sources include it after Core.h.
#pragma once

namespace Qel {

// A slot is the TEB offset of one TlsAlloc slot (TlsSlots begin at 0xE10 on 32-bit
// Windows; only the first 64 live in the TEB itself). 0 means no slot yet.
dword AllocThreadSlot(); // never fails: panics when no slot below 64 is free

inline void *ReadThreadSlot(dword slot)
{
	void *value;
	asm volatile("movl %%fs:(%1), %0" : "=r"(value) : "r"(slot));
	return value;
}

inline void WriteThreadSlot(dword slot, void *value)
{
	asm volatile("movl %1, %%fs:(%0)" : : "r"(slot), "r"(value) : "memory");
}

} // namespace Qel
