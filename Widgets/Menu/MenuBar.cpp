// The menu: filling it from a builder, its items, painting, keys, and the focus and timer rules
// that open and close sub-menus. Timed-call ids of a menu: 1 the deactivation check, 2 a
// delayed close, 3 a posted refill.
#include <Widgets/Widgets.h>

namespace Qel {

// Runs chains of menus in which each menu knows its parent and at most one open sub-menu, and
// walks those links to close, switch or find menus. Builders fill a menu while a lock count makes
// nested fills and clears do nothing, and the kind of item made depends on whether the menu sits
// in a parent ctrl. Keys try focus movement first, then closing or switching, then shortcuts, and
// may climb to the parent menu. Focus changes start or cancel timed calls, which these ids keep
// apart.
enum { MENU_TIMER_HOLD = 0, MENU_TIMER_CHECK = 1, MENU_TIMER_CLOSE = 2, MENU_TIMER_REFILL = 3 };

static const dword K_ALT_KEY = K_VIRTUAL | VK_MENU;
static const dword K_F10 = K_VIRTUAL | VK_F10;

bool MenuBar::AltDownFlag = false;

// Alt opens the menu bar only when it went down and up with nothing in between.
static bool sResetAltOnKey(Ctrl *, dword key, int)
{
	// The release of Alt must pass too, since ShortcutKey still needs the flag then; Alt+F clears
	// it at the F.
	if(key != K_ALT_KEY && key != (K_ALT_KEY | K_KEYUP))
		MenuBar::AltDownFlag = false;
	return false;
}

static bool sResetAltOnMouse(Ctrl *, bool, int code, Point, int, dword)
{
	if((code >= 0x50 && code <= 0x5F) || (code >= 0x80 && code <= 0x9F))
		MenuBar::AltDownFlag = false;
	return false;
}

static bool sResetAltOnState(Ctrl *, int reason)
{
	// An Alt press from before the activation must not open the bar on its release.
	if(reason == Ctrl::ACTIVATE)
		MenuBar::AltDownFlag = false;
	return false;
}

static void InstallAltHooks()
{
	// Every menu's constructor comes here, embedded sub-menus included, yet one set of hooks
	// serves the shared flag.
	static bool done;
	if(done)
		return;
	done = true;
	InstallKeyHook(sResetAltOnKey);
	InstallMouseHook(sResetAltOnMouse);
	InstallStateHook(sResetAltOnState);
}

MenuBar::MenuBar()
{
	InstallAltHooks();
	SetSeparatorMargins(style->leftSeparatorMargin, style->rightSeparatorMargin);
	SetSeparatorStyle(style->barSeparator);
	GetPane().WhenLeftPress = [this] { LeftPress(Point(0, 0), 0); };
	Relayout();
	Invalidate();
}

MenuBar::~MenuBar()
{
	// Keeps SetMenu and Clear without effect while the close callbacks run.
	lock++;
	CloseSubMenus();
	// Without this the parent would keep a dangling subMenu.
	if(parentMenu && parentMenu->subMenu == this)
		parentMenu->ForgetSubMenu(this);
	parentMenu = nullptr;
	WhenSubMenuOpen.Clear();
	WhenSubMenuClose.Clear();
	restoreFocus.Release();
	// Embedded menus read their parent's subMenu in their destructors, so the items go while this
	// menu is still whole.
	items.Clear();
}

MenuBar& MenuBar::SetStyle(const MenuBarStyle& s)
{
	// Only the address is kept, so the style must outlive the menu. Items already added keep the
	// style they were given.
	style = &s;
	SetSeparatorMargins(s.leftSeparatorMargin, s.rightSeparatorMargin);
	SetSeparatorStyle(s.barSeparator);
	Relayout();
	Invalidate();
	return *this;
}

void MenuBar::SetMenu(const BarBuilder& builder)
{
	if(lock)
		return;
	// Must come before the lock, as Clear returns at once on a locked menu.
	Clear();
	lock++;
	if(builder)
		builder(*this);
	Relayout();
	AutoAccessKeys();
	lock--;
}

void MenuBar::PostMenu(const BarBuilder& builder)
{
	// Replaces a refill still waiting, so only the last posted builder runs; the call holds its
	// own copy of it.
	KillPostCallOf(this, [=, this] { SetMenu(builder); }, MENU_TIMER_REFILL);
}

void MenuBar::Clear()
{
	if(lock)
		return;
	lock++;
	// The open sub-menu may be embedded in one of the items, so it closes before they are
	// destroyed.
	CloseSubMenus();
	items.Clear();
	RemoveAll();
	lock--;
}

// The open sub-menu and every menu below it close, innermost first.
void MenuBar::CloseSubMenus()
{
	while(MenuBar *m = subMenu) {
		m->CloseSubMenus();
		if(m->IsWindowOpen())
			m->CloseWindow();
		m->animateNext = true;
		// Resets subMenu, which ends the loop.
		ForgetSubMenu(m);
		m->parentMenu = nullptr;
	}
}

void MenuBar::ForgetSubMenu(MenuBar *menu)
{
	if(subMenu != menu)
		return;
	// Called while subMenu and subMenuItem are still set, so a handler can still ask which menu is
	// closing.
	WhenSubMenuClose();
	subMenu = nullptr;
	if(Ctrl *owner = subMenuItem) {
		subMenuItem = nullptr;
		owner->Invalidate();
	}
}

void MenuBar::SetSubMenu(MenuBar *menu, Ctrl *owner)
{
	// Setting the menu that is already open closes nothing and only changes its owner.
	if(subMenu && subMenu != menu)
		CloseSubMenus();
	if(subMenuItem)
		subMenuItem->Invalidate();
	subMenu = menu;
	subMenuItem = owner;
}

void MenuBar::SyncItemStates()
{
	if(lock)
		return;
	for(MenuItemBase& item : items)
		item.SyncState();
}

MenuBar *MenuBar::InnermostSubMenu()
{
	MenuBar *m = this;
	while(m->subMenu)
		m = m->subMenu;
	return m;
}

MenuBar *MenuBar::OutermostMenu()
{
	MenuBar *m = this;
	while(m->parentMenu)
		m = m->parentMenu;
	return m;
}

void MenuBar::RememberFocus()
{
	// If the chain already has the focus, the ctrl remembered earlier stays; otherwise
	// RestoreFocus would lead back into the menu.
	for(MenuBar *m = OutermostMenu(); m; m = m->subMenu)
		if(m->HasFocusWithin())
			return;
	restoreFocus = GetFocusCtrl();
}

void MenuBar::RestoreFocus()
{
	if(restoreFocus && restoreFocus->IsWindowOpen())
		restoreFocus->ForceFocus();
}

void MenuBar::DelayedClose()
{
	// Calling again replaces the pending close, so the delay starts anew.
	KillSetTimedCallOf(this, 400, [this] { CloseSelf(); }, MENU_TIMER_CLOSE);
}

void MenuBar::CancelDelayed()
{
	KillTimedCallsOf(this, MENU_TIMER_CLOSE);
	KillTimedCallsOf(this, MENU_TIMER_CHECK);
}

void MenuBar::CloseSelf()
{
	CloseSubMenus();
	if(IsWindowOpen())
		CloseWindow();
	if(MenuBar *parent = parentMenu) {
		// A parent that has moved on to another sub-menu would ignore ForgetSubMenu, so its
		// callback is then called directly.
		if(parent->subMenu == this)
			parent->ForgetSubMenu(this);
		else
			parent->WhenSubMenuClose();
	}
	parentMenu = nullptr;
	Clear();
}

MenuItemBase& MenuBar::AddMenuItem(MenuItemBase *item)
{
	items.Add(item);
	GetPane().AddPaneItem(item, INT_NULL);
	// Settings are handed over once, here, so a font or gap set later reaches only items added
	// afterwards. A null icon width selects the style's limit.
	item->UseMenuSettings(font, GetLeftGap(), style->textGap, *style,
	                      IsNull(maxIconSize.cx) ? style->maxIconSize : maxIconSize);
	return *item;
}

Bar::Item& MenuBar::AddCallbackItem(const Function<void()>& action)
{
	MenuItemBase& item = AddMenuItem(IsPopupMenu() ? (MenuItemBase *)new MenuItem : new TopMenuItem);
	// The chain closes before the action, so no menu is left open over what the action shows.
	item.SetAction([this, action] {
		CloseMenuChain();
		action();
	});
	return item;
}

Bar::Item& MenuBar::AddSubMenuItem(const BarBuilder& builder)
{
	SubMenuBase *sub;
	MenuItemBase *item;
	if(IsPopupMenu()) {
		SubMenuItem *s = new SubMenuItem;
		sub = s;
		item = s;
	}
	else {
		TopSubMenuItem *s = new TopSubMenuItem;
		sub = s;
		item = s;
	}
	AddMenuItem(item);
	// The item and its embedded menu each keep their own parent link; the chain walks use the
	// menu's.
	sub->SetParentMenu(this);
	sub->SetBuilder(builder);
	sub->GetMenu().SetParentMenu(this);
	sub->GetMenu().SetMaxIconSize(maxIconSize);
	return *item;
}

Value MenuBar::BackgroundLook() const
{
	return !parentMenu && GetParent() ? style->barLook : Value();
}

// From the top edge of the top window: down to the view's top for a top bar, else to the
// bar's own bottom, and always down to the view's top.
void MenuBar::PaintAreaLook(Draw& w)
{
	Ctrl *top = TopCtrl();
	Rect t = top->ScreenRect(), me = ScreenRect();
	int viewTop = top->ScreenViewRect().top;
	// Coordinates are relative to the bar. With the window top at 100, a bar from 120 to 145 and
	// the view at 150, the passes cover -20 to 25 and then -20 to 30.
	for(int bottom : {GetAlign() == BAR_TOP ? viewTop : me.bottom, viewTop}) {
		Rect r(t.left - me.left, t.top - me.top, t.right - me.left, bottom - me.top);
		PaintLook(w, r, style->areaLook);
	}
}

void MenuBar::PaintView(Draw& w)
{
	if(IsTransparent())
		return;
	Size sz = ViewSize();
	w.FillRect(0, 0, sz.cx, sz.cy, StyleFace());
	if(IsPopupMenu()) {
		// Behind the transparent items, wherever the pane stands.
		Rect r = GetPane().PlacedRect();
		w.PushOffset(r.left, r.top);
		PaintBar(w, style->separator, style->popupBodyLook, style->popupIconBarLook, GetLeftGap());
		w.PopState();
	}
	else if(!style->areaLook.IsNull() && (paintArea > 0 || (paintArea < 0 && IsInFrame()))) {
		PaintAreaLook(w);
		PaintBar(w, style->separator, Value(), Value());
	}
	else
		PaintBar(w, style->separator, style->faceLook);
}

static bool IsFocusable(Ctrl *c)
{
	if(!c->IsVisible() || !c->IsEnabled())
		return false;
	// Items switch WantsFocus off in their constructor, so their own enabled flag decides instead.
	if(MenuItemBase *item = dynamic_cast<MenuItemBase *>(c))
		return item->IsItemEnabled();
	return c->WantsFocus();
}

// The next focusable entry of the pane after c (before it backwards), wrapping; null when
// there is none but c itself.
static Ctrl *NextFocusable(BarPane& pane, Ctrl *c, bool forward)
{
	// c must be a child of the pane. With A, B and C where B is disabled, forward from A gives C,
	// and from C it wraps to A.
	for(Ctrl *q = c;;) {
		q = forward ? (q->NextSibling() ? q->NextSibling() : pane.FirstChild())
		            : (q->PrevSibling() ? q->PrevSibling() : pane.LastChild());
		if(q == c)
			return nullptr;
		if(IsFocusable(q))
			return q;
	}
}

bool MenuBar::MoveFocus(bool forward)
{
	BarPane& pane = GetPane();
	if(Ctrl *under = GetPointerCtrl())
		if(IsAncestorOf(under) || under == this)
			under->Invalidate();
	Ctrl *focus = nullptr;
	for(Ctrl *q = pane.FirstChild(); q; q = q->NextSibling())
		if(q->HasFocusWithin())
			focus = q;
	if(focus) {
		// With no other entry to go to, the focus stays but the key still counts as used.
		if(Ctrl *q = NextFocusable(pane, focus, forward))
			q->ForceFocus();
		return true;
	}
	Ctrl *q = forward ? pane.FirstChild() : pane.LastChild();
	if(q && !IsFocusable(q))
		q = NextFocusable(pane, q, forward);
	if(!q)
		return false;
	q->ForceFocus();
	return true;
}

bool MenuBar::KeyInput(dword key, int count)
{
	bool popup = IsPopupMenu();
	dword next = popup ? K_DOWN : K_RIGHT, prev = popup ? K_UP : K_LEFT;
	if((key == next || key == prev) && MoveFocus(key == next))
		return true;
	// Left closes only a menu opened from another pop-up; directly under a bar it switches to the
	// neighbouring menu further down.
	if(key == K_ESCAPE || (key == K_LEFT && parentMenu && parentMenu->IsPopupMenu())) {
		if(parentMenu && parentMenu->subMenu) {
			// The focus moves to the owner before CloseSelf takes this menu's window away.
			if(Ctrl *owner = parentMenu->subMenuItem)
				owner->ForceFocus();
		}
		else if(!popup && HasFocusWithin()) {
			RestoreFocus();
			animateNext = true;
			return true;
		}
		if(popup) {
			CloseSelf();
			return true;
		}
		animateNext = true;
	}
	if((key == K_LEFT || key == K_RIGHT) && parentMenu && !parentMenu->IsPopupMenu() && parentMenu->subMenu &&
	   parentMenu->GetPane().GetItemCount() && parentMenu->subMenuItem) {
		MenuBar *bar = parentMenu;
		Ctrl *owner = bar->subMenuItem;
		owner->Invalidate();
		BarPane& pane = bar->GetPane();
		// Goes round the bar, passing over disabled items and those without a menu, until it is
		// back at the owner.
		for(Ctrl *q = owner;;) {
			q = key == K_RIGHT ? (q->NextSibling() ? q->NextSibling() : pane.FirstChild())
			                   : (q->PrevSibling() ? q->PrevSibling() : pane.LastChild());
			if(q == owner)
				break;
			TopSubMenuItem *t = dynamic_cast<TopSubMenuItem *>(q);
			if(t && t->IsItemEnabled()) {
				// Opening the neighbour may close or even delete this menu, so its members are
				// used again only if the handle still holds.
				PteHandle<Ctrl> self(this);
				t->OpenSubMenu();
				t->Invalidate();
				if(self)
					SyncItemStates();
				return true;
			}
		}
	}
	return ShortcutKey(key);
}

bool MenuBar::ShortcutKey(dword key)
{
	if(Ctrl::ShortcutKey(key))
		return true;
	if(!IsPopupMenu()) {
		// The press only sets the flag; opening waits for the release.
		if(key == K_ALT_KEY) {
			AltDownFlag = true;
			return true;
		}
		if(key == K_F10 || key == (K_ALT_KEY | K_KEYUP)) {
			if(subMenu || HasFocusWithin()) {
				CloseMenuChain();
				RestoreFocus();
				AltDownFlag = false;
				return true;
			}
			// F10 acts on its press and needs no flag. The focus is remembered before an item
			// takes it.
			if((key == K_F10 || AltDownFlag) && TopCtrl()->IsForegroundWindow()) {
				AltDownFlag = false;
				RememberFocus();
				for(Ctrl *q = GetPane().FirstChild(); q; q = q->NextSibling())
					if(IsFocusable(q) && q->ForceFocus())
						return true;
			}
			return false;
		}
	}
	// In bar > File > Recent, Right in Recent climbs to File's KeyInput, which opens the bar item
	// next to File.
	if((key == K_LEFT || key == K_RIGHT) && parentMenu)
		return parentMenu->KeyInput(key, 1);
	return false;
}

void MenuBar::LeftPress(Point, dword)
{
	if(!IsPopupMenu() && HasFocusWithin())
		RestoreFocus();
	if(WhenLeftClick)
		WhenLeftClick();
}

void MenuBar::ChildFocusGained()
{
	if(IsScrolling())
		for(Ctrl *q = GetFocusCtrl(); q; q = q->GetParent())
			if(q->GetParent() == &GetPane()) {
				ScrollIntoView(q);
				break;
			}
	if(subMenu && subMenuItem) {
		if(subMenuItem->HasFocusWithin())
			subMenu->CancelDelayed(); // back on the owner in time: the sub-menu stays
		else if(!HasTimedCallOf(this, MENU_TIMER_HOLD) && subMenu->IsWindowOpen())
			subMenu->DelayedClose();
	}
	// This menu has the focus now, so a close its parent scheduled for it is dropped.
	CancelDelayed();
	SyncItemStates();
	Ctrl::ChildFocusGained();
}

void MenuBar::ChildFocusLost()
{
	SyncItemStates();
	Ctrl::ChildFocusLost();
}

void MenuBar::WindowDeactivated()
{
	// Put off so that the check sees the focus and the active window after the switch, not in the
	// middle of it.
	if(IsWindowOpen())
		KillSetTimedCallOf(this, 0, [this] { CheckDeactivation(); }, MENU_TIMER_CHECK);
}

void MenuBar::CheckDeactivation()
{
	MenuBar *m = InnermostSubMenu();
	MenuBar *outer = nullptr;
	// Goes outwards through the pop-ups only, leaving outer at the outermost one; focus in any
	// open one keeps the chain.
	for(; m && m->IsPopupMenu(); m = m->parentMenu) {
		if(m->IsWindowOpen() && m->HasFocusWithin())
			return;
		outer = m;
	}
	if(outer) {
		Ctrl *active = GetActiveTopCtrl();
		// An active window owned, directly or through others, by the outermost pop-up also keeps
		// the menus open.
		for(Ctrl *q = active; q; q = q->OwnerCtrl())
			if(q == outer)
				return;
	}
	CloseMenuChain();
	Invalidate();
}

int MenuBar::StandardItemHeight(Font font)
{
	return font.GetAscent() + font.GetDescent() + LayoutZoomY(7);
}

static const BorderLevel sOutlinedLevels[] = {
	{StyleShadow, StyleShadow, StyleShadow, StyleShadow},
	{StyleMenu, StyleMenu, StyleMenu, StyleMenu},
	{StyleMenu, StyleMenu, StyleMenu, StyleMenu},
};
// The 3 must match the number of rows above.
static const BorderTable sOutlinedTable = {3, sOutlinedLevels};

CtrlFrame& MenuBar::OutlinedMenuFrame()
{
	static BorderFrame frame(&sOutlinedTable);
	return frame;
}

CtrlFrame& MenuBar::ChooseMenuFrame()
{
	return GuiEffectsLevel() < 2 ? MenuBorderFrame() : OutlinedMenuFrame();
}

} // namespace Qel
