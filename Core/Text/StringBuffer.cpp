// StringBuffer: growth of the builder and the hand-over of its block to and from String.
#include <Core/Core.h>

namespace Qel {

static const char sBufferTooBig[] = "StringBuffer is too big (>2GB)!";

// n <= 31: a pooled 32-byte block (capacity 31); else a counted heap block of n + 9 bytes.
char *StringBuffer::Alloc(int n, int& capacity) {
	if(n <= 31) {
		capacity = 31;
		return (char *)MemAllocate32();
	}
	int *b = (int *)MemAllocate((size_t)n + 9);
	__atomic_store_n(&b[0], 1, __ATOMIC_RELAXED);
	b[1] = n;
	capacity = n;
	return (char *)(b + 2);
}

void StringBuffer::Free() {
	if(IsInline())
		return;
	if(GetAlloc() == 31)
		MemRelease32(begin);
	else
		MemRelease(begin - 8);
}

// n: the new capacity. With src, count bytes from src are appended (src may lie in the
// current text: the old block is released only after the copy).
void StringBuffer::Realloc(int64 n, const char *src, int count) {
	int len = GetLength();
	int64 newlen = len;
	if(src) {
		newlen += count;
		if(count < 0 || newlen > INT_MAX)
			PanicAndEnd(sBufferTooBig);
	}
	int cap = n > INT_MAX ? INT_MAX : (int)n;
	char *p = nullptr;
	int ncap = 0;
	// A large block may grow where it is. A pooled-size capacity is never asked this way:
	// the capacity tells the release which allocator the block came from.
	if(GetAlloc() > 800 && cap >= 32 && MemIsLargeBlock(begin - 8)) {
		size_t size = (size_t)cap + 9;
		if(MemTryResize(begin - 8, size)) {
			ncap = size - 9 > (size_t)INT_MAX ? INT_MAX : (int)(size - 9);
			((int *)begin)[-1] = ncap;
			p = begin;
		}
	}
	bool moved = !p;
	if(moved) {
		p = Alloc(cap, ncap);
		String0::CopyBytes(p, begin, len < cap ? len : cap);
	}
	if(src)
		String0::CopyBytes(p + len, src, count);
	else if(newlen > cap)
		newlen = cap;
	if(moved)
		Free();
	begin = p;
	end = p + newlen;
	limit = p + ncap;
}

void StringBuffer::CatSlow(const char *s, int n) {
	int len = GetLength();
	Realloc((int64)len + (len > n ? len : n), s, n);
}

void StringBuffer::CatFill(int c, int n) {
	int64 newlen = (int64)GetLength() + n;
	if(n < 0 || newlen > INT_MAX)
		PanicAndEnd(sBufferTooBig);
	if(n > limit - end) {
		int len = GetLength();
		Realloc((int64)len + (len > n ? len : n));
	}
	memset(end, c, n);
	end += n;
}

void StringBuffer::Expand() {
	int len = GetLength();
	int64 n = (int64)len * 3 / 2;
	if(n > INT_MAX)
		n = INT_MAX;
	// Growing to the same capacity would not move the limit.
	if(n <= GetAlloc())
		PanicAndEnd("StringBuffer is too big!");
	Realloc(n);
}

void StringBuffer::SetLength(int n) {
	ASSERT(n >= 0);
	if(GetAlloc() < n)
		Realloc(n);
	end = begin + n;
}

void StringBuffer::Reserve(int n) {
	if(n <= limit - end)
		return;
	int64 need = (int64)GetLength() + n;
	if(need > INT_MAX)
		PanicAndEnd(sBufferTooBig);
	Realloc(need);
}

void StringBuffer::Shrink() {
	int len = GetLength();
	if(len > 14 && len < GetAlloc())
		Realloc(len);
}

// The string is made private; a small one is copied into a pooled block.
void StringBuffer::Take(String& s) {
	s.Unshare();
	if(s.IsSmall()) {
		int len = s.chr[String0::SLEN];
		begin = (char *)MemAllocate32();
		String0::CopyShort(begin, s.chr, len);
		end = begin + len;
		limit = begin + 31;
	}
	else {
		begin = s.ptr;
		end = begin + s.w[2];
		limit = begin + s.GetAlloc();
	}
	s.Zero();
}

String::String(StringBuffer& b) {
	int len = b.GetLength();
	if(b.IsInline()) {
		InitBytes(b.begin, len);
		return;
	}
	int cap = b.GetAlloc();
	if(len <= 14) {
		Zero();
		CopyShort(chr, b.begin, len);
		chr[SLEN] = (char)len;
		b.Free();
	}
	else {
		b.begin[len] = 0;
		SetBlock(b.begin, len, cap < 255 ? cap : 255);
		// Keep the block unless more than a quarter of it would be slack (a pooled block
		// would only be traded for another one).
		if(cap > 31 && cap > (int64)len * 4 / 3)
			Shrink();
	}
	b.Reset();
}

void String::AssignBuffer(StringBuffer& b) {
	String t(b);
	*this = std::move(t);
}

} // namespace Qel
