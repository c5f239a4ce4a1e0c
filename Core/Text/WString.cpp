// WString and WStringBuffer: blocks, copy-on-write, insertion, comparison and trimming.
#include <Core/Core.h>

#include <wchar.h>
#include <algorithm>

namespace Qel {

// Stores 16-bit text in one of three forms, told apart by the capacity in alloc. At zero or below,
// ptr is the shared NUL unit below, which nothing owns and nothing may write; up to 23 units lie
// in a pooled block that is copied with the text; longer ones lie in a heap block with a reference
// count in front, shared by copies until one is changed. Changing methods therefore unshare or
// rebuild the block first. The buffer class grows blocks of the same layout with a single owner,
// so a block passes between the two classes without copying.
const wchar WString0::zero[1] = {0};

// 2n + 6 bytes: the count, n units and the NUL. Beyond the address space it would wrap.
static size_t HeapBlockBytes(int64 n, const char *panic) {
	// Four bytes of count plus 2(n + 1) bytes of units. For n = INT_MAX that is 4294967300, more
	// than a 32-bit size_t holds, hence the sum in 64 bits.
	uint64 bytes = 2 * (uint64)n + 6;
	if(bytes > SIZE_MAX)
		PanicAndEnd(panic);
	return (size_t)bytes;
}

wchar *WString::Alloc(int& capacity) {
	if(capacity <= 23) {
		// 23 units and the NUL fill the 48 bytes exactly. These blocks carry no count, so they
		// must never be shared.
		capacity = 23;
		return (wchar *)MemAllocate48();
	}
	size_t size = HeapBlockBytes(capacity, "WString is too big!");
	int *p = (int *)MemAllocateSized(size);
	// Capacity is derived again from size as it stands after the allocation, less the count and
	// the NUL: 64 bytes give (64 - 4) / 2 - 1 = 29 units.
	if(capacity != INT_MAX)
		capacity = (int)std::min<size_t>((size - 4) / 2 - 1, INT_MAX);
	__atomic_exchange_n(p, 1, __ATOMIC_RELAXED);
	return (wchar *)(p + 1);
}

void WString::Free(wchar *p, int alloc) {
	// The capacity alone tells which allocator the block came from, so alloc must stay the value
	// Alloc gave. The holder that brings the count to zero releases the block.
	if(alloc > 23) {
		int *count = (int *)p - 1;
		if(__atomic_sub_fetch(count, 1, __ATOMIC_ACQ_REL) == 0)
			MemRelease(count);
	}
	else if(alloc > 0)
		MemRelease48(p);
}

void WString::Release() { Free(ptr, alloc); }

void WString::InitChars(const wchar *s, int n) {
	ASSERT(n >= 0);
	alloc = n;
	ptr = Alloc(alloc);
	if(n)
		memcpy(ptr, s, 2 * n);
	ptr[n] = 0;
	length = n;
}

WString::WString(const wchar *s) {
	InitChars(s, s ? (int)wcslen(s) : 0);
}

// 8-bit text in the default character set.
WString::WString(const char *s) : WString(ToWString(s, s ? (int)strlen(s) : 0, CHARSET_DEFAULT)) {}
WString::WString(const char *s, int n) : WString(ToWString(s, n, CHARSET_DEFAULT)) {}
WString::WString(const char *b, const char *e) : WString(ToWString(b, int(e - b), CHARSET_DEFAULT)) {}

String WString::ToString() const { return FromWString(*this, CHARSET_DEFAULT, CHARSET_UNMAPPED); }

WString String::ToWString() const { return Qel::ToWString(Begin(), GetLength(), CHARSET_DEFAULT); }

// In UTF-8 this counts UTF-16 units, not code points: a four-byte sequence counts 2.
int String::GetCharCount() const {
	return GetDefaultCharset() == CHARSET_UTF8 ? Utf16LengthOfUtf8(Begin(), GetLength()) : GetLength();
}

// Overwrites the fields without releasing anything, so the target must not own a block when this
// is called.
void WString::CopyFrom(const WString& s) {
	if(s.alloc <= 0) { // the null marker stays the null marker
		ptr = const_cast<wchar *>(zero);
		length = 0;
		alloc = s.alloc;
	}
	else if(s.length == 0)
		Zero();
	else if(s.alloc > 23) {
		ptr = s.ptr;
		length = s.length;
		alloc = s.alloc;
		// Relaxed order is enough here: s already holds a reference, so the count cannot reach
		// zero meanwhile.
		__atomic_add_fetch(Count(), 1, __ATOMIC_RELAXED);
	}
	else {
		ptr = (wchar *)MemAllocate48();
		memcpy(ptr, s.ptr, 2 * (s.length + 1));
		length = s.length;
		alloc = 23;
	}
}

WString& WString::operator=(const WString& s) {
	if(this != &s) {
		WString t(s);
		*this = std::move(t);
	}
	return *this;
}

WString& WString::operator=(WString&& s) {
	if(this != &s) {
		if(alloc > 0)
			Release();
		ptr = s.ptr;
		length = s.length;
		alloc = s.alloc;
		// Without this both objects would release the same block.
		s.Zero();
	}
	return *this;
}

WString& WString::operator=(const wchar *s) {
	AssignChars(s, s ? (int)wcslen(s) : 0);
	return *this;
}

void WString::AssignChars(const wchar *src, int n) {
	ASSERT(n >= 0);
	int cap = n;
	wchar *p = Alloc(cap); // built before the old block goes: src may lie in it
	if(n)
		memcpy(p, src, 2 * n);
	p[n] = 0;
	if(alloc > 0)
		Release();
	ptr = p;
	length = n;
	alloc = cap;
}

void WString::Take(WStringBuffer& b) {
	if(b.begin == zero) {
		Zero();
		return;
	}
	ptr = b.begin;
	length = int(b.end - b.begin);
	alloc = int(b.limit - b.begin);
	// There is room even in a full buffer, since limit leaves out the unit kept for the NUL.
	ptr[length] = 0;
	b.Zero();
	// A block with over a third to spare is copied to a fitting one: 300 units in a capacity of
	// 500 exceed the bound of 400.
	if(alloc > (int64)length * 4 / 3)
		Shrink();
}

WString::WString(WStringBuffer& b) { Take(b); }

WString& WString::operator=(WStringBuffer& b) {
	WString t(b);
	*this = std::move(t);
	return *this;
}

// Orders by 16-bit unit, not by code point: a surrogate pair sorts before U+E000. A text that is a
// prefix of the other comes first.
int WString::Compare(const wchar *s, int n) const {
	const wchar *a = ptr;
	int m = std::min(length, n);
	for(int i = 0; i < m; i++)
		if(a[i] != s[i])
			return (int)(word)a[i] - (int)(word)s[i];
	return length < n ? -1 : length > n ? 1 : 0;
}

int WString::Compare(const wchar *s) const { return Compare(s, (int)wcslen(s)); }

bool WString::IsEqual(const wchar *s) const { return IsEqual(s, (int)wcslen(s)); }

int WString::Find(const wchar *s, int n, int from) const {
	return FindWords(ptr, length, s, n, from);
}

WString WString::Mid(int pos, int count) const {
	// Out-of-range arguments are clamped: on 5 units, Mid(3, 10) gives the last 2. A request for
	// the whole text returns a copy of this object, which can share its block.
	pos = std::clamp(pos, 0, length);
	count = std::clamp(count, 0, length - pos);
	if(count == length)
		return *this;
	return WString(ptr + pos, count);
}

// Opens a gap of n units at pos and returns its address; with a null src the caller must fill the
// gap.
wchar *WString::Insert(int pos, int n, const wchar *src) {
	ASSERT(pos >= 0 && pos <= length);
	if(n < 0 || (int64)length + n > INT_MAX)
		PanicAndEnd("WString is too big!");
	int N = length + n;
	bool inside = src && src >= ptr && src <= ptr + length;
	// The strict comparison also turns away the forms that own no block, even when N is 0. A
	// source inside this text needs a new block, because the move below would shift it before it
	// is copied.
	if(N < alloc && (alloc <= 23 || __atomic_load_n(Count(), __ATOMIC_ACQUIRE) == 1) && !inside) {
		memmove(ptr + pos + n, ptr + pos, 2 * (length - pos));
		length = N;
		ptr[N] = 0;
		if(src)
			memcpy(ptr + pos, src, 2 * n);
		return ptr + pos;
	}
	// Grows by half, or to the exact need if larger: 100 units plus 10 ask for 150, plus 80 for
	// 180. Above the bound, adding half could overflow int.
	int cap = length <= 1431655763 ? length + length / 2 : INT_MAX;
	if(cap < N)
		cap = N;
	wchar *p = Alloc(cap);
	memcpy(p, ptr, 2 * pos);
	memcpy(p + pos + n, ptr + pos, 2 * (length - pos));
	if(src)
		memcpy(p + pos, src, 2 * n);
	p[N] = 0;
	if(alloc > 0) // only now: src may lie in the old units
		Release();
	ptr = p;
	length = N;
	alloc = cap;
	return ptr + pos;
}

void WString::Cat(const wchar *src, int n) {
	// Appending shifts no existing units, so src may lie in this text even when working in place.
	// A negative n goes on to Insert, which panics.
	if(n >= 0 && (int64)length + n < alloc && !IsShared()) {
		memmove(ptr + length, src, 2 * n);
		length += n;
		ptr[length] = 0;
	}
	else
		Insert(length, n, src);
}

void WString::Cat(const wchar *src) { Cat(src, src ? (int)wcslen(src) : 0); }

void WString::Cat(int c, int count) {
	wchar *p = Insert(length, count, nullptr);
	for(int i = 0; i < count; i++)
		p[i] = (wchar)c;
}

void WString::Reserve(int n) {
	ASSERT(n >= 0);
	if((int64)length + n < alloc && !IsShared())
		return;
	// Borrows Insert to get a larger or unshared block, then takes the length back; the gap
	// remains as spare capacity.
	Insert(length, n, nullptr);
	length -= n;
	ptr[length] = 0;
}

void WString::Unshare() {
	if(!IsShared())
		return;
	// Asks only for the present length, so spare capacity of the shared block is not carried over.
	int cap = length;
	wchar *p = Alloc(cap);
	memcpy(p, ptr, 2 * (length + 1));
	Release();
	ptr = p;
	alloc = cap;
}

void WString::SetAt(int i, int c) {
	ASSERT(i >= 0 && i < length);
	Unshare();
	ptr[i] = (wchar)c;
}

void WString::Trim(int n) {
	ASSERT(n >= 0 && n <= length);
	// Leaving before Unshare keeps a shared block shared when nothing changes.
	if(n == length)
		return;
	Unshare();
	length = n;
	ptr[n] = 0;
}

void WString::Remove(int pos, int count) {
	ASSERT(pos >= 0 && count >= 0 && (int64)pos + count <= length);
	if(count == 0)
		return;
	Unshare();
	// The extra unit is the NUL: removing 2 units at 1 from a text of 6 moves 3 units and the NUL.
	memmove(ptr + pos, ptr + pos + count, 2 * (length - pos - count + 1));
	length -= count;
}

void WString::Shrink() {
	if(alloc <= 23) // a pooled block is the smallest; the empty forms own nothing
		return;
	WString t(ptr, length);
	*this = std::move(t);
}

WString operator+(const WString& a, const WString& b) {
	// r may share a's block at first; Cat then builds a new one, so a keeps its text.
	WString r(a);
	r.Cat(b);
	return r;
}

WString operator+(const WString& a, const wchar *b) {
	WString r(a);
	r.Cat(b);
	return r;
}

WString operator+(const wchar *a, const WString& b) {
	WString r(a);
	r.Cat(b);
	return r;
}

WString operator+(const WString& a, wchar b) {
	WString r(a);
	r.CatChar(b);
	return r;
}

static inline int UpperUnit(int c) { return c < 2048 ? UnicodeUpperTable[c] : ToUpperRune(c); }

static int CompareNoCase(const wchar *a, int an, const wchar *b, int bn) {
	int n = std::min(an, bn);
	for(int i = 0; i < n; i++) {
		int ca = (word)a[i], cb = (word)b[i];
		// Equal units skip the table lookup; others compare by their uppercase mappings, so "ab"
		// against "AC" gives 'B' - 'C' = -1.
		if(ca != cb) {
			ca = UpperUnit(ca);
			cb = UpperUnit(cb);
			if(ca != cb)
				return ca - cb;
		}
	}
	return an < bn ? -1 : an > bn ? 1 : 0;
}

int CompareNoCase(const WString& a, const WString& b) {
	return CompareNoCase(a.Begin(), a.GetLength(), b.Begin(), b.GetLength());
}

int CompareNoCase(const WString& a, const wchar *b) {
	return CompareNoCase(a.Begin(), a.GetLength(), b, (int)wcslen(b));
}

static inline bool IsWhiteUnit(int c) { return c == 32 || (c >= 9 && c <= 13); }

WString TrimLeftW(const WString& s) {
	const wchar *p = s.Begin(), *e = s.End();
	if(p == e || !IsWhiteUnit(*p))
		return s;
	while(p < e && IsWhiteUnit(*p))
		p++;
	return WString(p, e);
}

WString TrimRightW(const WString& s) {
	const wchar *b = s.Begin(), *e = s.End();
	if(b == e || !IsWhiteUnit(e[-1]))
		return s;
	while(e > b && IsWhiteUnit(e[-1]))
		e--;
	return WString(b, e);
}

// WStringBuffer

wchar *WStringBuffer::Alloc(int n, int& capacity) {
	if(n <= 23) {
		capacity = 23;
		return (wchar *)MemAllocate48();
	}
	// The count starts at 1 so that a WString can adopt the block as it is. Capacity here is
	// exactly n.
	int *p = (int *)MemAllocate(HeapBlockBytes(n, "WStringBuffer is too big!"));
	*p = 1;
	capacity = n;
	return (wchar *)(p + 1);
}

void WStringBuffer::Free() {
	int cap = int(limit - begin);
	if(cap > 23)
		MemRelease((int *)begin - 1);
	else if(cap > 0)
		MemRelease48(begin);
}

// Moves the text to a block for n units and appends count units of src, if given. Text beyond the
// new capacity is cut off.
void WStringBuffer::Realloc(int64 n, const wchar *src, int count) {
	int cap;
	wchar *p = Alloc((int)std::min<int64>(n, INT_MAX), cap);
	int len = (int)std::min<int64>(end - begin, cap);
	memcpy(p, begin, 2 * len);
	if(src) {
		if((int64)len + count > cap || count < 0)
			PanicAndEnd("WStringBuffer is too big!");
		memcpy(p + len, src, 2 * count);
		len += count;
	}
	Free(); // after the copy: src may lie in the old block
	begin = p;
	end = p + len;
	limit = p + cap;
}

WStringBuffer::WStringBuffer(WString& s) {
	if(s.alloc <= 0) {
		Zero();
		s.Zero();
		return;
	}
	// The buffer writes without checking a count, so the block must have no other holder before it
	// is taken over.
	s.Unshare();
	begin = s.ptr;
	end = begin + s.length;
	limit = begin + s.alloc;
	s.Zero();
}

void WStringBuffer::Cat(const wchar *src, int n) {
	if(n < 0)
		PanicAndEnd("WStringBuffer is too big!");
	if(limit - end >= n) {
		memmove(end, src, 2 * n);
		end += n;
		return;
	}
	int64 len = end - begin;
	if(len + n > INT_MAX)
		PanicAndEnd("WStringBuffer is too big!");
	// At least doubles the length, which keeps repeated appends cheap: 100 units plus 30 ask for
	// 200, plus 500 for 600.
	Realloc(len + std::max<int64>(len, n), src, n);
}

void WStringBuffer::Cat(const wchar *src) { Cat(src, src ? (int)wcslen(src) : 0); }

void WStringBuffer::CatFill(int c, int n) {
	// A negative n is ignored here, whereas Cat panics on it.
	if(n <= 0)
		return;
	if(limit - end < n) {
		int64 len = end - begin;
		if(len + n > INT_MAX)
			PanicAndEnd("WStringBuffer is too big!");
		Realloc(len + std::max<int64>(len, n));
	}
	for(int i = 0; i < n; i++)
		end[i] = (wchar)c;
	end += n;
}

void WStringBuffer::Expand() {
	int64 len = end - begin;
	int64 n = len ? std::min<int64>(2 * len, INT_MAX) : 23;
	// Equal only when the length is already INT_MAX and cannot grow.
	if(n == len)
		PanicAndEnd("WStringBuffer is too big!");
	Realloc(n);
}

void WStringBuffer::SetLength(int n) {
	ASSERT(n >= 0);
	// Grows to exactly n, with no spare above 23 units. Units past the old end are not set; the
	// caller must write them.
	if(limit - begin < n)
		Realloc(n);
	end = begin + n;
}

void WStringBuffer::Reserve(int n) {
	if(limit - end >= n)
		return;
	int64 len = end - begin;
	if(len + n > INT_MAX)
		PanicAndEnd("WStringBuffer is too big!");
	// Adds just the room asked for, without doubling, so many small reservations can each copy the
	// text.
	Realloc(len + n);
}

} // namespace Qel
