// Panes side by side or stacked, with bars the user drags; bar positions lie on a 0..10000
// scale of the splitter's width (or height), so panes keep their proportions on resize.
#pragma once

namespace Qel {

struct SplitterStyle {
	Value look[4];        // vertical splitter: normal, dragged; horizontal: normal, dragged
	int   width = 4;      // bar width in pixels
	bool  dots = true;    // a grip on each bar

	static const SplitterStyle& Default();
	static void Fill(SplitterStyle& s);
};

class Splitter : public Ctrl {
public:
	Splitter();
	~Splitter() override;

	Splitter& SetHorz(Ctrl& left, Ctrl& right);
	Splitter& SetVert(Ctrl& top, Ctrl& bottom);
	Splitter& SetPanes(Ctrl& a, Ctrl& b);
	Splitter& AppendPane(Ctrl& ctrl);
	Splitter& InsertPane(int i, Ctrl& ctrl);
	void      ReplacePane(Ctrl& old, Ctrl& ctrl);
	void      RemovePane(Ctrl& ctrl);
	void      RemoveAllPanes();
	void      Reset();

	Splitter& SetSplitPos(int p, int i = 0);
	int       GetSplitPos(int i = 0) const  { return i >= 0 && i < positions.GetCount() ? positions[i] : 0; }
	int       SplitCount() const            { return positions.GetCount(); }
	void      ClampPositions();
	Splitter& SetMinSize(int pane, int units);
	Splitter& SetMinPixels(int pane, int pixels);
	Splitter& Zoom(int i);
	int       GetZoom() const               { return zoomedPane; }
	Splitter& SetStyle(const SplitterStyle& s);
	bool      IsVert() const                { return vertical; }

	int  GetBarWidth() const                { return style->width; }
	int  PointToPos(Point p) const;
	int  PosToPixel(int p) const;
	int  PaneMinPos(int i) const;
	int  FindSplitAt(Point p) const;
	int  PaneCount() const;
	Rect BarRect(int i) const;
	int  GetDragIndex() const               { return dragIndex; }

	void  StreamValue(Stream& s) override;
	void  PaintView(Draw& w) override;
	void  PointerMove(Point p, dword keyflags) override;
	void  LeftPress(Point p, dword keyflags) override;
	void  LeftRelease(Point p, dword keyflags) override;
	Image PointerImage(Point p, dword keyflags) override;
	void  ArrangeChildren() override;

	Function<void()> OnSplitFinish;

private:
	int  AxisSize() const;
	int  Coord(Point p) const               { return vertical ? p.y : p.x; }
	int  MinUnits(const Vector<int>& v, int i, bool pixels) const;
	void PaintGrip(Draw& w, const Rect& r) const;

	Vector<int>          positions;
	Vector<int>          minSizes;
	Vector<int>          minPixels;
	int                  zoomedPane = -1;
	int                  dragIndex = -1;
	bool                 vertical = false;
	const SplitterStyle *style = nullptr;
};

} // namespace Qel
