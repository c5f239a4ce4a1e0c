// The table control: rows of values addressed by index positions, shown in columns under a
// header, with a cursor row, optional multi-selection, per-cell displays and embedded ctrls,
// in-place editing, sorting and a row menu.
#pragma once

namespace Qel {

// Keeps a table's data, view state and commands in one class. Row values lie in rows by index
// position; a column refers to one or more indexes, can turn their values into the shown one, and
// may cache that result per row. Line positions, cell entries and column caches also belong to
// rows, and cursor and anchor are row numbers, so a change to the rows has to carry all of them
// along. Removing a row shows the order: the cursor is settled first, the row data goes next, then
// editors, cell ctrls and scrolling are brought back in step.
class Bar;
class ValueOrder;

// The display of separator rows: an etched line across the middle of the cell.
class ArrayCtrlSeparatorDisplay : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
	Size GetStdSize(const Value& q) const override;
};

// Hands out a reference, not a new object. Columns hold the address of their display, so a display
// given to a column has to live at least as long as the column does.
const Display& SeparatorRowDisplay();

class ArrayCtrl : public Ctrl {
public:
	// The bits of the options and states word.
	enum : dword {
		// This bit also affects geometry: Grid() turns it into one extra pixel per row in
		// RowStep(), so switching it moves the rows and does not just add or drop a line.
		horzGrid              = 0x1,
		vertGrid              = 0x2,
		noCursor              = 0x4,
		cursorFollowsPointer  = 0x8,
		editing               = 0x10,
		insertPending         = 0x20,
		insertingRows         = 0x40,
		appendingRows         = 0x80,
		clickBelowDropsCursor = 0x100,
		appendingRowsNext     = 0x400, // with insertPending: Enter after a stored new row appends the next
		removingRows          = 0x800,
		movingRows            = 0x1000,
		askBeforeRemove       = 0x2000,
		duplicatingRows       = 0x4000,
		multiSelect           = 0x8000,
		cellCtrls             = 0x10000,
		cellCtrlFactories     = 0x20000,
		showInfoPopup         = 0x40000,
		noBackground          = 0x80000,
		focusPlacesCursor     = 0x100000,
		allColumnsSortable    = 0x200000,
		spanWideCells         = 0x400000,
		selectedCountStale    = 0x800000,
		// A shift count, not a flag bit. The two bits under the mask hold a number from 0 to 3:
		// order 2 is stored as 2 << 24 = 0x2000000 and read back as (flags & insertItemOrderMask)
		// >> insertItemOrderShift. Given to HasFlag by mistake, 24 is 0x18 and would test
		// cursorFollowsPointer and editing.
		insertItemOrderShift  = 24,
		insertItemOrderMask   = 0x3000000,
		// Three bits joined, 0x40 | 0x80 | 0x400 = 0x4C0. HasFlag with this value is true as soon
		// as one of them is set, not only when all three are.
		anyAppending          = insertingRows | appendingRows | appendingRowsNext,
		// The value the flags word starts with, 0x142003. A bit left out here is off in a new
		// table, so adding one changes the behaviour of each table that does not set that option
		// itself.
		resetFlags            = horzGrid | vertGrid | askBeforeRemove | showInfoPopup | focusPlacesCursor,
	};

	struct IndexInfo : Moveable<IndexInfo> {
		Value     defaultValue;
		// When set, it takes precedence over defaultValue. Being a plain pointer, it requires the
		// generator to outlive the table.
		ValueGen *generator = nullptr;   // not owned; makes the default instead of the value
		int     (*filter)(int) = nullptr; // the key-letter search's character filter
	};

	class Column : public FormatConvert {
	public:
		Column& SetConvert(const Convert& c);
		Column& SetFormat(const char *fmt);
		Column& SetValueFunction(Function<Value(const Value&)> f);
		Column& SetCellDisplay(const Display& d);
		Column& Cache();
		Column& With(Function<void(One<Ctrl>&)> factory);
		// The column stores one factory, in ctrlFactory, whose signature is this one with the int.
		// The factory passed to With has no such argument and has to be adapted before it fits the
		// same field.
		Column& Ctrls(Function<void(int, One<Ctrl>&)> factory);
		Column& SetDefault(const Value& v);
		Column& SetDefaultGen(ValueGen& g);
		Column& Edit(Ctrl& editor);
		Column& DropEditor();
		Column& SetMargin(int m);
		// This setter and the two after it only store their value. They do not go through
		// Changed(), so they neither drop the column's cached values nor ask for a repaint.
		Column& SetEditorMargin(int m)          { editorMargin = m; return *this; }
		Column& SetKeyFilter(int (*f)(int))     { keyFilter = f; return *this; }
		Column& SetClickEdits(bool b = true)    { clickEdits = b; return *this; }
		Column& AddIndex(int ref);
		Column& AddIndexName(const char *name);

