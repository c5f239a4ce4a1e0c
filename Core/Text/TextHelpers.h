// Small text helpers: hexadecimal and CSV texts, Windows code pages and UTF-16 system texts,
// several replacements at once, spaces and long tokens, list lookups, the printable 6-bit
// form, the byte scrambler, the signing hook and the packed stream forms of the geometry.
#pragma once

namespace Qel {

class Stream;

// Two lower-case digits per byte; after every step bytes, when more follow, the separator.
String HexEncode(const void *data, int length, int step = INT_MAX, int separator = ' ');
String HexEncodeString(const String& s, int step = INT_MAX, int separator = ' ');
// Pairs of digits, which may be separated by anything; a last digit followed only by other
// characters gives a byte of its own value, a last digit that ends the range is dropped.
// Nothing past end is read.
String HexDecode(const char *begin, const char *end);
String HexDecode(const String& s);

// The text between double quotes, every double quote in it doubled.
String         CsvQuote(const String& s);
// One line of fields, each converted from charset to the default set; a line feed inside
// quotes belongs to the field. An empty last field is not given: "a,b," has two fields.
Vector<String> GetCsvLine(Stream& s, int separator, byte charset);

// Between the default set and Windows code pages (CP_ACP is 0, CP_OEMCP 1), through UTF-16;
// a conversion the system refuses gives the input unchanged.
String  ToCodePage(const String& s, int codepage);
String  ToAnsiCodePage(const String& s);
String  FromCodePage(const String& s, int codepage);
String  FromAnsiCodePage(const String& s);
String  FromOemCodePage(const String& s);
// NUL-terminated texts (null counts as empty) between the default set and UTF-16.
WString ToWide(const char *s);
String  WideToString(const wchar *s);

// At each position the longest find text that matches there (the earlier one among equal
// lengths; an empty one never matches) is replaced; otherwise the character is copied.
String  MultiReplace(const String& s, const Vector<String>& find, const Vector<String>& replace);
String  MultiReplace(const String& s, const HashMap<String, String>& map);
WString MultiReplace(const WString& s, const Vector<WString>& find, const Vector<WString>& replace);
WString MultiReplace(const WString& s, const HashMap<WString, WString>& map);

// Characters 0..32 dropped at both ends, inner runs of them turned into one blank.
String NormalizeSpaces(const char *s);
String NormalizeSpaces(const char *begin, const char *end);
// Tokens longer than 200 bytes become their first 20 bytes, "....[N bytes]...." and their
// last 20 bytes; the separators between tokens are kept.
String ShortenLongTokens(const char *s);

// Compares count bytes, each taken as Latin-1 and upper-cased: the difference of the first
// differing pair, or 0.
int  CompareBytesNoCase(const char *a, const char *b, int count);

// The first byte c in [begin, end), or null; sixteen bytes a step, where the system's memchr
// goes a byte at a time. Nothing outside the range is read.
const char *FindByte(const char *begin, const char *end, int c);

// The position of word among the ';'-separated items of list, or -1.
int  FindListItem(const char *word, const char *list);
bool HasListItem(const char *word, const char *list);

// A character filter: '_' for the code of an unconvertible character (31).
int  UnderscoreForUnknown(int c);

// "length:" and four characters '!'..'`' per three bytes; the decoder gives back any text
// that is not in this form unchanged.
String EncodePrintable(const String& s);
String DecodePrintable(const String& s);

// The bytes XORed with a running key; applying it twice gives the text back. Not encryption.
String XorScramble(const char *s);
String XorScramble(const char *begin, const char *end);

// The process-wide signing function that the TLS package installs; SignData gives the
// empty text while none is installed, and the signer's result otherwise.
typedef String (*SignDataHook)(const void *data, int length, const String& certificate, const String& key);
void   SetSignDataHook(SignDataHook hook);
String SignData(const void *data, int length, const String& certificate, const String& key);
String SignData(const String& data, const String& certificate, const String& key);

// Stored or loaded as the stream's direction says, each int in its compact 16-bit form.
void Pack16(Stream& s, Point& p);
void Pack16(Stream& s, Size& sz);
void Pack16(Stream& s, Rect& r);

} // namespace Qel
