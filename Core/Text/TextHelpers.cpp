// Text helpers: several replacements at once, spaces and long tokens, byte comparison without
// case, list lookups, the printable 6-bit form, the scrambler, the signing hook and Pack16.
#include <Core/Core.h>

#include <emmintrin.h>
#include <stdlib.h>

namespace Qel {

namespace {

// Builds new texts by filling a builder that is finally turned into the returned String or
// WString. The MultiReplace overloads differ only in how they supply the i-th pair; one template
// scans both bytes and 16-bit units, and this trait names the builder for each text class.
// EncodePrintable and DecodePrintable must agree on the offset 33 and on four characters per
// group, while XorScramble is its own inverse. The signing hook is the one mutable state kept
// between calls, so it is read and written atomically.
template <class S> struct sBuilderOf;
template <> struct sBuilderOf<String>  { typedef StringBuffer Type; };
template <> struct sBuilderOf<WString> { typedef WStringBuffer Type; };

// find(i) and replace(i) give the i-th pair of count.
template <class S, class F, class R>
S sMultiReplace(const S& s, int count, F find, R replace) {
	// The scan moves through the source only, so text that was put in by a replacement is never
	// searched again.
	typename sBuilderOf<S>::Type b;
	const auto *p = s.Begin(), *e = s.End();
	while(p < e) {
		int best = -1, bestLength = 0;
		for(int i = 0; i < count; i++) {
			const S& f = find(i);
			int n = f.GetLength();
			// Testing n > bestLength first rules out empty texts and keeps the earlier of two
			// equal lengths. With finds "a" and "ab" at "abc", the second wins and p moves on by
			// 2. Lengths count units, hence the sizeof for memcmp.
			if(n > bestLength && n <= e - p && memcmp(p, f.Begin(), n * sizeof(*p)) == 0) {
				best = i;
				bestLength = n;
			}
		}
		if(best >= 0) {
			b.Cat(replace(best));
			p += bestLength;
		}
		else
			b.Cat(*p++);
	}
	return S(b);
}

} // namespace

String MultiReplace(const String& s, const Vector<String>& find, const Vector<String>& replace) {
	ASSERT(find.GetCount() == replace.GetCount());
	return sMultiReplace(s, find.GetCount(), [&](int i) -> const String& { return find[i]; },
	                     [&](int i) -> const String& { return replace[i]; });
}

// A removed entry keeps its key in the map; as an empty find text it never matches.
String MultiReplace(const String& s, const HashMap<String, String>& map) {
	// The lambda below returns a reference, so the empty text must be an object that outlives the
	// call.
	static const String none;
	return sMultiReplace(s, map.GetCount(),
	                     [&](int i) -> const String& { return map.IsUnlinked(i) ? none : map.GetKey(i); },
	                     [&](int i) -> const String& { return map[i]; });
}

WString MultiReplace(const WString& s, const Vector<WString>& find, const Vector<WString>& replace) {
	ASSERT(find.GetCount() == replace.GetCount());
	return sMultiReplace(s, find.GetCount(), [&](int i) -> const WString& { return find[i]; },
	                     [&](int i) -> const WString& { return replace[i]; });
}

WString MultiReplace(const WString& s, const HashMap<WString, WString>& map) {
	static const WString none;
	return sMultiReplace(s, map.GetCount(),
	                     [&](int i) -> const WString& { return map.IsUnlinked(i) ? none : map.GetKey(i); },
	                     [&](int i) -> const WString& { return map[i]; });
}

String NormalizeSpaces(const char *begin, const char *end) {
	StringBuffer b;
	// Read as unsigned bytes: as signed chars, bytes from 128 up would be negative and pass for
	// blanks.
	const byte *s = (const byte *)begin, *e = (const byte *)end;
	while(s < e && *s <= ' ')
		s++;
	// A blank is only remembered here and written when another character follows, which drops the
	// trailing run: " a \t b " gives "a b".
	bool space = false;
	for(; s < e; s++)
		if(*s <= ' ')
			space = true;
		else {
			if(space)
				b.Cat(' ');
			space = false;
			b.Cat(*s);
		}
	return String(b);
}

String NormalizeSpaces(const char *s) {
	return NormalizeSpaces(s, s + strlen(s));
}

namespace {

// The characters that end a token: 9-13, blank, quotes, parentheses, comma, full stop and
// the angle, square and curly brackets.
struct sTokenSeparators {
	bool flag[256] = {};
	constexpr sTokenSeparators() {
		for(int c = 9; c <= 13; c++)
			flag[c] = true;
		for(int c : {' ', '\"', '\'', '(', ')', ',', '.', '<', '>', '[', ']', '{', '}'})
			flag[c] = true;
	}
};

constexpr sTokenSeparators sSeparator;

// The digits come out lowest first and are written backwards. The do loop runs at least once, so 0
// gives "0".
void sCatDecimal(StringBuffer& b, unsigned v) {
	char digit[12];
	int k = 0;
	do
		digit[k++] = char('0' + v % 10);
	while(v /= 10);
	while(k)
		b.Cat(digit[--k]);
}

} // namespace

String ShortenLongTokens(const char *text) {
	const int LIMIT = 200, KEEP = 20;
	StringBuffer b;
	const byte *s = (const byte *)text;
	while(*s) {
		const byte *q = s;
		// The byte at s passes the first test of whichever loop is chosen, so q always moves on
		// and the outer loop ends.
		if(sSeparator.flag[*s]) {
			while(*q && sSeparator.flag[*q])
				q++;
			b.Cat((const char *)s, int(q - s));
		}
		else {
			// The NUL is not flagged as a separator, so this loop needs its own test for it.
			while(*q && !sSeparator.flag[*q])
				q++;
			int n = int(q - s);
			if(n <= LIMIT)
				b.Cat((const char *)s, n);
			else {
				// A token of 250 bytes becomes 20 + 19 + 20 = 59 bytes. LIMIT is more than twice
				// KEEP, so the two kept ends cannot overlap.
				b.Cat((const char *)s, KEEP);
				b.Cat("....[");
				sCatDecimal(b, n);
				b.Cat(" bytes]....");
				b.Cat((const char *)q - KEEP, KEEP);
			}
		}
		s = q;
	}
	return String(b);
}

// A NUL does not stop the comparison; both sides must have count readable bytes unless a
// difference comes earlier.
int CompareBytesNoCase(const char *a, const char *b, int count) {
	for(int i = 0; i < count; i++) {
		int x = UnicodeUpperTable[(byte)a[i]], y = UnicodeUpperTable[(byte)b[i]];
		if(x != y)
			return x - y;
	}
	return 0;
}

const char *FindByte(const char *s, const char *e, int c) {
	__m128i x = _mm_set1_epi8((char)c);
	// Bit k of the mask is set when s[k] matches, so the lowest set bit is the first match. A
	// block is loaded only while 16 bytes remain: a range of 20 takes one load and four single
	// steps.
	for(; e - s >= 16; s += 16)
		if(int m = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)s), x)))
			return s + __builtin_ctz(m);
	for(; s < e; s++)
		if(*s == (char)c)
			return s;
	return nullptr;
}

