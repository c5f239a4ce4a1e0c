// UTF-8, UTF-16 and UTF-32 conversion: decoding, lengths and the buffer forms.
#include <Core/Core.h>

#include <emmintrin.h>
#include <algorithm>

namespace Qel {

#define UTF_INLINE static inline __attribute__((always_inline))

// Decodes the sequence whose lead byte p[0] is 0x80 or above; moves p past it. Anything but a
// complete shortest form outside the escape block gives the escape of the lead byte.
UTF_INLINE dword DecodeMultiByte(const byte *&p, const byte *e) {
	dword a = p[0];
	if(a >= 0xC2) {
		if(a < 0xE0) {
			if(e - p > 1) {
				dword b = p[1] ^ 0x80;
				if(b < 0x40) {
					p += 2;
					return (a & 0x1F) << 6 | b;
				}
			}
		}
		else if(a < 0xF0) {
			if(e - p > 2) {
				dword b = p[1] ^ 0x80, c = p[2] ^ 0x80;
				if((b | c) < 0x40) {
					dword cp = (a & 0x0F) << 12 | b << 6 | c;
					if(cp >= 0x800 && !IsUtf8Escape(cp)) {
						p += 3;
						return cp;
					}
				}
			}
		}
		else if(a < 0xF8) {
			if(e - p > 3) {
				dword b = p[1] ^ 0x80, c = p[2] ^ 0x80, d = p[3] ^ 0x80;
				if((b | c | d) < 0x40) {
					dword cp = (a & 0x07) << 18 | b << 12 | c << 6 | d;
					if(cp - 0x10000 < 0x100000) {
						p += 4;
						return cp;
					}
				}
			}
		}
	}
	p++;
	return Utf8Escape((byte)a);
}

UTF_INLINE __m128i AtLeast(__m128i v, int k) {
	__m128i t = _mm_set1_epi8((char)k);
	return _mm_cmpeq_epi8(_mm_max_epu8(v, t), v);
}

UTF_INLINE __m128i Equals(__m128i v, int k) { return _mm_cmpeq_epi8(v, _mm_set1_epi8((char)k)); }

// What ScanUtf8Blocks found: bytes it took, the continuation bytes and four-byte leads among them.
struct Utf8Scan {
	int bytes = 0, cont = 0, lead4 = 0;

