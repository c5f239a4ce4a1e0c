// Table layout: inner rectangles, column edges from relative widths, rows over pages with
// spans, kept rows, repeated header rows and the keep-together rule, cached in the table
// until any of its keys changes.
#include <RichText/RichText.h>

namespace Qel {

// Takes the side margins and the frame off r sideways but just the frame vertically, since
// GetLayout and LayoutEnd account for space_before and space_after. When nothing would be left it
// returns false and leaves r as it was.
bool RichTable::InnerRect(Rect& r) const {
	int fw = format.frame_width;
	Rect q(r.left + format.left_margin + fw, r.top + fw, r.right - format.right_margin - fw, r.bottom - fw);
	if(q.left >= q.right || q.top >= q.bottom)
		return false;
	r = q;
	return true;
}

// Rectangles too small for the frame and margins are used whole. If the first page cannot be
// shrunk, the next one is not shrunk either, so the columns do not get narrower on later pages.
void RichTable::PageRects(const RichLayoutContext& rc, Rect& first, Rect& next) const {
	RichLayoutContext n = rc;
	n.NextPage();
	first = rc.page;
	next = n.page;
	if(InnerRect(first)) {
		Rect q = next;
		if(InnerRect(q))
			next = q;
	}
}

// Header cells see hpage on whatever page they stand; body cells see page0 on the table's start
// page and page after it. Just left and right are narrowed to the cell, so its content breaks at
// the table's own top and bottom.
RichLayoutContext RichTable::CellContext(const RichLayoutContext& rc, const Layout& l, const CellLayout& c,
                                         PagePos at, bool header) const {
	RichLayoutContext x = rc;
	if(header)
		x.Set(at.page, l.hpage, l.hpage, at);
	else
		x.Set(l.startpage, l.page0, l.page, at);
	x.page.left = c.innerleft;
	x.page.right = c.innerright;
	return x;
}

// Places rows downwards from start. Each row first resolves its spans, then decides whether to
// move to the next page, then lays out its cells and ends at the lowest cell whose span finishes
// in it. GetLayout may run this several times with changed rectangles in l.
Vector<RichTable::RowLayout> RichTable::LayoutRows(PagePos start, const RichLayoutContext& rc, int count,
                                                   bool header, const Layout& l, PagePos& end) const {
	int cols = GetColumns();
	int grid = format.grid_width;
	const Rect& r = header ? l.hpage : l.page0;
	int64 W = r.right - r.left, T = 0;
	for(int w : format.column_widths)
		T += w;
	Vector<int> edge; // cols + 1 edges
	edge.SetCount(cols + 1);
	int64 sum = 0;
	for(int c = 0; c <= cols; c++) {
		// Edges come from the running sum, not from added rounded widths, so the last edge falls
		// exactly on the right side. Widths 1, 1, 2 over 1000 dots give 0, 250, 500, 1000. With a
		// zero total every edge is r.left.
		edge[c] = r.left + int(T ? sum * W / T : 0);
		if(c < cols)
			sum += format.column_widths[c];
	}
	Vector<RowLayout> rows;
	rows.SetCount(count);
	for(RowLayout& row : rows)
		row.cell.SetCount(cols);
	const Rect& nextrect = header ? l.hpage : l.page;
	PagePos pos(start.page, start.y + format.frame_width);
	for(int ri = 0; ri < count; ri++) {
		RowLayout& row = rows[ri];
		if(ri > 0)
			pos.y += grid;
		row.py = pos;
		row.first = ri == 0;
		bool keep = header || format.keep;
		// Set just for cells hidden by a span from a row above: the ones hidden by a span within
		// this row are jumped over by c = last + 1.
		bool covered = false;
		for(int c = 0; c < cols;) {
			CellLayout& cl = row.cell[c];
			if(!cl.valid) {
				covered = true;
				c++;
				continue;
			}
			const RichCell& cell = Get(ri, c);
			// hspan and vspan count the extra columns and rows, and are cut at the table's edge:
			// column 1 of 3 with hspan 2 gives last = min(3, 2) = 2.
			int last = std::min(c + cell.hspan, cols - 1);
			int lastrow = std::min(ri + cell.vspan, count - 1);
			cl.left = edge[c];
			cl.right = edge[last + 1];
			// Neighbours share the grid line between them: with a grid of 5 the left cell gives up
			// 3 and the right one 2. The outer sides give up nothing, as InnerRect has already
			// removed the frame.
			cl.innerleft = c == 0 ? cl.left : cl.left + grid / 2;
			cl.innerright = last == cols - 1 ? cl.right : cl.right - (grid - grid / 2);
			for(int rr = ri; rr <= lastrow; rr++)
				for(int cc = c; cc <= last; cc++)
					if(rr != ri || cc != c)
						rows[rr].cell[cc].valid = false;
			// The cell's height counts in the last row it spans. The mark may sit on a slot that
			// is itself not valid, so the loop for the row's end tests spanend and not valid.
			rows[lastrow].cell[c].spanend = true;
			keep = keep || cell.format.keep;
			c = last + 1;
		}
		// A row reached into by a cell from above stays in place, because that cell is already
		// laid out from its own row's position.
		if(!covered)
			for(int c = 0; c < cols; c++) {
				const CellLayout& cl = row.cell[c];
				if(!cl.valid)
					continue;
				const RichCell& cell = Get(ri, c);
				RichLayoutContext x = CellContext(rc, l, cl, pos, header);
				// The row moves as a whole if one cell's content would start on another page or,
				// when kept, end there. It moves once and is not tested again, so a row taller
				// than a page still gets placed.
				bool move = cell.GetTop(x).page != pos.page;
				if(!move && keep)
					move = cell.LayoutEnd(x).page != pos.page;
				if(move) {
					pos = PagePos(pos.page + 1, nextrect.top);
					row.py = pos;
					row.first = true;
					break;
				}
			}
		row.pyy = pos;
		for(int c = 0; c < cols; c++) {
			const CellLayout& cl = row.cell[c];
			if(!cl.valid)
				continue;
			const RichCell& cell = Get(ri, c);
			int lastrow = std::min(ri + cell.vspan, count - 1);
			// Stored under the last spanned row, which comes later or is this one, so the end is
			// known by the time that row's own end is computed.
			rows[lastrow].cell[c].end = cell.LayoutEnd(CellContext(rc, l, cl, row.pyy, header));
		}
		PagePos e = row.pyy;
		for(int c = 0; c < cols; c++) {
			const CellLayout& cl = row.cell[c];
			if(cl.spanend && (e.page < cl.end.page || (e.page == cl.end.page && e.y < cl.end.y)))
				e = cl.end;
		}
		row.pyend = e;
		pos = e;
	}
	end = count ? rows.Top().pyend : pos;
	return rows;
}

static std::atomic<int64> sTableLayouts;

int64 TableLayoutCount() {
	return sTableLayouts.load(std::memory_order_relaxed);
}

// A column count of -1 matches no table, and a use stamp of 0 makes the slot the first to be
// replaced.
void RichTable::InvalidateLayout() const {
	for(int i = 0; i < LAYOUTS; i++) {
		layout[i].columns = -1;
		layout_used[i] = 0;
	}
}

const RichTable::Layout& RichTable::LastLayout() const {
	int last = 0;
	for(int i = 1; i < LAYOUTS; i++)
		if(layout_used[i] > layout_used[last])
			last = i;
	return layout[last];
}

const RichTable::Layout& RichTable::GetLayout(const RichLayoutContext& rc) const {
	Rect first, next;
	PageRects(rc, first, next);
	int cols = GetColumns(), nrows = GetRows();
	int slot = 0;
	for(int i = 0; i < LAYOUTS; i++) {
		const Layout& c = layout[i];
		// These keys cover the position, the page rectangles and the table's dimensions. A change
		// of format or cell content does not show in them and needs InvalidateLayout.
		if(c.columns == cols && c.rows == nrows && c.start == rc.py && c.key0 == first && c.key == next) {
			layout_used[i] = ++layout_clock;
			return c;
		}
		if(layout_used[i] < layout_used[slot])
			slot = i;
	}
	sTableLayouts.fetch_add(1, std::memory_order_relaxed);
	layout_used[slot] = ++layout_clock;
	Layout& l = layout[slot];
	l = Layout();
	l.columns = cols;
	l.rows = nrows;
	l.start = rc.py;
	l.key0 = l.page0 = first;
	// key0 and key keep the rectangles as asked for, while page0 and page may be changed below;
	// comparing with the changed ones would miss the cache.
	l.key = l.page = l.hpage = next;
	l.startpage = rc.py.page;
	PagePos start(rc.py.page, rc.py.y + format.space_before);
	auto start_on_next_page = [&] {
		start = PagePos(start.page + 1, l.page.top);
		l.startpage = start.page;
		l.page0 = l.hpage; // a page of its own: the following pages' rectangle, header rows not taken off
	};
	if(start.y > first.bottom)
		start_on_next_page();
	int grid = format.grid_width;
	l.row = LayoutRows(start, rc, nrows, false, l, l.pyend);
	// Header rows change nothing on the page the table starts on: they are laid out on their
	// own only for a table that reaches another page. Laying them out always would lay every
	// table nested in them out twice, and so twice more at each level of nesting.
	bool onepage = l.pyend.page == l.startpage &&
	               l.pyend.y + format.frame_width + format.space_after <= l.page0.bottom;
	if(format.header_rows > 0 && nrows > 0 && !onepage) {
		int hn = std::min(format.header_rows, nrows);
		PagePos hend;
		l.header = LayoutRows(PagePos(0, l.hpage.top), rc, hn, true, l, hend);
		// Header rows are repeated just when they begin and end on one page. Otherwise the first
		// pass stands and page.top is not lowered.
		if(l.header[0].pyy.page == hend.page) {
			// If the first row after the header does not start on the table's first page, the
			// header would stand there alone, so the whole table moves.
			if(nrows > hn && l.row[hn].pyy.page != start.page)
				start_on_next_page();
			l.headervalid = true;
			// Must be set before the rows are laid out again, as LayoutRows starts moved rows at
			// this top: a header ending at 300 with a grid of 4 puts them at 304.
			l.page.top = hend.y + grid;
			l.row = LayoutRows(start, rc, nrows, false, l, l.pyend);
		}
	}
	// A kept table gets one new try from the next page; if it is too tall for that page too, it
	// breaks there.
	if(format.keep && nrows && l.row[0].py.page != l.pyend.page) {
		start_on_next_page();
		l.row = LayoutRows(start, rc, nrows, false, l, l.pyend);
	}
	return l;
}

PagePos RichTable::LayoutEnd(const RichLayoutContext& rc) const {
	const Layout& l = GetLayout(rc);
	PagePos e = l.pyend;
	e.y += format.frame_width + format.space_after;
	const Rect& r = e.page == l.startpage ? l.page0 : l.page;
	if(e.y > r.bottom)
		e = PagePos(e.page + 1, l.page.top);
	return e;
}

// Backs up over the frame width that LayoutRows added, so the answer is the top of the frame and
// not of the first cell. A table without rows answers rc.py.
PagePos RichTable::FirstLinePagePos(const RichLayoutContext& rc) const {
	const Layout& l = GetLayout(rc);
	if(l.row.IsEmpty())
		return rc.py;
	PagePos p = l.row[0].pyy;
	p.y -= format.frame_width;
	return p;
}

} // namespace Qel
