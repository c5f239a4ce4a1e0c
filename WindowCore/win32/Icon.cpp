// Win32 icons and cursors to images and back, and the cached system cursor images.
#include <WindowCore/WindowCore.h>

namespace Qel {

// Converts between Win32 icon or cursor handles and images, and keeps one image per system cursor.
// The loaders obtain a handle and pass it to ImageFromHIcon, which consumes it on success and
// failure alike and answers an empty image when there is nothing to read. ImageToHIcon goes the
// other way, either building a new icon from the pixels or, for a cursor that LoadCursorImage
// loaded by number, asking the system again by the number kept as aux data. The cursor functions
// at the end share a lazily filled cache.
Image ImageFromHIcon(HICON icon)
{
	GuiLock __;
	ICONINFO ii;
	if(!icon || !GetIconInfo(icon, &ii)) {
		if(icon)
			DestroyIcon(icon);
		return Image();
	}
	BITMAP bm;
	GetObjectA(ii.hbmMask, sizeof(bm), &bm);
	int cx = bm.bmWidth;
	int cy = bm.bmHeight;
	HDC dc = CreateCompatibleDC(ScreenInfoHdc());
	BitmapInfo info(cx, cy);
	Vector<RGBA> mask;
	mask.SetCount(cx * cy);
	GetDIBits(dc, ii.hbmMask, 0, cy, mask.begin(), info, DIB_RGB_COLORS);
	// A monochrome icon has no colour bitmap and its mask holds two stacked halves, so a 32x64
	// mask gives a 32x32 image.
	ImageBuffer b(cx, ii.hbmColor ? cy : cy / 2);
	RGBA *t = b.Begin();
	if(ii.hbmColor) {
		GetDIBits(dc, ii.hbmColor, 0, cy, t, info, DIB_RGB_COLORS);
		int n = cx * cy;
		bool ownAlpha = false;
		// Alpha counts as real only if some pixel is neither 0 nor 255; otherwise the channel is
		// ignored and opacity comes from the mask, where a set bit means transparent.
		for(int i = 0; i < n && !ownAlpha; i++)
			ownAlpha = t[i].a != 0 && t[i].a != 255;
		if(ownAlpha)
			b.Premultiply();
		else
			for(int i = 0; i < n; i++)
				t[i].a = mask[i].r ? 0 : 255;
	}
	else {
		// A monochrome icon: the AND half on top, the XOR half below.
		int n = cx * (cy / 2);
		for(int i = 0; i < n; i++) {
			// AND 0 gives opaque black or white by the XOR bit, AND 1 with XOR 0 gives
			// transparent, and AND 1 with XOR 1, which would invert the screen, is shown as opaque
			// black.
			bool a = mask[i].r;
			bool x = mask[i + n].r;
			t[i] = !a && x ? RGBA{255, 255, 255, 255} : RGBA{0, 0, 0, 255};
			if(a && !x)
				t[i] = RGBA{0, 0, 0, 0};
		}
	}
	DeleteDC(dc);
	// GetIconInfo makes new bitmaps for its caller, so both are deleted here besides the icon
	// itself.
	DeleteObject(ii.hbmMask);
	if(ii.hbmColor)
		DeleteObject(ii.hbmColor);
	DestroyIcon(icon);
	return Image(b);
}

static Size SystemCursorSize()
{
	static Size sz(GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR));
	return sz;
}

HICON ImageToHIcon(const Image& img, bool cursor)
{
	GuiLock __;
	if(img.IsEmpty())
		return NULL;
	if(cursor && img.GetAuxData(0))
		return LoadCursorA(NULL, MAKEINTRESOURCEA(img.GetAuxData(0)));
	ClearPaintingFlag();
	ICONINFO ii;
	ii.fIcon = !cursor;
	Point hot = img.GetHotSpot();
	ii.xHotspot = hot.x;
	ii.yHotspot = hot.y;
	Size isz = img.GetSize();
	Size sz = cursor && !IsWindows2000OrLater() ? SystemCursorSize() : isz;
	// Only the common area is copied: a 48-pixel image in a 32-pixel cursor is cropped to 32, and
	// a smaller one is padded with transparent pixels.
	int w = std::min(isz.cx, sz.cx);
	int h = std::min(isz.cy, sz.cy);
	if(IsWindowsXPOrLater()) {
		BitmapInfo info(sz.cx, sz.cy);
		void *bits = nullptr;
		ii.hbmColor = CreateDIBSection(ScreenInfoHdc(), info, DIB_RGB_COLORS, &bits, NULL, 0);
		if(!ii.hbmColor)
			return NULL;
		RGBA *t = (RGBA *)bits;
		memset((void *)t, 0, sizeof(RGBA) * sz.cx * sz.cy);
		for(int y = 0; y < h; y++)
			memcpy((void *)(t + y * sz.cx), img[y], sizeof(RGBA) * w);
		ii.hbmMask = CreateBitmap(sz.cx, sz.cy, 1, 1, NULL);
	}
	else {
		Vector<RGBA> colour;
		colour.SetCount(sz.cx * sz.cy, RGBA{0, 0, 0, 0});
		// Rows of a one-bit bitmap are padded to 16-bit words: 20 pixels need (20 + 15) / 16 * 2 =
		// 4 bytes.
		int stride = (sz.cx + 15) / 16 * 2;
		Vector<byte> mask;
		mask.SetCount(stride * sz.cy, 0xFF);
		for(int y = 0; y < h; y++)
			for(int x = 0; x < w; x++) {
				RGBA p = img[y][x];
				// A one-bit mask has no partial opacity, so pixels with alpha 129 or more become
				// solid and the rest stay masked out.
				if(p.a >= 129) {
					colour[y * sz.cx + x] = RGBA{p.b, p.g, p.r, 0};
					// The leftmost pixel is the highest bit: x = 10 clears 0x20 in byte 1 of the
					// row.
					mask[y * stride + x / 8] &= ~(0x80 >> (x & 7));
				}
			}
		BitmapInfo info(sz.cx, sz.cy);
		HDC screen = GetDC(NULL);
		ii.hbmColor = CreateDIBitmap(screen, &info.Get()->bmiHeader, CBM_INIT, colour.begin(), info, DIB_RGB_COLORS);
		ReleaseDC(NULL, screen);
		ii.hbmMask = CreateBitmap(sz.cx, sz.cy, 1, 1, mask.begin());
	}
	HICON icon = CreateIconIndirect(&ii);
	// CreateIconIndirect copies the bitmaps, so they can go whether or not it succeeded.
	DeleteObject(ii.hbmColor);
	DeleteObject(ii.hbmMask);
	return icon;
}

