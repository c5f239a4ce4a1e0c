// The table's answers to the mouse, the keyboard and focus changes.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

// Only the left and right edges of row 0's cells are compared, since the columns lie alike in
// every row. A cell runs from left up to but not including right; the result is null when x is
// over no column.
int ArrayCtrl::ColumnAtX(int x) const {
	for (int c = 0; c < columns.GetCount(); c++) {
		Rect r = CellRect(0, c);
		if (x >= r.left && x < r.right)
			return c;
	}
	return INT_NULL;
}

// Shared by single, double and right clicks. The select argument goes on to MoveCursorTo, so a
// modified click or a right press can move the cursor without replacing the selection.
void ArrayCtrl::ClickRow(Point p, bool select) {
	// Added in 64 bits, as the total height it is compared with is 64-bit and the sum of two large
	// ints could overflow.
	int64 y = int64(p.y) + GetScroll();
	if (y >= TotalRowsHeight() && (flags & clickBelowDropsCursor)) {
		if (flags & multiSelect)
			ClearSelection(true);
		DropCursor();
	}
	clickRow = RowAtY(y);
	// A press on no row leaves the cursor where it is but still commits the open editors.
	if (!IsNull(clickRow))
		MoveCursorTo(clickRow, select);
	else if (cursor >= 0)
		CommitEditors();
	if (!HasFocusWithin())
		TakeFocus();
}

void ArrayCtrl::DoClick(Point p, dword keyflags) {
	// Both values are read before ClickRow, which can take the focus and move the cursor. A plain
	// click thus opens an editor only on a row that was already the cursor row of a focused table:
	// the first click on row 5 selects it, the next one edits.
	bool hadFocus = HasFocus();
	int old = cursor;
	bool plain = !(keyflags & (K_CTRL | K_SHIFT));
	ClickRow(p, plain);
	clickColumn = ColumnAtX(p.x);
	if (hadFocus && cursor == old && cursor >= 0 && plain && !IsNull(clickColumn) &&
	    columns[clickColumn].clickEdits && columns[clickColumn].editor.Get())
		StartEdit(clickColumn);
	else
		ClickSelect(keyflags);
	// Called last, when cursor and clickColumn are up to date; ArrayOption::Click hooks in here
	// and reads both.
	OnLeftClick();
}

void ArrayCtrl::LeftPress(Point p, dword keyflags) {
	if (!IsEditable())
		return;
	// Columns resize from inside the table too: a press on a divider drags it in the header.
	int split = header.SplitTest(p.x);
	// A press on a divider is handed to the header and never counts as a click on a cell.
	if (split >= 0) {
		header.StartSplitDrag(split);
		return;
	}
	clickRow = RowAtY(int64(p.y) + GetScroll());
	clickColumn = IsNull(clickRow) ? INT_NULL : ColumnAtX(p.x);
	trackFlags &= ~2;
	// A plain press on a selected row is put off until the release, marked by bit 2 of trackFlags.
	// Clicking at once would reduce a multiple selection to one row before a drag of it could
	// start.
	if (!IsNull(clickRow) && clickRow < RowCount() && IsSelected(clickRow) &&
	    !(keyflags & (K_CTRL | K_SHIFT))) {
		trackFlags |= 2;
		return;
	}
	DoClick(p, keyflags);
}

// Runs the click LeftPress put off. If CancelTracking has cleared the bit in the meantime, the
// release does nothing.
void ArrayCtrl::LeftRelease(Point p, dword keyflags) {
	if (trackFlags & 2) {
		trackFlags &= ~2;
		DoClick(p, keyflags);
	}
}

void ArrayCtrl::LeftDoubleClick(Point p, dword keyflags) {
	if (!IsEditable())
		return;
	bool modifiers = keyflags & (K_CTRL | K_SHIFT);
	ClickRow(p, !modifiers);
	clickColumn = ColumnAtX(p.x);
	ClickSelect(keyflags);
	// When there is still no cursor after ClickRow, as on a double click below the last row, the
	// click asks for a new row.
	if ((flags & anyAppending) && (flags & clickBelowDropsCursor) && cursor < 0)
		AppendRowCommand();
	// In a multi-select table Ctrl and Shift clicks change the selection, so quick ones in a row
	// are not reported as a double click.
	if (!(modifiers && (flags & multiSelect)))
		OnLeftDouble();
}

void ArrayCtrl::LeftDragStart(Point p, dword) {
	int row = RowAtY(int64(p.y) + GetScroll());
	if (!IsNull(row) && IsSelected(row))
		OnDragStart();
}

// With Ctrl or Shift held, cursor and selection stay as they are and only the menu opens.
void ArrayCtrl::RightPress(Point p, dword keyflags) {
	if (!(keyflags & (K_CTRL | K_SHIFT))) {
		ClickRow(p, false);
		clickColumn = ColumnAtX(p.x);
		if ((flags & multiSelect) && cursor >= 0) {
			// A right press inside the selection keeps it, so the menu acts on all its rows; one
			// on an unselected row makes that row the whole selection.
			if (!IsSelected(cursor)) {
				ClearSelection(true);
				RowAt(cursor).flags |= 1;
				// Bit 1 of the row flags was set directly, so the cached count of selected rows no
				// longer holds.
				flags |= selectedCountStale;
				RepaintRow(cursor);
				anchor = cursor;
				FireSelectionChange();
				SyncInfoPopup();
			}
			RunAction();
		}
	}
	RunRowMenu();
}

