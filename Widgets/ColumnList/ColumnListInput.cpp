// The column list's mouse, keys, focus and drag and drop.
#include <Widgets/Widgets.h>

namespace Qel {

// The height of the standard font, the smallest divisor PointerMove uses when it turns a dragged
// edge into a column count.
static int FontCy()
{
	Font f = StdFont();
	return f.GetAscent() + f.GetDescent();
}

// Shared by presses, deferred releases and right clicks. The cursor moves first, since the
// selection step works on cursor and not on the clicked point: with multi, a click on empty space
// without clickkill acts on the item that already had the cursor.
void ColumnList::DoClick(Point p, dword keyflags)
{
	TakeFocus();
	int i = GetItem(p);
	if(i >= 0)
		SetCursor0(i, false);
	else if(clickkill)
		KillCursor();
	int w = GetColumnWidth();
	// The position inside the cell: with columns 100 wide, x 250 gives 50. The tests avoid a
	// division by zero.
	Point q(w > 0 ? p.x % w : p.x, cy > 0 ? p.y % cy : p.y);
	if(multi && cursor >= 0) {
		if(keyflags & K_SHIFT)
			ShiftSelect();
		else if(keyflags & K_CTRL)
			SelectOne(cursor, !item[cursor].sel);
		else {
			ClearSelection();
			SelectOne(cursor, true);
			anchor = cursor;
		}
	}
	WhenLeftClick();
	WhenLeftClickPos(q);
}

// Called before and after resizex changes, so that the old line is wiped and the new one drawn.
// PaintView draws it at the same x.
void ColumnList::RefreshDragLine()
{
	int x = resizex - resizeoffset;
	InvalidateFrameRect(Rect(x, 0, x + 1, ViewCy()));
}

void ColumnList::LeftPress(Point p, dword keyflags)
{
	selclick = false;
	int c = GetColumnAt(p.x);
	if(c >= 0) {
		resizecolumn = c;
		// How far the pointer is from the edge it took: x 202 on the edge of column 1, width 100,
		// gives 2, so the line stays at 200 instead of jumping to the pointer.
		resizeoffset = p.x - GetColumnWidth() * (c + 1);
		resizex = p.x;
		GrabPointer();
		RefreshDragLine();
		return;
	}
	int i = GetItem(p);
	if(multi && i >= 0 && item[i].sel)
		selclick = true;   // done at the release, so that a selection can be dragged
	else
		DoClick(p, keyflags);
}

void ColumnList::LeftRelease(Point p, dword keyflags)
{
	if(selclick) {
		DoClick(p, keyflags);
		selclick = false;
	}
	if(resizecolumn >= 0) {
		resizecolumn = -1;
		// PaintView draws the drag line only while resizecolumn is not negative, so this repaint
		// removes it.
		Refresh();
		SyncInfo();
	}
	ReleasePointer();
}

void ColumnList::PointerMove(Point p, dword)
{
	if(resizecolumn >= 0) {
		RefreshDragLine();
		resizex = p.x;
		RefreshDragLine();
		// The width of a vertical bar is added back, so that its coming and going does not change
		// the count.
		int W = ViewCx() + (sb.IsVisible() && !sb.IsHorizontal() ? sb.GetSize().cx : 0);
		// Fits resizecolumn + 1 columns left of the pointer: the edge of column 1 dragged to 200
		// in a width of 600 gives 2 * 600 / 200 = 6 columns.
		int n = std::max(1, (resizecolumn + 1) * W / std::max(p.x, FontCy()));
		if(n != ncl) {
			ncl = n;
			Refresh();
		}
		SyncSb();
	}
	SyncInfo();
}

Image ColumnList::PointerImage(Point p, dword)
{
	return resizecolumn >= 0 || GetColumnAt(p.x) >= 0 ? SizeWECursorImage() : ArrowCursorImage();
}

// On a selected item with multi, LeftPress only sets selclick, so the click itself is still
// pending when WhenLeftDouble runs.
void ColumnList::LeftDoubleClick(Point p, dword keyflags)
{
	LeftPress(p, keyflags);
	WhenLeftDouble();
}

void ColumnList::LeftDragStart(Point, dword)
{
	if(resizecolumn < 0)
		WhenDrag();
}

void ColumnList::RightPress(Point p, dword)
{
	// A right press inside a multiple selection keeps it, so that the menu can act on all of it.
	int i = GetItem(p);
	if(!(multi && i >= 0 && item[i].sel))
		DoClick(p, 0);
	if(WhenBar)
		MenuBar::RunPopupMenu(this, WhenBar, GetPointerPos());
}

void ColumnList::WheelTurn(Point, int delta, dword)
{
	sb.ScrollByWheel(delta);
}

void ColumnList::PointerLeave()
{
	if(!info.HasMouse())
		info.Dismiss();
}

void ColumnList::CancelTracking()
{
	info.Dismiss();
	dropitem = -1;
	anchor = -1;
	selclick = false;
	resizecolumn = -1;
}

bool ColumnList::KeyInput(dword key, int)
{
	int n = item.GetCount();
	int rows = std::max(GetPageItems(), 1);
	int c = cursor;
	bool pageKey = key == K_PAGEUP || key == K_PAGEDOWN;
	// With Shift, or in mode 2, the page keys skip this branch and end in the default case below.
	if(mode != 2 && pageKey) {
		int first = FirstVisible();
		if(key == K_PAGEUP)
			sb.PageBack();
		else
			sb.PageForward();
		// The cursor moves as far as the view did: if the first visible item goes from 0 to 20,
		// cursor 5 becomes 25. When the view cannot move, the cursor jumps to the first or last
		// item.
		int moved = FirstVisible() - first;
		int target = moved == 0 ? (key == K_PAGEUP ? 0 : n - 1) : cursor + moved;
		SetCursor0(target, true);
		return true;
	}
	dword k = key & ~K_SHIFT;
	switch(k) {
	case K_END:  c = n - 1; break;
	case K_HOME: c = 0; break;
	case K_UP:
		// Mode 2 fills row by row, so one row is ncl items: with ncl 4, item 6 goes up to 2. The
		// other modes fill column by column, where the neighbour above is the previous item.
		if(mode == 2)
			c = cursor < 0 ? n - 1 : std::max(cursor - ncl, 0);
		else
			c = cursor < 0 ? n - 1 : std::max(cursor - 1, 0);
		break;
	case K_DOWN:
		if(mode == 2)
			c = cursor < 0 ? 0 : std::min(cursor + ncl, n - 1);
		else
			c = cursor < 0 ? 0 : cursor < n - 1 ? cursor + 1 : cursor;
		break;
	case K_LEFT:
		if(mode == 2)
			c = cursor < 0 ? n - 1 : std::max(cursor - 1, 0);
		else
			c = std::max(cursor - rows, 0);
		break;
	case K_RIGHT:
		if(mode == 2)
			c = cursor < 0 ? 0 : std::min(cursor + 1, n - 1);
		else
			c = std::min(cursor + rows, n - 1);
		break;
	default:
		return WhenBar && Bar::DispatchKey(WhenBar, key);
	}
	if(n == 0)
		return true;   // nothing to move to: the cursor stays off
	if((key & K_SHIFT) && multi) {
		SetCursor0(c, false);
		ShiftSelect();
	}
	else {
		SetCursor0(c, true);
		anchor = c;
	}
	return true;
}

void ColumnList::FocusGained()
{
	if(cursor < 0 && item.GetCount())
		SetCursor(FirstVisible());
	Refresh();
	SyncInfo();
}

void ColumnList::FocusLost()
{
	Refresh();
	SyncInfo();
}

// Drag and drop ----------------------------------------------------------------------------

void ColumnList::SetDrop(int i, bool insert)
{
	// Drag events repeat, so only a change repaints. An item of -1 means no target; insert puts
	// the mark before item i rather than on it.
	if(dropitem != i || dropinsert != insert) {
		dropitem = i;
		dropinsert = insert;
		Refresh();
	}
}

// Offers an insert before i or after it when the point lies in the upper or lower 1/div of
// the cell; true when accepted.
bool ColumnList::DropInsert(int i, Point p, PasteClip& d, int div)
{
	Rect r = GetItemRect(i);
	int h = r.bottom - r.top;
	if(h <= 0)
		return false;
	int at = -1;
	// With div 4, a cell from 100 to 120 takes an insert before it above 105 and after it from 115
	// on. With div 2 no middle is left.
	if(p.y < r.top + h / div)
		at = i;
	else if(p.y >= r.bottom - h / div && i + 1 <= item.GetCount())
		at = i + 1;
	if(at < 0)
		return false;
	WhenDropInsert(at, d);
	if(!d.IsAccepted())
		return false;
	SetDrop(at, true);
	return true;
}

void ColumnList::DropOver(Point p, PasteClip& d)
{
	int i = GetItem(p);
	if(i >= 0) {
		// The outer quarters offer an insert first, then the item itself is asked. If it refuses,
		// the halves are tried, so that the whole cell can serve for inserts.
		if(DropInsert(i, p, d, 4))
			return;
		WhenDropItem(i, d);
		if(d.IsAccepted()) {
			SetDrop(i, false);
			return;
		}
		if(DropInsert(i, p, d, 2))
			return;
	}
	if((item.GetCount() || p.y > 3) && WhenDrop)
		WhenDrop(d);
	else {
		WhenDropInsert(item.GetCount(), d);
		if(d.IsAccepted()) {
			SetDrop(item.GetCount(), true);
			return;
		}
		WhenDrop(d);
	}
	SetDrop(-1, false);
}

void ColumnList::DropAutoRepeat(Point p)
{
	Point d = DragScrollOffset(*this, p, 1);
	sb.ScrollTo(sb.GetPosition() + (mode == 1 ? d.x : d.y));
}

void ColumnList::DropEnter()
{
	for(int i = 0; i < item.GetCount(); i++)
		if(IsSelected(i))
			RefreshItem(i);
}

void ColumnList::DropLeave()
{
	SetDrop(-1, false);
	for(int i = 0; i < item.GetCount(); i++)
		if(IsSelected(i))
			RefreshItem(i);
}

void ColumnList::InsertDrop(int i, const Vector<Value>& keys, const Vector<Value>& values, PasteClip& d, bool self)
{
	if(self && d.IsMove()) {
		// Moving inside the list: the dragged items leave first. They are taken before the
		// cursor goes, as without multiple selection the cursor is the selection.
		Vector<int> gone;
		for(int q = 0; q < item.GetCount(); q++)
			if(IsSelected(q))
				gone.Add(q);
		KillCursor();
		// Going backwards keeps the smaller indexes valid. Each item removed before i pulls i
		// down: moving items 1 and 3 to 5 leaves i at 3.
		for(int k = gone.GetCount() - 1; k >= 0; k--) {
			int q = gone[k];
			if(q < i)
				i--;
			// Items are removed directly here, so selcount must be kept in step with the sel flags
			// by hand.
			if(item[q].sel)
				selcount--;
			item.Remove(q);
		}
		d.SetAction(1);
	}
	i = std::clamp(i, 0, item.GetCount());
	for(int q = 0; q < values.GetCount(); q++)
		InsertItem(i + q, q < keys.GetCount() ? keys[q] : values[q], values[q], nullptr, true);
	ClearSelection();
	if(values.GetCount()) {
		SetCursor0(i + values.GetCount() - 1, false);
		if(multi)
			for(int q = 0; q < values.GetCount(); q++)
				SelectOne(i + q, true);
	}
	Refresh();
}

void ColumnList::InsertDrop(int i, const Vector<Value>& values, PasteClip& d, bool self)
{
	InsertDrop(i, values, values, d, self);
}

void ColumnList::InsertDrop(int i, const ColumnList& src, PasteClip& d)
{
	// Copied before anything changes, since src may be this very list and a move removes its items
	// first.
	Vector<Value> keys, values;
	for(int q = 0; q < src.GetCount(); q++)
		if(src.IsSelected(q)) {
			keys.Add(src.GetKey(q));
			values.Add(src.GetValue(q));
		}
	InsertDrop(i, keys, values, d, &src == this);
}

} // namespace Qel
