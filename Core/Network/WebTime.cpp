// Web dates: writing them in the local zone and reading them into it.
#include <Core/Core.h>

namespace Qel {

static const char *const sDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
static const char *const sMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

String FormatWebTime(const Time& t)
{
	if(t.IsNull() || !t.IsValid())
		return String();
	char h[64];
	snprintf(h, sizeof(h), "%s, %d %s %d %2d:%02d:%02d ", sDayNames[DayOfWeek(t)], t.day,
	         sMonthNames[t.month - 1], t.year, t.hour, t.minute, t.second);
	return h + LocalTimeZoneText();
}

int ScanMonthName(const String& name)
{
	for(int i = 0; i < 12; i++)
		if(name == sMonthNames[i])
			return i;
	return -1;
}

namespace {

// The few tokens of a web date, white space skipped after each as the C-like lexer does.
struct sWebDateReader {
	const char *s;

	static bool IsSpace(int c) { return c > 0 && c <= ' '; }
	static bool IsIdStart(int c) {
		return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
	}
	static bool IsDigit(int c) { return c >= '0' && c <= '9'; }

	void SkipSpaces() {
		while(IsSpace((byte)*s))
			s++;
	}
	bool IsId() const { return IsIdStart((byte)*s); }
	String ReadId() {
		const char *b = s;
		while(IsIdStart((byte)*s) || IsDigit((byte)*s))
			s++;
		String id(b, s);
		SkipSpaces();
		return id;
	}
	bool Char(int c) {
		if(*s != c)
			return false;
		s++;
		SkipSpaces();
		return true;
	}
	// An optionally signed decimal within min..max.
	bool ReadInt(int min, int max, int& v) {
		bool minus = *s == '-';
		if(*s == '-' || *s == '+') {
			s++;
			SkipSpaces();
		}
		if(!IsDigit((byte)*s))
			return false;
		int64 n = 0;
		while(IsDigit((byte)*s)) {
			n = n * 10 + (*s++ - '0');
			if(n > INT_MAX)
				return false;
		}
		SkipSpaces();
		v = int(minus ? -n : n);
		return v >= min && v <= max;
	}
};

} // namespace

bool ScanWebTime(const char *text, Time& t)
{
	sWebDateReader r{text};
	r.SkipSpaces();
	if(r.IsId()) { // the day name
		r.ReadId();
		r.Char(',');
	}
	int day, year, hour, minute, second = t.second;
	if(!r.ReadInt(1, 31, day) || !r.IsId())
		return false;
	int month = ScanMonthName(r.ReadId());
	if(month < 0 || !r.ReadInt(1, 4000, year))
		return false;
	if(year < 50)
		year += 2000;
	else if(year < 100)
		year += 1900;
	if(!r.ReadInt(0, 23, hour) || !r.Char(':') || !r.ReadInt(0, 59, minute))
		return false;
	if(r.Char(':') && !r.ReadInt(0, 59, second))
		return false;
	Time x(year, month + 1, day, hour, minute, second);
	if(!x.IsValid()) // 31 February is no date to move
		return false;
	x.AddSeconds(60 * (int64)(GetTimeZoneMinutes() - ScanTimeZone(r.s)));
	if(!x.IsValid())
		return false;
	t = x;
	return true;
}

Time ScanWebTime(const char *text)
{
	Time t(1970, 1, 1); // seconds start from 0 when the text has none
	t.second = 0;
	return ScanWebTime(text, t) ? t : Time();
}

} // namespace Qel
