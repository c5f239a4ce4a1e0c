// DrawingDraw: the recorder, a drawing target that draws nothing and appends every operation
// that reaches it to an op stream (value operands beside it in a value array), to be replayed
// by any target through Draw::DoDrawing.
#pragma once

namespace Qel {

// The op codes of the stream; each is written as a packed count (code + 1).
enum DrawingOpCode {
	DRAWOP_PUSHSTATE = 1,
	DRAWOP_PUSHOFFSET = 2,
	DRAWOP_PUSHCLIP = 3,
	DRAWOP_PUSHCLIPOFFSET = 4,
	DRAWOP_EXCLUDECLIP = 5,
	DRAWOP_INTERSECTCLIP = 6,
	DRAWOP_POPSTATE = 7,
	DRAWOP_FILLRECT = 8,
	DRAWOP_IMAGE = 9,
	DRAWOP_UNUSED = 10, // never written, skipped when read
	DRAWOP_DRAWING = 11,
	DRAWOP_LINE = 12,
	DRAWOP_ELLIPSE = 13,
	DRAWOP_TEXT = 14,
	DRAWOP_ARC = 15,
	DRAWOP_POLYLINES = 16,
	DRAWOP_POLYGONS = 17,
	DRAWOP_DATA = 18,
	DRAWOP_PAINTING = 19,
	DRAWOP_ESCAPE = 20,
	DRAWOP_COUNT
};

class DrawingDraw : public Draw {
public:
	DrawingDraw() = default; // Create starts it
	DrawingDraw(Size size, bool dots = false)        { Create(size, dots); }
	DrawingDraw(int cx, int cy, bool dots = false)   { Create(cx, cy, dots); }

	void    Create(Size size, bool dots = false);
	void    Create(int cx, int cy, bool dots = false) { Create(Size(cx, cy), dots); }
	// The recording so far; the recorder is left with an empty op stream.
	Drawing FinishDrawing();

	dword GetCaps() const override               { return DRAWING | (dots ? DOTS : 0); }
	Size  GetPageSize() const override           { return size; }

	void  DoPushState() override;
	void  DoPopState() override;
	void  DoPushOffset(Point p) override;
	bool  DoPushClip(const Rect& r) override;
	bool  DoPushClipOffset(const Rect& r) override;
	bool  DoExcludeClip(const Rect& r) override;
	bool  DoIntersectClip(const Rect& r) override;
	bool  DoIsVisible(const Rect&) const override { return true; }
	Rect  GetPaintArea() const override          { return Rect(0, 0, size.cx, size.cy); }

	void  DoFillRect(int x, int y, int cx, int cy, Color color) override;
	void  DoImage(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color) override;
	void  DoData(int x, int y, int cx, int cy, const String& data, const char *format) override;
	void  DoLine(int x1, int y1, int x2, int y2, int width, Color color) override;
	void  DoPolylines(const Point *vertices, int vertexCount, const int *counts, int countCount, int width,
	                  Color color, Color doxor) override;
	void  DoPolygons(const Point *vertices, int vertexCount, const int *subpolygonCounts, int subpolygonCountCount,
	                 const int *disjunctPolygonCounts, int disjunctPolygonCountCount, Color color, int width,
	                 Color outline, uint64 pattern, Color doxor) override;
	void  DoArc(const Rect& rc, Point start, Point end, int width, Color color) override;
	void  DoEllipse(const Rect& r, Color color, int pen, Color pencolor) override;
	void  DoText(int x, int y, int angle, const wchar *text, Font font, Color ink, int n, const int *dx) override;
	void  DoDrawing(const Rect& target, const Drawing& w) override;
	void  DoPainting(const Rect& target, const Painting& p) override;
	void  SendEscape(const String& text) override;

	~DrawingDraw() override {}

private:
	void  Op(int code)                           { drawing.Put(code + 1); }
	void  Count(int n);
	void  Int(int v)                             { drawing.Put32(v); }
	void  Ink(Color c)                           { drawing.Put32(c.GetRaw()); }
	void  PutPoint(Point p)                      { Int(p.x); Int(p.y); }
	void  PutRect(const Rect& r);

	Size         size = Size(0, 0);
	bool         dots = false;
	StringStream drawing;
	ValueArray   val;
};

// A painting as a drawing of its size (truncated) that plays the painting.
Drawing PaintingToDrawing(const Painting& p);

} // namespace Qel
