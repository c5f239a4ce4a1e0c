// Date settings, day and month names, dates and times as text and back, the date filter.
#include <Core/Core.h>

namespace Qel {

namespace {

// Keeps three text settings (output pattern, field order, input filter) and uses them to write
// dates and times as text, read them back and screen typed characters. Each setting has one copy
// per thread and one for the process: a read falls back to the process copy while the thread's is
// empty, and a set on the main thread writes both. Scanning is layered: the time scanner runs the
// date scanner first, and the value forms turn a null position into the caller's default.
struct DateSetting {
	char process[64];
	char *Thread();          // this thread's copy, empty until set on the thread
	const char *Get() { const char *t = Thread(); return *t ? t : process; }
	void Set(const char *s) {
		Copy(Thread(), s);
		if(IsMainThread())
			Copy(process, s);
	}
	static void Copy(char *t, const char *s) {
		// Cut to 63 bytes so that the closing zero fits. A null pointer counts as an empty text,
		// and an empty thread copy makes that thread read the process copy again.
		size_t n = s ? strnlen(s, 63) : 0;
		memcpy(t, s, n);
		t[n] = 0;
	}
};

// Date settings are read rarely enough for C++ thread_local storage.
thread_local char threadSetting[3][64];

DateSetting settings[3] = {{"%2:02d/%3:02d/%1:4d"}, {"mdy"}, {"A/\a .-"}};

// The row is found from the object's own place in settings, so this works only for elements of
// that array, and threadSetting needs a row for each of them.
char *DateSetting::Thread() { return threadSetting[this - settings]; }

enum { FORMAT, SCAN, FILTER };

const char *dayKeys[7] = {"date\vSunday", "date\vMonday", "date\vTuesday", "date\vWednesday",
                          "date\vThursday", "date\vFriday", "date\vSaturday"};
const char *shortDayKeys[7] = {"date\vSu", "date\vMo", "date\vTu", "date\vWe", "date\vTh", "date\vFr", "date\vSa"};
const char *monthKeys[12] = {"date\vJanuary", "date\vFebruary", "date\vMarch", "date\vApril",
                             "date\vMay", "date\vJune", "date\vJuly", "date\vAugust",
                             "date\vSeptember", "date\vOctober", "date\vNovember", "date\vDecember"};
// The separate "sdate" context keeps the short May apart from the full name, which has the same
// English text.
const char *shortMonthKeys[12] = {"sdate\vJan", "sdate\vFeb", "sdate\vMar", "sdate\vApr",
                                  "sdate\vMay", "sdate\vJun", "sdate\vJul", "sdate\vAug",
                                  "sdate\vSep", "sdate\vOct", "sdate\vNov", "sdate\vDec"};

String Name(const char **keys, int count, int i, int lang) {
	if(i < 0 || i >= count)
		return String();
	// A missing translation falls back to the English text held in the key itself, so an index in
	// range still yields a name.
	String s = GetTranslation(lang, keys[i]);
	return s.IsEmpty() ? String(KeyEnglishText(keys[i])) : s;
}

} // namespace

void   SetDateFormat(const char *format) { settings[FORMAT].Set(format); }
void   SetDateScan(const char *order)    { settings[SCAN].Set(order); }
void   SetDateFilter(const char *filter) { settings[FILTER].Set(filter); }
String GetDateFormat()                   { return settings[FORMAT].Get(); }
String GetDateScan()                     { return settings[SCAN].Get(); }
String GetDateFilter()                   { return settings[FILTER].Get(); }

String DayName(int i, int lang)          { return Name(dayKeys, 7, i, lang); }
String DayNameShort(int i, int lang)     { return Name(shortDayKeys, 7, i, lang); }
String MonthName(int i, int lang)        { return Name(monthKeys, 12, i, lang); }
String MonthNameShort(int i, int lang)   { return Name(shortMonthKeys, 12, i, lang); }

String DateToText(const Date& d) {
	if(d.IsNull())
		return String();
	// The arguments are numbered by the pattern: with the initial one, 5 March 2024 takes argument
	// 2, then 3, then 1 and gives "03/05/2024".
	return FormatFour(settings[FORMAT].Get(), (int)d.year, (int)d.month, (int)d.day, DayOfWeek(d));
}

String TimeToText(const Time& t, bool seconds) {
	if(t.IsNull())
		return String();
	String r = DateToText(t);
	char h[16];
	int n = 0;
	auto two = [&](int v) {
		h[n++] = (char)('0' + v / 10 % 10);
		h[n++] = (char)('0' + v % 10);
	};
	h[n++] = ' ';
	two(t.hour);
	h[n++] = ':';
	two(t.minute);
	if(seconds) {
		h[n++] = ':';
		two(t.second);
	}
	r.Cat(h, n);
	return r;
}

// Walks the order letters and the text side by side, one number or month word per letter. The
// result is built in r and stored at the end, so a refused text leaves d as it was.
const char *ScanDateText(const char *order, Date& d, const char *text, const Date& base) {
	const byte *s = (const byte *)text;
	if(!*s) {
		d = Date();
		return text;
	}
	Date r = base.IsNull() ? CurrentDate() : base;
	auto digit = [](int c) { return c >= '0' && c <= '9'; };
	// Bytes from 128 up count as letters so that month names with non-ASCII characters stay whole;
	// this is why the text is read as unsigned bytes.
	auto wordChar = [](int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128; };
	for(const char *o = order; *o; o++) {
		// Whatever is neither digit nor letter separates fields, so "5/3/24" and "5 - 3. 24" read
		// alike.
		while(*s && !digit(*s) && !wordChar(*s))
			s++;
		if(!*s)
			break;
		int64 v = 0;
		if(digit(*s)) {
			// Capped: a year of 32768 or more is out of range anyway.
			for(; digit(*s); s++)
				if(v < 100000000)
					v = v * 10 + (*s - '0');
		}
		else {
			// A word can only stand for a month: with "mdy", "March 5, 2024" is read, while "5
			// March 2024" fails at the second field.
			if(*o != 'm')
				return nullptr;
			const byte *w = s;
			while(wordChar(*s))
				s++;
			// Both sides are upper-cased, so case does not matter; full and short names of the
			// current language are accepted.
			String word = ToUpper(String((const char *)w, (const char *)s), CHARSET_DEFAULT);
			int month = 0;
			for(int i = 0; i < 12 && !month; i++)
				if(word == ToUpper(MonthName(i), CHARSET_DEFAULT) ||
				   word == ToUpper(MonthNameShort(i), CHARSET_DEFAULT))
					month = i + 1;
			if(!month)
				return nullptr;
			v = month;
		}
		switch(*o) {
		case 'y':
			// Short years are windowed: 24 gives 2024, 25 gives 1925, 99 gives 1999, and 100 stays
			// the year 100.
			r.year = (short)(v + (v <= 24 ? 2000 : v <= 99 ? 1900 : 0));
			break;
		case 'm':
			if(v < 1 || v > 12)
				return nullptr;
			r.month = (byte)v;
			break;
		case 'd':
			if(v < 1 || v > 31)
				return nullptr;
			r.day = (byte)v;
			break;
		}
	}
	// The length of the month can be checked only once all fields are in, as the day may come
	// before the year. It also covers fields taken from base: a lone "2" read as the month over a
	// base of 31 January is refused.
	if(!r.IsNull() && (r.month < 1 || r.month > 12 || r.day < 1 || r.day > GetDaysOfMonth(r.month, r.year)))
		return nullptr;
	d = r;
	return (const char *)s;
}

const char *ScanDateText(Date& d, const char *text, const Date& base) {
	return ScanDateText(GetDateScan(), d, text, base);
}

// The default stands in for unreadable text only; an empty text scans successfully and returns
// Null.
Date ScanDateValue(const char *order, const char *text, const Date& def) {
	Date d;
	return ScanDateText(order, d, text) ? d : def;
}

Date ScanDateValue(const char *text, const Date& def) { return ScanDateValue(GetDateScan(), text, def); }

// The date part takes its numbers first, whatever separates them: with "mdy", "10:30" is read as
// 30 October, not as a time. Up to three numbers after the date become hour, minute and second.
const char *ScanTimeText(const char *order, Time& t, const char *text) {
	Date d;
	const char *s = ScanDateText(order, d, text);
	if(!s)
		return nullptr;
	Time r(d);
	byte *field[3] = {&r.hour, &r.minute, &r.second};
	static const int limit[3] = {23, 59, 59};
	for(int i = 0; i < 3; i++) {
		while(*s == ' ' || *s == ':')
			s++;
		if(*s < '0' || *s > '9')
			break;
		int v = 0;
		// All digits are consumed, but the value stops growing at four digits, so a long run
		// cannot overflow and still fails the limit below.
		for(; *s >= '0' && *s <= '9'; s++)
			if(v < 1000)
				v = v * 10 + (*s - '0');
		if(v > limit[i])
			return nullptr;
		*field[i] = (byte)v;
	}
	t = r;
	return s;
}

const char *ScanTimeText(Time& t, const char *text) { return ScanTimeText(GetDateScan(), t, text); }

Time ScanTimeValue(const char *order, const char *text, const Time& def) {
	Time t;
	return ScanTimeText(order, t, text) ? t : def;
}

Time ScanTimeValue(const char *text, const Time& def) { return ScanTimeValue(GetDateScan(), text, def); }

// Digits pass whatever the filter says. With the filter "a.\r,;\r", letters pass unchanged, '.'
// passes, and ',' or ';' comes back as '.'.
int FilterDateChar(int c) {
	if(c >= '0' && c <= '9')
		return c;
	const char *f = settings[FILTER].Get();
	if(*f == 'a' || *f == 'A') {
		if(IsLetterChar(c))
			return *f == 'A' ? ToUpperChar(c) : c;
		f++;
	}
	int last = 0;       // the last plain character of the list
	bool group = false; // inside a carriage-return group: characters map to last
	for(; *f; f++) {
		if(*f == '\r') {
			group = !group;
			continue;
		}
		// The cast matters where char is signed: a filter byte above 127 would otherwise be
		// negative and never equal c.
		if((byte)*f == c)
			return group ? last : c;
		if(!group)
			last = (byte)*f;
	}
	return 0;
}

} // namespace Qel
