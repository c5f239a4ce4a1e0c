// Filter streams: OutFilterStream collects writes in a 4,096-byte buffer and hands each full
// buffer to a filter (a Zlib, usually), whose output it writes to a target; InFilterStream
// reads a source in 4,096-byte chunks through a filter and serves reads from its output.
#pragma once

namespace Qel {

class Zlib;

// The owner points the filter's output at Out. Bulk reads take the filter's output straight
// into the reader's block while they wait for it.
class InFilterStream : public Stream {
public:
	InFilterStream();
	~InFilterStream();

	void  SetSource(Stream& in)              { this->in = &in; }
	// The filter's sink: the bytes a running bulk read waits for, then the read buffer.
	void  Out(const void *data, int size);
	// Position 0, no source, not at the end, buffers freed; the callbacks stay.
	void  Reset();

	bool  IsOpen() const override            { return in && in->IsOpen(); }

	Function<void (const void *, int)> Filter;    // gets each chunk of the source
	Function<bool ()>                  FilterEof; // after each chunk: has the filter finished?
	Function<void ()>                  End;       // once, when the source gives no more
	Function<bool ()>                  More;      // when set, replaces reading the source
	Function<void ()>                  WhenOut;   // after each block of filter output

protected:
	int   PeekSlow() override;
	int   GetSlow() override;
	dword GetBytes(void *data, dword size) override;

private:
	byte   *data = nullptr; // the filter output waiting to be read: the read window
	int     count = 0;
	int     capacity = 0;
	bool    eof = false;
	int     chunk = 4096;
	byte   *block = nullptr; // receives the source's bytes
	byte   *directTarget = nullptr;
	dword   directRemaining = 0;
	Stream *in = nullptr;

	void  Fetch();
	void  Release();
};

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
