// Stand-ins for the standard log and the guarded memory dump until those exist: the heap's
// panic writes its text and dump to standard error. Replace with GetStdLog and DumpMemorySafe.
#include "Core.h"
#include "HeapInternal.h"

#include <windows.h>
#include <stdio.h>
#include <io.h>

namespace Qel {

void StdLogWriteStandIn(const char *text)
{
	_write(2, text, (unsigned)strlen(text));
}

void DumpMemorySafeStandIn(const void *address, int size, int maximum)
{
	char line[128];
	snprintf(line, sizeof(line), "Memory at 0x%p, size 0x%X = %d\n", address, size, size);
	StdLogWriteStandIn(line);
	if(size <= 0)
		return;
	if(IsBadReadPtr(address, size)) {
		StdLogWriteStandIn("   <MEMORY ACCESS VIOLATION>\n");
		return;
	}
	const byte *p = (const byte *)address;
	int n = size < maximum ? size : maximum;
	for(int i = 0; i < n; i += 16) {
		int len = snprintf(line, sizeof(line), "%p ", (const void *)(p + i));
		for(int j = i; j < i + 16 && j < n; j++)
			len += snprintf(line + len, sizeof(line) - len, " %02X", p[j]);
		snprintf(line + len, sizeof(line) - len, "\n");
		StdLogWriteStandIn(line);
	}
}

} // namespace Qel
