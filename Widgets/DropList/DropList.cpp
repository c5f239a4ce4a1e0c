// The drop-down list: its entries, the value shown in the field, stepping by keys and the
// wheel, and opening its pop-up table.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {
// The key of a separator entry: a raw value equals no other value, so no real key.
struct sSeparatorKey {};
} // namespace

// Keeps a value chosen from a list of keys, where keys[i] belongs to row i of the table, so both
// must grow and shrink together. Changes of the value or the entries go through Sync, which looks
// the key up and shows the cell of its row in the field. PutValue ends with NoteEdit and Sync,
// while picks by key, wheel or pop-up also call EditAction.
DropList::DropList() : valueConvert(&GetNoConvert()) {
	list.MakeSimpleList();
	AppendSubButton().SetMain().WhenPush = [this] { Drop(); };
	SetInitialFocus(false); // as push controls: never a window's first focus
	EnableDrop(alwaysDrop);
	list.OnSelect = [this] { Select(); };
	list.OnCancel = [this] { Cancel(); };
}

DropList::~DropList() {}

// Entries.

void DropList::AppendEntry(const Value& key, const Value& v, bool enabled) {
	keys.Add(key);
	list.AppendRow1(v);
	// Zero height hides the row but keeps its index, so keys and rows still match; Change passes
	// over it.
	if (!enabled)
		list.SetRowHeight(list.RowCount() - 1, 0);
	EnableDrop(true);
	Sync();
}

void DropList::AppendEntries(const std::pair<Value, Value> *pairs, int n) {
	for (int i = 0; i < n; i++)
		AppendEntry(pairs[i].first, pairs[i].second);
}

void DropList::AppendSeparatorEntry() {
	keys.Add(RawToValue(sSeparatorKey()));
	list.AddSeparatorRow();
	EnableDrop(true);
	Sync();
}

void DropList::SetEntryValue(int i, const Value& v) {
	list.StoreCell(i, 0, v);
	EnableDrop(true);
	Sync();
}

void DropList::SetCurrentEntryValue(const Value& v) {
	int i = keys.Find(value);
	if (i >= 0)
		SetEntryValue(i, v);
}

void DropList::SetEntryDisplay(int i, const Display& d) {
	list.SetCellDisplay(i, 0, d);
	Sync();
}

void DropList::RemoveEntry(int i) {
	keys.Remove(i);
	list.RemoveRow(i);
	// The value may have been the removed key; it then becomes the first key left, or INT_NULL
	// when there is none.
	AdjustValue();
	Sync();
}

void DropList::TruncateEntries(int n) {
	if (n < 0 || n >= keys.GetCount())
		return;
	// Must run before the trim, while Find still sees the old position: with n = 2 a value at
	// index 3 becomes keys[0]. A value not in the list gives a negative index and stays.
	if (keys.Find(value) >= n && keys.GetCount())
		PutValue(keys[0]);
	keys.Trim(n);
	while (list.RowCount() > n)
		list.RemoveRow(list.RowCount() - 1);
	EnableDrop(n > 0 || alwaysDrop);
	Sync();
}

void DropList::RemoveAllEntries() {
	keys.Clear();
	list.RemoveAllRows();
	EnableDrop(alwaysDrop);
	Sync();
}

void DropList::Reset() {
	RemoveAllEntries();
	value = Value();
	NoteEdit();
	Sync();
}

void DropList::AppendPairs(const HashMap<Value, Value>& map) {
	for (int i = 0; i < map.GetCount(); i++)
		AppendEntry(map.GetKey(i), map[i]);
}

void DropList::AppendPairs(const ValueMap& map) {
	for (int i = 0; i < map.GetCount(); i++)
		AppendEntry(map.GetKey(i), map.GetValue(i));
}

void DropList::AppendPairs(const HashMap<int, String>& map) {
	for (int i = 0; i < map.GetCount(); i++)
		AppendEntry(map.GetKey(i), map[i]);
}

// Value and look.

void DropList::PutValue(const Value& v) {
	// An equal value is no edit: neither NoteEdit nor Sync runs.
	if (v == value)
		return;
	value = v;
	NoteEdit();
	Sync();
}

Value DropList::CurrentKey() const {
	if (notNull && value.IsNull())
		return NotNullError();
	return value;
}

void DropList::AdjustValue() {
	if (keys.Find(value) < 0)
		PutValue(keys.GetCount() ? keys[0] : Value(INT_NULL));
}

