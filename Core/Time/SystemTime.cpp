// Clocks, file-time conversion and the time-zone offset, over the Win32 time functions.
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

// Wraps the Win32 clock and zone calls, passing between Time and SYSTEMTIME through two small
// converters that work in whole seconds. Zone offsets are found by converting a UTC time to local
// time and subtracting the two, so Windows applies the daylight-saving rules. The text functions
// at the end turn such an offset into signed hours and minutes and back.
static Time FromSystemTime(const SYSTEMTIME& t) {
	return Time(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

static SYSTEMTIME ToSystemTime(const Time& t) {
	SYSTEMTIME s = {};
	s.wYear = t.year;
	s.wMonth = t.month;
	s.wDay = t.day;
	s.wHour = t.hour;
	s.wMinute = t.minute;
	s.wSecond = t.second;
	return s;
}

Time CurrentTime() {
	SYSTEMTIME t;
	GetLocalTime(&t);
	return FromSystemTime(t);
}

Date CurrentDate() { return CurrentTime(); }

Time CurrentUtcTime() {
	SYSTEMTIME t;
	GetSystemTime(&t);
	return FromSystemTime(t);
}

bool SetLocalSystemTime(const Time& t) {
	SYSTEMTIME s = ToSystemTime(t);
	return SetLocalTime(&s);
}

// A null zone pointer selects the system's current zone.
Time TimeFromFileTime(const FILETIME& t) {
	SYSTEMTIME utc, local;
	if(FileTimeToSystemTime(&t, &utc) && SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
		return FromSystemTime(local);
	return Time();
}

int TimeZoneMinutesAt(const Time& utc) {
	SYSTEMTIME u = ToSystemTime(utc), local;
	if(!SystemTimeToTzSpecificLocalTime(nullptr, &u, &local))
		return 0;
	return (int)(Time::DiffSeconds(FromSystemTime(local), utc) / 60);
}

// Asked of the zone's rules at every call: an offset measured once would be wrong after the
// next daylight-saving change in a long-running process.
int GetTimeZoneMinutes() {
	// The clock is read once and the local time derived from that reading; two readings could
	// straddle a second and spoil the division into minutes.
	SYSTEMTIME u, local;
	GetSystemTime(&u);
	u.wMilliseconds = 0;
	if(!SystemTimeToTzSpecificLocalTime(nullptr, &u, &local))
		return 0;
	return (int)(Time::DiffSeconds(FromSystemTime(local), FromSystemTime(u)) / 60);
}

String FormatTimeZone(int minutes) {
	int a = minutes < 0 ? -minutes : minutes;
	char h[32];
	int n = 0;
	h[n++] = minutes < 0 ? '-' : '+';
	int hours = a / 60;
	char d[12];
	int k = 0;
	// Digits come out lowest first and are reversed below. For -330, hours is 5, padded to "05",
	// and the result is "-0530".
	do {
		d[k++] = (char)('0' + hours % 10);
		hours /= 10;
	} while(hours);
	if(k < 2)
		d[k++] = '0';
	while(k)
		h[n++] = d[--k];
	h[n++] = (char)('0' + a % 60 / 10);
	// Taking a % 10 is enough for the last minute digit, because 60 is a multiple of 10.
	h[n++] = (char)('0' + a % 10);
	return String(h, n);
}

String LocalTimeZoneText() { return FormatTimeZone(GetTimeZoneMinutes()); }

// Hours and minutes are split as decimal digits: "-0530" reads as -530, giving 30 + 5 * 60 = 330
// and so -330. A refused text gives 0, the same as a zero offset.
int ScanTimeZone(const char *text) {
	int v = ScanInt(text);
	if(IsNull(v))
		return 0;
	int a = v < 0 ? -v : v;
	if(a >= 1300 || a % 100 >= 60)
		return 0;
	return (v < 0 ? -1 : 1) * (a % 100 + a / 100 * 60);
}

} // namespace Qel