void ArrayCtrl::PointerMove(Point p, dword) {
	int row = RowAtY(int64(p.y) + GetScroll());
	// The handler gets the column in x and the row in y. Both are null off the rows; over a row
	// but beside the columns only x is.
	if (OnPointerMove) {
		if (IsNull(row))
			OnPointerMove(Point(INT_NULL, INT_NULL));
		else
			OnPointerMove(Point(ColumnAtX(p.x), row));
	}
	if ((flags & cursorFollowsPointer) && IsEditable() && !IsNull(row))
		MoveCursorTo(row, true);
	SyncInfoPopup();
}

void ArrayCtrl::PointerLeave() {
	if (OnPointerMove)
		OnPointerMove(Point(INT_NULL, INT_NULL));
	SyncInfoPopup();
}

Image ArrayCtrl::PointerImage(Point p, dword) {
	// An image set for a drag takes precedence over the divider cursor.
	if (!dragImage.IsEmpty())
		return dragImage;
	if (header.GetSizing() != HeaderCtrl::SIZING_FIXED && header.SplitTest(p.x) >= 0)
		return CtrlImg::ImageAt(CtrlImg::I_HorzPos);
	return ArrowCursorImage();
}

void ArrayCtrl::WheelTurn(Point, int delta, dword) {
	ScrollBarWheel(delta);
}

void ArrayCtrl::CancelTracking() {
	// Clears bit 2, the click put off by LeftPress, and bit 1, which keeps PaintRows from drawing
	// the focus rectangle. The value -1 in dropRow means no drop marker.
	trackFlags &= ~3;
	dropRow = dropColumn = -1;
	infoPopup.Dismiss();
}

// A filter returns 0 for a key it does not handle, otherwise the form to compare. Key and first
// letter both pass through it, so a filter that upper-cases lets "s" find "Smith". Columns compare
// the formatted text, indexes the plain value.
bool ArrayCtrl::MatchKeyLetter(int row, int key) {
	for (Column& c : columns)
		if (c.keyFilter && c.keyFilter(key)) {
			String text = FormattedCell(row, c.position).ToString();
			if (!text.IsEmpty() && c.keyFilter((byte)text[0]) == c.keyFilter(key)) {
				MoveCursorTo(row, true);
				return true;
			}
		}
	for (int i = 0; i < indexes.GetCount(); i++)
		if (int (*f)(int) = indexes[i].filter) {
			if (!f(key))
				continue;
			String text = CellValue(row, i).ToString();
			if (!text.IsEmpty() && f((byte)text[0]) == f(key)) {
				MoveCursorTo(row, true);
				return true;
			}
		}
	return false;
}

// The cursor part of the keys; true when the key was one of them.
bool ArrayCtrl::KeyMove(dword key) {
	bool appendLine = (flags & anyAppending) && (flags & clickBelowDropsCursor);
	// Read before the cursor moves, so that SelectFromAnchor can extend a Shift selection from
	// where it began. It gets the full key, while the switch ignores Shift.
	int a = anchor;
	dword plain = key & ~K_SHIFT;
	switch (plain) {
	case K_PAGEUP:
		MovePage(-1);
		SelectFromAnchor(a, key);
		return true;
	case K_PAGEDOWN:
		// On the last row the next step down is the append line, which is the state of having no
		// cursor.
		if (appendLine && cursor >= 0 && cursor == RowCount() - 1) {
			DropCursor();
			return true;
		}
		MovePage(1);
		SelectFromAnchor(a, key);
		return true;
	case K_END:
	case K_CTRL | K_END:
	case K_CTRL | K_PAGEDOWN:
		if (flags & noCursor)
			ScrollBarToEnd();
		else
			GoEnd();
		SelectFromAnchor(a, key);
		return true;
	case K_HOME:
	case K_CTRL | K_HOME:
	case K_CTRL | K_PAGEUP:
		if (flags & noCursor)
			ScrollBarToStart();
		else
			GoBegin();
		SelectFromAnchor(a, key);
		return true;
	case K_UP:
		// With no cursor the position is the append line, so Up returns to the last enabled row.
		if (cursor < 0) {
			if (appendLine)
				MoveCursorTo(FindEnabledRow(RowCount() - 1, -1), true);
			else
				ScrollBarLine(-1);
			return true;
		} else {
			int r = FindEnabledRow(cursor - 1, -1);
			// A value of -1 means no editor is open. Otherwise the same column is opened again in
			// the new row, and if the move fails the selection is left alone.
			int col = (flags & editing) ? EditColumn() : -1;
			if (r >= 0 && MoveCursorTo(r, false) && col >= 0)
				StartEdit(col);
			else if (col < 0)
				SelectFromAnchor(a, key);
		}
		return true;
	case K_DOWN:
		// While an editor is open, Down on the last row does not leave for the append line.
		if (cursor >= 0 && cursor == RowCount() - 1 && appendLine && !(flags & editing)) {
			if (flags & multiSelect)
				ClearSelection(true);
			DropCursor();
			return true;
		}
		if (cursor >= 0) {
			int r = FindEnabledRow(cursor + 1, 1);
			int col = (flags & editing) ? EditColumn() : -1;
			if (r >= 0 && MoveCursorTo(r, false) && col >= 0)
				StartEdit(col);
			else if (col < 0)
				SelectFromAnchor(a, key);
		} else
			ScrollBarLine(1);
		return true;
	}
	return false;
}

