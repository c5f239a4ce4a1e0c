// The table's rows at the level of data: appending, inserting, setting and removing rows,
// single cells read and written through the editors, row flags and heights, cell displays.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

// The lowest level of writing: it extends the row's values up to idx if needed and drops the row's
// caches, but neither updates controls nor reports a change.
void ArrayCtrl::StoreValue(int row, int idx, const Value& v) {
	Vector<Value>& values = RowAt(row).values;
	values.At(idx) = v;
	InvalidateRowCaches(row);
}

// Keeps what is on screen in step with the data: the cursor row's value goes to its editor,
// another row's to its cell control. Callers that store several cells call AfterRowChange once at
// the end instead of per cell.
void ArrayCtrl::StoreCellRaw(int row, int idx, const Value& v) {
	if (row == cursor)
		SetCursorRowValue(idx, v);
	else
		PushValueToCellCtrl(row, idx, v);
	StoreValue(row, idx, v);
	OnDataChange();
}

void ArrayCtrl::StoreCell(int row, int idx, const Value& v) {
	StoreCellRaw(row, idx, v);
	AfterRowChange(row);
}

void ArrayCtrl::SetCellById(int row, const char *id, const Value& v) {
	int idx = FindIndex(id);
	// The id must exist here, unlike in SetRowMap, which passes over unknown keys.
	ASSERT(idx >= 0);
	StoreCellRaw(row, idx, v);
	AfterRowChange(row);
}

Value ArrayCtrl::GetCellById(int row, const char *id) const {
	int idx = FindIndex(id);
	return row == cursor ? GetCursorValue(idx) : GetStoredCell(row, idx);
}

void ArrayCtrl::AppendRowList(std::initializer_list<Value> values) {
	int row = rows.GetCount();
	rows.Add();
	int k = 0;
	for (const Value& v : values)
		StoreCellRaw(row, k++, v);
	AfterRowChange(row);
}

// The row number is one past the stored rows; RowAt in SetRowValues creates the row.
void ArrayCtrl::AppendRowValues(const Vector<Value>& v) { SetRowValues(rows.GetCount(), v); }

void ArrayCtrl::AppendRowArray(const ValueArray& a) {
	Vector<Value> v;
	for (int i = 0; i < a.GetCount(); i++)
		v.Add(a[i]);
	AppendRowValues(v);
}

void ArrayCtrl::AppendRowMap(const ValueMap& m) {
	int row = rows.GetCount();
	rows.Add();
	SetRowMap(row, m);
}

void ArrayCtrl::AppendDefaultRow() {
	int row = rows.GetCount();
	Line& line = rows.Add();
	for (int i = 0; i < indexes.GetCount(); i++) {
		const IndexInfo& ii = indexes[i];
		// A generator takes precedence over the fixed default and is asked anew for each row.
		line.values.Add(ii.generator ? ii.generator->Get() : ii.defaultValue);
	}
	AfterRowChange(row);
}

void ArrayCtrl::SetRowValues(int row, const Vector<Value>& v) {
	// The old values go first, so a row of five set from three keeps only three.
	RowAt(row).values.Clear();
	for (int k = 0; k < v.GetCount(); k++)
		StoreCellRaw(row, k, v[k]);
	// Needed for an empty v too, when no StoreCellRaw has dropped the caches.
	InvalidateRowCaches(row);
	SyncScroll();
	RepaintRow(row);
	OnDataChange();
}

void ArrayCtrl::SetRowArray(int row, const ValueArray& a) {
	Vector<Value> v;
	for (int i = 0; i < a.GetCount(); i++)
		v.Add(a[i]);
	SetRowValues(row, v);
}

void ArrayCtrl::SetRowMap(int row, const ValueMap& m) {
	// Creates the row even if no key matches an index. Values whose index is not in the map stay
	// as they were.
	RowAt(row);
	for (int i = 0; i < m.GetCount(); i++) {
		int idx = FindIndex(m.GetKey(i).ToString());
		if (idx >= 0)
			StoreCellRaw(row, idx, m.GetValue(i));
	}
	AfterRowChange(row);
}

// A separator is an ordinary stored row and counts as one; being disabled, it is passed over by
// the cursor keys.
void ArrayCtrl::AddSeparatorRow() {
	AppendDefaultRow();
	int row = rows.GetCount() - 1;
	SetRowHeight(row, GetStdFontSize().cy / 2);
	SetRowDisplay(row, SeparatorRowDisplay());
	EnableRow(row, false);
}

