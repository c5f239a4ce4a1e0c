// The shared tool tip: when it shows, where it goes, and the hooks that watch the pointer and
// the ctrls' state for it.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

PteHandle<Ctrl> sTipCtrl;      // the ctrl whose tip is shown or pending
bool            sShowMode;     // a tip was shown a moment ago: the next one shows at once
byte            sShowId;       // the pending show
byte            sEndModeId;    // the end of the show-at-once mode

void EndToolTipMode() { sShowMode = false; }

void ScheduleEndOfMode(int delay)
{
	KillTimedCalls(&sEndModeId);
	SetTimedCall(delay, EndToolTipMode, &sEndModeId);
}

bool IsTipOpen() { return SharedToolTip().IsWindowOpen(); }

bool ToolTipMouseHook(Ctrl *ctrl, bool inFrame, int code, Point p, int, dword)
{
	int action = code & MOUSE_ACTION;
	if(action == MOUSE_LEAVE) {
		CloseToolTip();
		ScheduleEndOfMode(1000);
	}
	else if(action == MOUSE_MOVE && ctrl != &SharedToolTip()) {
		Ctrl *child = ChildAtPoint(ctrl, p, inFrame);
		SyncToolTip(child ? child : ctrl);
	}
	else if(action == BUTTON_DOWN) {
		CloseToolTip();
		sShowMode = false;
	}
	return false;
}

bool ToolTipStateHook(Ctrl *ctrl, int reason)
{
	if((reason == Ctrl::DEACTIVATE || reason == Ctrl::ENABLE || reason == Ctrl::CLOSE) &&
	   ctrl != &SharedToolTip() && IsTipOpen()) {
		CloseToolTip();
		sShowMode = false;
	}
	return false;
}

} // namespace

ToolTip::ToolTip()
{
	SetFrame(ThinInsetBorderFrame());
	SetWantsFocus(false);
}

Size ToolTip::MinimumSize() const
{
	Rect wa = GetCtrlWorkArea(*this);
	Size sz = MeasureLabelText(text.Begin(), StdFont(), (wa.right - wa.left) / 2);
	return AddFrameSizes(sz.cx + 4, sz.cy + 4);
}

void ToolTip::PaintView(Draw& w)
{
	Size sz = ViewSize();
	w.FillRect(0, 0, sz.cx, sz.cy, StyleInfo());
	DrawLabelText(w, 2, 2, sz.cx - 4, text.Begin(), StdFont(), StyleInfoText(), 0);
}

bool ToolTip::PopUp(Ctrl *owner, Point& p, bool animate)
{
	Rect wa = WorkAreaAt(GetPointerPos());
	Size sz = MinimumSize();
	p.x = std::max(std::min(p.x, wa.right - sz.cx), wa.left);
	p.y = std::max(std::min(p.y, wa.bottom - sz.cy), wa.top);
	bool slide = animate && PopupAnimationKind() == 1;
	PlaceRect(Rect(p.x, p.y, p.x + sz.cx, p.y + (slide ? 1 : sz.cy)));
	PteHandle<Ctrl> self(this);
	OpenPopup(owner, true, false, true, false);
	if(!self || !IsWindowOpen())
		return false;
	// The animation paints, and painting may close or destroy the tip: then touch it no more.
	if(animate && !AnimatePopupAt(*this, p.x, p.y, sz.cx, sz.cy, -1))
		return false;
	return self && IsWindowOpen();
}

ToolTip& SharedToolTip()
{
	static ToolTip tip;
	return tip;
}

Ctrl *GetToolTipCtrl()   { return sTipCtrl; }
bool IsToolTipShowMode() { return sShowMode; }

void CloseToolTip()
{
	ToolTip& tip = SharedToolTip();
	if(tip.IsWindowOpen())
		tip.CloseWindow();
}

void ShowToolTip()
{
	CloseToolTip();
	if(!ToolTipsEnabled())
		return;
	if(Ctrl *ctrl = sTipCtrl) {
		ToolTip& tip = SharedToolTip();
		String text = ctrl->GetTip();
		Ctrl *top = ctrl->TopCtrl();
		tip.SetText(text);
		if(top && !text.IsEmpty() && (top->IsForegroundWindow() || top->IsPopup())) {
			Size sz = tip.MinimumSize();
			Point pointer = GetPointerPos();
			Point p(pointer.x, pointer.y + 22);
			if(p.y + sz.cy > WorkAreaAt(pointer).bottom)
				p = Point(pointer.x - sz.cx, pointer.y - sz.cy - 6);
			if(tip.PopUp(top, p, !sShowMode)) {
				sShowMode = true;
				KillTimedCalls(&sEndModeId);
			}
			return;
		}
	}
	ScheduleEndOfMode(500);
}

void SyncToolTip(Ctrl *ctrl)
{
	if(!ToolTipsEnabled())
		return;
	if(ctrl == sTipCtrl && (!ctrl || ctrl->GetTip() == SharedToolTip().GetText()))
		return;
	sTipCtrl = ctrl;
	KillTimedCalls(&sShowId);
	if(sShowMode)
		ShowToolTip();
	else
		SetTimedCall(ToolTipDelay(), ShowToolTip, &sShowId);
}

void InstallToolTipHooks()
{
	InstallMouseHook(ToolTipMouseHook);
	InstallStateHook(ToolTipStateHook);
}

} // namespace Qel
