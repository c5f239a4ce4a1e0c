// Stand-ins behind the final names of dates and times until they exist.
#pragma once

struct _FILETIME;

namespace Qel {

// The fields in their final order; the default value is Null (year -32768).
struct Date {
	byte  day = 0, month = 0;
	short year = -32768;

	Date() = default;
	Date(int year, int month, int day) : day((byte)day), month((byte)month), year((short)year) {}

	bool IsNull() const { return year == -32768; }
	bool operator==(const Date& b) const = default;
};

// The fields in their final order; the default value is Null (year -32768).
struct Time {
	byte  day = 0, month = 0;
	short year = -32768;
	byte  hour = 0, minute = 0, second = 0;

	Time() = default;
	Time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
	: day((byte)day), month((byte)month), year((short)year), hour((byte)hour), minute((byte)minute),
	  second((byte)second) {}

	bool IsNull() const { return year == -32768; }
	bool operator==(const Time& b) const = default;
};

// A FILETIME (UTC) as local time.
Time TimeFromFileTime(const ::_FILETIME& t);

} // namespace Qel
