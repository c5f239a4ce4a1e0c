// Tests of the translation lookup: key identity and English texts, the Core table in its 18
// languages, the language and country masks, modules in order, AddTranslation, the language
// switch with its date settings, and (in a process of its own) when the caches are flushed.
#include "Fixtures.h"
#include <gtest/gtest.h>

using namespace Qel;

namespace {

const int UTF8 = 255 << 20;
const int DEDE = LanguageCode('D', 'E', 'D', 'E') | UTF8;

struct LanguageScope {
	int                          lang = GetCurrentLanguage();
	QelTest::DefaultCharsetScope charset;
	~LanguageScope() { SetLanguage(lang); }
};

TEST(Translation, KeysAndTheirEnglishTexts) {
	struct { const char *key, *english; } cases[] = {
		{"date\vSunday", "Sunday"},
		{"date-format\a%2:02d/%3:02d/%1:4d", "%2:02d/%3:02d/%1:4d"},
		{"date-filter\aA/\a .-", "A/\a .-"},
		{"x\a\ay", "x\ay"},
		{"ctx\va\v\vb", "a\vb"},
		{"a\a\ab\vc", "c"},
		{"plain", "plain"},
		{"", ""},
	};
	for(auto& c : cases) {
		EXPECT_STREQ(KeyEnglishText(c.key), c.english) << c.key;
		EXPECT_STREQ(TranslateText(c.key), GetCurrentLanguage() == LANG_EN_US ? c.english : TranslateText(c.key));
	}
	const char *key = "date\vSunday";
	EXPECT_EQ(KeyEnglishText(key), key + 5); // no pair collapsed: a pointer into the key
	const char *pair = "x\a\ay";
	EXPECT_NE(KeyEnglishText(pair), pair);   // collapsed: a pooled copy
	EXPECT_STREQ(KeyEnglishTextRaw(pair), pair);
	EXPECT_STREQ(KeyEnglishTextRaw("ctx\va\v\vb"), "a\v\vb");
}

TEST(Translation, TheCoreTableHasEveryKeyInEveryLanguage) {
	static const char *letters[] = {"CAES", "CSCZ", "DEDE", "ESES", "FIFI", "FRFR", "HUHU", "ITIT", "NLNL",
	                                "PLPL", "PTBR", "RORO", "RURU", "SKSK", "SRSP", "TRTR", "ZHCN", "ZHTW"};
	int keys = 0;
	for(const TranslationEntry *e = CoreTranslationTable; e->language; keys++) {
		ASSERT_EQ(e->language, 1);
		const char *key = e++->text;
		SCOPED_TRACE(key);
		for(const char *l : letters) {
			ASSERT_EQ(e->language, LanguageCode(l[0], l[1], l[2], l[3]) | UTF8) << l;
			ASSERT_TRUE(e->text && *e->text) << l;
			EXPECT_TRUE(CheckUtf8(e->text)) << l;
			e++;
		}
	}
	EXPECT_EQ(keys, 55);
	EXPECT_EQ(GetTranslation(DEDE, "date\vSunday"), "Sonntag");
	EXPECT_EQ(GetTranslation(DEDE, "sdate\vMay"), "Mai");
	EXPECT_EQ(GetTranslation(DEDE, "date\vMay"), "Mai");
	EXPECT_EQ(GetTranslation(LanguageCode('C', 'S', 'C', 'Z') | UTF8, "date\vJanuary"), "leden");
	EXPECT_EQ(GetTranslation(LanguageCode('F', 'R', 'F', 'R') | UTF8, "date-scan\amdy"), "dmy");
	// Charset 1250 gets the text converted.
	EXPECT_EQ(GetTranslation(SetLanguageCharset(LanguageCode('C', 'S', 'C', 'Z'), 15), "date\vMarch"),
	          ConvertCharset(String("b\xc5\x99" "ezen"), 15, CHARSET_UTF8, 31));
	// The whole language file set: every language of the table and EN-US.
	HashIndex<int> languages = GetModuleTranslationLanguages("");
	EXPECT_GE(languages.GetCount(), 19);
	EXPECT_GE(languages.Find(LANG_EN_US), 0);
	EXPECT_GE(languages.Find(DEDE), 0);
}

TEST(Translation, MasksModulesAndAdditions) {
	static const TranslationEntry first[] = {
		{1, "test\vApple"}, {DEDE, "Apfel"}, {LanguageCode('D', 'E', 'A', 'T') | UTF8, "Apfel (AT)"},
		{1, "test\vPear"}, {DEDE, ""},
		{1, "test-name\aEnglish one"}, {DEDE, "Deutsch eins"},
		{1, "test\vPlum"}, {DEDE, nullptr},
		{0, nullptr},
	};
	static const TranslationEntry second[] = {
		{1, "test\vPear"}, {DEDE, "Birne"},
		{1, "test\vPlum"}, {LanguageCode('D', 'E', 'C', 'H') | UTF8, "Pflaume"},
		{0, nullptr},
	};
	RegisterTranslations(first, "TestModule");
	RegisterTranslations(second, nullptr);
	int deat = LanguageCode('D', 'E', 'A', 'T') | UTF8;
	int dech = LanguageCode('D', 'E', 'C', 'H') | UTF8;
	int dxyz = LanguageCode('D', 'E', 'X', 'Y') | UTF8;
	EXPECT_EQ(GetTranslation(DEDE, "test\vApple"), "Apfel");
	EXPECT_EQ(GetTranslation(deat, "test\vApple"), "Apfel (AT)");
	EXPECT_EQ(GetTranslation(dxyz, "test\vApple"), "Apfel");     // the language letters alone
	EXPECT_EQ(GetTranslation(LanguageCode('F', 'R', 'F', 'R'), "test\vApple"), "Apple");
	EXPECT_EQ(GetTranslation(DEDE, "test\vPear"), "Birne");      // empty: the next module answers
	EXPECT_EQ(GetTranslation(DEDE, "test\vPlum"), "Pflaume");    // via the 0xFFC00 mask
	EXPECT_EQ(GetTranslation(dech, "test\vPlum"), "Pflaume");
	// A key with a name is found by its name, whatever English text follows the bell.
	EXPECT_EQ(GetTranslation(DEDE, "test-name\aother English"), "Deutsch eins");
	EXPECT_EQ(GetTranslation(LANG_EN_US, "test-name\aother English"), "English one");
	HashIndex<int> mine = GetModuleTranslationLanguages("TestModule");
	EXPECT_EQ(mine.GetCount(), 3); // EN-US, DE-DE, DE-AT
	// Additions replace an exact language, append another, or add a key to the last module.
	AddTranslation("test\vApple", DEDE, "Apfel!", false);
	EXPECT_EQ(GetTranslation(DEDE, "test\vApple"), "Apfel!");
	AddTranslation("test\vApple", SetLanguageCharset(LanguageCode('F', 'R', 'F', 'R'), 17), "Pomme \xe9t\xe9", false);
	EXPECT_EQ(GetTranslation(LanguageCode('F', 'R', 'F', 'R') | UTF8, "test\vApple"), "Pomme \xc3\xa9t\xc3\xa9");
	AddTranslation("test\vNew", DEDE, "Neu", false);
	EXPECT_EQ(GetTranslation(DEDE, "test\vNew"), "New");
	AddTranslation("test\vNew", DEDE, "Neu", true);
	EXPECT_EQ(GetTranslation(DEDE, "test\vNew"), "Neu");
}

TEST(Translation, SwitchingTheLanguage) {
	LanguageScope scope;
	SetLanguage(LANG_EN_US);
	EXPECT_STREQ(TranslateText("date\vSunday"), "Sunday");
	const char *first = TranslateText("date\vMonday");
	EXPECT_EQ(TranslateText("date\vMonday"), first); // cached
	EXPECT_EQ(GetDateFormat(), "%2:02d/%3:02d/%1:4d");
	SetLanguage(DEDE);
	EXPECT_STREQ(TranslateText("date\vSunday"), "Sonntag");
	EXPECT_EQ(TranslateTextCached("date\vSunday"), "Sonntag");
	EXPECT_EQ(DayName(0), "Sonntag");
	EXPECT_EQ(DayName(0, LANG_EN_US), "Sunday");
	EXPECT_EQ(MonthNameShort(4), "Mai");
	EXPECT_EQ(GetDateFormat(), "%3:02d.%2:02d.%1:4d");
	EXPECT_EQ(GetDateScan(), "dmy");
	EXPECT_EQ(GetDateFilter(), "A/\r .-");
	EXPECT_EQ(DateToText(Date(2024, 3, 5)), "05.03.2024");
	EXPECT_EQ(FormatOne("%Month", 3), "M\xc3\xa4rz");
	// A language whose set is not UTF-8 gets converted texts that stay valid.
	SetLanguage(SetLanguageCharset(LanguageCode('D', 'E', 'D', 'E'), 17));
	const char *m = TranslateText("date\vMarch");
	EXPECT_STREQ(m, "M\xe4rz");
	EXPECT_EQ(TranslateText("date\vMarch"), m);
	SetLanguage(LANG_EN_US);
	EXPECT_EQ(DateToText(Date(2024, 3, 5)), "03/05/2024");
	EXPECT_EQ(GetCurrentLanguageInfo().englishName, "English");
}

TEST(Translation, OtherThreadsKeepTheirOwnLanguage) {
	LanguageScope scope;
	SetLanguage(LANG_EN_US);
	String there, format, after;
	Thread t;
	t.Run([&] {
		SetTranslationLanguage(DEDE);
		there = TranslateText("date\vSunday");
		format = GetDateFormat();
		after = DateToText(Date(2024, 3, 5));
	});
	t.Wait();
	EXPECT_EQ(there, "Sonntag");
	EXPECT_EQ(format, "%3:02d.%2:02d.%1:4d");
	EXPECT_EQ(after, "05.03.2024");
	EXPECT_STREQ(TranslateText("date\vSunday"), "Sunday"); // the main thread's stays EN-US
	EXPECT_EQ(GetDateFormat(), "%2:02d/%3:02d/%1:4d");
}

// In a process of its own (ctest CoreTranslationCaches), where only the start-up's EN-US is in
// use: adding a translation leaves cached answers alone until a flush, which comes when the
// third, the fourth and the sixth language come into use, and not with the fifth.
TEST(TranslationCaches, FlushWhenTheThirdFourthAndSixthLanguageComeIntoUse) {
	ASSERT_EQ(GetCurrentLanguage(), LANG_EN_US);
	static const TranslationEntry table[] = {{1, "flush\vProbe"}, {0, nullptr}};
	RegisterTranslations(table);
	const char *key = "flush\vProbe";
	int l1 = LanguageCode('F', 'A', 'A', 'A');
	SetTranslationLanguage(l1);                      // the second language: no flush
	EXPECT_STREQ(TranslateText(key), "Probe");
	struct { const char *added; int next; const char *seen; } steps[] = {
		{"one", LanguageCode('F', 'B', 'B', 'B'), "one"},     // third: flush
		{"two", LanguageCode('F', 'C', 'C', 'C'), "two"},     // fourth: flush
		{"three", LanguageCode('F', 'D', 'D', 'D'), "two"},   // fifth: still cached
		{"four", LanguageCode('F', 'E', 'E', 'E'), "four"},   // sixth: flush
	};
	for(auto& step : steps) {
		SCOPED_TRACE(step.added);
		AddTranslation(key, l1, step.added, false);
		const char *before = TranslateText(key);
		EXPECT_STRNE(before, step.added);                // cached: the earlier answer
		SetTranslationLanguage(step.next);
		SetTranslationLanguage(l1);
		EXPECT_STREQ(TranslateText(key), step.seen);
	}
	SetTranslationLanguage(LANG_EN_US);
}

} // namespace
