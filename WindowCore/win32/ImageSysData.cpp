// SystemDraw's image drawing: opaque images go straight to the device, images with alpha are
// blended by the system from a DIB section made once per image, or in software where the
// system cannot (a tint colour, no AlphaBlend, a printer without per-pixel alpha).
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

void SystemDraw::DoImagePart(int x, int y, const Image& img, const Rect& src, Color color)
{
	GuiLock __;
	if(img.IsEmpty() || !img.Begin())
		return;
	Size isz = img.GetSize();
	Rect part(std::max(src.left, 0), std::max(src.top, 0), 0, 0);
	part.right = std::min(std::max(src.right, part.left), isz.cx);
	part.bottom = std::max(std::min(src.bottom, isz.cy), part.top);
	int w = part.right - part.left;
	int h = part.bottom - part.top;
	if(w <= 0 || h <= 0)
		return;
	if(img.GetStoredKind() == IMAGE_OPAQUE) {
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
	DibSurface surface(*this, x, y, w, h);
	if(GetCaps() & PRINTER)
		FillPixels(surface.GetPixels(), RGBA{255, 255, 255, 255}, w * h);
	for(int row = 0; row < h; row++)
		if(IsNull(color))
			AlphaBlendOpaque(surface[row], img[part.top + row] + part.left, w);
		else
			AlphaBlendColor(surface[row], img[part.top + row] + part.left, w, color);
	(void)BindAlphaBlend;
}

} // namespace Qel
