// The scroll bar: a total size, a page size and a position in the owner's units shown as a
// track with a thumb between two arrow buttons; a child ctrl or a frame at the right or
// bottom edge of its owner.
#pragma once

namespace Qel {

struct ScrollBarStyle {
	Color paper;
	int   barSize = 0;      // thickness as a frame
	int   arrowSize = 0;    // length of an arrow button along the bar
	int   thumbMin = 16;    // a shorter thumb is neither painted nor hit
	int   overThumb = 0;    // the thumb reaches this far beyond its span at both ends
	int   thumbWidth = INT_NULL; // set: the thumb is narrowed across the bar, centred
	bool  fullTrack = false;     // the track looks cover the whole view, under the arrows
	Value vupper[4], vthumb[4], vlower[4];
	Value hlower[4], hthumb[4], hupper[4];
	ButtonStyle upButton, downButton, leftButton, rightButton;
	ButtonStyle up2Button, down2Button, left2Button, right2Button;
	bool  upAtBottom = false;   // a second up arrow just above the down arrow
	bool  downAtTop = false;    // a second down arrow just below the up arrow
	bool  leftAtRight = false;  // a second left arrow just before the right arrow
	bool  rightAtLeft = false;  // a second right arrow just after the left arrow

	static const ScrollBarStyle& Default();
	static void SetDefault(const ScrollBarStyle& s); // as a skin: kept until the next skin run
};

// A copy of the push-button style with the arrow drawn over each look in its image colour.
void MakeArrowButtonStyle(ButtonStyle& s, const Image& arrow);

class ScrollBar : public FrameCtrl<Ctrl> {
public:
	enum Part { NO_PART = -1, UPPER = 0, LOWER = 1, THUMB = 2 };

	ScrollBar();
	~ScrollBar() override;

	// Position.
	bool ClampPosition(int pos); // true when it moved; runs scrollCallback then
	void ScrollTo(int pos);
	void LineBack();
	void LineForward();
	void PageBack();
	void PageForward();
	void ScrollToStart();
	void ScrollToEnd();
	void ScrollByWheel(int delta);
	void WheelBy(int delta, int lines);
	bool MakeVisible(int pos, int size);

	// Range.
	void SetRange(int pos, int page, int total);
	void SetPageSize(int page)         { SetRange(position, page, totalSize); }
	void SetTotalSize(int total)       { SetRange(position, pageSize, total); }
	int  GetPosition() const           { return position; }
	int  GetPageSize() const           { return pageSize; }
	int  GetTotalSize() const          { return totalSize; }
	int  PageStep() const;             // a page less one line, at least 1
	bool IsActive() const              { return active; }

	ScrollBar& SetLineSize(int n)      { lineSize = n; return *this; }
	int        GetLineSize() const     { return lineSize; }
	ScrollBar& SetMinThumb(int n)      { minThumb = n; return *this; }
	int        GetMinThumb() const     { return minThumb; }
	ScrollBar& SetJump(bool b = true)  { jump = b; return *this; }
	ScrollBar& SetTrack(bool b = true) { track = b; return *this; }
	ScrollBar& UseAutoHide(bool b = true);
	ScrollBar& AutoDisable(bool b = true);
	bool       IsAutoHide() const      { return autoHide; }
	bool       IsAutoDisable() const   { return autoDisable; }
	bool       IsHorizontal() const    { return horizontal; }

	ScrollBar&            SetStyle(const ScrollBarStyle& s);
	const ScrollBarStyle& GetStyle() const { return *style; }

	// The parent's view size without this bar, or with it; (0, 0) outside a frame.
	Size GetViewRect() const;
	Size GetReducedViewSize() const;

	// Keys an owner forwards: true for each key listed, moved or not.
	bool VertKey(dword key, bool homeEnd = true);
	bool HorzKey(dword key);

	// Geometry, in view coordinates along the bar's axis.
	Rect TrackRect(int *arrow = nullptr) const;
	int  TrackLength() const;
	Rect PartRect(int part) const;
	int  PartAt(Point p) const;
	int  PartUnderPointer() const;
	bool SetThumb(int pos, int size);
	void ClampThumb();
	void DragThumb(Point p);
	void PositionFromThumb();
	int  GetThumbPos() const           { return thumbPos; }
	int  GetThumbSize() const          { return thumbSize; }
	int  GetPressedPart() const        { return pressedPart; }

	Function<void()> scrollCallback;
	Function<void()> visibilityCallback;
	Function<void()> barPressCallback;

	void PaintView(Draw& w) override;
	void CancelTracking() override;
	void PointerEnter(Point p, dword keyflags) override { Invalidate(); }
	void PointerLeave() override                        { Invalidate(); }
	void PointerMove(Point p, dword keyflags) override;
	void LeftPress(Point p, dword keyflags) override;
	void LeftAutoRepeat(Point p, dword keyflags) override;
	void LeftRelease(Point p, dword keyflags) override;
	void WheelTurn(Point p, int delta, dword keyflags) override { ScrollByWheel(delta); }
	void ArrangeChildren() override;
	Size StandardSize() const override;

	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;

protected:
	void SetHorizontal(bool b);

private:
	int  Along(Point p) const          { return horizontal ? p.x : p.y; }
	bool MoveBy(int64 delta);          // saturating; the action when it moved
	bool MoveTo(int64 pos);
	bool AcceptsKeys() const;
	int  MinThumbLength() const;
	Rect AlongRect(int from, int to) const; // a span of the track, from its start

	int    thumbPos = 0;
	int    thumbSize = 8;
	bool   horizontal : 1 = false;
	bool   jump : 1 = false;
	bool   track : 1 = true;
	int    grabOffset = 0;
	int8_t pressedPart = NO_PART;
	int8_t hotPart = NO_PART;
	Button prevButton;
	Button prevButton2;
	Button nextButton;
	Button nextButton2;
	int    position = 0;
	int    pageSize = 0;
	int    totalSize = 0;
	int    lineSize = 1;
	int    minThumb = 16;
	bool   autoHide : 1 = false;
	bool   autoDisable : 1 = true;
	bool   active : 1 = false;
	const ScrollBarStyle *style = nullptr;
};

class HScrollBar : public ScrollBar {
public:
	HScrollBar() { SetHorizontal(true); }
};

class VScrollBar : public ScrollBar {
};

} // namespace Qel
