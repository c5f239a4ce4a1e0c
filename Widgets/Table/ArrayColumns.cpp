// The table's structure: construction and reset, the indexes with their names and editors,
// the columns and their setters.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

ArrayCtrl::ArrayCtrl() {
	// Gives the fields their first values, the flags among them, before the frames and callbacks
	// are set up.
	Reset();
	SetFrame(EditFieldLookFrame());
	AppendFrame(scrollBar);
	AppendFrame(header);
	header.OnLayout = [this] { HeaderLayoutChanged(); };
	header.OnScroll = [this] {
		ScrollMoved();
		OnHeaderLayout();
	};
	scrollBar.scrollCallback = [this] { ScrollMoved(); };
	header.OnScrollBarShown = [this] { SyncScrollBox(); };
	scrollBox.SetWantsFocus(false);
	header.AllowMoving();
	AcceptRowGate = [] { return true; };
	OnRowMenu = [this](Bar& bar) { StandardRowMenu(bar); };
	// Row colours are set here and not in Reset, so they survive a Reset, unlike the grid colour.
	oddPaper = evenPaper = StylePaper();
	oddInk = evenInk = StyleText();
}

ArrayCtrl::~ArrayCtrl() {
	ClearCellEntries();
}

// Empties the table down to its structure. References to columns and indexes handed out earlier
// are dead after it.
void ArrayCtrl::Reset() {
	header.Reset();
	indexes.Clear();
	indexLookup.Clear();
	nameTable.Clear();
	// Fills place 0, so that the first real name gets 1 and its reference is -1; a reference of 0
	// would read as index 0.
	nameTable.Add(String());
	columns.Clear();
	indexEditors.Clear();
	selectedCount = 0;
	flags = resetFlags;
	rowName = TranslateText("row");
	gridColour = StyleShadow();
	ownGridColour = false;
	sortColumn = -1;
	sortDescending = false;
	focusGuard = 0;
	rowHeight = GetStdFontSize().cy;
	RemoveAllRows();
	// Needs the row height set above.
	scrollBar.SetLineSize(rowHeight);
	firstVisible = 0;
	lastVisible = INT_MAX;
	ctrlSyncFrom = ctrlSyncTo = 0;
}

ArrayCtrl& ArrayCtrl::SetFlag(dword f, bool on) {
	dword old = flags;
	flags = on ? flags | f : flags & ~f;
	if (old != flags) {
		// The XOR leaves the bits that changed; of these, just the grid and row insertion change
		// where rows stand.
		if ((old ^ flags) & (horzGrid | insertingRows))
			RecalcLinePositions(0, 0);
		Invalidate();
	}
	return *this;
}

ArrayCtrl& ArrayCtrl::SetInsertItemOrder(int order) {
	// Two bits of the flags hold the order, so 5 is stored as 1.
	flags = (flags & ~insertItemOrderMask) | (dword(order & 3) << insertItemOrderShift);
	return *this;
}

ArrayCtrl& ArrayCtrl::SetGridColor(Color c) {
	gridColour = c;
	ownGridColour = true;
	Invalidate();
	return *this;
}

ArrayCtrl& ArrayCtrl::SetEvenRowColours(Color paper, Color ink) {
	evenPaper = paper;
	evenInk = ink;
	ownEvenColours = true;
	Invalidate();
	SyncInfoPopup();
	return *this;
}

ArrayCtrl& ArrayCtrl::SetOddRowColours(Color paper, Color ink) {
	oddPaper = paper;
	oddInk = ink;
	ownOddColours = true;
	Invalidate();
	SyncInfoPopup();
	return *this;
}

// Indexes.

ArrayCtrl& ArrayCtrl::AppendIndex() {
	// indexes and indexLookup grow together: a name's place in the lookup is the number of its
	// index. A nameless index holds its place with an empty name.
	indexes.Add();
	indexLookup.Add(String());
	return *this;
}

ArrayCtrl::IndexInfo& ArrayCtrl::AppendNamedIndex(const char *name) {
	indexLookup.Add(name);
	return indexes.Add();
}

ArrayCtrl::IndexInfo& ArrayCtrl::SetIndexName(int pos, const char *name) {
	// Nameless indexes fill the gap: with 2 present, position 4 adds three.
	while (indexes.GetCount() <= pos)
		AppendIndex();
	indexLookup.Set(pos, name);
	return indexes[pos];
}

int ArrayCtrl::FindIndex(const char *name) const {
	// An empty name would otherwise match a nameless index.
	if (!name || !*name)
		return -1;
	return indexLookup.Find(name);
}

// The name must exist; use FindIndex where it may not.
ArrayCtrl::IndexInfo& ArrayCtrl::GetIndexInfo(const char *name) {
	int i = FindIndex(name);
	ASSERT(i >= 0);
	return indexes[i];
}

