// The per-paragraph position queries: caret, hit-test, vertical moves, position information,
// label and index-entry anchors, and rescaling by a zoom. Each walks the lines as painting
// does, so a position lies exactly where it is painted.
#include <RichText/RichText.h>

namespace Qel {

// Converts between paragraph positions and places on the page by walking the formatted lines. The
// line walks ask BreaksBeforeLine, and take a new page if needed, before they use rc.py; rc is the
// caller's and is left where the walk stopped. PositionInLine resolves the x for both PositionAt
// and VertMove. Zooming changes the stored sizes, so it also cuts the paragraph off from its
// cached lines.
RichCaret RichPara::GetCaret(int pos, RichLayoutContext& rc) const {
	Lines pl = PrepareLines(rc);
	RichCaret c;
	Font pf = format.char_format.font;
	c.caretascent = pf.GetAscent();
	c.caretdescent = pf.GetDescent();
	const Line *last = nullptr;
	for(int li = 0; li < pl.GetCount(); li++) {
		const Line& ln = pl[li];
		if(BreaksBeforeLine(rc, pl, li))
			rc.NextPage();
		int h = ln.GetHeight();
		c.page = rc.py.page;
		c.top = rc.py.y;
		c.bottom = rc.py.y + h;
		c.lineascent = ln.ascent;
		c.line = li;
		last = &ln;
		if(pos < ln.ppos + ln.plen) {
			int x = rc.page.left + ln.xpos;
			int j = ln.pos;
			if(ln.len && pl.format[j]) {
				c.caretascent = pl.height[j].ascent;
				c.caretdescent = pl.height[j].descent;
			}
			// Positions and formatted characters differ: a field shown as three characters has
			// three entries with one position. The walk stops at the first of them.
			while(j < pl.clen && pl.pos[j] < pos) {
				x += pl.width[j++];
				// Past the line's start the caret takes the height of the character before it, not
				// of the one it stands on.
				if(j < pl.clen && pl.format[j]) {
					c.caretascent = pl.height[j - 1].ascent;
					c.caretdescent = pl.height[j - 1].descent;
				}
			}
			c.left = x;
			c.right = x + (j < pl.clen ? pl.width[j] : 0);
			if(j < pl.clen) {
				c.objectbaseline = pl.height[j].ascent + pl.height[j].ydelta;
				c.ydelta = pl.height[j].ydelta;
			}
			c.caretdescent = std::min(c.caretdescent, h - ln.ascent);
			return c;
		}
		rc.py.y += h;
	}
	// Reached for the paragraph's end, which no line contains: with length 5, position 5 fails the
	// test above. An empty paragraph lands here too, with the caret at its indent.
	if(last) {
		c.left = rc.page.left + last->xpos + last->cx;
		c.right = rc.page.right;
		c.caretdescent = std::min(c.caretdescent, last->GetHeight() - last->ascent);
	}
	return c;
}

int RichPara::PositionInLine(int x, int left, const Lines& pl, int i) const {
	const Line& ln = pl[i];
	int e = ln.pos + ln.len;
	// The space a line was broken at is no target of its own. With "ab " on the first line, a
	// point far to the right gives position 2, still on this line, and not 3, which starts the
	// next one.
	if(i < pl.GetCount() - 1 && e > ln.pos && pl.text[e - 1] == 32)
		e--;
	int x0 = left + ln.xpos;
	int j = ln.pos;
	for(; j < e; j++) {
		x0 += pl.width[j];
		if(x < x0)
			return pl.pos[j];
	}
	return j < pl.clen ? pl.pos[j] : pl.len;
}

int RichPara::PositionAt(int x, PagePos p, RichLayoutContext& rc) const {
	Lines pl = PrepareLines(rc);
	if(pl.len == 0)
		return 0;
	for(int li = 0; li < pl.GetCount(); li++) {
		if(BreaksBeforeLine(rc, pl, li))
			rc.NextPage();
		// The height is added first, so rc.py.y is the line's bottom in the test below. A point
		// exactly on it belongs to the next line, and the last line takes everything beneath.
		rc.py.y += pl[li].GetHeight();
		bool below = p.page > rc.py.page || (p.page == rc.py.page && p.y >= rc.py.y);
		if(!below || li == pl.GetCount() - 1)
			return PositionInLine(x, rc.page.left, pl, li);
	}
	return 0;
}

int RichPara::VertMove(int pos, int x, const Rect& page, int dir) const {
	Lines pl = FormatLines(page.right - page.left);
	int n = pl.GetCount();
	int li;
	// A negative position means entry from outside: moving up starts at the last line, otherwise
	// at the first. The result -1 says that the paragraph has no line in that direction.
	if(pos < 0)
		li = dir < 0 ? n - 1 : 0;
	else {
		li = 0;
		while(li < n - 1 && pl[li].ppos + pl[li].plen <= pos)
			li++;
		li += dir > 0 ? 1 : dir < 0 ? -1 : 0;
	}
	if(li < 0 || li >= n)
		return -1;
	return PositionInLine(x, page.left, pl, li);
}

void RichPara::FillPosInfo(RichPosInfo& info, int pos) const {
	info.format = format;
	int i = FindPart(pos);
	if(i >= parts.GetCount()) {
		// chr tells what stands at the position: 10 is the paragraph's end, -1 an object, -2 a
		// field, and otherwise the character itself.
		info.chr = 10;
		return;
	}
	const Part& p = parts[i];
	info.format.char_format = p.format;
	if(p.IsObject()) {
		info.chr = -1;
		info.object = p.object;
	}
	else if(p.IsField()) {
		info.chr = -2;
		info.field_id = p.field_id;
		info.field_param = p.field_param;
		if(p.field_parts.GetCount())
			info.field_format = p.field_parts[0].format;
	}
	else
		info.chr = p.text[pos];
}

void RichPara::GatherLabels(Vector<RichIndexEntry>& info, RichLayoutContext& rc, int pos) const {
	Lines pl = PrepareLines(rc);
	// Without this step the label of a paragraph that starts on a new page would point at the page
	// before.
	if(pl.GetCount() && BreaksBeforeLine(rc, pl, 0))
		rc.NextPage();
	if(!format.label.IsEmpty()) {
		RichIndexEntry& e = info.Add();
		e.pos = rc.py;
		e.position = pos;
		e.text = format.label.ToWString();
	}
}

void RichPara::GatherIndexEntries(Vector<RichIndexEntry>& info, RichLayoutContext& rc, int pos) const {
	Lines pl = PrepareLines(rc);
	WString last;
	for(int li = 0; li < pl.GetCount(); li++) {
		const Line& ln = pl[li];
		if(BreaksBeforeLine(rc, pl, li))
			rc.NextPage();
		for(int j = 0; j < ln.len; j++) {
			const RichCharFormat *f = pl.format[ln.pos + j];
			// last is kept across lines, so a run of one entry that wraps is added once. A stretch
			// without an entry resets it, and the same text may then be added again.
			if(f && f->index_entry != last) {
				last = f->index_entry;
				if(!last.IsEmpty()) {
					RichIndexEntry& e = info.Add();
					e.pos = rc.py;
					e.position = pos + j;
					e.text = last;
				}
			}
		}
		rc.py.y += ln.GetHeight();
	}
}

void ZoomFontHeight(Font& font, int m, int d) {
	// Rounds to the nearest: height 11 zoomed by 3/2 gives (33 + 1) / 2 = 17.
	font.Height(int(((int64)m * font.GetHeight() + d / 2) / d));
}

void RichParaFormat::ApplyZoom(int m, int d) {
	ZoomFontHeight(char_format.font, m, d);
	space_before = IntMulDiv(space_before, m, d);
	right_margin = IntMulDiv(right_margin, m, d);
	space_after = IntMulDiv(space_after, m, d);
	tab_size = IntMulDiv(tab_size, m, d);
	if(ruler)
		ruler = std::max(IntMulDiv(ruler, m, d), 1);
	int lm = IntMulDiv(left_margin, m, d);
	// Margin and indent are scaled as a sum, so the indented edge is rounded once and not twice.
	indent = IntMulDiv(left_margin + indent, m, d) - lm;
	left_margin = lm;
	for(RichTab& t : tabs)
		t.position = IntMulDiv(t.position & ~RICHTAB_FROM_RIGHT, m, d) | (t.position & RICHTAB_FROM_RIGHT);
}

void RichPara::ApplyZoom(int m, int d) {
	format.ApplyZoom(m, d);
	for(Part& p : parts)
		if(p.IsText())
			ZoomFontHeight(p.format.font, m, d);
		else if(p.IsObject()) {
			Size sz = p.object.GetSize();
			p.object.SetSize(IntMulDiv(sz.cx, m, d), IntMulDiv(sz.cy, m, d)); // a new serial
		}
	// With id 0, FormatLines does not ask the cache, which may hold lines measured at the old
	// sizes.
	cache_id = 0;
}

} // namespace Qel
