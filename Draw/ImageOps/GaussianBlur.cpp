// The Gaussian blur as three box blurs, each a horizontal pass over the rows and a vertical
// pass over blocks of columns, optionally spread over the worker pool, all in the one result
// buffer (fresh pages cost more than the blur). Boxes up to 257 wide keep their sums in
// 16-bit SIMD lanes: two rows at a time, a row of a column block at a time.
#include <Draw/Draw.h>

#include "ImageOpsInternal.h"

#include <cmath>
#include <emmintrin.h>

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

// One line of n pixels, sstride pixels apart, blurred with box radius b into t, tstride
// pixels apart. The window is the 2b + 1 pixels around each one, the line's ends repeated
// beyond them; each output is the window's sum divided by its size.
void BoxBlurLine(RGBA *t, int tstride, const RGBA *s, int sstride, int n, int b, const Divider& div)
{
	const byte *f = (const byte *)s, *l = (const byte *)(s + (n - 1) * sstride);
	auto in = [&](int i) { return (const byte *)(s + i * sstride); };
	auto out = [&](int i) { return (byte *)(t + i * tstride); };
	if(n >= 2 * b + 1 && div.Exact()) {
		int acc[4];
		for(int c = 0; c < 4; c++)
			acc[c] = (b + 1) * f[c];
		for(int j = 0; j < b; j++)
			for(int c = 0; c < 4; c++)
				acc[c] += in(j)[c];
		int i = 0;
		for(; i <= b; i++)
			for(int c = 0; c < 4; c++)
				out(i)[c] = div(acc[c] += in(i + b)[c] - f[c]);
		for(; i < n - b; i++)
			for(int c = 0; c < 4; c++)
				out(i)[c] = div(acc[c] += in(i + b)[c] - in(i - b - 1)[c]);
		for(; i < n; i++)
			for(int c = 0; c < 4; c++)
				out(i)[c] = div(acc[c] += l[c] - in(i - b - 1)[c]);
		return;
	}
	// A line shorter than the window: every index is clamped into the line, so nothing
	// outside it is read.
	auto at = [&](int i) { return in(std::clamp(i, 0, n - 1)); };
	int64 sum[4];
	int inside = std::min(b, n);
	for(int c = 0; c < 4; c++) {
		sum[c] = (int64)(b + 1) * f[c] + (int64)(b - inside) * l[c];
		for(int j = 0; j < inside; j++)
			sum[c] += in(j)[c];
	}
	for(int i = 0; i < n; i++)
		for(int c = 0; c < 4; c++)
			out(i)[c] = (byte)((sum[c] += at(i + b)[c] - at(i - b - 1)[c]) / div.d);
}

// floor(n / d) in each 16-bit lane, exact for every n below 2^16: a multiply by a rounded-up
// reciprocal with the round-up method's correction (d from 3 up).
struct Divider16 {
	__m128i m, shift;

	explicit Divider16(int d)
	{
		int l = 0;
		while((1 << l) < d)
			l++;
		m = _mm_set1_epi16((short)((((uint64)1 << 16) * ((1 << l) - d)) / d + 1));
		shift = _mm_cvtsi32_si128(l - 1);
	}
	__m128i operator()(__m128i n) const
	{
		__m128i t = _mm_mulhi_epu16(n, m);
		return _mm_srl_epi16(_mm_add_epi16(t, _mm_srli_epi16(_mm_sub_epi16(n, t), 1)), shift);
	}
};

// The sums stay in 16 bits while a window of d bytes cannot pass 65535.
bool Fits16(int d) { return d <= 257; }