	int Utf16Units() const { return bytes - cont + lead4; }
	int CodePoints() const { return bytes - cont; }
};

// Takes whole blocks of 16 bytes that hold only valid sequences by the decoder's rules, checked
// and counted with SSE2. Stops at a block that holds anything else, or when fewer than 16 bytes
// remain, with p at the lead of the sequence that crosses into that block; returns the end of
// that block (or e), up to which the caller decodes byte by byte. p must be a sequence start.
UTF_INLINE const byte *ScanUtf8Blocks(const byte *&p, const byte *e, Utf8Scan& scan) {
	const __m128i zero = _mm_setzero_si128();
	__m128i prev = zero; // the block before, zero (ASCII) at the start: nothing crosses in
	__m128i cont = zero, lead4 = zero;
	const byte *p0 = p;
	int rounds = 0;
	const byte *stop = e;
	while(e - p >= 16) {
		__m128i v = _mm_loadu_si128((const __m128i *)p);
		if(!_mm_movemask_epi8(_mm_or_si128(v, prev))) { // ASCII after ASCII
			p += 16;
			continue;
		}
		__m128i p1 = _mm_or_si128(_mm_slli_si128(v, 1), _mm_srli_si128(prev, 15));
		__m128i p2 = _mm_or_si128(_mm_slli_si128(v, 2), _mm_srli_si128(prev, 14));
		__m128i p3 = _mm_or_si128(_mm_slli_si128(v, 3), _mm_srli_si128(prev, 13));
		__m128i c = _mm_cmplt_epi8(v, _mm_set1_epi8((char)0xC0)); // 0x80..0xBF
		// A continuation byte is exactly where a lead before it asks for one.
		__m128i expected = _mm_or_si128(_mm_or_si128(AtLeast(p1, 0xC2), AtLeast(p2, 0xE0)),
		                                AtLeast(p3, 0xF0));
		__m128i err = _mm_xor_si128(c, expected);
		err = _mm_or_si128(err, AtLeast(v, 0xF5));
		err = _mm_or_si128(err, Equals(_mm_and_si128(v, _mm_set1_epi8((char)0xFE)), 0xC0));
		// Second bytes: overlong E0 and F0 forms, F4 beyond U+10FFFF, EE into the escape block.
		__m128i a0 = AtLeast(v, 0xA0), a90 = AtLeast(v, 0x90);
		err = _mm_or_si128(err, _mm_andnot_si128(a0, Equals(p1, 0xE0)));
		err = _mm_or_si128(err, _mm_andnot_si128(a90, Equals(p1, 0xF0)));
		err = _mm_or_si128(err, _mm_and_si128(a90, Equals(p1, 0xF4)));
		err = _mm_or_si128(err, _mm_and_si128(Equals(p1, 0xEE),
		                                      Equals(_mm_and_si128(v, _mm_set1_epi8((char)0xFE)), 0xBA)));
		if(_mm_movemask_epi8(err)) {
			stop = p + 16;
			break;
		}
		cont = _mm_sub_epi8(cont, c);
		lead4 = _mm_sub_epi8(lead4, AtLeast(v, 0xF0));
		prev = v;
		p += 16;
		if(++rounds == 255) {
			scan.cont += _mm_cvtsi128_si32(_mm_sad_epu8(cont, zero)) +
			             _mm_extract_epi16(_mm_sad_epu8(cont, zero), 4);
			scan.lead4 += _mm_cvtsi128_si32(_mm_sad_epu8(lead4, zero)) +
			              _mm_extract_epi16(_mm_sad_epu8(lead4, zero), 4);
			cont = lead4 = zero;
			rounds = 0;
		}
	}
	__m128i sc = _mm_sad_epu8(cont, zero), s4 = _mm_sad_epu8(lead4, zero);
	scan.cont += _mm_cvtsi128_si32(sc) + _mm_extract_epi16(sc, 4);
	scan.lead4 += _mm_cvtsi128_si32(s4) + _mm_extract_epi16(s4, 4);
	if(p > p0) {
		// Give back a sequence that the next block would have to finish.
		int k = p[-1] >= 0xC0 ? 1 : p[-2] >= 0xE0 ? 2 : p[-3] >= 0xF0 ? 3 : 0;
		if(k) {
			p -= k;
			scan.cont -= k - 1;
			scan.lead4 -= *p >= 0xF0;
		}
	}
	scan.bytes += int(p - p0);
	return stop;
}

UTF_INLINE bool IsHighSurrogate(dword u) { return (u & 0xFC00) == 0xD800; }
UTF_INLINE bool IsLowSurrogate(dword u)  { return (u & 0xFC00) == 0xDC00; }

UTF_INLINE dword JoinSurrogates(dword hi, dword lo) {
	return ((hi & 0x3FF) << 10 | (lo & 0x3FF)) + 0x10000;
}

// Reads one code point of UTF-16 text at s (s < e), a surrogate pair joined.
UTF_INLINE dword ReadUtf16(const wchar *&s, const wchar *e) {
	dword u = *s++;
	if(IsHighSurrogate(u) && s < e && IsLowSurrogate(*s))
		return JoinSurrogates(u, *s++);
	return u;
}

UTF_INLINE int PutUtf16(wchar *t, dword c) {
	if(c < 0x10000) {
		*t = (wchar)c;
		return 1;
	}
	if(c < 0x110000) {
		c -= 0x10000;
		t[0] = (wchar)(0xD800 | c >> 10);
		t[1] = (wchar)(0xDC00 | (c & 0x3FF));
		return 2;
	}
	return 0;
}

UTF_INLINE int Utf16CodePointLength(dword c) { return c < 0x10000 ? 1 : c < 0x110000 ? 2 : 0; }

dword ReadUtf8CodePoint(const char *&s, const char *end) {
	const byte *p = (const byte *)s;
	dword c = *p;
	if(c < 0x80)
		p++;
	else
		c = DecodeMultiByte(p, (const byte *)end);
	s = (const char *)p;
	return c;
}

bool CheckUtf8(const char *s, int n) {
	if(n <= 0)
		return true;
	const byte *p = (const byte *)s, *e = p + n;
	Utf8Scan scan;
	while(p < e) {
		const byte *stop = ScanUtf8Blocks(p, e, scan);
		while(p < stop)
			if(*p < 0x80)
				p++;
			else if(IsUtf8Escape(DecodeMultiByte(p, e)))
				return false;
	}
	return true;
}

int Utf16LengthOfUtf8(const char *s, int n) {
	if(n <= 0)
		return 0;
	const byte *p = (const byte *)s, *e = p + n;
	Utf8Scan scan;
	int len = 0;
	while(p < e) {
		const byte *stop = ScanUtf8Blocks(p, e, scan);
		while(p < stop)
			if(*p < 0x80) {
				p++;
				len++;
			}
			else
				len += DecodeMultiByte(p, e) < 0x10000 ? 1 : 2;
	}
	return len + scan.Utf16Units();
}

int Utf32LengthOfUtf8(const char *s, int n) {
	if(n <= 0)
		return 0;
	const byte *p = (const byte *)s, *e = p + n;
	Utf8Scan scan;
	int len = 0;
	while(p < e) {
		const byte *stop = ScanUtf8Blocks(p, e, scan);
		while(p < stop) {
			if(*p < 0x80)
				p++;
			else
				DecodeMultiByte(p, e);
			len++;
		}
	}
	return len + scan.CodePoints();
}

int Utf8ToUtf16Buffer(const char *s, int n, wchar *t) {
	if(n <= 0)
		return 0;
	const byte *p = (const byte *)s, *e = p + n;
	wchar *t0 = t;
	const __m128i zero = _mm_setzero_si128();
	while(p < e) {
		dword a = *p;
		if(a < 0x80) {
			*t++ = (wchar)a;
			if(++p == e || *p >= 0x80) // a lone blank between words
				continue;
			// Sixteen ASCII bytes at a time. A block with other bytes counts only up to them; it
			// is stored whole only when the output surely has room for 16 more units: any three
			// bytes of input give at least one unit.
			while(e - p >= 16) {
				__m128i v = _mm_loadu_si128((const __m128i *)p);
				int mask = _mm_movemask_epi8(v);
				if(mask && e - p < 48) {
					int k = __builtin_ctz(mask);
					for(int i = 0; i < k; i++)
						t[i] = p[i];
					p += k;
					t += k;
					goto next;
				}
				_mm_storeu_si128((__m128i *)t, _mm_unpacklo_epi8(v, zero));
				_mm_storeu_si128((__m128i *)(t + 8), _mm_unpackhi_epi8(v, zero));
				if(mask) {
					int k = __builtin_ctz(mask);
					p += k;
					t += k;
					goto next;
				}
				p += 16;
				t += 16;
			}
			while(p < e && *p < 0x80)
				*t++ = *p++;
		next:
			continue;
		}
		if(e - p >= 4) { // two- and three-byte forms from one load
			dword w;
			memcpy(&w, p, 4);
			if((w & 0xC0E0) == 0x80C0 && a >= 0xC2) {
				*t++ = (wchar)((w & 0x1F) << 6 | (w >> 8 & 0x3F));
				p += 2;
				continue;
			}
			if((w & 0xC0C0F0) == 0x8080E0) {
				dword cp = (w & 0x0F) << 12 | (w >> 2 & 0xFC0) | (w >> 16 & 0x3F);
				if(cp >= 0x800 && !IsUtf8Escape(cp)) {
					*t++ = (wchar)cp;
					p += 3;
					continue;
				}
			}
		}
		dword c = DecodeMultiByte(p, e);
		if(c < 0x10000)
			*t++ = (wchar)c;
		else {
			c -= 0x10000;
			t[0] = (wchar)(0xD800 | c >> 10);
			t[1] = (wchar)(0xDC00 | (c & 0x3FF));
			t += 2;
		}
	}
	return int(t - t0);
}

int Utf8ToUtf32Buffer(const char *s, int n, dword *t) {
	if(n <= 0)
		return 0;
	const byte *p = (const byte *)s, *e = p + n;
	dword *t0 = t;
	while(p < e) {
		dword a = *p;
		if(a < 0x80) {
			*t++ = a;
			p++;
		}
		else
			*t++ = DecodeMultiByte(p, e);
	}
	return int(t - t0);
}

int Utf8LengthOfUtf16(const wchar *s, int n) {
	if(n <= 0)
		return 0;
	const wchar *e = s + n;
	int len = 0;
	// Eight units at a time, each counted 1, plus 1 from U+0080, plus 1 from U+0800, less 2 for
	// an escape and less 2 for a high surrogate whose next unit (read one unit on) is a low one.
	const __m128i zero = _mm_setzero_si128();
	__m128i acc = zero;
	int rounds = 0;
	auto Mask = [](__m128i v, int and_, int eq) {
		return _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16((short)and_)), _mm_set1_epi16((short)eq));
	};
	while(e - s > 8) {
		__m128i v = _mm_loadu_si128((const __m128i *)s);
		__m128i ascii = Mask(v, 0xFF80, 0);
		if(_mm_movemask_epi8(ascii) != 0xFFFF) {
			__m128i below800 = Mask(v, 0xF800, 0);
			__m128i next = _mm_loadu_si128((const __m128i *)(s + 1));
			__m128i pair = _mm_and_si128(Mask(v, 0xFC00, 0xD800), Mask(next, 0xFC00, 0xDC00));
			__m128i less2 = _mm_or_si128(Mask(v, 0xFF80, 0xEE80), pair);
			acc = _mm_add_epi16(acc, _mm_add_epi16(_mm_andnot_si128(ascii, _mm_set1_epi16(1)),
			                                       _mm_andnot_si128(below800, _mm_set1_epi16(1))));
			acc = _mm_add_epi16(acc, _mm_add_epi16(less2, less2));
			if(++rounds == 8192) {
				__m128i sum = _mm_madd_epi16(acc, _mm_set1_epi16(1));
				sum = _mm_add_epi32(sum, _mm_srli_si128(sum, 8));
				sum = _mm_add_epi32(sum, _mm_srli_si128(sum, 4));
				len += _mm_cvtsi128_si32(sum);
				acc = zero;
				rounds = 0;
			}
		}
		len += 8;
		s += 8;
	}
	__m128i sum = _mm_madd_epi16(acc, _mm_set1_epi16(1));
	sum = _mm_add_epi32(sum, _mm_srli_si128(sum, 8));
	sum = _mm_add_epi32(sum, _mm_srli_si128(sum, 4));
	len += _mm_cvtsi128_si32(sum);
	// A pair split by the last block was charged to its high unit; its low unit counts 3 as usual.
	while(s < e) {
		dword u = *s++;
		if(u < 0x80)
			len++;
		else if(u < 0x800)
			len += 2;
		else if(IsHighSurrogate(u) && s < e && IsLowSurrogate(*s)) {
			s++;
			len += 4;
		}
		else
			len += IsUtf8Escape(u) ? 1 : 3;
	}
	return len;
}

