// Flattening of quadratic and cubic Bezier segments into lines by midpoint subdivision, until
// the control points lie within the tolerance of the chord (at most 16 levels deep).
#include <Painter/Painter.h>

namespace Qel {

namespace {

// The squared distance of v from its projection t * d on the chord d, when t lies strictly
// between the ends; -1 when it does not.
double ChordDeviation(Pointf v, Pointf d, double dd)
{
	double t = Dot(v, d) / dd;
	if(t <= 0 || t >= 1)
		return -1;
	return SquaredLength(v - t * d);
}

void Quadratic(LinearPathConsumer& t, Pointf p1, Pointf p2, Pointf p3, double tol2, int level)
{
	Pointf d = p3 - p1;
	double dd = SquaredLength(d);
	if(level > 15 || dd <= 1e-30) {
		t.Line(p3);
		return;
	}
	double e = ChordDeviation(p2 - p1, d, dd);
	if(e >= 0 && e <= tol2) {
		t.Line(p3);
		return;
	}
	Pointf m1 = MidPoint(p1, p2), m2 = MidPoint(p2, p3), m = MidPoint(m1, m2);
	Quadratic(t, p1, m1, m, tol2, level + 1);
	Quadratic(t, m, m2, p3, tol2, level + 1);
}

void Cubic(LinearPathConsumer& t, Pointf p1, Pointf p2, Pointf p3, Pointf p4, double tol2, int level)
{
	Pointf d = p4 - p1;
	double dd = SquaredLength(d);
	if(level > 15 || dd < 1e-30) {
		t.Line(p4);
		return;
	}
	double e2 = ChordDeviation(p2 - p1, d, dd);
	if(e2 >= 0 && e2 <= tol2) {
		double e3 = ChordDeviation(p3 - p1, d, dd);
		if(e3 >= 0 && e3 <= tol2) {
			t.Line(p4);
			return;
		}
	}
	Pointf m12 = MidPoint(p1, p2), m23 = MidPoint(p2, p3), m34 = MidPoint(p3, p4);
	Pointf m123 = MidPoint(m12, m23), m234 = MidPoint(m23, m34), m = MidPoint(m123, m234);
	Cubic(t, p1, m12, m123, m, tol2, level + 1);
	Cubic(t, m, m234, m34, p4, tol2, level + 1);
}

} // namespace

void FlattenQuadratic(LinearPathConsumer& t, const Pointf& p1, const Pointf& p2, const Pointf& p3,
                      double tolerance)
{
	Quadratic(t, p1, p2, p3, tolerance * tolerance, 0);
}

void FlattenCubic(LinearPathConsumer& t, const Pointf& p1, const Pointf& p2, const Pointf& p3,
                  const Pointf& p4, double tolerance)
{
	Cubic(t, p1, p2, p3, p4, tolerance * tolerance, 0);
}

} // namespace Qel
