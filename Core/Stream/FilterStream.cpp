// OutFilterStream: buffered hand-over of written bytes to a filter and of its output to
// the target stream.
#include <Core/Core.h>

namespace Qel {

void OutFilterStream::Release()
{
	MemRelease(block);
	block = buffer = cursor = readLimit = writeLimit = nullptr;
}

void OutFilterStream::Init()
{
	Release();
	block = (byte *)MemAllocate(BUFFER);
	buffer = cursor = block;
	writeLimit = block + BUFFER; // readLimit stays null: nothing can be read
	out = nullptr;
	count = 0;
	SetStyle(STREAM_WRITE);
	pos = 0;
}

void OutFilterStream::Set(Stream& target, Zlib& z)
{
	Init();
	out = &target;
	z.WhenOut = [this](const void *data, int size) { Out(data, size); };
	Filter = [&z](const void *data, int size) { z.Put(data, size); };
	End = [&z] { z.End(); };
	count = 0;
}

void OutFilterStream::Out(const void *data, int size)
{
	count += size;
	out->Put(data, size);
}

void OutFilterStream::FlushBuffer()
{
	int n = int(cursor - buffer);
	if(n <= 0)
		return;
	pos += n;
	if(WhenPos)
		WhenPos(pos);
	if(Filter)
		Filter(buffer, n);
	cursor = buffer;
}

void OutFilterStream::PutSlow(int c)
{
	if(!block)
		return; // closed: nothing more goes to the filter
	FlushBuffer();
	*cursor++ = (byte)c;
}

void OutFilterStream::PutBytes(const void *data, dword size)
{
	if(!block)
		return;
	const byte *s = (const byte *)data;
	for(;;) {
		dword n = WritableInWindow();
		if(n > size)
			n = size;
		memcpy(cursor, s, n);
		cursor += n;
		s += n;
		size -= n;
		if(size == 0)
			break;
		FlushBuffer();
	}
}

void OutFilterStream::Close()
{
	if(!block)
		return;
	FlushBuffer();
	if(End)
		End();
	Release();
}

OutFilterStream::~OutFilterStream()
{
	// A destructor must not throw: a target that throws (a full StringStream) already
	// failed the operation that destroys this stream.
	try {
		Close();
	}
	catch(...) {
		Release();
	}
}

} // namespace Qel
