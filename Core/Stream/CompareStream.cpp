// CompareStream: buffered comparison of written bytes against another stream.
#include <Core/Core.h>

#include <algorithm>

namespace Qel {

void CompareStream::Open(Stream& s) {
	stream = &s;
	equal = true;
	size = 0;
	pos = 0;
	buffer = cursor = readLimit = h;
	writeLimit = h + sizeof(h);
	SetStyle(STREAM_READ | STREAM_WRITE);
	ClearError();
}

void CompareStream::Compare(int64 at, const void *data, int n) {
	if(n <= 0 || !stream)
		return;
	byte b[sizeof(h)];
	if(stream->GetPos() != at)
		stream->Seek(at);
	if(stream->Get(b, n) != n || memcmp(b, data, n))
		equal = false;
}

void CompareStream::Flush() {
	Compare(pos, buffer, int(cursor - buffer));
}

void CompareStream::PutSlow(int c) {
	byte b = (byte)c;
	PutBytes(&b, 1);
}

void CompareStream::PutBytes(const void *data, dword n) {
	if(!stream)
		return;
	writeLimit = buffer + sizeof(h);
	Flush();
	pos += cursor - buffer;
	cursor = buffer;
	const byte *s = (const byte *)data;
	while(n > 0) {
		int k = (int)std::min<dword>(n, sizeof(h));
		if(equal)
			Compare(pos, s, k);
		pos += k;
		s += k;
		n -= k;
	}
}

void CompareStream::Seek(int64 p) {
	Flush();
	size = std::max(size, GetPos());
	pos = p;
	cursor = buffer;
}

void CompareStream::SetSize(int64 n) {
	Flush();
	pos += cursor - buffer;
	cursor = buffer;
	size = n;
	pos = std::min(pos, n);
}

int64 CompareStream::GetSize() const {
	return std::max(size, GetPos());
}

void CompareStream::Close() {
	if(!stream)
		return;
	size = std::max(size, GetPos());
	Flush();
	if(stream->GetSize() != GetSize())
		equal = false;
	stream = nullptr;
}

} // namespace Qel
