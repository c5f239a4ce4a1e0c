// Sorting the table: by a column's shown values after a header click, by one index, by whole
// rows or by a row comparison, all through the parallel stable sort; keeping the cursor on
// its row; and putting the rows into a given order.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

// A column's order as the header click sorts by it: a descending sort swaps the operands.
struct ColumnSort : ValueOrder {
	bool descending = false;
	const ValueOrder *order = nullptr;
	Function<int(const Value &, const Value &)> compare;

	bool operator()(const Value &a, const Value &b) const override {
		// Swapping the operands instead of reversing the result leaves equal values not less
		// either way, so ties keep their earlier order in a descending sort too. With a = 3 and b
		// = 5, descending asks 5 < 3, and a does not go first.
		const Value &x = descending ? b : a;
		const Value &y = descending ? a : b;
		if (order)
			return (*order)(x, y);
		return compare ? compare(x, y) < 0 : false;
	}
};

struct RowOrder : ArrayCtrl::Order {
	Function<int(const Vector<Value> &, const Vector<Value> &)> compare;

	bool Less(const Vector<Value> &a, const Vector<Value> &b) const override { return compare(a, b) < 0; }
};

// One index of the rows; a row too short to hold it holds Null there.
struct ItemOrder : ArrayCtrl::Order {
	int index = 0;
	Function<int(const Value &, const Value &)> compare;

	bool Less(const Vector<Value> &a, const Vector<Value> &b) const override {
		// Shared by the sorting threads, which only read it. index is not negative here, since
		// SortByIndex turns such a value away first.
		static const Value null;
		return compare(index < a.GetCount() ? a[index] : null, index < b.GetCount() ? b[index] : null) < 0;
	}
};

} // namespace

int ArrayCtrl::DefaultCompare(const Value &a, const Value &b) {
	return CompareValuesFast(a, b, GetCurrentLanguageInfo());
}

bool ArrayCtrl::OrderLess(int a, int b, const Order &order) const {
	static const Vector<Value> none;
	return order.Less(a < rows.GetCount() ? rows[a].values : none, b < rows.GetCount() ? rows[b].values : none);
}

bool ArrayCtrl::ColumnLess(int a, int b, int col, const ValueOrder &order) {
	return order(FormattedCell(a, col), FormattedCell(b, col));
}

// Copies the values held by the cell ctrls into the rows, so that row comparisons see them. It has
// to run before ApplyRowOrder, which sets those values back to Null once the rows have moved.
void ArrayCtrl::SaveCellCtrlValues() {
	if (!(flags & cellCtrls))
		return;
	for (int r = 0; r < rows.GetCount(); r++)
		for (const Column &c : columns) {
			CellCtrl *w = GetCellCtrlWrapper(r, c.position);
			int idx = c.IndexCount() ? ResolveIndex(c.firstIndex) : -1;
			if (w && w->ctrl && idx >= 0)
				rows[r].values.At(idx) = w->ctrl->FetchValue();
		}
}

// order[k] is the old number of the row that ends up at k: {2, 0, 1} puts old row 2 on top. Rows
// are moved out of the old vector, so a number given twice would find its row already emptied;
// both callers pass each row once.
void ArrayCtrl::ApplyRowOrder(const Vector<int> &order) {
	int n = order.GetCount();
	Vector<Line> newRows;
	newRows.SetCount(n);
	bool entries = !cellEntries.IsEmpty(), lines = !linePositions.IsEmpty();
	Vector<Vector<uintptr_t>> newEntries;
	Vector<LinePos> newLines;
	for (int k = 0; k < n; k++) {
		int old = order[k];
		newRows[k] = std::move(rows[old]);
		if (entries && old < cellEntries.GetCount())
			newEntries.At(k) = std::move(cellEntries[old]);
		if (lines && old < linePositions.GetCount())
			newLines.At(k) = linePositions[old];
	}
	if (lines)
		newLines.SetCount(std::max(newLines.GetCount(), std::min(linePositions.GetCount(), n)));
	rows = std::move(newRows);
	if (entries)
		cellEntries = std::move(newEntries);
	if (lines)
		linePositions = std::move(newLines);
	RecalcLinePositions(0, 0);
	if (flags & cellCtrls) {
		// The cell ctrls moved with their rows and hold the values themselves.
		for (int r = 0; r < rows.GetCount(); r++)
			for (const Column &c : columns) {
				int idx = c.IndexCount() ? ResolveIndex(c.firstIndex) : -1;
				if (idx >= 0 && IsCellCtrl(r, c.position))
					rows[r].values.At(idx) = Value(INT_NULL);
			}
		SyncAllCellCtrls();
		ChildFocusGained();
	}
}

