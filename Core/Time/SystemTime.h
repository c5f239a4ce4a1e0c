// The system clock, Windows file times and the local time-zone offset.
#pragma once

struct _FILETIME;

namespace Qel {

Date CurrentDate();                  // local, from the system's local clock
Time CurrentTime();                  // local, whole seconds
Time CurrentUtcTime();
bool SetLocalSystemTime(const Time& t);

Time TimeFromFileTime(const ::_FILETIME& t); // a FILETIME (UTC) as local time; Null on failure

// Local time minus UTC in minutes, for now: it follows the zone's daylight-saving rules
// however long the process runs.
int  GetTimeZoneMinutes();
// The same at the UTC time utc.
int  TimeZoneMinutesAt(const Time& utc);

String FormatTimeZone(int minutes);  // "+hhmm" / "-hhmm"
String LocalTimeZoneText();          // FormatTimeZone(GetTimeZoneMinutes())
int    ScanTimeZone(const char *text); // minutes of "+hhmm" / "-hhmm"; 0 when out of range

} // namespace Qel
