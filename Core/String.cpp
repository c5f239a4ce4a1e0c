// String: building, sharing, growing and changing the 16-byte representation.
#include "Core.h"

#include <emmintrin.h>

namespace Qel {

// Count 0, capacity 0, empty text. A count that is never 1 makes every change copy first.
alignas(16) dword String0::voidBlock[4];

static const char sTooBig[] = "String is too big!";

// 16-byte blocks, the last one overlapping the end, up to a few hundred bytes: a call of the
// C run time's memcpy costs more than such a copy (under Wine, tens of nanoseconds).
void String0::CopyLong(char *d, const char *s, int n) {
	if(n > 256) {
		memcpy(d, s, n);
		return;
	}
	__m128i last = _mm_loadu_si128((const __m128i *)(s + n - 16));
	char *dlast = d + n - 16;
	for(const char *e = s + n - 16; s < e; s += 16, d += 16)
		_mm_storeu_si128((__m128i *)d, _mm_loadu_si128((const __m128i *)s));
	_mm_storeu_si128((__m128i *)dlast, last);
}

int String0::GetAlloc() const {
	if(IsSmall())
		return 14;
	return GetKind() == MEDIUM ? 31 : LargeAlloc();
}

// Capacity 31 or less: a pooled 32-byte block. Otherwise a counted block of capacity + 9
// bytes; whatever the heap grants beyond that becomes spare capacity.
char *String0::Alloc(int capacity, int& kind) {
	if(capacity <= 31) {
		kind = MEDIUM;
		return (char *)MemAllocate32();
	}
	size_t size = (size_t)capacity + 9;
	int *b = (int *)MemAllocateSized(size);
	int cap = size - 9 > (size_t)INT_MAX ? INT_MAX : (int)(size - 9);
	__atomic_store_n(&b[0], 1, __ATOMIC_RELAXED);
	b[1] = cap;
	kind = cap < 255 ? cap : 255;
	return (char *)(b + 2);
}

void String0::FreeBuffer() {
	if(GetKind() == MEDIUM)
		MemRelease32(ptr);
	else if(ptr != VoidText() && __atomic_sub_fetch(&Refs(), 1, __ATOMIC_ACQ_REL) == 0)
		MemRelease(ptr - 8);
}

void String0::InitLongBytes(const char *s, int n) {
	ASSERT(n > 14);
	int kind;
	char *p = Alloc(n, kind);
	CopyBytes(p, s, n);
	p[n] = 0;
	SetBlock(p, n, kind);
}

void String0::CopyBuffer(const String0& s) {
	w[2] = s.w[2];
	w[3] = s.w[3];
	w[1] = 0;
	if(s.GetKind() == MEDIUM) {
		ptr = (char *)MemAllocate32();
		memcpy(ptr, s.ptr, 32);
	}
	else {
		ptr = s.ptr;
		if(ptr != VoidText())
			__atomic_add_fetch(&Refs(), 1, __ATOMIC_RELAXED);
	}
}

void String0::SetNullMarker(String0& s) {
	s.SetBlock(VoidText(), 0, NULLMARKER);
}

void String0::AssignBytes(const char *s, int n) {
	if(IsInside(s)) {
		String0 t;
		t.InitBytes(s, n);
		ReleaseBuffer();
		CopyWords(t);
	}
	else {
		ReleaseBuffer();
		InitBytes(s, n);
	}
}

void String0::UnshareSlow() {
	int len = w[2];
	int kind;
	char *p = Alloc(len, kind);
	CopyBytes(p, ptr, len + 1);
	FreeBuffer();
	SetBlock(p, len, kind);
}

void String0::SetLength(int n) {
	if(IsSmall())
		chr[SLEN] = (char)n;
	else
		w[2] = n;
	Text()[n] = 0;
}

char *String0::MakeRoom(int pos, int n, const char *src) {
	int len = GetLength();
	ASSERT(pos >= 0 && pos <= len);
	// The new length is computed in 64 bits: a sum past INT_MAX would wrap into a short
	// block followed by a long copy.
	if(n < 0 || (int64)len + n > INT_MAX)
		Panic(sTooBig);
	if(n == 0) // nothing changes: a full small string stays small
		return Text() + pos;
	int newlen = len + n;
	char *text = Text();
	bool inside = src && IsInside(src);
	int kind = GetKind();
	if(!inside && (kind == SMALL    ? newlen <= 13 :
	               kind == MEDIUM   ? newlen < 31 :
	                                  newlen < LargeAlloc() && Refs() == 1)) {
		memmove(text + pos + n, text + pos, len - pos);
		SetLength(newlen);
		if(src)
			CopyBytes(text + pos, src, n);
		return text + pos;
	}
	int cap = len < 1431655764 ? len + len / 2 : INT_MAX;
	if(cap < newlen)
		cap = newlen;
	int nkind;
	char *p = Alloc(cap, nkind);
	CopyBytes(p, text, pos);
	CopyBytes(p + pos + n, text + pos, len - pos);
	if(src)
		CopyBytes(p + pos, src, n);
	p[newlen] = 0;
	// The old text was read above, so a source inside it stayed valid until now.
	ReleaseBuffer();
	SetBlock(p, newlen, nkind);
	return p + pos;
}

void String0::CatBytes(const char *s, int n) {
	if(IsSmall()) {
		int len = chr[SLEN];
		if(n >= 0 && n <= 13 - len) {
			CopyShort(chr + len, s, n);
			chr[SLEN] = (char)(len + n);
			chr[len + n] = 0;
			return;
		}
		if(n > 0 && n <= 31 - len) { // what MakeRoom gives: a pooled block
			char *p = (char *)MemAllocate32();
			memcpy(p, chr, 16);
			CopyBytes(p + len, s, n);
			p[len + n] = 0;
			SetBlock(p, len + n, MEDIUM);
			return;
		}
	}
	else {
		int len = w[2];
		if(n >= 0 && n < GetAlloc() - len && IsPrivate()) {
			CopyBytes(ptr + len, s, n);
			w[2] = len + n;
			ptr[len + n] = 0;
			return;
		}
	}
	MakeRoom(GetLength(), n, s);
}

void String0::CatChar(int c) {
	int kind = GetKind();
	if(kind > MEDIUM) {
		int len = w[2];
		if(len < LargeAlloc() && Refs() == 1) {
			ptr[len] = (char)c;
			ptr[len + 1] = 0;
			w[2] = len + 1;
			return;
		}
		*MakeRoom(len, 1, nullptr) = (char)c;
		return;
	}
	if(kind == SMALL) {
		int len = chr[SLEN];
		if(len < 14) {
			chr[len] = (char)c;
			chr[SLEN] = (char)(len + 1);
			return;
		}
		char *p = (char *)MemAllocate32();
		memcpy(p, chr, 16);
		p[14] = (char)c;
		p[15] = 0;
		SetBlock(p, 15, MEDIUM);
		return;
	}
	int len = w[2];
	if(len <= 30) {
		ptr[len] = (char)c;
		ptr[len + 1] = 0;
		w[2] = len + 1;
		return;
	}
	*MakeRoom(len, 1, nullptr) = (char)c;
}

void String0::Reserve(int n) {
	if(n <= 0)
		return;
	int len = GetLength();
	if(IsSmall() ? n <= 13 - len : n < GetAlloc() - len && IsPrivate())
		return;
	MakeRoom(len, n, nullptr);
	SetLength(len);
}

void String0::TrimSmall(int n) {
	ASSERT(IsSmall() && n >= 0 && n <= chr[SLEN]);
	memset(chr + n, 0, 14 - n);
	chr[SLEN] = (char)n;
}

// Sixteen bytes at a time, then four, then two, then one.
static bool EqualBytes(const char *a, const char *b, int n) {
	for(; n >= 16; a += 16, b += 16, n -= 16)
		if(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)a),
		                                    _mm_loadu_si128((const __m128i *)b))) != 0xFFFF)
			return false;
	dword x, y;
	while(n >= 4) {
		memcpy(&x, a, 4);
		memcpy(&y, b, 4);
		if(x != y)
			return false;
		a += 4;
		b += 4;
		n -= 4;
	}
	if(n >= 2) {
		word u, v;
		memcpy(&u, a, 2);
		memcpy(&v, b, 2);
		if(u != v)
			return false;
		a += 2;
		b += 2;
		n -= 2;
	}
	return n == 0 || *a == *b;
}