// The rows from..from + count - 1 in the order of less. An open edit that refuses to be
// accepted keeps the cursor, which then follows its row, so the edit is never stored into
// another one.
void ArrayCtrl::SortRowRange(int from, int count, Function<bool(int, int)> less) {
	int kept = DropCursor() ? -1 : cursor;
	ClearSelection(true);
	ClearColumnCaches();
	int n = rows.GetCount();
	// The sort begins with the identity order of the whole table and permutes just the chosen
	// part, so the rows outside it stay put: with n = 5, from = 1 and count = 3, only the entries
	// 1, 2 and 3 can change places.
	Vector<int> order;
	order.SetCount(n);
	for (int i = 0; i < n; i++)
		order[i] = i;
	SaveCellCtrlValues();
	// A count that is negative or runs past the end is cut to fit: from = 7 and count = -2 with 5
	// rows become 5 and 0.
	from = std::clamp(from, 0, n);
	count = std::clamp(count, 0, n - from);
	if (count >= 2 && less) {
		// Runs after the ctrl values are saved and before the threads start, since it fills what
		// less reads.
		if (sortPrepare)
			sortPrepare();
		ParallelStableSort(&order[from], count, less);
	}
	// Needed even when nothing was sorted, as it also takes the saved ctrl values out of the rows
	// again.
	ApplyRowOrder(order);
	if (kept >= 0 && kept < n) {
		for (int k = 0; k < n; k++)
			if (order[k] == kept) {
				cursor = k;
				break;
			}
		SyncEditors();
	}
	Invalidate();
	SyncInfoPopup();
}

void ArrayCtrl::SortRowsBy(Function<bool(int, int)> less) {
	SortRowRange(sortStartRow, rows.GetCount() - sortStartRow, less);
}

void ArrayCtrl::SortRangeByOrder(int from, int count, const Order &order) {
	SortRowRange(from, count, [this, &order](int a, int b) { return OrderLess(a, b, order); });
}

void ArrayCtrl::SortByOrder(const Order &order) {
	SortRangeByOrder(sortStartRow, rows.GetCount() - sortStartRow, order);
}

void ArrayCtrl::SortRangeByRows(int from, int count,
                                Function<int(const Vector<Value> &, const Vector<Value> &)> compare) {
	RowOrder o;
	o.compare = compare;
	SortRangeByOrder(from, count, o);
}

void ArrayCtrl::SortByRows(Function<int(const Vector<Value> &, const Vector<Value> &)> compare) {
	SortRangeByRows(0, rows.GetCount(), compare);
}

void ArrayCtrl::SortByIndex(int idx, Function<int(const Value &, const Value &)> compare) {
	if (idx < 0)
		return;
	ItemOrder o;
	o.index = idx;
	o.compare = compare;
	SortByOrder(o);
}

void ArrayCtrl::SortByIndexId(const char *id, Function<int(const Value &, const Value &)> compare) {
	SortByIndex(FindIndex(id), compare);
}

void ArrayCtrl::SortKeepingCursor(Function<bool(int, int)> less) {
	bool hadCursor = cursor >= 0;
	Value key = hadCursor ? GetCursorValue(0) : Value(INT_NULL);
	DropCursor();
	// Sorting by the base order first lets the stable second sort leave ties in that order. Both
	// passes go through SortRowRange, so sortPrepare runs again for the second one and its values
	// match the row numbers that the first has changed.
	if (baseOrder && rows.GetCount() > sortStartRow)
		SortByOrder(*baseOrder);
	SortRowsBy(less);
	if (keepCursorOnSort && hadCursor) {
		int r = FindRow(key, 0, 0);
		if (r >= 0)
			MoveCursorTo(r, true);
	}
}

// The comparisons run on several threads: the shown values are made once, here, and the
// column's cache (and its converter) is never touched while they run.
void ArrayCtrl::SortByColumn(int col, const ValueOrder &order) {
	if (col < 0 || col >= columns.GetCount())
		return;
	Vector<Value> shown;
	sortPrepare = [&] {
		// Indexed by row number. The entries above sortStartRow stay unfilled, because neither
		// pass of SortKeepingCursor compares those rows.
		shown.SetCount(rows.GetCount());
		for (int r = std::max(sortStartRow, 0); r < rows.GetCount(); r++)
			shown[r] = FormattedCell(r, col);
	};
	SortKeepingCursor([&](int a, int b) { return order(shown[a], shown[b]); });
	// The function refers to shown, which ends with this call.
	sortPrepare.Clear();
}

void ArrayCtrl::SortByColumnCompare(int col, Function<int(const Value &, const Value &)> compare) {
	ColumnSort o;
	o.compare = compare;
	SortByColumn(col, o);
}

