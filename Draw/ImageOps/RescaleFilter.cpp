// Rescaling with filter kernels: the kernels, their cached fixed-point tables and the
// rescale. The sums over the tap rectangle are taken one axis after the other: every partial
// sum is an exact integer within 32 bits (at most 2048 of weight per axis times 255), so the
// result equals the sum over every pair of taps.
#include <Draw/Draw.h>

#include "ImageOpsInternal.h"

#include <cmath>
#include <emmintrin.h>
#include <numbers>

namespace Qel {

namespace {

double KernelBox(double x) { return x >= -0.5 && x <= 0.5 ? 1 : 0; }

double KernelTriangle(double x)
{
	double t = fabs(x);
	return t <= 1 ? 1 - t : 0;
}

double KernelBSpline(double x)
{
	double t = fabs(x);
	if(t < 1)
		return (3 * t * t * t - 6 * t * t + 4) / 6;
	if(t < 2)
		return (-t * t * t + 6 * t * t - 12 * t + 8) / 6;
	return 0;
}

double KernelQuadratic(double x)
{
	double t = fabs(x);
	if(t < 0.5)
		return 0.75 - t * t;
	if(t < 1.5)
		return 0.5 * (t - 1.5) * (t - 1.5);
	return 0;
}

double KernelMitchell(double x)
{
	double t = fabs(x);
	if(t < 1)
		return (7 * t * t * t - 12 * t * t + 16.0 / 3) / 6;
	if(t < 2)
		return (-(7.0 / 3) * t * t * t + 12 * t * t - 20 * t + 32.0 / 3) / 6;
	return 0;
}

double KernelHermite(double x)
{
	double t = fabs(x);
	return t < 1 ? 2 * t * t * t - 3 * t * t + 1 : 0;
}

template <int A>
double KernelLanczos(double x)
{
	double t = fabs(x);
	if(t < 1e-200)
		return 1;
	if(t >= A)
		return 0;
	return A * sin(std::numbers::pi * x) * sin(std::numbers::pi * x / A) /
	       ((std::numbers::pi * std::numbers::pi) * (x * x));
}

struct FilterEntry {
	RescaleKernel kernel;
	int radius;
};

const FilterEntry sFilters[FILTER_COUNT] = {
    {KernelBox, 1},     {KernelTriangle, 1},   {KernelBSpline, 2},    {KernelQuadratic, 2},  {KernelMitchell, 2},
    {KernelHermite, 2}, {KernelLanczos<2>, 2}, {KernelLanczos<3>, 3}, {KernelLanczos<4>, 4}, {KernelLanczos<5>, 5},
};

struct KernelTable {
	RescaleKernel kernel;
	int radius;
	int precision;
	Vector<int> entry;
};

LazyMutex sKernelLock;

// Tables are never changed or freed while the process runs, so they are read without the
// lock once made.
OwnerArray<KernelTable>& KernelTables()
{
	static OwnerArray<KernelTable> tables;
	return tables;
}

// The taps of one axis for one destination pixel: 2 n source indices and weights.
struct Taps {
	int n = 0; // taps a side
	Vector<int> index;
	Vector<int> weight;
	Vector<int> sum;    // of the weights, per destination pixel
	Vector<dword> pair; // the weights of taps 2i and 2i + 1 as two 16-bit halves
};

// Destination pixels 0 .. dn - 1 over source pixels first .. first + sn - 1 of an image line
// of length limit.
void MakeTaps(Taps& t, int dn, int sn, int first, int limit, int n, int radius, int q, const int *table)
{
	t.n = n;
	t.index.SetCount(dn * 2 * n);
	t.weight.SetCount(dn * 2 * n);
	t.sum.SetCount(dn);
	t.pair.SetCount(dn * n);
	int64 u = (int64)1 << q, ratio = ((int64)sn << q) / dn;
	int64 top = 2 * radius * u;
	for(int d = 0; d < dn; d++) {
		int64 p = (((int64)d * sn) << q) / dn - ((u - ratio) >> 1);
		int64 ip = p >> q, fp = p - (ip << q);
		int sum = 0;
		for(int i = 1 - n, k = d * 2 * n; i <= n; i++, k++) {
			int s = (int)std::clamp<int64>(ip + i, 0, sn - 1) + first;
			// A source rectangle reaching outside the image reads its edge.
			t.index[k] = std::clamp(s, 0, limit - 1);
			int w = table[std::clamp<int64>(radius * u + radius * (i * u - fp) / n, 0, top)];
			t.weight[k] = w;
			sum += w;
		}
		t.sum[d] = sum;
		for(int i = 0, k = d * 2 * n; i < n; i++, k += 2)
			t.pair[d * n + i] = (dword)(t.weight[k] & 0xFFFF) | (dword)t.weight[k + 1] << 16;
	}
}

// The sums of one source row for every destination column: four channels (two taps a step,
// each tap's channels times its weight in 16 bits), and the alpha of all taps ANDed.
void HorizontalSums(int *t, byte *opaque, const RGBA *s, int dw, const Taps& h)
{
	const __m128i zero = _mm_setzero_si128();
	int taps = 2 * h.n;
	const int *index = h.index.begin();
	const dword *pair = h.pair.begin();
	for(int x = 0; x < dw; x++, t += 4, index += taps, pair += h.n) {
		__m128i acc = zero;
		dword all = 0xFFFFFFFF;
		for(int i = 0; i < h.n; i++) {
			dword p0, p1;
			memcpy(&p0, s + index[2 * i], 4);
			memcpy(&p1, s + index[2 * i + 1], 4);
			all &= p0 & p1;
			__m128i v = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(p0), _mm_cvtsi32_si128(p1)), zero);
			acc = _mm_add_epi32(acc, _mm_madd_epi16(v, _mm_set1_epi32(pair[i])));
		}
		_mm_storeu_si128((__m128i *)t, acc);
		opaque[x] = (byte)(all >> 24);
	}
}

