// Table cells: where their content begins and ends inside border and margin, vertical
// alignment, painting over one or more pages with their frames, and the position queries
// handed to the cell's text.
#include <RichText/RichText.h>

namespace Qel {

// Narrows rc.page to the room inside border and margin: a page from 0 to 100 with 2 and 10 on
// either side becomes 12 to 88. When no room is left it returns false and rc keeps the full page,
// which LayoutEnd relies on.
bool RichCell::ContentRect(RichLayoutContext& rc) const {
	const Rect& m = format.margin;
	const Rect& b = format.border;
	Rect r = rc.page;
	r.left += m.left + b.left;
	r.top += m.top + b.top;
	r.right -= m.right + b.right;
	r.bottom -= m.bottom + b.bottom;
	if(r.left >= r.right || r.top >= r.bottom)
		return false;
	rc.page = r;
	return true;
}

PagePos RichCell::GetTop(RichLayoutContext rc) const {
	PagePos p = rc.py;
	if(!ContentRect(rc))
		return p;
	rc.py.y += format.border.top + format.margin.top;
	return text.FirstLinePagePos(rc);
}

PagePos RichCell::LayoutEnd(RichLayoutContext rc) const {
	const Rect& m = format.margin;
	const Rect& b = format.border;
	// Taken before ContentRect narrows the page, since the minimum height is compared with the
	// full page.
	int pagebottom = rc.page.bottom;
	if(!ContentRect(rc)) {
		// A cell without room for text still gets a height, border and margin plus 80, and goes
		// over to the next page when it would reach the bottom.
		rc.py.y += b.top + m.top + b.bottom + m.bottom + 80;
		if(rc.py.y >= rc.page.bottom) {
			rc.NextPage();
			rc.py.y += 80;
		}
		return rc.py;
	}
	PagePos start = rc.py;
	rc.py.y += b.top + m.top;
	PagePos e = text.LayoutToEnd(rc);
	e.y += b.bottom + m.bottom;
	// A start of 100, 12 of border and margin above and below, and a min_height of 50 give 174, so
	// a cell whose text ends it at 150 is stretched to 174. The minimum is dropped if the cell
	// spans pages or 174 lies beyond the page's bottom.
	int minend = start.y + b.top + m.top + format.min_height + b.bottom + m.bottom;
	if(minend <= pagebottom && e.page == start.page && e.y < minend)
		return PagePos(start.page, minend);
	return e;
}

RichLayoutContext RichCell::TextOrigin(RichLayoutContext rc, int page, int bottom) const {
	const Rect& m = format.margin;
	const Rect& b = format.border;
	// The result is not looked at here: callers test ContentRect on a copy of the context first.
	ContentRect(rc);
	RichLayoutContext t = rc;
	t.py.y += b.top + m.top;
	// A cell split over pages is not aligned; its text starts at the top.
	if(page == rc.py.page && (format.align == 2 || format.align == 3)) {
		// Measured from where LayoutEnd lays the text out, so that its tables answer from
		// their cached layouts.
		RichLayoutContext l = t;
		int endy = text.LayoutToEnd(l).y;
		// With bottom at 200, text ending at 150 and 12 of margin and border below, 38 is free:
		// align 2 shifts the text down by 38, align 3 by 19.
		int free = bottom - (endy + m.bottom + b.bottom);
		t.py.y += format.align == 2 ? free : free / 2;
	}
	return t;
}

void RichCell::DrawCell(Draw& w, int left, int right, int top, int bottom, const Rect& b, const Rect& m,
                        const RichPaintInfo& pi) const {
	Color paper = pi.ResolvePaper(format.color);
	int cx = right - left - b.left - b.right, cy = bottom - top - b.top - b.bottom;
	if(!paper.IsNullInstance() && cx > 0 && cy > 0)
		w.FillRect(left + b.left, top + b.top, cx, cy, paper);
	DrawCellFrame(w, Rect(left, top, right, bottom), b, m, pi.ResolveInk(format.border_color), format.curved_corners);
}

void RichCell::Paint(PageDraw& pw, RichLayoutContext rc, int endpage, int bottom, const Rect& first,
                     const Rect& next, int top, int bottomy, const RichPaintInfo& pi, bool selected) const {
	RichLayoutContext probe = rc;
	if(!ContentRect(probe))
		return;
	Zoom z = pi.zoom;
	const Rect& b0 = format.border;
	const Rect& m0 = format.margin;
	Rect b(ZoomWidth(b0.left, z), ZoomWidth(b0.top, z), ZoomWidth(b0.right, z), ZoomWidth(b0.bottom, z));
	Rect m(ZoomWidth(m0.left, z), ZoomWidth(m0.top, z), ZoomWidth(m0.right, z), ZoomWidth(m0.bottom, z));
	int page = rc.py.page;
	// Paper, frame and selection are drawn on all pages of the cell before its text, so the text
	// lands on the inverted paper and PageAt has to allow going back to an earlier page.
	auto piece = [&](int pg, int t, int e) {
		Draw& w = pw.PageAt(pg);
		DrawCell(w, first.left, first.right, t, e, b, m, pi);
		if(selected && first.right > first.left && e > t)
			w.FillRect(first.left, t, first.right - first.left, e - t, InvertColor);
	};
	if(endpage == page)
		piece(page, top, bottomy);
	else {
		// A split cell runs to the foot of its first page, fills the pages between, and ends at
		// bottomy on its last.
		piece(page, top, first.bottom);
		for(int pg = page + 1; pg < endpage; pg++)
			piece(pg, next.top, next.bottom);
		piece(endpage, next.top, bottomy);
	}
	RichLayoutContext t = TextOrigin(rc, endpage, bottom);
	text.PaintParts(pw, t, pi, false);
}

RichCaret RichCell::GetCaret(int pos, RichLayoutContext rc, int page, int bottom) const {
	RichLayoutContext probe = rc;
	if(!ContentRect(probe))
		return RichCaret();
	RichLayoutContext t = TextOrigin(rc, page, bottom);
	return text.CaretOf(pos, t);
}

int RichCell::GetPos(int x, PagePos p, RichLayoutContext rc, int page, int bottom) const {
	RichLayoutContext probe = rc;
	if(!ContentRect(probe))
		return 0;
	RichLayoutContext t = TextOrigin(rc, page, bottom);
	return text.PositionOf(x, p, t);
}

RichHotSpot RichCell::GetHotPos(int x, PagePos p, int tolerance, RichLayoutContext rc, int page, int bottom) const {
	RichLayoutContext probe = rc;
	if(!ContentRect(probe))
		return RichHotSpot();
	RichLayoutContext t = TextOrigin(rc, page, bottom);
	return text.TableHotSpotAt(x, p, tolerance, t);
}

void RichCell::Gather(Vector<RichIndexEntry>& out, RichLayoutContext rc, int page, int bottom, int pos,
                      bool index) const {
	RichLayoutContext probe = rc;
	if(!ContentRect(probe))
		return;
	RichLayoutContext t = TextOrigin(rc, page, bottom);
	text.GatherAnchors(out, t, pos, index ? 1 : 0);
}

} // namespace Qel
