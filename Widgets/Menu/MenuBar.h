// Menus: the menu bar of a window and every pop-up menu and sub-menu are one class, MenuBar,
// whose items are small ctrls that paint, measure and choose themselves. The menus of one
// chain know their parent menu and their one open sub-menu.
#pragma once

namespace Qel {

struct MenuBarStyle {
	Value          itemLook;          // the highlighted item of a pop-up
	Value          topItemLook[3];    // a top item: normal, hot, open
	Value          barLook;           // what a bar in a window answers as its background
	Color          itemText;
	Color          itemTextHot;
	Color          topItemText[3];
	SeparatorStyle separator;         // between wrapped rows or columns
	Value          faceLook;          // a bar in a window that paints no area look
	Value          areaLook;          // across the window's top frame area behind the bar
	Value          popupFrameLook;
	Value          popupBodyLook;
	Value          popupIconBarLook;
	SeparatorStyle barSeparator;      // between items
	Size           maxIconSize;
	int            leftGap;
	int            textGap;
	int            leftSeparatorMargin;
	int            rightSeparatorMargin;
	Point          pullShift;         // of a sub-menu opened from a top item
	bool           opaqueTest;        // top item inks kept readable on a transparent bar
	Value          checkLook;

	static const MenuBarStyle& Default();
	static void SetDefault(const MenuBarStyle& s); // as a skin: kept until the next skin run
};

class MenuItemBase;

class MenuBar : public BarCtrl {
public:
	MenuBar();
	~MenuBar() override;

	MenuBar& SetStyle(const MenuBarStyle& s);
	const MenuBarStyle& GetStyle() const            { return *style; }
	MenuBar& SetFont(Font f)                        { font = f; return *this; }
	Font     GetFont() const                        { return font; }
	MenuBar& SetLeftGap(int gap)                    { leftGap = gap; return *this; }
	int      GetLeftGap() const                     { return IsNull(leftGap) ? style->leftGap : leftGap; }
	MenuBar& SetMaxIconSize(Size sz)                { maxIconSize = sz; return *this; }
	// Below 0 the area look only while the bar is a frame, 0 never, above 0 always.
	MenuBar& SetAreaLookMode(int mode)              { paintArea = mode; Invalidate(); return *this; }

	// Clears the menu and fills it from the builder (not while it is being filled).
	void SetMenu(const BarBuilder& builder);
	void PostMenu(const BarBuilder& builder);
	void Clear();

	int          GetItemCount() const               { return items.GetCount(); }
	MenuItemBase& GetItem(int i)                    { return items[i]; }
	MenuBar     *GetParentMenu() const              { return parentMenu; }
	void         SetParentMenu(MenuBar *m)          { parentMenu = m; }
	MenuBar     *GetSubMenu() const                 { return subMenu; }
	Ctrl        *GetSubMenuItem() const             { return subMenuItem; }
	bool         IsPopupMenu() const                { return !GetParent(); }
	bool         IsLocked() const                   { return lock > 0; }
	bool         IsAnimateNext() const              { return animateNext; }
	void         SetAnimateNext(bool b)             { animateNext = b; }
	MenuBar     *InnermostSubMenu();
	MenuBar     *OutermostMenu();

	void SetSubMenu(MenuBar *menu, Ctrl *owner);
	void SyncItemStates();
	void RememberFocus();
	void RestoreFocus();
	void DelayedClose();
	void CancelDelayed();
	void CloseSelf();
	void CheckDeactivation();

	// Opens the menu as a pop-up at the screen point; the opener's size (0 x 0 for a context
	// menu) decides where it flips when there is no room.
	void OpenPopup(Ctrl *owner, Point p, Size opener = Size(0, 0));
	// Opens a non-empty menu, unless the owner has one open, and runs until it closes.
	void RunModal(Ctrl *owner, Point p);
	void CloseMenuChain();
	static void RunPopupMenu(Ctrl *owner, const BarBuilder& builder, Point p);
	static void RunPopupMenu(Ctrl *owner, const BarBuilder& builder) { RunPopupMenu(owner, builder, GetPointerPos()); }

	// A pop-up whose columns would not fit across the work area is one column that scrolls
	// (positions in pixels along it): by the arrows above and below it, the wheel and the
	// focus, which brings its item into view. It shows whole entries only and starts at one.
	bool  IsScrolling() const                       { return scrollLength > 0; }
	int   GetScrollPos() const                      { return scrollPos; }
	int   GetScrollLength() const                   { return scrollLength; }
	int   GetScrollView() const                     { return scrollView; }
	void  ScrollTo(int pos);
	void  ScrollBy(int delta)                       { ScrollTo(scrollPos + delta); }
	// One entry on (dir 1) or back (-1), as each tick of a rest on an arrow strip goes: any
	// move goes one entry at least.
	void  ScrollStep(int dir)                       { ScrollBy(dir); }
	void  ScrollIntoView(Ctrl *item);
	// The arrow above (0) or below (1) the column; null before the menu first scrolled.
	Ctrl *GetScrollArrow(int i)                     { return scrollArrows[i].IsEmpty() ? nullptr : &*scrollArrows[i]; }

