// Translated texts: compiled tables registered by modules at start-up, the current language
// per thread (else the process's), and the lookup, which answers a translation or the English
// text of the key. A key is the English text, optionally after a context word and "\v"
// ("date\vMay") or after a key name and "\a" ("date-format\a%2:02d/%3:02d/%1:4d"); a doubled
// "\v" or "\a" stands for the character itself.
#pragma once

namespace Qel {

// One entry of a compiled table. language 1: text is a key; 0: the end of the table; else the
// translation of the last key into that language.
struct TranslationEntry {
	int         language;
	const char *text;
};

void RegisterTranslations(const TranslationEntry *table, const char *module = nullptr);

extern const TranslationEntry CoreTranslationTable[]; // the core library's, registered at start-up

// The text of key in the current language. It stays valid until a language switch that
// brings a new language into use (copy it to keep it longer).
const char *TranslateText(const char *key);
// The same into lang (0: the current language), as a String.
String      GetTranslation(int lang, const char *key);
String      TranslateTextCached(const char *key);

int         GetCurrentLanguage();  // the thread's, else the process's
// Switches the calling thread's language (and the process's, on the main thread), and with
// it the language record and the date format, scan order and filter.
void        SetTranslationLanguage(int lang);

HashIndex<int> GetTranslationLanguages();
HashIndex<int> GetModuleTranslationLanguages(const char *module);

// Adds or replaces one translation; text is in lang's character set.
void        AddTranslation(const char *key, int lang, const char *text, bool addIfMissing);

// Translation files ("*.tr"): sections of LANGUAGE "code"; followed by entries "key", "text";
// with the texts as C literals in the language's character set. Loading adds the entries of
// registered keys; false when the text breaks the syntax or names an unknown language (the
// entries before stay added).
bool LoadTranslationFile(const char *path);
// Every registered key with its text in lang (English where it has none), each preceded by a
// comment with its text in reference when that is not 0.
void WriteTranslationFile(Stream& out, int lang, int reference);

// Under the translation lock: module with each module's name, then key with each of its keys
// in order.
void WalkTranslationKeys__(Function<void (const String&)> module, Function<void (const char *)> key);

// The English text: after the first single "\a" or "\v", doubled ones collapsed.
const char *KeyEnglishText(const char *key);
const char *KeyEnglishTextRaw(const char *key);

} // namespace Qel
