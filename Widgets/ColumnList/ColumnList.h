// A list of keyed items shown in several columns at once, like a directory listing: items of
// one height run down a column and go on at the top of the next (or fill rows of cells), with
// a cursor, an optional multiple selection, an info pop-up for items shown clipped, a column
// count the user drags, a context menu and drag and drop of items.
#pragma once

namespace Qel {

// Holds the items, the cursor and the selection, and is also the frame around its own view, so
// that layout 0 can trim the view to whole items. Changes to the items go through InsertItem,
// SetItem and the removing methods, which keep cursor, selcount, scroll range and pop-up in step
// with the item array; changing item directly breaks that.
class ColumnList : public Ctrl, public CtrlFrame {
public:
	// One entry: key identifies it, value is what its display shows.
	struct Item {
		bool           sel = false;
		// False keeps SelectOne and ShiftSelect from marking the item; the cursor may still stand
		// on it.
		bool           canselect = true;
		Value          key;
		Value          value;
		const Display *display = nullptr;   // none: the list's
	};

	ColumnList();
	~ColumnList() override;

	void  Add(const Value& value);   // the value is the key too
	void  Add(const Value& value, const Display& display);
	void  Add(const Value& key, const Value& value, bool canselect = true);
	void  Add(const Value& key, const Value& value, const Display& display, bool canselect = true);
	void  Insert(int i, const Value& value);   // the value is the key too
	void  Insert(int i, const Value& value, const Display& display);
	void  Insert(int i, const Value& key, const Value& value, bool canselect = true);
	void  Insert(int i, const Value& key, const Value& value, const Display& display, bool canselect = true);
	void  Set(int i, const Value& value);   // the value is the key too
	void  Set(int i, const Value& value, const Display& display);
	void  Set(int i, const Value& key, const Value& value, bool canselect = true);
	void  Set(int i, const Value& key, const Value& value, const Display& display, bool canselect = true);
	// Replaces the first item with this key and does nothing when none has it.
	void  SetByKey(const Value& key, const Value& value, bool canselect = true);
	void  SetByKey(const Value& key, const Value& value, const Display& display, bool canselect = true);
	void  Remove(int i);
	void  RemoveSelection();
	void  Clear();

	int          GetCount() const             { return item.GetCount(); }
	const Item&  GetItem(int i) const         { return item[i]; }
	const Value& GetKey(int i) const          { return item[i].key; }
	const Value& GetValue(int i) const        { return item[i].value; }
	// Searches from the start, so the first of equal keys wins; -1 when absent.
	int          Find(const Value& key) const;
	Value        GetData() const;
	void         SetData(const Value& v);

	int   GetCursor() const                   { return cursor; }
	bool  IsCursor() const                    { return cursor >= 0; }
	// Any index is accepted and clamped to the items; in an empty list it means no cursor.
	void  SetCursor(int i)                    { SetCursor0(i, true); }
	void  KillCursor();
	// Without multiple selection the cursor item is the selected one.
	bool  IsSelected(int i) const;
	// Has no effect without multiple selection; with it, i must be a valid index.
	void  SelectOne(int i, bool sel);
	void  ClearSelection();
	// Counts sel flags only, so a cursor alone is not a selection here.
	int   GetSelectCount() const              { return selcount; }
	bool  IsSelection() const                 { return selcount > 0; }

	// The index of the first visible item, whatever unit the scroll bar uses.
	int   GetSbPos() const;
	void  SetSbPos(int p);
	void  ScrollInto(int i);
	// Orders by value, not key, and drops the cursor, whose index would point at another item
	// afterwards.
	void  Sort(const ValueOrder& order);

	// Geometry of the view.
	int   GetPageItems() const;               // rows per column (layouts 0 and 1)
	int   GetColumnCx(int j) const;
	int   GetColumnWidth() const;             // w of the geometry (layout 2: the cell width)
	Rect  GetItemRect(int i) const;
	int   GetItem(Point p) const;
	int   GetColumnAt(int x) const;

	// At least 1, because the count is a divisor. In layout 2 the next ArrangeChildren replaces it
	// with what fits the width.
	ColumnList& SetColumns(int n)             { ncl = std::max(n, 1); Refresh(); return *this; }
	int         GetColumns() const            { return ncl; }
	ColumnList& SetItemCx(int n)              { cx = n; Refresh(); return *this; }
	ColumnList& SetItemHeight(int n)          { cy = n; Refresh(); return *this; }
	int         GetItemHeight() const         { return cy; }
	ColumnList& SetMode(int m);
	int         GetMode() const               { return mode; }
	// Changes the flag only: existing sel flags and the cursor stay as they are.
	ColumnList& SetMultiSelect(bool b = true) { multi = b; return *this; }
	bool        IsMultiSelect() const         { return multi; }
	ColumnList& ClickKill(bool b = true)      { clickkill = b; return *this; }
	ColumnList& NoBackground(bool b = true)   { nobg = b; Refresh(); return *this; }
	ColumnList& SetPopupEx(bool b = true)     { popupex = b; return *this; }
	// Kept by address, so the display must outlive its use here.
	ColumnList& SetDisplay(const Display& d)  { display = &d; Refresh(); return *this; }
	ColumnList& FitHeight(bool b = true);
	ColumnList& SetFrame(CtrlFrame& frame);
	ScrollBar&  GetScrollBar()                { return sb; }
	const DisplayPopup& GetInfoPopup() const  { return info; }

