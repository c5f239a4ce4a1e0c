// CompareStream: checks that what is written equals the content of another stream.
#pragma once

namespace Qel {

// Written bytes are buffered and compared 128 at a time; a mismatch, a short read or a
// size difference only clears the equal flag. IsEqual is meaningful after Close.
class CompareStream : public Stream {
public:
	CompareStream() {}
	CompareStream(Stream& s)                 { Open(s); }

	void   Open(Stream& s);
	bool   IsEqual() const                   { return equal; }

	void   Seek(int64 pos) override;
	int64  GetSize() const override;
	void   SetSize(int64 size) override;
	void   Flush() override;
	void   Close() override;
	bool   IsOpen() const override           { return stream; }

protected:
	void   PutSlow(int c) override;
	void   PutBytes(const void *data, dword size) override;

private:
	void   Compare(int64 at, const void *data, int n);

	Stream *stream = nullptr;
	bool    equal = false;
	int64   size = 0;
	byte    h[128];
};

} // namespace Qel
