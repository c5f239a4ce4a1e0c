// Web dates against Python's email.utils, in the zone the program runs in (the time-zone
// run repeats them in a zone with daylight saving time).
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// A UTC time as local time, by the offset the web dates use.
Time Local(const Time& utc) {
	Time t = utc;
	return t.AddSeconds(60 * (int64)GetTimeZoneMinutes());
}

String Text(const Time& t) {
	char h[64];
	snprintf(h, sizeof(h), "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
	         t.second);
	return h;
}

} // namespace

TEST(WebTime, Format) {
	EXPECT_EQ(FormatWebTime(Time(2021, 1, 5, 9, 3, 7)), "Tue, 5 Jan 2021  9:03:07 " + LocalTimeZoneText());
	EXPECT_EQ(FormatWebTime(Time(1999, 12, 31, 23, 59, 59)), "Fri, 31 Dec 1999 23:59:59 " + LocalTimeZoneText());
	EXPECT_EQ(FormatWebTime(Time()), "");
}

TEST(WebTime, ScanRules) {
	const struct {
		const char *text;
		Time utc; // Null: the text is refused
	} cases[] = {
	    {"Sun, 06 Nov 1994 08:49:37 GMT", Time(1994, 11, 6, 8, 49, 37)},
	    {"Sunday, 06 Nov 94 08:49:37 GMT", Time(1994, 11, 6, 8, 49, 37)},
	    {"  6 Nov 1994 08:49:37", Time(1994, 11, 6, 8, 49, 37)},
	    {"Tue, 5 Jan 2021  9:03:07 +0100", Time(2021, 1, 5, 8, 3, 7)},
	    {"Tue, 5 Jan 2021 9:03:07 -0230", Time(2021, 1, 5, 11, 33, 7)},
	    {"5 Jan 2021 9 : 03", Time(2021, 1, 5, 9, 3, 0)},
	    {"1 Jan 49 00:00:00 +0000", Time(2049, 1, 1)},
	    {"1 Jan 50 00:00:00 +0000", Time(1950, 1, 1)},
	    {"1 Jan 3000 12:00:00 +1300", Time(3000, 1, 1, 12)},  // a zone past 12 hours reads as 0
	    {"1 Jan 2000 12:00:00 +0160", Time(2000, 1, 1, 12)},  // so do minutes past 59
	    {"1 Jan 2000 00:30:00 +0100", Time(1999, 12, 31, 23, 30)},
	    {"29 Feb 2024 10:00:00 GMT", Time(2024, 2, 29, 10)},
	    {"Sun, 06 NOV 1994 08:49:37 GMT", Time()},
	    {"Sunday, 06-Nov-94 08:49:37 GMT", Time()},
	    {"Sun Nov  6 08:49:37 1994", Time()},
	    {"31 Feb 2021 10:00:00 GMT", Time()},
	    {"29 Feb 2023 10:00:00 GMT", Time()},
	    {"0 Jan 2021 10:00:00 GMT", Time()},
	    {"1 Jan 0 10:00:00 GMT", Time()},
	    {"1 Jan 4001 10:00:00 GMT", Time()},
	    {"1 Jan 2021 24:00:00 GMT", Time()},
	    {"1 Jan 2021 10:60:00 GMT", Time()},
	    {"1 Jan 2021 10:00:60 GMT", Time()},
	    {"1 Jan 2021 1000 GMT", Time()},
	    {"1 Jan 2021", Time()},
	    {"", Time()},
	};
	for(const auto& c : cases) {
		SCOPED_TRACE(c.text);
		Time t = ScanWebTime(c.text);
		if(c.utc.IsNull())
			EXPECT_TRUE(t.IsNull());
		else
			EXPECT_EQ(Text(t), Text(Local(c.utc)));
	}
	// Without seconds the caller's stay.
	Time t(2000, 1, 1, 1, 1, 33);
	ASSERT_TRUE(ScanWebTime("5 Jan 2021 9:03 GMT", t));
	EXPECT_EQ(Text(t), Text(Local(Time(2021, 1, 5, 9, 3, 33))));
	Time kept(2000, 1, 1);
	EXPECT_FALSE(ScanWebTime("5 Jan 2021", kept));
	EXPECT_EQ(Text(kept), "2000-01-01 00:00:00");
}

TEST(WebTime, MonthNames) {
	EXPECT_EQ(ScanMonthName("Jan"), 0);
	EXPECT_EQ(ScanMonthName("Dec"), 11);
	EXPECT_EQ(ScanMonthName("jan"), -1);
	EXPECT_EQ(ScanMonthName("January"), -1);
	EXPECT_EQ(ScanMonthName(""), -1);
}

// Python reads what we write, and we read what Python writes, in both directions through UTC.
TEST(WebTime, AgreesWithEmailUtils) {
	const Time times[] = {Time(2021, 1, 5, 9, 3, 7), Time(1994, 11, 6, 8, 49, 37),
	                      Time(2024, 7, 15, 23, 0, 0), Time(2000, 2, 29, 0, 0, 1),
	                      Time(2037, 12, 31, 12, 30, 59)};
	PeerFolder tmp("webtime");
	String ours;
	for(const Time& t : times)
		ours = ours + FormatWebTime(t) + "\n";
	ASSERT_TRUE(SaveFile(tmp("ours.txt"), ours));
	String out;
	ASSERT_EQ(tmp.Shell(R"(/usr/bin/python3 - <<'EOF'
import datetime, email.utils
for line in open('ours.txt').read().splitlines():
    utc = email.utils.parsedate_to_datetime(line).astimezone(datetime.timezone.utc)
    stamp = utc.strftime('%Y-%m-%d %H:%M:%S')
    # The same moment in the forms Python writes: +0000 and GMT (usegmt).
    print(stamp + '|' + email.utils.format_datetime(utc) + '|' + email.utils.format_datetime(utc, usegmt=True)
          + '|' + email.utils.formatdate(utc.timestamp(), localtime=False))
EOF)", &out), 0) << out.Begin();
	std::vector<String> lines = Lines(out);
	ASSERT_EQ(lines.size(), std::size(times));
	for(size_t i = 0; i < lines.size(); i++) {
		SCOPED_TRACE(lines[i].Begin());
		String rest = lines[i];
		int bar = rest.Find('|');
		Time utc = times[i];
		utc.AddSeconds(-60 * (int64)GetTimeZoneMinutes());
		EXPECT_EQ(rest.Mid(0, bar), Text(utc));
		for(rest = rest.Mid(bar + 1); !rest.IsEmpty();) {
			bar = rest.Find('|');
			String form = bar >= 0 ? rest.Mid(0, bar) : rest;
			rest = bar >= 0 ? rest.Mid(bar + 1) : String();
			EXPECT_EQ(Text(ScanWebTime(form)), Text(times[i])) << form.Begin();
		}
	}
}
