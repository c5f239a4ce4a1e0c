// The bar interface that fills every menu, tool bar and key table from one builder function,
// the key scanner that runs a builder only to find the item of an accelerator key, the pane
// that lays a bar's item controls out in rows, and the list of recent entries.
#pragma once

namespace Qel {

class Bar;

// What a key-binding function answers: a name (a first byte 3 asks for the translation of
// the rest) and up to four keys, 0 for none.
struct KeyBinding {
	const char *name = "";
	dword       keys[4] = {0, 0, 0, 0};

	String GetName() const;
};

typedef KeyBinding (*KeyBindingFn)();
typedef Function<void(Bar&)> BarBuilder;

class Bar : public Ctrl {
public:
	// One item as the builder sees it; the base sets nothing, so a refused item's setters are
	// harmless.
	class Item {
	public:
		virtual Item& SetItemText(const String& text)   { return *this; }
		virtual Item& SetAccelKey(dword key)             { return *this; }
		virtual Item& SetAutoRepeat(bool b = true)       { return *this; }
		virtual Item& SetItemImage(const Image& img)     { return *this; }
		virtual Item& SetCheckMark(bool b = true)        { return *this; }
		virtual Item& SetRadioMark(bool b = true)        { return *this; }
		virtual Item& SetItemEnabled(bool b = true)      { return *this; }
		virtual Item& SetBoldText(bool b = true)         { return *this; }
		virtual Item& SetTipText(const String& text)     { return *this; }
		virtual Item& SetHelpLine(const String& text)    { return *this; }
		virtual Item& SetHelpTopic(const String& text)   { return *this; }
		virtual Item& SetDescription(const String& text) { return *this; }
		virtual void  FinishItem()                       {}
		virtual ~Item() {}

		// Labels of tool buttons; defined with the tool button, nothing on other items.
		Item& SetLabelBelow(const String& text);
		Item& SetLabelRight(const String& text);
		Item& SetAccelKeys(KeyBindingFn binding);
	};

	class ScanKeys;

	// The shared item that every refused addition answers.
	static Item& VoidItem();
	// Runs the builder into a key scanner and the action of the first enabled item with the
	// key; true when there is one, with or without an action.
	static bool DispatchKey(const BarBuilder& builder, dword key);

	Item& AddCommand(bool enabled, const String& text, const Image& img, const Function<void()>& action);
	Item& AddCommand(bool enabled, KeyBindingFn binding, const Image& img, const Function<void()>& action);
	Item& AddCommand(const String& text, const Image& img, const Function<void()>& action);
	Item& AddCommand(KeyBindingFn binding, const Image& img, const Function<void()>& action);

	// Menus (and key scanners) only.
	Item& AddItem(bool enabled, const String& text, const Function<void()>& action);
	Item& AddItem(const String& text, const Function<void()>& action);
	Item& AddItem(bool enabled, KeyBindingFn binding, const Function<void()>& action);
	Item& AddItem(KeyBindingFn binding, const Function<void()>& action);
	Item& AddItem(bool enabled, const String& text, const Image& img, const Function<void()>& action);
	Item& AddItem(const String& text, const Image& img, const Function<void()>& action);
	Item& AddItem(bool enabled, KeyBindingFn binding, const Image& img, const Function<void()>& action);
	Item& AddItem(KeyBindingFn binding, const Image& img, const Function<void()>& action);

	// Tool bars (and key scanners) only.
	Item& AddToolItem(bool enabled, const Image& img, const Function<void()>& action);
	Item& AddToolItem(const Image& img, const Function<void()>& action);

	Item& AddCascade(bool enabled, const String& text, const BarBuilder& builder);
	Item& AddCascade(const String& text, const BarBuilder& builder);
	Item& AddCascade(bool enabled, const String& text, const Image& img, const BarBuilder& builder);
	Item& AddCascade(const String& text, const Image& img, const BarBuilder& builder);

