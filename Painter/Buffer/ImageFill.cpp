// Image and gradient fills: image colours through a fixed-point interpolator with extend
// modes, radial gradients indexing a colour strip, box reduction of images shown small, and
// the gradient strips.
#include <Painter/Painter.h>

#include <emmintrin.h>

namespace Qel {

namespace {

// One coordinate along a span of n pixels in 1/256 units, from its value at the first pixel
// to the one just past the last, stepping without drift.
struct Dda {
	int at, lift, rem, mod;

	static int Fixed(double x)
	{
		// Far beyond any image: kept inside int so that the stepping stays defined.
		x = x * 256 + 0.5;
		if(!(x > -1e9))
			return -1000000000;
		if(x > 1e9)
			return 1000000000;
		return (int)x;
	}
	Dda(double a, double b, int n)
	{
		at = Fixed(a);
		int d = Fixed(b) - at;
		lift = d / n;
		rem = d % n;
		if(rem <= 0) {
			rem += n;
			lift--;
		}
		mod = rem - n;
	}
	void Step(int n)
	{
		mod += rem;
		at += lift;
		if(mod > 0) {
			mod -= n;
			at++;
		}
	}
};

// Device pixels to 1/256 source units along a span. Held in locals by the loops, where it
// stays in registers (the span stores could alias a member).
struct Interpolator {
	int n;
	Dda u, v;

