// Painter: the vector painting interface. A path is built from moves, lines, Bezier segments,
// arcs and glyph outlines, then filled, stroked or made a clip, under a transform and a set of
// attributes. Every painter is also a complete Draw: the drawing operations are paths too.
#pragma once

namespace Qel {

// What lies beside an image fill: bits 0-1 left and right, bits 2-3 above and below; FILL_FAST
// samples without interpolation and without reducing large images first.
enum {
	// Horizontal and vertical modes occupy separate bit pairs, so one of each can be combined:
	// FILL_HREPEAT | FILL_VPAD is 2 | 4 = 6. FILL_FAST is the top bit of a byte, and PlayPainting
	// reads recorded flags as one byte, so a flag added above it would not survive a recording.
	FILL_HNONE = 0, FILL_HPAD = 1, FILL_HREPEAT = 2, FILL_HREFLECT = 3,
	FILL_VNONE = 0, FILL_VPAD = 4, FILL_VREPEAT = 8, FILL_VREFLECT = 12,
	FILL_PAD = FILL_HPAD | FILL_VPAD, FILL_REPEAT = FILL_HREPEAT | FILL_VREPEAT,
	FILL_REFLECT = FILL_HREFLECT | FILL_VREFLECT, FILL_FAST = 128,
};

// Gradient styles; GRADIENT_FAST may be added for linear gradients.
enum { GRADIENT_PAD = 0, GRADIENT_REPEAT = 1, GRADIENT_REFLECT = 2, GRADIENT_FAST = 128 };

// Cap and join values do not overlap, caps being 0 to 2 and joins 3 to 5. Replay passes the
// recorded byte on unchanged, so renumbering either list would alter how stored paintings look.
enum { LINECAP_BUTT = 0, LINECAP_SQUARE = 1, LINECAP_ROUND = 2 };
enum { LINEJOIN_MITER = 3, LINEJOIN_ROUND = 4, LINEJOIN_BEVEL = 5 };

// Callers use the chainable methods, which return the painter itself; the inline ones forward to a
// virtual Do method or to a sibling overload. A concrete painter implements the pure virtual
// methods and need not touch the public calls. Draw's operations are overridden as well, so code
// that knows only Draw can paint through it, and PlayPainting feeds a recording straight into the
// Do methods.
class Painter : public Draw {
public:
	// Paths. With rel, every point of the call is relative to the current point.
	Painter& Clear(const RGBA& c)                               { DoClear(c); return *this; }
	Painter& Move(const Pointf& p, bool rel = false)            { DoMove(p, rel); return *this; }
	// Two numbers are packed into a Pointf first, so an implementation overrides a single DoMove
	// for both forms.
	Painter& Move(double x, double y, bool rel = false)         { return Move(Pointf(x, y), rel); }
	Painter& Line(const Pointf& p, bool rel = false)            { DoLine(p, rel); return *this; }
	Painter& Line(double x, double y, bool rel = false)         { return Line(Pointf(x, y), rel); }
	// With rel, both points are offsets from the current point, not from each other: at (10, 10),
	// a relative call with p1 (5, 0) and p (10, 0) has its control point at (15, 10) and ends at
	// (20, 10).
	Painter& Quadratic(const Pointf& p1, const Pointf& p, bool rel = false) { DoQuadratic(p1, p, rel); return *this; }
	Painter& Quadratic(double x1, double y1, double x, double y, bool rel = false);
	// Only the end point is passed on, so the implementation has to supply the control point from
	// what it remembers of the path.
	Painter& SmoothQuadratic(const Pointf& p, bool rel = false) { DoSmoothQuadratic(p, rel); return *this; }
	Painter& SmoothQuadratic(double x, double y, bool rel = false) { return SmoothQuadratic(Pointf(x, y), rel); }
	Painter& Cubic(const Pointf& p1, const Pointf& p2, const Pointf& p, bool rel = false);
	Painter& Cubic(double x1, double y1, double x2, double y2, double x, double y, bool rel = false);
	// p2 is the control point next to the end; the first one is not an argument and has to come
	// from the implementation's memory of the path.
	Painter& SmoothCubic(const Pointf& p2, const Pointf& p, bool rel = false);
	Painter& SmoothCubic(double x2, double y2, double x, double y, bool rel = false);
	// A line to the point at the start angle, then the arc through the sweep (radians).
	Painter& Arc(const Pointf& c, const Pointf& r, double angle, double sweep, bool rel = false);
	// A single r serves both axes; a full circle takes a sweep of two pi, about 6.283.
	Painter& Arc(const Pointf& c, double r, double angle, double sweep, bool rel = false);
	Painter& Arc(double x, double y, double rx, double ry, double angle, double sweep, bool rel = false);
	Painter& Arc(double x, double y, double r, double angle, double sweep, bool rel = false);
	// Given by its end point instead of a centre, as in SVG path data. Two points and two radii
	// generally leave four candidate arcs; large chooses between the longer and the shorter ones,
	// and sweep the direction of drawing.
	Painter& SvgArc(const Pointf& r, double xangle, bool large, bool sweep, const Pointf& p, bool rel = false);
	Painter& SvgArc(double rx, double ry, double xangle, bool large, bool sweep, double x, double y, bool rel = false);
	Painter& Close()                                            { DoClose(); return *this; }
	Painter& Divide()                                           { DoDivide(); return *this; }

