// The picture under the pointer during a drag: the dragged sample, faded towards its right
// and bottom edges and marked with a dotted corner, with the drag cursor over it.
#include "CtrlInternal.h"

namespace Qel {

namespace {

void Fade(RGBA& p, int num, int den)
{
	p.a = byte(p.a * num / den);
}

RGBA Dot(byte r, byte g, byte b, int alpha)
{
	RGBA p;
	p.r = r;
	p.g = g;
	p.b = b;
	p.a = byte(max(alpha, 0));
	return p;
}

} // namespace

Image MakeDragImage(const Image& cursor, const Image& sample)
{
	if(sample.IsEmpty()) {
		Image img = CtrlCoreImg::DndData();
		OverImageRect(img, Point(0, 0), cursor, Rect(0, 0, cursor.GetWidth(), cursor.GetHeight()));
		return img;
	}
	ImageBuffer b(128, 128);
	memset((void *)b.Begin(), 0, b.GetLength() * sizeof(RGBA));
	OverImageRect(b, Point(2, 22), sample, Rect(0, 0, sample.GetWidth(), sample.GetHeight()));
	b.Unmultiply();
	for(int y = 20; y < 96; y++)
		for(int x = 0; x < 128; x++)
			if(x < 96)
				Fade(b[y][x], 1, 2);
			else
				Fade(b[y][x], 128 - 4 * (x - 96), 256);
	for(int y = 96; y < 128; y++) {
		int h = 128 - 4 * (y - 96);
		for(int x = 0; x < 128; x++)
			if(x < 96)
				Fade(b[y][x], h, 256);
			else
				Fade(b[y][x], h * (255 - 8 * (x - 96)), 65536);
	}
	for(int x = 1; x <= 85; x++) {
		int alpha = 255 - 3 * (x - 1);
		b[21][x] = (x - 1) % 2 ? Dot(255, 255, 255, alpha) : Dot(0, 0, 128, alpha);
	}
	for(int y = 21; y <= 52; y++) {
		int alpha = 255 - 8 * (y - 21);
		b[y][1] = (y - 21) % 2 ? Dot(255, 255, 255, alpha) : Dot(0, 0, 0, alpha);
	}
	b.Premultiply();
	OverImageRect(b, Point(0, 0), cursor, Rect(0, 0, cursor.GetWidth(), cursor.GetHeight()));
	b.SetHotSpot(cursor.GetHotSpot());
	return Image(b);
}

} // namespace Qel
