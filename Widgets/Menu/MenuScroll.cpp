// A pop-up menu too long for the work area in columns: one column that scrolls behind two
// arrow strips, which scroll it while the pointer rests on them, as the system's menus do.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

enum { SCROLL_TICK_MS = 40 };

// The strip above (dir -1) or below (dir 1) the column.
class sScrollArrow : public Ctrl {
public:
	sScrollArrow(MenuBar& menu, int dir) : menu(menu), dir(dir) { SetWantsFocus(false); }
	~sScrollArrow() override { KillTimedCalls(this); }

	bool AtEnd() const {
		return dir < 0 ? menu.GetScrollPos() <= 0
		               : menu.GetScrollPos() >= menu.GetScrollLength() - menu.GetScrollView();
	}

	void PaintView(Draw& w) override {
		Size sz = ViewSize();
		const MenuBarStyle& s = menu.GetStyle();
		w.FillRect(0, 0, sz.cx, sz.cy, StyleMenu());
		PaintLook(w, Rect(0, 0, sz.cx, sz.cy), s.popupBodyLook);
		Image img = dir < 0 ? CtrlImg::smallup() : CtrlImg::smalldown();
		Size isz = img.GetSize();
		w.DrawImageColored((sz.cx - isz.cx) / 2, (sz.cy - isz.cy) / 2, img,
		                   AtEnd() ? StyleDisabled() : s.itemText);
	}
	void PointerEnter(Point, dword) override {
		Step();
		SetTimedCall(-SCROLL_TICK_MS, [this] { Tick(); }, this);
	}
	void PointerLeave() override { KillTimedCalls(this); }

private:
	MenuBar& menu;
	int      dir;

	void Step() { menu.ScrollStep(dir); }
	// The pointer may leave without a notice when the menu closes under it.
	void Tick() {
		if (!menu.IsWindowOpen() || !IsUnderPointer())
			KillTimedCalls(this);
		else
			Step();
	}
};

} // namespace

int MenuBar::ScrollArrowHeight() const {
	return CtrlImg::smallup().GetSize().cy + LayoutZoomY(8);
}

void MenuBar::StartScrolling(int length) {
	scrollLength = length;
	scrollPos = 0;
	GetPane().SetScrollOffset(0);
	for (int i = 0; i < 2; i++) {
		if (scrollArrows[i].IsEmpty())
			AppendChild(scrollArrows[i].Create<sScrollArrow>(*this, i ? 1 : -1)); // over the pane
		scrollArrows[i]->Show();
	}
}

void MenuBar::StopScrolling() {
	scrollLength = scrollView = scrollPos = 0;
	GetPane().SetScrollOffset(0);
	for (One<Ctrl>& a : scrollArrows)
		if (!a.IsEmpty())
			a->Hide();
}

// The column between the two strips, everything flush with the view's bottom like the pane of
// a menu that does not scroll, so that the opening slide shows the same picture.
void MenuBar::PlaceScrollParts(Size view) {
	int h = ScrollArrowHeight();
	int inner = std::max(view.cy - 2 * h, 0);
	GetPane().AnchorRight(0, view.cx).AnchorBottom(h, inner);
	scrollArrows[0]->AnchorRight(0, view.cx).AnchorBottom(h + inner, h);
	scrollArrows[1]->AnchorRight(0, view.cx).AnchorBottom(0, h);
	scrollView = inner;
	int pos = scrollPos;
	scrollPos = -1; // lays the items out again
	ScrollTo(pos);
}

// The start of the last item at or before at, or (after) of the first at or after it; the first
// item's start is 0, margin included.
static int ItemStart(const BarPane& pane, int at, bool after) {
	int before = 0;
	for (int i = 0; i < pane.GetItemCount(); i++) {
		const BarPane::ItemRecord& r = pane.GetItem(i);
		if (!r.ctrl)
			continue;
		int start = r.pos <= pane.GetVertMargin() ? 0 : r.pos;
		if (start >= at)
			return after || start == at ? start : before;
		before = start;
	}
	return before;
}

// Only whole items show, so the column starts where an item does: at the start nearest pos on
// the side of the present one, yet at least one item away from it so that every step moves,
// and on no further than the first start from which the rest fits.
void MenuBar::ScrollTo(int pos) {
	if (!IsScrolling())
		return;
	BarPane& pane = GetPane();
	int end = ItemStart(pane, scrollLength - scrollView, true);
	if (pos > scrollPos)
		pos = std::max(ItemStart(pane, pos, false), ItemStart(pane, scrollPos + 1, true));
	else if (pos < scrollPos)
		pos = std::min(ItemStart(pane, pos, true), ItemStart(pane, scrollPos - 1, false));
	pos = std::max(std::min(pos, end), 0);
	if (pos == scrollPos)
		return;
	scrollPos = pos;
	pane.SetScrollOffset(pos, scrollView);
	pane.PlaceItems(false, INT_MAX, true);
	for (One<Ctrl>& a : scrollArrows)
		a->Invalidate();
	Invalidate();
}

void MenuBar::ScrollIntoView(Ctrl *item) {
	if (!IsScrolling())
		return;
	BarPane& pane = GetPane();
	int margin = pane.GetVertMargin();
	for (int i = 0; i < pane.GetItemCount(); i++) {
		const BarPane::ItemRecord& r = pane.GetItem(i);
		if (r.ctrl != item)
			continue;
		// The first and the last item bring the margins along.
		int top = r.pos <= margin ? 0 : r.pos;
		int bottom = r.pos + r.length >= scrollLength - margin ? scrollLength : r.pos + r.length;
		if (top < scrollPos)
			ScrollTo(top);
		else if (bottom > scrollPos + scrollView)
			ScrollTo(ItemStart(pane, bottom - scrollView, true));
		return;
	}
}

void MenuBar::WheelTurn(Point p, int delta, dword keyflags) {
	if (IsScrolling())
		ScrollBy(-delta * 3 * StandardItemHeight(font) / 120);
	else
		BarCtrl::WheelTurn(p, delta, keyflags);
}

} // namespace Qel
