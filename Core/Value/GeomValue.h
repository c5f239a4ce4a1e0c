// Points, sizes and rectangles as Values: Size and Point inline (tags 70 and 73), the seven
// others on the heap; text, binary, XML and JSON forms, hash, equality, and no order. A
// geometric value is Null when its first coordinate holds its coordinate type's Null.
#pragma once

namespace Qel {

// These numbers reach the Values through ValueTypeOf or the inline conversions, and the
// registration uses them too, so a type must keep one number in all these places.
enum {
	SIZE_V = 70, SIZEF_V = 72, POINT_V = 73, POINTF_V = 75, RECT_V = 76, RECTF_V = 78,
	SIZE64_V = 79, POINT64_V = 80, RECT64_V = 81,
};

// The two inline types have their number as the tag; 0 goes with the types whose conversion builds
// a RichValueRep.
template <> struct ValueTypeOf<Size>    { enum { number = SIZE_V, tag = SIZE_V }; };
template <> struct ValueTypeOf<Sizef>   { enum { number = SIZEF_V, tag = 0 }; };
template <> struct ValueTypeOf<Size64>  { enum { number = SIZE64_V, tag = 0 }; };
template <> struct ValueTypeOf<Point>   { enum { number = POINT_V, tag = POINT_V }; };
template <> struct ValueTypeOf<Pointf>  { enum { number = POINTF_V, tag = 0 }; };
template <> struct ValueTypeOf<Point64> { enum { number = POINT64_V, tag = 0 }; };
template <> struct ValueTypeOf<Rect>    { enum { number = RECT_V, tag = 0 }; };
template <> struct ValueTypeOf<Rectf>   { enum { number = RECTF_V, tag = 0 }; };
template <> struct ValueTypeOf<Rect64>  { enum { number = RECT64_V, tag = 0 }; };

// Once per process, from the static initialiser of every unit that includes Core.h.
void RegisterGeometricValueTypes();

String PointToText(const Point& p);     // "[3, 4]"
String SizeToText(const Size& s);       // "(10, 20)"
String RectToText(const Rect& r);       // "[1, 2] - [11, 22] : (10, 20)"
String PointfToText(const Pointf& p);
String SizefToText(const Sizef& s);
String RectfToText(const Rectf& r);
String Point64ToText(const Point64& p);
String Size64ToText(const Size64& s);
String Rect64ToText(const Rect64& r);

// The operations of the heap representations (defined for int, int64 and double).
template <class T> bool   ValueRepIsNull(const Point_<T>& p);
template <class T> bool   ValueRepIsNull(const Size_<T>& s);
template <class T> bool   ValueRepIsNull(const Rect_<T>& r);
template <class T> dword  ValueRepHash(const Point_<T>& p);
template <class T> dword  ValueRepHash(const Size_<T>& s);
template <class T> dword  ValueRepHash(const Rect_<T>& r);
template <class T> String ValueRepAsString(const Point_<T>& p);
template <class T> String ValueRepAsString(const Size_<T>& s);
template <class T> String ValueRepAsString(const Rect_<T>& r);
template <class T> void   ValueRepXmlize(Point_<T>& p, XmlMapper& m);
template <class T> void   ValueRepXmlize(Size_<T>& s, XmlMapper& m);
template <class T> void   ValueRepXmlize(Rect_<T>& r, XmlMapper& m);
template <class T> void   ValueRepJsonize(Point_<T>& p, JsonMapper& m);
template <class T> void   ValueRepJsonize(Size_<T>& s, JsonMapper& m);
template <class T> void   ValueRepJsonize(Rect_<T>& r, JsonMapper& m);

// The 8 is the size of two 4-byte ints. These full specialisations must stand before any use of
// the conversion, which would otherwise instantiate the heap version below. They are marked inline
// because a full specialisation in a header is an ordinary function, defined again in each unit.
template <> inline Point::operator Value() const { return Value::Inline(POINT_V, this, 8); }
template <> inline Size::operator Value() const  { return Value::Inline(SIZE_V, this, 8); }

// Copies the point into a new heap representation numbered through ValueTypeOf, so a Pointf gets
// 75. With int as T the specialisation above is taken instead.
template <class T>
Point_<T>::operator Value() const { return Value(new RichValueRep<Point_<T>>(*this), ValueTypeOf<Point_<T>>::number); }
template <class T>
Size_<T>::operator Value() const  { return Value(new RichValueRep<Size_<T>>(*this), ValueTypeOf<Size_<T>>::number); }
// Rect has no specialisation above, so with int too it goes to the heap, as number 76.
template <class T>
Rect_<T>::operator Value() const  { return Value(new RichValueRep<Rect_<T>>(*this), ValueTypeOf<Rect_<T>>::number); }

// The order and width of these calls are the binary format: x then y, 8 bytes in all for int, 16
// for int64 or double.
template <class T>
void Point_<T>::Serialize(Stream& s) {
	s.SerializeRaw(&x, sizeof(T));
	s.SerializeRaw(&y, sizeof(T));
}

template <class T>
void Size_<T>::Serialize(Stream& s) {
	s.SerializeRaw(&cx, sizeof(T));
	s.SerializeRaw(&cy, sizeof(T));
}

template <class T>
void Rect_<T>::Serialize(Stream& s) {
	s.SerializeRaw(&left, sizeof(T));
	s.SerializeRaw(&top, sizeof(T));
	s.SerializeRaw(&right, sizeof(T));
	s.SerializeRaw(&bottom, sizeof(T));
}

namespace {
// The unnamed namespace gives each including unit its own object. It is constructed before the
// statics which that unit defines after the include, so those can already use geometric Values;
// repeated calls return at the done flag.
struct sRegisterGeometricValueTypes {
	sRegisterGeometricValueTypes() { RegisterGeometricValueTypes(); }
} sRegisterGeometricValueTypes__;
}

} // namespace Qel
