// Painters over a buffer of their own, and the hooks that put the painter behind the drawing
// layer's image targets, paintings and rendered characters.
#include <Painter/Painter.h>

namespace Qel {

ImagePainter::ImagePainter(Size sz, int mode)
: ImagePainterBuffer__(Size(std::max(sz.cx, 0), std::max(sz.cy, 0))), BufferPainter(ib, mode)
{
}

Image ImagePainter::GetResult()
{
	Finish();
	return Image(ib);
}

DrawPainter::~DrawPainter()
{
	Image img = GetResult();
	w.DrawImage(0, 0, img);
}

namespace {

Draw *CreateImagePainter(Size sz)
{
	return new ImagePainter(sz);
}

Image ImagePainterImage(Draw *w)
{
	ImagePainter *p = dynamic_cast<ImagePainter *>(w);
	return p ? p->GetResult() : Image();
}

void PaintingHook(ImageBuffer& ib, const Painting& p, Size sz, Point pos, int mode)
{
	Sizef psz = p.GetSize();
	if(!(psz.cx > 0 && psz.cy > 0))
		return;
	BufferPainter sw(ib, mode);
	sw.Translate(-pos.x, -pos.y);
	sw.Scale(sz.cx / psz.cx, sz.cy / psz.cy);
	sw.PlayPainting(p);
	sw.Finish();
}

Image GlyphHook(Point pos, int angle, int chr, Font font, Color ink, Size size)
{
	ImageBuffer ib(Size(std::max(size.cx, 0), std::max(size.cy, 0)));
	{
		BufferPainter sw(ib, BufferPainter::MODE_ANTIALIASED);
		sw.Clear(RGBA{0, 0, 0, 0});
		wchar text[1] = {(wchar)chr};
		sw.DrawText(pos.x, pos.y, angle, text, 1, font, ink);
		sw.Finish();
	}
	// The painter's pixels are premultiplied already.
	return Image(ib);
}

} // namespace

void DrawingHook(ImageBuffer& ib, const Drawing& w, int mode); // the recorded drawing's playback

void InstallPainterHooks()
{
	SetPaintingHooks(PaintingHook, DrawingHook, GlyphHook);
	SetImageAnyDrawFactory(CreateImagePainter, ImagePainterImage);
}

} // namespace Qel