void ArrayCtrl::InsertRows(int pos, int count) {
	if (count <= 0)
		return;
	pos = ClampInt(pos, 0, rows.GetCount());
	rows.InsertN(pos, count);
	for (int r = pos; r < pos + count; r++)
		for (int i = 0; i < indexes.GetCount(); i++) {
			const IndexInfo& ii = indexes[i];
			rows[r].values.Add(ii.generator ? ii.generator->Get() : ii.defaultValue);
		}
	// Cell entries and line positions may be shorter than rows, and a row past their end simply
	// has the defaults, so they grow only when the insertion falls inside them.
	if (pos < cellEntries.GetCount())
		cellEntries.InsertN(pos, count);
	for (Column& c : columns)
		c.InsertCacheRows(pos, count);
	if (pos < linePositions.GetCount()) {
		// The y of the old entry is kept as the start of the new rows. Their null height means the
		// default: without grid lines, two rows of 20 inserted at y 60 lie at 60 and 80, and the
		// old row moves to 100.
		int64 y = linePositions[pos].y;
		linePositions.InsertN(pos, count);
		for (int r = pos; r < pos + count; r++)
			linePositions[r].height = INT_NULL;
		RecalcLinePositions(pos, y);
	}
	// Keeps the cursor on the same data: with the cursor at 4, two rows inserted at 4 move it to
	// 6. A cursor of -1 stays, as pos is never negative.
	if (cursor >= pos)
		cursor += count;
	if (virtualCount >= 0)
		virtualCount += count;
	if (flags & cellCtrls)
		SyncAllCellCtrls();
	Invalidate();
	SyncScroll();
	SyncEditors();
}

void ArrayCtrl::InsertRowValues(int pos, const Vector<Value>& v) {
	InsertRows(pos, 1);
	// Clamping to the new count finds the row just inserted: in a table of 3, position 9 inserts
	// at 3, and 9 clamped to 4 - 1 is again 3.
	SetRowValues(ClampInt(pos, 0, rows.GetCount() - 1), v);
}

void ArrayCtrl::InsertRowsValues(int pos, const Vector<Vector<Value>>& list) {
	// Clamped here as well, because InsertRows corrects only its own copy and the loop needs the
	// true position.
	pos = ClampInt(pos, 0, rows.GetCount());
	InsertRows(pos, list.GetCount());
	for (int i = 0; i < list.GetCount(); i++)
		SetRowValues(pos + i, list[i]);
}

// Works on the data alone: unlike InsertRows it does not shift the cursor, which is left to the
// caller.
void ArrayCtrl::RemoveRowData(int row) {
	if (row < 0 || row >= RowCount())
		return;
	// A row past the stored ones exists only through virtualCount, so there is no line to remove.
	if (row < rows.GetCount())
		rows.Remove(row);
	for (Column& c : columns)
		c.RemoveCacheRow(row);
	if (row < linePositions.GetCount()) {
		int64 y = linePositions[row].y;
		linePositions.Remove(row);
		RecalcLinePositions(row, y);
	}
	if (row < cellEntries.GetCount()) {
		// The entries must be released before their list goes, or what they refer to could no
		// longer be reached.
		for (uintptr_t e : cellEntries[row])
			ReleaseCellEntry(e);
		cellEntries.Remove(row);
	}
	if (virtualCount > 0)
		virtualCount--;
	Invalidate();
	SyncEditors();
	if (flags & cellCtrls)
		SyncAllCellCtrls();
	infoPopupDue = true; // synced when the table paints (see AfterRowChange)
	SyncScroll();
	// The removed row may have been a selected one.
	flags |= selectedCountStale;
	OnDataChange();
}

void ArrayCtrl::SetVirtualCount(int n) {
	virtualCount = n;
	Invalidate();
	infoPopupDue = true;
	SyncScroll();
	// Acts only if the cursor is past both the virtual and the stored rows. With no stored rows
	// and the cursor at 80, a count of 50 moves it to row 49 or the nearest enabled row above.
	if (cursor >= n && cursor >= rows.GetCount()) {
		if (flags & noCursor)
			ScrollBarToEnd();
		else
			MoveCursorTo(FindEnabledRow(RowCount() - 1, -1), true);
	}
}

