// What the Scan overrides of the converters share. Private to the value package; sources
// include it after Core.h.
#pragma once

namespace Qel {

// The text a Scan reads: a String Value as it is, any other Value through its standard text.
String ScanText(const Value& v);

// How an integer text reads: a number, no text, not a number, or a number beyond 64 bits
// (the int64 Null included).
enum { INT_TEXT_NUMBER, INT_TEXT_EMPTY, INT_TEXT_BAD, INT_TEXT_RANGE };
int ReadIntText(const char *text, int64& value);

// An error Value with the translation of the message.
Value TranslatedError(const char *message);

} // namespace Qel
