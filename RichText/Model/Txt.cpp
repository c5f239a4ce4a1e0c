// The container of paragraphs and tables: storage, lengths and positions, the change record
// and the walks over every paragraph.
#include <RichText/RichText.h>

namespace Qel {

namespace {

// Guards the serial counter, which is shared by the paragraphs of all texts in the process.
LazyMutex sSerialLock;
uint64    sSerial;

} // namespace

// Gives the paragraph a new serial and drops its layout. The serial serves as cache id when the
// paragraph is unpacked, so a change to the stored content or style without this call would leave
// the old id in use.
void RichTxt::Para::Touch() {
	Mutex::Lock __(sSerialLock);
	update_serial = ++sSerial;
	layout_width = -1;
}

// Layout results and marks are not taken over, and the copy gets a serial of its own.
RichTxt::Para::Para(const Para& p)
	: style_id(p.style_id), length(p.length), content(p.content), objects(p.objects),
	  has_label_or_index(p.has_label_or_index) {
	number_level = p.number_level;
	if(!p.number_format.IsEmpty())
		number_format.Create(*p.number_format);
	Touch();
}

// Copies the parts and the two counts. Header and footer are left out, and the change record is
// not taken from src.
RichTxt::RichTxt(const RichTxt& src) {
	CopyParts(src);
	length_cache = src.length_cache;
	table_count_cache = src.table_count_cache;
}

void RichTxt::CopyParts(const RichTxt& src) {
	parts.SetCount(src.parts.GetCount());
	for(int i = 0; i < parts.GetCount(); i++) {
		const PartHolder& h = src.parts[i];
		// The holders own raw pointers, so both kinds of part are cloned; sharing one would delete
		// it twice.
		parts[i].para = h.para ? new Para(*h.para) : nullptr;
		parts[i].table = h.table ? new RichTable(*h.table) : nullptr;
	}
}

RichTxt& RichTxt::operator=(const RichTxt& src) {
	if(this != &src) {
		// The copy is complete before the old parts are freed, so src may be a text nested in this
		// one, such as that of a cell.
		RichTxt copy(src);
		// The move below replaces these fields too, so this text's own header and footer are put
		// into the copy to survive it.
		copy.header_qtf = header_qtf;
		copy.footer_qtf = footer_qtf;
		copy.header_text = header_text;
		copy.footer_text = footer_text;
		*this = std::move(copy);
	}
	return *this;
}

RichTxt& RichTxt::operator=(RichTxt&& src) noexcept {
	if(this != &src) {
		// The old parts go first, so unlike in the copy assignment src must not lie inside this
		// text.
		Clear();
		Take(src);
	}
	return *this;
}

void RichTxt::Take(RichTxt& src) {
	parts = std::move(src.parts);
	// The pointers now belong to this text. The source must hold none of them, or its destructor
	// would delete them again.
	src.parts.Clear();
	header_qtf = std::move(src.header_qtf);
	footer_qtf = std::move(src.footer_qtf);
	header_text = std::move(src.header_text);
	footer_text = std::move(src.footer_text);
	length_cache = src.length_cache;
	table_count_cache = src.table_count_cache;
	change_level = src.change_level;
	first_changed = src.first_changed;
	old_width = src.old_width;
	old_height = src.old_height;
	old_keep_together = src.old_keep_together;
	old_keep_with_next = src.old_keep_with_next;
	old_breaks = src.old_breaks;
	src.length_cache = src.table_count_cache = 0;
}

RichTxt::~RichTxt() {
	for(int i = 0; i < parts.GetCount(); i++)
		FreePart(i);
}

// Resetting the holder makes a second call harmless and leaves the slot ready for a part of either
// kind.
void RichTxt::FreePart(int i) {
	delete parts[i].para;
	delete parts[i].table;
	parts[i] = PartHolder();
}

void RichTxt::Clear() {
	for(int i = 0; i < parts.GetCount(); i++)
		FreePart(i);
	parts.Clear();
	ResetCaches();
	old_keep_together = old_keep_with_next = old_breaks = false;
}

void RichTxt::ResetCaches() {
	length_cache = table_count_cache = 0;
	// Level 4 has no case in RecordParaChange, so single changes do not lower it. MarkChanged
	// turns it into level 3 from part 0, which still takes in the whole text.
	change_level = 4;
	first_changed = 0;
	old_width = old_height = -1;
}

void RichTxt::ClearParaLayouts() {
	for(PartHolder& h : parts)
		if(h.table)
			h.table->ClearTextCaches();
		else if(h.para)
			h.para->layout_width = -1;
}

// Starts a new change record: level 0 means that nothing has changed since this call.
void RichTxt::Validate() {
	change_level = 0;
	for(PartHolder& h : parts)
		if(h.table)
			h.table->SetClipInvalid();
}

int RichTxt::PartLength(int i) const {
	const PartHolder& h = parts[i];
	return h.table ? h.table->GetLength() : h.para ? h.para->length : 0;
}

int RichTxt::ComputeLength() const {
	// One position separates neighbouring parts, so paragraphs of 5 and 3 characters give 1 + 5 +
	// 3 = 9.
	int n = parts.GetCount() - 1;
	for(int i = 0; i < parts.GetCount(); i++)
		n += PartLength(i);
	return n;
}

int RichTxt::TextLength() const {
	// A negative cache means unknown. The table count below follows the same convention.
	if(length_cache < 0)
		length_cache = ComputeLength();
	return length_cache;
}

int RichTxt::GetTableCount() const {
	if(table_count_cache < 0) {
		int n = 0;
		for(const PartHolder& h : parts)
			if(h.table)
				n += h.table->GetTableCount() + 1;
		table_count_cache = n;
	}
	return table_count_cache;
}

// Returns the part holding pos and makes pos relative to it. The position at a part's end still
// belongs to that part: with lengths 5 and 3, position 5 is the end of part 0 and position 6 the
// start of part 1. Past the end the result is the part count, with pos 0.
int RichTxt::FindPart(int& pos) const {
	for(int i = 0; i < parts.GetCount(); i++) {
		int l = PartLength(i);
		if(l >= pos)
			return i;
		pos -= l + 1;
	}
	pos = 0;
	return parts.GetCount();
}

int RichTxt::PartStart(int i) const {
	int pos = 0;
	for(int k = 0; k < i; k++)
		pos += PartLength(k) + 1;
	return pos;
}

bool RichTxt::IsBlank() const {
	return parts.IsEmpty() || (parts.GetCount() == 1 && TextLength() == 0);
}

// Finds the n-th table, counted from 1, where a table comes before those in its cells. The counter
// n is shared with the recursion, so it goes down across cells and levels.
bool RichTxt::FindTable(int& n, int row, int column, int level, RichTablePos& r) const {
	for(int i = 0; i < parts.GetCount(); i++) {
		const RichTable *t = parts[i].table;
		if(!t)
			continue;
		if(--n == 0) {
			r.pos = PartStart(i) + t->GetCellPos(row, column);
			r.text_length = TextLength();
			r.columns = t->GetColumns();
			r.rows = t->GetRows();
			r.table_start = PartStart(i);
			r.table_length = t->GetLength();
			r.cell_pos = t->GetCellPos(row, column);
			r.level = level;
			return true;
		}
		// The table sought lies behind this one's nested tables, so they are skipped in one step.
		// With two nested tables, n = 4 is 3 here and becomes 1, which the next table in this text
		// brings to 0.
		if(n > t->GetTableCount()) {
			n -= t->GetTableCount();
			continue;
		}
		for(int ri = 0; ri < t->GetRows(); ri++)
			for(int ci = 0; ci < t->GetColumns(); ci++)
				if(t->IsMaster(ri, ci) && t->Get(ri, ci).text.FindTable(n, row, column, level + 1, r)) {
					// Each level adds the offset of its own table and cell on the way out, which
					// makes pos absolute. The other positions stay relative to the innermost
					// container.
					r.pos += PartStart(i) + t->GetCellPos(ri, ci);
					return true;
				}
		return false;
	}
	return false;
}

// When there is no such table the record keeps its defaults, recognisable by level 0.
RichTablePos RichTxt::FindTablePos(int n, int row, int column) const {
	RichTablePos r;
	FindTable(n, row, column, 1, r);
	return r;
}

RichPara RichTxt::GetParaWithFormatCached(int i, const RichParaFormat& format, bool use_cache) const {
	const Para& p = *parts[i].para;
	RichPara r;
	if(use_cache)
		r.SetCacheId(p.update_serial);
	// The format stands in for the base that SetParaBase packed against, normally that of the
	// paragraph's stored style.
	r.Unpack(p.content, p.objects, format);
	return r;
}

RichPara RichTxt::GetParaWithFormat(int i, const RichParaFormat& format) const {
	return GetParaWithFormatCached(i, format, false);
}

RichPara RichTxt::GetParaWithStyleCached(int i, const Uuid& style, const RichStyleMap& styles, bool use_cache) const {
	RichPara r = GetParaWithFormatCached(i, GetStyle(styles, style).format, use_cache);
	// SetPara looks the style up by this id when the paragraph is stored again, so it must be the
	// one asked for.
	r.format.style_id = style;
	return r;
}

RichPara RichTxt::GetParaWithStyle(int i, const Uuid& style, const RichStyleMap& styles) const {
	return GetParaWithStyleCached(i, style, styles, false);
}

RichPara RichTxt::GetPara(int i, const RichStyleMap& styles) const {
	return GetParaWithStyle(i, parts[i].para->style_id, styles);
}

RichPara RichTxt::GetParaCached(int i, const RichStyleMap& styles, bool use_cache) const {
	return GetParaWithStyleCached(i, parts[i].para->style_id, styles, use_cache);
}

RichParaFormat RichTxt::FirstParaFormat(const RichStyleMap& styles) const {
	if(parts.IsEmpty())
		return RichParaFormat();
	if(parts[0].table) {
		const RichTable& t = *parts[0].table;
		// Cell (0, 0) has nothing above or to its left that could cover it, so no lookup of its
		// master is needed.
		if(t.GetRows() && t.GetColumns())
			return t.Get(0, 0).text.FirstParaFormat(styles);
		return RichParaFormat();
	}
	return parts[0].para ? GetPara(0, styles).format : RichParaFormat();
}

// Stores a paragraph packed against base, creating the part if needed. The cached length is left
// alone, so a caller that may change it must invalidate it.
void RichTxt::SetParaBase(int i, const RichPara& para, const RichParaFormat& base) {
	if(i >= parts.GetCount())
		parts.SetCount(i + 1);
	if(!parts[i].para) {
		FreePart(i);
		parts[i].para = new Para;
	}
	Para& p = *parts[i].para;
	int level = para.format.GetNumberLevel();
	// A new numbering level marks everything from here on, while other edits are recorded for one
	// paragraph. This has to come before Touch, which wipes the layout width that the record
	// reads.
	if(level == p.number_level)
		RecordParaChange(i);
	else
		MarkChanged(i);
	p.number_format.Clear();
	p.content = para.Pack(base, p.objects);
	p.Touch();
	p.marks_valid = false;
	p.style_id = para.format.style_id;
	p.length = para.GetLength();
	p.number_level = level;
	p.marks.Clear();
	p.has_label_or_index = para.HasPositionMarks();
	// Numbering details are kept apart from the packed content, and just for paragraphs that are
	// numbered or restart a numbering.
	if(level >= 0 || para.format.reset_number) {
		RichParaFormat& n = p.number_format.Create();
		n.before_number = para.format.before_number;
		n.after_number = para.format.after_number;
		n.reset_number = para.format.reset_number;
		memcpy(n.number, para.format.number, sizeof(n.number));
	}
}

void RichTxt::SetPara(int i, const RichPara& para, const RichStyleMap& styles) {
	SetParaBase(i, para, GetStyle(styles, para.format.style_id).format);
}

void RichTxt::SetParaAndInvalidate(int i, const RichPara& para, const RichStyleMap& styles) {
	SetPara(i, para, styles);
	InvalidateLength();
}

void RichTxt::InsertPara(int i, const RichPara& para, const RichStyleMap& styles) {
	parts.Insert(i);
	SetParaAndInvalidate(i, para, styles);
}

// Takes over the table and normalises it before it enters the text. An index past the end grows
// the text, and skipped slots stay empty with length 0.
void RichTxt::SetTable(int i, RichTable&& table) {
	table.Normalize();
	if(i >= parts.GetCount())
		parts.SetCount(i + 1);
	FreePart(i);
	parts[i].table = new RichTable(std::move(table));
	InvalidateLength();
	RecordParaChange(i);
}

void RichTxt::AddTable(RichTable&& table) {
	SetTable(parts.GetCount(), std::move(table));
}

void RichTxt::RemovePart(int i) {
	FreePart(i);
	parts.Remove(i);
	InvalidateLength();
}

// Swaps the style id without repacking, so the content is next unpacked on top of the new style's
// format. Part i must be a paragraph.
void RichTxt::SetStoredStyle(int i, const Uuid& style) {
	Para& p = *parts[i].para;
	p.style_id = style;
	p.Touch();
	MarkChanged(i);
}

// Level 2 stands for one changed part and level 3 for everything from first_changed on. The first
// change after Validate also saves the paragraph's old size and page flags, for comparison with
// its new layout.
void RichTxt::RecordParaChange(int i) {
	switch(change_level) {
	case 0: {
		change_level = 2;
		first_changed = i;
		const Para *p = i < parts.GetCount() ? parts[i].para : nullptr;
		// Without a valid layout there is no old size to save, so the narrow record is given up at
		// once.
		if(p && p->layout_width < 0) {
			change_level = 3;
			return;
		}
		if(!p)
			return;
		old_width = p->layout_width;
		// The old height is the spacing plus the lines: 10 before, 5 after and two lines of 20
		// give 55.
		old_height = p->space_before + p->space_after;
		for(int h : p->line_heights)
			old_height += h;
		old_keep_together = p->keep_together;
		old_keep_with_next = p->keep_with_next;
		old_breaks = p->new_page || !p->header_qtf.IsEmpty() || !p->footer_qtf.IsEmpty();
		return;
	}
	case 2:
		// Another edit of the same part keeps the first record, as the saved size still describes
		// the state at the last Validate.
		if(i == first_changed)
			return;
		[[fallthrough]];
	case 3:
		change_level = 3;
		first_changed = std::min(first_changed, i);
		return;
	}
}

void RichTxt::MarkChanged(int i) {
	// At level 0 first_changed is left from an earlier record and must not enter the minimum. The
	// level is therefore tested before it is overwritten.
	first_changed = change_level == 0 ? i : std::min(first_changed, i);
	change_level = 3;
}

// Visits the paragraphs (with an iterator) or re-expands their fields (with variables);
// bit 0 of the result: stopped, bit 1: something was stored back.
int RichTxt::Walk(UpdateIterator *it, int& pos, const RichStyleMap& styles, const HashMap<String, Value> *vars) {
	int result = 0;
	for(int i = 0; i < parts.GetCount(); i++) {
		if(RichTable *t = parts[i].table) {
			int cell_pos = pos;
			for(int r = 0; r < t->GetRows(); r++)
				for(int c = 0; c < t->GetColumns(); c++) {
					if(!t->IsMaster(r, c))
						continue;
					RichTxt& text = t->Get(r, c).text;
					// The recursion advances its position argument, so it gets a copy. The start
					// of the next cell is computed below from the text's length after any update.
					int p = cell_pos;
					int q = text.Walk(it, p, styles, vars);
					// Handled before the stop bit, so a walk that changes a cell and stops there
					// still marks the tables and texts around it.
					if(q & 2) {
						t->InvalidateRow(r, c);
						InvalidateLength();
						MarkChanged(i);
						result |= 2;
					}
					if(q & 1)
						return result | 1;
					cell_pos += text.TextLength() + 1;
				}
		}
		else if(parts[i].para) {
			RichPara para = GetPara(i, styles);
			int flags = 0;
			// Without an iterator vars must be given, as it is dereferenced in the other branch.
			if(it)
				flags = it->Visit(pos, para);
			else if(para.EvaluateFields(*vars))
				flags = UpdateIterator::UPDATE;
			if(flags & UpdateIterator::UPDATE) {
				SetParaBase(i, para, GetStyle(styles, para.format.style_id).format);
				InvalidateLength();
				result |= 2;
			}
			if(flags & UpdateIterator::STOP)
				return result | 1;
		}
		pos += PartLength(i) + 1;
	}
	return result;
}

bool RichTxt::UpdateParagraphs(UpdateIterator& it, int pos, const RichStyleMap& styles) {
	return Walk(&it, pos, styles, nullptr) & 1;
}

bool RichTxt::EvaluateFields(const RichStyleMap& styles, const HashMap<String, Value>& vars) {
	int pos = 0;
	return Walk(nullptr, pos, styles, &vars) & 2;
}

// Works on the stored paragraphs without unpacking them. Cached lengths are not invalidated, so an
// operation must leave paragraph lengths as they are.
bool RichTxt::ApplyParaOp(ParaOp& op) {
	bool changed = false;
	for(int i = 0; i < parts.GetCount(); i++) {
		bool part_changed = false;
		if(RichTable *t = parts[i].table) {
			for(int r = 0; r < t->GetRows(); r++)
				for(int c = 0; c < t->GetColumns(); c++)
					if(t->IsMaster(r, c) && t->Get(r, c).text.ApplyParaOp(op)) {
						t->InvalidateRow(r, c);
						part_changed = true;
					}
		}
		else if(parts[i].para)
			part_changed = op.Apply(*parts[i].para);
		if(part_changed) {
			MarkChanged(i);
			changed = true;
		}
	}
	return changed;
}

void RichTxt::ClearParaMarks() {
	for(PartHolder& h : parts) {
		if(h.para) {
			h.para->marks.Clear();
			h.para->marks_valid = false;
		}
		else if(RichTable *t = h.table)
			for(int r = 0; r < t->GetRows(); r++)
				for(int c = 0; c < t->GetColumns(); c++)
					if(t->IsMaster(r, c)) {
						t->Get(r, c).text.ClearParaMarks();
						t->ClearCaches();
					}
	}
}

} // namespace Qel