void DropList::ReplaceMissingValue(const Value& v) {
	if (keys.Find(value) < 0 && keys.GetCount())
		PutValue(v);
}

Value DropList::GetShownValue() const {
	int i = keys.Find(value);
	return i >= 0 ? list.GetStoredCell(i, 0) : Value();
}

Value DropList::FormatKey(const Value& key) const {
	int i = keys.Find(key);
	Value v = i >= 0 ? list.GetStoredCell(i, 0) : displayAll ? key : Value();
	return valueConvert->Format(v);
}

DropList& DropList::SetConvert(const Convert& c) {
	list.ColumnAt(0).SetConvert(c);
	// Stored by address, so c has to outlive the list.
	valueConvert = &c;
	Sync();
	return *this;
}

DropList& DropList::SetListDisplay(const Display& d) {
	list.ColumnAt(0).SetCellDisplay(d);
	Sync();
	return *this;
}

DropList& DropList::UseDisplay(const Display& d, int rowHeight) {
	list.SetDefaultRowHeight(rowHeight);
	return SetListDisplay(d);
}

DropList& DropList::SetAlwaysDrop(bool b) {
	alwaysDrop = b;
	if (b)
		EnableDrop(true);
	return *this;
}

void DropList::Sync() {
	// A key without an entry shows itself when displayAll is on and an empty value otherwise; the
	// cell of a found row replaces both.
	Value v = displayAll ? value : Value();
	int row = keys.Find(value);
	const Display *d = valueDisplay;
	if (!d)
		d = row >= 0 ? &list.GetCellDisplay(row, 0) : &list.GetColumnDisplay(0);
	if (row >= 0)
		v = list.GetStoredCell(row, 0);
	MultiButton::UseDisplay(*d);
	SetValueHeight(list.GetDefaultRowHeight());
	ShowValue(valueConvert->Format(v));
}

// Stepping stops at either end and skips disabled rows and rows less than a pixel high.
void DropList::Change(int step) {
	int n = keys.GetCount();
	if (n == 0 || list.RowCount() == 0)
		return;
	int i = keys.Find(value);
	bool found = false;
	for (int k = 0; k < list.RowCount() && !found; k++) {
		// A value not in the list starts at -1, so a step of 1 either way lands on index 0. At an
		// end the clamp gives the same index back, and the method returns with the value as it
		// was.
		int next = std::max(0, std::min(i + step, n - 1));
		if (next == i)
			return;
		i = next;
		found = list.IsRowEnabled(i) && list.GetRowHeight(i) >= 1;
	}
	if (!found || keys[i] == value)
		return;
	value = keys[i];
	Sync();
	EditAction();
}

bool DropList::KeyInput(dword key, int count) {
	if (!IsEditable())
		return false;
	switch (key) {
	case K_LEFT:
	case K_UP:
		Change(-1);
		return true;
	case K_RIGHT:
	case K_DOWN:
		Change(1);
		return true;
	case K_ALT | K_DOWN:
		Drop();
		return true;
	}
	if (key >= 32 && key < 65536) {
		bool used = list.KeyInput(key, count);
		int c = list.GetCursor();
		// The list may have moved its cursor on the key; the row it stands on becomes the value,
		// and the action runs only when that key differs.
		if (c >= 0 && c < keys.GetCount() && keys[c] != value) {
			value = keys[c];
			if (dropFocus)
				ForceFocus();
			Sync();
			EditAction();
		}
		return used;
	}
	return false;
}

void DropList::WheelTurn(Point, int delta, dword) {
	if (useWheel)
		Change(delta < 0 ? 1 : -1);
}

void DropList::Drop() {
	if (!IsEditable())
		return;
	if (dropFocus)
		ForceFocus();
	// Comes before the lookup, so the cursor is right even when a handler changes the entries.
	OnDrop();
	int row = keys.Find(value);
	if (row >= 0)
		list.SetCursor(row);
	else
		list.DropCursor();
	list.PopUp(this, dropWidth);
}

void DropList::Select() {
	int c = list.GetCursor();
	if (c >= 0 && c < keys.GetCount())
		value = keys[c];
	if (dropFocus)
		ForceFocus();
	Sync();
	// Runs even when the same entry is picked again, unlike in Change.
	EditAction();
}

void DropList::Cancel() {
	if (dropFocus)
		ForceFocus();
	Sync();
}

} // namespace Qel
