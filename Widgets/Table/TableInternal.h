// Helpers shared by the table's sources.
#pragma once

namespace Qel {

using std::max;
using std::min;

// v within lo..hi; the upper bound wins when they cross.
inline int ClampInt(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

inline int  RectWidth(const Rect& r)            { return r.right - r.left; }
inline int  RectHeight(const Rect& r)           { return r.bottom - r.top; }
inline bool RectHas(const Rect& r, Point p)     { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
inline int  ClampToInt(int64 v)                 { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v); }

} // namespace Qel
