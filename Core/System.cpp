// Services of the operating system over Win32.
#include "Core.h"

#include <windows.h>

namespace Qel {

// Reads the process affinity mask once for the core count, which is at least 1 even when the mask
// is unreadable, and asks Windows for its version and for DLL functions.
static int CountCpuCores()
{
	DWORD_PTR process = 0, system = 0;
	if(!GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
		return 1;
	int n = __builtin_popcount((unsigned)process);
	return n ? n : 1;
}

int CpuCores()
{
	static int cores = CountCpuCores();
	return cores;
}

static OSVERSIONINFOA GetWindowsVersion()
{
	OSVERSIONINFOA v = {};
	v.dwOSVersionInfoSize = sizeof(v);
	GetVersionExA(&v);
	return v;
}

bool IsWindowsVistaOrLater()
{
	// Major version 5 covers Windows 2000 and XP; Vista starts at 6.
	return GetWindowsVersion().dwMajorVersion > 5;
}

void *LoadDllFunction(const char *dll, const char *function)
{
	HMODULE module = LoadLibraryA(dll);
	return module ? (void *)GetProcAddress(module, function) : nullptr;
}

} // namespace Qel
