// The collations of LanguageInfo: the natural order of texts for display lists (blanks, then
// other characters, digits with their runs compared by value, letters by their plain form
// with accents and case deciding ties) and the Czech order, with the letters under which a
// text is filed.
#pragma once

namespace Qel {

int     DefaultLanguageCompare(const wchar *a, int alen, const wchar *b, int blen, int lang);
int     CzechLanguageCompare(const wchar *a, int alen, const wchar *b, int blen, int lang);
WString DefaultIndexLetter(const wchar *text); // the first character when it is a letter
WString CzechIndexLetter(const wchar *text);   // upper case, "Ch", accents kept for Č, Ř ...

} // namespace Qel
