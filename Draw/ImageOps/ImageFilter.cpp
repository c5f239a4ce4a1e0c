// The 3 x 3 filter engine, sharpening and the etched look.
#include <Draw/Draw.h>

#include "ImageOpsInternal.h"

namespace Qel {

// Runs a filter object over an image, giving its Compute the 3 x 3 pixels around each target
// pixel. FilterRaster walks the rows and passes three line pointers at a time to FilterImageLine,
// which slides the window along them; beyond the border the nearest row or column is repeated.
// FilterImage wraps this for whole images, and the sharpening and etching filters supply the
// arithmetic.
void FilterImageLine(RGBA *t, int width, const RGBA **s, ImageFilter9& filter)
{
	if(width <= 0)
		return;
	RGBA edge[3][3];
	const RGBA *w[3];
	// At the two ends the missing column repeats the border one.
	auto edgeWindow = [&](int x) {
		for(int i = 0; i < 3; i++) {
			edge[i][0] = s[i][std::max(x - 1, 0)];
			edge[i][1] = s[i][x];
			edge[i][2] = s[i][std::min(x + 1, width - 1)];
			w[i] = edge[i];
		}
		return filter.Compute(w);
	};
	t[0] = edgeWindow(0);
	if(width == 1)
		return;
	for(int x = 1; x < width - 1; x++) {
		for(int i = 0; i < 3; i++)
			w[i] = s[i] + x - 1;
		t[x] = filter.Compute(w);
	}
	t[width - 1] = edgeWindow(width - 1);
}

void FilterRaster(RasterEncoder& target, Raster& src, ImageFilter9& filter)
{
	Size sz = src.GetSize();
	target.Create(sz, src);
	if(sz.cx <= 0 || sz.cy <= 0)
		return;
	// The three lines in the window, converted once each.
	struct Held {
		int row = -1;
		Raster::Line line;
	} held[3];
	// Rows are asked for in rising order, so the lowest one held has left the window: at y = 5,
	// row 6 replaces row 3 while 4 and 5 keep their pointers.
	auto get = [&](int row) {
		Held *oldest = held;
		for(Held& h : held) {
			if(h.row == row)
				return h.line.GetRGBA();
			if(h.row < oldest->row)
				oldest = &h;
		}
		oldest->row = row;
		oldest->line = src.GetLine(row);
		return oldest->line.GetRGBA();
	};
	for(int y = 0; y < sz.cy; y++) {
		const RGBA *s[3];
		s[0] = get(std::max(y - 1, 0));
		s[1] = get(y);
		s[2] = get(std::min(y + 1, sz.cy - 1));
		FilterImageLine(target.GetLine(), sz.cx, s, filter);
		target.WriteLine();
	}
}

Image FilterImage(const Image& img, ImageFilter9& filter)
{
	if(img.IsEmpty())
		return Image();
	ImageRaster r(ReadableImage(img));
	ImageEncoder e;
	FilterRaster(e, r, filter);
	ImageBuffer b(e.GetImage());
	b.SetResolution(img.GetResolution());
	return Image(b);
}

namespace {

struct sSharpenFilter : ImageFilter9 {
	int amount;

	explicit sSharpenFilter(int amount) : amount(amount) {}

	RGBA Compute(const RGBA **s) override
	{
		const byte *a = (const byte *)s[0], *b = (const byte *)s[1], *c = (const byte *)s[2];
		RGBA out;
		byte *t = (byte *)&out;
		for(int i = 0; i < 4; i++) {
			int diagonal = a[i] + a[8 + i] + c[i] + c[8 + i];
			int direct = a[4 + i] + b[i] + b[8 + i] + c[4 + i];
			// The neighbour weights 4 * 7 + 4 * 9 make 64, so flat areas keep their value. Centre
			// 200 among 100s at amount 64: 200 * 20480 - 64 * 6400 = 3686400, and >> 14 gives 225.
			int v = b[4 + i] * (16384 + 64 * amount) - amount * (7 * diagonal + 9 * direct);
			t[i] = v < 0 ? 0 : v > 4194303 ? 255 : (byte)(v >> 14);
		}
		return out;
	}
};

struct sEtchFilter : ImageFilter9 {
	static bool IsDark(RGBA p) { return p.a > 128 && p.r + p.g + p.b < 500; }

	RGBA Compute(const RGBA **s) override
	{
		RGBA centre = s[1][1], upperLeft = s[0][0];
		if(IsDark(centre))
			return RGBA{128, 128, 128, centre.a};
		// Light edge: the pixel below and to the right of a dark one turns white, unless it is
		// dark itself.
		if(IsDark(upperLeft))
			return RGBA{255, 255, 255, upperLeft.a};
		return RGBA{0, 0, 0, 0};
	}
};

} // namespace

void SharpenRaster(RasterEncoder& target, Raster& src, int amount)
{
	sSharpenFilter f(amount);
	FilterRaster(target, src, f);
}

Image SharpenImage(const Image& img, int amount)
{
	sSharpenFilter f(amount);
	return FilterImage(img, f);
}

Image EtchImage(const Image& img)
{
	sEtchFilter f;
	// IsDark needs straight colour; multiplied by its alpha, a translucent light pixel could pass
	// for a dark one.
	return FilterImage(img.Unmultiplied(), f).Premultiplied();
}

} // namespace Qel
