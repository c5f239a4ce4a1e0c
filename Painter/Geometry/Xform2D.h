// Affine transforms of the plane, and the small vector functions on Pointf that the painter,
// the stroker, the dasher and the SVG loader share.
#pragma once

namespace Qel {

constexpr double M_PI = 3.14159265358979323846;

inline Pointf  operator+(Pointf a, Pointf b)    { return Pointf(a.x + b.x, a.y + b.y); }
inline Pointf  operator-(Pointf a, Pointf b)    { return Pointf(a.x - b.x, a.y - b.y); }
inline Pointf  operator-(Pointf a)              { return Pointf(-a.x, -a.y); }
inline Pointf  operator*(Pointf a, double k)    { return Pointf(a.x * k, a.y * k); }
inline Pointf  operator*(double k, Pointf a)    { return Pointf(a.x * k, a.y * k); }
inline Pointf  operator/(Pointf a, double k)    { return Pointf(a.x / k, a.y / k); }
inline Pointf& operator+=(Pointf& a, Pointf b)  { a.x += b.x; a.y += b.y; return a; }
inline Pointf& operator-=(Pointf& a, Pointf b)  { a.x -= b.x; a.y -= b.y; return a; }
inline Pointf& operator*=(Pointf& a, double k)  { a.x *= k; a.y *= k; return a; }

inline double SquaredLength(Pointf p)           { return p.x * p.x + p.y * p.y; }
inline double Length(Pointf p)                  { return sqrt(SquaredLength(p)); }
inline double SquaredDistance(Pointf a, Pointf b) { return SquaredLength(a - b); }
inline double Distance(Pointf a, Pointf b)      { return hypot(a.x - b.x, a.y - b.y); }
inline Pointf Orthogonal(Pointf p)              { return Pointf(-p.y, p.x); }
inline Pointf Polar(double a)                   { return Pointf(cos(a), sin(a)); }
inline Pointf Polar(Pointf c, double r, double a) { return c + r * Polar(a); }
inline double Bearing(Pointf p)                 { return atan2(p.y, p.x); }
inline double Dot(Pointf a, Pointf b)           { return a.x * b.x + a.y * b.y; }
Pointf        Normalize(Pointf p);              // (0, 0) for a length below 1e-150
// The largest size of sz's aspect that fits into cx by cy; (0, 0) when a side is not positive.
Sizef         GetFitSize(Sizef sz, double cx, double cy);

// x and y are the rows that give the transformed x and y; t is the translation. A default
// transform is the identity.
struct Xform2D {
	Pointf x = Pointf(1, 0);
	Pointf y = Pointf(0, 1);
	Pointf t;

	static Xform2D Identity()                           { return Xform2D(); }
	static Xform2D Translation(double dx, double dy);
	static Xform2D Translation(Pointf d)                { return Translation(d.x, d.y); }
	static Xform2D Scale(double sx, double sy);
	static Xform2D Scale(double s)                      { return Scale(s, s); }
	static Xform2D Rotation(double a);                  // radians; +x turns towards +y
	static Xform2D ShearX(double a);                    // x.y is arctan(a)
	// The transform that takes (1, 0), (0, 1) and (0, 0) to s1, s2 and s3.
	static Xform2D Map(Pointf s1, Pointf s2, Pointf s3);
	// The transform that takes s1, s2 and s3 to d1, d2 and d3.
	static Xform2D Map(Pointf s1, Pointf s2, Pointf s3, Pointf d1, Pointf d2, Pointf d3);

	// a first, then b.
	static Xform2D Compose(const Xform2D& a, const Xform2D& b);
	// No check of the determinant: a singular transform gives infinities or NaNs.
	static Xform2D Inverse(const Xform2D& m);

	Pointf Transform(Pointf p) const      { return Pointf(x.x * p.x + x.y * p.y + t.x, y.x * p.x + y.y * p.y + t.y); }
	Pointf Transform(double px, double py) const { return Transform(Pointf(px, py)); }
	double Determinant() const            { return x.x * y.y - x.y * y.x; }
	Sizef  GetScaleXY() const;            // the lengths of the images of the unit vectors
	double GetScale() const;              // 1 for the identity
	bool   IsRegular() const;             // equal scales in both directions
	// 0x21 for axis-aligned with a translation, 0x20 for axis-aligned without one or any
	// other regular transform, 0 otherwise.
	byte   GetKind() const;
	bool   IsFinite() const;

	bool operator==(const Xform2D& b) const = default;
};

// Lays the segment from (0, 0) to (w, 0) onto the segment from p1 to p2.
Xform2D LineXform(Pointf p1, Pointf p2, double w);

} // namespace Qel
