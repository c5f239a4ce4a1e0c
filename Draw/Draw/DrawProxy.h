// Two small targets: NilDraw draws and sees nothing; DrawProxy forwards every operation to
// another target.
#pragma once

namespace Qel {

// A dots target of size 0 that draws nothing and reports every rectangle invisible.
class NilDraw : public Draw {
public:
	// With DOTS alone, the inherited code answers 600 dots to the inch, black as the default ink
	// and unchanged values from NativeX and NativeY.
	dword GetCaps() const override                      { return DOTS; }
	// Replaces the base's near-unlimited page, so GetPageSizeMM also comes to 0 x 0.
	Size  GetPageSize() const override                  { return Size(0, 0); }
	// Pushes are not counted: the inherited GetStateDepth stays 0, and a pop has nothing to undo.
	void  DoPushState() override                        {}
	void  DoPopState() override                         {}
	void  DoPushOffset(Point) override                  {}
	// False, here and in the tests below, lets a caller skip preparing output that would not
	// appear.
	bool  DoPushClip(const Rect&) override              { return false; }
	bool  DoPushClipOffset(const Rect&) override        { return false; }
	bool  DoExcludeClip(const Rect&) override           { return false; }
	bool  DoIntersectClip(const Rect&) override         { return false; }
	bool  DoIsVisible(const Rect&) const override       { return false; }
	Rect  GetPaintArea() const override                 { return Rect(); }
	void  DoFillRect(int, int, int, int, Color) override {}
	void  DoNativeImage(int, int, const Image&, Color) override {}
	void  DoImagePart(int, int, const Image&, const Rect&, Color) override {}
	// Overridden although the base has a version: stopping here avoids the base's image scaling
	// and banding, whose result would be thrown away. The same holds for DoPainting.
	void  DoImage(int, int, int, int, const Image&, const Rect&, Color) override {}
	void  DoData(int, int, int, int, const String&, const char *) override {}
	void  DoLine(int, int, int, int, int, Color) override {}
	void  DoPolylines(const Point *, int, const int *, int, int, Color, Color) override {}
	void  DoPolygons(const Point *, int, const int *, int, const int *, int, Color, int, Color, uint64, Color) override {}
	void  DoArc(const Rect&, Point, Point, int, Color) override {}
	void  DoEllipse(const Rect&, Color, int, Color) override {}
	void  DoText(int, int, int, const wchar *, Font, Color, int, const int *) override {}
	void  DoDrawing(const Rect&, const Drawing&) override {}
	void  DoPainting(const Rect&, const Painting&) override {}
};

// Forwards every operation but the default ink (the base's, from the forwarded capabilities)
// to the target, which it does not own.
class DrawProxy : public Draw {
public:
	// Leaves the target null. The forwarding methods use ptr without a test, so SetTarget must
	// come before any drawing or query.
	DrawProxy() = default;
	// Keeps only the address, so the target must outlive its use through the proxy.
	explicit DrawProxy(Draw& target) : ptr(&target) {}

	// The previous target is neither deleted nor restored. Swap only when pushes and pops are
	// balanced, since a later PopState goes to the new target.
	void  SetTarget(Draw *target)                       { ptr = target; }
	Draw *GetTarget() const                             { return ptr; }

	// The base's non-virtual code asks this when it picks inks and resolutions, so those choices
	// follow the target's capabilities.
	dword GetCaps() const override                      { return ptr->GetCaps(); }
	Size  GetPageSize() const override                  { return ptr->GetPageSize(); }
	void  BeginPage() override                          { ptr->BeginPage(); }
	void  EndPage() override                            { ptr->EndPage(); }
	// The state stack is the target's own: offsets and clips pushed through the proxy also affect
	// whatever is drawn on the target directly.
	void  DoPushState() override                        { ptr->DoPushState(); }
	void  DoPopState() override                         { ptr->DoPopState(); }
	void  DoPushOffset(Point p) override                { ptr->DoPushOffset(p); }
	bool  DoPushClip(const Rect& r) override            { return ptr->DoPushClip(r); }
	bool  DoPushClipOffset(const Rect& r) override      { return ptr->DoPushClipOffset(r); }
	bool  DoExcludeClip(const Rect& r) override         { return ptr->DoExcludeClip(r); }
	bool  DoIntersectClip(const Rect& r) override       { return ptr->DoIntersectClip(r); }
	bool  DoIsVisible(const Rect& r) const override     { return ptr->DoIsVisible(r); }
	Rect  GetPaintArea() const override                 { return ptr->GetPaintArea(); }
	// The colour was already resolved by the proxy's non-virtual form, and calling the Do...
	// operation skips the target's own resolving. A target that overrides GetDefaultInk is
	// therefore not asked for its ink.
	void  DoFillRect(int x, int y, int cx, int cy, Color c) override { ptr->DoFillRect(x, y, cx, cy, c); }
	void  DoNativeImage(int x, int y, const Image& img, Color c) override { ptr->DoNativeImage(x, y, img, c); }
	void  DoImagePart(int x, int y, const Image& img, const Rect& src, Color c) override {
		ptr->DoImagePart(x, y, img, src, c);
	}
	// Forwarded whole, so that the target's own scaling is used. Without this override the base
	// would do the scaling and banding itself, and the target's DoImage would be bypassed.
	void  DoImage(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color c) override {
		ptr->DoImage(x, y, cx, cy, img, src, c);
	}
	void  DoData(int x, int y, int cx, int cy, const String& data, const char *id) override {
		ptr->DoData(x, y, cx, cy, data, id);
	}
	void  DoLine(int x1, int y1, int x2, int y2, int width, Color c) override { ptr->DoLine(x1, y1, x2, y2, width, c); }
	void  DoPolylines(const Point *v, int vc, const int *c, int cc, int width, Color color, Color doxor) override {
		ptr->DoPolylines(v, vc, c, cc, width, color, doxor);
	}
	void  DoPolygons(const Point *v, int vc, const int *sc, int scc, const int *dc, int dcc, Color color,
	                 int width, Color outline, uint64 pattern, Color doxor) override {
		ptr->DoPolygons(v, vc, sc, scc, dc, dcc, color, width, outline, pattern, doxor);
	}
	void  DoArc(const Rect& rc, Point start, Point end, int width, Color c) override { ptr->DoArc(rc, start, end, width, c); }
	void  DoEllipse(const Rect& r, Color c, int pen, Color pencolor) override { ptr->DoEllipse(r, c, pen, pencolor); }
	void  DoText(int x, int y, int angle, const wchar *text, Font font, Color ink, int n, const int *dx) override {
		ptr->DoText(x, y, angle, text, font, ink, n, dx);
	}
	void  DoDrawing(const Rect& target, const Drawing& w) override { ptr->DoDrawing(target, w); }
	void  DoPainting(const Rect& target, const Painting& p) override { ptr->DoPainting(target, p); }
	// Has to be forwarded along with GetCaps, because NativeX and NativeY combine the two; 300
	// dots on a 1200 dpi target give 600 through the proxy as well.
	Size  GetNativeDpi() const override                 { return ptr->GetNativeDpi(); }
	// Native mode is switched in the target, and a change of its NATIVE bit shows here through
	// GetCaps.
	void  BeginNative() override                        { ptr->BeginNative(); }
	void  EndNative() override                          { ptr->EndNative(); }
	int   GetStateDepth() const override                { return ptr->GetStateDepth(); }
	void  SendEscape(const String& text) override       { ptr->SendEscape(text); }

private:
	// Not owned: the proxy never deletes it, so an owner has to do so.
	Draw *ptr = nullptr;
};

} // namespace Qel
