// The cursor row and the selection: moving the cursor with its fixed order of callbacks,
// dropping it, paging, and selecting rows in single and multi-selection.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

// Moves the cursor row and keeps the selection, which is a flag bit on each row in multi-selection
// and just the cursor row otherwise. MoveCursorTo commits the open edit, loads the editors for the
// new row, then fires the callbacks; GoBegin, GoEnd and MovePage pick an enabled row and hand it
// over. Code that changes the selection bits marks the count stale or resets it, and
// GetSelectCount recounts on demand.
void ArrayCtrl::FireCursorChange() {
	OnCursorChange();
	OnCursorOrSelection();
}

void ArrayCtrl::FireSelectionChange() {
	OnSelectionChange();
	OnCursorOrSelection();
}

// Returns the first enabled row found from the given one in the direction of step, or -1 when it
// runs off either end; step must not be 0, or a disabled row would loop forever.
int ArrayCtrl::FindEnabledRow(int from, int step) const {
	if (from < 0)
		return -1;
	for (int r = from, n = RowCount(); r >= 0 && r < n; r += step)
		if (IsRowEnabled(r))
			return r;
	return -1;
}

// A move fires, in order: OnCursorLeave (when there was a cursor), the action, OnRowEnter,
// OnCursorChange, OnSelectionChange, OnCursorOrSelection.
bool ArrayCtrl::MoveCursorTo(int row, bool select) {
	int n = RowCount();
	if ((flags & noCursor) || n == 0 || !IsRowEnabled(row))
		return false;
	row = ClampInt(row, 0, n - 1);
	bool changed = false;
	if (row != cursor) {
		RepaintRow(cursor);
		if (cursor >= 0) {
			// A refused commit leaves the cursor and its edit where they are.
			if (!CommitEditors())
				return false;
			CloseEditors();
			OnCursorLeave();
			int old = cursor;
			cursor = -1;
			RepaintRow(old);
		}
		cursor = row;
		ScrollInto(cursor);
		RepaintRow(cursor);
		for (int c = 0; c < columns.GetCount(); c++)
			LoadEditorValue(c);
		for (int i = 0; i < indexEditors.GetCount(); i++)
			LoadIndexEditor(i);
		// Outside editing, focus goes to the first control in the new row that accepts it, unless
		// it is already inside that row.
		if (!(flags & editing) && (flags & cellCtrls)) {
			Ctrl *focus = FocusInside();
			if (!focus || FindCellCtrlRow(focus) != cursor)
				for (int c = 0; c < columns.GetCount(); c++)
					if (Ctrl *k = GetCellCtrl(cursor, c))
						if (k->TakeFocus())
							break;
		}
		ClearModified();
		RunAction();
		OnRowEnter();
		// Called directly rather than through FireCursorChange, so that OnCursorOrSelection comes
		// once, from FireSelectionChange below.
		OnCursorChange();
		changed = true;
	}
	if (select && (flags & multiSelect)) {
		ClearSelection(false);
		anchor = cursor;
		RowAt(cursor).flags |= 1;
		flags |= selectedCountStale;
		RepaintRow(cursor);
		FireSelectionChange();
	} else if (changed)
		FireSelectionChange();
	SyncInfoPopup();
	return true;
}

// Leaves the cursor row: accept the edit, close the editors, OnCursorLeave, no cursor.
bool ArrayCtrl::LeaveCursorRow() {
	if (cursor < 0)
		return true;
	if (!CommitEditors())
		return false;
	CloseEditors();
	OnCursorLeave();
	int old = cursor;
	cursor = -1;
	RepaintRow(old);
	return true;
}

bool ArrayCtrl::DropCursor() {
	if (!LeaveCursorRow())
		return false;
	FireCursorChange();
	SyncInfoPopup();
	return true;
}

void ArrayCtrl::GoBegin() {
	if (flags & noCursor)
		ScrollBarToStart();
	else
		MoveCursorTo(FindEnabledRow(0, 1), true);
}

void ArrayCtrl::GoEnd() {
	if (flags & noCursor)
		ScrollBarToEnd();
	else
		MoveCursorTo(FindEnabledRow(RowCount() - 1, -1), true);
}

void ArrayCtrl::MovePage(int dir) {
	int u = RowStep();
	// One row step short of the view, but at least one step: a 200-pixel view with 20-pixel steps
	// moves 180 pixels, or nine rows.
	int step = max(ViewHeight() - u, u) * dir;
	if (cursor < 0) {
		ScrollBarPage(dir > 0 ? 1 : -1);
		return;
	}
	int screenY = CursorScreenY();
	int target = cursor + step / u;
	if (target < 0 || target >= RowCount())
		return;
	int r = FindEnabledRow(target, dir);
	if (r < 0)
		return;
	if (MoveCursorTo(r, true))
		ScrollCursorTo(screenY);
}

