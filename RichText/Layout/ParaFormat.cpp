// Formatting a paragraph for a width: measuring its parts, resolving tabs, breaking lines,
// finishing them, and justification.
#include <RichText/RichText.h>

namespace Qel {

// FormatLines turns the parts of a paragraph into lines for one width, or takes them ready from
// the line cache. A new formatting counts the characters, sizes the arrays by that count, fills
// them in MeasurePart and lets BreakLines resolve tabs and cut lines, each closed by FinishLine.
// FormattedLength and MeasurePart must agree on the count, because the arrays are written by
// index. Justify is a separate step that widens spaces in a finished record.
static std::atomic<int64> sMeasured;

int64 ParaMeasureCount() {
	return sMeasured.load(std::memory_order_relaxed);
}

// Formatted characters of a part: a field counts its expansion, but only at the paragraph's
// own level (a field inside an expansion is not expanded again).
static int FormattedLength(const RichPara::Part& p, bool counting) {
	if(p.IsField()) {
		if(!counting)
			return 0;
		int n = 0;
		for(const RichPara::Part& q : p.field_parts)
			n += FormattedLength(q, false);
		return n;
	}
	return p.IsObject() ? 1 : p.text.GetLength();
}

static Font ScaledFont(Font f, int num, int den) {
	return f.Height(f.GetHeight() * num / den);
}

static void SetHeights(RichPara::HeightInfo& h, Font f) {
	h.ascent = f.GetAscent();
	h.descent = f.GetDescent();
	h.external = f.GetExternalLeading();
}

void RichPara::MeasurePart(Lines& l, const Part& p, int& ci, int& ppos, int count) const {
	// Characters point at this copy inside the record and not at the paragraph's part, so a cached
	// record does not depend on the parts staying as they are.
	RichCharFormat& f = l.formats.Add(p.format);
	if(p.IsField()) {
		// Inside an expansion count is 0, so its characters share the field's position: "12" at
		// position 4 gives two characters at 4, and the next part starts at 5.
		if(count) {
			for(const Part& q : p.field_parts)
				MeasurePart(l, q, ci, ppos, 0);
			ppos++;
		}
		return;
	}
	if(p.IsObject()) {
		RichObject& o = l.objects.Add(p.object);
		Size sz = o.GetSize();
		HeightInfo& h = l.height[ci];
		// An object 20 high with offset 5 has ascent 15 and descent 5; with offset -5 it has
		// ascent 25 and descent 0.
		h.ydelta = o.GetBaselineOffset();
		h.ascent = sz.cy - h.ydelta;
		h.descent = std::max(h.ydelta, 0);
		h.external = 0;
		h.object = &o;
		l.text[ci] = 'x';
		l.width[ci] = sz.cx;
		l.format[ci] = &f;
		l.pos[ci++] = ppos;
		ppos += count;
		return;
	}
	Font font = f.font;
	bool script = f.script & 3;
	// Super- and subscripts are measured in a font of 3/5 the height, but the line heights below
	// use the unscaled font.
	Font wfont = script ? ScaledFont(font, 3, 5) : font;
	Font tabfont = format.char_format.font;
	const RichCharFormat *caps = nullptr;
	Font cfont, cwfont;
	if(f.capitals) {
		RichCharFormat& c = l.formats.Add(f);
		c.font = cfont = ScaledFont(font, 4, 5);
		cwfont = script ? ScaledFont(cfont, 3, 5) : cfont;
		caps = &c;
	}
	for(wchar ch : p.text) {
		HeightInfo& h = l.height[ci];
		if(caps && IsLowerRune(ch)) {
			ch = (wchar)ToUpperChar(ch);
			SetHeights(h, cfont);
			l.width[ci] = cwfont.GetCharWidth(ch);
			l.format[ci] = caps;
		}
		else {
			SetHeights(h, ch == 9 ? tabfont : font);
			// Control characters have no width of their own; a tab gets its width when the lines
			// are broken.
			l.width[ci] = ch < 32 ? 0 : wfont.GetCharWidth(ch);
			l.format[ci] = &f;
		}
		l.text[ci] = ch;
		l.pos[ci++] = ppos;
		ppos += count;
	}
}

RichTab RichPara::FindTab(int x, int refwidth) const {
	const RichParaFormat& f = format;
	int best = -1, bestpos = 0;
	for(int i = 0; i < f.tabs.GetCount(); i++) {
		int p = f.tabs[i].position;
		int r = p & RICHTAB_FROM_RIGHT ? refwidth - (p & ~RICHTAB_FROM_RIGHT) : p;
		// The nearest stop strictly right of x wins, whatever the order of the list. A stop 30
		// from the right in a width of 500 counts as 470.
		if(r > x && (best < 0 || r < bestpos)) {
			best = i;
			bestpos = r;
		}
	}
	RichTab t;
	int lm = f.left_margin;
	// For this bullet kind the text indent acts as a stop, unless a listed stop comes before it.
	if(f.bullet == 5 && x - lm < f.indent && (best < 0 || f.indent + lm < bestpos)) {
		t.position = f.indent + lm;
		return t;
	}
	if(best >= 0) {
		t = f.tabs[best];
		t.position = bestpos;
		return t;
	}
	int s = f.tab_size;
	if(s > 0) {
		int q = x >= 0 ? x / s : -((-x + s - 1) / s); // floor, so the stop is strictly above x
		t.position = (q + 1) * s;
	}
	else
		t.position = 0;
	return t;
}

void RichPara::FinishLine(Lines& l, Line& line, int end, int x) const {
	const RichParaFormat& f = format;
	line.len = end - line.pos;
	line.ascent = line.descent = line.external = 0;
	for(int i = line.pos; i < end; i++) {
		const HeightInfo& h = l.height[i];
		line.ascent = std::max(line.ascent, h.ascent);
		line.descent = std::max(line.descent, h.descent);
		line.external = std::max(line.external, h.external);
	}
	if(f.line_spacing == -2) {
		line.ascent *= 2;
		line.descent *= 2;
	}
	else if(f.line_spacing == -1) {
		line.ascent = line.ascent * 3 / 2;
		line.descent = line.descent * 3 / 2;
	}
	int indent = &line == &l.line[0] ? l.first_indent : l.next_indent;
	line.xpos = f.left_margin + indent;
	line.cx = x;
	// Alignment is skipped on a line with tabs, where shifting the content would move it off its
	// stops.
	if(!line.withtabs) {
		int free = l.cx - f.left_margin - f.right_margin - line.cx;
		if(f.align == 3)
			line.xpos += free / 2;
		else if(f.align == 2)
			line.xpos += free;
	}
	// x started at the indent, so cx included it while the free room was computed; it is taken out
	// only now.
	line.cx -= indent;
}

void RichPara::BreakLines(Lines& l) const {
	const RichParaFormat& f = format;
	int lm = f.left_margin;
	int avail = l.cx - lm - f.right_margin;
	wchar *text = l.text.begin();
	int *width = l.width.begin();
	int clen = l.clen;

	// Resolves the tab at i reached from x; moves x past it.
	auto apply_tab = [&](Line& line, int i, const RichTab& t, int& x) {
		// The text up to the next tab is measured to place it against the stop. With the stop at
		// 400, x at 100 and 80 of text, align 2 makes the tab 220 wide and the text ends at 400;
		// align 3 makes it 260 and the text is centred there. Text too wide for the room leaves
		// the tab at width 0.
		if(t.align == 2 || t.align == 3) {
			int s = 0;
			for(int j = i + 1; j < clen && text[j] != 9; j++)
				s += width[j];
			if(t.align == 3)
				s /= 2;
			int w = t.position - x - s - lm;
			width[i] = w > 0 ? w : 0;
			x += width[i];
		}
		else {
			width[i] = t.position - x - lm;
			x = t.position - lm;
		}
		text[i] = wchar(9 + t.fill);
		line.withtabs = true;
	};

	l.line.Add().pos = 0;
	int x = l.first_indent;
	int brk = -1, brkx = 0;
	int i = 0;
	while(i < clen) {
		Line& line = l.line.Top();
		bool first = i == line.pos;
		wchar c = text[i];
		int end = -1;
		if(c == ' ') {
			// A space does not force a break and may hang over the right edge. brkx is the x
			// before it, so a line broken here does not count it in its width.
			brk = i;
			brkx = x;
			x += width[i++];
			continue;
		}
		if(c == 9) {
			// Resolving a tab overwrites its text and width, so the line must not be broken at a
			// space before it any more.
			brk = -1;
			RichTab t = FindTab(x + lm, avail);
			bool over = t.align == 2 ? t.position - lm > avail : t.position - lm >= avail;
			if(!first && (x > avail || over))
				end = i;
			else {
				apply_tab(line, i++, t, x);
				continue;
			}
		}
		else if(!first && x + width[i] > avail)
			end = i;
		else {
			x += width[i++];
			continue;
		}
		int next = end;
		if(brk >= 0) {
			end = next = brk + 1;
			x = brkx;
		}
		FinishLine(l, line, end, x);
		Line& nl = l.line.Add();
		nl.pos = i = next;
		x = l.next_indent;
		brk = -1;
		// The first character of the new line is taken without a width test. One wider than the
		// whole line therefore cannot stall the loop.
		if(text[i] == 9)
			apply_tab(nl, i, FindTab(x + lm, l.cx), x);
		else
			x += width[i];
		i++;
	}
	FinishLine(l, l.line.Top(), clen, x);
}

RichPara::Lines RichPara::FormatLines(int cx) const {
	Lines l;
	if(cache_id && l.TakeCached(cache_id, cx))
		return l;
	const RichParaFormat& f = format;
	l.cacheid = cache_id;
	l.cx = cx;
	l.len = GetLength();
	l.clen = 0;
	for(const Part& p : parts)
		l.clen += FormattedLength(p, true);
	// With an indent of 30, bullet 5 indents all lines but the first, a paragraph without bullet
	// or numbering only the first, and others all of them.
	l.first_indent = l.next_indent = f.indent;
	if(f.bullet == 5)
		l.first_indent = 0;
	if(f.bullet == 0 && !f.HasNumbering())
		l.next_indent = 0;
	sMeasured.fetch_add(1, std::memory_order_relaxed);
	if(l.len == 0) {
		Line& line = l.line.Add();
		FinishLine(l, line, 0, l.first_indent);
		Font pf = f.char_format.font;
		line.ascent = pf.GetAscent();
		line.descent = pf.GetDescent();
		line.external = pf.GetExternalLeading();
		return l;
	}
	l.text.SetCount(l.clen);
	l.pos.SetCount(l.clen);
	l.width.SetCount(l.clen);
	l.height.SetCount(l.clen);
	l.format.SetCount(l.clen);
	int ci = 0, ppos = 0;
	for(const Part& p : parts)
		MeasurePart(l, p, ci, ppos, 1);
	// Positions without characters, as when the only parts are fields that expand to nothing: one
	// line of zero height covers them all.
	if(l.clen == 0) {
		Line& line = l.line.Add();
		FinishLine(l, line, 0, l.first_indent);
		line.plen = l.len;
		return l;
	}
	BreakLines(l);
	for(int i = 0; i < l.line.GetCount(); i++) {
		Line& line = l.line[i];
		line.ppos = l.pos[line.pos];
		int e = line.pos + line.len;
		line.plen = (e < l.clen ? l.pos[e] : l.len) - line.ppos;
	}
	return l;
}

int RichPara::Lines::BodyHeight() const {
	int h = 0;
	for(const Line& ln : line)
		h += ln.GetHeight();
	return h;
}

void RichPara::Lines::Justify(const RichParaFormat& f) {
	// A record from the cache may already be justified, and widening its spaces again would push
	// the text past the margin.
	if(justified)
		return;
	justified = true;
	if(f.align != 4 || line.GetCount() < 2)
		return;
	for(int li = 0; li < line.GetCount() - 1; li++) {
		const Line& ln = line[li];
		if(ln.len == 0 || ln.withtabs)
			continue;
		int b = ln.pos, e = ln.pos + ln.len;
		while(e > b && text[e - 1] == 32)
			e--;
		while(b < e && (text[b] == 32 || text[b] == 160))
			b++;
		int n = 0;
		for(int i = b; i < e; i++)
			n += text[i] == 32 || text[i] == 160;
		int indent = li ? next_indent : first_indent;
		int64 w = (int64)cx - f.left_margin - f.right_margin - indent - ln.cx;
		if(n == 0 || w <= 0)
			continue;
		// The step is in 1/65536 units and the fraction is carried on: 10 units over 4 spaces add
		// 2, 3, 2 and 3.
		int64 step = (w << 16) / n;
		int64 frac = 0;
		for(int i = b; i < e; i++)
			if(text[i] == 32 || text[i] == 160) {
				width[i] += int((step + frac) >> 16);
				frac = (step + frac) & 0xFFFF;
			}
	}
}

} // namespace Qel
