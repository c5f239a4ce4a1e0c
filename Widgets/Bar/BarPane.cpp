// The bar's pane: item records in adding order, laid out in rows along the main axis with
// row breaks, stretch gaps and fixed gaps.
#include <Widgets/Widgets.h>

namespace Qel {

BarPane::BarPane()
{
	SetWantsFocus(false);
}

BarPane::~BarPane()
{
	WhenLeftPress.Clear();
}

void BarPane::AddPaneItem(Ctrl *ctrl, int gap)
{
	ItemRecord& r = items.Add();
	r.ctrl = ctrl;
	r.gap = gap;
	if(ctrl)
		AppendChild(*ctrl);
}

void BarPane::RemoveAll()
{
	while(Ctrl *c = FirstChild())
		RemoveChild(*c);
	DropEntries();
}

void BarPane::DropEntries()
{
	items.Clear();
	breaks.Clear();
	hotItem = nullptr;
}

void BarPane::LeftPress(Point, dword)
{
	if(WhenLeftPress)
		WhenLeftPress();
}

// Disabled items get no pointer events of their own, so the pane sends their help line, once
// per item entered.
void BarPane::PointerMove(Point p, dword)
{
	Ctrl *c = ChildAtPoint(this, p, false);
	if(c == hotItem)
		return;
	hotItem = c;
	if(c)
		BarCtrl::ShowHelpLine(c);
}

void BarPane::ChildDetached(Ctrl *child)
{
	if(child == hotItem)
		hotItem = nullptr;
}

void BarPane::PaintRows(Draw& w, const SeparatorStyle& ss, const Value& look, const Value& iconLook, int iconWidth)
{
	Size sz = ViewSize();
	Rect r(0, 0, sz.cx, sz.cy);
	auto paintArea = [&](Rect a) {
		if(!horizontal && !iconLook.IsNull()) {
			PaintLook(w, Rect(a.left, a.top, a.left + iconWidth, a.bottom), iconLook);
			a.left += iconWidth;
		}
		PaintLook(w, a, look);
	};
	for(int b : breaks) {
		if(horizontal) {
			paintArea(Rect(r.left, r.top, r.right, b));
			if(!ss.line1.IsNull())
				PaintLook(w, Rect(0, b, sz.cx, b + 1), ss.line1), b++;
			if(!ss.line2.IsNull())
				PaintLook(w, Rect(0, b, sz.cx, b + 1), ss.line2), b++;
			r.top = b;
		}
		else {
			paintArea(Rect(r.left, r.top, b, r.bottom));
			if(!ss.line1.IsNull())
				PaintLook(w, Rect(b, 0, b + 1, sz.cy), ss.line1), b++;
			if(!ss.line2.IsNull())
				PaintLook(w, Rect(b, 0, b + 1, sz.cy), ss.line2), b++;
			r.left = b;
		}
	}
	paintArea(r);
}

// Placement words hold 15 bits: a control that asks for the rest of an unlimited row gets
// what they can carry.
static int PlacementValue(int64 v)
{
	return int(std::clamp<int64>(v, -16384, 16383));
}

Size BarPane::PlaceItems(bool h, int limit, bool place)
{
	int mm = h ? hmargin : vmargin;
	int cm = h ? vmargin : hmargin;
	if(place) {
		horizontal = h;
		breaks.Clear();
	}
	auto result = [&](int64 main, int64 cross) {
		int a = int(std::min<int64>(main, INT_MAX)), b = int(std::min<int64>(cross, INT_MAX));
		return h ? Size(a, b) : Size(b, a);
	};
	if(items.IsEmpty())
		return result(2 * mm, 2 * cm);
	// An unlimited row ends only at a break or a stretch gap, whatever the margins.
	bool unlimited = limit == INT_MAX;
	int64 avail = int64(limit) - 2 * mm;
	auto isFixedGap = [&](const ItemRecord& r) { return !r.ctrl && !IsNull(r.gap) && r.gap != INT_MAX; };
	auto mainOf = [&](Ctrl *c) { Size m = c->MinimumSize(); return h ? m.cx : m.cy; };
	auto crossOf = [&](Ctrl *c) { Size m = c->MinimumSize(); return h ? m.cy : m.cx; };
	int64 longest = 0, c = cm;
	Vector<Ctrl *> row;
	int n = items.GetCount();
	for(int i = 0; i < n;) {
		int64 p = 0;
		int e = 0;
		row.Clear();
		while(i < n) {
			ItemRecord& r = items[i];
			bool stretch = !r.ctrl && r.gap == INT_MAX;
			if(!r.ctrl && IsNull(r.gap)) {
				i++;
				break;
			}
			if(stretch && unlimited) {
				i++;
				break;
			}
			int64 length;
			int cross = 0;
			if(stretch) {
				int64 s = 0;
				for(int j = i + 1; j < n && items[j].ctrl; j++)
					s += mainOf(items[j].ctrl);
				length = s > avail ? 0 : avail - s - p >= 0 ? avail - s - p : avail - s;
			}
			else if(!r.ctrl)
				length = r.gap;
			else {
				int m = mainOf(r.ctrl);
				length = m == INT_MAX ? avail - p : m;
				cross = crossOf(r.ctrl);
			}
			if(p > 0 && p + length > avail) {
				if(!r.ctrl && !stretch)   // a fixed gap at the wrap goes, with those after it
					while(i < n && isFixedGap(items[i]))
						i++;
				break;
			}
			e = std::max(e, cross);
			if(r.ctrl) {
				r.pos = int(std::min<int64>(mm + p, INT_MAX));
				r.length = int(std::min<int64>(length, INT_MAX));
				int64 at = mm + p - scrollOffset;
				if(scrollView > 0 && (at < 0 || at + length > scrollView))
					at = scrollView;
				if(h)
					r.ctrl->AnchorLeft(PlacementValue(at), PlacementValue(length));
				else
					r.ctrl->AnchorTop(PlacementValue(at), PlacementValue(length));
				row.Add(r.ctrl);
			}
			p += length;
			i++;
		}
		if(c > cm) {
			if(place)
				breaks.Add(int(c + cm));
			c += 2 * cm + 2;
		}
		if(place)
			for(Ctrl *q : row) {
				if(h)
					q->AnchorTop(PlacementValue(c), e);
				else
					q->AnchorLeft(PlacementValue(c), e);
			}
		c += e;
		longest = std::max(longest, p);
	}
	return result(longest + 2 * mm, c + cm);
}

} // namespace Qel
