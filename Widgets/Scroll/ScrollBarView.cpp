// The scroll bar as a ctrl: its parts, the mouse (paging, thumb drag, auto-repeat), the
// arrow layout, painting through the style's looks and its frame form.
#include <Widgets/Widgets.h>

namespace Qel {

// Divides the track into the thumb and the parts before and after it, and uses the same part
// rectangles for hit tests and painting. A press records pressedPart, which then decides whether
// moves drag, repeats page and the release sets the position. PaintView records hotPart, and
// PointerMove asks for a repaint when the pointer is over another part. ArrangeChildren places the
// arrows with the length TrackRect reports, then refits the thumb.
static bool Inside(const Rect& r, Point p)
{
	return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

Rect ScrollBar::PartRect(int part) const
{
	// A thumb too short to show counts as length 0. The outer parts meet at the thumb's middle and
	// run beneath it: at 40 with size 20 and no overThumb, UPPER ends at 50 and LOWER starts
	// there.
	int s = thumbSize >= style->thumbMin ? thumbSize : 0;
	int o = style->overThumb;
	switch(part) {
	case UPPER:
		return AlongRect(0, thumbPos + s / 2 - o);
	case LOWER:
		return AlongRect(thumbPos + s / 2 + o, TrackLength());
	case THUMB: {
		Rect r = AlongRect(thumbPos - o, thumbPos + s + o);
		if(!IsNull(style->thumbWidth)) {
			// Inset on all four sides, so the thumb also gets shorter along the bar: barSize 16
			// and thumbWidth 8 take 4 from each side.
			int d = (style->barSize - style->thumbWidth) / 2;
			r = Rect(r.left + d, r.top + d, r.right - d, r.bottom - d);
		}
		return r;
	}
	}
	return Rect(0, 0, 0, 0);
}

int ScrollBar::PartAt(Point p) const
{
	// The thumb comes first because it overlaps the other two.
	for(int part : {THUMB, LOWER, UPPER})
		if(Inside(PartRect(part), p))
			return part;
	return NO_PART;
}

int ScrollBar::PartUnderPointer() const
{
	return IsUnderPointer() ? PartAt(PointerPosInView()) : NO_PART;
}

// Relative to the track's start, so that a jump centres the thumb on the press point.
void ScrollBar::DragThumb(Point p)
{
	Rect t = TrackRect();
	int at = Along(p) - (horizontal ? t.left : t.top);
	// Without tracking only the thumb moves here and the position waits for LeftRelease.
	if(SetThumb(std::max(0, at - grabOffset), thumbSize) && track)
		PositionFromThumb();
}

void ScrollBar::LeftPress(Point p, dword)
{
	pressedPart = int8_t(PartAt(p));
	Rect t = TrackRect();
	int at = Along(p) - (horizontal ? t.left : t.top);
	// The grabbed spot stays under the pointer: thumb at 40, press at 47, then the pointer at 60
	// puts the thumb at 53.
	if(pressedPart == THUMB)
		grabOffset = at - thumbPos;
	else if(jump) {
		grabOffset = thumbSize / 2;
		DragThumb(p);
	}
	else if(pressedPart == UPPER)
		PageBack();
	else
		PageForward();
	// PointerMove drags and PaintView shows a pressed part only while the capture is held.
	GrabPointer();
	Invalidate();
	if(barPressCallback)
		barPressCallback();
}

void ScrollBar::PointerMove(Point p, dword)
{
	if(HoldsCapture() && pressedPart == THUMB)
		DragThumb(p);
	else if(PartAt(p) != hotPart)
		Invalidate();
}

void ScrollBar::LeftAutoRepeat(Point, dword)
{
	if(jump || pressedPart == NO_PART || pressedPart == THUMB)
		return;
	// Goes by the part pressed at first, so paging does not turn back once the thumb passes the
	// pointer.
	if(pressedPart == UPPER)
		PageBack();
	else
		PageForward();
	Invalidate();
}

// Without tracking, only a dragged thumb sets the position on release: after paging the
// thumb was computed from the position, and reading it back would round the position off.
void ScrollBar::LeftRelease(Point, dword)
{
	ReleasePointer();
	if(!track && pressedPart == THUMB)
		PositionFromThumb();
	Invalidate();
	// Cleared after the test above, which still needs it.
	pressedPart = NO_PART;
}

void ScrollBar::CancelTracking()
{
	pressedPart = hotPart = NO_PART;
}

void ScrollBar::ArrangeChildren()
{
	const ScrollBarStyle& s = *style;
	Size sz = ViewSize();
	int a;
	// On a short bar a is 0 and the arrows shrink to nothing.
	TrackRect(&a);
	if(horizontal) {
		prevButton.UseStyle(s.leftButton);
		nextButton.UseStyle(s.rightButton);
		prevButton2.UseStyle(s.left2Button);
		nextButton2.UseStyle(s.right2Button);
		prevButton.PlaceAt(0, 0, a, sz.cy);
		nextButton.PlaceAt(sz.cx - a, 0, a, sz.cy);
		// The second arrows are placed in any case; the flags that show them are the ones
		// TrackRect uses to reserve their space.
		prevButton2.PlaceAt(sz.cx - 2 * a, 0, a, sz.cy);
		nextButton2.PlaceAt(a, 0, a, sz.cy);
		prevButton2.SetVisible(s.leftAtRight);
		nextButton2.SetVisible(s.rightAtLeft);
	}
	else {
		prevButton.UseStyle(s.upButton);
		nextButton.UseStyle(s.downButton);
		prevButton2.UseStyle(s.up2Button);
		nextButton2.UseStyle(s.down2Button);
		prevButton.PlaceAt(0, 0, sz.cx, a);
		nextButton.PlaceAt(0, sz.cy - a, sz.cx, a);
		prevButton2.PlaceAt(0, sz.cy - 2 * a, sz.cx, a);
		nextButton2.PlaceAt(0, a, sz.cx, a);
		prevButton2.SetVisible(s.upAtBottom);
		nextButton2.SetVisible(s.downAtTop);
	}
	// The position stays, but a new track length needs a new thumb.
	ClampPosition(position);
	Invalidate();
}

void ScrollBar::PaintView(Draw& w)
{
	const ScrollBarStyle& s = *style;
	Size sz = ViewSize();
	Rect view(0, 0, sz.cx, sz.cy);
	w.FillRect(view, s.paper);
	hotPart = int8_t(PartUnderPointer());
	int pressed = HoldsCapture() ? int(pressedPart) : int(NO_PART);
	Rect track = TrackRect();
	const Value *upper = horizontal ? s.hupper : s.vupper;
	const Value *lower = horizontal ? s.hlower : s.vlower;
	const Value *thumb = horizontal ? s.hthumb : s.vthumb;
	// SetRange disables the buttons with the range, so this one's state tells whether there is
	// anything to scroll.
	if(prevButton.ShowsEnabled()) {
		Rect area = s.fullTrack ? view : track;
		// The thumb is painted last, over the other parts.
		for(int part : {UPPER, LOWER, THUMB}) {
			int state = part == pressed ? CTRL_PRESSED : part == hotPart ? CTRL_HOT : CTRL_NORMAL;
			Rect r = PartRect(part);
			if(part == THUMB) {
				if(thumbSize >= s.thumbMin)
					PaintLook(w, r, thumb[state]);
				continue;
			}
			w.PushClip(r.left, r.top, r.right - r.left, r.bottom - r.top);
			// Each look is laid out over the whole area and clipped to its part, so its picture
			// does not stretch as the thumb moves.
			PaintLook(w, area, (part == UPPER ? upper : lower)[state]);
			w.PopState();
		}
	}
	else {
		int a;
		TrackRect(&a);
		Rect r = s.fullTrack ? view
		       : horizontal ? Rect(a, 0, a + track.right - track.left, sz.cy)
		                    : Rect(0, a, sz.cx, a + track.bottom - track.top);
		PaintLook(w, r, upper[CTRL_DISABLED]);
	}
}

Size ScrollBar::StandardSize() const
{
	// Square, so it serves either direction.
	int n = GetStdFontSize().cy + 4;
	return Size(n, n);
}

void ScrollBar::FrameLayout(Rect& r)
{
	if(horizontal)
		PlaceFrameAtBottom(r, this, style->barSize);
	else
		PlaceFrameAtRight(r, this, style->barSize);
}

void ScrollBar::FrameAddSize(Size& sz)
{
	(horizontal ? sz.cy : sz.cx) += style->barSize;
}

} // namespace Qel
