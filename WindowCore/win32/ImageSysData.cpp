// SystemDraw's image drawing: opaque images go straight to the device; an image with alpha
// is copied once into a DIB section of its own, kept in a cache by the image's serial, and
// blended by the system at every paint. Software blending serves what the system cannot do
// (a tint colour, no AlphaBlend, a printer without per-pixel alpha).
#include <WindowCore/WindowCore.h>

namespace Qel {

namespace {

typedef BOOL (WINAPI *AlphaBlendFn)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

AlphaBlendFn BindAlphaBlend()
{
	static bool         tried;
	static AlphaBlendFn fn;
	GuiLock __;
	if(!tried) {
		tried = true;
		if(HMODULE dll = LoadLibraryA("msimg32.dll"))
			fn = (AlphaBlendFn)(void *)GetProcAddress(dll, "AlphaBlend");
	}
	return fn;
}

} // namespace

// The GDI side of one image.
struct ImageSysData : NoCopy {
	Image   img;
	HBITMAP ddb = nullptr;     // made only by MakeDdb
	HBITMAP second = nullptr;  // never filled
	HBITMAP section = nullptr; // the pixels for AlphaBlend, made at the first paint
	RGBA   *pixels = nullptr;

	~ImageSysData();

	void Paint(SystemDraw& w, int x, int y, const Rect& src, Color color);
	void MakeDdb(HDC hdc, const RGBA *pixels);
};

ImageSysData::~ImageSysData()
{
	AdjustImageCacheEntry(img);
	for(HBITMAP b : {ddb, second, section})
		if(b)
			DeleteObject(b);
}

static HBITMAP CreateSection(HDC hdc, Size sz, RGBA *& pixels)
{
	BitmapInfo info(sz.cx, sz.cy);
	void *bits = nullptr;
	HBITMAP b = CreateDIBSection(hdc, info, DIB_RGB_COLORS, &bits, NULL, 0);
	pixels = b ? (RGBA *)bits : nullptr;
	return b;
}

void ImageSysData::MakeDdb(HDC hdc, const RGBA *source)
{
	GuiLock __;
	Size sz = img.GetSize();
	HDC dc = CreateCompatibleDC(hdc);
	RGBA *bits;
	HBITMAP dib = CreateSection(dc, sz, bits);
	if(dib) {
		memcpy((void *)bits, source, sizeof(RGBA) * sz.cx * sz.cy);
		HGDIOBJ prior = SelectObject(dc, dib);
		HDC ddbDc = CreateCompatibleDC(hdc);
		if(ddb)
			DeleteObject(ddb);
		ddb = CreateCompatibleBitmap(hdc, sz.cx, sz.cy);
		HGDIOBJ ddbPrior = SelectObject(ddbDc, ddb);
		BitBlt(ddbDc, 0, 0, sz.cx, sz.cy, dc, 0, 0, SRCCOPY);
		SelectObject(ddbDc, ddbPrior);
		DeleteDC(ddbDc);
		SelectObject(dc, prior);
		DeleteObject(dib);
	}
	DeleteDC(dc);
}

void ImageSysData::Paint(SystemDraw& w, int x, int y, const Rect& src, Color color)
{
	GuiLock __;
	Size isz = img.GetSize();
	Rect part(std::max(src.left, 0), std::max(src.top, 0), 0, 0);
	part.right = std::min(std::max(src.right, part.left), isz.cx);
	part.bottom = std::max(std::min(src.bottom, isz.cy), part.top);
	int cx = part.right - part.left;
	int cy = part.bottom - part.top;
	if(cx <= 0 || cy <= 0)
		return;
	AlphaBlendFn alphaBlend = BindAlphaBlend();
	bool printer = w.GetCaps() & Draw::PRINTER;
	// A paint-only image may have dropped its pixels since the section was made from them.
	const RGBA *source = img.Begin() ? img.Begin() : pixels;
	if(!alphaBlend || !IsNull(color) ||
	   (printer && (GetDeviceCaps(w.GetHandle(), SHADEBLENDCAPS) & 6) != 6)) {
		if(!source)
			return;
		DibSurface surface(w, x, y, cx, cy);
		if(printer)
			FillPixels(surface.GetPixels(), RGBA{255, 255, 255, 255}, cx * cy);
		for(int row = 0; row < cy; row++) {
			const RGBA *s = source + (part.top + row) * isz.cx + part.left;
			if(IsNull(color))
				AlphaBlendOpaque(surface[row], s, cx);
			else
				AlphaBlendColor(surface[row], s, cx, color);
		}
		return;
	}
	if(!section) {
		if(!img.Begin() || !(section = CreateSection(ScreenInfoHdc(), isz, pixels)))
			return;
		memcpy((void *)pixels, img.Begin(), sizeof(RGBA) * isz.cx * isz.cy);
	}
	HGDIOBJ prior = SelectObject(w.GetMemDC(), section);
	BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
	alphaBlend(w.GetHandle(), x, y, cx, cy, w.GetMemDC(), part.left, part.top, cx, cy, blend);
	SelectObject(w.GetMemDC(), prior);
	DropPaintOnlyPixels(img);
}

namespace {

struct ImageSysDataMaker : LRUCache<ImageSysData, int64>::Maker {
	Image img;