int Utf16ToUtf8Buffer(const wchar *s, int n, char *t) {
	if(n <= 0)
		return 0;
	const wchar *e = s + n;
	char *t0 = t;
	const __m128i high = _mm_set1_epi16((short)0xFF80);
	const __m128i zero = _mm_setzero_si128();
	while(s < e) {
		dword u = *s;
		if(u < 0x80) {
			// Eight units at a time. Every unit takes at least one byte, so the eight packed
			// bytes fit the output even when only the first k of them are ASCII.
			while(e - s >= 8) {
				__m128i v = _mm_loadu_si128((const __m128i *)s);
				int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero));
				_mm_storel_epi64((__m128i *)t, _mm_packus_epi16(v, v));
				if(mask != 0xFFFF) {
					int k = __builtin_ctz(~mask) >> 1;
					s += k;
					t += k;
					goto next;
				}
				s += 8;
				t += 8;
			}
			while(s < e && *s < 0x80)
				*t++ = (char)*s++;
		next:
			continue;
		}
		s++;
		if(u < 0x800) {
			t[0] = (char)(0xC0 | u >> 6);
			t[1] = (char)(0x80 | (u & 0x3F));
			t += 2;
		}
		else if(IsHighSurrogate(u) && s < e && IsLowSurrogate(*s)) {
			dword c = JoinSurrogates(u, *s++);
			t[0] = (char)(0xF0 | c >> 18);
			t[1] = (char)(0x80 | ((c >> 12) & 0x3F));
			t[2] = (char)(0x80 | ((c >> 6) & 0x3F));
			t[3] = (char)(0x80 | (c & 0x3F));
			t += 4;
		}
		else if(IsUtf8Escape(u))
			*t++ = (char)u;
		else {
			t[0] = (char)(0xE0 | u >> 12);
			t[1] = (char)(0x80 | ((u >> 6) & 0x3F));
			t[2] = (char)(0x80 | (u & 0x3F));
			t += 3;
		}
	}
	return int(t - t0);
}

