// Language codes: up to four letters of a language and country, five bits each (first letter
// in bits 15-19), and a character-set number in bits 20-27. EN-US is 178867.
#pragma once

namespace Qel {

constexpr int LanguageCode(char a, char b, char c, char d) {
	return (a - 64) << 15 | (b - 64) << 10 | (c - 64) << 5 | (d - 64);
}

constexpr int LANG_EN_US = LanguageCode('E', 'N', 'U', 'S'); // 178867
constexpr int LANG_CS_CZ = LanguageCode('C', 'S', 'C', 'Z'); // 117882

String LanguageToText(int lang);          // "EN-US", with " " and the set's name when it has one
int    LanguageFromText(const char *text); // 0 when the text starts with no language
int    GetLanguageCharset(int lang);       // bits 20-27, UTF-8 (255) when they are 0
int    SetLanguageCharset(int lang, int charset);

// The default character set becomes the language's (when lang is not 0), then the current
// language switches to lang.
void   SetLanguage(int lang);
void   SetLanguage(const char *text);
String GetCurrentLanguageText();

int    GetSystemLanguage();               // the user's locale, computed once; EN-US without one
String GetUserLocaleInfo(int item);       // GetLocaleInfoA of the user's locale, empty on failure

String LanguageEnglishName(int lang);
String LanguageNativeName(int lang);      // UTF-8

} // namespace Qel
