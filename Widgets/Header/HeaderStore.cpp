// The stored column arrangement: per column its creation number, ratio and visibility, in
// display order. Versions 0 to 3 are still read. A stream is read whole before anything is
// applied, so a damaged one leaves the header as it was.
#include <Widgets/Widgets.h>

#include <cmath>

namespace Qel {

namespace {

struct StoredTab {
	int index = INT_NULL;
	double ratio = 1;
	bool visible = true;
};

void StreamInt32(Stream &s, int &v) {
	if (s.IsStoring())
		s.Put32(v);
	else if (!s.IsError() && !s.GetAll(&v, 4))
		v = 0;
}

void StreamDouble(Stream &s, double &v) {
	if (s.IsStoring())
		s.Put(&v, 8);
	else if (!s.IsError() && !s.GetAll(&v, 8))
		v = 0;
}

void StreamFlag(Stream &s, bool &b) {
	if (s.IsStoring())
		s.Put(b);
	else if (!s.IsError()) {
		int c = s.Get();
		if (c < 0)
			s.SetLoadError();
		b = c > 0;
	}
}

} // namespace

void HeaderCtrl::StreamValue(Stream &s) {
	int version = 4;
	s.SerializeCount(version);
	int n = columns.GetCount();
	s.SerializeCount(n);
	if (s.IsStoring()) {
		for (Column &c : columns) {
			StreamInt32(s, c.index);
			StreamDouble(s, c.ratio);
			StreamFlag(s, c.visible);
		}
		return;
	}
	if (s.IsError() || version < 0 || version > 4 || n < 0) {
		s.SetLoadError();
		return;
	}
	// The entries are read, so that what follows in the stream stays in reach, but kept only
	// when they can apply: a stored count is never trusted with an allocation.
	int count = columns.GetCount();
	bool sameCount = n == count;
	Vector<StoredTab> tabs;
	tabs.Reserve(std::min(n, count));
	for (int i = 0; i < n && !s.IsError(); i++) {
		StoredTab t;
		if (version == 0) {
			int r = 0;
			s.SerializeCount(r);
			t.ratio = r;
		} else if (version == 1) {
			if (i < count)
				StreamDouble(s, t.ratio);
			else {
				int placeholder;
				StreamInt32(s, placeholder);
			}
		} else {
			StreamInt32(s, t.index);
			StreamDouble(s, t.ratio);
			if (version >= 3)
				StreamFlag(s, t.visible);
		}
		// No tab is wider than an int of pixels, nor its share larger than that: such a ratio
		// is damage. One below zero is what a tab resized shut may keep of its rounding.
		if (!std::isfinite(t.ratio) || t.ratio > INT_MAX)
			s.SetLoadError();
		t.ratio = std::max(t.ratio, 0.0);
		if (version <= 1 ? i < count : sameCount)
			tabs.Add(t);
	}
	if (s.IsError()) {
		s.SetLoadError();
		return;
	}
	if (version <= 1) {
		for (int i = 0; i < tabs.GetCount(); i++)
			columns[i].ratio = tabs[i].ratio;
	} else if (!tabs.IsEmpty()) {
		// Each stored number must name one current column, once: anything else is damage, and
		// would leave columns without a tab or tabs without their column.
		Vector<int> from;
		Vector<bool> taken;
		taken.SetCount(count, false);
		for (const StoredTab &t : tabs) {
			int p = FindTabPos(t.index);
			if (p < 0 || taken[p]) {
				s.SetLoadError();
				return;
			}
			taken[p] = true;
			from.Add(p);
		}
		Vector<Column *> order;
		for (int p : from)
			order.Add(&columns[p]);
		while (columns.GetCount())
			columns.Detach(columns.GetCount() - 1);
		for (int i = 0; i < order.GetCount(); i++) {
			Column &c = columns.Add(order[i]);
			c.ratio = tabs[i].ratio;
			if (version >= 3)
				c.visible = tabs[i].visible;
		}
	}
	InvalidateWidths();
	ComputeTabRects();
	Invalidate();
	if (OnLayout)
		OnLayout();
}

} // namespace Qel