	Interpolator(const Xform2D& m, int x, int y, int len)
	: Interpolator(m.Transform(x, y), m.Transform(x + len, y), std::max(len, 1)) {}
	Interpolator(const Pointf& p0, const Pointf& p1, int n) : n(n), u(p0.x, p1.x, n), v(p0.y, p1.y, n) {}
	void Step()
	{
		u.Step(n);
		v.Step(n);
	}
};

inline int Mod(int a, int m)
{
	int r = a % m;
	return r < 0 ? r + m : r;
}

// ((256 - f) * a + f * b) >> 8 in each channel, two channels a multiply.
inline RGBA Lerp(const RGBA& a, const RGBA& b, int f)
{
	dword x = PixelBits(a), y = PixelBits(b);
	dword br = ((x & 0xff00ff) * (256 - f) + (y & 0xff00ff) * f) >> 8;
	dword ag = ((x >> 8) & 0xff00ff) * (256 - f) + ((y >> 8) & 0xff00ff) * f;
	return PixelFromBits((br & 0xff00ff) | (ag & 0xff00ff00));
}

// Two texels side by side in the low half.
inline __m128i Pair(const RGBA *p)              { return _mm_loadl_epi64((const __m128i *)p); }
inline __m128i Pair(const RGBA& a, const RGBA& b)
{
	return _mm_unpacklo_epi32(_mm_cvtsi32_si128((int)PixelBits(a)), _mm_cvtsi32_si128((int)PixelBits(b)));
}

// The bilinear mix of the texel pairs above and below the point uv (1/256 texels, u in lane 0,
// v in lane 1): per channel the sum of the texels times (256 - fx)(256 - fy), fx(256 - fy),
// (256 - fx)fy and fx fy, shifted right by 16. It is taken as (256 - fy) A + fy B with A and
// B the horizontal mixes (below 65536), whose products are put together from their 16-bit
// halves.
inline RGBA Bilinear(__m128i above, __m128i below, __m128i uv)
{
	__m128i z = _mm_setzero_si128();
	__m128i f = _mm_and_si128(uv, _mm_set1_epi32(255));
	__m128i w = _mm_or_si128(_mm_slli_epi32(f, 16), _mm_sub_epi32(_mm_set1_epi32(256), f)); // 256 - fx, fx, 256 - fy, fy
	w = _mm_unpacklo_epi16(w, w);
	__m128i wx = _mm_unpacklo_epi32(w, w), wy = _mm_unpackhi_epi32(w, w); // 4 x (256 - f), 4 x f
	__m128i a = _mm_mullo_epi16(_mm_unpacklo_epi8(above, z), wx);
	__m128i b = _mm_mullo_epi16(_mm_unpacklo_epi8(below, z), wx);
	__m128i ab = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
	__m128i lo = _mm_mullo_epi16(ab, wy), hi = _mm_mulhi_epu16(ab, wy);
	__m128i sum = _mm_add_epi32(_mm_unpacklo_epi16(lo, hi), _mm_unpackhi_epi16(lo, hi));
	sum = _mm_srli_epi32(sum, 16);
	sum = _mm_packs_epi32(sum, sum);
	return PixelFromBits((dword)_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

// An Interpolator's two steppers side by side in vector lanes (u, v), which stay in registers
// where eight scalars would not.
struct VectorInterpolator {
	__m128i at, lift, rem, mod, n;

	explicit VectorInterpolator(const Interpolator& ip)
	{
		at = _mm_setr_epi32(ip.u.at, ip.v.at, 0, 0);
		lift = _mm_setr_epi32(ip.u.lift, ip.v.lift, 0, 0);
		rem = _mm_setr_epi32(ip.u.rem, ip.v.rem, 0, 0);
		mod = _mm_setr_epi32(ip.u.mod, ip.v.mod, 0, 0);
		n = _mm_set1_epi32(ip.n);
	}
	void Step()
	{
		mod = _mm_add_epi32(mod, rem);
		at = _mm_add_epi32(at, lift);
		__m128i over = _mm_cmpgt_epi32(mod, _mm_setzero_si128());
		mod = _mm_sub_epi32(mod, _mm_and_si128(over, n));
		at = _mm_sub_epi32(at, over);
	}
};

class ImageSpan : public SpanSource {
public:
	explicit ImageSpan(const PainterImageSpanData& d)
	: d(d), strip(d.cy == 1 && d.vstyle), pixels(d.image.Begin()) {}

	void Get(RGBA *span, int x, int y, unsigned n) override;

private:
	RGBA Fetch(int x, int y) const;
	void GetStrip(RGBA *span, int x, int y, unsigned n);
	void GetPlane(RGBA *span, int x, int y, unsigned n);

	PainterImageSpanData d;
	bool                 strip; // one row, extended vertically: every row is the same
	const RGBA          *pixels;
};

RGBA ImageSpan::Fetch(int x, int y) const
{
	switch(d.hstyle) {
	case FILL_HREFLECT: {
		int q = (x + d.ax) / d.cx;
		x = Mod((q & 1) ? d.ax - 1 - x : x + d.ax, d.cx);
		break;
	}
	case FILL_HREPEAT:
		x = Mod(x + d.ax, d.cx);
		break;
	case FILL_HPAD:
		x = std::clamp(x, 0, d.maxx);
		break;
	}
	switch(d.vstyle) {
	case FILL_VREFLECT: {
		int q = (y + d.ay) / d.cy;
		y = Mod((q & 1) ? d.ay - 1 - y : y + d.ay, d.cy);
		break;
	}
	case FILL_VREPEAT:
		y = Mod(y + d.ay, d.cy);
		break;
	case FILL_VPAD:
		y = std::clamp(y, 0, d.maxy);
		break;
	}
	if(x < 0 || y < 0 || x > d.maxx || y > d.maxy)
		return RGBA{0, 0, 0, 0};
	return pixels[y * d.cx + x];
}

void ImageSpan::Get(RGBA *span, int x, int y, unsigned n)
{
	if(strip)
		GetStrip(span, x, y, n);
	else
		GetPlane(span, x, y, n);
}

// Linear gradients: the rows above and below a point are the same, so the bilinear mix is
// the horizontal one (the vertical weights add up to 256).
void ImageSpan::GetStrip(RGBA *span, int x, int y, unsigned n)
{
	Interpolator ip(d.xform, x, y, n);
	Dda u = ip.u;
	const RGBA *row = pixels;
	const int maxx = d.maxx, cx = d.cx, ax = d.ax;
	const bool repeat = d.hstyle == FILL_HREPEAT, fast = d.fast;
	for(unsigned i = 0; i < n; i++, u.Step(ip.n)) {
		int ix = u.at >> 8;
		if(repeat)
			ix = Mod(ix + ax, cx);
		bool inside = (unsigned)ix < (unsigned)maxx;
		if(fast)
			span[i] = inside ? row[ix] : Fetch(ix, 0);
		else if(inside)
			span[i] = Lerp(row[ix], row[ix + 1], u.at & 255);
		else
			span[i] = Lerp(Fetch(ix, 0), Fetch(ix + 1, 0), u.at & 255);
	}
}

void ImageSpan::GetPlane(RGBA *span, int x, int y, unsigned n)
{
	// Points whose texels are all inside (and texels read as they are by every extend mode)
	// skip the extend logic.
	VectorInterpolator ip(Interpolator(d.xform, x, y, n));
	const RGBA *image = pixels;
	const int maxx = d.maxx, maxy = d.maxy, cx = d.cx, cy = d.cy, ax = d.ax, ay = d.ay;
	const bool hrepeat = d.hstyle == FILL_HREPEAT, vrepeat = d.vstyle == FILL_VREPEAT, fast = d.fast;
	const bool extend = d.style;
	for(unsigned i = 0; i < n; i++, ip.Step()) {
		__m128i texel = _mm_srai_epi32(ip.at, 8);
		int ix = _mm_cvtsi128_si32(texel), iy = _mm_cvtsi128_si32(_mm_shuffle_epi32(texel, 1));
		if(hrepeat)
			ix = Mod(ix + ax, cx);
		if(vrepeat)
			iy = Mod(iy + ay, cy);
		if(fast) {
			if((unsigned)ix <= (unsigned)maxx && (unsigned)iy <= (unsigned)maxy)
				span[i] = image[iy * cx + ix];
			else if(extend || (ix >= -1 && iy >= -1 && ix <= cx && iy <= cy))
				span[i] = Fetch(ix, iy);
			else
				span[i] = RGBA{0, 0, 0, 0};
		}
		else if((unsigned)ix < (unsigned)maxx && (unsigned)iy < (unsigned)maxy) {
			const RGBA *p = image + iy * cx + ix;
			span[i] = Bilinear(Pair(p), Pair(p + cx), ip.at);
		}
		else if(extend || (ix >= -1 && iy >= -1 && ix <= cx && iy <= cy))
			span[i] = Bilinear(Pair(Fetch(ix, iy), Fetch(ix + 1, iy)), Pair(Fetch(ix, iy + 1), Fetch(ix + 1, iy + 1)),
			                   ip.at);
		else
			span[i] = RGBA{0, 0, 0, 0};
	}
}

class RadialSpan : public SpanSource {
public:
	RadialSpan(const Xform2D& xform, const Pointf& f, const Pointf& c, double r, const Image& strip, int style)
	: xform(xform), c(c), r(r), f(f - c), style(style), strip(strip)
	{
		C = SquaredLength(this->f) - r * r;
	}

	void Get(RGBA *span, int x, int y, unsigned n) override;

private:
	Xform2D      xform;
	Pointf       c;
	double       r;
	Pointf       f;  // the focus relative to the centre
	int          style;
	Image        strip;
	double       C;
};

void RadialSpan::Get(RGBA *span, int x, int y, unsigned n)
{
	if(r <= 0 || strip.GetWidth() < 2048) {
		// No circle to index: nothing is painted.
		for(unsigned i = 0; i < n; i++)
			span[i] = RGBA{0, 0, 0, 0};
		return;
	}
	const RGBA *s = strip[0];
	Pointf focus = c + f;
	const __m128d fx = _mm_set1_pd(focus.x), fy = _mm_set1_pd(focus.y), ox = _mm_set1_pd(f.x), oy = _mm_set1_pd(f.y);
	const __m128d zero = _mm_setzero_pd(), k = _mm_set1_pd(C), least = _mm_set1_pd(0.001);
	VectorInterpolator ip(Interpolator(xform, x, y, n));
	const int style = this->style;
	// Two pixels at a time: the packed double operations round as the scalar ones do, so
	// each index is the one the formula gives for its pixel alone.
	for(unsigned i = 0; i < n; i += 2) {
		__m128i uv = ip.at;
		ip.Step();
		uv = _mm_unpacklo_epi64(uv, ip.at); // u0 v0 u1 v1
		if(i + 2 < n)
			ip.Step();
		__m128d pu = _mm_cvtepi32_pd(_mm_shuffle_epi32(uv, _MM_SHUFFLE(3, 1, 2, 0)));
		__m128d pv = _mm_cvtepi32_pd(_mm_shuffle_epi32(uv, _MM_SHUFFLE(2, 0, 3, 1)));
		__m128d dx = _mm_sub_pd(_mm_mul_pd(pu, _mm_set1_pd(1 / 256.0)), fx);
		__m128d dy = _mm_sub_pd(_mm_mul_pd(pv, _mm_set1_pd(1 / 256.0)), fy);
		__m128d a = _mm_add_pd(_mm_mul_pd(dx, ox), _mm_mul_pd(dy, oy));
		__m128d b = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
		__m128d q = _mm_sub_pd(_mm_mul_pd(a, a), _mm_mul_pd(k, b));
		// A negative root argument gives NaN, which fails the test below like a t below 0.001.
		__m128d t = _mm_div_pd(_mm_sub_pd(_mm_sqrt_pd(q), a), b);
		__m128i hv = _mm_cvttpd_epi32(_mm_div_pd(_mm_set1_pd(2047), t));
		int far = _mm_movemask_pd(_mm_cmpge_pd(t, least));
		int atfocus = _mm_movemask_pd(_mm_and_pd(_mm_cmpeq_pd(dx, zero), _mm_cmpeq_pd(dy, zero)));
		for(unsigned j = 0; j < 2 && i + j < n; j++, hv = _mm_srli_si128(hv, 4)) {
			int h = atfocus >> j & 1 ? 0 : far >> j & 1 ? _mm_cvtsi128_si32(hv) : 2047;
			if(style == GRADIENT_REFLECT)
				h = ((h & 2048) ? ~h : h) & 2047;
			else if(style == GRADIENT_REPEAT)
				h &= 2047;
			else
				h = std::clamp(h, 0, 2047);
			span[i + j] = s[h];
		}
	}
}

struct DownscaleImageMaker : ImageMaker {
	Image img;
	int   nx, ny;
	bool  co;

	String Key() const override {
		String k;
		int64 id = img.GetSerialId();
		k.Cat((const char *)&id, 8);
		k.Cat((const char *)&nx, 4);
		k.Cat((const char *)&ny, 4);
		return k;
	}
	Image Make() const override { return DownScale(img, nx, ny, co); }
};

struct GradientImageMaker : ImageMaker {
	RGBA                        c1, c2;
	const Vector<GradientStop> *stops;
	int                         n;

	String Key() const override {
		String k;
		k.Cat((const char *)&c1, 4);
		k.Cat((const char *)&c2, 4);
		k.Cat((const char *)&n, 4);
		for(const GradientStop& s : *stops) {
			k.Cat((const char *)&s.pos, 8);
			k.Cat((const char *)&s.color, 4);
		}
		return k;
	}
	Image Make() const override { return MakeGradient(c1, *stops, c2, n); }
};

} // namespace

PainterImageSpanData::PainterImageSpanData(dword flags, const Xform2D& m, const Image& img, bool cached, bool co)
{
	style = flags & 15;
	hstyle = flags & 3;
	vstyle = flags & 12;
	fast = flags & FILL_FAST;
	int nx = 1, ny = 1;
	if(!fast) {
		Sizef s = m.GetScaleXY();
		if(s.cx >= 0.01 && s.cy >= 0.01) {
			nx = (int)std::max(1.0, 1 / s.cx);
			ny = (int)std::max(1.0, 1 / s.cy);
		}
	}
	if(nx == 1 && ny == 1) {
		xform = Xform2D::Inverse(m);
		image = img;
	}
	else {
		if(cached) {
			DownscaleImageMaker mk;
			mk.img = img;
			mk.nx = nx;
			mk.ny = ny;
			mk.co = co;
			image = CacheMakeImage(mk);
		}
		else
			image = DownScale(img, nx, ny, co);
		xform = Xform2D::Compose(Xform2D::Inverse(m), Xform2D::Scale(1.0 / nx, 1.0 / ny));
	}
	cx = image.GetWidth();
	cy = image.GetHeight();
	maxx = cx - 1;
	maxy = cy - 1;
	ax = cx ? 2 * cx * (6000000 / cx) : 0;
	ay = cy ? 2 * cy * (6000000 / cy) : 0;
}

SpanSource *MakeImageSpan(const PainterImageSpanData& d)
{
	return new ImageSpan(d);
}

SpanSource *MakeRadialSpan(const Xform2D& m, const Pointf& f, const Pointf& c, double r, const Image& strip,
                           int style)
{
	return new RadialSpan(Xform2D::Inverse(m), f, c, r, strip, style);
}

Image DownScale(const Image& img, int nx, int ny, bool co)
{
	nx = std::max(nx, 1);
	ny = std::max(ny, 1);
	Size isz = img.GetSize();
	int cx = (isz.cx + nx - 1) / nx, cy = (isz.cy + ny - 1) / ny;
	ImageBuffer ib(cx, cy);
	auto row = [&](int y) {
		int y0 = y * ny, y1 = std::min(y0 + ny, isz.cy);
		for(int x = 0; x < cx; x++) {
			int x0 = x * nx, x1 = std::min(x0 + nx, isz.cx);
			unsigned r = 0, g = 0, b = 0, a = 0;
			for(int yy = y0; yy < y1; yy++) {
				const RGBA *s = img[yy] + x0;
				for(int xx = x0; xx < x1; xx++, s++) {
					r += s->r;
					g += s->g;
					b += s->b;
					a += s->a;
				}
			}
			unsigned n = (x1 - x0) * (y1 - y0);
			ib[y][x] = RGBA{(byte)(b / n), (byte)(g / n), (byte)(r / n), (byte)(a / n)};
		}
	};
	if(co)
		CoFor(cy, row);
	else
		for(int y = 0; y < cy; y++)
			row(y);
	return Image(ib);
}

Image MakeGradient(const RGBA& c1, const Vector<GradientStop>& stops, const RGBA& c2, int n)
{
	n = std::max(n, 1);
	ImageBuffer ib(n, 1);
	RGBA *t = ib[0];
	RGBA prev = c1;
	int prevpos = 0;
	auto segment = [&](int pos, const RGBA& next) {
		int len = pos - prevpos;
		for(int k = 0; k < len; k++) {
			auto ch = [&](byte RGBA::*c) { return (byte)((prev.*c * len + (next.*c - prev.*c) * k) / len); };
			t[prevpos + k] = RGBA{ch(&RGBA::b), ch(&RGBA::g), ch(&RGBA::r), ch(&RGBA::a)};
		}
		if(len > 0)
			prevpos = pos;
		prev = next;
	};
	for(const GradientStop& s : stops)
		segment((int)(s.pos * (n - 1)), s.color);
	segment(n - 1, c2);
	t[n - 1] = c2;
	return Image(ib);
}

// The painter's fill operations -----------------------------------------------------------------

void BufferPainter::RenderImage(double width, const Image& image, const Xform2D& xform, dword flags)
{
	current = Pointf(DOUBLE_NULL, DOUBLE_NULL);
	if(image.GetWidth() <= 0 || image.GetHeight() <= 0)
		return;
	Xform2D m = Xform2D::Compose(xform, pathattr.mtx);
	// A singular placement maps the image onto nothing.
	if(!Xform2D::Inverse(m).IsFinite())
		return;
	PainterImageSpanData d(flags, m, image, imagecache, co);
	RenderPath(width, [d] { return MakeImageSpan(d); }, RGBA{0, 0, 0, 0});
}

void BufferPainter::DoFillImage(const Image& image, const Xform2D& m, dword flags)
{
	DoClose();
	RenderImage(-1, image, m, flags);
}

void BufferPainter::DoStrokeImage(double width, const Image& image, const Xform2D& m, dword flags)
{
	RenderImage(width, image, m, flags);
}

Image BufferPainter::Gradient(const RGBA& c1, const RGBA& c2, int n)
{
	if(!imagecache)
		return MakeGradient(c1, pathattr.stops, c2, n);
	GradientImageMaker m;
	m.c1 = c1;
	m.c2 = c2;
	m.stops = &pathattr.stops;
	m.n = n;
	return CacheMakeImage(m);
}

namespace {

dword GradientFlags(int style)
{
	int s = style & 127;
	return (s == 0 ? FILL_HPAD : s == 1 ? FILL_HREPEAT : FILL_HREFLECT) | FILL_VPAD | (style & 128);
}

} // namespace

void BufferPainter::RenderLinear(double width, const Pointf& p1, const RGBA& c1, const Pointf& p2, const RGBA& c2,
                                 int style)
{
	// Between equal points there is no direction: the end colour fills.
	if(p1 == p2) {
		RenderPath(width, SpanMaker(), c2);
		return;
	}
	double len = Distance(p1, p2) * pathattr.mtx.GetScale();
	int n = (int)std::clamp(len, 2.0, 16384.0);
	Image strip = Gradient(c1, c2, n);
	if(width < 0)
		FillImage(strip, p1, p2, GradientFlags(style));
	else
		StrokeImage(width, strip, p1, p2, GradientFlags(style));
}

void BufferPainter::DoFillLinear(const Pointf& p1, const RGBA& c1, const Pointf& p2, const RGBA& c2, int style)
{
	RenderLinear(-1, p1, c1, p2, c2, style);
}

void BufferPainter::DoStrokeLinear(double width, const Pointf& p1, const RGBA& c1, const Pointf& p2, const RGBA& c2,
                                   int style)
{
	RenderLinear(width, p1, c1, p2, c2, style);
}

void BufferPainter::RenderLinearXform(double width, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style)
{
	Image strip = Gradient(c1, c2, 500);
	Xform2D x = Xform2D::Compose(Xform2D::Scale(0.002), m);
	if(width < 0)
		DoFillImage(strip, x, GradientFlags(style));
	else
		DoStrokeImage(width, strip, x, GradientFlags(style));
}

void BufferPainter::DoFillLinearXform(const RGBA& c1, const RGBA& c2, const Xform2D& m, int style)
{
	RenderLinearXform(-1, c1, c2, m, style);
}

void BufferPainter::DoStrokeLinearXform(double width, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style)
{
	RenderLinearXform(width, c1, c2, m, style);
}

void BufferPainter::RenderRadial(double width, const Pointf& f, const RGBA& c1, const Pointf& c, double r,
                                 const RGBA& c2, const Xform2D& m, int style)
{
	if(!Xform2D::Inverse(m).IsFinite() || !(r > 0)) {
		current = Pointf(DOUBLE_NULL, DOUBLE_NULL);
		return;
	}
	Image strip = Gradient(c1, c2, 2048);
	RenderPath(width, [=] { return MakeRadialSpan(m, f, c, r, strip, style); }, RGBA{0, 0, 0, 0});
}

void BufferPainter::DoFillRadial(const Pointf& f, const RGBA& c1, const Pointf& c, double r, const RGBA& c2,
                                 int style)
{
	RenderRadial(-1, f, c1, c, r, c2, pathattr.mtx, style);
}

void BufferPainter::DoStrokeRadial(double width, const Pointf& f, const RGBA& c1, const Pointf& c, double r,
                                   const RGBA& c2, int style)
{
	RenderRadial(width, f, c1, c, r, c2, pathattr.mtx, style);
}

void BufferPainter::DoFillRadialXform(const Pointf& f, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style)
{
	RenderRadial(-1, f, c1, Pointf(0, 0), 1, c2, Xform2D::Compose(m, pathattr.mtx), style);
}

void BufferPainter::DoStrokeRadialXform(double width, const Pointf& f, const RGBA& c1, const RGBA& c2,
                                        const Xform2D& m, int style)
{
	RenderRadial(width, f, c1, Pointf(0, 0), 1, c2, Xform2D::Compose(m, pathattr.mtx), style);
}

} // namespace Qel
