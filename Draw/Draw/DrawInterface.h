// Draw: the abstract drawing target. Its virtual operations (Do...) take one normalised
// argument set each; the non-virtual forms accept the shapes callers like, resolve the
// default-ink marker and call exactly one of them. The base supplies image scaling and printer
// banding, and paintings through hooks that the painter installs.
#pragma once

namespace Qel {

class Draw : NoCopy {
public:
	// Capability bits of GetCaps.
	enum {
		DOTS = 0x01,          // coordinates in dots, 600 to the inch
		PRINTER = 0x04,       // large images and paintings go in bands
		NATIVE = 0x08,        // currently in device pixels
		GDI = 0x10,
		DRAWTEXTLINES = 0x20, // underline and strikeout are drawn as lines by the text code
		DRAWING = 0x40,       // recording: the default ink passes through
	};

	// Drawing: rectangles and images.
	void FillRect(const Rect& r, Color color);
	void FillRect(int x, int y, int cx, int cy, Color color);

	void DrawImage(int x, int y, const Image& img);
	void DrawImage(int x, int y, const Image& img, const Rect& src);
	void DrawImage(int x, int y, int cx, int cy, const Image& img);
	void DrawImage(int x, int y, int cx, int cy, const Image& img, const Rect& src);
	void DrawImage(const Rect& r, const Image& img);
	void DrawImage(const Rect& r, const Image& img, const Rect& src);

	// The image's shape (its alpha) in the colour; a Null colour draws nothing.
	void DrawImageColored(int x, int y, const Image& img, Color color);
	void DrawImageColored(int x, int y, const Image& img, const Rect& src, Color color);
	void DrawImageColored(int x, int y, int cx, int cy, const Image& img, Color color);
	void DrawImageColored(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color);
	void DrawImageColored(const Rect& r, const Image& img, Color color);
	void DrawImageColored(const Rect& r, const Image& img, const Rect& src, Color color);

	void DrawData(const Rect& r, const String& data, const char *format);
	void DrawData(int x, int y, int cx, int cy, const String& data, const char *format);

	// Lines, polygons, arcs and ellipses. An XOR colour that is not Null draws in XOR mode.
	void DrawLine(Point p1, Point p2, int width = 0, Color color = DefaultInk);
	void DrawLine(int x1, int y1, int x2, int y2, int width = 0, Color color = DefaultInk);

	void DrawPolylines(const Point *vertices, int vertexCount, const int *counts, int countCount,
	                   int width = 0, Color color = DefaultInk, Color doxor = Color());
	void DrawPolylines(const Vector<Point>& vertices, const Vector<int>& counts, int width = 0,
	                   Color color = DefaultInk, Color doxor = Color());
	void DrawPolyline(const Point *vertices, int count, int width = 0, Color color = DefaultInk, Color doxor = Color());
	void DrawPolyline(const Vector<Point>& vertices, int width = 0, Color color = DefaultInk, Color doxor = Color());

	void DrawPolygonsWithHoles(const Point *vertices, int vertexCount, const int *subpolygonCounts,
	                           int subpolygonCountCount, const int *disjunctPolygonCounts, int disjunctPolygonCountCount,
	                           Color color = DefaultInk, int width = 0, Color outline = Color(),
	                           uint64 pattern = 0, Color doxor = Color());
	void DrawPolygonsWithHoles(const Vector<Point>& vertices, const Vector<int>& subpolygonCounts,
	                           const Vector<int>& disjunctPolygonCounts, Color color = DefaultInk, int width = 0,
	                           Color outline = Color(), uint64 pattern = 0, Color doxor = Color());
	void DrawPolygonWithHoles(const Point *vertices, int vertexCount, const int *subpolygonCounts,
	                          int subpolygonCountCount, Color color = DefaultInk, int width = 0,
	                          Color outline = Color(), uint64 pattern = 0, Color doxor = Color());
	void DrawPolygonWithHoles(const Vector<Point>& vertices, const Vector<int>& subpolygonCounts,
	                          Color color = DefaultInk, int width = 0, Color outline = Color(),
	                          uint64 pattern = 0, Color doxor = Color());
	void DrawPolygons(const Point *vertices, int vertexCount, const int *polygonCounts, int polygonCountCount,
	                  Color color = DefaultInk, int width = 0, Color outline = Color(), uint64 pattern = 0,
	                  Color doxor = Color());
	void DrawPolygons(const Vector<Point>& vertices, const Vector<int>& polygonCounts, Color color = DefaultInk,
	                  int width = 0, Color outline = Color(), uint64 pattern = 0, Color doxor = Color());
	void DrawPolygon(const Point *vertices, int count, Color color = DefaultInk, int width = 0,
	                 Color outline = Color(), uint64 pattern = 0, Color doxor = Color());
	void DrawPolygon(const Vector<Point>& vertices, Color color = DefaultInk, int width = 0,
	                 Color outline = Color(), uint64 pattern = 0, Color doxor = Color());

