// OutFilterStream: an output stream that collects writes in a 4,096-byte buffer and hands
// each full buffer to a filter (a Zlib, usually), whose output it writes to a target.
#pragma once

namespace Qel {

class Zlib;

class OutFilterStream : public Stream {
public:
	OutFilterStream()                        { Init(); }
	OutFilterStream(Stream& out, Zlib& z)    { Set(out, z); }
	~OutFilterStream();

	// Binds z: its output comes to Out, Filter feeds it and End ends it.
	void  Set(Stream& out, Zlib& z);
	void  Init();
	// The filter's sink: counts the bytes and writes them to the target.
	void  Out(const void *data, int size);
	int64 GetCount() const                   { return count; }

	// Hands the buffered bytes to Filter, calls End and releases the buffer.
	void  Close() override;
	bool  IsOpen() const override            { return block; }

	Function<void (const void *, int)> Filter;
	Function<void ()>                  End;
	Function<void (int64)>             WhenPos; // the input position after each hand-over

protected:
	void  PutSlow(int c) override;
	void  PutBytes(const void *data, dword size) override;

private:
	enum { BUFFER = 4096 };

	byte   *block = nullptr;
	int64   count = 0;
	Stream *out = nullptr;

	void  FlushBuffer();
	void  Release();
};

} // namespace Qel
