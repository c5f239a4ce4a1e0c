// The colours of image fills, linear and radial gradients and filled runs against their rules
// written out plainly, pixel by pixel: every texel through the extend fetch, the radial index
// from its formula, each run pixel blended alone.
#include <Painter/Painter.h>

#include <gtest/gtest.h>

#include <math.h>

using namespace Qel;

namespace {

// Device pixels to source units with steps of whole 1/256 units and points at half units, so
// that a span's stepping lands on each pixel's own point, (int)(256 * p + 0.5) exactly. The
// factors are dyadic and the determinant a power of two: inverting back gives this exactly.
Xform2D Exact(double xx, double xy, double yx, double yy, double tx, double ty)
{
	Xform2D m;
	m.x = Pointf(xx, xy);
	m.y = Pointf(yx, yy);
	m.t = Pointf(tx - 0.5 / 256, ty - 0.5 / 256);
	return m;
}

const Xform2D PLACES[] = {
	Exact(1, 0, 0, 1, -3.25, -2),           // shifted by a fraction of a texel
	Exact(0.5, -0.5, 0.5, 0.5, 1.75, -4),   // turned by 45 degrees, enlarged
	Exact(-1, 0, 0, 0.5, 9.125, 0.25),      // mirrored, stretched vertically
	Exact(1.5, 0.5, 0.5, 0.5, -10, -5.375), // sheared
	Exact(0.25, 0, 0, 0.5, -0.5, -1.5),     // enlarged 4 x 2
};

int Fixed(double x) { return (int)(x * 256 + 0.5); }

int Mod(int a, int m) { return (a % m + m) % m; }

// The texel at (x, y) under the extend modes of the fill flags; transparent outside the image
// unless both directions extend.
RGBA Extended(const Image& img, dword flags, int x, int y)
{
	auto axis = [](int mode, int x, int n) {
		int a = 2 * n * (6000000 / n);
		switch(mode) {
		case 3: return Mod(((x + a) / n) & 1 ? a - 1 - x : x + a, n);
		case 2: return Mod(x + a, n);
		case 1: return std::clamp(x, 0, n - 1);
		}
		return x;
	};
	x = axis(flags & 3, x, img.GetWidth());
	y = axis((flags >> 2) & 3, y, img.GetHeight());
	if(x < 0 || y < 0 || x >= img.GetWidth() || y >= img.GetHeight())
		return RGBA{0, 0, 0, 0};
	return img[y][x];
}

// The colour at the point (u, v) in 1/256 texels.
RGBA Sample(const Image& img, dword flags, int u, int v)
{
	int ix = u >> 8, iy = v >> 8, fx = u & 255, fy = v & 255;
	bool near = ix >= -1 && iy >= -1 && ix <= img.GetWidth() && iy <= img.GetHeight();
	if((flags & 15) == 0 && !near)
		return RGBA{0, 0, 0, 0};
	if(flags & FILL_FAST)
		return Extended(img, flags, ix, iy);
	RGBA t[4] = {Extended(img, flags, ix, iy), Extended(img, flags, ix + 1, iy), Extended(img, flags, ix, iy + 1),
	             Extended(img, flags, ix + 1, iy + 1)};
	int w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
	auto mix = [&](byte RGBA::*c) {
		int s = 0;
		for(int i = 0; i < 4; i++)
			s += w[i] * (t[i].*c);
		return (byte)(s >> 16);
	};
	return RGBA{mix(&RGBA::b), mix(&RGBA::g), mix(&RGBA::r), mix(&RGBA::a)};
}

Image Texels(int cx, int cy, bool translucent)
{
	ImageBuffer ib(cx, cy);
	for(int y = 0; y < cy; y++)
		for(int x = 0; x < cx; x++) {
			int a = translucent ? 40 + 37 * ((x + 2 * y) % 6) : 255;
			ib[y][x] = RGBA{(byte)((x * 41 + y * 7) % 256 * a / 255), (byte)((y * 53 + 20) % 256 * a / 255),
			                (byte)((x * y * 29 + 90) % 256 * a / 255), (byte)a};
		}
	return Image(ib);
}

const char *Describe(const RGBA& c, char *buf)
{
	snprintf(buf, 40, "(%d, %d, %d, %d)", c.b, c.g, c.r, c.a);
	return buf;
}

} // namespace