	// Shapes: each builds a path and fills nothing.
	Painter& RectPath(double x, double y, double cx, double cy);
	Painter& RectPath(int x, int y, int cx, int cy);
	Painter& RectPath(const Rect& r);
	Painter& RectPath(const Rectf& r);
	Painter& RoundedRectangle(double x, double y, double cx, double cy, double rx, double ry);
	Painter& RoundedRectangle(double x, double y, double cx, double cy, double r);
	Painter& Ellipse(double x, double y, double rx, double ry);
	// Passing r for both axes works because Ellipse takes radii, not diameters: Circle(50, 50, 10)
	// spans 40 to 60 in both directions.
	Painter& Circle(double x, double y, double r)               { return Ellipse(x, y, r, r); }
	Painter& Circle(const Pointf& c, double r)                  { return Ellipse(c.x, c.y, r, r); }

	// Characters and text: outlines added to the path; dx, when given, holds the advances.
	Painter& Character(const Pointf& p, int ch, Font font)      { DoCharacter(p, ch, font); return *this; }
	Painter& Character(double x, double y, int ch, Font font)   { return Character(Pointf(x, y), ch, font); }
	// With n left at -1 no length is given, so a buffer without a terminating zero needs an
	// explicit n. dx carries no count of its own and must hold an advance for every character
	// drawn: three characters need three doubles.
	Painter& Text(double x, double y, const wchar *text, Font font, int n = -1, const double *dx = nullptr);
	Painter& Text(const Pointf& p, const wchar *text, Font font, int n = -1, const double *dx = nullptr);
	Painter& Text(const Pointf& p, const WString& s, Font font, const double *dx = nullptr);
	Painter& Text(double x, double y, const WString& s, Font font, const double *dx = nullptr);
	Painter& Text(const Pointf& p, const String& s, Font font, const double *dx = nullptr);
	Painter& Text(double x, double y, const String& s, Font font, const double *dx = nullptr);
	Painter& Text(const Pointf& p, const char *text, Font font, int n = -1, const double *dx = nullptr);
	Painter& Text(double x, double y, const char *text, Font font, int n = -1, const double *dx = nullptr);

