// BlockStream: page synchronisation, write-back and direct transfers of whole pages.
#include <Core/Core.h>

#include <algorithm>

namespace Qel {

BlockStream::~BlockStream() {
	MemRelease(buffer);
}

dword BlockStream::Read(int64, void *, dword)      { return 0; }
void  BlockStream::Write(int64, const void *, dword) {}
void  BlockStream::SetStreamSize(int64)              {}

void BlockStream::SetBufferSize(dword size) {
	int n = 2;
	while(n <= INT_MAX / 2 && (dword)n * 2 <= size)
		n *= 2;
	bool open = IsOpen();
	int64 at = 0;
	if(open) {
		at = GetPos();
		Flush();
	}
	MemRelease(buffer);
	pagesize = n;
	pagemask = ~(int64)(n - 1);
	buffer = cursor = readLimit = writeLimit = (byte *)MemAllocate(n);
	pos = 0;
	pagepos = -1;
	pagedirty = false;
	if(open)
		Seek(at);
}

void BlockStream::OpenInit(dword mode, int64 size) {
	ClearError();
	streamsize = size;
	SetStyle(mode == FILEMODE_READ ? STREAM_LOADING | STREAM_READ | STREAM_SEEK
	                               : STREAM_READ | STREAM_WRITE | STREAM_SEEK);
	if(!buffer)
		buffer = (byte *)MemAllocate(pagesize);
	cursor = readLimit = writeLimit = buffer;
	pos = 0;
	pagepos = -1;
	pagedirty = false;
	if(mode == FILEMODE_APPEND)
		Seek(GetSize());
}

void BlockStream::SyncSize() {
	streamsize = std::max(streamsize, GetPos());
}

int64 BlockStream::GetSize() const {
	return IsError() ? 0 : std::max(streamsize, GetPos());
}

// Moves the window to p; the next read or write synchronises the page.
void BlockStream::SetPos(int64 p) {
	pos = p & pagemask;
	cursor = buffer + (p - pos);
	readLimit = writeLimit = buffer;
}

int BlockStream::ValidBytes(int64 at) const {
	return (int)std::clamp<int64>(streamsize - at, 0, pagesize);
}

// Makes the buffer hold the page at 'at'. Bytes past the end of the device read as
// zeros, so a page written back over a grown file never carries stale buffer bytes.
// When writing the old page back failed, nothing is read: the read would fail as well
// and its code would replace the first one.
void BlockStream::LoadPage(int64 at) {
	if(pagepos == at)
		return;
	Flush();
	if(IsError())
		return;
	pagepos = at;
	int k = ValidBytes(at);
	if(k > 0 && (int)Read(at, buffer, k) != k)
		SetLastError();
	memset(buffer + k, 0, pagesize - k);
}

bool BlockStream::SyncPage() {
	if(IsError())
		return false;
	SyncSize();
	SetPos(GetPos());
	LoadPage(pos);
	readLimit = writeLimit = buffer;
	return !IsError();
}

void BlockStream::Flush() {
	if(!IsOpen() || IsError())
		return;
	if(pagedirty && pagepos >= 0) {
		SyncSize();
		int k = ValidBytes(pagepos);
		Write(pagepos, buffer, k);
		streamsize = std::max(streamsize, pagepos + k);
	}
	writeLimit = buffer;
	pagedirty = false;
}

int BlockStream::PeekSlow() {
	if(IsError() || !IsOpen())
		return -1;
	if(cursor < readLimit)
		return *cursor;
	if(!SyncPage()) {
		readLimit = buffer;
		return -1;
	}
	readLimit = buffer + ValidBytes(pos);
	return cursor < readLimit ? *cursor : -1;
}

int BlockStream::GetSlow() {
	int c = PeekSlow();
	if(c >= 0)
		cursor++;
	return c;
}

void BlockStream::PutSlow(int c) {
	if(!IsOpen()) {
		if(!IsError())
			SetError(-1); // a write into a closed stream must not look like success
		return;
	}
	if(!SyncPage())
		cursor = buffer;
	writeLimit = buffer + pagesize;
	pagedirty = true;
	*cursor++ = (byte)c;
}

// Whole pages from p (a page start) to the page of e go between the caller and the device
// without the buffer; the buffer is written back first so the device is current, and a
// buffered copy of a page that the transfer covers is dropped.
int64 BlockStream::DirectPages(int64 p, int64 e) {
	Flush();
	int64 whole = (e & pagemask) - p;
	if(pagepos >= p && pagepos < p + whole)
		pagepos = -1;
	return whole;
}

void BlockStream::PutBytes(const void *data, dword n) {
	if(!IsOpen()) {
		if(n && !IsError())
			SetError(-1);
		return;
	}
	if(IsError() || n == 0)
		return;
	const byte *s = (const byte *)data;
	int64 p = GetPos();
	int64 e = p + n;
	if((p & ~pagemask) == 0 && (e & pagemask) > p) {
		SyncSize();
		int64 whole = DirectPages(p, e);
		if(IsError())
			return;
		Write(p, s, (dword)whole);
		streamsize = std::max(streamsize, p + whole);
		SetPos(e);
		PutTail(s + whole, int(e - pos));
		return;
	}
	if(!SyncPage())
		return;
	writeLimit = buffer + pagesize;
	pagedirty = true;
	if((p & pagemask) == (e & pagemask)) {
		memcpy(buffer + (p - pos), s, n);
		cursor = buffer + (e - pos);
		return;
	}
	int head = int(pos + pagesize - p);
	memcpy(buffer + (p - pos), s, head);
	int64 mid = (e & pagemask) - pos - pagesize;
	cursor = buffer + pagesize;
	Flush(); // the first page is complete now
	if(mid > 0) {
		Write(pos + pagesize, s + head, (dword)mid);
		streamsize = std::max(streamsize, pos + pagesize + mid);
	}
	SetPos(e);
	PutTail(s + n - (e - pos), int(e - pos));
}

// The last bytes of a block write, at the start of the page the window is on. The device
// is up to date below that page, so it loads with what the file really holds beyond them.
void BlockStream::PutTail(const byte *s, int tail) {
	if(tail == 0)
		return;
	LoadPage(pos);
	writeLimit = buffer + pagesize;
	pagedirty = true;
	memcpy(buffer, s, tail);
}

dword BlockStream::GetBytes(void *data, dword size) {
	if(IsError() || !IsOpen() || size == 0)
		return 0;
	byte *t = (byte *)data;
	SyncSize();
	int64 p = GetPos();
	int64 n = std::min<int64>(size, GetSize() - p);
	if(n <= 0)
		return 0;
	int64 e = p + n;
	if((p & ~pagemask) == 0 && (e & pagemask) > p) {
		int64 whole = DirectPages(p, e);
		if(IsError())
			return 0;
		if(Read(p, t, (dword)whole) != whole) {
			SetError(0);
			return 0;
		}
		SetPos(e);
		GetTail(t + whole, int(e - pos));
		return (dword)n;
	}
	PeekSlow();
	if(IsError())
		return 0;
	if((p & pagemask) == (e & pagemask)) {
		LoadPage(pos);
		readLimit = writeLimit = buffer;
		memcpy(t, buffer + (p - pos), (size_t)n);
		cursor = buffer + (e - pos);
		PeekSlow();
		return (dword)n;
	}
	LoadPage(pos);
	readLimit = writeLimit = buffer;
	int head = int(pos + pagesize - p);
	memcpy(t, buffer + (p - pos), head);
	int64 mid = (e & pagemask) - pos - pagesize;
	if(mid > 0 && Read(pos + pagesize, t + head, (dword)mid) != mid) {
		SetError(0);
		return 0;
	}
	SyncSize();
	SetPos(e);
	GetTail(t + n - (e - pos), int(e - pos));
	return (dword)n;
}

void BlockStream::GetTail(byte *t, int tail) {
	if(tail == 0)
		return;
	LoadPage(pos);
	readLimit = writeLimit = buffer;
	memcpy(t, buffer, tail);
}

void BlockStream::Seek(int64 p) {
	if(IsError() || !IsOpen())
		return;
	p = std::max<int64>(p, 0);
	SyncSize();
	if(style & STREAM_WRITE) {
		SetPos(p);
		if(p > streamsize) {
			SetStreamSize(p);
			streamsize = p;
		}
	}
	else
		SetPos(std::min(p, streamsize));
}

void BlockStream::SetSize(int64 n) {
	if(IsError() || !IsOpen())
		return;
	n = std::max<int64>(n, 0);
	int64 at = GetPos();
	Flush();
	pagepos = -1; // the buffered page may hold bytes the device no longer has
	Seek(0);
	SetStreamSize(n);
	streamsize = n;
	Seek(std::min(at, n));
}

} // namespace Qel
