// Stand-in of the GDI drawing targets (see SystemDrawStandIn.h): an offset and a clip-region
// stack over a device context, rectangles, lines and text.
#include "../CtrlInternal.h"

namespace Qel {

// Applies the drawing offset itself: callers pass coordinates relative to offset, and each
// operation adds it before calling GDI. Every push saves the offset and the clip region together,
// and a pop restores both, so pushes and pops must pair; the destructors pop whatever is left.
// BackDraw runs the same code on a memory context, and Put copies the result to the target.
SystemDraw::~SystemDraw()
{
	while(states.GetCount())
		DoPopState();
}

void SystemDraw::Attach(HDC h) { dc = h; }

HDC SystemDraw::Detach()
{
	HDC h = dc;
	dc = nullptr;
	return h;
}

void SystemDraw::DoPushState()
{
	State& s = states.Add();
	s.offset = offset;
	s.clip = CreateRectRgn(0, 0, 0, 0);
	// GetClipRgn fills an existing region and returns 1 only when the context has a clip; null
	// stands for no clip, and SelectClipRgn with null removes clipping at the pop.
	if(GetClipRgn(dc, s.clip) != 1) {
		DeleteObject(s.clip);
		s.clip = nullptr;
	}
}

void SystemDraw::DoPopState()
{
	if(states.IsEmpty())
		return;
	State s = states.Pop();
	offset = s.offset;
	SelectClipRgn(dc, s.clip);
	// SelectClipRgn took a copy, so the saved region is still ours to delete.
	if(s.clip)
		DeleteObject(s.clip);
}

void SystemDraw::DoPushOffset(Point p)
{
	DoPushState();
	offset = offset + p;
}

bool SystemDraw::DoPushClip(const Rect& r)
{
	DoPushState();
	return DoIntersectClip(r);
}

bool SystemDraw::DoPushClipOffset(const Rect& r)
{
	// The clip comes first because r is relative to the old offset: with offset 10 and r.left 5,
	// the clip starts at 15 and the offset becomes 15.
	bool b = DoPushClip(r);
	offset = offset + TopLeft(r);
	return b;
}

bool SystemDraw::DoExcludeClip(const Rect& r)
{
	Rect q = OffsetRect(r, offset);
	return ExcludeClipRect(dc, q.left, q.top, q.right, q.bottom) != NULLREGION;
}

bool SystemDraw::DoIntersectClip(const Rect& r)
{
	Rect q = OffsetRect(r, offset);
	return IntersectClipRect(dc, q.left, q.top, q.right, q.bottom) != NULLREGION;
}

bool SystemDraw::DoIsVisible(const Rect& r) const
{
	Rect q = OffsetRect(r, offset);
	RECT w = {q.left, q.top, q.right, q.bottom};
	return RectVisible(dc, &w);
}

Rect SystemDraw::GetPaintArea() const
{
	RECT r;
	GetClipBox(dc, &r);
	return Rect(r.left - offset.x, r.top - offset.y, r.right - offset.x, r.bottom - offset.y);
}

void SystemDraw::DoFillRect(int x, int y, int cx, int cy, Color color)
{
	if(IsNull(color))
		return;
	x += offset.x;
	y += offset.y;
	// Inverting needs no brush, and a second fill of the same area restores it.
	if(color == InvertColor) {
		PatBlt(dc, x, y, cx, cy, DSTINVERT);
		return;
	}
	HBRUSH b = CreateSolidBrush(RGB(color.GetR(), color.GetG(), color.GetB()));
	RECT r = {x, y, x + cx, y + cy};
	FillRect(dc, &r, b);
	DeleteObject(b);
}

void SystemDraw::DoLine(int x1, int y1, int x2, int y2, int width, Color color)
{
	if(IsNull(color))
		return;
	HPEN pen = CreatePen(PS_SOLID, max(width, 1), RGB(color.GetR(), color.GetG(), color.GetB()));
	HGDIOBJ old = SelectObject(dc, pen);
	MoveToEx(dc, x1 + offset.x, y1 + offset.y, nullptr);
	LineTo(dc, x2 + offset.x, y2 + offset.y);
	// The pen has to leave the context before it can be deleted.
	SelectObject(dc, old);
	DeleteObject(pen);
}

void SystemDraw::DoText(int x, int y, int angle, const wchar *text, Font font, Color ink, int n, const int *dx)
{
	if(IsNull(ink))
		return;
	FontLock __;
	HGDIOBJ old = SelectObject(dc, GetCachedHFont(font, angle));
	SetTextColor(dc, RGB(ink.GetR(), ink.GetG(), ink.GetB()));
	SetBkMode(dc, TRANSPARENT);
	SetTextAlign(dc, TA_TOP | TA_LEFT);
	ExtTextOutW(dc, x + offset.x, y + offset.y, 0, nullptr, (const WCHAR *)text, n, (INT *)dx);
	SelectObject(dc, old);
}

BackDraw::~BackDraw() { Destroy(); }

void BackDraw::Destroy()
{
	while(states.GetCount())
		DoPopState();
	// The bitmap can be deleted only after the old one is selected back. Clearing dc lets Create
	// and the destructor both call this.
	if(dc) {
		SelectObject(dc, (HGDIOBJ)oldBitmap);
		DeleteObject((HGDIOBJ)bitmap);
		DeleteDC(dc);
		dc = nullptr;
	}
}

void BackDraw::Create(SystemDraw& target, int cx, int cy)
{
	Destroy();
	size = Size(max(cx, 1), max(cy, 1));
	dc = CreateCompatibleDC(target.GetHandle());
	// Compatible with the target, since a fresh memory context would give a monochrome bitmap.
	bitmap = CreateCompatibleBitmap(target.GetHandle(), size.cx, size.cy);
	oldBitmap = SelectObject(dc, (HGDIOBJ)bitmap);
	offset = Point(0, 0);
	painting = nullptr;
}

void BackDraw::Put(SystemDraw& target, int x, int y)
{
	Point o = target.GetOffset();
	BitBlt(target.GetHandle(), x + o.x, y + o.y, size.cx, size.cy, dc, 0, 0, SRCCOPY);
}

bool BackDraw::DoIsVisible(const Rect& r) const
{
	// Here r is moved into the painting target's coordinates: left 10, offset 5 and origin 100 ask
	// about 115. Create clears painting, so SetPaintingDraw has to come after it.
	if(painting)
		return painting->IsVisible(r.left + offset.x + origin.x, r.top + offset.y + origin.y, Width(r), Height(r));
	return SystemDraw::DoIsVisible(r);
}

} // namespace Qel
