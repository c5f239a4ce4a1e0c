// The table's layout under its header, vertical scrolling, and the painting of its rows: the
// cell colours, grid lines, wide cells spilling over empty neighbours, drop markers, the
// append line, the focus rectangle, and the picture of the selected rows for dragging.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

int ArrayCtrl::HeaderScroll() const { return header.GetScrollPos(); }

// Scrolling: the vertical scroll bar's position is the scroll offset in pixels.

int ArrayCtrl::GetScroll() const { return scrollBar.GetPosition(); }

void ArrayCtrl::SetScrollRange(int64 total, int page) {
	// The position is handed back unchanged with the new range; a total beyond the int range is
	// clamped, as the bar counts in ints.
	scrollBar.SetRange(scrollBar.GetPosition(), max(page, 0), ClampToInt(total));
}

// Without the scroll callback: the caller repaints, so the next scroll repaints all.
void ArrayCtrl::SetScroll(int y) {
	Function<void()> moved = std::move(scrollBar.scrollCallback);
	scrollBar.ClampPosition(y);
	scrollBar.scrollCallback = std::move(moved);
	scroller.Reset();
	Invalidate();
}

void ArrayCtrl::ScrollBarTo(int pos) { scrollBar.ClampPosition(pos); }

// Scrolls as little as possible. With a page of 100 at position 0, a row at 120 of height 20 gives
// 120 + 20 - 100 = 40. At position 200 the same row lies above the view and the result is its top,
// 120. The final min lets the top win when the row is taller than the page.
void ArrayCtrl::ScrollBarMakeVisible(int64 pos, int size) {
	int64 p = scrollBar.GetPosition();
	int64 candidate = p + scrollBar.GetPageSize() - size < pos ? pos + size - scrollBar.GetPageSize() : p;
	ScrollBarTo(ClampToInt(min(pos, candidate)));
}

void ArrayCtrl::ScrollBarLine(int dir) { dir < 0 ? scrollBar.LineBack() : scrollBar.LineForward(); }

void ArrayCtrl::ScrollBarPage(int dir) { dir < 0 ? scrollBar.PageBack() : scrollBar.PageForward(); }

void ArrayCtrl::ScrollBarWheel(int delta) { scrollBar.ScrollByWheel(delta); }

void ArrayCtrl::ScrollBarToEnd() { scrollBar.ScrollToEnd(); }

void ArrayCtrl::ScrollBarToStart() { scrollBar.ScrollToStart(); }

void ArrayCtrl::ScrollMoved() {
	SyncColumnGeometry();
	int sy = GetScroll();
	int first = RowAtY(sy);
	// RowAtY is null where there is no row: the first visible row then falls back to 0 and the
	// last to the row count. Both are set before cell controls and editors are synced.
	firstVisible = IsNull(first) ? 0 : first;
	int last = RowAtY(int64(sy) + ViewHeight());
	lastVisible = IsNull(last) ? RowCount() : last;
	SyncPendingCellCtrls();
	SyncEditors();
	scroller.ScrollWhole(*this, Point(HeaderScroll(), sy));
	infoPopup.Dismiss();
	OnScroll();
}

void ArrayCtrl::HeaderLayoutChanged() {
	// The column geometry is renewed before the steps that place things by it, as in ScrollMoved
	// and ArrangeChildren.
	SyncColumnGeometry();
	SyncScroll();
	Invalidate();
	SyncInfoPopup();
	SyncPendingCellCtrls();
	SyncEditors();
	OnHeaderLayout();
}

// Rows outside the table are allowed: a negative one scrolls to the start, one past the end to the
// end.
void ArrayCtrl::ScrollInto(int row) {
	if (row < 0) {
		ScrollBarToStart();
		return;
	}
	if (row >= RowCount()) {
		ScrollBarToEnd();
		return;
	}
	ScrollBarMakeVisible(GetLineY(row), GetRowHeight(row));
}

void ArrayCtrl::ScrollIntoCursor() {
	if (cursor >= 0)
		ScrollInto(cursor);
}

// Asks for one row height below the last row, where PaintRows draws the append line.
void ArrayCtrl::ScrollToEnd() { ScrollBarMakeVisible(TotalRowsHeight(), rowHeight); }

// With no cursor the result is 0, the same as for a cursor row at the very top of the view.
int ArrayCtrl::CursorScreenY() const {
	return cursor < 0 ? 0 : ClampToInt(GetLineY(cursor) - GetScroll());
}

