// In-place editing of the cursor row: column and index editors, opening, accepting (checks,
// the gate, the store) and cancelling an edit, and the commands that insert, append or
// duplicate a row and edit it at once.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

// Runs the edit of the cursor row through editors bound to columns or to single indexes. StartEdit
// sets the editing flag and shows the column editors; CommitEditors lets each control check its
// input, asks the gate, has StoreEditedRow copy the modified values into the row, and returns to
// display; CancelEditedRow discards the input instead. The insertPending flag marks a row created
// just for this edit, which cancelling removes.
bool ArrayCtrl::HasColumnEditors() const {
	for (const Column& c : columns)
		if (c.editor.Get())
			return true;
	return false;
}

int ArrayCtrl::EditColumn() const {
	int first = -1;
	for (const Column& c : columns)
		if (Ctrl *e = c.editor.Get()) {
			if (e->HasFocusWithin())
				return c.position;
			if (first < 0)
				first = c.position;
		}
	return first;
}

void ArrayCtrl::LoadEditorValue(int col) {
	if (Ctrl *e = columns[col].editor.Get())
		e->PutValue(ColumnValue(cursor, col));
}

// A null index makes the editor show the row number instead of a stored value.
void ArrayCtrl::LoadIndexEditor(int i) {
	auto& ie = indexEditors[i];
	ie.second->Enable();
	ie.second->PutValue(IsNull(ie.first) ? Value(cursor) : GetStoredCell(cursor, ResolveIndex(ie.first)));
}

void ArrayCtrl::SetCursorRowValue(int idx, const Value& v) {
	StoreValue(cursor, idx, v);
	for (const Column& c : columns)
		if (c.editor.Get())
			for (int k = 0; k < c.IndexCount(); k++)
				if (ResolveIndex(c.IndexRef(k)) == idx) {
					// One load refreshes the whole column, however many of its indexes match.
					LoadEditorValue(c.position);
					break;
				}
	for (int i = 0; i < indexEditors.GetCount(); i++)
		if (!IsNull(indexEditors[i].first) && ResolveIndex(indexEditors[i].first) == idx)
			LoadIndexEditor(i);
	PushValueToCellCtrl(cursor, idx, v);
	modifiedIndexes.At(idx) = true;
	InvalidateRowCaches(cursor);
	RepaintRow(cursor);
	OnDataChange();
}

void ArrayCtrl::SyncEditors() {
	for (Column& c : columns) {
		Ctrl *e = c.editor.Get();
		if (!e)
			continue;
		int pos = header.FindTabPos(c.position);
		e->Show((flags & editing) && cursor >= 0 && (pos < 0 || header[pos].IsVisible()));
		if (e->IsShownDeep()) {
			Rect r = CellRect(cursor, c.position);
			// A negative editorMargin means the tab's margin, or 4 without a tab, plus 2: a cell
			// from 100 to 200 with no tab gives an editor from 106 to 194.
			int m = c.editorMargin >= 0 ? c.editorMargin : (pos >= 0 ? header[pos].GetMargin() : 4) + 2;
			r.left += m;
			r.right -= m;
			e->PlaceRect(r);
		}
	}
}

bool ArrayCtrl::StartEdit(int col) {
	if (!IsEditable() || !HasColumnEditors() || cursor < 0)
		return false;
	flags |= editing;
	SyncEditors();
	int n = columns.GetCount();
	for (int k = 0; k < n; k++) {
		// Tries the columns from col onwards, wrapping, until an editor takes focus: with three
		// columns, col 2 tries 2, 0, 1, and col -1 also starts at the last.
		Ctrl *e = columns[((col % n) + n + k) % n].editor.Get();
		if (e && (e->TakeFocus() || FocusNextInTree(nullptr, e)))
			break;
	}
	SetWantsFocus(false);
	RepaintRow(cursor);
	OnEditStart();
	SyncInfoPopup();
	return true;
}