bool String0::Equals(const String0& s) const {
	if((chr[KIND] | s.chr[KIND]) == 0)
		return ((w[0] ^ s.w[0]) | (w[1] ^ s.w[1]) | (w[2] ^ s.w[2]) | (w[3] ^ s.w[3])) == 0;
	int n = GetLength();
	return n == s.GetLength() && EqualBytes(Begin(), s.Begin(), n);
}

// Unsigned bytes, the common prefix four at a time as big-endian words; on an equal prefix
// the shorter text is smaller.
static int CompareBytes(const char *a, int na, const char *b, int nb) {
	int n = na < nb ? na : nb;
	const byte *p = (const byte *)a, *q = (const byte *)b;
	for(; n >= 4; n -= 4, p += 4, q += 4) {
		dword x, y;
		memcpy(&x, p, 4);
		memcpy(&y, q, 4);
		if(x != y)
			return __builtin_bswap32(x) < __builtin_bswap32(y) ? -1 : 1;
	}
	for(; n > 0; n--, p++, q++)
		if(*p != *q)
			return *p < *q ? -1 : 1;
	return na < nb ? -1 : na > nb ? 1 : 0;
}

int String0::Compare(const String0& a, const String0& b) {
	return CompareBytes(a.Begin(), a.GetLength(), b.Begin(), b.GetLength());
}