	void  SerializeSettings(Stream& s);
	Image GetDragSample();
	void  InsertDrop(int i, const Vector<Value>& keys, const Vector<Value>& values, PasteClip& d, bool self);
	void  InsertDrop(int i, const Vector<Value>& values, PasteClip& d, bool self);
	void  InsertDrop(int i, const ColumnList& src, PasteClip& d);

	// The item's painting: colours, style flags and whether it shows highlighted.
	void  GetItemStyle(int i, Color& ink, Color& paper, dword& style) const;
	int   GetDropItem() const                 { return dropitem; }
	bool  IsDropInsert() const                { return dropinsert; }

	Function<void()>                 WhenLeftClick;
	Function<void(Point)>            WhenLeftClickPos;
	Function<void()>                 WhenLeftDouble;
	Function<void(Bar&)>             WhenBar;
	// Runs after a cursor change and after a recount of the sel flags, so one SetCursor can run it
	// more than once.
	Function<void()>                 WhenSel;
	Function<void()>                 WhenDrag;
	Function<void(int, PasteClip&)>  WhenDropItem;
	Function<void(int, PasteClip&)>  WhenDropInsert;
	Function<void(PasteClip&)>       WhenDrop;
	// Runs when UpdateSelect recounts the sel flags, not for a plain cursor move in a
	// single-selection list.
	Function<void()>                 WhenSelection;
	Function<void()>                 WhenEnterItem;
	Function<void()>                 WhenKillCursor;

	void  PutValue(const Value& v) override   { SetData(v); }
	Value FetchValue() const override         { return GetData(); }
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
	void  DropEnter() override;
	void  DropLeave() override;
	Image PointerImage(Point p, dword keyflags) override;
	bool  KeyInput(dword key, int count) override;
	void  FocusGained() override;
	void  FocusLost() override;
	void  ArrangeChildren() override;

	void  FrameLayout(Rect& r) override;
	void  FrameAddSize(Size& sz) override;
	void  FramePaint(Draw& w, const Rect& r) override;

	// With select false the cursor moves and a multiple selection is left alone.
	void  SetCursor0(int i, bool select);

private:
	// Lets the list turn its scroll bar sideways for layout 1.
	class ListScrollBar : public ScrollBar {
	public:
		void SetHorz(bool b) { SetHorizontal(b); }
	};

	int   FirstVisible() const;
	void  Refresh()                           { Invalidate(); }
	void  RefreshItem(int i);
	void  SyncInfo();
	void  SyncSb();
	void  Scroll();
	void  DoClick(Point p, dword keyflags);
	void  ShiftSelect();
	void  UpdateSelect();
	void  InsertItem(int i, const Value& key, const Value& value, const Display *d, bool canselect);
	void  SetItem(int i, const Value& key, const Value& value, const Display *d, bool canselect);
	void  PaintItem(Draw& w, int i, const Rect& r);
	bool  DropInsert(int i, Point p, PasteClip& d, int div);
	void  SetDrop(int i, bool insert);
	void  RefreshDragLine();
	int   ViewCx() const                      { return ViewSize().cx; }
	int   ViewCy() const                      { return ViewSize().cy; }

	// Columns shown, 1 or more: the row arithmetic of layout 2 divides by it.
	int   ncl = 1;
	int   cx = 50;
	int   cy = 18;
	// Index into item, or -1 for none.
	int   cursor = -1;
	// Fixed end of a range selection; -1 until one is set.
	int   anchor = -1;
	int   resizeoffset = 0, resizecolumn = -1, resizex = 0;
	ListScrollBar sb;
	// Scroll position last handled by Scroll; null makes the next Scroll repaint everything.
	Point scrollstate = Point(INT_NULL, INT_NULL);
	// The visible frame, not owned, so it must outlive its use; while fitheight is on, the list's
	// own frame methods pass on to it.
	CtrlFrame *lookframe = nullptr;
	int   dropitem = -1;
	bool  dropinsert = false;
	bool  clickkill = false;
	bool  nobg = false;
	bool  popupex = true;
	bool  selclick = false;
	bool  fitheight = true;
	// 0 runs items down columns and scrolls by item, 1 does so but scrolls sideways by column, 2
	// fills rows of cells and scrolls by pixel.
	int   mode = 0;
	int   frameCut = 0;          // pixels the fitting frame takes off the bottom
	DisplayPopup info;
	const Display *display = nullptr;
	OwnerArray<Item> item;
	// Must equal the number of sel flags set in item.
	int   selcount = 0;
	bool  multi = false;
};

} // namespace Qel