		// Sorting by this column (the header click sorts by it once one is set).
		Column& SortWithOrder(const ValueOrder *order);
		Column& SortWithCompare(Function<int(const Value&, const Value&)> compare);
		Column& SortWithRowLess(Function<bool(int, int)> less);
		Column& SortDefault();
		Column& SortNow(bool descending = false);

		HeaderCtrl::Column& ColumnHeaderTab();
		void DropCache();
		void InvalidateCache(int row);
		// Cached values are found by row number, so this has to go along with the removal of a
		// row. With rows 0 to 4 cached and row 2 removed, the value of old row 3 must be found at
		// 2; otherwise rows below the gap would show their neighbour's text.
		void RemoveCacheRow(int row);
		void InsertCacheRows(int row, int count);

		int            GetPosition() const      { return position; }
		// A Null first index means the column has no index at all, whatever moreIndexes holds.
		// With a first index and two more the count is 3.
		int            IndexCount() const       { return IsNull(firstIndex) ? 0 : 1 + moreIndexes.GetCount(); }
		// k runs from 0 to IndexCount() - 1. The first reference has its own field, so the others
		// are shifted by one: k = 2 reads moreIndexes[1]. The result is a reference, possibly the
		// negative one of a name, and not yet a position in the row's values.
		int            IndexRef(int k) const    { return k == 0 ? firstIndex : moreIndexes[k - 1]; }
		const Convert *GetConvert() const       { return convert; }
		const Display& GetDisplay() const       { return *display; }
		Ctrl          *GetEditor() const        { return editor.Get(); }
		int            GetMargin() const        { return margin; }
		bool           IsCached() const         { return cached; }
		bool           ClickEdits() const       { return clickEdits; }

	private:
		friend class ArrayCtrl;

		ArrayCtrl                           *owner = nullptr;
		int                                  position = -1;
		int                                  firstIndex = INT_NULL;
		Vector<int>                          moreIndexes;
		// Not owned and null until a convert is set, so callers of GetConvert() have to allow for
		// null, unlike those of GetDisplay().
		const Convert                       *convert = nullptr;
		Function<Value(const Value&)>        valueFunction;
		PteHandle<Ctrl>                      editor;
		// Must never become null: GetDisplay() and GetColumnDisplay() dereference it without a
		// test. The standard display as the starting value keeps that true for a column on which
		// no display was set.
		const Display                       *display = &StdDisplay();
		Function<void(int, One<Ctrl>&)>      ctrlFactory;
		int                                (*keyFilter)(int) = nullptr;
		int                                  margin = -1;
		int                                  editorMargin = -1;
		bool                                 cached = false;
		bool                                 clickEdits = true;
		// The converted values, one per row: texts while every one is text, else values.
		byte                                 cacheKind = 0; // 0 none, 1 texts, 2 values
		Vector<String>                       textCache;
		Vector<Value>                        valueCache;
		// The three ways to order a column are an order object, a comparison of two values and a
		// predicate on two row numbers. The order object is held by address only and has to
		// outlive the column.
		const ValueOrder                    *sortOrder = nullptr;
		Function<int(const Value&, const Value&)> sortCompare;
		Function<bool(int, int)>             sortRowLess;

		void Changed(bool dropCache = true);
		void BindHeaderSort();
	};

	// Row orders for the sorts.
	class Order {
	public:
		// Gets the complete value vectors of both rows, by index position and not by column, so an
		// order can look at values that no column shows.
		virtual bool Less(const Vector<Value>& a, const Vector<Value>& b) const = 0;
		virtual ~Order() {}
	};

	// The cell wrapper of an embedded ctrl.
	class CellCtrl : public ParentCtrl {
	public:
		void LeftPress(Point p, dword keyflags) override;
		~CellCtrl() override;

		// Both marks start false here, while SetCellCtrl passes true for both by default. A caller
		// that keeps ownership of its ctrl therefore has to say so in that call.
		bool  owned = false;
		bool  valueBound = false;
		Ctrl *ctrl = nullptr;
	};

	struct Line : Moveable<Line> {
		// The start value 0x6 is binary 110: enabled and visible, not selected. Selecting such a
		// row gives 0x7, and disabling it after that gives 0x5. Code that changes one state has to
		// leave the other bits as they are.
		byte          flags = 0x6; // bit 0 selected, 1 enabled, 2 visible
		Color         paper;
		Vector<Value> values;

		bool IsSelected() const { return flags & 1; }
		bool IsEnabled() const  { return flags & 2; }
		bool IsVisible() const  { return flags & 4; }
	};

	// The geometry of a row that differs from the default; y in 64 bits, as a million rows
	// of large heights pass the int range.
	struct LinePos : Moveable<LinePos> {
		int64 y = 0;
		// Test for Null before calculating with it, as the Null mark is an ordinary int value and
		// would silently enter a sum of heights.
		int   height = INT_NULL; // Null: the default row height
	};

	ArrayCtrl();
	~ArrayCtrl() override;

