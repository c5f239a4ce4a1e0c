// The Format engine: a format text with % directives and typed, positional Value arguments,
// formatted in a language. Each directive picks an argument by position and a formatter by
// its id and the argument's type; errors show inline in the result, nothing throws.
#pragma once

namespace Qel {

// What a formatter receives: the language, the argument, the directive's option text (what
// stood between "%" and the id) and the id.
struct Formatting {
	// The language given to FormatValues, or the current one when the caller named none; a
	// formatter should use this rather than ask for the current language itself.
	int    language = 0;
	Value  arg;
	// Position, alignment and null text are already taken out, a "*" is replaced by its digits,
	// and brackets are removed: "%2$[abc]d" leaves "abc".
	String format;
	// The id that matched, after letters were cut from its end: "%dth" arrives as "d" when only
	// that is registered. A function registered under several ids can tell them apart by it.
	String id;
};

// A plain function pointer, so a formatter carries no state of its own. It is called after the
// registry lock is released and may therefore format other values itself; it can run in several
// threads at once.
typedef String (*Formatter)(const Formatting& f);

// The format must be a zero-terminated text, not null, and args must hold count valid pointers,
// which are only read. A position outside 0..count - 1 shows in the result counted from 0: with
// one argument, the second "%d" gives "<invalid pos=1>".
String FormatValues(int language, const char *format, const Value *const *args, int count);
// Reads the current language once, so the whole text is formatted in a single language.
String FormatValues(const char *format, const Value *const *args, int count);
// For an argument count known only at run time; an empty list is allowed as long as the format
// holds no directive that needs an argument.
String FormatValueList(int language, const char *format, const Vector<Value>& args);
String FormatList(const char *format, const Vector<Value>& args);

// Use it on text that goes into a format but must print as it is: "50%" becomes "50%%", which
// FormatValues prints as "50%". The text must not be null.
String EscapeFormat(const char *text); // every "%" doubled

// Adds the formatter for (id, type); a key already registered keeps its first formatter.
// Type VALUE_V (7) serves every type without an entry of its own for the id.
void   RegisterFormatter(int type, const char *id, Formatter fn);
// Consulted when the argument's own type has no entry for the id, and before the id is shortened,
// so a general "dth" wins over a typed "d".
void   RegisterValueFormatter(const char *id, Formatter fn);    // 7
void   RegisterNullFormatter(const char *id, Formatter fn);     // void, error
// Each type is entered as a key of its own: if one of them is already taken for this id, the
// others still get the new formatter.
void   RegisterNumberFormatter(const char *id, Formatter fn);   // numbers, void, error
void   RegisterStringFormatter(const char *id, Formatter fn);   // WString, String, void, error
// Void and error are included here as in the number and string groups, so that such an argument
// still finds a formatter under the same id.
void   RegisterDateTimeFormatter(const char *id, Formatter fn); // Time, Date, void, error
// FormatValues and FindFormatter call this first, so callers of those two need no setup.
void   RegisterStdFormatters();                                 // once per process
inline void EnsureStdFormatters()                               { RegisterStdFormatters(); }
// The formatter registered for exactly (id, type): null when there is none.
Formatter FindFormatter(const char *id, int type);

// The fixed arities, in the current language and in a given one.
inline String FormatOne(const char *f, const Value& a1) {
	// Holds addresses, not copies. A temporary Value made for an argument lives until the caller's
	// full expression ends, which is after FormatValues has returned.
	const Value *a[] = {&a1};
	return FormatValues(f, a, 1);
}
// The overloads of one name differ in their number of arguments, here three against two, so the
// type of the first argument does not have to decide between them.
inline String FormatOne(int language, const char *f, const Value& a1) {
	const Value *a[] = {&a1};
	return FormatValues(language, f, a, 1);
}
// The order of the arguments is their position: "%2$s %1$s" prints them swapped.
inline String FormatTwo(const char *f, const Value& a1, const Value& a2) {
	const Value *a[] = {&a1, &a2};
	return FormatValues(f, a, 2);
}
inline String FormatTwo(int language, const char *f, const Value& a1, const Value& a2) {
	const Value *a[] = {&a1, &a2};
	return FormatValues(language, f, a, 2);
}
// A "*" uses up an argument too: "%*.*f" with 8, 2 and x formats x with the options "8.2".
inline String FormatThree(const char *f, const Value& a1, const Value& a2, const Value& a3) {
	const Value *a[] = {&a1, &a2, &a3};
	return FormatValues(f, a, 3);
}
inline String FormatThree(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3) {
	const Value *a[] = {&a1, &a2, &a3};
	// The count must equal the number of entries in the array: a larger one would let a directive
	// read past its end, a smaller one would make the last argument an invalid position.
	return FormatValues(language, f, a, 3);
}
// An argument may be used more than once, as in "%1$s %1$s", and after "%3$d" a plain "%d" takes
// a4.
inline String FormatFour(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4) {
	const Value *a[] = {&a1, &a2, &a3, &a4};
	return FormatValues(f, a, 4);
}
inline String FormatFour(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4) {
	const Value *a[] = {&a1, &a2, &a3, &a4};
	return FormatValues(language, f, a, 4);
}
// Arguments that no directive reaches are ignored without a message, so one call can serve formats
// that show fewer values.
inline String FormatFive(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5};
	return FormatValues(f, a, 5);
}
inline String FormatFive(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5};
	return FormatValues(language, f, a, 5);
}
// Enough for three values each with its own width: "%*>d" takes the width first and then the value
// to align right.
inline String FormatSix(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6};
	return FormatValues(f, a, 6);
}
// A width taken from an argument has to lie within 0..1000; outside it "<invalid padding>" is
// appended to the piece.
inline String FormatSix(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6};
	return FormatValues(language, f, a, 6);
}
// Null arguments are allowed; a directive such as "%[-]~d" gives the text to show for them, and
// alignment still applies to that text.
inline String FormatSeven(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7};
	return FormatValues(f, a, 7);
}
inline String FormatSeven(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7};
	return FormatValues(language, f, a, 7);
}
// The arguments may mix types freely, since each Value's own type selects the formatter when its
// directive is reached.
inline String FormatEight(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8};
	return FormatValues(f, a, 8);
}
inline String FormatEight(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8};
	return FormatValues(language, f, a, 8);
}
// The last arity whose positions all have one digit.
inline String FormatNine(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8,
	const Value& a9) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9};
	return FormatValues(f, a, 9);
}
inline String FormatNine(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8, const Value& a9) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9};
	return FormatValues(language, f, a, 9);
}
// Positions may have two digits: "%10$d" collects 1 * 10 + 0 = 10 and takes index 9, which is a10.
inline String FormatTen(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8,
	const Value& a9, const Value& a10) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10};
	return FormatValues(f, a, 10);
}
inline String FormatTen(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8, const Value& a9, const Value& a10) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10};
	return FormatValues(language, f, a, 10);
}
// A number counts as a position only when "$" or ":" follows it; in "%11d" the digits stay option
// text and the next argument in turn is used.
inline String FormatEleven(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8,
	const Value& a9, const Value& a10, const Value& a11) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11};
	return FormatValues(f, a, 11);
}
inline String FormatEleven(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8, const Value& a9, const Value& a10, const Value& a11) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11};
	return FormatValues(language, f, a, 11);
}
// A directive with an invalid position does not advance: after "%13$s" a plain "%s" also reports
// position 12, until a directive names a valid position.
inline String FormatTwelve(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8,
	const Value& a9, const Value& a10, const Value& a11, const Value& a12) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12};
	return FormatValues(f, a, 12);
}
inline String FormatTwelve(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8, const Value& a9, const Value& a10, const Value& a11, const Value& a12) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12};
	return FormatValues(language, f, a, 12);
}
// A format for another language can reorder its directives by position while the call stays the
// same.
inline String FormatThirteen(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8,
	const Value& a9, const Value& a10, const Value& a11, const Value& a12, const Value& a13) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13};
	return FormatValues(f, a, 13);
}
// The given language also reaches the formatters through Formatting, and the current language is
// not consulted by FormatValues.
inline String FormatThirteen(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8, const Value& a9, const Value& a10, const Value& a11, const Value& a12,
	const Value& a13) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13};
	return FormatValues(language, f, a, 13);
}
inline String FormatFourteen(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8,
	const Value& a9, const Value& a10, const Value& a11, const Value& a12, const Value& a13,
	const Value& a14) {
	// Entry k - 1 must be the address of argument k; an entry out of order would silently shift
	// what "%k$" refers to.
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14};
	return FormatValues(f, a, 14);
}
inline String FormatFourteen(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8, const Value& a9, const Value& a10, const Value& a11, const Value& a12,
	const Value& a13, const Value& a14) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14};
	return FormatValues(language, f, a, 14);
}
// With this many arguments, explicit positions keep a directive tied to its argument when another
// one is inserted into the format.
inline String FormatFifteen(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8,
	const Value& a9, const Value& a10, const Value& a11, const Value& a12, const Value& a13,
	const Value& a14, const Value& a15) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14,
		&a15};
	return FormatValues(f, a, 15);
}
inline String FormatFifteen(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8, const Value& a9, const Value& a10, const Value& a11, const Value& a12,
	const Value& a13, const Value& a14, const Value& a15) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14,
		&a15};
	return FormatValues(language, f, a, 15);
}
// As with the smaller arities, a plain directive continues from the one before it, so a single
// "%5$s" also moves the plain ones that follow.
inline String FormatSixteen(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8,
	const Value& a9, const Value& a10, const Value& a11, const Value& a12, const Value& a13,
	const Value& a14, const Value& a15, const Value& a16) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14,
		&a15, &a16};
	return FormatValues(f, a, 16);
}
inline String FormatSixteen(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8, const Value& a9, const Value& a10, const Value& a11, const Value& a12,
	const Value& a13, const Value& a14, const Value& a15, const Value& a16) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14,
		&a15, &a16};
	return FormatValues(language, f, a, 16);
}
inline String FormatSeventeen(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8,
	const Value& a9, const Value& a10, const Value& a11, const Value& a12, const Value& a13,
	const Value& a14, const Value& a15, const Value& a16, const Value& a17) {
	// The array lives on the stack for the duration of the call; FormatValues keeps no pointer to
	// it in its result.
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14,
		&a15, &a16, &a17};
	return FormatValues(f, a, 17);
}
inline String FormatSeventeen(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8, const Value& a9, const Value& a10, const Value& a11, const Value& a12,
	const Value& a13, const Value& a14, const Value& a15, const Value& a16, const Value& a17) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14,
		&a15, &a16, &a17};
	return FormatValues(language, f, a, 17);
}
// The parameters are references to const, so the same Value may be passed for several of them.
inline String FormatEighteen(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8,
	const Value& a9, const Value& a10, const Value& a11, const Value& a12, const Value& a13,
	const Value& a14, const Value& a15, const Value& a16, const Value& a17, const Value& a18) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14,
		&a15, &a16, &a17, &a18};
	return FormatValues(f, a, 18);
}
inline String FormatEighteen(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8, const Value& a9, const Value& a10, const Value& a11, const Value& a12,
	const Value& a13, const Value& a14, const Value& a15, const Value& a16, const Value& a17,
	const Value& a18) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14,
		&a15, &a16, &a17, &a18};
	return FormatValues(language, f, a, 18);
}
// Parameter list, array and count have to change together, and in both overloads.
inline String FormatNineteen(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8,
	const Value& a9, const Value& a10, const Value& a11, const Value& a12, const Value& a13,
	const Value& a14, const Value& a15, const Value& a16, const Value& a17, const Value& a18,
	const Value& a19) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14,
		&a15, &a16, &a17, &a18, &a19};
	return FormatValues(f, a, 19);
}
inline String FormatNineteen(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8, const Value& a9, const Value& a10, const Value& a11, const Value& a12,
	const Value& a13, const Value& a14, const Value& a15, const Value& a16, const Value& a17,
	const Value& a18, const Value& a19) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14,
		&a15, &a16, &a17, &a18, &a19};
	return FormatValues(language, f, a, 19);
}
// The largest fixed arity; longer lists go through FormatList, which takes the count from the
// Vector.
inline String FormatTwenty(const char *f, const Value& a1, const Value& a2, const Value& a3,
	const Value& a4, const Value& a5, const Value& a6, const Value& a7, const Value& a8,
	const Value& a9, const Value& a10, const Value& a11, const Value& a12, const Value& a13,
	const Value& a14, const Value& a15, const Value& a16, const Value& a17, const Value& a18,
	const Value& a19, const Value& a20) {
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14,
		&a15, &a16, &a17, &a18, &a19, &a20};
	return FormatValues(f, a, 20);
}
inline String FormatTwenty(int language, const char *f, const Value& a1, const Value& a2,
	const Value& a3, const Value& a4, const Value& a5, const Value& a6, const Value& a7,
	const Value& a8, const Value& a9, const Value& a10, const Value& a11, const Value& a12,
	const Value& a13, const Value& a14, const Value& a15, const Value& a16, const Value& a17,
	const Value& a18, const Value& a19, const Value& a20) {
	// Twenty pointers of 4 bytes, 80 bytes of stack, however large the values are.
	const Value *a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14,
		&a15, &a16, &a17, &a18, &a19, &a20};
	return FormatValues(language, f, a, 20);
}

} // namespace Qel
