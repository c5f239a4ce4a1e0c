// The rescaler: horizontal row functions into a ring of processed rows, combined vertically
// into destination lines; RescaleRaster and RescaleImage over it.
#include <Draw/Draw.h>

#include <emmintrin.h>

namespace Qel {

namespace {

// One pixel as four 32-bit lanes, and as four 16-bit lanes.
inline __m128i Pixel16(const RGBA *p)
{
	int v;
	memcpy(&v, p, 4);
	return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
}

inline __m128i Pixel32(const RGBA *p)
{
	return _mm_unpacklo_epi16(Pixel16(p), _mm_setzero_si128());
}

// Row functions: per destination pixel four ints, the channels scaled by 256. Two taps go
// through one multiply-add of the channels paired with their weights.
template <int TAPS>
void RowTaps(int *t, const RGBA *s, const RescaleMap& m)
{
	const int *e = m.entry.begin();
	const RGBA *p = s;
	for(int x = 0; x < m.n; x++, t += 4, e += TAPS + 1) {
		p += e[0];
		__m128i w01 = _mm_set1_epi32((e[2] << 16) | e[1]);
		__m128i pair = _mm_unpacklo_epi16(Pixel16(p), Pixel16(p + 1)); // b0 b1 g0 g1 r0 r1 a0 a1
		__m128i sum = _mm_madd_epi16(pair, w01);
		if(TAPS == 3)
			sum = _mm_add_epi32(sum, _mm_madd_epi16(Pixel32(p + 2), _mm_set1_epi32(e[3])));
		_mm_storeu_si128((__m128i *)t, sum);
	}
}

void RowOne(int *t, const RGBA *s, const RescaleMap& m)
{
	const int *e = m.entry.begin();
	const RGBA *p = s;
	for(int x = 0; x < m.n; x++, t += 4, e += 2) {
		p += e[0];
		_mm_storeu_si128((__m128i *)t, _mm_slli_epi32(Pixel32(p), 8));
	}
}

void RowSamples(int *t, const RGBA *s, const RescaleMap& m)
{
	const int *e = m.entry.begin();
	const RGBA *p = s;
	int a1 = m.step, a2 = 2 * m.step, a3 = 3 * m.step;
	for(int x = 0; x < m.n; x++, t += 4, e++) {
		p += e[0];
		__m128i sum = _mm_add_epi16(_mm_add_epi16(Pixel16(p), Pixel16(p + a1)), _mm_add_epi16(Pixel16(p + a2), Pixel16(p + a3)));
		_mm_storeu_si128((__m128i *)t, _mm_slli_epi32(_mm_unpacklo_epi16(sum, _mm_setzero_si128()), 6));
	}
}

// l * y in 32-bit lanes for l below 65536 and y below 65536: the low and high halves of the
// 16-bit products, put together.
inline __m128i Multiply(__m128i l, __m128i y16)
{
	return _mm_add_epi32(_mm_mullo_epi16(l, y16), _mm_slli_epi32(_mm_mulhi_epu16(l, y16), 16));
}

// Eight ints (two pixels) to eight bytes at t.
inline void Store8(byte *t, __m128i a, __m128i b)
{
	_mm_storel_epi64((__m128i *)t, _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_setzero_si128()));
}

// The vertical combination of up to three processed rows by the entry's weights, or of four
// sampled rows; n ints, a multiple of 4.
void CombineRows(byte *out, const int *const *l, int taps, const int *y, int n)
{
	int i = 0;
	if(taps == 4) {
		for(; i + 8 <= n; i += 8) {
			__m128i s0 = _mm_add_epi32(_mm_add_epi32(_mm_loadu_si128((const __m128i *)(l[0] + i)), _mm_loadu_si128((const __m128i *)(l[1] + i))),
			                           _mm_add_epi32(_mm_loadu_si128((const __m128i *)(l[2] + i)), _mm_loadu_si128((const __m128i *)(l[3] + i))));
			__m128i s1 = _mm_add_epi32(_mm_add_epi32(_mm_loadu_si128((const __m128i *)(l[0] + i + 4)), _mm_loadu_si128((const __m128i *)(l[1] + i + 4))),
			                           _mm_add_epi32(_mm_loadu_si128((const __m128i *)(l[2] + i + 4)), _mm_loadu_si128((const __m128i *)(l[3] + i + 4))));
			Store8(out + i, _mm_srli_epi32(s0, 10), _mm_srli_epi32(s1, 10));
		}
		for(; i < n; i++)
			out[i] = (byte)((l[0][i] + l[1][i] + l[2][i] + l[3][i]) >> 10);
		return;
	}
	// One weight of 256 (and the others 0) is a plain shift.
	int one = -1;
	for(int k = 0; k < taps; k++)
		if(y[k] == 256)
			one = k;
	if(taps == 1 || one >= 0) {
		const int *a = l[std::max(one, 0)];
		for(; i + 8 <= n; i += 8)
			Store8(out + i, _mm_srli_epi32(_mm_loadu_si128((const __m128i *)(a + i)), 8),
			       _mm_srli_epi32(_mm_loadu_si128((const __m128i *)(a + i + 4)), 8));
		for(; i < n; i++)
			out[i] = (byte)(a[i] >> 8);
		return;
	}
	__m128i w[3];
	for(int k = 0; k < taps; k++)
		w[k] = _mm_set1_epi32(y[k]);
	for(; i + 8 <= n; i += 8) {
		__m128i s0 = _mm_setzero_si128(), s1 = _mm_setzero_si128();
		for(int k = 0; k < taps; k++) {
			s0 = _mm_add_epi32(s0, Multiply(_mm_loadu_si128((const __m128i *)(l[k] + i)), w[k]));
			s1 = _mm_add_epi32(s1, Multiply(_mm_loadu_si128((const __m128i *)(l[k] + i + 4)), w[k]));
		}
		Store8(out + i, _mm_srli_epi32(s0, 16), _mm_srli_epi32(s1, 16));
	}
	for(; i < n; i++) {
		int v = 0;
		for(int k = 0; k < taps; k++)
			v += y[k] * l[k][i];
		out[i] = (byte)(v >> 16);
	}
}

} // namespace

