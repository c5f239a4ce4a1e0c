// Calendar arithmetic by closed formulas: day numbers, weekdays, month and year steps, ISO
// weeks, Easter, second counts, leap seconds and the binary forms.
#include <Core/Core.h>

namespace Qel {

static const byte daysInMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
static const short daysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int GetDaysOfMonth(int month, int year) {
	ASSERT(month >= 1 && month <= 12);
	return daysInMonth[month] + (month == 2 && IsLeapYear(year));
}

bool Date::IsValid() const {
	if(IsNull())
		return true;
	if(month == 0 || month > 12 || day == 0)
		return false;
	return day <= GetDaysOfMonth(month, year);
}

int Date::GetDayNumber() const {
	if(IsNull())
		return INT_MIN;
	// Moved into a positive 400-year cycle (146097 days) first.
	int q = year / 400 - 2;
	int y = year - 400 * q;
	int n = 146097 * q + 365 * y + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400 + daysBefore[month] + day;
	if(month > 2 && IsLeapYear(y))
		n++;
	return n;
}

void Date::SetDayNumber(int n) {
	if(n == INT_MIN) {
		*this = Date();
		return;
	}
	int c = n / 146097;
	int r = n - 146097 * c;
	int y = 400 * c;
	if(r < 0) {
		y -= 400;
		r += 146097;
	}
	int leap = 1; // the first year of a 400-year cycle
	if(r >= 36525) { // past the first century, which has 36525 days
		int k = (r - 1) / 36524;
		y += 100 * k;
		r = r - 1 - 36524 * k;
		leap = 0;
	}
	if(r >= leap + 1460) { // past the first four-year block
		r -= leap;
		int k = (r + 1) / 1461;
		y += 4 * k;
		r = r + 1 - 1461 * k;
		leap = 1;
	}
	if(r >= leap + 365) {
		r -= leap;
		int k = r / 365;
		y += k;
		r -= 365 * k;
		leap = 0;
	}
	year = (short)y;
	if(r < 31) {
		month = 1;
		day = (byte)(r + 1);
	}
	else if(r < 59 + leap) {
		month = 2;
		day = (byte)(r - 30);
	}
	else {
		int m = 12;
		while(daysBefore[m] + leap > r)
			m--;
		month = (byte)m;
		day = (byte)(r - daysBefore[m] - leap + 1);
	}
}

int Date::Compare(const Date& b) const {
	if(year != b.year)
		return year < b.year ? -1 : 1;
	if(month != b.month)
		return month < b.month ? -1 : 1;
	if(day != b.day)
		return day < b.day ? -1 : 1;
	return 0;
}

void Date::Serialize(Stream& s) {
	if(s.IsLoading()) {
		day = (byte)s.Get();
		month = (byte)s.Get();
		year = (short)s.Get16();
	}
	else {
		s.Put(day);
		s.Put(month);
		s.Put16(year);
	}
}

int DayOfWeek(const Date& d) {
	if(d.IsNull())
		return -3;
	int w = (d.GetDayNumber() + 6) % 7;
	return w < 0 ? w + 7 : w; // also before year 0
}

int DayOfYear(const Date& d) { return d + 1 - FirstDayOfYear(d); }

Date AddMonths(Date d, int months) {
	int t = months + d.month - 1;
	int k = FloorDiv(t, 12);
	d.year = (short)(d.year + k);
	d.month = (byte)(t - 12 * k + 1);
	d.day = (byte)std::min((int)d.day, GetDaysOfMonth(d.month, d.year));
	return d;
}

Date AddYears(Date d, int years) {
	d.year = (short)(d.year + years);
	d.day = (byte)std::min((int)d.day, GetDaysOfMonth(d.month, d.year));
	return d;
}

int MonthsBetween(const Date& a, const Date& b) {
	return 12 * (b.year - a.year) + (b.month - a.month) - (b.day < a.day);
}

int MonthsBetweenRoundedUp(const Date& a, const Date& b) {
	return 12 * (b.year - a.year) + (b.month - a.month) + (a.day < b.day);
}

// The day number of the Monday that starts ISO week 1 of the year; day 584390 is Monday,
// 3 January 1600. The division rounds down, so years before 1600 find their Monday too.
static int IsoWeekOneStart(int year) {
	int j = Date(year, 1, 1).GetDayNumber();
	int w = 584390 + 7 * FloorDiv(j - 584390, 7);
	return j - w <= 3 ? w : w + 7;
}

Date DateOfIsoWeek(int year, int week) {
	Date d;
	d.SetDayNumber(IsoWeekOneStart(year) + 7 * (week - 1));
	return d;
}

int IsoWeekNumber(const Date& d, int& isoYear) {
	int n = d.GetDayNumber();
	int base;
	isoYear = d.year;
	int next = IsoWeekOneStart(d.year + 1);
	if(n >= next) {
		isoYear = d.year + 1;
		base = next;
	}
	else {
		base = IsoWeekOneStart(d.year);
		if(n < base) {
			isoYear = d.year - 1;
			base = IsoWeekOneStart(d.year - 1);
		}
	}
	return (n - base) / 7 + 1;
}

Date EasterDay(int year) {
	int g = year % 19;
	int c = year / 100;
	int s = (3 * c + 3) >> 2;
	int h = (19 * g + s - (8 * c + 13) / 25 + 15) % 30;
	int j = h + ((29578 - g - 32 * h) >> 10); // one less for h = 29, and for h = 28 when g > 10
	int k = year % 7 + (year >> 2) - s + 2;
	int x = 7 * ((j + k) / 7) - k;          // counted from 1 March = 1
	return Date(year, 3 + (x >> 5), (x >> 5) + (x & 31));
}

bool Time::IsValid() const {
	if(IsNull())
		return true;
	return month >= 1 && month <= 12 && day >= 1 && day <= GetDaysOfMonth(month, year) &&
	       hour <= 23 && minute <= 59 && second <= 59;
}

int64 Time::ToSeconds() const {
	return (int64)GetDayNumber() * 86400 + hour * 3600 + minute * 60 + second;
}

void Time::FromSeconds(int64 s) {
	SetDayNumber((int)(s / 86400));
	int r = (int)(s % 86400);
	hour = (byte)(r / 3600);
	minute = (byte)(r / 60 % 60);
	second = (byte)(r % 60);
}

int Time::Compare(const Time& b) const {
	int c = Date::Compare(b);
	if(c)
		return c;
	if(hour != b.hour)
		return hour < b.hour ? -1 : 1;
	if(minute != b.minute)
		return minute < b.minute ? -1 : 1;
	if(second != b.second)
		return second < b.second ? -1 : 1;
	return 0;
}

void Time::Serialize(Stream& s) {
	Date::Serialize(s);
	if(s.IsLoading()) {
		int h = s.Get(), m = s.Get(), c = s.Get();
		hour = (byte)h;
		minute = (byte)m;
		second = (byte)c;
		if(c < 0) // the form ended early: no time of 255 fields read as if it were whole
			s.SetLoadError();
	}
	else {
		s.Put(hour);
		s.Put(minute);
		s.Put(second);
	}
}

// Insertion months of leap seconds, year * 12 + month - 1, as tzdata's leap-seconds.list has
// them (the last one at the end of 2016).
static const int leapSecondMonths[] = {
	1972 * 12 + 5, 1972 * 12 + 11, 1973 * 12 + 11, 1974 * 12 + 11, 1975 * 12 + 11, 1976 * 12 + 11,
	1977 * 12 + 11, 1978 * 12 + 11, 1979 * 12 + 11, 1981 * 12 + 5, 1982 * 12 + 5, 1983 * 12 + 5,
	1985 * 12 + 5, 1987 * 12 + 11, 1989 * 12 + 11, 1990 * 12 + 11, 1992 * 12 + 5, 1993 * 12 + 5,
	1994 * 12 + 5, 1995 * 12 + 11, 1997 * 12 + 5, 1998 * 12 + 11, 2005 * 12 + 11, 2008 * 12 + 11,
	2012 * 12 + 5, 2015 * 12 + 5, 2016 * 12 + 11,
};

int LeapSecondCount(const Time& t) {
	static byte table[1200]; // January 1970 .. December 2069
	static LazyMutex lock;
	static volatile bool built;
	if(!__atomic_load_n(&built, __ATOMIC_ACQUIRE)) {
		Mutex::Lock __(lock);
		if(!built) {
			for(int i = 0; i < (int)(sizeof(leapSecondMonths) / sizeof(int)); i++)
				for(int m = leapSecondMonths[i] - 1970 * 12; m < 1200; m++)
					table[m] = (byte)(i + 1);
			__atomic_store_n(&built, true, __ATOMIC_RELEASE);
		}
	}
	int i = (t.year - 1970) * 12 + t.month - 1;
	return table[i < 0 ? 0 : i > 1199 ? 1199 : i];
}

static const int64 epoch1970 = 719528LL * 86400; // 1970-01-01 00:00:00

int64 ToLeapSeconds(const Time& t) { return t.ToSeconds() - epoch1970 + LeapSecondCount(t); }

Time FromLeapSeconds(int64 s) {
	Time t;
	t.FromSeconds(epoch1970 + s);
	return t.SubtractSeconds(LeapSecondCount(t));
}

} // namespace Qel
