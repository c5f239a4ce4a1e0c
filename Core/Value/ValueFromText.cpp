// Typed Values from text: integers, doubles, dates and times, for the converters and their
// owners.
#include <Core/Core.h>
#include "ConvertScan.h"

namespace Qel {

namespace {

// Turns text into typed Values, with ScanValueOfType choosing the reader by type number. The
// readers return a Null for empty text and an error Value for text they reject, so callers must
// test the result. Dates and times also take a base Value, which supplies the parts the text
// leaves out.
bool IsBlank(byte c) { return c >= 1 && c <= 32; }

// The terminating zero is not a blank, so the loop cannot run past the end.
const char *SkipBlanks(const char *s) {
	while(IsBlank(*s))
		s++;
	return s;
}

} // namespace

String ScanText(const Value& v) {
	if(v.IsString())
		return v.To<String>();
	return IsTextValue(v) ? v.GetString() : StdFormatText(v);
}

Value TranslatedError(const char *message) { return ErrorValue(TranslateText(message)); }

// Sets value only when it returns INT_TEXT_NUMBER. Text of blanks alone is bad, not empty.
int ReadIntText(const char *text, int64& value) {
	if(!text || !*text)
		return INT_TEXT_EMPTY;
	const char *s = SkipBlanks(text);
	bool negative = false;
	if(*s == '+' || *s == '-')
		negative = *s++ == '-';
	if(*s < '0' || *s > '9')
		return INT_TEXT_BAD;
	uint64 magnitude = 0;
	bool beyond = false;
	for(; *s >= '0' && *s <= '9'; s++) {
		uint64 d = *s - '0';
		// Tests before multiplying, as the product could wrap: 1844674407370955161 still takes a 5
		// but not a 6. The scan goes on after an overflow, so a long number followed by letters is
		// reported as bad rather than out of range.
		if(magnitude > (UINT64_MAX - d) / 10)
			beyond = true;
		else
			magnitude = magnitude * 10 + d;
	}
	if(*SkipBlanks(s))
		return INT_TEXT_BAD;
	// A magnitude past the positive int64 numbers would wrap into negative ones, and -2^63
	// is the int64 Null: both are numbers no int64 field can hold.
	if(beyond || magnitude > (uint64)INT64_MAX)
		return INT_TEXT_RANGE;
	value = negative ? -(int64)magnitude : (int64)magnitude;
	return INT_TEXT_NUMBER;
}

Value IntValueFromText(const char *text) {
	int64 n;
	switch(ReadIntText(text, n)) {
	case INT_TEXT_EMPTY: return INT_NULL;
	case INT_TEXT_NUMBER: return n;
	}
	return TranslatedError("Invalid number !");
}

Value DoubleValueFromText(const char *text) {
	if(!text || !*text)
		return DOUBLE_NULL;
	const char *end;
	double x = ScanDouble(text, &end, true);
	// A Null from the scan means no number was read; after a number, only blanks may follow.
	if(IsNull(x) || *SkipBlanks(end))
		return TranslatedError("Invalid number !");
	return x;
}

namespace {

// The date a text leaves out: the base's date, of a Date or of a Time.
Date BaseDate(const Value& base) {
	int t = base.GetType();
	return t == DATE_V || t == TIME_V ? base.GetTimeDate() : Date();
}

Value ScanDateOfText(const String& text, const Value& base) {
	if(text.IsEmpty())
		return Date();
	Date d;
	const char *rest = ScanDateText(d, text, BaseDate(base));
	if(!rest)
		return TranslatedError("Invalid date !");
	// Other characters may trail the date, but a further digit rejects it.
	for(; *rest; rest++)
		if(*rest >= '0' && *rest <= '9')
			return TranslatedError("Invalid date !");
	return d;
}

Value ScanTimeOfText(const String& text, const Value& base, bool *hastime) {
	if(text.IsEmpty())
		return Time();
	Date d;
	const char *rest = ScanDateText(d, text, BaseDate(base));
	if(!rest)
		return TranslatedError("Invalid time !");
	Time t(d);
	// Starts from the base's time of day, which a text with only a date then keeps.
	if(base.GetType() == TIME_V || base.GetType() == DATE_V) {
		Time b = base.GetTime();
		t.hour = b.hour;
		t.minute = b.minute;
		t.second = b.second;
	}
	try {
		CParser p(rest);
		if(p.IsEof())
			return t;
		// Set before the time is checked, so it can be true beside an error result.
		if(hastime)
			*hastime = true;
		int hour = p.ReadSigned();
		if(hour < 0 || hour > 23)
			return TranslatedError("Invalid time !");
		t.hour = (byte)hour;
		// Minutes and seconds are optional in that order, and those left out keep the base's: with
		// a base of 10:20:30, "14:05" gives 14:05:30.
		byte *field[] = {&t.minute, &t.second};
		for(byte *f : field) {
			if(p.IsEof())
				break;
			p.PassChar(':');
			if(!p.IsNumber())
				return TranslatedError("Invalid time !");
			dword v = p.ReadNumber();
			if(v > 59)
				return TranslatedError("Invalid time !");
			*f = (byte)v;
		}
		if(!p.IsEof())
			return TranslatedError("Invalid time !");
	}
	catch(CParser::Error&) {
		// The parser reports malformed text by throwing; here that becomes the same error Value as
		// a field out of range.
		return TranslatedError("Invalid time !");
	}
	return t;
}

} // namespace

Value ScanValueOfType(int type, const String& text, const Value& base, bool *hastime) {
	if(hastime)
		*hastime = false;
	switch(type) {
	case INT_V:
	case INT64_V:
	case BOOL_V:
		return IntValueFromText(text);
	case DOUBLE_V:
		return DoubleValueFromText(text);
	case STRING_V:
	case WSTRING_V:
		return text;
	case DATE_V:
		return ScanDateOfText(text, base);
	case TIME_V:
		return ScanTimeOfText(text, base, hastime);
	}
	// A type without a reader gives a Null, not an error.
	return INT_NULL;
}

} // namespace Qel
