// Readers of numbers at the start of a text. They skip leading white space (the characters
// 1 to 32), never throw and never allocate, and give their type's Null when the text holds no
// number; end, when given, receives the position after the number.
#pragma once

namespace Qel {

// An optional sign directly followed by digits of the base (2..36; letters count from 10).
// A magnitude beyond 32 bits gives Null and leaves end unwritten; magnitudes above INT_MAX
// wrap into the negative numbers, and 0xFFFFFFFF is Null.
int   ScanInt(const char *text, const char **end = nullptr, int base = 10);
// The same in 64 bits.
int64 ScanInt64(const char *text, const char **end = nullptr, int base = 10);
// The same on 16-bit text.
int   ScanIntW(const wchar *text, const wchar **end = nullptr, int base = 10);

// Digits of the base only, no blanks and no sign. All bits set when the text starts with no
// digit (end at the start) or the value does not fit (end left unwritten), which callers
// cannot tell from the value of all ones.
dword  ScanUnsignedBase(const char *text, const char **end = nullptr, int base = 10);
dword  ScanUnsignedBaseW(const wchar *text, const wchar **end = nullptr, int base = 10);
uint64 ScanUnsignedBase64(const char *text, const char **end = nullptr, int base = 10);

// The nearest double to a decimal number: sign, digits with '.' (or also ',' with comma) as the
// point, at least one digit before or just after the point, an optional exponent ("e", white
// space, sign, digits). A failure or a result out of range gives DOUBLE_NULL with end at the
// start of the text.
double ScanDouble(const char *text, const char **end = nullptr, bool comma = false);
// The same on 16-bit text, except where end is left on failure: at the start of the text when
// no digits begin the number, after the white space when the exponent is bad, and after the
// number when the result is out of range.
double ScanDoubleW(const wchar *text, const wchar **end = nullptr, bool comma = false);
// ScanDouble with "," accepted as the point, and 0 where it finds no number.
double ScanDoubleOrZero(const char *text);

} // namespace Qel