	void DrawEllipse(int x, int y, int cx, int cy, Color color = DefaultInk, int pen = INT_NULL, Color pencolor = DefaultInk);
	void DrawEllipse(const Rect& r, Color color = DefaultInk, int pen = INT_NULL, Color pencolor = DefaultInk);
	void DrawArc(const Rect& rc, Point start, Point end, int width = 0, Color color = DefaultInk);

	void DrawPainting(int x, int y, int cx, int cy, const Painting& p);
	void DrawPainting(int x, int y, const Painting& p); // at the painting's size

	// Recorded drawings, mapped from their size to the rectangle.
	void PlayDrawingIn(int x, int y, int cx, int cy, const Drawing& w);
	void PlayDrawingAt(int x, int y, const Drawing& w); // at the drawing's size

	// Text (runs of the characters the font has; composed, replaced and missing ones one by
	// one; underline and strikeout as lines on DRAWTEXTLINES targets).
	void DrawText(int x, int y, int angle, const wchar *text, int n, Font font = StdFont(),
	              Color ink = DefaultInk, const int *dx = nullptr);
	void DrawTextW(int x, int y, const wchar *text, Font font = StdFont(), Color ink = DefaultInk,
	               int n = -1, const int *dx = nullptr);
	void DrawWStringAngle(int x, int y, int angle, const WString& text, Font font = StdFont(),
	                      Color ink = DefaultInk, const int *dx = nullptr);
	void DrawWString(int x, int y, const WString& text, Font font = StdFont(), Color ink = DefaultInk,
	                 const int *dx = nullptr);
	void DrawTextAngleCharset(int x, int y, int angle, const char *text, byte charset, Font font = StdFont(),
	                          Color ink = DefaultInk, int n = -1, const int *dx = nullptr);
	void DrawTextCharset(int x, int y, const char *text, byte charset, Font font = StdFont(),
	                     Color ink = DefaultInk, int n = -1, const int *dx = nullptr);
	void DrawTextUtf8Angle(int x, int y, int angle, const char *text, Font font = StdFont(),
	                       Color ink = DefaultInk, int n = -1, const int *dx = nullptr);
	void DrawTextUtf8(int x, int y, const char *text, Font font = StdFont(), Color ink = DefaultInk,
	                  int n = -1, const int *dx = nullptr);
	void DrawStringAngle(int x, int y, int angle, const String& text, Font font = StdFont(),
	                     Color ink = DefaultInk, const int *dx = nullptr);
	void DrawString(int x, int y, const String& text, Font font = StdFont(), Color ink = DefaultInk,
	                const int *dx = nullptr);

	// State and clipping; every push is ended by one PopState.
	void PushState()                                     { DoPushState(); }
	void PopState()                                      { DoPopState(); }
	void PushOffset(int x, int y)                        { DoPushOffset(Point(x, y)); }
	bool PushClip(int x, int y, int cx, int cy)          { return DoPushClip(Rect(x, y, x + cx, y + cy)); }
	bool PushClipOffset(int x, int y, int cx, int cy)    { return DoPushClipOffset(Rect(x, y, x + cx, y + cy)); }
	bool ExcludeClip(int x, int y, int cx, int cy)       { return DoExcludeClip(Rect(x, y, x + cx, y + cy)); }
	bool IntersectClip(int x, int y, int cx, int cy)     { return DoIntersectClip(Rect(x, y, x + cx, y + cy)); }
	bool IsVisible(int x, int y, int cx, int cy)         { return DoIsVisible(Rect(x, y, x + cx, y + cy)); }

	// Resolution and the conversion of dots to native pixels.
	Size  GetPixelsPerInch();
	Size  GetPageSizeMM();
	int   NativeX(int x);
	int   NativeY(int y);
	Size  NativeSize(Size sz);
	Point NativePoint(Point p);
	Rect  NativeRect(const Rect& r);

