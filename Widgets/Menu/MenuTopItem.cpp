// Sub-menu items, which open their embedded menu on hovering or keys, and the items of a menu
// bar in a window; the embedded menu is emptied and filled by its builder on every opening.
#include <Widgets/Widgets.h>

#include <mmsystem.h>

namespace Qel {

// An id of its own lets the delayed opening be cancelled without touching the item's other timed
// calls.
enum { ITEM_TIMER_OPEN = 1 };

void SubMenuBase::OpenAt(Ctrl& owner, Point p, Size opener)
{
	menu.CancelDelayed();
	// An open menu is left alone, so a repeated call does not empty and refill it under the user.
	if(!owner.IsWindowOpen() || menu.IsWindowOpen())
		return;
	menu.Clear();
	if(parentMenu)
		menu.SetStyle(parentMenu->GetStyle());
	if(builder)
		builder(menu);
	if(parentMenu) {
		// Both links must stand before OpenPopup runs: it reads the parent for the help line and
		// the animation, and the parent's item for the lower edge of a menu that opens upward.
		parentMenu->SetSubMenu(&menu, &owner);
		menu.SetParentMenu(parentMenu);
	}
	// Opening paints, and the item with its menu may not survive that.
	PteHandle<Ctrl> alive(&owner);
	menu.OpenPopup(parentMenu, p, opener);
	if(!alive)
		return;
	if(parentMenu) {
		// Once one sub-menu has opened, its siblings appear without animation, because OpenPopup
		// reads this flag from the parent. CloseMenuChain turns it on again.
		parentMenu->SetAnimateNext(false);
		parentMenu->WhenSubMenuOpen();
	}
	menu.CancelDelayed();
}

// Pop-up sub-menu items.

SubMenuItem::SubMenuItem()
{
	rightImage = CtrlImg::ImageAt(41);
}

SubMenuItem::~SubMenuItem()
{
	// The timed call captures this, so it must not outlive the item.
	KillTimedCallsOf((Ctrl *)this, ITEM_TIMER_OPEN);
}

int SubMenuItem::VisualState() const
{
	// The item keeps its open look while its menu shows and the focus has left the menu that holds
	// the item.
	if(menu.IsWindowOpen() && !(GetParent() && GetParent()->HasFocusWithin()))
		return 2;
	return MenuItem::VisualState();
}

void SubMenuItem::OpenSubMenu()
{
	Rect r = ScreenRect();
	PteHandle<Ctrl> self(this);
	ForceFocus();
	// The negative width serves the flip to the left. For an item from x 400 to 600 and a menu 150
	// wide, the point is 597; without room on the right the menu starts at 597 - 150 - 200 = 247
	// and ends at 397, just beside the item.
	OpenAt(*this, Point(r.right - 3, r.top - 2), Size(-(r.right - r.left), 0));
	if(self && parentMenu)
		parentMenu->SyncItemStates();
}

void SubMenuItem::PointerEnter(Point p, dword keyflags)
{
	MenuItem::PointerEnter(p, keyflags);
	// Resting 400 ms opens the menu. PointerLeave cancels the wait, so sweeping across a list of
	// items opens nothing.
	if(itemEnabled && !menu.IsWindowOpen())
		KillSetTimedCallOf((Ctrl *)this, 400, [this] { OpenSubMenu(); }, ITEM_TIMER_OPEN);
}

void SubMenuItem::PointerLeave()
{
	MenuItem::PointerLeave();
	KillTimedCallsOf((Ctrl *)this, ITEM_TIMER_OPEN);
}

void SubMenuItem::LeftRelease(Point, dword)
{
	if(itemEnabled)
		PlaySoundA("MenuCommand", nullptr, SND_ASYNC | SND_NODEFAULT);
}

bool SubMenuItem::KeyInput(dword key, int)
{
	if((key == K_RIGHT || key == K_ENTER) && itemEnabled) {
		OpenSubMenu();
		return true;
	}
	return false;
}

bool SubMenuItem::ShortcutKey(dword key)
{
	if(!itemEnabled || (key != accel && !MatchAccessKey(accessKey, key)))
		return false;
	OpenSubMenu();
	return true;
}

// Items of a menu bar in a window.

Size MenuItemBase::TopItemSize(Font f) const
{
	Size ts = MeasureString(text, f);
	return AddFrameSizes(LayoutZoomX(10) + ts.cx, ts.cy + LayoutZoomY(5));
}

void MenuItemBase::PaintTopItem(Draw& w, int s)
{
	paintedState = s;
	Size sz = ViewSize();
	Font std = StdFont();
	Size ts = MeasureString(text, std);
	int x = (sz.cx - ts.cx) / 2, y = (sz.cy - ts.cy) / 2;
	dword key = ShowsAccessKeys() ? accessKey : 0;
	if(GuiEffectsLevel() < 2) {
		w.FillRect(0, 0, sz.cx, sz.cy, StyleFace());
		DrawMenuText(w, x, y, text, font, itemEnabled, false, key, StyleMenuText(), StyleMenuText(), true);
		if(s == 1)
			DrawLayeredBorder(w, Rect(0, 0, sz.cx, sz.cy), ThinRaisedBorderTable);
		else if(s == 2)
			DrawLayeredBorder(w, Rect(0, 0, sz.cx, sz.cy), ThinSunkenBorderTable);
		return;
	}
	bool opaque = MenuIsOpaque();
	// An idle item on a bar that is not opaque paints no look, so what lies behind it stays
	// visible.
	if(opaque || s == 1 || s == 2)
		PaintLook(w, Rect(0, 0, sz.cx, sz.cy), style->topItemLook[s]);
	Color ink = opaque ? style->topItemText[0] : LabelInkFor(this);
	Color hot = s ? style->topItemText[s] : ink;
	// The text must stand out by at least 70 grey levels. On paper of level 240 an ink of 200
	// differs by 40 and turns black, while an ink of 100 is kept; on paper below 128 the
	// substitute is white.
	if(!opaque && s < 2 && style->opaqueTest) {
		Color paper = s == 1 && !style->topItemLook[0].IsNull() ? StyleHighlight() : StyleFace();
		auto readable = [&](Color c) {
			if(IsNull(c) || std::abs(ColorGrayLevel(c) - ColorGrayLevel(paper)) >= 70)
				return c;
			return ColorGrayLevel(paper) < 128 ? Color(255, 255, 255) : Color(0, 0, 0);
		};
		ink = readable(ink);
		hot = readable(hot);
	}
	DrawMenuText(w, x, y, text, font, itemEnabled, s == 1 || s == 2, key, ink, hot, opaque);
}

TopMenuItem::TopMenuItem()
{
}

int TopMenuItem::VisualState() const
{
	if(!itemEnabled)
		return 0;
	if(PointerOverWith(K_MOUSELEFT) || (GetKeyFlags() & K_MOUSERIGHT))
		return 2;
	return HasFocus() || IsUnderPointer() ? 1 : 0;
}

void TopMenuItem::LeftRelease(Point, dword)
{
	if(!itemEnabled)
		return;
	// The action may destroy the item, so it runs from a local variable and the handle is tested
	// before the repaint.
	PteHandle<Ctrl> self(this);
	Function<void()> action = GetAction();
	if(action)
		action();
	if(self)
		Invalidate();
}

bool TopMenuItem::KeyInput(dword key, int)
{
	if(key != K_ENTER || !itemEnabled)
		return false;
	LeftRelease(Point(0, 0), 0);
	return true;
}

bool TopMenuItem::ShortcutKey(dword key)
{
	if(!itemEnabled || (key != accel && !MatchAccessKey(accessKey, key)))
		return false;
	LeftRelease(Point(0, 0), 0);
	return true;
}

TopSubMenuItem::TopSubMenuItem()
{
}

TopSubMenuItem::~TopSubMenuItem()
{
}

Size TopSubMenuItem::MinimumSize() const
{
	// Rounding up to an even number gives equal halves on both sides of the text: 13 becomes 14,
	// 10 stays 10.
	int pad = (LayoutZoomX(10) + 1) & ~1;
	Size ts = MeasureString(text, font);
	return AddFrameSizes(pad + ts.cx, ts.cy + LayoutZoomY(5));
}

int TopSubMenuItem::VisualState() const
{
	if(parentMenu && parentMenu->GetSubMenu() == &menu)
		return 2;
	if(IsUnderPointer() && !(GetParent() && GetParent()->HasFocusWithin()) && parentMenu && !parentMenu->GetSubMenu())
		return 1;
	return HasFocus() ? 1 : 0;
}

void TopSubMenuItem::OpenSubMenu()
{
	Rect r = ScreenRect();
	// The focus is noted for the first menu opened from the bar, before ForceFocus moves it here.
	// When a sibling's menu is already open, the earlier note must stand, as closing the chain
	// restores from it.
	if(parentMenu && !parentMenu->IsPopupMenu() && !parentMenu->GetSubMenu())
		parentMenu->RememberFocus();
	Point p(r.left, r.bottom);
	if(GuiEffectsLevel() > 1)
		p = Point(p.x + style->pullShift.x, p.y + style->pullShift.y);
	PteHandle<Ctrl> self(this);
	ForceFocus();
	// The negative height lets a menu that opens upward end at the item's top: with top 700 and
	// bottom 720, OpenPopup gets 720 - 20 + 2 = 702 as the lower edge.
	OpenAt(*this, p, Size(r.right - r.left, -(r.bottom - r.top)));
	if(self && parentMenu)
		parentMenu->SyncItemStates();
}

void TopSubMenuItem::PointerEnter(Point, dword)
{
	Invalidate();
	// Hovering switches menus once another one of the bar is open; before that it takes a press or
	// a key.
	if(itemEnabled && parentMenu && parentMenu->GetSubMenu() && parentMenu->GetSubMenu() != &menu)
		OpenSubMenu();
}

void TopSubMenuItem::LeftPress(Point, dword)
{
	Invalidate();
	if(itemEnabled && !menu.IsWindowOpen())
		OpenSubMenu();
}

bool TopSubMenuItem::KeyInput(dword key, int)
{
	if((key == K_DOWN || key == K_ENTER) && itemEnabled) {
		OpenSubMenu();
		return true;
	}
	return false;
}

bool TopSubMenuItem::ShortcutKey(dword key)
{
	// The builder's items get the key first, so their shortcuts work while the menu is closed, and
	// even when this item is disabled.
	if(Bar::DispatchKey(builder, key))
		return true;
	if(!itemEnabled || (key != accel && !MatchAccessKey(accessKey, key)))
		return false;
	OpenSubMenu();
	return true;
}

} // namespace Qel
