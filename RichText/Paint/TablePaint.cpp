// Painting a laid-out table: grid lines, cells through the cell painter, the frame round the
// table's part of each page, header rows repeated on the following pages, and selections.
#include <RichText/RichText.h>

namespace Qel {

// Paints one laid-out table over the pages it spans. RichTable::Paint scales the page rectangles
// to device units and passes the body rows to PaintRow, which draws grid lines and cells and
// merges the cell rectangles into a map of bounds per page. That map drives a second pass, which
// repeats the header rows on later pages and draws the frames, so the body rows must come first.
// The rows share one RichPaintInfo, whose selection positions move along with the cells.
int ZoomLineWidth(Zoom z, int width) {
	if(width == 0)
		return 0;
	if(z.d == 0)
		return 1;
	return std::max(z * width, 1);
}

static void MergePageBounds(HashMap<int, Rect>& bounds, int page, const Rect& r) {
	int i = bounds.Find(page);
	if(i < 0) {
		bounds.Add(page, r);
		return;
	}
	Rect& b = bounds[i];
	b.left = std::min(b.left, r.left);
	b.top = std::min(b.top, r.top);
	b.right = std::max(b.right, r.right);
	b.bottom = std::max(b.bottom, r.bottom);
}

static void Fill(Draw& w, int x, int y, int cx, int cy, Color c) {
	if(cx > 0 && cy > 0)
		w.FillRect(x, y, cx, cy, c);
}

bool RichTable::PaintRow(PageDraw& pw, const RichLayoutContext& rc, const Layout& l, const Vector<RowLayout>& rows,
                         bool header, int r, Rect first, Rect next, HashMap<int, Rect>& bounds, RichPaintInfo& pi,
                         int pageoffset, bool sel) const {
	const RowLayout& row = rows[r];
	Zoom z = pi.zoom;
	int p0 = row.pyy.page + pageoffset;
	if(pw.tracer)
		pw.tracer->BeginItem3(p0 == l.startpage ? l.page0 : l.page, rc.py, r, *this);
	int gw = ZoomLineWidth(z, format.grid_width);
	Color gc = format.grid_color;
	// When codes are shown, a table without a grid still gets a line one unit wide, in the ink of
	// the codes.
	if(gw == 0 && !pi.codes_ink.IsNullInstance()) {
		gw = 1;
		gc = pi.codes_ink;
	}
	if(p0 != l.startpage)
		first = next;
	int cols = GetColumns();
	for(int c = 0; c < cols;) {
		const CellLayout& cl = row.cell[c];
		if(!cl.valid) {
			c++;
			continue;
		}
		const RichCell& cell = Get(r, c);
		// vspan counts the extra rows below, so 0 ends the cell in its own row. A span past the
		// last row is cut to it, which keeps rows[e] in range.
		int e = std::min(r + cell.vspan, rows.GetCount() - 1);
		PagePos ce(rows[e].pyend.page + pageoffset, rows[e].pyend.y);
		bool visible = !(ce.page < pi.top.page || (ce.page == pi.top.page && ce.y <= pi.top.y));
		int rowpage = row.py.page + pageoffset;
		int left = z * cl.left, right = z * cl.right, top = z * row.py.y, bottom = z * ce.y;
		Rect f1 = first, n1 = next;
		f1.left = n1.left = left;
		f1.right = n1.right = right;
		if(c > 0) {
			// The line straddles the cell's left edge: with gw 3 and left 100 it covers 98 to 100,
			// and the cell then starts at 101. The right edge is pulled in by the same amount
			// further down, so it meets the next cell's line.
			int x = left - (gw - gw / 2);
			if(rowpage == ce.page)
				Fill(pw.PageAt(rowpage), x, top, gw, bottom - top, gc);
			else {
				Fill(pw.PageAt(rowpage), x, top, gw, f1.bottom - top, gc);
				for(int pg = rowpage + 1; pg < ce.page; pg++)
					Fill(pw.PageAt(pg), x, n1.top, gw, n1.bottom - n1.top, gc);
				Fill(pw.PageAt(ce.page), x, n1.top, gw, bottom - n1.top, gc);
			}
			left = x + gw;
		}
		int last = std::min(c + cell.hspan, cols - 1);
		if(last < cols - 1)
			right = z * cl.right - (gw - gw / 2);
		if(!row.first) {
			if(visible)
				Fill(pw.PageAt(rowpage), left, top, right - left, gw, gc);
			top += gw;
		}
		if(visible) {
			PagePos at(row.pyy.page + pageoffset, row.pyy.y);
			RichLayoutContext x = CellContext(rc, l, cl, at, header);
			if(pw.tracer)
				pw.tracer->BeginItem4(x.page, at, r, c, *this, ce);
			const Rect& s = pi.selected_cells;
			// A cell counts as selected only if its whole span lies inside the selected range,
			// whose borders are inclusive.
			bool selected = sel && s.left <= c && last <= s.right && s.top <= r && r + cell.vspan <= s.bottom;
			cell.Paint(pw, x, ce.page, ce.y, f1, n1, top, bottom, pi, selected);
			if(pw.tracer)
				pw.tracer->EndItem4(ce);
		}
		if(rowpage == ce.page)
			MergePageBounds(bounds, rowpage, Rect(left, top, right, bottom));
		else {
			MergePageBounds(bounds, rowpage, Rect(left, top, right, f1.bottom));
			for(int pg = rowpage + 1; pg < ce.page; pg++)
				MergePageBounds(bounds, pg, Rect(left, n1.top, right, n1.bottom));
			MergePageBounds(bounds, ce.page, Rect(left, n1.top, right, bottom));
		}
		// Positions are relative to the cell being painted, so each cell takes off its length plus
		// one for its end, visible or not. After a cell of 4 characters a selection of 7 to 9
		// becomes 2 to 4 for the next one.
		int n = cell.text.TextLength() + 1;
		pi.selection_start -= n;
		pi.selection_end -= n;
		pi.table_counter -= cell.text.GetTableCount();
		c = last + 1;
	}
	if(pw.tracer)
		pw.tracer->EndItem3(rc.py);
	// Rows below the painted range show nothing.
	PagePos end(row.pyend.page + pageoffset, row.pyend.y);
	return end.page > pi.bottom.page || (end.page == pi.bottom.page && end.y >= pi.bottom.y);
}

void RichTable::Paint(PageDraw& pw, RichLayoutContext& rc, const RichPaintInfo& pi0, bool baselevel) const {
	if(pw.tracer)
		pw.tracer->BeginItem2(rc.page, rc.py, *this);
	const Layout& l = GetLayout(rc);
	RichPaintInfo pi = pi0;
	Zoom z = pi.zoom;
	int fw = ZoomLineWidth(z, format.frame_width);
	int gw = ZoomLineWidth(z, format.grid_width);
	auto device = [&](const Rect& r) {
		return Rect(z * (r.left + format.left_margin) + fw, z * r.top + fw,
		            z * (r.right - format.right_margin) - fw, z * r.bottom - fw);
	};
	Rect first = device(l.page0), next = device(l.page);
	Rect firstunadjusted = first;
	int headerend = l.headervalid && l.header.GetCount() ? l.header.Top().pyend.y : 0;
	if(l.headervalid)
		first.top = z * headerend + gw;
	// A selection that starts before the table and reaches it covers the table as a whole. The
	// cells then get an empty selection, and the inversion is done once per page over the finished
	// frame.
	bool whole = pi.selection_start < 0 && 0 <= pi.selection_end;
	if(whole)
		pi.selection_start = pi.selection_end = 0;
	if(GetRows() && format.new_header_footer && baselevel && !pi.codes_ink.IsNullInstance() && l.row.GetCount()) {
		Image img = RichTextImg::HdrFtr();
		pw.PageAt(l.row[0].pyy.page).DrawImageColored(-7 - img.GetSize().cx, z * l.row[0].pyy.y, img, pi.codes_ink);
	}
	bool sel = pi0.table_counter == 0;
	HashMap<int, Rect> bounds;
	for(int r = 0; r < l.row.GetCount(); r++)
		if(PaintRow(pw, rc, l, l.row, false, r, first, next, bounds, pi, 0, sel))
			break;
	Color framecolor = pi.ResolveInk(format.frame_color);
	// This comes after device() has used the old widths, so a forced frame lies outside the cells
	// and does not move them.
	if(!pi.codes_ink.IsNullInstance()) {
		if(fw == 0) {
			fw = 1;
			framecolor = pi.codes_ink;
		}
		if(gw == 0)
			gw = 1;
	}
	for(int i = 0; i < bounds.GetCount(); i++) {
		int page = bounds.GetKey(i);
		if(page > l.startpage && l.headervalid && format.header_rows > 0) {
			Rect hr(firstunadjusted.left, firstunadjusted.top, firstunadjusted.right, z * headerend);
			// A copy, so that repeating the header neither shows a selection nor shifts the
			// positions in pi.
			RichPaintInfo hpi = pi;
			hpi.selection_start = hpi.selection_end = 0;
			for(int r = 0; r < l.header.GetCount(); r++)
				PaintRow(pw, rc, l, l.header, true, r, hr, hr, bounds, hpi, page, false);
			Rect b = bounds[i];
			Fill(pw.PageAt(page), b.left, z * headerend, b.right - b.left, gw, format.grid_color);
		}
		Rect b = bounds[i];
		Rect f(b.left - fw, b.top - fw, b.right + fw, b.bottom + fw);
		if(f.right > f.left && f.bottom > f.top) {
			Draw& w = pw.PageAt(page);
			DrawFatFrame(w, f, framecolor, fw);
			if(whole)
				w.FillRect(f, InvertColor);
		}
	}
	if(pw.tracer)
		pw.tracer->EndItem2(rc.py);
}

} // namespace Qel
