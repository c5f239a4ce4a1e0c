// Tabbed pages: a row of tabs above a page area, each tab with a text, an optional picture
// and an optional embedded ctrl, and the page (its slave) shown while it is selected; the
// row scrolls by two arrow buttons when it is wider than the control. TabDlg is a dialog of
// one tab control with its buttons under it, sized to the largest page.
#pragma once

namespace Qel {

struct TabCtrlStyle {
	int   tabHeight = 0;
	int   margin = 2;          // x of the first tab when not scrolled
	int   extendLeft = 0;      // every tab but the first reaches this far left of its x
	Rect  selection = Rect(2, 2, 2, 2); // how far the selected tab grows on each side
	Rect  edge = Rect(6, 6, 6, 6);      // insets of the page area in the body
	Value normal[4], first[4], last[4], both[4]; // normal, hot, selected, disabled
	Value body;
	Color textInk[4];
	Font  font = StdFont();

	static const TabCtrlStyle& Default();
	static void SetDefault(const TabCtrlStyle& s); // as a skin: kept until the next skin run
	static void Fill(TabCtrlStyle& s);
};

class TabCtrl : public Ctrl {
public:
	class Item {
	public:
		Item& SetText(const String& text);
		Item& SetPicture(const DisplayedValue& picture);
		Item& SetImage(const Image& img);
		Item& SetCtrl(Ctrl *ctrl);
		Item& SetCtrl(Ctrl& ctrl)            { return SetCtrl(&ctrl); }
		Item& SetSlave(Ctrl *slave);
		Item& SetSlave(Ctrl& slave)          { return SetSlave(&slave); }
		Item& Enable(bool enable = true);
		Item& Disable()                      { return Enable(false); }

		const String&         GetText() const    { return text; }
		const DisplayedValue& GetPicture() const { return picture; }
		Ctrl *GetCtrl() const                    { return ctrl; }
		Ctrl *GetSlave() const                   { return slave; }
		bool  IsEnabled() const                  { return enabled; }
		int   GetX() const                       { return x; }
		int   GetWidth() const                   { return cx; }
		int   GetRight() const                   { return x + cx; }

	private:
		friend class TabCtrl;

		void Layout(int x, int y, int cy);
		void Paint(Draw& w, int state) const;

		TabCtrl        *owner = nullptr;
		int             x = 0;
		int             pictureX = 0, pictureY = 0;
		int             textX = 0, textY = 0;
		int             cx = 0;
		String          text;
		DisplayedValue  picture;
		PteHandle<Ctrl> ctrl;
		bool            enabled = true;
		PteHandle<Ctrl> slave;
		int             key = 0;   // not read by the tab control
	};

	// The child that paints the row of tabs; the tab control takes its mouse.
	class Tabs : public Ctrl {
	public:
		void PaintView(Draw& w) override;
		~Tabs() override {}

	private:
		friend class TabCtrl;
		TabCtrl *owner = nullptr;
	};

	TabCtrl();
	~TabCtrl() override;

	Item& Add();
	Item& Add(const char *text);
	Item& Add(const Image& picture, const char *text);
	Item& Add(Ctrl& slave, const char *text);
	Item& Add(Ctrl& slave, const Image& picture, const char *text);
	Item& Insert(int i);
	Item& Insert(int i, const char *text);
	Item& Insert(int i, const Image& picture, const char *text);
	Item& Insert(int i, Ctrl& slave, const char *text);
	Item& Insert(int i, Ctrl& slave, const Image& picture, const char *text);
	Item& InsertBefore(Ctrl& before);
	Item& InsertBefore(Ctrl& before, const char *text);
	Item& InsertBefore(Ctrl& before, const Image& picture, const char *text);
	Item& InsertBefore(Ctrl& before, Ctrl& slave, const char *text);
	Item& InsertBefore(Ctrl& before, Ctrl& slave, const Image& picture, const char *text);
	void  Remove(int i);
	void  RemoveSlave(Ctrl& slave);
	void  SetSlave(Ctrl& slave);
	int   FindSlave(const Ctrl& slave) const;
	void  Reset();

	void  Set(int i);
	int   Get() const                    { return selected; }
	void  Go(int step);
	void  GoNext()                       { Go(1); }
	void  GoPrev()                       { Go(-1); }

	int   GetCount() const               { return tabs.GetCount(); }
	Item& GetItem(int i)                 { return tabs[i]; }
	const Item& GetItem(int i) const     { return tabs[i]; }
	Item& operator[](int i)              { return tabs[i]; }
	int   FindTab(Point p) const;
	int   GetHotTab() const              { return hotTab; }
	int   GetScrollX() const             { return scrollX; }
	Size  ComputeSize(Size page) const;
	Size  ComputeSizeFromPages() const;
	int   TabsWidth() const;
	void  ScrollInto(int i);
	void  ScrollLeft();
	void  ScrollRight();

	TabCtrl& SetStyle(const TabCtrlStyle& s);
	const TabCtrlStyle& GetStyle() const { return *style; }
	ParentCtrl& GetPane()                { return pane; }
	Button& GetScrollLeftButton()        { return scrollLeftButton; }
	Button& GetScrollRightButton()       { return scrollRightButton; }

	bool acceptCurrentOnly = false;   // the input check looks at the selected page only
	bool noAccept = false;            // the input check always succeeds

	Function<void()> OnSet;

	bool  ConfirmInput() override;
	void  PutValue(const Value& v) override;
	Value FetchValue() const override;
	void  PaintView(Draw& w) override;
	void  CancelTracking() override;
	void  PointerMove(Point p, dword keyflags) override;
	void  LeftPress(Point p, dword keyflags) override;
	void  PointerLeave() override;
	bool  KeyInput(dword key, int count) override;
	bool  ShortcutKey(dword key) override;
	void  ArrangeChildren() override;
	Rect  OpaqueArea() const override;

private:
	Item& InsertItem(int i);
	Item& AddSlave(Item& t, Ctrl& slave);
	void  Reselect();
	void  SyncTabs();
	void  SyncHot();
	void  SetHot(int i);
	int   TabAt(Point p) const;
	int   FindByKey(dword key) const;
	void  PaintStrip(Draw& w) const;
	void  DetachParts(Item& t);

	OwnerArray<Item>    tabs;
	int                 scrollX = 0;
	int                 hotTab = -1;
	int                 selected = -1;
	Tabs                strip;
	Button              scrollLeftButton, scrollRightButton;
	ParentCtrl          pane;
	const TabCtrlStyle *style = nullptr;
};

class TabDlg : public TopWindow {
public:
	TabDlg();

	TabDlg& AddPage(Ctrl& page, const char *text);
	TabDlg& AddButton(Button& b);
	TabDlg& OK()     { return AddButton(ok); }
	TabDlg& Cancel() { return AddButton(cancel); }
	TabDlg& Apply()  { return AddButton(apply); }
	void    Rearrange();

	TabCtrl tabs;
	Button  ok, cancel, apply, close;

private:
	Size pageSize = Size(0, 0);
	bool defaultClose = true;
};

} // namespace Qel
