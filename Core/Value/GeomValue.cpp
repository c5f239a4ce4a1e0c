// Geometric Values: text, hash, XML and JSON forms, the records of the inline Size and Point,
// the registration of the nine types, and the XML and JSON forms of Complex.
#include <Core/Core.h>

namespace Qel {

namespace {

// Multiplier of the hashes below. The products wrap in 32 bits, and since the factor is odd, two
// different words never become one through the multiplication alone.
const dword K = 0xACF34CE7;

String CoordinateText(int v)    { return IntToString(v); }
String CoordinateText(int64 v)  { return FormatInt64(v); }
String CoordinateText(double v) { return DoubleToString(v); }

dword CoordinateWord(int v)   { return (dword)v; }
// The product binds before the ^: the low word is multiplied, then the high word is mixed in. So 3
// gives 3 * K, and 3 + 2^32 gives 3 * K ^ 1.
dword CoordinateWord(int64 v) { return (dword)v * K ^ (dword)((uint64)v >> 32); }
dword CoordinateWord(double v) {
	dword w[2];
	memcpy(w, &v, 8);
	return CombineHash(w[0], w[1]);
}

// Combines the coordinate words from left to right. The first is taken as it is and each later
// step multiplies the result so far by K, so the order counts: the ints {3, 4} give 3 * K ^ 4, and
// {4, 3} give 4 * K ^ 3. An empty list gives 0.
template <class T>
dword Fold(std::initializer_list<T> coordinates) {
	dword h = 0;
	bool first = true;
	for(T c : coordinates) {
		h = first ? CoordinateWord(c) : h * K ^ CoordinateWord(c);
		first = false;
	}
	return h;
}

template <class T> String PairText(const char *open, T a, T b, const char *close) {
	return open + CoordinateText(a) + ", " + CoordinateText(b) + close;
}

// The overloads pick the attribute call by coordinate type, so the templates below need one body
// each. The mapper they return lets calls nest.
XmlMapper XmlCoordinate(const XmlMapper& m, const char *name, int& v)    { return m.AttrInt(name, v); }
XmlMapper XmlCoordinate(const XmlMapper& m, const char *name, int64& v)  { return m.AttrInt64(name, v); }
XmlMapper XmlCoordinate(const XmlMapper& m, const char *name, double& v) { return m.AttrDouble(name, v); }

} // namespace

// Later coordinates are not looked at: a Point with x = INT_NULL and y = 5 is Null, one with x = 5
// and y = INT_NULL is not.
template <class T> bool ValueRepIsNull(const Point_<T>& p) { return IsNull(p.x); }
template <class T> bool ValueRepIsNull(const Size_<T>& s)  { return IsNull(s.cx); }
template <class T> bool ValueRepIsNull(const Rect_<T>& r)  { return IsNull(r.left); }

template <class T> dword ValueRepHash(const Point_<T>& p) { return Fold<T>({p.x, p.y}); }
template <class T> dword ValueRepHash(const Size_<T>& s)  { return Fold<T>({s.cx, s.cy}); }
template <class T> dword ValueRepHash(const Rect_<T>& r)  { return Fold<T>({r.left, r.top, r.right, r.bottom}); }

template <class T> String ValueRepAsString(const Point_<T>& p) { return PairText("[", p.x, p.y, "]"); }
template <class T> String ValueRepAsString(const Size_<T>& s)  { return PairText("(", s.cx, s.cy, ")"); }
template <class T>
String ValueRepAsString(const Rect_<T>& r) {
	return PairText("[", r.left, r.top, "]") + " - " + PairText("[", r.right, r.bottom, "]") + " : " +
	       PairText("(", r.right - r.left, r.bottom - r.top, ")");
}

template <class T>
void ValueRepXmlize(Point_<T>& p, XmlMapper& m) {
	XmlCoordinate(XmlCoordinate(m, "x", p.x), "y", p.y);
}

template <class T>
void ValueRepXmlize(Size_<T>& s, XmlMapper& m) {
	XmlCoordinate(XmlCoordinate(m, "cx", s.cx), "cy", s.cy);
}

// The innermost call runs first, so the attributes are bound in the order left, top, right,
// bottom. The names are part of the XML form; changing one cuts off data already written with it.
template <class T>
void ValueRepXmlize(Rect_<T>& r, XmlMapper& m) {
	XmlCoordinate(XmlCoordinate(XmlCoordinate(XmlCoordinate(m, "left", r.left), "top", r.top), "right", r.right),
	              "bottom", r.bottom);
}

template <class T> void ValueRepJsonize(Point_<T>& p, JsonMapper& m) { m("x", p.x)("y", p.y); }
template <class T> void ValueRepJsonize(Size_<T>& s, JsonMapper& m)  { m("cx", s.cx)("cy", s.cy); }
template <class T>
void ValueRepJsonize(Rect_<T>& r, JsonMapper& m) {
	m("left", r.left)("top", r.top)("right", r.right)("bottom", r.bottom);
}

// The header only declares these templates and their bodies stand here, so other units can link to
// them only if the instances are made here. A new operation needs its lines in the macro; a new
// coordinate type also needs overloads of CoordinateText, CoordinateWord and XmlCoordinate.
#define QEL_GEOM_INSTANCES(T)                                                                      \
	template bool   ValueRepIsNull(const Point_<T>&);                                              \
	template bool   ValueRepIsNull(const Size_<T>&);                                               \
	template bool   ValueRepIsNull(const Rect_<T>&);                                               \
	template dword  ValueRepHash(const Point_<T>&);                                                \
	template dword  ValueRepHash(const Size_<T>&);                                                 \
	template dword  ValueRepHash(const Rect_<T>&);                                                 \
	template String ValueRepAsString(const Point_<T>&);                                            \
	template String ValueRepAsString(const Size_<T>&);                                             \
	template String ValueRepAsString(const Rect_<T>&);                                             \
	template void   ValueRepXmlize(Point_<T>&, XmlMapper&);                                        \
	template void   ValueRepXmlize(Size_<T>&, XmlMapper&);                                         \
	template void   ValueRepXmlize(Rect_<T>&, XmlMapper&);                                         \
	template void   ValueRepJsonize(Point_<T>&, JsonMapper&);                                      \
	template void   ValueRepJsonize(Size_<T>&, JsonMapper&);                                       \
	template void   ValueRepJsonize(Rect_<T>&, JsonMapper&);

QEL_GEOM_INSTANCES(int)
QEL_GEOM_INSTANCES(int64)
QEL_GEOM_INSTANCES(double)

String PointToText(const Point& p)     { return ValueRepAsString(p); }
String SizeToText(const Size& s)       { return ValueRepAsString(s); }
String RectToText(const Rect& r)       { return ValueRepAsString(r); }
String PointfToText(const Pointf& p)   { return ValueRepAsString(p); }
String SizefToText(const Sizef& s)     { return ValueRepAsString(s); }
String RectfToText(const Rectf& r)     { return ValueRepAsString(r); }
String Point64ToText(const Point64& p) { return ValueRepAsString(p); }
String Size64ToText(const Size64& s)   { return ValueRepAsString(s); }
String Rect64ToText(const Rect64& r)   { return ValueRepAsString(r); }

namespace {

// The records of the inline Size and Point: the same operations on the payload.
template <class G>
struct InlineOps {
	static G& Of(void *p)             { return *(G *)p; }
	static const G& Of(const void *p) { return *(const G *)p; }

