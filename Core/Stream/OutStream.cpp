// OutStream, TeeStream and NilStream.
#include <Core/Core.h>

namespace Qel {

OutStream::OutStream() {
	h = (byte *)MemAllocate(BLOCK);
	buffer = cursor = h;
	writeLimit = h + BLOCK;
}

OutStream::~OutStream() {
	MemRelease(h);
}

void OutStream::Flush() {
	if(cursor > h) {
		Out(h, dword(cursor - h));
		cursor = h;
	}
}

void OutStream::PutSlow(int c) {
	Flush();
	*cursor++ = (byte)c;
}

// A block that does not fit goes to Out as it is, without a copy.
void OutStream::PutBytes(const void *data, dword size) {
	if(cursor == h)
		Out(data, size);
	else if(size < dword(h + BLOCK - cursor)) {
		memcpy(cursor, data, size);
		cursor += size;
	}
	else {
		Flush();
		Out(data, size);
	}
}

TeeStream::~TeeStream() {
	Flush();
}

void TeeStream::Out(const void *data, dword size) {
	a.Put(data, (int)size);
	b.Put(data, (int)size);
}

Stream& NilStream() {
	static NilStreamClass nil;
	return nil;
}

} // namespace Qel
