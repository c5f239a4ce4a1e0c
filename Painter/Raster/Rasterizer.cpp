// Cell-based scan conversion with exact area coverage.
#include <Painter/Painter.h>

#include <algorithm>

namespace Qel {

Rasterizer::~Rasterizer()
{
	FreeRows();
}

void Rasterizer::Free(Row& r)
{
	if(r.alloc != INLINE) {
		delete[] r.cells;
		r.alloc = INLINE;
	}
	r.count = 0;
}

void Rasterizer::FreeRows()
{
	if(!rows)
		return;
	for(int i = 0; i <= cy; i++)
		Free(rows[i]);
	delete[] rows;
	rows = nullptr;
}

void Rasterizer::Create(int cx_, int cy_, bool subpixel)
{
	// The old rows must go before cy changes, since FreeRows counts them by it.
	FreeRows();
	xscale = 256 + 512 * subpixel;
	cx = std::max(cx_, 0);
	cy = std::max(cy_, 0);
	// The extra row takes the cells of edges that touch the bottom border, y = cy. LineRaw holds
	// max_y at cy - 1, so Reset has to free this row separately.
	rows = new Row[cy + 1];
	x1 = y1 = 0;
	x2 = cx;
	y2 = cy;
	p0 = Pointf(0, 0);
	min_y = INT_MAX;
	max_y = INT_MIN;
}

void Rasterizer::SetClip(const Rectf& r)
{
	x1 = std::max(r.left, 0.0);
	y1 = std::max(r.top, 0.0);
	x2 = std::min((double)cx, std::max(x1, r.right));
	y2 = std::max(y1, std::min((double)cy, r.bottom));
}

void Rasterizer::Reset()
{
	if(rows) {
		for(int y = std::max(min_y, 0); y <= max_y && y < cy; y++)
			Free(rows[y]);
		Free(rows[cy]);
	}
	p0 = Pointf(0, 0);
	min_y = INT_MAX;
	max_y = INT_MIN;
}

void Rasterizer::Move(const Pointf& p)
{
	p0 = p;
}

namespace {

// Floor division and remainder of p by a positive d.
inline void FloorDiv(int p, int d, int& q, int& m)
{
	q = p / d;
	m = p % d;
	if(m < 0) {
		q--;
		m += d;
	}
}

} // namespace

Rasterizer::Cell *Rasterizer::AddCells(int ey, int n)
{
	Row& r = rows[ey];
	if(r.count + n > r.alloc) {
		// The result exceeds INLINE, so alloc == INLINE keeps meaning that the cells sit in the
		// row itself: the first overflow by one cell gives 15 + 7 + 1 = 23.
		int alloc = r.alloc + r.alloc / 2 + n;
		Cell *c = new Cell[alloc];
		memcpy(c, r.Begin(), r.count * sizeof(Cell));
		if(r.alloc != INLINE)
			delete[] r.cells;
		// Assigned after the copy, because the pointer shares its storage with the inline cells.
		r.cells = c;
		r.alloc = alloc;
	}
	Cell *c = r.Begin() + r.count;
	r.count += n;
	return c;
}

void Rasterizer::AddCell(int ey, int x, int cover, int area)
{
	Cell *c = AddCells(ey, 1);
	c->x = (int16_t)x;
	c->cover = (int16_t)cover;
	c->area = area;
}

// Adds the cells of an edge piece inside row ey, with fya and fyb as heights 0..256 in that row. A
// cell's cover is the signed height crossed in it, its area twice the signed area between the
// piece and the cell's left side.
void Rasterizer::HLine(int ey, int xa, int fya, int xb, int fyb)
{
	if(fya == fyb)
		return;
	int exa = xa >> 8, exb = xb >> 8;
	int fxa = xa & 255, fxb = xb & 255;
	if(exa == exb) {
		AddCell(ey, exa, fyb - fya, (fxa + fxb) * (fyb - fya));
		return;
	}
	int dy = fyb - fya, dx = xb - xa;
	int p, first, incr;
	if(dx > 0) {
		p = (256 - fxa) * dy;
		first = 256;
		incr = 1;
	}
	else {
		p = fxa * dy;
		first = 0;
		incr = -1;
		dx = -dx;
	}
	Cell *c = AddCells(ey, abs(exb - exa) + 1);
	int delta, mod;
	FloorDiv(p, dx, delta, mod);
	*c++ = Cell{(int16_t)exa, (int16_t)delta, (fxa + first) * delta};
	int y = fya + delta;
	exa += incr;
	if(exa != exb) {
		int lift, rem;
		FloorDiv(256 * dy, dx, lift, rem);
		// Holds mod below zero, so that its sign tells when the summed remainders earn one more
		// unit of height.
		mod -= dx;
		while(exa != exb) {
			delta = lift;
			mod += rem;
			if(mod >= 0) {
				mod -= dx;
				delta++;
			}
			*c++ = Cell{(int16_t)exa, (int16_t)delta, 256 * delta};
			y += delta;
			exa += incr;
		}
	}
	// The last cell takes the height that is left, so the covers add up to exactly fyb - fya
	// despite rounding.
	delta = fyb - y;
	*c = Cell{(int16_t)exb, (int16_t)delta, (fxb + 256 - first) * delta};
}

void Rasterizer::LineRaw(int xa, int ya, int xb, int yb)
{
	for(int y : {ya, yb}) {
		int ey = y >> 8;
		if(ey < min_y) {
			if(y < 0)
				return;
			min_y = ey;
		}
		if(ey > max_y) {
			if(ey > cy)
				return;
			max_y = std::min(cy - 1, ey);
		}
	}
	// Keeps 256 * dx within an int below: 256 * 0x3FFFFF is 0x3FFFFF00.
	if(abs(xb - xa) > 0x3FFFFF) {
		int xm = (xa + xb) >> 1, ym = (ya + yb) >> 1;
		LineRaw(xa, ya, xm, ym);
		LineRaw(xm, ym, xb, yb);
		return;
	}
	int ey1 = ya >> 8, ey2 = yb >> 8;
	int fy1 = ya & 255, fy2 = yb & 255;
	if(ey1 == ey2) {
		HLine(ey1, xa, fy1, xb, fy2);
		return;
	}
	// The height at which the edge leaves a row; it enters the next one at 256 - first.
	int first = yb > ya ? 256 : 0;
	int incr = yb > ya ? 1 : -1;
	if(xa == xb) {
		int ex = xa >> 8, two_fx = (xa & 255) * 2;
		int c = first - fy1;
		AddCell(ey1, ex, c, c * two_fx);
		c = 2 * first - 256;
		for(int ey = ey1 + incr; ey != ey2; ey += incr)
			AddCell(ey, ex, c, c * two_fx);
		c = fy2 + first - 256;
		AddCell(ey2, ex, c, c * two_fx);
		return;
	}
	int dx = xb - xa, dy = yb - ya;
	int p;
	if(dy > 0)
		p = (256 - fy1) * dx;
	else {
		p = fy1 * dx;
		dy = -dy;
	}
	int delta, mod;
	FloorDiv(p, dy, delta, mod);
	int x_from = xa + delta;
	HLine(ey1, xa, fy1, x_from, first);
	int ey = ey1 + incr;
	if(ey != ey2) {
		int lift, rem;
		FloorDiv(256 * dx, dy, lift, rem);
		mod -= dy;
		while(ey != ey2) {
			delta = lift;
			mod += rem;
			if(mod >= 0) {
				mod -= dy;
				delta++;
			}
			int x_to = x_from + delta;
			HLine(ey, x_from, 256 - first, x_to, first);
			x_from = x_to;
			ey += incr;
		}
	}
	HLine(ey2, x_from, 256 - first, xb, fy2);
}

void Rasterizer::Line(const Pointf& p)
{
	double xa = p0.x, ya = p0.y, xb = p.x, yb = p.y;
	// Stored before any return, so the next edge starts here even when this one is clipped away.
	p0 = p;
	if(!rows)
		return;
	// Vertical clipping moves the ends along the edge.
	auto at_y = [&](double y) { return xa + (xb - xa) * (y - ya) / (yb - ya); };
	if(ya < y1) {
		if(yb < y1)
			return;
		// x goes first: at_y reads ya, and once ya equals y1 it would return xa unchanged.
		xa = at_y(y1);
		ya = y1;
	}
	else if(ya > y2) {
		if(yb > y2)
			return;
		xa = at_y(y2);
		ya = y2;
	}
	if(yb < y1) {
		xb = at_y(y1);
		yb = y1;
	}
	else if(yb > y2) {
		xb = at_y(y2);
		yb = y2;
	}
	if(!(std::isfinite(xa) && std::isfinite(xb)))
		return;
	double sx = xscale;
	auto fx = [&](double x) { return (int)(x * sx + 0.5); };
	auto fy = [&](double y) { return (int)(y * 256 + 0.5); };
	// Parts left or right of the box become vertical edges on its sides.
	auto cross = [&](double x) { return ya + (yb - ya) * (x - xa) / (xb - xa); };
	int side_a = xa < x1 ? -1 : xa > x2 ? 1 : 0;
	int side_b = xb < x1 ? -1 : xb > x2 ? 1 : 0;
	if(side_a == side_b) {
		if(side_a == 0)
			LineRaw(fx(xa), fy(ya), fx(xb), fy(yb));
		else {
			// The edge still counts towards the winding of the pixels to its right; dropping it
			// would leave the row's cover unbalanced.
			int x = fx(side_a < 0 ? x1 : x2);
			LineRaw(x, fy(ya), x, fy(yb));
		}
		return;
	}
	double ea = side_a < 0 ? x1 : x2, eb = side_b < 0 ? x1 : x2;
	// With a box from x = 0 to 100, an edge from (-50, 0) to (50, 100) crosses at y = 50: it
	// becomes an upright piece at x = 0 down to 50, then the slanted rest.
	double yca = side_a ? cross(ea) : ya;
	double ycb = side_b ? cross(eb) : yb;
	double ia = side_a ? ea : xa, ib = side_b ? eb : xb;
	if(side_a)
		LineRaw(fx(ea), fy(ya), fx(ea), fy(yca));
	LineRaw(fx(ia), fy(yca), fx(ib), fy(ycb));
	if(side_b)
		LineRaw(fx(eb), fy(ycb), fx(eb), fy(yb));
}

// Sorts the row's cells in place, so two threads must not sweep the same row. A row without cells
// returns before Start and the filler gets no call.
void Rasterizer::Render(int y, Filler& g, bool evenodd)
{
	Row& r = rows[y];
	if(r.count == 0)
		return;
	Cell *c = r.Begin(), *e = c + r.count;
	std::sort(c, e, [](const Cell& a, const Cell& b) { return a.x < b.x; });
	auto alpha = [evenodd](int v) {
		v = abs(v);
		if(evenodd) {
			// One winding is 256, so coverage repeats every 512: 512 gives 0 and 384 folds back to
			// 128.
			v &= 511;
			if(v > 256)
				v = 512 - v;
			return v;
		}
		return std::min(v, 256);
	};
	g.Start(c->x, e[-1].x);
	int cover = 0;
	while(c < e) {
		int x = c->x;
		int area = 0;
		while(c < e && c->x == x) {
			cover += c->cover;
			area += c->area;
			c++;
		}
		int start = x;
		if(area) {
			// An upright edge through the middle of a pixel over the full row has cover 256 and
			// area 65536, giving (131072 - 65536) >> 9 = 128. With area 0 the pixel joins the run
			// below.
			g.Render(alpha(((cover * 512) - area) >> 9));
			start = x + 1;
		}
		if(c < e && start < c->x)
			g.Render(alpha(cover), c->x - start);
	}
	g.End();
}

} // namespace Qel
