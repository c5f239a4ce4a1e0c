// SVG gradients: reading, following links, and painting through the path's box.
#include <Painter/Painter.h>
#include "SvgLoader.h"

namespace Qel {

namespace {

// Reads gradient elements into SvgGradient records and paints the current path with one of them.
// ReadGradient runs during the document walk and leaves coordinates missing from a linked gradient
// Null. InheritGradient fills them when painting first needs them, since a link may name a
// gradient that is read later. PaintGradient then turns the geometry into one transform based on
// the path's box, so the path must be in bp before it is called.
double Number(const String& s)
{
	return ScanDouble(s.Begin(), nullptr, true);
}

} // namespace

void SvgLoader::ReadGradient(const XmlTreeNode& n, bool radial)
{
	// The id and the record are added together, so an index found in gradient_id is also the index
	// into gradient.
	gradient_id.Add(n.GetAttr("id"));
	SvgGradient& g = gradient.Add().Create();
	g.radial = radial;
	g.user_space = n.GetAttr("gradientUnits") == "userSpaceOnUse";
	g.transform = n.GetAttr("gradientTransform");
	g.link = n.GetAttr("xlink:href");
	g.resolved = g.link.IsEmpty();
	bool linked = !g.resolved;
	// A missing coordinate gets its default at once only without a link. With a link it stays
	// Null, which tells InheritGradient to take the linked gradient's value.
	auto coord = [&](const char *name, double def) {
		double v = Number(n.GetAttr(name));
		return IsNull(v) ? linked ? DOUBLE_NULL : def : v;
	};
	g.cx = coord("cx", 0.5);
	g.cy = coord("cy", 0.5);
	g.r = coord("r", 1);
	g.fx = coord("fx", g.cx);
	g.fy = coord("fy", g.cy);
	g.x1 = coord("x1", 0);
	g.y1 = coord("y1", 0);
	// x2 stays Null even without a link, because its default depends on the units: PaintGradient
	// uses 1 for box units and the box's right edge for user space.
	g.x2 = Number(n.GetAttr("x2"));
	g.y2 = coord("y2", 0);
	String spread = n.GetAttr("spreadMethod");
	g.spread = spread == "pad" ? 0 : spread == "repeat" ? 1 : spread == "reflect" ? 2 : INT_NULL;
	for(int i = 0; i < n.GetCount(); i++) {
		const XmlTreeNode& s = n[i];
		if(!s.IsTag("stop"))
			continue;
		Color color;
		double opacity = 1, offset = 0;
		// The declarations of the style, then the attributes.
		String name, value;
		String style = s.GetAttr("style");
		for(const char *q = style.Begin();; q++) {
			if(*q == ':') {
				name.Cat(TrimBoth(value));
				value.Clear();
			}
			else if(*q == ';' || *q == 0) {
				value = TrimBoth(value);
				if(name == "stop-color")
					color = ReadColor(value);
				else if(name == "stop-opacity")
					opacity = Number(value);
				else if(name == "offset")
					offset = Number(value);
				name.Clear();
				value.Clear();
				if(*q == 0)
					break;
			}
			else
				value.Cat(*q);
		}
		if(s.GetAttr("stop-color").GetCount())
			color = ReadColor(s.GetAttr("stop-color"));
		if(s.GetAttr("stop-opacity").GetCount()) {
			double v = Number(s.GetAttr("stop-opacity"));
			if(!IsNull(v))
				opacity = v;
		}
		// A style value that is no number counts as nothing given.
		if(IsNull(opacity))
			opacity = 1;
		if(IsNull(offset))
			offset = 0;
		double a = opacity * 255 + 0.5;
		// Opacity 0.5 gives 128 after rounding. The value is clamped as a double first because
		// converting one outside the range of int is undefined, and an infinite one counts as
		// opaque.
		int alpha = std::clamp(std::isfinite(a) ? (int)std::clamp(a, -1.0, 256.0) : 255, 0, 255);
		double o = Number(s.GetAttr("offset"));
		if(!IsNull(o))
			offset = o;
		// A stop before the one ahead of it stands at that one's offset.
		if(g.stops.GetCount())
			offset = std::max(offset, g.stops.Top().offset);
		g.stops.Add(SvgGradientStop{offset, ColorAlphaToRGBA(alpha, color)});
	}
}

void SvgLoader::InheritGradient(int i)
{
	// The chain of links is walked without recursion (a document may chain thousands), then
	// resolved from its far end, each gradient from the one it links to.
	Vector<int> chain;
	for(int k = i; k >= 0; k = gradient_id.Find(gradient[k]->link.Mid(1))) {
		SvgGradient& g = *gradient[k];
		if(g.resolved || g.link.GetLength() < 2)
			break;
		// Marked before its link is followed, so a ring of links ends when the walk comes back to
		// this gradient.
		g.resolved = true;
		chain.Add(k);
	}
	// Starting at the far end means a linked gradient already holds its own inherited values when
	// the next one copies from it.
	for(int c = chain.GetCount() - 1; c >= 0; c--) {
		SvgGradient& g = *gradient[chain[c]];
		int j = gradient_id.Find(g.link.Mid(1));
		if(j >= 0) {
			const SvgGradient& l = *gradient[j];
			// Stops are taken over as a whole list, and only when the gradient has none of its
			// own. A gradient that links to itself is left out of the copy.
			if(&g != &l && g.stops.IsEmpty())
				g.stops = l.stops;
			for(auto f : {&SvgGradient::x1, &SvgGradient::y1, &SvgGradient::x2, &SvgGradient::y2, &SvgGradient::cx,
			              &SvgGradient::cy, &SvgGradient::r, &SvgGradient::fx, &SvgGradient::fy})
				if(IsNull(g.*f))
					g.*f = l.*f;
			if(g.transform.IsEmpty())
				g.transform = l.transform;
			if(IsNull(g.spread))
				g.spread = l.spread;
		}
		// What neither the gradient nor its link gives takes the values of a gradient without one.
		for(auto f : {&SvgGradient::x1, &SvgGradient::y1, &SvgGradient::y2})
			if(IsNull(g.*f))
				g.*f = 0;
		if(IsNull(g.cx))
			g.cx = 0.5;
		if(IsNull(g.cy))
			g.cy = 0.5;
		if(IsNull(g.fx))
			g.fx = g.cx;
		if(IsNull(g.fy))
			g.fy = g.cy;
		if(IsNull(g.r))
			g.r = 1;
		if(IsNull(g.spread))
			g.spread = 0;
	}
}

// Fills or strokes the path in bp with gradient i. Without stops, or without a box that has an
// area, it returns before touching the painter, so painted stays as it was.
void SvgLoader::PaintGradient(int i, bool stroke)
{
	InheritGradient(i);
	const SvgGradient& g = *gradient[i];
	if(g.stops.IsEmpty())
		return;
	Rectf box = bp.Get();
	double W = box.right - box.left, H = box.bottom - box.top;
	// A path without an area gives no box to map the gradient into.
	if(box.IsNullInstance() || !(W > 0) || !(H > 0))
		return;
	for(const SvgGradientStop& s : g.stops)
		sw.DoColorStop(s.offset, s.color);
	Pointf p1, p2, c, f, r;
	double x2 = g.x2;
	if(g.user_space) {
		// User coordinates become fractions of the box, so both kinds of units share the mapping
		// below: with box.left 10 and W 100, x 60 becomes 0.5.
		auto u = [&](double x, double y) { return Pointf((x - box.left) / W, (y - box.top) / H); };
		p1 = u(g.x1, g.y1);
		p2 = u(IsNull(x2) ? box.right : x2, g.y2);
		c = u(g.cx, g.cy);
		f = u(g.fx, g.fy);
		r = Pointf(g.r / W, g.r / H);
	}
	else {
		p1 = Pointf(g.x1, g.y1);
		p2 = Pointf(IsNull(x2) ? 1 : x2, g.y2);
		c = Pointf(g.cx, g.cy);
		f = Pointf(g.fx, g.fy);
		r = Pointf(g.r, g.r);
	}
	Xform2D m;
	Pointf focus;
	if(g.radial) {
		m.x = Pointf(r.x, 0);
		m.y = Pointf(0, r.y);
		m.t = c;
		// The focus is expressed in the unit circle that m maps onto the gradient's circle: centre
		// 0.5, focus 0.75 and radius 0.5 give 0.5.
		focus = Pointf((f.x - c.x) / r.x, (f.y - c.y) / r.y);
	}
	else {
		Pointf d = p2 - p1;
		// This takes (0, 0) to p1 and (1, 0) to p2; the second column is the same vector turned by
		// a right angle, so the colour bands stand across the line.
		m.x = Pointf(d.x, -d.y);
		m.y = Pointf(d.y, d.x);
		m.t = p1;
	}
	// Compose applies its first argument first: gradient space to box fractions, then to the box's
	// size, then to its place, and last the gradient's own transform.
	Xform2D x = Xform2D::Compose(Xform2D::Compose(m, Xform2D::Scale(W, H)), Xform2D::Translation(box.left, box.top));
	if(g.transform.GetCount())
		x = Xform2D::Compose(x, ReadTransform(g.transform.Begin()));
	RGBA c1 = g.stops[0].color, c2 = g.stops.Top().color;
	int style = IsNull(g.spread) ? 0 : g.spread;
	double w = Top().stroke_width;
	if(!stroke) {
		if(g.radial)
			sw.FillRadialXform(focus, c1, c2, x, style);
		else
			sw.FillLinearXform(c1, c2, x, style);
	}
	else if(g.radial)
		sw.StrokeRadial(w, focus, c1, c2, x, style);
	else
		sw.StrokeLinear(w, c1, c2, x, style);
	bp.AddStrokeBounds(stroke ? w : 0);
	// The stops were added to the painter for this gradient; left there, they would mix with those
	// of the next one.
	sw.DoClearStops();
	painted = true;
}

} // namespace Qel