void ArrayCtrl::ApplyColumnSort() {
	if (sortColumn < 0) {
		sortDescending = false;
		// Without a chosen column, the first one with an order or a value comparison is taken,
		// ascending.
		for (const Column &c : columns)
			if (c.sortOrder || c.sortCompare) {
				sortColumn = c.position;
				break;
			}
		if (sortColumn < 0)
			return;
	}
	for (int i = 0; i < header.GetCount(); i++) {
		HeaderCtrl::Column &tab = header.TabAt(i);
		if (tab.GetIndex() == sortColumn)
			tab.SetLabelImage(CtrlImg::ImageAt(sortDescending ? CtrlImg::I_SortUp : CtrlImg::I_SortDown));
		else
			tab.SetLabelImage(Image(), 0);
	}
	if (sortColumn < columns.GetCount()) {
		Column &c = columns[sortColumn];
		if (c.sortRowLess)
			SortKeepingCursor(c.sortRowLess);
		else {
			ColumnSort o;
			o.descending = sortDescending;
			o.order = c.sortOrder;
			o.compare = c.sortCompare;
			// Reached, for example, by SetSortColumn on a column that was given no sort.
			if (!o.order && !o.compare)
				o.compare = DefaultCompare;
			SortByColumn(sortColumn, o);
		}
	}
	if (OnSorted)
		OnSorted();
}

void ArrayCtrl::SetSortColumn(int col, bool descending) {
	sortColumn = col;
	sortDescending = descending;
	ApplyColumnSort();
}

void ArrayCtrl::HeaderSortClick(int col) {
	// Clicking column 2, 2 and then 3 gives 2 ascending, 2 descending and 3 ascending, if another
	// column was sorted before.
	if (col == sortColumn)
		sortDescending = !sortDescending;
	else {
		sortColumn = col;
		sortDescending = false;
	}
	ApplyColumnSort();
}

void ArrayCtrl::MakeAllColumnsSortable() {
	flags |= allColumnsSortable;
	for (Column &c : columns)
		c.SortDefault();
}

void ArrayCtrl::ReorderRows(const Vector<int> &order) {
	// Anything but every stored row once would lose rows or show one twice.
	int n = rows.GetCount();
	if (order.GetCount() != n)
		return;
	// As many entries as rows, all within 0..n - 1 and none repeated, must name every row. For 3
	// rows, {0, 0, 2} stops at the second 0, before anything in the table has changed.
	Vector<bool> seen;
	seen.SetCount(n, false);
	for (int r : order) {
		if (r < 0 || r >= n || seen[r])
			return;
		seen[r] = true;
	}
	int kept = DropCursor() ? -1 : cursor;
	ClearSelection(true);
	ClearColumnCaches();
	SaveCellCtrlValues();
	ApplyRowOrder(order);
	if (kept >= 0)
		for (int k = 0; k < n; k++)
			if (order[k] == kept) {
				cursor = k;
				SyncEditors();
				break;
			}
	Invalidate();
	SyncInfoPopup();
}

void ArrayCtrl::Column::BindHeaderSort() {
	ArrayCtrl *table = owner;
	int col = position;
	// Captures the table and the column number, not the Column itself, so the handler does not
	// depend on where the Column is stored.
	ColumnHeaderTab().OnClick = [table, col] { table->HeaderSortClick(col); };
}

ArrayCtrl::Column &ArrayCtrl::Column::SortWithOrder(const ValueOrder *order) {
	// Only the pointer is kept, so the order must outlive its use by the column. Each of the three
	// setters clears the other two kinds of sort, leaving one in force.
	sortOrder = order;
	sortCompare.Clear();
	sortRowLess.Clear();
	BindHeaderSort();
	return *this;
}

ArrayCtrl::Column &ArrayCtrl::Column::SortWithCompare(Function<int(const Value &, const Value &)> compare) {
	sortOrder = nullptr;
	sortCompare = compare;
	sortRowLess.Clear();
	BindHeaderSort();
	return *this;
}

ArrayCtrl::Column &ArrayCtrl::Column::SortWithRowLess(Function<bool(int, int)> less) {
	sortOrder = nullptr;
	sortCompare.Clear();
	sortRowLess = less;
	BindHeaderSort();
	return *this;
}

ArrayCtrl::Column &ArrayCtrl::Column::SortDefault() {
	return SortWithCompare(ArrayCtrl::DefaultCompare);
}

ArrayCtrl::Column &ArrayCtrl::Column::SortNow(bool descending) {
	// A sort set earlier is kept; the default fills in only when the column has none of the three
	// kinds.
	if (!sortOrder && !sortCompare && !sortRowLess)
		SortDefault();
	owner->SetSortColumn(position, descending);
	return *this;
}

} // namespace Qel
