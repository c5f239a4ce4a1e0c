// LZ4 block compression over the LZ4 library, framed by the uncompressed length.
#include <Core/Core.h>

#include <lz4.h>

namespace Qel {

String Lz4CompressBytes(const void *data, int size)
{
	int bound = LZ4_compressBound(size);
	if(bound > 0x7FFFFFFE - 4)
		Panic("Compress result is too big!");
	StringBuffer b(bound + 4);
	memcpy(b.Begin(), &size, 4);
	int n = LZ4_compress_default((const char *)data, b.Begin() + 4, size, bound);
	b.SetLength(4 + n);
	b.Shrink(); // in place where the heap can: cheaper than the String's copy to a tight block
	return String(b);
}

String Lz4CompressBytes(const String& data)
{
	return Lz4CompressBytes(data.Begin(), data.GetLength());
}

// The size a block decodes to, read from its sequences without decoding them; -1 when the
// block is cut short or decodes to more than limit.
static int64 Lz4BlockSize(const byte *p, const byte *e, int64 limit)
{
	int64 size = 0;
	while(p < e) {
		int token = *p++;
		size_t literals = token >> 4;
		if(literals == 15)
			for(int b = 255; b == 255; literals += b) {
				if(p >= e)
					return -1;
				b = *p++;
			}
		if((size_t)(e - p) < literals)
			return -1;
		p += literals;
		size += literals;
		if(p == e) // the last sequence has literals only
			return size <= limit ? size : -1;
		if(e - p < 2)
			return -1;
		p += 2; // the match offset, which the decoder checks
		size_t match = (token & 15) + 4;
		if((token & 15) == 15)
			for(int b = 255; b == 255; match += b) {
				if(p >= e)
					return -1;
				b = *p++;
			}
		size += match;
		if(size > limit)
			return -1;
	}
	return -1; // a block ends with literals, not with a match
}

String Lz4DecompressBytes(const String& data)
{
	int length = data.GetLength() - 4;
	if(length < 0)
		return String::GetNullMarker();
	int n;
	memcpy(&n, data.Begin(), 4);
	const byte *block = (const byte *)data.Begin() + 4;
	// Ordinary data decodes to a few times its block: up to four times, the prefix sizes the
	// buffer, and the decoder's count then has to match it. A larger prefix is believed only
	// when the block's own sequences add up to it, so no prefix allocates beyond its data.
	if(n < 0 || (n > 4 * (int64)length + 64 && Lz4BlockSize(block, block + length, n) != n))
		return String::GetNullMarker();
	StringBuffer b(n);
	if(LZ4_decompress_safe((const char *)block, b.Begin(), length, n) != n)
		return String::GetNullMarker();
	return String(b);
}

} // namespace Qel
