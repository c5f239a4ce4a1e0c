// Cell frames with square or rounded corners.
#include <RichText/RichText.h>

#include <cmath>
#include <numbers>

namespace Qel {

int ZoomWidth(int value, Zoom z) {
	if(value == 0)
		return 0;
	if(z.d == 0)
		return 1;
	return std::max((int)((int64)value * z.m / z.d), 1);
}

namespace {

void FillBetween(Draw& w, int x1, int y1, int x2, int y2, Color c) {
	w.FillRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1), c);
}

} // namespace

void DrawRoundCorner(Draw& w, int x, int y, int orx, int ory, int irx, int iry, Color color) {
	if(orx == irx || ory == iry) {
		FillBetween(w, x, y + iry, x + orx, y + ory, color);
		FillBetween(w, x + irx, y, x + orx, y + ory, color);
		return;
	}
	int n = std::max({ orx, ory, 1000 });
	Vector<Point> p;
	p.Reserve(2 * n + 2);
	for(int k = 0; k <= n; k++) {
		double t = k * (std::numbers::pi / 2) / n;
		p.Add(Point(x + (int)(orx * sin(t)), y + (int)(ory * cos(t))));
	}
	for(int k = n; k >= 0; k--) {
		double t = k * (std::numbers::pi / 2) / n;
		p.Add(Point(x + (int)(irx * sin(t)), y + (int)(iry * cos(t))));
	}
	w.DrawPolygon(p, color, 0, Color());
}

void DrawCellFrame(Draw& w, const Rect& r, const Rect& b, const Rect& m, Color color, bool rounded) {
	int top = m.top + b.top, bottom = m.bottom + b.bottom;
	int left = m.left + b.left, right = m.right + b.right;
	if(rounded && (r.bottom - r.top) > top + bottom && (r.right - r.left) > left + right) {
		DrawRoundCorner(w, r.left + left, r.top + top, -left, -top, -m.left, -m.top, color);
		DrawRoundCorner(w, r.right - right, r.top + top, right, -top, m.right, -m.top, color);
		DrawRoundCorner(w, r.left + left, r.bottom - bottom, -left, bottom, -m.left, m.bottom, color);
		DrawRoundCorner(w, r.right - right, r.bottom - bottom, right, bottom, m.right, m.bottom, color);
		int h = (r.bottom - r.top) - top - bottom, wd = (r.right - r.left) - left - right;
		w.FillRect(r.left, r.top + top, b.left, h, color);
		w.FillRect(r.right - b.right, r.top + top, b.right, h, color);
		w.FillRect(r.left + left, r.top, wd, b.top, color);
		w.FillRect(r.left + left, r.bottom - b.bottom, wd, b.bottom, color);
		return;
	}
	w.FillRect(r.left, r.top, b.left, (r.bottom - r.top), color);
	w.FillRect(r.right - b.right, r.top, b.right, (r.bottom - r.top), color);
	w.FillRect(r.left, r.top, (r.right - r.left), b.top, color);
	w.FillRect(r.left, r.bottom - b.bottom, (r.right - r.left), b.bottom, color);
}

} // namespace Qel
