// The header as a frame of its owner: a strip at the top for the tabs and, in the absolute
// mode, its own horizontal scroll bar at the bottom.
#include <Widgets/Widgets.h>

namespace Qel {

int HeaderCtrl::GetHeight() const {
	if (hidden)
		return 0;
	int h = 0;
	for (const Column &c : columns)
		h = std::max(h, c.GetLabelSize().cy);
	return std::max(fixedHeight, h + 4);
}

HeaderCtrl &HeaderCtrl::SetHeight(int cy) {
	fixedHeight = cy;
	RelayoutParent();
	return *this;
}

HeaderCtrl &HeaderCtrl::SetHidden(bool hide) {
	hidden = hide;
	if (IsInFrame() && GetParent())
		GetParent()->SyncLayout();
	return *this;
}

void HeaderCtrl::RelayoutParent() {
	if (Ctrl *p = GetParent())
		p->SyncLayout();
}

HeaderCtrl &HeaderCtrl::AutoHideScrollBar(bool b) {
	autoHideScrollBar = b;
	SyncScrollBar();
	return *this;
}

int HeaderCtrl::GetScrollPos() const {
	return 0;
}

void HeaderCtrl::ScrollBarScrolled() {
	Invalidate();
	if (OnScroll)
		OnScroll();
}

void HeaderCtrl::SyncScrollBar() {
	if (HoldsCapture())
		return;
}

void HeaderCtrl::ArrangeChildren() {
}

void HeaderCtrl::FrameAdd(Ctrl &owner) {
	owner.AppendChild(*this);
}

void HeaderCtrl::FrameRemove() {
	Detach();
}

void HeaderCtrl::FrameLayout(Rect &r) {
	PlaceFrameAtTop(r, this, GetHeight());
}

void HeaderCtrl::FrameAddSize(Size &sz) {
	sz.cy += GetHeight();
}

} // namespace Qel
