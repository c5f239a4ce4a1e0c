// Palettes: the median-cut palette of a raster and the table that maps every colour to the
// nearest palette entry.
#pragma once

namespace Qel {

class Raster;

// One byte per cell of 5 bits red, 4 bits blue and 6 bits green.
struct PaletteLookup {
	byte cell[32768];

	static int CellOf(RGBA p) { return (p.r >> 3) * 1024 + (p.b >> 4) * 64 + (p.g >> 2); }
	byte Get(RGBA p) const    { return cell[CellOf(p)]; }
};

// Up to n (at most 256) colours by median cut over the raster's pixels, alpha ignored;
// entries beyond the colours found are left alone, and so is the whole palette of a raster
// without pixels.
void CreatePalette(Raster& raster, RGBA *palette, int n);
// Every cell gets the nearest of the n entries (squared distance, the first of equals).
void CreatePaletteLookup(const RGBA *palette, int n, PaletteLookup& lookup);
// The palette, then the cells of the colours that occur (all cells for busy images).
void CreatePaletteAndLookup(Raster& raster, RGBA *palette, int n, PaletteLookup& lookup);

} // namespace Qel
