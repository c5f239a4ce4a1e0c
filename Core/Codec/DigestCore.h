// The framing MD5 and SHA-1 share: a 64-bit bit count, a 64-byte partial block, whole
// blocks taken straight from the input. Private to the digest sources.
#pragma once

#include <Core/Core.h>

namespace Qel {

// blocks(hash, data, count) runs the transform over count whole 64-byte blocks.
template <class Blocks>
void DigestUpdate(dword *hash, dword *count, byte *block, const void *data, size_t size,
                  Blocks blocks)
{
	const byte *p = (const byte *)data;
	int held = (count[0] >> 3) & 63;
	dword bits = dword(size << 3);
	count[0] += bits;
	count[1] += dword((uint64)size >> 29) + (count[0] < bits);
	if(held) {
		size_t n = 64 - held;
		if(size < n) {
			memcpy(block + held, p, size);
			return;
		}
		memcpy(block + held, p, n);
		blocks(hash, block, 1);
		p += n;
		size -= n;
	}
	if(size >= 64) {
		blocks(hash, p, size >> 6);
		p += size & ~(size_t)63;
		size &= 63;
	}
	memcpy(block, p, size);
}

// Appends the 0x80 byte, zeros and the 8-byte bit count (bigEndian: SHA-1's order).
template <class Blocks>
void DigestPad(dword *hash, dword *count, byte *block, bool bigEndian, Blocks blocks)
{
	int held = (count[0] >> 3) & 63;
	block[held++] = 0x80;
	if(held > 56) {
		memset(block + held, 0, 64 - held);
		blocks(hash, block, 1);
		held = 0;
	}
	memset(block + held, 0, 56 - held);
	for(int i = 0; i < 4; i++) {
		byte lo = byte(count[0] >> (8 * i)), hi = byte(count[1] >> (8 * i));
		if(bigEndian) {
			block[63 - i] = lo;
			block[59 - i] = hi;
		}
		else {
			block[56 + i] = lo;
			block[60 + i] = hi;
		}
	}
	blocks(hash, block, 1);
}

// Zeroes memory in a way the compiler cannot drop as a dead store.
inline void WipeBytes(void *p, size_t n)
{
	volatile byte *v = (volatile byte *)p;
	while(n--)
		*v++ = 0;
}

} // namespace Qel
