// Measuring paths on their way to another painter.
#include <Painter/Painter.h>

namespace Qel {

// Keeps a running box around the path while handing its segments on to the target sw. Lines add
// both ends; curves add their ends and, where needed, their turning points; arcs and characters go
// to helpers that draw back into this same painter. The current point and the last control points
// carry over from one segment to the next, which the smooth curves depend on. The transform stack
// follows push, pop and transform calls, so that AddStrokeBounds can map the box to output
// coordinates.
void AddToBounds(Rectf& box, const Pointf& p)
{
	if(IsNull(p.x))
		return;
	if(box.IsNullInstance()) {
		box = Rectf(p.x, p.y, p.x, p.y);
		return;
	}
	if(p.x < box.left)
		box.left = p.x;
	else if(p.x > box.right)
		box.right = p.x;
	if(p.y < box.top)
		box.top = p.y;
	else if(p.y > box.bottom)
		box.bottom = p.y;
}

void BoundsPainter::DoPushState()
{
	// Copied out first, since Add may move the storage that Top refers to.
	Xform2D top = mtx.Top();
	mtx.Add(top);
	// The new element starts with an empty box. A later pop does not bring the old box back.
	boundingbox = NullRectf();
	sw.DoPushState();
}

void BoundsPainter::DoPopState()
{
	// An unmatched pop keeps the base transform.
	if(mtx.GetCount() > 1)
		mtx.Drop();
	sw.DoPopState();
}

void BoundsPainter::DoMove(const Pointf& p, bool rel)
{
	sw.DoMove(p, rel);
	// The box is left alone: a move counts only once a line or curve starts from it. Resetting
	// both control points makes a smooth curve that follows start without a bend.
	current = qcontrol = ccontrol = p;
}

void BoundsPainter::DoLine(const Pointf& p, bool rel)
{
	sw.DoLine(p, rel);
	AddToBounds(boundingbox, current);
	AddToBounds(boundingbox, p);
	current = qcontrol = ccontrol = p;
}

namespace {

bool Outside(const Rectf& b, const Pointf& p)
{
	return p.x < b.left || p.x > b.right || p.y < b.top || p.y > b.bottom;
}

// Extends the box's range on one axis (x when horizontal) by v.
void Extend(Rectf& b, bool horizontal, double v)
{
	double& lo = horizontal ? b.left : b.top;
	double& hi = horizontal ? b.right : b.bottom;
	if(v < lo)
		lo = v;
	if(v > hi)
		hi = v;
}

double Coord(const Pointf& p, bool horizontal) { return horizontal ? p.x : p.y; }

} // namespace

void BoundsPainter::QuadraticBounds(const Pointf& p1, const Pointf& p)
{
	AddToBounds(boundingbox, current);
	AddToBounds(boundingbox, p);
	// A curve stays within the hull of its points, so with the control point inside the box there
	// is nothing more to add.
	if(Outside(boundingbox, p1))
		for(bool h : {true, false}) {
			double P0 = Coord(current, h), P1 = Coord(p1, h), P2 = Coord(p, h);
			double a = P0 - 2 * P1 + P2;
			if(a == 0)
				continue;
			// The derivative is zero here. For 0, 10, 0 on one axis a is -20 and t is 0.5, which
			// extends the box to 5, not to the control value 10.
			double t = (P0 - P1) / a;
			if(t > 0 && t < 1)
				Extend(boundingbox, h, P0 + 2 * t * (P1 - P0) + t * t * a);
		}
	qcontrol = p1;
	current = p;
}

void BoundsPainter::CubicBounds(const Pointf& p1, const Pointf& p2, const Pointf& p)
{
	AddToBounds(boundingbox, current);
	AddToBounds(boundingbox, p);
	if(Outside(boundingbox, p1) || Outside(boundingbox, p2))
		for(bool h : {true, false}) {
			double P0 = Coord(current, h), P1 = Coord(p1, h), P2 = Coord(p2, h), P3 = Coord(p, h);
			// a, b and c are the coefficients of the derivative, a * t * t + b * t + c. For 0, 10,
			// 10, 0 they are 0, -60 and 30, so the linear branch gives t = 0.5 and a turning value
			// of 7.5.
			double a = 3 * (P3 - P2) - 6 * (P2 - P1) + 3 * (P1 - P0);
			double b = 6 * (P2 - P1) - 6 * (P1 - P0);
			double c = 3 * (P1 - P0);
			double roots[2];
			int n = 0;
			if(a != 0) {
				double d = b * b - 4 * a * c;
				if(d > 0) {
					roots[n++] = (sqrt(d) - b) / (2 * a);
					roots[n++] = (-b - sqrt(d)) / (2 * a);
				}
				else if(d == 0)
					roots[n++] = -b / (2 * a);
			}
			else if(b != 0)
				roots[n++] = -c / b;
			for(int i = 0; i < n; i++) {
				double t = roots[i], u = 1 - t;
				// Roots at or beyond the ends are skipped, as the end points are already in the
				// box.
				if(t > 0 && t < 1)
					Extend(boundingbox, h, u * u * u * P0 + 3 * t * u * u * P1 + 3 * t * t * u * P2 + t * t * t * P3);
			}
		}
	ccontrol = p2;
	current = p;
}

void BoundsPainter::DoQuadratic(const Pointf& p1, const Pointf& p, bool rel)
{
	sw.DoQuadratic(p1, p, rel);
	QuadraticBounds(p1, p);
}

void BoundsPainter::DoSmoothQuadratic(const Pointf& p, bool rel)
{
	// The control point is the last one mirrored about the current point: current (10, 0) and
	// control (5, 5) give (15, -5). The target receives a plain quadratic.
	DoQuadratic(2 * current - qcontrol, p, false);
}

void BoundsPainter::DoCubic(const Pointf& p1, const Pointf& p2, const Pointf& p, bool rel)
{
	sw.DoCubic(p1, p2, p, rel);
	CubicBounds(p1, p2, p);
}

void BoundsPainter::DoSmoothCubic(const Pointf& p2, const Pointf& p, bool rel)
{
	DoCubic(2 * current - ccontrol, p2, p, false);
}

void BoundsPainter::DoArc(const Pointf& c, const Pointf& r, double angle, double sweep, bool rel)
{
	ArcPath(*this, c, r, angle, sweep);
}

void BoundsPainter::DoSvgArc(const Pointf& r, double xangle, bool large, bool sweep, const Pointf& p, bool rel)
{
	SvgArcPath(*this, r, xangle, large, sweep, p, current);
}

void BoundsPainter::DoCharacter(const Pointf& p, int ch, Font font)
{
	PaintCharacter(*this, p, ch, font);
}

void BoundsPainter::DoText(const Pointf& p, const wchar *text, Font font, int n, const double *dx)
{
	// Calls the base version directly, because the one inherited from NilPainter is empty. It
	// comes back through DoCharacter for each character.
	Painter::DoText(p, text, font, n, dx);
}

void BoundsPainter::DoTransform(const Xform2D& m)
{
	// The new transform applies before those already on the stack.
	mtx.Top() = Xform2D::Compose(m, mtx.Top());
	sw.DoTransform(m);
}

void BoundsPainter::AddStrokeBounds(double width)
{
	if(!compute_svg_boundingbox || boundingbox.IsNullInstance())
		return;
	// Half the width goes outwards on each side: a box from 0 to 10 with width 4 becomes -2 to 12
	// before it is mapped.
	double w = width / 2;
	const Xform2D& m = mtx.Top();
	AddToBounds(svg_boundingbox, m.Transform(boundingbox.left - w, boundingbox.top - w));
	AddToBounds(svg_boundingbox, m.Transform(boundingbox.right + w, boundingbox.bottom + w));
}

} // namespace Qel