	static const ValueSmallOps ops;
};

// The entries match the fields of ValueSmallOps by position alone: Null test, binary, XML, JSON,
// hash, equality, equality with another kind, text, order, order with another kind. The false
// rules out equality across kinds, and the two zeros leave these types without an order.
template <class G>
const ValueSmallOps InlineOps<G>::ops = {
	[](const void *p) { return ValueRepIsNull(Of(p)); },
	[](void *p, Stream& s) { Of(p).Serialize(s); },
	[](void *p, XmlMapper& m) { ValueRepXmlize(Of(p), m); },
	[](void *p, JsonMapper& m) { ValueRepJsonize(Of(p), m); },
	[](const void *p) { return ValueRepHash(Of(p)); },
	[](const void *p, const void *q) { return Of(p) == Of(q); },
	[](const void *, const Value&) { return false; },
	[](const void *p) { return ValueRepAsString(Of(p)); },
	[](const void *, const void *) { return 0; },
	[](const void *, const Value&) { return 0; },
};

template <class T>
Value::Void *Make() { return new RichValueRep<T>; }

} // namespace

void RegisterGeometricValueTypes() {
	// Both statics are local, so they are usable even when the first call comes from a static
	// initialiser that runs before this unit's own.
	static bool done;
	static LazyMutex lock;
	if(__atomic_load_n(&done, __ATOMIC_ACQUIRE))
		return;
	Mutex::Lock __(lock);
	// A thread may have waited at the lock while another registered the types; without this second
	// test it would register them again.
	if(done)
		return;
	// The two inline types hand over a table of operations and a name in separate calls; the seven
	// heap types pass a factory and a name together.
	SetValueSmallOps(POINT_V, &InlineOps<Point>::ops);
	RegisterValueTypeName(POINT_V, "Point");
	RegisterValueType(POINT64_V, Make<Point64>, "Point64");
	RegisterValueType(POINTF_V, Make<Pointf>, "Pointf");
	SetValueSmallOps(SIZE_V, &InlineOps<Size>::ops);
	RegisterValueTypeName(SIZE_V, "Size");
	RegisterValueType(SIZE64_V, Make<Size64>, "Size64");
	RegisterValueType(SIZEF_V, Make<Sizef>, "Sizef");
	RegisterValueType(RECT_V, Make<Rect>, "Rect");
	RegisterValueType(RECT64_V, Make<Rect64>, "Rect64");
	RegisterValueType(RECTF_V, Make<Rectf>, "Rectf");
	// Set last and with release order, paired with the acquire load above: a thread that sees true
	// also sees the registrations made before it.
	__atomic_store_n(&done, true, __ATOMIC_RELEASE);
}

// Complex.

void ValueRepXmlize(Complex& c, XmlMapper& m) { m.AttrDouble("real", c.re).AttrDouble("imag", c.im); }

void ValueRepJsonize(Complex& c, JsonMapper& m) { m("real", c.re)("imag", c.im); }

} // namespace Qel
