// The converters of dates and times, and the date limits they keep to.
#include <Core/Core.h>
#include "ConvertScan.h"

namespace Qel {

namespace {

// Formats and scans date and time Values, and refuses those outside a range. The range applied is
// the overlap of the converter's own bounds and a process-wide pair of limits that can be changed
// at run time. Scans parse first, then settle errors and Nulls, and only then compare with the
// range. The functions at the end hand out shared converters, each created on first use.
struct DateRange {
	Date min = Date(-4000, 1, 1);
	Date max = Date(4000, 1, 1);
};

DateRange& Limits() {
	static DateRange range;
	return range;
}

// Both helpers return a reference to an argument, so the result must be copied within the same
// statement when an argument is a temporary, as the Scans do.
template <class T> const T& Later(const T& a, const T& b)   { return a < b ? b : a; }
template <class T> const T& Earlier(const T& a, const T& b) { return b < a ? b : a; }

// "<lead><low><" and "><high>.": the range message of the date and time converters.
Value RangeError(const char *lead, const String& low, const String& high) {
	return ErrorValue(TranslateText(lead) + low + TranslateText("range\v and ") + high + ".");
}

} // namespace

Date DefaultMinDate() { return Limits().min; }
Date DefaultMaxDate() { return Limits().max; }

// The limits are read at each Scan, so a change also affects converters that already exist.
void SetDefaultDateRange(const Date& min, const Date& max) {
	Limits().min = min;
	Limits().max = max;
}

ConvertDate::ConvertDate() : minval(-4000, 1, 1), maxval(4000, 1, 1), notnull(false) {}

Value ConvertDate::Format(const Value& v) const {
	int t = v.GetType();
	// A time is cut to its date here, so a date column shows no hours.
	if((t == DATE_V || t == TIME_V) && !v.IsNull())
		return Convert::Format(v.GetTimeDate());
	return Convert::Format(v);
}

Value ConvertDate::Scan(const Value& text) const {
	Value v = ScanValueOfType(DATE_V, ScanText(text), defaultval);
	if(v.IsError())
		return v;
	if(v.IsNull())
		return notnull ? NotNullError() : v;
	// The narrower bound wins on each side: own bounds of -4000 to 4000 with a process minimum of
	// 1 January 2000 accept nothing earlier than that day. Both ends are included.
	Date low = Later(minval, DefaultMinDate());
	Date high = Earlier(maxval, DefaultMaxDate());
	Date d = v.GetTimeDate();
	if(!(d < low) && !(high < d))
		return v;
	return RangeError("Date must be between ", DateToText(low), DateToText(high));
}

int ConvertDate::Filter(int chr) const { return FilterDateChar(chr); }

ConvertTime::ConvertTime() : minval(Date(-4000, 1, 1)), maxval(Date(4000, 1, 1)), notnull(false) {}

Value ConvertTime::Format(const Value& v) const {
	if(v.IsNull())
		return String();
	int t = v.GetType();
	if(t == TIME_V || (timealways && t == DATE_V)) {
		Time tm = v.GetTime();
		// Midnight is taken as a date without a time and shown as such, unless timealways is set.
		if(tm.hour == 0 && tm.minute == 0 && tm.second == 0 && !timealways)
			return DateToText(tm);
		return TimeToText(tm, seconds);
	}
	return Convert::Format(v);
}

Value ConvertTime::Scan(const Value& text) const {
	bool hastime;
	Value v = ScanValueOfType(TIME_V, ScanText(text), defaultval, &hastime);
	if(v.IsError())
		return v;
	if(v.IsNull())
		return notnull ? NotNullError() : v;
	Time tm = v.GetTime();
	// With dayend, a text without a time means the last second of that day, which suits the upper
	// end of a period. The Value is rebuilt because v, not tm, is returned.
	if(!hastime && dayend) {
		tm.hour = 23;
		tm.minute = 59;
		tm.second = 59;
		v = tm;
	}
	Time low = Later(minval, Time(DefaultMinDate()));
	Time high = Earlier(maxval, Time(DefaultMaxDate()));
	if(!(tm < low) && !(high < tm))
		return v;
	return RangeError("Time must be between ", TimeToText(low, true), TimeToText(high, true));
}

int ConvertTime::Filter(int chr) const {
	if(chr == ' ' || chr == '.' || chr == ':' || (chr >= '0' && chr <= '9'))
		return chr;
	// A comma becomes a point before the date filter is asked, so that filter has no say over
	// commas.
	return chr == ',' ? '.' : FilterDateChar(chr);
}

const Convert& GetDateConvert() {
	static ConvertDate cv(Date(-4000, 1, 1), Date(4000, 1, 1));
	return cv;
}

// Differs from the converter above in its range as well as in refusing Null: it ends at 31
// December 3000 and has no negative years.
const Convert& GetDateConvertNotNull() {
	static ConvertDate cv(Date(0, 0, 0), Date(3000, 12, 31), true);
	return cv;
}

const Convert& GetTimeConvert() {
	static ConvertTime cv(Date(-4000, 1, 1), Date(4000, 1, 1));
	return cv;
}

// The not-null time converter keeps the range of the other one.
const Convert& GetTimeConvertNotNull() {
	static ConvertTime cv(Date(-4000, 1, 1), Date(4000, 1, 1), true);
	return cv;
}

} // namespace Qel
