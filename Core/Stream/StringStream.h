// StringStream: a growable stream over a String, for serialising into and out of memory.
#pragma once

namespace Qel {

// The content lives either in a String (read mode) or in a StringBuffer (write mode); the
// stream switches between them as reads and writes need, moving the block, not the bytes.
class StringStream : public Stream {
public:
	class LimitExc : public StreamError {};

	StringStream()                       { Create(); }
	StringStream(const String& s)        { Open(s); }

	void   Open(const String& s);
	void   Create();
	String GetResult();
	void   Reserve(int n);
	// Writes, seeks and size changes past the limit throw LimitExc; INT_MAX means none.
	void   SetLimit(int n);
	int    GetLimit() const              { return limit; }

	void   Seek(int64 pos) override;
	int64  GetSize() const override;
	void   SetSize(int64 size) override;
	bool   IsOpen() const override       { return true; }

protected:
	void   PutSlow(int c) override;
	int    PeekSlow() override;
	int    GetSlow() override;
	void   PutBytes(const void *data, dword size) override;
	dword  GetBytes(void *data, dword size) override;

private:
	void   SetWriteMode();
	void   SetReadMode();
	void   SetRoom(int n);
	void   LimitWindow();

	bool         writemode = false;
	String       data;
	StringBuffer wdata;
	int          size = 0;
	int          limit = INT_MAX;
};

} // namespace Qel
