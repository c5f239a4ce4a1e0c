// The image target over two DIB sections, the colour and the alpha.
#include <WindowCore/WindowCore.h>

namespace Qel {

// Draws into two memory bitmaps of equal size and merges them into an image. Create makes both
// sections and attaches this target to the colour one and alphaTarget to the other, which counts
// only after AlphaDraw has been called. MakeImage then reads the pixels of both directly, and the
// destructor detaches the targets before their device contexts are deleted.
static struct sInit {
	sInit() { InitWin32Unit(); }
} sInit__;

ImageDraw::ImageDraw(Size sz)
{
	Create(sz);
}

ImageDraw::ImageDraw(int cx, int cy)
{
	Create(Size(cx, cy));
}

void ImageDraw::CreateSection(Section& s)
{
	s.dc = CreateCompatibleDC(ScreenInfoHdc());
	BitmapInfo info(size.cx, size.cy);
	void *bits = nullptr;
	s.bitmap = CreateDIBSection(ScreenInfoHdc(), info, DIB_RGB_COLORS, &bits, NULL, 0);
	s.pixels = (RGBA *)bits;
	s.prior = SelectObject(s.dc, s.bitmap);
}

void ImageDraw::DestroySection(Section& s)
{
	// GDI does not delete a bitmap that is still selected, so the prior one goes back first.
	SelectObject(s.dc, s.prior);
	DeleteObject(s.bitmap);
	DeleteDC(s.dc);
	s = Section();
}

void ImageDraw::Create(Size sz)
{
	GuiLock __;
	size = sz;
	CreateSection(colour);
	CreateSection(alpha);
	Attach(colour.dc);
	alphaTarget.Attach(alpha.dc);
	SetClipBounds(Rect(0, 0, sz.cx, sz.cy));
	alphaTarget.SetClipBounds(Rect(0, 0, sz.cx, sz.cy));
	hasAlpha = false;
}

ImageDraw::~ImageDraw()
{
	GuiLock __;
	Detach();
	alphaTarget.Detach();
	DestroySection(alpha);
	DestroySection(colour);
}

SystemDraw& ImageDraw::AlphaDraw()
{
	// Blackened only once, so later calls add to the opacity already drawn.
	if(!hasAlpha) {
		alphaTarget.DoFillRect(0, 0, size.cx, size.cy, Color(0, 0, 0));
		hasAlpha = true;
	}
	return alphaTarget;
}

Image ImageDraw::MakeImage(bool premultiply)
{
	GuiLock __;
	// An empty size or a colour section that could not be made gives an empty image.
	if(size.cx <= 0 || size.cy <= 0 || !colour.pixels)
		return Image();
	GdiFlush(); // the sections' pixels are current only once GDI has drawn everything
	ImageBuffer b;
	if(!b.TryCreate(size)) // the sections could be had, their copy cannot
		return Image();
	const RGBA *c = colour.pixels;
	RGBA *t = b.Begin();
	int n = size.cx * size.cy;
	if(hasAlpha) {
		const RGBA *a = alpha.pixels;
		for(int i = 0; i < n; i++)
			t[i] = RGBA{c[i].b, c[i].g, c[i].r, a[i].r};
		if(premultiply)
			b.Premultiply();
		b.SetKind(IMAGE_ALPHA);
	}
	else {
		for(int i = 0; i < n; i++)
			t[i] = RGBA{c[i].b, c[i].g, c[i].r, 255};
		b.SetKind(IMAGE_OPAQUE);
	}
	return Image(b);
}

ImageBuffer::ImageBuffer(ImageDraw& w)
{
	Image img = w.ToImage();
	TakeImage(img);
}

} // namespace Qel
