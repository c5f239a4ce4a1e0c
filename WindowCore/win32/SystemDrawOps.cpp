// SystemDraw's primitives: rectangles, lines, polygons (with the 8 x 8 pattern done in two
// raster-operation passes), arcs, ellipses and text at the baseline.
#include <WindowCore/WindowCore.h>

#include <memory>

namespace Qel {

// Turns the drawing primitives into GDI calls on the attached DC. Shapes first go through SetBrush
// and SetPen, which reuse the cached objects, and are then issued. Xor drawing switches the raster
// operation only around the shape, and the pattern fill saves and restores the DC settings it
// changes, so later primitives still find the brush the cache describes.
void SystemDraw::DoFillRect(int x, int y, int cx, int cy, Color color)
{
	GuiLock __;
	if(IsNull(color) || cx <= 0 || cy <= 0)
		return;
	if(color == InvertColor) {
		PatBlt(handle, x, y, cx, cy, DSTINVERT);
		return;
	}
	SetBrush(color);
	PatBlt(handle, x, y, cx, cy, PATCOPY);
}

void SystemDraw::DoLine(int x1, int y1, int x2, int y2, int width, Color color)
{
	GuiLock __;
	if(IsNull(width) || IsNull(color))
		return;
	SetPen(width, color);
	MoveToEx(handle, x1, y1, NULL);
	LineTo(handle, x2, y2);
}

static Color XorColor(Color a, Color b)
{
	// XORing the result onto a doxor-coloured pixel yields the wanted colour: 0x0000FF over
	// 0xFFFFFF draws with 0xFFFF00, and 0xFFFFFF ^ 0xFFFF00 = 0x0000FF.
	return Color::FromRaw(a.GetRGB() ^ b.GetRGB());
}

void SystemDraw::DoPolylines(const Point *vertices, int vertexCount, const int *counts, int countCount,
                             int width, Color color, Color doxor)
{
	GuiLock __;
	static_assert(sizeof(Point) == sizeof(POINT));
	if(vertexCount < 2 || IsNull(width) || IsNull(color))
		return;
	bool useXor = !IsNull(doxor);
	if(useXor) {
		color = XorColor(color, doxor);
		SetROP2(handle, R2_XORPEN);
	}
	SetPen(width, color);
	if(countCount == 1)
		Polyline(handle, (const POINT *)vertices, vertexCount);
	else
		PolyPolyline(handle, (const POINT *)vertices, (const DWORD *)counts, countCount);
	if(useXor)
		SetROP2(handle, R2_COPYPEN);
}

void SystemDraw::DrawPolygonsRaw(const Point *vertices, int vertexCount, const int *subpolygonCounts,
                                 int subpolygonCountCount, const int *disjunctPolygonCounts,
                                 int disjunctPolygonCountCount)
{
	const POINT *v = (const POINT *)vertices;
	if(disjunctPolygonCountCount == 1) {
		if(subpolygonCountCount == 1 || subpolygonCounts[0] >= vertexCount)
			Polygon(handle, v, vertexCount);
		else
			PolyPolygon(handle, v, subpolygonCounts, subpolygonCountCount);
		return;
	}
	const int *sub = subpolygonCounts;
	const int *subEnd = subpolygonCounts + subpolygonCountCount;
	for(int i = 0; i < disjunctPolygonCountCount; i++) {
		int n = disjunctPolygonCounts[i];
		const int *first = sub;
		int sum = 0;
		// Takes subpolygons until their vertices add up to this polygon's: with n = 7 and counts
		// 4, 3, 5 it takes 4 and 3, leaving 5 for the next.
		while(sub < subEnd && sum < n)
			sum += *sub++;
		int parts = (int)(sub - first);
		if(parts <= 1)
			Polygon(handle, v, n);
		else
			PolyPolygon(handle, v, first, parts);
		v += n;
	}
}

void SystemDraw::DoPolygons(const Point *vertices, int vertexCount, const int *subpolygonCounts,
                            int subpolygonCountCount, const int *disjunctPolygonCounts,
                            int disjunctPolygonCountCount, Color color, int width, Color outline,
                            uint64 pattern, Color doxor)
{
	GuiLock __;
	if(vertexCount <= 0)
		return;
	auto draw = [&] {
		DrawPolygonsRaw(vertices, vertexCount, subpolygonCounts, subpolygonCountCount,
		                disjunctPolygonCounts, disjunctPolygonCountCount);
	};
	if(!pattern) {
		if(IsNull(outline))
			SetPen(-1, Color(0, 0, 0));
		else
			SetPen(width, outline);
		bool useXor = !IsNull(doxor);
		int rop = 0;
		if(useXor) {
			color = XorColor(color, doxor);
			rop = SetROP2(handle, R2_XORPEN);
		}
		SetBrush(color);
		draw();
		if(useXor)
			SetROP2(handle, rop);
		return;
	}
	int rop = GetROP2(handle);
	HGDIOBJ brush = GetCurrentObject(handle, OBJ_BRUSH);
	COLORREF bk = GetBkColor(handle);
	COLORREF text = GetTextColor(handle);
	word rows[8];
	// The highest byte of the pattern becomes the top row. Rows are words because CreateBitmap
	// expects scan lines aligned to 16 bits.
	for(int i = 0; i < 8; i++)
		rows[i] = (word)(byte)(pattern >> (8 * (7 - i)));
	HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, rows);
	HBRUSH patternBrush = CreatePatternBrush(bitmap);
	if(IsNull(doxor)) {
		// Black where the pattern has 0 bits, then the colour ORed into the black pixels.
		SelectObject(handle, patternBrush);
		// In a monochrome brush 0 bits take the text colour and 1 bits the background: ANDing with
		// white keeps the pixels under 1 bits, while those under 0 bits turn black.
		SetTextColor(handle, RGB(0, 0, 0));
		SetBkColor(handle, RGB(255, 255, 255));
		SetROP2(handle, R2_MASKPEN);
		SetPen(-1, Color(0, 0, 0));
		draw();
		SetROP2(handle, R2_MERGEPEN);
		SetTextColor(handle, GetColor(color));
		// Black for the 1 bits, since ORing it changes nothing there.
		SetBkColor(handle, RGB(0, 0, 0));
		draw();
	}
	else {
		SetROP2(handle, R2_XORPEN);
		SetTextColor(handle, GetColor(XorColor(color, doxor)));
		SelectObject(handle, patternBrush);
		draw();
	}
	// Puts back the brush that brushColor describes and takes the pattern brush out of the DC, so
	// that DeleteObject can delete it.
	SelectObject(handle, brush);
	SetTextColor(handle, text);
	SetBkColor(handle, bk);
	SetROP2(handle, rop);
	lastTextColor = (COLORREF)-1;
	DeleteObject(patternBrush);
	DeleteObject(bitmap);
	if(!IsNull(outline)) {
		// Drawn after the fill, so the pattern does not cover the outline.
		SetBrush(Color());
		SetPen(width, outline);
		draw();
	}
}

