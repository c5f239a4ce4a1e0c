// Dates in the mail and web style: "Tue, 5 Jan 2021  9:03:07 +0100".
#pragma once

namespace Qel {

// t is local time: the zone written is always the local one. Empty for an invalid t.
String FormatWebTime(const Time& t);
// Reads "[day name,] day month year hh:mm[:ss] [zone]" into local time. Without seconds t
// keeps its own. False for anything malformed or impossible.
bool   ScanWebTime(const char *text, Time& t);
Time   ScanWebTime(const char *text); // the Null Time on failure
int    ScanMonthName(const String& name); // 0 to 11 for "Jan" to "Dec" exactly, else -1

} // namespace Qel
