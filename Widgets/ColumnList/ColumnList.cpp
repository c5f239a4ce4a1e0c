// The column list: its items, the cursor and the selection, the scroll bar and settings.
#include <Widgets/Widgets.h>

namespace Qel {

ColumnList::ColumnList()
{
	cy = std::max(StdFont().GetAscent() + StdFont().GetDescent(), IsUHDMode() ? 36 : 18);
	display = &StdDisplay();
	lookframe = &FieldFrame();
	// The list is its own frame, so it can cut the view to whole items. The call must name Ctrl:
	// the list's own SetFrame would make lookframe point back at the list, and FrameLayout would
	// call itself without end.
	Ctrl::SetFrame(*this);
	AppendFrame(sb);
	sb.UseAutoHide();
	sb.scrollCallback = [this] { Scroll(); };
	SetWantsFocus();
}

ColumnList::~ColumnList() {}

// Frames ---------------------------------------------------------------------------------

ColumnList& ColumnList::FitHeight(bool b)
{
	fitheight = b;
	frameCut = 0;
	if(b)
		Ctrl::SetFrame(*this);
	else
		Ctrl::SetFrame(*lookframe);
	return *this;
}

ColumnList& ColumnList::SetFrame(CtrlFrame& frame)
{
	lookframe = &frame;
	if(fitheight)
		Ctrl::SetFrame(*this);   // the fitting frame lays the new look out inside
	else
		Ctrl::SetFrame(frame);
	InvalidateFrame();
	ArrangeChildren();
	return *this;
}

// In layout 0 the view shows whole items only: the strip below them belongs to the frame.
void ColumnList::FrameLayout(Rect& r)
{
	frameCut = 0;
	if(mode == 0 && cy > 0) {
		// A trial layout on a copy finds the height left inside the frame. With 100 pixels inside
		// and items 18 high, 100 % 18 = 10 is cut, and the real layout below then has 90, five
		// whole items.
		Rect v = r;
		lookframe->FrameLayout(v);
		int h = std::max(v.bottom - v.top, 0);
		frameCut = h % cy;
		r.bottom -= frameCut;
	}
	lookframe->FrameLayout(r);
}

void ColumnList::FrameAddSize(Size& sz)
{
	lookframe->FrameAddSize(sz);
}

void ColumnList::FramePaint(Draw& w, const Rect& r)
{
	Rect q = r;
	q.bottom -= frameCut;
	lookframe->FramePaint(w, q);
	if(frameCut > 0)
		w.FillRect(r.left, q.bottom, r.right - r.left, frameCut, StyleFace());
}

// Items ------------------------------------------------------------------------------------

int ColumnList::Find(const Value& key) const
{
	for(int i = 0; i < item.GetCount(); i++)
		if(item[i].key == key)
			return i;
	return -1;
}

Value ColumnList::GetData() const
{
	// With multiple selection the answer is the first selected item in list order, not the cursor;
	// an empty Value means nothing is selected.
	if(multi) {
		for(const Item& m : item)
			if(m.sel)
				return m.key;
		return Value();
	}
	return cursor >= 0 ? item[cursor].key : Value();
}

void ColumnList::SetData(const Value& v)
{
	// An unknown key changes nothing.
	int i = Find(v);
	if(i >= 0) {
		if(multi) {
			ClearSelection();
			SelectOne(i, true);
		}
		SetCursor(i);
	}
}

void ColumnList::RefreshItem(int i)
{
	Rect r = GetItemRect(i);
	if(r.left < r.right && r.top < r.bottom)
		InvalidateFrameRect(r);   // view coordinates
}

void ColumnList::SyncInfo()
{
	if(!popupex || HoldsCapture() || !(IsWindowOpen() && IsShownDeep())) {
		info.Dismiss();
		return;
	}
	// The pop-up can lie under the pointer itself, so a pointer inside it counts as being over the
	// list and is converted back to list coordinates below.
	if(!(HasPointerWithin() || info.HasMouse())) {
		if(!info.IsOpen() || !info.HasMouse())
			info.Dismiss();
		return;
	}
	Point p = info.HasMouse() ? info.ToOwner(GetPointerPos()) : PointerPosInView();
	int i = GetItem(p);
	if(i >= 0) {
		Rect r = GetItemRect(i);
		if(p.x > r.left + 3 && p.x < r.right - 2) {
			Color ink, paper;
			dword style;
			GetItemStyle(i, ink, paper, style);
			const Item& m = item[i];
			info.ShowItem(this, r, m.value, m.display ? m.display : display, ink, paper, style);
			return;
		}
	}
	info.Dismiss();
}

void ColumnList::InsertItem(int i, const Value& key, const Value& value, const Display *d, bool canselect)
{
	int c = -1;
	// The cursor must follow its item: with the cursor at 4, an insert at 2 brings it back at 5.
	// KillCursor also scrolls to the start, which SetCursor0 makes good by scrolling to the item.
	if(cursor >= i) {
		c = cursor + 1;
		KillCursor();
	}
	Item& m = item.Insert(i);
	m.key = key;
	m.value = value;
	m.sel = false;
	m.canselect = canselect;
	m.display = d;
	Refresh();
	SyncInfo();
	SyncSb();
	if(c >= 0)
		SetCursor0(c, true);
}

void ColumnList::Add(const Value& v)                                { InsertItem(item.GetCount(), v, v, nullptr, true); }
void ColumnList::Add(const Value& v, const Display& d)              { InsertItem(item.GetCount(), v, v, &d, true); }
void ColumnList::Add(const Value& k, const Value& v, bool cs)       { InsertItem(item.GetCount(), k, v, nullptr, cs); }
void ColumnList::Add(const Value& k, const Value& v, const Display& d, bool cs) { InsertItem(item.GetCount(), k, v, &d, cs); }
void ColumnList::Insert(int i, const Value& v)                      { InsertItem(i, v, v, nullptr, true); }
void ColumnList::Insert(int i, const Value& v, const Display& d)    { InsertItem(i, v, v, &d, true); }
void ColumnList::Insert(int i, const Value& k, const Value& v, bool cs) { InsertItem(i, k, v, nullptr, cs); }
void ColumnList::Insert(int i, const Value& k, const Value& v, const Display& d, bool cs) { InsertItem(i, k, v, &d, cs); }

void ColumnList::SetItem(int i, const Value& key, const Value& value, const Display *d, bool canselect)
{
	Item& m = item[i];
	// A replaced item starts unselected, and selcount must drop with it.
	if(m.sel) {
		m.sel = false;
		selcount--;
	}
	m.key = key;
	m.value = value;
	m.canselect = canselect;
	m.display = d;
	RefreshItem(i);
	SyncInfo();
}

void ColumnList::Set(int i, const Value& v)                         { SetItem(i, v, v, nullptr, true); }
void ColumnList::Set(int i, const Value& v, const Display& d)       { SetItem(i, v, v, &d, true); }
void ColumnList::Set(int i, const Value& k, const Value& v, bool cs) { SetItem(i, k, v, nullptr, cs); }
void ColumnList::Set(int i, const Value& k, const Value& v, const Display& d, bool cs) { SetItem(i, k, v, &d, cs); }

void ColumnList::SetByKey(const Value& k, const Value& v, bool cs)
{
	int i = Find(k);
	if(i >= 0)
		SetItem(i, k, v, nullptr, cs);
}

void ColumnList::SetByKey(const Value& k, const Value& v, const Display& d, bool cs)
{
	int i = Find(k);
	if(i >= 0)
		SetItem(i, k, v, &d, cs);
}

void ColumnList::Remove(int i)
{
	int c = -1;
	if(cursor >= i) {
		// Removing 2 moves a cursor at 4 to 3; removing 4 itself leaves it at 4, now the next
		// item. If the last item went, no cursor is set.
		c = cursor > i ? cursor - 1 : i;
		KillCursor();
	}
	if(item[i].sel)
		selcount--;
	item.Remove(i);
	Refresh();
	SyncInfo();
	SyncSb();
	if(c >= 0 && c < item.GetCount())
		SetCursor0(c, true);
}

void ColumnList::RemoveSelection()
{
	// Without multiple selection the cursor item is the selection: take it before the
	// cursor goes, or nothing would count as selected.
	int single = multi ? -1 : cursor;
	KillCursor();
	// Backwards, so a removal does not shift the items still to be checked.
	for(int i = item.GetCount() - 1; i >= 0; i--)
		if(multi ? item[i].sel : i == single)
			item.Remove(i);
	selcount = 0;
	Refresh();
	SyncInfo();
	SyncSb();
}

void ColumnList::Clear()
{
	CancelTracking();
	KillCursor();
	item.Clear();
	selcount = 0;
	MarkModified();
	NoteEdit();
	Refresh();
	SyncInfo();
	SyncSb();
}

// Cursor and selection -------------------------------------------------------------------

void ColumnList::SetCursor0(int i, bool select)
{
	int n = item.GetCount();
	// Indexes out of range are clamped, and an empty list gives -1. With 5 items, 9 becomes 4.
	i = n ? std::clamp(i, 0, n - 1) : -1;
	int old = cursor;
	if(old < 0 || i < 0)
		Refresh();
	else
		RefreshItem(old);
	cursor = i;
	int pos = sb.GetPosition();
	ScrollInto(i);
	if(pos == sb.GetPosition())
		RefreshItem(i);
	else
		Refresh();
	if(select && multi && cursor >= 0) {
		ClearSelection();
		SelectOne(cursor, true);
		anchor = cursor;
	}
	// Cursor callbacks run only on a real change, while RunAction below runs on every call.
	if(cursor != old) {
		if(cursor < 0)
			WhenKillCursor();
		else
			WhenEnterItem();
		WhenSel();
	}
	SyncInfo();
	RunAction();
}

void ColumnList::KillCursor()
{
	if(cursor < 0)
		return;
	Refresh();
	SyncInfo();
	cursor = -1;
	sb.ScrollToStart();
	WhenKillCursor();
	WhenSel();
	RunAction();
}

bool ColumnList::IsSelected(int i) const
{
	return multi ? item[i].sel : i == cursor;
}

void ColumnList::UpdateSelect()
{
	// Counted afresh, so a caller may change many sel flags first and call here once. The action
	// and both selection callbacks then run once for the batch.
	selcount = 0;
	for(const Item& m : item)
		selcount += m.sel;
	SyncInfo();
	RunAction();
	WhenSelection();
	WhenSel();
}

void ColumnList::SelectOne(int i, bool sel)
{
	if(!multi)
		return;
	if(item[i].canselect)
		item[i].sel = sel;
	UpdateSelect();
	RefreshItem(i);
}

void ColumnList::ClearSelection()
{
	bool any = false;
	for(int i = 0; i < item.GetCount(); i++)
		if(item[i].sel) {
			item[i].sel = false;
			RefreshItem(i);
			any = true;
		}
	if(any)
		UpdateSelect();
}

void ColumnList::ShiftSelect()
{
	// The first extension starts at the cursor. The anchor then stays, so the range swings around
	// it: anchor 5 and cursor 2 select 2 to 5, and cursor 7 next selects 5 to 7.
	if(anchor < 0)
		anchor = cursor;
	int lo = std::min(anchor, cursor), hi = std::max(anchor, cursor);
	for(int i = 0; i < item.GetCount(); i++) {
		bool s = i >= lo && i <= hi && item[i].canselect;
		if(item[i].sel != s) {
			item[i].sel = s;
			RefreshItem(i);
		}
	}
	UpdateSelect();
}

// Scrolling --------------------------------------------------------------------------------

int ColumnList::FirstVisible() const
{
	int pos = sb.GetPosition();
	// Scroll positions have a different unit in each layout: whole columns in 1, pixels in 2,
	// items otherwise. With 10 rows per column, position 3 in layout 1 is item 30.
	switch(mode) {
	case 1:  return GetPageItems() * pos;
	case 2:  return cy ? pos / cy * ncl : 0;
	default: return pos;
	}
}

int ColumnList::GetSbPos() const
{
	return FirstVisible();
}

void ColumnList::SyncSb()
{
	int n = item.GetCount();
	int rows = GetPageItems();
	switch(mode) {
	case 1: {
		int r = std::max(rows, 1);
		// The total is rounded up to whole columns, 25 items in 10 rows making 3; r keeps a view
		// too low for one row from dividing by zero.
		sb.SetRange(sb.GetPosition(), ncl, (n + r - 1) / r);
		sb.SetLineSize(1);
		break;
	}
	case 2: {
		int h = ViewCy();
		// Both sizes are whole rows in pixels: with cy 18, a view of 100 gives a page of 90, and
		// 10 items in 3 columns give 4 rows, or 72.
		sb.SetRange(sb.GetPosition(), cy ? h / cy * cy : h, (n + ncl - 1) / ncl * cy);
		sb.SetLineSize(cy);
		break;
	}
	default:
		sb.SetRange(sb.GetPosition(), ncl * rows, n);
		sb.SetLineSize(1);
		break;
	}
}

void ColumnList::SetSbPos(int p)
{
	SyncSb();
	sb.ScrollTo(std::min(std::max(p, 0), item.GetCount() - ncl * GetPageItems()));
}

void ColumnList::ScrollInto(int i)
{
	if(i < 0)
		return;
	switch(mode) {
	case 1: {
		int rows = GetPageItems();
		if(rows > 0)
			sb.MakeVisible(i / rows, 1);
		break;
	}
	case 2:
		sb.MakeVisible(i / ncl * cy, cy);
		break;
	default:
		sb.MakeVisible(i, 1);
		break;
	}
}

void ColumnList::Scroll()
{
	Point pos = mode == 1 ? Point(sb.GetPosition(), 0) : Point(0, sb.GetPosition());
	Size v = ViewSize();
	if(IsNull(scrollstate.x) || IsTransparent() || mode == 1)
		Invalidate();   // whole columns differ in width: repainted, not moved
	else {
		// In layout 0 one step moves the rows of every column by one item, so the whole view can
		// be shifted by cy. Going from 3 to 5 with cy 18 gives dy = -36. The product is taken in
		// 64 bits against overflow, and a move of a full view or more leaves nothing to reuse.
		int line = mode == 0 ? cy : 1;
		int64 dy = int64(scrollstate.y - pos.y) * line;
		int h = mode == 0 && cy ? v.cy / cy * cy : v.cy;
		if(dy <= -h || dy >= h)
			Invalidate();
		else
			ScrollView(Rect(0, 0, v.cx, h), 0, int(dy));
	}
	scrollstate = pos;
	info.Dismiss();
}

ColumnList& ColumnList::SetMode(int m)
{
	mode = m;
	// The old position is in the unit of the old layout, so the next Scroll must repaint instead
	// of moving pixels.
	scrollstate = Point(INT_NULL, INT_NULL);
	sb.SetHorz(m == 1);
	sb.Invalidate();
	InvalidateFrame();
	ArrangeChildren();
	return *this;
}

void ColumnList::ArrangeChildren()
{
	// Layout 2 takes its column count from the width: 320 pixels at cx 100 give 3.
	if(mode == 2)
		ncl = std::max(1, cx ? ViewCx() / cx : 1);
	SyncSb();
	Refresh();
}

void ColumnList::Sort(const ValueOrder& order)
{
	KillCursor();
	Vector<int> ix;
	for(int i = 0; i < item.GetCount(); i++)
		ix.Add(i);
	// Indexes are sorted, not items. The stable sort keeps equal values in their old order, and
	// the copies carry their sel flags, so selcount still holds.
	std::stable_sort(ix.begin(), ix.end(), [&](int a, int b) { return order(item[a].value, item[b].value); });
	OwnerArray<Item> sorted;
	for(int i : ix)
		sorted.Add(new Item(item[i]));
	item = std::move(sorted);
	sb.ScrollToStart();
	Refresh();
	SyncInfo();
}

void ColumnList::SerializeSettings(Stream& s)
{
	// Loading overwrites n; ncl takes it only after the checks, so failed settings leave the list
	// as it was.
	int version = 0, n = ncl;
	s.SerializeCount(version);
	s.SerializeCount(n);
	if(s.IsLoading()) {
		// Only the version written here, and no more columns than a window has pixels across
		// (32,767 at most): anything else is damage, and would overflow the page arithmetic.
		if(s.IsError() || version != 0 || n < 1 || n > 32767) {
			s.SetLoadError();
			return;
		}
		ncl = n;
	}
	ArrangeChildren();
	Refresh();
}

} // namespace Qel
