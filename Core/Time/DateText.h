// Dates and times as text in the conventions of the current language: the date format, the
// order of fields in typed dates and the date input filter (per thread, else the process's),
// translated day and month names, and date and time scanning.
#pragma once

namespace Qel {

// A Format pattern over year, month, day and weekday ("%2:02d/%3:02d/%1:4d").
void   SetDateFormat(const char *format);
// The order of typed fields, letters y, m and d ("mdy"); other letters skip a field.
void   SetDateScan(const char *order);
// What a date entry accepts: a leading "a" or "A" lets letters pass (A upper-cased), then
// characters that pass; characters between carriage returns map to the one before them.
void   SetDateFilter(const char *filter);
String GetDateFormat();
String GetDateScan();
String GetDateFilter();

// Names in the language (0: the current one); index 0 is Sunday and January.
String DayName(int i, int lang = 0);
String DayNameShort(int i, int lang = 0);
String MonthName(int i, int lang = 0);
String MonthNameShort(int i, int lang = 0);

String DateToText(const Date& d);                  // Null gives ""
String TimeToText(const Time& t, bool seconds = true);

// The position after the date, or null when the text holds none; fields the text leaves
// out come from base (today when base is Null). An empty text gives Null.
const char *ScanDateText(const char *order, Date& d, const char *text, const Date& base = Date());
const char *ScanDateText(Date& d, const char *text, const Date& base = Date());
Date        ScanDateValue(const char *order, const char *text, const Date& def);
Date        ScanDateValue(const char *text, const Date& def);
const char *ScanTimeText(const char *order, Time& t, const char *text);
const char *ScanTimeText(Time& t, const char *text);
Time        ScanTimeValue(const char *order, const char *text, const Time& def);
Time        ScanTimeValue(const char *text, const Time& def);

int         FilterDateChar(int c);                // 0 refuses c

} // namespace Qel