	// Filling and stroking the path.
	Painter& Fill(const RGBA& c)                                { DoFill(c); return *this; }
	// Converts first, so implementations only ever deal with RGBA.
	Painter& Fill(Color c)                                      { return Fill(ColorToRGBA(c)); }
	// The default flags of 0 combine FILL_HNONE and FILL_VNONE and leave FILL_FAST off: nothing is
	// painted beside the image and sampling interpolates.
	Painter& FillImage(const Image& image, const Xform2D& m, dword flags = 0) { DoFillImage(image, m, flags); return *this; }
	// The image's top edge runs from p1 to p2, scaled uniformly.
	Painter& FillImage(const Image& image, const Pointf& p1, const Pointf& p2, dword flags = 0);
	// The height follows from the width: an image 200 wide and 100 high laid from (0, 0) to (100,
	// 0) comes out 100 by 50. A slanted p1 to p2 turns the image as well.
	Painter& FillImage(const Image& image, double x1, double y1, double x2, double y2, dword flags = 0);
	Painter& FillLinear(const Pointf& p1, const RGBA& c1, const Pointf& p2, const RGBA& c2, int style = GRADIENT_PAD);
	Painter& FillLinear(double x1, double y1, const RGBA& c1, double x2, double y2, const RGBA& c2, int style = GRADIENT_PAD);
	// Takes no end points; m alone places the gradient.
	Painter& FillLinearXform(const RGBA& c1, const RGBA& c2, const Xform2D& m, int style = GRADIENT_PAD);
	Painter& FillRadial(const Pointf& f, const RGBA& c1, const Pointf& c, double r, const RGBA& c2, int style = GRADIENT_PAD);
	Painter& FillRadial(double fx, double fy, const RGBA& c1, double cx, double cy, double r, const RGBA& c2, int style = GRADIENT_PAD);
	// The one point given has to serve as both the focus and the centre that DoFillRadial expects.
	Painter& FillRadial(const Pointf& c, const RGBA& c1, double r, const RGBA& c2, int style = GRADIENT_PAD);
	Painter& FillRadial(double x, double y, const RGBA& c1, double r, const RGBA& c2, int style = GRADIENT_PAD);
	// The matrix replaces centre and radius, which also allows a stretched or slanted ellipse that
	// a single r cannot describe.
	Painter& FillRadialXform(const Pointf& f, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style = GRADIENT_PAD);

	// The stroking calls take the line width first and then the paint arguments known from the
	// filling calls.
	Painter& Stroke(double width, const RGBA& c)                { DoStroke(width, c); return *this; }
	Painter& Stroke(double width, Color c)                      { return Stroke(width, ColorToRGBA(c)); }
	Painter& StrokeImage(double width, const Image& image, const Xform2D& m, dword flags = 0);
	Painter& StrokeImage(double width, const Image& image, const Pointf& p1, const Pointf& p2, dword flags = 0);
	Painter& StrokeImage(double width, const Image& image, double x1, double y1, double x2, double y2, dword flags = 0);
	Painter& StrokeLinear(double width, const Pointf& p1, const RGBA& c1, const Pointf& p2, const RGBA& c2, int style = GRADIENT_PAD);
	Painter& StrokeLinear(double width, double x1, double y1, const RGBA& c1, double x2, double y2, const RGBA& c2, int style = GRADIENT_PAD);
	// Has the same parameter list as StrokeLinearXform, with the matrix in place of the two end
	// points.
	Painter& StrokeLinear(double width, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style = GRADIENT_PAD);
	Painter& StrokeLinearXform(double width, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style = GRADIENT_PAD);
	Painter& StrokeRadial(double width, const Pointf& f, const RGBA& c1, const Pointf& c, double r, const RGBA& c2, int style = GRADIENT_PAD);
	Painter& StrokeRadial(double width, double fx, double fy, const RGBA& c1, double cx, double cy, double r, const RGBA& c2, int style = GRADIENT_PAD);
	Painter& StrokeRadial(double width, const Pointf& c, const RGBA& c1, double r, const RGBA& c2, int style = GRADIENT_PAD);
	Painter& StrokeRadial(double width, double x, double y, const RGBA& c1, double r, const RGBA& c2, int style = GRADIENT_PAD);
	Painter& StrokeRadial(double width, const Pointf& f, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style = GRADIENT_PAD);
	Painter& StrokeRadialXform(double width, const Pointf& f, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style = GRADIENT_PAD);

	Painter& Clip()                                             { DoClip(); return *this; }