void SystemDraw::DoArc(const Rect& rc, Point start, Point end, int width, Color color)
{
	GuiLock __;
	SetPen(width, color);
	// Runs counterclockwise from start to end, GDI's default arc direction; the two points only
	// give directions from the centre and need not lie on the ellipse.
	Arc(handle, rc.left, rc.top, rc.right, rc.bottom, start.x, start.y, end.x, end.y);
}

void SystemDraw::DoEllipse(const Rect& r, Color color, int pen, Color pencolor)
{
	GuiLock __;
	SetBrush(color);
	SetPen(pen, pencolor);
	Ellipse(handle, r.left, r.top, r.right, r.bottom);
}

void SystemDraw::DoText(int x, int y, int angle, const wchar *text, Font font, Color ink, int n, const int *dx)
{
	GuiLock __;
	font.Resolve();
	COLORREF c = GetColor(ink);
	if(c != lastTextColor) {
		SetTextColor(handle, c);
		lastTextColor = c;
	}
	// GDI under Wine places glyphs by unrounded advances when it is given none, so a run
	// would end short of where it was measured: it always gets the widths laid out with.
	int local[256];
	std::unique_ptr<int[]> more;
	if(!dx && n > 0) {
		// Up to 256 widths fit on the stack; a longer run uses the heap array, which lives until
		// ExtTextOutW has read it.
		int *w = n <= 256 ? local : (more.reset(new int[n]), more.get());
		for(int i = 0; i < n; i++)
			w[i] = font.GetCharWidth(text[i]);
		dx = w;
	}
	FontLock lock;
	HFONT hfont = GetCachedHFont(font, angle);
	int ascent = font.GetMetrics().ascent;
	HGDIOBJ prev = SelectObject(handle, hfont);
	// The given point is the top of the text but GDI places the baseline, so the ascent is added
	// along the rotated direction: ascent 20 at angle 900 adds 20 to x and 0 to y.
	if(angle) {
		double sina, cosa;
		SinCosDeciDegrees(angle, sina, cosa);
		x += RoundToInt(ascent * sina);
		y += RoundToInt(ascent * cosa);
	}
	else
		y += ascent;
	ExtTextOutW(handle, x, y, 0, NULL, (LPCWSTR)text, n, dx);
	SelectObject(handle, prev);
}

} // namespace Qel
