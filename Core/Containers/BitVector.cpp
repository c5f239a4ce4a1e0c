// BitVector: word storage, growth and the hexadecimal text.
#include <Core/Core.h>

namespace Qel {

// A block of n words from the heap, all of it zeroed; sets words to what it holds.
static dword *AllocWords(int64 n, int& words)
{
	// Both limits are checked before the byte size is used: the count must fit an int and n * 4
	// must fit size_t, which can fail where size_t has 32 bits.
	if(n > INT_MAX || (uint64)n * 4 > SIZE_MAX)
		PanicTooManyItems();
	size_t sz = (size_t)n * 4;
	dword *b = (dword *)MemAllocateSized(sz);
	// The size is read back after the allocation, so if 20 bytes are asked for and sz comes back
	// as 32, the vector gets 8 words instead of 5.
	words = int(sz / 4 < (size_t)INT_MAX ? sz / 4 : INT_MAX);
	memset(b, 0, (size_t)words * 4);
	return b;
}

BitVector::BitVector(const BitVector& b)
{
	if(b.bits) {
		bits = AllocWords(b.alloc, alloc);
		memcpy(bits, b.bits, (size_t)b.alloc * 4);
	}
}

BitVector& BitVector::operator=(const BitVector& b)
{
	if(this != &b) {
		BitVector c(b);
		*this = std::move(c);
	}
	return *this;
}

BitVector& BitVector::operator=(BitVector&& b) noexcept
{
	if(this != &b) {
		MemRelease(bits);
		alloc = b.alloc;
		bits = b.bits;
		b.alloc = 0;
		b.bits = nullptr;
	}
	return *this;
}

void BitVector::Clear()
{
	MemRelease(bits);
	bits = nullptr;
	alloc = 0;
}

void BitVector::Realloc(int n)
{
	ASSERT(n >= 0);
	int words;
	dword *b = AllocWords(n, words);
	// Only the shorter of the two lengths is copied, so a smaller n cuts bits off and a larger one
	// leaves the new words zero.
	if(bits)
		memcpy(b, bits, size_t(alloc < words ? alloc : words) * 4);
	MemRelease(bits);
	bits = b;
	alloc = words;
}

void BitVector::Reserve(int w)
{
	ASSERT(w >= 0);
	// w is an index, not a count: w = 0 on an empty vector asks for 1 word, w = 8 for 13.
	if(w >= alloc)
		Realloc(int((int64)w * 3 / 2 + 1));
}

void BitVector::ReserveBits(int n)
{
	ASSERT(n >= 0);
	// Rounds up to whole words, 33 bits to 2; the 64-bit sum cannot overflow for n near INT_MAX.
	int words = int(((int64)n + 31) / 32);
	if(alloc < words)
		Realloc(words);
}

void BitVector::Alloc(int n)
{
	ASSERT(n >= 0);
	Clear();
	if(n)
		bits = AllocWords(n, alloc);
}

int BitVector::GetLastWord() const
{
	// Word 0 is not tested, so an allocated vector of zeros gives 0; Shrink then keeps one word
	// and ToString prints eight zeros.
	for(int i = alloc - 1; i > 0; i--)
		if(bits[i])
			return i;
	return alloc ? 0 : -1;
}

void BitVector::Shrink()
{
	int n = GetLastWord() + 1;
	if(n > 0 && n < alloc)
		Realloc(n);
}

String BitVector::ToString() const
{
	String r;
	for(int i = GetLastWord(); i >= 0; i--)
		r.Cat(FormatIntHex((int)bits[i], 8, '0'));
	return r;
}

} // namespace Qel