// Places the cursor row d pixels below the top of the view; a negative d, as CenterCursor passes
// for a row taller than the view, counts as 0.
void ArrayCtrl::ScrollCursorTo(int d) {
	if (cursor >= 0)
		ScrollBarTo(ClampToInt(GetLineY(cursor) - max(d, 0)));
}

void ArrayCtrl::CenterCursor() {
	if (cursor >= 0)
		ScrollCursorTo((ViewHeight() - GetRowHeight(cursor)) / 2);
}

// Layout.

void ArrayCtrl::ScrollBox::PaintView(Draw& w) { w.FillRect(0, 0, GetSize().cx, GetSize().cy, StyleFace()); }

void ArrayCtrl::SyncScrollBox() {
	scrollBox.height = ScrollBarStyle::Default().barSize;
	if (Ctrl *p = scrollBox.GetParent())
		p->SyncLayout();
	// The box is the vertical bar's frame only while the header's horizontal bar shows. The frame
	// is set only when it differs, as this runs on each layout.
	CtrlFrame& want = header.GetScrollBar().IsVisible() ? (CtrlFrame&)scrollBox : GetNullFrame();
	if (&scrollBar.GetFrame(0) != &want)
		scrollBar.SetFrame(want);
}

void ArrayCtrl::ArrangeChildren() {
	SyncColumnGeometry();
	SyncScroll();
	SyncScrollBox();
	SyncEditors();
	if (flags & cellCtrls) {
		ctrlSyncFrom = ctrlSyncTo = 0;
		SyncAllCellCtrls();
	}
}

// Painting.

