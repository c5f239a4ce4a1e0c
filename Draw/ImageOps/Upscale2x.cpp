// The edge-directed 2x enlargement: each pixel's four sub-pixels either repeat it or blend
// it with the neighbour across a diagonal edge, rendered over white and over black so that
// the alpha can be rebuilt, then cleaned of stray translucent pixels.
#include <Draw/Draw.h>

namespace Qel {

namespace {

// Keeps a pixel that has a neighbour on every side, a nearly opaque neighbour, or enough
// alpha of its own.
struct SFilter : ImageFilter9 {
	RGBA Compute(const RGBA **s) override
	{
		RGBA c = s[1][1], n[4] = {s[0][1], s[1][0], s[1][2], s[2][1]};
		bool all = true, strong = false;
		for(RGBA p : n) {
			all = all && p.a;
			strong = strong || p.a > 230;
		}
		return all || strong || c.a > 110 ? c : RGBA{0, 0, 0, 0};
	}
};

// The twelve neighbours of corner 0, in the order E A B C D F G H A1 B1 A0 D0.
const int sOffsets[12][2] = {
    {0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {-1, -2}, {0, -2}, {-2, -1}, {-2, 0},
};

enum { E, A, B, C, D, F, G, H, A1, B1, A0, D0 };

} // namespace

int UpscaleColorDistance(RGBA p, RGBA q)
{
	// 48 Y + 7 U + 6 V of the differences, with U and V not made absolute.
	int dr = abs(p.r - q.r), dg = abs(p.g - q.g), db = abs(p.b - q.b);
	return 16169 * dr + 23345 * dg + 8486 * db;
}

Image Upscale2xOpaque(const Image& img, RGBA background)
{
	if(img.IsEmpty())
		return Image();
	int w = img.GetWidth(), h = img.GetHeight();
	// The image inside a border of two background pixels and one more row: every neighbour
	// is one read.
	int stride = w + 4, count = stride * (h + 4);
	Vector<RGBA> padded;
	padded.SetCount(count + stride + 1, background);
	RGBA *pixel = padded.begin();
	const RGBA *src = img.Begin();
	for(int y = 0; y < h; y++)
		for(int x = 0; x < w; x++)
			pixel[(y + 2) * stride + x + 2] = src ? src[y * w + x] : RGBA{0, 0, 0, 0};
	// Every distance the rule takes is between two neighbouring pixels, so each is computed
	// once: table k holds, for each pixel p, the distance to the pixel step[k] after it.
	enum { RIGHT, DOWN, DOWN_RIGHT, DOWN_LEFT };
	const int step[4] = {1, stride, stride + 1, stride - 1};
	Vector<int> tables;
	tables.SetCount(4 * count);
	int *dt = tables.begin();
	for(int k = 0; k < 4; k++)
		for(int p = 0; p < count; p++)
			dt[k * count + p] = UpscaleColorDistance(pixel[p], pixel[p + step[k]]);
	// The distance between the neighbours at offsets u and v of a 5 x 5 block, as its place
	// in the tables relative to the block's centre.
	auto place = [&](const int *u, const int *v) {
		if(v[1] < u[1] || (v[1] == u[1] && v[0] < u[0]))
			std::swap(u, v);
		int dx = v[0] - u[0], dy = v[1] - u[1];
		int k = dy == 0 ? RIGHT : dx == 0 ? DOWN : dx > 0 ? DOWN_RIGHT : DOWN_LEFT;
		return k * count + u[1] * stride + u[0];
	};
	// For corner j (corner 0's offsets turned j quarter turns clockwise, (dx, dy) -> (-dy,
	// dx)): the places of the five distances of e, the five of i, of E-D and of E-B, and the
	// offsets of D and B.
	static const int pairs[12][2] = {{E, C}, {E, G}, {A, D0}, {A, B1}, {B, D}, {B, F},
	                                 {B, A1}, {D, A0}, {D, H}, {E, A}, {E, D}, {E, B}};
	int where[4][12], offsetD[4], offsetB[4];
	for(int j = 0; j < 4; j++) {
		int turned[12][2];
		for(int k = 0; k < 12; k++) {
			int dx = sOffsets[k][0], dy = sOffsets[k][1];
			for(int t = 0; t < j; t++) {
				int ndx = -dy;
				dy = dx;
				dx = ndx;
			}
			turned[k][0] = dx;
			turned[k][1] = dy;
		}
		for(int k = 0; k < 12; k++)
			where[j][k] = place(turned[pairs[k][0]], turned[pairs[k][1]]);
		offsetD[j] = turned[D][1] * stride + turned[D][0];
		offsetB[j] = turned[B][1] * stride + turned[B][0];
	}
	static const int cornerX[4] = {0, 1, 1, 0}, cornerY[4] = {0, 0, 1, 1};
	ImageBuffer b(2 * w, 2 * h);
	for(int y = 0; y < h; y++) {
		RGBA *t[2] = {b[2 * y], b[2 * y + 1]};
		for(int x = 0; x < w; x++) {
			int at = (y + 2) * stride + x + 2;
			const int *d = dt + at;
			RGBA c = pixel[at];
			for(int j = 0; j < 4; j++) {
				const int *o = where[j];
				int e = d[o[0]] + d[o[1]] + d[o[2]] + d[o[3]] + 4 * d[o[4]];
				int i = d[o[5]] + d[o[6]] + d[o[7]] + d[o[8]] + 4 * d[o[9]];
				RGBA out = c;
				if(e < i) {
					RGBA X = pixel[at + (d[o[10]] <= d[o[11]] ? offsetD[j] : offsetB[j])];
					out.b = (c.b + X.b) >> 1;
					out.g = (c.g + X.g) >> 1;
					out.r = (c.r + X.r) >> 1;
				}
				t[cornerY[j]][2 * x + cornerX[j]] = out;
			}
		}
	}
	return Image(b);
}

Image Upscale2x(const Image& img)
{
	if(img.GetSize() == Size(0, 0))
		return img;
	Point hot = img.GetHotSpot(), second = img.Get2ndSpot();
	Image r;
	if(second.x > 0 || second.y > 0)
		r = PixelZoom(img, 2, 2);
	else {
		const RGBA white{255, 255, 255, 255}, black{0, 0, 0, 255};
		Size sz = img.GetSize();
		Image w = OverImage(SolidImageRGBA(sz, white), img);
		Image k = OverImage(SolidImageRGBA(sz, black), img);
		r = AlphaFromTwoBackgrounds(Upscale2xOpaque(w, white), Upscale2xOpaque(k, black));
		SFilter f;
		r = FilterImage(r, f);
	}
	ImageBuffer b(r);
	b.SetResolution(IMAGE_RESOLUTION_UHD);
	b.SetHotSpot(Point(2 * hot.x, 2 * hot.y));
	b.Set2ndSpot(Point(2 * second.x, 2 * second.y));
	return Image(b);
}

} // namespace Qel