TEST(Sampling, ImageFillsFollowTheExtendAndBilinearRules) {
	// Opaque and translucent images, a one-row strip (what linear gradients fill with), a
	// column and a single texel; spans that start left of the image and end right of it.
	const Image images[] = {Texels(7, 5, false), Texels(6, 4, true), Texels(9, 1, false), Texels(9, 1, true),
	                        Texels(1, 6, false), Texels(1, 1, true)};
	RGBA span[40];
	for(const Image& img : images)
		for(dword flags = 0; flags < 16; flags++)
			for(dword fast : {0u, (dword)FILL_FAST})
				for(const Xform2D& place : PLACES) {
					PainterImageSpanData d(flags | fast, Xform2D::Inverse(place), img, false);
					ASSERT_EQ(d.image.GetSize(), img.GetSize()) << "no reduction at these scales";
					ASSERT_EQ(d.xform, place);
					One<SpanSource> ss(MakeImageSpan(d));
					for(int y = -6; y < 14; y++) {
						int x0 = -8 + y % 3, n = 28 + y % 2;
						ss->Get(span, x0, y, n);
						for(int i = 0; i < n; i++) {
							Pointf p = place.Transform(x0 + i, y);
							RGBA want = Sample(img, flags | fast, Fixed(p.x), Fixed(p.y));
							if(span[i] != want) {
								char a[40], b[40];
								ADD_FAILURE() << img.GetWidth() << " x " << img.GetHeight() << " flags " << (flags | fast)
								              << " at (" << x0 + i << ", " << y << "): " << Describe(span[i], a)
								              << ", want " << Describe(want, b);
								return;
							}
						}
					}
				}
}

TEST(Sampling, OneRowImagesPaintAsTheirRowRepeated) {
	// What linear gradients fill with, through the painter under any placement: the same
	// pixels as a two-row image of that row, sampled in both directions.
	const Image rows[] = {Texels(13, 1, false), Texels(13, 1, true)};
	const Pointf ends[][2] = {{{3, 4}, {40, 29}}, {{37.3, 2.1}, {5.6, 11.8}}, {{20, 3}, {20.4, 30}}, {{2, 2}, {5, 3}}};
	for(const Image& row : rows) {
		ImageBuffer two(row.GetWidth(), 2);
		for(int y = 0; y < 2; y++)
			memcpy(two[y], row[0], 4 * row.GetWidth());
		Image doubled(two);
		for(dword h = 0; h < 4; h++)
			for(dword v : {FILL_VPAD, FILL_VREPEAT, FILL_VREFLECT})
				for(dword fast : {0u, (dword)FILL_FAST})
					for(const auto& e : ends) {
						dword flags = h | v | fast;
						ImageBuffer a(44, 32), b(44, 32);
						for(ImageBuffer *ib : {&a, &b}) {
							BufferPainter p(*ib);
							p.Clear(RGBA{0, 0, 0, 0});
							p.Circle(22, 16, 15).FillImage(ib == &a ? row : doubled, e[0], e[1], flags);
						}
						EXPECT_EQ(memcmp(a.Begin(), b.Begin(), 4 * a.GetLength()), 0)
						    << "flags " << flags << " from " << e[0].x << ", " << e[0].y;
					}
	}
}

TEST(Sampling, RadialIndicesFollowTheirFormula) {
	// A strip whose pixels tell their index.
	ImageBuffer sb(2048, 1);
	for(int k = 0; k < 2048; k++)
		sb[0][k] = RGBA{(byte)(k & 255), (byte)(k >> 8), 0, 255};
	Image strip(sb);
	struct Case {
		Pointf f, c;
		double r;
	} cases[] = {
		{{9.75, 8}, {9.75, 8}, 7},    // focus at the centre
		{{9.75, 8}, {12.5, 6}, 9.25}, // off the centre
		{{9.75, 8}, {3, 2}, 4},       // outside the circle: some rays miss it
		{{9.75, 8}, {9.75, 8}, 0.01}, // a tiny circle
	};
	RGBA span[64];
	int atfocus = 0;
	for(const Case& c : cases)
		for(int style : {(int)GRADIENT_PAD, (int)GRADIENT_REPEAT, (int)GRADIENT_REFLECT, 130})
			for(const Xform2D& place : PLACES) {
				One<SpanSource> ss(MakeRadialSpan(Xform2D::Inverse(place), c.f, c.c, c.r, strip, style));
				Pointf o = c.f - c.c;
				double C = o.x * o.x + o.y * o.y - c.r * c.r;
				for(int y = -4; y < 30; y++)
					for(int n : {1, 2, 7, 40}) {
						int x0 = -6 + y % 5;
						ss->Get(span, x0, y, n);
						for(int i = 0; i < n; i++) {
							Pointf p = place.Transform(x0 + i, y);
							double dx = Fixed(p.x) / 256.0 - c.f.x, dy = Fixed(p.y) / 256.0 - c.f.y;
							int h = 0;
							if(dx == 0 && dy == 0)
								atfocus++;
							else {
								double a = dx * o.x + dy * o.y, b = dx * dx + dy * dy, q = a * a - C * b;
								double t = q >= 0 ? (sqrt(q) - a) / b : -1;
								h = t >= 0.001 ? (int)std::min(2047 / t, 1e9) : 2047;
							}
							h = style == GRADIENT_REFLECT ? ((h & 2048) ? ~h : h) & 2047
							  : style == GRADIENT_REPEAT  ? h & 2047
							                              : std::clamp(h, 0, 2047);
							int got = span[i].b + 256 * span[i].g;
							if(got != h) {
								ADD_FAILURE() << "style " << style << " r " << c.r << " at (" << x0 + i << ", " << y
								              << ") of " << n << ": index " << got << ", want " << h;
								return;
							}
						}
					}
			}
	EXPECT_GT(atfocus, 0) << "some pixel lies on the focus";
}