// A name is referred to by a negative number, so it can be bound to a column or editor before its
// index exists.
int ArrayCtrl::NameRef(const char *name) { return -nameTable.FindAdd(name); }

// Turns a reference into an index number. 4 stays 4; -2 looks up the name at place 2 and then the
// index of that name. Null, which stands for the row number, and unknown names give -1.
int ArrayCtrl::ResolveIndex(int ref) const {
	if (IsNull(ref))
		return -1;
	if (ref >= 0)
		return ref;
	int k = -ref;
	return k < nameTable.GetCount() ? FindIndex(nameTable[k]) : -1;
}

// The reference may be an index number, a NameRef or Null for the row number. The editor is kept
// by address and starts disabled and Null.
void ArrayCtrl::BindIndexEditorRef(int ref, Ctrl& editor) {
	IndexEditor& ie = indexEditors.Add();
	ie.first = ref;
	ie.second = &editor;
	editor.Disable();
	editor.PutValue(Value(INT_NULL));
}

ArrayCtrl& ArrayCtrl::AppendIndexEditor(Ctrl& editor) {
	AppendIndex();
	BindIndexEditorRef(indexes.GetCount() - 1, editor);
	return *this;
}

ArrayCtrl& ArrayCtrl::AppendNamedIndexEditor(const char *name, Ctrl& editor) {
	AppendNamedIndex(name);
	BindIndexEditorRef(indexes.GetCount() - 1, editor);
	return *this;
}

ArrayCtrl& ArrayCtrl::BindIndexEditor(const char *name, Ctrl& editor) {
	BindIndexEditorRef(NameRef(name), editor);
	return *this;
}

ArrayCtrl& ArrayCtrl::AppendRowNumberEditor(Ctrl& editor) {
	BindIndexEditorRef(INT_NULL, editor);
	return *this;
}

// Columns.

ArrayCtrl::Column& ArrayCtrl::AddColumn(const char *text, int ratio) {
	// Header tab and column are added as a pair. position is the order of adding and stays so when
	// the user moves the tabs; ColumnHeaderTab translates it.
	header.AppendTab(text, ratio);
	Column& c = columns.Add();
	c.owner = this;
	c.position = columns.GetCount() - 1;
	return c;
}

ArrayCtrl::Column& ArrayCtrl::AppendColumnForIndex(int pos, const char *text, int ratio) {
	Column& c = AddColumn(text, ratio);
	// pos may also be a NameRef, as AppendColumnForName passes one.
	c.firstIndex = pos;
	if (flags & allColumnsSortable)
		c.SortDefault();
	return c;
}

// Makes a new index and a column that shows it; AppendColumnForIndex shows an existing index
// instead.
ArrayCtrl::Column& ArrayCtrl::AppendColumn(const char *text, int ratio) {
	AppendIndex();
	return AppendColumnForIndex(indexes.GetCount() - 1, text, ratio);
}

ArrayCtrl::Column& ArrayCtrl::AppendNamedColumn(const char *name, const char *text, int ratio) {
	AppendNamedIndex(name);
	return AppendColumnForIndex(indexes.GetCount() - 1, text, ratio);
}

ArrayCtrl::Column& ArrayCtrl::AppendColumnForName(const char *name, const char *text, int ratio) {
	return AppendColumnForIndex(NameRef(name), text, ratio);
}

ArrayCtrl::Column& ArrayCtrl::AppendRowNumberColumn(const char *text, int ratio) {
	// No index is given to the column, which makes it show the row number.
	Column& c = AddColumn(text, ratio);
	if (flags & allColumnsSortable)
		c.SortDefault();
	return c;
}

// The first column that uses the index, as its first or a further one; references by name are
// resolved on the way.
int ArrayCtrl::FindColumnForIndex(int pos) const {
	for (const Column& c : columns)
		for (int k = 0; k < c.IndexCount(); k++)
			if (ResolveIndex(c.IndexRef(k)) == pos)
				return c.position;
	return -1;
}

int ArrayCtrl::FindColumnForName(const char *name) const {
	int pos = FindIndex(name);
	// Stopped here, because -1 would match a column whose own name does not resolve.
	return pos < 0 ? -1 : FindColumnForIndex(pos);
}

void ArrayCtrl::InvalidateRowCaches(int row) {
	for (Column& c : columns)
		c.InvalidateCache(row);
}

void ArrayCtrl::ClearColumnCaches() {
	for (Column& c : columns)
		c.DropCache();
}

// Column setters.

void ArrayCtrl::Column::Changed(bool dropCache) {
	// The cache holds results of the conversion, so a setter that changes the result must drop it;
	// SetMargin, which does not, passes false.
	if (dropCache)
		DropCache();
	if (owner) {
		owner->Invalidate();
		owner->SyncInfoPopup();
	}
}