bool ArrayCtrl::CommitEditors() {
	for (Column& c : columns) {
		if (Ctrl *e = c.editor.Get())
			if (!e->ConfirmInput())
				return false;
		if (Ctrl *k = GetCellCtrl(cursor, c.position)) {
			focusGuard++;
			bool ok = k->ConfirmInput();
			focusGuard--;
			if (!ok)
				return false;
		}
	}
	for (auto& ie : indexEditors)
		if (!ie.second->ConfirmInput())
			return false;
	focusGuard++;
	// The gate comes first, so a row it refuses is never written.
	bool ok = AcceptRowGate && AcceptRowGate() && StoreEditedRow();
	focusGuard--;
	if (!ok) {
		if (!(flags & editing) && (flags & cellCtrls) && cursor >= 0)
			if (Ctrl *k = FirstFocusableCellCtrl(cursor))
				k->TakeFocus();
		return false;
	}
	bool wasEditing = flags & editing;
	if (HasColumnEditors()) {
		// Read before SyncEditors hides the editors, so that focus one of them held can pass to
		// the table.
		bool focus = HasFocusWithin();
		flags &= ~(editing | insertPending);
		SyncEditors();
		SetWantsFocus(true);
		if (focus)
			TakeFocus();
		SyncInfoPopup();
	}
	for (int c = 0; c < columns.GetCount(); c++)
		LoadEditorValue(c);
	for (int i = 0; i < indexEditors.GetCount(); i++)
		LoadIndexEditor(i);
	ClearModified();
	// A commit that merely lets the cursor leave an unedited row does not report an accepted edit.
	if (wasEditing)
		OnEditAccepted();
	return true;
}

bool ArrayCtrl::StoreEditedRow() {
	bool changed = false;
	auto store = [&](int idx, const Value& v) {
		if (idx < 0 || cursor < 0)
			return;
		Value& slot = RowAt(cursor).values.At(idx);
		// Storing an equal value does not count as a change, so OnDataChange stays quiet.
		if (!slot.IsEqual(v)) {
			slot = v;
			changed = true;
		}
	};
	for (Column& c : columns) {
		Ctrl *e = c.editor.Get();
		if (!e || !e->WasModified())
			continue;
		Value v = e->FetchValue();
		if (c.IndexCount() == 1)
			store(ResolveIndex(c.firstIndex), v);
		else if (c.IndexCount() > 1) {
			ValueArray a = v.GetType() == VALUEARRAY_V ? ValueArray::FromValue(v) : ValueArray();
			// Element k goes to the column's k-th index; with three indexes and two elements, the
			// third gets an empty Value.
			for (int k = 0; k < c.IndexCount(); k++)
				store(ResolveIndex(c.IndexRef(k)), k < a.GetCount() ? a[k] : Value());
		}
	}
	for (auto& ie : indexEditors)
		if (!IsNull(ie.first) && ie.second->WasModified())
			store(ResolveIndex(ie.first), ie.second->FetchValue());
	if (changed) {
		RepaintRow(cursor);
		InvalidateRowCaches(cursor);
		OnDataChange();
	}
	OnRowStored();
	return true;
}

void ArrayCtrl::CancelEditedRow() {
	if (cursor < 0) {
		EndEditMode();
		OnDataChange();
		SyncInfoPopup();
		return;
	}
	for (Column& c : columns)
		if (Ctrl *e = c.editor.Get())
			e->DiscardInput();
	for (auto& ie : indexEditors)
		ie.second->DiscardInput();
	// Tested before EndEditMode, which clears the flag. The row is removed while cursor still
	// names it.
	if (flags & insertPending) {
		RemoveRowData(cursor);
		CloseEditors();
		cursor = -1;
		EndEditMode();
		OnDataChange();
		FireCursorChange();
	} else {
		RepaintRow(cursor);
		EndEditMode();
		OnDataChange();
	}
	SyncInfoPopup();
}

