// The standard formatters of the Format engine: printf-like ids, names, the choice form,
// number forms, letter and Roman numbering, strings, dates and the catch-all text.
#include <Core/Core.h>

namespace Qel {

namespace {

// Each reading takes the stored value directly when the type matches exactly and otherwise asks
// the Value to convert, because the same formatter is registered for bool, int, int64 and double
// arguments alike.
int IntReading(const Value& v)      { return v.Is<int>() ? v.To<int>() : v.GetInt(); }
int64 Int64Reading(const Value& v)  { return v.Is<int64>() ? v.To<int64>() : v.GetInt64(); }
double DoubleReading(const Value& v) { return v.Is<double>() ? v.To<double>() : v.GetDouble(); }

// The option text of a printf conversion keeps only flags, widths and precisions, each
// number at most 1000: the text may come from a translation, and any other character could
// make the C library read arguments that were never passed.
String PrintfFormat(const String& format, const String& id) {
	String r = "%";
	for(const char *s = format; *s;) {
		if(*s >= '0' && *s <= '9') {
			const char *b = s;
			int v = 0;
			// The value stops growing once it passes 1000, so a long run of digits cannot
			// overflow, yet s still steps over the whole run: 99999 stops at 9999 and goes out as
			// 1000.
			for(; *s >= '0' && *s <= '9'; s++)
				if(v <= 1000)
					v = v * 10 + (*s - '0');
			if(v > 1000)
				r.Cat("1000");
			else
				r.Cat(b, (int)(s - b)); // as written: a leading 0 is the zero-padding flag
		}
		else {
			if(strchr("-+ #.", *s))
				r.Cat(*s);
			s++;
		}
	}
	r.Cat(id);
	return r;
}

String IntegerDefault(const Formatting& f) { return IntToString(IntReading(f.arg)); }

String PrintfInt(const Formatting& f) {
	int v = IntReading(f.arg);
	// The plain form bypasses printf, so INT_MIN, the int Null, gives empty text here; with a
	// width or another id it is printed as a number.
	if(f.format.IsEmpty() && f.id == "d")
		return IntToString(v);
	return Sprintf(PrintfFormat(f.format, f.id), v);
}

String PrintfInt64(const Formatting& f) {
	return Sprintf(PrintfFormat(f.format, f.id), Int64Reading(f.arg));
}

String PrintfDouble(const Formatting& f) {
	String r = Sprintf(PrintfFormat(f.format, f.id), DoubleReading(f.arg));
	// The C library takes its decimal point from the current locale, which may be a comma; the
	// result here has a point either way.
	r.Replace(",", ".");
	return r;
}

// Clauses "N%" (the selector modulo N), "N1,N2:text;" (the text when the selector is one of
// the numbers) and a last one without numbers taken as it is.
String Choice(const Formatting& f) {
	int v = IntReading(f.arg);
	const char *s = f.format;
	// Reads an optional minus and digits. On failure p and n stay untouched, so the caller can
	// still return the clause as text. Large numbers are held to INT_MAX in size, with x kept in
	// 64 bits so that the last multiplication cannot overflow.
	auto number = [](const char *&p, int& n) {
		const char *q = p;
		bool minus = *q == '-';
		if(minus)
			q++;
		if(*q < '0' || *q > '9')
			return false;
		int64 x = 0;
		for(; *q >= '0' && *q <= '9'; q++)
			if(x < INT_MAX)
				x = x * 10 + (*q - '0');
		n = (int)(minus ? -std::min(x, (int64)INT_MAX) : std::min(x, (int64)INT_MAX));
		p = q;
		return true;
	};
	// With "10%1:one;2,3:few;many" the selector 12 becomes 2, skips the first clause and gives
	// "few"; 15 becomes 5, matches nothing and gives "many".
	while(*s) {
		const char *p = s;
		int n;
		if(!number(p, n))
			return s;
		if(*p == '%') {
			// A modulus below 1 counts as 1, which avoids division by zero. The remainder keeps
			// the sign of the selector, so -12 with 10% becomes -2.
			v = v % std::max(n, 1);
			s = p + 1;
			continue;
		}
		bool match = n == v;
		// The list is read to its end even after a match, because p must arrive at the colon for
		// the text to be found.
		while(*p == ',') {
			p++;
			if(!number(p, n))
				return s;
			match = match || n == v;
		}
		if(*p != ':')
			return s;
		const char *text = p + 1;
		const char *end = strchr(text, ';');
		if(match)
			return end ? String(text, end) : String(text);
		if(!end)
			return String();
		s = end + 1;
	}
	return String();
}

String Cased(const String& s, const Formatting& f) {
	int cs = GetLanguageCharset(f.language);
	// The case of the id sets the case of the name: MONTH gives capitals, month small letters, and
	// Month, with its mixed case, leaves the name as the language has it.
	if(f.id[0] >= 'A' && f.id[0] <= 'Z' && f.id[f.id.GetLength() - 1] >= 'A' && f.id[f.id.GetLength() - 1] <= 'Z' && f.id.GetLength() > 1)
		return ToUpper(s, cs);
	if(f.id[0] >= 'a' && f.id[0] <= 'z')
		return ToLower(s, cs);
	return s;
}

// Months count from 1 in the argument and from 0 in the name lookup, hence the subtraction; days
// are passed on unchanged.
String Month(const Formatting& f)      { return Cased(MonthName(IntReading(f.arg) - 1, f.language), f); }
String MonthShort(const Formatting& f) { return Cased(MonthNameShort(IntReading(f.arg) - 1, f.language), f); }
String Day(const Formatting& f)        { return Cased(DayName(IntReading(f.arg), f.language), f); }
String DayShort(const Formatting& f)   { return Cased(DayNameShort(IntReading(f.arg), f.language), f); }

String TwelveHour(const Formatting& f) {
	int h = IntReading(f.arg) % 12;
	// Hours 0 and 12 both leave remainder 0 and show as 12, while 15 shows as 3.
	if(h == 0)
		h = 12;
	return f.format.StartsWith("0", 1) ? FormatIntPadded(h, 2, '0') : FormatIntDecimal(h);
}

// "-" (left-justify), a width, "." and a precision, each optional; blanks between them.
String StringForm(const Formatting& f) {
	String text = f.arg.Is<String>() ? f.arg.To<String>() : f.arg.GetString();
	if(f.format.IsEmpty())
		return text;
	int count = text.GetCharCount();
	bool left = false;
	int width = count, precision = count;
	try {
		CParser p(f.format);
		left = p.Char('-');
		if(p.IsSignedNumber())
			width = p.ReadSigned();
		if(p.Char('.') && p.IsSignedNumber())
			precision = p.ReadSigned();
	}
	catch(CParser::Error&) {
	}
	// The precision cuts before the width pads, so the count is taken again after the cut. Width 6
	// and precision 3 turn "abcdef" into "abc" and three spaces.
	if(precision < count) {
		TruncateChars(text, std::max(precision, 0));
		count = text.GetCharCount();
	}
	if(width > count) {
		String spaces;
		// Padding is limited to 1000 spaces, so a huge width in the format cannot build a huge
		// string.
		for(int i = count; i < width && i < count + 1000; i++)
			spaces.Cat(' ');
		text = left ? text + spaces : spaces + text;
	}
	return text;
}

String DateForm(const Formatting& f) {
	Date d = f.arg.Is<Date>() ? f.arg.To<Date>() : f.arg.GetTimeDate();
	return FormatDateWithPattern(d, GetLanguageInfo(f.language).datePattern);
}

String TimeForm(const Formatting& f) {
	Time t = f.arg.Is<Time>() ? f.arg.To<Time>() : f.arg.GetTime();
	return FormatDateTimePattern(t, GetLanguageInfo(f.language).timePattern);
}

// "+", digits (default 6, may be negative), "@", ",", "!", "^" with "+" and a width; the id
// adds significant digits (v), the language's separators (l), fixed (f) or exponent (e) form.
String NumberForm(const Formatting& f) {
	if(f.arg.IsNull())
		return String();
	double x = DoubleReading(f.arg);
	const char *s = f.format;
	int flags = 0, digits = 6, exponentWidth = 0;
	// The parts are tested once each in this fixed order, and whatever is out of place is ignored:
	// "2!" sets two digits and keeps zeros, while "!2" keeps zeros but leaves digits at 6.
	if(*s == '+') {
		flags |= FD_SIGN;
		s++;
	}
	if((*s == '-' && s[1] >= '0' && s[1] <= '9') || (*s >= '0' && *s <= '9')) {
		bool minus = *s == '-';
		s += minus;
		digits = 0;
		for(; *s >= '0' && *s <= '9'; s++)
			if(digits < 1000)
				digits = digits * 10 + (*s - '0');
		// A negative count rounds to the left of the decimal point: -2 shows 1234 as 1200.
		if(minus)
			digits = -digits;
	}
	if(*s == '@') {
		flags |= FD_NOTHSEPS;
		s++;
	}
	if(*s == ',') {
		flags |= FD_COMMA;
		s++;
	}
	if(*s == '!') {
		flags |= FD_ZEROS;
		s++;
	}
	if(*s == '^') {
		s++;
		if(*s == '+') {
			flags |= FD_SIGN_EXP;
			s++;
		}
		for(; *s >= '0' && *s <= '9'; s++)
			if(exponentWidth < 1000)
				exponentWidth = exponentWidth * 10 + (*s - '0');
	}
	// The id is read letter by letter: "vlf" sets significant digits, then the language's form,
	// then the fixed form.
	const char *id = f.id;
	if(*id++ == 'v')
		flags |= FD_DIGITS;
	bool language = *id == 'l';
	id += language;
	if(*id == 'f')
		flags |= FD_FIX;
	else if(*id == 'e')
		flags |= FD_EXP;
	if(language)
		return GetLanguageInfo(f.language).FormatNumber(x, digits, flags, exponentWidth);
	return FormatDouble(x, digits, flags, exponentWidth);
}

// The case of the one-letter id picks the case of the output: 28 is AB under A and ab under a.
String Alpha(const Formatting& f) { return FormatIntAlpha(IntReading(f.arg), f.id[0] == 'A'); }
String Roman(const Formatting& f) { return FormatIntRoman(IntReading(f.arg), f.id[0] == 'R'); }

String ValueText(const Formatting& f) {
	String s = StdFormatText(f.arg);
	// For a value without text the option text serves as the replacement.
	return s.IsEmpty() ? f.format : s;
}

} // namespace

void RegisterStdFormatters() {
	static LazyMutex lock;
	static volatile bool done;
	// Once registration is done, callers leave here without taking the lock. The flag is tested
	// again under it, since another thread may have finished while this one waited.
	if(__atomic_load_n(&done, __ATOMIC_ACQUIRE))
		return;
	Mutex::Lock __(lock);
	if(done)
		return;
	static const int numbers[] = {BOOL_V, INT_V, INT64_V, DOUBLE_V};
	for(int type : numbers) {
		RegisterFormatter(type, "", IntegerDefault);
		for(const char *id : {"c", "d", "i", "o", "x", "X", "ld", "li", "lo", "lx", "lX"})
			RegisterFormatter(type, id, PrintfInt);
		for(const char *id : {"lld", "lli", "llo", "llx", "llX"})
			RegisterFormatter(type, id, PrintfInt64);
		for(const char *id : {"e", "E", "f", "g", "G"})
			RegisterFormatter(type, id, PrintfDouble);
		// For numbers "s" means the choice form; strings get width and precision under the same id
		// below.
		RegisterFormatter(type, "s", Choice);
		for(const char *id : {"Month", "month", "MONTH"})
			RegisterFormatter(type, id, Month);
		for(const char *id : {"Mon", "mon", "MON"})
			RegisterFormatter(type, id, MonthShort);
		for(const char *id : {"Day", "day", "DAY"})
			RegisterFormatter(type, id, Day);
		for(const char *id : {"Dy", "dy", "DY"})
			RegisterFormatter(type, id, DayShort);
		RegisterFormatter(type, "tw", TwelveHour);
	}
	RegisterStringFormatter("s", StringForm);
	for(int type : {VOID_V, ERROR_V, DATE_V})
		RegisterFormatter(type, "", DateForm);
	RegisterFormatter(TIME_V, "", TimeForm);
	for(const char *id : {"n", "ne", "nf", "nl", "nle", "nlf", "v", "ve", "vf", "vl", "vle", "vlf"})
		RegisterNumberFormatter(id, NumberForm);
	RegisterNumberFormatter("a", Alpha);
	RegisterNumberFormatter("A", Alpha);
	RegisterNumberFormatter("r", Roman);
	RegisterNumberFormatter("R", Roman);
	RegisterValueFormatter("vt", ValueText);
	RegisterValueFormatter("", ValueText);
	// This must stay last: the release store pairs with the acquire load above, so a thread that
	// sees done also sees every registration.
	__atomic_store_n(&done, true, __ATOMIC_RELEASE);
}

} // namespace Qel
