// The records of per-language information: the cache, filling a record from the built-in
// table and GetLocaleInfoW, the current record, and numbers with a language's separators.
#include <Core/Core.h>
#include "LanguageTable.h"

#include <windows.h>

namespace Qel {

// Builds one record of names, separators and collation per language on first request and keeps it
// in a cache guarded by cacheLock. The key is the language without its character-set bits, so a
// language has one record whatever its set. currentInfo is a shortcut past the lock: a language
// switch empties it, and the next GetCurrentLanguageInfo fills it again. SetLanguageInfo
// overwrites a record in place, so references handed out earlier show the new content. The number
// functions read only the separators of their own record.
void LanguageInfo::Clear() {
	englishName.Clear();
	nativeName.Clear();
	thousandSeparator.Clear();
	decimalPoint.Clear();
	datePattern.Clear();
	timePattern.Clear();
	for(int i = 0; i < 12; i++) {
		monthNames[i].Clear();
		shortMonthNames[i].Clear();
		wideMonthNames[i].Clear();
		wideShortMonthNames[i].Clear();
	}
	for(int i = 0; i < 7; i++) {
		dayNames[i].Clear();
		shortDayNames[i].Clear();
		wideDayNames[i].Clear();
		wideShortDayNames[i].Clear();
	}
	// Compare calls this pointer without a test, so it must never be null; the constructor gets
	// its value from here.
	compare = DefaultLanguageCompare;
	indexLetter = DefaultIndexLetter;
}

// The locale item as 16-bit text; false when the call fails.
static bool LocaleWText(LCID lcid, LCTYPE item, WString& text) {
	wchar h[1000] = {};
	// The call answers the number of characters written with the terminator, and 0 when it fails.
	if(GetLocaleInfoW(lcid, item, h, 1000) <= 0)
		return false;
	text = WString(h);
	return true;
}

WString GetLocaleWText(int lcid, int item) {
	WString text;
	LocaleWText(lcid, item, text);
	return text;
}

String GetLocaleText(int lcid, int item) { return GetLocaleWText(lcid, item).ToString(); }

void LanguageInfo::Set(int lang) {
	language = lang;
	const LanguageTableRow *row = FindLanguageRow(lang);
	// A language outside the table gets its code and nothing else; a new record then keeps the
	// empty texts and default collation of Clear.
	if(!row)
		return;
	const char *tab1 = strchr(row->text, '\t');
	const char *tab2 = strchr(tab1 + 1, '\t');
	englishName = String(row->text, tab1);
	// GetLanguageInfo passes a code without character-set bits, for which GetLanguageCharset
	// answers UTF-8, so the name of a cached record stays in UTF-8.
	nativeName = ConvertCharset(String(tab1 + 1, tab2), GetLanguageCharset(lang), CHARSET_UTF8, 31);
	// The casts keep bytes from 128 up from turning negative where char is signed. Bytes 4 and 9
	// give 4 * 256 + 9 = 1033.
	int lcid = (byte)tab2[1] << 8 | (byte)tab2[2];
	// Without a locale identifier the record has its two names, but its separators stay as they
	// were, empty in a new record.
	if(!lcid)
		return;
	bool czech = (lang & 0xFFFFF) == LANG_CS_CZ;
	compare = czech ? CzechLanguageCompare : DefaultLanguageCompare;
	indexLetter = czech ? CzechIndexLetter : DefaultIndexLetter;
	// A failed query keeps these defaults rather than whatever its buffer holds.
	thousandSeparator = ",";
	decimalPoint = ".";
	WString s;
	if(LocaleWText(lcid, LOCALE_STHOUSAND, s))
		thousandSeparator = WideToString(s);
	if(LocaleWText(lcid, LOCALE_SDECIMAL, s))
		decimalPoint = WideToString(s);
	for(int i = 0; i < 12; i++) {
		// The item numbers of the months are consecutive, so January's plus i selects month i; the
		// abbreviated names and the days below work alike.
		wideMonthNames[i] = GetLocaleWText(lcid, LOCALE_SMONTHNAME1 + i);
		wideShortMonthNames[i] = GetLocaleWText(lcid, LOCALE_SABBREVMONTHNAME1 + i);
		monthNames[i] = wideMonthNames[i].ToString();
		shortMonthNames[i] = wideShortMonthNames[i].ToString();
	}
	for(int i = 0; i < 7; i++) {
		wideDayNames[i] = GetLocaleWText(lcid, LOCALE_SDAYNAME1 + i);
		wideShortDayNames[i] = GetLocaleWText(lcid, LOCALE_SABBREVDAYNAME1 + i);
		dayNames[i] = wideDayNames[i].ToString();
		shortDayNames[i] = wideShortDayNames[i].ToString();
	}
}

namespace {

// Records never move and are never freed before exit.
struct LanguageCache {
	// Position i of index belongs to info[i], so a key and its record must be added together.
	HashIndex<int>        index;
	Vector<LanguageInfo *> info;