// UTF-32 input: each code point on its own.
template <class F>
static int SumOver(const dword *s, int n, F length) {
	int len = 0;
	for(int i = 0; i < n; i++)
		len += length(s[i]);
	return len;
}

template <class T, class F>
static int PutEach(const dword *s, int n, T *t, F put) {
	T *t0 = t;
	for(int i = 0; i < n; i++)
		t += put(t, s[i]);
	return int(t - t0);
}

int Utf8LengthOfUtf32(const dword *s, int n)         { return SumOver(s, n, Utf8CodePointLength); }
int Utf16LengthOfUtf32(const dword *s, int n)        { return SumOver(s, n, Utf16CodePointLength); }
int Utf32ToUtf8Buffer(const dword *s, int n, char *t)   { return PutEach(s, n, t, PutUtf8CodePoint); }
int Utf32ToUtf16Buffer(const dword *s, int n, wchar *t) { return PutEach(s, n, t, PutUtf16); }

int Utf32LengthOfUtf16(const wchar *s, int n) {
	if(n <= 0)
		return 0;
	const wchar *e = s + n;
	int len = 0;
	while(s < e) {
		ReadUtf16(s, e);
		len++;
	}
	return len;
}

int Utf16ToUtf32Buffer(const wchar *s, int n, dword *t) {
	if(n <= 0)
		return 0;
	const wchar *e = s + n;
	dword *t0 = t;
	while(s < e)
		*t++ = ReadUtf16(s, e);
	return int(t - t0);
}

