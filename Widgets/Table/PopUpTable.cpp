// The drop-down table: placing and opening its pop-up window under or above the owner, the
// keys and the release that close it, and the simple one-column list form.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

static Value DropFrameLookDefault() { return MakeBorderLook(TextBorderTable(), StyleFace()); }

const Value& PopUpTable::FrameLook() { return SkinSetting<Value, DropFrameLookDefault>::Get(); }

void PopUpTable::SetFrameLook(const Value& look) { SkinSetting<Value, DropFrameLookDefault>::Set(look); }

static CtrlFrame& DropFrame() {
	static LookFrame f(PopUpTable::FrameLook);
	return f;
}

PopUpTable::PopUpTable() { SetFrame(DropFrame()); }

PopUpTable::~PopUpTable() { DoClose(); }

// The window is taken out of popup before it closes, so that the notifications of the
// closing (which reach Popup::CancelTracking) find the list closed already.
void PopUpTable::DoClose() {
	open = false;
	if (popup.IsEmpty())
		return;
	Popup *w = popup.Detach();
	if (w->IsWindowOpen())
		w->CloseWindow();
	delete w;
}

void PopUpTable::ClosePopup() { DoClose(); }

void PopUpTable::CancelPopup() {
	if (!open)
		return;
	DoClose();
	IgnoreMouseUntilRelease();
	OnCancel();
}

void PopUpTable::CancelTrackingPopup() {
	PteHandle<Ctrl> self(this);
	if (open) {
		DoClose();
		OnCancel();
	}
	if (self)
		CancelTracking();
}

void PopUpTable::OpenWindow(Ctrl *owner) {
	popup->OpenPopup(owner, true, true, DropShadows());
}

void PopUpTable::PopUp(Ctrl *owner, int x, int top, int bottom, int width) {
	if (openGuard)
		return;
	openGuard = 1;
	open = false;
	DoClose();
	int h = ClampToInt(min<int64>(int64(GetDefaultRowHeight()) * dropLines, TotalRowsHeight()));
	int fh = AddFrameSizes(width, h).cy;
	Rect target(x, bottom, x + width, bottom + fh);
	bool up = target.bottom > WorkAreaAt(Point(x, top)).bottom;
	if (up)
		target = Rect(x, top - fh, x + width, top);
	Popup& w = popup.Create();
	w.table = this;
	w.PlaceRect(up ? Rect(target.left, target.bottom - 1, target.right, target.bottom)
	               : Rect(target.left, target.top, target.right, target.top + 1));
	AnchorHorzStretch(0, 0);
	if (up)
		AnchorTop(0, fh);
	else
		AnchorBottom(0, fh);
	w.AppendChild(*this);
	if (PopupAnimationKind()) {
		CenterCursor();
		OpenWindow(owner);
		ForceFocus();
		// The events processed here may close the list (a key, a release) or destroy the
		// table with its owner: then the opening ends, and neither may be used again.
		PteHandle<Ctrl> self(this), window(&w);
		ProcessEvents();
		if (!self)
			return;
		if (!window || popup.IsEmpty() || &*popup != &w) {
			openGuard--;
			return;
		}
		bool survived = AnimatePopup(w, target, -1);
		if (!self)
			return;
		if (!survived || !window || popup.IsEmpty() || &*popup != &w) {
			openGuard--;
			return;
		}
	}
	w.PlaceRect(target);
	if (!w.IsWindowOpen())
		OpenWindow(owner);
	CenterCursor();
	ForceFocus();
	open = true;
	openGuard--;
}

void PopUpTable::PopUp(Ctrl *owner, int width) {
	Rect r = owner->ScreenRect();
	if (width)
		r.right = r.left + width;
	else
		width = r.right - r.left;
	PopUp(owner, r.left, r.top, r.bottom, width);
}

void PopUpTable::PopUp(Ctrl *owner) { PopUp(owner, 0); }

void PopUpTable::LeftRelease(Point p, dword keyflags) {
	PteHandle<Ctrl> self(this);
	ArrayCtrl::LeftRelease(p, keyflags);
	if (!self)
		return;
	DoClose();
	OnSelect();
}

bool PopUpTable::KeyInput(dword key, int count) {
	switch (key) {
	case K_ESCAPE:
		DoClose();
		OnCancel();
		return true;
	case K_ENTER:
	case K_ALT | K_DOWN:
		DoClose();
		OnSelect();
		return true;
	case K_UP:
		if (!IsCursor()) {
			SetCursor(RowCount() - 1);
			return true;
		}
		break;
	case K_DOWN:
		if (!IsCursor()) {
			SetCursor(0);
			return true;
		}
		break;
	}
	return ArrayCtrl::KeyInput(key, count);
}

void PopUpTable::MakeSimpleList() {
	AppendColumn("").SetKeyFilter(CharFilterToUpperAscii);
	GetHeader().SetHidden();
	GetHeader().TabAt(0).SetMargin(0);
	HorzGrid(false).VertGrid(false).CursorFollowsPointer();
	Invalidate();
	GetScrollBar().UseAutoHide();
	SetDefaultRowHeight(GetStdFontSize().cy);
}

// The pop-up window hands its events to the table; each may destroy this window.

void PopUpTable::Popup::CancelTracking() {
	if (PopUpTable *t = table)
		t->CancelTrackingPopup();
}

void PopUpTable::Popup::WindowDeactivated() {
	PopUpTable *t = table;
	if (!t || !t->open)
		return;
	t->DoClose();
	IgnoreMouseUntilRelease();
	t->OnCancel();
}

} // namespace Qel
