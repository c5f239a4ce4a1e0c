// Operations on a document at character positions: what lies at a position, cursor
// constraints, removing, inserting and copying ranges, the common format of a range and its
// change, re-styling a paragraph, saving and restoring formatting, appending a document.
// Every range stays inside the innermost container that holds its start.
#include <RichText/RichText.h>

namespace Qel {

namespace {

// The innermost container holding pos, pos made relative to it, and its start in the text.
const RichTxt& FindContainer(const RichTxt& root, int& pos, int& offset) {
	const RichTxt *t = &root;
	offset = 0;
	for(;;) {
		// FindPart turns its argument into an offset within the part, so it works on a copy: pos
		// has to stay relative to the container until the walk goes down into a cell.
		int rel = pos;
		int i = t->FindPart(rel);
		if(!t->IsTablePart(i))
			return *t;
		const RichTable& table = t->GetTable(i);
		Point c = table.FindCell(rel);
		offset += t->PartStart(i) + table.GetCellPos(c.y, c.x);
		t = &table.Get(c.y, c.x).text;
		pos = rel;
	}
}

// Takes over the parts alone; the target keeps its own format. The cache_id is reset because the
// content no longer matches what it was assigned for.
void AppendParts(RichPara& to, const RichPara& from) {
	for(const RichPara::Part& p : from.parts)
		to.parts.Add(p);
	to.cache_id = 0;
}

} // namespace

// Fills info from the outside in: a nested table overwrites the table fields of the one around it,
// so they end up describing the deepest table reached. When max_level stops the descent, the
// paragraph fields keep their earlier values.
void RichTxt::FillPosInfo(int pos, RichPosInfo& info, int table_base, int max_level, const RichStyleMap& styles) const {
	int t = table_base;
	int i = 0;
	for(; i < GetPartCount(); i++) {
		int l = PartLength(i);
		if(l >= pos)
			break;
		// One position separates neighbouring parts. With lengths 5 and 3, position 5 is still the
		// end of the first part, while 7 becomes 1 in the second.
		pos -= l + 1;
		if(IsTablePart(i))
			t += GetTable(i).GetTableCount() + 1;
	}
	if(i >= GetPartCount()) {
		info.para_part = info.para_part_count = GetPartCount();
		info.pos_in_para = info.para_length = 0;
		return;
	}
	if(IsTablePart(i)) {
		const RichTable& tab = GetTable(i);
		info.level++;
		info.table_part = i;
		info.table_part_count = GetPartCount();
		info.container_length = TextLength();
		info.table_start = PartStart(i);
		info.pos_in_table = pos;
		int cp = pos;
		Point c = tab.FindCell(cp);
		const RichTxt& text = tab.Get(c.y, c.x).text;
		info.cell = c;
		info.pos_in_cell = cp;
		info.table_columns = tab.GetColumns();
		info.table_rows = tab.GetRows();
		info.table_length = tab.GetLength();
		info.cell_length = text.TextLength();
		info.parent_table_number = table_base;
		info.table_number = t + 1;
		if(info.level < max_level)
			text.FillPosInfo(cp, info, t + 1 + tab.GetTableCountBefore(c.y, c.x), max_level, styles);
		return;
	}
	info.pos_in_para = pos;
	info.para_part = i;
	info.para_part_count = GetPartCount();
	info.para_length = PartLength(i);
	GetParaCached(i, styles, true).FillPosInfo(info, pos);
}

RichPosInfo RichText::PositionInfo(int pos, int max_level) const {
	Mutex::Lock __(lock);
	RichPosInfo info;
	FillPosInfo(pos, info, 0, max_level, styles);
	if(IsNull(info.parent_table_number))
		info.parent_table_number = 0;
	return info;
}

// Keeps a selection inside the anchor's innermost container. If that starts at 10 and is 20 long,
// a cursor at 50 is pulled back to 30. A cursor that lands in a table nested there moves to a
// paragraph beside the table, or to the anchor if there is none.
int RichText::ConstrainCursor(int anchor, int cursor) const {
	Mutex::Lock __(lock);
	int a = anchor, o = 0;
	const RichTxt& c = FindContainer(*this, a, o);
	int r = std::clamp(cursor - o, 0, c.TextLength());
	int rel = r;
	int i = c.FindPart(rel);
	if(i >= c.GetPartCount() || !c.IsTablePart(i))
		return o + r;
	auto end_before = [&]() -> int {
		for(int j = i - 1; j >= 0; j--)
			if(c.IsParaPart(j))
				return c.PartStart(j) + c.PartLength(j);
		return -1;
	};
	auto start_after = [&]() -> int {
		for(int j = i + 1; j < c.GetPartCount(); j++)
			if(c.IsParaPart(j))
				return c.PartStart(j);
		return -1;
	};
	// The first choice is the far side of the table as seen from the anchor, so that the selection
	// takes the table in whole; the near side is the fallback.
	int x = r < a ? end_before() : start_after();
	if(x < 0)
		x = r < a ? start_after() : end_before();
	return o + (x < 0 ? a : x);
}

bool RichText::RemoveText(int pos, int count) {
	RichTxt& c = UpdateContainerAt(pos);
	int end = std::min(pos + std::max(count, 0), c.TextLength());
	int s = pos, e = end;
	int first = c.FindPart(s), last = c.FindPart(e);
	// The start lies in a paragraph of its innermost container; an end inside a table of that
	// container would cut the table's cells apart from the text around it.
	if(first >= c.GetPartCount() || last >= c.GetPartCount() || !c.IsParaPart(first) || !c.IsParaPart(last))
		return false;
	if(first == last) {
		RichPara p = c.GetPara(first, styles);
		// Both halves are cut from the same untouched paragraph, so s and e keep their meaning:
		// "abcdef" with s = 2 and e = 4 leaves "ab" and "ef".
		RichPara tail = p;
		tail.Mid(e);
		p.Trim(s);
		AppendParts(p, tail);
		c.SetParaAndInvalidate(first, p, styles);
		return true;
	}
	RichPara lp = c.GetPara(last, styles);
	// The joined paragraph ends up with the last one's format, so the first is read against that
	// style too. Both must be read before the parts are removed.
	RichPara fp = c.GetParaWithStyle(first, lp.format.style_id, styles);
	// Removing at first each time pulls the later parts down: with first 2 and last 5, three
	// removals leave old part 5 at index 2, where the joined paragraph replaces it.
	for(int k = first; k < last; k++)
		c.RemovePart(first);
	fp.Trim(s);
	lp.Mid(e);
	AppendParts(fp, lp);
	fp.format = lp.format;
	c.SetParaAndInvalidate(first, fp, styles);
	c.MarkChanged(first);
	return true;
}

void RichText::Insert(int pos, const RichText& text) {
	MergeStyles(text);
	if(text.TextLength() == 0 && text.GetPartCount() <= 1)
		return;
	RichTxt& c = UpdateContainerAt(pos);
	int off = pos;
	int ti = c.FindPart(off);
	if(ti >= c.GetPartCount() || !c.IsParaPart(ti))
		return;
	int n = text.GetPartCount();
	if(n == 1 && text.IsParaPart(0)) {
		RichPara target = c.GetPara(ti, styles);
		RichPara tail = target;
		tail.Mid(off);
		target.Trim(off);
		// A lone paragraph flows into the target: it is read against the target's style, and its
		// own paragraph format is dropped.
		RichPara in = text.GetParaWithStyle(0, target.format.style_id, text.GetStyles());
		AppendParts(target, in);
		AppendParts(target, tail);
		c.SetParaAndInvalidate(ti, target, styles);
		return;
	}
	// A first paragraph joins the target's head; a first table follows the head as a part of
	// its own, and so do the parts after it.
	bool headpara = text.IsParaPart(0);
	// The flag counts as 0 or 1. With ti = 4 and n = 3, a leading paragraph puts parts 1 and 2 at
	// 5 and 6; a leading table puts parts 0 to 2 at 5 to 7.
	int at = ti + !headpara;
	for(int k = headpara; k < n; k++)
		if(text.IsTablePart(k)) {
			c.InsertPara(at + k, RichPara(), styles);
			c.SetTable(at + k, RichTable(text.GetTable(k)));
		}
		else
			c.InsertPara(at + k, text.GetPara(k, text.GetStyles()), styles);
	RichPara target = c.GetPara(ti, styles);
	int lastk = at + n - 1;
	if(text.IsTablePart(n - 1)) // the tail needs a paragraph of its own
		c.InsertPara(++lastk, RichPara(), styles);
	{
		RichPara lastp = c.GetParaWithStyle(lastk, target.format.style_id, styles);
		RichPara tail = target;
		tail.Mid(off);
		AppendParts(lastp, tail);
		lastp.format = target.format;
		c.SetParaAndInvalidate(lastk, lastp, styles);
	}
	// Inserting the paragraphs "X" and "Y" between "ab" and "cd" gives "abX" with the format of X,
	// and "Ycd" with the format of the target.
	if(headpara) {
		RichPara firstin = text.GetPara(0, text.GetStyles());
		RichPara head = c.GetParaWithStyle(ti, firstin.format.style_id, styles);
		head.Trim(off);
		AppendParts(head, firstin);
		head.format = firstin.format;
		c.SetParaAndInvalidate(ti, head, styles);
	}
	else {
		target.Trim(off);
		c.SetParaAndInvalidate(ti, target, styles);
	}
	c.MarkChanged(ti);
}

RichText RichText::Copy(int pos, int count) const {
	Mutex::Lock __(lock);
	RichText r;
	r.SetStyles(styles);
	int o = 0;
	const RichTxt& c = FindContainer(*this, pos, o);
	int len = c.TextLength();
	// A range that runs past the container's end, such as pos 8 and count 3 in a length of 10, is
	// given an empty paragraph at the end of the copy.
	bool cut = pos + count > len;
	int end = std::min(pos + std::max(count, 0), len);
	int s = pos, e = end;
	int first = c.FindPart(s), last = c.FindPart(e);
	auto add_para = [&](RichPara p) { r.SetParaAndInvalidate(r.GetPartCount(), p, styles); };
	if(first < c.GetPartCount()) {
		if(first == last && c.IsParaPart(first)) {
			RichPara p = c.GetPara(first, styles);
			// Trimmed first, since e and s both count from the paragraph's start and Mid(s) would
			// shift what e refers to.
			p.Trim(e);
			p.Mid(s);
			add_para(p);
		}
		else
			for(int k = first; k <= last && k < c.GetPartCount(); k++) {
				if(c.IsTablePart(k)) {
					r.SetTable(r.GetPartCount(), RichTable(c.GetTable(k)));
					continue;
				}
				RichPara p = c.GetPara(k, styles);
				if(k == last)
					p.Trim(e);
				if(k == first)
					p.Mid(s);
				add_para(p);
			}
	}
	if(cut)
		add_para(RichPara());
	return r;
}

RichFormatInfo RichText::GetFormatInfo(int pos, int count) const {
	Mutex::Lock __(lock);
	int o = 0;
	const RichTxt& c = FindContainer(*this, pos, o);
	int end = std::min(pos + std::max(count, 0), c.TextLength());
	int s = pos, e = end;
	int first = c.FindPart(s), last = c.FindPart(e);
	RichFormatInfo info;
	if(first >= c.GetPartCount())
		return info;
	bool firstflag = true;
	if(c.IsTablePart(first)) {
		c.GatherFormatInfo(info, first, std::min(last + 1, c.GetPartCount()), firstflag, styles);
		return info;
	}
	RichPara fp = c.GetPara(first, styles);
	info.Set(fp.format);
	int at = s;
	int pi = fp.FindPart(at);
	info.SetCharFormat(pi < fp.parts.GetCount() ? fp.parts[pi].format : fp.format.char_format);
	auto combine_upto = [&](const RichPara& p, int from, int endoff) {
		int q = endoff;
		int pe = p.FindPart(q);
		// Part pe counts only if the range reaches into it; with q at 0 the range stops right
		// before it.
		for(int k = from; k < p.parts.GetCount() && (k < pe || (k == pe && q > 0)); k++)
			info.CombineChar(p.parts[k].format);
	};
	if(first == last) {
		combine_upto(fp, pi + 1, e);
		return info;
	}
	for(int k = pi + 1; k < fp.parts.GetCount(); k++)
		info.CombineChar(fp.parts[k].format);
	bool f = false;
	c.GatherFormatInfo(info, first + 1, last, f, styles);
	if(last < c.GetPartCount() && c.IsParaPart(last))
		combine_upto(c.GetPara(last, styles), 0, e);
	return info;
}

void RichText::ApplyFormatInfo(int pos, const RichFormatInfo& info, int count) {
	RichTxt& c = UpdateContainerAt(pos);
	int end = std::min(pos + std::max(count, 0), c.TextLength());
	int s = pos, e = end;
	int first = c.FindPart(s), last = c.FindPart(e);
	if(first >= c.GetPartCount())
		return;
	// The style goes on before the character and paragraph attributes, so that explicit settings
	// in info win over those of the style.
	auto restyled = [&](int i) {
		RichPara p = c.GetPara(i, styles);
		if(info.paravalid & RichFormatInfo::STYLE)
			info.ApplyStyle(p, styles);
		return p;
	};
	// Cuts the paragraph in three so that the character format touches just the middle: 8
	// characters with from 2 and to 5 become 2, 3 and 3. The paragraph format covers the whole, so
	// an empty range still changes it.
	auto split_apply = [&](int i, int from, int to) {
		RichPara p = restyled(i);
		RichPara mid = p, tail = p;
		tail.Mid(to);
		mid.Trim(to);
		mid.Mid(from);
		p.Trim(from);
		for(RichPara::Part& part : mid.parts)
			info.ApplyChar(part.format);
		AppendParts(p, mid);
		AppendParts(p, tail);
		info.ApplyPara(p.format);
		c.SetParaAndInvalidate(i, p, styles);
	};
	if(first == last) {
		if(c.IsParaPart(first))
			split_apply(first, s, e);
		else
			c.RichTxt::ApplyFormatInfo(info, first, first + 1, styles);
		return;
	}
	if(c.IsParaPart(first))
		split_apply(first, s, c.PartLength(first));
	else
		c.RichTxt::ApplyFormatInfo(info, first, first + 1, styles);
	c.RichTxt::ApplyFormatInfo(info, first + 1, last, styles);
	if(last < c.GetPartCount()) {
		if(c.IsParaPart(last))
			split_apply(last, 0, e);
		else
			c.RichTxt::ApplyFormatInfo(info, last, last + 1, styles);
	}
}

void RichText::SetParaStyle(int pos, const Uuid& style) {
	RichTxt& c = UpdateContainerAt(pos);
	int i = c.FindPart(pos);
	if(i < c.GetPartCount() && c.IsParaPart(i))
		c.SetParaAndInvalidate(i, c.GetParaWithStyle(i, style, styles), styles);
}

void RichText::SetParaStyleId(int pos, const Uuid& style) {
	RichTxt& c = UpdateContainerAt(pos);
	int i = c.FindPart(pos);
	if(i < c.GetPartCount() && c.IsParaPart(i)) {
		RichPara p = c.GetPara(i, styles);
		// Just the style id changes here; the rest of the paragraph stays as read under its old
		// style, unlike SetParaStyle, which reads it anew against the new one.
		p.format.style_id = style;
		c.SetParaAndInvalidate(i, p, styles);
	}
}

RichFormatting RichText::SaveFormat(int pos, int count) const {
	Mutex::Lock __(lock);
	int o = 0;
	const RichTxt& c = FindContainer(*this, pos, o);
	// The end has to be worked out before FindPart, which turns pos into an offset within its
	// part.
	int e = std::min(pos + std::max(count, 0), c.TextLength());
	int first = c.FindPart(pos), last = c.FindPart(e);
	RichFormatting f;
	c.RichTxt::SaveFormat(f, first, last, styles);
	return f;
}

void RichText::RestoreFormat(int pos, const RichFormatting& saved) {
	RichTxt& c = UpdateContainerAt(pos);
	int first = c.FindPart(pos);
	int entry = 0;
	c.RichTxt::RestoreFormat(first, saved, entry, styles);
}

void RichText::AppendText(RichText&& text) {
	// Has to come first: it walks the paragraphs of text, and those inside tables moved out below
	// would no longer be found there.
	MergeStyles(text);
	for(int i = 0; i < text.GetPartCount(); i++)
		if(text.IsTablePart(i))
			SetTable(GetPartCount(), std::move(text.GetTable(i)));
		else
			SetParaAndInvalidate(GetPartCount(), text.GetPara(i, text.GetStyles()), styles);
	text.Clear();
	InvalidateLength();
	MarkChanged(0);
}

} // namespace Qel
