// The table as a drop target: where a drag over it may drop (a cell, between two rows, a row,
// the table), the indicator of that place, scrolling near the edges, and the operations a drop
// handler uses to insert dropped rows, move rows within the table and remove dragged ones.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

void ArrayCtrl::SetDropIndicator(int row, int column) {
	if (row == dropRow && column == dropColumn)
		return;
	RepaintRow(dropRow - 1);
	RepaintRow(dropRow);
	dropRow = row;
	dropColumn = column;
	RepaintRow(row - 1);
	RepaintRow(row);
}

void ArrayCtrl::RepaintSelectedVisibleRows() {
	int sy = GetScroll();
	int first = RowAtY(sy);
	if (IsNull(first))
		return;
	int64 bottom = int64(sy) + ViewHeight();
	for (int r = first, n = RowCount(); r < n; r++) {
		if (!IsRowVisible(r))
			continue;
		if (GetLineY(r) >= bottom)
			break;
		if (IsSelected(r))
			RepaintRow(r);
	}
}

// The top and bottom parts of the row (a k-th of the default height each) are the places
// before and after it.
bool ArrayCtrl::TryDropInsert(int row, int64 y, PasteClip& d, int parts) {
	int64 t = GetLineY(row);
	int h = rowHeight;
	if (y < t + h / parts) {
		OnDropInsert(row, d);
		if (d.IsAccepted()) {
			SetDropIndicator(row, -1);
			return true;
		}
	} else if (y >= t + h * (parts - 1) / parts && row < RowCount()) {
		OnDropInsert(row + 1, d);
		if (d.IsAccepted()) {
			SetDropIndicator(row + 1, -1);
			return true;
		}
	}
	return false;
}

void ArrayCtrl::DropOver(Point p, PasteClip& d) {
	if (!IsEditable())
		return;
	if (!(trackFlags & 1)) {
		trackFlags |= 1;
		RepaintSelectedVisibleRows();
	}
	int64 y = int64(GetScroll()) + p.y;
	int r = RowAtY(y);
	if (!IsNull(r)) {
		SyncColumnGeometry();
		for (int c = 0; c < columns.GetCount(); c++)
			if (RectHas(CellRect(r, c), p)) {
				OnDropCell(r, c, d);
				if (d.IsAccepted()) {
					SetDropIndicator(r, c);
					return;
				}
				break;
			}
		if (TryDropInsert(r, y, d, 4))
			return;
		OnDropRow(r, d);
		if (d.IsAccepted()) {
			SetDropIndicator(r, -2);
			return;
		}
		if (TryDropInsert(r, y, d, 2))
			return;
	}
	int n = RowCount();
	int64 e = GetLineY(n) + rowHeight / 4;
	if (y >= e && OnDrop)
		OnDrop(d);
	else {
		OnDropInsert(n, d);
		if (d.IsAccepted()) {
			SetDropIndicator(n, -1);
			return;
		}
		OnDrop(d);
	}
	SetDropIndicator(-1, -1);
}

void ArrayCtrl::DropAutoRepeat(Point p) {
	ScrollBarTo(GetScroll() + DragScrollOffset(*this, p, 16).y);
}

void ArrayCtrl::DropLeave() {
	trackFlags &= ~1;
	RepaintSelectedVisibleRows();
	SetDropIndicator(-1, -1);
}

// The cursor goes as a move takes it: the edit is accepted first, and a refusal keeps the
// cursor (and the edit) on the row it was opened on.
bool ArrayCtrl::RemoveCursorForDrop() {
	if (cursor < 0)
		return true;
	if (!CommitEditors())
		return false;
	CloseEditors();
	OnCursorLeave();
	int old = cursor;
	cursor = -1;
	RepaintRow(old);
	FireCursorChange();
	SyncInfoPopup();
	return true;
}

void ArrayCtrl::InsertDropRows(int row, const Vector<Vector<Value>>& list, PasteClip& d, bool self) {
	if (list.IsEmpty())
		return;
	if (d.IsMove() && self) {
		if (flags & multiSelect) {
			for (int r = rows.GetCount() - 1; r >= 0; r--)
				if (rows[r].IsSelected()) {
					RemoveRow(r);
					if (r < row)
						row--;
				}
		} else if (cursor >= 0) {
			int c = cursor;
			RemoveRow(c);
			if (c < row)
				row--;
		}
		RemoveCursorForDrop();
		d.SetAction(1);
	}
	int count = list.GetCount();
	InsertRows(row, count);
	for (int i = 0; i < count; i++)
		SetRowValues(row + i, list[i]);
	ClearSelection(true);
	MoveCursorTo(row + count - 1, true);
	if (flags & multiSelect) {
		for (int i = 0; i < count; i++) {
			RowAt(row + i).flags |= 1;
			RepaintRow(row + i);
		}
		flags |= selectedCountStale;
		FireSelectionChange();
		SyncInfoPopup();
	}
}

void ArrayCtrl::InsertDropRow(int row, const Vector<Value>& values, PasteClip& d, bool self) {
	Vector<Vector<Value>> list;
	list.Add(values);
	InsertDropRows(row, list, d, self);
}

void ArrayCtrl::InsertDropValue(int row, const Value& v, PasteClip& d, bool self) {
	Vector<Value> values;
	values.Add(v);
	InsertDropRow(row, values, d, self);
}

void ArrayCtrl::InsertDropFrom(int row, const ArrayCtrl& source, PasteClip& d) {
	Vector<Vector<Value>> list;
	if (source.flags & multiSelect) {
		for (int r = 0; r < source.rows.GetCount(); r++)
			if (source.rows[r].IsSelected())
				list.Add(source.GetRowValues(r));
	} else if (source.cursor >= 0)
		list.Add(source.GetRowValues(source.cursor));
	InsertDropRows(row, list, d, &source == this);
}

// Only a drag that a table started has rows to give.
void ArrayCtrl::InsertDrop(int row, PasteClip& d) {
	if (ArrayCtrl *source = dynamic_cast<ArrayCtrl *>(GetDragSourceTable()))
		InsertDropFrom(row, *source, d);
}

void ArrayCtrl::RemoveDraggedRows() {
	int old = cursor;
	RemoveCursorForDrop();
	for (int r = RowCount() - 1; r >= 0; r--)
		if (r == old || ((flags & multiSelect) ? IsStoredSelected(r) : r == cursor))
			RemoveRow(r);
}

} // namespace Qel
