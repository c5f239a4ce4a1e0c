// Painting and refresh: invalidation up to the window's update region, scrolls recorded for
// the next paint and replayed as pixel moves, and the painting of an update rectangle from the
// topmost opaque cover, directly or through back buffers.
#include "CtrlInternal.h"

namespace Qel {

static bool sAlwaysBackPaint;
static bool sNeverBackPaint;
static int  sPaintDebugDelay;

void SetAlwaysBackPaint(bool b) { sAlwaysBackPaint = b; }
bool IsAlwaysBackPaint()        { return sAlwaysBackPaint; }
// Takes precedence over SetAlwaysBackPaint when both are set, because PaintBuffered tests it
// first.
void SetNeverBackPaint(bool b)  { sNeverBackPaint = b; }
bool IsNeverBackPaint()         { return sNeverBackPaint; }
void SetPaintDebugDelay(int ms) { sPaintDebugDelay = ms; }
// With false, the Ctrl constructor chooses paint mode 2.
bool DefaultFullBackPaint()     { return false; }

void AlwaysBackPaintOnLargeMemory()
{
	if(HasLargePhysicalMemory())
		SetAlwaysBackPaint(true);
}

void Ctrl::UseBackBuffer()
{
	if(HasLargePhysicalMemory())
		SetBackPaint(1);
}

static void DebugPaintFlash(Draw& w, const Rect& r, Color c)
{
	if(sPaintDebugDelay <= 0)
		return;
	w.FillRect(r, c);
	// GDI batches its calls; without the flush the colour might not be on the screen during the
	// sleep.
	GdiFlush();
	Sleep(sPaintDebugDelay);
}

// Size 100 by 20 with margin 2 gives (-2, -2, 102, 22).
static Rect Inflated(Size sz, int m) { return Rect(-m, -m, sz.cx + m, sz.cy + m); }

// Invalidation.

void Ctrl::Invalidate()
{
	GuiLock __;
	// With a full refresh pending the whole view is already marked, so the climb to the top is
	// saved. PaintUpdateArea clears the flag.
	if(fullRefresh || !IsShownDeep() || !IsWindowOpen())
		return;
	// A ctrl with its own child window leaves the flag alone, so each call gets through to
	// InvalidateRect.
	if(!ownChildWindow)
		fullRefresh = true;
	PropagateInvalidate(InflateRect(ViewRect(), PaintMargin()));
}

void Ctrl::InvalidateFrameRect(const Rect& r)
{
	GuiLock __;
	if(fullRefresh || !IsShownDeep() || !IsWindowOpen())
		return;
	Rect v = ViewRect();
	// The rectangle comes in view coordinates, is shifted to the frame and cut to the view plus
	// the paint margin.
	PropagateInvalidate(Intersection(OffsetRect(r, TopLeft(v)), InflateRect(v, PaintMargin())));
}

void Ctrl::InvalidateFrame()
{
	GuiLock __;
	// Goes past the fullRefresh test, because that flag covers just the view and its margin, not
	// the frame around it.
	PropagateInvalidate(Inflated(GetSize(), paintMargin));
}

void Ctrl::PropagateInvalidate(const Rect& r)
{
	GuiLock __;
	if(!IsWindowOpen() || !IsShownDeep() || IsEmptyRect(r))
		return;
	// The native window repaints as a whole, so the rectangle isn't passed on.
	if(ownChildWindow) {
		if(HWND w = GetNativeWindow())
			InvalidateRect(w, nullptr, FALSE);
		return;
	}
	if(top || IsDHCtrl(this)) {
		InvalidateWindowRect(r);
		return;
	}
	// Climbs one level. A frame child stays in the parent's frame coordinates; a view child goes
	// through InvalidateFrameRect, which adds the view corner and clips. With the ctrl at (5, 5)
	// in a view at (2, 2), (0, 0, 10, 10) becomes (7, 7, 17, 17).
	Rect q = OffsetRect(r, TopLeft(PlacedRect()));
	if(inFrame)
		parent->PropagateInvalidate(q);
	else
		parent->InvalidateFrameRect(q);
}

// Coordinates.

Ctrl *Ctrl::ToTopRect(Rect& r, bool frameCoordinates, bool clip) const
{
	GuiLock __;
	const Ctrl *q = this;
	// Tells whether r is now in frame or view coordinates of q. After each step up it follows from
	// whether the child sat in the frame.
	bool frame = frameCoordinates;
	for(;;) {
		if(!frame) {
			Rect v = q->ViewRect();
			if(clip) {
				Size vs(Width(v), Height(v));
				r.left = max(r.left, 0);
				r.top = max(r.top, 0);
				// The lower bound keeps a rectangle outside the view empty instead of inverted.
				r.right = max(min(r.right, vs.cx), r.left);
				r.bottom = max(min(r.bottom, vs.cy), r.top);
			}
			r = OffsetRect(r, TopLeft(v));
		}
		if(!q->parent)
			return const_cast<Ctrl *>(q);
		r = OffsetRect(r, TopLeft(q->PlacedRect()));
		frame = q->inFrame;
		q = q->parent;
	}
}

Rect Ctrl::VisibleViewRect() const
{
	GuiLock __;
	Rect r = ScreenViewRect();
	const Ctrl *below = this;
	// A frame child is cut to the parent's whole rectangle, a view child to its view. The result
	// is relative to this ctrl's frame corner, not its view corner.
	for(const Ctrl *q = parent; q; below = q, q = q->parent)
		r = ClipKeepingCorner(r, below->inFrame ? q->ScreenRect() : q->ScreenViewRect());
	return OffsetRect(r, -TopLeft(ScreenRect()));
}

// Scrolling.

static int ClampDelta(int d, int extent)
{
	// Limits the size and keeps the sign: -500 with an extent of 300 gives -300.
	int a = min(abs(d), extent);
	return d < 0 ? -a : a;
}

void Ctrl::ScrollView(const Rect& area, int dx, int dy)
{
	GuiLock __;
	if(fullRefresh || !IsShownDeep())
		return;
	if(ownChildWindow) {
		InvalidateFrameRect(area);
		return;
	}
	Size vs = ViewSize();
	Rect r = ClipKeepingCorner(area, Rect(0, 0, vs.cx, vs.cy));
	dx = ClampDelta(dx, vs.cx);
	dy = ClampDelta(dy, vs.cy);
	// If this ctrl or an ancestor sits in a frame, pixels aren't moved and the view is repainted.
	for(const Ctrl *q = this; q->parent; q = q->parent)
		if(q->inFrame) {
			Invalidate();
			return;
		}
	Ctrl *t = TopCtrl();
	Rect rect = r;
	if(t->top) {
		// Scroll records are kept in the top ctrl's coordinates, cut to what the ancestors leave
		// visible.
		rect = ClipKeepingCorner(OffsetRect(r, TopLeft(ViewRect())), VisibleViewRect());
		Point d = TopLeft(ScreenRect()) - TopLeft(t->ScreenRect());
		rect = OffsetRect(rect, d);
	}
	// True means the scroll wasn't recorded as a pixel move, so the view must be repainted.
	if(t->AddScroll(rect, dx, dy)) {
		Invalidate();
		return;
	}
	// A pixel move drags along the image of any child or sibling over the area; ScrollChildArea
	// arranges their repair.
	for(Ctrl *q = firstChild; q; q = q->nextSibling)
		if(!q->inFrame)
			ScrollChildArea(q, r, q->PlacedRect(), dx, dy);
	if(parent) {
		Point origin = TopLeft(ScreenViewRect());
		for(Ctrl *q = parent->firstChild; q; q = q->nextSibling)
			if(q != this && !q->inFrame)
				ScrollChildArea(q, r, OffsetRect(q->ScreenRect(), -origin), dx, dy);
	}
}

void Ctrl::ScrollView(int dx, int dy)
{
	Size vs = ViewSize();
	ScrollView(Rect(0, 0, vs.cx, vs.cy), dx, dy);
}

static int Sign(int v) { return (v > 0) - (v < 0); }

// Returns false if the scroll is recorded and true if the caller must repaint instead.
bool Ctrl::AddScroll(const Rect& r, int dx, int dy)
{
	GuiLock __;
	if(!top)
		return true;
	for(ScrollRecord& s : top->scrolls) {
		// Scrolls of one area in the same direction add up: dy 10 and then 5 give one move by 15,
		// with the strip marked for 15. An opposite direction falls through to the overlap case.
		if(s.rect == r && Sign(s.dx) == Sign(dx) && Sign(s.dy) == Sign(dy)) {
			s.dx += dx;
			s.dy += dy;
			InvalidateScrollStrips(r, s.dx, s.dy);
			return false;
		}
		if(!IsEmptyRect(r) && !IsEmptyRect(s.rect) && Meets(s.rect, r)) {
			s.rect = BoundingRect(s.rect, r);
			// Overlapping moves can't be replayed independently. They become one repainted
			// bounding area, and ReplayScrolls skips the zero deltas.
			s.dx = s.dy = 0;
			InvalidateWindowRect(s.rect);
			return true;
		}
	}
	ScrollRecord& s = top->scrolls.Add();
	s.rect = r;
	s.dx = dx;
	s.dy = dy;
	InvalidateScrollStrips(r, dx, dy);
	return false;
}

// With both deltas set, the uncovered L-shape: the full-height column and the full-width row.
void Ctrl::InvalidateScrollStrips(const Rect& r, int dx, int dy)
{
	GuiLock __;
	if(!IsWindowOpen() || !IsShownDeep() || IsEmptyRect(r))
		return;
	// A positive delta moves the content right or down and uncovers the left or top edge: dy 10 on
	// (0, 0, 100, 50) marks (0, 0, 100, 10).
	int a = abs(dx), b = abs(dy);
	if(dx > 0)
		InvalidateWindowRect(Rect(r.left, r.top, r.left + a, r.bottom));
	else if(dx < 0)
		InvalidateWindowRect(Rect(r.right - a, r.top, r.right, r.bottom));
	if(dy > 0)
		InvalidateWindowRect(Rect(r.left, r.top, r.right, r.top + b));
	else if(dy < 0)
		InvalidateWindowRect(Rect(r.left, r.bottom - b, r.right, r.bottom));
}

// Here s is the scrolled area and c the child's present rectangle, both in this ctrl's view
// coordinates.
void Ctrl::ScrollChildArea(Ctrl *child, const Rect& s, const Rect& c, int dx, int dy)
{
	if(IsEmptyRect(s) || IsEmptyRect(c) || !Meets(s, c))
		return;
	Ctrl *t = TopCtrl();
	Rect a = c;
	ToTopRect(a, false);
	// Where the child stood if it moved along with the scroll. If moved holds just that step, the
	// pixel move already puts its image in place. With dy 10, a child now at y 30 must have come
	// from 20.
	Rect back = OffsetRect(c, -dx, -dy);
	if(t->top && Meets(back, s)) {
		Rect b = back;
		ToTopRect(b, false);
		int i = t->top->moved.Find(child);
		if(i >= 0 && t->top->moved[i].from == b && t->top->moved[i].to == a) {
			// An empty handle makes FlushScrollChildMaps skip the entry.
			t->top->moved[i].ctrl.Release();
			return;
		}
	}
	// Otherwise the child stayed put while its image is dragged by the scroll, so both its own
	// place and the place its image lands on need repainting.
	Rect ahead = OffsetRect(c, dx, dy);
	if(t->top && Meets(ahead, s)) {
		Rect cc = ahead;
		ToTopRect(cc, false);
		int i = t->top->scrolled.Find(child);
		PendingChildRepaint& e = i >= 0 ? t->top->scrolled[i] : t->top->scrolled.AddKey(child);
		e.ctrl = child;
		e.from = a;
		e.to = cc;
		WakeTimerAt(GetTickCount()); // repainted after the message, or at that tick
		return;
	}
	// No move could be recorded, so the overlap and its shifted copy are invalidated at once.
	Rect x = Intersection(c, s);
	if(!IsEmptyRect(x)) {
		InvalidateFrameRect(x);
		InvalidateFrameRect(OffsetRect(x, dx, dy));
	}
}

void Ctrl::FlushScrollChildMaps()
{
	GuiLock __;
	if(!top)
		return;
	for(auto *map : {&top->moved, &top->scrolled}) {
		for(int i = 0; i < map->GetCount(); i++) {
			PendingChildRepaint& e = (*map)[i];
			// Empty for a move that a scroll has accounted for, or when the ctrl is gone.
			if(e.ctrl) {
				PropagateInvalidate(e.from);
				PropagateInvalidate(e.to);
			}
		}
		map->Clear();
	}
}

void Ctrl::ReplayScrolls()
{
	GuiLock __;
	if(!top)
		return;
	// Taken out first, so the records are used once even when the replay is given up. Clear puts
	// the moved-from vector into a known state.
	Vector<ScrollRecord> list = std::move(top->scrolls);
	top->scrolls.Clear();
	if(fullRefresh)
		return;
	for(const ScrollRecord& s : list) {
		// A move of more than three quarters of the area is repainted instead: at height 100, dy
		// 75 still scrolls and 76 doesn't.
		if(Width(s.rect) * 3 / 4 < abs(s.dx) || Height(s.rect) * 3 / 4 < abs(s.dy))
			InvalidateWindowRect(s.rect);
		else if(s.dx || s.dy)
			ScrollWindowRect(s.rect, s.dx, s.dy);
	}
}

// Painting an update rectangle.

static void ClearRefreshFlags(Ctrl *ctrl)
{
	ctrl->SetFullRefreshPending(false);
	for(Ctrl *q = ctrl->FirstChild(); q; q = q->NextSibling())
		ClearRefreshFlags(q);
}

static Ctrl *FindOpaqueCover(Ctrl *ctrl, const Rect& r)
{
	// Siblings are visited in paint order, so the last one that matters decides. A later one that
	// overlaps r without covering it opaquely is painted above an earlier cover and so cancels it,
	// unless a cover is found inside it.
	Ctrl *result = nullptr;
	Rect view = ctrl->ScreenViewRect();
	for(Ctrl *q = ctrl->FirstChild(); q; q = q->NextSibling()) {
		if(!q->IsShownDeep())
			continue;
		Rect sr = q->ScreenRect();
		if(!Contains(view, sr))
			continue;
		Rect sv = q->ScreenViewRect();
		Rect opaque = OffsetRect(q->OpaqueArea(), TopLeft(sv));
		if(!IsEmptyRect(opaque) && Contains(opaque, r)) {
			// A cover deeper down is preferred, since painting can then start further up the
			// stack.
			Ctrl *c = FindOpaqueCover(q, r);
			result = c ? c : q;
		}
		else if(Contains(sv, r))
			result = FindOpaqueCover(q, r);
		else if(Meets(sr, r))
			result = nullptr;
	}
	return result;
}

static void ExcludeOwnWindowCtrls(Ctrl *ctrl, Draw& w, const Rect& clip, Point origin)
{
	for(Ctrl *q = ctrl->FirstChild(); q; q = q->NextSibling()) {
		if(!q->IsVisible())
			continue;
		Point o = origin + (q->IsInFrame() ? Point(0, 0) : TopLeft(ctrl->ViewRect()));
		Rect r = OffsetRect(q->PlacedRect(), o);
		if(q->HasOwnChildWindow()) {
			// Such ctrls paint their own windows, so the parent must not draw over them.
			if(Meets(r, clip))
				w.DoExcludeClip(r);
		}
		else
			ExcludeOwnWindowCtrls(q, w, clip, TopLeft(r));
	}
}

static void AddRectMerged(Vector<Rect>& rects, const Rect& r)
{
	if(IsEmptyRect(r))
		return;
	auto area = [](const Rect& x) { return int64(Width(x)) * Height(x); };
	for(Rect& q : rects) {
		// Merges when the union is under twice the two areas together, or under 16000 pixels. Two
		// adjoining 100 by 100 squares give 20000 against 40000 and merge. Results may overlap,
		// but PaintBuffered excludes each one once painted.
		Rect u = BoundingRect(q, r);
		if(area(u) < 2 * (area(r) + area(q)) || area(u) < 16000) {
			q = u;
			return;
		}
	}
	rects.Add(r);
}

static void CollectBufferedRects(Ctrl *ctrl, Vector<Rect>& rects, Draw& w, Rect r, const Rect& clip)
{
	r = InflateRect(r, ctrl->GetPaintMargin());
	// The rectangle was widened by the paint margin, so the margin is added back to reach the real
	// view corner.
	Point view = TopLeft(r) + Point(ctrl->GetPaintMargin(), ctrl->GetPaintMargin()) + TopLeft(ctrl->ViewRect());
	Rect f = ctrl->TransparentArea();
	if(IsEmptyRect(f))
		f = ctrl->OpaqueArea();
	f = OffsetRect(f, view);
	if(!ctrl->IsVisible() || !Meets(r, clip) || !w.DoIsVisible(r))
		return;
	// Without a transparent or opaque area, the whole visible part goes through a buffer.
	if(IsEmptyRect(f)) {
		AddRectMerged(rects, Intersection(r, clip));
		return;
	}
	// Only the border around the inner area is buffered: r (0, 0, 100, 50) with f (10, 5, 90, 45)
	// gives two full-height side strips and the top and bottom strips between them.
	if(f != r) {
		AddRectMerged(rects, Intersection(Rect(r.left, r.top, f.left, r.bottom), clip));
		AddRectMerged(rects, Intersection(Rect(f.right, r.top, r.right, r.bottom), clip));
		AddRectMerged(rects, Intersection(Rect(f.left, r.top, f.right, f.top), clip));
		AddRectMerged(rects, Intersection(Rect(f.left, f.bottom, f.right, r.bottom), clip));
	}
	Point origin = TopLeft(r) + Point(ctrl->GetPaintMargin(), ctrl->GetPaintMargin());
	for(Ctrl *q = ctrl->FirstChild(); q; q = q->NextSibling()) {
		Rect cr = OffsetRect(q->PlacedRect(), q->IsInFrame() ? origin : view);
		if(Meets(cr, clip))
			CollectBufferedRects(q, rects, w, cr, clip);
	}
}

// Returns false once nothing is left to paint, which ends the whole walk.
static bool PaintOpaqueAreas(Ctrl *ctrl, Draw& w, const Rect& r, const Rect& clip)
{
	if(!ctrl->IsVisible() || !Meets(r, clip) || !w.DoIsVisible(r))
		return true;
	if(ctrl->GetBackPaint() == 3)
		return w.DoExcludeClip(r);
	Rect v = ctrl->ViewRect();
	Point view = TopLeft(r) + TopLeft(v);
	Rect viewClip = Intersection(clip, OffsetRect(v, TopLeft(r)));
	// Runs from the topmost child down. Each painted area is excluded from the clip, so lower
	// ctrls don't paint over it.
	for(Ctrl *q = ctrl->LastChild(); q; q = q->PrevSibling()) {
		bool frame = q->IsInFrame();
		Rect cr = OffsetRect(q->PlacedRect(), frame ? TopLeft(r) : view);
		if(!PaintOpaqueAreas(q, w, cr, frame ? clip : viewClip))
			return false;
	}
	Rect o = Intersection(OffsetRect(ctrl->OpaqueArea(), view), clip);
	if(IsEmptyRect(o))
		return true;
	// Mode 1 gets its own buffer, unless the target is already one or isn't a SystemDraw.
	if(ctrl->GetBackPaint() == 1 && !dynamic_cast<BackDraw *>(&w) && dynamic_cast<SystemDraw *>(&w)) {
		DebugPaintFlash(w, o, Color::FromRaw(255));
		BackDraw bw;
		bw.Create(static_cast<SystemDraw&>(w), Width(o), Height(o));
		// Puts the view corner where it belongs relative to the buffer, which starts at the corner
		// of o. With the view at 10 and o at 30, the offset is -20.
		bw.DoPushOffset(view - TopLeft(o));
		ctrl->PaintView(bw);
		ctrl->PaintCaret(bw);
		bw.DoPopState();
		bw.Put(static_cast<SystemDraw&>(w), o.left, o.top);
	}
	else {
		w.DoPushClip(o);
		DebugPaintFlash(w, o, Color::FromRaw(0x8000));
		w.DoPushOffset(view);
		ctrl->PaintView(w);
		ctrl->PaintCaret(w);
		w.DoPopState();
		w.DoPopState();
	}
	return w.DoExcludeClip(o);
}

static void PaintThroughBuffer(Ctrl *ctrl, SystemDraw& w, const Rect& r, Color flash)
{
	DebugPaintFlash(w, r, flash);
	BackDraw bw;
	bw.Create(w, Width(r), Height(r));
	// The buffer starts at the corner of r, while PaintTree draws in ctrl coordinates.
	bw.DoPushOffset(-TopLeft(r));
	bw.SetPaintingDraw(w, TopLeft(r));
	ctrl->PaintTree(bw, r);
	bw.DoPopState();
	bw.Put(w, r.left, r.top);
}

static void PaintBuffered(Ctrl *ctrl, SystemDraw& w, const Rect& clip, int mode)
{
	// Must come first, as each of the paths below relies on this clip.
	ExcludeOwnWindowCtrls(ctrl, w, clip, Point(0, 0));
	if(IsNeverBackPaint())
		ctrl->PaintTree(w, clip);
	else if(mode == 1 || IsAlwaysBackPaint())
		PaintThroughBuffer(ctrl, w, clip, Color::FromRaw(255));
	else if(mode == 2) {
		// The parts that are neither opaque nor transparent areas are painted through buffers and
		// excluded; the opaque areas are then painted into what is left.
		Vector<Rect> rects;
		Size sz = ctrl->GetSize();
		CollectBufferedRects(ctrl, rects, w, Rect(0, 0, sz.cx, sz.cy), clip);
		for(const Rect& r : rects) {
			PaintThroughBuffer(ctrl, w, r, Color::FromRaw(0xFF0000));
			if(!w.DoExcludeClip(r))
				return;
		}
		PaintOpaqueAreas(ctrl, w, Rect(0, 0, sz.cx, sz.cy), clip);
	}
	else
		ctrl->PaintTree(w, clip);
}

void Ctrl::PaintUpdateArea(SystemDraw& w, const Rect& r)
{
	GuiLock __;
	if(IsPanicking())
		return;
	// Cleared before painting, so an Invalidate called while painting is recorded for the next
	// round.
	ClearRefreshFlags(this);
	Point origin = TopLeft(ScreenRect());
	Ctrl *cover = FindOpaqueCover(this, OffsetRect(r, origin));
	if(cover) {
		// Painting starts at the cover, so origin and rectangle are moved into its coordinates.
		Point d = TopLeft(cover->ScreenRect()) - origin;
		w.DoPushOffset(d);
		PaintBuffered(cover, w, OffsetRect(r, -d), backPaint);
		w.DoPopState();
	}
	else
		PaintBuffered(this, w, r, backPaint);
	ResetImageCacheStats();
}

void Ctrl::PaintTree(Draw& w, const Rect& clip)
{
	GuiLock __;
	int m = paintMargin;
	Size sz = GetSize();
	Rect all = Inflated(sz, m);
	if(IsEmptyRect(all) || !visible || !Meets(clip, all))
		return;
	Rect r(0, 0, sz.cx, sz.cy);
	int n = FrameCount();
	// Each frame paints into the rectangle left by the one before, and the last result is the
	// view.
	for(int i = 0; i < n; i++) {
		GetFrame(i).FramePaint(w, r);
		r = FrameViewRect(i);
	}
	Rect v = r;
	bool covered = false;
	bool second = false;
	bool excluded = false;
	for(Ctrl *q = firstChild; q; q = q->nextSibling) {
		if(!q->visible)
			continue;
		// An opaque child over the whole ctrl, margin included, makes painting this ctrl's own
		// view pointless.
		if(Contains(q->PlacedRect(), all) && !q->transparent)
			covered = true;
		if(!q->inFrame) {
			second = true;
			continue;
		}
		// For a transparent ctrl, frame children that reach into the view are kept from painting
		// there. The state is pushed once for all of them and popped after the loop.
		if(transparent && !excluded && Meets(q->PlacedRect(), v)) {
			w.DoPushState();
			w.DoExcludeClip(v);
			excluded = true;
		}
		Point p = TopLeft(q->PlacedRect());
		w.DoPushOffset(p);
		q->PaintTree(w, OffsetRect(clip, -p));
		w.DoPopState();
	}
	if(excluded)
		w.DoPopState();
	if(!covered) {
		Rect pr = InflateRect(v, m);
		if(Meets(pr, clip) && w.DoIsVisible(pr)) {
			if(m == 0) {
				w.DoPushClipOffset(v);
				PaintView(w);
				PaintCaret(w);
				w.DoPopState();
			}
			else {
				// With a margin, the clip reaches beyond the view while the origin stays at the
				// view corner, so clip and offset are pushed apart and need two pops.
				w.DoPushClip(pr);
				w.DoPushOffset(TopLeft(v));
				PaintView(w);
				PaintCaret(w);
				w.DoPopState();
				w.DoPopState();
			}
		}
	}
	if(second && !IsEmptyRect(v)) {
		Rect vc = Intersection(clip, v);
		w.DoPushClip(vc);
		// View children come after PaintView, in sibling order, so later ones end up on top.
		for(Ctrl *q = firstChild; q; q = q->nextSibling) {
			if(!q->visible || q->inFrame)
				continue;
			Rect cr = OffsetRect(InflateRect(q->PlacedRect(), m), TopLeft(v));
			if(!Meets(cr, clip))
				continue;
			Point p = TopLeft(v) + TopLeft(q->PlacedRect());
			w.DoPushOffset(p);
			q->PaintTree(w, OffsetRect(clip, -p));
			w.DoPopState();
		}
		w.DoPopState();
	}
}

void Ctrl::PaintCaret(Draw& w)
{
	GuiLock __;
	if(GetCaretCtrl() == this && IsCaretPhaseOn() && caretCx > 0 && caretCy > 0)
		w.FillRect(caretX, caretY, caretCx, caretCy, InvertColor);
}

// Immediate painting.

static void PaintParentRectNow(Ctrl *ctrl, Rect r, bool frame)
{
	Ctrl *t = ctrl->ToTopRect(r, frame);
	if(t->IsWindowOpen()) {
		// Recorded pixel moves must happen before fresh content is painted, or the new pixels
		// would be shifted too.
		t->ReplayScrolls();
		t->PaintWindowRectNow(r);
	}
}

void Ctrl::FlushPaint()
{
	GuiLock __;
	if(!parent) {
		if(IsWindowOpen()) {
			ReplayScrolls();
			UpdateNativeWindow();
		}
	}
	else
		PaintParentRectNow(parent, PlacedRect(), inFrame);
	SyncFocus();
}

void Ctrl::PaintRectNow(const Rect& r)
{
	GuiLock __;
	PaintParentRectNow(this, r, true);
	SyncFocus();
}

void Ctrl::DrawCtrl(Draw& w, int x, int y)
{
	GuiLock __;
	w.DoPushOffset(Point(x, y));
	// On any other kind of Draw nothing is painted.
	if(SystemDraw *sw = dynamic_cast<SystemDraw *>(&w)) {
		Size sz = GetSize();
		PaintUpdateArea(*sw, Rect(0, 0, sz.cx, sz.cy));
	}
	w.DoPopState();
}

void Ctrl::DrawCtrlWithParent(Draw& w, int x, int y)
{
	GuiLock __;
	if(!parent) {
		DrawCtrl(w, x, y);
		return;
	}
	Size sz = GetSize();
	Rect r(0, 0, sz.cx, sz.cy);
	Ctrl *t = ToTopRect(r, true);
	w.PushClip(x, y, Width(r), Height(r));
	// Paints from the top ctrl but shifts this ctrl's corner to (x, y): with r.left 40 and x 10
	// the offset is -30. The clip keeps the surroundings out.
	w.PushOffset(x - r.left, y - r.top);
	if(SystemDraw *sw = dynamic_cast<SystemDraw *>(&w))
		t->PaintUpdateArea(*sw, r);
	w.DoPopState();
	w.DoPopState();
}

} // namespace Qel
