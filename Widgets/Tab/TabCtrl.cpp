// The tab control: its tabs and their slaves, selection, the layout of the row and of the
// page area, the mouse and the keys that choose a tab, and the input check over the pages.
#include <Widgets/Widgets.h>

namespace Qel {

// One tab: picture, text and embedded ctrl side by side, each centred in the height cy.
void TabCtrl::Item::Layout(int xp, int y, int cy)
{
	Font font = owner->style->font;
	// Half an M is the padding unit on each side of a part. With m 10, x 2 and a text 40 wide,
	// textX is 12 and cx is 60; a picture 16 wide moves textX to 28 and makes cx 76.
	int m = GetTextSize(L"M", font).cx;
	x = xp;
	if(picture.GetDisplay()) {
		Size ps = picture.GetStdSize();
		pictureX = xp + m / 2;
		pictureY = y + (cy - ps.cy) / 2;
		// Both halves are rounded down, as in pictureX: with m 11 and a picture 16 wide the text
		// starts 26 further on, with 5 before the picture and 5 after it.
		xp += ps.cx + 2 * (m / 2);
	}
	else
		xp += m;
	Size ts = MeasureLabelText(text, font, INT_MAX);
	textX = xp;
	textY = y + (cy - ts.cy) / 2;
	xp += ts.cx;
	if(Ctrl *c = ctrl) {
		// The ctrl keeps its own size. It is a child of the tab control, not of the strip, but the
		// strip starts at the control's top left, so the same coordinates serve both.
		Size cs = c->GetSize();
		c->PlaceAt(xp + m / 2, y + (cy - cs.cy) / 2, cs.cx, cs.cy);
		cx = xp + m / 2 + cs.cx + m / 2 - x;
	}
	else
		cx = xp + m - x;
}

TabCtrl::Item& TabCtrl::Item::SetText(const String& t)
{
	text = t;
	// A new width moves the tabs to the right of this one, so the whole row is laid out again.
	owner->ArrangeChildren();
	return *this;
}

TabCtrl::Item& TabCtrl::Item::SetPicture(const DisplayedValue& p)
{
	picture = p;
	owner->ArrangeChildren();
	return *this;
}

TabCtrl::Item& TabCtrl::Item::SetImage(const Image& img)
{
	return SetPicture(DisplayedValue(ImageDisplay(), img));
}

TabCtrl::Item& TabCtrl::Item::SetCtrl(Ctrl *c)
{
	if(Ctrl *old = ctrl)
		if(old != c)
			old->Detach();
	// Here the ctrl is just remembered; ArrangeChildren makes it a child of the tab control and
	// SyncTabs places it.
	ctrl = c;
	owner->ArrangeChildren();
	return *this;
}

TabCtrl::Item& TabCtrl::Item::SetSlave(Ctrl *s)
{
	if(Ctrl *old = slave)
		if(old != s)
			old->Detach();
	slave = s;
	if(s) {
		s->Detach();
		owner->pane.AppendChild(*s);
	}
	// The slave has just joined the pane; this hides it unless its tab is the selected one.
	owner->Reselect();
	owner->ArrangeChildren();
	return *this;
}

// The flag changes the look and stops LeftPress and Go from choosing the tab. Set does not test
// it, so code can still select a disabled tab, and a selected tab stays selected when it is
// disabled.
TabCtrl::Item& TabCtrl::Item::Enable(bool e)
{
	enabled = e;
	owner->strip.Invalidate();
	return *this;
}

TabCtrl::TabCtrl()
{
	SetTransparent();
	SetWantsFocus(false);
	strip.owner = this;
	strip.SetTransparent();
	strip.SetWantsFocus(false);
	// The mouse passes through the strip to the tab control, whose PointerMove and LeftPress do
	// the hit testing.
	strip.SetIgnoresMouse();
	strip.UseBackBuffer();
	AppendChild(strip);
	AppendChild(pane);
	for(Button *b : {&scrollLeftButton, &scrollRightButton}) {
		b->UseStyle(ButtonStyle::ScrollArrow());
		b->SetWantsFocus(false);
		b->Hide();
		AppendChild(*b);
	}
	scrollLeftButton.UseImage(CtrlsImg::SLA());
	scrollRightButton.UseImage(CtrlsImg::SRA());
	scrollLeftButton.SetAction([this] { ScrollLeft(); });
	scrollRightButton.SetAction([this] { ScrollRight(); });
	style = &TabCtrlStyle::Default();
}

TabCtrl::~TabCtrl()
{
	// Emptied first, so that nothing set off by detaching the pages can call back into an owner
	// that may be half destroyed itself.
	OnSet = Function<void()>();
	for(Item& t : tabs)
		DetachParts(t);
}

TabCtrl& TabCtrl::SetStyle(const TabCtrlStyle& s)
{
	// The address is kept, not a copy: the style must outlive its use here.
	style = &s;
	ArrangeChildren();
	return *this;
}

// The tab control never destroys its slaves and embedded ctrls: their owners do.
void TabCtrl::DetachParts(Item& t)
{
	if(Ctrl *c = t.ctrl)
		c->Detach();
	if(Ctrl *s = t.slave)
		s->Detach();
}

// The Add and Insert overloads all end here. With tabs A B C and B selected, inserting at 0 moves
// selected to 2, still B and without OnSet; inserting at 1 selects the new tab; inserting at 3
// changes nothing. When the new tab is selected, OnSet runs before the caller has filled in its
// text, picture or slave.
TabCtrl::Item& TabCtrl::InsertItem(int i)
{
	// The hot index may mean another tab after the insertion; ArrangeChildren looks it up afresh.
	CancelTracking();
	Item& t = tabs.Insert(i);
	t.owner = this;
	if(selected < 0)
		Set(0);
	else if(i < selected)
		selected++;
	else if(i == selected) {
		// The new tab takes the selected index, so it becomes the selected one.
		selected = -1;
		Set(i);
	}
	ArrangeChildren();
	return t;
}

TabCtrl::Item& TabCtrl::AddSlave(Item& t, Ctrl& s)
{
	s.Detach();
	// Stored directly, without the care SetSlave takes over an old slave, because the tab is new.
	// The layout is left to the caller.
	t.slave = &s;
	pane.AppendChild(s);
	Reselect();
	return t;
}

// Shows the selected tab's slave only, after a slave was added or changed.
void TabCtrl::Reselect()
{
	// Tabs without a slave are passed over, so selecting one leaves the pane empty.
	for(int j = 0; j < tabs.GetCount(); j++)
		if(Ctrl *s = tabs[j].slave)
			s->SetVisible(j == selected);
}

TabCtrl::Item& TabCtrl::Add()                          { return Insert(tabs.GetCount()); }
TabCtrl::Item& TabCtrl::Add(const char *text)          { return Insert(tabs.GetCount(), text); }
TabCtrl::Item& TabCtrl::Add(const Image& p, const char *text) { return Insert(tabs.GetCount(), p, text); }
TabCtrl::Item& TabCtrl::Add(Ctrl& s, const char *text) { return Insert(tabs.GetCount(), s, text); }
TabCtrl::Item& TabCtrl::Add(Ctrl& s, const Image& p, const char *text) { return Insert(tabs.GetCount(), s, p, text); }

TabCtrl::Item& TabCtrl::Insert(int i)                  { return InsertItem(i); }

TabCtrl::Item& TabCtrl::Insert(int i, const char *text)
{
	Item& t = InsertItem(i);
	t.text = text;
	// InsertItem laid the tab out with an empty text; its real width is known from here on.
	ArrangeChildren();
	return t;
}

TabCtrl::Item& TabCtrl::Insert(int i, const Image& p, const char *text)
{
	Item& t = InsertItem(i);
	t.text = text;
	t.picture = DisplayedValue(ImageDisplay(), p);
	ArrangeChildren();
	return t;
}

TabCtrl::Item& TabCtrl::Insert(int i, Ctrl& s, const char *text)
{
	Item& t = Insert(i, text);
	AddSlave(t, s);
	ArrangeChildren();
	return t;
}

TabCtrl::Item& TabCtrl::Insert(int i, Ctrl& s, const Image& p, const char *text)
{
	Item& t = Insert(i, p, text);
	AddSlave(t, s);
	ArrangeChildren();
	return t;
}

// The index to insert at. A ctrl that is no tab's slave gives the count, so the new tab goes to
// the end.
static int BeforeSlave(const TabCtrl& tc, Ctrl& before)
{
	int i = tc.FindSlave(before);
	return i < 0 ? tc.GetCount() : i;
}

TabCtrl::Item& TabCtrl::InsertBefore(Ctrl& b)                  { return Insert(BeforeSlave(*this, b)); }
TabCtrl::Item& TabCtrl::InsertBefore(Ctrl& b, const char *text) { return Insert(BeforeSlave(*this, b), text); }
TabCtrl::Item& TabCtrl::InsertBefore(Ctrl& b, const Image& p, const char *text) { return Insert(BeforeSlave(*this, b), p, text); }
TabCtrl::Item& TabCtrl::InsertBefore(Ctrl& b, Ctrl& s, const char *text) { return Insert(BeforeSlave(*this, b), s, text); }
TabCtrl::Item& TabCtrl::InsertBefore(Ctrl& b, Ctrl& s, const Image& p, const char *text) { return Insert(BeforeSlave(*this, b), s, p, text); }

void TabCtrl::Remove(int i)
{
	CancelTracking();
	// Done before the removal, as the handles to the slave and the ctrl go with the item.
	DetachParts(tabs[i]);
	tabs.Remove(i);
	ArrangeChildren();
	if(tabs.GetCount()) {
		// The selection stays with its tab where it can. With A B C D and C selected, removing A
		// gives 1, still C; removing C gives 2, now D. Removing D while it is selected gives 3,
		// clamped to 2.
		int s = selected - (i < selected);
		if(i == selected)
			selected = -1;   // another tab now stands at the index: show its page
		Set(std::clamp(s, 0, tabs.GetCount() - 1));
	}
	else {
		scrollX = 0;
		selected = -1;
		hotTab = -1;
		// The flag falls back with the last tab, so a control that is filled again needs it set
		// again.
		acceptCurrentOnly = false;
		Invalidate();
		OnSet();
	}
}

// Compares addresses with the slaves themselves: a ctrl inside a page, or one embedded in a tab,
// is not found.
int TabCtrl::FindSlave(const Ctrl& s) const
{
	for(int i = 0; i < tabs.GetCount(); i++)
		if(tabs[i].slave == &s)
			return i;
	return -1;
}

void TabCtrl::RemoveSlave(Ctrl& s)
{
	int i = FindSlave(s);
	if(i >= 0)
		Remove(i);
}

void TabCtrl::SetSlave(Ctrl& s)
{
	int i = FindSlave(s);
	if(i >= 0)
		Set(i);
}

void TabCtrl::Reset()
{
	for(Item& t : tabs)
		DetachParts(t);
	tabs.Clear();
	CancelTracking();
	scrollX = 0;
	selected = -1;
	acceptCurrentOnly = false;
	ArrangeChildren();
	OnSet();
}

// Selects a tab, or none with -1, which hides all the pages. OnSet runs when the index changes,
// whoever asked for it; RunAction is left to the mouse and key handlers.
void TabCtrl::Set(int i)
{
	if(i < -1 || i >= tabs.GetCount())
		return;   // no such tab (a Null value put in, say): nothing to show
	if(i != selected) {
		// Asked before Reselect hides the old page, which may hold the focus.
		bool refocus = HasFocusWithin();
		selected = i;
		strip.Invalidate();
		// Needs the new index, as the selected tab is laid out differently from the others.
		SyncTabs();
		Reselect();
		// The page is visible by now and can take the focus. If the slave itself can't, the search
		// goes on from it through the tree.
		if(refocus && i >= 0)
			if(Ctrl *s = tabs[i].slave)
				if(!(s->WantsFocus() && s->IsEnabled() && s->TakeFocus()))
					FocusNextInTree(s, TopCtrl());
		OnSet();
	}
	// Runs for an unchanged index too, which brings a selected tab that was scrolled away back
	// into view.
	ScrollInto(selected);
}

void TabCtrl::Go(int step)
{
	int n = tabs.GetCount();
	if(!IsEditable() || n == 0 || step == 0)
		return;
	int i = selected;
	// At most n steps, so the walk ends when no tab is enabled, and comes back to the selected tab
	// when that is the sole enabled one.
	for(int k = 0; k < n; k++) {
		// The remainder of a negative number is negative in C++, hence the added n: with 4 tabs,
		// going -1 from 0 gives -1, then 3.
		i = ((i + step) % n + n) % n;
		if(tabs[i].enabled) {
			Set(i);
			return;
		}
	}
}

void TabCtrl::PutValue(const Value& v)
{
	Set(v.GetInt());
}

Value TabCtrl::FetchValue() const
{
	// The control's value is the selected index, -1 for none.
	return selected;
}

int TabCtrl::FindTab(Point p) const
{
	if(p.y < 0 || p.y >= style->tabHeight)
		return -1;
	// The tabs stand in x order without gaps, so the first right edge beyond p.x decides. A point
	// in the left margin counts as the first tab; one past the last tab gives -1.
	for(int i = 0; i < tabs.GetCount(); i++)
		if(tabs[i].GetRight() > p.x)
			return i;
	return -1;
}

Size TabCtrl::ComputeSize(Size page) const
{
	const Rect& e = style->edge;
	// With edges of 6 a page of 200 x 100 needs 212 x (tabHeight + 112).
	return Size(e.left + page.cx + e.right, style->tabHeight + page.cy + e.top + e.bottom);
}

Size TabCtrl::ComputeSizeFromPages() const
{
	Size sz(0, 0);
	for(const Item& t : tabs)
		if(Ctrl *s = t.slave) {
			// The size the page has now; if its anchors stretch it, that follows the pane.
			Size ss = s->GetSize();
			sz.cx = std::max(sz.cx, ss.cx);
			sz.cy = std::max(sz.cy, ss.cy);
		}
	return ComputeSize(sz);
}

int TabCtrl::TabsWidth() const
{
	return strip.GetSize().cx - style->selection.left - style->selection.right;
}

void TabCtrl::SyncTabs()
{
	const TabCtrlStyle& s = *style;
	// scrollX is already taken off each tab's x, so painting and hit testing use x as it is, and a
	// change of scrollX shows after the next SyncTabs.
	int x = s.margin - scrollX;
	for(int i = 0; i < tabs.GetCount(); i++) {
		Item& t = tabs[i];
		// The selected tab starts at 0 and is taller, so its text sits higher: with selection.top
		// 2 and tabHeight 24 its centre is at 13, the others' at 14.
		if(i == selected)
			t.Layout(x, 0, s.selection.top + s.tabHeight);
		else
			t.Layout(x, s.selection.top, s.tabHeight);
		x += t.cx;
	}
	scrollLeftButton.SetVisible(scrollX > 0);
	scrollRightButton.SetVisible(tabs.GetCount() && tabs.Top().GetRight() > strip.GetSize().cx);
}

void TabCtrl::ScrollInto(int i)
{
	if(i < 0 || i >= tabs.GetCount())
		return;
	// With TabsWidth 100, a tab from 90 to 150 adds 50 to scrollX and then stands from 40 to 100.
	int over = tabs[i].GetRight() - TabsWidth();
	if(over > 0) {
		scrollX += over;
		SyncTabs();
	}
	// Tested second, on positions just renewed, so a tab wider than the row shows its start rather
	// than its end.
	if(tabs[i].x < style->margin) {
		scrollX -= style->margin - tabs[i].x;
		SyncTabs();
	}
	strip.Invalidate();
}

void TabCtrl::ScrollLeft()
{
	if(scrollX <= 0)
		return;
	// From the right, the first tab cut off on the left is the nearest one, so a press moves the
	// row by one tab.
	for(int i = tabs.GetCount() - 1; i >= 0; i--)
		if(tabs[i].x < style->margin) {
			ScrollInto(i);
			break;
		}
}

void TabCtrl::ScrollRight()
{
	int w = TabsWidth();
	// ScrollInto puts this tab's right edge exactly at w, so the next press finds the tab after
	// it.
	for(int i = 0; i < tabs.GetCount(); i++)
		if(tabs[i].GetRight() > w) {
			ScrollInto(i);
			break;
		}
}

void TabCtrl::ArrangeChildren()
{
	const TabCtrlStyle& s = *style;
	// Appending again puts the embedded ctrls after the strip in child order and takes in those
	// that SetCtrl has just stored.
	for(Item& t : tabs)
		if(Ctrl *c = t.ctrl) {
			c->Detach();
			AppendChild(*c);
		}
	// Anchored before SyncTabs, which reads the strip's width.
	strip.AnchorHorzStretch(0, s.selection.left + s.selection.right)
	     .AnchorTop(0, s.tabHeight + s.selection.top + s.selection.bottom);
	SyncTabs();
	if(tabs.GetCount() && tabs.Top().GetRight() < TabsWidth())
		scrollX = 0;
	// The tabs may have moved under a pointer that stood still.
	SyncHot();
	ScrollInto(selected);
	pane.AnchorHorzStretch(s.edge.left, s.edge.right)
	    .AnchorVertStretch(s.edge.top + s.tabHeight, s.edge.bottom);
	int a = IsUHDMode() ? 32 : 16;
	// The arrows end level with the tabs: 2 + 24 - 16 puts their top at 10.
	int y = s.selection.top + s.tabHeight - a;
	// Taken again on every layout: a skin change lays the ctrl out and may replace the pictures.
	scrollLeftButton.UseImage(CtrlsImg::SLA());
	scrollRightButton.UseImage(CtrlsImg::SRA());
	scrollLeftButton.AnchorLeft(0, a).AnchorTop(y, a);
	scrollRightButton.AnchorRight(0, a).AnchorTop(y, a);
	SyncTabs();
	Invalidate();
}

Rect TabCtrl::OpaqueArea() const
{
	return pane.PlacedRect();
}

// The tab under a point of the control; a control that is not editable has none.
int TabCtrl::TabAt(Point p) const
{
	return IsEditable() ? FindTab(p) : -1;
}

void TabCtrl::SetHot(int i)
{
	// PointerMove comes here on each move; the strip is repainted just when the tab changes.
	if(i != hotTab) {
		hotTab = i;
		strip.Invalidate();
	}
}

void TabCtrl::SyncHot()
{
	SetHot(HasPointerWithin() ? TabAt(PointerPosInView()) : -1);
}

void TabCtrl::CancelTracking()
{
	SetHot(-1);
}

void TabCtrl::PointerMove(Point p, dword)
{
	SetHot(TabAt(p));
}

void TabCtrl::PointerLeave()
{
	SetHot(-1);
}

void TabCtrl::LeftPress(Point p, dword)
{
	if(!IsEditable())
		return;
	int i = FindTab(p);
	if(i >= 0 && tabs[i].enabled) {
		Set(i);
		// The action reports a choice by the user, and runs even if the pressed tab was already
		// selected.
		RunAction();
	}
}

// Ctrl+Tab and Ctrl+Shift+Tab walk the tabs; 0 for any other key.
int TabCtrl::FindByKey(dword key) const
{
	return key == (K_CTRL | K_TAB) ? 1 : key == (K_CTRL | K_SHIFT | K_TAB) ? -1 : 0;
}

bool TabCtrl::KeyInput(dword key, int)
{
	int step = FindByKey(key);
	if(!step)
		return false;
	Go(step);
	RunAction();
	return true;
}

bool TabCtrl::ShortcutKey(dword key)
{
	// The tab control takes no focus itself, so the walking keys are handled as shortcuts too.
	return KeyInput(key, 1) || Ctrl::ShortcutKey(key);
}

bool TabCtrl::ConfirmInput()
{
	if(tabs.IsEmpty() || noAccept)
		return true;
	if(acceptCurrentOnly) {
		// No selection, or a tab without a slave, counts as success.
		Ctrl *s = selected >= 0 ? tabs[selected].slave.Get() : nullptr;
		return !s || s->ConfirmInput();
	}
	// A handle, because checking a page may destroy the ctrl that had the focus.
	PteHandle<Ctrl> focus(FocusInside());
	int was = selected;
	for(int i = 0; i < tabs.GetCount(); i++)
		if(Ctrl *s = tabs[i].slave) {
			// Each page is shown before its check, so a page that refuses stays selected in front
			// of the user. OnSet runs at each change on the way.
			Set(i);
			if(!s->ConfirmInput())
				return false;
		}
	// Reached when no page refused: the tab and the focus return to where they were.
	Set(was);
	if(focus)
		focus->ForceFocus();
	return true;
}

} // namespace Qel
