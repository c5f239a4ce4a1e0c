// Stroke outlines: one closed edge set per segment, plus joins and caps.
#include <Painter/Painter.h>

namespace Qel {

namespace {

inline bool IsNullPoint(const Pointf& p) { return IsNull(p.x); }
const Pointf NullPoint(DOUBLE_NULL, DOUBLE_NULL);

} // namespace

void Stroker::Init(double width, double miterlimit, double tolerance, int linecap_, int linejoin_,
                   const Rectf& preclip_)
{
	w2 = width / 2;
	qmiter = miterlimit * w2;
	// Squared to compare with SquaredDistance without a root.
	qmiter *= qmiter;
	preclip = preclip_;
	if(!preclip.IsNullInstance())
		tw = 4 * std::max(miterlimit * w2, width);
	// Half width 5 and tolerance 0.1 give acos(0.98), about 0.2 radians or 16 steps a half turn. A
	// ratio above 2 gives NaN, which the negated test below catches too.
	fid = acos(1 - tolerance / w2);
	// A tolerance beyond the width has no defined step: a half turn still gives a valid outline.
	// A step near zero would never end.
	if(!(fid >= 0.01))
		fid = std::isfinite(fid) && fid >= 0 ? 0.01 : M_PI;
	linecap = linecap_;
	linejoin = linejoin_;
	p0 = p1 = p2 = NullPoint;
	lines = 0;
}

void Stroker::Move(const Pointf& p)
{
	Finish();
	p1 = p;
	p0 = p2 = NullPoint;
}

// Steps from the first bearing down to the second, adding a full turn if needed. The end point is
// left for the caller to add.
void Stroker::Round(const Pointf& c, const Pointf& from, const Pointf& to)
{
	double s = Bearing(from), e = Bearing(to);
	if(s < e)
		s += 2 * M_PI;
	while(s > e) {
		target->Line(c + w2 * Polar(s));
		s -= fid;
	}
}

// Runs one segment behind: p1 to p2 waits until the next point gives the direction its join needs.
// Each join then emits the a side forwards and the b side backwards, so that with the caps or the
// closing join the edges form closed loops.
void Stroker::Line(const Pointf& p)
{
	lines++;
	if(IsNullPoint(p1)) {
		Move(p);
		return;
	}
	if(IsNullPoint(p2)) {
		Pointf v = p - p1;
		double l = Length(v);
		// Repeated points are skipped, as a zero length would break the division below.
		if(l < 1e-30)
			return;
		p2 = p;
		v1 = v;
		o1 = Orthogonal(v) * w2 / l;
		a1 = p1 + o1;
		b1 = p1 - o1;
		// The sub-path's first segment is kept for Finish, which needs it for the closing join or
		// the start cap.
		if(IsNullPoint(p0)) {
			p0 = p1;
			v0 = v1;
			o0 = o1;
			a0 = a1;
			b0 = b1;
		}
		return;
	}
	Pointf v = p - p2;
	double l = Length(v);
	if(l < 1e-30)
		return;
	Pointf o = Orthogonal(v) * w2 / l;
	Pointf a = p2 + o, b = p2 - o;
	// The sign tells the turn: above zero the a side is the outer one and gets the join, below
	// zero the b side. From v1 = (1, 0) to v = (0, 1) d is -1.
	double d = v.x * v1.y - v1.x * v.y;
	LinearPathConsumer& t = *target;
	if(d > 1e-30) {
		Pointf m = a1 + v1 * (((a1.x - a.x) * v.y - (a1.y - a.y) * v.x) / d);
		t.Move(a1);
		if(linejoin == LINEJOIN_MITER && SquaredDistance(m, p2) <= qmiter)
			t.Line(m);
		else {
			t.Line(a1 + v1);
			if(linejoin == LINEJOIN_ROUND)
				Round(p2, o1, o);
		}
		t.Line(a);
		// The inner side runs through p2 itself, which needs no crossing point of the two inner
		// edges.
		t.Move(b);
		t.Line(p2);
		t.Line(b1 + v1);
		t.Line(b1);
	}
	else if(d < -1e-30) {
		Pointf m = b + v * (((a.x - a1.x) * v1.y - (a.y - a1.y) * v1.x) / d);
		t.Move(b);
		if(linejoin == LINEJOIN_MITER && SquaredDistance(m, p2) <= qmiter)
			t.Line(m);
		else {
			if(linejoin == LINEJOIN_ROUND)
				Round(p2, -o, -o1);
			t.Line(b1 + v1);
		}
		t.Line(b1);
		t.Move(a1);
		t.Line(a1 + v1);
		t.Line(p2);
		t.Line(a);
	}
	else {
		// Here the crossing point would divide by nearly zero. The path goes straight on or
		// doubles back; a round join adds its half circle for the latter.
		t.Move(a1);
		t.Line(a1 + v1);
		if(linejoin == LINEJOIN_ROUND)
			Round(p2, o1, o);
		t.Line(a);
		t.Move(b);
		t.Line(b1 + v1);
		t.Line(b1);
	}
	p1 = p2;
	v1 = v;
	o1 = o;
	a1 = a;
	b1 = b;
	p2 = p;
}

// Leads from f to t around c. The square extension e is o turned by a right angle, so Finish
// passes the offset negated at the far end to point that cap outwards.
void Stroker::Cap(const Pointf& c, const Pointf& o, const Pointf& f, const Pointf& t)
{
	target->Move(f);
	if(linecap == LINECAP_SQUARE) {
		Pointf e(-o.y, o.x);
		target->Line(f + e);
		target->Line(t + e);
	}
	else if(linecap == LINECAP_ROUND)
		Round(c, -o, o);
	target->Line(t);
}

void Stroker::Finish()
{
	// A sub-path without a segment of real length draws nothing, caps included.
	if(IsNullPoint(p0) || IsNullPoint(p1) || IsNullPoint(p2))
		return;
	if(lines == 1 && !preclip.IsNullInstance()) {
		const Pointf& s = p1;
		const Pointf& e = p2;
		if((s.x < preclip.left - tw && e.x < preclip.left - tw) || (s.x > preclip.right + tw && e.x > preclip.right + tw) ||
		   (s.y < preclip.top - tw && e.y < preclip.top - tw) || (s.y > preclip.bottom + tw && e.y > preclip.bottom + tw)) {
			p0 = p1 = p2 = NullPoint;
			lines = 0;
			return;
		}
	}
	// Back at the start exactly: replaying the first segment emits the pending last one and its
	// join at p0, and no caps.
	if(p2 == p0)
		Line(p0 + v0);
	else {
		target->Move(a1);
		target->Line(a1 + v1);
		target->Move(b1 + v1);
		target->Line(b1);
		Cap(p0, o0, b0, a0);
		Cap(p2, -o1, a1 + v1, b1 + v1);
	}
	p0 = p1 = p2 = NullPoint;
	lines = 0;
}

void Stroker::End()
{
	Finish();
	target->End();
}

void Dasher::Init(const Vector<double>& pattern_, double start, double tolerance)
{
	// Only the address is kept, so the pattern must outlive its use here.
	pattern = &pattern_;
	sum = 0;
	bool negative = false;
	for(double d : pattern_) {
		sum += d;
		negative |= d < 0;
	}
	last = Pointf(0, 0);
	if(pattern_.IsEmpty() || negative || !(sum > 0) || sum < tolerance || !std::isfinite(sum)) {
		// A zero sum is the mark by which Line passes the path through.
		sum = 0;
		return;
	}
	// Pattern 3, 2 with start 9 leaves 4; the walk takes off the 3, so drawing begins in the gap
	// with rem = 1.
	start -= trunc(start / sum) * sum;
	int n = pattern_.GetCount();
	patterni = 0;
	flag = true;
	// Elements of zero length cannot take up the start: the walk is bounded by one period.
	for(int guard = 0; pattern_[patterni] <= start && guard < 2 * n; guard++) {
		start -= pattern_[patterni];
		flag = !flag;
		patterni = (patterni + 1) % n;
	}
	rem = pattern_[patterni] - start;
	patterni = (patterni + 1) % n;
}

void Dasher::Next()
{
	// Flips apart from the index, so a pattern of odd length swaps dashes and gaps each period.
	flag = !flag;
	rem = (*pattern)[patterni];
	patterni = (patterni + 1) % pattern->GetCount();
}

void Dasher::Move(const Pointf& p)
{
	target->Move(p);
	last = p;
}

void Dasher::Line(const Pointf& p)
{
	if(sum == 0) {
		target->Line(p);
		return;
	}
	Pointf dir = p - last;
	double l = Length(dir);
	// t is the distance from last to the next change. With pattern 3, 2 from its start, a line of
	// length 7 draws to 3, moves to 5, draws to 7 and leaves rem = 1.
	double t = rem;
	while(l > t) {
		Pointf q = last + dir * (t / l);
		if(flag)
			target->Line(q);
		else
			target->Move(q);
		Next();
		t += rem;
	}
	rem = t - l;
	if(flag)
		target->Line(p);
	else
		target->Move(p);
	last = p;
}

} // namespace Qel
