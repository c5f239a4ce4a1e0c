// Rescaling with filter kernels: the kernels, their cached fixed-point tables and the
// rescale. The sums over the tap rectangle are taken one axis after the other: every partial
// sum is an exact integer within 32 bits (at most 2048 of weight per axis times 255), so the
// result equals the sum over every pair of taps.
#include <Draw/Draw.h>

#include "ImageOpsInternal.h"

#include <cmath>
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
	Vector<int> sum; // of the weights, per destination pixel
};

// Destination pixels 0 .. dn - 1 over source pixels first .. first + sn - 1 of an image line
// of length limit.
void MakeTaps(Taps& t, int dn, int sn, int first, int limit, int n, int radius, int q, const int *table)
{
	t.n = n;
	t.index.SetCount(dn * 2 * n);
	t.weight.SetCount(dn * 2 * n);
	t.sum.SetCount(dn);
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
	}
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
	int ring = 2 * ay, dw = sz.cx, taps = 2 * ax;
	RawBuffer<int> sums(ring * dw * 4);
	RawBuffer<byte> opaque(ring * dw);
	RawBuffer<int> tag(ring);
	for(int i = 0; i < ring; i++)
		tag[i] = -1;
	auto row = [&](int y) {
		int slot = y % ring;
		if(tag[slot] != y) {
			tag[slot] = y;
			const RGBA *s = source[y];
			int *t = sums + slot * dw * 4;
			byte *o = opaque + slot * dw;
			const int *index = h.index.begin(), *weight = h.weight.begin();
			for(int x = 0; x < dw; x++, t += 4, index += taps, weight += taps) {
				int sb = 0, sg = 0, sr = 0, sa = 0;
				byte all = 255;
				for(int i = 0; i < taps; i++) {
					RGBA p = s[index[i]];
					int w = weight[i];
					sb += w * p.b;
					sg += w * p.g;
					sr += w * p.r;
					sa += w * p.a;
					all &= p.a;
				}
				t[0] = sb;
				t[1] = sg;
				t[2] = sr;
				t[3] = sa;
				o[x] = all;
			}
		}
		return slot;
	};

	RawBuffer<int> acc(dw * 4);
	RawBuffer<byte> allOpaque(dw);
	for(int y = 0; y < sz.cy; y++) {
		if(progress && progress(y, sz.cy))
			break;
		memset(acc, 0, dw * 4 * sizeof(int));
		memset(allOpaque, 255, dw);
		const int *index = v.index.begin() + y * 2 * ay, *weight = v.weight.begin() + y * 2 * ay;
		for(int j = 0; j < 2 * ay; j++) {
			int slot = row(index[j]), w = weight[j];
			const int *s = sums + slot * dw * 4;
			const byte *o = opaque + slot * dw;
			for(int i = 0; i < dw * 4; i++)
				acc[i] += w * s[i];
			for(int x = 0; x < dw; x++)
				allOpaque[x] &= o[x];
		}
		RGBA *t = b[y];
		for(int x = 0; x < dw; x++) {
			int total = h.sum[x] * v.sum[y];
			const int *a = acc + 4 * x;
			if(total == 0)
				continue;
			if(allOpaque[x] == 255)
				t[x] = RGBA{ClampByte(a[0] / total), ClampByte(a[1] / total), ClampByte(a[2] / total), 255};
			else {
				byte alpha = ClampByte(a[3] / total);
				auto c = [&](int s) { return (byte)std::min(std::max(s / total, 0), (int)alpha); };
				t[x] = RGBA{c(a[0]), c(a[1]), c(a[2]), alpha};
			}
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
