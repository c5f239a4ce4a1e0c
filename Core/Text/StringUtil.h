// String utilities: concatenation, trimming, replacing, byte and 16-bit searching.
#pragma once

namespace Qel {

// Concatenation starts from a copy of the left operand (shared or cloned), so a long left
// operand is copied only when it must grow.
inline String operator+(const String& a, const String& b) { String r(a); r.Cat(b); return r; }
inline String operator+(String&& a, const String& b)      { String r(std::move(a)); r.Cat(b); return r; }
inline String operator+(const String& a, const char *b)   { String r(a); r.Cat(b); return r; }
inline String operator+(String&& a, const char *b)        { String r(std::move(a)); r.Cat(b); return r; }
inline String operator+(const char *a, const String& b)   { String r(a); r.Cat(b); return r; }
inline String operator+(const String& a, char c)          { String r(a); r.Cat(c); return r; }
inline String operator+(String&& a, char c)               { String r(std::move(a)); r.Cat(c); return r; }
String CharPlusString(int c, const String& s);

// White space is exactly the bytes 9 to 13 and 32. Nothing to remove gives a copy.
String TrimLeft(const String& s);
String TrimRight(const String& s);
String TrimBoth(const String& s);
// s without the n bytes of prefix (suffix) when it starts (ends) with them, else a copy.
String TrimStart(const String& s, const char *prefix, int n);
String TrimStart(const String& s, const String& prefix);
String TrimEnd(const String& s, const char *suffix, int n);
String TrimEnd(const String& s, const String& suffix);

// The first position p >= from where the n units of needle lie, or -1; an empty needle is
// found at from. FindWords counts 16-bit units.
int FindBytes(const char *data, int len, const char *needle, int n, int from = 0);
int FindWords(const wchar *data, int len, const wchar *needle, int n, int from = 0);

} // namespace Qel
