// Neighbourhood operations: 3 x 3 pixel filters run line by line with the border pixels
// repeated outside the image (sharpening, the etched look of disabled images), and a blur
// close to a Gaussian made of three box blurs.
#pragma once

namespace Qel {

class ImageFilter9 {
public:
	// s[0], s[1], s[2]: three pixels (left, centre, right) of the rows above, at and below
	// the centre; gives the output pixel of the centre.
	virtual RGBA Compute(const RGBA **s) = 0;
	virtual ~ImageFilter9() {}
};

// s: the three source lines (above, current, below), each width pixels.
void FilterImageLine(RGBA *t, int width, const RGBA **s, ImageFilter9& filter);
// One output line per source line into the encoder, started with the raster's size.
void FilterRaster(RasterEncoder& target, Raster& src, ImageFilter9& filter);
Image FilterImage(const Image& img, ImageFilter9& filter); // resolution kept, spots (0, 0)

void SharpenRaster(RasterEncoder& target, Raster& src, int amount);
Image SharpenImage(const Image& img, int amount); // amount 0 copies
Image EtchImage(const Image& img);                // grey shapes with a white highlight

// Three box blurs of sizes chosen for a Gaussian of deviation radius; parallel spreads the
// rows and 16-column blocks over the worker pool with the same result.
Image GaussianBlur(const Image& img, int radius, bool parallel = false);

} // namespace Qel