int ArrayCtrl::PaintRows(Draw& w, Size area, bool sample, int& usedHeight) {
	// In sample mode only the cursor row and the selected rows are painted, stacked from the top
	// with no scroll offset and in the focused colours.
	SyncColumnGeometry();
	bool focused = HasFocusWithin() || sample;
	Color grid = GetGridColor();
	int n = RowCount();
	int sy = GetScroll();
	int x0 = sample ? 0 : -HeaderScroll();
	int tabs = header.GetCount();
	int lastColumn = columns.GetCount() - 1;
	// Leaves a pixel for the vertical grid line, except in the last column: a tab at 100 of width
	// 50 ends its cell at 149, as the last column at 150.
	auto cellRight = [&](int x, int cw, int c) {
		return x + cw - (flags & vertGrid ? 1 : 0) + (c == lastColumn ? 1 : 0);
	};
	// Tabs wholly left of the view are skipped once here, and each row then starts at firstX.
	int firstTab = 0, firstX = x0;
	while (firstTab < tabs) {
		int c = header[firstTab].GetIndex();
		int cw = header.TabPixelWidth(firstTab);
		if (cellRight(firstX, cw, c) >= 0)
			break;
		firstX += cw;
		firstTab++;
	}
	int first = sample ? 0 : RowAtY(sy);
	if (IsNull(first))
		first = n;
	int y = 0, maxRight = 0, gridTop = INT_NULL;
	for (int r = first; r < n; r++) {
		if (!IsRowVisible(r))
			continue;
		if (sample && !(r == cursor || IsSelected(r)))
			continue;
		// On screen y comes from the row geometry each time; in a sample it carries on from the
		// row painted before.
		if (!sample)
			y = ClampToInt(GetLineY(r) - sy);
		if (y >= area.cy)
			break;
		int cy = GetRowHeight(r);
		int bottom = y + cy;
		int x = firstX;
		if (cy > 0)
			for (int t = firstTab; t < tabs && x <= area.cx; t++) {
				int c = header[t].GetIndex();
				int cw = header.TabPixelWidth(t);
				// A tab that shows no column still takes up its width, so the later cells stay
				// under their headers.
				if (c < 0 || c >= columns.GetCount()) {
					x += cw;
					continue;
				}
				int m = CellMargin(c);
				Rect cell(x, y, cellRight(x, cw, c), bottom);
				// Cells outside the area to repaint are left out before their value and style are
				// fetched.
				if (!sample && !w.IsVisible(cell.left, cell.top, RectWidth(cell), RectHeight(cell))) {
					x += cw;
					continue;
				}
				Value v;
				Color ink, paper;
				dword style;
				const Display& d = CellPaintStyle(r, c, focused, v, ink, paper, style);
				if (flags & spanWideCells)
					SpanCellWidth(d, v, m, cw, cell, r, t);
				bool editorOpen = (flags & editing) && r == cursor && columns[c].editor.Get();
				// The background under the margins is painted with the whole cell: the display
				// paints the part between them again with the value.
				if (cw < 2 * m || editorOpen || m > 0)
					d.PaintBackground(w, cell, v, ink, paper, style);
				// With a margin of 4, a tab narrower than 8 has no room for a value and shows
				// background only. The same goes for a cell whose editor is open.
				if (cw >= 2 * m && !editorOpen) {
					Rect inner(cell.left + m, cell.top, cell.right - m, cell.bottom);
					w.PushClip(inner.left, inner.top, RectWidth(inner), RectHeight(inner));
					d.Paint(w, inner, v, ink, paper, style);
					w.PopState();
				}
				if ((flags & (vertGrid | spanWideCells)) == (vertGrid | spanWideCells))
					w.FillRect(x + cw - 1, y, 1, cy, grid);
				// Moves on by the tab's own width even if the cell was widened over its
				// neighbours.
				x += cw;
			}
		if (flags & horzGrid)
			w.FillRect(0, bottom, area.cx, 1, grid);
		// The rectangle shows where the cursor is among several selected rows. It is left out when
		// the cursor row is the only selected one, as the selection already shows it.
		if (r == cursor && (flags & (multiSelect | noCursor)) == multiSelect && focused &&
		    !(trackFlags & 1)) {
			int count = GetSelectCount();
			if (!(count == 1 && IsSelected(cursor)))
				DrawFocusRect(w, 0, y, area.cx, bottom - y, StyleText());
		}
		// Adds the space of the horizontal grid line before the rest of the row and the next y are
		// worked out.
		bottom += Grid();
		if (!(flags & noBackground) && x < area.cx)
			w.FillRect(x, y, area.cx - x, bottom - y, StylePaper());
		if (r == dropRow && dropColumn == -1)
			DrawHorzDropMarker(w, 0, r > 0 ? y - 1 : y, area.cx);
		maxRight = max(maxRight, x);
		if (IsNull(gridTop))
			gridTop = y;
		y = bottom;
	}
	// One vertical grid line per column over all painted rows, as the rows leave no gap (wide
	// cells cover the lines of the cells they spill over, so each row draws its own then).
	if ((flags & (vertGrid | spanWideCells)) == vertGrid && !IsNull(gridTop) && y > gridTop)
		for (int t = firstTab, x = firstX; t < tabs && x <= area.cx; t++) {
			x += header.TabPixelWidth(t);
			w.FillRect(x - 1, gridTop, 1, y - gridTop - Grid(), grid);
		}
	if (!sample) {
		int64 end = TotalRowsHeight() - sy;
		y = ClampToInt(max<int64>(end, 0));
		// The append line: with no cursor it is highlighted under the last row while the table has
		// the focus.
		if ((flags & clickBelowDropsCursor) && cursor < 0 && y < area.cy) {
			w.FillRect(0, y, area.cx, rowHeight, HasFocus() ? StyleHighlight() : StyleFace());
			y += rowHeight;
		}
		if (!(flags & noBackground) && y < area.cy)
			w.FillRect(0, y, area.cx, area.cy - y, StylePaper());
		// A dropRow equal to the row count means a drop after the last row, which the loop above
		// never reaches.
		if (dropRow == n && dropColumn == -1)
			DrawHorzDropMarker(w, 0, ClampToInt(end) - 1, area.cx);
	}
	// Both results are cut to the area, so DragSampleImage can crop its picture by them directly.
	usedHeight = min(y, area.cy);
	return min(maxRight, area.cx);
}

void ArrayCtrl::PaintView(Draw& w) {
	// Changes to the rows only set this flag, so a run of them costs a single sync at the next
	// paint.
	if (infoPopupDue) {
		infoPopupDue = false;
		SyncInfoPopup();
	}
	int used;
	PaintRows(w, ViewSize(), false, used);
}

Image ArrayCtrl::DragSampleImage() {
	Size area(126, 106);
	if (IsUHDMode())
		area = Size(2 * area.cx, 2 * area.cy);
	ImageDraw w(area.cx, area.cy);
	w.FillRect(0, 0, area.cx, area.cy, StylePaper());
	int cy = 0;
	int cx = PaintRows(w, area, true, cy);
	Image img = w.MakeImage(false);
	// No cursor or selected row was painted, so there is nothing to show.
	if (cx <= 0 || cy <= 0)
		return Image();
	return CropImage(img, 0, 0, cx, cy);
}

} // namespace Qel