Image LoadIconImage(const char *name, int cx)
{
	// A nonzero cx takes the icon from the program's own resources, scaled to cx by cx; zero asks
	// for one of the system's predefined icons.
	HICON icon = cx ? (HICON)LoadImageA(GetModuleHandleA(NULL), name, IMAGE_ICON, cx, cx, LR_DEFAULTCOLOR)
	                : LoadIconA(NULL, name);
	return ImageFromHIcon(icon);
}

Image LoadIconImageId(int id, int cx)
{
	return LoadIconImage(MAKEINTRESOURCEA(id), cx);
}

Image LoadCursorImage(const char *name)
{
	Image img = ImageFromHIcon(LoadCursorA(NULL, name));
	// Only a numeric name fits into the aux data; a string name is a pointer and could not be used
	// to load the cursor again later.
	if(IS_INTRESOURCE(name))
		img.SetAuxData((dword)(uintptr_t)name, 0);
	return img;
}

Image LoadCursorImageId(int id)
{
	return LoadCursorImage(MAKEINTRESOURCEA(id));
}

Image LoadSystemImage(const char *name, int cx, bool cursor)
{
	return cursor ? LoadCursorImage(name) : LoadIconImage(name, cx);
}

Image ExtractIconImage(const char *file, int index, bool large)
{
	HICON icon = NULL;
	UINT n = large ? ExtractIconExA(file, index, &icon, NULL, 1) : ExtractIconExA(file, index, NULL, &icon, 1);
	if(n != 1) {
		if(icon)
			DestroyIcon(icon);
		return Image();
	}
	return ImageFromHIcon(icon);
}

namespace {

// One cached image per system cursor, made at its first request under its own lock.
template <int Id>
Image CursorImage()
{
	static byte      done;
	static LazyMutex lock;
	static Image     img;
	// The acquire load pairs with the release store below, so a thread that sees the flag set also
	// sees the finished image and skips the lock.
	if(!__atomic_load_n(&done, __ATOMIC_ACQUIRE)) {
		Mutex::Lock __(lock);
		if(!done) {
			img = LoadCursorImageId(Id);
			__atomic_store_n(&done, 1, __ATOMIC_RELEASE);
		}
	}
	return img;
}

} // namespace

// Functions with the same number share one cache entry: the left, right and WE cursors are a
// single image.
Image ArrowCursorImage()          { return CursorImage<0x7F00>(); }
Image WaitCursorImage()           { return CursorImage<0x7F02>(); }
Image IBeamCursorImage()          { return CursorImage<0x7F01>(); }
Image NoCursorImage()             { return CursorImage<0x7F88>(); }
Image SizeAllCursorImage()        { return CursorImage<0x7F86>(); }
Image SizeWECursorImage()         { return CursorImage<0x7F84>(); }
Image SizeNSCursorImage()         { return CursorImage<0x7F85>(); }
Image SizeTopLeftCursorImage()    { return CursorImage<0x7F82>(); }
Image SizeTopCursorImage()        { return CursorImage<0x7F85>(); }
Image SizeTopRightCursorImage()   { return CursorImage<0x7F83>(); }
Image SizeLeftCursorImage()       { return CursorImage<0x7F84>(); }
Image SizeRightCursorImage()      { return CursorImage<0x7F84>(); }
Image SizeBottomLeftCursorImage() { return CursorImage<0x7F83>(); }
Image SizeBottomCursorImage()     { return CursorImage<0x7F85>(); }
Image SizeNWSECursorImage()       { return CursorImage<0x7F82>(); }
Image CrossCursorImage()          { return CursorImage<0x7F03>(); }
Image HandCursorImage()           { return CursorImage<0x7F89>(); }

} // namespace Qel
