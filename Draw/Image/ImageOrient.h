// Mirrors, half and quarter turns, and the orientation codes of rasters that select them.
// Both spots are mapped; the hot spot then takes the smaller and the second spot the larger
// value of each coordinate.
#pragma once

namespace Qel {

Image FlipLeftRight(const Image& img);
Image FlipTopBottom(const Image& img);
Image Rotate180(const Image& img);           // resolution none
Image TransposeImage(const Image& img);      // (x, y) -> (y, x)
Image AntiTransposeImage(const Image& img);
Image Rotate90Cw(const Image& img);
Image Rotate90Ccw(const Image& img);

// 1 FlipLeftRight, 2 Rotate180, 3 FlipTopBottom, 4 TransposeImage, 5 Rotate90Cw,
// 6 AntiTransposeImage, 7 Rotate90Ccw; any other code gives the image itself.
Image OrientImage(const Image& img, int code);

} // namespace Qel
