// What the window core's sources share: rectangle arithmetic with exclusive right and bottom
// edges, the user-action log and the process-wide state of the input dispatch.
#pragma once

#include <WindowCore/WindowCore.h>

namespace Qel {

using std::max;
using std::min;

extern IniBoolParam user_log;

inline int  Width(const Rect& r)                   { return r.right - r.left; }
inline int  Height(const Rect& r)                  { return r.bottom - r.top; }
inline bool IsEmptyRect(const Rect& r)             { return r.right <= r.left || r.bottom <= r.top; }
inline Point TopLeft(const Rect& r)                { return Point(r.left, r.top); }
inline Rect OffsetRect(const Rect& r, Point p)     { return Rect(r.left + p.x, r.top + p.y, r.right + p.x, r.bottom + p.y); }
inline Rect OffsetRect(const Rect& r, int dx, int dy) { return Rect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy); }
inline Rect InflateRect(const Rect& r, int n)      { return Rect(r.left - n, r.top - n, r.right + n, r.bottom + n); }
inline Rect RectAt(Point p, Size sz)               { return Rect(p.x, p.y, p.x + sz.cx, p.y + sz.cy); }
inline Point operator+(Point a, Point b)           { return Point(a.x + b.x, a.y + b.y); }
inline Point operator-(Point a, Point b)           { return Point(a.x - b.x, a.y - b.y); }
inline Point operator-(Point a)                    { return Point(-a.x, -a.y); }

inline bool Contains(const Rect& r, Point p)       { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
inline bool Contains(const Rect& r, const Rect& q) { return q.left >= r.left && q.top >= r.top && q.right <= r.right && q.bottom <= r.bottom; }

// The common part; an empty result may have negative extents.
inline Rect Intersection(const Rect& a, const Rect& b)
{
	return Rect(max(a.left, b.left), max(a.top, b.top), min(a.right, b.right), min(a.bottom, b.bottom));
}
// Both not empty and sharing at least one pixel.
inline bool Meets(const Rect& a, const Rect& b)    { return !IsEmptyRect(a) && !IsEmptyRect(b) && !IsEmptyRect(Intersection(a, b)); }

// The intersection that keeps its position when empty: right and bottom never below the
// left and top.
inline Rect ClipKeepingCorner(const Rect& r, const Rect& clip)
{
	Rect x(max(r.left, clip.left), max(r.top, clip.top), min(r.right, clip.right), min(r.bottom, clip.bottom));
	x.right = max(x.right, x.left);
	x.bottom = max(x.bottom, x.top);
	return x;
}

inline Rect BoundingRect(const Rect& a, const Rect& b)
{
	return Rect(min(a.left, b.left), min(a.top, b.top), max(a.right, b.right), max(a.bottom, b.bottom));
}

// A line of the user-action log, when the "user_log" setting is on.
bool IsUserLog();
void UserLog(const String& line);

// True for the clip EmptyPasteClip hands out, whatever its fields say.
bool IsEmptyPasteClip(const PasteClip& clip);

// Mouse state that the ctrl life cycle clears.
void ForgetPointerCtrlWithin(const Ctrl *ctrl);

// The focus state the ctrl life cycle and the native windows change.
void  SetFocusCtrlDirect(Ctrl *ctrl);
void  AppendDeferredFocusLost(Ctrl *ctrl);
void  NotifyFocusLost(Ctrl *old);

} // namespace Qel
