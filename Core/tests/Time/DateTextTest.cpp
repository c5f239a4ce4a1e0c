// Tests of dates and times as text: the default and per-language formats, scanning in the
// scan orders with month names, time scanning, the date input filter and the settings.
#include "Fixtures.h"
#include <gtest/gtest.h>

using namespace Qel;

namespace {

// Keeps the calling thread's date settings and language for the test.
struct DateSettingsScope {
	// The initialisers read the settings when the scope is made, so it has to be declared before
	// the test changes any of them.
	String format = GetDateFormat(), scan = GetDateScan(), filter = GetDateFilter();
	int    lang = GetCurrentLanguage();
	~DateSettingsScope() {
		// The language goes back first: choosing one can also change the date format, as the
		// German test shows, so doing it last could undo the formats restored here.
		SetLanguage(lang);
		SetDateFormat(format);
		SetDateScan(scan);
		SetDateFilter(filter);
	}
};

TEST(DateText, FormatsInTheCurrentSettings) {
	DateSettingsScope scope;
	SetLanguage(LANG_EN_US);
	EXPECT_EQ(DateToText(Date(2024, 3, 5)), "03/05/2024");
	EXPECT_EQ(DateToText(Date()), "");
	// The year is padded with a blank to four places.
	EXPECT_EQ(DateToText(Date(987, 1, 2)), "01/02/ 987");
	Time t(2024, 3, 5, 7, 8, 9);
	EXPECT_EQ(TimeToText(t), "03/05/2024 07:08:09");
	EXPECT_EQ(TimeToText(t, false), "03/05/2024 07:08");
	EXPECT_EQ(TimeToText(Time()), "");
	// The fields are numbered year 1, month 2, day 3 and weekday 4, and a format may take them in
	// any order or leave some out.
	SetDateFormat("%3:02d.%2:02d.%1:4d");
	EXPECT_EQ(DateToText(Date(2024, 3, 5)), "05.03.2024");
	SetDateFormat("%4:Day, %1:d");
	EXPECT_EQ(DateToText(Date(2024, 3, 5)), "Tuesday, 2024");
	SetDateFormat(String(std::string(100, 'x').c_str())); // kept to 63 characters
	EXPECT_EQ(GetDateFormat().GetLength(), 63);
	// Names are indexed from 0, Sunday and January first. The last two calls use indexes just
	// outside the ranges.
	EXPECT_EQ(DayName(0), "Sunday");
	EXPECT_EQ(DayNameShort(6), "Sa");
	EXPECT_EQ(MonthName(11), "December");
	EXPECT_EQ(MonthNameShort(0), "Jan");
	EXPECT_EQ(MonthName(12), "");
	EXPECT_EQ(DayName(-1), "");
}

TEST(DateText, Scanning) {
	DateSettingsScope scope;
	SetLanguage(LANG_EN_US);
	Date base(2023, 6, 15);
	// Missing fields come from base, so "12/25" falls in 2023. Two-digit years up to 24 mean 20xx
	// and from 25 on 19xx, while three digits are taken as they are. A month name counts only
	// where the order expects the month. The end is the number of characters read, so trailing
	// text is left to the caller.
	struct { const char *order, *text; bool ok; Date d; int end; } cases[] = {
		{"mdy", "12/25", true, Date(2023, 12, 25), 5},
		{"mdy", "1/2/24", true, Date(2024, 1, 2), 6},
		{"mdy", "1/2/99", true, Date(1999, 1, 2), 6},
		{"mdy", "1/2/25", true, Date(1925, 1, 2), 6},
		{"mdy", "1/2/100", true, Date(100, 1, 2), 7},
		{"mdy", "2/30/2024", false, Date(), 0},
		{"mdy", "2/29/2024 x", true, Date(2024, 2, 29), 9},
		{"mdy", "13/1/2024", false, Date(), 0},
		{"mdy", "Dec 5 2024", true, Date(2024, 12, 5), 10},
		{"mdy", "december 5, 2024", true, Date(2024, 12, 5), 16},
		{"dmy", "Dec 5 2024", false, Date(), 0},
		{"dmy", "5 dec 2024", true, Date(2024, 12, 5), 10},
		{"mdy", "Foo 5 2024", false, Date(), 0},
		{"ymd", "2024-03-05", true, Date(2024, 3, 5), 10},
		{"xmd", "99.3.5", true, Date(2023, 3, 5), 6},  // other letters take a field and drop it
		{"dmy", "  7", true, Date(2023, 6, 7), 3},
		{"mdy", "", true, Date(), 0},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(String(c.order) + " " + c.text);
		// A real date to start with, so a successful scan that stores nothing is noticed.
		Date d(1, 1, 1);
		const char *end = ScanDateText(c.order, d, c.text, base);
		EXPECT_EQ(end != nullptr, c.ok);
		if(end) {
			EXPECT_TRUE(d == c.d);
			EXPECT_EQ(end - c.text, c.end);
		}
	}
	Date today = CurrentDate(), d;
	// Without a base, the current date supplies the month and year.
	ASSERT_TRUE(ScanDateText("dmy", d, "1"));
	EXPECT_TRUE(d == Date(today.year, today.month, 1));
	EXPECT_TRUE(ScanDateValue("mdy", "bad", Date(2000, 1, 1)) == Date(2000, 1, 1));
	EXPECT_TRUE(ScanDateValue("mdy", "4/5/2006", Date()) == Date(2006, 4, 5));
	// The overload without an order follows this setting: the same text now means 4 May instead of
	// 5 April.
	SetDateScan("dmy");
	EXPECT_TRUE(ScanDateValue("4/5/2006", Date()) == Date(2006, 5, 4));
}

TEST(DateText, ScanningMonthNamesOfTheLanguage) {
	DateSettingsScope scope;
	SetLanguage(LanguageCode('D', 'E', 'D', 'E') | 255 << 20);
	Date d;
	// The month name holds an a-umlaut as two UTF-8 bytes, and the point after the day is passed
	// over as a separator. The capitals in the next text show that case does not matter.
	ASSERT_TRUE(ScanDateText(d, "5. M\xc3\xa4rz 2024"));
	EXPECT_TRUE(d == Date(2024, 3, 5));
	ASSERT_TRUE(ScanDateText(d, "5 OKT 2024"));
	EXPECT_TRUE(d == Date(2024, 10, 5));
	EXPECT_EQ(DateToText(Date(2024, 3, 5)), "05.03.2024");
}

TEST(DateText, ScanningTimes) {
	// Minutes and seconds left out are 0, and a field beyond 23 or 59 fails the whole scan. After
	// "7" the x is no minute, so reading stops there with success.
	struct { const char *text; bool ok; Time t; } cases[] = {
		{"1/2/2024 13:05", true, Time(2024, 1, 2, 13, 5, 0)},
		{"1/2/2024 13:05:59", true, Time(2024, 1, 2, 13, 5, 59)},
		{"1/2/2024 24:00", false, Time()},
		{"1/2/2024 10:60", false, Time()},
		{"1/2/2024 10:00:60", false, Time()},
		{"1/2/2024 7 x", true, Time(2024, 1, 2, 7, 0, 0)},
		{"1/2/2024", true, Time(2024, 1, 2)},
		{"2/30/2024 10:00", false, Time()},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.text);
		Time t;
		const char *end = ScanTimeText("mdy", t, c.text);
		EXPECT_EQ(end != nullptr, c.ok);
		if(end) {
			EXPECT_TRUE(t == c.t);
		}
	}
	EXPECT_TRUE(ScanTimeValue("mdy", "x", Time(2000, 1, 1)) == Time(2000, 1, 1));
}

