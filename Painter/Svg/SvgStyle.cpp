// SVG element states: properties, declarations, transform lists, fills and strokes.
#include <Painter/Painter.h>
#include "SvgLoader.h"

namespace Qel {

namespace {

// Keeps the element states and turns them into paint. OpenElement pushes a copy of the parent's
// state and applies the transform, style, class and attributes through ApplyProperty. PaintFill
// paints the path in bp, goes on to PaintStroke, and that ends in CloseElement, which undoes the
// push. Values needed at painting time are kept in SvgState, while line caps, joins, dashes and
// the fill rule go straight to the painter.
double Number(const String& s)
{
	return ScanDouble(s.Begin(), nullptr, true);
}

double NumberOr(const String& s, double def)
{
	double v = Number(s);
	return IsNull(v) ? def : v;
}

} // namespace

void SvgLoader::OpenElement(const XmlTreeNode& n)
{
	// Copied into a local first, because adding to the vector may move its elements while a
	// reference into it is still being read.
	SvgState s = Top();
	s.saved = current;
	state.Add(std::move(s));
	current = &n;
	bp.DoPushState();
	bp.DoTransform(ReadTransform(n.GetAttr("transform").Begin()));
	ApplyDeclarations(n.GetAttr("style"));
	String cls = n.GetAttr("class");
	if(cls.GetCount()) {
		int q = classes.Find(cls);
		ApplyDeclarations(q >= 0 ? classes[q] : String());
	}
	// The attributes are applied last, so they replace what the style and the class set.
	for(int i = 0; i < n.GetAttrCount(); i++)
		ApplyProperty(n.AttrId(i), n.Attr(i));
	painted = false;
}

void SvgLoader::CloseElement()
{
	if(!painted)
		sw.DoStroke(0, RGBA{0, 0, 0, 255});
	// Must come before the drop, since the pointer to the enclosing element is kept in the state
	// being removed.
	current = Top().saved;
	// The bottom state stays.
	if(state.GetCount() > 1)
		state.Drop();
	bp.DoPopState();
}

// Splits a paint value into a gradient index or a colour: "url(#g1)" looks up "g1" and "red" gives
// -1 with the colour. An unknown gradient gives -1 and a Null colour, so nothing is painted for
// it.
int SvgLoader::GradientRef(const String& value, Color& color)
{
	if(value.GetLength() >= 5 && value.StartsWith("url(#")) {
		color = Color();
		String id = value.Mid(5);
		int q = id.Find(')');
		if(q >= 0)
			id = id.Mid(0, q);
		return gradient_id.Find(id);
	}
	color = ReadColor(value);
	return -1;
}

void SvgLoader::ApplyProperty(const String& name, const String& value_)
{
	String value = TrimBoth(value_);
	// The state already holds the parent's value, copied by OpenElement, so leaving it alone is
	// the inheritance.
	if(value == "inherit")
		return;
	SvgState& s = Top();
	if(name == "opacity")
		s.opacity = NumberOr(value, 1);
	else if(name == "fill")
		s.fill_gradient = GradientRef(value, s.fill);
	else if(name == "fill-opacity")
		s.fill_opacity = NumberOr(value, 1);
	else if(name == "fill-rule")
		sw.DoEvenOdd(value == "evenodd");
	else if(name == "stroke")
		s.stroke_gradient = GradientRef(value, s.stroke);
	else if(name == "stroke-opacity")
		s.stroke_opacity = NumberOr(value, 1);
	else if(name == "stroke-width")
		s.stroke_width = NumberOr(value, 1);
	else if(name == "stroke-linecap")
		sw.DoLineCap(value == "round" ? LINECAP_ROUND : value == "square" ? LINECAP_SQUARE : LINECAP_BUTT);
	else if(name == "stroke-linejoin")
		sw.DoLineJoin(value == "round" ? LINEJOIN_ROUND : value == "bevel" ? LINEJOIN_BEVEL : LINEJOIN_MITER);
	else if(name == "miter-limit")
		sw.DoMiterLimit(std::max(NumberOr(value, 1), 1.0));
	else if(name == "stroke-dasharray" || name == "stroke-dashoffset") {
		// The two properties arrive separately and in either order, so each one sends the pattern
		// and the start together.
		if(name == "stroke-dasharray")
			s.dash_array = value;
		else
			s.dash_offset = Number(value);
		// A start that is no number starts the pattern at its beginning.
		sw.DoDashText(s.dash_array, IsNull(s.dash_offset) ? 0 : s.dash_offset);
	}
	else if(name == "font-family")
		s.font.Face(value == "roman;serif" ? 1 : value == "courier" || value == "monospace" ? 3 : 2);
	else if(name == "font-size")
		s.font.Height(atoi(value.Begin()));
	else if(name == "font-style")
		s.font.Italic(value == "italic" || value == "oblique");
	else if(name == "font-weight")
		s.font.Bold(value == "bold" || value == "bolder" || atoi(value.Begin()) >= 500);
	else if(name == "text-anchor")
		s.text_anchor = value == "middle" ? 1 : value == "right" ? 2 : 0;
}

// Splits "fill:red; stroke:blue" at colons and semicolons into calls of ApplyProperty. The end of
// the text counts as a semicolon; empty text leads to one call with an empty name, which matches
// no property.
void SvgLoader::ApplyDeclarations(const String& text)
{
	String name, value;
	const char *s = text.Begin();
	for(;;) {
		int c = *s;
		if(c == ':') {
			name.Cat(TrimBoth(value));
			value.Clear();
		}
		else if(c == ';' || c == 0) {
			ApplyProperty(name, value);
			name.Clear();
			value.Clear();
			if(c == 0)
				break;
		}
		else
			value.Cat(c);
		s++;
	}
}

// Builds one matrix from a list such as "translate(10, 20) scale(2)". The entry written last acts
// on a point first, so (1, 1) becomes (2, 2) and then (12, 22).
Xform2D SvgLoader::ReadTransform(const char *text)
{
	Xform2D m;
	CParser p(text);
	try {
		while(!p.IsEof()) {
			String id;
			for(char c : p.ReadId())
				id.Cat(c >= 'A' && c <= 'Z' ? c + 32 : c);
			p.Char('(');
			Vector<double> v;
			while(!p.IsEof() && !p.IsChar(')')) {
				v.Add(p.ReadDouble());
				p.Char(',');
			}
			p.Char(')');
			if(v.GetCount()) {
				Xform2D t;
				double a = v[0] * 2 * M_PI / 360;
				if(id == "translate") {
					if(v.GetCount() >= 2)
						t = Xform2D::Translation(v[0], v[1]);
				}
				else if(id == "rotate") {
					t = Xform2D::Rotation(a);
					// Rotation about a point moves that point to the origin, turns, and moves it
					// back.
					if(v.GetCount() >= 3)
						t = Xform2D::Compose(Xform2D::Compose(Xform2D::Translation(-v[1], -v[2]), t),
						                     Xform2D::Translation(v[1], v[2]));
				}
				else if(id == "scale")
					t = Xform2D::Scale(v[0], v.GetCount() >= 2 ? v[1] : v[0]);
				else if(id == "skewx")
					t.x.y = tan(a);
				else if(id == "skewy")
					t.y.x = tan(a);
				else if(id == "matrix" && v.GetCount() >= 6) {
					// The six numbers are given by columns while Xform2D holds rows: x is v[0] * x
					// + v[2] * y + v[4].
					t.x = Pointf(v[0], v[2]);
					t.y = Pointf(v[1], v[3]);
					t.t = Pointf(v[4], v[5]);
				}
				m = Xform2D::Compose(t, m);
			}
			p.Char(',');
		}
	}
	catch(CParser::Error&) {
		// The entries before the break stand.
	}
	return m;
}

// Paints the inside, then the outline, and closes the element through PaintStroke. Callers must
// not call CloseElement after it, or the parent's state would be dropped too. A fill of zero
// opacity is skipped, but the stroke still follows.
void SvgLoader::PaintFill()
{
	SvgState& s = Top();
	double o = s.opacity * s.fill_opacity;
	if(o > 0) {
		// The opacity is set inside a pushed state, so that it does not carry over to the stroke,
		// which has its own product: opacity 0.5 with fill-opacity 0.5 fills at 0.25.
		if(o != 1) {
			sw.DoPushState();
			sw.DoOpacity(o);
		}
		if(s.fill_gradient >= 0)
			PaintGradient(s.fill_gradient, false);
		else if(!IsNull(s.fill)) {
			sw.DoFill(ColorToRGBA(s.fill));
			bp.AddStrokeBounds(0);
			painted = true;
		}
		if(o != 1)
			sw.DoPopState();
	}
	PaintStroke();
}

// Used directly for open polylines and otherwise reached from PaintFill. It closes the element
// even when the width is 0 or there is no stroke colour.
void SvgLoader::PaintStroke()
{
	SvgState& s = Top();
	if(s.stroke_width > 0) {
		double o = s.opacity * s.stroke_opacity;
		if(o != 1) {
			sw.DoPushState();
			sw.DoOpacity(o);
		}
		if(s.stroke_gradient >= 0)
			PaintGradient(s.stroke_gradient, true);
		else if(!IsNull(s.stroke)) {
			sw.DoStroke(s.stroke_width, ColorToRGBA(s.stroke));
			bp.AddStrokeBounds(s.stroke_width);
			painted = true;
		}
		if(o != 1)
			sw.DoPopState();
	}
	CloseElement();
}

} // namespace Qel
