// The header under the mouse: telling a divider from a tab, pushing tabs, resizing columns by
// their dividers and moving a tab to another place by dragging it.
#include <Widgets/Widgets.h>

namespace Qel {

// The right edge of visible column k as the dividers see it: without the rounding bias of the
// rectangles and not pinned to the view width.
int HeaderCtrl::TabEdge(int k, int w, double sum, double cumulative, int shown, int count) const {
	if (sizing == SIZING_ABSOLUTE)
		return int(cumulative);
	if (sum == 0)
		return count ? int(double(shown) * w / count) : 0;
	return int(cumulative * w / sum);
}

int HeaderCtrl::SplitTest(int x) {
	if (!IsEnabled())
		return INT_NULL;
	SyncWidths();
	int a = x + GetScrollPos();
	int w = ViewSize().cx;
	int zone = IsUHDMode() ? 8 : 4;
	int grab = IsUHDMode() ? 6 : 3;
	int n = columns.GetCount();
	// The last tab squeezed to nothing at the right edge: its neighbour's divider is found there.
	int lastShown = LastVisibleTab();
	if (sizing != SIZING_ABSOLUTE && abs(a - w) <= zone && lastShown >= 0 &&
	    tabRects[lastShown].GetSize().cx < zone) {
		for (int i = n - 1; i >= 0; i--)
			if (tabRects[i].GetSize().cx >= zone)
				return i;
		return INT_NULL;
	}
	int first = -1, last = -1;
	for (int i = 0; i < n; i++)
		if (columns[i].visible && columns[i].minWidth != columns[i].maxWidth) {
			if (first < 0)
				first = i;
			last = i;
		}
	if (sizing == SIZING_PROPORTIONAL)
		last--; // the divider after the last resizable tab has nothing to give to
	double sum = SumRatios();
	int visibleCount = VisibleTabsFrom(0).GetCount();
	double cumulative = 0;
	int shown = 0;
	for (int k = 0; k < n; k++) {
		const Column &c = columns[k];
		if (!c.visible)
			continue;
		cumulative += sizing == SIZING_ABSOLUTE ? double(int(c.ratio)) : c.ratio;
		int edge = TabEdge(k, w, sum, cumulative, ++shown, visibleCount);
		int next = -1;
		for (int j = k + 1; j < n; j++)
			if (columns[j].visible) {
				next = j;
				break;
			}
		bool draggable = first >= 0 && first <= k && k <= last;
		if (draggable && c.minWidth == c.maxWidth)
			draggable = next >= 0 && columns[next].minWidth != columns[next].maxWidth;
		if (draggable && edge - grab <= a && a < edge + grab &&
		    (sizing == SIZING_ABSOLUTE || k != lastShown)) {
			if (a < edge || next < 0 || tabRects[next].GetSize().cx >= zone)
				return k;
			continue; // the next tab is collapsed: its own divider lies under the pointer too
		}
		if (a < edge)
			return ~k;
	}
	return INT_NULL;
}

int HeaderCtrl::TabUnder(Point p) {
	int k = SplitTest(p.x);
	return !IsNull(k) && k < 0 ? ~k : -1;
}

void HeaderCtrl::StartSplitDrag(int pos) {
	splitIndex = pos;
	pressRect = GetTabRect(pos);
	GrabPointer();
}

Image HeaderCtrl::PointerImage(Point p, dword) {
	if (sizing == SIZING_FIXED)
		return ArrowCursorImage();
	if (HoldsCapture())
		return splitIndex >= 0 ? CtrlImg::ImageAt(CtrlImg::I_HorzPos) : ArrowCursorImage();
	int k = SplitTest(p.x);
	if (IsNull(k) || k < 0)
		return ArrowCursorImage();
	return CtrlImg::ImageAt(tabRects[k].GetSize().cx <= 3 ? CtrlImg::I_HorzSplit : CtrlImg::I_HorzPos);
}

void HeaderCtrl::LeftPress(Point p, dword) {
	splitIndex = SplitTest(p.x);
	if (IsNull(splitIndex))
		return;
	GrabPointer();
	if (splitIndex >= 0) {
		pressRect = tabRects[splitIndex];
		return;
	}
	int k = ~splitIndex;
	pushedTab = pressedTab = k;
	if (columns[k].OnLeftPress)
		columns[k].OnLeftPress();
	if (pushedTab >= 0 && pushedTab < columns.GetCount() && columns[pushedTab].OnClick) {
		pressRect = tabRects[pushedTab];
		pushed = true;
	} else {
		pushedTab = -1;
		return;
	}
	Invalidate();
}

void HeaderCtrl::PointerMove(Point p, dword) {
	int w = ViewSize().cx;
	if (moving) {
		SyncWidths();
		int scroll = GetScrollPos();
		moveTarget = LastVisibleTab() + 1;
		for (int i = 0; i < columns.GetCount(); i++)
			if (columns[i].visible && (tabRects[i].left + tabRects[i].right) / 2 - scroll > p.x) {
				moveTarget = i;
				break;
			}
		dragX = p.x;
		Invalidate();
		return;
	}
	int tab = TabUnder(p);
	if (tab >= 0 && !columns[tab].tip.IsEmpty())
		SetTip(columns[tab].tip);
	if (sizing == SIZING_FIXED)
		return;
	if (tab != hotTab)
		Invalidate();
	if (!HoldsCapture() || splitIndex < 0 || splitIndex >= columns.GetCount())
		return;
	int x = sizing == SIZING_ABSOLUTE ? p.x + GetScrollPos() : std::min(p.x, w);
	int width = std::max(0, x - pressRect.left);
	if (width == TabPixelWidth(splitIndex))
		return;
	ResizeTab(splitIndex, width);
	Invalidate();
	if (trackLive) {
		FlushPaint();
		RunAction();
		if (OnLayout)
			OnLayout();
	}
}

void HeaderCtrl::LeftRelease(Point, dword) {
	if (moving && pressedTab >= 0 && moveTarget >= 0) {
		// The tab lands before the column the marker showed it at, or after the last one.
		int to = moveTarget > pressedTab ? moveTarget - 1 : moveTarget;
		if (to != pressedTab) {
			Column *c = columns.Detach(pressedTab);
			columns.Insert(std::min(to, columns.GetCount()), c);
		}
		InvalidateWidths();
		Invalidate();
		if (OnLayout)
			OnLayout();
	}
	bool click = !moving && pushed && pushedTab >= 0 && pushedTab < columns.GetCount();
	Function<void()> onClick = click ? columns[pushedTab].OnClick : Function<void()>();
	moveTarget = pressedTab = -1;
	pushed = false;
	pushedTab = -1;
	moving = false;
	dragImage = Image();
	ReleasePointer();
	Invalidate();
	if (onClick)
		onClick();
	if (splitIndex >= 0 && !trackLive) {
		RunAction();
		if (OnLayout)
			OnLayout();
	}
	SyncScrollBarNow();
}

void HeaderCtrl::LeftDoubleClick(Point p, dword) {
	int tab = TabUnder(p);
	if (tab >= 0 && columns[tab].OnLeftDouble)
		columns[tab].OnLeftDouble();
}

void HeaderCtrl::RightPress(Point p, dword) {
	int tab = TabUnder(p);
	if (tab < 0 || !columns[tab].OnRightMenu)
		return;
	// A copy keeps the builder alive while the menu runs, whatever its items do to the column.
	BarBuilder menu = columns[tab].OnRightMenu;
	MenuBar::RunPopupMenu(GetActiveTopCtrl(), menu, GetPointerPos());
}

void HeaderCtrl::CancelTracking() {
	moveTarget = pressedTab = pushedTab = splitIndex = -1;
	pushed = false;
	moving = false;
	dragImage = Image();
}

void HeaderCtrl::LeftDragStart(Point p, dword) {
	if (pressedTab < 0 || pressedTab >= columns.GetCount() || !movingAllowed ||
	    VisibleTabsFrom(0).GetCount() < 2)
		return;
	pushed = false;
	moveTarget = pressedTab;
	pushedTab = -1;
	Invalidate();
	Rect r = GetTabRect(pressedTab);
	Size sz(std::max(r.GetSize().cx, 1), std::max(r.GetSize().cy, 1));
	ImageDraw w(sz);
	w.FillRect(0, 0, sz.cx, sz.cy, StyleFace());
	bool first = true;
	columns[pressedTab].PaintTab(first, w, 0, 0, sz.cx, sz.cy, false, false, false);
	DrawRectOutline(w, 0, 0, sz.cx, sz.cy, StyleText());
	// Half transparent: unpremultiply, halve the alpha, premultiply again.
	ImageBuffer b(w.MakeImage(false));
	UnmultiplyPixels(b.Begin(), b.Begin(), b.GetLength());
	for (RGBA *q = b.Begin(); q < b.End(); q++)
		q->a >>= 1;
	PremultiplyPixels(b.Begin(), b.Begin(), b.GetLength());
	dragImage = Image(b);
	dragX = p.x;
	dragImageOffset = r.left - GetScrollPos() - p.x;
	moving = true;
}

} // namespace Qel