// Selection.

bool ArrayCtrl::IsSelected(int row) const {
	// Without multi-selection the stored bits are ignored; row >= 0 keeps -1 from matching an
	// absent cursor.
	if (flags & multiSelect)
		return IsStoredSelected(row);
	return row >= 0 && row == cursor;
}

void ArrayCtrl::RecountSelection() {
	if (!(flags & selectedCountStale))
		return;
	selectedCount = 0;
	for (const Line& l : rows)
		selectedCount += l.IsSelected();
	flags &= ~selectedCountStale;
}

int ArrayCtrl::GetSelectCount() {
	if (!(flags & multiSelect))
		return cursor >= 0;
	RecountSelection();
	return selectedCount;
}

void ArrayCtrl::ClearSelection(bool fire) {
	bool any = false;
	for (int r = 0; r < rows.GetCount(); r++)
		if (rows[r].IsSelected()) {
			rows[r].flags &= ~1;
			RepaintRow(r);
			any = true;
		}
	// No bit is left set, so the count is known without a recount.
	selectedCount = 0;
	flags &= ~selectedCountStale;
	if (fire && any)
		FireSelectionChange();
}

void ArrayCtrl::SelectRow(int row, bool select, bool fire) {
	if (row < 0)
		return;
	Line& l = RowAt(row);
	l.flags = select ? l.flags | 1 : l.flags & ~1;
	RepaintRow(row);
	flags |= selectedCountStale;
	if (fire)
		FireSelectionChange();
	SyncInfoPopup();
}

void ArrayCtrl::SelectRange(int from, int count, bool select) {
	// Clips a negative start: from -2 with count 5 covers rows 0 to 2. Rows are marked silently,
	// with one notification after the loop.
	for (int r = max(from, 0); r < from + count; r++)
		SelectRow(r, select, false);
	FireSelectionChange();
}

void ArrayCtrl::SelectAllRows() {
	for (int r = 0, n = RowCount(); r < n; r++) {
		RowAt(r).flags |= 1;
		RepaintRow(r);
	}
	flags |= selectedCountStale;
	FireSelectionChange();
	SyncInfoPopup();
}

// Keys are the integer values at index 0, in row order; without multi-selection the cursor row
// gives the single key.
Vector<int> ArrayCtrl::SelectedIntKeys() {
	Vector<int> keys;
	if (flags & multiSelect) {
		for (int r = 0; r < rows.GetCount(); r++)
			if (rows[r].IsSelected())
				keys.Add(GetStoredCell(r, 0).GetInt());
	} else if (cursor >= 0)
		keys.Add(GetCursorValue(0).GetInt());
	return keys;
}

void ArrayCtrl::ClickSelect(dword keyflags) {
	if (cursor >= 0 && (flags & multiSelect)) {
		if (keyflags & K_CTRL) {
			RowAt(cursor).flags ^= 1;
			flags |= selectedCountStale;
			RepaintRow(cursor);
			FireSelectionChange();
			anchor = cursor;
		} else {
			ClearSelection(false);
			// Shift spans anchor to cursor in either direction, so anchor 5 and cursor 2 select
			// rows 2 to 5. The anchor stays put, so another Shift click spans from the same row.
			if ((keyflags & K_SHIFT) && anchor >= 0) {
				int a = min(anchor, cursor), b = max(anchor, cursor);
				for (int r = a; r <= b; r++) {
					RowAt(r).flags |= 1;
					RepaintRow(r);
				}
			} else {
				anchor = cursor;
				RowAt(cursor).flags |= 1;
				RepaintRow(cursor);
			}
			flags |= selectedCountStale;
			FireSelectionChange();
		}
		RunAction();
	}
}

void ArrayCtrl::SelectFromAnchor(int a, dword key) {
	if (!(flags & multiSelect))
		return;
	ClearSelection(true);
	if (key & K_SHIFT) {
		anchor = a;
		if (a >= 0 && cursor >= 0) {
			int lo = min(a, cursor), hi = max(a, cursor);
			for (int r = lo; r <= hi; r++) {
				RowAt(r).flags |= 1;
				RepaintRow(r);
			}
		}
	} else {
		anchor = cursor;
		if (cursor >= 0) {
			RowAt(cursor).flags |= 1;
			RepaintRow(cursor);
		}
	}
	flags |= selectedCountStale;
	FireSelectionChange();
}

} // namespace Qel