	void Reset();

	// Indexes.
	ArrayCtrl& AppendIndex();
	IndexInfo& AppendNamedIndex(const char *name);
	IndexInfo& SetIndexName(int pos, const char *name);
	IndexInfo& GetIndexInfo(const char *name);
	// Indexes the vector directly: pos must lie in 0 to IndexCount() - 1, and a negative name
	// reference has to go through ResolveIndex first.
	IndexInfo& GetIndexInfo(int pos)            { return indexes[pos]; }
	int        IndexCount() const               { return indexes.GetCount(); }
	int        FindIndex(const char *name) const;
	String     GetIndexName(int pos) const      { return indexLookup[pos]; }
	ArrayCtrl& AppendIndexEditor(Ctrl& editor);
	ArrayCtrl& AppendNamedIndexEditor(const char *name, Ctrl& editor);
	ArrayCtrl& BindIndexEditor(const char *name, Ctrl& editor);
	ArrayCtrl& AppendRowNumberEditor(Ctrl& editor);
	int        NameRef(const char *name); // the negative reference of a name
	// Columns and editors keep references, which can be positions or the negative numbers made by
	// NameRef. This is the step between such a reference and a position in a row's values.
	int        ResolveIndex(int ref) const;

	// Columns.
	Column& AppendColumn(const char *text, int ratio = 0);
	Column& AppendColumnForIndex(int pos, const char *text, int ratio = 0);
	Column& AppendNamedColumn(const char *name, const char *text, int ratio = 0);
	Column& AppendColumnForName(const char *name, const char *text, int ratio = 0);
	Column& AppendRowNumberColumn(const char *text, int ratio = 0);
	int     ColumnCount() const                 { return columns.GetCount(); }
	Column& ColumnAt(int i)                     { return columns[i]; }
	const Column& ColumnAt(int i) const         { return columns[i]; }
	int     FindColumnForIndex(int pos) const;
	int     FindColumnForName(const char *name) const;
	void    InvalidateRowCaches(int row);
	void    ClearColumnCaches();
	HeaderCtrl& GetHeader()                     { return header; }
	ScrollBar&  GetScrollBar()                  { return scrollBar; }

	// Rows.
	int  RowCount() const                       { return std::max(rows.GetCount(), virtualCount); }
	// Can be less than RowCount(), which takes the larger of this and virtualCount: with 3 stored
	// rows and a virtual count of 10 there are 10 rows, and rows 3 to 9 have no Line. Loops that
	// touch rows directly must stop at this count.
	int  StoredRowCount() const                 { return rows.GetCount(); }
	void AppendRowValues(const Vector<Value>& v);
	void AppendRowArray(const ValueArray& a);
	void AppendRowMap(const ValueMap& m);
	void AppendDefaultRow();
	template <class... T>
	void AppendRow(const T&... v)               { AppendRowList({Value(v)...}); }
	// The numbered forms and the AppendRow template end in the same AppendRowList call. The
	// template first makes a Value of each argument, so AppendRow(1, 2) passes the same two values
	// as AppendRow2(1, 2).
	void AppendRow1(const Value& v0)            { AppendRowList({v0}); }
	void AppendRow2(const Value& v0, const Value& v1) { AppendRowList({v0, v1}); }
	void AppendRow3(const Value& v0, const Value& v1, const Value& v2) { AppendRowList({v0, v1, v2}); }
	void AppendRow4(const Value& v0, const Value& v1, const Value& v2, const Value& v3) { AppendRowList({v0, v1, v2, v3}); }
	// An initializer_list only refers to its elements, and for a braced list those are gone once
	// the calling statement ends. The values have to be taken over into the row before this
	// returns.
	void AppendRowList(std::initializer_list<Value> values);
	void SetRowValues(int row, const Vector<Value>& v);
	void SetRowArray(int row, const ValueArray& a);
	void SetRowMap(int row, const ValueMap& m);
	void AddSeparatorRow();
	void InsertRows(int pos, int count);
	void InsertRow(int pos)                     { InsertRows(pos, 1); }
	void InsertRowValues(int pos, const Vector<Value>& v);
	void InsertRowsValues(int pos, const Vector<Vector<Value>>& rows);
	// RemoveRow wraps this call: it cancels or shifts the cursor before it, and resets the anchor
	// and syncs editors, cell ctrls and scrolling after it. Code that calls this directly has to
	// consider those steps itself.
	void RemoveRowData(int row);
	void SetVirtualCount(int n);
	int  GetVirtualCount() const                { return virtualCount; }

