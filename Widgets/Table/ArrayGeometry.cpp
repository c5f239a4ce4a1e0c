// Row geometry (row tops, total height, the row at a y), cell rectangles, the values cells
// show with the per-column cache of converted values, and the paint style of a cell.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

// Rows of default height need no table: their tops are computed, so a table of a million
// appended rows costs nothing here until one row gets a height of its own.
int64 ArrayCtrl::GetLineY(int row) const {
	int n = linePositions.GetCount();
	if (row < n)
		return linePositions[row].y;
	int64 step = RowStep();
	if (n == 0)
		return step * row;
	int last = n - 1;
	int64 y = linePositions[last].y;
	if (IsRowVisible(last))
		y += GetRowHeight(last) + Grid();
	return y + step * (row - n);
}

int64 ArrayCtrl::TotalRowsHeight() const {
	int n = RowCount();
	if (n == 0)
		return 0;
	int64 y = GetLineY(n - 1);
	return IsRowVisible(n - 1) ? y + GetRowHeight(n - 1) + Grid() : y;
}

// The last row whose top is not below y: a hidden row shares its top with the next shown one,
// which is the row found. Rows past the geometry table are found by arithmetic, rows in it
// by a binary search over its tops.
int ArrayCtrl::RowAtY(int64 y) const {
	int n = RowCount();
	if (y < 0 || n == 0 || y >= TotalRowsHeight())
		return INT_NULL;
	int table = min(linePositions.GetCount(), n);
	int64 end = GetLineY(table);
	if (y >= end)
		return min(table + int((y - end) / RowStep()), n - 1);
	const LinePos *p = linePositions.begin();
	int lo = 0, hi = table;
	while (lo < hi) {
		int mid = lo + (hi - lo) / 2;
		if (p[mid].y <= y)
			lo = mid + 1;
		else
			hi = mid;
	}
	return max(lo - 1, 0);
}

void ArrayCtrl::RecalcLinePositions(int from, int64 y) {
	int g = Grid();
	for (int r = max(from, 0); r < linePositions.GetCount(); r++) {
		LinePos& lp = linePositions[r];
		lp.y = y;
		if (IsRowVisible(r))
			y += (IsNull(lp.height) ? rowHeight : lp.height) + g;
	}
	SyncScroll();
	Invalidate();
	if (flags & cellCtrls) {
		ctrlSyncFrom = ctrlSyncTo = 0;
		SyncAllCellCtrls();
	}
}

void ArrayCtrl::SyncColumnGeometry() {
	columnWidths.Clear();
	columnPositions.Clear();
	int x = 0;
	for (int i = 0; i < header.GetCount(); i++) {
		int n = header[i].GetIndex();
		if (IsNull(n) || n < 0)
			continue;
		int w = header.TabPixelWidth(i);
		columnWidths.At(n) = w;
		columnPositions.At(n) = x;
		x += w;
	}
}

int ArrayCtrl::CellMargin(int col) const {
	int m = columns[col].margin;
	if (m >= 0)
		return m;
	int pos = header.FindTabPos(col);
	return (pos >= 0 ? header[pos].GetMargin() : 4) + 2;
}

Rect ArrayCtrl::CellRect(int row, int col) const {
	Rect r;
	r.left = (col < columnPositions.GetCount() ? columnPositions[col] : 0) - HeaderScroll();
	r.right = r.left + (col < columnWidths.GetCount() ? columnWidths[col] : 0);
	if (flags & vertGrid)
		r.right--;
	if (col == columns.GetCount() - 1)
		r.right++;
	r.top = ClampToInt(GetLineY(row) - GetScroll());
	r.bottom = r.top + GetRowHeight(row);
	return r;
}

Rect ArrayCtrl::CellRectInner(int row, int col) const {
	Rect r = CellRect(row, col);
	r.left += CellMargin(col);
	return r;
}

Rect ArrayCtrl::ScreenCellRect(int row, int col) const {
	Rect r = CellRect(row, col);
	Rect v = ScreenViewRect();
	return Rect(r.left + v.left, r.top + v.top, r.right + v.left, r.bottom + v.top);
}

Rect ArrayCtrl::ScreenCellRectInner(int row, int col) const {
	Rect r = CellRectInner(row, col);
	Rect v = ScreenViewRect();
	return Rect(r.left + v.left, r.top + v.top, r.right + v.left, r.bottom + v.top);
}

void ArrayCtrl::RepaintRow(int row) {
	int n = RowCount();
	int cx = ViewSize().cx;
	if (row >= 0 && row < n) {
		int64 y = GetLineY(row) - GetScroll();
		if (y < ViewHeight() && y + GetRowHeight(row) + Grid() > 0)
			InvalidateFrameRect(Rect(0, int(y), cx, int(y) + GetRowHeight(row) + Grid()));
	}
	if (row == n) {
		int64 y = TotalRowsHeight() - GetScroll();
		if (y < ViewHeight())
			InvalidateFrameRect(Rect(0, int(y), cx, int(y) + RowStep()));
	}
	infoPopupDue = true;
}

