// The drop-down list: a field showing the display value of the current key, and a drop
// button that opens a pop-up table of the entries; the control's value is the key.
#pragma once

namespace Qel {

// Keeps an entry in two places under one number: the key in a hash index, and its display value in
// column 0 of the same row of a pop-up table. Code that adds or removes entries has to change both
// together, or GetKey and GetEntryValue would describe different entries for one number. The
// setters defined inline call Sync when they affect what the field shows and otherwise just store
// their argument. The control is itself a converter, so code that holds it as a Convert can turn a
// key into its display form.
class DropList : public MultiButton, public Convert {
public:
	DropList();
	~DropList() override;

	// Entries; every change syncs the field.
	void AppendEntry(const Value& key, const Value& value, bool enabled = true);
	void AppendEntries(const std::pair<Value, Value> *pairs, int n);
	void AppendSeparatorEntry();
	void SetEntryValue(int i, const Value& v);
	void SetCurrentEntryValue(const Value& v);
	void SetEntryDisplay(int i, const Display& d);
	void RemoveEntry(int i);
	void TruncateEntries(int n);
	void RemoveAllEntries();
	void Reset();
	void AppendPairs(const HashMap<Value, Value>& map);
	void AppendPairs(const ValueMap& map);
	void AppendPairs(const HashMap<int, String>& map);
	// Clearing first is what makes this a replacement; without it the old entries would stay
	// beside the new ones.
	void SetPairs(const HashMap<Value, Value>& map) { RemoveAllEntries(); AppendPairs(map); }
	void SetPairs(const ValueMap& map)              { RemoveAllEntries(); AppendPairs(map); }
	void SetPairs(const HashMap<int, String>& map)  { RemoveAllEntries(); AppendPairs(map); }

	int          EntryCount() const              { return keys.GetCount(); }
	const Value& GetKey(int i) const             { return keys[i]; }
	Value        GetEntryValue(int i) const      { return list.GetStoredCell(i, 0); }
	int          FindKey(const Value& key) const { return keys.Find(key); }
	PopUpTable&  GetList()                       { return list; }

	// Value and look.
	Value CurrentKey() const;
	void  AdjustValue();
	void  ReplaceMissingValue(const Value& v);
	Value GetShownValue() const;
	virtual Value FormatKey(const Value& key) const;
	// Routes the Convert interface to the virtual FormatKey, so a subclass that overrides
	// FormatKey changes both.
	Value Format(const Value& key) const override { return FormatKey(key); }

	// Keeps the address, not a copy, so the converter must outlive its use here; a temporary would
	// leave the pointer dangling.
	DropList& SetValueConvert(const Convert& c)  { valueConvert = &c; Sync(); return *this; }
	DropList& SetConvert(const Convert& c);
	DropList& SetListDisplay(const Display& d);
	DropList& UseDisplay(const Display& d, int rowHeight);
	// The display is held by address as well and has to live as long as the control uses it.
	DropList& SetValueDisplay(const Display& d)  { valueDisplay = &d; Sync(); return *this; }
	DropList& SetAlwaysDrop(bool b = true);
	DropList& SetDropWidth(int cx)               { dropWidth = cx; return *this; }
	DropList& DisplayAll(bool b = true)          { displayAll = b; Sync(); return *this; }
	DropList& DropFocus(bool b = true)           { dropFocus = b; return *this; }
	DropList& NotNull(bool b = true)             { notNull = b; return *this; }
	DropList& UseWheel(bool b = true)            { useWheel = b; return *this; }
	bool      IsOpen()                           { return list.IsPopUpOpen(); }

	void Change(int step);
	void Drop();

	void  PutValue(const Value& v) override;
	Value FetchValue() const override            { return CurrentKey(); }
	void  WheelTurn(Point p, int delta, dword keyflags) override;
	bool  KeyInput(dword key, int count) override;

	Function<void()> OnDrop;

private:
	PopUpTable      list;
	HashIndex<Value> keys;
	Value           value;
	int             dropWidth = 0;
	const Convert  *valueConvert;
	const Display  *valueDisplay = nullptr;
	bool            displayAll = false;
	bool            dropFocus = false;
	bool            notNull = false;
	bool            alwaysDrop = false;
	bool            useWheel = true;

	void Sync();
	void Select();
	void Cancel();
	// Acts on the main button alone, not on the control as a whole.
	void EnableDrop(bool b) { MainButton().SetEnabled(b); }
};

} // namespace Qel