int Compare(const String& a, const char *b) {
	return CompareBytes(a.Begin(), a.GetLength(), b, (int)strlen(b));
}

bool operator==(const String& a, const char *b) {
	int n = (int)strlen(b);
	return n == a.GetLength() && EqualBytes(a.Begin(), b, n);
}

void String::Remove(int pos, int count) {
	int len = GetLength();
	ASSERT(pos >= 0 && count >= 0 && (int64)pos + count <= len);
	if(count == 0)
		return;
	Unshare();
	char *t = Text();
	memmove(t + pos, t + pos + count, len - pos - count + 1);
	if(IsSmall())
		TrimSmall(len - count);
	else
		w[2] = len - count;
}

void String::SetAt(int i, int c) {
	ASSERT(i >= 0 && i < GetLength());
	Unshare();
	Text()[i] = (char)c;
}

void String::Trim(int n) {
	ASSERT(n >= 0 && n <= GetLength());
	Unshare();
	if(IsSmall())
		TrimSmall(n);
	else
		SetLength(n);
}

void String::Shrink() {
	String0 t;
	t.InitBytes(Begin(), GetLength());
	ReleaseBuffer();
	CopyWords(t);
}

String String::Mid(int pos, int count) const {
	int len = GetLength();
	pos = pos < 0 ? 0 : pos > len ? len : pos;
	if(count < 0)
		count = 0;
	if(count > len - pos)
		count = len - pos;
	return String(Begin() + pos, count);
}

int String::Find(const char *s, int n, int from) const {
	return FindBytes(Begin(), GetLength(), s, n, from);
}

int String::ReverseFind(const char *s, int n) const {
	const char *t = Begin();
	for(int i = GetLength() - n; i >= 0; i--)
		if(memcmp(t + i, s, n) == 0)
			return i;
	return -1;
}

} // namespace Qel