	// The virtual operations, in the order of the virtual table.
	virtual dword GetCaps() const = 0;
	virtual Size  GetPageSize() const;
	virtual void  BeginPage();
	virtual void  EndPage();

	virtual void  DoPushState() = 0;
	virtual void  DoPopState() = 0;
	virtual void  DoPushOffset(Point p) = 0;
	virtual bool  DoPushClip(const Rect& r) = 0;
	virtual bool  DoPushClipOffset(const Rect& r) = 0;
	virtual bool  DoExcludeClip(const Rect& r) = 0;
	virtual bool  DoIntersectClip(const Rect& r) = 0;
	virtual bool  DoIsVisible(const Rect& r) const = 0;
	virtual Rect  GetPaintArea() const;

	virtual void  DoFillRect(int x, int y, int cx, int cy, Color color) = 0;
	virtual void  DoNativeImage(int x, int y, const Image& img, Color color);
	virtual void  DoImagePart(int x, int y, const Image& img, const Rect& src, Color color);
	virtual void  DoImage(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color);
	virtual void  DoData(int x, int y, int cx, int cy, const String& data, const char *format);
	virtual void  DoLine(int x1, int y1, int x2, int y2, int width, Color color) = 0;
	virtual void  DoPolylines(const Point *vertices, int vertexCount, const int *counts, int countCount,
	                          int width, Color color, Color doxor) = 0;
	virtual void  DoPolygons(const Point *vertices, int vertexCount, const int *subpolygonCounts,
	                         int subpolygonCountCount, const int *disjunctPolygonCounts,
	                         int disjunctPolygonCountCount, Color color, int width, Color outline,
	                         uint64 pattern, Color doxor) = 0;
	virtual void  DoArc(const Rect& rc, Point start, Point end, int width, Color color) = 0;
	virtual void  DoEllipse(const Rect& r, Color color, int pen, Color pencolor) = 0;
	virtual void  DoText(int x, int y, int angle, const wchar *text, Font font, Color ink, int n, const int *dx) = 0;
	virtual void  DoDrawing(const Rect& target, const Drawing& w);
	virtual void  DoPainting(const Rect& target, const Painting& p);

	virtual Size  GetNativeDpi() const;
	virtual void  BeginNative();
	virtual void  EndNative();
	virtual int   GetStateDepth() const;
	virtual void  SendEscape(const String& text);

	virtual ~Draw() {}

	virtual Color GetDefaultInk() const;

	struct DrawingPos; // the state of one drawing being played

private:
	Color ResolveInk(Color c) const { return c == DefaultInk ? GetDefaultInk() : c; }
	void  ImageBands(int x, int y, int cx, int cy, const Image& img, const Rect& src);
	void  ScaledImage(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color);
	void  PaintingBands(const Rect& target, const Painting& p);
};

// Exact for the quarter turns, which a rotation by the library functions would not give.
void SinCosDeciDegrees(int angle, double& sina, double& cosa);

// For code that draws from more than one thread.
void EnterDrawLock();
void LeaveDrawLock();

// The painter's hooks: a painting scaled to size into a buffer, shifted so that pos lands at
// the buffer's origin (mode 1 on printers, 0 elsewhere); a drawing scaled to the buffer; one
// character drawn into an image.
typedef void  (*PaintingBufferHookFn)(ImageBuffer& ib, const Painting& p, Size size, Point pos, int mode);
typedef void  (*DrawingBufferHookFn)(ImageBuffer& ib, const Drawing& w, int mode);
typedef Image (*GlyphImageHookFn)(Point pos, int angle, int chr, Font font, Color ink, Size size);

void  SetPaintingHooks(PaintingBufferHookFn painting, DrawingBufferHookFn drawing, GlyphImageHookFn glyph);
bool  HasPaintingHooks();
void  PaintPaintingIntoBuffer(ImageBuffer& ib, const Painting& p, Size size, Point pos, int mode = 0);
void  PaintPaintingIntoBuffer(ImageBuffer& ib, const Painting& p, int mode = 0);
void  PaintDrawingIntoBuffer(ImageBuffer& ib, const Drawing& w, int mode = 0);
Image RenderGlyphImage(Point pos, int angle, int chr, Font font, Color ink, Size size);

} // namespace Qel
