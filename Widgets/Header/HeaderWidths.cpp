// Column widths: keeping them inside their limits, spreading a change over columns in
// proportion to their ratios, resizing one tab by each sizing mode, and the tab rectangles
// made from them.
#include <Widgets/Widgets.h>

#include <cmath>

namespace Qel {

void HeaderCtrl::SyncWidths() {
	int w = ViewSize().cx;
	if (w == widthCache)
		return;
	if (sizing == SIZING_ABSOLUTE)
		for (Column &c : columns)
			c.ratio = std::min<double>(c.maxWidth, std::max<double>(c.minWidth, std::trunc(c.ratio)));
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
	// A ratio that is not a number, or infinite, would keep every sum below from converging.
	for (Column &c : columns)
		if (!std::isfinite(c.ratio))
			c.ratio = 0;
	if (!std::isfinite(delta))
		return;
	double total = 0;
	int64 minSum = 0; // 64 bits: a few columns with huge minimums must not wrap to "they fit"
	for (const Column &c : columns)
		if (c.visible) {
			total += c.ratio;
			minSum += c.minWidth;
		}
	if (!std::isfinite(total))
		return; // finite ratios whose sum overflows: there is no share to take
	double minRatio = std::max(0.0001, total / 10000);
	double eps = std::max(0.000001, total / 1000000);
	bool minsFit = minSum < w;
	Vector<int> work(positions);
	// Each pass ends the spreading or drops a clamped column; the bound only guards against
	// rounding that neither converges nor clamps.
	for (int pass = 0; pass < 64; pass++) {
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

double HeaderCtrl::ClampTabShrink(Column &c, double f, double minRatio, double maxRatio) {
	if (!c.visible)
		return f;
	double g = c.ratio;
	double h = std::max(0.0, std::min(maxRatio, std::max(g - f, minRatio)));
	c.ratio = h;
	return f - (g - h);
}

void HeaderCtrl::ResizeTab(int pos, int width) {
	int w = ViewSize().cx;
	SyncWidths();
	Column &col = columns[pos];
	int left = tabRects[pos].left, right = tabRects[pos].right;
	bool minsFit = SumMinWidthsFrom(0) < w;
	int64 d = std::min<int64>(width, col.maxWidth);
	if (minsFit)
		d = std::max<int64>(d, col.minWidth);
	if (sizing != SIZING_ABSOLUTE) {
		if (minsFit)
			d = std::min<int64>(d, w - SumMinWidthsFrom(pos + 1) - left);
		d = std::max<int64>(d, w - SumMaxWidthsFrom(pos + 1) - left);
	}
	if (w == 0)
		return;
	d = std::max<int64>(d, 0);
	if (d == right - left)
		return;
	double sum = SumRatios();
	double f = double(d - (right - left)) * sum / w;
	auto bounds = [&](const Column &c, double &lo, double &hi) {
		lo = minsFit ? c.minWidth * sum / w : 0;
		hi = c.maxWidth * sum / w;
	};
	double lo, hi;
	col.ratio += f;
	switch (sizing) {
	case SIZING_PROPORTIONAL:
		DistributeWidths(VisibleTabsFrom(pos + 1), -f);
		break;
	case SIZING_FROM_LAST:
		for (int i = columns.GetCount() - 1; i >= pos; i--) {
			bounds(columns[i], lo, hi);
			f = ClampTabShrink(columns[i], f, lo, hi);
		}
		break;
	case SIZING_FROM_NEXT:
		for (int i = pos + 1; i < columns.GetCount(); i++) {
			bounds(columns[i], lo, hi);
			f = ClampTabShrink(columns[i], f, lo, hi);
		}
		if (f > 0 && col.visible) {
			bounds(col, lo, hi);
			ClampTabShrink(col, f, lo, hi);
		}
		break;
	case SIZING_ABSOLUTE:
		col.ratio = double(d);
		SyncScrollBar();
		break;
	}
	ComputeTabRects();
	Invalidate();
}

void HeaderCtrl::ResizeTabNotify(int pos, int width) {
	ResizeTab(pos, width);
	if (OnLayout)
		OnLayout();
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
			int r = int(std::min<int64>(INT_MAX, x + (c.visible ? int64(c.ratio) : 0)));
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
	if (!std::isfinite(sum))
		sum = 0; // an overflowing sum divides the view equally
	double bias = sum / 200000;
	double running = 0;
	for (int k = 0; k < n; k++) {
		int p = shown[k];
		while (tabRects.GetCount() < p)
			tabRects.Add(Rect(x, 0, x, h));
		int r = w;
		if (k < n - 1) {
			running += columns[p].ratio;
			// Kept between the last edge and the view's: a ratio sum far above the pixels makes
			// the bias more than a pixel, and a ratio left below zero by a resize runs back.
			double e = sum != 0 ? running * w / sum + bias : double(k + 1) * w / n + bias;
			r = e >= w ? w : e <= x ? x : int(e);
		}
		tabRects.Add(Rect(x, 0, r, h));
		x = r;
	}
	while (tabRects.GetCount() < count)
		tabRects.Add(Rect(x, 0, x, h));
}

} // namespace Qel
