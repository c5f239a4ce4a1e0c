// Write-only streams: OutStream hands written bytes to Out in 64 KB blocks; TeeStream
// writes into two streams; NilStream discards everything.
#pragma once

namespace Qel {

// GetPos counts only the bytes still in the block. The destructor does not flush: Close
// first, or derive and flush in the derived destructor, as TeeStream does.
class OutStream : public Stream {
public:
	OutStream();
	~OutStream();

	void   Flush() override;
	void   Close() override                  { Flush(); }
	bool   IsOpen() const override           { return true; }

protected:
	void   PutSlow(int c) override;
	void   PutBytes(const void *data, dword size) override;

	// Slot 13: receives the written bytes.
	virtual void Out(const void *data, dword size) = 0;

private:
	enum { BLOCK = 65536 };
	byte  *h;
};

class TeeStream : public OutStream {
public:
	TeeStream(Stream& a, Stream& b) : a(a), b(b) {}
	~TeeStream();

protected:
	void   Out(const void *data, dword size) override;

private:
	Stream& a;
	Stream& b;
};

class NilStreamClass : public Stream {
public:
	bool   IsOpen() const override           { return true; }

protected:
	void   PutSlow(int) override             {}
	void   PutBytes(const void *, dword) override {}
	int    PeekSlow() override               { return -1; }
	int    GetSlow() override                { return -1; }
};

Stream& NilStream();

} // namespace Qel
