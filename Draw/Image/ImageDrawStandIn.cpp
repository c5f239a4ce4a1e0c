// The memory bitmaps of the image drawing target and the image made of them.
#include <Draw/Draw.h>

namespace Qel {

// Prepares zeroed bitmaps to draw on and later merges them, pixel by pixel, into a new image. The
// bitmaps stay in place, so drawing can go on after an image is made.
void ImageDraw::Create(int cx, int cy, bool withAlpha)
{
	width = cx;
	height = cy;
	colour.Create(cx, cy);
	FillPixels(colour.Begin(), RGBA{0, 0, 0, 0}, colour.GetLength());
	hasAlpha = withAlpha;
	if(withAlpha) {
		alpha.Create(cx, cy);
		FillPixels(alpha.Begin(), RGBA{0, 0, 0, 0}, alpha.GetLength());
	}
	else
		alpha = ImageBuffer();
}

Image ImageDraw::MakeImage(bool premultiply)
{
	ImageBuffer b(width, height);
	const RGBA *c = colour.Begin();
	RGBA *t = b.Begin();
	int n = b.GetLength();
	if(hasAlpha) {
		const RGBA *a = alpha.Begin();
		for(int i = 0; i < n; i++)
			t[i] = RGBA{c[i].b, c[i].g, c[i].r, a[i].r};
		if(premultiply)
			b.Premultiply();
		b.SetKind(IMAGE_ALPHA);
	}
	else {
		// The alpha byte of the colour bitmap, cleared to 0 by Create, is ignored and replaced by
		// 255.
		for(int i = 0; i < n; i++)
			t[i] = RGBA{c[i].b, c[i].g, c[i].r, 255};
		b.SetKind(IMAGE_OPAQUE);
	}
	return Image(b);
}

} // namespace Qel
