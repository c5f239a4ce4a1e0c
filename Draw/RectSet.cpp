// Rectangle sets.
#include <Draw/Draw.h>

namespace Qel {

namespace {

bool IsEmptyRect(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }

// 32-bit products, wrapping like the machine for areas beyond them.
int Area(const Rect& r) { return (int)((unsigned)(r.bottom - r.top) * (unsigned)(r.right - r.left)); }

} // namespace

void AddRectIfNotEmpty(Vector<Rect>& set, int left, int right, int top, int bottom)
{
	if(left < right && top < bottom)
		set.Add(Rect(left, top, right, bottom));
}

// The overlap is x1..x2 by y1..y2 and the strips around it become the pieces. With r = (0, 0, 10,
// 10) and cut = (4, 4, 20, 6) it is (4, 4, 10, 6), and five pieces go out: (0, 0, 4, 4), (4, 0,
// 10, 4), (0, 4, 4, 6), (0, 6, 4, 10) and (4, 6, 10, 10).
bool SubtractRect(const Rect& r, const Rect& cut, Vector<Rect>& out)
{
	int x1 = std::max(r.left, cut.left);
	int x2 = std::min(std::max(r.right, x1), cut.right);
	int y1 = std::max(r.top, cut.top);
	int y2 = std::max(std::min(r.bottom, cut.bottom), y1);
	// No overlap, which includes an empty cut or an empty r: r goes through whole, so a set loses
	// no member here.
	if(y1 >= y2 || x1 >= x2) {
		out.Add(r);
		return false;
	}
	if(r.left < cut.left && r.top < cut.top)
		out.Add(Rect(r.left, r.top, x1, y1));
	if(r.top < y1)
		out.Add(Rect(x1, r.top, x2, y1));
	if(x2 < r.right && r.top < y1)
		out.Add(Rect(x2, r.top, r.right, y1));
	if(r.left < x1)
		out.Add(Rect(r.left, y1, x1, y2));
	if(x2 < r.right)
		out.Add(Rect(x2, y1, r.right, y2));
	if(r.left < x1 && y2 < r.bottom)
		out.Add(Rect(r.left, y2, x1, r.bottom));
	if(y2 < r.bottom)
		out.Add(Rect(x1, y2, x2, r.bottom));
	if(x2 < r.right && y2 < r.bottom)
		out.Add(Rect(x2, y2, r.right, r.bottom));
	// A cut that covers r gets here without adding a piece, so r vanishes from the result.
	return true;
}

bool SubtractRects(const Vector<Rect>& set, const Rect& cut, Vector<Rect>& out)
{
	bool changed = false;
	// No early exit: each member must reach out, whether cut or not.
	for(const Rect& r : set)
		changed |= SubtractRect(r, cut, out);
	return changed;
}

Vector<Rect> SubtractRects(const Vector<Rect>& set, const Rect& cut, bool& changed)
{
	Vector<Rect> out;
	if(SubtractRects(set, cut, out))
		changed = true;
	return out;
}

void SubtractRects(Vector<Rect>& set, const Rect& cut)
{
	if(IsEmptyRect(cut))
		return;
	// The pieces need a vector of their own, as set is still being read while they are added.
	Vector<Rect> out;
	SubtractRects(set, cut, out);
	set = std::move(out);
}

void AddRectUncovered(Vector<Rect>& set, const Rect& r)
{
	if(IsEmptyRect(r))
		return;
	Vector<Rect> pieces;
	pieces.Add(r);
	// What is left of r shrinks with each member; once nothing is left, r was already covered and
	// set stays as it is.
	for(int i = 0; i < set.GetCount() && !pieces.IsEmpty(); i++)
		SubtractRects(pieces, set[i]);
	for(const Rect& p : pieces)
		set.Add(p);
}

Vector<Rect> IntersectRects(const Vector<Rect>& set, const Rect& clip, bool& changed)
{
	Vector<Rect> out;
	for(const Rect& s : set) {
		int x1 = std::max(clip.left, s.left);
		int x2 = std::min(std::max(s.right, x1), clip.right);
		if(x1 < x2) {
			int y1 = std::max(clip.top, s.top);
			int y2 = std::max(std::min(clip.bottom, s.bottom), y1);
			if(y1 < y2) {
				out.Add(Rect(x1, y1, x2, y2));
				if(s.right != x2 || s.left < clip.left || s.top < clip.top || s.bottom != y2)
					changed = true;
				continue;
			}
		}
		// Reached when the member lies outside clip or is itself empty: it is dropped, and that
		// counts as a change.
		changed = true;
	}
	return out;
}

Vector<Rect> IntersectRects(const Vector<Rect>& set, const Rect& clip)
{
	bool changed = false;
	return IntersectRects(set, clip, changed);
}

void AddRectMerging(Vector<Rect>& set, const Rect& r)
{
	int a = Area(r);
	Rect u = r;
	Vector<Rect> kept;
	for(const Rect& s : set) {
		Rect c;
		if(IsNull(s.left))
			c = u;
		else if(IsNull(u.left))
			c = s;
		else
			c = Rect(std::min(u.left, s.left), std::min(u.top, s.top), std::max(u.right, s.right), std::max(u.bottom, s.bottom));
		// For r = (0, 0, 10, 10), a member (10, 0, 20, 10) gives a box of 200 < 2 * (100 + 100)
		// and is absorbed; (30, 0, 40, 10) gives 400, not below 400, and is kept.
		if(Area(c) < 2 * (Area(s) + a))
			u = c;
		else if(!(s.left >= u.left && s.top >= u.top && s.right <= u.right && s.bottom <= u.bottom))
			kept.Add(s);
	}
	// The union may have grown over members kept earlier, so they are cut out of it before its
	// pieces are appended behind them.
	Vector<Rect> t;
	t.Add(u);
	for(int i = 0; i < kept.GetCount() && !t.IsEmpty(); i++) {
		bool changed = false;
		Vector<Rect> t2 = SubtractRects(t, kept[i], changed);
		if(changed)
			t = std::move(t2);
	}
	for(const Rect& p : t)
		kept.Add(p);
	set = std::move(kept);
}

} // namespace Qel
