// Look painting of a button face (a 12 x 12 nine-patch with margins 3) into a 100 x 24 image
// target, against GDI drawing the same nine parts, cut beforehand, with AlphaBlend from a
// memory bitmap: repeated paints at one size, as a button repaints. Once with an opaque face,
// once with a face whose corners are cut round by alpha, as skinned buttons have.
#include <Widgets/Widgets.h>
#include "Timing.h"

#include <stdio.h>

using namespace Qel;
using QelBench::MeasurePair;

namespace {

const int N = 3000;

// A face with a shaded centre, so that the centre is scaled and not filled.
Image Face(bool roundCorners)
{
	ImageBuffer b(12, 12);
	for(int y = 0; y < 12; y++)
		for(int x = 0; x < 12; x++) {
			bool edge = x == 0 || y == 0 || x == 11 || y == 11;
			byte v = edge ? 90 : (byte)(200 + 4 * y);
			b[y][x] = RGBA{v, v, v, 255};
			int cx = std::min(x, 11 - x), cy = std::min(y, 11 - y);
			if(roundCorners && cx + cy < 2) {
				byte a = cx + cy == 0 ? 0 : 128; // premultiplied
				b[y][x] = RGBA{byte(v * a / 255), byte(v * a / 255), byte(v * a / 255), a};
			}
		}
	b.SetHotSpot(Point(3, 3));
	return Image(b);
}

// The 32-bit premultiplied bitmap of an image, selected into a memory DC.
struct GdiBitmap {
	HDC     dc;
	HBITMAP bitmap;
	HGDIOBJ prior;

	GdiBitmap(HDC screen, const Image& img)
	{
		BITMAPINFO info = {};
		info.bmiHeader.biSize = sizeof(info.bmiHeader);
		info.bmiHeader.biWidth = img.GetWidth();
		info.bmiHeader.biHeight = -img.GetHeight();
		info.bmiHeader.biPlanes = 1;
		info.bmiHeader.biBitCount = 32;
		void *bits = nullptr;
		dc = CreateCompatibleDC(screen);
		bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
		memcpy(bits, img.Begin(), 4 * img.GetLength());
		prior = SelectObject(dc, bitmap);
	}
	~GdiBitmap()
	{
		SelectObject(dc, prior);
		DeleteObject(bitmap);
		DeleteDC(dc);
	}
};

void Compare(const char *what, const Image& face)
{
	Size sz(100, 24);
	double ours, peer;
	ImageDraw target(sz);
	HDC screen = GetDC(NULL);
	GdiBitmap src(screen, face);
	HDC dest = CreateCompatibleDC(screen);
	BITMAPINFO info = {};
	info.bmiHeader.biSize = sizeof(info.bmiHeader);
	info.bmiHeader.biWidth = sz.cx;
	info.bmiHeader.biHeight = -sz.cy;
	info.bmiHeader.biPlanes = 1;
	info.bmiHeader.biBitCount = 32;
	void *bits = nullptr;
	HBITMAP destBitmap = CreateDIBSection(dest, &info, DIB_RGB_COLORS, &bits, NULL, 0);
	HGDIOBJ prior = SelectObject(dest, destBitmap);
	BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
	// The nine parts: source and destination columns and rows of the face at 100 x 24.
	const int sx[4] = {0, 3, 9, 12}, dx[4] = {0, 3, 97, 100};
	const int sy[4] = {0, 3, 9, 12}, dy[4] = {0, 3, 21, 24};
	MeasurePair(
	    [&] {
		    for(int i = 0; i < N; i++)
			    PaintLook(target, Rect(0, 0, sz.cx, sz.cy), face);
		    GdiFlush();
	    },
	    [&] {
		    for(int i = 0; i < N; i++)
			    for(int r = 0; r < 3; r++)
				    for(int c = 0; c < 3; c++)
					    AlphaBlend(dest, dx[c], dy[r], dx[c + 1] - dx[c], dy[r + 1] - dy[r], src.dc, sx[c], sy[r],
					               sx[c + 1] - sx[c], sy[r + 1] - sy[r], blend);
		    GdiFlush();
	    },
	    ours, peer);
	printf("PaintLook of a 100 x 24 nine-patch face (%s): %.2f x the time of GDI AlphaBlend of its "
	       "nine parts (%.1f us against %.1f us)\n",
	       what, ours / peer, ours / N * 1e6, peer / N * 1e6);
	SelectObject(dest, prior);
	DeleteObject(destBitmap);
	DeleteDC(dest);
	ReleaseDC(NULL, screen);
}

} // namespace

int main()
{
	Compare("opaque", Face(false));
	Compare("round corners", Face(true));
	return 0;
}
