// Geometry: points, sizes and rectangles over int, int64 and double as plain values (x, y;
// cx, cy; left, top, right, bottom, in this order, which is also the order of their stored
// forms). Their Value forms are in Value/GeomValue.h.
#pragma once

namespace Qel {

class Stream;
class Value;

template <class T>
struct Point_ {
	T x = 0, y = 0;

	Point_() = default;
	Point_(T x, T y) : x(x), y(y) {}

	bool operator==(const Point_& b) const = default;

	void Serialize(Stream& s); // the coordinates little-endian in their own width
	operator Value() const;
};

template <class T>
struct Size_ {
	T cx = 0, cy = 0;

	Size_() = default;
	Size_(T cx, T cy) : cx(cx), cy(cy) {}

	bool operator==(const Size_& b) const = default;

	void Serialize(Stream& s);
	operator Value() const;
};

template <class T>
struct Rect_ {
	T left = 0, top = 0, right = 0, bottom = 0;

	Rect_() = default;
	Rect_(T left, T top, T right, T bottom) : left(left), top(top), right(right), bottom(bottom) {}

	Size_<T> GetSize() const { return Size_<T>(right - left, bottom - top); }

	bool operator==(const Rect_& b) const = default;

	void Serialize(Stream& s);
	operator Value() const;
};

typedef Point_<int> Point;
typedef Size_<int>  Size;
typedef Rect_<int>  Rect;

typedef Point_<double> Pointf;
typedef Size_<double>  Sizef;
typedef Rect_<double>  Rectf;

typedef Point_<int64> Point64;
typedef Size_<int64>  Size64;
typedef Rect_<int64>  Rect64;

} // namespace Qel