// The weighted sums of the rows' sums. Only the low 32 bits of each product are kept, which
// is the signed product: the sums never pass 32 bits.
void VerticalSums(int *t, byte *allOpaque, const int *const *rows, const byte *const *opaque, const int *weight,
                  int taps, int dw)
{
	__m128i w[62];
	for(int j = 0; j < taps; j++)
		w[j] = _mm_set1_epi32(weight[j]);
	for(int x = 0; x < dw; x++) {
		__m128i even = _mm_setzero_si128(), odd = _mm_setzero_si128();
		byte all = 255;
		for(int j = 0; j < taps; j++) {
			__m128i v = _mm_loadu_si128((const __m128i *)(rows[j] + 4 * x));
			even = _mm_add_epi32(even, _mm_mul_epu32(v, w[j]));
			odd = _mm_add_epi32(odd, _mm_mul_epu32(_mm_srli_epi64(v, 32), w[j]));
			all &= opaque[j][x];
		}
		even = _mm_shuffle_epi32(even, _MM_SHUFFLE(3, 1, 2, 0));
		odd = _mm_shuffle_epi32(odd, _MM_SHUFFLE(3, 1, 2, 0));
		_mm_storeu_si128((__m128i *)(t + 4 * x), _mm_unpacklo_epi32(even, odd));
		allOpaque[x] = all;
	}
}

// The four sums divided by total (> 0), truncated toward zero and limited to 0..255, as a
// pixel. reciprocal is 1 / total within a few units of the last place: the quotients are
// below 256 and total below 2^22, so a fraction is at least 2^-22 from the next integer and
// a small nudge makes exact quotients come out whole without moving any other.
dword Quotients(const int *a, double reciprocal)
{
	const __m128d r = _mm_set1_pd(reciprocal), nudge = _mm_set1_pd(1e-9);
	__m128i v = _mm_loadu_si128((const __m128i *)a);
	__m128d lo = _mm_cvtepi32_pd(v), hi = _mm_cvtepi32_pd(_mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
	__m128i q = _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(lo, r), nudge)),
	                               _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(hi, r), nudge)));
	q = _mm_packs_epi32(q, q);
	return (dword)_mm_cvtsi128_si32(_mm_packus_epi16(q, q));
}

} // namespace

RescaleKernel GetRescaleKernel(int filter, int *radius)
{
	if(filter < 0 || filter >= FILTER_COUNT)
		return nullptr;
	if(radius)
		*radius = sFilters[filter].radius;
	return sFilters[filter].kernel;
}

const int *GetRescaleKernelTable(RescaleKernel kernel, int radius, int precision)
{
	Mutex::Lock __(sKernelLock.Get());
	OwnerArray<KernelTable>& tables = KernelTables();
	for(const KernelTable& t : tables)
		if(t.kernel == kernel && t.radius == radius && t.precision == precision)
			return t.entry.begin();
	KernelTable& t = tables.Add();
	t.kernel = kernel;
	t.radius = radius;
	t.precision = precision;
	int u = 1 << precision, n = 2 * radius * u + 1;
	t.entry.SetCount(n);
	for(int i = 0; i < n; i++)
		t.entry[i] = (int)(kernel((double)i / u - radius) * u);
	return t.entry.begin();
}

