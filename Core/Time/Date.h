// Date and Time: calendar values over the proleptic Gregorian calendar, day 0 being
// 1 January of year 0, with their arithmetic, ISO weeks, Easter, leap seconds and binary form.
#pragma once

namespace Qel {

class Stream;

struct Date {
	byte  day = 0;        // 1..31
	byte  month = 0;      // 1..12
	short year = -32768;  // -32768: Null

	Date() = default;
	Date(int year, int month, int day) : day((byte)day), month((byte)month), year((short)year) {}

	bool IsNull() const                    { return year == -32768; }
	bool IsValid() const;

	int  GetDayNumber() const;             // INT_MIN for Null
	void SetDayNumber(int n);              // INT_MIN gives Null

	int  Compare(const Date& b) const;     // -1, 0, 1 by year, month, day
	static bool Less(const Date& a, const Date& b) { return a.Compare(b) < 0; }

	Date& operator+=(int days)             { SetDayNumber(GetDayNumber() + days); return *this; }
	Date& operator-=(int days)             { SetDayNumber(GetDayNumber() - days); return *this; }

	void Serialize(Stream& s);             // day, month, year (little-endian 16 bits)
};

inline bool operator==(const Date& a, const Date& b) {
	return a.day == b.day && a.month == b.month && a.year == b.year;
}
inline bool operator<(const Date& a, const Date& b)  { return a.Compare(b) < 0; }
inline bool operator<=(const Date& a, const Date& b) { return a.Compare(b) <= 0; }
inline bool operator>(const Date& a, const Date& b)  { return a.Compare(b) > 0; }
inline bool operator>=(const Date& a, const Date& b) { return a.Compare(b) >= 0; }

inline int  operator-(const Date& a, const Date& b) { return a.GetDayNumber() - b.GetDayNumber(); }
inline Date operator+(Date d, int days)             { return d += days; }
inline Date operator+(int days, Date d)             { return d += days; }
inline Date operator-(Date d, int days)             { return d -= days; }

bool IsLeapYear(int year);
int  GetDaysOfMonth(int month, int year);
int  DayOfWeek(const Date& d);             // 0 Sunday .. 6 Saturday; -3 for Null
int  DayOfYear(const Date& d);             // 1 for 1 January

inline Date FirstDayOfMonth(Date d)        { d.day = 1; return d; }
inline Date LastDayOfMonth(Date d)         { d.day = (byte)GetDaysOfMonth(d.month, d.year); return d; }
inline Date FirstDayOfYear(Date d)         { d.month = d.day = 1; return d; }
inline Date LastDayOfYear(Date d)          { d.month = 12; d.day = 31; return d; }

Date AddMonths(Date d, int months);        // the day clamped to the new month's length
Date AddYears(Date d, int years);
int  MonthsBetween(const Date& a, const Date& b);          // whole months from a to b
int  MonthsBetweenRoundedUp(const Date& a, const Date& b); // months begun

Date DateOfIsoWeek(int year, int week);    // the Monday of the week
int  IsoWeekNumber(const Date& d, int& isoYear);
Date EasterDay(int year);

struct Time : Date {
	byte hour = 0;
	byte minute = 0;
	byte second = 0;

	Time() = default;
	Time(const Date& d) : Date(d) {}
	Time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
	: Date(year, month, day), hour((byte)hour), minute((byte)minute), second((byte)second) {}

	bool  IsValid() const;

	int64 ToSeconds() const;               // day number * 86400 + time of day
	void  FromSeconds(int64 s);

	int   Compare(const Time& b) const;
	static bool  Less(const Time& a, const Time& b) { return a.Compare(b) < 0; }
	static int64 DiffSeconds(const Time& a, const Time& b) { return a.ToSeconds() - b.ToSeconds(); }

	Time& AddSeconds(int64 s)              { FromSeconds(ToSeconds() + s); return *this; }
	Time& SubtractSeconds(int64 s)         { FromSeconds(ToSeconds() - s); return *this; }

	void  Serialize(Stream& s);            // the date's four bytes, hour, minute, second
};

inline bool TimeEquals(const Time& a, const Time& b) {
	return (const Date&)a == (const Date&)b && a.hour == b.hour && a.minute == b.minute &&
	       a.second == b.second;
}
inline bool operator==(const Time& a, const Time& b) { return TimeEquals(a, b); }
inline bool operator<(const Time& a, const Time& b)  { return a.Compare(b) < 0; }
inline bool operator<=(const Time& a, const Time& b) { return a.Compare(b) <= 0; }
inline bool operator>(const Time& a, const Time& b)  { return a.Compare(b) > 0; }
inline bool operator>=(const Time& a, const Time& b) { return a.Compare(b) >= 0; }

inline Time operator+(Time t, int64 s)     { return t.AddSeconds(s); }
inline Time operator+(int64 s, Time t)     { return t.AddSeconds(s); }
inline Time operator-(Time t, int64 s)     { return t.SubtractSeconds(s); }
// Seconds, not days as for a Date.
inline Time operator+(Time t, int s)       { return t.AddSeconds(s); }
inline Time operator+(int s, Time t)       { return t.AddSeconds(s); }
inline Time operator-(Time t, int s)       { return t.SubtractSeconds(s); }

int   LeapSecondCount(const Time& t);      // 0..27, by the time's month
int64 ToLeapSeconds(const Time& t);        // seconds since 1970 plus the leap seconds
Time  FromLeapSeconds(int64 s);

} // namespace Qel