int FindListItem(const char *word, const char *list) {
	int n = (int)strlen(word);
	for(int i = 0;; i++) {
		const char *e = strchr(list, ';');
		int len = e ? int(e - list) : (int)strlen(list);
		// Comparing lengths first keeps "ab" from matching the item "abc". An empty word finds the
		// first empty item: position 1 in "a;;b", 0 in an empty list.
		if(len == n && memcmp(list, word, n) == 0)
			return i;
		if(!e)
			return -1;
		list = e + 1;
	}
}

bool HasListItem(const char *word, const char *list) {
	return FindListItem(word, list) >= 0;
}

int UnderscoreForUnknown(int c) {
	return c == CHARSET_UNMAPPED ? '_' : c;
}

String EncodePrintable(const String& s) {
	int n = s.GetLength();
	StringBuffer b;
	sCatDecimal(b, n);
	b.Cat(':');
	const byte *p = (const byte *)s.Begin();
	for(int i = 0; i < n; i += 3) {
		dword v = (dword)p[i] << 16;
		if(i + 1 < n)
			v |= (dword)p[i + 1] << 8;
		if(i + 2 < n)
			v |= p[i + 2];
		// Missing bytes of the last group count as 0, and the length in front tells the decoder to
		// drop them: "A" gives 16, 16, 0, 0 and so "1:11!!".
		for(int shift = 18; shift >= 0; shift -= 6)
			b.Cat(char(((v >> shift) & 63) + 33));
	}
	return String(b);
}

