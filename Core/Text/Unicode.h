// Unicode properties and case mapping: flat tables below U+0800, hashed data above it,
// decomposition and composition, display width and whole-text case changes.
#pragma once

namespace Qel {

// Flat tables for U+0000..U+07FF (Unicode 9.0.0).
extern const word UnicodeUpperTable[2048];      // simple uppercase mapping, or the code point
extern const word UnicodeLowerTable[2048];      // simple lowercase mapping, or the code point
extern const byte UnicodeAsciiTable[2048];      // ASCII approximation, 32 when there is none
extern const byte UnicodeAsciiUpperTable[2048]; // the same, ASCII letters upper-cased
extern const byte UnicodeAsciiLowerTable[2048]; // the same, ASCII letters lower-cased
extern const byte UnicodeInfoTable[2048];       // UNICODE_LOWER | UNICODE_UPPER | UNICODE_LETTER

enum {
	UNICODE_LOWER  = 1, // general category Ll
	UNICODE_UPPER  = 2, // general category Lu
	UNICODE_LETTER = 4, // any letter category
};

// The longest decomposition (U+FDFA): the size of a caller's array for UnicodeDecompose.
enum { MAX_DECOMPOSED = 18 };

// Code points from U+0800 up (the hashed part, built on first use).
int  ToUpperRune(int c);
int  ToLowerRune(int c);
char ToAsciiRune(int c);
bool IsLetterRune(int c);       // false below U+0800: the flat table answers there
bool IsRightToLeftRune(int c);
bool IsMarkRune(int c);
bool IsLowerRune(int c);        // any code point: the flat table answers below U+0800
bool IsUpperRune(int c);

// Writes at most MAX_DECOMPOSED code points to t; 0 when c has no entry, or when only
// canonical entries are asked for and c's entry is a compatibility one.
int  UnicodeDecompose(int c, int *t, bool only_canonical = false);
int  UnicodeDecompose(int c, Vector<int>& t, bool only_canonical = false); // resizes t
// The canonical composition of 1..3 code points, or 0.
int  UnicodeCompose(const int *t, int n);
// The character below U+0700 that canonically decomposes into base followed by mark, or 0.
wchar ComposeCharacter(wchar base, wchar mark);

bool IsDoubleWidth(int c);

// Any code point: the flat tables below U+0800, the hashed part above.
inline int  ToUpperChar(int c)  { return (unsigned)c < 2048 ? UnicodeUpperTable[c] : ToUpperRune(c); }
inline int  ToLowerChar(int c)  { return (unsigned)c < 2048 ? UnicodeLowerTable[c] : ToLowerRune(c); }
inline int  ToAsciiChar(int c)  { return (unsigned)c < 2048 ? UnicodeAsciiTable[c] : ToAsciiRune(c); }
inline bool IsLetterChar(int c) {
	return (unsigned)c < 2048 ? UnicodeInfoTable[c] & UNICODE_LETTER : IsLetterRune(c);
}

// Whole 16-bit texts, unit by unit: a surrogate is a character of its own, which case mapping
// leaves alone and ASCII approximation turns into a blank. The results have the same length.
WString ToUpper(const WString& s);
WString ToLower(const WString& s);
WString ToAscii(const WString& s);
void    ToUpper(wchar *t, const wchar *s, int n);
void    ToLower(wchar *t, const wchar *s, int n);
void    ToAscii(wchar *t, const wchar *s, int n);
void    ToUpper(wchar *s, int n);
void    ToLower(wchar *s, int n);
void    ToAscii(wchar *s, int n);

// The first character upper-cased; each later one lower-cased after a letter or an ASCII
// digit, upper-cased after anything else.
WString InitCaps(const WString& s);
WString InitCaps(const wchar *s);
// The same on 8-bit text in the set cs, by way of 16-bit text (replacement byte 31).
String  InitCaps(const char *s, int cs);

// The hashed part, built at the first use of any operation above. Sequences are the code
// points of a decomposition as 32-bit little-endian integers, at the position of their key.
struct UnicodeData {
	HashIndex<int>    decompositionKeys;
	HashIndex<String> decompositionSequences;
	int               canonicalCount = 0; // the leading entries; compatibility ones follow
	HashIndex<int>    caseLower;          // the pairs, at the same positions
	HashIndex<int>    caseUpper;
	HashIndex<int>    rightToLeft;
	HashIndex<int>    letters;
	HashIndex<int>    furtherLower;
	HashIndex<int>    furtherUpper;
	HashIndex<int>    marks;
};

const UnicodeData& GetUnicodeData();

} // namespace Qel
