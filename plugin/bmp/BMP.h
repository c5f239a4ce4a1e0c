// The BMP decoder: uncompressed rows of 1 to 32 bits read on demand, 4-bit and 8-bit
// run-length images decoded whole when opened. Including this header registers it with the
// raster registry.
#pragma once

#include <Draw/Draw.h>

namespace Qel {

// The info header of 40 bytes, then room for 256 colour-table entries (or the three masks).
struct BMPHeader {
	dword size;
	int   width;
	int   height;     // negative: rows from the top
	word  planes;
	word  bitCount;
	dword compression; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
	dword sizeImage;
	int   xPelsPerMeter;
	int   yPelsPerMeter;
	dword clrUsed;
	dword clrImportant;
	RGBA  palette[256];  // blue, green, red, reserved; or the red, green and blue masks
};

static_assert(sizeof(BMPHeader) == 1064);

// False for anything but a BMP this decoder reads, and for sizes it cannot hold.
bool ReadBMPHeader(Stream& s, BMPHeader& header, bool fileHeader);

class BMPRaster : public StreamRaster {
public:
	BMPRaster(bool fileHeader = true) : fileHeader(fileHeader) {}
	~BMPRaster();

	bool Open() override;
	Size GetSize() override                  { return size; }
	Info GetInfo() override                  { return info; }
	Line GetLine(int line) override;
	int  GetPaletteCount() override;
	const RGBA *GetPalette() override;
	// Run-length images and 32-bit fields that are not whole bytes hand out finished pixels:
	// they report the native format.
	const RasterFormat *GetFormat() override { return decoded.IsEmpty() && !fields ? &format : nullptr; }

private:
	Size              size;
	int               rowBytes = 0;
	RawBuffer<RGBA>   palette;
	bool              topDown = false;
	int64             firstRow = 0;
	RasterFormat      format;
	Info              info;
	One<ImageRaster>  decoded;
	bool              fileHeader;
	bool              fields = false; // 32-bit masks of any bits
	dword             mask[3];        // red, green, blue
	int               shift[3];       // right shifts that bring each field's top bit to bit 7

	bool DecodeRle(const BMPHeader& h);
};

// Adds the decoder to the raster registry once per process; later calls do nothing.
void RegisterBMPRaster();

namespace {
struct BMPRegistration__ {
	BMPRegistration__() { RegisterBMPRaster(); }
} bmpRegistration__;
} // namespace

} // namespace Qel
