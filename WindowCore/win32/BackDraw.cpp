// The back buffer, the pixel blits and the DIB surface.
#include <WindowCore/WindowCore.h>

namespace Qel {

namespace {

// Off-screen drawing for painting without flicker, and copying of 32-bit pixels to a device. A
// BackDraw is created to match its target, drawn into and copied over with Put; Destroy frees it
// and also runs before a new Create and on destruction. The SetSurface overloads end in one of two
// bodies: one hands the pixels to GDI, the other falls back to drawing an image. DibSurface reads
// a device rectangle in and writes it back when it dies, so the target's device context must
// outlive it.
Draw *CreateImageDrawTarget(Size sz) { return new ImageDraw(sz); }

Image ImageDrawTargetImage(Draw *w)
{
	ImageDraw *d = dynamic_cast<ImageDraw *>(w);
	return d ? d->ToImage() : Image();
}

// The painter's factory, installed by InitPainterHooks, wins; this is only the fallback.
struct sInit {
	sInit() {
		InitWin32Unit();
		SetImageAnyDrawFactoryIfNone(CreateImageDrawTarget, ImageDrawTargetImage);
	}
} sInit__;

} // namespace

BackDraw::~BackDraw()
{
	Destroy();
}

void BackDraw::Create(SystemDraw& target, int cx, int cy)
{
	GuiLock __;
	// Frees the bitmap and contexts of an earlier Create, so the same object can be sized anew.
	Destroy();
	size = Size(cx, cy);
	bitmap = CreateCompatibleBitmap(target.GetHandle(), cx, cy);
	handle = CreateCompatibleDC(target.GetHandle());
	dcMem = CreateCompatibleDC(handle);
	if(IsPaletteMode()) {
		SelectPalette(handle, GetColorPalette(), FALSE);
		RealizePalette(handle);
	}
	prior = SelectObject(handle, bitmap);
	Init();
	clip = Rect(0, 0, cx, cy);
}

void BackDraw::Put(SystemDraw& target, int x, int y)
{
	GuiLock __;
	// Drawing may have moved the origin; with it back at zero, the source point 0, 0 is again the
	// bitmap's top-left pixel.
	SetWindowOrgEx(handle, 0, 0, NULL);
	BitBlt(target.GetHandle(), x, y, size.cx, size.cy, handle, 0, 0, SRCCOPY);
}

void BackDraw::Destroy()
{
	GuiLock __;
	if(!handle)
		return;
	// Order matters here: GDI does not delete a bitmap that is still selected, so the saved state
	// is unwound and the prior bitmap put back before anything is deleted.
	PopAllAndUnselect();
	SelectObject(handle, prior);
	DeleteDC(handle);
	handle = nullptr;
	DeleteObject(bitmap);
	bitmap = nullptr;
	if(dcMem) {
		DeleteDC(dcMem);
		dcMem = nullptr;
	}
	prior = nullptr;
}

bool BackDraw::DoIsVisible(const Rect& r0) const
{
	GuiLock __;
	if(r0.left >= r0.right || r0.top >= r0.bottom)
		return false;
	// Moves the rectangle from drawing to buffer coordinates. In a 100 x 50 buffer with offset 10,
	// 10, a rectangle starting at x = 95 lands at 105 and is not visible.
	Rect r(r0.left + offset.x, r0.top + offset.y, r0.right + offset.x, r0.bottom + offset.y);
	if(size.cx <= 0 || size.cy <= 0 || r.left >= size.cx || r.top >= size.cy || r.right <= 0 || r.bottom <= 0)
		return false;
	if(painting) {
		Point p = paintingOffset;
		return painting->DoIsVisible(Rect(r.left + p.x, r.top + p.y, r.right + p.x, r.bottom + p.y));
	}
	return true;
}

BitmapInfo::BitmapInfo(int cx, int cy)
{
	memset(block, 0, sizeof(block));
	BITMAPINFOHEADER& h = Get()->bmiHeader;
	h.biSize = sizeof(BITMAPINFOHEADER);
	h.biWidth = cx;
	// A negative height marks the rows as top-down, so the first pixel in memory is the top-left
	// one.
	h.biHeight = -cy;
	h.biPlanes = 1;
	h.biBitCount = 32;
	h.biCompression = BI_RGB;
}

void SetSurface(HDC hdc, const Rect& dest, const RGBA *pixels, Size sourceSize, Point sourceOffset)
{
	GuiLock __;
	BitmapInfo info(sourceSize.cx, sourceSize.cy);
	// Height of the strip to copy, also needed to find its lowest source row: with 100 source
	// rows, offset 20 and height 30, the start is 100 - 20 - 30 = 50.
	int h = dest.bottom - dest.top;
	// SetDIBitsToDevice counts the source rows from the bottom, also for top-down bitmaps.
	SetDIBitsToDevice(hdc, dest.left, dest.top, dest.right - dest.left, h, sourceOffset.x,
	                  sourceSize.cy - sourceOffset.y - h, 0, sourceSize.cy, pixels, info, DIB_RGB_COLORS);
}

void SetSurface(HDC hdc, int x, int y, int cx, int cy, const RGBA *pixels)
{
	SetSurface(hdc, Rect(x, y, x + cx, y + cy), pixels, Size(cx, cy), Point(0, 0));
}

void SetSurface(SystemDraw& w, const Rect& dest, const RGBA *pixels, Size sourceSize, Point sourceOffset)
{
	SetSurface(w.GetHandle(), dest, pixels, sourceSize, sourceOffset);
}

void SetSurface(SystemDraw& w, int x, int y, int cx, int cy, const RGBA *pixels)
{
	SetSurface(w.GetHandle(), x, y, cx, cy, pixels);
}

void SetSurface(Draw& w, const Rect& dest, const RGBA *pixels, Size sourceSize, Point sourceOffset)
{
	SystemDraw *sw = dynamic_cast<SystemDraw *>(&w);
	if(sw && !(w.GetCaps() & Draw::DOTS) && !(GetVersion() & 0x80000000)) {
		SetSurface(*sw, dest, pixels, sourceSize, sourceOffset);
		return;
	}
	int cx = dest.right - dest.left;
	int cy = dest.bottom - dest.top;
	if(cx <= 0 || cy <= 0)
		return;
	ImageBuffer b(cx, cy);
	// Pixels that the source does not cover stay zero, that is, fully transparent.
	memset((void *)b.Begin(), 0, sizeof(RGBA) * cx * cy);
	// Limits each row to what the source holds right of the offset: for 10 pixels wanted from an
	// 8-pixel row at offset 3, n is 5.
	int n = std::min(cx, sourceSize.cx - sourceOffset.x);
	for(int i = 0; i < cy; i++) {
		int row = sourceOffset.y + i;
		if(n > 0 && row >= 0 && row < sourceSize.cy)
			memcpy((void *)b[i], pixels + row * sourceSize.cx + sourceOffset.x, sizeof(RGBA) * n);
	}
	w.DrawImage(dest.left, dest.top, Image(b));
}

void SetSurface(Draw& w, int x, int y, int cx, int cy, const RGBA *pixels)
{
	SetSurface(w, Rect(x, y, x + cx, y + cy), pixels, Size(cx, cy), Point(0, 0));
}

DibSurface::DibSurface(SystemDraw& t, int x, int y, int cx, int cy)
	: x(x), y(y), cx(cx), cy(cy), target(t.GetHandle())
{
	Create();
}

DibSurface::DibSurface(SystemDraw& t, const Rect& r)
	: x(r.left), y(r.top), cx(r.right - r.left), cy(r.bottom - r.top), target(t.GetHandle())
{
	Create();
}

void DibSurface::Create()
{
	GuiLock __;
	dc = CreateCompatibleDC(target);
	BitmapInfo info(cx, cy);
	void *bits = nullptr;
	section = CreateDIBSection(dc, info, DIB_RGB_COLORS, &bits, NULL, 0);
	pixels = (RGBA *)bits;
	prior = SelectObject(dc, section);
	// Loads the present content, so pixels the caller leaves alone go back unchanged.
	BitBlt(dc, 0, 0, cx, cy, target, x, y, SRCCOPY);
}

DibSurface::~DibSurface()
{
	GuiLock __;
	BitBlt(target, x, y, cx, cy, dc, 0, 0, SRCCOPY);
	SelectObject(dc, prior);
	DeleteObject(section);
	DeleteDC(dc);
}

} // namespace Qel