Image RescaleFilter(const Image& img, Size sz, const Rect& src, RescaleKernel kernel, int radius,
                    ProgressCallback progress)
{
	Size ss = src.GetSize();
	if(ss.cx <= 0 || ss.cy <= 0 || sz.cx <= 0 || sz.cy <= 0 || img.IsEmpty())
		return Image();
	ImageBuffer b(sz);
	memset(b.Begin(), 0, (size_t)b.GetLength() * sizeof(RGBA));
	b.SetResolution(img.GetResolution());
	int ax = radius * std::max(1, ss.cx / sz.cx), ay = radius * std::max(1, ss.cy / sz.cy);
	if(ax <= 0 || ay <= 0)
		return Image(b);
	ax = std::min(ax, 31);
	ay = std::min(ay, 31);
	int q = 8 - std::max(ax / 8, ay / 8);
	const int *table = GetRescaleKernelTable(kernel, radius, q);
	Image source = ReadableImage(img);
	Taps h, v;
	MakeTaps(h, sz.cx, ss.cx, src.left, source.GetWidth(), ax, radius, q, table);
	MakeTaps(v, sz.cy, ss.cy, src.top, source.GetHeight(), ay, radius, q, table);

	// Horizontal sums of the source rows in the current vertical window, in a ring.
	int ring = 2 * ay, dw = sz.cx;
	RawBuffer<int> sums(ring * dw * 4);
	RawBuffer<byte> opaque(ring * dw);
	RawBuffer<int> tag(ring);
	for(int i = 0; i < ring; i++)
		tag[i] = -1;
	auto row = [&](int y) {
		int slot = y % ring;
		if(tag[slot] != y) {
			tag[slot] = y;
			HorizontalSums(sums + slot * dw * 4, opaque + slot * dw, source[y], dw, h);
		}
		return slot;
	};
	RawBuffer<int> acc(dw * 4);
	RawBuffer<byte> allOpaque(dw);
	RawBuffer<double> hx(dw);
	for(int x = 0; x < dw; x++)
		hx[x] = 1.0 / h.sum[x];
	const int *rows[62];
	const byte *rowOpaque[62];
	for(int y = 0; y < sz.cy; y++) {
		if(progress && progress(y, sz.cy))
			break;
		const int *index = v.index.begin() + y * 2 * ay;
		for(int j = 0; j < 2 * ay; j++) {
			int slot = row(index[j]);
			rows[j] = sums + slot * dw * 4;
			rowOpaque[j] = opaque + slot * dw;
		}
		VerticalSums(acc, allOpaque, rows, rowOpaque, v.weight.begin() + y * 2 * ay, 2 * ay, dw);
		RGBA *t = b[y];
		double ry = 1.0 / v.sum[y];
		for(int x = 0; x < dw; x++) {
			int total = h.sum[x] * v.sum[y];
			const int *a = acc + 4 * x;
			if(total <= 0) {
				if(total < 0) // never with these kernels; exact all the same
					t[x] = RGBA{ClampByte(a[0] / total), ClampByte(a[1] / total), ClampByte(a[2] / total),
					            ClampByte(a[3] / total)};
				continue;
			}
			dword p = Quotients(a, hx[x] * ry);
			if(allOpaque[x] == 255)
				p |= 0xFF000000;
			else {
				// Colour never above alpha.
				dword alpha = p >> 24;
				for(int shift = 0; shift < 24; shift += 8)
					if(((p >> shift) & 255) > alpha)
						p = (p & ~(255u << shift)) | alpha << shift;
			}
			memcpy(&t[x], &p, 4);
		}
	}
	return Image(b);
}

Image RescaleFilter(const Image& img, Size sz, RescaleKernel kernel, int radius, ProgressCallback progress)
{
	return RescaleFilter(img, sz, Rect(0, 0, img.GetWidth(), img.GetHeight()), kernel, radius, progress);
}

Image RescaleFilter(const Image& img, int cx, int cy, RescaleKernel kernel, int radius, ProgressCallback progress)
{
	return RescaleFilter(img, Size(cx, cy), kernel, radius, progress);
}

Image RescaleFilter(const Image& img, Size sz, const Rect& src, int filter, ProgressCallback progress)
{
	if(IsNull(filter))
		return RescaleImage(img, sz, src);
	int radius;
	RescaleKernel kernel = GetRescaleKernel(filter, &radius);
	if(!kernel)
		return Image();
	return RescaleFilter(img, sz, src, kernel, radius, progress);
}

Image RescaleFilterWhole(const Image& img, Size sz, int filter, ProgressCallback progress)
{
	return RescaleFilter(img, sz, Rect(0, 0, img.GetWidth(), img.GetHeight()), filter, progress);
}

Image RescaleFilterWhole(const Image& img, int cx, int cy, int filter, ProgressCallback progress)
{
	return RescaleFilterWhole(img, Size(cx, cy), filter, progress);
}

} // namespace Qel
