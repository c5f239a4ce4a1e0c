// Text forms of numbers and dates: printf into a String, integers in any base, letter and
// Roman numbering, doubles in fixed and exponent form by flag bits with the framework's own
// digit generator, truncation by characters, and the date and time pattern interpreter.
#pragma once

#include <stdarg.h>

namespace Qel {

// Double format flags.
enum {
	FD_SIGN      = 0x1,   // "+" for values that are not negative
	FD_DIGITS    = 0x2,   // the digit count means significant digits, not decimals
	FD_SIGN_EXP  = 0x4,   // always a sign in the exponent
	FD_CAP_E     = 0x8,   // "E" instead of "e"
	FD_ZEROS     = 0x10,  // keep trailing zeros up to the digit count
	FD_FIX       = 0x20,  // the fixed form; with FD_EXP the exponent form
	FD_EXP       = 0x40,
	FD_COMMA     = 0x80,  // "," as the decimal point
	FD_NOTHSEPS  = 0x100, // no thousands separators (read by the language-aware form)
};

// printf into a String; results of any length come out whole.
String VSprintf(const char *format, va_list args);
String Sprintf(const char *format, ...);
String FormatUnsigned(unsigned v);

// signMode < 0: v read as unsigned; 0: "-" for negative values; > 0: "-" or "+" always.
// With fill "0" the zeros pad the digits alone and the sign stands in front of them. A base
// outside 2..36 gives "<invalid base>"; in a signed mode INT_MIN gives no digits.
String FormatIntegerBase(int v, int base, int width = 0, char fill = ' ', int signMode = 0, bool upper = false);
String FormatIntDecimal(int v);
String FormatIntPadded(int v, int width, char fill = ' ', int signMode = 0);
String FormatIntHex(int v, int width = 0, char fill = '0');
String FormatIntHexUpper(int v, int width = 0, char fill = '0');
String FormatIntOctal(int v, int width = 0, char fill = '0');
String IntToString(int v);                 // Null gives ""
String FormatInt64(int64 v);               // Null gives ""
String FormatInt64Decimal(uint64 v);
String FormatInt64Hex(uint64 v);
String FormatPointer(const void *p);       // "0x" and 8 hexadecimal digits
String BoolToString(bool b);
String FormatIntAlpha(int n, bool upper = true); // 1 A, 26 Z, 27 AA ...
String FormatIntRoman(int n, bool upper = true);

// At most 15 significant digits of |x|, correctly rounded (half up), and the decimal exponent
// of the first: count significant digits with FD_DIGITS, else count decimals. Zero and
// Null give "0" and "" with exponent INT_MIN.
String DoubleDigits(double x, int count, int flags, int& exponent);
String FormatDouble(double x, int digits = 10, int flags = 0, int exponentWidth = 0);
String FormatDoubleExp(double x, int digits, int flags = 0, int exponentWidth = 0);
String FormatDoubleFix(double x, int digits, int flags = 0);
String DoubleToString(double x);           // Null "", NaN and infinities "?"

// Cuts s to n characters (16-bit units when the default set is UTF-8).
void   TruncateChars(String& s, int n);

// An empty pattern gives DateToText.
String FormatDateWithPattern(const Date& d, const char *pattern);
// D DD M MM Y YY YYY h hh H HH m mm s ss, <am/pm>, `x for x literally; an empty pattern gives
// TimeToText with seconds.
String FormatDateTimePattern(const Time& t, const char *pattern);

} // namespace Qel
