// Stand-ins of the application environment, the log and the diagnostics (see AppStandIn.h).
#include <Core/Core.h>

#include <windows.h>
#include <stdio.h>

namespace Qel {

Stream& GetStdLog() {
	static SizeStream nowhere;
	return nowhere;
}

void DumpMemorySafe(Stream& s, const void *address, int size, int maximum) {
	char line[128];
	snprintf(line, sizeof(line), "Memory at 0x%p, size 0x%X = %d\n", address, size, size);
	s << line;
	if(size <= 0)
		return;
	// Tested before the first read and over the whole size, even when maximum would show fewer
	// bytes.
	if(IsBadReadPtr(address, size)) {
		s << "   <MEMORY ACCESS VIOLATION>\n";
		return;
	}
	const byte *p = (const byte *)address;
	int n = size < maximum ? size : maximum;
	for(int i = 0; i < n; i += 16) {
		int len = snprintf(line, sizeof(line), "%p ", (const void *)(p + i));
		// The last row is simply shorter: 20 bytes give a row of 16 and a row of 4.
		for(int j = i; j < i + 16 && j < n; j++)
			len += snprintf(line + len, sizeof(line) - len, " %02X", p[j]);
		snprintf(line + len, sizeof(line) - len, "\n");
		s << line;
	}
}

String DefaultConfigFilePath() {
	wchar path[MAX_PATH + 8];
	DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
	WString w(path, (int)n);
	int dot = -1;
	// Searching backwards and stopping at a separator keeps a dot in a folder name from being
	// taken for the extension: "C:\bin\tool.exe" is cut at index 11, while "C:\a.b\tool" stays
	// whole.
	for(int i = w.GetLength() - 1; i >= 0 && path[i] != '\\' && path[i] != '/'; i--)
		if(path[i] == '.') {
			dot = i;
			break;
		}
	if(dot >= 0)
		w = WString(path, dot);
	return FromWString(w, 0, 31) + ".cfg";
}

} // namespace Qel
