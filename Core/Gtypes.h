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

	// Null when left holds the coordinate type's Null (for doubles anything below -1e307).
	bool IsNullInstance() const;
	// The bounding box with r; a Null r changes nothing, a Null rectangle becomes r.
	void Union(const Rect_& r);
	// Touching edges count; a Null rectangle intersects nothing.
	bool Intersects(const Rect_& b) const;
	// p with each coordinate limited to the rectangle's range.
	Point_<T> Bind(Point_<T> p) const;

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

inline bool IsNullCoordinate(int x)     { return x == INT_MIN; }
inline bool IsNullCoordinate(int64_t x) { return x == INT64_MIN; }
inline bool IsNullCoordinate(double x)  { return x < -1e307; }

template <class T>
bool Rect_<T>::IsNullInstance() const { return IsNullCoordinate(left); }

template <class T>
void Rect_<T>::Union(const Rect_& r)
{
	if(r.IsNullInstance())
		return;
	if(IsNullInstance()) {
		*this = r;
		return;
	}
	left = left < r.left ? left : r.left;
	top = top < r.top ? top : r.top;
	right = right > r.right ? right : r.right;
	bottom = bottom > r.bottom ? bottom : r.bottom;
}

template <class T>
bool Rect_<T>::Intersects(const Rect_& b) const
{
	if(IsNullInstance() || b.IsNullInstance())
		return false;
	return left <= b.right && b.bottom >= top && b.left <= right && bottom >= b.top;
}

template <class T>
Point_<T> Rect_<T>::Bind(Point_<T> p) const
{
	return Point_<T>(p.x < left ? left : p.x > right ? right : p.x, p.y < top ? top : p.y > bottom ? bottom : p.y);
}

} // namespace Qel
