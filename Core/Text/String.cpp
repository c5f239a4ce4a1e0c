// String: building, sharing, growing and changing the 16-byte representation.
#include <Core/Core.h>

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
	if(GetKind() == MEDIUM)
		return 31;
	return ptr == VoidText() ? 0 : LargeAlloc(); // the null marker holds no block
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

// A count of 1 is this string's own reference: no other string holds the block, so none
// can change the count, and the locked decrement (which waits for every pending store of
// the thread) is left out.
void String0::FreeBuffer() {
	if(GetKind() == MEDIUM)
		MemRelease32(ptr);
	else if(ptr != VoidText()) {
		int *count = &Refs();
		if(__atomic_load_n(count, __ATOMIC_ACQUIRE) == 1 || __atomic_sub_fetch(count, 1, __ATOMIC_ACQ_REL) == 0)
			MemRelease(ptr - 8);
	}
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
		PanicAndEnd(sTooBig);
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
	return Regrow(len, pos, n, src);
}

// The text (length len) gets a block with its capacity grown by half, with a gap of n > 0
// bytes at pos, filled from src when given. The appends that find no room come here
// directly.
char *String0::Regrow(int len, int pos, int n, const char *src) {
	ASSERT(n > 0 && pos >= 0 && pos <= len);
	if((int64)len + n > INT_MAX)
		PanicAndEnd(sTooBig);
	int newlen = len + n;
	int cap = len < 1431655764 ? len + len / 2 : INT_MAX;
	if(cap < newlen)
		cap = newlen;
	// A private block among the heap's large ones first grows where it stands, as the
	// containers' blocks do: a long text built by appends is then seldom copied.
	if(GetKind() > MEDIUM && ptr != VoidText() && Refs() == 1 && MemIsLargeBlock(ptr - 8) &&
	   !(src && IsInside(src))) {
		size_t size = (size_t)cap + 9;
		if(MemTryResize(ptr - 8, size)) {
			int granted = size - 9 > (size_t)INT_MAX ? INT_MAX : (int)(size - 9);
			((int *)ptr)[-1] = granted;
			memmove(ptr + pos + n, ptr + pos, len - pos);
			if(src)
				CopyBytes(ptr + pos, src, n);
			ptr[newlen] = 0;
			SetBlock(ptr, newlen, granted < 255 ? granted : 255);
			return ptr + pos;
		}
	}
	int nkind;
	char *p = Alloc(cap, nkind);
	const char *text = Begin();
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
	// What is left moves to a new block; MakeRoom's checks would find no room either.
	if(n > 0)
		Regrow(GetLength(), GetLength(), n, s);
	else
		MakeRoom(GetLength(), n, s); // a negative count panics, 0 changes nothing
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
		*Regrow(len, len, 1, nullptr) = (char)c;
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
	*Regrow(len, len, 1, nullptr) = (char)c;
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

static dword Load32(const char *p) {
	dword x;
	memcpy(&x, p, 4);
	return x;
}

static bool Equal16(const char *a, const char *b) {
	return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)a),
	                                        _mm_loadu_si128((const __m128i *)b))) == 0xFFFF;
}

// Sixteen bytes at a time, the last block overlapping the one before; below 16 bytes
// words that overlap in the middle. Only bytes 0..n-1 are read, and each block is one test.
static bool EqualBytes(const char *a, const char *b, int n) {
	if(n >= 16) {
		const char *lastA = a + n - 16, *lastB = b + n - 16;
		for(; a < lastA; a += 16, b += 16)
			if(!Equal16(a, b))
				return false;
		return Equal16(lastA, lastB);
	}
	if(n >= 4) {
		int k = n >= 8 ? 4 : 0; // words at 0, k, n - 4 - k and n - 4 cover 4..15 bytes
		return ((Load32(a) ^ Load32(b)) | (Load32(a + k) ^ Load32(b + k)) |
		        (Load32(a + n - 4 - k) ^ Load32(b + n - 4 - k)) |
		        (Load32(a + n - 4) ^ Load32(b + n - 4))) == 0;
	}
	return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

bool String0::EqualsLong(const String0& s) const {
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