// Whole texts: sized exactly by the length functions, then converted in one pass.

String Utf32ToUtf8(const dword *s, int n) {
	StringBuffer b(Utf8LengthOfUtf32(s, n));
	Utf32ToUtf8Buffer(s, n, b.Begin());
	return String(b);
}

String Utf16ToUtf8(const wchar *s, int n) {
	StringBuffer b(Utf8LengthOfUtf16(s, n));
	Utf16ToUtf8Buffer(s, n, b.Begin());
	return String(b);
}

WString Utf8ToWString(const char *s, int n) {
	WStringBuffer b;
	b.SetLength(Utf16LengthOfUtf8(s, n));
	Utf8ToUtf16Buffer(s, n, b.Begin());
	return WString(b);
}

WString Utf32ToWString(const dword *s, int n) {
	WStringBuffer b;
	b.SetLength(Utf16LengthOfUtf32(s, n));
	Utf32ToUtf16Buffer(s, n, b.Begin());
	return WString(b);
}

Vector<int> Utf8ToUtf32(const char *s, int n) {
	Vector<int> r;
	r.SetCountExact(Utf32LengthOfUtf8(s, n));
	Utf8ToUtf32Buffer(s, n, r.begin());
	return r;
}

Vector<int> Utf16ToUtf32(const wchar *s, int n) {
	Vector<int> r;
	r.SetCountExact(Utf32LengthOfUtf16(s, n));
	Utf16ToUtf32Buffer(s, n, r.begin());
	return r;
}

void AppendUtf8(StringBuffer& b, dword c) {
	char t[4];
	int n = PutUtf8CodePoint(t, c);
	for(int i = 0; i < n; i++)
		b.Cat(t[i]);
}

// One byte per character of s, from map(code point): ASCII bytes below `copy` are kept as they are.
template <class Map>
static String Utf8ToBytes(const char *s, int n, int copy, Map map) {
	StringBuffer b(std::max(n, 0));
	char *t = b.Begin();
	const byte *p = (const byte *)s, *e = p + std::max(n, 0);
	while(p < e) {
		dword c = *p;
		if(c < (dword)copy) {
			*t++ = (char)c;
			p++;
		}
		else {
			if(c < 0x80)
				p++;
			else
				c = DecodeMultiByte(p, e);
			*t++ = (char)map(c);
		}
	}
	b.SetLength(int(t - b.Begin()));
	return String(b);
}

static inline int AsciiUpper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
static inline int AsciiLower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

String Utf8ToAscii(const char *s, int n) {
	return Utf8ToBytes(s, n, 0x80, [](dword c) {
		return c < 2048 ? UnicodeAsciiTable[c] : (byte)ToAsciiRune(c);
	});
}

String Utf8ToUpperAscii(const char *s, int n) {
	return Utf8ToBytes(s, n, 'Z' + 1, [](dword c) {
		return c < 2048 ? UnicodeAsciiUpperTable[c] : AsciiUpper((byte)ToAsciiRune(c));
	});
}

String Utf8ToLowerAscii(const char *s, int n) {
	return Utf8ToBytes(s, n, 0, [](dword c) {
		return c < 2048 ? UnicodeAsciiLowerTable[c] : AsciiLower((byte)ToAsciiRune(c));
	});
}

} // namespace Qel
