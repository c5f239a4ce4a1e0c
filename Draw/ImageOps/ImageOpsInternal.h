// Helpers shared by the image operations.
#pragma once

namespace Qel {

// The image, or for one whose pixels the image cache dropped, transparent pixels of its
// size and info: operations read what is left to show, never a null block.
Image ReadableImage(const Image& img);

inline int ImageLuma(RGBA p) { return (77 * p.r + 151 * p.g + 28 * p.b) >> 8; }

inline byte ClampByte(int v) { return (byte)(v < 0 ? 0 : v > 255 ? 255 : v); }

// A buffer of the image's size with its spots and resolution, kind unknown; the dots are not
// copied.
void CreateLike(ImageBuffer& b, const Image& img);

} // namespace Qel
