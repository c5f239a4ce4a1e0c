// One-call zlib and gzip compression of streams, memory blocks and files, with a progress
// callback (done, total) that cancels by returning true.
#pragma once

namespace Qel {

typedef Function<bool (int64, int64)> Gate64;

// Size bytes of in, or the rest of it; the bytes written to out, or -1 when the callback
// cancelled, a stream failed or the compressed input is damaged or cut short.
int64  ZCompressStream(Stream& out, Stream& in, int64 size, Gate64 progress = Gate64(), bool header = true);
int64  ZDecompressStream(Stream& out, Stream& in, int64 size, Gate64 progress = Gate64(), bool header = true);
int64  ZCompressStream(Stream& out, Stream& in, Gate64 progress = Gate64());
int64  ZDecompressStream(Stream& out, Stream& in, Gate64 progress = Gate64());
int64  GzipCompressStream(Stream& out, Stream& in, int64 size, Gate64 progress = Gate64());
int64  GzipDecompressStream(Stream& out, Stream& in, int64 size, Gate64 progress = Gate64());
int64  GzipCompressStream(Stream& out, Stream& in, Gate64 progress = Gate64());
int64  GzipDecompressStream(Stream& out, Stream& in, Gate64 progress = Gate64());

// The null-marker String where the stream functions give -1.
String ZCompressBytes(const void *data, int size, Gate64 progress = Gate64());
String ZCompressBytes(const String& data, Gate64 progress = Gate64());
String ZDecompressBytes(const void *data, int size, Gate64 progress = Gate64());
String ZDecompressBytes(const String& data, Gate64 progress = Gate64());
String GzipCompressBytes(const void *data, int size, Gate64 progress = Gate64());
String GzipCompressBytes(const String& data, Gate64 progress = Gate64());
String GzipDecompressBytes(const void *data, int size, Gate64 progress = Gate64());
String GzipDecompressBytes(const String& data, Gate64 progress = Gate64());

// False when a file does not open, the processing fails or the target does not close
// cleanly. The one-path forms write path + ".gz", and the path less its ".gz" or ".gzip"
// (any other path is refused untouched).
bool   GzipCompressFile(const char *target, const char *source, Gate64 progress = Gate64());
bool   GzipDecompressFile(const char *target, const char *source, Gate64 progress = Gate64());
bool   GzipCompressFile(const char *path, Gate64 progress = Gate64());
bool   GzipDecompressFile(const char *path, Gate64 progress = Gate64());

// A 64-bit progress callback over a 32-bit one: large values are scaled down together.
Gate64 AsGate64(Function<bool (int, int)> progress);

// Copies in to out to its end in blocks of 32,678 bytes, telling progress (the position of
// pos, total) before each block and once after; the bytes copied, or -1 when cancelled or
// out failed.
int64  CopyWithProgress(Stream& out, Stream& in, Gate64 progress, Stream& pos, int64 total);

} // namespace Qel
