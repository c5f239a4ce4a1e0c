// C string literals: a text as a double-quoted literal with backslash escapes, optionally
// wrapped over several lines, ASCII-only, or as a JSON string.
#pragma once

namespace Qel {

enum {
	CLITERAL_WRAP_AT_SPACE = 1, // wrap only after a blank or a line feed
	CLITERAL_OCTAL_HIGH    = 2, // bytes above 126 as octal escapes
	CLITERAL_JSON          = 4, // JSON string escapes
};

// A line longer than lineLimit characters is ended with a quote and CR LF, and the next one
// starts with prefix and a quote. INT_MAX never wraps.
String CStringLiteralRange(const char *begin, const char *end, int lineLimit = INT_MAX,
                           const char *prefix = nullptr, dword flags = 0);
String CStringLiteral(const char *s, int lineLimit = INT_MAX, const char *prefix = nullptr,
                      dword flags = 0);
String CStringLiteral(const String& s, int lineLimit = INT_MAX, const char *prefix = nullptr,
                      dword flags = 0);

} // namespace Qel
