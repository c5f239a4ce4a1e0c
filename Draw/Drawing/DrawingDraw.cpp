// The recorder: every operation becomes its op code and operands in the op stream, value
// operands (images, drawings, paintings, data and escapes) go to the value array in op order.
#include <Draw/Draw.h>

namespace Qel {

// Records drawing calls instead of painting them. Each override writes its op code and plain
// operands to the op stream, unmapped, and puts a value operand such as an image into the value
// array. FinishDrawing then packs the stream, the values and the size into a Drawing.
// Draw::DoDrawing reads the operands back by position alone, so the order and width of the writes
// here must match DrawingPos in the player. Create sets the size and empties both stores.
void DrawingDraw::Create(Size sz, bool d)
{
	size = sz;
	dots = d;
	drawing.Create();
	val.Clear();
}

Drawing DrawingDraw::FinishDrawing()
{
	// The Drawing must be built first, since the next two statements empty the stream and the
	// value array it is made from. The size and the dots flag stay for a further recording.
	Drawing w(size, drawing.GetResult(), val);
	drawing.Create();
	// The drawing keeps the values; ops recorded from here on number theirs from 0 again.
	val.Clear();
	return w;
}

void DrawingDraw::Count(int n)
{
	// Adding 1 lets -1 fit in a byte as 0. Count(2) writes the byte 3, and Count(253) still takes
	// one byte, 254. Count(254) would collide with the marker, so it writes 255 and then the
	// 32-bit value 255.
	dword v = (dword)n + 1;
	if(v < 255)
		drawing.Put(v);
	else {
		drawing.Put(255);
		drawing.Put32(v);
	}
}

void DrawingDraw::PutRect(const Rect& r)
{
	Int(r.left);
	Int(r.top);
	Int(r.right);
	Int(r.bottom);
}

void DrawingDraw::DoPushState()
{
	Op(DRAWOP_PUSHSTATE);
}

void DrawingDraw::DoPopState()
{
	Op(DRAWOP_POPSTATE);
}

void DrawingDraw::DoPushOffset(Point p)
{
	Op(DRAWOP_PUSHOFFSET);
	PutPoint(p);
}

bool DrawingDraw::DoPushClip(const Rect& r)
{
	Op(DRAWOP_PUSHCLIP);
	PutRect(r);
	// The recorder clips nothing away, so it reports true here and in the other clip operations,
	// in line with DoIsVisible.
	return true;
}

bool DrawingDraw::DoPushClipOffset(const Rect& r)
{
	Op(DRAWOP_PUSHCLIPOFFSET);
	PutRect(r);
	return true;
}

bool DrawingDraw::DoExcludeClip(const Rect& r)
{
	Op(DRAWOP_EXCLUDECLIP);
	PutRect(r);
	return true;
}

bool DrawingDraw::DoIntersectClip(const Rect& r)
{
	Op(DRAWOP_INTERSECTCLIP);
	PutRect(r);
	return true;
}

void DrawingDraw::DoFillRect(int x, int y, int cx, int cy, Color color)
{
	if(IsNull(color))
		return;
	Op(DRAWOP_FILLRECT);
	Int(x);
	Int(y);
	Int(cx);
	Int(cy);
	Ink(color);
}

void DrawingDraw::DoImage(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color)
{
	Op(DRAWOP_IMAGE);
	Int(x);
	Int(y);
	Int(cx);
	Int(cy);
	PutRect(src);
	Ink(color);
	val.Add(img);
}

void DrawingDraw::DoData(int x, int y, int cx, int cy, const String& data, const char *format)
{
	Op(DRAWOP_DATA);
	Int(x);
	Int(y);
	Int(cx);
	Int(cy);
	// A null format is recorded as an empty string. The type goes inline in the stream while the
	// data goes to the value array.
	String type = format ? format : "";
	drawing.SerializeString(type);
	val.Add(data);
}

void DrawingDraw::DoLine(int x1, int y1, int x2, int y2, int width, Color color)
{
	Op(DRAWOP_LINE);
	Int(x1);
	Int(y1);
	Int(x2);
	Int(y2);
	Int(width);
	Ink(color);
}

void DrawingDraw::DoPolylines(const Point *vertices, int vertexCount, const int *counts, int countCount,
                              int width, Color color, Color doxor)
{
	if(vertexCount < 2 || IsNull(color))
		return;
	Op(DRAWOP_POLYLINES);
	// The version number, which the player reads and ignores.
	Count(2);
	Int(width);
	Ink(color);
	Ink(doxor);
	Int(vertexCount);
	Int(countCount);
	// Points and counts go out as raw memory and are read back the same way, so their layout is
	// part of the stream format.
	drawing.Put(vertices, vertexCount * (int)sizeof(Point));
	drawing.Put(counts, countCount * (int)sizeof(int));
}

void DrawingDraw::DoPolygons(const Point *vertices, int vertexCount, const int *subpolygonCounts,
                             int subpolygonCountCount, const int *disjunctPolygonCounts,
                             int disjunctPolygonCountCount, Color color, int width, Color outline,
                             uint64 pattern, Color doxor)
{
	if(vertexCount == 0)
		return;
	Op(DRAWOP_POLYGONS);
	Count(2);
	Ink(color);
	Int(width);
	Ink(outline);
	drawing.Put64(pattern);
	Ink(doxor);
	Int(vertexCount);
	Int(subpolygonCountCount);
	Int(disjunctPolygonCountCount);
	drawing.Put(vertices, vertexCount * (int)sizeof(Point));
	drawing.Put(subpolygonCounts, subpolygonCountCount * (int)sizeof(int));
	drawing.Put(disjunctPolygonCounts, disjunctPolygonCountCount * (int)sizeof(int));
}

void DrawingDraw::DoArc(const Rect& rc, Point start, Point end, int width, Color color)
{
	Op(DRAWOP_ARC);
	PutRect(rc);
	PutPoint(start);
	PutPoint(end);
	// Colour comes before width here, the reverse of DoLine.
	Ink(color);
	Int(width);
}

void DrawingDraw::DoEllipse(const Rect& r, Color color, int pen, Color pencolor)
{
	Op(DRAWOP_ELLIPSE);
	PutRect(r);
	Ink(color);
	Count(pen);
	Ink(pencolor);
}

void DrawingDraw::DoText(int x, int y, int angle, const wchar *text, Font font, Color ink, int n, const int *dx)
{
	if(IsNull(ink))
		return;
	// A negative n means that the text is zero-terminated and has to be measured.
	if(n < 0)
		n = WideLength(text);
	if(n == 0)
		return;
	Op(DRAWOP_TEXT);
	Int(x);
	Int(y);
	Int(angle);
	font.Serialize(drawing);
	Ink(ink);
	Count(n);
	drawing.Put(0xFF); // UTF-16 follows
	drawing.Put(text, n * (int)sizeof(wchar));
	// This byte tells the player whether n packed advances follow.
	drawing.Put(dx ? 1 : 0);
	if(dx)
		for(int i = 0; i < n; i++)
			Count(dx[i]);
}

void DrawingDraw::DoDrawing(const Rect& target, const Drawing& w)
{
	Op(DRAWOP_DRAWING);
	PutRect(target);
	val.Add(w);
}

void DrawingDraw::DoPainting(const Rect& target, const Painting& p)
{
	Op(DRAWOP_PAINTING);
	PutRect(target);
	val.Add(p);
}

void DrawingDraw::SendEscape(const String& text)
{
	Op(DRAWOP_ESCAPE);
	val.Add(text);
}

// A Null or out-of-range extent would make the conversion undefined.
static int Truncate(double v)
{
	// NaN is the one value unequal to itself and becomes INT_NULL. Otherwise 3.9 gives 3 and 1e12
	// gives INT_MAX.
	return IsNull(v) || v != v ? INT_NULL : v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : (int)v;
}

Drawing PaintingToDrawing(const Painting& p)
{
	Sizef sz = p.GetSize();
	int cx = Truncate(sz.cx), cy = Truncate(sz.cy);
	DrawingDraw w(cx, cy, true);
	w.DoPainting(Rect(0, 0, cx, cy), p);
	return w.FinishDrawing();
}

} // namespace Qel
