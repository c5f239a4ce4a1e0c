// Per-language information: names, number punctuation, date and time patterns, month and day
// names and the collation of a language, built once per language and kept until exit.
#pragma once

namespace Qel {

// Orders two 16-bit texts for the language: negative, 0 or positive.
typedef int (*LanguageCompareFn)(const wchar *a, int alen, const wchar *b, int blen, int lang);
// The letter under which a NUL-terminated text is filed.
typedef WString (*IndexLetterFn)(const wchar *text);

struct LanguageInfo {
	int               language = 0;     // without character-set bits
	String            englishName;
	String            nativeName;       // UTF-8
	String            thousandSeparator;
	String            decimalPoint;
	String            datePattern;      // empty: the default date text
	String            timePattern;
	String            monthNames[12];   // January first
	String            shortMonthNames[12];
	String            dayNames[7];      // Monday first
	String            shortDayNames[7];
	LanguageCompareFn compare;
	IndexLetterFn     indexLetter;
	WString           wideMonthNames[12];
	WString           wideShortMonthNames[12];
	WString           wideDayNames[7];
	WString           wideShortDayNames[7];

	LanguageInfo() { Clear(); }

	void   Clear();                     // empty texts, the default collation
	void   Set(int lang);               // from the built-in table and the system's locale data

	// x by FormatDouble (digits, flags, exponent width) with this language's separators:
	// the thousands separator in the integer digits (none with flag 0x100) and the decimal
	// point, or "," with flag 0x80. Null gives the empty text.
	String FormatNumber(double x, int digits, int flags, int exponentWidth) const;
	String FormatInt(int x) const;      // grouped decimal digits; Null gives the empty text
	String FormatDate(const Date& d) const;
	String FormatTime(const Time& t) const;

	int    Compare(const wchar *a, int alen, const wchar *b, int blen) const {
		return compare(a, alen, b, blen, language);
	}
};

// The record of a language (0: the current one; character-set bits are ignored).
const LanguageInfo& GetLanguageInfo(int lang = 0);
const LanguageInfo& GetCurrentLanguageInfo();
// Makes the current language's record the current record (built when next asked for);
// returns the previous one. SetTranslationLanguage, and so SetLanguage, call it; both
// names refresh the one current record.
const LanguageInfo *RefreshCurrentLanguageInfo();
inline void SetCurrentLanguageInfo() { RefreshCurrentLanguageInfo(); }
// Copies info over the record of the language (0: the current one).
void   SetLanguageInfo(int lang, const LanguageInfo& info);
int    GetLanguageLcid(int lang);   // the Windows locale identifier of the table, 0 without
// The record as lines of "NAME={value}", the month and day names in nested blocks.
String DumpLanguageInfo(const LanguageInfo& info);

// A locale item of the system (GetLocaleInfoW); empty when the call fails.
String  GetLocaleText(int lcid, int item);  // in the default character set
WString GetLocaleWText(int lcid, int item);

// Appends the text at p up to and through the next run of digits to out, with separator
// between groups of three digits of the run counted from its end; returns the position
// after the run.
const char *AppendGroupedDigits(String& out, const char *p, const String& separator);

} // namespace Qel
