// Ctrls embedded in cells: the tagged cell entries that hold them, placing them over their
// cells in tab order, the per-row ctrls that column factories make, and value binding.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

// Where ctrls of rows out of view wait: far above the view, within the 16-bit rectangles of
// placed ctrls.
static const int ParkedY = -30000;

// A cell entry is 0 for nothing, a Display pointer, or a CellCtrl pointer with bit 0 set.
static ArrayCtrl::CellCtrl *AsCellCtrl(uintptr_t e) {
	// Bit 0 is free as a tag because the objects pointed to are aligned: a wrapper at 0x1000 is
	// stored as 0x1001. Nothing and a Display both give null.
	return (e & 1) ? (ArrayCtrl::CellCtrl *)(e & ~uintptr_t(1)) : nullptr;
}

void ArrayCtrl::CellCtrl::LeftPress(Point, dword) {
	// A press on the wrapper, beside the ctrl, gives the focus to the ctrl.
	if (ctrl && ctrl->WantsFocus())
		ctrl->ForceFocus();
}

ArrayCtrl::CellCtrl::~CellCtrl() {
	if (ctrl) {
		// An owned ctrl is deleted with its wrapper; one lent by the caller is merely let go.
		ctrl->Detach();
		if (owned)
			delete ctrl;
	}
}

// Rows and columns are stored just as far as they were needed, so a cell beyond them reads as 0
// and callers need no range check.
uintptr_t ArrayCtrl::CellEntry(int row, int col) const {
	if (row < 0 || row >= cellEntries.GetCount() || col < 0)
		return 0;
	const Vector<uintptr_t>& v = cellEntries[row];
	return col < v.GetCount() ? v[col] : 0;
}

// For an empty entry or a Display this deletes null, which does nothing.
void ArrayCtrl::ReleaseCellEntry(uintptr_t e) { delete AsCellCtrl(e); }

void ArrayCtrl::ClearCellEntries() {
	for (Vector<uintptr_t>& v : cellEntries)
		for (uintptr_t e : v)
			ReleaseCellEntry(e);
	cellEntries.Clear();
}

bool ArrayCtrl::IsCellCtrl(int row, int col) const { return AsCellCtrl(CellEntry(row, col)); }

ArrayCtrl::CellCtrl *ArrayCtrl::GetCellCtrlWrapper(int row, int col) const {
	return AsCellCtrl(CellEntry(row, col));
}

Ctrl *ArrayCtrl::GetCellCtrl(int row, int col) const {
	CellCtrl *w = GetCellCtrlWrapper(row, col);
	return w ? w->ctrl : nullptr;
}

int ArrayCtrl::FindCellCtrlRow(const Ctrl *ctrl) const {
	Point p = FindCellOfCtrl(ctrl);
	return IsNull(p.y) ? -1 : p.y;
}

// Finds the cell by its ctrl, by something inside that ctrl, or by the wrapper. The result has the
// column in x and the row in y, both Null if there is none.
Point ArrayCtrl::FindCellOfCtrl(const Ctrl *ctrl) const {
	if ((flags & cellCtrls) && ctrl)
		for (int r = 0; r < cellEntries.GetCount(); r++)
			for (int c = 0; c < cellEntries[r].GetCount(); c++)
				if (CellCtrl *w = AsCellCtrl(cellEntries[r][c]))
					if (w->ctrl == ctrl || w->ctrl->IsAncestorOf(ctrl) || w == ctrl)
						return Point(c, r);
	return Point(INT_NULL, INT_NULL);
}

Ctrl *ArrayCtrl::FirstFocusableCellCtrl(int row) const {
	for (int c = 0; c < columns.GetCount(); c++)
		if (Ctrl *k = GetCellCtrl(row, c))
			if (k->IsEnabled() && k->WantsFocus())
				return k;
	return nullptr;
}

void ArrayCtrl::PushValueToCellCtrl(int row, int idx, const Value& v) {
	if (!(flags & cellCtrls))
		return;
	// A column is matched by its first index; the first match that has a wrapper in this row ends
	// the search, whether bound to the value or not.
	for (const Column& c : columns)
		if (c.IndexCount() && ResolveIndex(c.firstIndex) == idx)
			if (CellCtrl *w = GetCellCtrlWrapper(row, c.position)) {
				if (w->valueBound)
					w->ctrl->PutValue(v);
				return;
			}
}

