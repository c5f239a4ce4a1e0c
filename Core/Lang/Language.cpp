// Language codes and their texts, the switch of the current language, and the user's
// language as the system reports it.
#include <Core/Core.h>
#include "LanguageTable.h"

#include <windows.h>

namespace Qel {

// Packs a language code into an int and unpacks it again, with the character set kept above the
// letter bits. SetLanguage hands that set to the default character set and the whole code to the
// translation registry, which holds the current language. GetSystemLanguage builds its code from
// the system's locale texts through the same parser, and FindLanguageRow maps a code to its row of
// the built-in table.
static bool IsAsciiLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

String LanguageToText(int lang) {
	String r;
	int letter[4] = {lang >> 15 & 31, lang >> 10 & 31, lang >> 5 & 31, lang & 31};
	// The first zero letter ends the text, so a code with two letters gives no dash.
	for(int i = 0; i < 4 && letter[i]; i++) {
		if(i == 2)
			r.Cat('-');
		r.Cat(letter[i] + 64);
	}
	int cs = lang >> 20 & 255;
	if(cs) {
		r.Cat(' ');
		r.Cat(CharsetName(cs));
	}
	return r;
}

int LanguageFromText(const char *text) {
	const byte *s = (const byte *)text;
	int letter[4];
	for(int i = 0; i < 4; i++) {
		// A letter here means there is no separator: "EN-US" and "ENUS" both parse, and
		// GetSystemLanguage relies on the second form.
		if(i == 2 && *s && !IsAsciiLetter(*s))
			s++; // the separator: any byte
		if(!IsAsciiLetter(*s))
			return 0;
		letter[i] = UnicodeUpperTable[*s++] - 64;
	}
	// EN-US has the letters 5, 14, 21 and 19: 163840 + 14336 + 672 + 19 = 178867.
	int lang = letter[0] << 15 | letter[1] << 10 | letter[2] << 5 | letter[3];
	// Anything between the fourth letter and a space is skipped.
	while(*s && *s != ' ')
		s++;
	if(*s == ' ') {
		int cs = CharsetByName((const char *)s + 1);
		if(cs <= 0)
			return 0;
		lang |= (cs & 255) << 20;
	}
	return lang;
}

int GetLanguageCharset(int lang) {
	int cs = lang >> 20 & 255;
	return cs ? cs : CHARSET_UTF8;
}

int SetLanguageCharset(int lang, int charset) {
	return (lang & 0xFFFFF) | (charset & 255) << 20;
}

void SetLanguage(int lang) {
	if(lang)
		SetDefaultCharset((byte)GetLanguageCharset(lang));
	SetTranslationLanguage(lang);
}

void SetLanguage(const char *text) { SetLanguage(LanguageFromText(text)); }

String GetCurrentLanguageText() { return LanguageToText(GetCurrentLanguage()); }

static String LocaleInfoA(LCID lcid, LCTYPE item) {
	char h[256];
	int n = GetLocaleInfoA(lcid, item, h, sizeof(h));
	return n > 0 ? String(h, (int)strnlen(h, sizeof(h))) : String();
}

String GetUserLocaleInfo(int item) { return LocaleInfoA(GetUserDefaultLCID(), (LCTYPE)item); }

int GetSystemLanguage() {
	static LazyMutex lock;
	static volatile bool done;
	static int lang;
	// The acquire load pairs with the release store below: a thread that sees done also sees lang,
	// without taking the lock.
	if(!__atomic_load_n(&done, __ATOMIC_ACQUIRE)) {
		Mutex::Lock __(lock);
		if(!done) {
			LCID lcid = GetUserDefaultLCID();
			String text = LocaleInfoA(lcid, LOCALE_SISO639LANGNAME) + LocaleInfoA(lcid, LOCALE_SISO3166CTRYNAME);
			int l = LanguageFromText(text);
			if(!l)
				l = LANG_EN_US;
			int cp = ScanInt(LocaleInfoA(lcid, LOCALE_IDEFAULTANSICODEPAGE));
			// Code page 1250 becomes set 15 and 1258 becomes 23; other pages leave the bits 0,
			// which reads as UTF-8.
			if(cp >= 1250 && cp <= 1258)
				l = SetLanguageCharset(l, cp - 1235);
			lang = l;
			__atomic_store_n(&done, true, __ATOMIC_RELEASE);
		}
	}
	return lang;
}

String LanguageEnglishName(int lang) { return GetLanguageInfo(lang).englishName; }
String LanguageNativeName(int lang)  { return GetLanguageInfo(lang).nativeName; }

const LanguageTableRow *FindLanguageRow(int lang) {
	lang &= 0xFFFFF;
	for(const LanguageTableRow& row : LanguageTable)
		if(row.language == lang)
			return &row;
	return nullptr;
}

// The process starts in UTF-8 and EN-US, before the entry point runs.
static struct sLanguageStart {
	sLanguageStart() {
		SetDefaultCharset(CHARSET_UTF8);
		SetTranslationLanguage(LANG_EN_US);
	}
} sLanguageStart;

} // namespace Qel
