// ChunkBuffer: chunk allocation, reads across chunk borders and the join into a String.
#include <Core/Core.h>

namespace Qel {

// Gathers bytes in equal, separately allocated chunks and copies them out as one run. AddChunk
// counts a chunk as full until TrimLast corrects the size, and reads take every chunk but the last
// as full, so trim once, after the final AddChunk.
ChunkBuffer::~ChunkBuffer()
{
	for(byte *p : chunks)
		::operator delete(p);
}

byte *ChunkBuffer::AddChunk()
{
	if(size > INT_MAX - CHUNK)
		PanicTooManyItems();
	byte *p = (byte *)::operator new(CHUNK);
	chunks.Add(p);
	size += CHUNK;
	return p;
}

void ChunkBuffer::TrimLast(int n)
{
	ASSERT(chunks.GetCount() && n >= 0 && n <= CHUNK);
	size = size + n - CHUNK;
}

void ChunkBuffer::Read(void *dest, int pos, int n) const
{
	ASSERT(pos >= 0 && n >= 0 && n <= size - pos);
	byte *t = (byte *)dest;
	int ci = pos / CHUNK;
	int off = pos % CHUNK;
	while(n > 0) {
		// With off 10 bytes before the chunk's end and n = 30, this pass copies 10 bytes and the
		// next takes 20 from the start of the following chunk.
		int part = CHUNK - off < n ? CHUNK - off : n;
		memcpy(t, chunks[ci] + off, part);
		t += part;
		n -= part;
		ci++;
		off = 0;
	}
}

String ChunkBuffer::ToString() const
{
	if(size > 2147483646)
		PanicAndEnd("String is too big!");
	StringBuffer b(size);
	char *t = b.Begin();
	for(int left = size, i = 0; left > 0; i++) {
		int n = left < CHUNK ? left : CHUNK;
		memcpy(t, chunks[i], n);
		t += n;
		left -= n;
	}
	return String(b);
}

} // namespace Qel
