// Stand-ins of the collation functions (see CollationStandIn.h).
#include <Core/Core.h>

namespace Qel {

// Orders texts by the first differing 16-bit unit, then by length; the Czech functions forward to
// the default ones, so lang changes nothing.
int DefaultLanguageCompare(const wchar *a, int alen, const wchar *b, int blen, int) {
	for(int i = 0; i < alen && i < blen; i++)
		if(a[i] != b[i])
			return a[i] < b[i] ? -1 : 1;
	return alen < blen ? -1 : alen > blen;
}

int CzechLanguageCompare(const wchar *a, int alen, const wchar *b, int blen, int lang) {
	return DefaultLanguageCompare(a, alen, b, blen, lang);
}

WString DefaultIndexLetter(const wchar *text) {
	// The null test comes first: null and empty text both give an empty string.
	return text && *text && IsLetterChar(*text) ? WString(text, 1) : WString();
}

WString CzechIndexLetter(const wchar *text) { return DefaultIndexLetter(text); }

} // namespace Qel
