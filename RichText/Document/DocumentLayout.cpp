// The document's locked entry points for layout, painting and the position queries: each
// builds a layout context over the document, its styles and its header and footer.
#include <RichText/RichText.h>

namespace Qel {

namespace {

RichLayoutContext Context(const RichText& text, const Rect& page, PagePos start = PagePos(0, 0)) {
	RichLayoutContext rc;
	rc.Init(text, page, start, text.GetHeaderText(), text.GetFooterText());
	return rc;
}

} // namespace

// Nested calls take the mutex again, as when GetInvalid asks for the height while holding it, so
// it has to be one that the same thread may enter twice.
PagePos RichText::GetHeightFrom(PagePos start, const Rect& page) const {
	Mutex::Lock __(lock);
	RichLayoutContext rc = Context(*this, page, start);
	return LayoutToEnd(rc);
}

PagePos RichText::GetHeightOnPage(const Rect& page) const {
	return GetHeightFrom(PagePos(0, 0), page);
}

// Narrows repainting to the range from top to bottom; false means there is nothing to repaint.
// Level 0 is unchanged, level 1 repaints one part, and level 2 tries to stay within the part.
// Failing that, the range runs from the changed part, or for level 4 from the top, to the
// document's end.
bool RichText::GetInvalid(PagePos& top, PagePos& bottom, const Rect& page, int sell, int selh,
                          int osell, int oselh) const {
	Mutex::Lock __(lock);
	int level = GetChangeLevel();
	int part = GetFirstChanged();
	auto part_of = [&](int pos) { return FindPart(pos); };
	// Entered when the selection moved and the old or the new one is not empty; a bare caret move
	// asks for no repaint here.
	if((sell != selh || osell != oselh) && (sell != osell || selh != oselh)) {
		// A selection moved: one part when only one end moved within it and the text is
		// unchanged, else everything.
		int pos = -1;
		if(level == 0 && sell == osell && part_of(selh) == part_of(oselh))
			pos = selh;
		else if(level == 0 && sell != osell && selh == oselh && part_of(sell) == part_of(osell))
			pos = sell;
		level = pos >= 0 ? 1 : 4;
		if(pos >= 0)
			part = part_of(pos);
	}
	top = bottom = PagePos(0, page.top);
	if(level == 0)
		return false;
	if(level == 4 || part >= GetPartCount()) {
		bottom = GetHeightOnPage(page);
		return true;
	}
	RichLayoutContext rc = LayoutUpTo(part, Context(*this, page));
	top = rc.py;
	RichLayoutContext begin;
	RichLayoutContext end = rc;
	AdvancePart(part, end, begin);
	if(level == 1) {
		bottom = end.py;
		return true;
	}
	if(level == 2) {
		if(IsTablePart(part)) {
			int r = GetTable(part).ClipCache(begin, top, bottom);
			if(r < 0)
				return false;
			if(r == 0)
				return true;
		}
		else {
			// The change record measures without the ruler, counting the paragraph's own
			// header and footer as breaks: the same measure here.
			const Para& p = ParaLayoutAt(part, rc);
			// Equal measures mean that the text below has not moved. If 30 of lines between spaces
			// of 5 and 5 grow to 45, the height goes from 40 to 55 and what follows must be
			// repainted too.
			if(p.layout_width == GetOldWidth() && p.space_before + p.lines_height + p.space_after == GetOldHeight()
			   && p.keep_together == old_keep_together && p.keep_with_next == old_keep_with_next
			   && (p.new_page || !p.header_qtf.IsEmpty() || !p.footer_qtf.IsEmpty()) == old_breaks) {
				bottom = end.py;
				return true;
			}
		}
	}
	bottom = GetHeightOnPage(page);
	return true;
}

int RichText::GetHeightAtWidth(int cx) const {
	return GetHeightOnPage(Rect(0, 0, cx, 0x0FFFFFFF)).y;
}

int RichText::GetHeight(Zoom z, int cx) const {
	// Undoes the zoom to get the layout width: at 1/2, a cx of 300 is laid out 600 wide, and a
	// height of 100 comes back as 50. The product is taken in 64 bits so that it does not
	// overflow, and a zero m gives width 0.
	int w = z.m ? int((int64)cx * z.d / z.m) : 0;
	return z * GetHeightAtWidth(w);
}

int RichText::GetWidth() const {
	Mutex::Lock __(lock);
	return NaturalWidth(GetStyles());
}

void RichText::PaintOnPages(PageDraw& pw, PagePos start, const Rect& page, const RichPaintInfo& pi) const {
	Mutex::Lock __(lock);
	RichLayoutContext rc = Context(*this, page, start);
	// Taken before PaintParts moves rc on to the last page; headers and footers are then drawn
	// from this page to that one.
	int first = rc.py.page;
	PaintParts(pw, rc, pi, true);
	PaintPageFurniture(pw, page, start, pi, first, rc.py.page);
}

void RichText::Paint(PageDraw& pw, const Rect& page, const RichPaintInfo& pi) const {
	PaintOnPages(pw, PagePos(0, 0), page, pi);
}

void RichText::PaintOnDraw(Draw& w, int x, int y, int cx, const RichPaintInfo& pi0) const {
	Mutex::Lock __(lock);
	SimplePageDraw pw(w);
	w.PushOffset(x, y);
	// A copy, because the caller's page range, placeholder and highlight settings are overridden:
	// everything goes onto page 0, which is given practically no lower end.
	RichPaintInfo pi = pi0;
	pi.top = PagePos(0, 0);
	pi.bottom = PagePos(0, 0x7FFFFFFF);
	pi.use_object_cache = true;
	pi.object_placeholders = false;
	pi.highlight_ink = Color();
	int width = pi.zoom.m ? int((int64)cx * pi.zoom.d / pi.zoom.m) : 0;
	PaintOnPages(pw, PagePos(0, 0), Rect(0, 0, width, 0x7FFFFFFF), pi);
	w.PopState();
}

void RichText::PaintAt(Zoom z, Draw& w, int x, int y, int cx) const {
	RichPaintInfo pi;
	pi.zoom = z;
	pi.position_mark = 0;
	pi.dark = ColorLuma(StylePaper()) < 100;
	PaintOnDraw(w, x, y, cx, pi);
}

void RichText::PaintPlain(Draw& w, int x, int y, int cx) const {
	PaintAt(Zoom(1, 1), w, x, y, cx);
}

RichCaret RichText::CaretAt(int pos, const Rect& page) const {
	Mutex::Lock __(lock);
	RichLayoutContext rc = Context(*this, page);
	return CaretOf(pos, rc);
}

int RichText::PositionAt(int x, PagePos p, const Rect& page) const {
	Mutex::Lock __(lock);
	RichLayoutContext rc = Context(*this, page);
	return PositionOf(x, p, rc);
}

int RichText::VerticalMove(int pos, int x, const Rect& page, int dir) const {
	Mutex::Lock __(lock);
	RichLayoutContext rc = Context(*this, page);
	return VertMove(pos, x, rc, dir);
}

RichHotSpot RichText::HotPos(int x, PagePos p, int tolerance, const Rect& page) const {
	Mutex::Lock __(lock);
	RichLayoutContext rc = Context(*this, page);
	RichHotSpot h = TableHotSpotAt(x, p, tolerance, rc);
	// INT_NULL is the lowest int, so a null column would also count as below -2; that is why
	// IsNull is tested as well.
	if(!IsNull(h.column) && h.column < -2)
		h.table = 0;
	return h;
}

Vector<RichIndexEntry> RichText::GatherIndexEntries(const Rect& page, int kind) const {
	Mutex::Lock __(lock);
	RichLayoutContext rc = Context(*this, page);
	Vector<RichIndexEntry> out;
	GatherAnchors(out, rc, 0, kind);
	return out;
}

void RichText::ScaleByZoom(Zoom z) {
	if(z.m == z.d)
		return;
	// ApplyZoom needs the styles from before and after the scaling, so the old ones must be copied
	// before the loop changes them.
	RichStyleMap old = styles;
	for(int i = 0; i < styles.GetCount(); i++)
		styles[i].format.ApplyZoom(z.m, z.d);
	ApplyZoom(z.m, z.d, old, styles);
	MarkChanged(0);
}

} // namespace Qel
