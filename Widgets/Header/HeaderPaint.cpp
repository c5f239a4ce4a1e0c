// Painting the header: the tabs in their states, a blank tab after the last one, and while a
// tab is moved its half-transparent picture and the insertion marker.
#include <Widgets/Widgets.h>

namespace Qel {

void HeaderCtrl::Column::PaintTab(bool &first, Draw &w, int x, int y, int cx, int cy, bool disabled,
                                  bool pushed, bool hot) const {
	const HeaderStyle &st = owner ? *owner->style : HeaderStyle::Default();
	int t = st.dividerOffset;
	// The divider line of every look lies t pixels in; the first tab has none on its left.
	if (first) {
		if (cx >= -t) {
			first = false;
			cx = std::max(0, cx - t);
		}
	} else
		x -= t;
	int state = disabled ? 3 : pushed ? 2 : hot ? 1 : 0;
	PaintLook(w, Rect(x, y, x + cx, y + cy), IsNull(paper) ? st.looks[state] : Value(paper));
	int lx = x + margin + 2;
	int lw = cx - 2 * margin - 4;
	w.PushClip(lx, y, lw, cy);
	PaintAt(w, lx, y + 1, lw, cy - 4, disabled, pushed && st.pushedLabelOffset, false, true);
	w.PopState();
}

void HeaderCtrl::PaintView(Draw &w) {
	SyncWidths();
	Size sz = ViewSize();
	int width = sz.cx, h = sz.cy;
	w.FillRect(0, 0, width, h, StyleFace());
	hotTab = -1;
	bool disabled = !ShowsEnabled();
	Point mouse = PointerPosInView();
	bool under = IsUnderPointer() || HoldsCapture();
	double sum = SumRatios();
	int shownCount = VisibleTabsFrom(0).GetCount();
	int lastShown = LastVisibleTab();
	int scroll = GetScrollPos();
	int x = -scroll;
	double cumulative = 0;
	int shown = 0;
	int targetX = INT_NULL;
	bool first = true;
	for (int i = 0; i < columns.GetCount() && x < width; i++) {
		const Column &c = columns[i];
		if (!c.visible)
			continue;
		int right;
		if (sizing == SIZING_ABSOLUTE)
			right = x + int(c.ratio);
		else {
			cumulative += c.ratio;
			right = i == lastShown ? width : TabEdge(i, width, sum, cumulative, ++shown, shownCount);
		}
		bool hot = under && sizing != SIZING_FIXED && c.OnClick && !(pushed && pushedTab >= 0) &&
		           !moving && mouse.x > x && mouse.x < right - 1 && mouse.y >= 0 && mouse.y < h;
		if (hot)
			hotTab = i;
		if (moving && i == moveTarget)
			targetX = x;
		c.PaintTab(first, w, x, 0, right - x, h, disabled, pushed && i == pushedTab, hot);
		x = right;
	}
	if (x < width + 5) {
		Column blank;
		blank.owner = this;
		blank.PaintTab(first, w, x, 0, width + 5 - x, h, false, false, false);
	}
	if (moving) {
		w.DrawImage(dragImageOffset + dragX, 0, dragImage);
		int mx = IsNull(targetX) ? width - 2 : targetX > 0 ? targetX - 1 : targetX;
		DrawVertDropMarker(w, mx, 0, h);
	}
}

} // namespace Qel
