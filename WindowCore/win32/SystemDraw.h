// SystemDraw: the drawing interface over a Win32 device context. It keeps the origin, the clip
// (as region copies, without SaveDC) and the pen and brush of the last primitive itself; the
// display target ScreenDraw and the palette support of 8-bit displays.
#pragma once

namespace Qel {

class SystemDraw : public Draw {
public:
	SystemDraw();
	explicit SystemDraw(HDC hdc);
	~SystemDraw() override;

	void Attach(HDC hdc);
	HDC  Detach();
	void Unselect();
	void PopAllAndUnselect();

	HDC  GetHandle() const                 { return handle; }
	HDC  GetMemDC() const                  { return dcMem; }
	operator HDC() const                   { return handle; }
	Point GetOffset() const                { return offset; }
	bool IsPaletteDevice() const           { return deviceFlags & 1; }
	bool IsMonochrome() const;

	// For code that draws with GDI directly: the state is pushed around it.
	HDC  NativeHandle();
	void ReleaseNativeHandle();

	COLORREF GetColor(Color c) const;
	void     SetClipBounds(const Rect& r)  { clip = r; }

	Point LPtoDP(Point p) const;
	Point DPtoLP(Point p) const;
	Rect  RectToDevice(const Rect& r) const;
	Size  GetDeviceCapsSize(int xindex, int yindex) const;
	void  SetPrinterMapping();
	void  ClearStyle()                     { style = 0; }

	dword GetCaps() const override;
	Size  GetPageSize() const override;

	void  DoPushState() override;
	void  DoPopState() override;
	void  DoPushOffset(Point p) override;
	bool  DoPushClip(const Rect& r) override;
	bool  DoPushClipOffset(const Rect& r) override;
	bool  DoExcludeClip(const Rect& r) override;
	bool  DoIntersectClip(const Rect& r) override;
	bool  DoIsVisible(const Rect& r) const override;
	Rect  GetPaintArea() const override;

	void  DoFillRect(int x, int y, int cx, int cy, Color color) override;
	void  DoImagePart(int x, int y, const Image& img, const Rect& src, Color color) override;
	void  DoLine(int x1, int y1, int x2, int y2, int width, Color color) override;
	void  DoPolylines(const Point *vertices, int vertexCount, const int *counts, int countCount,
	                  int width, Color color, Color doxor) override;
	void  DoPolygons(const Point *vertices, int vertexCount, const int *subpolygonCounts,
	                 int subpolygonCountCount, const int *disjunctPolygonCounts,
	                 int disjunctPolygonCountCount, Color color, int width, Color outline,
	                 uint64 pattern, Color doxor) override;
	void  DoArc(const Rect& rc, Point start, Point end, int width, Color color) override;
	void  DoEllipse(const Rect& r, Color color, int pen, Color pencolor) override;
	void  DoText(int x, int y, int angle, const wchar *text, Font font, Color ink, int n, const int *dx) override;

	Size  GetNativeDpi() const override;
	void  BeginNative() override;
	void  EndNative() override;
	int   GetStateDepth() const override;

protected:
	void Init();
	void LoadCaps();
	void LoadSize() const;
	void ApplyOffset();
	void SetBrush(Color c);
	void SetPen(int width, Color c);

	mutable Size pageSize;
	mutable Size nativeSize;
	mutable bool sizeLoaded = false;
	Size  nativeDpi;
	byte  deviceFlags = 0;       // 1 palette device, 2 palette without 256 entries
	int   nativeNesting = 0;
	Point savedOffset;

	struct State;
	Vector<State *> states;
	Rect  clip;

	COLORREF lastTextColor = (COLORREF)-1;
	Color    brushColor;
	HGDIOBJ  initialBrush = nullptr;
	HBRUSH   currentBrush = nullptr;
	HGDIOBJ  initialPen = nullptr;
	HPEN     currentPen = nullptr;
	int      penWidth = INT_MIN;
	Color    penColor;

	int   style = 0;
	HDC   handle = nullptr;
	HDC   dcMem = nullptr;
	Point offset;

private:
	void ResetCache();
	bool CombineClip(const Rect& r, int mode);
	void DrawPolygonsRaw(const Point *vertices, int vertexCount, const int *subpolygonCounts,
	                     int subpolygonCountCount, const int *disjunctPolygonCounts,
	                     int disjunctPolygonCountCount);
};

// The display: an information context for measuring, or a device context for drawing.
class ScreenDraw : public SystemDraw {
public:
	explicit ScreenDraw(bool ic = false);
	~ScreenDraw() override;
};

Rect        GetVirtualScreenArea();
ScreenDraw& ScreenInfoDraw(); // for measuring; made on first use
HDC         ScreenInfoHdc();  // the display DC that image sections are made against

// The palette of 8-bit displays: the 6 x 6 x 6 cube, 16 greys, white and black. Palette mode
// is off unless a program turns it on.
HPALETTE GetColorPalette();
bool     IsPaletteMode();
void     SetPaletteMode(bool on);
void     AddPaletteEntry(LOGPALETTE *palette, int r, int g, int b);
COLORREF GetPaletteColor(dword rgb); // the palette-mode colour of a 24-bit value

} // namespace Qel
