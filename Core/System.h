// Services of the operating system: the processor core count, Windows version tests and
// binding DLL functions by name.
#pragma once

namespace Qel {

// The cores this process may run on: the bits set in its affinity mask, counted once.
int   CpuCores();

bool  IsWindowsVistaOrLater();

// LoadLibraryA, then GetProcAddress; null when either fails. The library stays loaded.
void *LoadDllFunction(const char *dll, const char *function);

} // namespace Qel