void ArrayCtrl::EndEditMode() {
	if (!HasColumnEditors()) {
		flags &= ~(editing | insertPending);
		return;
	}
	bool focus = HasFocusWithin();
	flags &= ~(editing | insertPending);
	SyncEditors();
	SetWantsFocus(true);
	if (focus)
		TakeFocus();
	SyncInfoPopup();
}

// Covers the index editors only, as SyncEditors shows and hides the column editors.
// LoadIndexEditor enables the index editors again when a row is loaded.
void ArrayCtrl::CloseEditors() {
	for (auto& ie : indexEditors) {
		ie.second->PutValue(Value(INT_NULL));
		ie.second->Disable();
	}
}

// Unlike DropCursor, this throws the edit away, so no input check can refuse it.
void ArrayCtrl::CancelCursor() {
	CancelEditedRow();
	CloseEditors();
	anchor = cursor = -1;
	FireCursorChange();
	SyncInfoPopup();
}

void ArrayCtrl::EditRowCommand() {
	if (IsEditable() && !(flags & editing) && cursor >= 0)
		StartEdit(0);
}

void ArrayCtrl::InsertRowAtCommand(int row) {
	if (!IsEditable())
		return;
	InsertRows(row, 1);
	MoveCursorTo(row, true);
	// Set after the move, because committing the row being left clears the flag.
	flags |= insertPending;
	if (!(flags & editing) && cursor >= 0)
		StartEdit(0);
	// No edit opened, so the row stays and a later cancel must not remove it.
	if (!(flags & editing))
		flags &= ~insertPending;
	OnDataChange();
}

void ArrayCtrl::InsertBeforeCommand() { InsertRowAtCommand(cursor >= 0 ? cursor : rows.GetCount()); }

void ArrayCtrl::InsertAfterCommand() { InsertRowAtCommand(cursor >= 0 ? cursor + 1 : rows.GetCount()); }

void ArrayCtrl::AppendRowCommand() { InsertRowAtCommand(rows.GetCount()); }

void ArrayCtrl::DuplicateRowCommand() {
	if (!IsEditable() || cursor < 0 || !CommitEditors())
		return;
	int r = cursor;
	CloseEditors();
	OnCursorLeave();
	cursor = -1;
	RepaintRow(r);
	FireCursorChange();
	SyncInfoPopup();
	// Read after the commit, so that the copy holds the accepted values.
	Vector<Value> values = GetRowValues(r);
	int p = (flags & appendingRows) ? rows.GetCount() : r + 1;
	InsertRows(p, 1);
	SetRowValues(p, values);
	MoveCursorTo(p, true);
	// insertPending is not set here, so cancelling this edit keeps the duplicated row.
	if (IsEditable() && !(flags & editing) && cursor >= 0)
		StartEdit(0);
	OnDataChange();
}

void ArrayCtrl::SetRowCount(int n) {
	if (cursor >= n)
		CancelCursor();
	int old = rows.GetCount();
	rows.SetCount(max(n, 0));
	if (cellEntries.GetCount() > n) {
		for (int r = n; r < cellEntries.GetCount(); r++)
			for (uintptr_t e : cellEntries[r])
				ReleaseCellEntry(e);
		cellEntries.Trim(n);
	}
	// Otherwise rows added later under the same numbers could show the old cached values.
	for (Column& c : columns)
		for (int r = n; r < old; r++)
			c.InvalidateCache(r);
	Invalidate();
	SyncInfoPopup();
	if (flags & cellCtrls)
		SyncAllCellCtrls();
	SyncScroll();
	SyncEditors();
	OnDataChange();
}

// Ctrl's input protocol.

bool ArrayCtrl::ConfirmInput() { return cursor < 0 || CommitEditors(); }

void ArrayCtrl::DiscardInput() { CancelEditedRow(); }

void ArrayCtrl::ClearModified() {
	for (int i = 0; i < modifiedIndexes.GetCount(); i++)
		modifiedIndexes[i] = false;
}

// Streams nothing; the header layout and sort state go through SerializeSettings.
void ArrayCtrl::StreamValue(Stream&) {}

} // namespace Qel
