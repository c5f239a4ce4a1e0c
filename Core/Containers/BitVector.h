// BitVector: bits in 32-bit words, bit i in word i / 32 at position i % 32 (least
// significant first); words past the end read as zero.
#pragma once

namespace Qel {

class String;
class Stream;

class BitVector : public Moveable<BitVector> {
public:
	BitVector() = default;
	BitVector(const BitVector& b);
	BitVector(BitVector&& b) noexcept : alloc(b.alloc), bits(b.bits) { b.alloc = 0; b.bits = nullptr; }
	~BitVector() { MemRelease(bits); }

	BitVector& operator=(const BitVector& b);
	BitVector& operator=(BitVector&& b) noexcept;

	bool Get(int i) const        { ASSERT(i >= 0); int w = i >> 5; return w < alloc && (bits[w] >> (i & 31) & 1); }
	bool operator[](int i) const { return Get(i); }
	void Set(int i, bool b);

	int          GetAlloc() const { return alloc; } // in words
	const dword *GetWords() const { return bits; }
	dword       *GetWords()       { return bits; }
	int          GetLastWord() const; // last non-zero word, 0 when only word 0 is left, -1 for none

	void   Clear();
	void   Reserve(int w);      // makes word w exist, growing by half
	void   ReserveBits(int n);  // makes room for n bits
	void   Realloc(int n);      // n words (and the whole words the heap grants), old ones kept
	void   Alloc(int n);        // n fresh zeroed words
	void   Shrink();            // drops the trailing zero words, keeping at least one
	String ToString() const;    // hexadecimal, the highest non-zero word first
	void   Serialize(Stream& s);  // a 32-bit word count, then the words up to the last non-zero one

private:
	int    alloc = 0;
	dword *bits = nullptr;
};

inline void BitVector::Set(int i, bool b)
{
	ASSERT(i >= 0);
	int w = i >> 5;
	if(w >= alloc)
		Reserve(w);
	dword m = dword(1) << (i & 31);
	if(b)
		bits[w] |= m;
	else
		bits[w] &= ~m;
}

} // namespace Qel