// Two rows of n >= 2b + 1 pixels side by side in the lanes of one register (s0 may equal
// s1), each blurred like BoxBlurLine. The 16-bit sums may wrap between an addition and the
// subtraction that follows: the result is exact all the same.
void BoxBlurRowPair(RGBA *t0, RGBA *t1, const RGBA *s0, const RGBA *s1, int n, int b, const Divider16& div)
{
	const __m128i zero = _mm_setzero_si128();
	auto load = [&](int i) {
		int p0, p1;
		memcpy(&p0, s0 + i, 4);
		memcpy(&p1, s1 + i, 4);
		return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(p0), _mm_cvtsi32_si128(p1)), zero);
	};
	auto store = [&](int i, __m128i acc) {
		__m128i q = div(acc);
		q = _mm_packus_epi16(q, q);
		int p0 = _mm_cvtsi128_si32(q), p1 = _mm_cvtsi128_si32(_mm_srli_si128(q, 4));
		memcpy(t0 + i, &p0, 4);
		memcpy(t1 + i, &p1, 4);
	};
	__m128i f = load(0), l = load(n - 1);
	__m128i acc = _mm_mullo_epi16(f, _mm_set1_epi16((short)(b + 1)));
	for(int j = 0; j < b; j++)
		acc = _mm_add_epi16(acc, load(j));
	int i = 0;
	for(; i <= b; i++)
		store(i, acc = _mm_add_epi16(acc, _mm_sub_epi16(load(i + b), f)));
	for(; i < n - b; i++)
		store(i, acc = _mm_add_epi16(acc, _mm_sub_epi16(load(i + b), load(i - b - 1))));
	for(; i < n; i++)
		store(i, acc = _mm_add_epi16(acc, _mm_sub_epi16(l, load(i - b - 1))));
}

// The columns are blurred in blocks this wide, row after row: a row of a block is a few
// cache lines, where a column alone would touch a line and a page per pixel.
const int kColumnBlock = 128;

// n columns (a multiple of 4, at most kColumnBlock) of h >= 2b + 1 rows, sstride pixels
// apart, blurred like BoxBlurLine into t, tstride pixels apart.
void BoxBlurColumns(RGBA *t, int tstride, const RGBA *s, int sstride, int n, int h, int b, const Divider16& div)
{
	const __m128i zero = _mm_setzero_si128();
	__m128i acc[kColumnBlock / 2];
	int groups = n / 4;
	auto row = [&](int i, int k) { return _mm_loadu_si128((const __m128i *)(s + i * sstride + 4 * k)); };
	__m128i times = _mm_set1_epi16((short)(b + 1));
	for(int k = 0; k < groups; k++) {
		__m128i p = row(0, k);
		acc[2 * k] = _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), times);
		acc[2 * k + 1] = _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), times);
	}
	for(int j = 0; j < b; j++)
		for(int k = 0; k < groups; k++) {
			__m128i p = row(j, k);
			acc[2 * k] = _mm_add_epi16(acc[2 * k], _mm_unpacklo_epi8(p, zero));
			acc[2 * k + 1] = _mm_add_epi16(acc[2 * k + 1], _mm_unpackhi_epi8(p, zero));
		}
	auto step = [&](int i, int inRow, int outRow) {
		RGBA *o = t + i * tstride;
		for(int k = 0; k < groups; k++) {
			__m128i in = row(inRow, k), out = row(outRow, k);
			__m128i lo = _mm_add_epi16(acc[2 * k], _mm_sub_epi16(_mm_unpacklo_epi8(in, zero), _mm_unpacklo_epi8(out, zero)));
			__m128i hi = _mm_add_epi16(acc[2 * k + 1], _mm_sub_epi16(_mm_unpackhi_epi8(in, zero), _mm_unpackhi_epi8(out, zero)));
			acc[2 * k] = lo;
			acc[2 * k + 1] = hi;
			_mm_storeu_si128((__m128i *)(o + 4 * k), _mm_packus_epi16(div(lo), div(hi)));
		}
	};
	int i = 0;
	for(; i <= b; i++)
		step(i, i + b, 0);
	for(; i < h - b; i++)
		step(i, i + b, i - b - 1);
	for(; i < h; i++)
		step(i, h - 1, i - b - 1);
}

