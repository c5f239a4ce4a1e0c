// CRC-32 through zlib's crc32.
#include <Core/Core.h>

#include <zlib.h>

namespace Qel {

// Runs zlib's crc32 over streamed or in-memory bytes; the stream carries its value from one
// flushed buffer to the next.
void Crc32Stream::Out(const void *data, dword size)
{
	crc = crc32(crc, (const Bytef *)data, size);
}

void Crc32Stream::Clear()
{
	// Bytes still buffered must enter the old CRC, or they would count towards the new one.
	Flush();
	crc = 0;
}

dword Crc32Of(const void *data, int size)
{
	return size > 0 ? crc32(0, (const Bytef *)data, size) : 0;
}

dword Crc32Of(const String& data)
{
	return Crc32Of(data.Begin(), data.GetLength());
}

} // namespace Qel
