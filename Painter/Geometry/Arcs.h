// Circular and elliptic arcs as cubic Bezier segments, emitted through a painter's
// absolute DoLine and DoCubic.
#pragma once

namespace Qel {

// Segments of at most a right angle (plus 0.001 rad) of the unit circle from angle a
// through sweep s (at most a full turn), mapped by m.
void ArcToCubics(Painter& sw, double a, double s, const Xform2D& m);
// A line to the arc's start, then the arc of the ellipse with centre c and radii r.
void ArcPath(Painter& sw, const Pointf& c, const Pointf& r, double a, double s);
// The SVG endpoint arc from p0 to p. A zero radius gives a straight line, equal end
// points nothing.
void SvgArcPath(Painter& sw, const Pointf& r, double xangle, bool large, bool sweep, const Pointf& p,
                const Pointf& p0);

} // namespace Qel
