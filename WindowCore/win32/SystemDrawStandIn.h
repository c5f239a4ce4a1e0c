// Stand-in behind the final names of the GDI drawing targets until the Win32 side's land:
// rectangles, lines, text and images on a device context with an offset and clip stack, and
// a back buffer of a compatible bitmap.
#pragma once

namespace Qel {

class SystemDraw : public Draw {
public:
	SystemDraw() = default;
	explicit SystemDraw(HDC dc) { Attach(dc); }
	~SystemDraw() override;

	void Attach(HDC dc);
	HDC  Detach();
	HDC  GetHandle() const { return dc; }

	dword GetCaps() const override { return GDI | NATIVE; }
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
	void  DoLine(int x1, int y1, int x2, int y2, int width, Color color) override;
	void  DoPolylines(const Point *, int, const int *, int, int, Color, Color) override {}
	void  DoPolygons(const Point *, int, const int *, int, const int *, int, Color, int, Color, uint64, Color) override {}
	void  DoArc(const Rect&, Point, Point, int, Color) override {}
	void  DoEllipse(const Rect&, Color, int, Color) override {}
	void  DoText(int x, int y, int angle, const wchar *text, Font font, Color ink, int n, const int *dx) override;
	int   GetStateDepth() const override { return states.GetCount(); }

	Point GetOffset() const { return offset; }

protected:
	struct State : Moveable<State> {
		Point offset;
		HRGN  clip;
	};
	HDC           dc = nullptr;
	Point         offset;
	Vector<State> states;
};

class BackDraw : public SystemDraw {
public:
	~BackDraw() override;

	void Create(SystemDraw& target, int cx, int cy);
	void Put(SystemDraw& target, int x, int y);
	void SetPaintingDraw(Draw& target, Point off) { painting = &target; origin = off; }
	bool DoIsVisible(const Rect& r) const override;

private:
	void       *bitmap = nullptr;
	void       *oldBitmap = nullptr;
	Size        size;
	Draw       *painting = nullptr;
	Point       origin;
	void        Destroy();
};

} // namespace Qel
