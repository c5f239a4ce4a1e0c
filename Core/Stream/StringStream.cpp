// StringStream: read and write modes over one text block, growth, seeking and the limits.
#include <Core/Core.h>

#include <algorithm>

namespace Qel {

void StringStream::Open(const String& s) {
	pos = 0;
	data = s;
	wdata.Clear();
	size = 0;
	buffer = cursor = (byte *)data.Begin();
	readLimit = buffer + data.GetLength();
	writeLimit = buffer;
	writemode = false;
	SetStyle(STREAM_LOADING | STREAM_READ | STREAM_WRITE | STREAM_SEEK);
	ClearError();
}

void StringStream::Create() {
	Open(String());
	SetStoring();
	SetWriteMode();
	ClearError();
}

void StringStream::SetWriteMode() {
	if(writemode)
		return;
	intptr_t offset = cursor - buffer;
	size = data.GetLength();
	wdata.Set(data);
	wdata.Begin()[wdata.GetLength()] = 0;
	buffer = readLimit = (byte *)wdata.Begin();
	cursor = buffer + offset;
	writemode = true;
	LimitWindow();
}

// The inline writes fill the window without a check: it ends at the limit, so a write past
// it takes the slow path, which throws. The room itself may be longer.
void StringStream::LimitWindow() {
	writeLimit = buffer + std::min(wdata.GetLength(), limit);
}

void StringStream::SetLimit(int n) {
	limit = n;
	if(writemode)
		LimitWindow();
}

void StringStream::SetReadMode() {
	if(!writemode)
		return;
	intptr_t offset = cursor - buffer;
	wdata.SetLength((int)GetSize());
	if(wdata.GetAlloc() > wdata.GetLength() / 3 * 4)
		wdata.Shrink(); // in place when the heap can, where the String would copy
	data = String(wdata);
	buffer = writeLimit = (byte *)data.Begin();
	cursor = buffer + offset;
	readLimit = buffer + data.GetLength();
	writemode = false;
}

// Write mode only: the room becomes n bytes and the window follows the block.
void StringStream::SetRoom(int n) {
	intptr_t offset = cursor - buffer;
	wdata.SetLength(n);
	buffer = readLimit = (byte *)wdata.Begin();
	cursor = buffer + offset;
	LimitWindow();
}

int64 StringStream::GetSize() const {
	return writemode ? std::max<int64>(size, cursor - buffer) : data.GetLength();
}

void StringStream::PutSlow(int c) {
	byte b = (byte)c;
	PutBytes(&b, 1);
}

void StringStream::PutBytes(const void *src, dword n) {
	if(!writemode)
		SetWriteMode();
	if(writeLimit - cursor > (int64)n) {
		memcpy(cursor, src, n);
		cursor += n;
		return;
	}
	int64 offset = cursor - buffer;
	if(limit != INT_MAX && offset + n > limit)
		throw LimitExc();
	if(offset + n >= INT_MAX)
		Panic("2GB StringStream limit exceeded");
	int64 s = GetSize();
	int64 m = std::max(2 * s, s + n);
	m = std::max<int64>(m, 128);
	m = std::min<int64>(m, limit);
	m = std::max(m, std::max(s, offset + n)); // never below the content, whatever the limit says
	m = std::min<int64>(m, INT_MAX - 1);
	SetRoom((int)m);
	memcpy(cursor, src, n);
	cursor += n;
}

int StringStream::PeekSlow() {
	SetReadMode();
	return cursor < readLimit ? *cursor : -1;
}

int StringStream::GetSlow() {
	SetReadMode();
	return cursor < readLimit ? *cursor++ : -1;
}

dword StringStream::GetBytes(void *dst, dword n) {
	SetReadMode();
	n = std::min(n, ReadableInWindow());
	memcpy(dst, cursor, n);
	cursor += n;
	return n;
}

void StringStream::Seek(int64 p) {
	p = std::max<int64>(p, 0);
	size = (int)GetSize();
	if(p > size) {
		if(p > limit)
			throw LimitExc(); // the content would grow past the limit
		if(p + 100 >= INT_MAX)
			Panic("2GB StringStream limit exceeded");
		SetWriteMode();
		int end = size;
		SetRoom((int)std::max(std::min<int64>(p + 100, limit), (int64)wdata.GetLength()));
		memset(buffer + end, 0, (size_t)(p - end)); // the gained bytes read as zeros
		size = (int)p;
	}
	cursor = buffer + std::min(p, GetSize());
}

void StringStream::SetSize(int64 n) {
	n = std::max<int64>(n, 0);
	SetWriteMode();
	int64 at = GetPos();
	Seek(n);
	size = (int)n;
	Seek(std::min(at, n));
}

String StringStream::GetResult() {
	SetReadMode();
	return data;
}

void StringStream::Reserve(int n) {
	SetWriteMode();
	int64 room = std::min<int64>(GetSize() + std::max(n, 0), std::min(limit, INT_MAX - 1));
	if(room > wdata.GetLength())
		SetRoom((int)room);
}

} // namespace Qel