	void  StoreCell(int row, int idx, const Value& v);
	void  StoreCellRaw(int row, int idx, const Value& v);
	void  SetCellById(int row, const char *id, const Value& v);
	Value GetCellById(int row, const char *id) const;
	Value CellValue(int row, int idx) const;
	Value GetStoredCell(int row, int idx) const;
	Value GetCursorValue(int idx) const;
	Value GetCursorKey() const;
	Value GetCursorStoredKey() const;
	Value GetCursorStored(int idx) const;
	Value GetCursorStored(const char *name) const { return GetCursorStored(FindIndex(name)); }
	Value GetCursorValueByName(const char *name) const { return GetCursorValue(FindIndex(name)); }
	ValueMap   GetRowMap(int row) const;
	ValueArray GetRowArray(int row) const;
	Vector<Value> GetRowValues(int row) const;
	Value ColumnValue(int row, int col) const;
	Value FormattedCell(int row, int col);

	void  EnableRow(int row, bool enable = true);
	bool  IsRowEnabled(int row) const;
	void  ShowRow(int row, bool show = true);
	bool  IsRowVisible(int row) const;
	void  SetRowPaper(int row, Color c);
	void  SetRowHeight(int row, int cy);
	int   GetRowHeight(int row) const;
	void  SetDefaultRowHeight(int cy);
	int   GetDefaultRowHeight() const           { return rowHeight; }

	// Cell displays and ctrls.
	void           SetCellDisplay(int row, int col, const Display& d);
	void           SetRowDisplay(int row, const Display& d);
	void           SetColumnCellDisplay(int col, const Display& d);
	const Display& GetCellDisplay(int row, int col) const;
	const Display& GetColumnDisplay(int col) const { return *columns[col].display; }
	void           SetCellCtrl(int row, int col, Ctrl& ctrl, bool owned = true, bool valueBound = true);
	void           SetCellCtrlSynced(int row, int col, Ctrl& ctrl, bool valueBound = true);
	bool           IsCellCtrl(int row, int col) const;
	Ctrl          *GetCellCtrl(int row, int col) const;
	CellCtrl      *GetCellCtrlWrapper(int row, int col) const;
	Point          FindCellOfCtrl(const Ctrl *ctrl) const;

	// Geometry.
	int64 GetLineY(int row) const;
	int64 TotalRowsHeight() const;
	int   RowAtY(int64 y) const;
	Rect  CellRect(int row, int col) const;
	Rect  CellRectInner(int row, int col) const;
	Rect  ScreenCellRect(int row, int col) const;
	Rect  ScreenCellRectInner(int row, int col) const;
	int   CellMargin(int col) const;
	void  RecalcLinePositions(int from, int64 y);
	void  RepaintRow(int row);
	void  AfterRowChange(int row);
	void  SyncScroll();
	void  SyncColumnGeometry();
	void  ScrollInto(int row);
	void  ScrollIntoCursor();
	void  ScrollToEnd();
	int   GetScroll() const;
	void  SetScroll(int y);
	int   CursorScreenY() const;
	void  ScrollCursorTo(int d);
	void  CenterCursor();
	int   GetFirstVisible() const               { return firstVisible; }
	int   GetLastVisible() const                { return lastVisible; }
	Image DragSampleImage();

	// Painting of one cell: the display, with value, colours and style filled in.
	const Display& CellPaintStyle(int row, int col, bool focused, Value& value, Color& ink,
	                              Color& paper, dword& style);
	void  SpanCellWidth(const Display& d, const Value& v, int margin, int& width, Rect& r,
	                    int row, int& tab);
	void  SyncInfoPopup();
	bool  IsInfoPopupOpen() const;

	// Cursor and selection.
	bool  MoveCursorTo(int row, bool select = true);
	// Passes select as true. RemoveRow calls MoveCursorTo with false instead when it puts the
	// cursor on the row that took the removed one's place, so that move does not ask for a
	// selection.
	bool  SetCursor(int row)                    { return MoveCursorTo(row, true); }
	int   GetCursor() const                     { return cursor; }
	bool  IsCursor() const                      { return cursor >= 0; }
	bool  DropCursor();
	bool  LeaveCursorRow();
	int   FindEnabledRow(int from, int step) const;
	void  GoBegin();
	void  GoEnd();
	void  MovePage(int dir);
	bool  IsSelected(int row) const;
	int   GetSelectCount();
	void  ClearSelection(bool fire = true);
	void  SelectRow(int row, bool select = true, bool fire = true);
	void  SelectRange(int from, int count, bool select = true);
	void  SelectAllRows();
	Vector<int> SelectedIntKeys();
	int   GetAnchor() const                     { return anchor; }
	// Packs a cell as a point: x is the column and y the row, the reverse of the (row, col)
	// argument order used by the cell methods. GetDropIndicator() packs its cell the same way.
	Point GetClickPos() const                   { return Point(clickColumn, clickRow); }

