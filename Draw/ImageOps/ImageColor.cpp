// Colour operations: grey, tint, contrast, levels, colour keys, alpha replacement, the dark
// theme and ordered dithering.
#include <Draw/Draw.h>

#include "ImageOpsInternal.h"

namespace Qel {

namespace {

// Makes a new image from the pixels of an old one. Most of the colour functions hand a lambda to
// MapPixels, which converts the pixels to the form it needs, runs it on each one and multiplies
// alpha back in where the lambda wrote straight colour. ReplaceImageAlpha, OrderedDither and
// PixelZoom loop over the rows themselves, as their result depends on a second image, on the
// pixel's position or on a new size.
enum { STORED, STRAIGHT, PREMULTIPLY_RESULT };

// Every pixel through fn (target, source); the spots and the resolution kept. STRAIGHT: fn
// sees and writes straight colour; PREMULTIPLY_RESULT: fn reads stored pixels and writes
// straight colour.
template <class F>
Image MapPixels(const Image& img, F fn, int form = STORED, int kind = IMAGE_UNKNOWN)
{
	if(img.IsEmpty())
		return Image();
	Image s = ReadableImage(img);
	if(form == STRAIGHT)
		s = s.Unmultiplied();
	ImageBuffer b;
	CreateLike(b, img);
	const RGBA *p = s.Begin();
	RGBA *t = b.Begin();
	for(int i = 0, n = b.GetLength(); i < n; i++)
		fn(t[i], p[i]);
	if(form != STORED)
		b.Premultiply();
	b.SetKind(kind);
	return Image(b);
}

} // namespace

Image ToGray(const Image& img)
{
	return MapPixels(
	    img,
	    [](RGBA& t, RGBA s) {
		    byte g = (byte)ImageLuma(s);
		    t = RGBA{g, g, g, s.a};
	    },
	    STORED, img.GetStoredKind());
}

Image BlendToGray(const Image& img, int amount)
{
	// amount runs from 0 (unchanged) to 256 (grey): at 64, a channel of 200 with luma 100 gives
	// (64 * 100 + 192 * 200) >> 8 = 175.
	int rest = 256 - amount;
	return MapPixels(
	    img,
	    [=](RGBA& t, RGBA s) {
		    int g = amount * ImageLuma(s);
		    t = RGBA{ClampByte((g + rest * s.b) >> 8), ClampByte((g + rest * s.g) >> 8),
		             ClampByte((g + rest * s.r) >> 8), s.a};
	    },
	    STORED, img.GetStoredKind());
}

Image ColorizeImage(const Image& img, Color c, int amount)
{
	dword rgb = c.GetRGB();
	int cr = (byte)rgb, cg = (byte)(rgb >> 8), cb = (byte)(rgb >> 16);
	// Stretches 0..255 to 0..256, so that 255 replaces the channel wholly instead of leaving a
	// trace of it.
	int w = amount + (amount >> 7);
	return MapPixels(
	    img,
	    [=](RGBA& t, RGBA s) {
		    int v = 77 * s.r + 151 * s.g + 28 * s.b;
		    // The three weights add up to 256, so white gives v = 65280 and g = 255 + 1 = 256; a
		    // tint of 200 then comes out as exactly 200.
		    int g = (v >> 8) + (v >> 15);
		    auto mix = [&](int ch, int tint) { return (byte)(ch + ((((g * tint) >> 8) - ch) * w >> 8)); };
		    t = RGBA{mix(s.b, cb), mix(s.g, cg), mix(s.r, cr), s.a};
	    },
	    STRAIGHT);
}

Image AdjustContrast(const Image& img, int amount)
{
	return MapPixels(
	    img,
	    [=](RGBA& t, RGBA s) {
		    // Distances from 128 are scaled by amount / 256: at 512, 160 becomes 192 and 100
		    // becomes 72.
		    auto f = [&](int c) { return ClampByte((((c - 128) * amount) >> 8) + 128); };
		    t = RGBA{f(s.b), f(s.g), f(s.r), s.a};
	    },
	    STRAIGHT);
}

Image StretchImageLevels(const Image& img, int cut)
{
	if(img.IsEmpty())
		return Image();
	Image s = ReadableImage(img);
	int64 bin[256] = {};
	for(const RGBA *p = s.Begin(), *e = p + s.GetLength(); p < e; p++)
		bin[ImageLuma(*p)]++;
	// In 64 bits: the product of a large image and cut passes 31 bits.
	int64 all = (int64)s.GetLength() * cut;
	int lo = 0, hi = 255;
	if(all >= 0) {
		// cut counts 256ths of the pixels: 1000 pixels and a cut of 13 give a budget of 50, which
		// the dark and the bright end share.
		int64 budget = all >> 8;
		lo = 1;
		for(;;) {
			if(budget - bin[lo - 1] < 0)
				break;
			if(hi - 1 <= lo) {
				hi--;
				break;
			}
			// With 50 left, 20 pixels in the dark bin and 40 in the bright one bring it to -10: hi
			// has moved in, lo stays.
			budget -= bin[lo - 1] + bin[hi];
			hi--;
			if(budget < 0)
				break;
			lo++;
		}
		// The map below divides by hi - lo. A negative cut skips all this and keeps 0 and 255,
		// which maps each value to itself.
		if(hi <= lo)
			return img;
	}
	byte map[256];
	for(int c = 0; c < 256; c++)
		map[c] = ClampByte(lo + (c - lo) * 255 / (hi - lo));
	return MapPixels(
	    s,
	    [&](RGBA& t, RGBA p) {
		    t = RGBA{map[p.b], map[p.g], map[p.r], p.a};
	    },
	    STORED, img.GetStoredKind());
}

Image SetColorKeepAlpha(const Image& img, Color c)
{
	RGBA v = ColorToRGBA(c);
	return MapPixels(
	    img,
	    [=](RGBA& t, RGBA s) {
		    t = RGBA{v.b, v.g, v.r, s.a};
	    },
	    PREMULTIPLY_RESULT);
}

Image ColorKeyImage(const Image& img, Color key)
{
	dword rgb = key.GetRGB();
	RGBA k{(byte)(rgb >> 16), (byte)(rgb >> 8), (byte)rgb, 0};
	return MapPixels(img, [=](RGBA& t, RGBA s) { t = s.r == k.r && s.g == k.g && s.b == k.b ? RGBA{0, 0, 0, 0} : s; });
}

Image ReplaceImageAlpha(const Image& colors, const Image& alphas)
{
	int cx = std::min(colors.GetWidth(), alphas.GetWidth()), cy = std::min(colors.GetHeight(), alphas.GetHeight());
	if(cx <= 0 || cy <= 0)
		return Image();
	Image c = ReadableImage(colors), a = ReadableImage(alphas);
	ImageBuffer b(cx, cy);
	b.CopySpots(colors);
	b.SetResolution(colors.GetResolution());
	for(int y = 0; y < cy; y++) {
		const RGBA *s = c[y], *q = a[y];
		RGBA *t = b[y];
		for(int x = 0; x < cx; x++)
			t[x] = RGBA{s[x].b, s[x].g, s[x].r, q[x].a};
	}
	return Image(b);
}

Image DarkThemeImage(const Image& img)
{
	TIMING("DarkTheme");
	if(img.GetSize() == Size(0, 0))
		return img;
	// Icons repeat few colours: the last one is remembered.
	dword last = 0xFFFFFFFF;
	RGBA lastOut{};
	return MapPixels(
	    img,
	    [&](RGBA& t, RGBA s) {
		    // The key has 24 bits, so the starting value of last matches no colour and the first
		    // pixel is always converted.
		    dword key = s.b | s.g << 8 | s.r << 16;
		    if(key != last) {
			    last = key;
			    lastOut = ColorToRGBA(DarkThemeColor(Color(s.r, s.g, s.b)));
		    }
		    t = RGBA{lastOut.b, lastOut.g, lastOut.r, s.a};
	    },
	    STRAIGHT);
}

Image OrderedDither(const Image& img, int scale)
{
	static const byte table[8][8] = {
	    {1, 49, 13, 61, 4, 52, 16, 64},   {33, 17, 45, 29, 36, 20, 48, 32}, {9, 57, 5, 53, 12, 60, 8, 56},
	    {41, 25, 37, 21, 44, 28, 40, 24}, {3, 51, 15, 63, 2, 50, 14, 62},   {35, 19, 47, 31, 34, 18, 46, 30},
	    {11, 59, 7, 55, 10, 58, 6, 54},   {43, 27, 39, 23, 42, 26, 38, 22},
	};
	if(img.IsEmpty())
		return Image();
	// Scale 0 would divide by zero; as the limit of small scales it whitens any luma above 0,
	// which is what scale 1 does.
	if(scale == 0)
		scale = 1;
	Image s = ReadableImage(img);
	ImageBuffer b(s.GetSize());
	b.SetResolution(img.GetResolution());
	for(int y = 0; y < b.GetHeight(); y++) {
		const RGBA *p = s[y];
		RGBA *t = b[y];
		const byte *row = table[y & 7];
		for(int x = 0; x < b.GetWidth(); x++) {
			// Luma 128 at scale 400 becomes 32, which is white where the table holds less than
			// that.
			byte v = ImageLuma(p[x]) * 100 / scale > row[x & 7] ? 255 : 0;
			t[x] = RGBA{v, v, v, 255};
		}
	}
	b.SetKind(IMAGE_OPAQUE);
	return Image(b);
}

Image PixelZoom(const Image& img, int hx, int vy)
{
	if(hx == 1 && vy == 1)
		return img;
	if(hx == 0 || vy <= 0 || img.IsEmpty())
		return Image();
	Size sz = img.GetSize();
	// A negative factor narrows: every |hx|-th pixel is kept, so no row is written past its
	// end.
	int64 cx = hx > 0 ? (int64)sz.cx * hx : sz.cx / -(int64)hx;
	int64 cy = (int64)sz.cy * vy;
	// The limit keeps the size in bytes, 4 per pixel, within an int. A narrowing factor beyond the
	// width gives cx = 0 and no image.
	if(cx <= 0 || cx > INT_MAX || cy > INT_MAX || cx * cy > INT_MAX / 4)
		return Image();
	Image s = ReadableImage(img);
	ImageBuffer b((int)cx, (int)cy);
	b.SetResolution(img.GetResolution());
	for(int y = 0; y < sz.cy; y++) {
		RGBA *t = b[y * vy];
		const RGBA *p = s[y];
		if(hx > 0)
			for(int x = 0; x < sz.cx; x++)
				FillPixels(t + x * hx, p[x], hx);
		else
			for(int x = 0; x < cx; x++)
				t[x] = p[x * -hx];
		for(int i = 1; i < vy; i++)
			CopyPixels(b[y * vy + i], t, (int)cx);
	}
	b.SetKind(img.GetStoredKind());
	return Image(b);
}

} // namespace Qel