	explicit ImageSysDataMaker(const Image& img) : img(img) {}

	int64 Key() const override { return img.GetSerialId(); }
	int Make(ImageSysData& data) const override {
		data.img = img;
		return img.GetWidth() * img.GetHeight();
	}
};

// Destroyed at exit, after which images are drawn uncached.
struct SysDataCache {
	LRUCache<ImageSysData, int64> cache;
	bool                          alive = true;

	~SysDataCache() {
		cache.Clear();
		alive = false;
	}
};

SysDataCache& TheSysDataCache()
{
	static SysDataCache c;
	return c;
}

int sPixelsDrawn;

// Nothing holds the image but its cache entry.
bool OnlyCached(const ImageSysData& d)
{
	const ImageData *p = d.img.GetImageData__();
	return p && __atomic_load_n(&p->refcount, __ATOMIC_ACQUIRE) == 1;
}

// Four screenfuls of pixels. Asking the system for the virtual screen costs more than a
// blend, so the answer is kept for a second, and asked again before it would shrink the cache.
int CostLimit(int cost)
{
	static int   limit = -1;
	static dword when;
	dword now = GetTickCount();
	if(limit < 0 || cost > limit || now - when > 1000) {
		Rect vs = GetVirtualScreenArea();
		int64 pixels = 4 * (int64)(vs.right - vs.left) * (vs.bottom - vs.top);
		limit = pixels > INT_MAX || pixels < 0 ? INT_MAX : (int)pixels;
		when = now;
	}
	return limit;
}

void ShrinkSysDataCache(LRUCache<ImageSysData, int64>& cache)
{
	int count = GetVersion() & 0x80000000 ? 100 : 1000;
	cache.Shrink(CostLimit(cache.GetSize()), count);
}

} // namespace

int ImageSysDataCacheCount()
{
	GuiLock __;
	return TheSysDataCache().cache.GetCount();
}

void SystemDraw::DoImagePart(int x, int y, const Image& img, const Rect& src, Color color)
{
	GuiLock __;
	if(img.IsEmpty())
		return;
	Size isz = img.GetSize();
	if(std::min(src.right, isz.cx) <= std::max(src.left, 0) || std::min(src.bottom, isz.cy) <= std::max(src.top, 0))
		return;
	// Without pixels only the copy of a paint-only image is left to draw, from the cache.
	bool hasPixels = img.Begin();
	if(hasPixels && img.GetKindScan() == IMAGE_OPAQUE) {
		if(!IsNull(color)) {
			DoFillRect(x, y, src.right - src.left, src.bottom - src.top, color);
			return;
		}
		if(!(GetCaps() & PRINTER) || (GetDeviceCaps(handle, RASTERCAPS) & RC_DIBTODEV)) {
			SetSurface(handle, Rect(x, y, x + src.right - src.left, y + src.bottom - src.top), img.Begin(),
			           isz, Point(src.left, src.top));
			return;
		}
	}
	bool blackAndWhite = hasPixels && (GetCaps() & PRINTER) && GetDeviceCaps(handle, NUMCOLORS) == 2;
	Image drawn = blackAndWhite ? OrderedDither(img, 360) : img;
	SysDataCache& c = TheSysDataCache();
	if(!c.alive) {
		ImageSysData d;
		d.img = drawn;
		d.Paint(*this, x, y, src, color);
		return;
	}
	sPixelsDrawn += isz.cx * isz.cy;
	if(sPixelsDrawn > 40000) {
		sPixelsDrawn = 0;
		c.cache.RemoveOne(OnlyCached);
	}
	c.cache.Get(ImageSysDataMaker(drawn)).Paint(*this, x, y, src, color);
	ShrinkSysDataCache(c.cache);
}

} // namespace Qel
