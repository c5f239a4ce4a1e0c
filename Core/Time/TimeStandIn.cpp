// Stand-ins of dates and times (see TimeStandIn.h).
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

Time TimeFromFileTime(const FILETIME& t) {
	Time r;
	SYSTEMTIME utc, local;
	if(FileTimeToSystemTime(&t, &utc) && SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
		r = Time(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond);
	return r;
}

} // namespace Qel