	// Editing.
	void  SyncEditors();
	bool  StartEdit(int col = 0);
	bool  CommitEditors();
	virtual bool StoreEditedRow();
	virtual void CancelEditedRow();
	// RemoveAllRows calls this before it touches anything, while the edited row still exists.
	void  EndEditMode();
	// In RemoveAllRows this comes after the rows are cleared and the cursor is -1, so it has to
	// work without a cursor row.
	void  CloseEditors();
	// RemoveRow uses this only when the cursor row itself is being removed, and before its data
	// goes. For a row above the cursor it lowers the cursor number instead, which leaves an open
	// edit alone.
	void  CancelCursor();
	void  EditRowCommand();
	void  InsertRowAtCommand(int row);
	void  InsertBeforeCommand();
	void  InsertAfterCommand();
	void  AppendRowCommand();
	void  DuplicateRowCommand();
	bool  HasColumnEditors() const;
	bool  IsEditing() const                     { return flags & editing; }
	void  SetRowCount(int n);
	void  LoadEditorValue(int col);
	void  LoadIndexEditor(int i);
	void  SetCursorRowValue(int idx, const Value& v);

	// Row commands.
	void   RemoveRow(int row);
	// Calls OnCursorLeave while the cursor and the rows are still there, so a handler can read the
	// row being left. The cursor is set to -1 before the rows are cleared, so it never points past
	// the end. Setting virtualCount to -1 matters as well: otherwise RowCount() would go on
	// reporting the virtual rows.
	void   RemoveAllRows();
	// Needs an editable table and a cursor. With multiSelect it removes the selected stored rows
	// and otherwise the cursor row, so in multi-selection an unselected cursor row stays. The
	// selected numbers are collected first and removed from the highest down: for 2, 5 and 7 the
	// order is 7, 5, 2. Going upwards, removing 2 would turn row 5 into row 4, and the next call
	// would hit the wrong row.
	void   RemoveRowCommand();
	// Exchanges the values of the cursor row and the row d away, reading both before writing
	// either, and then moves the cursor along. With the cursor on 4 and d = -1, rows 4 and 3 trade
	// values and the cursor goes to 3. Without a cursor, or when the target lies outside 0 to
	// RowCount() - 1, it returns without firing OnDataChange.
	void   SwapCursorRow(int d);
	void   MoveUpCommand()                      { SwapCursorRow(-1); }
	void   MoveDownCommand()                    { SwapCursorRow(1); }
	void   StandardRowMenu(Bar& bar);
	// The row name is the only argument passed to Sprintf, so the format may hold at most one
	// conversion, and that for a string. With the row name "item", "Remove %s" gives "Remove
	// item".
	String RowFormat(const char *format) const;
	ArrayCtrl& SetRowName(const char *name)     { rowName = name; return *this; }

	// Finding, sorting and ordering.
	int  FindRow(const Value& v, int idx = 0, int from = 0) const;
	int  FindRowById(const Value& v, const char *id, int from = 0) const;
	bool FindAndPlaceCursor(const Value& v, int idx = 0, int from = 0);
	bool FindAndPlaceCursorById(const Value& v, const char *id, int from = 0);
	// less gets two row numbers, not values, and has to fetch what it compares. The Order forms
	// get whole value vectors instead, and the column forms work on the values of one column.
	void SortRowRange(int from, int count, Function<bool(int, int)> less);
	void SortRowsBy(Function<bool(int, int)> less);
	void SortRangeByOrder(int from, int count, const Order& order);
	void SortByOrder(const Order& order);
	void SortRangeByRows(int from, int count, Function<int(const Vector<Value>&, const Vector<Value>&)> compare);
	void SortByRows(Function<int(const Vector<Value>&, const Vector<Value>&)> compare);
	void SortByIndex(int idx, Function<int(const Value&, const Value&)> compare);
	void SortByIndexId(const char *id, Function<int(const Value&, const Value&)> compare);
	void SortKeepingCursor(Function<bool(int, int)> less);
	void SortByColumn(int col, const ValueOrder& order);
	void SortByColumnCompare(int col, Function<int(const Value&, const Value&)> compare);
	void ApplyColumnSort();
	void SetSortColumn(int col, bool descending = false);
	void HeaderSortClick(int col);
	void MakeAllColumnsSortable();
	void ReorderRows(const Vector<int>& order);
	bool OrderLess(int a, int b, const Order& order) const;
	bool ColumnLess(int a, int b, int col, const ValueOrder& order);
	static int DefaultCompare(const Value& a, const Value& b);
	int  GetSortColumn() const                  { return sortColumn; }
	bool IsSortDescending() const               { return sortDescending; }
	// Only stores the row number, as the next two setters only store theirs. The rows keep their
	// present order until a sort is run.
	ArrayCtrl& SetSortStartRow(int row)         { sortStartRow = row; return *this; }
	// The order is kept by address and not owned, so it has to stay alive for as long as it is set
	// here; nullptr takes it away again.
	ArrayCtrl& SetBaseOrder(const Order *o)     { baseOrder = o; return *this; }
	ArrayCtrl& KeepCursorOnSort(bool b = true)  { keepCursorOnSort = b; return *this; }

