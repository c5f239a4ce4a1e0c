// Stand-ins behind the final names of functions whose own parts of the core come later;
// each owner replaces its declaration here and its definition in StandIn.cpp.
#pragma once

namespace Qel {

// Text helpers: bytes of the system ANSI code page to the default character set (UTF-8
// for now); the bytes unchanged when the system conversion gives nothing.
String FromAnsiCodePage(const String& s);

// Text helpers: a NUL-terminated UTF-16 text (null counts as empty) in the default
// character set.
String WideToString(const wchar *s);

// Text helpers: count bytes compared through the upper-case mapping of Latin-1; the
// difference of the first pair that differs, else 0.
int CompareBytesNoCase(const char *a, const char *b, int count);

// Number formatting: the shortest decimal text of up to 15 significant digits; Null
// (-1e308 and below -1e307) gives the empty text, NaN and infinities "?".
String DoubleToString(double x);

// Number formatting: lower-case hexadecimal digits of v taken as unsigned, padded on the
// left with fill to at least width characters.
String FormatIntHex(int v, int width, char fill);

// Text helpers: the text (null counts as empty) as UTF-16 through the default character set.
WString ToWide(const char *s);

// Text helpers: the text in a Windows code page (through UTF-16); the text unchanged when
// the system conversion gives nothing.
String ToCodePage(const String& s, int codepage);

// Application paths: the application's configuration file, its title with ".cfg", next
// to the executable.
String DefaultConfigFilePath();

// Values: a failed value conversion; the real one also carries the value and the type.
class ValueTypeError : public Exc {
public:
	ValueTypeError(const String& message) : Exc(message) {}
};

// Translations: the text of key for the current language; for now the key itself.
const char *TranslateText(const char *key);

// The log stream for all diagnostics; until the log exists it only counts what it is given.
Stream& GetStdLog();

// Diagnostics: the "Memory at" line, then the violation line or up to maximum bytes in
// hexadecimal, to the stream.
void DumpMemorySafe(Stream& s, const void *address, int size, int maximum);

} // namespace Qel
