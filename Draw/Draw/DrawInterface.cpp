// The drawing interface: the non-virtual forms, the base behaviour of the optional virtual
// operations, the default ink, resolutions and the conversion of dots to native pixels.
#include <Draw/Draw.h>

#include <math.h>

namespace Qel {

// Reduces the many argument shapes of the drawing calls to one virtual Do... operation each, with
// colours passed through ResolveInk so that a target meets the default-ink marker only when its
// GetDefaultInk returns it or the argument is handed on unresolved. Vector forms unpack into
// pointer forms, and single shapes are wrapped as lists of one. The rest is fallback behaviour for
// targets that override little: empty hooks, a near-unlimited page and resolutions. GetCaps steers
// the default ink, the resolution and the dot conversion, so changing a target's bits changes all
// three together.
void Draw::FillRect(const Rect& r, Color color)
{
	DoFillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, ResolveInk(color));
}

void Draw::FillRect(int x, int y, int cx, int cy, Color color)
{
	DoFillRect(x, y, cx, cy, ResolveInk(color));
}

// Right and bottom are exclusive: a 40 x 30 image gives (0, 0, 40, 30), so right - left is again
// the width.
static Rect WholeImage(const Image& img)
{
	Size sz = img.GetSize();
	return Rect(0, 0, sz.cx, sz.cy);
}

void Draw::DrawImage(int x, int y, const Image& img)
{
	Size sz = img.GetSize();
	// Color() is the Null colour, which marks a plain image for DoImage, as opposed to one drawn
	// as a shape in a single colour.
	DoImage(x, y, sz.cx, sz.cy, img, WholeImage(img), Color());
}

void Draw::DrawImage(int x, int y, const Image& img, const Rect& src)
{
	// The target size is taken from src, so the part is drawn unscaled: src (10, 0, 30, 5) covers
	// 20 x 5 units at x, y.
	DoImage(x, y, src.right - src.left, src.bottom - src.top, img, src, Color());
}

void Draw::DrawImage(int x, int y, int cx, int cy, const Image& img)
{
	DoImage(x, y, cx, cy, img, WholeImage(img), Color());
}

void Draw::DrawImage(int x, int y, int cx, int cy, const Image& img, const Rect& src)
{
	DoImage(x, y, cx, cy, img, src, Color());
}

void Draw::DrawImage(const Rect& r, const Image& img)
{
	DoImage(r.left, r.top, r.right - r.left, r.bottom - r.top, img, WholeImage(img), Color());
}

void Draw::DrawImage(const Rect& r, const Image& img, const Rect& src)
{
	DoImage(r.left, r.top, r.right - r.left, r.bottom - r.top, img, src, Color());
}

void Draw::DrawImageColored(int x, int y, const Image& img, Color color)
{
	Size sz = img.GetSize();
	DrawImageColored(x, y, sz.cx, sz.cy, img, WholeImage(img), color);
}

void Draw::DrawImageColored(int x, int y, const Image& img, const Rect& src, Color color)
{
	DrawImageColored(x, y, src.right - src.left, src.bottom - src.top, img, src, color);
}

void Draw::DrawImageColored(int x, int y, int cx, int cy, const Image& img, Color color)
{
	DrawImageColored(x, y, cx, cy, img, WholeImage(img), color);
}

void Draw::DrawImageColored(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color)
{
	// Null has to stop here: DrawImage uses a Null colour to ask DoImage for a plain image, so
	// passing it on would draw the picture itself instead of nothing. The other DrawImageColored
	// forms end in this one and rely on this test.
	if(!IsNull(color))
		DoImage(x, y, cx, cy, img, src, ResolveInk(color));
}

void Draw::DrawImageColored(const Rect& r, const Image& img, Color color)
{
	DrawImageColored(r.left, r.top, r.right - r.left, r.bottom - r.top, img, WholeImage(img), color);
}

void Draw::DrawImageColored(const Rect& r, const Image& img, const Rect& src, Color color)
{
	DrawImageColored(r.left, r.top, r.right - r.left, r.bottom - r.top, img, src, color);
}

void Draw::DrawData(const Rect& r, const String& data, const char *format)
{
	DoData(r.left, r.top, r.right - r.left, r.bottom - r.top, data, format);
}

void Draw::DrawData(int x, int y, int cx, int cy, const String& data, const char *format)
{
	DoData(x, y, cx, cy, data, format);
}

void Draw::DrawLine(Point p1, Point p2, int width, Color color)
{
	DoLine(p1.x, p1.y, p2.x, p2.y, width, ResolveInk(color));
}

void Draw::DrawLine(int x1, int y1, int x2, int y2, int width, Color color)
{
	DoLine(x1, y1, x2, y2, width, ResolveInk(color));
}

void Draw::DrawPolylines(const Point *vertices, int vertexCount, const int *counts, int countCount, int width,
                         Color color, Color doxor)
{
	// Only the line colour is resolved; doxor goes on as given, and Null there means no XOR mode.
	DoPolylines(vertices, vertexCount, counts, countCount, width, ResolveInk(color), doxor);
}

