// Integer geometry: points, sizes and rectangles as plain values (x, y; cx, cy; left, top,
// right, bottom, in this order, which is also the order of their stored forms).
#pragma once

namespace Qel {

template <class T>
struct Point_ {
	T x = 0, y = 0;

	Point_() = default;
	Point_(T x, T y) : x(x), y(y) {}

	bool operator==(const Point_& b) const = default;
};

template <class T>
struct Size_ {
	T cx = 0, cy = 0;

	Size_() = default;
	Size_(T cx, T cy) : cx(cx), cy(cy) {}

	bool operator==(const Size_& b) const = default;
};

template <class T>
struct Rect_ {
	T left = 0, top = 0, right = 0, bottom = 0;

	Rect_() = default;
	Rect_(T left, T top, T right, T bottom) : left(left), top(top), right(right), bottom(bottom) {}

	Size_<T> GetSize() const { return Size_<T>(right - left, bottom - top); }

	bool operator==(const Rect_& b) const = default;
};

typedef Point_<int> Point;
typedef Size_<int>  Size;
typedef Rect_<int>  Rect;

} // namespace Qel