// One pass of a box of radius b over an image of size sz, the rows from s into t (s may be
// t), then the columns of t in place. Each job copies what it overwrites to its scratch.
struct BoxPass {
	Size sz;
	int b;
	Divider div;
	Divider16 div16;

	BoxPass(Size sz, int b) : sz(sz), b(b), div(2 * b + 1), div16(2 * b + 1) {}

	bool Fast(int n) const { return n >= 2 * b + 1 && Fits16(2 * b + 1); }

	// Rows 2k and 2k + 1 (the last alone when the height is odd).
	void RowPair(RGBA *t, const RGBA *s, Vector<RGBA>& scratch, int k) const
	{
		int y0 = 2 * k, y1 = std::min(y0 + 1, sz.cy - 1), w = sz.cx;
		const RGBA *s0 = s + y0 * w, *s1 = s + y1 * w;
		if(s == t) {
			scratch.SetCount(2 * w);
			memcpy(scratch.begin(), s0, w * sizeof(RGBA));
			memcpy(scratch.begin() + w, s1, w * sizeof(RGBA));
			s0 = scratch.begin();
			s1 = s0 + w;
		}
		if(Fast(w))
			BoxBlurRowPair(t + y0 * w, t + y1 * w, s0, s1, w, b, div16);
		else {
			BoxBlurLine(t + y0 * w, 1, s0, 1, w, b, div);
			if(y1 != y0)
				BoxBlurLine(t + y1 * w, 1, s1, 1, w, b, div);
		}
	}

	// Columns of block k (fewer in the last block), read from a copy in the scratch.
	void Columns(RGBA *t, Vector<RGBA>& scratch, int k) const
	{
		int x = kColumnBlock * k, n = std::min(kColumnBlock, sz.cx - x), h = sz.cy, w = sz.cx;
		scratch.SetCount(n * h);
		RGBA *s = scratch.begin();
		for(int y = 0; y < h; y++)
			memcpy(s + n * y, t + y * w + x, n * sizeof(RGBA));
		int i = 0;
		if(Fast(h)) {
			i = n & ~3;
			BoxBlurColumns(t + x, w, s, n, i, h, b, div16);
		}
		for(; i < n; i++)
			BoxBlurLine(t + x + i, w, s + i, n, h, b, div);
	}
};

// fn(scratch, k) for k = 0 .. n - 1, on the pool when parallel; each job has its scratch.
template <class F>
void ForEach(int n, bool parallel, F fn)
{
	if(!parallel) {
		Vector<RGBA> scratch;
		for(int k = 0; k < n; k++)
			fn(scratch, k);
		return;
	}
	CoWork co;
	co.Loop([&] {
		Vector<RGBA> scratch;
		for(int k = co.Next(); k < n; k = co.Next())
			fn(scratch, k);
	});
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
	Image src = ReadableImage(img);
	Size sz = src.GetSize();
	// The first pass reads the image; every pass writes the result in place.
	ImageBuffer result;
	const RGBA *current = src.Begin();
	for(int pass = 0; pass < 3; pass++) {
		int size = pass < m ? wl : wu;
		int b = (int)((size - 1) * 0.5);
		if(b <= 0) // a box of one pixel copies
			continue;
		if(result.IsEmpty())
			result.Create(sz);
		RGBA *t = result.Begin();
		BoxPass box(sz, b);
		ForEach((sz.cy + 1) / 2, parallel,
		        [&](Vector<RGBA>& scratch, int k) { box.RowPair(t, current, scratch, k); });
		ForEach((sz.cx + kColumnBlock - 1) / kColumnBlock, parallel,
		        [&](Vector<RGBA>& scratch, int k) { box.Columns(t, scratch, k); });
		current = t;
	}
	if(result.IsEmpty())
		return img;
	result.CopyInfo(src);
	result.SetDots(Size());
	result.SetKind(IMAGE_UNKNOWN);
	return Image(result);
}

} // namespace Qel
