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
	// The image inside a border of two background pixels: every neighbour is one read.
	int stride = w + 4;
	Vector<RGBA> padded;
	padded.SetCount(stride * (h + 4), background);
	const RGBA *src = img.Begin();
	for(int y = 0; y < h; y++)
		for(int x = 0; x < w; x++)
			padded[(y + 2) * stride + x + 2] = src ? src[y * w + x] : RGBA{0, 0, 0, 0};
	// Corner j turns corner 0's offsets j quarter turns clockwise: (dx, dy) -> (-dy, dx).
	int offset[4][12];
	for(int j = 0; j < 4; j++)
		for(int k = 0; k < 12; k++) {
			int dx = sOffsets[k][0], dy = sOffsets[k][1];
			for(int t = 0; t < j; t++) {
				int ndx = -dy;
				dy = dx;
				dx = ndx;
			}
			offset[j][k] = dy * stride + dx;
		}
	static const int cornerX[4] = {0, 1, 1, 0}, cornerY[4] = {0, 0, 1, 1};
	ImageBuffer b(2 * w, 2 * h);
	auto d = UpscaleColorDistance;
	for(int y = 0; y < h; y++)
		for(int x = 0; x < w; x++) {
			const RGBA *s = &padded[(y + 2) * stride + x + 2];
			for(int j = 0; j < 4; j++) {
				const int *o = offset[j];
				RGBA n[12];
				for(int k = 0; k < 12; k++)
					n[k] = s[o[k]];
				int e = d(n[E], n[C]) + d(n[E], n[G]) + d(n[A], n[D0]) + d(n[A], n[B1]) + 4 * d(n[B], n[D]);
				int i = d(n[B], n[F]) + d(n[B], n[A1]) + d(n[D], n[A0]) + d(n[D], n[H]) + 4 * d(n[E], n[A]);
				RGBA out = n[E];
				if(e < i) {
					RGBA X = d(n[E], n[D]) <= d(n[E], n[B]) ? n[D] : n[B];
					out.b = (n[E].b + X.b) >> 1;
					out.g = (n[E].g + X.g) >> 1;
					out.r = (n[E].r + X.r) >> 1;
				}
				b[2 * y + cornerY[j]][2 * x + cornerX[j]] = out;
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
