// Streams over a caller's fixed memory block, and a stream that only counts what is written.
#pragma once

namespace Qel {

// The caller's block is the window and must outlive the stream. Only the low 32 bits of
// size are used.
class MemStream : public Stream {
public:
	MemStream() {}
	MemStream(void *data, int64 size)        { Create(data, size); }
	void   Create(void *data, int64 size);

	void   Seek(int64 pos) override;
	int64  GetSize() const override;
	bool   IsOpen() const override           { return true; }

protected:
	void   PutBytes(const void *data, dword size) override;
	dword  GetBytes(void *data, dword size) override;
};

class MemReadStream : public MemStream {
public:
	MemReadStream() {}
	MemReadStream(const void *data, int64 size) { Create(data, size); }
	void   Create(const void *data, int64 size);
};

// Small writes land in a scratch area at inline speed; only their count is kept.
class SizeStream : public Stream {
public:
	SizeStream();

	int64  GetSize() const override          { return GetPos(); }
	bool   IsOpen() const override           { return true; }

protected:
	void   PutSlow(int c) override;
	void   PutBytes(const void *data, dword size) override;

private:
	byte   scratch[256];
};

} // namespace Qel