	void AddShortcut(KeyBindingFn binding, const Function<void()>& action);

	// A control with its own size, a row break, a gap (the largest int pushes what follows
	// to the far end of the row).
	void AddRawCtrl(Ctrl& ctrl)      { AddCtrlWidth(&ctrl, INT_NULL); }
	void RowBreak()                  { AddCtrlWidth(nullptr, INT_NULL); }
	void AddGap(int length)          { AddCtrlWidth(nullptr, length); }

	void SeparatorInMenu()           { if(IsMenuBar()) AddSeparator(); }
	void RowBreakInMenu()            { if(IsMenuBar()) RowBreak(); }
	void GapInMenu(int length)       { if(IsMenuBar()) AddGap(length); }
	void CtrlInMenu(Ctrl& ctrl)      { if(IsMenuBar()) AddCtrlSize(&ctrl, ctrl.MinimumSize()); }
	void CtrlInMenu(Ctrl& ctrl, Size sz) { if(IsMenuBar()) AddCtrlSize(&ctrl, sz); }
	void SeparatorInToolBar()        { if(IsToolBar()) AddSeparator(); }
	void RowBreakInToolBar()         { if(IsToolBar()) RowBreak(); }
	void GapInToolBar(int length)    { if(IsToolBar()) AddGap(length); }
	void CtrlInToolBar(Ctrl& ctrl)   { if(IsToolBar()) AddCtrlSize(&ctrl, ctrl.MinimumSize()); }
	void CtrlInToolBar(Ctrl& ctrl, Size sz) { if(IsToolBar()) AddCtrlSize(&ctrl, sz); }

	virtual Item& AddCallbackItem(const Function<void()>& action) = 0;
	virtual Item& AddSubMenuItem(const BarBuilder& builder) = 0;
	virtual void  AddCtrlWidth(Ctrl *ctrl, int length) = 0;
	virtual void  AddCtrlSize(Ctrl *ctrl, Size sz) = 0;
	virtual bool  IsEmpty() const = 0;
	virtual void  AddSeparator() = 0;
	virtual void  AddKeyOnly(dword key, const Function<void()>& action) {}
	virtual bool  IsMenuBar() const    { return false; }
	virtual bool  IsToolBar() const    { return false; }
	virtual bool  IsKeyScanner() const { return false; }
	virtual bool  QueryFlag() const    { return false; }

private:
	Item& WithKeys(Item& item, KeyBindingFn binding);
};

// Collects the accelerator keys of a builder's items without showing anything.
class Bar::ScanKeys : public Bar {
public:
	class KeyItem : public Item {
	public:
		Item& SetAccelKey(dword key) override;
		Item& SetItemEnabled(bool b = true) override { enabled = b; return *this; }

		bool             enabled = true;
		Vector<dword>    keys;   // in the order set; never 0
		Function<void()> action;
	};

	// The action of the first enabled item holding the key runs; true when there is one.
	bool RunKey(dword key);
	const OwnerArray<KeyItem>& GetKeyItems() const { return keyItems; }

	Item& AddCallbackItem(const Function<void()>& action) override;
	Item& AddSubMenuItem(const BarBuilder& builder) override;
	void  AddCtrlWidth(Ctrl *ctrl, int length) override {}
	void  AddCtrlSize(Ctrl *ctrl, Size sz) override     {}
	bool  IsEmpty() const override                      { return keyItems.IsEmpty(); }
	void  AddSeparator() override                       {}
	void  AddKeyOnly(dword key, const Function<void()>& action) override;
	bool  IsMenuBar() const override                    { return true; }
	bool  IsToolBar() const override                    { return true; }
	bool  IsKeyScanner() const override                 { return true; }

private:
	OwnerArray<KeyItem> keyItems;
	KeyItem             spareItem; // what a sub-menu answers while nothing is recorded
	int                 depth = 0; // sub-menu levels open
};

// The child of a bar control that holds its item controls, lays them out in rows and paints
// the row backgrounds with the separator lines between wrapped rows.
class BarPane : public ParentCtrl {
public:
	// A control, or without one by its gap: Null a row break, the largest int a stretch
	// gap, any other number a fixed gap of that length.
	struct ItemRecord : Moveable<ItemRecord> {
		Ctrl *ctrl = nullptr; // not owned
		int   gap = 0;
		int   pos = 0;        // where the last layout put it along the main axis, unscrolled
		int   length = 0;
	};