	// Dropping and moving rows.
	void  SetDropIndicator(int row, int column);
	bool  TryDropInsert(int row, int64 y, PasteClip& d, int parts);
	void  RepaintSelectedVisibleRows();
	void  InsertDropRows(int row, const Vector<Vector<Value>>& list, PasteClip& d, bool self);
	void  InsertDropRow(int row, const Vector<Value>& values, PasteClip& d, bool self);
	void  InsertDropValue(int row, const Value& v, PasteClip& d, bool self);
	void  InsertDropFrom(int row, const ArrayCtrl& source, PasteClip& d);
	void  InsertDrop(int row, PasteClip& d);
	void  RemoveDraggedRows();
	Point GetDropIndicator() const              { return Point(dropColumn, dropRow); }
	bool  IsDragOver() const                    { return trackFlags & 1; }

	// Text export, clipboard and settings.
	static String PlainCellText(const Value& v);
	// Static like its two neighbours, so that it matches the plain function pointer AsText takes
	// as format. A method that needed the table could not be passed there.
	static String CsvCellText(const Value& v);
	static String QtfCellText(const Value& v);
	String AsText(String (*format)(const Value&), bool selected = false, const char *tab = "\t",
	              const char *row = "\r\n", const char *hdrtab = "\t", const char *hdrrow = "\r\n");
	void   CopyToClipboard(bool selected = false, bool header = true);
	String AsQtf(bool selected = false, bool header = true);
	String AsCsv(bool selected = false, int sep = ';', bool header = true);
	String GetColumnWidthsText();
	void   SetColumnWidthsText(const char *text);
	void   SerializeSettings(Stream& s);

	// Options.
	dword      GetFlags() const                 { return flags; }
	// True when at least one bit of f is set, so a joined value asks for any of its bits and not
	// for all of them.
	bool       HasFlag(dword f) const           { return flags & f; }
	// Returns the table so that the option setters below can be chained. Their argument defaults
	// to true; a bit of resetFlags is switched off by passing false, as in HorzGrid(false).
	ArrayCtrl& SetFlag(dword f, bool on = true);
	ArrayCtrl& HorzGrid(bool b = true)          { return SetFlag(horzGrid, b); }
	ArrayCtrl& VertGrid(bool b = true)          { return SetFlag(vertGrid, b); }
	ArrayCtrl& NoCursor(bool b = true)          { return SetFlag(noCursor, b); }
	ArrayCtrl& MultiSelect(bool b = true)       { return SetFlag(multiSelect, b); }
	ArrayCtrl& CursorFollowsPointer(bool b = true) { return SetFlag(cursorFollowsPointer, b); }
	ArrayCtrl& Inserting(bool b = true)         { return SetFlag(insertingRows, b); }
	ArrayCtrl& Appending(bool b = true)         { return SetFlag(appendingRows, b); }
	ArrayCtrl& AppendingNext(bool b = true)     { return SetFlag(appendingRowsNext, b); }
	ArrayCtrl& Removing(bool b = true)          { return SetFlag(removingRows, b); }
	ArrayCtrl& Moving(bool b = true)            { return SetFlag(movingRows, b); }
	ArrayCtrl& Duplicating(bool b = true)       { return SetFlag(duplicatingRows, b); }
	ArrayCtrl& AskRemove(bool b = true)         { return SetFlag(askBeforeRemove, b); }
	ArrayCtrl& ClickBelowDropsCursor(bool b = true) { return SetFlag(clickBelowDropsCursor, b); }
	ArrayCtrl& InfoPopup(bool b = true)         { return SetFlag(showInfoPopup, b); }
	ArrayCtrl& NoBackground(bool b = true)      { return SetFlag(noBackground, b); }
	ArrayCtrl& FocusPlacesCursor(bool b = true) { return SetFlag(focusPlacesCursor, b); }
	ArrayCtrl& SpanWideCells(bool b = true)     { return SetFlag(spanWideCells, b); }
	ArrayCtrl& SetInsertItemOrder(int order);
	ArrayCtrl& SetGridColor(Color c);
	ArrayCtrl& SetEvenRowColours(Color paper, Color ink);
	ArrayCtrl& SetOddRowColours(Color paper, Color ink);
	// The shadow colour of the current skin until the owner sets one.
	Color      GetGridColor() const             { return ownGridColour ? gridColour : StyleShadow(); }

	// Ctrl.
	bool  ConfirmInput() override;
	void  DiscardInput() override;
	void  StreamValue(Stream& s) override;
	void  ClearModified() override;
	void  PaintView(Draw& w) override;
	void  CancelTracking() override;
	void  PointerMove(Point p, dword keyflags) override;
	void  LeftPress(Point p, dword keyflags) override;
	void  LeftDoubleClick(Point p, dword keyflags) override;
	void  LeftDragStart(Point p, dword keyflags) override;
	void  LeftRelease(Point p, dword keyflags) override;
	void  RightPress(Point p, dword keyflags) override;
	void  WheelTurn(Point p, int delta, dword keyflags) override;
	void  PointerLeave() override;
	void  DropOver(Point p, PasteClip& d) override;
	void  DropAutoRepeat(Point p) override;
	void  DropLeave() override;
	Image PointerImage(Point p, dword keyflags) override;
	bool  KeyInput(dword key, int count) override;
	void  FocusGained() override;
	void  FocusLost() override;
	void  ChildFocusGained() override;
	void  ChildFocusLost() override;
	void  ArrangeChildren() override;