void Draw::DrawPolylines(const Vector<Point>& vertices, const Vector<int>& counts, int width, Color color, Color doxor)
{
	DrawPolylines(vertices.begin(), vertices.GetCount(), counts.begin(), counts.GetCount(), width, color, doxor);
}

void Draw::DrawPolyline(const Point *vertices, int count, int width, Color color, Color doxor)
{
	// The parameter count doubles as a counts array of one element: 5 vertices become the counts
	// {5} with countCount 1. The address is valid only during the call, so a target that keeps the
	// counts must copy them.
	DrawPolylines(vertices, count, &count, 1, width, color, doxor);
}

void Draw::DrawPolyline(const Vector<Point>& vertices, int width, Color color, Color doxor)
{
	DrawPolyline(vertices.begin(), vertices.GetCount(), width, color, doxor);
}

void Draw::DrawPolygonsWithHoles(const Point *vertices, int vertexCount, const int *subpolygonCounts,
                                 int subpolygonCountCount, const int *disjunctPolygonCounts,
                                 int disjunctPolygonCountCount, Color color, int width, Color outline,
                                 uint64 pattern, Color doxor)
{
	// Only the fill colour is resolved here; outline and doxor reach the target as the caller gave
	// them.
	DoPolygons(vertices, vertexCount, subpolygonCounts, subpolygonCountCount, disjunctPolygonCounts,
	           disjunctPolygonCountCount, ResolveInk(color), width, outline, pattern, doxor);
}

void Draw::DrawPolygonsWithHoles(const Vector<Point>& vertices, const Vector<int>& subpolygonCounts,
                                 const Vector<int>& disjunctPolygonCounts, Color color, int width, Color outline,
                                 uint64 pattern, Color doxor)
{
	DrawPolygonsWithHoles(vertices.begin(), vertices.GetCount(), subpolygonCounts.begin(), subpolygonCounts.GetCount(),
	                      disjunctPolygonCounts.begin(), disjunctPolygonCounts.GetCount(), color, width, outline,
	                      pattern, doxor);
}

void Draw::DrawPolygonWithHoles(const Point *vertices, int vertexCount, const int *subpolygonCounts,
                                int subpolygonCountCount, Color color, int width, Color outline, uint64 pattern,
                                Color doxor)
{
	DrawPolygonsWithHoles(vertices, vertexCount, subpolygonCounts, subpolygonCountCount, &subpolygonCountCount, 1,
	                      color, width, outline, pattern, doxor);
}

void Draw::DrawPolygonWithHoles(const Vector<Point>& vertices, const Vector<int>& subpolygonCounts, Color color,
                                int width, Color outline, uint64 pattern, Color doxor)
{
	DrawPolygonWithHoles(vertices.begin(), vertices.GetCount(), subpolygonCounts.begin(), subpolygonCounts.GetCount(),
	                     color, width, outline, pattern, doxor);
}

void Draw::DrawPolygons(const Point *vertices, int vertexCount, const int *polygonCounts, int polygonCountCount,
                        Color color, int width, Color outline, uint64 pattern, Color doxor)
{
	DrawPolygonsWithHoles(vertices, vertexCount, polygonCounts, polygonCountCount, polygonCounts, polygonCountCount,
	                      color, width, outline, pattern, doxor);
}

void Draw::DrawPolygons(const Vector<Point>& vertices, const Vector<int>& polygonCounts, Color color, int width,
                        Color outline, uint64 pattern, Color doxor)
{
	DrawPolygons(vertices.begin(), vertices.GetCount(), polygonCounts.begin(), polygonCounts.GetCount(), color, width,
	             outline, pattern, doxor);
}

void Draw::DrawPolygon(const Point *vertices, int count, Color color, int width, Color outline, uint64 pattern,
                       Color doxor)
{
	int one = 1;
	DrawPolygonsWithHoles(vertices, count, &count, 1, &one, 1, color, width, outline, pattern, doxor);
}

void Draw::DrawPolygon(const Vector<Point>& vertices, Color color, int width, Color outline, uint64 pattern,
                       Color doxor)
{
	DrawPolygon(vertices.begin(), vertices.GetCount(), color, width, outline, pattern, doxor);
}

void Draw::DrawEllipse(int x, int y, int cx, int cy, Color color, int pen, Color pencolor)
{
	// Position and size become edges, so x = 10 with cx = 20 spans 10 to 30. Fill and pen colour
	// are resolved separately, while a pen of INT_NULL is passed on untouched.
	DoEllipse(Rect(x, y, x + cx, y + cy), ResolveInk(color), pen, ResolveInk(pencolor));
}

void Draw::DrawEllipse(const Rect& r, Color color, int pen, Color pencolor)
{
	DoEllipse(r, ResolveInk(color), pen, ResolveInk(pencolor));
}

void Draw::DrawArc(const Rect& rc, Point start, Point end, int width, Color color)
{
	DoArc(rc, start, end, width, ResolveInk(color));
}

