// The queries a table answers for the text walks: caret, position under a point, vertical
// moves, column edges, anchors, natural width and rescaling. Each lays the table out (a cache
// hit as a rule) and hands the question to the cell concerned.
#include <RichText/RichText.h>

namespace Qel {

namespace {

// Questions about a table are passed to the cell concerned, and its answer is turned back into a
// table position. Cells are numbered row by row, and each valid one takes its text length plus one
// position; the walks must keep to this numbering to agree. The layout-based queries build a
// CellContext and also hand over where the cell's last row ends. They take rc by value, so the
// caller's position stays put. NaturalWidth and ApplyZoom work on the cells without a layout.
bool Before(PagePos a, PagePos b) {
	return a.page < b.page || (a.page == b.page && a.y < b.y);
}

int Scaled(int v, int m, int d) {
	// A zero divisor gives 0 and no division.
	return d ? IntMulDiv(v, m, d) : 0;
}

} // namespace

RichCaret RichTable::GetCaret(int pos, RichLayoutContext rc) const {
	const Layout& l = GetLayout(rc);
	for(int r = 0; r < l.row.GetCount(); r++)
		for(int c = 0; c < GetColumns(); c++) {
			const CellLayout& cl = l.row[r].cell[c];
			if(!cl.valid)
				continue;
			const RichCell& cell = Get(r, c);
			int n = cell.text.TextLength();
			// The position after the last character still belongs to the cell. With texts of 3 and
			// 5 characters, 0 to 3 lie in the first cell and 4 to 9 in the second.
			if(pos <= n) {
				// vspan counts the extra rows: a cell in row 2 with vspan 1 ends with row 3. The
				// clamp keeps the index inside the table.
				PagePos e = l.row[std::min(r + cell.vspan, GetRows() - 1)].pyend;
				return cell.GetCaret(pos, CellContext(rc, l, cl, l.row[r].pyy, false), e.page, e.y);
			}
			pos -= n + 1;
		}
	return RichCaret();
}

int RichTable::PositionAt(int x, PagePos p, RichLayoutContext rc) const {
	const Layout& l = GetLayout(rc);
	int cols = GetColumns();
	int pos = 0;
	for(int r = 0; r < l.row.GetCount(); r++)
		for(int c = 0; c < cols; c++) {
			const CellLayout& cl = l.row[r].cell[c];
			if(!cl.valid)
				continue;
			const RichCell& cell = Get(r, c);
			int e = std::min(r + cell.vspan, GetRows() - 1);
			bool last = c + cell.hspan >= cols - 1;
			// The first column also takes points to its left and the last one points to its right,
			// so a point beside the table still finds a cell.
			bool inband = (c == 0 || cl.innerleft - format.grid_width <= x) && (last || x < cl.innerright);
			// A cell reaches down to the end of its last row, as it is painted, however short
			// its text.
			PagePos be = l.row[e].pyend;
			if(Before(p, be) && inband)
				return pos + cell.GetPos(x, p, CellContext(rc, l, cl, l.row[r].pyy, false), be.page, be.y);
			pos += cell.text.TextLength() + 1;
		}
	// No cell matched, so the end of the last cell is returned: texts of 3 and 5 characters add up
	// to 10, which gives 9.
	return pos ? pos - 1 : 0;
}

int RichTable::VertMove(int pos, int x, RichLayoutContext rc, int dir) const {
	int rows = GetRows(), cols = GetColumns();
	if(rows == 0 || cols == 0)
		return -1;
	const Layout& l = GetLayout(rc);
	int r, c, rel;
	if(pos < 0) {
		r = dir < 1 ? rows - 1 : 0;
		c = 0;
		// Entering from outside, the first valid cell whose inner right edge lies beyond x is
		// chosen; if there is none, column 0 stays.
		for(int k = 0; k < cols; k++)
			if(l.row[r].cell[k].valid && l.row[r].cell[k].innerright > x) {
				c = k;
				break;
			}
		rel = -1;
	}
	else {
		rel = pos;
		Point cell = FindCell(rel);
		r = cell.y;
		c = cell.x;
	}
	while(r >= 0 && r < rows) {
		Point m = GetMaster(r, c);
		const RichCell& cell = Get(m.y, m.x);
		const CellLayout& cl = l.row[m.y].cell[m.x];
		PagePos e = l.row[std::min(m.y + cell.vspan, rows - 1)].pyend;
		RichLayoutContext x0 = CellContext(rc, l, cl, l.row[m.y].pyy, false);
		// ContentRect gets a copy, so that x0 still stands at the cell's start when TextOrigin
		// needs it.
		RichLayoutContext probe = x0;
		if(cell.ContentRect(probe)) {
			RichLayoutContext t = cell.TextOrigin(x0, e.page, e.y);
			int q = cell.text.VertMove(rel, x, t, dir);
			if(q >= 0)
				return q + GetCellPos(m.y, m.x);
		}
		// Steps over the whole merged cell: from row 2 with vspan 1, down leads to row 4 and up to
		// row 1. The column is kept, and rel becomes -1 because the next cell is entered from
		// outside. Running out of rows returns -1.
		r = dir < 0 ? m.y - 1 : m.y + cell.vspan + 1;
		rel = -1;
	}
	return -1;
}

RichHotSpot RichTable::HotSpotAt(int x, PagePos p, int tolerance, RichLayoutContext rc) const {
	const Layout& l = GetLayout(rc);
	RichHotSpot h;
	int left = l.page0.left, right = l.page0.right;
	auto frame = [&](int column, int edge) {
		h.column = column;
		h.delta = x - edge;
		h.textleft = rc.page.left;
		h.textwidth = rc.GetWidth();
		return h;
	};
	// The table's outer edges are tested before any cell and reported as column -1 and -2.
	if(std::abs(x - left) <= tolerance)
		return frame(-1, left);
	if(std::abs(x - right) <= tolerance)
		return frame(-2, right);
	int cols = GetColumns();
	int tables = 0;
	for(int r = 0; r < l.row.GetCount(); r++)
		for(int c = 0; c < cols; c++) {
			const CellLayout& cl = l.row[r].cell[c];
			if(!cl.valid)
				continue;
			const RichCell& cell = Get(r, c);
			int e = std::min(r + cell.vspan, GetRows() - 1);
			int last = std::min(c + cell.hspan, cols - 1);
			if(Before(p, l.row[e].pyend)) {
				// A merged cell reports the last column it covers, since that is the one its right
				// edge bounds.
				if(last < cols - 1 && std::abs(x - cl.right) <= tolerance) {
					h.column = last;
					h.delta = x - cl.right;
					h.left = left;
					h.width = right - left;
					h.textleft = rc.page.left;
					h.textwidth = rc.GetWidth();
					return h;
				}
				if((c == 0 || cl.left <= x) && (last == cols - 1 || x < cl.innerright)) {
					PagePos be = l.row[e].pyend;
					RichHotSpot s = cell.GetHotPos(x, p, tolerance, CellContext(rc, l, cl, l.row[r].pyy, false),
					                               be.page, be.y);
					// Nested tables are numbered from 1 within their cell, and 0 means none. After
					// cells holding 2 and 1 tables, the first table of the next cell becomes 4.
					if(s.table)
						s.table += tables;
					return s;
				}
			}
			tables += cell.text.GetTableCount();
		}
	return RichHotSpot();
}

void RichTable::Gather(Vector<RichIndexEntry>& out, RichLayoutContext rc, int pos, bool index) const {
	const Layout& l = GetLayout(rc);
	for(int r = 0; r < l.row.GetCount(); r++)
		for(int c = 0; c < GetColumns(); c++) {
			const CellLayout& cl = l.row[r].cell[c];
			if(!cl.valid)
				continue;
			const RichCell& cell = Get(r, c);
			PagePos e = l.row[std::min(r + cell.vspan, GetRows() - 1)].pyend;
			cell.Gather(out, CellContext(rc, l, cl, l.row[r].pyy, false), e.page, e.y, pos, index);
			pos += cell.text.TextLength() + 1;
		}
}

int RichTable::NaturalWidth(const RichStyleMap& styles) const {
	int cols = GetColumns();
	if(cols == 0)
		return format.left_margin + format.right_margin + format.grid_width;
	Vector<int> widest;
	widest.SetCount(cols, 0);
	for(int r = 0; r < GetRows(); r++)
		for(int c = 0; c < cols; c++)
			if(IsMaster(r, c)) {
				const RichCell& cell = Get(r, c);
				const Rect& b = cell.format.border;
				const Rect& m = cell.format.margin;
				int w = cell.text.NaturalWidth(styles) + b.left + b.right + m.left + m.right;
				widest[c] = std::max(widest[c], w);
			}
	int64 T = 0;
	for(int w : format.column_widths)
		T += w;
	int64 W = 0;
	for(int c = 0; c < cols; c++) {
		// Counting a column width as at least 1 avoids a division by zero.
		int64 rel = std::max(format.column_widths[c], 1);
		// Finds the smallest total, rounded up, that gives each column its widest content. With
		// widths 1 and 3, a first column needing 50 asks for 200 and a second needing 90 for 120,
		// so W is 200.
		W = std::max(W, (T * widest[c] + rel - 1) / rel);
	}
	// The grid has one line more than there are columns. The sum is kept in 64 bits and capped on
	// return.
	int64 total = W + (int64)(cols + 1) * format.grid_width + format.left_margin + format.right_margin;
	return (int)std::min<int64>(total, INT_MAX);
}

void RichTable::ApplyZoom(int m, int d, const RichStyleMap& oldstyles, const RichStyleMap& newstyles) {
	// The sizes below enter the layout, so the old one is dropped first. Column widths are left
	// unscaled because they are only proportions.
	InvalidateLayout();
	Zoom z(m, d);
	format.frame_width = ZoomLineWidth(z, format.frame_width);
	format.grid_width = ZoomLineWidth(z, format.grid_width);
	format.space_before = Scaled(format.space_before, m, d);
	format.left_margin = Scaled(format.left_margin, m, d);
	format.right_margin = Scaled(format.right_margin, m, d);
	format.space_after = Scaled(format.space_after, m, d);
	for(int r = 0; r < GetRows(); r++)
		for(int c = 0; c < GetColumns(); c++)
			if(IsMaster(r, c)) {
				RichCell& cell = Get(r, c);
				for(Rect *q : {&cell.format.border, &cell.format.margin}) {
					q->left = Scaled(q->left, m, d);
					q->top = Scaled(q->top, m, d);
					q->right = Scaled(q->right, m, d);
					q->bottom = Scaled(q->bottom, m, d);
				}
				cell.format.min_height = Scaled(cell.format.min_height, m, d);
				cell.text.ApplyZoom(m, d, oldstyles, newstyles);
			}
}

} // namespace Qel
