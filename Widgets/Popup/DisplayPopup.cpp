// The display pop-up: where it goes on the screen, when it opens and closes, and the mouse
// passed through to the owner.
#include <Widgets/Widgets.h>

#include <mutex>

namespace Qel {

namespace {

DisplayPopup *sFirst = nullptr; // the head of the list of every pop-up, GUI thread only

// The one-pixel border in the text colour around the shown value.
struct TextBorder : CtrlFrame {
	void FrameLayout(Rect &r) override {
		r = Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
	}
	// Must stay the counterpart of FrameLayout: one pixel on each side makes two per axis.
	void FrameAddSize(Size &sz) override {
		sz.cx += 2;
		sz.cy += 2;
	}
	void FramePaint(Draw &w, const Rect &r) override { DrawRectOutline(w, r, StyleText()); }
};

// The border holds no state, so one object, built on first use, can serve all pop-ups.
TextBorder &SharedTextBorder() {
	static TextBorder b;
	return b;
}

// A drag started in this process holds the pop-up as it is: the drag's own loop answers the
// mouse, and the drop-target feedback would otherwise close it under the pointer.
bool InternalDragRuns() {
	return GetDragSourceCtrl() != nullptr;
}

bool FocusHook(Ctrl *, int reason) {
	// Gaining focus matters because Resync shows a pop-up only while its owner's top-level window
	// has the focus.
	if (reason == Ctrl::FOCUS)
		DisplayPopup::SyncAll();
	return false;
}

bool MouseHook(Ctrl *, bool, int, Point, int, dword) {
	// Whether a pop-up may stay depends on the pointer position, which can change without an event
	// reaching the pop-up or its owner.
	DisplayPopup::SyncAll();
	return false;
}

bool Inside(const Rect &r, Point p) {
	// The right and bottom edges are outside, and a null rectangle contains no point.
	return !r.IsNullInstance() && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

// Joins the list at its head. However many pop-ups are built, call_once installs the two hooks a
// single time.
DisplayPopup::DisplayPopup() {
	next = sFirst;
	if (sFirst)
		sFirst->prev = this;
	sFirst = this;
	SetFrame(SharedTextBorder());
	SetWantsFocus(false);
	static std::once_flag hooks;
	std::call_once(hooks, [] {
		InstallStateHook(FocusHook);
		InstallMouseHook(MouseHook);
	});
}

// Without a predecessor this is the head, so sFirst itself moves on. Staying linked would leave
// SyncAll walking into a destroyed object.
DisplayPopup::~DisplayPopup() {
	(prev ? prev->next : sFirst) = next;
	if (next)
		next->prev = prev;
}

void DisplayPopup::SyncAll() {
	for (DisplayPopup *p = sFirst; p;) {
		DisplayPopup *n = p->next; // a resync may close a window, never a pop-up
		if (p->owner && p->owner->IsWindowOpen())
			p->Resync();
		p = n;
	}
}

// Records what to show and leaves the decision whether to show it to Resync. With tool tips off or
// during an internal drag nothing is recorded.
void DisplayPopup::ShowItem(Ctrl *o, const Rect &r, const Value &v, const Display *d, Color i, Color pp,
                            dword st, int m) {
	if (!ToolTipsEnabled() || InternalDragRuns())
		return;
	if (r == item && o == owner && v.IsEqual(value) && d == display && i == ink && pp == paper && st == style)
		return;
	owner = o;
	item = r;
	value = v;
	display = d;
	ink = i;
	paper = pp;
	style = st;
	margin = m;
	// The pop-up covers the item and receives the pointer in its place, so it carries the owner's
	// tip.
	if (o)
		SetTip(o->GetTip());
	Resync();
	Invalidate();
}

void DisplayPopup::Dismiss() {
	if (InternalDragRuns())
		return;
	// Without a display Resync closes the window. It also makes a following ShowItem for the same
	// item count as a change, so the item can open again.
	display = nullptr;
	Resync();
}

// Decides from the recorded item, the focus, a running drag and the pointer whether the window is
// opened, moved or closed.
void DisplayPopup::Resync() {
	// Window work belongs to the main thread, so another thread posts the call. The handle is
	// tested when the call runs, as the pop-up may be gone by then.
	if (!IsMainThread()) {
		PteHandle<Ctrl> self(this);
		PostCallOf(this, [self] {
			if (self)
				static_cast<DisplayPopup *>(self.Get())->Resync();
		}, 0);
		return;
	}
	bool show = false;
	Ctrl *o = owner;
	Rect wanted;
	if (display && o && GetDropTargetCtrl() != o && GetDropTargetCtrl() != this && o->TopCtrl() &&
	    o->TopCtrl()->HasFocusWithin() && !item.IsNullInstance()) {
		Size std = display->GetStdSize(value);
		Size sz = item.GetSize();
		// Shows values that do not fit: with a margin of 2 and an item 100 wide, a value of 96
		// fits exactly and one of 97 opens the pop-up.
		if (sz.cx < 2 * margin + std.cx || sz.cy < std.cy) {
			Rect sv = o->ScreenViewRect();
			// The item is in the owner's view coordinates. Its visible part, clipped to the view
			// and moved to the screen, is the area the pointer must be in.
			int l = std::max(item.left, 0);
			Rect s;
			s.left = sv.left + l;
			s.top = item.top < 0 ? sv.top : sv.top + item.top;
			s.right = item.right < l ? sv.left + l : std::min(sv.left + item.right, sv.right);
			s.bottom = std::max(std::min(sv.top + item.bottom, sv.bottom), s.top);
			screenItem = s;
			if (Inside(s, GetPointerPos())) {
				show = true;
				// One pixel is added all round for the border, so the value lands exactly over the
				// item. The size grows to fit: left 10, right 60, margin 2 and a value 90 wide put
				// the right edge at 104 before that pixel.
				Rect p(sv.left + item.left - 1, sv.top + item.top - 1,
				       sv.left + std::max(item.right, item.left + std.cx + 2 * margin) + 1,
				       sv.top + std::max(item.bottom, item.top + std.cy) + 1);
				Rect wa = WorkAreaAt(Point(p.left, p.bottom));
				int w = p.right - p.left, h = p.bottom - p.top;
				// Shifts the window into the work area and cuts it if it is still too wide: 1900
				// to 2000 in an area ending at 1920 becomes 1820 to 1920.
				if (p.left < wa.left) {
					p.left = wa.left;
					p.right = std::min(p.left + w, wa.right);
				} else if (p.right > wa.right) {
					p.left = std::max(wa.right - w, wa.left);
					p.right = wa.right;
				}
				if (p.top < wa.top) {
					p.top = wa.top;
					p.bottom = std::min(p.top + h, wa.bottom);
				} else if (p.bottom > wa.bottom) {
					// With more room above, the window grows upwards from the item's bottom edge;
					// otherwise its lower part is cut off.
					if (wa.bottom - p.top < p.top - wa.top) { // more room above
						p.bottom = sv.top + item.bottom;
						p.top = std::max(p.bottom - h, wa.top);
					} else
						p.bottom = wa.bottom;
				}
				wanted = p;
			}
		}
	}
	if (show) {
		// Placed before opening, so it appears at its final position; an open window is just
		// moved.
		PlaceRect(wanted);
		if (!IsWindowOpen())
			OpenPopup(o, true, false, false, false);
	} else if (IsWindowOpen() && !InternalDragRuns())
		CloseWindow();
}

bool DisplayPopup::HasMouse() const {
	return IsUnderPointer() || (owner && owner->IsUnderPointer());
}

// Goes through screen coordinates: with the pop-up's view at 105 and the owner's at 100, x 3
// becomes 8.
Point DisplayPopup::ToOwner(Point p) const {
	if (!owner)
		return p;
	Rect a = ScreenViewRect(), b = owner->ScreenViewRect();
	return Point(p.x + a.left - b.left, p.y + a.top - b.top);
}

void DisplayPopup::PaintView(Draw &w) {
	Size sz = ViewSize();
	// Filled before the display is tested, so a pop-up without one still paints an opaque area.
	w.FillRect(0, 0, sz.cx, sz.cy, StylePaper());
	if (!display)
		return;
	Rect r(0, 0, sz.cx, sz.cy);
	display->PaintBackground(w, r, value, ink, paper, style);
	// The background covers the full view; the margin insets just the value, matching the width
	// test in Resync.
	r.left += margin;
	if (centerVertically)
		r.top += (sz.cy - display->GetStdSize(value).cy) / 2;
	display->Paint(w, r, value, ink, paper, style);
}

void DisplayPopup::PointerMove(Point p, dword) {
	Rect v = ScreenViewRect();
	// Tests the visible item and not the pop-up, which may be larger; otherwise it would stay open
	// over the item's neighbours.
	if (!Inside(screenItem, Point(p.x + v.left, p.y + v.top)))
		PointerLeave();
}

void DisplayPopup::PointerLeave() {
	Dismiss();
}

// This and the handlers below pass the mouse on in the owner's coordinates, so that the covered
// item still responds.
void DisplayPopup::LeftPress(Point p, dword k) {
	if (owner)
		owner->LeftPress(ToOwner(p), k);
}

void DisplayPopup::LeftDoubleClick(Point p, dword k) {
	if (owner)
		owner->LeftDoubleClick(ToOwner(p), k);
}

void DisplayPopup::LeftDragStart(Point p, dword k) {
	if (owner)
		owner->LeftDragStart(ToOwner(p), k);
}

void DisplayPopup::LeftRelease(Point p, dword k) {
	if (owner)
		owner->LeftRelease(ToOwner(p), k);
}

void DisplayPopup::RightPress(Point p, dword k) {
	if (owner)
		owner->RightPress(ToOwner(p), k);
}

void DisplayPopup::WheelTurn(Point p, int delta, dword k) {
	if (owner)
		owner->WheelTurn(ToOwner(p), delta, k);
}

} // namespace Qel
