// The bar control: its pane's orientation and length as a child or a frame, the pooled
// separators and size holders, and the help line of the entry under the pointer.
#include <Widgets/Widgets.h>

namespace Qel {

Size BarCtrl::SizeCtrl::MinimumSize() const
{
	Size std = FirstChild() ? FirstChild()->StandardSize() : Size(8, 8);
	return Size(size.cx > 0 ? size.cx : std.cx, size.cy > 0 ? size.cy : std.cy);
}

BarCtrl::BarCtrl()
{
	pane.AnchorFill();
	AppendChild(pane);
	SetWantsFocus(false);
	pane.WhenLeftPress = WhenLeftClick.Proxy();
}

BarCtrl::~BarCtrl()
{
	WhenLeftClick.Clear();
	WhenHelpLine.Clear();
	pane.RemoveAll();
}

BarCtrl& BarCtrl::SetAlign(int a)
{
	align = a;
	Relayout();
	return *this;
}

void BarCtrl::Relayout()
{
	if(GetParent() && IsInFrame())
		GetParent()->SyncLayout();
	else
		ArrangeChildren();
}

void BarCtrl::PaintBar(Draw& w, const SeparatorStyle& ss, const Value& look, const Value& iconLook, int iconWidth)
{
	pane.PaintRows(w, ss, look, iconLook, iconWidth);
}

void BarCtrl::RemoveAll()
{
	pane.RemoveAll();
	separators.Clear();
	sizeCtrls.Clear();
	separatorIndex = sizeCtrlIndex = 0;
}

void BarCtrl::BeginRefill()
{
	separatorIndex = sizeCtrlIndex = 0;
	pane.DropEntries();
}

void BarCtrl::EndRefill()
{
	separators.Trim(separatorIndex);
	sizeCtrls.Trim(sizeCtrlIndex);
}

BarCtrl *BarCtrl::FindBarCtrl(Ctrl *ctrl)
{
	for(; ctrl; ctrl = ctrl->GetParent())
		if(BarCtrl *bar = dynamic_cast<BarCtrl *>(ctrl))
			return bar;
	return nullptr;
}

void BarCtrl::ShowHelpLine(Ctrl *ctrl)
{
	BarCtrl *bar = FindBarCtrl(ctrl);
	if(bar && bar->WhenHelpLine)
		bar->WhenHelpLine(ctrl->GetInfoText1());
}

void BarCtrl::ClearHelpLine(Ctrl *ctrl)
{
	BarCtrl *bar = FindBarCtrl(ctrl);
	if(bar && bar->WhenHelpLine)
		bar->WhenHelpLine(String());
}

bool BarCtrl::IsEmpty() const
{
	return pane.GetItemCount() == 0;
}

void BarCtrl::AddCtrlWidth(Ctrl *ctrl, int length)
{
	pane.AddPaneItem(ctrl, length);
}

// A placement the control brings is kept; otherwise it is centred with its minimum size (0),
// stretched over the holder (the largest int) or centred with the given length.
static dword HolderPlacement(int length)
{
	if(length == 0)
		return MakePlacement(ALIGN_CENTER, 0, SIZE_MINIMUM);
	if(length == INT_MAX)
		return MakePlacement(ALIGN_BOTH, 0, 0);
	return MakePlacement(ALIGN_CENTER, 0, length);
}

void BarCtrl::AddCtrlSize(Ctrl *ctrl, Size sz)
{
	if(sizeCtrlIndex >= sizeCtrls.GetCount())
		sizeCtrls.SetCount(sizeCtrlIndex + 1);
	SizeCtrl& holder = sizeCtrls[sizeCtrlIndex++];
	while(Ctrl *c = holder.FirstChild())
		holder.RemoveChild(*c);
	if(ctrl) {
		if(LogPosIsEmpty(ctrl->GetHorzPlacement()))
			ctrl->PlaceHorz(HolderPlacement(sz.cx));
		if(LogPosIsEmpty(ctrl->GetVertPlacement()))
			ctrl->PlaceVert(HolderPlacement(sz.cy));
	}
	holder.SetHolderSize(sz);
	if(ctrl)
		holder.AppendChild(*ctrl);
	AddCtrlWidth(&holder, INT_NULL);
}

void BarCtrl::AddSeparator()
{
	if(separatorIndex >= separators.GetCount())
		separators.SetCount(separatorIndex + 1);
	SeparatorCtrl& s = separators[separatorIndex++];
	s.UseMargins(leftSeparatorMargin, rightSeparatorMargin);
	s.UseStyle(*separatorStyle);
	s.UseThickness(separatorSize);
	AddCtrlWidth(&s, INT_NULL);
}

void BarCtrl::ArrangeChildren()
{
	if(!GetParent())
		return;
	bool wraps = wrap > 0 || (wrap == 0 && IsInFrame());
	Size sz = ViewSize();
	if(IsVerticalBar())
		pane.PlaceItems(false, wraps ? sz.cy : INT_MAX, true);
	else
		pane.PlaceItems(true, wraps ? sz.cx : INT_MAX, true);
}

void BarCtrl::FrameLayout(Rect& r)
{
	switch(align) {
	case BAR_LEFT:
		PlaceFrameAtLeft(r, this, pane.PlaceItems(false, r.bottom - r.top, true).cx);
		break;
	case BAR_RIGHT:
		PlaceFrameAtRight(r, this, pane.PlaceItems(false, r.bottom - r.top, true).cx);
		break;
	case BAR_BOTTOM:
		PlaceFrameAtBottom(r, this, pane.PlaceItems(true, r.right - r.left, true).cy);
		break;
	default:
		PlaceFrameAtTop(r, this, pane.PlaceItems(true, r.right - r.left, true).cy);
		break;
	}
}

// Measured in the bar's own orientation: a measure across it would also move the entries
// along the wrong axis until the next layout.
void BarCtrl::FrameAddSize(Size& sz)
{
	if(!IsVisible())
		return;
	if(IsVerticalBar())
		sz.cx += pane.PlaceItems(false, sz.cy, false).cx;
	else
		sz.cy += pane.PlaceItems(true, sz.cx, false).cy;
}

void BarCtrl::FrameAdd(Ctrl& host)
{
	host.AppendChild(*this);
}

void BarCtrl::FrameRemove()
{
	Detach();
}

} // namespace Qel
