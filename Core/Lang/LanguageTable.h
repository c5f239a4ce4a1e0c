// Private to the language units: the built-in table of languages (LanguageTable.cpp).
#pragma once

namespace Qel {

// text: English name, tab, native name in UTF-8, tab, the LCID as two bytes, high first.
struct LanguageTableRow {
	int         language;
	const char *text;
};

extern const LanguageTableRow LanguageTable[171];

// The first row of the language (character-set bits ignored), or null.
const LanguageTableRow *FindLanguageRow(int lang);

} // namespace Qel