void ArrayCtrl::SetCellCtrl(int row, int col, Ctrl& ctrl, bool owned, bool valueBound) {
	if (valueBound)
		ctrl.PutValue(ColumnValue(row, col));
	flags |= cellCtrls;
	RepaintRow(row);
	// At makes the row and column exist; whatever the cell held is released before the new wrapper
	// goes in.
	uintptr_t& e = cellEntries.At(row).At(col);
	ReleaseCellEntry(e);
	CellCtrl *w = new CellCtrl;
	w->owned = owned;
	w->valueBound = valueBound;
	w->ctrl = &ctrl;
	w->AppendChild(ctrl);
	e = uintptr_t(w) | 1;
	// Start-aligned with two zeros is taken as never placed: such a ctrl fills the cell's width,
	// centred at its standard height. Another placement is kept.
	dword h = ctrl.GetHorzPlacement();
	if (PlacementAlign(h) == ALIGN_START && PlacementA(h) == 0 && PlacementB(h) == 0)
		ctrl.AnchorHorzStretch(0, 0).AnchorVertCenter(ctrl.StandardSize().cy, 0);
	// Tab order follows the cells: after the nearest earlier cell's wrapper.
	Ctrl *after = nullptr;
	// Goes left from the cell, then through the rows above from their last column. With 3 columns,
	// cell 1 of row 2 tries column 0 of row 2, then columns 2, 1, 0 of row 1.
	for (int r = row, c = col - 1; r >= 0 && !after; r--, c = columns.GetCount() - 1)
		for (; c >= 0 && !after; c--)
			after = GetCellCtrlWrapper(r, c);
	if (after)
		InsertChildAfter(*w, after);
	else
		InsertChildBefore(*w, FirstChild());
	Invalidate();
	SyncInfoPopup();
}

void ArrayCtrl::SetCellCtrlSynced(int row, int col, Ctrl& ctrl, bool valueBound) {
	SetCellCtrl(row, col, ctrl, false, valueBound);
	SyncRowCellCtrls(row, nullptr);
}

void ArrayCtrl::SyncAllCellCtrls() {
	if (!(flags & cellCtrls))
		return;
	Ctrl *previous = nullptr;
	// Handing on the last wrapper spares each row the search backwards for its predecessor.
	for (int r = 0, n = RowCount(); r < n; r++)
		previous = SyncRowCellCtrls(r, previous);
}

void ArrayCtrl::SyncPendingCellCtrls() {
	if (!(flags & cellCtrls))
		return;
	int last = RowCount() - 1;
	// The rows placed since the last call come first, so that those now out of view get parked.
	for (int r = ctrlSyncFrom; r <= min(ctrlSyncTo, last); r++)
		SyncRowCellCtrls(r, nullptr);
	// Opens the range again from its far ends, so that the min and max in SyncRowCellCtrls can
	// gather the rows placed next.
	ctrlSyncFrom = last;
	ctrlSyncTo = 0;
	for (int r = firstVisible; r <= min(lastVisible, last); r++)
		SyncRowCellCtrls(r, nullptr);
}

Ctrl *ArrayCtrl::SyncRowCellCtrls(int row, Ctrl *previous) {
	if (!(flags & cellCtrls) || row < 0)
		return previous;
	// Without a given predecessor, the nearest wrapper in the rows above is looked for.
	if (!previous)
		for (int r = row - 1; r >= 0 && !previous; r--)
			for (int c = columns.GetCount() - 1; c >= 0 && !previous; c--)
				previous = GetCellCtrlWrapper(r, c);
	int n = columns.GetCount();
	for (int c = 0; c < n; c++) {
		Column& col = columns[c];
		if (!IsCellCtrl(row, c) && col.ctrlFactory) {
			One<Ctrl> made;
			col.ctrlFactory(row, made);
			// A factory may leave a cell without a ctrl by making nothing.
			if (made.IsEmpty())
				continue;
			Ctrl *k = made.Detach();
			k->PutValue(ColumnValue(row, c));
			Function<void()> action = k->GetAction();
			// The table's action is added to the one the factory set, so both run.
			action << OnCellCtrlAction.Proxy();
			k->SetAction(action);
			dword h = k->GetHorzPlacement();
			if (PlacementAlign(h) == ALIGN_START && PlacementA(h) == 0 && PlacementB(h) == 0)
				k->AnchorHorzStretch(0, 0).AnchorVertCenter(k->StandardSize().cy, 0);
			CellCtrl *w = new CellCtrl;
			// The pointer was taken out of made, so from here the wrapper owns the ctrl.
			w->owned = w->valueBound = true;
			w->ctrl = k;
			w->AppendChild(*k);
			uintptr_t& e = cellEntries.At(row).At(c);
			ReleaseCellEntry(e);
			e = uintptr_t(w) | 1;
		}
		CellCtrl *w = GetCellCtrlWrapper(row, c);
		if (!w)
			continue;
		// A wrapper that holds the focus is left where it is in the child order, as moving it
		// could take the focus away.
		if (!(w->HasFocusWithin() && w->GetParent() == this))
			InsertChildAfter(*w, previous);
		Rect r = CellRect(row, c);
		int m = CellMargin(c);
		r.left += m;
		r.right -= m;
		if (row < firstVisible || row > lastVisible || r.bottom < 0 || r.top > ViewHeight()) {
			// Already parked wrappers are not placed again, which spares work for the many rows
			// out of view.
			if (w->PlacedRect().top != ParkedY)
				w->PlaceAt(-1000, ParkedY, 1, 1);
		} else {
			w->PlaceRect(r);
			// Remembers the rows placed in view, for SyncPendingCellCtrls to visit again.
			ctrlSyncFrom = min(ctrlSyncFrom, row);
			ctrlSyncTo = max(ctrlSyncTo, row);
		}
		previous = w;
	}
	return previous;
}

} // namespace Qel
