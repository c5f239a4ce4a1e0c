// The text-level walks over a container's parts: layout over pages with the page-break rules,
// the stored paragraphs' layout caches, painting of the visible parts, and the position
// queries handed to the paragraph or table concerned.
#include <RichText/RichText.h>

namespace Qel {

static bool Before(PagePos a, PagePos b) {
	return a.page < b.page || (a.page == b.page && a.y < b.y);
}

// Stores what AdvancePart needs to place the paragraph, so later walks at the same width work from
// the stored numbers without formatting the lines again.
void RichTxt::UpdateParaLayout(const Para& cp, int i, const RichLayoutContext& rc) const {
	// The layout cache is not content: the walks of a const text keep it up to date.
	Para& p = const_cast<Para&>(cp);
	p.layout_width = rc.GetWidth();
	RichPara para = GetParaCached(i, *rc.styles, false);
	RichPara::Lines pl = para.FormatLines(p.layout_width);
	const RichParaFormat& f = para.format;
	p.ruler = f.ruler;
	p.space_before = f.space_before;
	p.line_heights.SetCount(pl.GetCount());
	p.lines_height = 0;
	for(int k = 0; k < pl.GetCount(); k++)
		p.lines_height += p.line_heights[k] = pl[k].GetHeight();
	p.space_after = f.space_after;
	p.new_page = f.new_page;
	p.keep_together = f.keep_together;
	p.keep_with_next = f.keep_with_next;
	p.orphan_control = f.orphan_control;
	p.new_header_footer = f.new_header_footer;
	// Parses again just when the markup changed or its text is absent. Unchanged markup keeps the
	// same RichText object, to which AdvancePart hands out plain pointers.
	auto parse = [](String& qtf, std::shared_ptr<RichText>& text, const String& markup) {
		if(qtf == markup && (text || markup.IsEmpty()))
			return;
		qtf = markup;
		text.reset();
		if(!markup.IsEmpty())
			text = std::make_shared<RichText>(ParseQtf(markup));
	};
	parse(p.header_qtf, p.header, f.header_qtf);
	parse(p.footer_qtf, p.footer, f.footer_qtf);
}

// The width is the sole key here: a change of styles or content goes unnoticed unless layout_width
// is reset.
const RichTxt::Para& RichTxt::ParaLayoutAt(int i, const RichLayoutContext& rc) const {
	const Para& p = GetStoredPara(i);
	if(p.layout_width != rc.GetWidth())
		UpdateParaLayout(p, i, rc);
	return p;
}

// Tells whether line i must start a new page. A line as tall as the page or taller does not break,
// since no page would hold it better.
bool RichTxt::LineBreaksPage(const Para& p, int i, PagePos py, const Rect& page) const {
	const Vector<int>& h = p.line_heights;
	int n = h.GetCount();
	if(h[i] >= page.bottom - page.top)
		return false;
	if(py.y + h[i] > page.bottom)
		return true;
	return !p.orphan_control && n > 1 && (i == 0 || i == n - 2) && py.y + h[i] + h[i + 1] > page.bottom;
}

// The step shared by the walks here: moves rc past part i and sets begin to the context in which
// the part really starts, after any page break before it. Painting and position queries must use
// begin, not the rc they passed in.
void RichTxt::AdvancePart(int i, RichLayoutContext& rc, RichLayoutContext& begin) const {
	// A text walked in the context of another one, as a cell's text is, must not change that
	// text's header and footer.
	bool own = rc.text && static_cast<const RichTxt *>(rc.text) == this;
	if(IsTablePart(i)) {
		const RichTable& t = GetTable(i);
		const RichTableFormat& f = t.GetFormat();
		if(f.new_header_footer && own)
			rc.SetHeaderFooter(t.GetHeaderText(), t.GetFooterText());
		if(f.new_page)
			rc.NextPage();
		begin = rc;
		PagePos end = t.LayoutEnd(rc);
		// One NextPage is enough to switch to the following pages' rectangle; the page number
		// itself comes from end, which may be several pages on.
		if(end.page > rc.py.page)
			rc.NextPage();
		rc.py = end;
		return;
	}
	const Para& p = ParaLayoutAt(i, rc);
	int total = p.lines_height;
	// The height that must fit for the paragraph to start here: all of it when it is kept together
	// or with the next, else just the first line.
	int first = p.keep_together || p.keep_with_next ? total : p.line_heights.GetCount() ? p.line_heights[0] : 0;
	// A page this tall is treated as endless: the part is just added up, without page breaks or
	// header changes.
	if(rc.GetHeight() > 29999) {
		begin = rc;
		rc.py.y += p.ruler + p.space_before + total + p.space_after;
		return;
	}
	int nxt1 = 0, nxt2 = 0;
	// Looks one paragraph ahead, for its lead and first line. A table that follows is not taken
	// into account.
	if(p.keep_with_next && IsParaPart(i + 1)) {
		const Para& n = ParaLayoutAt(i + 1, rc);
		nxt1 = n.ruler + n.space_before;
		nxt2 = n.line_heights.GetCount() ? n.line_heights[0] : 0;
	}
	if(p.new_header_footer && own)
		rc.SetHeaderFooter(p.header.get(), p.footer.get());
	int lead = p.ruler + p.space_before;
	// With a bottom of 1000, y 900, lead 20, first 60 and a following 10 + 30, the sum is 1020 and
	// the page breaks; without the following paragraph it is 980 and stays. The second condition
	// avoids a break when the part would not fit on a fresh page either.
	if(p.new_page || (rc.page.bottom < rc.py.y + lead + first + nxt1 + nxt2 && lead + first < rc.GetHeight()))
		rc.NextPage();
	begin = rc;
	rc.py.y += lead;
	// When all lines fit, the single lines need no test, as none of them could break the page.
	if(rc.py.y + total < rc.page.bottom)
		rc.py.y += total;
	else
		for(int k = 0; k < p.line_heights.GetCount(); k++) {
			if(LineBreaksPage(p, k, rc.py, rc.page))
				rc.NextPage();
			rc.py.y += p.line_heights[k];
		}
	rc.py.y += p.space_after;
	// Space after that runs over the bottom is dropped, and the next part starts on a new page.
	if(rc.py.y > rc.page.bottom)
		rc.NextPage();
}

PagePos RichTxt::LayoutToEnd(RichLayoutContext& rc) const {
	RichLayoutContext begin;
	for(int i = 0; i < GetPartCount(); i++)
		AdvancePart(i, rc, begin);
	return rc.py;
}

// Returns the context after the last part walked. Part count itself may still break the page
// before it starts, which AdvancePart reports in begin.
RichLayoutContext RichTxt::LayoutUpTo(int count, RichLayoutContext rc) const {
	RichLayoutContext begin;
	for(int i = 0; i < count && i < GetPartCount(); i++)
		AdvancePart(i, rc, begin);
	return rc;
}

RichLayoutContext RichTxt::LayoutPartFrom(int i, RichLayoutContext rc) const {
	RichLayoutContext begin;
	AdvancePart(i, rc, begin);
	return rc;
}

PagePos RichTxt::FirstLinePagePos(RichLayoutContext rc) const {
	if(GetPartCount() == 0)
		return rc.py;
	if(IsTablePart(0))
		return GetTable(0).FirstLinePagePos(rc);
	const Para& p = ParaLayoutAt(0, rc);
	rc.py.y += p.ruler + p.space_before;
	const Vector<int>& h = p.line_heights;
	// The first-line case of LineBreaksPage, answered without walking the paragraph. A first line
	// as tall as the page stays where it is.
	if(h.GetCount() && h[0] < rc.GetHeight() &&
	   (rc.py.y + h[0] > rc.page.bottom ||
	    (!p.orphan_control && h.GetCount() > 1 && rc.py.y + h[0] + h[1] > rc.page.bottom)))
		rc.NextPage();
	return rc.py;
}

int RichTxt::NaturalWidth(const RichStyleMap& styles) const {
	int w = 0;
	for(int i = 0; i < GetPartCount(); i++)
		if(IsTablePart(i))
			w = std::max(w, GetTable(i).NaturalWidth(styles));
		else {
			// Formatting at INT_MAX keeps lines from wrapping. The character widths are added up
			// in 64 bits and capped, so a very long paragraph cannot overflow the int result.
			RichPara::Lines pl = GetParaCached(i, styles, true).FormatLines(INT_MAX);
			int64 cx = 0;
			for(int k = 0; k < pl.clen; k++)
				cx += pl.width[k];
			w = (int)std::max<int64>(w, std::min<int64>(cx, INT_MAX));
		}
	return w;
}

// Tests the span page by page: from a.y on the first page, to b.y on the last, and the full height
// between. A zoom with d of 0 cannot scale, so an empty rectangle is asked about instead.
bool RichTxt::IsSpanVisible(PageDraw& pw, Zoom z, const Rect& page, PagePos a, PagePos b) const {
	if(b.page < a.page)
		return false;
	for(int pg = a.page; pg <= b.page; pg++) {
		int top = pg == a.page ? a.y : page.top;
		int bottom = pg == b.page ? b.y : page.bottom;
		Draw& w = pw.PageAt(pg);
		bool visible = z.d ? w.IsVisible(z * page.left, z * top, z * page.right - z * page.left, z * bottom - z * top)
		                   : w.IsVisible(0, 0, 0, 0);
		if(visible)
			return true;
	}
	return false;
}

// Walks from the start even if the first parts lie above pi.top, because positions and list
// numbers depend on everything before. It stops at the first part that begins at or below
// pi.bottom.
void RichTxt::PaintParts(PageDraw& pw, RichLayoutContext& rc, const RichPaintInfo& pi0, bool baselevel) const {
	RichPaintInfo pi = pi0;
	RichNumbering numbers;
	for(int i = 0; i < GetPartCount() && Before(rc.py, pi.bottom); i++) {
		if(IsTablePart(i)) {
			const RichTable& t = GetTable(i);
			// One is taken off for the table itself before it is painted and its nested tables
			// after it, in the same order as TableHotSpotAt counts.
			pi.table_counter--;
			RichLayoutContext begin;
			AdvancePart(i, rc, begin);
			t.Paint(pw, begin, pi, baselevel);
			pi.table_counter -= t.GetTableCount();
		}
		else {
			const Para& p = GetStoredPara(i);
			// Counted for parts that are not painted too, or the first visible number would be
			// wrong. Reset has to come before Next, so that a restarted list begins at 1.
			if(!p.number_format.IsEmpty()) {
				numbers.Reset(*p.number_format);
				numbers.Next(*p.number_format);
			}
			RichLayoutContext begin, end = rc;
			AdvancePart(i, end, begin);
			if(!Before(end.py, pi.top)) {
				RichPara para = GetParaCached(i, *rc.styles, true);
				Para& sp = const_cast<Para&>(p);
				// Marks are computed once and kept while marks_valid holds. Painting without a
				// hook drops them, so the next painting with one computes them anew.
				if(pi.char_mark_hook) {
					if(!sp.marks_valid) {
						pi.char_mark_hook(para, sp.marks);
						sp.marks_valid = true;
					}
				}
				else {
					sp.marks.Clear();
					sp.marks_valid = false;
				}
				if(IsSpanVisible(pw, pi.zoom, rc.page, begin.py, end.py)) {
					RichLayoutContext at = begin;
					para.PaintLines(pw, at, pi, numbers, sp.marks, baselevel);
				}
			}
			rc = end;
		}
		// The positions in pi are relative to the current part, and the extra 1 is the separator
		// between parts: a selection start of 12 before a part of length 7 becomes 4 in the next
		// part.
		int n = PartLength(i) + 1;
		pi.selection_start -= n;
		pi.selection_end -= n;
		pi.position_mark -= n;
	}
}

RichCaret RichTxt::CaretOf(int pos, RichLayoutContext& rc) const {
	pos = std::min(pos, TextLength());
	for(int i = 0; i < GetPartCount(); i++) {
		RichLayoutContext begin, end = rc;
		AdvancePart(i, end, begin);
		int n = PartLength(i);
		// A position equal to the length is the end of this part; one more is the start of the
		// next.
		if(pos <= n) {
			if(IsTablePart(i))
				return GetTable(i).GetCaret(pos, begin);
			RichCaret c = GetParaCached(i, *rc.styles, true).GetCaret(pos, begin);
			rc = begin;
			return c;
		}
		pos -= n + 1;
		rc = end;
	}
	return RichCaret();
}

int RichTxt::PositionOf(int x, PagePos p, RichLayoutContext& rc) const {
	int pos = 0;
	for(int i = 0; i < GetPartCount(); i++) {
		RichLayoutContext begin, end = rc;
		AdvancePart(i, end, begin);
		// Takes the first part that ends after p, so a point above the text goes to the first
		// part, and one below the last part gives TextLength().
		if(Before(p, end.py))
			return pos + (IsTablePart(i) ? GetTable(i).PositionAt(x, p, begin)
			                             : GetParaCached(i, *rc.styles, true).PositionAt(x, p, begin));
		pos += PartLength(i) + 1;
		rc = end;
	}
	return TextLength();
}

int RichTxt::VertMove(int pos, int x, RichLayoutContext& rc, int dir) const {
	int n = GetPartCount();
	if(n == 0)
		return -1;
	int i, rel;
	// A negative pos enters the text from outside: at the last part when moving up, at the first
	// when moving down. The same -1 is passed on to each further part the caret enters, and
	// returned when it leaves the text.
	if(pos < 0) {
		i = dir < 0 ? n - 1 : 0;
		rel = -1;
	}
	else {
		rel = pos;
		// FindPart turns rel from a position in the text into one within the part it returns.
		i = FindPart(rel);
		if(i >= n)
			return -1;
	}
	while(i >= 0 && i < n) {
		int r = IsTablePart(i) ? GetTable(i).VertMove(rel, x, rc, dir)
		                       : GetParaCached(i, *rc.styles, true).VertMove(rel, x, rc.page, dir);
		if(r >= 0)
			return r + PartStart(i);
		i += dir < 0 ? -1 : 1;
		rel = -1;
	}
	return -1;
}

RichHotSpot RichTxt::TableHotSpotAt(int x, PagePos p, int tolerance, RichLayoutContext& rc0) const {
	RichLayoutContext rc = rc0;
	int tables = 0;
	for(int i = 0; i < GetPartCount(); i++) {
		RichLayoutContext begin, end = rc;
		AdvancePart(i, end, begin);
		if(Before(p, end.py)) {
			if(!IsTablePart(i))
				break;
			RichHotSpot h = GetTable(i).HotSpotAt(x, p, tolerance, begin);
			// Adds the tables before this one, nested ones included, and one for the table itself.
			// After a table holding one nested table, a spot with table 0 becomes 0 + 2 + 1 = 3.
			h.table += tables + 1;
			return h;
		}
		if(IsTablePart(i))
			tables += 1 + GetTable(i).GetTableCount();
		rc = end;
	}
	return RichHotSpot();
}

void RichTxt::GatherAnchors(Vector<RichIndexEntry>& out, RichLayoutContext& rc, int pos, int kind) const {
	for(int i = 0; i < GetPartCount(); i++) {
		RichLayoutContext begin;
		AdvancePart(i, rc, begin);
		if(IsTablePart(i))
			GetTable(i).Gather(out, begin, pos, kind == 1);
		else if(GetStoredPara(i).has_label_or_index) {
			RichPara para = GetParaCached(i, *rc.styles, true);
			if(kind == 0)
				para.GatherLabels(out, begin, pos);
			else
				para.GatherIndexEntries(out, begin, pos);
		}
		pos += PartLength(i) + 1;
	}
}

void RichTxt::ApplyZoom(int m, int d, const RichStyleMap& oldstyles, const RichStyleMap& newstyles) {
	for(int i = 0; i < GetPartCount(); i++)
		if(IsTablePart(i))
			GetTable(i).ApplyZoom(m, d, oldstyles, newstyles);
		else {
			// The paragraph must be read with the styles it was stored under and written back with
			// the new ones.
			RichPara p = GetPara(i, oldstyles);
			p.ApplyZoom(m, d);
			SetPara(i, p, newstyles);
		}
}

} // namespace Qel
