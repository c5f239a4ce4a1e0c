// The header's columns: creating them on demand, finding them by their creation number and
// the changes that make the tab rectangles stale.
#include <Widgets/Widgets.h>

namespace Qel {

HeaderCtrl::Column::Column() {
	SetHorzAlign(1);
	SetNoWrap();
}

HeaderCtrl::Column &HeaderCtrl::Column::SetRatio(double r) {
	ratio = r == 0 ? 1.0 : r;
	LabelUpdated();
	return *this;
}

HeaderCtrl::Column &HeaderCtrl::Column::SetMargin(int m) {
	if (m != margin) {
		margin = m;
		LabelUpdated();
	}
	return *this;
}

HeaderCtrl::Column &HeaderCtrl::Column::Show(bool show) {
	if (owner) {
		int pos = owner->FindTabPos(index);
		if (pos >= 0)
			owner->ShowTab(pos, show);
	} else
		visible = show;
	return *this;
}

void HeaderCtrl::Column::LabelUpdated() {
	if (owner) {
		owner->InvalidateWidths();
		owner->Invalidate();
	}
}

HeaderCtrl::Column &HeaderCtrl::TabAt(int n) {
	while (columns.GetCount() <= n) {
		Column &c = columns.Add();
		c.owner = this;
		c.index = columns.GetCount() - 1;
		InvalidateWidths();
	}
	return columns[n];
}

int HeaderCtrl::FindTabPos(int index) const {
	if (index >= 0 && index < columns.GetCount() && columns[index].index == index)
		return index;
	for (int i = 0; i < columns.GetCount(); i++)
		if (columns[i].index == index)
			return i;
	return -1;
}

void HeaderCtrl::ShowTab(int pos, bool show) {
	Column &c = columns[pos];
	if (c.visible != show) {
		c.visible = show;
		InvalidateWidths();
		Invalidate();
	}
}

void HeaderCtrl::MoveTab(int from, int to) {
	if (from == to)
		return;
	Column *c = columns.Detach(from);
	columns.Insert(to, c);
	InvalidateWidths();
	Invalidate();
}

HeaderCtrl &HeaderCtrl::SetSizing(int mode) {
	sizing = byte(mode);
	InvalidateWidths();
	Invalidate();
	return *this;
}

} // namespace Qel