	// Attributes; changes made while a path is being built apply to that path only.
	Painter& ColorStop(double pos, const RGBA& c)               { DoColorStop(pos, c); return *this; }
	Painter& ClearStops()                                       { DoClearStops(); return *this; }
	Painter& Opacity(double o)                                  { DoOpacity(o); return *this; }
	Painter& LineCap(int cap)                                   { DoLineCap(cap); return *this; }
	// Expects a LINEJOIN_ value. Caps and joins are both plain int, so the compiler does not
	// notice a LINECAP_ constant passed here.
	Painter& LineJoin(int join)                                 { DoLineJoin(join); return *this; }
	Painter& MiterLimit(double l)                               { DoMiterLimit(l); return *this; }
	// Under the even-odd rule a point is inside when a ray from it crosses the path an odd number
	// of times. With one rectangle nested in another, the inner area is crossed twice and stays a
	// hole, whichever way the two were drawn.
	Painter& EvenOdd(bool evenodd = true)                       { DoEvenOdd(evenodd); return *this; }
	// Lengths are drawn and skipped in turn, and start is the distance into the pattern at which
	// the line begins: 5, 3 with a start of 2 gives a first dash of 3, a gap of 3, then a full
	// dash of 5. The vector is forwarded as given; doubling an odd count belongs to the text form.
	Painter& Dash(const Vector<double>& dash, double start = 0) { DoDash(dash, start); return *this; }
	// Lengths separated by blanks, optionally ":" and the start: "5 3 : 2".
	Painter& Dash(const char *dash, double start = 0)           { DoDashText(String(dash), start); return *this; }
	Painter& Invert(bool b = true)                              { DoInvert(b); return *this; }
	// Translate, Rotate and Scale all come through here, so DoTransform is the one method that has
	// to handle a change of coordinates.
	Painter& Transform(const Xform2D& m)                        { DoTransform(m); return *this; }
	// The order of calls matters: combining a move by 10 with a scale of 2 puts the origin at 10
	// in one order and at 20 in the other.
	Painter& Translate(double x, double y)                      { return Transform(Xform2D::Translation(x, y)); }
	Painter& Translate(const Pointf& p)                         { return Transform(Xform2D::Translation(p)); }
	Painter& Rotate(double a)                                   { return Transform(Xform2D::Rotation(a)); }
	Painter& Scale(double sx, double sy)                        { return Transform(Xform2D::Scale(sx, sy)); }
	Painter& Scale(double s)                                    { return Transform(Xform2D::Scale(s)); }

	// Opens a level that the matching PopState closes: everything painted until then becomes
	// a mask; or painting placed along the current path at q (a length when absolute, else a
	// fraction of the path's length).
	Painter& BeginMask()                                        { DoBeginMask(); return *this; }
	// Needs a path to be built beforehand. On a path 200 long, q = 0.25 and q = 50 with absolute
	// set name the same place.
	Painter& BeginOnPath(double q, bool absolute = false)       { DoBeginOnPath(q, absolute); return *this; }

	// Replays a recorded painting; no state is pushed and no transform applied.
	void PlayPainting(const Painting& p);

	// The Draw operations done with paths.
	dword GetCaps() const override;
	void  DoPushOffset(Point p) override;
	bool  DoPushClip(const Rect& r) override;
	bool  DoPushClipOffset(const Rect& r) override;
	bool  DoExcludeClip(const Rect& r) override;
	bool  DoIntersectClip(const Rect& r) override;
	bool  DoIsVisible(const Rect& r) const override;
	void  DoFillRect(int x, int y, int cx, int cy, Color color) override;
	void  DoImage(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color) override;
	// Shares its name with the path operation DoLine(p, rel) but paints a whole line rather than
	// extending the path. The width is a drawing pen, which may be one of the negative codes, not
	// a plain stroke width.
	void  DoLine(int x1, int y1, int x2, int y2, int width, Color color) override;
	// The lines lie one after another in vertices, and counts says how many points belong to each:
	// counts of 3 and 2 split five vertices into points 0 to 2 and points 3 to 4.
	void  DoPolylines(const Point *vertices, int vertexCount, const int *counts, int countCount,
	                  int width, Color color, Color doxor) override;
	void  DoPolygons(const Point *vertices, int vertexCount, const int *subpolygonCounts,
	                 int subpolygonCountCount, const int *disjunctPolygonCounts,
	                 int disjunctPolygonCountCount, Color color, int width, Color outline,
	                 uint64 pattern, Color doxor) override;
	// The drawing interface describes an arc by a bounding rectangle and two points; the path
	// operation of the same name wants centre, radii, start angle and sweep.
	void  DoArc(const Rect& rc, Point start, Point end, int width, Color color) override;
	void  DoEllipse(const Rect& r, Color color, int pen, Color pencolor) override;
	void  DoText(int x, int y, int angle, const wchar *text, Font font, Color ink, int n, const int *dx) override;
	// PlayPainting neither saves state nor scales, so fitting the painting into target is a matter
	// for this method.
	void  DoPainting(const Rect& target, const Painting& p) override;

