// The makers that come with the cache: an image function, rescaling, colouring and fade-out
// strips. Key integers are 4 little-endian bytes, serials 8.
#include <Draw/Draw.h>

namespace Qel {

namespace {

// Turns requests for derived images into makers for the cache, which asks for Key first and runs
// Make when it finds no entry under it. A source image enters the key by its serial rather than
// its pixels. Fields have fixed widths and so need no separators; sColorize and FadeOutMaker both
// give 12 bytes and are told apart by the maker type the cache adds.
void KeyInt(String& k, dword v)
{
	char b[4] = {(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)};
	k.Cat(b, 4);
}

void KeySerial(String& k, const Image& img)
{
	uint64 s = (uint64)img.GetSerialId();
	KeyInt(k, (dword)s);
	KeyInt(k, (dword)(s >> 32));
}

struct sCachedRescale : ImageMaker {
	Rect src;
	Size size;
	// A reference is enough: the maker is a temporary that outlives the cache call, and the cache
	// keeps the key and the made image, not the maker.
	const Image& img;
	int filter;

	sCachedRescale(const Image& img, Size sz, const Rect& src, int filter)
	    : src(src), size(sz), img(img), filter(filter)
	{
	}

	String Key() const override
	{
		String k;
		for(int v : {src.left, src.top, src.right, src.bottom, size.cx, size.cy})
			KeyInt(k, v);
		KeySerial(k, img);
		KeyInt(k, filter);
		return k;
	}

	Image Make() const override
	{
		Image m = IsNull(filter) ? RescaleImage(img, size, src) : RescaleFilter(img, size, src, filter);
		Size s = src.GetSize();
		// With src.left 10, a source width of 20 and a target width of 40, a spot at x 15 lands at
		// 5 * 40 / 20 = 10. The product is 64-bit against overflow, and an empty source side gives
		// 0.
		auto map = [&](Point p) {
			return Point(s.cx ? (int)((int64)(p.x - src.left) * size.cx / s.cx) : 0,
			             s.cy ? (int)((int64)(p.y - src.top) * size.cy / s.cy) : 0);
		};
		SetImageSpots(m, map(img.GetHotSpot()), map(img.Get2ndSpot()));
		return m;
	}
};

struct sColorize : ImageMaker {
	const Image& img;
	Color color;

	sColorize(const Image& img, Color c) : img(img), color(c) {}

	String Key() const override
	{
		String k;
		KeyInt(k, color.GetRaw());
		KeySerial(k, img);
		return k;
	}

	Image Make() const override { return SetColorKeepAlpha(img, color); }
};

Image Rescaled(const Image& img, Size sz, const Rect& src, int filter, bool paintOnly)
{
	if(sz.cx <= 0 || sz.cy <= 0)
		return Image();
	// Returned before the cache is involved, so the caller's own image is never marked paint-only
	// here.
	if(sz == img.GetSize() && src == Rect(0, 0, img.GetWidth(), img.GetHeight()))
		return img;
	return CacheMakeImageCore(sCachedRescale(img, sz, src, filter), paintOnly);
}

} // namespace

String SimpleImageMaker::Key() const
{
	String k;
	KeySerial(k, img);
	KeyInt(k, (dword)(uintptr_t)fn);
	return k;
}

String FadeOutMaker::Key() const
{
	String k;
	KeyInt(k, size.cx);
	KeyInt(k, size.cy);
	KeyInt(k, color.GetRaw());
	return k;
}

Image CacheApplyToImage(const Image& img, ImageFunction fn) { return CacheMakeImage(SimpleImageMaker(img, fn)); }

Image CachedRescaleImage(const Image& img, Size sz, const Rect& src, int filter)
{
	return Rescaled(img, sz, src, filter, false);
}

Image CachedRescaleImageWhole(const Image& img, Size sz, int filter)
{
	return CachedRescaleImage(img, sz, Rect(0, 0, img.GetWidth(), img.GetHeight()), filter);
}

Image CachedRescaleImagePaintOnly(const Image& img, Size sz, const Rect& src, int filter)
{
	return Rescaled(img, sz, src, filter, true);
}

Image CachedRescaleImageWholePaintOnly(const Image& img, Size sz, int filter)
{
	return CachedRescaleImagePaintOnly(img, sz, Rect(0, 0, img.GetWidth(), img.GetHeight()), filter);
}

Image CachedColorize(const Image& img, Color c) { return CacheMakeImage(sColorize(img, c)); }

Image CachedColorizePaintOnly(const Image& img, Color c) { return CacheMakeImagePaintOnly(sColorize(img, c)); }

// No source image is involved, so equal sizes and colours share one strip.
Image CachedFadeOut(Size sz, Color c) { return CacheMakeImage(FadeOutMaker(sz, c)); }

Image CachedFadeOut(int cx, int cy, Color c) { return CachedFadeOut(Size(cx, cy), c); }

} // namespace Qel