	~LanguageCache() {
		for(LanguageInfo *p : info)
			delete p;
	}
};

LazyMutex cacheLock;

LanguageCache& Cache() {
	static LanguageCache cache;
	return cache;
}

// The caller holds cacheLock. Without fill the locale is not queried, which suits SetLanguageInfo,
// since it overwrites the record at once.
LanguageInfo& FindOrAdd(int key, bool fill) {
	LanguageCache& c = Cache();
	int i = c.index.Find(key);
	if(i >= 0)
		return *c.info[i];
	c.index.Add(key);
	LanguageInfo *info = new LanguageInfo;
	c.info.Add(info);
	if(fill)
		info->Set(key);
	else
		info->language = key;
	return *info;
}

LanguageInfo *currentInfo;

} // namespace

const LanguageInfo& GetLanguageInfo(int lang) {
	Mutex::Lock __(cacheLock);
	if(!lang)
		lang = GetCurrentLanguage();
	return FindOrAdd(SetLanguageCharset(lang, 0), true);
}

// The record of the new language is fetched by the next GetCurrentLanguageInfo: the switch at
// start-up then builds no record and reads no locale data.
const LanguageInfo *RefreshCurrentLanguageInfo() {
	return __atomic_exchange_n(&currentInfo, nullptr, __ATOMIC_ACQ_REL);
}

const LanguageInfo& GetCurrentLanguageInfo() {
	// A hit takes no lock; acquire pairs with the release store below, so the fields of the record
	// are visible along with its address.
	LanguageInfo *info = __atomic_load_n(&currentInfo, __ATOMIC_ACQUIRE);
	if(info)
		return *info;
	info = (LanguageInfo *)&GetLanguageInfo(GetCurrentLanguage());
	__atomic_store_n(&currentInfo, info, __ATOMIC_RELEASE);
	return *info;
}

void SetLanguageInfo(int lang, const LanguageInfo& info) {
	Mutex::Lock __(cacheLock);
	if(!lang)
		lang = GetCurrentLanguage();
	int key = SetLanguageCharset(lang, 0);
	LanguageInfo& target = FindOrAdd(key, false);
	// info may be the cached record itself, and then there is nothing to copy.
	if(&target != &info) {
		target = info;
		// The copy brought the language of info, which may be another one; the record must keep
		// the code it is filed under.
		target.language = key;
	}
}

int GetLanguageLcid(int lang) {
	const LanguageTableRow *row = FindLanguageRow(lang);
	if(!row)
		return 0;
	// The same row layout as in Set: the two bytes after the second tab, high byte first.
	const char *tab2 = strchr(strchr(row->text, '\t') + 1, '\t');
	return (byte)tab2[1] << 8 | (byte)tab2[2];
}

String DumpLanguageInfo(const LanguageInfo& info) {
	auto name = [](const WString& w) { return FromWString(w.Begin(), w.GetLength(), 0, 31); };
	StringBuffer r;
	auto line = [&](const char *key, const String& value) {
		r.Cat(key);
		r.Cat("={");
		r.Cat(value);
		r.Cat("}\n");
	};
	auto names = [&](const char *key, const WString *full, const WString *brief, int n) {
		r.Cat(key);
		r.Cat("={\n");
		for(int i = 0; i < n; i++) {
			r.Cat("    {");
			r.Cat(name(full[i]));
			r.Cat("} / {");
			r.Cat(name(brief[i]));
			r.Cat("}\n");
		}
		r.Cat("}\n");
	};
	line("LANGUAGE", LanguageToText(info.language));
	line("ENGLISH_NAME", info.englishName);
	line("NATIVE_NAME", info.nativeName);
	line("THOUSAND_SEPARATOR", info.thousandSeparator);
	line("DECIMAL_POINT", info.decimalPoint);
	names("MONTH_NAMES", info.wideMonthNames, info.wideShortMonthNames, 12);
	names("DAY_NAMES", info.wideDayNames, info.wideShortDayNames, 7);
	return String(r);
}

const char *AppendGroupedDigits(String& out, const char *p, const String& separator) {
	auto digit = [](char c) { return c >= '0' && c <= '9'; };
	if(!*p)
		return p;
	const char *s = p;
	// Text before the digits, such as a minus sign, is copied as it stands.
	while(*s && !digit(*s))
		s++;
	out.Cat(p, (int)(s - p));
	if(!*s)
		return s;
	const char *e = s;
	while(digit(*e))
		e++;
	int n = (int)(e - s);
	// The first group takes 1 to 3 digits so that the rest divides by three: 7 digits give 6 % 3 +
	// 1 = 1, and "1234567" becomes "1", "234", "567"; 6 digits give 3.
	int first = (n - 1) % 3 + 1;
	out.Cat(s, first);
	for(s += first; s < e; s += 3) {
		out.Cat(separator);
		out.Cat(s, 3);
	}
	return e;
}

String LanguageInfo::FormatNumber(double x, int digits, int flags, int exponentWidth) const {
	if(IsNull(x))
		return String();
	// The digits come with a point: with a decimal comma the point is only replaced below,
	// so that the fraction is never grouped like an integer.
	String s = FormatDouble(x, digits, flags & ~0x80, exponentWidth);
	if(s.IsEmpty())
		return s;
	// An empty separator turns grouping off while the digits take the same path.
	String separator = flags & 0x100 ? String() : thousandSeparator;
	String r;
	// With "," and "." as separators, "-1234567.8912" first gives "-1,234,567" and leaves q at the
	// point; the fraction is then copied without grouping.
	const char *q = AppendGroupedDigits(r, s, separator);
	if(*q == '.') {
		r.Cat(flags & 0x80 ? String(",") : decimalPoint);
		const char *f = ++q;
		while(*q >= '0' && *q <= '9')
			q++;
		r.Cat(f, (int)(q - f));
	}
	// What follows the fraction, such as an exponent, goes through here. At the end of the text
	// both this and the last Cat add nothing.
	q = AppendGroupedDigits(r, q, separator);
	r.Cat(q);
	return r;
}

String LanguageInfo::FormatInt(int x) const {
	if(IsNull(x))
		return String();
	String r;
	// The text holds a single run of digits, so the returned position is not needed.
	AppendGroupedDigits(r, FormatIntDecimal(x), thousandSeparator);
	return r;
}

// Set fills neither pattern, so the default date text is used unless SetLanguageInfo brought a
// record with a pattern.
String LanguageInfo::FormatDate(const Date& d) const { return FormatDateWithPattern(d, datePattern); }

String LanguageInfo::FormatTime(const Time& t) const { return FormatDateTimePattern(t, timePattern); }

} // namespace Qel
