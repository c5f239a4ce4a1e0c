// Placement and layout: resolving placement words in an area, the setters, the layout pass
// over frames and children, the moves collected for one repaint, the rectangles in screen
// coordinates and the base size queries.
#include "CtrlInternal.h"

namespace Qel {

bool LogPosIsEmpty(dword word)
{
	int a = PlacementA(word), b = PlacementB(word);
	return PlacementAlign(word) == ALIGN_BOTH ? b <= a : b <= 0;
}

// For ALIGN_START, ALIGN_END and ALIGN_CENTER b is a size; otherwise a and b are the margins at
// both ends. In an extent of 200, ALIGN_END with 10 and 50 gives 140 to 190, ALIGN_CENTER with 0
// and 50 gives 75 to 125, and margins of 10 and 20 give 10 to 180.
void ResolveAxis(int align, int a, int b, int extent, int& pos, int& end)
{
	int size = b;
	switch(align) {
	case ALIGN_START:  pos = a; break;
	case ALIGN_END:    pos = extent - a - b; break;
	case ALIGN_CENTER: pos = a + (extent - b) / 2; break;
	default:           pos = a; size = extent - a - b; break;
	}
	// A negative size, as when the margins exceed the extent, collapses to an empty span at pos.
	end = size > 0 ? pos + size : pos;
}

Size ResolveSizeCode(const Ctrl& ctrl, int value)
{
	switch(value) {
	case SIZE_MINIMUM:  return ctrl.MinimumSize();
	case SIZE_MAXIMUM:  return ctrl.MaximumSize();
	case SIZE_STANDARD: return ctrl.StandardSize();
	}
	return Size(value, value);
}

static bool IsSizeCode(int v) { return v == SIZE_MINIMUM || v == SIZE_MAXIMUM || v == SIZE_STANDARD; }

// Size codes must be replaced by pixels before the alignment, which would otherwise calculate with
// the code values themselves.
static void PlaceAxis(const Ctrl& ctrl, dword word, int extent, bool horz, int& pos, int& end)
{
	int a = PlacementA(word), b = PlacementB(word);
	if(IsSizeCode(a)) {
		Size sz = ResolveSizeCode(ctrl, a);
		a = horz ? sz.cx : sz.cy;
	}
	if(IsSizeCode(b)) {
		Size sz = ResolveSizeCode(ctrl, b);
		b = horz ? sz.cx : sz.cy;
	}
	ResolveAxis(PlacementAlign(word), a, b, extent, pos, end);
}

// Only the width and height of the area are used, so the result is relative to the area's top left
// corner. ScreenRect adds that corner back.
Rect Ctrl::ComputePlacedRect(const Ctrl& ctrl, LogPos pos, const Rect& frameArea, const Rect& viewArea)
{
	const Rect& area = ctrl.inFrame ? frameArea : viewArea;
	Rect r;
	PlaceAxis(ctrl, pos.x, Width(area), true, r.left, r.right);
	PlaceAxis(ctrl, pos.y, Height(area), false, r.top, r.bottom);
	return r;
}

Rect Ctrl::PlacedRectIn(const Rect& frameArea, const Rect& viewArea) const
{
	return ComputePlacedRect(*this, LogPos(hpos, vpos), frameArea, viewArea);
}

// Coordinates are kept in 16 bits, so they must lie within -32768 to 32767.
void Ctrl::StoreRect(const Rect& r)
{
	rectLeft = int16_t(r.left);
	rectTop = int16_t(r.top);
	rectRight = int16_t(r.right);
	rectBottom = int16_t(r.bottom);
}

// Read once, the first time a top-level ctrl's rectangle is computed.
static const Rect& PrimaryWorkAreaOnce()
{
	static Rect r = GetPrimaryWorkArea();
	return r;
}

// A child is placed in its parent's full size or in its view, depending on inFrame. A ctrl without
// a parent is placed in the primary work area.
void Ctrl::UpdateRect(bool layout)
{
	GuiLock __;
	if(parent) {
		Size sz = parent->GetSize();
		StoreRect(PlacedRectIn(Rect(0, 0, sz.cx, sz.cy), parent->ViewRect()));
	}
	else {
		const Rect& wa = PrimaryWorkAreaOnce();
		StoreRect(PlacedRectIn(wa, wa));
	}
	if(layout)
		SyncLayout(0);
}

void Ctrl::UpdateRectAndInvalidate(bool layout)
{
	GuiLock __;
	UpdateRect(layout);
	if(parent)
		InvalidateFrame();
}

// Each frame takes its part of r and leaves the rest to the next, so an entry stores what remains
// after its frame, and the last entry is the view. Children are placed again only when the view's
// size changed or mode is 2 or more, which then goes down to all descendants; a view that merely
// moved leaves their relative rectangles valid.
void Ctrl::SyncLayout(int mode)
{
	GuiLock __;
	if(destroying)
		return;
	// Must be read before the loop, which overwrites the entry that ViewRect looks at.
	Rect oldView = ViewRect();
	Size sz = GetSize();
	Rect r(0, 0, sz.cx, sz.cy);
	int margin = PaintMargin();
	bool frameMoved = false;
	int n = FrameCount();
	for(int i = 0; i < n; i++) {
		CtrlFrameEntry& e = FrameEntry(i);
		e.frame->FrameLayout(r);
		if(r != e.GetRect()) {
			e.SetRect(r);
			frameMoved = true;
		}
		margin = max(margin, e.frame->FramePaintMargin());
	}
	// Stored in one byte, hence the limit of 255.
	paintMargin = byte(min(max(margin, 0), 255));
	if(mode >= 2 || Width(r) != Width(oldView) || Height(r) != Height(oldView)) {
		for(Ctrl *q = firstChild; q; q = q->nextSibling) {
			q->StoreRect(q->PlacedRectIn(Rect(0, 0, sz.cx, sz.cy), r));
			q->SyncLayout(mode >= 2 ? mode : 0);
			// A layout handler may have moved q to another parent; its next sibling would then
			// belong to a different list.
			if(q->parent != this)
				break;
		}
		Invalidate();
	}
	if(mode != 0 || r != oldView) {
		StateChanged(LAYOUTPOS);
		ArrangeChildren();
	}
	if(frameMoved)
		InvalidateFrame();
}

// An open top-level ctrl is moved through its native window and hpos and vpos are not written
// here; anything else goes to ApplyPlacement. An unchanged placement returns without a
// notification.
Ctrl& Ctrl::SetPlacement(LogPos pos, bool inFrameFlag)
{
	GuiLock __;
	if(pos.x == hpos && pos.y == vpos && inFrameFlag == inFrame)
		return *this;
	if(!parent && IsWindowOpen()) {
		Rect wa = GetCtrlWorkArea(*this);
		wa = Rect(0, 0, Width(wa), Height(wa));
		bool keep = inFrame;
		inFrame = inFrameFlag;
		Rect r = ComputePlacedRect(*this, pos, wa, wa);
		inFrame = keep;
		SetNativeRect(r);
		NotifyState(POSITION);
	}
	else
		ApplyPlacement(pos.x, pos.y, inFrameFlag);
	return *this;
}

// A child whose top ctrl has window data only records where it was and where it went, so several
// moves end in one repaint. In the other cases the old and the new place are invalidated at once.
void Ctrl::ApplyPlacement(dword horz, dword vert, bool inFrameFlag)
{
	GuiLock __;
	if(horz == hpos && vert == vpos && inFrameFlag == inFrame)
		return;
	bool dh = IsDHCtrl(this);
	Ctrl *t = parent ? TopCtrl() : nullptr;
	if(parent && !dh && !IsNeverBackPaint() && t->top) {
		Size old = GetSize();
		Rect from(0, 0, old.cx, old.cy);
		// The old rectangle has to be converted before the placement changes, in the same top
		// coordinates as the new one.
		ToTopRect(from, true);
		hpos = horz;
		vpos = vert;
		inFrame = inFrameFlag;
		UpdateRect(true);
		Size now = GetSize();
		Rect to(0, 0, now.cx, now.cy);
		ToTopRect(to, true);
		int q = t->top->scrolled.Find(this);
		PendingChildRepaint *s = q >= 0 ? &t->top->scrolled[q] : nullptr;
		// A scroll entry with exactly this move is released, and no second entry is made in moved.
		if(s && s->ctrl && s->from == from && s->to == to)
			s->ctrl.Release();
		else {
			int i = t->top->moved.Find(this);
			if(i >= 0)
				t->top->moved[i].to = to; // moved again before the repaint: the first origin stays
			else {
				PendingChildRepaint& m = t->top->moved.AddKey(this);
				m.ctrl = this;
				m.from = from;
				m.to = to;
				WakeTimerAt(GetTickCount()); // repainted after the message, or at that tick
			}
		}
		NotifyState(POSITION);
		return;
	}
	// Invalidated here for the old place and again after UpdateRect for the new one.
	if(parent && !dh)
		InvalidateFrame();
	hpos = horz;
	vpos = vert;
	inFrame = inFrameFlag;
	UpdateRect(true);
	if(parent)
		InvalidateFrame();
	NotifyState(POSITION);
}

static int Clamp10000(int v) { return min(max(v, -10000), 10000); }

// The limit of 10000 keeps the values, and the sum of position and size, within the 16 bits of
// StoreRect.
Ctrl& Ctrl::PlaceAt(int x, int y, int cx, int cy)
{
	x = Clamp10000(x);
	y = Clamp10000(y);
	cx = Clamp10000(cx);
	cy = Clamp10000(cy);
	return SetPlacement(LogPos(MakePlacement(ALIGN_START, x, cx), MakePlacement(ALIGN_START, y, cy)), false);
}

Ctrl& Ctrl::PlaceRect(const Rect& r)
{
	return PlaceAt(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Skips both the limit of PlaceAt and the native window branch of SetPlacement: it writes the
// placement fields even for an open top-level ctrl.
Ctrl& Ctrl::PlaceRectRaw(const Rect& r)
{
	ApplyPlacement(MakePlacement(ALIGN_START, r.left, r.right - r.left),
	               MakePlacement(ALIGN_START, r.top, r.bottom - r.top), false);
	return *this;
}

// Passes true for inFrame, so the position counts from the parent's outer corner and not from its
// view as in PlaceAt.
Ctrl& Ctrl::AnchorLeftTop(int x, int y, int cx, int cy)
{
	return SetPlacement(LogPos(MakePlacement(ALIGN_START, x, cx), MakePlacement(ALIGN_START, y, cy)), true);
}

Ctrl& Ctrl::AnchorRect(const Rect& r)
{
	return AnchorLeftTop(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

Ctrl& Ctrl::AnchorFill()
{
	// Two margins of 0 stretch the ctrl over the whole extent in each direction.
	PlaceHorz(MakePlacement(ALIGN_BOTH, 0, 0));
	return PlaceVert(MakePlacement(ALIGN_BOTH, 0, 0));
}

Ctrl& Ctrl::AnchorLeftScaled(int a, int b)    { return AnchorLeft(LayoutZoomX(a), LayoutZoomX(b)); }
Ctrl& Ctrl::AnchorRightScaled(int a, int b)   { return AnchorRight(LayoutZoomX(a), LayoutZoomX(b)); }
Ctrl& Ctrl::AnchorTopScaled(int a, int b)     { return AnchorTop(LayoutZoomY(a), LayoutZoomY(b)); }
Ctrl& Ctrl::AnchorBottomScaled(int a, int b)  { return AnchorBottom(LayoutZoomY(a), LayoutZoomY(b)); }
Ctrl& Ctrl::AnchorHorzStretchScaled(int a, int b) { return AnchorHorzStretch(LayoutZoomX(a), LayoutZoomX(b)); }
Ctrl& Ctrl::AnchorVertStretchScaled(int a, int b) { return AnchorVertStretch(LayoutZoomY(a), LayoutZoomY(b)); }
Ctrl& Ctrl::AnchorHorzCenterScaled(int size, int offset) { return AnchorHorzCenter(LayoutZoomX(size), LayoutZoomX(offset)); }
Ctrl& Ctrl::AnchorVertCenterScaled(int size, int offset) { return AnchorVertCenter(LayoutZoomY(size), LayoutZoomY(offset)); }

// Rectangles.

Rect Ctrl::ViewRect() const
{
	GuiLock __;
	int n = FrameCount();
	if(n == 0) {
		Size sz = GetSize();
		return Rect(0, 0, sz.cx, sz.cy);
	}
	// The innermost frame's entry holds what all the frames left over in the last layout pass.
	return FrameEntry(n - 1).GetRect();
}

Size Ctrl::ViewSize() const
{
	Rect r = ViewRect();
	return Size(Width(r), Height(r));
}

// Climbs to the top ctrl, whose rectangle comes from the back end, and adds one offset per level:
// the parent's outer corner for a ctrl in the frame, the view's corner otherwise.
Rect Ctrl::ScreenRect() const
{
	GuiLock __;
	if(!parent)
		return BackEndScreenRect();
	Rect base = inFrame ? parent->ScreenRect() : parent->ScreenViewRect();
	return OffsetRect(PlacedRect(), TopLeft(base));
}

Rect Ctrl::ScreenViewRect() const
{
	GuiLock __;
	return OffsetRect(ViewRect(), TopLeft(ScreenRect()));
}

// Each level is clipped by the visible part of its parent. A fully hidden ctrl gives an empty
// rectangle that still has a position.
Rect Ctrl::VisibleScreenRect() const
{
	GuiLock __;
	if(!parent)
		return ClipKeepingCorner(BackEndScreenRect(), GetVirtualScreenRect());
	// Within the parent's, which lies within the virtual screen already (the system answers
	// each question about that screen with three calls to its server under Wine).
	Rect base = inFrame ? parent->ScreenRect() : parent->ScreenViewRect();
	return ClipKeepingCorner(OffsetRect(PlacedRect(), TopLeft(base)),
	                         inFrame ? parent->VisibleScreenRect() : parent->VisibleScreenView());
}

// For an unclipped ctrl at 100, 100, 300, 200 with the view 2, 2, 198, 98 the result is 102, 102,
// 298, 198.
Rect Ctrl::VisibleScreenView() const
{
	GuiLock __;
	Rect V = VisibleScreenRect();
	Rect v = ViewRect();
	Rect r;
	r.left = V.left + max(v.left, 0);
	r.top = V.top + max(v.top, 0);
	r.right = min(max(V.left + v.right, r.left), V.right);
	r.bottom = min(max(V.top + v.bottom, r.top), V.bottom);
	return r;
}

// Sizes.

Size Ctrl::MinimumSize() const
{
	int h = GetStdFontSize().cy;
	// A font height of 16 and an extra of 2 give 8 by 22 before the frames add theirs.
	return AddFrameSizes(h / 2, h + 2 * MinSizeExtra() + 2);
}

Size Ctrl::StandardSize() const
{
	Size sz = MinimumSize();
	// The factor also multiplies the width that the frames added.
	sz.cx *= 10;
	return sz;
}

Size Ctrl::MaximumSize() const
{
	Rect r = GetVirtualScreenRect();
	return Size(Width(r), Height(r));
}

Size Ctrl::AddFrameSizes(int cx, int cy) const
{
	GuiLock __;
	Size sz(cx, cy);
	// Runs from the innermost frame outwards, the reverse of the layout pass, because each frame
	// encloses the size built so far.
	for(int i = FrameCount() - 1; i >= 0; i--)
		FrameEntry(i).frame->FrameAddSize(sz);
	return sz;
}

// Work areas of the monitors, listed once.

static Vector<Rect>& MonitorWorkAreas()
{
	static Vector<Rect> list = [] {
		Vector<Rect> v;
		EnumWorkAreas(v);
		return v;
	}();
	return list;
}

// A point in no work area, such as one over the taskbar, gets the primary work area, which is
// asked for anew each time, unlike the stored list.
Rect WorkAreaAt(Point p)
{
	{
		GuiLock __;
		for(const Rect& r : MonitorWorkAreas())
			if(Contains(r, p))
				return r;
	}
	return GetPrimaryWorkArea();
}

} // namespace Qel
