// Affine transforms and point helpers.
#include <Painter/Painter.h>

namespace Qel {

// Builds and combines the affine transforms that place, scale and turn geometry, next to two small
// helpers for vectors and sizes. The factories start from the identity and set only the entries
// they need. Compose chains two transforms, and the six-point Map and LineXform are built on it.
// GetScaleXY measures the columns of the matrix; GetScale and IsRegular work from those lengths,
// and GetKind falls back on IsRegular when the axes are mixed.
Pointf Normalize(Pointf p)
{
	double l = Length(p);
	return l < 1e-150 ? Pointf(0, 0) : p / l;
}

Sizef GetFitSize(Sizef sz, double cx, double cy)
{
	if(cx <= 0 || cy <= 0 || sz.cx <= 0 || sz.cy <= 0)
		return Sizef(0, 0);
	// Cross-multiplied comparison of the aspects: 200 by 100 into 100 by 100 gives 10000 against
	// 20000, so the width limits and the result is 100 by 50.
	if(sz.cy * cx >= sz.cx * cy)
		return Sizef(sz.cx * cy / sz.cy, cy);
	return Sizef(cx, sz.cy * cx / sz.cx);
}

Xform2D Xform2D::Translation(double dx, double dy)
{
	Xform2D m;
	m.t = Pointf(dx, dy);
	return m;
}

Xform2D Xform2D::Scale(double sx, double sy)
{
	Xform2D m;
	m.x = Pointf(sx, 0);
	m.y = Pointf(0, sy);
	return m;
}

Xform2D Xform2D::Rotation(double a)
{
	Xform2D m;
	double c = cos(a), s = sin(a);
	m.x = Pointf(c, -s);
	m.y = Pointf(s, c);
	return m;
}

Xform2D Xform2D::ShearX(double a)
{
	Xform2D m;
	m.x.y = atan(a);
	return m;
}

Xform2D Xform2D::Map(Pointf s1, Pointf s2, Pointf s3)
{
	Xform2D m;
	m.x = Pointf(s1.x - s3.x, s2.x - s3.x);
	m.y = Pointf(s1.y - s3.y, s2.y - s3.y);
	m.t = s3;
	return m;
}

Xform2D Xform2D::Map(Pointf s1, Pointf s2, Pointf s3, Pointf d1, Pointf d2, Pointf d3)
{
	// The inverse of Map(s1, s2, s3) in closed form, followed by Map(d1, d2, d3).
	double ax = s1.x - s3.x, ay = s1.y - s3.y, bx = s2.x - s3.x, by = s2.y - s3.y;
	// The determinant is zero when s1, s2 and s3 lie on one line, and the divisions below then
	// give no finite transform.
	double m = ax * by - bx * ay;
	Xform2D inv;
	inv.x = Pointf(by / m, -bx / m);
	inv.y = Pointf(-ay / m, ax / m);
	inv.t = Pointf((bx * s3.y - by * s3.x) / m, (ay * s3.x - ax * s3.y) / m);
	return Compose(inv, Map(d1, d2, d3));
}

Xform2D Xform2D::Compose(const Xform2D& a, const Xform2D& b)
{
	Xform2D m;
	m.x.x = b.x.x * a.x.x + b.x.y * a.y.x;
	m.x.y = b.x.x * a.x.y + b.x.y * a.y.y;
	m.y.x = b.y.x * a.x.x + b.y.y * a.y.x;
	m.y.y = b.y.x * a.x.y + b.y.y * a.y.y;
	m.t = b.Transform(a.t);
	return m;
}

Xform2D Xform2D::Inverse(const Xform2D& m)
{
	double e = m.x.x * m.y.y - m.y.x * m.x.y;
	Xform2D r;
	r.x = Pointf(m.y.y / e, -m.x.y / e);
	r.y = Pointf(-m.y.x / e, m.x.x / e);
	r.t = Pointf(-m.t.x * m.y.y / e + m.t.y * m.x.y / e, m.t.x * m.y.x / e - m.t.y * m.x.x / e);
	return r;
}

Sizef Xform2D::GetScaleXY() const
{
	return Sizef(sqrt(x.x * x.x + y.x * y.x), sqrt(x.y * x.y + y.y * y.y));
}

double Xform2D::GetScale() const
{
	Sizef s = GetScaleXY();
	return sqrt(s.cx * s.cx + s.cy * s.cy) / 1.4142135623730951;
}

bool Xform2D::IsRegular() const
{
	Sizef s = GetScaleXY();
	// The tolerance is relative to the larger scale. Two zero scales do not count as regular,
	// because 0 > 0 is false.
	return std::max(fabs(s.cx), fabs(s.cy)) * 1e-10 > fabs(s.cx - s.cy);
}

byte Xform2D::GetKind() const
{
	if(x.y == 0 && y.x == 0)
		return t.x != 0 || t.y != 0 ? 0x21 : 0x20;
	return IsRegular() ? 0x20 : 0;
}

bool Xform2D::IsFinite() const
{
	return std::isfinite(x.x) && std::isfinite(x.y) && std::isfinite(y.x) && std::isfinite(y.y) &&
	       std::isfinite(t.x) && std::isfinite(t.y);
}

Xform2D LineXform(Pointf p1, Pointf p2, double w)
{
	Pointf d = p2 - p1;
	// The scale is uniform, so what lies across the segment grows with its length. w must not be
	// zero.
	Xform2D m = Xform2D::Compose(Xform2D::Scale(Length(d) / w), Xform2D::Rotation(Bearing(d)));
	return Xform2D::Compose(m, Xform2D::Translation(p1));
}

} // namespace Qel
