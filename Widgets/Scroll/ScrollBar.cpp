// The scroll bar's model: construction, the position and range operations, the thumb
// arithmetic between position and track, and the keys an owner forwards.
#include <Widgets/Widgets.h>

namespace Qel {

// Keeps position, pageSize and totalSize in the owner's units and converts between them and a
// thumb measured in pixels along the track. Moves by line, page, wheel or key go through MoveTo,
// which narrows 64-bit sums with Saturated and runs the action only if ClampPosition moved.
// ClampPosition derives the thumb from the position, and PositionFromThumb does the reverse after
// a drag. SetRange and MakeVisible call ClampPosition directly, so they run scrollCallback but not
// the action.
static int Saturated(int64 v)
{
	return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
}

ScrollBar::ScrollBar()
{
	// The shift doubles the 16 to 32 in UHD mode.
	minThumb = 16 << IsUHDMode();
	style = &ScrollBarStyle::Default();
	SetWantsFocus(false);
	for(Button *b : {&prevButton, &prevButton2, &nextButton, &nextButton2}) {
		AppendChild(*b);
		b->UseStyle(ButtonStyle::ScrollArrow());
		b->SetWantsFocus(false);
		b->SetTransparent(true);
	}
	// The press callbacks read barPressCallback when they run: the owner sets it later.
	for(Button *b : {&prevButton, &prevButton2}) {
		b->pressCallback = [this] {
			LineBack();
			if(barPressCallback)
				barPressCallback();
		};
		// Repeats only scroll, so barPressCallback runs once for each press.
		b->repeatCallback = [this] { LineBack(); };
	}
	for(Button *b : {&nextButton, &nextButton2}) {
		b->pressCallback = [this] {
			LineForward();
			if(barPressCallback)
				barPressCallback();
		};
		b->repeatCallback = [this] { LineForward(); };
	}
	SetBackPaint(1);
}

ScrollBar::~ScrollBar()
{
	scrollCallback.Clear();
	visibilityCallback.Clear();
	barPressCallback.Clear();
}

void ScrollBar::SetHorizontal(bool b)
{
	horizontal = b;
	Invalidate();
	SyncLayout(1);
}

ScrollBar& ScrollBar::SetStyle(const ScrollBarStyle& s)
{
	// Only the address is kept and compared: the style must outlive its use here, and a change
	// inside the same object goes unnoticed.
	if(style != &s) {
		style = &s;
		SyncLayout(1);
		Invalidate();
	}
	return *this;
}

// Track and thumb.

int ScrollBar::MinThumbLength() const
{
	// The larger limit wins, because a thumb below thumbMin is neither painted nor hit.
	return std::max(minThumb, style->thumbMin);
}

Rect ScrollBar::TrackRect(int *arrow) const
{
	Size sz = ViewSize();
	int length = horizontal ? sz.cx : sz.cy;
	int a = style->arrowSize;
	bool e1 = horizontal ? style->leftAtRight : style->upAtBottom;
	bool e2 = horizontal ? style->rightAtLeft : style->downAtTop;
	// Arrows stay only if the track keeps more than one arrow's length. With arrowSize 16 and no
	// second arrows, a length of 48 drops them, while 49 leaves a track from 16 to 33.
	if(int64(length) <= int64(a) * (e1 + e2 + 3) || a < 0)
		a = 0;
	int from = e2 ? 2 * a : a;
	int to = length - (e1 ? 2 * a : a);
	if(arrow)
		*arrow = a;
	return horizontal ? Rect(from, 0, to, sz.cy) : Rect(0, from, sz.cx, to);
}

int ScrollBar::TrackLength() const
{
	Rect r = TrackRect();
	return horizontal ? r.right - r.left : r.bottom - r.top;
}

Rect ScrollBar::AlongRect(int from, int to) const
{
	Rect t = TrackRect();
	return horizontal ? Rect(t.left + from, t.top, t.left + to, t.bottom)
	                  : Rect(t.left, t.top + from, t.right, t.top + to);
}

void ScrollBar::ClampThumb()
{
	int length = TrackLength();
	// The size is cut first, since the limit for the position depends on it.
	thumbSize = std::min(thumbSize, length);
	thumbPos = std::max(std::min(thumbPos, length - thumbSize), 0);
}

bool ScrollBar::SetThumb(int pos, int size)
{
	int oldPos = thumbPos, oldSize = thumbSize;
	thumbPos = pos;
	thumbSize = size;
	ClampThumb();
	// Compared after clamping, so a drag pushed past the track's end reports no change.
	if(thumbPos == oldPos && thumbSize == oldSize)
		return false;
	Invalidate();
	return true;
}

// The page and the track length are multiplied as doubles: an int product overflows past
// 2^31 (a 100-million-line document on a 30-pixel track).
bool ScrollBar::ClampPosition(int pos)
{
	int old = position;
	// The outer max makes the position 0 when the page exceeds the total. With total 100 and page
	// 30, 90 becomes 70.
	position = int(std::max<int64>(std::min<int64>(pos, int64(totalSize) - pageSize), 0));
	int length = TrackLength();
	int m = MinThumbLength();
	int size = length, offset = 0;
	if(totalSize > 0) {
		double total = totalSize;
		double w = double(pageSize) * length;
		double t = w / total;
		// Also catches a track of length 0. Past this test the page is smaller than the total, so
		// the divisor below is positive.
		if(t >= length || t < 0) {
			size = length;
			offset = 0;
		}
		else if(m >= t) {
			size = m;
			// The range is spread over the track left free by the minimum thumb: total 1000, page
			// 100, track 100 and m 16 put position 900 at 84, flush with the end.
			offset = FloorToInt(((w - t * total) + double(position) * (length - m)) / (total - pageSize));
		}
		else {
			// Rounding the size up and the offset down makes them meet the end: total 300, page
			// 100 and track 100 give size 34, and position 200 gives offset 66.
			size = CeilToInt(t);
			offset = FloorToInt(((w - t * total) + double(length) * position) / total);
		}
	}
	// Before the early return, because the range or the track may have changed while the position
	// did not.
	SetThumb(offset, size);
	if(position == old)
		return false;
	Invalidate();
	if(scrollCallback)
		scrollCallback();
	return true;
}

void ScrollBar::PositionFromThumb()
{
	int length = TrackLength();
	int m = MinThumbLength();
	int64 range = int64(totalSize) - pageSize;
	int64 pos;
	// A thumb at the very end gives the full range, which the division could miss: with total 300,
	// page 100 and track 100, offset 66 would give 198 instead of 200. The other cases invert the
	// two formulas in ClampPosition. The thumb is not recomputed, so it stays where it was
	// dragged.
	if(length - m < 0 || range <= 0 || length <= 0)
		pos = 0;
	else if(thumbPos == length - thumbSize)
		pos = range;
	else if(thumbSize == m)
		pos = length > m ? int64(thumbPos) * range / (length - m) : 0;
	else
		pos = int64(thumbPos) * totalSize / length;
	position = Saturated(pos);
	RunAction();
	if(scrollCallback)
		scrollCallback();
}

// Position.

bool ScrollBar::MoveTo(int64 pos)
{
	if(!ClampPosition(Saturated(pos)))
		return false;
	RunAction();
	return true;
}

bool ScrollBar::MoveBy(int64 delta)
{
	return MoveTo(position + delta);
}

int ScrollBar::PageStep() const
{
	return Saturated(std::max<int64>(int64(pageSize) - lineSize, 1));
}

void ScrollBar::ScrollTo(int pos)   { MoveTo(pos); }
// Negated in 64 bits, since the negative of INT_MIN does not fit an int.
void ScrollBar::LineBack()          { MoveBy(-int64(lineSize)); }
void ScrollBar::LineForward()       { MoveBy(lineSize); }
void ScrollBar::PageBack()          { MoveBy(-int64(PageStep())); }
void ScrollBar::PageForward()       { MoveBy(PageStep()); }
void ScrollBar::ScrollToStart()     { MoveTo(0); }
void ScrollBar::ScrollToEnd()       { MoveTo(std::max<int64>(int64(totalSize) - pageSize, 0)); }
void ScrollBar::ScrollByWheel(int delta) { WheelBy(delta, WheelScrollLines()); }

// In 64 bits; a product beyond even that moves to an end of the range anyway.
void ScrollBar::WheelBy(int delta, int lines)
{
	int64 step;
	if(__builtin_mul_overflow(int64(delta) * lines, int64(lineSize), &step))
		step = ((delta < 0) ^ (lines < 0) ^ (lineSize < 0)) ? INT64_MIN / 2 : INT64_MAX / 2;
	// A positive delta moves towards the start. Dividing last keeps small turns: delta 30, 3 lines
	// and line size 20 move 15, where dividing the delta first would give 0.
	MoveTo(position - step / 120);
}

bool ScrollBar::MakeVisible(int pos, int size)
{
	int64 candidate = position;
	if(int64(position) + pageSize - size < pos)
		candidate = int64(pos) + size - pageSize;
	// The smaller value lets the start win when the span is larger than the page. From position 0
	// with page 100, pos 150 and size 20 scroll to 70, but size 120 scrolls to 150.
	return ClampPosition(Saturated(std::min<int64>(pos, candidate)));
}

// Range.

void ScrollBar::SetRange(int pos, int page, int total)
{
	pageSize = page;
	totalSize = total;
	active = page > 0 && total > page;
	if(autoHide && active != IsVisible()) {
		SetVisible(active);
		if(visibilityCallback)
			visibilityCallback();
	}
	// prevButton stands for all four buttons, which are switched together.
	if(autoDisable && active != prevButton.IsEnabled()) {
		Invalidate();
		for(Button *b : {&prevButton, &nextButton, &prevButton2, &nextButton2})
			b->SetEnabled(active);
	}
	// Last, as the limit and the thumb come from the values stored above.
	ClampPosition(pos);
}

ScrollBar& ScrollBar::UseAutoHide(bool b)
{
	autoHide = b;
	// Applies the rule to the present range at once; a bar without a range hides.
	if(b)
		SetRange(position, pageSize, totalSize);
	else
		Show();
	if(visibilityCallback)
		visibilityCallback();
	return *this;
}

ScrollBar& ScrollBar::AutoDisable(bool b)
{
	autoDisable = b;
	if(!b) {
		if(!prevButton.IsEnabled())
			Invalidate();
		for(Button *q : {&prevButton, &nextButton, &prevButton2, &nextButton2})
			q->Enable();
	}
	return *this;
}

Size ScrollBar::GetViewRect() const
{
	Ctrl *p = GetParent();
	if(!p || !IsInFrame())
		return Size(0, 0);
	Size sz = p->ViewSize();
	// The parent's view already lacks the bar's thickness while the bar shows, so it is added back
	// only then.
	if(IsVisible())
		(horizontal ? sz.cy : sz.cx) += style->barSize;
	return sz;
}

Size ScrollBar::GetReducedViewSize() const
{
	Ctrl *p = GetParent();
	if(!p || !IsInFrame())
		return Size(0, 0);
	Size sz = p->ViewSize();
	if(!IsVisible())
		(horizontal ? sz.cy : sz.cx) -= style->barSize;
	return sz;
}

// Keys.

bool ScrollBar::AcceptsKeys() const
{
	// A hidden, disabled or empty bar refuses keys, leaving them to the owner.
	Size sz = GetSize();
	return IsShownDeep() && IsEnabled() && sz.cx > 0 && sz.cy > 0;
}

bool ScrollBar::VertKey(dword key, bool homeEnd)
{
	if(!AcceptsKeys())
		return false;
	switch(key) {
	case K_UP:                  LineBack(); return true;
	case K_DOWN:                LineForward(); return true;
	case K_PAGEUP:              PageBack(); return true;
	case K_PAGEDOWN:            PageForward(); return true;
	case K_CTRL | K_PAGEUP:
	case K_CTRL | K_HOME:       ScrollToStart(); return true;
	case K_CTRL | K_PAGEDOWN:
	case K_CTRL | K_END:        ScrollToEnd(); return true;
	case K_HOME:
		// Without homeEnd the plain keys go back to the owner, while Ctrl+Home and Ctrl+End still
		// scroll.
		if(!homeEnd)
			return false;
		ScrollToStart();
		return true;
	case K_END:
		if(!homeEnd)
			return false;
		ScrollToEnd();
		return true;
	}
	return false;
}

bool ScrollBar::HorzKey(dword key)
{
	if(!AcceptsKeys())
		return false;
	switch(key) {
	case K_LEFT:           LineBack(); return true;
	case K_RIGHT:          LineForward(); return true;
	case K_CTRL | K_LEFT:  PageBack(); return true;
	case K_CTRL | K_RIGHT: PageForward(); return true;
	case K_HOME:           ScrollToStart(); return true;
	case K_END:            ScrollToEnd(); return true;
	}
	return false;
}

} // namespace Qel
