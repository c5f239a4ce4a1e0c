// BlockStream: a buffered stream over a random-access device, one page at a time.
#pragma once

namespace Qel {

// One page of the device lives in a heap buffer; a changed page goes back when the
// position leaves it, and the whole pages in the middle of large transfers move directly
// between the caller's memory and the device.
class BlockStream : public Stream {
public:
	~BlockStream();

	void   SetBufferSize(dword size);   // the page: the largest power of two not above size
	int    GetBufferSize() const         { return pagesize; }

	void   Seek(int64 pos) override;
	int64  GetSize() const override;
	void   SetSize(int64 size) override;
	void   Flush() override;

protected:
	BlockStream() {}

	void   OpenInit(dword mode, int64 size);

	void   PutSlow(int c) override;
	int    PeekSlow() override;
	int    GetSlow() override;
	void   PutBytes(const void *data, dword size) override;
	dword  GetBytes(void *data, dword size) override;

	// Slots 13..15: the device.
	virtual dword Read(int64 at, void *data, dword size);
	virtual void  Write(int64 at, const void *data, dword size);
	virtual void  SetStreamSize(int64 size);

private:
	void   SyncSize();
	void   SetPos(int64 p);
	bool   SyncPage();
	void   LoadPage(int64 at);
	int    ValidBytes(int64 at) const;
	int64  DirectPages(int64 p, int64 e);
	void   PutTail(const byte *s, int tail);
	void   GetTail(byte *t, int tail);

	int    pagesize = 4096;
	int64  pagemask = ~(int64)4095;
	int64  pagepos = -1;
	bool   pagedirty = false;
	int64  streamsize = 0;
};

} // namespace Qel
