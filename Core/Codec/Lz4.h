// LZ4 blocks with a 4-byte length prefix: the uncompressed size, signed, least significant
// byte first, then one raw LZ4 block (no frame, no checksum).
#pragma once

namespace Qel {

String Lz4CompressBytes(const void *data, int size);
String Lz4CompressBytes(const String& data);
// The null-marker String when the input is shorter than the prefix, the prefix is negative
// or not the size the block decodes to, or the block is damaged.
String Lz4DecompressBytes(const String& data);

} // namespace Qel
