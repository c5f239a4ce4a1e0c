// Image operations: free functions that derive images from images. Value forms return a new
// image; in-place forms (Image&) move the pixels into a buffer, change them and assign them
// back. None fails: an empty image gives an empty result. Pixels are premultiplied; luma is
// (77 R + 151 G + 28 B) >> 8 on the stored bytes.
#pragma once

namespace Qel {

// Spots and resolution.
void SetImageSpots(Image& img, Point hot, Point second);
Image CopyWithImageSpots(const Image& img, Point hot, Point second);
Image SetImageSpotsXY(const Image& img, int x1, int y1, int x2, int y2);
Image SetImageHotSpot(const Image& img, int x, int y); // the second spot kept
void SetImageResolution(Image& img, int resolution);
Image CopyWithResolution(const Image& img, int resolution);
Image CopyWithResolution(const Image& img, const Image& other);
void ClampImageSpots(Image& img); // each spot into the image; rewritten only when one moved
void SetSpotsAsRect(ImageBuffer& b, int x1, int y1, int x2, int y2);

// Made images.
Image SolidImageRGBA(Size sz, RGBA value);
Image SolidImage(Size sz, Color c); // opaque; Null gives transparent pixels
Image SolidImage(int cx, int cy, Color c);
Image FadeOutImage(Size sz, Color c);  // alpha x * 255 / width in column x
Image CachedFadeOut(Size sz, Color c); // made once through the image cache
Image CachedFadeOut(int cx, int cy, Color c);

// Rectangle r of the source placed at p of the target, clipped to both; the target takes
// the source's resolution even when nothing is copied.
void CopyImageRect(ImageBuffer& target, Point p, const Image& source, const Rect& r);
void CopyImageRect(Image& target, Point p, const Image& source, const Rect& r);
void OverImageRect(ImageBuffer& target, Point p, const Image& source, const Rect& r);
void OverImageRect(Image& target, Point p, const Image& source, const Rect& r);
// The source's straight colour blended over the target; the target becomes opaque.
void BlendImageRectOpaque(ImageBuffer& target, Point p, const Image& source, const Rect& r);
void BlendImageRectOpaque(Image& target, Point p, const Image& source, const Rect& r);
void FillImageRect(ImageBuffer& target, const Rect& r, RGBA value);
void FillImageRect(Image& target, const Rect& r, RGBA value);

typedef void (*ImageRowFunction)(RGBA *t, const RGBA *s, int count);
// The row function once per row; p ends clipped to 0 and one row below the last one handled.
void ApplyImageRows(ImageBuffer& target, Point& p, const Image& source, const Rect& r, ImageRowFunction fn);

// Whole images and parts.
Image OverImage(const Image& base, const Image& top); // base's spots, top's resolution
void OverImage(Image& base, const Image& top);
Image CopyImagePart(const Image& img, const Rect& r); // parts outside the image transparent
Image CropImageRect(const Image& img, const Rect& r);
Image CropImage(const Image& img, int x, int y, int cx, int cy);
Image AddImageMargins(const Image& img, int left, int top, int right, int bottom, RGBA fill);
Image SetImageCanvas(const Image& img, int cx, int cy);
// The smallest rectangle holding every pixel that differs from the background; Null when
// there is none.
Rect FindImageBounds(const Image& img, RGBA background);
// Crops every image to the union of their bounds, moving the spots along.
void AutoCropImages(Image *images, int count, RGBA background);
Image AutoCropImage(const Image& img, RGBA background);

// Colours; the size, spots and resolution are kept.
Image ToGray(const Image& img);
Image BlendToGray(const Image& img, int amount);            // 256 grey, 0 unchanged
Image ColorizeImage(const Image& img, Color c, int amount); // 255 the full tint
Image AdjustContrast(const Image& img, int amount);         // 256 unchanged
Image StretchImageLevels(const Image& img, int cut);
Image SetColorKeepAlpha(const Image& img, Color c);
Image ColorKeyImage(const Image& img, Color key); // pixels of the key's colour clear
Image ReplaceImageAlpha(const Image& colors, const Image& alphas);
Image DarkThemeImage(const Image& img);
// Opaque black and white through an 8 x 8 threshold table; a scale below 1 counts as 1.
Image OrderedDither(const Image& img, int scale);

// Each pixel repeated hx times across (hx > 0) or every -hx-th pixel kept (hx < 0), each row
// repeated vy times (vy > 0); a factor of 0, or a negative vy, gives the empty image.
Image PixelZoom(const Image& img, int hx, int vy);
// Rotated by tenths of a degree counter-clockwise, nearest pixel, into a box of even sides;
// corners outside the source transparent.
Image RotateByAngle(const Image& img, int angle);

} // namespace Qel
