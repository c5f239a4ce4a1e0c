// SystemDraw: attaching to a device context, the saved states and the clip, and the cached
// pen and brush.
#include <WindowCore/WindowCore.h>

namespace Qel {

namespace {

// Binds a drawing target to a GDI device context and keeps its own record of origin, clip, pen and
// brush. Attach sets the handle and Init resets the cached state; Detach undoes pushed states and
// selections, then hands the DC back without deleting it. Each push saves the offset, the clip and
// a region copy, which DoPopState restores in reverse order. SetBrush and SetPen skip GDI when the
// request matches the cached values, so code that changes those selections elsewhere must restore
// them or call Unselect.
constexpr Color NoColorYet = Color::FromRaw(0xFFFFFFFB); // no pen or brush chosen yet
constexpr int   ClipLimit = 0x3FFFFFFF;

struct sInit {
	sInit() { InitWin32Unit(); }
} sInit__;

} // namespace

struct SystemDraw::State {
	Point offset;
	HRGN  region; // the DC's clip region at push time; null when it had none
	Rect  clip;
};

SystemDraw::SystemDraw()
{
	ResetCache();
}

SystemDraw::SystemDraw(HDC hdc)
{
	ResetCache();
	Attach(hdc);
}

SystemDraw::~SystemDraw()
{
	Detach();
}

void SystemDraw::ResetCache()
{
	brushColor = NoColorYet;
	penColor = NoColorYet;
	penWidth = INT_MIN;
	lastTextColor = (COLORREF)-1;
	initialBrush = initialPen = nullptr;
	currentBrush = nullptr;
	currentPen = nullptr;
}

void SystemDraw::Attach(HDC hdc)
{
	GuiLock __;
	handle = hdc;
	dcMem = CreateCompatibleDC(hdc);
	Init();
}

void SystemDraw::Init()
{
	GuiLock __;
	clip = Rect(-ClipLimit, -ClipLimit, ClipLimit, ClipLimit);
	ResetCache();
	SetBkMode(handle, TRANSPARENT);
	SetTextAlign(handle, TA_BASELINE);
	POINT p;
	GetViewportOrgEx(handle, &p);
	offset = Point(p.x, p.y);
	LoadCaps();
}

void SystemDraw::LoadCaps()
{
	GuiLock __;
	deviceFlags = 0;
	if(GetDeviceCaps(handle, RASTERCAPS) & RC_PALETTE) {
		deviceFlags |= 1;
		if(GetDeviceCaps(handle, SIZEPALETTE) != 256)
			deviceFlags |= 2;
	}
	// Makes LoadSize query again after a new Init, since the device or page may differ.
	sizeLoaded = false;
	nativeDpi = GetDeviceCapsSize(LOGPIXELSX, LOGPIXELSY);
}

// The depth and the size are asked only when needed: for a window's device Wine answers
// BITSPIXEL and HORZRES with three calls to its server each (it checks whether the displays
// changed), and a window paints through many devices.
bool SystemDraw::IsMonochrome() const
{
	return GetDeviceCaps(handle, BITSPIXEL) == 1 && GetDeviceCaps(handle, PLANES) == 1;
}

void SystemDraw::LoadSize() const
{
	if(!sizeLoaded) {
		nativeSize = pageSize = GetDeviceCapsSize(HORZRES, VERTRES);
		sizeLoaded = true;
	}
}

HDC SystemDraw::Detach()
{
	GuiLock __;
	// Needs the handle still set, because it restores the clip and the original pen and brush on
	// it.
	PopAllAndUnselect();
	HDC h = handle;
	handle = nullptr;
	if(dcMem) {
		DeleteDC(dcMem);
		dcMem = nullptr;
	}
	return h;
}

void SystemDraw::Unselect()
{
	GuiLock __;
	// The original objects go back first: GDI does not delete a pen or brush that is selected into
	// a DC.
	if(handle) {
		if(initialPen)
			SelectObject(handle, initialPen);
		if(initialBrush)
			SelectObject(handle, initialBrush);
	}
	if(currentPen)
		DeleteObject(currentPen);
	if(currentBrush)
		DeleteObject(currentBrush);
	ResetCache();
}

void SystemDraw::PopAllAndUnselect()
{
	GuiLock __;
	while(states.GetCount())
		DoPopState();
	Unselect();
}

HDC SystemDraw::NativeHandle()
{
	DoPushState();
	return handle;
}

void SystemDraw::ReleaseNativeHandle()
{
	// Drops the cached pen and brush, so the next primitive selects its own whatever the direct
	// GDI code left selected.
	Unselect();
	DoPopState();
}

Size SystemDraw::GetDeviceCapsSize(int xindex, int yindex) const
{
	GuiLock __;
	return Size(GetDeviceCaps(handle, xindex), GetDeviceCaps(handle, yindex));
}

Point SystemDraw::LPtoDP(Point p) const
{
	GuiLock __;
	POINT q = {p.x, p.y};
	::LPtoDP(handle, &q, 1);
	return Point(q.x, q.y);
}

Point SystemDraw::DPtoLP(Point p) const
{
	GuiLock __;
	POINT q = {p.x, p.y};
	::DPtoLP(handle, &q, 1);
	return Point(q.x, q.y);
}

Rect SystemDraw::RectToDevice(const Rect& r) const
{
	Point a = LPtoDP(Point(r.left, r.top));
	Point b = LPtoDP(Point(r.right, r.bottom));
	return Rect(a.x, a.y, b.x, b.y);
}

void SystemDraw::ApplyOffset()
{
	// The window origin is the logical point placed at the viewport origin, hence the minus: with
	// offset (10, 20), logical (0, 0) lands 10 units right and 20 below it.
	SetWindowOrgEx(handle, -offset.x, -offset.y, NULL);
}

dword SystemDraw::GetCaps() const
{
	dword caps = style | GDI;
	if(!(style & DOTS) || nativeNesting)
		caps |= NATIVE;
	return caps;
}

Size SystemDraw::GetPageSize() const
{
	LoadSize();
	return nativeNesting && (style & DOTS) ? nativeSize : pageSize;
}

Size SystemDraw::GetNativeDpi() const { return nativeDpi; }
int  SystemDraw::GetStateDepth() const { return states.GetCount(); }
Rect SystemDraw::GetPaintArea() const  { return clip; }

void SystemDraw::DoPushState()
{
	GuiLock __;
	State *s = new State;
	s->offset = offset;
	s->clip = clip;
	s->region = CreateRectRgn(0, 0, 0, 0);
	// A result other than 1 means no region was copied; the null stored then makes SelectClipRgn
	// in DoPopState remove the clipping.
	if(GetClipRgn(handle, s->region) != 1) {
		DeleteObject(s->region);
		s->region = nullptr;
	}
	states.Add(s);
}

void SystemDraw::DoPopState()
{
	GuiLock __;
	if(states.IsEmpty())
		return;
	State *s = states.Pop();
	offset = s->offset;
	clip = s->clip;
	SelectClipRgn(handle, s->region);
	ApplyOffset();
	if(s->region)
		DeleteObject(s->region);
	delete s;
}

void SystemDraw::DoPushOffset(Point p)
{
	GuiLock __;
	DoPushState();
	offset = Point(offset.x + p.x, offset.y + p.y);
	// The clip is kept in logical coordinates, so it moves against the origin: (0, 0, 100, 100)
	// pushed by (10, 20) becomes (-10, -20, 90, 80).
	clip = Rect(clip.left - p.x, clip.top - p.y, clip.right - p.x, clip.bottom - p.y);
	ApplyOffset();
}

bool SystemDraw::DoPushClip(const Rect& r)
{
	GuiLock __;
	DoPushState();
	return DoIntersectClip(r);
}

bool SystemDraw::DoPushClipOffset(const Rect& r)
{
	GuiLock __;
	DoPushState();
	// The rectangle is in the coordinates before the shift, so it must be clipped before the
	// origin moves to its corner.
	bool visible = DoIntersectClip(r);
	offset = Point(offset.x + r.left, offset.y + r.top);
	clip = Rect(clip.left - r.left, clip.top - r.top, clip.right - r.left, clip.bottom - r.top);
	ApplyOffset();
	return visible;
}

bool SystemDraw::CombineClip(const Rect& r, int mode)
{
	// Clip regions are in device units. GDI copies the region, so it is deleted here; an empty
	// result or an error gives false.
	Rect d = RectToDevice(r);
	HRGN rgn = CreateRectRgn(d.left, d.top, d.right, d.bottom);
	int kind = ExtSelectClipRgn(handle, rgn, mode);
	DeleteObject(rgn);
	return kind == SIMPLEREGION || kind == COMPLEXREGION;
}

bool SystemDraw::DoExcludeClip(const Rect& r)
{
	GuiLock __;
	// A rectangle cannot describe a hole, so clip changes only when r covers all of it; otherwise
	// GetPaintArea may report more than the region lets through.
	if(r.left <= clip.left && r.top <= clip.top && r.right >= clip.right && r.bottom >= clip.bottom)
		clip = Rect(0, 0, 0, 0);
	return CombineClip(r, RGN_DIFF);
}

bool SystemDraw::DoIntersectClip(const Rect& r)
{
	GuiLock __;
	clip = Rect(std::max(clip.left, r.left), std::max(clip.top, r.top), std::min(clip.right, r.right), std::min(clip.bottom, r.bottom));
	return CombineClip(r, RGN_AND);
}

bool SystemDraw::DoIsVisible(const Rect& r) const
{
	GuiLock __;
	RECT q = {r.left, r.top, r.right, r.bottom};
	return ::RectVisible(handle, &q);
}

void SystemDraw::SetBrush(Color c)
{
	if(c == brushColor)
		return;
	HGDIOBJ prev;
	HBRUSH created = nullptr;
	if(IsNull(c))
		prev = SelectObject(handle, GetStockObject(NULL_BRUSH));
	else {
		created = CreateSolidBrush(GetColor(c));
		prev = SelectObject(handle, created);
	}
	if(!initialBrush)
		initialBrush = prev;
	// The old brush is deleted only now that it is no longer selected. The stock NULL_BRUSH leaves
	// currentBrush null and so is not deleted.
	if(currentBrush)
		DeleteObject(currentBrush);
	currentBrush = created;
	brushColor = c;
}

void SystemDraw::SetPen(int width, Color c)
{
	if(IsNull(width))
		width = -1;
	if(width == penWidth && c == penColor)
		return;
	// Negative widths choose a style: -1 is no pen, -2 solid, -3 dash, down to -6 for
	// dash-dot-dot; lower values are solid too.
	static const int styles[] = {PS_NULL, PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
	HPEN created = width >= 0 ? CreatePen(PS_SOLID, width, GetColor(c))
	                          : CreatePen(width >= -6 ? styles[-width - 1] : PS_SOLID, 0, GetColor(c));
	HGDIOBJ prev = SelectObject(handle, created);
	if(!initialPen)
		initialPen = prev;
	if(currentPen)
		DeleteObject(currentPen);
	currentPen = created;
	penWidth = width;
	penColor = c;
}

COLORREF SystemDraw::GetColor(Color c) const
{
	COLORREF rgb = c.GetRGB();
	if(!(deviceFlags & 1))
		return rgb;
	// The computed indices need a 256-entry palette and palette mode; otherwise GDI picks the
	// nearest colour.
	if((deviceFlags & 2) || !IsPaletteMode())
		return GetNearestColor(handle, rgb);
	return GetPaletteColor(rgb);
}

// The native resolution differs from the one the target is drawn in only on a dots target
// whose device is not at 600 dpi; only then do the native coordinates need a mapping.
void SystemDraw::BeginNative()
{
	GuiLock __;
	if(!(style & DOTS) || nativeDpi == Size(600, 600))
		return;
	if(nativeNesting++ == 0) {
		SetMapMode(handle, MM_TEXT);
		savedOffset = offset;
		offset = NativePoint(offset);
		ApplyOffset();
	}
}

void SystemDraw::EndNative()
{
	GuiLock __;
	if(!(style & DOTS) || nativeDpi == Size(600, 600) || nativeNesting <= 0)
		return;
	if(--nativeNesting == 0) {
		// Resets the window origin to 0, so the saved offset has to be applied after it.
		SetPrinterMapping();
		offset = savedOffset;
		ApplyOffset();
	}
}

void SystemDraw::SetPrinterMapping()
{
	GuiLock __;
	// The extents take effect only in a mode like this one. At 300 dpi, 600 logical units span 300
	// device pixels, so x = 1200 maps to 600.
	SetMapMode(handle, MM_ANISOTROPIC);
	SetViewportExtEx(handle, nativeDpi.cx, nativeDpi.cy, NULL);
	SetViewportOrgEx(handle, 0, 0, NULL);
	SetWindowExtEx(handle, 600, 600, NULL);
	SetWindowOrgEx(handle, 0, 0, NULL);
}

} // namespace Qel
