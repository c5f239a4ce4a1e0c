// Column widths: keeping them inside their limits, spreading a change over columns in
// proportion to their ratios, and the tab rectangles made from them.
#include <Widgets/Widgets.h>

namespace Qel {

void HeaderCtrl::SyncWidths() {
	int w = ViewSize().cx;
	if (w == widthCache)
		return;
	if (sizing == SIZING_ABSOLUTE)
		for (Column &c : columns)
			c.ratio = std::min(c.maxWidth, std::max(c.minWidth, int(c.ratio)));
	else {
		Vector<int> shown;
		for (int i = 0; i < columns.GetCount(); i++)
			if (columns[i].visible)
				shown.Add(i);
		DistributeWidths(shown, 0);
	}
	widthCache = w;
	ComputeTabRects();
}

void HeaderCtrl::DistributeWidths(const Vector<int> &positions, double delta) {
	int w = ViewSize().cx;
	if (w == 0)
		return;
	double total = 0;
	int64 minSum = 0; // 64 bits: a few columns with huge minimums must not wrap to "they fit"
	for (const Column &c : columns)
		if (c.visible) {
			total += c.ratio;
			minSum += c.minWidth;
		}
	double minRatio = std::max(0.0001, total / 10000);
	double eps = std::max(0.000001, total / 1000000);
	bool minsFit = minSum < w;
	Vector<int> work(positions);
	for (;;) {
		double s = 0;
		for (int p : work)
			s += columns[p].ratio;
		if (fabs(s) < eps)
			return;
		double f = delta / s + 1;
		Vector<int> next;
		double t = 0;
		for (int p : work) {
			Column &c = columns[p];
			double r = c.ratio * f;
			c.ratio = r;
			if (r < minRatio)
				c.ratio = minRatio;
			else if (minsFit && r < c.minWidth * total / w) {
				c.ratio = c.minWidth * total / w;
				if (delta > 0)
					next.Add(p);
			} else if (r > c.maxWidth * total / w) {
				c.ratio = c.maxWidth * total / w;
				if (delta < 0)
					next.Add(p);
			} else
				next.Add(p);
			t += c.ratio;
		}
		delta = delta + s - t;
		if (fabs(delta) < eps)
			return;
		if (next.IsEmpty()) {
			double u = 0;
			for (int p : positions)
				u += columns[p].ratio;
			// A shrink beyond what the columns hold would turn their ratios negative; they
			// stay at the floor instead.
			double scale = delta / u + 1;
			if (fabs(u) >= eps && scale > 0)
				for (int p : positions)
					columns[p].ratio *= scale;
			return;
		}
		work = std::move(next);
	}
}

void HeaderCtrl::ComputeTabRects() {
	Size sz = ViewSize();
	int w = sz.cx, h = sz.cy;
	int count = columns.GetCount();
	tabRects.Clear();
	tabRects.Reserve(count);
	int x = 0;
	if (sizing == SIZING_ABSOLUTE) {
		for (const Column &c : columns) {
			int r = x + (c.visible ? int(c.ratio) : 0);
			tabRects.Add(Rect(x, 0, r, h));
			x = r;
		}
		return;
	}
	double sum = 0;
	Vector<int> shown;
	for (int i = 0; i < count; i++)
		if (columns[i].visible) {
			sum += columns[i].ratio;
			shown.Add(i);
		}
	int n = shown.GetCount();
	double bias = sum / 200000;
	double running = 0;
	for (int k = 0; k < n; k++) {
		int p = shown[k];
		while (tabRects.GetCount() < p)
			tabRects.Add(Rect(x, 0, x, h));
		int r = w;
		if (k < n - 1) {
			running += columns[p].ratio;
			r = sum != 0 ? int(running * w / sum + bias) : int(double(k + 1) * w / n + bias);
		}
		tabRects.Add(Rect(x, 0, r, h));
		x = r;
	}
	while (tabRects.GetCount() < count)
		tabRects.Add(Rect(x, 0, x, h));
}

} // namespace Qel
