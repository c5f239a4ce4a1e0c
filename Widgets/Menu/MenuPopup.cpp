// Opening a menu as a pop-up window that fits the work area, running one modally, closing a
// whole chain, and the context-menu entry.
#include <Widgets/Widgets.h>

#include <mmsystem.h>

namespace Qel {

// The owners that have a pop-up menu open: a second one for the same owner does not open.
static Vector<Ctrl *>& OpenMenuOwners()
{
	static Vector<Ctrl *> owners;
	return owners;
}

static DWORD __stdcall PlayPopupSound(void *)
{
	PlaySoundA("MenuPopup", nullptr, SND_ASYNC | SND_NODEFAULT);
	return 0;
}

void MenuBar::OpenPopup(Ctrl *owner, Point p, Size opener)
{
	if(parentMenu)
		WhenHelpLine = parentMenu->WhenHelpLine;
	Rect wa = WorkAreaAt(p);
	restoreFocus = GetFocusCtrl();
	AutoAccessKeys();
	popupFrame.SetLook(style->popupFrameLook);
	SetFrame(GuiEffectsLevel() >= 2 ? (CtrlFrame&)popupFrame : MenuBorderFrame());
	BarPane& pane = GetPane();
	pane.SetMenu();
	auto layOut = [&](int limit, bool top) {
		Size sz = pane.PlaceItems(false, limit, true);
		pane.AnchorRight(0, sz.cx);
		if(top)
			pane.AnchorTop(0, sz.cy);
		else
			pane.AnchorBottom(0, sz.cy);
		return AddFrameSizes(sz);
	};
	Size frames = AddFrameSizes(0, 0);
	StopScrolling();
	// The lower edge of a menu that opens upward: a sub-menu's owner item, else the point.
	int a = parentMenu && parentMenu->subMenuItem ? parentMenu->subMenuItem->ScreenRect().bottom + opener.cy + 2
	                                              : p.y + opener.cy;
	Point at = p;
	Size ws = layOut(wa.bottom - wa.top - frames.cy, false);
	bool up = false, left = false;
	if(p.y + ws.cy > wa.bottom) {
		if(p.y - wa.top <= wa.bottom - p.y)
			ws = layOut(wa.bottom - p.y - frames.cy, false);
		else {
			ws = layOut(a - std::max(wa.top, a - ws.cy) - frames.cy, true);
			p.y = a - ws.cy;
			up = true;
		}
	}
	// Columns wider than the work area would put items out of the mouse's reach: one column
	// that scrolls takes their place, as tall as the room at the point allows.
	if(ws.cx > wa.right - wa.left) {
		Size column = pane.PlaceItems(false, INT_MAX, true);
		int whole = column.cy + frames.cy;
		p.y = at.y;
		up = false;
		if(p.y + whole > wa.bottom && p.y - wa.top > wa.bottom - p.y) {
			ws.cy = std::min(whole, a - wa.top);
			p.y = a - ws.cy;
			up = true;
		}
		else
			ws.cy = std::min(whole, wa.bottom - p.y);
		ws.cx = std::min(column.cx + frames.cx, wa.right - wa.left);
		if(whole > ws.cy) {
			StartScrolling(column.cy);
			PlaceScrollParts(Size(ws.cx - frames.cx, ws.cy - frames.cy));
		}
		else
			pane.AnchorRight(0, ws.cx - frames.cx).AnchorBottom(0, ws.cy - frames.cy);
	}
	if(p.x + ws.cx > wa.right) {
		p.x = std::max(wa.left, p.x - ws.cx + opener.cx);
		left = true;
	}
	bool animate = !(parentMenu && !parentMenu->animateNext);
	Rect full(p.x, p.y, p.x + ws.cx, p.y + ws.cy);
	if(animate && PopupAnimationKind() == POPUP_ANIMATE_SLIDE) {
		bool sub = parentMenu != nullptr;
		int x = left && !(parentMenu && !parentMenu->IsPopupMenu()) ? p.x + ws.cx : p.x;
		int y = up && !(parentMenu && parentMenu->IsPopupMenu()) ? p.y + ws.cy : p.y;
		PlaceRect(Rect(x, y, x + (sub ? ws.cx : 1), y + 1));
	}
	else
		PlaceRect(full);
	if(HANDLE h = CreateThread(nullptr, 0, PlayPopupSound, nullptr, 0, nullptr))
		CloseHandle(h);
	animateNext = true;
	PteHandle<Ctrl> self(this);
	Ctrl::OpenPopup(owner, true, true, DropShadows(), !owner);
	if(!self)
		return;
	// The animation paints, and what its painting runs may close or destroy the menu.
	if(animate && !AnimatePopup(*this, full))
		return;
	Size v = ViewSize();
	if(IsScrolling())
		PlaceScrollParts(v);
	else
		pane.AnchorRight(0, v.cx).AnchorBottom(0, v.cy);
}

void MenuBar::RunModal(Ctrl *owner, Point p)
{
	Vector<Ctrl *>& owners = OpenMenuOwners();
	if(IsEmpty() || std::find(owners.begin(), owners.end(), owner) != owners.end())
		return;
	int n = owners.GetCount();
	owners.Add(owner);
	PteHandle<Ctrl> self(this);
	OpenPopup(owner, p);
	if(self && IsWindowOpen())
		EventLoop(this);
	if(self)
		CloseMenuChain();
	owners.Trim(n);
}

void MenuBar::RunPopupMenu(Ctrl *owner, const BarBuilder& builder, Point p)
{
	MenuBar menu;
	if(builder)
		builder(menu);
	menu.RunModal(owner, p);
}

void MenuBar::CloseMenuChain()
{
	MenuBar *m = InnermostSubMenu();
	MenuBar *root = m;
	bool hadFocus = false;
	for(MenuBar *q = m; q && q->IsPopupMenu(); q = q->parentMenu)
		hadFocus = hadFocus || (q->IsWindowOpen() && q->HasFocusWithin());
	while(m && m->IsPopupMenu()) {
		MenuBar *parent = m->parentMenu;
		m->animateNext = true;
		if(m->IsWindowOpen()) {
			m->CloseWindow();
			if(parent)
				parent->WhenSubMenuClose();
		}
		m->parentMenu = nullptr;
		m->subMenu = nullptr;
		root = m;
		m = parent;
	}
	if(m) {
		m->subMenu = nullptr;
		if(Ctrl *owner = m->subMenuItem) {
			m->subMenuItem = nullptr;
			owner->Invalidate();
		}
		root = m;
		for(MenuBar *q = m; q; q = q->parentMenu) {
			if(!q->lock)
				q->SyncItemStates();
			q->animateNext = true;
		}
	}
	// The focus was in a pop-up that is gone: it goes back where it was before the chain opened.
	if(root && hadFocus)
		root->RestoreFocus();
}

} // namespace Qel
