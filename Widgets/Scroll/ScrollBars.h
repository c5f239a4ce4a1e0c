// Around scroll bars: the frame that gives its owner a horizontal and a vertical bar with a
// corner box, the window's resize grip, and the helpers that turn a change of scroll
// position into a scroll of the owner's view.
#pragma once

namespace Qel {

// The grip in the bottom-right corner of a resizable window; as a frame it takes the right
// end of its owner.
class SizeGrip : public FrameRight<Ctrl> {
public:
	SizeGrip();

	void  PaintView(Draw& w) override;
	void  LeftPress(Point p, dword keyflags) override;
	Image PointerImage(Point p, dword keyflags) override;

private:
	bool WindowResizable() const; // a resizable top window that is not maximized
};

// The grip's picture as a skin may set it; the grip itself paints CtrlsImg's picture.
struct SizeGripImage {
	static const Image& Get();
	static void         Set(const Image& img);
};

class ScrollBars : public CtrlFrame {
public:
	enum BoxType { NO_BOX = 0, NORMAL_BOX = 1, FIXED_BOX = 2 };

	ScrollBars();
	~ScrollBars() override;

	void Set(Point pos, Size page, Size total);
	bool SetPosition(int x, int y);
	bool SetPosition(Point p)            { return SetPosition(p.x, p.y); }
	void SetPage(int cx, int cy);
	void SetPage(Size sz)                { SetPage(sz.cx, sz.cy); }
	void SetTotal(int cx, int cy);
	void SetTotal(Size sz)               { SetTotal(sz.cx, sz.cy); }
	bool ScrollInto(Point pos, Size size);
	bool ScrollInto(Point pos);
	Point GetPosition() const            { return Point(x.GetPosition(), y.GetPosition()); }
	Size  GetPage() const                { return Size(x.GetPageSize(), y.GetPageSize()); }
	Size  GetTotal() const               { return Size(x.GetTotalSize(), y.GetTotalSize()); }

	ScrollBars& SetLine(int cx, int cy);
	ScrollBars& SetLine(Size sz)         { return SetLine(sz.cx, sz.cy); }
	ScrollBars& Track(bool b = true);
	ScrollBars& Jump(bool b = true);
	ScrollBars& AutoHide(bool b = true);
	ScrollBars& AutoDisable(bool b = true);

	bool Key(dword key);

	ScrollBars& SetBox(Ctrl& box);
	ScrollBars& NoBox();
	ScrollBars& NormalBox();
	ScrollBars& FixedBox();
	Ctrl       *GetBox() const           { return box; }
	int         GetBoxType() const       { return boxType; }
	void        InitBox();

	// The owner's view size without the bars, and with them.
	Size GetViewSize() const;
	Size GetReducedViewSize() const;

	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FramePaint(Draw& w, const Rect& r) override;
	void FrameAdd(Ctrl& parent) override;
	void FrameRemove() override;

private:
	void SetBoxType(int type);

	Ctrl      *box = nullptr; // not owned
	ParentCtrl boxParent;
	StaticRect boxBackground;
	int        boxType = NORMAL_BOX;
	SizeGrip   grip;

public:
	HScrollBar x;
	VScrollBar y;
	Function<void()> scrollCallback;
	Function<void()> pressCallback;
};

// The last scroll position; the first scroll repaints the whole ctrl.
class ScrollerPoint {
public:
	void Scroll(Ctrl& ctrl, const Rect& r, Point pos, Size line = Size(1, 1));
	void ScrollWhole(Ctrl& ctrl, Point pos);
	void Reset()                         { last = Point(INT_NULL, INT_NULL); }

private:
	Point last = Point(INT_NULL, INT_NULL);
};

class ScrollerInt {
public:
	void Scroll(Ctrl& ctrl, const Rect& r, int pos, int line = 1);
	void ScrollWhole(Ctrl& ctrl, int pos);
	void Reset()                         { last = INT_NULL; }

private:
	int last = INT_NULL;
};

} // namespace Qel
