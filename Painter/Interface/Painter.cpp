// The public operations of Painter that build their arguments for one slot, the shapes, the
// base text and the dash reader.
#include <Painter/Painter.h>

namespace Qel {

// Turns the convenient public calls into calls of the virtual slots: loose coordinates are packed
// into points, defaults are filled in, and the painter is returned so that calls can be chained.
// Shapes such as rectangles and ellipses are composed of moves, lines and arcs, so a derived
// painter needs no slot for them. Text overloads settle the length and the wide form before
// DoText, whose base version places characters one after another and adds underline and strikeout
// bars. Dash text is parsed into numbers before it reaches DoDash.
Painter& Painter::Quadratic(double x1, double y1, double x, double y, bool rel)
{
	DoQuadratic(Pointf(x1, y1), Pointf(x, y), rel);
	return *this;
}

Painter& Painter::Cubic(const Pointf& p1, const Pointf& p2, const Pointf& p, bool rel)
{
	DoCubic(p1, p2, p, rel);
	return *this;
}

Painter& Painter::Cubic(double x1, double y1, double x2, double y2, double x, double y, bool rel)
{
	DoCubic(Pointf(x1, y1), Pointf(x2, y2), Pointf(x, y), rel);
	return *this;
}

Painter& Painter::SmoothCubic(const Pointf& p2, const Pointf& p, bool rel)
{
	DoSmoothCubic(p2, p, rel);
	return *this;
}

Painter& Painter::SmoothCubic(double x2, double y2, double x, double y, bool rel)
{
	DoSmoothCubic(Pointf(x2, y2), Pointf(x, y), rel);
	return *this;
}

Painter& Painter::Arc(const Pointf& c, const Pointf& r, double angle, double sweep, bool rel)
{
	DoArc(c, r, angle, sweep, rel);
	return *this;
}

Painter& Painter::Arc(const Pointf& c, double r, double angle, double sweep, bool rel)
{
	// One radius serves for both axes, so this is a circular arc sent through the elliptic slot.
	DoArc(c, Pointf(r, r), angle, sweep, rel);
	return *this;
}

Painter& Painter::Arc(double x, double y, double rx, double ry, double angle, double sweep, bool rel)
{
	DoArc(Pointf(x, y), Pointf(rx, ry), angle, sweep, rel);
	return *this;
}

Painter& Painter::Arc(double x, double y, double r, double angle, double sweep, bool rel)
{
	DoArc(Pointf(x, y), Pointf(r, r), angle, sweep, rel);
	return *this;
}

Painter& Painter::SvgArc(const Pointf& r, double xangle, bool large, bool sweep, const Pointf& p, bool rel)
{
	DoSvgArc(r, xangle, large, sweep, p, rel);
	return *this;
}

Painter& Painter::SvgArc(double rx, double ry, double xangle, bool large, bool sweep, double x, double y, bool rel)
{
	DoSvgArc(Pointf(rx, ry), xangle, large, sweep, Pointf(x, y), rel);
	return *this;
}

Painter& Painter::RectPath(double x, double y, double cx, double cy)
{
	// Negative sizes are turned round first, so the outline keeps its direction: x = 10 with cx =
	// -4 becomes x = 6 with cx = 4.
	if(cx < 0) {
		x += cx;
		cx = -cx;
	}
	if(cy < 0) {
		y += cy;
		cy = -cy;
	}
	Move(x, y);
	// The sides are relative steps from the corner set by the absolute Move.
	Line(cx, 0, true);
	Line(0, cy, true);
	Line(-cx, 0, true);
	return Close();
}

Painter& Painter::RectPath(int x, int y, int cx, int cy)
{
	// Sizes are not normalized here: x = 10 with cx = -4 covers the same 6 to 10, but the outline
	// runs the other way round.
	Move(x, y);
	Line(x + cx, y);
	Line(x + cx, y + cy);
	Line(x, y + cy);
	return Close();
}

Painter& Painter::RectPath(const Rect& r)
{
	Move(r.left, r.top);
	Line(r.right, r.top);
	Line(r.right, r.bottom);
	Line(r.left, r.bottom);
	return Close();
}

Painter& Painter::RectPath(const Rectf& r)
{
	Move(r.left, r.top);
	Line(r.right, r.top);
	Line(r.right, r.bottom);
	Line(r.left, r.bottom);
	return Close();
}

Painter& Painter::RoundedRectangle(double x, double y, double cx, double cy, double rx, double ry)
{
	if(cx < 0) {
		x += cx;
		cx = -cx;
	}
	if(cy < 0) {
		y += cy;
		cy = -cy;
	}
	// Radii beyond half the size are kept: the outline then crosses itself.
	Move(x + rx, y);
	// Each corner turns by -pi/2, so on a y-down target the outline runs counter-clockwise,
	// opposite to RectPath. At the origin with size 100 by 50 and radius 10 it starts at (10, 0),
	// this arc ends at (0, 10) and the next line goes down to (0, 40).
	Arc(x + rx, y + ry, rx, ry, -M_PI / 2, -M_PI / 2);
	Line(x, y + cy - ry);
	Arc(x + rx, y + cy - ry, rx, ry, M_PI, -M_PI / 2);
	Line(x + cx - rx, y + cy);
	Arc(x + cx - rx, y + cy - ry, rx, ry, M_PI / 2, -M_PI / 2);
	Line(x + cx, y + ry);
	Arc(x + cx - rx, y + ry, rx, ry, 0, -M_PI / 2);
	return Line(x + rx, y);
}

Painter& Painter::RoundedRectangle(double x, double y, double cx, double cy, double r)
{
	return RoundedRectangle(x, y, cx, cy, r, r);
}

Painter& Painter::Ellipse(double x, double y, double rx, double ry)
{
	// Starts at angle 0, the rightmost point, where the full turn also ends.
	Move(x + rx, y);
	Arc(x, y, rx, ry, 0, 2 * M_PI);
	return Close();
}

Painter& Painter::Text(const Pointf& p, const wchar *text, Font font, int n, const double *dx)
{
	// A negative n means that the text is zero-terminated and gets measured here.
	DoText(p, text, font, n < 0 ? WideLength(text) : n, dx);
	return *this;
}

Painter& Painter::Text(double x, double y, const wchar *text, Font font, int n, const double *dx)
{
	return Text(Pointf(x, y), text, font, n, dx);
}

Painter& Painter::Text(const Pointf& p, const WString& s, Font font, const double *dx)
{
	DoText(p, s.Begin(), font, s.GetLength(), dx);
	return *this;
}

Painter& Painter::Text(double x, double y, const WString& s, Font font, const double *dx)
{
	return Text(Pointf(x, y), s, font, dx);
}

Painter& Painter::Text(const Pointf& p, const String& s, Font font, const double *dx)
{
	// Converted before anything is counted, so the entries of dx belong to wide characters, not to
	// the bytes of s.
	return Text(p, s.ToWString(), font, dx);
}

Painter& Painter::Text(double x, double y, const String& s, Font font, const double *dx)
{
	return Text(Pointf(x, y), s.ToWString(), font, dx);
}

Painter& Painter::Text(const Pointf& p, const char *text, Font font, int n, const double *dx)
{
	WString w = ToWString(text, n < 0 ? (int)strlen(text) : n, 0);
	DoText(p, w.Begin(), font, n < 0 ? w.GetLength() : n, dx);
	return *this;
}

Painter& Painter::Text(double x, double y, const char *text, Font font, int n, const double *dx)
{
	return Text(Pointf(x, y), text, font, n, dx);
}

Painter& Painter::FillImage(const Image& image, const Pointf& p1, const Pointf& p2, dword flags)
{
	// An empty image would give a transform that is not finite: nothing is painted.
	if(image.GetWidth() <= 0) {
		// A fully transparent fill takes the place of the image, so the call still reaches a fill
		// slot.
		DoFill(RGBA{0, 0, 0, 0});
		return *this;
	}
	// Lays the top edge of the image from p1 to p2 and scales the height alike: an image 100 wide
	// between points 200 apart is drawn at twice its size.
	DoFillImage(image, LineXform(p1, p2, image.GetWidth()), flags);
	return *this;
}

Painter& Painter::FillImage(const Image& image, double x1, double y1, double x2, double y2, dword flags)
{
	return FillImage(image, Pointf(x1, y1), Pointf(x2, y2), flags);
}

Painter& Painter::StrokeImage(double width, const Image& image, const Xform2D& m, dword flags)
{
	DoStrokeImage(width, image, m, flags);
	return *this;
}

Painter& Painter::StrokeImage(double width, const Image& image, const Pointf& p1, const Pointf& p2, dword flags)
{
	// The same guard as in FillImage, since LineXform divides by the image's width.
	if(image.GetWidth() <= 0) {
		DoStroke(0, RGBA{0, 0, 0, 0});
		return *this;
	}
	DoStrokeImage(width, image, LineXform(p1, p2, image.GetWidth()), flags);
	return *this;
}

Painter& Painter::StrokeImage(double width, const Image& image, double x1, double y1, double x2, double y2,
                              dword flags)
{
	return StrokeImage(width, image, Pointf(x1, y1), Pointf(x2, y2), flags);
}

Painter& Painter::FillLinear(const Pointf& p1, const RGBA& c1, const Pointf& p2, const RGBA& c2, int style)
{
	DoFillLinear(p1, c1, p2, c2, style);
	return *this;
}

Painter& Painter::FillLinear(double x1, double y1, const RGBA& c1, double x2, double y2, const RGBA& c2, int style)
{
	DoFillLinear(Pointf(x1, y1), c1, Pointf(x2, y2), c2, style);
	return *this;
}

Painter& Painter::FillLinearXform(const RGBA& c1, const RGBA& c2, const Xform2D& m, int style)
{
	DoFillLinearXform(c1, c2, m, style);
	return *this;
}

Painter& Painter::FillRadial(const Pointf& f, const RGBA& c1, const Pointf& c, double r, const RGBA& c2, int style)
{
	DoFillRadial(f, c1, c, r, c2, style);
	return *this;
}

Painter& Painter::FillRadial(double fx, double fy, const RGBA& c1, double cx, double cy, double r, const RGBA& c2,
                             int style)
{
	DoFillRadial(Pointf(fx, fy), c1, Pointf(cx, cy), r, c2, style);
	return *this;
}

Painter& Painter::FillRadial(const Pointf& c, const RGBA& c1, double r, const RGBA& c2, int style)
{
	// The centre is passed as the focus too, so the gradient is concentric.
	DoFillRadial(c, c1, c, r, c2, style);
	return *this;
}

Painter& Painter::FillRadial(double x, double y, const RGBA& c1, double r, const RGBA& c2, int style)
{
	return FillRadial(Pointf(x, y), c1, r, c2, style);
}

Painter& Painter::FillRadialXform(const Pointf& f, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style)
{
	DoFillRadialXform(f, c1, c2, m, style);
	return *this;
}

Painter& Painter::StrokeLinear(double width, const Pointf& p1, const RGBA& c1, const Pointf& p2, const RGBA& c2,
                               int style)
{
	DoStrokeLinear(width, p1, c1, p2, c2, style);
	return *this;
}

Painter& Painter::StrokeLinear(double width, double x1, double y1, const RGBA& c1, double x2, double y2,
                               const RGBA& c2, int style)
{
	DoStrokeLinear(width, Pointf(x1, y1), c1, Pointf(x2, y2), c2, style);
	return *this;
}

Painter& Painter::StrokeLinear(double width, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style)
{
	// An overload under the plain name; it reaches the same slot as StrokeLinearXform.
	DoStrokeLinearXform(width, c1, c2, m, style);
	return *this;
}

Painter& Painter::StrokeLinearXform(double width, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style)
{
	DoStrokeLinearXform(width, c1, c2, m, style);
	return *this;
}

Painter& Painter::StrokeRadial(double width, const Pointf& f, const RGBA& c1, const Pointf& c, double r,
                               const RGBA& c2, int style)
{
	DoStrokeRadial(width, f, c1, c, r, c2, style);
	return *this;
}

Painter& Painter::StrokeRadial(double width, double fx, double fy, const RGBA& c1, double cx, double cy, double r,
                               const RGBA& c2, int style)
{
	DoStrokeRadial(width, Pointf(fx, fy), c1, Pointf(cx, cy), r, c2, style);
	return *this;
}

Painter& Painter::StrokeRadial(double width, const Pointf& c, const RGBA& c1, double r, const RGBA& c2, int style)
{
	// Focus and centre coincide, as in the matching FillRadial.
	DoStrokeRadial(width, c, c1, c, r, c2, style);
	return *this;
}

Painter& Painter::StrokeRadial(double width, double x, double y, const RGBA& c1, double r, const RGBA& c2,
                               int style)
{
	return StrokeRadial(width, Pointf(x, y), c1, r, c2, style);
}

Painter& Painter::StrokeRadial(double width, const Pointf& f, const RGBA& c1, const RGBA& c2, const Xform2D& m,
                               int style)
{
	DoStrokeRadialXform(width, f, c1, c2, m, style);
	return *this;
}

Painter& Painter::StrokeRadialXform(double width, const Pointf& f, const RGBA& c1, const RGBA& c2,
                                    const Xform2D& m, int style)
{
	DoStrokeRadialXform(width, f, c1, c2, m, style);
	return *this;
}

// Places n characters from p rightwards by their advances, then draws the bars over the width
// reached. Characters go through DoCharacter, so a derived painter decides how they become
// outlines.
void Painter::DoText(const Pointf& p, const wchar *text, Font font, int n, const double *dx)
{
	if(n == 0) {
		DoMove(Pointf(0, 0), false);
		return;
	}
	// Advances are measured on a larger font and scaled back, so that they keep fractions.
	int h = font.GetHeight();
	Font m = font;
	double factor = 1.0;
	// A height of 12 is measured at 1200, where a width of 667 gives an advance of 6.67; a height
	// of 100 is measured at 1000. From 500 up the font is measured as it is.
	if(h < 50) {
		m.Height(100 * h);
		factor = 0.01;
	}
	else if(h < 500) {
		m.Height(10 * h);
		factor = 0.1;
	}
	double x = p.x;
	for(int i = 0; i < n; i++) {
		// Drawn with the requested font; the enlarged one serves only for widths.
		DoCharacter(Pointf(x, p.y), text[i], font);
		// Separates this outline from the next, as PaintCharacter does between a letter and its
		// accent.
		DoDivide();
		// dx holds advances, not positions, and needs an entry for each of the n characters.
		x += dx ? dx[i] : m.GetCharWidth(text[i]) * factor;
	}
	if(font.IsUnderline() || font.IsStrikeout()) {
		int a = font.GetAscent();
		// A sixteenth of the ascent, but at least 1: an ascent of 32 gives 2, and one of 10 gives
		// 1 instead of 0.
		int t = std::max(a / 16, 1);
		double w = x - p.x;
		// Negative advances can make the total width negative. The bar then starts at the far end,
		// so a width of -20 covers the 20 to the left of p.
		double left = p.x + std::min(w, 0.0);
		double aw = fabs(w);
		auto bar = [&](double top) {
			DoMove(Pointf(left, top), false);
			DoLine(Pointf(aw, 0), true);
			DoLine(Pointf(0, t), true);
			DoLine(Pointf(-aw, 0), true);
			DoClose();
		};
		// p is the top of the cell, so the underline begins one thickness below the baseline: with
		// ascent 32 and thickness 2 it covers 34 to 36.
		if(font.IsUnderline())
			bar(p.y + a + t);
		// Two thirds of the ascent in whole numbers: 32 gives 21.
		if(font.IsStrikeout())
			bar(p.y + 2 * a / 3);
	}
}

// Reads the lengths into dash, and a number after a colon into start: "3 2:1" gives 3, 2 and a
// start of 1. Without a colon start keeps the value the caller put in.
void ParseDashPattern(const String& text, Vector<double>& dash, double& start)
{
	dash.Clear();
	CParser p(text);
	try {
		while(!p.IsEof()) {
			if(p.Char(':'))
				start = p.ReadDouble();
			else
				dash.Add(p.ReadDouble());
		}
	}
	catch(CParser::Error&) {
		// What was read before the error stands.
	}
	// Dashes and gaps alternate, so an odd list is repeated to make the pairs come out even: 5 3 1
	// becomes 5 3 1 5 3 1.
	if(dash.GetCount() & 1) {
		// Fixed before the loop, because the count grows with each Add.
		int n = dash.GetCount();
		for(int i = 0; i < n; i++)
			dash.Add(dash[i]);
	}
}

void Painter::DoDashText(const String& text, double start)
{
	Vector<double> dash;
	// The start argument is the default, which a colon in the text replaces.
	ParseDashPattern(text, dash, start);
	DoDash(dash, start);
}

} // namespace Qel
