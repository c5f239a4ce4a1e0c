// MemStream, MemReadStream and SizeStream.
#include <Core/Core.h>

#include <algorithm>

namespace Qel {

void MemStream::Create(void *data, int64 size) {
	pos = 0;
	buffer = cursor = (byte *)data;
	// Both limits stand at the block's end, so GetSize gives the whole block, however little was
	// written.
	readLimit = writeLimit = buffer + (dword)size;
	SetStyle(STREAM_LOADING | STREAM_READ | STREAM_WRITE | STREAM_SEEK);
	ClearError();
}

// A block that does not fit the rest of the memory is refused whole.
void MemStream::PutBytes(const void *data, dword size) {
	if(size > WritableInWindow()) {
		SetError(-1);
		return;
	}
	memcpy(cursor, data, size);
	cursor += size;
}

dword MemStream::GetBytes(void *data, dword size) {
	// Unlike a write, a read past the end is shortened and sets no error.
	size = std::min(size, ReadableInWindow());
	memcpy(data, cursor, size);
	cursor += size;
	return size;
}

void MemStream::Seek(int64 p) {
	// In a block of 100 bytes, Seek(150) goes to 100 and Seek(-5) to 0.
	cursor = buffer + std::min<int64>(std::max<int64>(p, 0), readLimit - buffer);
}

int64 MemStream::GetSize() const {
	return readLimit - buffer;
}

void MemReadStream::Create(const void *data, int64 size) {
	MemStream::Create((void *)data, size);
	// Create opened the window for writing too; this closes it again, leaving reads unaffected.
	writeLimit = buffer;
	SetStyle(STREAM_LOADING | STREAM_READ | STREAM_SEEK);
}

SizeStream::SizeStream() {
	buffer = cursor = readLimit = scratch;
	writeLimit = scratch + sizeof(scratch);
	SetStyle(STREAM_WRITE);
}

void SizeStream::PutSlow(int c) {
	byte b = (byte)c;
	PutBytes(&b, 1);
}

void SizeStream::PutBytes(const void *, dword size) {
	// Inline writes have only moved cursor: 40 bytes in scratch and a block of 1000 add 1040 to
	// pos.
	pos += (cursor - buffer) + size;
	cursor = buffer;
	writeLimit = buffer + sizeof(scratch);
}

} // namespace Qel
