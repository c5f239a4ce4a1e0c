// The default and Czech collations and index letters.
#include <Core/Core.h>

namespace Qel {

namespace {

enum { BLANK, OTHER, DIGIT, LETTER };

int ClassOf(int c) {
	if(IsLetterChar(c))
		return LETTER;
	if(c >= '0' && c <= '9')
		return DIGIT;
	return c == ' ' ? BLANK : OTHER;
}

bool IsDigitUnit(wchar c) { return c >= '0' && c <= '9'; }

// The accent-free form of an upper-case letter: its ASCII letter. A letter without one
// (Cyrillic, Greek, CJK, ß, Ø ...) is its own plain letter, so that such texts still
// order letter by letter instead of by their tie-breaks and lengths.
int PlainLetter(int upper) {
	int c = ToAsciiChar(upper);
	if(c >= 'a' && c <= 'z')
		return c - 'a' + 'A';
	return c >= 'A' && c <= 'Z' ? c : upper;
}

// Letters whose accented forms only break ties in Czech; the other accented letters (Č, Ř,
// Š, Ž ...) are letters of their own after their plain form.
bool IsCzechTieLetter(int plain) {
	return plain == 'A' || plain == 'E' || plain == 'I' || plain == 'N' || plain == 'O' ||
	       plain == 'T' || plain == 'U' || plain == 'Y';
}

struct Letter {
	int unit;  // the unit as written, for the case tie-break
	int upper;
	int plain;
	int length;
};

template <bool czech>
Letter ReadLetter(const wchar *s, const wchar *e) {
	Letter l;
	l.unit = *s;
	l.length = 1;
	if(czech && (*s == 'c' || *s == 'C') && s + 1 < e && (s[1] == 'h' || s[1] == 'H')) {
		// "ch" is one letter between "h" and "i".
		l.upper = 0xFFFF;
		l.plain = 'H';
		l.length = 2;
		return l;
	}
	l.upper = ToUpperChar(*s);
	l.plain = PlainLetter(l.upper);
	return l;
}

int Sign(int x) { return x < 0 ? -1 : x > 0; }

template <bool czech>
int Collate(const wchar *a, int alen, const wchar *b, int blen) {
	const wchar *ae = a + alen;
	const wchar *be = b + blen;
	int letterTie = 0;
	int caseTie = 0;
	while(a < ae && b < be) {
		int x = *a;
		int y = *b;
		int cx = ClassOf(x);
		int cy = ClassOf(y);
		if(cx != cy)
			return cx > cy ? 1 : -1;
		if(cx == BLANK || cx == OTHER) {
			if(x != y)
				return x > y ? 1 : -1;
			a++;
			b++;
			continue;
		}
		if(cx == DIGIT) {
			// Runs of digits by value: leading zeros skipped, the longer run greater.
			while(a < ae && *a == '0')
				a++;
			while(b < be && *b == '0')
				b++;
			const wchar *ra = a;
			const wchar *rb = b;
			while(a < ae && IsDigitUnit(*a))
				a++;
			while(b < be && IsDigitUnit(*b))
				b++;
			if(a - ra != b - rb)
				return a - ra > b - rb ? 1 : -1;
			for(; ra < a; ra++, rb++)
				if(*ra != *rb)
					return *ra > *rb ? 1 : -1;
			continue;
		}
		Letter lx = ReadLetter<czech>(a, ae);
		Letter ly = ReadLetter<czech>(b, be);
		if(lx.plain != ly.plain)
			return lx.plain < ly.plain ? -1 : 1;
		if(lx.upper != ly.upper) {
			if(czech && !IsCzechTieLetter(lx.plain))
				return lx.upper < ly.upper ? -1 : 1;
			if(!letterTie)
				letterTie = lx.upper - ly.upper;
		}
		if(!caseTie && x != y)
			caseTie = (x != ToUpperChar(x)) - (y != ToUpperChar(y)); // upper case first
		a += lx.length;
		b += ly.length;
	}
	// A text that still has units after the other ended is greater, also when leading
	// zeros made it the shorter one: so the order stays transitive.
	if(a < ae || b < be)
		return a < ae ? 1 : -1;
	if(alen != blen)
		return alen < blen ? -1 : 1;
	return letterTie ? Sign(letterTie) : Sign(caseTie);
}

} // namespace

int DefaultLanguageCompare(const wchar *a, int alen, const wchar *b, int blen, int) {
	return Collate<false>(a, alen, b, blen);
}

int CzechLanguageCompare(const wchar *a, int alen, const wchar *b, int blen, int) {
	return Collate<true>(a, alen, b, blen);
}

WString DefaultIndexLetter(const wchar *text) {
	return text && *text && IsLetterChar(*text) ? WString(text, 1) : WString();
}

WString CzechIndexLetter(const wchar *text) {
	if(!text || !*text || *text >= 0x800 || !IsLetterChar(*text))
		return WString();
	wchar u = (wchar)ToUpperChar(*text);
	if(u == 'C' && text[1] && text[1] < 0x800 && IsLetterChar(text[1]) && ToLowerChar(text[1]) == 'h')
		return WString(L"Ch");
	int plain = PlainLetter(u);
	if(IsCzechTieLetter(plain))
		u = (wchar)plain; // Á files under A, but Č under Č
	return WString(&u, 1);
}

} // namespace Qel