TEST(DateText, InputFilter) {
	DateSettingsScope scope;
	// A capital A admits letters and turns them into capitals, also outside ASCII. The character
	// before \r replaces those listed after it, so blank, point and minus all become a slash. A
	// comma is not listed and is refused with 0.
	SetDateFilter("A/\r .-");
	struct { int c, r; } grouped[] = {{'a', 'A'}, {'x', 'X'}, {'.', '/'}, {' ', '/'}, {'-', '/'},
	                                  {'/', '/'}, {',', 0}, {'7', '7'}, {0xE9, 0xC9}, {0x3B1, 0x391}};
	for(auto& g : grouped)
		EXPECT_EQ(FilterDateChar(g.c), g.r) << g.c;
	// With \a in place of \r, the characters listed after it are kept as typed.
	SetDateFilter("A/\a .-");
	EXPECT_EQ(FilterDateChar(' '), ' ');
	EXPECT_EQ(FilterDateChar('.'), '.');
	EXPECT_EQ(FilterDateChar('a'), 'A');
	// No letter in this filter, so letters are refused. The replacement is now the point.
	SetDateFilter(".\r /,");
	EXPECT_EQ(FilterDateChar('a'), 0);
	EXPECT_EQ(FilterDateChar('/'), '.');
	EXPECT_EQ(FilterDateChar(','), '.');
	// A small a admits letters without changing their case.
	SetDateFilter("a.");
	EXPECT_EQ(FilterDateChar('b'), 'b');
}

} // namespace
