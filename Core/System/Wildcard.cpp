// Wildcard matching of file names: WildcardMatch, PatternMatch and MatchAnyPattern.
#include <Core/Core.h>

namespace Qel {

namespace {

int sUpper(char c) { return UnicodeUpperTable[(byte)c]; }

// The pattern [p, pe) against the NUL-terminated name. '*' matches any run, so only the
// last '*' seen ever needs to be retried: earlier ones can absorb whatever a later retry
// would give them. That keeps the matcher in O(pattern × name) time, where retrying every
// '*' by recursion takes exponential time on patterns such as "*a*a*a*b".
bool sWildcardMatch(const char *p, const char *pe, const char *n) {
	const char *starPattern = nullptr, *starName = nullptr;
	for(;;) {
		if(p < pe && *p == '*') {
			while(p < pe && *p == '*')
				p++;
			if(p == pe)
				return true;
			starPattern = p;
			starName = n;
			continue;
		}
		if(!*n)
			return p == pe; // a '*' cannot take more than the rest of the name
		if(p < pe && (*p == '?' || sUpper(*p) == sUpper(*n))) {
			p++;
			n++;
			continue;
		}
		if(!starPattern)
			return false;
		p = starPattern;
		n = ++starName;
	}
}

bool sPatternMatch(const char *pattern, const char *end, const char *name) {
	const char *dot = (const char *)memchr(pattern, '.', end - pattern);
	if(dot && dot + 2 == end && dot[1] == '*') // "x.*": "x" also matches
		return sWildcardMatch(pattern, dot, name) || sWildcardMatch(pattern, end, name);
	if(dot && dot + 1 == end) // "x.": only names without an extension
		return !strchr(name, '.') && sWildcardMatch(pattern, dot, name);
	return sWildcardMatch(pattern, end, name);
}

bool sIsPatternSeparator(int c) { return c == ' ' || c == ',' || c == ';'; }

} // namespace

bool WildcardMatch(const char *pattern, const char *name) {
	return sWildcardMatch(pattern, pattern + strlen(pattern), name);
}

bool PatternMatch(const char *pattern, const char *name) {
	return sPatternMatch(pattern, pattern + strlen(pattern), name);
}

bool MatchAnyPattern(const char *patterns, const char *name) {
	const char *s = patterns, *b = patterns;
	while(*s)
		if(sIsPatternSeparator(*s)) {
			// Also an empty pattern, as before a leading separator: it matches an empty name.
			if(sPatternMatch(b, s, name))
				return true;
			while(sIsPatternSeparator(*s))
				s++;
			b = s;
		}
		else
			s++;
	return s > b && sPatternMatch(b, s, name);
}

} // namespace Qel