void Draw::DrawPainting(int x, int y, int cx, int cy, const Painting& p)
{
	DoPainting(Rect(x, y, x + cx, y + cy), p);
}

void Draw::DrawPainting(int x, int y, const Painting& p)
{
	Sizef sz = p.GetSize();
	// The painting's fractional size is cut towards zero, not rounded: 99.9 x 50.5 is drawn as 99
	// x 50.
	DrawPainting(x, y, (int)sz.cx, (int)sz.cy, p);
}

Size Draw::GetPageSize() const                        { return Size(0x3FFFFFFF, 0x3FFFFFFF); }
void Draw::BeginPage()                                {}
void Draw::EndPage()                                  {}
// The limits stay at half the int range so that the width, 2 * 0x3FFFFFFF = 0x7FFFFFFE, still fits
// in a 32-bit int.
Rect Draw::GetPaintArea() const                       { return Rect(-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF); }
void Draw::DoNativeImage(int, int, const Image&, Color) {}
// For a dots target this equals the dot resolution, so NativeX and NativeY return their argument
// unchanged until a target overrides it.
Size Draw::GetNativeDpi() const                       { return GetCaps() & DOTS ? Size(600, 600) : Size(96, 96); }
void Draw::BeginNative()                              {}
void Draw::EndNative()                                {}
int  Draw::GetStateDepth() const                      { return 0; }
void Draw::SendEscape(const String&)                  {}

Color Draw::GetDefaultInk() const
{
	dword caps = GetCaps();
	// DRAWING is tested before DOTS because a target may have both bits. Returning the marker
	// itself makes ResolveInk leave it in place; with the tests swapped, such a target would get
	// black instead.
	if(caps & DRAWING)
		return DefaultInk;
	if(caps & DOTS)
		return Color(0, 0, 0);
	return StyleText();
}

Size Draw::GetPixelsPerInch()
{
	dword caps = GetCaps();
	// NATIVE wins over DOTS, so a target with both bits reports its device resolution; the answer
	// can therefore differ while a target is in native mode.
	return caps & NATIVE ? GetNativeDpi() : caps & DOTS ? Size(600, 600) : Size(96, 96);
}

Size Draw::GetPageSizeMM()
{
	Size ppi = GetPixelsPerInch();
	Size sz = GetPageSize();
	// An inch is 25.4 mm, written as 254 / 10 to stay in integers. The division comes last and
	// drops the fraction: 4800 dots at 600 to the inch give 1219200 / 6000 = 203 mm.
	return Size(sz.cx * 254 / (10 * ppi.cx), sz.cy * 254 / (10 * ppi.cy));
}

// Only the horizontal resolution decides whether both axes convert.
int Draw::NativeX(int x)
{
	Size dpi = GetNativeDpi();
	// Coordinates of targets without DOTS are already pixels and pass through. With a native
	// resolution of 1200, 300 dots become 300 * 1200 / 600 = 600 pixels.
	return GetCaps() & DOTS && dpi.cx != 600 ? IntMulDiv(x, dpi.cx, 600) : x;
}

int Draw::NativeY(int y)
{
	Size dpi = GetNativeDpi();
	return GetCaps() & DOTS && dpi.cx != 600 ? IntMulDiv(y, dpi.cy, 600) : y;
}

Size Draw::NativeSize(Size sz)
{
	return Size(NativeX(sz.cx), NativeY(sz.cy));
}

Point Draw::NativePoint(Point p)
{
	return Point(NativeX(p.x), NativeY(p.y));
}

Rect Draw::NativeRect(const Rect& r)
{
	// Each edge is converted by itself rather than as position plus size, so rectangles that share
	// an edge in dots still share it in pixels. The resulting width can differ by rounding from
	// NativeSize of the original width.
	return Rect(NativeX(r.left), NativeY(r.top), NativeX(r.right), NativeY(r.bottom));
}

void SinCosDeciDegrees(int angle, double& sina, double& cosa)
{
	// Angles are tenths of a degree, and whole turns are removed first so that 4500 is found as
	// 900 and gets the exact pair 1, 0.
	angle %= 3600;
	switch(angle) {
	case 0:    sina = 0, cosa = 1; return;
	case 900:  sina = 1, cosa = 0; return;
	case 1800: sina = 0, cosa = -1; return;
	case 2700: sina = -1, cosa = 0; return;
	}
	// 1800 units make half a turn, that is pi radians: 450 becomes pi / 4.
	double a = angle * 3.14159265358979323846 / 1800;
	sina = sin(a);
	cosa = cos(a);
}

// One lock shared by all callers. The drawing functions here do not take it themselves, so code
// that draws from several threads must bracket its work with EnterDrawLock and LeaveDrawLock, on
// every way out.
static LazyMutex sDrawLock;

void EnterDrawLock() { sDrawLock.Get().Enter(); }
void LeaveDrawLock() { sDrawLock.Get().Leave(); }

} // namespace Qel
