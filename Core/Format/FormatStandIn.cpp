// Stand-ins behind the final names until number formatting, translations, the log, dates and
// times, the application paths and the value types exist (see StandIn.h).
#include "Core.h"

#include <windows.h>
#include <stdio.h>
#include <math.h>

namespace Qel {

String DoubleToString(double x) {
	if(isnan(x) || isinf(x))
		return "?";
	if(x < -1e307)
		return String();
	char h[64];
	snprintf(h, sizeof(h), "%.15g", x);
	return h;
}

String FormatIntHex(int v, int width, char fill) {
	char h[8];
	int n = 0;
	unsigned u = (unsigned)v;
	do {
		h[n++] = "0123456789abcdef"[u & 15];
		u >>= 4;
	} while(u);
	String r;
	for(int i = n; i < width; i++)
		r.Cat(fill);
	while(n)
		r.Cat(h[--n]);
	return r;
}

const char *TranslateText(const char *key) { return key; }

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
	if(IsBadReadPtr(address, size)) {
		s << "   <MEMORY ACCESS VIOLATION>\n";
		return;
	}
	const byte *p = (const byte *)address;
	int n = size < maximum ? size : maximum;
	for(int i = 0; i < n; i += 16) {
		int len = snprintf(line, sizeof(line), "%p ", (const void *)(p + i));
		for(int j = i; j < i + 16 && j < n; j++)
			len += snprintf(line + len, sizeof(line) - len, " %02X", p[j]);
		snprintf(line + len, sizeof(line) - len, "\n");
		s << line;
	}
}

Time TimeFromFileTime(const FILETIME& t) {
	Time r;
	SYSTEMTIME utc, local;
	if(FileTimeToSystemTime(&t, &utc) && SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
		r = Time(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond);
	return r;
}

String DefaultConfigFilePath() {
	wchar path[MAX_PATH + 8];
	DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
	WString w(path, (int)n);
	int dot = -1;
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
