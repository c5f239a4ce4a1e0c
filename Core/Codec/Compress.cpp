// The one-call compression functions: every one runs ZlibProcessStreams.
#include <Core/Core.h>

namespace Qel {

// Reduces zlib and gzip work on streams, memory blocks and files to a few shared engine calls that
// differ in their flags for format and direction. Calls without a size measure what is left of the
// input and pass it to the sized form. Memory calls wrap the bytes in streams and turn a negative
// result into the null marker, except zlib decompression, which has a memory routine of its own.
// Separate helpers narrow progress values to 32 bits and copy a stream under a cancelling
// callback.
static int64 sRest(Stream& in)
{
	return in.GetSize() - in.GetPos();
}

int64 ZCompressStream(Stream& out, Stream& in, int64 size, Gate64 progress, bool header)
{
	// The two flags are gzip, then compress: false, true means zlib format, compressing.
	return ZlibProcessStreams(out, in, size, progress, false, true, nullptr, header);
}

int64 ZDecompressStream(Stream& out, Stream& in, int64 size, Gate64 progress, bool header)
{
	return ZlibProcessStreams(out, in, size, progress, false, false, nullptr, header);
}

int64 ZCompressStream(Stream& out, Stream& in, Gate64 progress)
{
	return ZCompressStream(out, in, sRest(in), progress);
}

int64 ZDecompressStream(Stream& out, Stream& in, Gate64 progress)
{
	return ZDecompressStream(out, in, sRest(in), progress);
}

int64 GzipCompressStream(Stream& out, Stream& in, int64 size, Gate64 progress)
{
	return ZlibProcessStreams(out, in, size, progress, true, true);
}

int64 GzipDecompressStream(Stream& out, Stream& in, int64 size, Gate64 progress)
{
	return ZlibProcessStreams(out, in, size, progress, true, false);
}

int64 GzipCompressStream(Stream& out, Stream& in, Gate64 progress)
{
	return GzipCompressStream(out, in, sRest(in), progress);
}

int64 GzipDecompressStream(Stream& out, Stream& in, Gate64 progress)
{
	return GzipDecompressStream(out, in, sRest(in), progress);
}

static String sProcessBytes(const void *data, int size, Gate64 progress, bool gzip, bool compress)
{
	MemReadStream in(data, size > 0 ? size : 0);
	StringStream out;
	// Only a negative count is a failure; 0 bytes written still gives an ordinary String, which
	// callers can tell from the null marker.
	if(ZlibProcessStreams(out, in, in.GetSize(), progress, gzip, compress) < 0)
		return String::GetNullMarker();
	return out.GetResult();
}

String ZCompressBytes(const void *data, int size, Gate64 progress)
{
	return sProcessBytes(data, size, progress, false, true);
}

String ZCompressBytes(const String& data, Gate64 progress)
{
	return ZCompressBytes(data.Begin(), data.GetLength(), progress);
}

String ZDecompressBytes(const void *data, int size, Gate64 progress)
{
	return ZlibProcessMemory(data, size > 0 ? size : 0, progress);
}

String ZDecompressBytes(const String& data, Gate64 progress)
{
	return ZDecompressBytes(data.Begin(), data.GetLength(), progress);
}

String GzipCompressBytes(const void *data, int size, Gate64 progress)
{
	return sProcessBytes(data, size, progress, true, true);
}

String GzipCompressBytes(const String& data, Gate64 progress)
{
	return GzipCompressBytes(data.Begin(), data.GetLength(), progress);
}

String GzipDecompressBytes(const void *data, int size, Gate64 progress)
{
	return sProcessBytes(data, size, progress, true, false);
}

String GzipDecompressBytes(const String& data, Gate64 progress)
{
	return GzipDecompressBytes(data.Begin(), data.GetLength(), progress);
}

bool GzipCompressFile(const char *target, const char *source, Gate64 progress)
{
	return ZlibProcessFile(target, source, progress);
}

// Damaged or cut input leaves no partial file: the output is written beside the target and
// put in its place only when the whole archive decoded.
bool GzipDecompressFile(const char *target, const char *source, Gate64 progress)
{
	FileIn in(source);
	if(!in.IsOpen())
		return false;
	ReplacingFileOut out(target);
	if(!out.IsOpen())
		return false;
	// Commit runs only after a count of 0 or more, so an archive of an empty file still replaces
	// the target while a failed or cancelled one does not.
	return GzipDecompressStream(out, in, progress) >= 0 && out.Commit();
}

bool GzipCompressFile(const char *path, Gate64 progress)
{
	return GzipCompressFile(String(path) + ".gz", path, progress);
}

bool GzipDecompressFile(const char *path, Gate64 progress)
{
	String target = path;
	for(const char *ext : {".gz", ".gzip"})
		if(target.EndsWith(ext)) {
			// "log.gzip" has 8 characters and loses 5, leaving "log" as the target.
			target.Trim(target.GetLength() - (int)strlen(ext));
			return GzipDecompressFile(target, path, progress);
		}
	return false;
}

Gate64 AsGate64(Function<bool (int, int)> progress)
{
	// An empty callback stays empty, so that tests such as the one in CopyWithProgress still skip
	// it.
	if(!progress)
		return Gate64();
	return [=](int64 done, int64 total) {
		if(total < ((int64)1 << 31))
			return progress((int)done, (int)total);
		// The total alone picks the shift, so both values keep one scale: 3 GiB done of 8 GiB
		// becomes 768 of 2048.
		if(total < ((int64)1 << 41) - 1023)
			return progress((int)(done >> 22), (int)(total >> 22));
		return progress((int)(done >> 32), (int)(total >> 32));
	};
}

int64 CopyWithProgress(Stream& out, Stream& in, Gate64 progress, Stream& pos, int64 total)
{
	enum { BLOCK = 32678 };
	RawBuffer<byte> block(BLOCK);
	int64 copied = 0;
	while(!in.IsEof()) {
		// The position comes from pos, not from in, so progress can be measured on another stream
		// than the one being read.
		if(progress && progress(pos.GetPos(), total))
			return -1;
		int n = in.Get(block.Get(), (int)BLOCK);
		out.Put(block.Get(), n);
		if(out.IsError())
			return -1;
		copied += n;
	}
	// This last call can still cancel: the result is then -1 although everything has been put to
	// out. Empty input gets this call alone.
	if(progress && progress(pos.GetPos(), total))
		return -1;
	return copied;
}

} // namespace Qel
