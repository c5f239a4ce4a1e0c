// ImageAnyDraw paints into a new image through whatever image target the system installed
// (the painter's, or the window core's GDI memory bitmap); DrawImageForPrint sends an image
// to a printer with long white column runs as white rectangles and the rest in strips.
#pragma once

namespace Qel {

typedef Draw *(*ImageAnyDrawCreateFn)(Size sz);
typedef Image (*ImageAnyDrawGetImageFn)(Draw *w); // the empty image for a target of another kind

void SetImageAnyDrawFactory(ImageAnyDrawCreateFn create, ImageAnyDrawGetImageFn getImage);
void SetImageAnyDrawFactoryIfNone(ImageAnyDrawCreateFn create, ImageAnyDrawGetImageFn getImage);
bool HasImageAnyDrawFactory();

class ImageAnyDraw : public Draw {
public:
	ImageAnyDraw() = default;
	explicit ImageAnyDraw(Size sz)                      { Create(sz); }
	ImageAnyDraw(int cx, int cy)                        { Create(Size(cx, cy)); }
	~ImageAnyDraw() override;

	void  Create(Size sz);                              // when it has no inner target yet
	Image GetImage() const;
	operator Image() const                              { return GetImage(); }

	dword GetCaps() const override                      { return draw->GetCaps(); }
	Size  GetPageSize() const override                  { return draw->GetPageSize(); }
	void  DoPushState() override                        { draw->DoPushState(); }
	void  DoPopState() override                         { draw->DoPopState(); }
	void  DoPushOffset(Point p) override                { draw->DoPushOffset(p); }
	bool  DoPushClip(const Rect& r) override            { return draw->DoPushClip(r); }
	bool  DoPushClipOffset(const Rect& r) override      { return draw->DoPushClipOffset(r); }
	bool  DoExcludeClip(const Rect& r) override         { return draw->DoExcludeClip(r); }
	bool  DoIntersectClip(const Rect& r) override       { return draw->DoIntersectClip(r); }
	bool  DoIsVisible(const Rect& r) const override     { return draw->DoIsVisible(r); }
	Rect  GetPaintArea() const override                 { return draw->GetPaintArea(); }
	void  DoFillRect(int x, int y, int cx, int cy, Color c) override { draw->DoFillRect(x, y, cx, cy, c); }
	void  DoImage(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color c) override {
		draw->DoImage(x, y, cx, cy, img, src, c);
	}
	void  DoData(int x, int y, int cx, int cy, const String& data, const char *id) override {
		draw->DoData(x, y, cx, cy, data, id);
	}
	void  DoLine(int x1, int y1, int x2, int y2, int width, Color c) override { draw->DoLine(x1, y1, x2, y2, width, c); }
	void  DoPolylines(const Point *v, int vc, const int *c, int cc, int width, Color color, Color doxor) override {
		draw->DoPolylines(v, vc, c, cc, width, color, doxor);
	}
	void  DoPolygons(const Point *v, int vc, const int *sc, int scc, const int *dc, int dcc, Color color,
	                 int width, Color outline, uint64 pattern, Color doxor) override {
		draw->DoPolygons(v, vc, sc, scc, dc, dcc, color, width, outline, pattern, doxor);
	}
	void  DoArc(const Rect& rc, Point start, Point end, int width, Color c) override { draw->DoArc(rc, start, end, width, c); }
	void  DoEllipse(const Rect& r, Color c, int pen, Color pencolor) override { draw->DoEllipse(r, c, pen, pencolor); }
	void  DoText(int x, int y, int angle, const wchar *text, Font font, Color ink, int n, const int *dx) override {
		draw->DoText(x, y, angle, text, font, ink, n, dx);
	}
	void  DoDrawing(const Rect& target, const Drawing& w) override { draw->DoDrawing(target, w); }
	void  DoPainting(const Rect& target, const Painting& p) override { draw->DoPainting(target, p); }

private:
	Draw *draw = nullptr; // owned, made by the factory
};

void DrawImageForPrint(Draw& w, int x, int y, const Image& img);

} // namespace Qel
