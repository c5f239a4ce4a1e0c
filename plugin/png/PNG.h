// The PNG codec over libpng: PNGRaster decodes PNG files line by line, PNGEncoder writes
// them. Including this header registers the decoder with the raster registry.
#pragma once

#include <Draw/Draw.h>

namespace Qel {

class PNGRaster : public StreamRaster {
public:
	PNGRaster();
	~PNGRaster();

	bool Open() override;
	Size GetSize() override;
	Info GetInfo() override;
	Line GetLine(int line) override;
	const RGBA *GetPalette() override;
	const RasterFormat *GetFormat() override;

	struct Data;

private:
	One<Data> data;

	bool StartDecoder();
	void Restart();
};

// bits: 1, 2, 4 or 8 with a palette, 24 or 32 without; kind IMAGE_OPAQUE (no alpha),
// IMAGE_MASK (palettes: one index reserved for the transparent pixels) or IMAGE_ALPHA.
class PNGEncoder : public StreamRasterEncoder {
public:
	PNGEncoder(int bits = 32, int kind = IMAGE_ALPHA, bool interlace = false);
	~PNGEncoder();

	int  GetPaletteCount() override;
	void Start(Size sz) override;
	void WriteLineRaw(const byte *line) override;

	struct Data;

private:
	One<Data> data;
	int       bits;
	int       kind;
	bool      interlace;
};

// Adds the decoder to the raster registry once per process; later calls do nothing.
void RegisterPNGRaster();

namespace {
struct PNGRegistration__ {
	PNGRegistration__() { RegisterPNGRaster(); }
} pngRegistration__;
} // namespace

} // namespace Qel