ArrayCtrl::Column& ArrayCtrl::Column::SetConvert(const Convert& c) {
	// Kept by address: the Convert must outlive the column's use of it.
	convert = &c;
	Changed();
	return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetFormat(const char *fmt) {
	SetPattern(fmt);
	// The column is itself a Convert and formats by its pattern; this replaces one given to
	// SetConvert.
	convert = this;
	Changed();
	return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetValueFunction(Function<Value(const Value&)> f) {
	valueFunction = std::move(f);
	Changed();
	return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetCellDisplay(const Display& d) {
	display = &d;
	Changed();
	// Ctrls in cells are synced again as well, since Changed just repaints.
	if (owner && (owner->flags & cellCtrls))
		owner->SyncAllCellCtrls();
	return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetMargin(int m) {
	margin = m;
	Changed(false);
	return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::Cache() {
	cached = true;
	return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::With(Function<void(One<Ctrl>&)> factory) {
	// Adapts a factory that does not care for the row. An empty one makes no ctrl, and
	// SyncRowCellCtrls then skips the cell.
	return Ctrls([factory](int, One<Ctrl>& ctrl) {
		if (factory)
			factory(ctrl);
	});
}

ArrayCtrl::Column& ArrayCtrl::Column::Ctrls(Function<void(int, One<Ctrl>&)> factory) {
	ctrlFactory = std::move(factory);
	if (owner) {
		// Set before the sync, which returns at once without cellCtrls.
		owner->flags |= cellCtrls | cellCtrlFactories;
		owner->SyncAllCellCtrls();
	}
	return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetDefault(const Value& v) {
	if (owner && IndexCount()) {
		// The default belongs to the index, not the column, so columns on the same index share it.
		// A column without an index, or with a name not yet defined, is left as it is.
		int i = owner->ResolveIndex(firstIndex);
		if (i >= 0)
			owner->indexes[i].defaultValue = v;
	}
	return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetDefaultGen(ValueGen& g) {
	if (owner && IndexCount()) {
		int i = owner->ResolveIndex(firstIndex);
		// Kept by address, so the generator must live as long as the index uses it.
		if (i >= 0)
			owner->indexes[i].generator = &g;
	}
	return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::Edit(Ctrl& e) {
	editor = PteHandle<Ctrl>(&e);
	// The editor becomes a child of the table but stays hidden until it is needed.
	e.Hide();
	e.SetFrame(GetNullFrame());
	if (owner)
		owner->AppendChild(e);
	return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::DropEditor() {
	if (Ctrl *e = editor.Get())
		e->Detach();
	editor = PteHandle<Ctrl>();
	return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::AddIndex(int ref) {
	// The first reference becomes the column's main index, the one that defaults and bound ctrls
	// use; later ones go to moreIndexes. A row number column thus turns into an ordinary one.
	if (IsNull(firstIndex))
		firstIndex = ref;
	else
		moreIndexes.Add(ref);
	return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::AddIndexName(const char *name) {
	// Names live in the table, so a column without an owner is left unchanged.
	return owner ? AddIndex(owner->NameRef(name)) : *this;
}

HeaderCtrl::Column& ArrayCtrl::Column::ColumnHeaderTab() {
	// The user may have moved the tabs, so the column's position is looked up among them, and used
	// as it is if not found.
	int pos = owner->header.FindTabPos(position);
	return owner->header.TabAt(pos < 0 ? position : pos);
}

void ArrayCtrl::Column::DropCache() {
	// 0 means no cache, 1 texts, 2 values; at most one of the two vectors is in use.
	cacheKind = 0;
	textCache.Clear();
	valueCache.Clear();
}

void ArrayCtrl::Column::InvalidateCache(int row) {
	if (row < 0)
		return;
	if (cacheKind == 1 && row < textCache.GetCount())
		textCache[row] = String::GetNullMarker();
	else if (cacheKind == 2 && row < valueCache.GetCount())
		valueCache[row] = Value();
}

void ArrayCtrl::Column::RemoveCacheRow(int row) {
	// Entries below move up with their rows, and a row beyond the cached ones needs nothing.
	if (cacheKind == 1 && row >= 0 && row < textCache.GetCount())
		textCache.Remove(row);
	else if (cacheKind == 2 && row >= 0 && row < valueCache.GetCount())
		valueCache.Remove(row);
}

void ArrayCtrl::Column::InsertCacheRows(int row, int count) {
	// With 3 rows cached, inserting 2 at row 1 gives 5 entries: 1 and 2 are marked as not cached
	// and the old 1 is now 3. An insertion beyond the end shifts nothing that is cached.
	if (cacheKind == 1 && row >= 0 && row <= textCache.GetCount()) {
		textCache.InsertN(row, count);
		for (int i = row; i < row + count; i++)
			textCache[i] = String::GetNullMarker();
	} else if (cacheKind == 2 && row >= 0 && row <= valueCache.GetCount())
		valueCache.InsertN(row, count);
}

} // namespace Qel