// Reading cells.

Value ArrayCtrl::GetStoredCell(int row, int idx) const {
	// A cell control bound to the value holds the current state, so it is asked before the stored
	// data. It stands only for the first index of its column.
	if (flags & cellCtrls)
		for (const Column& c : columns)
			if (c.IndexCount() && ResolveIndex(c.firstIndex) == idx) {
				CellCtrl *w = GetCellCtrlWrapper(row, c.position);
				if (w && w->valueBound)
					return w->ctrl->FetchValue();
			}
	// Rows past the stored ones and values never set read as null.
	if (row >= 0 && row < rows.GetCount() && idx >= 0 && idx < rows[row].values.GetCount())
		return rows[row].values[idx];
	return Value();
}

// Looks in the column editors first, then in the index editors, and last in the stored row, so
// edits not yet committed are seen.
Value ArrayCtrl::GetCursorValue(int idx) const {
	for (const Column& c : columns) {
		Ctrl *e = c.editor.Get();
		if (!e)
			continue;
		for (int k = 0; k < c.IndexCount(); k++)
			if (ResolveIndex(c.IndexRef(k)) == idx) {
				Value v = e->FetchValue();
				// An editor over several indexes returns them as one array or map, in the column's
				// order: for indexes 2 and 5, asking for 5 takes element 1.
				if (c.IndexCount() > 1) {
					if (v.GetType() == VALUEARRAY_V)
						return ValueArray::FromValue(v)[k];
					if (v.GetType() == VALUEMAP_V)
						return ValueMap::FromValue(v).GetValue(k);
				}
				return v;
			}
	}
	for (const auto& ie : indexEditors)
		if (!IsNull(ie.first) && ResolveIndex(ie.first) == idx)
			return ie.second->FetchValue();
	return GetStoredCell(cursor, idx);
}

Value ArrayCtrl::CellValue(int row, int idx) const {
	return row == cursor ? GetCursorValue(idx) : GetStoredCell(row, idx);
}

Value ArrayCtrl::GetCursorKey() const { return cursor < 0 ? Value() : GetCursorValue(0); }

// Passes by the editors, so while the key is being edited this can still give the old key where
// GetCursorKey gives the new one.
Value ArrayCtrl::GetCursorStoredKey() const { return cursor < 0 ? Value() : GetStoredCell(cursor, 0); }

Value ArrayCtrl::GetCursorStored(int idx) const { return GetStoredCell(cursor, idx); }

ValueMap ArrayCtrl::GetRowMap(int row) const {
	ValueMap m;
	// Indexes without a name have no key to go under and are left out.
	for (int i = 0; i < indexes.GetCount(); i++)
		if (!indexLookup[i].IsEmpty())
			m.Add(indexLookup[i], CellValue(row, i));
	return m;
}

// Gives the stored values only, without editors or cell controls; GetRowValues reads through both.
ValueArray ArrayCtrl::GetRowArray(int row) const {
	ValueArray a;
	if (row >= 0 && row < rows.GetCount())
		for (const Value& v : rows[row].values)
			a.Add(v);
	return a;
}

Vector<Value> ArrayCtrl::GetRowValues(int row) const {
	int n = indexes.GetCount();
	// A row may hold more values than there are indexes, and those are returned too.
	if (row >= 0 && row < rows.GetCount())
		n = max(n, rows[row].values.GetCount());
	Vector<Value> v;
	for (int i = 0; i < n; i++)
		v.Add(CellValue(row, i));
	return v;
}

// Row state.

void ArrayCtrl::EnableRow(int row, bool enable) {
	Line& line = RowAt(row);
	line.flags = enable ? line.flags | 2 : line.flags & ~2;
	RepaintRow(row);
}

bool ArrayCtrl::IsRowEnabled(int row) const {
	if (row < 0)
		return false;
	// Rows past the stored ones count as enabled. The hook is called last and can overrule the
	// row's own flag.
	bool b = row >= rows.GetCount() || rows[row].IsEnabled();
	if (LineEnabledHook)
		LineEnabledHook(row, b);
	return b;
}

