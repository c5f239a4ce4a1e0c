// Arcs as cubic Bezier segments.
#include <Painter/Painter.h>

namespace Qel {

// Builds arcs on the unit circle and maps them to the ellipse by a transform. ArcPath and
// SvgArcPath work out that transform, the start angle and the signed sweep, and ArcToCubics emits
// the segments. It adds no starting point, so the path must already stand at the arc's start.
void ArcToCubics(Painter& sw, double a, double s, const Xform2D& m)
{
	// However large the sweep, the arc covers one ellipse at most: the segments stay few.
	if(!(fabs(s) <= 2 * M_PI))
		s = std::isnan(s) ? 0 : s < 0 ? -2 * M_PI : 2 * M_PI;
	int n = (int)ceil(fabs(s / 1.5717963267948964));
	for(int i = 0; i < n; i++) {
		double a1 = a + i * s / n, a2 = a + (i + 1) * s / n;
		double g = (a2 - a1) / 2, h = g / 2;
		// Control arm length: a quarter turn has g = 45 and h = 22.5 degrees, giving about 0.5523.
		// A negative sweep makes k negative, which reverses the tangents.
		double k = 8.0 / 3.0 * sin(h) * sin(h) / sin(g);
		double s1 = sin(a1), c1 = cos(a1), s2 = sin(a2), c2 = cos(a2);
		sw.DoCubic(m.Transform(c1 - k * s1, s1 + k * c1), m.Transform(c2 + k * s2, s2 - k * c2),
		           m.Transform(c2, s2), false);
	}
}

void ArcPath(Painter& sw, const Pointf& c, const Pointf& r, double a, double s)
{
	Xform2D m = Xform2D::Compose(Xform2D::Scale(r.x, r.y), Xform2D::Translation(c));
	sw.DoLine(m.Transform(cos(a), sin(a)), false);
	ArcToCubics(sw, a, s, m);
}

void SvgArcPath(Painter& sw, const Pointf& r, double xangle, bool large, bool sweep, const Pointf& p,
                const Pointf& p0)
{
	if(p == p0)
		return;
	double rx = fabs(r.x), ry = fabs(r.y);
	if(rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) {
		sw.DoLine(p, false);
		return;
	}
	Xform2D rot = Xform2D::Rotation(-xangle);
	Pointf h = rot.Transform((p0 - p) / 2);
	double l = h.x * h.x / (rx * rx) + h.y * h.y / (ry * ry);
	// Radii too small to span the points grow to fit: points 20 apart with radii 5 give l = 4 and
	// radii 10.
	if(l > 1) {
		rx *= sqrt(l);
		ry *= sqrt(l);
	}
	Xform2D u = rot;
	u.x = u.x / rx;
	u.y = u.y / ry;
	Pointf q0 = u.Transform(p0), q1 = u.Transform(p);
	Pointf d = q1 - q0;
	// The max absorbs rounding when the chord is a diameter.
	double s = sqrt(std::max(0.0, 1 / SquaredLength(d) - 0.25));
	if(large == sweep)
		s = -s;
	Pointf c = (q0 + q1) / 2 + s * Pointf(-d.y, d.x);
	double a1 = Bearing(q0 - c);
	double s2 = Bearing(q1 - c) - a1;
	// A sweep of -90 degrees becomes 270.
	if(sweep && s2 < 0)
		s2 += 2 * M_PI;
	if(!sweep && s2 > 0)
		s2 -= 2 * M_PI;
	Xform2D m = Xform2D::Rotation(xangle);
	m.x = Pointf(m.x.x * rx, m.x.y * ry);
	m.y = Pointf(m.y.x * rx, m.y.y * ry);
	ArcToCubics(sw, a1, s2, Xform2D::Compose(Xform2D::Translation(c), m));
}

} // namespace Qel
