// The keyboard focus: which ctrl holds it and which window holds the Win32 focus, the fixed
// order of the focus and activation notifications, the focus work left by dying ctrls, and
// the caret that follows the focus.
#include "CtrlInternal.h"

namespace Qel {

// These handles can turn null when their ctrl is destroyed, so the code below tests a handle again
// after each callback instead of trusting a raw pointer. The focus ctrl and the window ctrl are
// kept apart because the focus may sit in one top ctrl while another holds the Win32 focus.
static PteHandle<Ctrl> sFocusCtrl;
static PteHandle<Ctrl> sFocusWindowCtrl;
static PteHandle<Ctrl> sLastFocusWindowCtrl;
static PteHandle<Ctrl> sCaretCtrl;
// Focus asked for now but given by ProcessDeferredFocus. A SetFocusCore call in between drops it,
// even one that then fails.
static PteHandle<Ctrl> sDeferredFocusCtrl;
static PteHandle<Ctrl> sLastEventCtrl;
// DispatchKey swallows one key-up while this is set and clears it at once.
static bool            sSkipNextKeyUp;
static dword           sCaretBlinkStart;
static bool            sCaretPhase = true;

static Vector<PteHandle<Ctrl>>& DeferredFocusLostList()
{
	static Vector<PteHandle<Ctrl>> list;
	return list;
}

bool IsUserLog() { return user_log; }

void UserLog(const String& line)
{
	GetStdLog() << line << "\r\n";
}

Ctrl *GetFocusCtrl()              { GuiLock __; return sFocusCtrl; }
Ctrl *GetFocusWindowCtrl()        { GuiLock __; return sFocusWindowCtrl; }
Ctrl *GetLastFocusWindowCtrl()    { GuiLock __; return sLastFocusWindowCtrl; }
Ctrl *GetCaretCtrl()              { GuiLock __; return sCaretCtrl; }
void  ForgetCaretCtrl()           { GuiLock __; sCaretCtrl.Release(); }
Ctrl *GetLastEventCtrl()          { GuiLock __; return sLastEventCtrl; }
void  SetLastEventCtrl(Ctrl *c)   { GuiLock __; sLastEventCtrl = c; }
bool  GetSkipNextKeyUp()          { return sSkipNextKeyUp; }
void  SetSkipNextKeyUp(bool b)    { sSkipNextKeyUp = b; }
bool  IsCaretPhaseOn()            { return sCaretPhase; }

void SetFocusCtrlDirect(Ctrl *ctrl) { GuiLock __; sFocusCtrl = ctrl; }

void SetDeferredFocus(Ctrl *ctrl) { GuiLock __; sDeferredFocusCtrl = ctrl; }

void AppendDeferredFocusLost(Ctrl *ctrl)
{
	GuiLock __;
	DeferredFocusLostList().Add(PteHandle<Ctrl>(ctrl));
}

static void AccessKeysOff(Ctrl *top) { SetAccessKeysShown(top, false); }

// Each step tests the handle again, since the handler before it may have destroyed the ctrl or its
// parent. SyncFocus runs even for a null or dying ctrl, so the caret still leaves it.
void NotifyFocusLost(Ctrl *old)
{
	PteHandle<Ctrl> h(old);
	if(old && !old->IsBeingDestroyed()) {
		old->NotifyState(Ctrl::FOCUS);
		if(h && !h->IsBeingDestroyed())
			h->FocusLost();
		if(h && h->GetParent() && !h->GetParent()->IsBeingDestroyed())
			h->GetParent()->ChildFocusLost();
	}
	SyncFocus();
}

// Tells the old window that it lost activation, and only when the two ctrls have different tops: a
// focus move inside one window sends nothing here. A null now counts as a change.
static void NotifyTopChange(Ctrl *old, Ctrl *now)
{
	Ctrl *oldTop = old ? old->TopCtrl() : nullptr;
	Ctrl *newTop = now ? now->TopCtrl() : nullptr;
	if(!oldTop || oldTop == newTop || oldTop->IsBeingDestroyed())
		return;
	PteHandle<Ctrl> h(oldTop);
	oldTop->WindowDeactivatedBy(newTop);
	if(h)
		h->WindowDeactivated();
	if(h)
		h->NotifyState(Ctrl::DEACTIVATE);
	if(h)
		AccessKeysOff(h);
}

// The window is activated before the ctrl gains the focus. With no old ctrl, oldTop is null and
// the window counts as newly activated.
static void NotifyFocusGained(Ctrl *old, Ctrl *ctrl, bool activate)
{
	PteHandle<Ctrl> h(ctrl);
	Ctrl *oldTop = old ? old->TopCtrl() : nullptr;
	if(activate && h && sFocusCtrl == ctrl && ctrl->TopCtrl() != oldTop) {
		Ctrl *t = ctrl->TopCtrl();
		PteHandle<Ctrl> th(t);
		if(!t->IsBeingDestroyed()) {
			t->NotifyState(Ctrl::ACTIVATE);
			if(th)
				th->WindowActivated();
			if(th)
				SetAccessKeysShown(th, th->ShowsAccessKeys());
		}
	}
	// WindowActivated may have moved the focus, for example to a child. That nested change sent
	// its own notifications, so these go out only if ctrl still holds the focus.
	if(h && sFocusCtrl == ctrl && !ctrl->IsBeingDestroyed()) {
		ctrl->FocusGained();
		if(h)
			h->NotifyState(Ctrl::FOCUS);
		if(h && h->GetParent())
			h->GetParent()->ChildFocusGained();
	}
	SyncFocus();
}

// Returns true at once when ctrl already has the focus, and false for one that is null, not open,
// disabled or hidden. The focus state is written only after the native window has taken the Win32
// focus, so a refusal there leaves it unchanged by this call.
bool SetFocusCore(Ctrl *ctrl, bool activate)
{
	GuiLock __;
	if(IsUserLog())
		UserLog("      SETFOCUS " + DescribeCtrl(ctrl));
	sDeferredFocusCtrl.Release();
	if(ctrl == sFocusCtrl)
		return true;
	if(!ctrl || !ctrl->IsWindowOpen() || !ctrl->IsEnabled() || !ctrl->IsShownDeep())
		return false;
	PteHandle<Ctrl> old(sFocusCtrl);
	Ctrl *native = ctrl->OwnerTopWindow();
	if(!native)
		native = ctrl->TopCtrl();
	PteHandle<Ctrl> nh(native);
	if(HWND w = native->GetNativeWindow()) {
		// SetFocus returns null on failure but also when no window had the focus before, so
		// GetFocus is asked again to tell the two apart.
		if(GetFocus() != w && !SetFocus(w) && GetFocus() != w)
			return false;
		SetForegroundWindow(w);
	}
	// SetFocus sends messages before it returns, and their handlers may have destroyed the native
	// window's ctrl or closed this one.
	if(!nh || !ctrl->IsWindowOpen())
		return false;
	// The window's focus message may have activated it already: its notifications were sent.
	old = sFocusCtrl.Get();
	// Written before the notifications, so that a handler asking for the focus ctrl already gets
	// the new one.
	sFocusCtrl = ctrl;
	sFocusWindowCtrl = native;
	PteHandle<Ctrl> self(ctrl);
	NotifyFocusLost(old);
	NotifyTopChange(old, self);
	if(self)
		NotifyFocusGained(old, self, activate);
	if(nh)
		sLastFocusWindowCtrl = nh.Get();
	return true;
}

bool Ctrl::ForceFocus()
{
	GuiLock __;
	return SetFocusCore(this, true);
}

// Makes the top ctrl itself the focus ctrl, not one of its children. Unlike SetFocusCore, it sends
// the deactivation while the old focus is still recorded, and it does not touch the Win32 focus.
void ActivateTopCtrl(Ctrl *top)
{
	GuiLock __;
	PteHandle<Ctrl> old(sFocusCtrl);
	NotifyTopChange(old, top);
	sFocusCtrl = top;
	sFocusWindowCtrl = top;
	NotifyFocusLost(old);
	NotifyFocusGained(old, top, true);
}

void ActivateTopCtrlIfNew(Ctrl *top)
{
	GuiLock __;
	if(top != sFocusWindowCtrl)
		ActivateTopCtrl(top);
}

// Ignored unless top is the recorded focus window, so a late deactivation cannot clear the focus
// of the window that followed it.
void DeactivateTopCtrl(Ctrl *top)
{
	GuiLock __;
	if(!top || top != sFocusWindowCtrl)
		return;
	PteHandle<Ctrl> old(sFocusCtrl);
	NotifyTopChange(old, nullptr);
	sFocusWindowCtrl.Release();
	sFocusCtrl.Release();
	NotifyFocusLost(old);
}

// Pulls the focus back to top when top holds the window focus but the focus ctrl lives in another
// top ctrl.
void SyncActiveTopCtrl(Ctrl *top)
{
	GuiLock __;
	if(top && top == sFocusWindowCtrl && sFocusCtrl && sFocusCtrl->TopCtrl() != top)
		ActivateTopCtrl(top);
}

// Repeats until nothing is left, because the handlers may queue more work. The list is moved out
// first, so entries added by ChildFocusLost go to a fresh list and wait for the next round.
void ProcessDeferredFocus()
{
	GuiLock __;
	while(DeferredFocusLostList().GetCount() || sDeferredFocusCtrl) {
		Vector<PteHandle<Ctrl>> list = std::move(DeferredFocusLostList());
		DeferredFocusLostList().Clear();
		for(PteHandle<Ctrl>& q : list)
			if(q)
				q->ChildFocusLost();
		if(Ctrl *d = sDeferredFocusCtrl)
			SetFocusCore(d, true);
		sDeferredFocusCtrl.Release();
		SyncFocus();
	}
}

bool Ctrl::HasFocus() const
{
	GuiLock __;
	return sFocusCtrl == this;
}

// When the focus is not inside, an active popup still counts if its recorded owner lies below this
// ctrl.
bool Ctrl::HasFocusWithin() const
{
	GuiLock __;
	Ctrl *f = sFocusCtrl;
	if(f && (f == this || IsAncestorOf(f)))
		return true;
	Ctrl *active = GetActiveTopCtrl();
	if(active && active->IsPopup()) {
		Ctrl *owner = active->GetNativeRecord() ? active->GetNativeRecord()->popupOwner.Get() : nullptr;
		return owner && IsAncestorOf(owner);
	}
	return false;
}

Ctrl *Ctrl::FocusInside() const
{
	GuiLock __;
	Ctrl *f = sFocusCtrl;
	return f && IsAncestorOf(f) ? f : nullptr;
}

// Without a focus ctrl, the search climbs from the active window through its parents until it
// meets the native window of an embedded top ctrl.
Ctrl *GetActiveTopCtrl()
{
	GuiLock __;
	if(Ctrl *f = sFocusCtrl)
		return f->TopCtrl();
	HWND active = GetActiveWindow();
	for(Ctrl *q : GetTopCtrls())
		if(q->IsEmbeddedNativeWindow())
			for(HWND w = active; w; w = ::GetParent(w))
				if(w == q->GetNativeWindow())
					return q;
	return nullptr;
}

TopWindow *GetActiveTopWindow()
{
	GuiLock __;
	Ctrl *t = GetActiveTopCtrl();
	return t ? t->OwnerTopWindow() : nullptr;
}

// The caret.

// The timer wakes for the caret's next change of phase, while a caret shows.
static void ScheduleCaretBlink(dword now, dword period)
{
	Ctrl *c = sCaretCtrl;
	if(!c || IsEmptyRect(c->CaretRect()) || period == INFINITE)
		return;
	// With a period of 500 and 1200 ms since the start, 200 ms of the phase have passed, so the
	// wake-up is set for now + 300.
	WakeTimerAt(now + period - (now - sCaretBlinkStart) % period);
}

// The period is a divisor, and GetCaretBlinkTime returns 0 on failure, hence the minimum of 1.
static dword CaretBlinkPeriod() { return max(GetCaretBlinkTime(), (UINT)1); }

// The old caret area is invalidated before the handle changes and the new one after it, since
// RefreshCaret looks only at sCaretCtrl.
void SyncFocus()
{
	GuiLock __;
	if(sCaretCtrl != sFocusCtrl) {
		RefreshCaret();
		sCaretCtrl = sFocusCtrl.Get();
		RefreshCaret();
		ScheduleCaretBlink(GetTickCount(), CaretBlinkPeriod());
	}
}

void RefreshCaret()
{
	GuiLock __;
	if(Ctrl *c = sCaretCtrl) {
		Rect r = c->CaretRect();
		c->InvalidateFrameXY(r.left, r.top, Width(r), Height(r));
	}
}

// The old rectangle must be invalidated before the fields change, or the old caret would stay on
// the screen. Restarting the blink makes the phase on again, so a moving caret stays visible.
void Ctrl::SetCaretRect(int x, int y, int cx, int cy)
{
	GuiLock __;
	bool mine = sCaretCtrl == this;
	if(mine)
		RefreshCaret();
	caretX = int16_t(x);
	caretY = int16_t(y);
	caretCx = int16_t(cx);
	caretCy = int16_t(cy);
	if(mine) {
		sCaretBlinkStart = GetTickCount();
		RefreshCaret();
		CaretBlinkTick();
	}
}

// A blink time of INFINITE (blinking switched off) keeps the caret on.
void CaretBlinkTick()
{
	GuiLock __;
	dword now = GetTickCount();
	dword period = CaretBlinkPeriod();
	// Even periods are on: with a period of 500, 700 ms gives 1 and off, 1200 ms gives 2 and on.
	bool phase = 1 - int((now - sCaretBlinkStart) / period % 2);
	if(phase != sCaretPhase) {
		sCaretPhase = phase;
		RefreshCaret();
	}
	ScheduleCaretBlink(now, period);
}

} // namespace Qel
