// The drawing interface done with the painter's own paths, fills, strokes and clips.
#include <Painter/Painter.h>

namespace Qel {

// Carries out integer drawing calls by building a path and then filling, stroking or clipping it
// through the painter's own slots. Rectangles and images become filled rectangles, lines and
// polygons become paths, and outlines share StrokeWithPen, which turns a pen number into a width
// and dash. The push calls open a state that the caller has to pop; pens, text and paintings open
// and close their own, so their settings do not leak into later drawing.
dword Painter::GetCaps() const
{
	return DOTS;
}

void Painter::DoPushOffset(Point p)
{
	DoPushState();
	Translate(p.x, p.y);
}

bool Painter::DoPushClip(const Rect& r)
{
	DoPushState();
	RectPath(r);
	DoClip();
	return true;
}

bool Painter::DoPushClipOffset(const Rect& r)
{
	DoPushState();
	RectPath(r);
	DoClip();
	// Moved only after the clip is set, because r is given in the coordinates from before the
	// offset.
	Translate(r.left, r.top);
	return true;
}

bool Painter::DoExcludeClip(const Rect& r)
{
	// Four rectangles around r that reach far beyond any target.
	const double B = 99999;
	auto quad = [&](double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
		Move(x1, y1);
		Line(x2, y2);
		Line(x3, y3);
		Line(x4, y4);
		Close();
	};
	// Above, left, right and below, in this order. The pieces share edges but do not overlap, so
	// just the inside of r is left out of the clip.
	quad(-B, -B, B, -B, B, r.top, -B, r.top);
	quad(-B, r.top, r.left, r.top, r.left, B, -B, B);
	quad(r.right, r.top, B, r.top, B, B, r.right, B);
	quad(r.left, r.bottom, r.right, r.bottom, r.right, B, r.left, B);
	DoClip();
	return true;
}

bool Painter::DoIntersectClip(const Rect& r)
{
	// No state is pushed, so the narrower clip lasts until the caller's own state ends.
	RectPath(r);
	DoClip();
	return true;
}

bool Painter::DoIsVisible(const Rect& r) const
{
	// Nothing is ruled out in advance; callers draw and leave the cutting to the clip.
	return true;
}

void Painter::DoFillRect(int x, int y, int cx, int cy, Color color)
{
	RectPath(x, y, cx, cy);
	if(color == InvertColor)
		DoInvert(true);
	Fill(color);
}

void Painter::DoImage(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color)
{
	// An empty source would divide by zero in the scales below.
	if(src.right == src.left || src.bottom == src.top)
		return;
	Image m = IsNull(color) ? img : SetColorKeepAlpha(img, color);
	RectPath(x, y, cx, cy);
	double sx = (double)cx / (src.right - src.left), sy = (double)cy / (src.bottom - src.top);
	// Maps src onto the target: source 10 to 20 drawn at x = 100 with cx = 20 gives a scale of 2
	// and an offset of 80, so 10 lands on 100 and 20 on 120. The rectangle path cuts off the rest
	// of the image.
	DoFillImage(m, Xform2D::Compose(Xform2D::Scale(sx, sy), Xform2D::Translation(x - sx * src.left, y - sy * src.top)),
	            0);
}

void Painter::StrokeWithPen(int width, Color color)
{
	if(IsNull(width) || IsNull(color))
		return;
	DoPushState();
	DoLineCap(LINECAP_ROUND);
	static const char *const dash[] = {"9 3 3 3 3 3", "9 6 3 6", "3 3", "18 6"};
	// Pens -6 to -3 pick entries 0 to 3 of the table, so -4 takes "3 3".
	if(width >= -6 && width <= -3)
		DoDashText(dash[width + 6], 0);
	// Pen -1 strokes with width 0; pen 0 and pens -2 to -6 with width 1; a positive pen is its own
	// width.
	DoStroke(width == -1 ? 0 : width <= 0 && width >= -6 ? 1 : width, ColorToRGBA(color));
	DoPopState();
}

void Painter::DoLine(int x1, int y1, int x2, int y2, int width, Color color)
{
	Move(x1, y1);
	Line(x2, y2);
	StrokeWithPen(width, color);
}

void Painter::DoPolylines(const Point *vertices, int vertexCount, const int *counts, int countCount, int width,
                          Color color, Color doxor)
{
	const Point *v = vertices, *end = vertices + vertexCount;
	for(int i = 0; i < countCount && v < end; i++) {
		// Counts are cut to the vertices that remain: with 5 vertices and counts 3 and 4 the
		// second line gets 2.
		int n = std::min(counts[i], (int)(end - v));
		if(n <= 0)
			continue;
		Move(v->x, v->y);
		for(int j = 1; j < n; j++)
			Line(v[j].x, v[j].y);
		v += n;
		StrokeWithPen(width, color);
	}
}

void Painter::DoPolygons(const Point *vertices, int vertexCount, const int *subpolygonCounts,
                         int subpolygonCountCount, const int *disjunctPolygonCounts, int disjunctPolygonCountCount,
                         Color color, int width, Color outline, uint64 pattern, Color doxor)
{
	Image fill;
	if(pattern && !IsNull(color)) {
		ImageBuffer ib(8, 8);
		RGBA c = ColorToRGBA(color);
		// Bit i, from the lowest up, is row i / 8 and column i % 8 of an 8 by 8 tile, so bit 10 is
		// row 1, column 2. Clear bits stay transparent.
		for(int i = 0; i < 64; i++)
			ib[i / 8][i % 8] = (pattern >> i) & 1 ? c : RGBA{0, 0, 0, 0};
		fill = Image(ib);
	}
	// Each disjunct count is the number of consecutive sub-polygons (outline, then holes) that
	// form one polygon; each sub-polygon count is its number of vertices.
	const Point *v = vertices, *end = vertices + vertexCount;
	const int *sub = subpolygonCounts, *subEnd = subpolygonCounts + subpolygonCountCount;
	for(int i = 0; i < disjunctPolygonCountCount && sub < subEnd; i++) {
		for(int k = 0; k < disjunctPolygonCounts[i] && sub < subEnd; k++) {
			// The count is consumed even if the sub-polygon is then skipped, which keeps counts
			// and vertices in step.
			int n = std::min(*sub++, (int)(end - v));
			if(n <= 0)
				continue;
			Move(v->x, v->y);
			for(int j = 1; j < n; j++)
				Line(v[j].x, v[j].y);
			Close();
			v += n;
		}
		// Painted once after all sub-polygons of this polygon are in the path, so the fill rule
		// sees outline and holes together.
		if(!fill.IsEmpty())
			DoFillImage(fill, Xform2D(), FILL_REPEAT);
		else if(!IsNull(color))
			Fill(color);
		if(!IsNull(outline))
			StrokeWithPen(width, outline);
	}
}

void Painter::DoArc(const Rect& rc, Point start, Point end, int width, Color color)
{
	if(rc.left >= rc.right || rc.top >= rc.bottom)
		return;
	double rx = (rc.right - rc.left) / 2.0, ry = (rc.bottom - rc.top) / 2.0;
	Pointf c(rc.left + rx, rc.top + ry);
	// Dividing by the radii turns the ellipse into a unit circle, so the angle is the one DoArc
	// expects; start and end need not lie on the curve.
	double a1 = Bearing(Pointf((start.x - c.x) / rx, (start.y - c.y) / ry));
	double a2 = Bearing(Pointf((end.x - c.x) / rx, (end.y - c.y) / ry));
	double d = a1 - a2;
	// Keeps d above 0 and at most a full turn; equal angles draw the whole ellipse. The negated
	// sweep runs counter-clockwise on a y-down target: from the right (0) to the top (-pi/2) d is
	// pi/2.
	if(d <= 0)
		d += 2 * M_PI;
	Move(c.x + cos(a1) * rx, c.y + sin(a1) * ry);
	DoArc(c, Pointf(rx, ry), a1, -d, false);
	StrokeWithPen(width, color);
}

void Painter::DoEllipse(const Rect& r, Color color, int pen, Color pencolor)
{
	double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
	Ellipse(r.left + rx, r.top + ry, rx, ry);
	Fill(ColorToRGBA(color));
	StrokeWithPen(pen, pencolor);
}

void Painter::DoText(int x, int y, int angle, const wchar *text, Font font, Color ink, int n, const int *dx)
{
	DoPushState();
	DoEvenOdd(true);
	Translate(x, y);
	// Angles are tenths of a degree, counter-clockwise on a y-down target: 900 becomes -pi/2, and
	// the text runs upwards.
	if(angle)
		Rotate(-angle * 2 * M_PI / 3600);
	if(n < 0)
		n = WideLength(text);
	// The integer advances are copied to doubles, the type that Text takes; dx must hold n
	// entries.
	Vector<double> ddx;
	if(dx)
		for(int i = 0; i < n; i++)
			ddx.Add(dx[i]);
	Text(0, 0, text, font, n, dx ? ddx.begin() : nullptr);
	Fill(ColorToRGBA(ink));
	DoPopState();
}

void Painter::DoPainting(const Rect& r, const Painting& p)
{
	Sizef sz = p.GetSize();
	// A painting without a size cannot be scaled to the target.
	if(!(sz.cx > 0 && sz.cy > 0))
		return;
	DoPushState();
	Translate(r.left, r.top);
	// A painting point is scaled first and then moved: size 100 drawn 200 wide at left = 10 puts
	// its right edge at 210.
	Scale((r.right - r.left) / sz.cx, (r.bottom - r.top) / sz.cy);
	PlayPainting(p);
	DoPopState();
}

} // namespace Qel