String DecodePrintable(const String& s) {
	const char *p = s.Begin();
	// strtol would also take leading blanks or a sign, so the first character has to be a digit.
	if(*p < '0' || *p > '9')
		return s;
	char *e;
	long n = strtol(p, &e, 10);
	if(n < 0 || *e != ':')
		return s;
	const byte *q = (const byte *)e + 1;
	// Rounded up to whole groups: 4 bytes need (4 + 2) / 3 = 2 groups, so at least 8 characters
	// must follow the colon.
	int64 units = ((int64)n + 2) / 3;
	if(4 * units > (const byte *)s.End() - q)
		return s;
	for(int64 i = 0; i < 4 * units; i++)
		if(q[i] < 33 || q[i] > 33 + 63)
			return s; // not a character of the form
	StringBuffer b((int)n);
	char *t = b.Begin();
	for(int64 i = 0; i < n; i += 3, q += 4) {
		dword v = (dword)(q[0] - 33) << 18 | (dword)(q[1] - 33) << 12 | (dword)(q[2] - 33) << 6 | (dword)(q[3] - 33);
		*t++ = (char)(v >> 16);
		// Only n bytes are written, so the padding of the last group never reaches the buffer.
		if(i + 1 < n)
			*t++ = (char)(v >> 8);
		if(i + 2 < n)
			*t++ = (char)v;
	}
	return String(b);
}

String XorScramble(const char *begin, const char *end) {
	// The key runs through the powers of x times the seed in GF(2^8) modulo
	// x^8 + x^4 + x^3 + x + 1; it never becomes 0.
	const byte SEED = 0xA7, POLYNOMIAL = 0x1B;
	int n = int(end - begin);
	// The loop writes by index, so the buffer gets its full length first; a reversed range gives
	// the empty text.
	StringBuffer b(n > 0 ? n : 0);
	byte key = SEED;
	for(int i = 0; i < n; i++) {
		b.Begin()[i] = char(begin[i] ^ key);
		// A doubling in the field: 0xA7 shifts to 0x4E, and as its top bit was set, 0x1B is XORed
		// in, giving 0x55. The key restarts with each call, so a text scrambled in pieces differs
		// from one scrambled whole.
		key = byte(key << 1) ^ (key & 0x80 ? POLYNOMIAL : 0);
	}
	return String(b);
}

String XorScramble(const char *s) {
	return XorScramble(s, s + strlen(s));
}

static SignDataHook sSignHook;

void SetSignDataHook(SignDataHook hook) {
	// The release pairs with the acquire in SignData: whatever the installer wrote before this
	// call is visible to a thread that sees the hook.
	__atomic_store_n(&sSignHook, hook, __ATOMIC_RELEASE);
}

String SignData(const void *data, int length, const String& certificate, const String& key) {
	// Loaded once into a local, so a concurrent change cannot put a null between the test and the
	// call.
	SignDataHook hook = __atomic_load_n(&sSignHook, __ATOMIC_ACQUIRE);
	return hook ? hook(data, length, certificate, key) : String();
}

String SignData(const String& data, const String& certificate, const String& key) {
	return SignData(data.Begin(), data.GetLength(), certificate, key);
}

void Pack16(Stream& s, Point& p) {
	s.SerializeCompact16(p.x, p.y);
}

void Pack16(Stream& s, Size& sz) {
	s.SerializeCompact16(sz.cx, sz.cy);
}

void Pack16(Stream& s, Rect& r) {
	s.SerializeCompact16(r.left, r.top, r.right, r.bottom);
}

} // namespace Qel
