// Mouse dispatch: click bookkeeping (double and triple clicks, auto-repeat, long press, drag
// start), routing to the capture ctrl or the topmost ctrl under the point, enter and leave
// tracking, hooks, the user-action log, capture, cursors and the ignore switches.
#include "CtrlInternal.h"

namespace Qel {

namespace {

// The code below tests these handles after calling handlers, which may destroy the ctrl.
PteHandle<Ctrl> sPointerCtrl;
PteHandle<Ctrl> sCaptureCtrl;
// Holds the top ctrl passed to DispatchMousePress, not the child that was hit; timed events are
// routed down from it again.
PteHandle<Ctrl> sPressCtrl;
// Indexed by button code: 0 middle, 1 left, 2 right. An x of INT_MIN means there is no press that
// could still become a drag or a long press.
Point           sPressPoint[3] = {Point(INT_MIN, INT_MIN), Point(INT_MIN, INT_MIN), Point(INT_MIN, INT_MIN)};
Point           sDoublePoint[3] = {Point(INT_MIN, INT_MIN), Point(INT_MIN, INT_MIN), Point(INT_MIN, INT_MIN)};
dword           sDoubleTick[3];
// A separate flag is needed because 0 is a valid tick count.
bool            sDoubleTickSet[3];
// Last mouse position relative to the top ctrl, used by the timed events, which carry no position
// of their own.
Point           sWindowPoint;
// Last position given to MouseEventToCtrl, relative to that target's frame; RefreshCursor repeats
// its query there.
Point           sTargetPoint;
// Only the address is used, as the shared key of the repeat and long press calls.
byte            sMouseTimerId;
bool            sFrameEntered;
bool            sViewEntered;
bool            sIgnore;
bool            sIgnorePending;
// Set by WheelTurn once the wheel has gone to the parent, so DeliverMouse doesn't report it there
// a second time.
bool            sWheelPassedUp;
Image           sOverrideCursor;

bool IsNullPoint(Point p) { return p.x == INT_MIN; }

bool IsButtonDown(int button)
{
	return button == BUTTON_LEFT ? IsLeftButtonDown() : button == BUTTON_RIGHT ? IsRightButtonDown() : IsMiddleButtonDown();
}

bool AnyButtonDown() { return IsLeftButtonDown() || IsRightButtonDown() || IsMiddleButtonDown(); }

// The larger of the two axis distances: (10, 10) and (13, 6) are 4 apart.
int MaxNorm(Point a, Point b) { return max(abs(a.x - b.x), abs(a.y - b.y)); }

} // namespace

dword GetKeyFlags()
{
	dword f = 0;
	if(IsCtrlDown())
		f |= K_CTRL;
	if(IsShiftDown())
		f |= K_SHIFT;
	if(IsAltDown())
		f |= K_ALT;
	if(IsLeftButtonDown())
		f |= K_MOUSELEFT;
	if(IsRightButtonDown())
		f |= K_MOUSERIGHT;
	if(IsMiddleButtonDown())
		f |= K_MOUSEMIDDLE;
	return f;
}

Ctrl *GetCaptureCtrl()      { GuiLock __; return sCaptureCtrl; }
Ctrl *GetPointerCtrl()      { GuiLock __; return sPointerCtrl; }
Image GetOverrideCursor()   { GuiLock __; return sOverrideCursor; }
bool  IsMouseIgnored()      { return sIgnore; }

// Forgets the ctrl without sending it MOUSE_LEAVE.
void ForgetPointerCtrlWithin(const Ctrl *ctrl)
{
	GuiLock __;
	Ctrl *p = sPointerCtrl;
	if(p && (p == ctrl || ctrl->IsAncestorOf(p))) {
		sPointerCtrl.Release();
		sFrameEntered = sViewEntered = false;
	}
}

bool IsWithinDoubleClickTime(dword tick)
{
	// Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
	// ms. A tick of 0 stands for no earlier click.
	return tick != 0 && GetTickCount() - tick < dword(DoubleClickTime());
}

// Also clears the press points, so neither a drag nor a long press can follow until the next
// press.
void KillMouseTimers()
{
	GuiLock __;
	for(Point& p : sPressPoint)
		p = Point(INT_MIN, INT_MIN);
	sPressCtrl.Release();
	KillTimedCalls(&sMouseTimerId);
}

// The user-action log.

static void LogMouseEvent(const char *prefix, const Ctrl *ctrl, int code, Point p)
{
	if(!IsUserLog())
		return;
	int action = code & MOUSE_ACTION;
	const char *what = action == MOUSE_WHEEL ? "WHEEL" : action == BUTTON_DOWN ? "DOWN" : action == BUTTON_UP ? "UP"
	                 : action == BUTTON_DOUBLE ? "DOUBLE" : nullptr;
	// Moves, cursor queries and timed events aren't logged.
	if(!what)
		return;
	int button = code & MOUSE_BUTTON;
	String s = prefix;
	s += button == BUTTON_RIGHT ? "RIGHT" : button == BUTTON_LEFT ? "LEFT" : "MIDDLE";
	s += what;
	s += Sprintf(" [%d, %d] (", p.x, p.y);
	if(IsAltDown())
		s += " ALT";
	if(IsCtrlDown())
		s += " CTRL";
	if(IsShiftDown())
		s += " SHIFT";
	if(IsLeftButtonDown())
		s += " LEFT";
	if(IsRightButtonDown())
		s += " RIGHT";
	if(IsMiddleButtonDown())
		s += " MIDDLE";
	s += " ) " + DescribeCtrl(ctrl);
	UserLog(s);
}

// Delivery to one ctrl.

Image Ctrl::DeliverFrameMouse(int code, Point p, int delta, dword keyflags)
{
	GuiLock __;
	if(CallMouseHooks(this, true, code, p, delta, keyflags))
		return ArrowCursorImage();
	LogMouseEvent("FRAME ", this, code, p);
	SetLastEventCtrl(this);
	// The parent's handler may destroy this ctrl, so the handle is tested before dispatching to
	// it.
	PteHandle<Ctrl> self(this);
	if(parent)
		parent->ChildFrameMouse(this, code, p, delta, keyflags);
	return self ? DispatchFrameMouse(code, p, delta, keyflags) : ArrowCursorImage();
}

Image Ctrl::DeliverMouseWithHooks(int code, Point p, int delta, dword keyflags)
{
	GuiLock __;
	if(CallMouseHooks(this, false, code, p, delta, keyflags))
		return ArrowCursorImage();
	LogMouseEvent("", this, code, p);
	PteHandle<Ctrl> self(this);
	// The wheel is left out because DeliverMouse reports it to the parent afterwards, and only if
	// the ctrl didn't pass it up.
	if(parent && (code & MOUSE_ACTION) != MOUSE_WHEEL)
		parent->ChildMouse(this, code, p, delta, keyflags);
	return self ? DeliverMouse(code, p, delta, keyflags) : ArrowCursorImage();
}

Image Ctrl::DeliverMouse(int code, Point p, int delta, dword keyflags)
{
	GuiLock __;
	// Wheel deliveries nest, since WheelTurn calls DeliverMouse on the parent. Saving and
	// restoring gives each level its own flag.
	bool saved = sWheelPassedUp;
	sWheelPassedUp = false;
	PteHandle<Ctrl> self(this);
	Image m = DispatchMouse(code, p, delta, keyflags);
	if(self && code == MOUSE_WHEEL && !sWheelPassedUp && parent)
		parent->ChildMouse(this, code, p, delta, keyflags);
	sWheelPassedUp = saved;
	return m;
}

Image Ctrl::DispatchFrameMouse(int, Point, int, dword) { return ArrowCursorImage(); }

Image Ctrl::DispatchMouse(int code, Point p, int delta, dword keyflags)
{
	switch(code) {
	case MOUSE_ENTER:            PointerEnter(p, keyflags); break;
	case MOUSE_MOVE:             PointerMove(p, keyflags); break;
	case MOUSE_LEAVE:            PointerLeave(); break;
	// The one code whose handler supplies the cursor image; the others end with the arrow.
	case CURSOR_QUERY:           return PointerImage(p, keyflags);
	case MOUSE_WHEEL:            WheelTurn(p, delta, keyflags); break;
	case LEFT_DOWN:              LeftPress(p, keyflags); break;
	case RIGHT_DOWN:             RightPress(p, keyflags); break;
	case MIDDLE_DOWN:            MiddlePress(p, keyflags); break;
	case LEFT_UP:                LeftRelease(p, keyflags); break;
	case RIGHT_UP:               RightRelease(p, keyflags); break;
	case MIDDLE_UP:              MiddleRelease(p, keyflags); break;
	case LEFT_DOUBLE:            LeftDoubleClick(p, keyflags); break;
	case RIGHT_DOUBLE:           RightDoubleClick(p, keyflags); break;
	case MIDDLE_DOUBLE:          MiddleDoubleClick(p, keyflags); break;
	// In the repeat, drag, long press and triple codes, the low bits are 1 for left, 2 for right
	// and 0 for middle.
	case BUTTON_REPEAT | 1:      LeftAutoRepeat(p, keyflags); break;
	case BUTTON_REPEAT | 2:      RightAutoRepeat(p, keyflags); break;
	case BUTTON_REPEAT | 0:      MiddleAutoRepeat(p, keyflags); break;
	case BUTTON_DRAG | 1:        LeftDragStart(p, keyflags); break;
	case BUTTON_DRAG | 2:        RightDragStart(p, keyflags); break;
	case BUTTON_DRAG | 0:        MiddleDragStart(p, keyflags); break;
	case BUTTON_HOLD | 1:        LeftLongPress(p, keyflags); break;
	case BUTTON_HOLD | 2:        RightLongPress(p, keyflags); break;
	case BUTTON_HOLD | 0:        MiddleLongPress(p, keyflags); break;
	case LEFT_TRIPLE:            LeftTripleClick(p, keyflags); break;
	case BUTTON_TRIPLE | 2:      RightTripleClick(p, keyflags); break;
	case BUTTON_TRIPLE | 0:      MiddleTripleClick(p, keyflags); break;
	}
	return ArrowCursorImage();
}

void Ctrl::WheelTurn(Point p, int delta, dword keyflags)
{
	GuiLock __;
	if(!parent)
		return;
	// Goes through screen coordinates into the parent's view. With this view at (110, 220) and the
	// parent's at (100, 200), point (5, 5) becomes (15, 25).
	Point s = p + TopLeft(ScreenViewRect());
	Rect pv = parent->ScreenViewRect();
	if(Contains(pv, s)) {
		parent->DeliverMouse(MOUSE_WHEEL, s - TopLeft(pv), delta, keyflags);
		// Set after the nested DeliverMouse, which restores the flag to its earlier value on
		// return.
		sWheelPassedUp = true;
	}
}

// Routing.

bool Ctrl::AcceptsMouse() const
{
	GuiLock __;
	// Visibility is checked along the whole parent chain, but enabled just for this ctrl.
	return IsShownDeep() && enabled && IsWindowOpen() && !ignoresMouse;
}

// On a hit, p is changed to the child's frame coordinates; otherwise it is left alone.
Ctrl *Ctrl::MouseChildAt(Point& p)
{
	GuiLock __;
	Rect v = ViewRect();
	bool inView = Contains(v, p);
	Point q = inView ? p - TopLeft(v) : p;
	// Later siblings are painted on top, so the search runs backwards. A point inside the view can
	// hit just view children, a point outside it just frame children.
	for(Ctrl *c = lastChild; c; c = c->prevSibling)
		if(c->inFrame != inView && c->AcceptsMouse() && Contains(c->PlacedRect(), q)) {
			p = q - TopLeft(c->PlacedRect());
			return c;
		}
	return nullptr;
}

// Descends to the deepest visible ctrl under the point, disabled ones included, and leaves p
// relative to that ctrl's frame. Returns null when no child is hit.
Ctrl *ChildAtPoint(Ctrl *ctrl, Point& p, bool frameCoordinates)
{
	GuiLock __;
	if(!frameCoordinates)
		p = p + TopLeft(ctrl->ViewRect());
	Ctrl *found = nullptr;
	for(;;) {
		Rect v = ctrl->ViewRect();
		bool inView = Contains(v, p);
		Point q = inView ? p - TopLeft(v) : p;
		Ctrl *hit = nullptr;
		for(Ctrl *c = ctrl->LastChild(); c; c = c->PrevSibling())
			if(c->IsVisible() && c->IsInFrame() != inView && Contains(c->PlacedRect(), q)) {
				hit = c;
				break;
			}
		if(!hit)
			return found;
		p = q - TopLeft(hit->PlacedRect());
		ctrl = found = hit;
	}
}

Image MouseEventToCtrl(Ctrl *ctrl, int code, Point p, int delta)
{
	GuiLock __;
	// Kept in frame coordinates, before any conversion to the view.
	sTargetPoint = p;
	dword extra = (code & MOUSE_ACTION) == BUTTON_DOUBLE ? dword(K_MOUSEDOUBLE)
	            : (code & MOUSE_ACTION) == BUTTON_TRIPLE ? dword(K_MOUSETRIPLE) : 0;
	PteHandle<Ctrl> self(ctrl);
	if(sPointerCtrl != ctrl) {
		PteHandle<Ctrl> old(sPointerCtrl);
		if(old) {
			// The old ctrl gets its view leave, then its frame leave, before the new one is
			// entered. Each handler may destroy either ctrl, hence the repeated handle tests.
			old->DeliverMouseWithHooks(MOUSE_LEAVE, Point(0, 0), 0, GetKeyFlags());
			if(old)
				old->DeliverFrameMouse(MOUSE_LEAVE, Point(0, 0), 0, GetKeyFlags());
		}
		sFrameEntered = sViewEntered = false;
		if(!self)
			return ArrowCursorImage();
		sPointerCtrl = ctrl;
		sFrameEntered = true;
		ctrl->DeliverFrameMouse(MOUSE_ENTER, p, 0, GetKeyFlags());
		if(!self)
			return ArrowCursorImage();
	}
	Rect v = ctrl->ViewRect();
	bool inside = Contains(v, p);
	// Entering and leaving the view are worked out here by comparing with the last known state,
	// and come before the event itself.
	if(inside != sViewEntered) {
		sViewEntered = inside;
		ctrl->DeliverMouseWithHooks(inside ? MOUSE_ENTER : MOUSE_LEAVE, p - TopLeft(v), 0, GetKeyFlags());
		if(!self)
			return ArrowCursorImage();
	}
	dword flags = GetKeyFlags() | extra;
	// Outside the view the event goes to the frame, unless the ctrl holds the capture. Then it
	// gets view coordinates that may be negative: with the view at (2, 2), point (-3, 10) arrives
	// as (-5, 8).
	if(!inside && !ctrl->HoldsCapture())
		return ctrl->DeliverFrameMouse(code, p, delta, flags);
	return ctrl->DeliverMouseWithHooks(code, p - TopLeft(v), delta, flags);
}

Image RouteMouse(Ctrl *ctrl, int code, Point p, int delta)
{
	GuiLock __;
	Ctrl *capture = sCaptureCtrl;
	if(capture && capture != ctrl && capture->AcceptsMouse()) {
		// Shifts the point from the frame of ctrl to that of the capture ctrl. With corners at
		// (300, 50) and (100, 20), point (1, 1) becomes (201, 31).
		Point d = TopLeft(ctrl->ScreenRect()) - TopLeft(capture->ScreenRect());
		return MouseEventToCtrl(capture, code, p + d, delta);
	}
	if(!ctrl->IsEnabled())
		return ArrowCursorImage();
	// A wheel turn entering at a top ctrl goes to the window with the focus instead, with the
	// point taken anew from the real pointer position.
	if(code == MOUSE_WHEEL && !ctrl->GetParent())
		if(Ctrl *f = GetFocusCtrl()) {
			ctrl = f->TopCtrl();
			p = GetPointerPos() - TopLeft(ctrl->ScreenRect());
		}
	// MouseChildAt rewrites its argument on a hit, so it works on a copy.
	Point q = p;
	if(Ctrl *child = ctrl->MouseChildAt(q))
		return RouteMouse(child, code, q, delta);
	return MouseEventToCtrl(ctrl, code, p, delta);
}

// Clicks and the timed events.

static void RouteFromPressCtrl(int code)
{
	// Routed anew from the top, so the event reaches whatever lies under the last known point, or
	// the capture ctrl.
	if(Ctrl *c = sPressCtrl)
		RouteMouse(c, code, sWindowPoint, 0);
}

static void MouseRepeatTick(int button)
{
	GuiLock __;
	Ctrl *c = sPressCtrl;
	// This is where the repeat ends if no release arrived.
	if(!c || !IsButtonDown(button)) {
		KillMouseTimers();
		return;
	}
	// Without focus in the pressed window the tick is skipped, but the timer keeps running.
	if(c->HasFocusWithin())
		RouteFromPressCtrl(BUTTON_REPEAT | button);
}

static void StartMouseRepeat(int button)
{
	SetTimedCall(-KeyboardRepeatMs(), [=] { MouseRepeatTick(button); }, &sMouseTimerId);
}

static void MouseHoldCheck(int button)
{
	GuiLock __;
	// Fails once a drag has begun or the pointer has moved far enough. With a drag distance of 4,
	// moving by 4 already rules out the long press, while a drag needs 5.
	if(IsNullPoint(sPressPoint[button]) || MaxNorm(sPressPoint[button], sWindowPoint) >= DragDistance())
		return;
	if(sPressCtrl && IsButtonDown(button))
		RouteFromPressCtrl(BUTTON_HOLD | button);
}

Image DispatchMousePress(Ctrl *top, int code, Point p, int delta)
{
	GuiLock __;
	int action = code & MOUSE_ACTION;
	if(code == MOUSE_MOVE) {
		if(sPressCtrl == top)
			for(int button : {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE}) {
				Point& pp = sPressPoint[button];
				if(!IsNullPoint(pp) && MaxNorm(pp, p) > DragDistance() && IsButtonDown(button)) {
					Point at = pp;
					// Cleared before routing, so one press starts at most one drag. The drag is
					// reported at the press point, from the copy, not where the pointer is now.
					pp = Point(INT_MIN, INT_MIN);
					RouteMouse(top, BUTTON_DRAG | button, at, 0);
				}
			}
		sWindowPoint = p;
	}
	else {
		sWindowPoint = p;
		int button = code & MOUSE_BUTTON;
		if(action == BUTTON_DOWN && button < 3) {
			// The repeat starts after one keyboard delay and the long press is checked after two:
			// 250 ms gives 250 and 500.
			int delay = KeyboardDelayMs();
			SetTimedCall(delay, [=] { StartMouseRepeat(button); }, &sMouseTimerId);
			SetTimedCall(2 * delay, [=] { MouseHoldCheck(button); }, &sMouseTimerId);
			sPressPoint[button] = p;
			// A press soon after a double click and close to it becomes a triple click. Only code
			// changes; action stays BUTTON_DOWN.
			if(sDoubleTickSet[button] && MaxNorm(sDoublePoint[button], p) < DragDistance()
			   && GetTickCount() - sDoubleTick[button] < dword(DoubleClickTime()))
				code = BUTTON_TRIPLE | button;
			sPressCtrl = top;
		}
		else if(action == BUTTON_DOUBLE && button < 3) {
			// Remembered for the triple click test. No press point is set, so the second press of
			// a double click starts neither a drag nor a long press.
			sDoubleTick[button] = GetTickCount();
			sDoubleTickSet[button] = true;
			sDoublePoint[button] = p;
			SetTimedCall(KeyboardDelayMs(), [=] { StartMouseRepeat(button); }, &sMouseTimerId);
			sPressCtrl = top;
		}
	}
	// An event for another top ctrl ends the tracked press.
	if(sPressCtrl != top)
		sPressCtrl.Release();
	// Done before routing, so a handler that runs its own message loop gets no repeats.
	if(action == BUTTON_UP)
		KillMouseTimers();
	PteHandle<Ctrl> self(top);
	Image m = RouteMouse(top, code, p, delta);
	// Capture lasts only while a button is held: one grabbed with all buttons up ends with the
	// same event.
	if(!AnyButtonDown())
		ReleaseCaptureCtrl();
	return m;
}

Image DispatchWindowMouse(Ctrl *top, int code, Point p, int delta)
{
	GuiLock __;
	SetLastEventCtrl(top);
	Image m = DispatchMousePress(top, code, p, delta);
	SyncFocus();
	return m;
}

// Capture.

bool ReleaseCaptureCtrl()
{
	GuiLock __;
	Ctrl *c = sCaptureCtrl;
	if(!c)
		return false;
	PteHandle<Ctrl> h(c);
	// Called while the ctrl is still registered as the capture. SyncPointer comes after the
	// release, because it leaves a capturing ctrl alone.
	c->CancelTracking();
	sCaptureCtrl.Release();
	SyncPointer();
	if(h && h->TopCtrl()->HasNativeCapture())
		return h->TopCtrl()->ReleaseNativeCapture();
	return false;
}

bool Ctrl::GrabPointer()
{
	GuiLock __;
	// The earlier capture is given up even if the native capture then fails.
	ReleaseCaptureCtrl();
	if(!TopCtrl()->SetNativeCapture())
		return false;
	// Set directly, so no enter or leave events are sent for the change.
	sPointerCtrl = this;
	sCaptureCtrl = this;
	return true;
}

bool Ctrl::ReleasePointer()
{
	GuiLock __;
	return sCaptureCtrl == this ? ReleaseCaptureCtrl() : false;
}

bool Ctrl::HoldsCapture() const
{
	GuiLock __;
	// Both the internal record and the window's native capture are needed; the system can take the
	// latter away on its own.
	return sCaptureCtrl == this && TopCtrlConst()->HasNativeCapture();
}

bool Ctrl::IsUnderPointer() const { GuiLock __; return sPointerCtrl == this; }

bool Ctrl::HasPointerWithin() const
{
	GuiLock __;
	Ctrl *p = sPointerCtrl;
	return p && (p == this || IsAncestorOf(p));
}

bool Ctrl::PointerInViewRect(const Rect& r) const
{
	GuiLock __;
	if(!IsUnderPointer())
		return false;
	Rect s = Intersection(OffsetRect(r, TopLeft(ScreenViewRect())), VisibleScreenView());
	return Contains(s, GetPointerPos());
}

bool Ctrl::PointerInFrameRect(const Rect& r) const
{
	GuiLock __;
	if(!IsUnderPointer())
		return false;
	Rect s = Intersection(OffsetRect(r, TopLeft(ScreenRect())), VisibleScreenRect());
	return Contains(s, GetPointerPos());
}

Point Ctrl::PointerPosInView() const
{
	GuiLock __;
	return GetPointerPos() - TopLeft(VisibleScreenView());
}

void SyncPointer()
{
	GuiLock __;
	PteHandle<Ctrl> c(sPointerCtrl);
	// Sends the leave events no mouse message brought, for example after the ctrl was moved away
	// from under the pointer.
	if(c && !c->HoldsCapture() && !Contains(c->ScreenRect(), GetPointerPos())) {
		Point pos = GetPointerPos();
		if(sViewEntered)
			c->DeliverMouseWithHooks(MOUSE_LEAVE, pos - TopLeft(c->ScreenViewRect()), 0, GetKeyFlags());
		// The view's leave handler may have destroyed the ctrl.
		if(c && sFrameEntered)
			c->DeliverFrameMouse(MOUSE_LEAVE, pos - TopLeft(c->ScreenRect()), 0, GetKeyFlags());
		sFrameEntered = sViewEntered = false;
		sPointerCtrl.Release();
		KillMouseTimers();
	}
	RefreshCursor();
}

void RefreshCursor()
{
	GuiLock __;
	// The override wins over the ctrl's own cursor, which is asked for with a CURSOR_QUERY at the
	// last target point.
	if(!sOverrideCursor.IsEmpty())
		SetMouseCursor(sOverrideCursor);
	else if(Ctrl *c = sPointerCtrl)
		SetMouseCursor(MouseEventToCtrl(c, CURSOR_QUERY, sTargetPoint, 0));
	else
		SetMouseCursor(ArrowCursorImage());
}

// An empty image ends the override. The previous one is returned so that the caller can put it
// back.
Image OverrideCursor(const Image& image)
{
	GuiLock __;
	Image previous = sOverrideCursor;
	sOverrideCursor = image;
	RefreshCursor();
	if(!sPointerCtrl)
		SetMouseCursor(image.IsEmpty() ? ArrowCursorImage() : image);
	return previous;
}

WaitCursor::WaitCursor(bool show)
{
	if(show)
		Show();
}

WaitCursor::WaitCursor(int& elapsed) : elapsed(&elapsed), start(GetTickCount())
{
	// This is the parameter, holding the result of the last run. After a quick run it is negative,
	// and the wait cursor isn't shown.
	if(elapsed >= 0)
		Show();
}

void WaitCursor::Show()
{
	if(shown)
		return;
	previous = OverrideCursor(WaitCursorImage());
	shown = true;
}

WaitCursor::~WaitCursor()
{
	// Stores the run time less 500 ms, limited to 10000 either way: 800 ms gives 300, 200 ms gives
	// -300.
	if(elapsed)
		*elapsed = min(max(int(GetTickCount() - start) - 500, -10000), 10000);
	// Nested wait cursors must end in reverse order, since each puts back the image it replaced.
	if(shown)
		OverrideCursor(previous);
}

// Ignoring the mouse.

void IgnoreMouseUntilRelease()
{
	sIgnore = true;
	KillMouseTimers();
}

void IgnoreMouseIfPressed()
{
	// With no button down there is no release to wait for, so nothing is ignored.
	if(AnyButtonDown()) {
		sIgnore = true;
		KillMouseTimers();
		sIgnorePending = true;
	}
}

void EndIgnoredMouse()
{
	// Waits until all three buttons are up, whereas ResetMouseIgnore ends the ignoring at once.
	if(!AnyButtonDown()) {
		KillMouseTimers();
		sIgnore = sIgnorePending = false;
	}
}

void ResetMouseIgnore()
{
	KillMouseTimers();
	sIgnore = sIgnorePending = false;
}

} // namespace Qel