	// The painter's own operations, in the order of the virtual table.
	virtual void DoClear(const RGBA& color) = 0;
	virtual void DoMove(const Pointf& p, bool rel) = 0;
	virtual void DoLine(const Pointf& p, bool rel) = 0;
	virtual void DoQuadratic(const Pointf& p1, const Pointf& p, bool rel) = 0;
	virtual void DoSmoothQuadratic(const Pointf& p, bool rel) = 0;
	virtual void DoCubic(const Pointf& p1, const Pointf& p2, const Pointf& p, bool rel) = 0;
	virtual void DoSmoothCubic(const Pointf& p2, const Pointf& p, bool rel) = 0;
	virtual void DoArc(const Pointf& c, const Pointf& r, double angle, double sweep, bool rel) = 0;
	virtual void DoSvgArc(const Pointf& r, double xangle, bool large, bool sweep, const Pointf& p, bool rel) = 0;
	virtual void DoClose() = 0;
	virtual void DoDivide() = 0;
	virtual void DoFill(const RGBA& color) = 0;
	virtual void DoFillImage(const Image& image, const Xform2D& m, dword flags) = 0;
	virtual void DoFillLinear(const Pointf& p1, const RGBA& c1, const Pointf& p2, const RGBA& c2, int style) = 0;
	virtual void DoFillRadial(const Pointf& f, const RGBA& c1, const Pointf& c, double r, const RGBA& c2, int style) = 0;
	virtual void DoFillLinearXform(const RGBA& c1, const RGBA& c2, const Xform2D& m, int style) = 0;
	virtual void DoFillRadialXform(const Pointf& f, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style) = 0;
	virtual void DoStroke(double width, const RGBA& color) = 0;
	virtual void DoStrokeImage(double width, const Image& image, const Xform2D& m, dword flags) = 0;
	virtual void DoStrokeLinear(double width, const Pointf& p1, const RGBA& c1, const Pointf& p2, const RGBA& c2, int style) = 0;
	virtual void DoStrokeLinearXform(double width, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style) = 0;
	virtual void DoStrokeRadial(double width, const Pointf& f, const RGBA& c1, const Pointf& c, double r, const RGBA& c2, int style) = 0;
	virtual void DoStrokeRadialXform(double width, const Pointf& f, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style) = 0;
	virtual void DoClip() = 0;
	virtual void DoCharacter(const Pointf& p, int ch, Font font) = 0;
	// Not pure, so a painter may rely on the base version or override it. An override must honour
	// n instead of looking for a terminating zero: PlayPainting passes exactly n characters with
	// none appended, and n may be 0.
	virtual void DoText(const Pointf& p, const wchar *text, Font font, int n, const double *dx);
	virtual void DoColorStop(double pos, const RGBA& color) = 0;
	virtual void DoClearStops() = 0;
	virtual void DoOpacity(double o) = 0;
	virtual void DoLineCap(int linecap) = 0;
	virtual void DoLineJoin(int linejoin) = 0;
	virtual void DoMiterLimit(double l) = 0;
	virtual void DoEvenOdd(bool evenodd) = 0;
	virtual void DoDash(const Vector<double>& dash, double start) = 0;
	// Not pure either; a painter that wants the pattern as text can override it. An odd pattern
	// such as "5 3 1" stands for 5 3 1 5 3 1, so the 5 is drawn the first time round and skipped
	// the second.
	virtual void DoDashText(const String& dash, double start);
	virtual void DoInvert(bool b) = 0;
	virtual void DoTransform(const Xform2D& m) = 0;
	virtual void DoBeginMask() = 0;
	virtual void DoBeginOnPath(double q, bool absolute) = 0;

private:
	// The current path stroked as the drawing interface's pen (width codes -1 .. -6).
	void StrokeWithPen(int width, Color color);
};

// Reads "5 3 1" (lengths) and ": 2" (the start) until the text ends or a term is not a number;
// an odd count of lengths is doubled.
void ParseDashPattern(const String& text, Vector<double>& dash, double& start);

} // namespace Qel
