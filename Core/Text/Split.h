// Splitting texts into parts at separators and joining parts with a delimiter, for 8-bit
// String and 16-bit WString text: at a character, at characters a predicate accepts, at a
// separator text or at what a matcher recognises; at most max parts (the rest of the text is
// dropped), empty parts kept or dropped. SplitInto splits straight into 1 to 12 variables;
// MergeNonEmpty and AppendNonEmpty join 1 to 12 texts, skipping the empty ones.
#pragma once

#include <concepts>

namespace Qel {

typedef int (*SplitPredicate)(int c);
// The position just after a separator that starts at p, or null.
typedef const char *(*SplitMatcher)(const char *p);
typedef const wchar *(*SplitMatcherW)(const wchar *p);

// Each byte is compared with chr as a signed 8-bit number; each 16-bit unit as 0..65535.
Vector<String>  SplitByChar(int max, const char *s, int chr, bool ignoreempty = true);
Vector<WString> SplitByChar(int max, const wchar *s, int chr, bool ignoreempty = true);
Vector<String>  SplitByPredicate(int max, const char *s, SplitPredicate p, bool ignoreempty = true);
Vector<WString> SplitByPredicate(int max, const wchar *s, SplitPredicate p, bool ignoreempty = true);
// An empty separator text gives no parts at all.
Vector<String>  SplitByText(int max, const char *s, const char *sep, bool ignoreempty = true);
Vector<WString> SplitByText(int max, const wchar *s, const wchar *sep, bool ignoreempty = true);
Vector<String>  SplitByFilter(int max, const char *s, SplitMatcher m, bool ignoreempty = true);
Vector<WString> SplitByFilter(int max, const wchar *s, SplitMatcherW m, bool ignoreempty = true);

inline Vector<String> SplitByChar(const char *s, int chr, bool ignoreempty = true) {
	return SplitByChar(INT_MAX, s, chr, ignoreempty);
}
inline Vector<WString> SplitByChar(const wchar *s, int chr, bool ignoreempty = true) {
	return SplitByChar(INT_MAX, s, chr, ignoreempty);
}
inline Vector<String> SplitByPredicate(const char *s, SplitPredicate p, bool ignoreempty = true) {
	return SplitByPredicate(INT_MAX, s, p, ignoreempty);
}
inline Vector<WString> SplitByPredicate(const wchar *s, SplitPredicate p, bool ignoreempty = true) {
	return SplitByPredicate(INT_MAX, s, p, ignoreempty);
}
inline Vector<String> SplitByText(const char *s, const char *sep, bool ignoreempty = true) {
	return SplitByText(INT_MAX, s, sep, ignoreempty);
}
inline Vector<WString> SplitByText(const wchar *s, const wchar *sep, bool ignoreempty = true) {
	return SplitByText(INT_MAX, s, sep, ignoreempty);
}
inline Vector<String> SplitByFilter(const char *s, SplitMatcher m, bool ignoreempty = true) {
	return SplitByFilter(INT_MAX, s, m, ignoreempty);
}
inline Vector<WString> SplitByFilter(const wchar *s, SplitMatcherW m, bool ignoreempty = true) {
	return SplitByFilter(INT_MAX, s, m, ignoreempty);
}

String  JoinStrings(const Vector<String>& parts, const String& delim, bool ignoreempty = false);
WString JoinStrings(const Vector<WString>& parts, const WString& delim, bool ignoreempty = false);

// The fixed-arity forms. Text types: String for 8-bit, WString for 16-bit text.
template <class T, class... S>
concept TextsOf = sizeof...(S) >= 1 && sizeof...(S) <= 12 && (std::same_as<S, T> && ...);
template <class T, class... S>
concept TextArgsOf = sizeof...(S) >= 1 && sizeof...(S) <= 12 && (std::convertible_to<const S&, T> && ...);

// The parts go to the outputs in order when there are at least as many parts as outputs;
// otherwise the outputs keep what they held and the result is false.
template <class S, class C, class Sep, class... Out>
bool SplitIntoParts(const C *text, Sep sep, bool ignoreempty, Out&... out) {
	Vector<S> parts;
	if constexpr(std::is_same_v<Sep, int>)
		parts = SplitByChar(sizeof...(Out), text, sep, ignoreempty);
	else if constexpr(std::is_same_v<Sep, SplitPredicate>)
		parts = SplitByPredicate(sizeof...(Out), text, sep, ignoreempty);
	else
		parts = SplitByText(sizeof...(Out), text, sep, ignoreempty);
	if(parts.GetCount() != (int)sizeof...(Out))
		return false;
	int i = 0;
	((out = std::move(parts[i++])), ...);
	return true;
}

template <class... Out> requires TextsOf<String, Out...>
bool SplitInto(const char *text, int chr, bool ignoreempty, Out&... out) {
	return SplitIntoParts<String>(text, chr, ignoreempty, out...);
}
template <class... Out> requires TextsOf<String, Out...>
bool SplitInto(const char *text, int chr, Out&... out) {
	return SplitIntoParts<String>(text, chr, true, out...);
}
template <class... Out> requires TextsOf<String, Out...>
bool SplitInto(const char *text, SplitPredicate p, bool ignoreempty, Out&... out) {
	return SplitIntoParts<String>(text, p, ignoreempty, out...);
}
template <class... Out> requires TextsOf<String, Out...>
bool SplitInto(const char *text, SplitPredicate p, Out&... out) {
	return SplitIntoParts<String>(text, p, true, out...);
}
template <class... Out> requires TextsOf<String, Out...>
bool SplitInto(const char *text, const char *sep, bool ignoreempty, Out&... out) {
	return SplitIntoParts<String>(text, sep, ignoreempty, out...);
}
template <class... Out> requires TextsOf<String, Out...>
bool SplitInto(const char *text, const char *sep, Out&... out) {
	return SplitIntoParts<String>(text, sep, true, out...);
}

template <class... Out> requires TextsOf<WString, Out...>
bool SplitInto(const wchar *text, int chr, bool ignoreempty, Out&... out) {
	return SplitIntoParts<WString>(text, chr, ignoreempty, out...);
}
template <class... Out> requires TextsOf<WString, Out...>
bool SplitInto(const wchar *text, int chr, Out&... out) {
	return SplitIntoParts<WString>(text, chr, true, out...);
}
template <class... Out> requires TextsOf<WString, Out...>
bool SplitInto(const wchar *text, SplitPredicate p, bool ignoreempty, Out&... out) {
	return SplitIntoParts<WString>(text, p, ignoreempty, out...);
}
template <class... Out> requires TextsOf<WString, Out...>
bool SplitInto(const wchar *text, SplitPredicate p, Out&... out) {
	return SplitIntoParts<WString>(text, p, true, out...);
}
template <class... Out> requires TextsOf<WString, Out...>
bool SplitInto(const wchar *text, const wchar *sep, bool ignoreempty, Out&... out) {
	return SplitIntoParts<WString>(text, sep, ignoreempty, out...);
}
template <class... Out> requires TextsOf<WString, Out...>
bool SplitInto(const wchar *text, const wchar *sep, Out&... out) {
	return SplitIntoParts<WString>(text, sep, true, out...);
}

// The destination counts as the text built so far: a non-empty one gets the delimiter before
// the first text appended. A null delimiter is empty.
template <class... T> requires TextArgsOf<String, T...>
void AppendNonEmpty(String& dest, const char *delim, const T&... s) {
	auto add = [&](const String& x) {
		if(x.IsEmpty())
			return;
		if(!dest.IsEmpty() && delim)
			dest.Cat(delim);
		dest.Cat(x);
	};
	(add(s), ...);
}

template <class... T> requires TextArgsOf<WString, T...>
void AppendNonEmpty(WString& dest, const wchar *delim, const T&... s) {
	auto add = [&](const WString& x) {
		if(x.IsEmpty())
			return;
		if(!dest.IsEmpty() && delim)
			dest.Cat(delim);
		dest.Cat(x);
	};
	(add(s), ...);
}

template <class... T> requires TextArgsOf<String, T...>
String MergeNonEmpty(const char *delim, const T&... s) {
	String r;
	AppendNonEmpty(r, delim, s...);
	return r;
}

template <class... T> requires TextArgsOf<WString, T...>
WString MergeNonEmpty(const wchar *delim, const T&... s) {
	WString r;
	AppendNonEmpty(r, delim, s...);
	return r;
}

} // namespace Qel
