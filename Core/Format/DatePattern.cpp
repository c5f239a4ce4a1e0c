// The date and time pattern interpreter.
#include <Core/Core.h>

namespace Qel {

String FormatDateWithPattern(const Date& d, const char *pattern) {
	// Null and an empty pattern are settled before the widening to Time, because
	// FormatDateTimePattern answers an empty pattern with the text of a Time, not of a Date.
	if(d.IsNull())
		return String();
	if(!pattern || !*pattern)
		return DateToText(d);
	return FormatDateTimePattern(Time(d), pattern);
}

static void CatNumber(String& r, int v, bool twoDigits) {
	if(twoDigits && v >= 0 && v < 10)
		r.Cat('0');
	r.Cat(FormatIntDecimal(v));
}

String FormatDateTimePattern(const Time& t, const char *pattern) {
	if(t.IsNull())
		return String();
	if(!pattern || !*pattern)
		return TimeToText(t, true);
	String r;
	for(const char *s = pattern; *s;) {
		int c = *s;
		int n = 1;
		if(strchr("DMYhHms", c))
			while(s[n] == c)
				n++;
		switch(c) {
		case 'D': CatNumber(r, t.day, n > 1); break;
		case 'M': CatNumber(r, t.month, n > 1); break;
		case 'Y':
			// For the year 2005, Y gives 5, YY gives 05, and YYY or longer gives 2005.
			if(n >= 3)
				CatNumber(r, t.year, false);
			else
				CatNumber(r, t.year % 100, n == 2);
			break;
		case 'h': CatNumber(r, t.hour, n > 1); break;
		// Maps 0..23 to the 12-hour clock: hour 0 gives 11 % 12 + 1 = 12, hour 13 gives 24 % 12 +
		// 1 = 1.
		case 'H': CatNumber(r, (t.hour + 11) % 12 + 1, n > 1); break;
		case 'm': CatNumber(r, t.minute, n > 1); break;
		case 's': CatNumber(r, t.second, n > 1); break;
		case '<': {
			// <am/pm>: the first text before noon. Noon itself and the hour after it are pm.
			const char *slash = strchr(s + 1, '/');
			const char *close = slash ? strchr(slash + 1, '>') : nullptr;
			if(!close)
				return r;
			if(t.hour < 12)
				r.Cat(s + 1, (int)(slash - s - 1));
			else
				r.Cat(slash + 1, (int)(close - slash - 1));
			s = close + 1;
			continue;
		}
		case '`':
			// The character after a backquote is copied literally, so a backquoted D prints D; a
			// backquote that ends the pattern prints itself.
			if(s[1]) {
				r.Cat(s[1]);
				s += 2;
				continue;
			}
			r.Cat('`');
			break;
		default:
			r.Cat(c);
		}
		s += n;
	}
	return r;
}

} // namespace Qel
