// Translation files: the writer's layout, reading back what it wrote (also with reference
// comments that wrap), and the reader's syntax and failures.
#include "Fixtures.h"

#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

// The tests write the module's texts to a file, check the layout, then load files and look the
// texts up again. Everything goes through translation tables shared by the whole process, so a
// test first makes sure the module is registered. Round trips follow one order: write, save,
// overwrite the German texts, load, compare. Without the overwriting, a load that did nothing
// would pass.
const int UTF8 = 255 << 20;
const int DEDE = LanguageCode('D', 'E', 'D', 'E') | UTF8;
const int CSCZ = LanguageCode('C', 'S', 'C', 'Z') | UTF8;
const int FRFR = LanguageCode('F', 'R', 'F', 'R') | UTF8;

const char *const kShort = "trfile\vShort";
const char *const kLong = "trfile\vA long English text that goes on and on, well past the sixty "
                          "characters of a line";
const char *const kNone = "trfile\vNo translation";
const char *const kKeyLong = "trfile\vA key of more than seventy characters, which is written "
                             "over two lines";

const char *const deLong = "Ein langer deutscher Text, der immer weiter geht, weit über die "
                           "sechzig Zeichen einer Zeile hinaus";
const char *const csLong = "Dlouhý český text, který pokračuje dál a dál, daleko za šedesát "
                           "znaků jednoho řádku, aby se zalomil";

// The tables outlive a single test and a filter may run any test alone, so each test calls this
// and only the first call registers.
void RegisterTestModule() {
	static bool done;
	if(done)
		return;
	done = true;
	// Language 1 opens a key, the entries after it are its translations, and language 0 ends the
	// table. kNone has no translation on purpose, so the writer has to fall back on its English
	// text.
	static const TranslationEntry table[] = {
		{1, kShort},   {DEDE, "Kurz"},   {CSCZ, "Krátký"},
		{1, kLong},    {DEDE, deLong},   {CSCZ, csLong},
		{1, kNone},
		{1, kKeyLong}, {DEDE, "Lang"},   {CSCZ, csLong},
		{0, nullptr},
	};
	RegisterTranslations(table, "TrFileTest");
}

// A reference of 0 writes no reference comments; otherwise that language's text stands as a
// comment above the key.
String Write(int lang, int reference) {
	StringStream out;
	WriteTranslationFile(out, lang, reference);
	return out.GetResult();
}

// The test module's block of a written file: up to the next module's comment (a reference
// comment is a literal).
String ModuleBlock(const String& file) {
	int b = file.Find("// TrFileTest\r\n");
	if(b < 0)
		return String();
	// The blank line takes four characters and "// " three, so e + 7 is the first character of the
	// comment's text. A quote there marks a reference comment and the search goes on. The block
	// keeps its closing blank line, which the layout checks look for.
	for(int e = file.Find("\r\n\r\n// ", b); e >= 0; e = file.Find("\r\n\r\n// ", e + 4))
		if(file[e + 7] != '"')
			return file.Mid(b, e + 4 - b);
	return file.Mid(b);
}

void Scramble() {
	for(const char *key : {kShort, kLong, kNone, kKeyLong})
		AddTranslation(key, DEDE, "scrambled", false);
}

// kNone is left out: the table has no German text for it, and the file carries the English one.
void ExpectOriginalGerman() {
	EXPECT_EQ(GetTranslation(DEDE, kShort), "Kurz");
	EXPECT_EQ(GetTranslation(DEDE, kLong), deLong);
	EXPECT_EQ(GetTranslation(DEDE, kKeyLong), "Lang");
}

} // namespace

TEST(TranslationFile, Layout) {
	RegisterTestModule();
	String file = Write(DEDE, 0);
	EXPECT_EQ(file.Mid(0, 25), "LANGUAGE \"DE-DE UTF-8\";\r\n");
	String block = ModuleBlock(file);
	EXPECT_TRUE(block.StartsWith("// TrFileTest\r\n\"trfile\\vShort\",\r\n\t\"Kurz\";\r\n\r\n\"trfile\\vA")) << block;
	EXPECT_NE(block.Find("\"trfile\\vNo translation\",\r\n\t\"No translation\";\r\n\r\n"), -1) << block;
	// Every line of a literal holds at most its limit and a quote; a translation breaks after
	// a blank and goes on after a tab and a quote; a key breaks anywhere and goes on at once.
	std::vector<String> lines = Lines(block);
	int continued = 0;
	for(size_t i = 1; i < lines.size(); i++) {
		const String& l = lines[i];
		EXPECT_LE(l.GetLength(), 73) << l;
		// A translation's first line follows a key's line, which ends in a comma. After any other
		// line, a tab and a quote mean a continuation, and the line before must have ended in a
		// blank and a quote.
		if(l.StartsWith("\t\"") && !lines[i - 1].EndsWith(",")) {
			continued++;
			EXPECT_TRUE(lines[i - 1].EndsWith(" \"")) << lines[i - 1];
		}
	}
	// deLong is too long for one line, so finding no continuation would mean the check above never
	// ran.
	EXPECT_GE(continued, 1);
	// The first piece holds 70 characters, with \v counted as the two it is written as; its quotes
	// make 72.
	EXPECT_NE(block.Find("\"trfile\\vA key of more than seventy characters, which is written over t\"\r\n\"wo lines\",\r\n"), -1)
		<< block;
}

