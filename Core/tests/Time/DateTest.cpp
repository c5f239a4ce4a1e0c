// Tests of the calendar values: day numbers, weekdays, ISO weeks and Easter against Python's
// datetime and dateutil over the years 1 to 9999, leap seconds against tzdata, and the edge
// cases of stepping, validity and the binary forms.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <windows.h>

using namespace Qel;
using QelTest::Hex;

namespace {

// Each record is a letter and its numbers. D holds year, month, day, day number, weekday, ISO year
// and ISO week; E holds a year with the month and day of Easter; L holds a year, a month and the
// leap seconds counted on its first day.
TEST(Date, AgreesWithPythonOverTheYearsOneToNineThousand) {
	String text = LoadFile(QEL_PEER_FIXTURES "/calendar-cases.txt");
	ASSERT_FALSE(text.IsEmpty());
	// Counted so that a shortened fixture, or one whose records go unrecognised, cannot pass with
	// few checks made.
	int dates = 0, easters = 0, leaps = 0;
	for(const char *s = text; *s;) {
		char kind = *s++;
		int v[7];
		// Only D records carry seven numbers. Reading a wrong amount would put the scan out of
		// step for the rest of the text.
		int n = kind == 'D' ? 7 : 3;
		for(int i = 0; i < n; i++)
			v[i] = ScanInt(s, &s);
		// Line ends are skipped here so that the loop test sees either the next letter or the end
		// of the text.
		while(*s == '\n' || *s == '\r')
			s++;
		if(kind == 'D') {
			Date d(v[0], v[1], v[2]);
			// ASSERT stops at the first mismatch, where EXPECT could report tens of thousands.
			ASSERT_EQ(d.GetDayNumber(), v[3]) << v[0] << "-" << v[1] << "-" << v[2];
			Date back;
			back.SetDayNumber(v[3]);
			ASSERT_TRUE(back == d) << v[3];
			ASSERT_EQ(DayOfWeek(d), v[4]) << v[0] << "-" << v[1] << "-" << v[2];
			int isoYear;
			// The call also fills isoYear, which differs from the calendar year for some days
			// around New Year, so it is compared only afterwards.
			ASSERT_EQ(IsoWeekNumber(d, isoYear), v[6]) << v[0] << "-" << v[1] << "-" << v[2];
			ASSERT_EQ(isoYear, v[5]);
			dates++;
		}
		else if(kind == 'E') {
			ASSERT_TRUE(EasterDay(v[0]) == Date(v[0], v[1], v[2])) << v[0];
			easters++;
		}
		else if(kind == 'L') {
			ASSERT_EQ(LeapSecondCount(Time(v[0], v[1], 1)), v[2]) << v[0] << "-" << v[1];
			leaps++;
		}
	}
	// More than 69993 dates, seven for each year on average, and below exactly one Easter for each
	// of the 9999 years.
	EXPECT_GT(dates, 9999 * 7);
	EXPECT_EQ(easters, 9999);
	EXPECT_GT(leaps, 1000);
}

TEST(Date, DayNumbersRoundTripAcrossNegativeYears) {
	// Years run through 0 without a gap. Day 0 is 1 January of year 0, day -1 the last day of year
	// -1, and that year's 365 days put its first day at -365.
	EXPECT_EQ(Date(0, 1, 1).GetDayNumber(), 0);
	Date d;
	d.SetDayNumber(-1);
	EXPECT_TRUE(d == Date(-1, 12, 31));
	EXPECT_EQ(Date(-1, 1, 1).GetDayNumber(), -365);
	// Steps of 997 days give 4514 dates, from about year -2190 to 10130, falling on varying days
	// and months.
	for(int n = -800000; n < 3700000; n += 997) {
		d.SetDayNumber(n);
		ASSERT_TRUE(d.IsValid());
		ASSERT_EQ(d.GetDayNumber(), n);
	}
	// Weekdays count from Sunday as 0, so Saturday is 6 and Monday 1.
	EXPECT_EQ(DayOfWeek(Date(2000, 1, 1)), 6);
	EXPECT_EQ(DayOfWeek(Date(1600, 1, 3)), 1);
	EXPECT_EQ(DayOfWeek(Date(-1, 12, 31)), 5); // day -1: the Friday before Saturday 0000-01-01
	// A null date has the day number INT_MIN. Its weekday of -3 lies outside 0 to 6 and equals
	// (INT_MIN + 6) % 7 in C++, where a remainder keeps the sign.
	EXPECT_EQ(DayOfWeek(Date()), -3);
	EXPECT_EQ(Date().GetDayNumber(), INT_MIN);
	d.SetDayNumber(INT_MIN);
	EXPECT_TRUE(d.IsNull());
}

TEST(Date, SteppingByMonthsAndYears) {
	// A day the target month lacks is cut to that month's last. For -25 months from March 2024,
	// the month lands on February 2022 and day 31 becomes 28.
	struct { Date d; int months; Date result; } cases[] = {
		{Date(2024, 1, 31), 1, Date(2024, 2, 29)},
		{Date(2023, 1, 31), 1, Date(2023, 2, 28)},
		{Date(2024, 1, 15), -1, Date(2023, 12, 15)},
		{Date(2024, 3, 31), -25, Date(2022, 2, 28)},
		{Date(2024, 12, 1), 13, Date(2026, 1, 1)},
	};
	for(auto& c : cases)
		EXPECT_TRUE(AddMonths(c.d, c.months) == c.result) << c.months;
	EXPECT_TRUE(AddYears(Date(2024, 2, 29), 1) == Date(2025, 2, 28));
	// Only completed months count, and day 29 has not reached day 31. So this is 0 although
	// AddMonths takes 31 January to 29 February.
	EXPECT_EQ(MonthsBetween(Date(2024, 1, 31), Date(2024, 2, 29)), 0);
	EXPECT_EQ(MonthsBetweenRoundedUp(Date(2024, 1, 31), Date(2024, 2, 29)), 1);
	EXPECT_EQ(MonthsBetween(Date(2023, 5, 10), Date(2024, 5, 10)), 12);
	EXPECT_EQ(DayOfYear(Date(2024, 12, 31)), 366);
	EXPECT_EQ(DayOfYear(Date(2023, 1, 1)), 1);
	EXPECT_TRUE(LastDayOfMonth(Date(2100, 2, 3)) == Date(2100, 2, 28));
	EXPECT_TRUE(Date(2024, 3, 1) - 1 == Date(2024, 2, 29));
	// 366 days because 29 February 2024 lies in between.
	EXPECT_EQ(Date(2024, 3, 1) - Date(2023, 3, 1), 366);
	// ISO week 1 is the week containing 4 January, and the answer is its Monday. In 2021 that is 4
	// January itself, so the days before it still belong to week 53 of 2020.
	EXPECT_TRUE(DateOfIsoWeek(2021, 1) == Date(2021, 1, 4));
	int isoYear;
	EXPECT_EQ(IsoWeekNumber(Date(2021, 1, 1), isoYear), 53);
	EXPECT_EQ(isoYear, 2020);
	EXPECT_EQ(IsoWeekNumber(Date(2024, 12, 30), isoYear), 1);
	EXPECT_EQ(isoYear, 2025);
	EXPECT_TRUE(EasterDay(2019) == Date(2019, 4, 21));
	EXPECT_TRUE(EasterDay(2025) == Date(2025, 4, 20));
}

TEST(Date, ValidityAndOrder) {
	// The Gregorian rule also holds for year 0 and below: -4 is a leap year, while -100 divides by
	// 100 but not by 400.
	EXPECT_TRUE(IsLeapYear(2000) && IsLeapYear(0) && IsLeapYear(-4));
	EXPECT_FALSE(IsLeapYear(1900) || IsLeapYear(-100));
	EXPECT_EQ(GetDaysOfMonth(2, 2024), 29);
	EXPECT_EQ(GetDaysOfMonth(2, 2100), 28);
	Date null;
	// A null date stays valid whatever its day field holds.
	null.day = 77;
	EXPECT_TRUE(null.IsValid());
	EXPECT_TRUE(Date(2024, 2, 29).IsValid());
	for(Date bad : {Date(2023, 2, 29), Date(2024, 0, 1), Date(2024, 13, 1), Date(2024, 1, 0)})
		EXPECT_FALSE(bad.IsValid());
	EXPECT_TRUE(Time().IsValid());
	EXPECT_FALSE(Time(2023, 2, 29).IsValid());
	// Second 60 is refused, so a Time cannot express a leap second itself.
	EXPECT_FALSE(Time(2024, 1, 1, 0, 0, 60).IsValid());
	EXPECT_FALSE(Time(2024, 1, 1, 24, 0, 0).IsValid());
	EXPECT_LT(Date(-5, 12, 31).Compare(Date(1, 1, 1)), 0);
	EXPECT_TRUE(Date(2024, 1, 31) < Date(2024, 2, 1));
	EXPECT_TRUE(Time(2024, 1, 1, 10, 0, 1) > Time(2024, 1, 1, 10, 0, 0));
	EXPECT_TRUE(Time::Less(Time(2024, 1, 1, 9, 59, 59), Time(2024, 1, 1, 10)));
}

TEST(Date, SecondsAndLeapSeconds) {
	Time t(2024, 3, 5, 7, 8, 9);
	// The cast comes before the product: about 739000 days times 86400 is some 6.4e10, too much
	// for an int.
	EXPECT_EQ(t.ToSeconds(), (int64)Date(2024, 3, 5).GetDayNumber() * 86400 + 7 * 3600 + 8 * 60 + 9);
	Time u;
	u.FromSeconds(t.ToSeconds());
	EXPECT_TRUE(u == t);
	// The leap day of 2024 has already passed, so 366 days reach one day beyond the same date in
	// 2025.
	EXPECT_TRUE(t + 86400 * 366 == Time(2025, 3, 6, 7, 8, 9));
	EXPECT_TRUE(t - 10 == Time(2024, 3, 5, 7, 7, 59));
	EXPECT_EQ(Time::DiffSeconds(Time(2024, 1, 1), Time(2023, 12, 31, 23, 59, 0)), 60);
	EXPECT_EQ(LeapSecondCount(Time(1960, 1, 1)), 0);
	EXPECT_EQ(LeapSecondCount(Time(2016, 11, 30)), 26);
	EXPECT_EQ(LeapSecondCount(Time(2016, 12, 31)), 27); // the one a table of 26 misses
	EXPECT_EQ(LeapSecondCount(Time(2100, 1, 1)), 27);
	// This count starts at 1970, unlike ToSeconds, which starts at day 0. For 2000 it is the Unix
	// time 946684800 plus the 22 leap seconds inserted by then.
	EXPECT_EQ(ToLeapSeconds(Time(1970, 1, 1)), 0);
	Time y2k(2000, 1, 1);
	EXPECT_EQ(ToLeapSeconds(y2k), 946684800 + 22);
	EXPECT_TRUE(FromLeapSeconds(ToLeapSeconds(y2k)) == y2k);
}

TEST(Date, BinaryForms) {
	StringStream out;
	Date d(2024, 3, 5);
	d.Serialize(out);
	Date null;
	null.Serialize(out);
	Time t(2024, 3, 5, 7, 8, 9);
	t.Serialize(out);
	// Day and month take a byte each, the year two with the low byte first: 2024 is 07E8 hex,
	// stored as E8 07. The null date stores year 8000 hex, which is -32768. A Time adds hour,
	// minute and second.
	EXPECT_EQ(Hex(out.GetResult()), "05 03 E8 07 00 00 00 80 05 03 E8 07 07 08 09");

	StringStream in(out.GetResult());
	Date a, b;
	Time c;
	// Nothing in the bytes marks where a value starts or which type it has, so reading must follow
	// the order of writing.
	a.Serialize(in);
	b.Serialize(in);
	c.Serialize(in);
	EXPECT_TRUE(a == d && b.IsNull() && c == t);
	EXPECT_FALSE(in.IsError());

	StringStream two(String("\x05\x03", 2));
	Date cut;
	cut.Serialize(two);
	EXPECT_EQ(cut.day, 5);
	EXPECT_EQ(cut.month, 3);
	// The missing year bytes read as FF FF, which is -1, so only the stream's error state tells
	// that the value is incomplete.
	EXPECT_EQ(cut.year, -1);
	EXPECT_TRUE(two.IsError());

	// A time form cut anywhere after its date is a load error too, not a time with 255 fields.
	String whole = out.GetResult().Mid(8);
	// The eight bytes skipped above are the two dates. Lengths 4 to 6 keep the date part whole and
	// lack three, two or one of the time bytes.
	for(int n = 4; n < 7; n++) {
		StringStream part(whole.Mid(0, n));
		Time t;
		t.Serialize(part);
		EXPECT_TRUE(part.IsError()) << n << " bytes";
	}
}

// Run twice: in the test environment's zone and, as CoreTimeZone, in Europe/Berlin.
TEST(TimeZone, OffsetFollowsDaylightSavingTime) {
	// The two clocks are read at slightly different moments, so the difference is cut to whole
	// minutes: 7201 seconds count as 7200.
	EXPECT_EQ(GetTimeZoneMinutes() * 60, Time::DiffSeconds(CurrentTime(), CurrentUtcTime()) / 60 * 60);
	TIME_ZONE_INFORMATION tz;
	GetTimeZoneInformation(&tz);
	int winter = TimeZoneMinutesAt(Time(2024, 1, 15, 12));
	int summer = TimeZoneMinutesAt(Time(2024, 7, 15, 12));
	// Windows defines the bias as UTC minus local time, so its sign is turned: a bias of -60 is an
	// offset of 60 minutes.
	EXPECT_EQ(winter, -(int)tz.Bias);
	// Month 0 marks a zone without daylight saving time, where there is no summer offset to
	// compare.
	if(tz.DaylightDate.wMonth) {
		EXPECT_EQ(summer, winter - (int)tz.DaylightBias);
	}
	char zone[64];
	if(GetEnvironmentVariableA("TZ", zone, sizeof(zone)) && strcmp(zone, "Europe/Berlin") == 0) {
		EXPECT_EQ(winter, 60);
		EXPECT_EQ(summer, 120);
		// The hour of the change in spring (01:00 UTC on the last Sunday of March).
		EXPECT_EQ(TimeZoneMinutesAt(Time(2024, 3, 31, 0, 59, 59)), 60);
		EXPECT_EQ(TimeZoneMinutesAt(Time(2024, 3, 31, 1, 0, 0)), 120);
	}
}

TEST(TimeZone, Texts) {
	EXPECT_EQ(FormatTimeZone(90), "+0130");
	EXPECT_EQ(FormatTimeZone(-330), "-0530");
	EXPECT_EQ(FormatTimeZone(0), "+0000");
	EXPECT_EQ(ScanTimeZone("+0530"), 330);
	EXPECT_EQ(ScanTimeZone("-0100"), -60);
	// A blank is accepted in place of the plus sign.
	EXPECT_EQ(ScanTimeZone(" 0200"), 120);
	// Hour 13, minute 75 and text without digits are all refused with 0, which a caller cannot
	// tell from UTC.
	EXPECT_EQ(ScanTimeZone("1300"), 0);
	EXPECT_EQ(ScanTimeZone("0175"), 0);
	EXPECT_EQ(ScanTimeZone("x"), 0);
	EXPECT_EQ(ScanTimeZone(LocalTimeZoneText()), GetTimeZoneMinutes());
}

TEST(TimeZone, FileTimesAreLocal) {
	FILETIME ft;
	// The third field is the day of the week, which SystemTimeToFileTime ignores, so 0 will do.
	SYSTEMTIME st = {2024, 7, 0, 15, 12, 30, 45, 0};
	SystemTimeToFileTime(&st, &ft); // UTC
	Time local = TimeFromFileTime(ft);
	// The shift must be the offset in force at that summer instant, not the one of the day the
	// test runs.
	EXPECT_EQ(Time::DiffSeconds(local, Time(2024, 7, 15, 12, 30, 45)), TimeZoneMinutesAt(Time(2024, 7, 15, 12, 30, 45)) * 60);
	FILETIME bad = {0xFFFFFFFF, 0xFFFFFFFF};
	EXPECT_TRUE(TimeFromFileTime(bad).IsNull());
}

} // namespace
