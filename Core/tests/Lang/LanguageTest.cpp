// Tests of language codes and their texts, the switch of the default character set, the
// system's language, the built-in table and the per-language records with their numbers.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <windows.h>

using namespace Qel;

namespace {

// Restores the language and the default character set when a test has changed them.
struct LanguageScope {
	int                          lang = GetCurrentLanguage();
	QelTest::DefaultCharsetScope charset;
	// This body runs before the members are destroyed, so charset restores the default character
	// set after the language call and has the last word, whatever that call did to the set.
	~LanguageScope() { SetTranslationLanguage(lang); }
};

// A code packs four letters with five bits each, A as 1, the first letter highest: EN-US is ((5 *
// 32 + 14) * 32 + 21) * 32 + 19 = 178867. The character set stands above them, from bit 20. Letter
// case does not matter and the separator may be missing, but an unknown set name, as in "en-US
// latin1", makes the whole result 0.
TEST(Language, CodesFromText) {
	const int WINDOWS_1252 = 17, WINDOWS_1251 = 16;
	struct { const char *text; int lang; } cases[] = {
		{"EN-US", 178867}, {"en-us", 178867}, {"en_US", 178867}, {"en US", 178867},
		{"enus", 178867}, {"EN-US.UTF-8", 178867}, {"en-US utf-8", SetLanguageCharset(178867, 255)},
		{"en-US windows-1252", SetLanguageCharset(178867, WINDOWS_1252)},
		{"en-US win1252", SetLanguageCharset(178867, WINDOWS_1252)},
		{"en-US latin1", 0}, {"EN", 0}, {"E1-US", 0}, {"EN--US", 0}, {"", 0}, {"EN-U", 0},
		{"\xc3\xa9N-US", 0}, {"cs-CZ windows-1250", SetLanguageCharset(LANG_CS_CZ, 15)},
		{"de_DE@euro", LanguageCode('D', 'E', 'D', 'E')},
	};
	for(auto& c : cases)
		EXPECT_EQ(LanguageFromText(c.text), c.lang) << c.text;
	EXPECT_EQ(LANG_EN_US, 178867);
	EXPECT_EQ(LANG_CS_CZ, 117882);
	EXPECT_EQ(LanguageToText(178867), "EN-US");
	EXPECT_EQ(LanguageToText(SetLanguageCharset(178867, WINDOWS_1251)), "EN-US windows-1251");
	EXPECT_EQ(LanguageToText(SetLanguageCharset(178867, WINDOWS_1252)), "EN-US windows-1252");
	EXPECT_EQ(LanguageToText(0), "");
	EXPECT_EQ(LanguageToText(WINDOWS_1252 << 20), " windows-1252");
	EXPECT_EQ(LanguageToText(LanguageCode('D', 'E', 'D', 'E') & ~31), "DE-D"); // fewer letters end early
	// A code without a set reads as 255, the number that "utf-8" also stands for.
	EXPECT_EQ(GetLanguageCharset(178867), 255);
	EXPECT_EQ(GetLanguageCharset(SetLanguageCharset(178867, 2)), 2);
	// The old set is replaced, not combined: the high bits given here are gone and 3 stands at bit
	// 20.
	EXPECT_EQ(SetLanguageCharset(178867 | 0xF0000000, 3), 178867 | 3 << 20);
}

TEST(Language, SwitchSetsTheDefaultCharacterSet) {
	LanguageScope scope;
	SetLanguage(LANG_EN_US);
	EXPECT_EQ(GetDefaultCharset(), 255);
	EXPECT_EQ(GetCurrentLanguage(), LANG_EN_US);
	SetLanguage("cs-CZ windows-1250");
	EXPECT_EQ(GetDefaultCharset(), 15);
	EXPECT_EQ(GetCurrentLanguageText(), "CS-CZ windows-1250");
	SetLanguage(0);
	EXPECT_EQ(GetDefaultCharset(), 15); // 0 leaves the set as it is
	EXPECT_EQ(GetCurrentLanguage(), 0);
}

TEST(Language, SystemLanguageComesFromTheUserLocale) {
	// The expected code is rebuilt from the user's own locale, so the test can run under different
	// settings. A language and a country such as "en" and "US" join to "enUS", which
	// LanguageFromText takes without a separator.
	String text = GetUserLocaleInfo(LOCALE_SISO639LANGNAME) + GetUserLocaleInfo(LOCALE_SISO3166CTRYNAME);
	int expected = LanguageFromText(text);
	if(!expected)
		expected = LANG_EN_US;
	int cp = ScanInt(GetUserLocaleInfo(LOCALE_IDEFAULTANSICODEPAGE));
	// ANSI pages 1250 to 1258 become sets 15 to 23, so 1252 gives 17. With other pages the
	// expected code gets no set.
	if(cp >= 1250 && cp <= 1258)
		expected = SetLanguageCharset(expected, cp - 1235);
	EXPECT_EQ(GetSystemLanguage(), expected);
	EXPECT_EQ(GetSystemLanguage(), expected); // kept
	EXPECT_EQ(GetUserLocaleInfo(0x7FFFFFF), "");
}

TEST(Language, Converter) {
	const Convert& c = LangConvert();
	EXPECT_EQ(c.Format(178867).To<String>(), "EN-US");
	EXPECT_EQ(c.Scan("de-de").To<int>(), LanguageCode('D', 'E', 'D', 'E'));
	// An empty text scans to 0, but a text that is no language gives an error Value, not an
	// exception.
	EXPECT_EQ(c.Scan(String()).To<int>(), 0);
	Value bad = c.Scan("xyz");
	EXPECT_TRUE(bad.IsError());
	EXPECT_EQ(bad.GetRepString(), "Invalid language specification.");
	// Filter returns the character to enter, letters in upper case, or 0 to refuse it. The
	// underscore is refused here although LanguageFromText accepts it.
	EXPECT_EQ(c.Filter('a'), 'A');
	EXPECT_EQ(c.Filter('-'), '-');
	EXPECT_EQ(c.Filter('5'), '5');
	EXPECT_EQ(c.Filter(' '), ' ');
	EXPECT_EQ(c.Filter('_'), 0);
	EXPECT_EQ(c.Filter(0xE9), 0);
	EXPECT_EQ(&LangConvert(), &c);
}

TEST(LanguageInfo, TableRows) {
	struct { int lang; const char *english, *native; int lcid; } rows[] = {
		{LanguageCode('A', 'R', 'S', 'A'), "Arabic", "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9", 0x0401},
		{LANG_CS_CZ, "Czech", "\xc4\x8d" "e\xc5\xa1tina", 0x0405},
		{LanguageCode('D', 'E', 'D', 'E'), "German", "Deutsch", 0x0407},
		{LANG_EN_US, "English", "English", 0x0409},
		{LanguageCode('J', 'A', 'J', 'P'), "Japanese", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 0x0411},
		{LanguageCode('N', 'B', 'N', 'O'), "Norwegian (Bokm\xc3\xa5l)", "norsk (bokm\xc3\xa5l)", 0x0414},
		{LanguageCode('R', 'U', 'R', 'U'), "Russian", "\xd1\x80\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9", 0x0419},
		{LanguageCode('Z', 'H', 'C', 'N'), "Chinese", "\xe4\xb8\xad\xe6\x96\x87(\xe7\xae\x80\xe4\xbd\x93)", 0x0804},
	};
	for(auto& r : rows) {
		SCOPED_TRACE(r.english);
		EXPECT_EQ(LanguageEnglishName(r.lang), r.english);
		EXPECT_EQ(LanguageNativeName(r.lang), r.native);
		EXPECT_EQ(GetLanguageLcid(r.lang), r.lcid);
	}
	// The first row of a key wins: the later ES-ES, SR-SP, AZ-AZ ... rows are never found.
	EXPECT_EQ(GetLanguageLcid(LanguageCode('E', 'S', 'E', 'S')), 0x040A);
	EXPECT_EQ(GetLanguageLcid(LanguageCode('S', 'R', 'S', 'P')), 0x081A);
	EXPECT_EQ(GetLanguageLcid(LanguageCode('S', 'E', 'F', 'I')), 0x0C3B);
	EXPECT_EQ(GetLanguageLcid(LanguageCode('X', 'X', 'X', 'X')), 0);
	EXPECT_EQ(GetLanguageLcid(SetLanguageCharset(LANG_EN_US, 17)), 0x0409);
}

TEST(LanguageInfo, RecordsFromTheSystemLocale) {
	LanguageScope scope;
	SetLanguage(LANG_EN_US);
	const LanguageInfo& en = GetLanguageInfo(LANG_EN_US);
	// Comparing addresses checks that these forms of the code lead to one shared record, not to an
	// equal copy. With en-US current, 0 leads there too.
	EXPECT_EQ(&GetLanguageInfo(0), &en);
	EXPECT_EQ(&GetLanguageInfo(SetLanguageCharset(LANG_EN_US, 17)), &en);
	EXPECT_EQ(&GetCurrentLanguageInfo(), &en);
	EXPECT_EQ(en.language, LANG_EN_US);
	EXPECT_EQ(en.englishName, "English");
	EXPECT_EQ(en.monthNames[0], "January");
	EXPECT_EQ(en.shortMonthNames[11], "Dec");
	// Weeks start on Monday: index 0 is Monday and 6 is Sunday, while months run from January at
	// 0.
	EXPECT_EQ(en.dayNames[0], "Monday");
	EXPECT_EQ(en.wideDayNames[6], WString(L"Sunday"));
	EXPECT_EQ(en.thousandSeparator, ",");
	EXPECT_EQ(en.decimalPoint, ".");
	EXPECT_EQ(en.compare, DefaultLanguageCompare);
	EXPECT_EQ(GetLanguageInfo(LANG_CS_CZ).compare, CzechLanguageCompare);
	EXPECT_EQ(GetLanguageInfo(LANG_CS_CZ).indexLetter, CzechIndexLetter);
	const LanguageInfo& de = GetLanguageInfo(LanguageCode('D', 'E', 'D', 'E'));
	wchar h[64];
	// The German texts are asked from Windows at run time, so the test follows the system's own
	// data; LOCALE_SMONTHNAME3 is March, index 2.
	GetLocaleInfoW(0x0407, LOCALE_SMONTHNAME3, h, 64);
	EXPECT_EQ(de.wideMonthNames[2], WString(h));
	EXPECT_EQ(de.monthNames[2], WString(h).ToString());
	GetLocaleInfoW(0x0407, LOCALE_SDECIMAL, h, 64);
	EXPECT_EQ(de.decimalPoint, WString(h).ToString());
	// An unknown language still gets a record, with empty texts and the default comparison, so
	// callers get a usable reference here as well.
	const LanguageInfo& none = GetLanguageInfo(LanguageCode('X', 'X', 'X', 'X'));
	EXPECT_EQ(none.englishName, "");
	EXPECT_EQ(none.monthNames[0], "");
	EXPECT_EQ(none.thousandSeparator, "");
	EXPECT_EQ(none.compare, DefaultLanguageCompare);
	SetLanguage(LANG_CS_CZ);
	EXPECT_EQ(&GetCurrentLanguageInfo(), &GetLanguageInfo(LANG_CS_CZ));
	EXPECT_EQ(GetCurrentLanguageInfo().englishName, "Czech");
}

// Characters before the first digit are copied, the digit run is grouped from its right end, and
// the walk stops at the first character after it.
TEST(LanguageInfo, GroupedNumbers) {
	struct { const char *text; const char *separator; const char *grouped; int consumed; } cases[] = {
		{"1234567", ",", "1,234,567", 7}, {"-1234", ",", "-1,234", 5}, {"123", ",", "123", 3},
		{"1234567", "", "1234567", 7}, {"x12345.5", " ", "x12 345", 6}, {"", ",", "", 0},
		{"abc", ",", "abc", 3}, {"1234", "'", "1'234", 4},
	};
	for(auto& c : cases) {
		String out;
		// end points into the source text, so what follows the digits is left to the caller: for
		// "x12345.5" six characters are taken and ".5" remains.
		const char *end = AppendGroupedDigits(out, c.text, c.separator);
		EXPECT_EQ(out, c.grouped) << c.text;
		EXPECT_EQ(end - c.text, c.consumed) << c.text;
	}
	const LanguageInfo& en = GetLanguageInfo(LANG_EN_US);
	EXPECT_EQ(en.FormatNumber(1234567.891, 2, FD_FIX, 0), "1,234,567.89");
	EXPECT_EQ(en.FormatNumber(1234567.891, 2, FD_FIX | FD_NOTHSEPS, 0), "1234567.89");
	EXPECT_EQ(en.FormatNumber(-1234.5, 1, 0, 0), "-1,234.5");
	EXPECT_EQ(en.FormatNumber(DOUBLE_NULL, 2, 0, 0), "");
	EXPECT_EQ(en.FormatNumber(1.5e20, 3, FD_DIGITS | FD_SIGN_EXP, 0), "1.5e+20");
	EXPECT_EQ(en.FormatInt(-1234567), "-1,234,567");
	EXPECT_EQ(en.FormatInt(1000), "1,000");
	EXPECT_EQ(en.FormatInt(999), "999");
	EXPECT_EQ(en.FormatInt(INT_NULL), "");
	// A decimal comma puts "," before the fraction and groups only the integer digits.
	EXPECT_EQ(en.FormatNumber(1234.5678, 4, FD_COMMA, 0), "1,234,5678");
	EXPECT_EQ(en.FormatNumber(1234567.891, 2, FD_COMMA, 0), "1,234,567,89");
	LanguageInfo dots;
	dots.thousandSeparator = ".";
	dots.decimalPoint = ",";
	EXPECT_EQ(dots.FormatNumber(1234567.25, 4, FD_COMMA | FD_ZEROS, 0), "1.234.567,2500");
	EXPECT_EQ(dots.FormatNumber(1234567.25, 2, 0, 0), "1.234.567,25");
}

TEST(LanguageInfo, SetLanguageInfoCopiesTheRecord) {
	// No other test here uses this code, so the record stored under it can stay behind without
	// changing what they read.
	int lang = LanguageCode('Q', 'Q', 'Q', 'Q');
	LanguageInfo info;
	info.englishName = "Test";
	info.datePattern = "DD/MM";
	info.timePattern = "hh:mm";
	info.monthNames[0] = "One";
	// The character set is no part of the key: the record is given with set 17 and found without
	// one, and its language field then equals lang.
	SetLanguageInfo(SetLanguageCharset(lang, 17), info);
	const LanguageInfo& r = GetLanguageInfo(lang);
	EXPECT_EQ(r.language, lang);
	EXPECT_EQ(r.englishName, "Test");
	EXPECT_EQ(r.monthNames[0], "One");
	EXPECT_EQ(r.FormatDate(Date(2024, 3, 5)), "05/03");
	EXPECT_EQ(r.FormatTime(Time(2024, 3, 5, 7, 8)), "07:08");
	EXPECT_EQ(FormatOne(lang, "%`", Date(2024, 3, 5)), "05/03");
	EXPECT_EQ(GetLanguageInfo(LANG_EN_US).FormatDate(Date(2024, 3, 5)), DateToText(Date(2024, 3, 5)));
}

TEST(LanguageInfo, DumpAndLocaleTexts) {
	String dump = DumpLanguageInfo(GetLanguageInfo(LANG_EN_US));
	std::vector<String> lines = QelTest::Lines(dump);
	// Five single lines, then 12 months and 7 days with an opening and a closing line each, make 5
	// + 14 + 9 = 28. ASSERT ends the test on a mismatch, as the indexes below would run past a
	// shorter vector.
	ASSERT_EQ(lines.size(), 28u);
	EXPECT_EQ(lines[0], "LANGUAGE={EN-US}");
	EXPECT_EQ(lines[1], "ENGLISH_NAME={English}");
	EXPECT_EQ(lines[2], "NATIVE_NAME={English}");
	EXPECT_EQ(lines[3], "THOUSAND_SEPARATOR={,}");
	EXPECT_EQ(lines[4], "DECIMAL_POINT={.}");
	EXPECT_EQ(lines[5], "MONTH_NAMES={");
	EXPECT_EQ(lines[6], "    {January} / {Jan}");
	EXPECT_EQ(lines[17], "    {December} / {Dec}");
	EXPECT_EQ(lines[18], "}");
	EXPECT_EQ(lines[19], "DAY_NAMES={");
	EXPECT_EQ(lines[20], "    {Monday} / {Mon}");
	EXPECT_EQ(lines[27], "}");
	EXPECT_EQ(dump.Last(), '\n');
	EXPECT_EQ(GetLocaleText(0x0409, LOCALE_SMONTHNAME2), "February");
	EXPECT_EQ(GetLocaleWText(0x0409, LOCALE_SDAYNAME2), WString(L"Tuesday"));
	EXPECT_EQ(GetLocaleWText(0x7FFF0000, LOCALE_SDAYNAME2), WString());
	// Both entry points refresh the one current record.
	LanguageScope scope;
	// The switch alone has to bring the current record along; further down SetCurrentLanguageInfo
	// is called after a switch and must lead to the record of that language.
	SetTranslationLanguage(LANG_CS_CZ);
	EXPECT_EQ(&GetCurrentLanguageInfo(), &GetLanguageInfo(LANG_CS_CZ));
	SetTranslationLanguage(LANG_EN_US);
	SetCurrentLanguageInfo();
	EXPECT_EQ(&GetCurrentLanguageInfo(), &GetLanguageInfo(LANG_EN_US));
}

} // namespace