	// Callbacks.
	Function<void()>           OnCursorOrSelection;
	Function<void()>           OnLeftDouble;
	Function<void(Point)>      OnPointerMove;
	Function<void()>           OnEnterKey;
	Function<void()>           OnLeftClick;
	Function<void(Bar&)>       OnRowMenu;
	Function<bool()>           AcceptRowGate;
	Function<void()>           OnRowStored;
	// RemoveRowCommand calls this once after all its removals, not once per row, and SwapCursorRow
	// once after the exchange. RemoveRow makes no such call itself, so code that removes rows
	// through it has to report the change on its own.
	Function<void()>           OnDataChange;
	Function<void()>           OnEditStart;
	Function<void()>           OnEditAccepted;
	Function<void()>           OnCellCtrlAction;
	Function<void()>           OnScroll;
	Function<void()>           OnHeaderLayout;
	Function<void()>           OnSorted;
	// The bool is passed by reference, so a handler answers by changing it and leaves it alone to
	// keep the state it was given. The same goes for LineVisibleHook.
	Function<void(int, bool&)> LineEnabledHook;
	Function<void(int, bool&)> LineVisibleHook;
	Function<void()>           OnDragStart;
	Function<void(int, int, PasteClip&)> OnDropCell;
	Function<void(int, PasteClip&)>      OnDropInsert;
	Function<void(int, PasteClip&)>      OnDropRow;
	Function<void(PasteClip&)>           OnDrop;
	Function<void()>           OnRowEnter;
	Function<void()>           OnCursorLeave;
	Function<void()>           OnCursorChange;
	Function<void()>           OnSelectionChange;

private:

	Vector<Line>               rows;
	HeaderCtrl                 header;
	ScrollBar                  scrollBar;
	ScrollerPoint              scroller;
	OwnerArray<Column>         columns;
	struct IndexEditor : Moveable<IndexEditor> {
		int   first;  // the index reference; Null: the row number
		Ctrl *second;
	};
	Vector<IndexEditor>        indexEditors;
	Vector<IndexInfo>          indexes;
	// Runs parallel to indexes, as GetIndexName() looks a name up by index position. An unnamed
	// index still needs its empty entry, or the names after it would move to the wrong positions.
	HashIndex<String>          indexLookup; // one name per index, empty for unnamed ones
	Vector<LinePos>            linePositions;
	// The entries are bare integers with no destructor, so dropping one from the vector frees
	// nothing. What an entry stands for has to be given up through ReleaseCellEntry.
	Vector<Vector<uintptr_t>>  cellEntries;
	Vector<bool>               modifiedIndexes;
	// The square under the vertical scroll bar while the header shows its horizontal one: a
	// bottom frame of the scroll bar.
	struct ScrollBox : ParentCtrl, CtrlFrame {
		// FrameLayout takes this much off the bottom and FrameAddSize adds the same amount, so
		// both agree on the size. At 0 the box takes no room, and a change only shows after a new
		// layout.
		int  height = 0;
		void FrameAdd(Ctrl& parent) override     { parent.AppendChild(*this); }
		void FrameRemove() override              { Detach(); }
		void FrameLayout(Rect& r) override       { PlaceFrameAtBottom(r, this, height); }
		void FrameAddSize(Size& sz) override     { sz.cy += height; }
		void PaintView(Draw& w) override;
	};
	ScrollBox                  scrollBox;
	Vector<int>                columnWidths, columnPositions;
	DisplayPopup               infoPopup;
	bool                       infoPopupDue = false; // synced at the next paint
	int                        firstVisible = 0, lastVisible = INT_MAX;
	int                        ctrlSyncFrom = 0, ctrlSyncTo = 0;
	HashIndex<String>          nameTable;
	// -1 means no cursor. Removals keep it in range: with the cursor on 5, removing row 2 makes it
	// 4. With five rows and the cursor on 4, removing row 4 moves it to min(4, 3) = 3, and
	// removing the only row leads to min(0, -1) = -1.
	int                        cursor = -1;
	// Both RemoveRow and RemoveAllRows set this to -1, since the number it held may now mean a
	// different row or none.
	int                        anchor = -1;
	int                        rowHeight = 0;
	// -1 leaves the number of rows to the stored ones. A value below the stored count has no
	// effect on RowCount() either: with 5 stored rows and 2 here there are still 5.
	int                        virtualCount = -1;
	int                        clickColumn = INT_NULL, clickRow = INT_NULL;
	int                        dropRow = -1, dropColumn = -1;
	int                        sortColumn = -1;
	bool                       sortDescending = false;
	int                        sortStartRow = 0;
	const Order               *baseOrder = nullptr;
	bool                       keepCursorOnSort = false;
	int                        focusGuard = 0;
	int                        selectedCount = 0;
	String                     rowName;
	// Read only once ownGridColour is set. Until then GetGridColor() asks StyleShadow() on each
	// call, so a change of skin shows without updating this field.
	Color                      gridColour;
	Color                      oddPaper, oddInk, evenPaper, evenInk;
	bool                       ownOddColours = false, ownEvenColours = false; // else the style's
	bool                       ownGridColour = false;
	dword                      flags = resetFlags;
	Image                      dragImage;
	byte                       trackFlags = 0;

