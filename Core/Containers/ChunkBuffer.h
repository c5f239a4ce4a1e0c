// ChunkBuffer: bytes kept in 1 MB chunks, so a reader can accept a length it cannot trust
// and claim memory only as the data actually arrives.
#pragma once

namespace Qel {

class String;

class ChunkBuffer : NoCopy {
public:
	enum { CHUNK = 1048576 };

	ChunkBuffer() = default;
	~ChunkBuffer();

	int GetSize() const  { return size; }
	int GetCount() const { return chunks.GetCount(); } // chunks

	byte  *AddChunk();     // a new CHUNK-byte chunk for the caller to fill
	void   TrimLast(int n); // the last chunk holds only n bytes
	void   Read(void *dest, int pos, int n) const;
	String ToString() const;

private:
	Vector<byte *> chunks;
	int            size = 0;
};

} // namespace Qel
