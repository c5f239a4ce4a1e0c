// CRC-32 (zlib's, as gzip and PNG use it): an output stream and the CRC of a block.
#pragma once

namespace Qel {

class Crc32Stream : public OutStream {
public:
	~Crc32Stream()                   { Flush(); }

	dword  GetCRC()                  { Flush(); return crc; } // of every byte written so far
	void   Clear();                  // back to the CRC of nothing, 0

protected:
	void   Out(const void *data, dword size) override;

private:
	dword crc = 0;
};

dword Crc32Of(const void *data, int size);
dword Crc32Of(const String& data);

} // namespace Qel