	BarPane();
	~BarPane() override;

	// A control becomes the pane's last child.
	void AddPaneItem(Ctrl *ctrl, int gap = 0);
	// Detaches every child and drops the entries; DropEntries leaves the children.
	void RemoveAll();
	void DropEntries();
	int  GetItemCount() const                 { return items.GetCount(); }
	const ItemRecord& GetItem(int i) const    { return items[i]; }

	// Lays the items out in rows of at most limit along the main axis (x when horizontal);
	// the size of the content. Measuring moves the controls only along the main axis.
	Size PlaceItems(bool horizontal, int limit, bool place);
	// The rows (columns of a vertical pane) in the pane look, split by the two separator
	// lines at each recorded break; a vertical pane gets the icon strip at each column's left.
	void PaintRows(Draw& w, const SeparatorStyle& ss, const Value& look, const Value& iconLook, int iconWidth);

	const Vector<int>& GetBreaks() const      { return breaks; }
	bool  IsHorizontal() const                { return horizontal; }
	Ctrl *GetHotItem() const                  { return hotItem; }
	BarPane& SetMargins(int h, int v)         { hmargin = h; vmargin = v; return *this; }
	int   GetHorzMargin() const               { return hmargin; }
	int   GetVertMargin() const               { return vmargin; }
	BarPane& SetMenu(bool b = true)           { menu = b; return *this; }
	bool  IsMenu() const                      { return menu; }
	// The items are laid out this far back along the main axis: a column that scrolls. With a
	// view length, an item that would not lie wholly inside it goes just past its end, out of
	// sight, so that only whole items show.
	BarPane& SetScrollOffset(int offset, int view = 0) { scrollOffset = offset; scrollView = view; return *this; }
	int   GetScrollOffset() const             { return scrollOffset; }

	Function<void()> WhenLeftPress;

	void LeftPress(Point p, dword keyflags) override;
	void PointerMove(Point p, dword keyflags) override;
	void ChildDetached(Ctrl *child) override;

private:
	Vector<ItemRecord> items;
	Vector<int>        breaks;
	bool               horizontal = false;
	Ctrl              *hotItem = nullptr;
	int                vmargin = 0;
	int                hmargin = 0;
	bool               menu = false;
	int                scrollOffset = 0;
	int                scrollView = 0;     // 0: no view, every item where it falls
};

// Recent entries (paths), most recent first, offered as numbered menu items.
class LRUList {
public:
	void AddRecent(const String& text);
	void RemoveRecent(const String& text);
	void FillMenu(Bar& bar, const Function<void(const String&)>& select);
	void SerializeList(Stream& s);
	static void SelectEntry(const Function<void(const String&)>& select, const String& entry);

	LRUList& SetLimit(int n)                  { limit = n; return *this; }
	int      GetLimit() const                 { return limit; }
	int      GetCount() const                 { return entries.GetCount(); }
	const String& operator[](int i) const     { return entries[i]; }
	const Vector<String>& GetEntries() const  { return entries; }

private:
	Vector<String> entries;
	int            limit = 6;
};

// The text moves (or comes) to the front; the list is cut to the limit.
void LruListAdd(Vector<String>& list, const String& text, int limit);
// The count, then each string; a corrupt count cannot make it reserve more than 21,845.
void SerializeStringVector(Stream& s, Vector<String>& v);

} // namespace Qel