	static int        StandardItemHeight(Font font);
	static CtrlFrame& OutlinedMenuFrame();
	static CtrlFrame& ChooseMenuFrame();
	static bool       AltDownFlag;

	Function<void()> WhenSubMenuOpen;
	Function<void()> WhenSubMenuClose;

	Item& AddCallbackItem(const Function<void()>& action) override;
	Item& AddSubMenuItem(const BarBuilder& builder) override;
	bool  IsEmpty() const override                  { return items.IsEmpty(); }
	bool  IsMenuBar() const override                { return true; }
	Value BackgroundLook() const override;

	void PaintView(Draw& w) override;
	void CancelTracking() override                  {}
	void WindowDeactivated() override;
	void LeftPress(Point p, dword keyflags) override;
	void WheelTurn(Point p, int delta, dword keyflags) override;
	bool KeyInput(dword key, int count) override;
	bool ShortcutKey(dword key) override;
	void ChildFocusGained() override;
	void ChildFocusLost() override;

private:
	OwnerArray<MenuItemBase> items;
	MenuBar                 *parentMenu = nullptr;
	MenuBar                 *subMenu = nullptr;
	Ctrl                    *subMenuItem = nullptr;
	PteHandle<Ctrl>          restoreFocus;
	bool                     animateNext = true;
	Font                     font = StdFont();
	int                      leftGap = INT_NULL;
	int                      lock = 0;
	const MenuBarStyle      *style = &MenuBarStyle::Default();
	int                      paintArea = -1;
	Size                     maxIconSize = Size(INT_NULL, INT_NULL);
	LookFrame                popupFrame;
	int                      scrollPos = 0;
	int                      scrollLength = 0;  // of the whole column while it scrolls, else 0
	int                      scrollView = 0;    // of its visible part
	One<Ctrl>                scrollArrows[2];

	MenuItemBase& AddMenuItem(MenuItemBase *item);
	void StartScrolling(int length);
	void StopScrolling();
	void PlaceScrollParts(Size view);
	int  ScrollArrowHeight() const;
	void CloseSubMenus();
	bool MoveFocus(bool forward);
	void ForgetSubMenu(MenuBar *menu);
	void PaintAreaLook(Draw& w);
};

// The base of the four item kinds; it is also the builder's handle on the item.
class MenuItemBase : public Ctrl, public Bar::Item {
public:
	MenuItemBase();

	Item& SetItemText(const String& text) override;
	Item& SetAccelKey(dword key) override;
	Item& SetItemEnabled(bool b = true) override;
	Item& SetCheckMark(bool b = true) override     { mark = 1 + b; Invalidate(); return *this; }
	Item& SetRadioMark(bool b = true) override     { mark = 3 + b; Invalidate(); return *this; }
	Item& SetBoldText(bool b = true) override      { font.Bold(b); Invalidate(); return *this; }
	Item& SetHelpLine(const String& text) override { SetInfoText1(text); return *this; }
	Item& SetDescription(const String& text) override { SetInfoText2(text); return *this; }
	Item& SetHelpTopic(const String& text) override { SetInfoText3(text); return *this; }

	const String& GetText() const                  { return text; }
	dword GetAccelKey() const                      { return accel; }
	dword GetAccessKey() const                     { return accessKey; }
	bool  IsItemEnabled() const                    { return itemEnabled; }
	int   GetMark() const                          { return mark; }
	int   GetPaintedState() const                  { return paintedState; }
	Font  GetFont() const                          { return font; }
	void  UseMenuSettings(Font f, int leftGap, int textGap, const MenuBarStyle& s, Size maxIcon);
	// The menu the item sits in.
	MenuBar *OwnerMenu() const;
	bool     MenuIsOpaque() const;

	// Recomputes the visual state and repaints only when it changed.
	virtual int  VisualState() const = 0;
	void         SyncState();

	dword  UsedAccessKeys() const override;
	void   DistributeAccessKeys(dword used) override;
	String Description() const override           { return text; }

protected:
	String              text;
	dword               accel = 0;
	int                 paintedState = 0;
	int                 leftGap;
	int                 textGap;
	Font                font = StdFont();
	bool                itemEnabled = true;
	byte                mark = 0;
	dword               accessKey = 0;
	Size                maxIconSize = Size(INT_MAX, INT_MAX);
	const MenuBarStyle *style = &MenuBarStyle::Default();