bool ArrayCtrl::KeyInput(dword key, int) {
	if (!IsEditable())
		return false;
	// An open editor leaves Enter, Escape, Up and Down to the table; other keys are only tried as
	// row menu accelerators.
	if (flags & editing) {
		dword plain = key & ~K_SHIFT;
		if (plain != K_ENTER && key != K_ESCAPE && plain != K_UP && plain != K_DOWN)
			return DispatchRowMenuKey(key);
	} else if (key >= 33 && key <= 255) {
		bool filtered = false;
		for (const Column& c : columns)
			filtered |= c.keyFilter != nullptr;
		for (const IndexInfo& ii : indexes)
			filtered |= ii.filter != nullptr;
		if (filtered) {
			// Searches the stored rows below the cursor, then wraps and ends with the cursor row:
			// from row 3 of 10 the order is 4 to 9, then 0 to 3. With no cursor the first loop
			// covers them all. The key counts as used even when nothing matches.
			int n = rows.GetCount();
			for (int r = cursor + 1; r < n; r++)
				if (MatchKeyLetter(r, key))
					return true;
			for (int r = 0; r <= cursor && r < n; r++)
				if (MatchKeyLetter(r, key))
					return true;
			return true;
		}
	}
	switch (key) {
	case K_ENTER:
		if (cursor < 0 && (flags & anyAppending) && (flags & clickBelowDropsCursor)) {
			AppendRowCommand();
			return true;
		}
		if (flags & editing) {
			// Worked out before CommitEditors runs, so the decision rests on the state when Enter
			// was pressed.
			bool next = (flags & (insertPending | appendingRowsNext)) == (insertPending | appendingRowsNext);
			if (CommitEditors() && next)
				AppendRowCommand();
			return true;
		}
		if (cursor >= 0 && OnEnterKey) {
			OnEnterKey();
			return true;
		}
		return DispatchRowMenuKey(key);
	case K_ESCAPE:
		if (flags & editing) {
			int old = cursor;
			CancelEditedRow();
			CloseEditors();
			// The cursor is dropped first, so that going back to the old row is a real move and
			// not a move to the row it is already on.
			anchor = cursor = -1;
			FireCursorChange();
			SyncInfoPopup();
			MoveCursorTo(old, true);
			return true;
		}
		return DispatchRowMenuKey(key);
	case K_CTRL | K_VIRTUAL | 'A':
		if (flags & multiSelect) {
			// The cursor goes to the end first because the loop below selects from row 0 up to the
			// cursor.
			GoEnd();
			anchor = 0;
			for (int r = 0; r <= cursor; r++) {
				RowAt(r).flags |= 1;
				RepaintRow(r);
			}
			flags |= selectedCountStale;
			FireSelectionChange();
		}
		return true;
	}
	if (KeyMove(key))
		return true;
	return DispatchRowMenuKey(key);
}

void ArrayCtrl::FocusGained() {
	// The look of selected rows depends on the focus: with two or more of them the whole view is
	// repainted, otherwise the cursor row is enough.
	RecountSelection();
	if (GetSelectCount() >= 2)
		Invalidate();
	else
		RepaintRow(cursor);
	if (cursor < 0 && (flags & focusPlacesCursor)) {
		if (flags & noCursor)
			ScrollBarToStart();
		else
			MoveCursorTo(FindEnabledRow(0, 1), true);
	}
	// The table passes the focus on to the first control in the cursor row that can take it.
	if (!(flags & editing) && (flags & cellCtrls) && cursor >= 0)
		if (Ctrl *k = FirstFocusableCellCtrl(cursor))
			k->TakeFocus();
	SyncInfoPopup();
}

void ArrayCtrl::FocusLost() {
	RecountSelection();
	if (GetSelectCount() >= 2)
		Invalidate();
	else
		RepaintRow(cursor);
	SyncInfoPopup();
}

void ArrayCtrl::ChildFocusGained() {
	RepaintRow(cursor);
	// While focusGuard is raised, focus arriving in a child must not move the cursor.
	if (focusGuard > 0)
		return;
	if (Ctrl *focus = FocusInside()) {
		int row = FindCellCtrlRow(focus);
		if (row >= 0) {
			if (flags & noCursor)
				ScrollInto(row);
			else if (row != cursor)
				MoveCursorTo(row, true);
		}
	}
}

void ArrayCtrl::ChildFocusLost() { RepaintRow(cursor); }

} // namespace Qel
