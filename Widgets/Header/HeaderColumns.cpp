// The header's columns: creating them on demand, finding them by their creation number,
// reordering and hiding them, and the changes that make the tab rectangles stale.
#include <Widgets/Widgets.h>

#include <cmath>

namespace Qel {

HeaderCtrl::Column::Column() {
	SetHorzAlign(1);
	SetNoWrap();
}

// A ratio that is not finite is refused: no width can be made of it.
HeaderCtrl::Column &HeaderCtrl::Column::SetRatio(double r) {
	if (!std::isfinite(r))
		return *this;
	ratio = r == 0 ? 1.0 : r;
	LabelUpdated();
	return *this;
}

HeaderCtrl::Column &HeaderCtrl::Column::SetMargin(int m) {
	if (m != margin) {
		margin = m;
		LabelUpdated();
	}
	return *this;
}

// An owned column knows only its creation number, so its current position is looked up first and
// the header does the change with its relayout; a column without an owner just keeps the flag.
HeaderCtrl::Column &HeaderCtrl::Column::Show(bool show) {
	if (owner) {
		int pos = owner->FindTabPos(index);
		if (pos >= 0)
			owner->ShowTab(pos, show);
	} else
		visible = show;
	return *this;
}

void HeaderCtrl::Column::LabelUpdated() {
	if (!owner)
		return;
	// The widths go stale before the parent is laid out and OnLayout runs, so whatever asks for a
	// tab rectangle in there gets a fresh one.
	owner->InvalidateWidths();
	owner->RelayoutParent();
	owner->Invalidate();
	if (owner->OnLayout)
		owner->OnLayout();
	owner->SyncScrollBar();
}

HeaderCtrl::HeaderCtrl() {
	scrollBar.UseAutoHide();
	scrollBar.scrollCallback = [this] { ScrollBarScrolled(); };
	scrollBar.visibilityCallback = [this] {
		if (OnScrollBarShown)
			OnScrollBarShown();
	};
	SetWantsFocus(false);
	UseBackBuffer();
	style = &HeaderStyle::Default();
	// Scrolling reports as a layout change by default; replacing OnScroll also drops this
	// forwarding to OnLayout.
	OnScroll = [this] {
		if (OnLayout)
			OnLayout();
	};
}

HeaderCtrl::~HeaderCtrl() {}

void HeaderCtrl::Reset() {
	// This destroys the columns, so pointers and references to them end here. The callbacks and
	// the scroll bar's auto-hide choice are kept.
	columns.Clear();
	tabRects.Clear();
	sizing = SIZING_PROPORTIONAL;
	widthCache = -1;
	hidden = false;
	trackLive = true;
	movingAllowed = false;
	fixedHeight = 0;
	style = &HeaderStyle::Default();
	Invalidate();
}

HeaderCtrl::Column &HeaderCtrl::AppendEmptyTab() {
	Column &c = columns.Add();
	c.owner = this;
	// The number is fixed at creation and does not follow later moves; FindTabPos turns it back
	// into a position.
	c.index = columns.GetCount() - 1;
	InvalidateWidths();
	return c;
}

HeaderCtrl::Column &HeaderCtrl::TabAt(int n) {
	// Asking for tab 4 of a header with two creates tabs 2, 3 and 4. n must not be negative.
	while (columns.GetCount() <= n)
		AppendEmptyTab();
	return columns[n];
}

HeaderCtrl::Column &HeaderCtrl::AppendTab(const char *text, double ratio) {
	Column &c = AppendEmptyTab();
	// The ratio is written directly, without the relayout SetRatio brings. A given ratio is
	// zoomed, the fallback 1.0 is not.
	c.ratio = ratio == 0 || !std::isfinite(ratio) ? 1.0 : LayoutZoomXReal(ratio);
	c.AssignText(text);
	SyncScrollBar();
	return c;
}

void HeaderCtrl::LayoutChanged() {
	InvalidateWidths();
	Invalidate();
	if (OnLayout)
		OnLayout();
}

void HeaderCtrl::SetTabRatio(int pos, double ratio) {
	if (!std::isfinite(ratio))
		return;
	columns[pos].ratio = LayoutZoomXReal(ratio);
	InvalidateWidths();
	SyncScrollBar();
	LayoutChanged();
}

void HeaderCtrl::SwapTabs(int i, int j) {
	if (i == j)
		return;
	if (i > j)
		std::swap(i, j);
	// The higher position is detached first so that i stays valid, and the lower one is filled
	// first so that j is right again. Swapping 1 and 3 in A B C D goes through A B C, A C and A D
	// C to A D C B.
	Column *b = columns.Detach(j);
	Column *a = columns.Detach(i);
	columns.Insert(i, b);
	columns.Insert(j, a);
	LayoutChanged();
}

void HeaderCtrl::MoveTab(int from, int to) {
	if (from != to) {
		Column *c = columns.Detach(from);
		// The target counts positions after the removal: moving 0 to 2 in A B C gives B C A. A
		// target past the end appends.
		columns.Insert(std::min(to, columns.GetCount()), c);
	}
	LayoutChanged();
}

int HeaderCtrl::FindTabPos(int index) const {
	// Until tabs are reordered, position and creation number agree, so the search is needed only
	// afterwards.
	if (index >= 0 && index < columns.GetCount() && columns[index].index == index)
		return index;
	for (int i = 0; i < columns.GetCount(); i++)
		if (columns[i].index == index)
			return i;
	return -1;
}

void HeaderCtrl::ShowTab(int pos, bool show) {
	Column &c = TabAt(pos);
	if (c.visible == show)
		return;
	c.visible = show;
	if (sizing == SIZING_PROPORTIONAL)
		InvalidateWidths();
	// Outside the proportional mode the cached width was not marked stale, so the rectangles are
	// rebuilt here, before OnLayout can ask for them.
	ComputeTabRects();
	Invalidate();
	if (OnLayout)
		OnLayout();
	SyncScrollBar();
}

// The stored ratios are not converted: the same number is pixels in the absolute mode and a share
// in the others.
HeaderCtrl &HeaderCtrl::SetSizing(int mode) {
	sizing = byte(mode);
	InvalidateWidths();
	Invalidate();
	SyncScrollBar();
	return *this;
}

double HeaderCtrl::SumRatios() const {
	double s = 0;
	for (const Column &c : columns)
		if (c.visible)
			s += c.ratio;
	return s;
}

int64 HeaderCtrl::SumMinWidthsFrom(int pos) const {
	int64 s = 0;
	for (int i = std::max(pos, 0); i < columns.GetCount(); i++)
		if (columns[i].visible)
			s += columns[i].minWidth;
	return s;
}

int64 HeaderCtrl::SumMaxWidthsFrom(int pos) const {
	int64 s = 0;
	for (int i = std::max(pos, 0); i < columns.GetCount(); i++)
		if (columns[i].visible) {
			// INT_MAX marks a column without an upper bound, and one visible such column makes the
			// whole sum unbounded. Bounded widths add up in 64 bits, so they cannot wrap.
			if (columns[i].maxWidth == INT_MAX)
				return INT_MAX;
			s += columns[i].maxWidth;
		}
	return s;
}

Vector<int> HeaderCtrl::VisibleTabsFrom(int pos) const {
	Vector<int> v;
	for (int i = std::max(pos, 0); i < columns.GetCount(); i++)
		if (columns[i].visible)
			v.Add(i);
	return v;
}

int HeaderCtrl::LastVisibleTab() const {
	for (int i = columns.GetCount() - 1; i >= 0; i--)
		if (columns[i].visible)
			return i;
	return -1;
}

// TabPixelWidth may recompute stale rectangles, which is why this query is not const; 0 means no
// visible tab follows.
int HeaderCtrl::NextVisibleTabWidth(int pos) {
	for (int i = pos + 1; i < columns.GetCount(); i++)
		if (columns[i].visible)
			return TabPixelWidth(i);
	return 0;
}

} // namespace Qel
