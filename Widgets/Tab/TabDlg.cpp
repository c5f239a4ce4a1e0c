// The tab dialog: one tab control over a row of buttons, sized to its largest page.
#include <Widgets/Widgets.h>

namespace Qel {

TabDlg::TabDlg()
{
	// The 36 units below hold a button 24 high, 4 from the bottom, with a gap of 8 above it.
	tabs.AnchorHorzStretchScaled(4, 4).AnchorVertStretchScaled(4, 36);
	AppendChild(tabs);
	ok.AssignLabel(TranslateText("OK"));
	ok.MakeOk();
	SetAcceptButton(ok, 1);
	cancel.AssignLabel(TranslateText("Cancel"));
	cancel.MakeCancel();
	SetRejectButton(cancel, 2);
	apply.AssignLabel(TranslateText("Apply"));
	SetAcceptButton(apply, 6);
	close.AssignLabel(TranslateText("Close"));
	SetAcceptButton(close, 9999);
	// Close stands alone until AddButton is first called, which takes it away.
	AppendChild(close);
	Rearrange();
}

TabDlg& TabDlg::AddPage(Ctrl& page, const char *text)
{
	// Read before AnchorFill, after which the size follows the pane.
	Size sz = page.GetSize();
	page.AnchorFill();
	tabs.Add(page, text);
	if(sz.cx > pageSize.cx || sz.cy > pageSize.cy) {
		pageSize.cx = std::max(pageSize.cx, sz.cx);
		pageSize.cy = std::max(pageSize.cy, sz.cy);
		Rearrange();
	}
	return *this;
}

TabDlg& TabDlg::AddButton(Button& b)
{
	if(defaultClose) {
		close.Detach();
		defaultClose = false;
	}
	AppendChild(b);
	Rearrange();
	return *this;
}

void TabDlg::Rearrange()
{
	// Counted from the right edge in steps of 64 plus a gap of 8: with OK and Cancel, Cancel is at
	// 4 and OK at 76.
	int x = 4;
	for(Button *b : {&apply, &cancel, &close, &ok})
		if(b->GetParent() == this) {
			b->AnchorRightScaled(x, 64).AnchorBottomScaled(4, 24);
			b->Detach();
			// Each button goes directly after the tabs, so the last one placed, the leftmost,
			// comes first in child order.
			InsertChildAfter(*b, &tabs);
			x += 72;
		}
	const TabCtrlStyle& s = tabs.GetStyle();
	// The margins set in the constructor: 4 + 4 across, 4 + 36 down.
	Size extra = LayoutZoomSizeOf(Size(8, 40));
	Rect r = PlacedRect();
	r.right = r.left + pageSize.cx + s.edge.left + s.edge.right + extra.cx;
	r.bottom = r.top + pageSize.cy + s.tabHeight + s.edge.top + s.edge.bottom + extra.cy;
	PlaceRect(r);
}

} // namespace Qel