TEST(Fillers, RunsAndPixelsBlendByTheirRules) {
	// Opaque, clear and translucent sources in groups and alone, and ones whose colour exceeds
	// their alpha (each channel keeps its low 8 bits); over translucent and opaque pixels.
	const RGBA sources[] = {{10, 20, 30, 255}, {40, 50, 60, 255}, {1, 2, 3, 255},    {9, 9, 9, 255},
	                        {0, 0, 0, 0},      {0, 0, 0, 0},      {0, 0, 0, 0},      {0, 0, 0, 0},
	                        {50, 0, 100, 128}, {0, 0, 0, 0},      {200, 10, 250, 20}, {7, 7, 7, 255},
	                        {60, 60, 60, 127}, {0, 0, 0, 1},      {90, 80, 70, 200}, {3, 2, 1, 254},
	                        {0, 0, 0, 0},      {30, 30, 30, 30},  {5, 5, 5, 255},    {250, 250, 250, 250},
	                        {0, 0, 0, 0},      {0, 0, 0, 0},      {8, 0, 0, 0},      {0, 0, 0, 0}};
	const int N = sizeof(sources) / sizeof(sources[0]);
	auto over = [](RGBA& t, const RGBA& s) {
		int f = 256 - s.a - (s.a >> 7);
		t = RGBA{(byte)(s.b + ((t.b * f) >> 8)), (byte)(s.g + ((t.g * f) >> 8)), (byte)(s.r + ((t.r * f) >> 8)),
		         (byte)(s.a + ((t.a * (256 - s.a)) >> 8))};
	};
	auto pixels = [](RGBA *row, int n) {
		for(int x = 0; x < n; x++)
			row[x] = RGBA{(byte)(17 * x), (byte)(255 - 9 * x), (byte)(100 + x), (byte)(x & 1 ? 255 : 150 + x)};
	};
	struct Source : SpanSource {
		const RGBA *s;
		void Get(RGBA *span, int x, int, unsigned n) override { memcpy(span, s + x, 4 * n); }
	} source;
	source.s = sources;
	for(int start = 0; start < 4; start++)
		for(int n = 0; start + n <= N; n++) {
			RGBA row[N], want[N], buffer[N + 1];
			pixels(row, N);
			pixels(want, N);
			for(int x = start; x < start + n; x++)
				over(want[x], sources[x]);
			SpanFiller f;
			f.t = row;
			f.buffer = buffer;
			f.ss = &source;
			f.Start(start, N - 1);
			f.Render(256, n);
			for(int x = 0; x < N; x++)
				ASSERT_EQ(row[x], want[x]) << "run of " << n << " from " << start << ", pixel " << x;
		}

	// A translucent colour's runs, whole and at partial coverage (every channel, alpha
	// included, scaled first).
	for(RGBA c : {RGBA{50, 0, 100, 128}, RGBA{200, 10, 250, 20}, RGBA{1, 2, 3, 254}})
		for(int cover : {256, 100})
			for(int n = 0; n < 11; n++) {
				RGBA row[12], want[12];
				pixels(row, 12);
				pixels(want, 12);
				RGBA s = cover == 256 ? c : RGBA{(byte)(c.b * cover >> 8), (byte)(c.g * cover >> 8), (byte)(c.r * cover >> 8),
				                                 (byte)(c.a * cover >> 8)};
				for(int x = 1; x <= n; x++)
					over(want[x], s);
				SolidFiller f;
				f.t = row;
				f.c = c;
				f.Start(1, 11);
				f.Render(cover, n);
				for(int x = 0; x < 12; x++)
					ASSERT_EQ(row[x], want[x]) << "run of " << n << " at coverage " << cover << ", pixel " << x;
			}

	// Single pixels: the colour times the coverage plus the pixel times f of the source
	// alpha, in every channel, alpha included.
	for(RGBA c : {RGBA{50, 0, 100, 128}, RGBA{200, 10, 250, 20}, RGBA{10, 20, 30, 255}})
		for(int cover : {256, 255, 129, 100, 1}) {
			RGBA row[12], want[12];
			pixels(row, 12);
			pixels(want, 12);
			int sa = (cover * c.a) >> 8, f = 256 - sa - (sa >> 7);
			for(RGBA& t : want)
				t = RGBA{(byte)(((cover * c.b) >> 8) + ((t.b * f) >> 8)), (byte)(((cover * c.g) >> 8) + ((t.g * f) >> 8)),
				         (byte)(((cover * c.r) >> 8) + ((t.r * f) >> 8)), (byte)(sa + ((t.a * f) >> 8))};
			SolidFiller f1;
			f1.t = row;
			f1.c = c;
			f1.Start(0, 11);
			for(int x = 0; x < 12; x++)
				f1.Render(cover);
			for(int x = 0; x < 12; x++)
				ASSERT_EQ(row[x], want[x]) << "coverage " << cover << ", pixel " << x;
		}
}