// The scroll sync: the range and the visible rows after any change of the rows.
void ArrayCtrl::SyncScroll() {
	int64 total = TotalRowsHeight();
	if (flags & insertingRows)
		total += RowStep();
	SetScrollRange(total, ViewHeight());
	int sy = GetScroll();
	int first = RowAtY(sy);
	firstVisible = IsNull(first) ? 0 : first;
	int last = RowAtY(int64(sy) + ViewHeight());
	lastVisible = IsNull(last) ? RowCount() : last;
}

// Rows change in bursts, and finding the cell under the pointer asks the window system where
// the pointer is: the info pop-up follows a change once, when the table paints it (a change
// that can move content under the pointer repaints it).
void ArrayCtrl::AfterRowChange(int row) {
	SyncScroll();
	Invalidate();
	infoPopupDue = true;
	SyncRowCellCtrls(row, nullptr);
	InvalidateRowCaches(cursor);
}

// Values.

Value ArrayCtrl::ColumnValue(int row, int col) const {
	const Column& c = columns[col];
	int n = c.IndexCount();
	if (n == 0)
		return row;
	if (n == 1)
		return GetStoredCell(row, ResolveIndex(c.firstIndex));
	ValueMap m;
	for (int k = 0; k < n; k++) {
		int idx = ResolveIndex(c.IndexRef(k));
		m.Add(idx >= 0 ? indexLookup[idx] : String(), GetStoredCell(row, idx));
	}
	return m;
}

Value ArrayCtrl::FormattedCell(int row, int col) {
	Column& c = columns[col];
	Value v = ColumnValue(row, col);
	if (!c.convert && !c.valueFunction)
		return v;
	if (c.cacheKind == 1 && row >= 0 && row < c.textCache.GetCount() &&
	    !c.textCache[row].IsNullMarker())
		return c.textCache[row];
	if (c.cacheKind == 2 && row >= 0 && row < c.valueCache.GetCount() &&
	    !c.valueCache[row].IsVoid() && !c.valueCache[row].IsError())
		return c.valueCache[row];
	if (c.valueFunction)
		v = c.valueFunction(v);
	if (c.convert)
		v = c.convert->Format(v);
	if (c.cached && row >= 0) {
		if (c.cacheKind == 0)
			c.cacheKind = 1;
		// An error value answers Is<String> too, but is never served from the cache.
		bool text = !v.IsError() && (v.Is<String>() || v.Is<WString>());
		if (c.cacheKind == 1 && !text) {
			c.textCache.Clear();
			c.cacheKind = 2;
		}
		if (c.cacheKind == 1) {
			int n = c.textCache.GetCount();
			if (row >= n) {
				c.textCache.SetCount(row + 1);
				for (int i = n; i < row; i++)
					c.textCache[i] = String::GetNullMarker();
			}
			c.textCache[row] = v.ToString();
		} else if (!v.IsError())
			c.valueCache.At(row) = v;
	}
	return v;
}

const Display& ArrayCtrl::CellPaintStyle(int row, int col, bool focused, Value& value, Color& ink,
                                         Color& paper, dword& style) {
	style = 0;
	bool highlight = focused && !(trackFlags & 1);
	if (!IsEditable())
		style |= 8;
	bool selected = (flags & multiSelect) && IsStoredSelected(row);
	if (selected)
		style |= 4;
	if (row == cursor && !(flags & noCursor))
		style |= 1;
	bool dropTarget = row == dropRow && (dropColumn == col || dropColumn == -2);
	if (dropTarget)
		style |= 3;
	else if (highlight)
		style |= 2;
	// Colours the owner never set follow the current skin, not the one at construction.
	bool odd = row & 1;
	bool own = odd ? ownOddColours : ownEvenColours;
	paper = !own ? StylePaper() : odd ? oddPaper : evenPaper;
	if (flags & noBackground)
		paper = Color();
	if (row >= 0 && row < rows.GetCount() && !IsNull(rows[row].paper))
		paper = rows[row].paper;
	ink = !own ? StyleText() : odd ? oddInk : evenInk;
	if (selected || dropTarget || (!(flags & (multiSelect | noCursor)) && row == cursor)) {
		if (style & 2) {
			ink = StyleHighlightText();
			paper = StyleHighlight();
		} else {
			ink = StyleText();
			paper = BlendColors(StyleDisabled(), StylePaper(), 128);
		}
	}
	CellCtrl *w = (flags & cellCtrls) ? GetCellCtrlWrapper(row, col) : nullptr;
	value = w && w->valueBound ? Value() : FormattedCell(row, col);
	return GetCellDisplay(row, col);
}

void ArrayCtrl::SpanCellWidth(const Display& d, const Value& v, int margin, int& width, Rect& r,
                              int row, int& tab) {
	int cx = d.GetStdSize(v).cx;
	while (cx > RectWidth(r) - 2 * margin && tab + 1 < header.GetCount()) {
		int next = header[tab + 1].GetIndex();
		if (next < 0 || next >= columns.GetCount() || !FormattedCell(row, next).IsNull())
			break;
		tab++;
		width += header.TabPixelWidth(tab);
		r.right = r.left + width;
		if (tab == header.GetCount() - 1)
			r.right++;
		if (flags & vertGrid)
			r.right--;
	}
}

} // namespace Qel
