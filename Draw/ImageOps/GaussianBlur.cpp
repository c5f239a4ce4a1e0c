// The Gaussian blur as three box blurs, each a horizontal pass over the rows and a vertical
// pass over blocks of 16 columns, optionally spread over the worker pool.
#include <Draw/Draw.h>

#include "ImageOpsInternal.h"

#include <cmath>

namespace Qel {

namespace {

// acc / d exactly, rounded down: a multiply by the reciprocal rounded up, exact while
// acc * d stays below 2^32 (acc is at most 255 d, so for d below 4104).
struct Divider {
	int d;
	dword m;

	explicit Divider(int d) : d(d), m((dword)(((uint64)1 << 32) / (dword)d + 1)) {}
	bool Exact() const { return d < 4104; }
	byte operator()(int acc) const { return (byte)(((uint64)(dword)acc * m) >> 32); }
};

// One line of n elements of K bytes each, stride bytes apart, blurred with box radius b into
// t (same layout). The window is the 2b + 1 elements around each one, the line's ends
// repeated beyond them; each output is the window's sum divided by its size.
template <int K>
void BoxBlurLine(byte *t, const byte *s, int n, int stride, int b, const Divider& div)
{
	int acc[K];
	const byte *f = s, *l = s + (n - 1) * stride;
	if(n >= 2 * b + 1 && div.Exact()) {
		for(int c = 0; c < K; c++)
			acc[c] = (b + 1) * f[c];
		for(int j = 0; j < b; j++)
			for(int c = 0; c < K; c++)
				acc[c] += s[j * stride + c];
		int i = 0;
		for(; i <= b; i++) {
			const byte *in = s + (i + b) * stride;
			byte *o = t + i * stride;
			for(int c = 0; c < K; c++)
				o[c] = div(acc[c] += in[c] - f[c]);
		}
		for(; i < n - b; i++) {
			const byte *in = s + (i + b) * stride, *out = s + (i - b - 1) * stride;
			byte *o = t + i * stride;
			for(int c = 0; c < K; c++)
				o[c] = div(acc[c] += in[c] - out[c]);
		}
		for(; i < n; i++) {
			const byte *out = s + (i - b - 1) * stride;
			byte *o = t + i * stride;
			for(int c = 0; c < K; c++)
				o[c] = div(acc[c] += l[c] - out[c]);
		}
		return;
	}
	// A line shorter than the window: every index is clamped into the line, so nothing
	// outside it is read.
	auto at = [&](int i) { return s + std::clamp(i, 0, n - 1) * stride; };
	int64 sum[K];
	int inside = std::min(b, n);
	for(int c = 0; c < K; c++) {
		sum[c] = (int64)(b + 1) * f[c] + (int64)(b - inside) * l[c];
		for(int j = 0; j < inside; j++)
			sum[c] += s[j * stride + c];
	}
	for(int i = 0; i < n; i++) {
		const byte *in = at(i + b), *out = at(i - b - 1);
		byte *o = t + i * stride;
		for(int c = 0; c < K; c++)
			o[c] = (byte)((sum[c] += in[c] - out[c]) / div.d);
	}
}

void BlurRow(ImageBuffer& t, const ImageBuffer& s, int y, int b, const Divider& div)
{
	BoxBlurLine<4>((byte *)t[y], (const byte *)s[y], s.GetWidth(), 4, b, div);
}

void BlurColumns(ImageBuffer& t, const ImageBuffer& s, int block, int b, const Divider& div)
{
	int x = 16 * block, n = std::min(x + 16, s.GetWidth()) - x, stride = 4 * s.GetWidth();
	if(n == 16)
		BoxBlurLine<64>((byte *)(t.Begin() + x), (const byte *)(s.Begin() + x), s.GetHeight(), stride, b, div);
	else
		for(int i = 0; i < n; i++)
			BoxBlurLine<4>((byte *)(t.Begin() + x + i), (const byte *)(s.Begin() + x + i), s.GetHeight(), stride, b,
			               div);
}

} // namespace

Image GaussianBlur(const Image& img, int radius, bool parallel)
{
	if(radius <= 0 || img.GetSize() == Size(0, 0))
		return img;
	// Beyond this every box is far wider than any image; the sums stay within 32 bits.
	double r = std::min(radius, 1000000);
	double ideal = sqrt(12 * r * r / 3 + 1);
	int wl = FloorToInt(ideal);
	if(fmod(wl, 2) == 0)
		wl--;
	int wu = wl + 2;
	int m = RoundToInt((12 * r * r - 3.0 * wl * wl - 12.0 * wl - 9) / (-4.0 * wl - 4));
	ImageBuffer current;
	Image src = ReadableImage(img);
	current = src;
	for(int pass = 0; pass < 3; pass++) {
		int size = pass < m ? wl : wu;
		int b = (int)((size - 1) * 0.5);
		if(b <= 0) // a box of one pixel copies
			continue;
		Divider div(2 * b + 1);
		ImageBuffer tmp(current.GetSize()), next(current.GetSize());
		int blocks = (current.GetWidth() + 15) / 16;
		if(parallel) {
			CoFor(current.GetHeight(), [&](int y) { BlurRow(tmp, current, y, b, div); });
			CoFor(blocks, [&](int k) { BlurColumns(next, tmp, k, b, div); });
		} else {
			for(int y = 0; y < current.GetHeight(); y++)
				BlurRow(tmp, current, y, b, div);
			for(int k = 0; k < blocks; k++)
				BlurColumns(next, tmp, k, b, div);
		}
		next.CopyInfo(current);
		next.SetDots(Size());
		current = std::move(next);
	}
	current.SetKind(IMAGE_UNKNOWN);
	return Image(current);
}

} // namespace Qel
