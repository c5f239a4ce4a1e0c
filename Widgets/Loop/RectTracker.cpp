// The rectangle and line trackers.
#include <Widgets/Widgets.h>

namespace Qel {

// Follows the pointer during a nested loop and turns its distance from the start into a new
// rectangle. Track stores the start state with Begin and runs the loop; each PointerMove then
// computes the rectangle with Follow, adjusts it with Round and reports it through WhenRect if it
// changed. Releasing the left or right button ends the loop, and Track returns the last rectangle.
// Painting puts the frame over the stored picture of the master, which stays empty if the master
// was not visible on construction.
RectTracker::RectTracker(Ctrl& m)
{
	SetMaster(m);
	SetTransparent(false);
	cursorImage = ArrowCursorImage();
	if(m.IsShownDeep() && m.IsWindowOpen()) {
		Size sz = m.ViewSize();
		if(sz.cx > 0 && sz.cy > 0) {
			Rect v = m.ViewRect();
			ImageDraw iw(sz);
			m.DrawCtrl(iw, -v.left, -v.top);
			masterImage = iw.MakeImage(false);
		}
	}
	startPoint = GetPointerPos();
	startTick = GetTickCount();
}

RectTracker::~RectTracker() {}

void RectTracker::Begin(const Rect& r, int tx_, int ty_)
{
	rect = startRect = lastRect = r;
	tx = tx_;
	ty = ty_;
}

Rect RectTracker::Track(const Rect& r, int tx_, int ty_)
{
	Begin(r, tx_, ty_);
	Run();
	return rect;
}

int RectTracker::TrackHorzLine(int x0, int y0, int cx, int line)
{
	return Track(Rect(x0, y0, x0 + cx, y0 + line + 1), -1, 2).bottom - 1;
}

int RectTracker::TrackVertLine(int x0, int y0, int line, int cy)
{
	return Track(Rect(x0, y0, x0 + line + 1, y0 + cy), 2, -1).right - 1;
}

Rect RectTracker::Round(const Rect& r)
{
	Rect q = r;
	// The callback goes first, so the rounder has the last word.
	if(WhenRound)
		WhenRound(q);
	if(rounder)
		q = rounder->Round(q);
	return q;
}

// One axis of a resize: lo and hi are the rectangle's edges on it, start the edges at the
// start, mode the axis' mode.
static void FollowAxis(int mode, int d, int slo, int shi, int maxlo, int maxhi, int minsz, int maxsz,
                       int& lo, int& hi)
{
	switch(mode) {
	case 1:
		lo = std::max(slo + d, maxlo);
		// The size limits come after the bounds and win over them. With hi at 50 and a minimum
		// size of 20, dragging lo to 45 leaves it at 30.
		lo = std::min(std::max(lo, hi - maxsz), hi - minsz);
		break;
	case 2:
		hi = std::min(shi + d, maxhi);
		hi = std::min(std::max(hi, lo + minsz), lo + maxsz);
		break;
	case 0:
		hi = std::min(shi + d, maxhi);
		// Dragged past the anchor, the edges swap so that the anchor's pixel stays inside: lo 10
		// and hi 4 become 3 and 11.
		if(hi < lo) {
			int anchor = lo;
			lo = hi - 1;
			hi = anchor + 1;
		}
		break;
	}
}

// Moving: the start size kept, stuck to the bounds.
static int MoveAxis(int slo, int size, int d, int maxlo, int maxhi)
{
	int lo = slo + d;
	if(lo + size > maxhi)
		lo = maxhi - size;
	// The lower bound is applied last, so a rectangle larger than the bounds sticks to their left
	// or top.
	return std::max(lo, maxlo);
}

Rect RectTracker::Follow(Point d) const
{
	Rect r = startRect;
	if(tx == 3 && ty == 3) {
		Size sz = startRect.GetSize();
		r.left = MoveAxis(startRect.left, sz.cx, d.x, maxRect.left, maxRect.right);
		r.top = MoveAxis(startRect.top, sz.cy, d.y, maxRect.top, maxRect.bottom);
		r.right = r.left + sz.cx;
		r.bottom = r.top + sz.cy;
		return r;
	}
	FollowAxis(tx, d.x, startRect.left, startRect.right, maxRect.left, maxRect.right,
	           minSize.cx, maxSize.cx, r.left, r.right);
	FollowAxis(ty, d.y, startRect.top, startRect.bottom, maxRect.top, maxRect.bottom,
	           minSize.cy, maxSize.cy, r.top, r.bottom);
	if(keepRatio) {
		int w0 = startRect.GetSize().cx, h0 = startRect.GetSize().cy;
		int w = r.GetSize().cx, h = r.GetSize().cy;
		int a = w0 ? int(int64(w) * h0 / w0) : 0;   // the height for the width
		int b = h0 ? int(int64(h) * w0 / h0) : 0;   // the width for the height
		// At a corner the larger demand wins. From 100 by 50, a drag to 120 by 80 needs width 160
		// and gives 160 by 80; a drag to 120 by 40 gives 120 by 60.
		if(tx == 2 && ty == 2) {
			if(b > w)
				r.right = r.left + b;
			else
				r.bottom = r.top + a;
		}
		else if(tx == 2)
			r.bottom = r.top + a;
		else if(ty == 2)
			r.right = r.left + b;
	}
	return r;
}

void RectTracker::PointerMove(Point, dword)
{
	Point p = GetPointerPos();
	// Measured from the start and not from the last move, so clamping and rounding do not add up
	// over a drag.
	rect = Follow(Point(p.x - startPoint.x, p.y - startPoint.y));
	if(rect == lastRect)
		return;
	rect = Round(rect);
	if(rect != lastRect) {
		Invalidate();
		WhenRect(rect);
		lastRect = rect;
	}
}

void RectTracker::LeftRelease(Point, dword)
{
	StopLoop();
}

void RectTracker::RightRelease(Point, dword)
{
	StopLoop();
}

Image RectTracker::PointerImage(Point, dword)
{
	if(animation)
		Invalidate();   // the pattern keeps moving
	return cursorImage;
}

int RectTracker::PatternOffset() const
{
	// Steps from 0 to 7 and starts over: with 40 ms a step, 100 ms after the start gives 2.
	return animation ? int((GetTickCount() - startTick) / dword(animation) % 8) : 0;
}

void RectTracker::DrawRect(Draw& w, Rect r)
{
	DrawPatternFrame(w, r, width, pattern, color, PatternOffset());
}

void RectTracker::PaintView(Draw& w)
{
	w.DrawImage(0, 0, masterImage);
	Size sz = GetMaster() ? GetMaster()->ViewSize() : ViewSize();
	Rect c(std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, sz.cx), std::min(clip.bottom, sz.cy));
	c.right = std::max(c.right, c.left);
	c.bottom = std::max(c.bottom, c.top);
	w.PushClip(c.left, c.top, c.GetSize().cx, c.GetSize().cy);
	Rect f = rect;
	if(f.left > f.right)
		std::swap(f.left, f.right);
	if(f.top > f.bottom)
		std::swap(f.top, f.bottom);
	// A negative mode marks a line, drawn as the last column or row alone, the position that
	// TrackVertLine and TrackHorzLine return.
	if(ty < 0)
		f = Rect(rect.right - 1, f.top, rect.right, f.bottom);
	else if(tx < 0)
		f = Rect(f.left, rect.bottom - 1, f.right, rect.bottom);
	DrawRect(w, f);
	w.PopState();
}

} // namespace Qel
