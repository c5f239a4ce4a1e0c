// The per-axis maps of the rescaler and the enlargement curve.
#include <Draw/Draw.h>

#include <math.h>

namespace Qel {

const byte *RescaleCurve()
{
	static byte curve[1024];
	static LazyMutex lock;
	static bool done;
	if(__atomic_load_n(&done, __ATOMIC_ACQUIRE))
		return curve;
	Mutex::Lock __(lock);
	if(!done) {
		for(int i = 0; i < 1024; i++) {
			double v = i <= 512 ? 128 * pow(i / 512.0, 0.85) : 128 * (2 - pow((1024 - i) / 512.0, 0.85));
			curve[i] = (byte)std::clamp((int)v, 0, 255);
		}
		__atomic_store_n(&done, true, __ATOMIC_RELEASE);
	}
	return curve;
}

namespace {

// Appends one entry: the first tap and the weights (taps of them when the entry has room).
struct MapWriter {
	RescaleMap& map;
	int         g;
	int         lo, hi; // the first tap keeps the window inside the visible source
	int         previous = 0;

	void Add(int64 firstTap, const int *weights) {
		int f = (int)std::clamp<int64>(firstTap, lo, std::max(lo, hi));
		map.entry.Add((f - previous) * g);
		previous = f;
		for(int i = 1; i < map.size; i++)
			map.entry.Add(weights[i - 1]);
	}
};

} // namespace

void BuildRescaleMap(RescaleMap& map, int d0, int d1, int c0, int c1, int s0, int s1, int e0, int e1, int g, int h)
{
	map = RescaleMap();
	if(s0 == s1 || d0 == d1)
		return;
	int64 D = (int64)d1 - d0, S = (int64)s1 - s0;
	int m0 = std::max(e0, s0), m1 = std::min(e1, s1);
	// Ranges from damaged data: inverted, wider than an int, or outside the visible source.
	if(D <= 0 || S <= 0 || D > INT_MAX || S > INT_MAX || m1 <= m0)
		return;
	int given = d0;
	if(s0 < e0) // e0 - s0 < S here, and so the result below D
		d0 += IntMulDivBelow((int)((int64)e0 - s0), (int)D, (int)S);
	if(s1 > e1)
		d1 -= IntMulDivBelow((int)((int64)s1 - e1), (int)D, (int)S);
	d0 = std::max(d0, c0);
	d1 = std::min(d1, c1);
	if(d1 <= d0)
		return;
	int n = d1 - d0;
	int64 p0 = D * s0 + (d0 - given) * S;
	int E = (int)(S % D == 0 ? S / D : S / D + 2);
	E = std::min(E, m1 - m0);
	int t = std::min(E, 4);
	map.n = n;
	map.taps = t;
	map.size = E < 4 ? t + 1 : 1;
	map.step = (E / t) * g;
	map.start = d0;
	map.entry.Reserve(n * map.size);
	int reach = E < 4 ? t : 3 * (E / t) + 1; // source pixels an entry reads
	MapWriter out{map, g, m0, m1 - reach};
	int w[4] = {};
	auto weights = [&](int at, int value) { // all zero but one
		w[0] = w[1] = w[2] = w[3] = 0;
		w[at] = value;
		return w;
	};
	int last = m1 - 1 - (t - 1) * (E / t); // the window that ends at the last pixel
	if(m1 - m0 == 1) {
		for(int k = 0; k < n; k++)
			out.Add(m0, weights(0, h));
		return;
	}
	if(S < D) {
		const byte *curve = RescaleCurve();
		int64 shift = (S - D) >> 1;
		for(int k = 0; k < n; k++) {
			int64 p = p0 + k * S + shift;
			if(p <= m0 * D)
				out.Add(m0, weights(0, h));
			else if(p >= (m1 - 1) * D)
				out.Add(last, weights(1, h));
			else {
				int r = curve[(int)((p % D) * 1024 / D)];
				w[0] = h - r;
				w[1] = r;
				out.Add(p / D, w);
			}
		}
		return;
	}
	for(int k = 0; k < n; k++) {
		int64 p = p0 + k * S;
		int64 lo = std::max(p, (int64)m0 * D), hi = std::min(p + S, (int64)m1 * D);
		int64 i0 = lo >= 0 ? lo / D : -((-lo + D - 1) / D); // toward minus infinity
		int64 i1 = hi / D + (hi % D > 0);
		if(lo >= m1 * D)
			out.Add(last, weights(t - 1, h));
		else if(i1 - 1 <= i0) {
			int64 s = std::min(std::max<int64>(0, t - m1 + i0), i0 - m0);
			out.Add(i0 - s, weights((int)s, h));
		}
		else {
			int64 c = D - lo % D, span = hi - lo;
			int w0 = (int)(c * h / span);
			int64 firstPixel = w0 == 0 ? i0 + 1 : i0;
			int64 s = std::min(std::max<int64>(0, E - m1 + firstPixel), firstPixel - m0);
			int j = 0;
			memset(w, 0, sizeof(w));
			auto put = [&](int v) {
				if(j < 4)
					w[j] = v;
				j++;
			};
			for(int z = 0; z < s; z++)
				put(0);
			int rest = h;
			if(w0 > 0) {
				put(w0);
				span -= c;
				rest = h - w0;
			}
			for(int64 m = 0; m < i1 - 2 - firstPixel; m++) {
				int v = (int)(rest * D / span);
				put(v);
				span -= D;
				rest -= v;
			}
			if(rest > 0)
				put(rest);
			out.Add(firstPixel - s, w);
		}
	}
}

} // namespace Qel
