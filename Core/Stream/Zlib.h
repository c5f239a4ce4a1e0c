// Zlib: one zlib deflate or inflate stream fed with Put and finished with End, in raw,
// zlib or gzip framing (the gzip header and trailer are our own); and the functions that
// run one between streams, over memory and over files.
#pragma once

namespace Qel {

class Zlib : NoCopy {
public:
	Zlib();
	~Zlib();

	// Settings, read by the next Compress or Decompress.
	Zlib& Level(int level)                    { this->level = level; return *this; }
	Zlib& GZip(bool b = true)                 { gzip = b; return *this; }
	Zlib& Header(bool b = true)               { hdr = b; return *this; } // false: raw deflate
	Zlib& CRC(bool b = true)                  { docrc = b; return *this; }
	Zlib& ChunkSize(int n);                   // output pieces; 4,096 by default

	void Compress();
	void Decompress();
	void Put(const void *data, int size);
	void Put(const String& s)                 { Put(s.Begin(), s.GetLength()); }
	// Finishes the stream. Decompression that ends before the end of the compressed data,
	// or with a gzip trailer that is missing, wrong or followed by more bytes, is an error.
	void End();

	void Clear(); // Free, and empty the results
	void Free();  // ends the zlib stream; back to idle
	void Init();

	// The names the network code uses: Reset before a new body, EndStream to stop.
	void Reset()                              { Init(); }
	void EndStream()                          { Free(); }
	void InitState();                         // idle (a running stream is ended), no error
	// The default output: appends to the output String.
	void PutOut(const void *data, int size)   { pending.Cat((const char *)data, size); }

	const String& GetOutput() const           { if(!pending.IsEmpty()) TakePending(); return out; }
	bool          IsError() const             { return error; }
	dword         GetCRC() const              { return crc; }
	const String& GetGZipName() const         { return gzipName; }
	const String& GetGZipComment() const      { return gzipComment; }
	dword         GetTotal() const            { return total; } // uncompressed bytes, mod 2^32
	// What followed the compressed data: a gzip trailer, or bytes after the end.
	const String& GetTrailer() const          { return footer; }
	bool          IsStreamEnd() const         { return done; }

	// Receives every output piece; by default it appends to the output String.
	Function<void (const void *, int)> WhenOut;

private:
	enum { IDLE, COMPRESSING, DECOMPRESSING };

	alignas(8) byte z[56]; // z_stream
	byte  *output = nullptr;
	int    chunk = 4096;
	int    mode = IDLE;
	dword  crc = 0;
	dword  total = 0;      // uncompressed bytes, modulo 2^32 as the gzip trailer keeps them
	int    level = -1;
	bool   docrc = false;
	bool   hdr = true;
	bool   error = false;
	bool   gzip = false;
	bool   gzipHeaderDone = false;
	bool   done = false;
	String footer;
	String gzipHeader;
	// The header is parsed as it arrives: the part it has reached, where that part starts,
	// and how far a text part has been searched for its end.
	int    gzipStep = 0;
	int    gzipParsed = 0;
	int    gzipSearched = 0;
	String gzipName;
	String gzipComment;
	mutable String out;
	// The default output collects in a builder, whose doubling growth suits long outputs,
	// and moves to out when that is read.
	mutable StringBuffer pending;

	void TakePending() const;
	void StartZlib(int newMode);
	void PutPiece(const byte *data, int size);
	int  ParseGzipHeader(const byte *p, int n);
	void Pump(bool finish);
};

// Runs a Zlib over size bytes of in into out, in 65,536-byte reads. The bytes written to
// out, or -1 when the copy was cancelled or failed, a stream has an error, or the data
// could not be (de)compressed.
int64  ZlibProcessStreams(Stream& out, Stream& in, int64 size,
                          Function<bool (int64, int64)> progress = Function<bool (int64, int64)>(),
                          bool gzip = false, bool compress = false, dword *crc = nullptr,
                          bool hdr = true);
// Decompresses a block in zlib framing; the null-marker String when that fails.
String ZlibProcessMemory(const void *data, int64 size,
                         Function<bool (int64, int64)> progress = Function<bool (int64, int64)>());
// Gzip-compresses the file src into dest; false when either does not open, the
// processing fails or dest does not close cleanly.
bool   ZlibProcessFile(const char *dest, const char *src,
                       Function<bool (int64, int64)> progress = Function<bool (int64, int64)>());

} // namespace Qel
