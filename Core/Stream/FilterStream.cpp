// Filter streams: the reading one's steps through its source and filter, and the writing
// one's buffered hand-over of written bytes to its filter and of the output to the target.
#include <Core/Core.h>

namespace Qel {

InFilterStream::InFilterStream()
{
	SetStyle(STREAM_READ | STREAM_LOADING);
}

InFilterStream::~InFilterStream()
{
	Release();
}

void InFilterStream::Release()
{
	MemRelease(data);
	MemRelease(block);
	data = block = nullptr;
	count = capacity = 0;
	buffer = cursor = readLimit = writeLimit = nullptr;
}

void InFilterStream::Reset()
{
	Release();
	pos = 0;
	in = nullptr;
	eof = false;
	directTarget = nullptr;
	directRemaining = 0;
	SetStyle(STREAM_READ | STREAM_LOADING);
}

void InFilterStream::Out(const void *p, int size)
{
	const byte *s = (const byte *)p;
	// If GetBytes still waits for 100 bytes and the filter delivers 300, 100 go straight to the
	// reader and 200 to the buffer.
	if(directRemaining && size > 0) {
		dword n = (dword)size < directRemaining ? (dword)size : directRemaining;
		memcpy(directTarget, s, n);
		directTarget += n;
		directRemaining -= n;
		// These bytes never pass through the window, so Fetch could not count them later.
		pos += n;
		s += n;
		size -= n;
	}
	if(size > 0) {
		if(size > capacity - count) {
			// The capacity at least doubles, and the block always fits: 4096 with a block of 5000
			// becomes 9096.
			int64 want = (int64)capacity + (capacity > size ? capacity : size);
			if(want > INT_MAX - 16)
				Panic("InFilterStream buffer is too big!");
			size_t bytes = (size_t)want;
			// The read offset is taken before the block can move, and cursor is rebuilt from it.
			int consumed = int(cursor - buffer);
			if(!(data && MemIsLargeBlock(data) && MemTryResize(data, bytes))) {
				byte *q = (byte *)MemAllocateSized(bytes);
				if(count)
					memcpy(q, data, count);
				MemRelease(data);
				data = q;
			}
			capacity = bytes > (size_t)INT_MAX ? INT_MAX : (int)bytes;
			// The window lies in the buffer: it follows the block.
			buffer = data;
			cursor = data + consumed;
		}
		memcpy(data + count, s, size);
		count += size;
		readLimit = data + count;
	}
	if(WhenOut)
		WhenOut();
}

void InFilterStream::Fetch()
{
	// The bytes consumed from the old window enter pos before the window is emptied for new
	// output.
	pos += cursor - buffer;
	count = 0;
	buffer = cursor = readLimit = data;
	if(!eof) {
		if(More)
			eof = !More();
		else {
			if(!block)
				block = (byte *)MemAllocate(chunk);
			int n = in ? in->Get(block, chunk) : 0;
			if(n > 0) {
				if(Filter)
					Filter(block, n);
				eof = FilterEof ? FilterEof() : false;
			}
			else {
				// End can still deliver output through Out; setting eof afterwards keeps End from
				// running again.
				if(End)
					End();
				eof = true;
			}
		}
	}
	buffer = cursor = data;
	readLimit = data + count;
}

int InFilterStream::PeekSlow()
{
	// One step may yield no output, so this repeats until a byte arrives or eof is set. The window
	// is tested first, so output from the last step is still served.
	while(cursor >= readLimit) {
		if(eof)
			return -1;
		Fetch();
	}
	return *cursor;
}

int InFilterStream::GetSlow()
{
	int c = PeekSlow();
	if(c >= 0)
		cursor++;
	return c;
}

dword InFilterStream::GetBytes(void *p, dword size)
{
	dword n = ReadableInWindow();
	if(n > size)
		n = size;
	if(n) {
		memcpy(p, cursor, n);
		cursor += n;
	}
	// With 10 bytes in the window and 50 wanted, Out puts the next 40 at p + 10.
	directTarget = (byte *)p + n;
	directRemaining = size - n;
	while(directRemaining) {
		if(eof) {
			// At the end the result shrinks by what is missing: 100 wanted with 30 outstanding
			// gives 70.
			size -= directRemaining;
			break;
		}
		Fetch();
	}
	// Later output must not go into the caller's block, which may be gone by then.
	directTarget = nullptr;
	directRemaining = 0;
	return size;
}

void OutFilterStream::Release()
{
	MemRelease(block);
	// A null block marks the stream as closed for IsOpen, the writes and Close.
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
	// The callbacks hold this stream and z by reference: z must live until Close has run, and the
	// stream must stay at its address while z can still deliver output.
	z.WhenOut = [this](const void *data, int size) { Out(data, size); };
	Filter = [&z](const void *data, int size) { z.Put(data, size); };
	End = [&z] { z.End(); };
	count = 0;
}

void OutFilterStream::Out(const void *data, int size)
{
	// count measures the filter's output, while pos measures its input.
	count += size;
	out->Put(data, size);
}

void OutFilterStream::FlushBuffer()
{
	int n = int(cursor - buffer);
	if(n <= 0)
		return;
	// WhenPos runs before Filter, with a position that already includes these n bytes.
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
		// With 4,000 bytes buffered, a write of 200 puts in 96, flushes, then stores the other 104
		// at the start. A buffer filled exactly waits for the next write or Close.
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
	// The filter needs all its input before End, and End may still write to the target through
	// Out.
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
