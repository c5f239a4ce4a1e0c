// The base image and painting operations of the drawing interface: scaling, the source part,
// printer bands of 16 image rows or 100 painting rows, and the painter's hooks.
#include <Draw/Draw.h>

namespace Qel {

void Draw::DoImage(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color)
{
	dword caps = GetCaps();
	bool native = caps & NATIVE;
	if(!native) {
		BeginNative();
		x = NativeX(x);
		y = NativeY(y);
		cx = NativeX(cx);
		cy = NativeY(cy);
	}
	if(cx <= 0 || cy <= 0)
		; // a collapsed rectangle shows nothing
	else if((cy > 1500 || cx > 2000) && IsNull(color) && (caps & PRINTER))
		ImageBands(x, y, cx, cy, img, src);
	else if(src.GetSize() == Size(cx, cy))
		DoImagePart(x, y, img, src, color);
	else
		ScaledImage(x, y, cx, cy, img, src, color);
	if(!native)
		EndNative();
}

// Only what the clip shows is rescaled: a damaged size must not make a huge image of which a
// few pixels are seen.
void Draw::ScaledImage(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color)
{
	Rect area = GetPaintArea();
	int64 l = std::max<int64>(0, (int64)area.left - x), t = std::max<int64>(0, (int64)area.top - y);
	int64 r = std::min<int64>(cx, (int64)area.right - x), b = std::min<int64>(cy, (int64)area.bottom - y);
	if(l >= r || t >= b || (r - l) * (b - t) > INT_MAX / (int)sizeof(RGBA))
		return;
	Rect clip((int)l, (int)t, (int)r, (int)b);
	if(clip == Rect(0, 0, cx, cy)) {
		DoImagePart(x, y, RescaleImage(img, Size(cx, cy), src), Rect(0, 0, cx, cy), color);
		return;
	}
	ImageRaster raster(img);
	Rescaler rescaler;
	rescaler.Create(Size(cx, cy), raster, src, clip);
	ImageBuffer part(clip.GetSize()); // below the pixel limit, as tested above
	for(int i = 0; i < part.GetHeight(); i++)
		rescaler.GetLine(part[i]);
	Size psz = clip.GetSize();
	DoImagePart(x + clip.left, y + clip.top, Image(part), Rect(0, 0, psz.cx, psz.cy), color);
}

// Never the whole scaled image in one bitmap: 16 rows at a time, each band as print strips.
void Draw::ImageBands(int x, int y, int cx, int cy, const Image& img, const Rect& src)
{
	ImageRaster raster(img);
	Rescaler rescaler;
	if(!rescaler.Create(Size(cx, cy), raster, src))
		return;
	for(int top = 0; top < cy; top += 16) {
		int n = std::min(16, cy - top);
		ImageBuffer band(cx, n);
		for(int i = 0; i < n; i++)
			rescaler.GetLine(band[i]);
		DrawImageForPrint(*this, x, y + top, Image(band));
	}
}

void Draw::DoImagePart(int x, int y, const Image& img, const Rect& src, Color color)
{
	Size sz = img.GetSize();
	if(src == Rect(0, 0, sz.cx, sz.cy)) {
		DoNativeImage(x, y, img, color);
		return;
	}
	DoPushClipOffset(Rect(x, y, x + src.right - src.left, y + src.bottom - src.top));
	DoNativeImage(-src.left, -src.top, img, color);
	DoPopState();
}

namespace {

PaintingBufferHookFn sPaintingHook;
DrawingBufferHookFn  sDrawingHook;
GlyphImageHookFn     sGlyphHook;

void FillBuffer(ImageBuffer& ib, RGBA c)
{
	FillPixels(ib.Begin(), c, ib.GetLength());
}

const RGBA OPAQUE_WHITE = {255, 255, 255, 255};
const RGBA TRANSPARENT = {0, 0, 0, 0};

} // namespace

void Draw::DoPainting(const Rect& target, const Painting& p)
{
	if(!HasPaintingHooks())
		return;
	Size sz = target.GetSize();
	if(sz.cx <= 0 || sz.cy <= 0)
		return;
	bool printer = GetCaps() & PRINTER;
	if(printer && (sz.cx > 2000 || sz.cy > 1500)) {
		PaintingBands(target, p);
		return;
	}
	// A target whose pixels cannot be had (its size may come from a damaged drawing) shows
	// nothing.
	ImageBuffer ib;
	if(!ib.TryCreate(sz))
		return;
	FillBuffer(ib, printer ? OPAQUE_WHITE : TRANSPARENT);
	sPaintingHook(ib, p, sz, Point(0, 0), printer);
	DoImage(target.left, target.top, sz.cx, sz.cy, Image(ib), Rect(0, 0, sz.cx, sz.cy), Color());
}

void Draw::PaintingBands(const Rect& target, const Painting& p)
{
	Size sz = target.GetSize();
	for(int top = 0; top < sz.cy; top += 100) {
		ImageBuffer band(sz.cx, std::min(100, sz.cy - top));
		FillBuffer(band, OPAQUE_WHITE);
		sPaintingHook(band, p, sz, Point(0, top), 1);
		DrawImageForPrint(*this, target.left, target.top + top, Image(band));
	}
}

void SetPaintingHooks(PaintingBufferHookFn painting, DrawingBufferHookFn drawing, GlyphImageHookFn glyph)
{
	sPaintingHook = painting;
	sDrawingHook = drawing;
	sGlyphHook = glyph;
}

bool HasPaintingHooks()
{
	return sPaintingHook && sDrawingHook && sGlyphHook;
}

void PaintPaintingIntoBuffer(ImageBuffer& ib, const Painting& p, Size size, Point pos, int mode)
{
	if(sPaintingHook)
		sPaintingHook(ib, p, size, pos, mode);
}

void PaintPaintingIntoBuffer(ImageBuffer& ib, const Painting& p, int mode)
{
	PaintPaintingIntoBuffer(ib, p, ib.GetSize(), Point(0, 0), mode);
}

void PaintDrawingIntoBuffer(ImageBuffer& ib, const Drawing& w, int mode)
{
	if(sDrawingHook)
		sDrawingHook(ib, w, mode);
}

Image RenderGlyphImage(Point pos, int angle, int chr, Font font, Color ink, Size size)
{
	return sGlyphHook ? sGlyphHook(pos, angle, chr, font, ink, size) : Image();
}

} // namespace Qel
