/*
 * Paints button shapes into transparent pictures and marks each with two spots that bound the
 * middle part of a nine-patch. MakeSolidButton turns a colour into a small face picture for
 * MakeButton, which picks the size and the path and leaves the painting to RenderButtonImage. The
 * other image helpers return altered copies and leave the picture they were given as it was.
 */
#include <Widgets/Widgets.h>

namespace Qel {

void RoundedRectPath(Painter& w, double x, double y, double cx, double cy, double rx, double ry,
                     dword corners)
{
	double r = x + cx;
	double b = y + cy;
	// Anticlockwise on screen is the SVG arc's negative sweep.
	auto corner = [&](dword bit, Pointf from, Pointf to, Pointf square, bool first) {
		// from and to follow the direction of travel. The line to p also draws the edge from the
		// previous corner, and a square corner needs no more than that one point.
		bool round = corners & bit;
		Pointf p = round ? from : square;
		if(first)
			w.Move(p);
		else
			w.Line(p);
		if(round)
			w.SvgArc(rx, ry, 0, false, false, to.x, to.y);
	};
	// The calls must keep this order, since each one joins on to the end of the last; Close then
	// adds the top edge.
	corner(CORNER_TOP_LEFT, Pointf(x + rx, y), Pointf(x, y + ry), Pointf(x, y), true);
	corner(CORNER_BOTTOM_LEFT, Pointf(x, b - ry), Pointf(x + rx, b), Pointf(x, b), false);
	corner(CORNER_BOTTOM_RIGHT, Pointf(r - rx, b), Pointf(r, b - ry), Pointf(r, b), false);
	corner(CORNER_TOP_RIGHT, Pointf(r, y + ry), Pointf(r - rx, y), Pointf(r, y), false);
	w.Close();
}

void RoundedRectPath(Painter& w, const Rectf& r, double rx, double ry, dword corners)
{
	RoundedRectPath(w, r.left, r.top, r.right - r.left, r.bottom - r.top, rx, ry, corners);
}

void FillImageInRect(Painter& w, const Rectf& r, const Image& img)
{
	Size sz = img.GetSize();
	// An empty picture would make the scale below divide by zero, so the path is left without this
	// fill.
	if(sz.cx <= 0 || sz.cy <= 0)
		return;
	// A 10 x 5 picture over a 20 x 20 rectangle is scaled by 2 and 4, then moved to the
	// rectangle's corner.
	w.FillImage(img, Xform2D::Compose(
	                     Xform2D::Scale((r.right - r.left) / sz.cx, (r.bottom - r.top) / sz.cy),
	                     Xform2D::Translation(r.left, r.top)));
}

Image RenderButtonImage(Size sz, double radius, const Image& face, double width, Color ink,
                        std::function<void(Painter &, const Rectf &)> path)
{
	ImagePainter w(sz);
	w.Clear(RGBA{0, 0, 0, 0});
	// A stroke lies half on each side of its path, so insetting by half the width keeps the whole
	// border inside the picture.
	double h = width / 2;
	Rectf shape(h, h, sz.cx - h, sz.cy - h);
	path(w, shape);
	if(!face.IsEmpty()) {
		// The style's face colour goes underneath, so translucent parts of the face picture show
		// it and not the transparent ground. The face is stretched to one pixel beyond the shape
		// on every side.
		w.Fill(StyleFace());
		FillImageInRect(w, Rectf(h - 1, h - 1, sz.cx - h + 1, sz.cy - h + 1), face);
		path(w, shape);
	}
	if(!IsNull(ink))
		w.Stroke(width, ink);
	ImageBuffer b(w.GetResult());
	// Radius 3 and width 1 give m = 4, which in a 20 x 20 picture puts the spots at (4, 4) and
	// (15, 15).
	int m = (int)(width + radius);
	b.SetHotSpot(Point(m, m));
	b.Set2ndSpot(Point(sz.cx - 1 - m, sz.cy - 1 - m));
	return Image(b);
}

Image MakeButton(int radius, const Image& face, double width, Color ink, dword corners)
{
	int k = IsUHDMode() ? 2 : 1;
	// The second spot does not fall before the first as long as radius + width stays below 16 k.
	int s = (int)(16 * k + radius + width);
	return RenderButtonImage(Size(s, s), radius, face, width, ink, [&](Painter& w, const Rectf& r) {
		RoundedRectPath(w, r, radius, radius, corners);
	});
}

Image MakeSolidButton(int radius, Color color, double width, Color ink, dword corners)
{
	int k = IsUHDMode() ? 2 : 1;
	ImageBuffer b(10 * k, 5 * k);
	std::fill(b.Begin(), b.End(), ColorToRGBA(color));
	return MakeButton(radius, Image(b), width, ink, corners);
}

namespace {

Image WithSpots(const Image& img, Point hot, Point spot2)
{
	Image copy = img;
	ImageBuffer b(copy);
	b.SetHotSpot(hot);
	b.Set2ndSpot(spot2);
	return Image(b);
}

} // namespace

Image WithScaledSpots(const Image& img, int n)
{
	int k = IsUHDMode() ? 2 : 1;
	return WithSpots(img, Point(n * k, n * k), Point(0, 0));
}

Image WithThirdsSpots(const Image& img)
{
	Size sz = img.GetSize();
	// Integer division keeps both outer parts equal: a width of 20 gives spots at 6 and 14, with
	// the remainder in the middle.
	return WithSpots(img, Point(sz.cx / 3, sz.cy / 3), Point(sz.cx - sz.cx / 3, sz.cy - sz.cy / 3));
}

Image FillImageRect(const Image& img, const Rect& r, Color c)
{
	Image copy = img;
	ImageBuffer b(copy);
	RGBA p = ColorToRGBA(c);
	// Clipping to the picture lets callers pass an n larger than its size; a rectangle wholly
	// outside yields an unchanged copy.
	Rect a(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, b.GetWidth()),
	       std::min(r.bottom, b.GetHeight()));
	for(int y = a.top; y < a.bottom; y++)
		for(int x = a.left; x < a.right; x++)
			b[y][x] = p;
	return Image(b);
}

Image FillImageLeft(const Image& img, Color c, int n)
{
	return FillImageRect(img, Rect(0, 0, n, img.GetHeight()), c);
}

Image FillImageRight(const Image& img, Color c, int n)
{
	return FillImageRect(img, Rect(img.GetWidth() - n, 0, img.GetWidth(), img.GetHeight()), c);
}

Image FillImageTop(const Image& img, Color c, int n)
{
	return FillImageRect(img, Rect(0, 0, img.GetWidth(), n), c);
}

Image FillImageBottom(const Image& img, Color c, int n)
{
	return FillImageRect(img, Rect(0, img.GetHeight() - n, img.GetWidth(), img.GetHeight()), c);
}

Color AdjustColor(Color c, int delta)
{
	// Clamping keeps a channel from wrapping round: 240 + 80 becomes 255.
	auto channel = [&](int v) { return std::clamp(v + delta, 0, 255); };
	return Color(channel(c.GetR()), channel(c.GetG()), channel(c.GetB()));
}

Color AdjustFaceColor(int delta) { return AdjustColor(StyleFace(), delta); }

} // namespace Qel
