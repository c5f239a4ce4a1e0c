// Menu items: what every item keeps for its builder, the items of pop-up menus (measured,
// painted with icon, marks and key text, and chosen), and the menu text with its access key.
#include <Widgets/Widgets.h>

#include <mmsystem.h>

namespace Qel {

// Keeps what a builder sets on an item, and measures, paints and runs the items of pop-up menus.
// The gaps set here hold until a menu passes its own through UseMenuSettings. The highlight
// follows the focus, which the pointer brings on entering and gives to the parent on leaving;
// SyncState compares the resulting state with the one last painted. A mouse release, Enter and a
// matching key all end in Choose. MinimumSize and PaintView each work out the same columns, so a
// change to one needs the other.
MenuItemBase::MenuItemBase()
{
	leftGap = (IsUHDMode() ? 32 : 16) + LayoutZoomX(6);
	textGap = LayoutZoomY(6);
	SetTransparent();
	SetWantsFocus(false);
}

void MenuItemBase::UseMenuSettings(Font f, int lg, int tg, const MenuBarStyle& s, Size maxIcon)
{
	font = f;
	leftGap = lg;
	textGap = tg;
	// Only the address is kept, so the style must outlive the item.
	style = &s;
	maxIconSize = maxIcon;
}

Bar::Item& MenuItemBase::SetItemText(const String& s)
{
	accessKey = ExtractAccessKey(s.Begin(), text);
	Invalidate();
	return *this;
}

Bar::Item& MenuItemBase::SetAccelKey(dword key)
{
	// Zero leaves an earlier accelerator in place.
	if(key) {
		accel = key;
		Invalidate();
	}
	return *this;
}

Bar::Item& MenuItemBase::SetItemEnabled(bool b)
{
	itemEnabled = b;
	Invalidate();
	return *this;
}

MenuBar *MenuItemBase::OwnerMenu() const
{
	// The item sits in the menu's pane, so the menu is further up than the direct parent. A
	// detached item gives null.
	for(Ctrl *q = GetParent(); q; q = q->GetParent())
		if(MenuBar *m = dynamic_cast<MenuBar *>(q))
			return m;
	return nullptr;
}

bool MenuItemBase::MenuIsOpaque() const
{
	MenuBar *m = OwnerMenu();
	return !m || !m->IsTransparent();
}

void MenuItemBase::SyncState()
{
	if(VisualState() != paintedState)
		Invalidate();
}

dword MenuItemBase::UsedAccessKeys() const
{
	// The upper 16 bits can hold the key's position in the text and are no part of the key.
	return AccessKeyBit(accessKey & 0xFFFF);
}

void MenuItemBase::DistributeAccessKeys(dword used)
{
	// A key given in the text is kept; only items without one receive a free key.
	if(!accessKey)
		accessKey = ChooseAccessKey(text.Begin(), used);
}

bool MenuItemBase::PointerOverWith(dword button) const
{
	return IsUnderPointer() && (GetKeyFlags() & button);
}

static void MenuPlaySound(const char *name)
{
	// Returns without waiting for the sound, and stays silent when the sound is not found.
	PlaySoundA(name, nullptr, SND_ASYNC | SND_NODEFAULT);
}

// Pop-up items.

int MenuItem::VisualState() const
{
	// 0 is plain, 1 highlighted and 2 pressed. The left button counts only over the item, the
	// right one wherever the pointer is.
	if(!HasFocus())
		return 0;
	if(PointerOverWith(K_MOUSELEFT) || (GetKeyFlags() & K_MOUSERIGHT))
		return 2;
	return 1;
}

void MenuItem::PointerEnter(Point, dword)
{
	ForceFocus();
	Invalidate();
	BarCtrl::ShowHelpLine(this);
}

void MenuItem::PointerLeave()
{
	// Drops the highlight while keeping the focus inside the menu, so keys still reach it.
	if(HasFocus() && GetParent())
		GetParent()->ForceFocus();
	BarCtrl::ClearHelpLine(this);
}

void MenuItem::FocusGained()
{
	Invalidate();
	BarCtrl::ShowHelpLine(this);
}

void MenuItem::FocusLost()
{
	Invalidate();
	BarCtrl::ClearHelpLine(this);
}

// The action closes the whole chain first; it may also delete this item.
void MenuItem::Choose()
{
	MenuPlaySound("MenuCommand");
	// The local copy keeps the running function alive when closing the chain destroys the item.
	Function<void()> action = GetAction();
	if(action)
		action();
}

void MenuItem::LeftRelease(Point, dword)
{
	if(itemEnabled)
		Choose();
}

bool MenuItem::KeyInput(dword key, int)
{
	if(key == K_ENTER && itemEnabled) {
		Choose();
		return true;
	}
	return false;
}

static bool IsPlainAlnum(dword key)
{
	return key < 128 && ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z'));
}

bool MenuItem::ShortcutKey(dword key)
{
	if(!itemEnabled)
		return false;
	// In a pop-up a bare letter works as if Alt were held: f is tried as Alt+F.
	bool plain = IsPlainAlnum(key) && MatchAccessKey(accessKey, dword(ToUpper(int(key), CHARSET_DEFAULT)) | K_ALT | K_VIRTUAL);
	if(key != accel && !MatchAccessKey(accessKey, key) && !plain)
		return false;
	// Handlers run by the focus change or the painting may delete the item, hence the check before
	// Choose.
	PteHandle<Ctrl> self(this);
	ForceFocus();
	// Paints at once; otherwise the highlight would appear only after the pause.
	FlushPaint();
	Sleep(50);   // so that the highlight is seen
	if(self)
		Choose();
	return true;
}

static Size LimitedIconSize(const Image& img, Size max)
{
	Size sz = img.GetSize();
	// Each side is cut on its own: 48 x 16 under a limit of 32 x 32 gives 32 x 16.
	return Size(std::min(sz.cx, max.cx), std::min(sz.cy, max.cy));
}

Size MenuItem::MinimumSize() const
{
	Size isz = LimitedIconSize(icon, maxIconSize);
	Size ts = MeasureString(text, font);
	int keyWidth = accel ? MeasureString(KeyCodeText(accel), font).cx + LayoutZoomX(12) : 0;
	if(!rightImage.IsEmpty())
		keyWidth = std::max(keyWidth, LayoutZoomX(16));
	Size r = rightImage.GetSize();
	// Unzoomed, with no images, leftGap 22, text 80, key text 40 and textGap 6, this is 22 + 80 +
	// 52 + 6 + 16 + 10 = 186.
	int cx = std::max(isz.cx, leftGap) + ts.cx + keyWidth + textGap + std::max(r.cx, LayoutZoomX(16)) + LayoutZoomX(10);
	int cy = std::max(LayoutZoomY(4) + std::max(isz.cy, r.cy), ts.cy + LayoutZoomY(6));
	return AddFrameSizes(cx, cy);
}

// The icon a mark shows when the item has no picture of its own.
static Image MarkImage(int mark)
{
	// Marks 1 and 2 are a check mark off and on, 3 and 4 a radio mark off and on; 0 gives an empty
	// image.
	switch(mark) {
	case 1: return CtrlImg::ImageAt(73);
	case 2: return CtrlImg::ImageAt(72);
	case 3: return CtrlImg::ImageAt(75);
	case 4: return CtrlImg::ImageAt(76);
	}
	return Image();
}

void MenuItem::PaintView(Draw& w)
{
	Size sz = ViewSize();
	String label = text, right;
	// Text after a tab takes the place of the accelerator's name at the right.
	int tab = text.Find('\t');
	if(tab >= 0) {
		label = text.Mid(0, tab);
		right = text.Mid(tab + 1);
	}
	else if(accel)
		right = KeyCodeText(accel);
	int state = VisualState();
	// Recorded for SyncState, which repaints only when the state has moved away from it.
	paintedState = state;
	bool hot = state != 0;
	if(hot) {
		if(GuiEffectsLevel() < 2)
			w.FillRect(0, 0, sz.cx, sz.cy, StyleHighlight());
		else
			PaintLook(w, Rect(0, 0, sz.cx, sz.cy), style->itemLook);
	}
	bool own = !icon.IsEmpty() && icon.GetWidth() > 0 && icon.GetHeight() > 0;
	Image img = own ? icon : MarkImage(mark);
	Size isz = img.GetSize();
	// Centres the image in the left column: gaps 22 and 6 with a 16 wide icon give 6. A 40 wide
	// icon would give -6 and is held at the minimum.
	int ix = std::max(LayoutZoomX(3), (leftGap + textGap - isz.cx) / 2);
	int iy = (sz.cy - isz.cy) / 2;
	bool set = mark == 2 || mark == 4;
	// The item's own picture displaces the mark image, so the mark shows as a frame around the
	// picture.
	if(own && mark) {
		Rect fr(ix - LayoutZoomX(2), iy - LayoutZoomY(2), ix + isz.cx + LayoutZoomX(2), iy + isz.cy + LayoutZoomY(2));
		if(GuiEffectsLevel() < 2) {
			Rect in(fr.left + 1, fr.top + 1, fr.right - 1, fr.bottom - 1);
			w.FillRect(in, set ? BlendColors(StyleFace(), StyleLight(), 128) : StyleFace());
			DrawLayeredBorder(w, fr, set ? ThinSunkenBorderTable : ThinRaisedBorderTable);
		}
		else if(state == 0 && set) {
			if(!style->checkLook.IsNull())
				PaintLook(w, fr, style->checkLook);
			else
				PaintButtonEdge(w, fr, 0x205);
		}
	}
	if(!img.IsEmpty()) {
		if(itemEnabled)
			DrawImageWithOutline(w, ix, iy, img, hot || (own && set), true, StylePaper());
		else
			w.DrawImage(ix, iy, MakeDisabledImage(img, true));
	}
	int tx = std::max(LayoutZoomX(3) + isz.cx, leftGap) + textGap;
	int th = font.GetAscent() + font.GetDescent();
	int ty = (sz.cy - th) / 2;
	DrawMenuText(w, tx, ty, label, font, itemEnabled, hot, ShowsAccessKeys() ? accessKey : 0,
	             style->itemText, style->itemTextHot, true);
	Size rs = rightImage.GetSize();
	if(!rightImage.IsEmpty()) {
		int rx = sz.cx - rs.cx, ry = (sz.cy - rs.cy) / 2;
		if(itemEnabled)
			w.DrawImage(rx, ry, SetColorKeepAlpha(rightImage, hot ? style->itemTextHot : style->itemText));
		else
			w.DrawImage(rx, ry, MakeDisabledImage(rightImage, true));
	}
	if(!right.IsEmpty()) {
		int rw = MeasureString(right, font).cx;
		// Right-aligned before the image column: unzoomed, an item 200 wide with key text 40 wide
		// and no right image starts it at 200 - 16 - 1 - 40 - 2 = 141.
		int rx = sz.cx - std::max(rs.cx, LayoutZoomX(16)) - LayoutZoomX(1) - rw - LayoutZoomX(2);
		DrawMenuText(w, rx, ty, right, font, itemEnabled, hot, 0, StyleMenuMark(), style->itemTextHot, true);
	}
}

// The menu text.

static int AccessKeyIndex(const String& text, dword key)
{
	if(!key)
		return -1;
	// The upper half is a position counted from 1, with 0 for none: 6 in "Save As" gives index 5,
	// the A. A position past the end falls back to searching for the letter, capital first.
	int pos = int(key >> 16);
	if(pos > 0 && pos <= text.GetLength())
		return pos - 1;
	int c = int(key & 0xFF);
	int i = text.Find(ToUpper(c, CHARSET_DEFAULT));
	return i >= 0 ? i : text.Find(ToLower(c, CHARSET_DEFAULT));
}

void DrawMenuText(Draw& w, int x, int y, const String& text, Font font, bool enabled, bool highlighted,
                  dword accessKey, Color ink, Color highlightedInk, bool opaqueMenu)
{
	if(!enabled) {
		// The light copy goes down first, one pixel right and below, so the grey text lies over it
		// and looks etched.
		if(GuiEffectsLevel() < 2)
			w.DrawString(x + 1, y + 1, text, font, StylePaper());
		w.DrawString(x, y, text, font, StyleDisabled());
		return;
	}
	w.DrawString(x, y, text, font, highlighted ? highlightedInk : ink);
	int i = AccessKeyIndex(text, accessKey);
	if(i < 0)
		return;
	// The underline starts after the width of the preceding text: with x 28, 20 before the letter
	// and a letter 7 wide, it runs from 48 to 55.
	int x0 = MeasureString(text.Mid(0, i), font).cx;
	int cw = MeasureString(text.Mid(i, 1), font).cx;
	w.FillRect(x + x0, y + font.GetAscent() + 1, cw, 1, opaqueMenu ? StyleMenuMark() : StyleMark());
}

void DrawMenuTextOpaqueFromParents(Draw& w, int x, int y, const String& text, Font font, bool enabled,
                                   bool highlighted, dword accessKey, Color ink, Color highlightedInk,
                                   const Ctrl *item)
{
	// The nearest menu above decides; with no item or no menu around it, the text counts as
	// opaque.
	bool opaque = true;
	for(Ctrl *q = item ? item->GetParent() : nullptr; q; q = q->GetParent())
		if(MenuBar *m = dynamic_cast<MenuBar *>(q)) {
			opaque = !m->IsTransparent();
			break;
		}
	DrawMenuText(w, x, y, text, font, enabled, highlighted, item && item->ShowsAccessKeys() ? accessKey : 0,
	             ink, highlightedInk, opaque);
}

} // namespace Qel
