// Whole streams and files into and out of Strings, and copying between streams.
#pragma once

namespace Qel {

// The loads give the null-marker String when the source is missing or fails.
String LoadStream(Stream& in);
String LoadFile(const char *path);
bool   SaveStream(Stream& out, const String& data);
bool   SaveFile(const char *path, const String& data);

// The number of bytes copied; -1 when dest fails or progress (done, total) asks to cancel.
int64  CopyStream(Stream& dest, Stream& src, int64 count);
int64  CopyStream(Stream& dest, Stream& src, int64 count, Function<bool (int64, int64)> progress,
                  int blockSize = 65536);

} // namespace Qel
