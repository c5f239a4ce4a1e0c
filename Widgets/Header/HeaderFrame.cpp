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
	return scrollBar.GetPosition();
}

void HeaderCtrl::ScrollBarScrolled() {
	Invalidate();
	if (OnScroll)
		OnScroll();
}

// Not while a divider is dragged: the bar would jump under the pointer.
void HeaderCtrl::SyncScrollBar() {
	if (!HoldsCapture())
		SyncScrollBarNow();
}

void HeaderCtrl::SyncScrollBarNow() {
	if (sizing == SIZING_ABSOLUTE) {
		int64 total = 0;
		for (const Column &c : columns)
			if (c.visible)
				total += int64(c.ratio);
		if (scrollBar.IsAutoHide() != autoHideScrollBar)
			scrollBar.UseAutoHide(autoHideScrollBar);
		scrollBar.SetTotalSize(int(std::min<int64>(total, INT_MAX)));
	} else {
		if (!scrollBar.IsAutoHide())
			scrollBar.UseAutoHide(true);
		scrollBar.SetTotalSize(0);
	}
}

int HeaderCtrl::ScrollBarHeight() const {
	return scrollBar.IsVisible() ? scrollBar.GetStyle().barSize : 0;
}

void HeaderCtrl::ArrangeChildren() {
	scrollBar.SetPageSize(ViewSize().cx);
}

void HeaderCtrl::FrameAdd(Ctrl &owner) {
	owner.AppendChild(*this);
	owner.AppendChild(scrollBar);
}

void HeaderCtrl::FrameRemove() {
	Detach();
	scrollBar.Detach();
}

void HeaderCtrl::FrameLayout(Rect &r) {
	PlaceFrameAtTop(r, this, GetHeight());
	PlaceFrameAtBottom(r, &scrollBar, ScrollBarHeight());
}

void HeaderCtrl::FrameAddSize(Size &sz) {
	sz.cy += GetHeight() + ScrollBarHeight();
}

} // namespace Qel
