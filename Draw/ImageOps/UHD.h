// Screens of double pixel density: the UHD mode (on while the standard font is taller than
// 24 pixels), the edge-directed 2x enlargement of standard images and the halving of UHD
// images. Every change of the mode drops the images the image lists built.
#pragma once

namespace Qel {

bool IsUHDMode();
void SetUHDMode(bool b); // resets the image lists even when the mode stays
void SyncUHDMode();      // from the standard font's height

// In UHD mode standard images are enlarged, outside it UHD images halved, through the image
// cache; other images as they are.
Image AdaptImageToUHD(const Image& img);
// In UHD mode, enlarged when height is at least the image's height.
Image AdaptImageToUHDHeight(const Image& img, int height);

Image Upscale2x(const Image& img);    // resolution UHD, spots doubled
Image DownscaleUHD(const Image& img); // resolution standard, spots halved
// The enlargement of an opaque image, the background taken outside it.
Image Upscale2xOpaque(const Image& img, RGBA background);
int UpscaleColorDistance(RGBA p, RGBA q);

} // namespace Qel
