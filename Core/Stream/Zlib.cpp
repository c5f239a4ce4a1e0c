// The Zlib wrapper over zlib's deflate and inflate with our own gzip header and trailer,
// and the processing of streams, memory blocks and files through it.
#include <Core/Core.h>

#include <zlib.h>

namespace Qel {

static_assert(sizeof(z_stream) == 56, "Zlib keeps the z_stream in 56 bytes");

static z_stream& Z(byte *z) { return *(z_stream *)z; }

// zlib's memory comes from the framework heap.
static voidpf ZlibAlloc(voidpf, uInt items, uInt size)
{
	return MemAllocate((size_t)items * size);
}

static void ZlibFree(voidpf, voidpf address)
{
	MemRelease(address);
}

Zlib::Zlib()
{
	memset(z, 0, sizeof(z));
	WhenOut = [this](const void *data, int size) { PutOut(data, size); };
}

void Zlib::TakePending() const
{
	if(out.IsEmpty())
		out = String(pending);
	else
		out.Cat(pending.Begin(), pending.GetLength());
	pending.Clear();
}

Zlib::~Zlib()
{
	Free();
	MemRelease(output);
}

Zlib& Zlib::ChunkSize(int n)
{
	MemRelease(output);
	output = nullptr;
	chunk = n;
	return *this;
}

void Zlib::Free()
{
	if(mode == COMPRESSING)
		deflateEnd(&Z(z));
	else if(mode == DECOMPRESSING)
		inflateEnd(&Z(z));
	mode = IDLE;
	gzipHeader.Clear();
	gzipStep = gzipParsed = gzipSearched = 0;
	gzipHeaderDone = done = false;
	total = 0;
}

void Zlib::Clear()
{
	Free();
	if(docrc || gzip)
		crc = crc32(0, Z_NULL, 0);
	error = false;
	out.Clear();
	pending.Clear();
	gzipName.Clear();
	gzipComment.Clear();
	footer.Clear();
}

void Zlib::Init()
{
	Free();
	error = gzip = gzipHeaderDone = done = false;
	Z(z).next_in = Z_NULL;
	Z(z).avail_in = 0;
}

void Zlib::InitState()
{
	Free();
	error = false;
	Z(z).next_in = Z_NULL;
	Z(z).avail_in = 0;
}

void Zlib::StartZlib(int newMode)
{
	Clear();
	z_stream& s = Z(z);
	memset(&s, 0, sizeof(s));
	s.zalloc = ZlibAlloc;
	s.zfree = ZlibFree;
	int bits = hdr && !gzip ? MAX_WBITS : -MAX_WBITS;
	if(newMode == COMPRESSING) {
		if(deflateInit2_(&s, level, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY, ZLIB_VERSION,
		                 (int)sizeof(z_stream)) != Z_OK)
			Panic("deflateInit2 failed");
	}
	else if(inflateInit2_(&s, bits, ZLIB_VERSION, (int)sizeof(z_stream)) != Z_OK)
		Panic("inflateInit2 failed");
	mode = newMode;
}

void Zlib::Compress()
{
	StartZlib(COMPRESSING);
	if(gzip) {
		// magic, deflate, no flags, no time, no extra flags, Unix
		static const byte header[10] = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
		WhenOut(header, 10);
	}
}

void Zlib::Decompress()
{
	StartZlib(DECOMPRESSING);
}

// The header's length, or 0 while it is incomplete or when it is bad (which sets error).
// p holds the header from its start; the parts already parsed by earlier calls are not
// read again, and a name or comment is searched for its end only in bytes not yet seen, so
// a header fed in small pieces costs its length once.
int Zlib::ParseGzipHeader(const byte *p, int n)
{
	enum { FIXED, EXTRA, NAME, COMMENT, HCRC };
	for(;;) {
		int flags = n > 3 ? p[3] : 0;
		switch(gzipStep) {
		case FIXED:
			if(n < 10)
				return 0;
			if(p[2] != Z_DEFLATED || (flags & 0xE0)) {
				error = true;
				return 0;
			}
			gzipName.Clear();
			gzipComment.Clear();
			gzipParsed = 10;
			break;
		case EXTRA:
			if(flags & 4) {
				if(n < 12)
					return 0;
				int len = 12 + (p[10] | (p[11] << 8));
				if(n < len)
					return 0;
				gzipParsed = len;
			}
			break;
		case NAME:
		case COMMENT:
			if(flags & (gzipStep == NAME ? 8 : 16)) {
				int from = gzipSearched > gzipParsed ? gzipSearched : gzipParsed;
				const byte *e = (const byte *)memchr(p + from, 0, n - from);
				if(!e) {
					gzipSearched = n;
					return 0;
				}
				(gzipStep == NAME ? gzipName : gzipComment) = String((const char *)p + gzipParsed, (const char *)e);
				gzipParsed = int(e - p) + 1;
			}
			break;
		case HCRC: // not verified
			if(flags & 2)
				return n < gzipParsed + 2 ? 0 : gzipParsed + 2;
			return gzipParsed;
		}
		gzipStep++;
	}
}

void Zlib::Pump(bool finish)
{
	if(error)
		return;
	if(!output)
		output = (byte *)MemAllocate(chunk);
	z_stream& s = Z(z);
	if(!done)
		for(;;) {
			s.next_out = output;
			s.avail_out = chunk;
			int r = mode == COMPRESSING ? deflate(&s, finish ? Z_FINISH : Z_NO_FLUSH)
			                            : inflate(&s, finish ? Z_FINISH : Z_NO_FLUSH);
			int n = chunk - (int)s.avail_out;
			if(n > 0) {
				if(mode == DECOMPRESSING && (docrc || gzip))
					crc = crc32(crc, output, n);
				WhenOut(output, n);
				if(mode == DECOMPRESSING)
					total += n;
			}
			if(mode == DECOMPRESSING) {
				if(r == Z_STREAM_END) {
					done = true;
					break;
				}
				if(r == Z_BUF_ERROR)
					return; // more input needed
			}
			else if(n == 0)
				return;
			if(r != Z_OK && r != Z_STREAM_END) {
				Free();
				error = true;
				return;
			}
		}
	// The end of the compressed data: what follows is the trailer, or more.
	if(s.avail_in)
		footer.Cat((const char *)s.next_in, (int)s.avail_in);
	s.next_in = Z_NULL;
	s.avail_in = 0;
}

void Zlib::PutPiece(const byte *data, int size)
{
	if(size <= 0 || error)
		return;
	if(mode == DECOMPRESSING && gzip && !gzipHeaderDone) {
		bool appended = !gzipHeader.IsEmpty();
		if(appended) {
			gzipHeader.Cat((const char *)data, size);
			data = (const byte *)gzipHeader.Begin();
			size = gzipHeader.GetLength();
		}
		int len = ParseGzipHeader(data, size);
		if(len == 0) {
			if(!appended && !error)
				gzipHeader = String((const char *)data, size);
			return;
		}
		gzipHeaderDone = true;
		data += len;
		size -= len;
		if(size == 0)
			return;
	}
	if(mode == COMPRESSING) {
		total += size;
		if(docrc || gzip)
			crc = crc32(crc, data, size);
	}
	z_stream& s = Z(z);
	s.next_in = (Bytef *)data;
	s.avail_in = size;
	Pump(false);
}

void Zlib::Put(const void *data, int size)
{
	const byte *p = (const byte *)data;
	while(size > 0) {
		int n = size < 536870911 ? size : 536870911;
		PutPiece(p, n);
		p += n;
		size -= n;
	}
}

static dword Get32LE(const char *p)
{
	dword v;
	memcpy(&v, p, 4);
	return v;
}

void Zlib::End()
{
	if(mode == IDLE) // never started, or ended by an error
		return;
	bool decompressing = mode == DECOMPRESSING;
	if(!(decompressing && gzip && !gzipHeaderDone))
		Pump(true);
	if(decompressing && !done)
		error = true; // the compressed data stopped short
	if(gzip && !error) {
		if(!decompressing) {
			byte trailer[8];
			memcpy(trailer, &crc, 4);
			memcpy(trailer + 4, &total, 4);
			WhenOut(trailer, 8);
		}
		else if(footer.GetLength() != 8 || Get32LE(footer) != crc || Get32LE(footer.Begin() + 4) != total)
			error = true;
	}
	Free();
}

int64 ZlibProcessStreams(Stream& out, Stream& in, int64 size, Function<bool (int64, int64)> progress,
                         bool gzip, bool compress, dword *crc, bool hdr)
{
	Zlib zlib;
	zlib.GZip(gzip).Header(hdr).CRC(crc != nullptr);
	OutFilterStream filter(out, zlib);
	if(compress)
		zlib.Compress();
	else
		zlib.Decompress();
	int64 n = CopyStream(filter, in, size, progress, 65536);
	if(n < 0)
		return -1;
	filter.Close();
	// A source that failed to read gave less than asked: the result would pass for whole.
	if(in.IsError() || out.IsError() || filter.IsError() || zlib.IsError())
		return -1;
	if(crc)
		*crc = zlib.GetCRC();
	return filter.GetCount();
}

// Straight through the decoder, in the pieces the stream copy would take: a string stream
// between them would copy every output byte once more.
String ZlibProcessMemory(const void *data, int64 size, Function<bool (int64, int64)> progress)
{
	Zlib zlib;
	zlib.Decompress();
	const char *p = (const char *)data;
	for(int64 done = 0; done < size;) {
		int n = (int)std::min<int64>(size - done, 65536);
		zlib.Put(p + done, n);
		done += n;
		if(zlib.IsError() || (progress && progress(done, size)))
			return String::GetNullMarker();
	}
	zlib.End();
	if(zlib.IsError())
		return String::GetNullMarker();
	return zlib.GetOutput();
}

// A cancelled or failed run must not leave a well-formed gzip of part of the source (the
// filter finishes the stream as it goes): the archive is written beside dest first.
bool ZlibProcessFile(const char *dest, const char *src, Function<bool (int64, int64)> progress)
{
	FileIn in(src);
	if(!in.IsOpen())
		return false;
	ReplacingFileOut out(dest);
	if(!out.IsOpen())
		return false;
	return ZlibProcessStreams(out, in, in.GetSize(), progress, true, true) >= 0 && out.Commit();
}

} // namespace Qel
