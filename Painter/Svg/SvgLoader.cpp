// The SVG element walk and the entry points: rendering, boxes, rasterizing, detection.
#include <Painter/Painter.h>
#include "SvgLoader.h"

namespace Qel {

namespace {

// Parses SVG text into an XML tree and walks it, sending each drawable element to the painter.
// Load collects the ids first, so that a "use" can refer to an element further down, and
// ReadElement then draws recursively. For a typical shape, OpenElement pushes a state, bp receives
// the path, and PaintFill or PaintStroke paints it and closes the element. An opened element must
// be closed exactly once, or the states of those after it shift. RasterizeSVG renders twice, first
// onto nothing to measure the box and then into pixels.
double Number(const String& s)
{
	return ScanDouble(s.Begin(), nullptr, true);
}

// Gives both numbers or neither, so callers need to test only cx for Null.
Sizef GetSvgSize(const XmlTreeNode& n)
{
	double w = Number(n.GetAttr("width")), h = Number(n.GetAttr("height"));
	if(IsNull(w) || IsNull(h))
		return Sizef(DOUBLE_NULL, DOUBLE_NULL);
	return Sizef(w, h);
}

// As with the size, one missing coordinate makes both Null, and the caller then uses the origin.
Pointf GetSvgPos(const XmlTreeNode& n)
{
	double x = Number(n.GetAttr("x")), y = Number(n.GetAttr("y"));
	if(IsNull(x) || IsNull(y))
		return Pointf(DOUBLE_NULL, DOUBLE_NULL);
	return Pointf(x, y);
}

} // namespace

// Turns position and size into edges: "10 20 100 50" gives left 10, top 20, right 110, bottom 70.
// Empty text gives Null, but text with fewer than four numbers raises CParser::Error, which the
// caller must catch.
Rectf ReadViewBox(const String& text)
{
	if(text.IsEmpty())
		return NullRectf();
	CParser p(text.Begin());
	double v[4];
	for(double& x : v) {
		while(!p.IsEof() && !p.IsSignedNumber() && !p.IsChar('.'))
			p.SkipTerm();
		x = p.ReadDouble();
	}
	return Rectf(v[0], v[1], v[0] + v[2], v[1] + v[3]);
}

// In the initialisers sw means the parameter, so bp does not depend on the member sw, which is
// declared after it and set later. The state added here holds the defaults that the first
// OpenElement copies; Top() needs it to exist.
SvgLoader::SvgLoader(Painter& sw) : bp(sw), sw(sw)
{
	state.Add();
}

// Reads from the element opened last, so OpenElement must run before a shape asks for its
// attributes. Missing or unreadable numbers give def.
double SvgLoader::AttrNumber(const char *name, double def) const
{
	double v = current ? Number(current->GetAttr(name)) : DOUBLE_NULL;
	return IsNull(v) ? def : v;
}

// Keys carry the "#", so that the text of a link can be looked up as it stands. Of several
// elements with one id the first in document order is kept. The pointers lead into the tree held
// by Load and are good only while it runs.
void SvgLoader::CollectIds(const XmlTreeNode& n)
{
	String id = n.GetAttr("id");
	if(id.GetCount() && ids.Find("#" + id) < 0)
		ids.Add("#" + id, &n);
	for(int i = 0; i < n.GetCount(); i++)
		if(n[i].IsTag())
			CollectIds(n[i]);
}

void SvgLoader::ReadPoly(const XmlTreeNode& n, bool open)
{
	Vector<Pointf> pts;
	String points = n.GetAttr("points");
	CParser p(points.Begin());
	// A stray word or an odd count ends the points where they stop being numbers.
	try {
		while(!p.IsEof()) {
			double x = p.ReadDouble();
			p.Char(',');
			double y = p.ReadDouble();
			p.Char(',');
			// A point is added once both numbers are read, so "0,0 10,0 5" gives two points and
			// the lone 5 is dropped.
			pts.Add(Pointf(x, y));
		}
	}
	catch(CParser::Error&) {
	}
	// Returning before OpenElement leaves no state to close.
	if(pts.IsEmpty())
		return;
	OpenElement(n);
	bp.Move(pts[0]);
	for(int i = 1; i < pts.GetCount(); i++)
		bp.Line(pts[i]);
	if(open)
		PaintStroke();
	else {
		bp.Close();
		PaintFill();
	}
}

void SvgLoader::ReadText(const XmlTreeNode& n)
{
	String t;
	for(char c : n.GatherText())
		if(c == '\n' || c == '\t')
			t.Cat(' ');
		else if(c != '\r')
			t.Cat(c);
	if(t.IsEmpty())
		return;
	Font f = Top().font;
	double x = AttrNumber("x");
	WString w = t.ToWString();
	// The anchor moves the start left by the measured width: with x 100 and width 40, anchor 1
	// starts at 80 and anchor 2 at 60.
	if(Top().text_anchor) {
		double width = GetTextSize(w.Begin(), f, w.GetLength()).cx;
		x -= Top().text_anchor == 1 ? width / 2 : width;
	}
	double y = AttrNumber("y");
	// The y attribute is the baseline, while the text is placed by its top, hence the ascent taken
	// off.
	bp.Text(x, y - f.GetAscent(), w, f);
}

// Collects the bodies of ".name { ... }" rules as raw text; OpenElement later passes them to
// ApplyDeclarations. Other selectors are skipped term by term. Because classes are looked up when
// an element is opened, a rule affects elements read after it.
void SvgLoader::ReadStyleSheet(const XmlTreeNode& n)
{
	String text = n.GatherText();
	CParser p(text.Begin());
	try {
		while(!p.IsEof()) {
			if(p.Char('.')) {
				if(!p.IsId()) {
					p.SkipTerm();
					continue;
				}
				String name = p.ReadId();
				if(p.Char('{')) {
					const char *b = p.GetPtr();
					while(!p.IsEof() && !p.IsChar('}'))
						p.SkipTerm();
					// The first rule for a name is kept and later ones are ignored.
					if(classes.Find(name) < 0)
						classes.Add(name, String(b, (int)(p.GetPtr() - b)));
					p.Char('}');
				}
			}
			else
				p.SkipTerm();
		}
	}
	catch(CParser::Error&) {
		// The rules read so far stay.
	}
}

// Draws one element and what is below it. A branch that opens the element must close it, directly
// or through PaintFill or PaintStroke. Gradients are registered as the walk reaches them, while
// their references are looked up when a property is applied, so a gradient must come before the
// elements that use it.
void SvgLoader::ReadElement(const XmlTreeNode& n, int depth, bool via_use)
{
	// Every level of elements counts toward the depth, so that a "use" back into its own
	// ancestors ends within the limit; and the elements drawn through "use" are bounded, so
	// that references that fan out (each level using the one below twice) end too.
	if(depth > 100 || !n.IsTag() || (in_use && ++used > MAX_USED))
		return;
	const String& tag = n.GetTag();
	// Children are passed with via_use false, so a "symbol" is drawn as the direct target of a
	// "use" and not where it merely stands in the tree.
	auto children = [&](int d) {
		for(int i = 0; i < n.GetCount(); i++)
			ReadElement(n[i], d + 1, false);
	};
	// Nothing in "defs" is drawn here; its shapes are reached through ids when a "use" names them.
	if(tag == "defs") {
		for(int i = 0; i < n.GetCount(); i++)
			if(n[i].IsTag("linearGradient"))
				ReadGradient(n[i], false);
			else if(n[i].IsTag("radialGradient"))
				ReadGradient(n[i], true);
	}
	else if(tag == "linearGradient" || tag == "radialGradient")
		ReadGradient(n, tag == "radialGradient");
	else if(tag == "rect") {
		OpenElement(n);
		bp.RoundedRectangle(AttrNumber("x"), AttrNumber("y"), AttrNumber("width"), AttrNumber("height"),
		                    AttrNumber("rx"), AttrNumber("ry"));
		PaintFill();
	}
	else if(tag == "ellipse" || tag == "circle") {
		OpenElement(n);
		bool circle = tag == "circle";
		bp.Ellipse(AttrNumber("cx"), AttrNumber("cy"), AttrNumber(circle ? "r" : "rx"), AttrNumber(circle ? "r" : "ry"));
		PaintFill();
	}
	else if(tag == "line") {
		OpenElement(n);
		bp.Move(AttrNumber("x1"), AttrNumber("y1"));
		bp.Line(AttrNumber("x2"), AttrNumber("y2"));
		PaintFill();
	}
	else if(tag == "polygon" || tag == "polyline")
		ReadPoly(n, tag == "polyline");
	else if(tag == "path") {
		OpenElement(n);
		ParseSVGPath(bp, n.GetAttr("d").Begin());
		PaintFill();
	}
	else if(tag == "image") {
		OpenElement(n);
		String link = n.GetAttr("xlink:href");
		String answer;
		// Only what the resolver answers is loaded: the document does not choose a file.
		if(resolver && resolver(link, answer) && answer.GetCount()) {
			Image img = LoadImageFile(answer.Begin());
			if(img.GetWidth() || img.GetHeight()) {
				double x = AttrNumber("x"), y = AttrNumber("y"), w = AttrNumber("width"), h = AttrNumber("height");
				bp.RectPath(x, y, w, h);
				sw.FillImage(img, x, y, x + w, y);
				bp.AddStrokeBounds(0);
				painted = true;
			}
		}
		CloseElement();
	}
	else if(tag == "text") {
		OpenElement(n);
		ReadText(n);
		for(int i = 0; i < n.GetCount(); i++)
			if(n[i].IsTag("tspan")) {
				// Each tspan gets a state of its own on top of the text's; the PaintFill below
				// closes it, and the one after the loop closes the text.
				OpenElement(n[i]);
				ReadText(n[i]);
				PaintFill();
			}
		PaintFill();
	}
	else if(tag == "g" || (tag == "symbol" && via_use)) {
		OpenElement(n);
		children(depth);
		CloseElement();
	}
	else if(tag == "use") {
		String href = n.GetAttr("href");
		if(href.IsEmpty())
			href = n.GetAttr("xlink:href");
		// An unknown target returns before OpenElement, so nothing is left open.
		int q = ids.Find(href);
		if(q < 0)
			return;
		const XmlTreeNode& ref = *ids[q];
		OpenElement(n);
		Rectf vb = ReadViewBox(ref.GetAttr("viewBox"));
		Sizef sz = GetSvgSize(ref);
		bp.Translate(AttrNumber("x"), AttrNumber("y"));
		// A target with both a size and a viewBox is clipped to the size and scaled to fill it: a
		// symbol of 50 by 50 with viewBox "0 0 100 100" is drawn at half scale. The tests on the
		// edges also keep the divisions away from zero.
		if(!vb.IsNullInstance() && !IsNull(sz.cx) && vb.right > vb.left && vb.bottom > vb.top) {
			bp.RectPath(0.0, 0.0, sz.cx, sz.cy);
			bp.DoClip();
			bp.Scale(sz.cx / (vb.right - vb.left), sz.cy / (vb.bottom - vb.top));
			bp.Translate(-vb.left, -vb.top);
		}
		// A counter rather than a flag, because a "use" may lead to another, and the outer one is
		// still being drawn when the inner one ends.
		in_use++;
		ReadElement(ref, depth + 1, true);
		in_use--;
		CloseElement();
	}
	else if(tag == "svg") {
		Sizef sz = GetSvgSize(n);
		if(IsNull(sz.cx))
			return;
		Pointf pos = GetSvgPos(n);
		if(IsNull(pos.x))
			pos = Pointf(0, 0);
		Rectf vb = ReadViewBox(n.GetAttr("viewBox"));
		if(vb.IsNullInstance())
			vb = Rectf(0, 0, sz.cx, sz.cy);
		// The placement needs its own saved state, since it is applied before OpenElement pushes
		// one; the pop after CloseElement takes it back.
		bp.DoPushState();
		bp.Translate(pos);
		double vw = vb.right - vb.left, vh = vb.bottom - vb.top;
		// One factor for both directions keeps the proportions: 200 by 100 with a viewBox of 100
		// by 100 gives min(2, 1) = 1.
		if(vw > 0 && vh > 0)
			bp.Scale(std::min(sz.cx / vw, sz.cy / vh));
		bp.Translate(-vb.left, -vb.top);
		OpenElement(n);
		children(depth);
		CloseElement();
		bp.DoPopState();
	}
	else if(tag == "style")
		ReadStyleSheet(n);
}

// Returns false only when the XML cannot be parsed; a document without an "svg" root element draws
// nothing and gives true. The size and viewBox of the root are not applied, so the drawing stays
// in user coordinates.
bool SvgLoader::Load(const char *svg)
{
	XmlTreeNode root;
	try {
		root = ParseXmlTree(svg, XML_IGNORE_DECLS | XML_IGNORE_PIS | XML_IGNORE_COMMENTS);
	}
	catch(XmlError&) {
		return false;
	}
	// A viewBox whose numbers are missing ends the drawing there, not the program.
	try {
		CollectIds(root);
		for(int i = 0; i < root.GetCount(); i++) {
			const XmlTreeNode& n = root[i];
			if(!n.IsTag("svg"))
				continue;
			OpenElement(n);
			for(int j = 0; j < n.GetCount(); j++)
				ReadElement(n[j], 0, false);
			CloseElement();
		}
	}
	catch(CParser::Error&) {
	}
	return true;
}

bool RenderSVG(Painter& p, const char *svg, const Function<bool (const String&, String&)>& resolver, Rectf *box)
{
	SvgLoader l(p);
	l.bp.ComputeSvgBoundingBox(box);
	l.resolver = resolver;
	bool ok = l.Load(svg);
	// The caller's box is assigned from the result only after a successful load.
	if(ok && box)
		*box = l.bp.GetSvgBoundingBox();
	return ok;
}

bool RenderSVG(Painter& p, const char *svg)
{
	return RenderSVG(p, svg, Function<bool (const String&, String&)>(), nullptr);
}

// Runs the whole drawing against a painter that shows nothing. It passes no resolver, so images
// are not loaded and add nothing to the box.
Rectf GetSVGBox(const char *svg)
{
	NilPainter nil;
	Rectf box;
	if(!RenderSVG(nil, svg, Function<bool (const String&, String&)>(), &box))
		return NullRectf();
	return box;
}

Image RasterizeSVG(Size size, const char *svg, const Function<bool (const String&, String&)>& resolver)
{
	Rectf box = GetSVGBox(svg);
	// A Null box counts as zero size, so that its edges are not used in the arithmetic.
	double W = box.IsNullInstance() ? 0 : box.right - box.left;
	double H = box.IsNullInstance() ? 0 : box.bottom - box.top;
	Sizef fit = GetFitSize(Sizef(W, H), size.cx - 10, size.cy - 10);
	int w = (int)ceil(fit.cx), h = (int)ceil(fit.cy);
	if(w <= 0 || h <= 0)
		return Image();
	GetStdLog().Put("===================== PAINT\r\n");
	ImageBuffer ib(w, h);
	{
		BufferPainter p(ib);
		p.Clear(RGBA{255, 255, 255, 255});
		// Points are translated first and scaled second, which brings the box's corner to the
		// pixel origin. Rounding up may have stretched one side more than the other; the smaller
		// ratio keeps both within the buffer.
		p.Scale(std::min(w / W, h / H));
		p.Translate(-box.left, -box.top);
		RenderSVG(p, svg, resolver, nullptr);
	}
	return Image(ib);
}

Image RasterizeSVG(Size size, const char *svg)
{
	return RasterizeSVG(size, svg, Function<bool (const String&, String&)>());
}

bool LooksLikeSVG(const char *text)
{
	try {
		XmlReader r(text);
		while(!r.IsTag()) {
			if(r.IsEof())
				return false;
			r.Skip();
		}
		return r.ReadTag(false) == "svg";
	}
	catch(XmlError&) {
		return false;
	}
}

Rectf GetSVGPathBounds(const char *path)
{
	NilPainter nil;
	BoundsPainter bp(nil);
	ParseSVGPath(bp, path);
	bp.Fill(RGBA{0, 0, 0, 255});
	return bp.Get();
}

void GetSVGDimensions(const char *svg, Sizef& size, Rectf& viewbox)
{
	size = Sizef(DOUBLE_NULL, DOUBLE_NULL);
	viewbox = NullRectf();
	try {
		XmlReader r(svg);
		while(!r.IsTag()) {
			if(r.IsEof())
				return;
			r.Skip();
		}
		if(r.ReadTag() != "svg")
			return;
		viewbox = ReadViewBox(r.GetAttr("viewBox"));
		double w = Number(r.GetAttr("width")), h = Number(r.GetAttr("height"));
		if(!IsNull(w) && !IsNull(h))
			size = Sizef(w, h);
	}
	catch(XmlError&) {
	}
	catch(CParser::Error&) {
		// The viewBox is read before the width and height, so size is still Null here as well.
		viewbox = NullRectf();
	}
}

} // namespace Qel
