// Row commands: removing rows with the cursor kept on its row, removing all rows, the delete
// command, moving the cursor row up and down, and the standard row menu.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

void ArrayCtrl::RefreshAfterRows() {
	SyncScroll();
	Invalidate();
	infoPopupDue = true; // synced when the table paints (see AfterRowChange)
}

// The cursor stays on its row: a row removed above it shifts the cursor with the rows, so an
// open edit stays with the row it belongs to; removing the cursor row puts the cursor on the
// row that took its place.
void ArrayCtrl::RemoveRow(int row) {
	if (row < 0 || row >= RowCount())
		return;
	int c = cursor;
	if (row == cursor)
		CancelCursor();
	else if (row < cursor)
		cursor--;
	RemoveRowData(row);
	if (row == c)
		MoveCursorTo(min(c, RowCount() - 1), false);
	anchor = -1;
	SyncEditors();
	if (flags & cellCtrls)
		SyncAllCellCtrls();
	RefreshAfterRows();
}

void ArrayCtrl::RemoveAllRows() {
	EndEditMode();
	bool hadCursor = cursor >= 0;
	if (hadCursor) {
		OnCursorLeave();
		cursor = -1;
	}
	rows.Clear();
	ClearCellEntries();
	linePositions.Clear();
	ClearColumnCaches();
	if (hadCursor)
		FireCursorChange();
	CloseEditors();
	virtualCount = -1;
	anchor = -1;
	RefreshAfterRows();
}

void ArrayCtrl::RemoveRowCommand() {
	if (!IsEditable() || cursor < 0)
		return;
	if ((flags & askBeforeRemove) && !ConfirmRowRemoval())
		return;
	if (flags & multiSelect) {
		Vector<int> selected;
		for (int r = 0, n = RowCount(); r < n; r++)
			if (IsStoredSelected(r))
				selected.Add(r);
		for (int i = selected.GetCount() - 1; i >= 0; i--)
			RemoveRow(selected[i]);
	} else
		RemoveRow(cursor);
	OnDataChange();
}

void ArrayCtrl::SwapCursorRow(int d) {
	int c = cursor;
	if (c < 0 || c + d < 0 || c + d >= RowCount())
		return;
	Vector<Value> a = GetRowValues(c);
	Vector<Value> b = GetRowValues(c + d);
	SetRowValues(c, b);
	SetRowValues(c + d, a);
	MoveCursorTo(c + d, true);
	OnDataChange();
}

String ArrayCtrl::RowFormat(const char *format) const { return Sprintf(format, rowName.Begin()); }

} // namespace Qel
