// Rotation by any angle, nearest pixel, into a box of even sides.
#include <Draw/Draw.h>

#include "ImageOpsInternal.h"

#include <cmath>

namespace Qel {

// Sizes a box from the rotated corners, then walks its pixels and maps each back into the source,
// so the result has no holes.
Image RotateByAngle(const Image& img, int angle)
{
	if(img.IsEmpty())
		return Image();
	int W = img.GetWidth(), H = img.GetHeight();
	double s, c;
	SinCosDeciDegrees(-angle, s, c);
	double w = W / 2.0, h = H / 2.0;
	int64 cx = 2 * (int64)std::max(fabs(-h * s - w * c), fabs(w * c - h * s));
	// Half sides are truncated before doubling, so an unrotated width of 5 gives 4.
	int64 cy = 2 * (int64)std::max(fabs(w * s - h * c), fabs(-h * c - w * s));
	if(cx <= 0 || cy <= 0 || cx * cy > INT_MAX / 4)
		return Image();
	ImageBuffer b((int)cx, (int)cy);
	memset(b.Begin(), 0, (size_t)b.GetLength() * sizeof(RGBA));
	b.SetResolution(img.GetResolution());
	SinCosDeciDegrees(angle, s, c);
	int64 S = (int64)(128 * s), C = (int64)(128 * c);
	Image src = ReadableImage(img);
	for(int y = 0; y < cy; y++) {
		RGBA *t = b[y];
		int64 v = 2 * y - cy;
		for(int x = 0; x < cx; x++) {
			// u and v are doubled offsets from the centre; times 128 they count 1/256 pixels,
			// hence the shifts by 8.
			int64 u = 2 * x - cx;
			int64 sx = C * u + S * v + 128 * W, sy = -S * u + C * v + 128 * H;
			if(sx >= 0 && sy >= 0 && (sx >> 8) < W && (sy >> 8) < H)
				t[x] = src[(int)(sy >> 8)][(int)(sx >> 8)];
		}
	}
	return Image(b);
}

} // namespace Qel
