// Stand-ins behind the final names of the collation functions until the collation exists:
// the index letter is the real one; the comparisons order by 16-bit units, then length.
#pragma once

namespace Qel {

int     DefaultLanguageCompare(const wchar *a, int alen, const wchar *b, int blen, int lang);
int     CzechLanguageCompare(const wchar *a, int alen, const wchar *b, int blen, int lang);
WString DefaultIndexLetter(const wchar *text); // the first character when it is a letter
WString CzechIndexLetter(const wchar *text);

} // namespace Qel