Rescaler::~Rescaler() {}

bool Rescaler::Create(Size dsz, Raster& raster, const Rect& r)
{
	return Create(dsz, raster, r, Rect(0, 0, dsz.cx, dsz.cy));
}

bool Rescaler::Create(Size dsz, Raster& raster, const Rect& r, const Rect& c)
{
	src = &raster;
	srcSize = raster.GetSize();
	dest = dsz;
	clip = Rect(std::max(c.left, 0), std::max(c.top, 0), std::min(c.right, dsz.cx), std::min(c.bottom, dsz.cy));
	hmap = RescaleMap();
	vmap = RescaleMap();
	ready = false;
	if(clip.left < clip.right && clip.top < clip.bottom) {
		BuildRescaleMap(hmap, 0, dsz.cx, clip.left, clip.right, r.left, r.right, 0, srcSize.cx, 1, 256);
		BuildRescaleMap(vmap, 0, dsz.cy, clip.top, clip.bottom, r.top, r.bottom, 0, srcSize.cy, 1, 256);
		ready = !hmap.IsEmpty() && !vmap.IsEmpty();
	}
	lineIndex = clip.top;
	ventry = row = first = count = replace = 0;
	for(CachedLine& c : cache) {
		c.row = -1;
		c.line = Raster::Line();
	}
	if(!ready)
		return false;
	rowFn = hmap.size == 1 ? RowSamples : hmap.taps == 1 ? RowOne : hmap.taps == 2 ? RowTaps<2> : RowTaps<3>;
	int rows = vmap.size == 1 ? 4 : vmap.taps;
	buffer.Alloc(rows * hmap.n * 4);
	return true;
}

const RGBA *Rescaler::GetSourceLine(int q)
{
	for(CachedLine& c : cache)
		if(c.row == q)
			return c.line.GetRGBA();
	CachedLine& c = cache[replace];
	replace = (replace + 1) & 3;
	c.line = src->GetLine(q);
	c.row = q;
	return c.line.GetRGBA();
}

void Rescaler::ProcessRow(int q, int slot)
{
	const RGBA *s = GetSourceLine(q);
	if(s)
		rowFn(BufferLine(slot), s, hmap);
	else
		memset(BufferLine(slot), 0, hmap.n * 4 * sizeof(int));
}

void Rescaler::GetLine(RGBA *t)
{
	int y = lineIndex++;
	int v = y - vmap.start;
	int width = std::max(clip.right - clip.left, 0);
	if(!ready || v < 0 || v >= vmap.n || ventry >= vmap.n) {
		FillPixels(t, RGBA{0, 0, 0, 0}, width);
		return;
	}
	const int *e = vmap.entry.begin() + ventry * vmap.size;
	ventry++;
	row += e[0];
	// Destination pixels outside the horizontal map's range stay transparent.
	int left = hmap.start - clip.left;
	FillPixels(t, RGBA{0, 0, 0, 0}, left);
	FillPixels(t + left + hmap.n, RGBA{0, 0, 0, 0}, width - left - hmap.n);
	byte *out = (byte *)(t + left);
	int n = hmap.n * 4;
	if(vmap.size == 1) {
		for(int i = 0; i < 4; i++)
			ProcessRow(row + i * vmap.step, i);
		const int *l[4] = {BufferLine(0), BufferLine(1), BufferLine(2), BufferLine(3)};
		CombineRows(out, l, 4, nullptr, n);
		return;
	}
	int taps = vmap.taps;
	// Rows below the window are of no more use: the ring restarts at the window.
	if(count == 0 || first + count < row) {
		first = row;
		count = 0;
	}
	while(first + count < row + taps) {
		ProcessRow(first + count, (first + count) % taps);
		if(count < taps)
			count++;
		else
			first++;
	}
	while(row < first) {
		first--;
		ProcessRow(first, first % taps);
		if(count < taps)
			count++;
	}
	const int *l[3];
	for(int k = 0; k < taps; k++)
		l[k] = BufferLine((row + k) % taps);
	CombineRows(out, l, taps, e + 1, n);
}

bool RescaleRaster(RasterEncoder& target, Size dsz, Raster& src, const Rect& srcRect, ProgressCallback progress)
{
	target.Create(dsz, src);
	Rescaler rs;
	rs.Create(dsz, src, srcRect);
	for(int i = 0; i < dsz.cy; i++) {
		if(progress && progress(i, dsz.cy))
			return false;
		rs.GetLine(target.GetLine());
		target.WriteLine();
	}
	return true;
}

Image RescaleImage(const Image& img, Size dsz, const Rect& srcRect)
{
	if(dsz.cx <= 0 || dsz.cy <= 0)
		return Image();
	Size sz = img.GetSize();
	if(dsz == sz && srcRect == Rect(0, 0, sz.cx, sz.cy))
		return img;
	ImageRaster src(img);
	ImageEncoder enc;
	RescaleRaster(enc, dsz, src, srcRect);
	return enc.GetImage();
}

Image RescaleImageWhole(const Image& img, Size dsz)
{
	Size sz = img.GetSize();
	return RescaleImage(img, dsz, Rect(0, 0, sz.cx, sz.cy));
}

Image RescaleImageWhole(const Image& img, int cx, int cy)
{
	return RescaleImageWhole(img, Size(cx, cy));
}

} // namespace Qel
