// The eight orientations of an image.
#include <Draw/Draw.h>

#include "../ImageOps/ImageOpsInternal.h"

namespace Qel {

namespace {

// The result of one transform: dest(x, y) = source(map(x, y)) over the result's size, and
// each spot moved by spot(x, y).
template <class Map, class Spot>
Image Transform(const Image& img, bool swap, Map map, Spot spot, bool keepResolution = true)
{
	if(img.IsEmpty())
		return img;
	Image src = ReadableImage(img);
	Size s = img.GetSize();
	// Quarter turns and transpositions exchange width and height.
	Size d = swap ? Size(s.cy, s.cx) : s;
	ImageBuffer b(d);
	for(int y = 0; y < d.cy; y++) {
		RGBA *t = b[y];
		for(int x = 0; x < d.cx; x++) {
			// map goes backward, from a result position to the source pixel, so each result pixel
			// is written exactly once. spot goes forward, from source to result, so for quarter
			// turns the two formulas differ.
			Point p = map(x, y, s);
			t[x] = src[p.y][p.x];
		}
	}
	Point h = spot(img.GetHotSpot(), s), h2 = spot(img.Get2ndSpot(), s);
	// A mirror can reverse the order of the spots: at width 10, x values 2 and 7 become 7 and 2,
	// and are stored as 2 and 7 again.
	b.SetHotSpot(Point(std::min(h.x, h2.x), std::min(h.y, h2.y)));
	b.Set2ndSpot(Point(std::max(h.x, h2.x), std::max(h.y, h2.y)));
	b.SetDots(swap ? Size(img.GetDots().cy, img.GetDots().cx) : img.GetDots());
	// 255 is read back as -1, no resolution.
	b.SetResolution(keepResolution ? img.GetResolution() : 255);
	// Moving pixels changes no alpha, so the kind still holds.
	b.SetKind(src.GetStoredKind());
	return Image(b);
}

} // namespace

Image FlipLeftRight(const Image& img)
{
	// A mirror is its own inverse, so map and spot share one formula.
	return Transform(img, false, [](int x, int y, Size s) { return Point(s.cx - 1 - x, y); },
	                 [](Point p, Size s) { return Point(s.cx - 1 - p.x, p.y); });
}

Image FlipTopBottom(const Image& img)
{
	return Transform(img, false, [](int x, int y, Size s) { return Point(x, s.cy - 1 - y); },
	                 [](Point p, Size s) { return Point(p.x, s.cy - 1 - p.y); });
}

Image Rotate180(const Image& img)
{
	return Transform(img, false, [](int x, int y, Size s) { return Point(s.cx - 1 - x, s.cy - 1 - y); },
	                 [](Point p, Size s) { return Point(s.cx - 1 - p.x, s.cy - 1 - p.y); }, false);
}

Image TransposeImage(const Image& img)
{
	return Transform(img, true, [](int x, int y, Size) { return Point(y, x); },
	                 [](Point p, Size) { return Point(p.y, p.x); });
}

Image AntiTransposeImage(const Image& img)
{
	return Transform(img, true, [](int x, int y, Size s) { return Point(s.cx - 1 - y, s.cy - 1 - x); },
	                 [](Point p, Size s) { return Point(s.cy - 1 - p.y, s.cx - 1 - p.x); });
}

Image Rotate90Cw(const Image& img)
{
	// For a 4 x 3 source, result (0, 0) reads source (0, 2), the bottom left corner, while a spot
	// at (0, 0) moves to (2, 0), the top right.
	return Transform(img, true, [](int x, int y, Size s) { return Point(y, s.cy - 1 - x); },
	                 [](Point p, Size s) { return Point(s.cy - 1 - p.y, p.x); });
}

Image Rotate90Ccw(const Image& img)
{
	// Here result (0, 0) of a 4 x 3 source reads (3, 0), its top right corner.
	return Transform(img, true, [](int x, int y, Size s) { return Point(s.cx - 1 - y, x); },
	                 [](Point p, Size s) { return Point(p.y, s.cx - 1 - p.x); });
}

Image OrientImage(const Image& img, int code)
{
	switch(code) {
	case 1: return FlipLeftRight(img);
	case 2: return Rotate180(img);
	case 3: return FlipTopBottom(img);
	case 4: return TransposeImage(img);
	case 5: return Rotate90Cw(img);
	case 6: return AntiTransposeImage(img);
	case 7: return Rotate90Ccw(img);
	// Shares the block of img; no pixels are copied.
	default: return img;
	}
}

} // namespace Qel