	// The & binds tighter than the ?:, so the bit is tested first and the result is exactly 0 or
	// 1, fit for adding to a height.
	int  Grid() const                           { return flags & horzGrid ? 1 : 0; }
	// The distance between the tops of two rows of default height: a rowHeight of 20 gives 21 with
	// the horizontal grid and 20 without. A row with its own height in linePositions does not
	// follow this step.
	int  RowStep() const                        { return rowHeight + Grid(); }
	int  HeaderScroll() const;
	int  ViewHeight() const                     { return ViewSize().cy; }
	Line& RowAt(int row)                        { return rows.At(row); }
	// The bounds are tested before the access, so -1 and virtual rows without a Line give false.
	// RemoveRowCommand relies on this when it loops up to RowCount(), which can go past the stored
	// rows.
	bool  IsStoredSelected(int row) const       { return row >= 0 && row < rows.GetCount() && rows[row].IsSelected(); }
	void  StoreValue(int row, int idx, const Value& v);
	void  RowGeometryChanged(int row, int old);
	// The last step of both RemoveRow and RemoveAllRows, when rows and cursor agree again. The
	// info popup is only marked as due, because its place depends on what the next paint shows.
	void  RefreshAfterRows();
	// RemoveAllRows calls this only if there was a cursor, and after the stored rows, cell entries
	// and column caches are cleared. A handler can no longer read the old row here; that is
	// possible in OnCursorLeave.
	void  FireCursorChange();
	void  FireSelectionChange();
	void  RecountSelection();
	Column& AddColumn(const char *text, int ratio);
	void  BindIndexEditorRef(int ref, Ctrl& editor);

	// Scrolling: the only place that knows the vertical scroll bar.
	void  SetScrollRange(int64 total, int page);
	void  ScrollBarTo(int pos);
	void  ScrollBarMakeVisible(int64 pos, int size);
	void  ScrollBarLine(int dir);
	void  ScrollBarPage(int dir);
	void  ScrollBarWheel(int delta);
	void  ScrollBarToEnd();
	void  ScrollBarToStart();
	void  ScrollMoved();
	void  HeaderLayoutChanged();
	void  SyncScrollBox();

	int   PaintRows(Draw& w, Size area, bool sample, int& usedHeight);
	void  DoClick(Point p, dword keyflags);
	void  ClickRow(Point p, bool select);
	void  ClickSelect(dword keyflags);
	void  SelectFromAnchor(int a, dword key);
	bool  MatchKeyLetter(int row, int key);
	int   ColumnAtX(int x) const;
	bool  KeyMove(dword key);
	int   EditColumn() const;
	void  RunRowMenu();
	bool  DispatchRowMenuKey(dword key);
	// Asked once per remove command, however many rows are selected, and before anything is
	// changed. False ends the command with the table as it was.
	bool  ConfirmRowRemoval();
	bool  RemoveCursorForDrop();

	// Cell ctrls.
	uintptr_t CellEntry(int row, int col) const;
	void  ReleaseCellEntry(uintptr_t e);
	// RemoveRow runs this after SyncEditors and only when the cellCtrls flag is set, so tables
	// without embedded ctrls skip the pass over their cells.
	void  SyncAllCellCtrls();
	Ctrl *SyncRowCellCtrls(int row, Ctrl *previous);
	void  SyncPendingCellCtrls();
	void  PushValueToCellCtrl(int row, int idx, const Value& v);
	Ctrl *FirstFocusableCellCtrl(int row) const;
	int   FindCellCtrlRow(const Ctrl *ctrl) const;
	void  ClearCellEntries();

	// Sorting (ArraySort.cpp): the shown values a column sort compares are made by
	// sortPrepare in the calling thread before the comparisons start on the worker pool.
	Function<void()> sortPrepare;
	void  SaveCellCtrlValues();
	void  ApplyRowOrder(const Vector<int>& order);

	// Gives ArrayOption access to the private members, so a change to their meaning or layout has
	// to be checked against that class too.
	friend class ArrayOption;
};

} // namespace Qel