	bool PointerOverWith(dword button) const;
	void PaintTopItem(Draw& w, int state);
	Size TopItemSize(Font f) const;
};

// A pop-up item: icon, text, accelerator text, right image.
class MenuItem : public MenuItemBase {
public:
	Item& SetItemImage(const Image& img) override  { icon = img; Invalidate(); return *this; }
	MenuItem& SetRightImage(const Image& img)      { rightImage = img; Invalidate(); return *this; }
	const Image& GetIcon() const                   { return icon; }

	int  VisualState() const override;

	void PaintView(Draw& w) override;
	Size MinimumSize() const override;
	void PointerEnter(Point p, dword keyflags) override;
	void PointerLeave() override;
	void FocusGained() override;
	void FocusLost() override;
	void LeftPress(Point p, dword keyflags) override  { Invalidate(); }
	void RightPress(Point p, dword keyflags) override { Invalidate(); }
	void LeftRelease(Point p, dword keyflags) override;
	void RightRelease(Point p, dword keyflags) override { LeftRelease(p, keyflags); }
	bool KeyInput(dword key, int count) override;
	bool ShortcutKey(dword key) override;

protected:
	Image icon;
	Image rightImage;

	void Choose();
};

// What the sub-menu items share: the embedded menu, filled by the builder on every opening.
class SubMenuBase {
public:
	SubMenuBase()                                  {}
	virtual ~SubMenuBase()                         {}

	MenuBar&  GetMenu()                            { return menu; }
	void      SetBuilder(const BarBuilder& b)      { builder = b; }
	const BarBuilder& GetBuilder() const           { return builder; }
	void      SetParentMenu(MenuBar *m)            { parentMenu = m; }
	MenuBar  *GetParentMenu() const                { return parentMenu; }
	bool      IsSubMenuOpen()                      { return menu.IsWindowOpen(); }

	virtual void OpenSubMenu() = 0;

protected:
	MenuBar    menu;
	BarBuilder builder;
	MenuBar   *parentMenu = nullptr;

	void OpenAt(Ctrl& owner, Point p, Size opener);
};

class SubMenuItem : public MenuItem, public SubMenuBase {
public:
	SubMenuItem();
	~SubMenuItem() override;

	int  VisualState() const override;
	void OpenSubMenu() override;

	void PointerEnter(Point p, dword keyflags) override;
	void PointerLeave() override;
	void LeftRelease(Point p, dword keyflags) override;
	bool KeyInput(dword key, int count) override;
	bool ShortcutKey(dword key) override;
};

// An item of a menu bar in a window that runs its action.
class TopMenuItem : public MenuItemBase {
public:
	TopMenuItem();

	int  VisualState() const override;

	void PaintView(Draw& w) override               { PaintTopItem(w, VisualState()); }
	Size MinimumSize() const override              { return TopItemSize(StdFont()); }
	void PointerEnter(Point p, dword keyflags) override { Invalidate(); }
	void PointerLeave() override                   { Invalidate(); }
	void LeftPress(Point p, dword keyflags) override { Invalidate(); }
	void FocusGained() override                    { Invalidate(); }
	void FocusLost() override                      { Invalidate(); }
	void LeftRelease(Point p, dword keyflags) override;
	bool KeyInput(dword key, int count) override;
	bool ShortcutKey(dword key) override;
};

// An item of a menu bar in a window that opens its menu below itself.
class TopSubMenuItem : public MenuItemBase, public SubMenuBase {
public:
	TopSubMenuItem();
	~TopSubMenuItem() override;

	int  VisualState() const override;
	void OpenSubMenu() override;

	void PaintView(Draw& w) override               { PaintTopItem(w, VisualState()); }
	Size MinimumSize() const override;
	void PointerEnter(Point p, dword keyflags) override;
	void PointerLeave() override                   { Invalidate(); }
	void LeftPress(Point p, dword keyflags) override;
	void FocusGained() override                    { Invalidate(); }
	void FocusLost() override                      { Invalidate(); }
	bool KeyInput(dword key, int count) override;
	bool ShortcutKey(dword key) override;
};

// Menu text with its access key underlined; a disabled text is etched below effects level 2.
void DrawMenuText(Draw& w, int x, int y, const String& text, Font font, bool enabled, bool highlighted,
                  dword accessKey, Color ink, Color highlightedInk, bool opaqueMenu);
void DrawMenuTextOpaqueFromParents(Draw& w, int x, int y, const String& text, Font font, bool enabled,
                                   bool highlighted, dword accessKey, Color ink, Color highlightedInk,
                                   const Ctrl *item);

} // namespace Qel