TEST(TranslationFile, WrittenFileReadsBack) {
	RegisterTestModule();
	TempFolder tmp;
	String path = tmp("de.tr");
	String file = Write(DEDE, 0);
	SaveFile(path, file);
	Scramble();
	EXPECT_TRUE(LoadTranslationFile(path));
	ExpectOriginalGerman();
	// The second writing must match byte for byte, which also covers kNone, whose German text was
	// scrambled too.
	EXPECT_EQ(Write(DEDE, 0), file);
}

TEST(TranslationFile, ReferenceCommentsThatWrapStayComments) {
	RegisterTestModule();
	TempFolder tmp;
	String path = tmp("de-cs.tr");
	String file = Write(DEDE, CSCZ);
	String block = ModuleBlock(file);
	EXPECT_NE(block.Find("// \"Krátký\"\r\n\"trfile\\vShort\",\r\n\t\"Kurz\";\r\n"), -1) << block;
	std::vector<String> lines = Lines(block);
	int wrapped = 0;
	// A comment line ending in a blank and a quote is a literal that goes on. If the next line
	// lacked its own slashes, the reader would take the rest of the reference text for a key or a
	// translation.
	for(size_t i = 1; i < lines.size(); i++)
		if(lines[i - 1].StartsWith("//") && lines[i - 1].EndsWith(" \"") && !lines[i - 1].StartsWith("// TrFileTest")) {
			wrapped++;
			EXPECT_TRUE(lines[i].StartsWith("//\t\"")) << lines[i];
		}
	// csLong is the reference text of two keys and wraps under both.
	EXPECT_GE(wrapped, 2);
	SaveFile(path, file);
	Scramble();
	EXPECT_TRUE(LoadTranslationFile(path));
	ExpectOriginalGerman();
}

TEST(TranslationFile, CharsetOfTheSection) {
	RegisterTestModule();
	TempFolder tmp;
	int cs1250 = SetLanguageCharset(CSCZ, CharsetByName("windows-1250"));
	String file = Write(cs1250, 0);
	EXPECT_NE(file.Find("\"trfile\\vShort\",\r\n\t\"Kr\xe1tk\xfd\";"), -1); // Krátký in windows-1250
	// The header's charset decides how the bytes after it are read. The table has no Czech text
	// for kNone, so the answer can only come from this file.
	SaveFile(tmp("cs.tr"), "LANGUAGE \"CS-CZ windows-1250\";\r\n\"trfile\\vNo translation\", \"\x9a\";\r\n");
	EXPECT_TRUE(LoadTranslationFile(tmp("cs.tr")));
	EXPECT_EQ(GetTranslation(CSCZ, kNone), "\xc5\xa1"); // š, kept as UTF-8
}

TEST(TranslationFile, Reading) {
	RegisterTestModule();
	TempFolder tmp;
	struct Case {
		const char *text;
		bool        ok;
		const char *fr; // the French text of the short key afterwards
	} cases[] = {
		{"LANGUAGE \"FR-FR\";", true, "Short"},
		{"", true, "Short"},
		{"/* c */ LANGUAGE \"DE-DE\"; \"trfile\\vShort\", \"K\";\n"
		 "LANGUAGE \"FR-FR\";\n\"trfile\\vSho\" // split\n \"rt\",\n\"Court\" \"!\";", true, "Court!"},
		{"LANGUAGE \"FR-FR\"; \"trfile\\vShort\", \"Un\"; \"trfile\\vNone\", \"x\" LANGUAGE", false, "Un"},
		{"LANGUAGE \"FR-FR\"; \"unknown key\", \"x\"; \"trfile\\vShort\", \"Deux\";", true, "Deux"},
		{"LANGUAGE \"\"; \"trfile\\vShort\", \"x\";", false, "Short"},
		{"LANGUAGE \"FR-FR\"; \"trfile\\vShort\" \"Trois\";", false, "Short"},
		{"LANGUAGE \"FR-FR\"; \"trfile\\vShort\", \"Quatre\"; junk", false, "Quatre"},
		{"LANGUAGE \"FR-FR\"; \"trfile\\vShort\", \"open", false, "Short"},
	};
	// The French text is put back to English before each case, so "Short" afterwards means that
	// the file changed nothing. A failed load keeps the entries completed before the error, as
	// "Un" and "Quatre" show, while an unknown key is passed over and reading goes on.
	for(const Case& c : cases) {
		SCOPED_TRACE(c.text);
		AddTranslation(kShort, FRFR, KeyEnglishText(kShort), false);
		SaveFile(tmp("f.tr"), c.text);
		EXPECT_EQ(LoadTranslationFile(tmp("f.tr")), c.ok);
		EXPECT_EQ(GetTranslation(FRFR, kShort), c.fr);
	}
	// A missing file counts as success, just as an empty one does.
	EXPECT_TRUE(LoadTranslationFile(tmp("missing.tr")));
}