// Recomputes the geometry table from the first entry a change at row can move, given the
// entry count before the table grew: an entry before row keeps its y, so the walk can start
// there, and new entries start after the last old one.
void ArrayCtrl::RowGeometryChanged(int row, int old) {
	// With 3 old entries and row 10 the walk starts at entry 2, the last one with a known y; with
	// row 1 it starts at 1, and with no entries at 0 from y 0.
	int from = min(row, max(old - 1, 0));
	RecalcLinePositions(from, from < old ? linePositions[from].y : 0);
}

void ArrayCtrl::ShowRow(int row, bool show) {
	Line& line = RowAt(row);
	line.flags = show ? line.flags | 4 : line.flags & ~4;
	// Taken before the table grows, since RowGeometryChanged needs to know which entries already
	// had a valid y.
	int old = linePositions.GetCount();
	if (old <= row)
		linePositions.SetCount(row + 1);
	RowGeometryChanged(row, old);
}

bool ArrayCtrl::IsRowVisible(int row) const {
	if (row < 0)
		return false;
	bool b = row >= rows.GetCount() || rows[row].IsVisible();
	if (LineVisibleHook)
		LineVisibleHook(row, b);
	return b;
}

void ArrayCtrl::SetRowPaper(int row, Color c) {
	RowAt(row).paper = c;
	RepaintRow(row);
}

void ArrayCtrl::SetRowHeight(int row, int cy) {
	int old = linePositions.GetCount();
	if (old <= row)
		linePositions.SetCount(row + 1);
	// A null cy gives the row back the default height, as GetRowHeight tests for null.
	linePositions[row].height = cy;
	RowGeometryChanged(row, old);
}

int ArrayCtrl::GetRowHeight(int row) const {
	if (row >= 0 && row < linePositions.GetCount() && !IsNull(linePositions[row].height))
		return linePositions[row].height;
	return rowHeight;
}

void ArrayCtrl::SetDefaultRowHeight(int cy) {
	rowHeight = cy;
	scrollBar.SetLineSize(cy);
	// Rows with a height of their own keep it, but the others all change, so the positions are
	// recomputed from the top.
	RecalcLinePositions(0, 0);
	Invalidate();
}

// Cell displays.

void ArrayCtrl::SetCellDisplay(int row, int col, const Display& d) {
	if (row < 0 || col < 0)
		return;
	Vector<uintptr_t>& v = cellEntries.At(row);
	uintptr_t& e = v.At(col);
	// The slot may hold an earlier entry, which has to be released before it is overwritten.
	ReleaseCellEntry(e);
	// Only the address is kept, so the display must live as long as the cell uses it.
	e = (uintptr_t)&d;
	RepaintRow(row);
}

void ArrayCtrl::SetRowDisplay(int row, const Display& d) {
	if (row >= 0 && row < RowCount())
		for (int c = 0; c < columns.GetCount(); c++)
			SetCellDisplay(row, c, d);
	RepaintRow(row);
}

void ArrayCtrl::SetColumnCellDisplay(int col, const Display& d) {
	if (col < 0 || col >= columns.GetCount())
		return;
	// Covers the rows that exist now; rows added later use the column's own display.
	for (int r = 0; r < RowCount(); r++)
		SetCellDisplay(r, col, d);
}

const Display& ArrayCtrl::GetCellDisplay(int row, int col) const {
	uintptr_t e = CellEntry(row, col);
	// A display is stored as its plain, even address. Zero, or an entry with the lowest bit set,
	// is no display, and the column's own is used.
	if (e > 1 && !(e & 1))
		return *(const Display *)e;
	return *columns[col].display;
}

// Separator rows.

void ArrayCtrlSeparatorDisplay::Paint(Draw& w, const Rect& r, const Value&, Color, Color paper,
                                      dword) const {
	w.FillRect(r, paper);
	int y = r.top + RectHeight(r) / 2;
	// A dark line with a light one right below it gives an engraved look.
	w.FillRect(r.left, y, RectWidth(r), 1, StyleShadow());
	w.FillRect(r.left, y + 1, RectWidth(r), 1, StyleLight());
}

Size ArrayCtrlSeparatorDisplay::GetStdSize(const Value&) const { return Size(0, 2); }

const Display& SeparatorRowDisplay() {
	// One object serves all tables. Cells keep its address, so it has to last until the program
	// ends.
	static ArrayCtrlSeparatorDisplay d;
	return d;
}

} // namespace Qel
