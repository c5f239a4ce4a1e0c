// Services of the operating system: Windows version tests and binding DLL functions by name.
#pragma once

namespace Qel {

bool  IsWindowsVistaOrLater();

// LoadLibraryA, then GetProcAddress; null when either fails. The library stays loaded.
void *LoadDllFunction(const char *dll, const char *function);

} // namespace Qel
