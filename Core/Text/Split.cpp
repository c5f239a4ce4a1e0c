// Splitting and joining of 8-bit and 16-bit texts: one scan for every separator kind.
#include <Core/Core.h>

namespace Qel {

namespace {

// Splits s in one pass; match(p) gives the position after a separator starting at p, or null.
template <class S, class C, class Match>
Vector<S> Split(int max, const C *s, Match match, bool ignoreempty) {
	Vector<S> r;
	if(max <= 0)
		return r;
	// The first reservation stops at 8 parts, since max may be a huge number that only means no
	// limit.
	r.Reserve(max < 8 ? max : 8);
	const C *start = s;
	const C *p = s;
	// Once max parts are found the rest of the text is dropped, not added to the last part:
	// "a,b,c" with max 2 gives "a" and "b".
	while(*p && r.GetCount() < max) {
		const C *q = match(p);
		if(q && q > p) { // a matcher that does not move on finds nothing
			// An empty part arises where two separators meet or one opens the text: "a,,b" gives
			// three parts, or two with ignoreempty.
			if(!ignoreempty || p > start)
				r.Add(S(start, p));
			start = p = q;
		}
		else
			p++;
	}
	// The text after the last separator is a part too, so "a," gives "a" and an empty part, and an
	// empty text gives one empty part unless ignoreempty is set.
	if(r.GetCount() < max && !(ignoreempty && p == start))
		r.Add(S(start, p));
	return r;
}

template <class C>
int Length(const C *s) {
	const C *e = s;
	while(*e)
		e++;
	return int(e - s);
}

template <class S, class C>
S Join(const Vector<S>& parts, const S& delim, bool ignoreempty) {
	typename std::conditional_t<std::is_same_v<S, String>, StringBuffer, WStringBuffer> r;
	bool first = true;
	for(const S& x : parts) {
		if(ignoreempty && x.IsEmpty())
			continue;
		// A flag is needed instead of the position, because skipped parts must not leave a
		// delimiter behind: "", "a", "b" with ignoreempty gives "a,b".
		if(!first)
			r.Cat(delim);
		r.Cat(x);
		first = false;
	}
	return S(r);
}

} // namespace

Vector<String> SplitByChar(int max, const char *s, int chr, bool ignoreempty) {
	return Split<String>(max, s, [&](const char *p) { return (signed char)*p == chr ? p + 1 : nullptr; }, ignoreempty);
}

Vector<WString> SplitByChar(int max, const wchar *s, int chr, bool ignoreempty) {
	return Split<WString>(max, s, [&](const wchar *p) { return (int)*p == chr ? p + 1 : nullptr; }, ignoreempty);
}

Vector<String> SplitByPredicate(int max, const char *s, SplitPredicate f, bool ignoreempty) {
	return Split<String>(max, s, [&](const char *p) { return f((byte)*p) ? p + 1 : nullptr; }, ignoreempty);
}

Vector<WString> SplitByPredicate(int max, const wchar *s, SplitPredicate f, bool ignoreempty) {
	return Split<WString>(max, s, [&](const wchar *p) { return f(*p) ? p + 1 : nullptr; }, ignoreempty);
}

Vector<String> SplitByText(int max, const char *s, const char *sep, bool ignoreempty) {
	int n = Length(sep);
	// An empty separator gives no parts at all. Without this test the match would never move on
	// and Split would return the whole text as one part.
	if(n == 0)
		return Vector<String>();
	return Split<String>(max, s, [&](const char *p) { return strncmp(p, sep, n) == 0 ? p + n : nullptr; }, ignoreempty);
}

Vector<WString> SplitByText(int max, const wchar *s, const wchar *sep, bool ignoreempty) {
	int n = Length(sep);
	if(n == 0)
		return Vector<WString>();
	return Split<WString>(max, s, [&](const wchar *p) -> const wchar * {
		for(int i = 0; i < n; i++)
			if(p[i] != sep[i]) // the text's NUL differs from every unit of sep
				return nullptr;
		return p + n;
	}, ignoreempty);
}

// The matcher may take separators of varying length, but the position it returns must not lie
// beyond the text's NUL, as the scan reads on from there.
Vector<String> SplitByFilter(int max, const char *s, SplitMatcher m, bool ignoreempty) {
	return Split<String>(max, s, m, ignoreempty);
}

Vector<WString> SplitByFilter(int max, const wchar *s, SplitMatcherW m, bool ignoreempty) {
	return Split<WString>(max, s, m, ignoreempty);
}

String JoinStrings(const Vector<String>& parts, const String& delim, bool ignoreempty) {
	return Join<String, char>(parts, delim, ignoreempty);
}

WString JoinStrings(const Vector<WString>& parts, const WString& delim, bool ignoreempty) {
	return Join<WString, wchar>(parts, delim, ignoreempty);
}

} // namespace Qel
