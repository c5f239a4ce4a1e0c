// The image maker cache: derived images described by a maker (key bytes and a make) are made
// once and kept in one process-wide LRU cache, trimmed to at most 2000 images and a pixel
// budget that follows the pixels used between statistics resets. Paint-only images may lose
// their pixels once the window core holds a copy for painting.
#pragma once

namespace Qel {

class ImageMaker {
public:
	virtual String Key() const = 0;
	virtual Image Make() const = 0;
	virtual ~ImageMaker() {}
};

// Pixels plus 100, or 100 for an image without pixels.
int ImageCacheCost(const Image& img);

Image CacheMakeImage(const ImageMaker& m);
Image CacheMakeImagePaintOnly(const ImageMaker& m);
Image CacheMakeImageCore(const ImageMaker& m, bool paintOnly);

typedef Image (*ImageFunction)(const Image& img);

class SimpleImageMaker : public ImageMaker {
public:
	SimpleImageMaker(const Image& img, ImageFunction fn) : fn(fn), img(img) {}

	String Key() const override;
	Image Make() const override { return fn(img); }

private:
	ImageFunction fn;
	Image img;
};

class FadeOutMaker : public ImageMaker {
public:
	FadeOutMaker(Size sz, Color c) : size(sz), color(c) {}

	String Key() const override;
	Image Make() const override { return FadeOutImage(size, color); }

private:
	Size size;
	Color color;
};

Image CacheApplyToImage(const Image& img, ImageFunction fn);
// The source rectangle rescaled to the size, by RescaleImage for a Null filter or else by
// RescaleFilter with that number; the spots follow. The image itself when nothing changes.
Image CachedRescaleImage(const Image& img, Size sz, const Rect& src, int filter = INT_NULL);
Image CachedRescaleImageWhole(const Image& img, Size sz, int filter = INT_NULL);
Image CachedRescaleImagePaintOnly(const Image& img, Size sz, const Rect& src, int filter = INT_NULL);
Image CachedRescaleImageWholePaintOnly(const Image& img, Size sz, int filter = INT_NULL);
Image CachedColorize(const Image& img, Color c); // SetColorKeepAlpha
Image CachedColorizePaintOnly(const Image& img, Color c);

void SetImageCacheMax(int n);    // the cap of the budget's growth, 1,000,000 at start
void SetImageCacheBudget(int n); // a negative budget never trims
// A new generation of the found and made costs: the event loop calls it on every pass.
void ResetImageCacheStats();
void SweepImageCache(); // empties the cache

// From the window core: after it made its copy of a paint-only image, which may then lose
// its pixels; and when it destroys that copy, which takes the image out of the cache.
void DropPaintOnlyPixels(const Image& img);
void AdjustImageCacheEntry(const Image& img);

} // namespace Qel
