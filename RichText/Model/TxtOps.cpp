// Operations over every paragraph of a text, descending into table cells: languages, the
// container of a position, tables by number, gathering and applying the common format of a
// range, saving and restoring formatting without the text, plain text and paragraph ends.
#include <RichText/RichText.h>

namespace Qel {

namespace {

// Visits the existing (not covered) cells of a table row by row.
template <class T, class F>
void ForCells(T& t, F f) {
	for(int r = 0; r < t.GetRows(); r++)
		for(int c = 0; c < t.GetColumns(); c++)
			if(t.IsMaster(r, c))
				f(r, c, t.Get(r, c));
}

} // namespace

void RichTxt::GatherLanguages(HashIndex<int>& out) const {
	auto add = [&](int l) {
		if(out.Find(l) < 0)
			out.Add(l);
	};
	for(int i = 0; i < GetPartCount(); i++)
		if(IsTablePart(i))
			ForCells(GetTable(i), [&](int, int, const RichCell& c) { c.text.GatherLanguages(out); });
		else {
			RichPara p = GetPara(i, RichStyleMap());
			add(p.format.char_format.language);
			for(const RichPara::Part& part : p.parts)
				add(part.format.language);
		}
}

Vector<int> RichTxt::AllLanguages() const {
	HashIndex<int> l;
	GatherLanguages(l);
	Vector<int> r;
	for(int k : l.GetKeys())
		r.Add(k);
	return r;
}

const RichTxt& RichTxt::ReadContainerAt(int& pos) const {
	const RichTxt *t = this;
	for(;;) {
		int in = pos;
		int i = t->FindPart(in);
		if(!t->IsTablePart(i))
			return *t; // pos stays relative to the container
		pos = in;
		const RichTable& table = t->GetTable(i);
		Point c = table.FindCell(pos);
		t = &table.Get(c.y, c.x).text;
	}
}

RichTxt& RichTxt::UpdateContainerAt(int& pos) {
	RichTxt *t = this;
	for(;;) {
		t->InvalidateLength();
		int in = pos;
		int i = t->FindPart(in);
		if(!t->IsTablePart(i))
			return *t;
		pos = in;
		RichTable& table = t->GetTable(i);
		Point c = table.FindCell(pos);
		table.InvalidateRow(c.y, c.x);
		t->RecordParaChange(i);
		t = &table.Get(c.y, c.x).text;
	}
}

// The table numbered `number` (1 for the first, depth first); the update form marks the way.
template <bool update, class Txt, class Table>
static Table& FindTableByNumber(Txt *t, int number, Txt **container, int *part) {
	ASSERT(number >= 1);
	for(;;) {
		if constexpr(update)
			t->InvalidateLength();
		bool descended = false;
		for(int i = 0; i < t->GetPartCount(); i++) {
			if(!t->IsTablePart(i))
				continue;
			Table& table = t->GetTable(i);
			int n = table.GetTableCount();
			if(n < number - 1) {
				number -= 1 + n;
				continue;
			}
			if constexpr(update)
				t->MarkChanged(i);
			if(number == 1) {
				if(container)
					*container = t;
				if(part)
					*part = i;
				return table;
			}
			number--;
			for(int r = 0; r < table.GetRows() && !descended; r++)
				for(int c = 0; c < table.GetColumns() && !descended; c++) {
					if(!table.IsMaster(r, c))
						continue;
					auto& text = table.Get(r, c).text;
					int k = text.GetTableCount();
					if(k < number) {
						number -= k;
						continue;
					}
					if constexpr(update)
						table.InvalidateRow(r, c);
					t = &text;
					descended = true;
				}
			break;
		}
		if(!descended)
			Panic("No table of that number");
	}
}

const RichTable& RichTxt::ReadTableByNumber(int number) const {
	return FindTableByNumber<false, const RichTxt, const RichTable>(this, number, nullptr, nullptr);
}

RichTable& RichTxt::UpdateTableByNumber(int number) {
	return FindTableByNumber<true, RichTxt, RichTable>(this, number, nullptr, nullptr);
}

RichTxt& RichTxt::TableUpdateText(int number, int& part) {
	RichTxt *container = this;
	FindTableByNumber<true, RichTxt, RichTable>(this, number, &container, &part);
	return *container;
}

void RichFormatInfo::Set(const RichParaFormat& f) {
	RichParaFormat::operator=(f);
	charvalid = paravalid = 0xFFFFFFFF;
}

void RichFormatInfo::SetCharFormat(const RichCharFormat& f) {
	char_format = f;
	charvalid = 0xFFFFFFFF;
}

void RichFormatInfo::CombineChar(const RichCharFormat& f) {
	RichCharFormat& c = char_format;
	auto flag = [&](dword bit, bool mine, bool theirs, auto clear) {
		if(mine != theirs) {
			charvalid &= ~bit;
			clear();
		}
	};
	flag(BOLD, c.font.IsBold(), f.font.IsBold(), [&] { c.font.Bold(false); });
	flag(ITALIC, c.font.IsItalic(), f.font.IsItalic(), [&] { c.font.Italic(false); });
	flag(UNDERLINE, c.font.IsUnderline(), f.font.IsUnderline(), [&] { c.font.Underline(false); });
	flag(STRIKEOUT, c.font.IsStrikeout(), f.font.IsStrikeout(), [&] { c.font.Strikeout(false); });
	flag(NOAA, c.font.IsNonAntiAliased(), f.font.IsNonAntiAliased(), [&] { c.font.NonAntiAliased(false); });
	flag(CAPITALS, c.capitals, f.capitals, [&] { c.capitals = false; });
	flag(DASHED, c.dashed, f.dashed, [&] { c.dashed = false; });
	if(c.script != f.script) {
		charvalid &= ~SCRIPT;
		c.script = 0;
	}
	if(c.font.GetFace() != f.font.GetFace())
		charvalid &= ~FACE;
	if(c.font.GetHeight() != f.font.GetHeight())
		charvalid &= ~HEIGHT;
	if(c.ink != f.ink) {
		charvalid &= ~INK;
		c.ink = Color();
	}
	if(c.paper != f.paper) {
		charvalid &= ~PAPER;
		c.paper = Color();
	}
	if(c.language != f.language) {
		charvalid &= ~LANGUAGE;
		c.language = 0;
	}
	if(c.link != f.link) {
		charvalid &= ~LINK;
		c.link.Clear();
	}
	if(c.index_entry != f.index_entry) {
		charvalid &= ~INDEX_ENTRY;
		c.index_entry.Clear();
	}
}

void RichFormatInfo::CombinePara(const RichParaFormat& f) {
	auto differs = [&](dword bit, bool d) {
		if(d)
			paravalid &= ~bit;
	};
	differs(ALIGN, align != f.align);
	differs(SPACE_BEFORE, space_before != f.space_before);
	differs(LEFT_MARGIN, left_margin != f.left_margin);
	differs(INDENT, indent != f.indent);
	differs(RIGHT_MARGIN, right_margin != f.right_margin);
	differs(SPACE_AFTER, space_after != f.space_after);
	differs(TAB_SIZE, tab_size != f.tab_size);
	differs(BULLET, bullet != f.bullet);
	differs(NEW_PAGE, new_page != f.new_page);
	differs(KEEP, keep_together != f.keep_together);
	differs(STYLE, style_id != f.style_id);
	differs(LABEL, label != f.label);
	differs(KEEP_NEXT, keep_with_next != f.keep_with_next);
	differs(ORPHAN, orphan_control != f.orphan_control);
	differs(NUMBERING, RichParaFormat::NumberingDiffers(*this, f));
	differs(SPACING, line_spacing != f.line_spacing);
	differs(RULER, ruler != f.ruler);
	differs(RULER_INK, ruler_ink != f.ruler_ink);
	differs(RULER_STYLE, ruler_style != f.ruler_style);
	differs(NEW_HDRFTR, new_header_footer != f.new_header_footer || header_qtf != f.header_qtf ||
	                    footer_qtf != f.footer_qtf);
	if(tabs.GetCount() != f.tabs.GetCount() || !std::equal(tabs.begin(), tabs.end(), f.tabs.begin())) {
		paravalid &= ~TABS;
		tabs.Clear();
	}
}

void RichFormatInfo::ApplyChar(RichCharFormat& f) const {
	const RichCharFormat& c = char_format;
	if(charvalid & BOLD)
		f.font.Bold(c.font.IsBold());
	if(charvalid & ITALIC)
		f.font.Italic(c.font.IsItalic());
	if(charvalid & UNDERLINE)
		f.font.Underline(c.font.IsUnderline());
	if(charvalid & STRIKEOUT)
		f.font.Strikeout(c.font.IsStrikeout());
	if(charvalid & NOAA)
		f.font.NonAntiAliased(c.font.IsNonAntiAliased());
	if(charvalid & FACE)
		f.font.Face(c.font.GetFace());
	if(charvalid & HEIGHT)
		f.font.Height(c.font.GetRawHeight());
	if(charvalid & (LANGUAGE | LANGUAGE_APPLY))
		f.language = c.language;
	if(charvalid & INK)
		f.ink = c.ink;
	if(charvalid & PAPER)
		f.paper = c.paper;
	if(charvalid & LINK)
		f.link = c.link;
	if(charvalid & SCRIPT)
		f.script = c.script;
	if(charvalid & CAPITALS)
		f.capitals = c.capitals;
	if(charvalid & DASHED)
		f.dashed = c.dashed;
	if(charvalid & INDEX_ENTRY)
		f.index_entry = c.index_entry;
}

void RichFormatInfo::ApplyPara(RichParaFormat& f) const {
	ApplyChar(f.char_format);
	auto copy = [&](dword bit, auto& to, const auto& from) {
		if(paravalid & bit)
			to = from;
	};
	copy(ALIGN, f.align, align);
	copy(SPACE_BEFORE, f.space_before, space_before);
	copy(LEFT_MARGIN, f.left_margin, left_margin);
	copy(INDENT, f.indent, indent);
	copy(RIGHT_MARGIN, f.right_margin, right_margin);
	copy(SPACE_AFTER, f.space_after, space_after);
	copy(TAB_SIZE, f.tab_size, tab_size);
	copy(BULLET, f.bullet, bullet);
	copy(NEW_PAGE, f.new_page, new_page);
	copy(KEEP, f.keep_together, keep_together);
	copy(TABS, f.tabs, tabs);
	copy(LABEL, f.label, label);
	copy(KEEP_NEXT, f.keep_with_next, keep_with_next);
	copy(ORPHAN, f.orphan_control, orphan_control);
	copy(SPACING, f.line_spacing, line_spacing);
	copy(RULER, f.ruler, ruler);
	copy(RULER_INK, f.ruler_ink, ruler_ink);
	copy(RULER_STYLE, f.ruler_style, ruler_style);
	if(paravalid & NUMBERING) {
		f.before_number = before_number;
		f.after_number = after_number;
		f.reset_number = reset_number;
		memcpy(f.number, number, sizeof(f.number));
	}
	if(paravalid & NEW_HDRFTR) {
		f.new_header_footer = new_header_footer;
		f.header_qtf = header_qtf;
		f.footer_qtf = footer_qtf;
	}
}

void RichFormatInfo::ApplyStyle(RichPara& p, const RichStyleMap& styles) const {
	int i = styles.Find(style_id);
	if(i < 0)
		return;
	p.ApplyStyle(styles[i].format);
	p.format.style_id = style_id;
}

void RichFormatInfo::ApplyToPara(RichPara& p, const RichStyleMap& styles) const {
	if(paravalid & STYLE)
		ApplyStyle(p, styles);
	for(RichPara::Part& part : p.parts)
		ApplyChar(part.format);
	ApplyPara(p.format);
}

void RichTxt::GatherFormatInfo(RichFormatInfo& info, int first, int end, bool& firstflag,
                               const RichStyleMap& styles) const {
	for(int i = first; i < end && i < GetPartCount(); i++)
		if(IsTablePart(i))
			ForCells(GetTable(i), [&](int, int, const RichCell& c) {
				c.text.GatherFormatInfo(info, 0, c.text.GetPartCount(), firstflag, styles);
			});
		else {
			RichPara p = GetPara(i, styles);
			if(firstflag) {
				info.Set(p.format);
				if(p.parts.GetCount())
					info.SetCharFormat(p.parts[0].format);
				firstflag = false;
			}
			else
				info.CombinePara(p.format);
			for(const RichPara::Part& part : p.parts)
				info.CombineChar(part.format);
		}
}

void RichTxt::ApplyFormatInfo(const RichFormatInfo& info, int first, int end, const RichStyleMap& styles) {
	for(int i = first; i < end && i < GetPartCount(); i++) {
		if(IsTablePart(i)) {
			RichTable& t = GetTable(i);
			ForCells(t, [&](int r, int c, RichCell& cell) {
				t.InvalidateRow(r, c);
				cell.text.ApplyFormatInfo(info, 0, cell.text.GetPartCount(), styles);
			});
			MarkChanged(i);
			continue;
		}
		RichPara p = info.paravalid & RichFormatInfo::STYLE ? GetParaWithStyle(i, info.style_id, styles)
		                                                     : GetPara(i, styles);
		info.ApplyToPara(p, styles);
		SetPara(i, p, styles);
	}
}

void RichTxt::SaveFormat(RichFormatting& out, int first, int last, const RichStyleMap& styles) const {
	for(int i = first; i <= last && i < GetPartCount(); i++) {
		if(IsTablePart(i)) {
			ForCells(GetTable(i), [&](int, int, const RichCell& c) {
				c.text.SaveFormat(out, 0, c.text.GetPartCount() - 1, styles);
			});
			continue;
		}
		RichPara p = GetPara(i, styles);
		for(RichPara::Part& part : p.parts) {
			int n = part.GetLength();
			part.field_id.Clear();
			part.field_parts.Clear();
			part.object = RichObject();
			WStringBuffer codes;
			for(; n > 0; n -= std::min(n, 50000))
				codes.Cat(wchar(std::min(n, 50000) + 32));
			part.text = WString(codes);
		}
		OwnerArray<RichObject> objects;
		out.styles.Add(p.format.style_id);
		out.paras.Add(p.Pack(GetStyle(styles, p.format.style_id).format, objects));
	}
}

void RichTxt::RestoreFormat(int first, const RichFormatting& saved, int& entry, const RichStyleMap& styles) {
	for(int i = first; i < GetPartCount() && entry < saved.paras.GetCount(); i++) {
		if(IsTablePart(i)) {
			RichTable& t = GetTable(i);
			ForCells(t, [&](int r, int c, RichCell& cell) {
				if(entry >= saved.paras.GetCount())
					return;
				t.InvalidateRow(r, c);
				cell.text.RestoreFormat(0, saved, entry, styles);
			});
			MarkChanged(i);
			continue;
		}
		RichPara cur = GetPara(i, styles);
		RichPara old;
		OwnerArray<RichObject> none;
		old.Unpack(saved.paras[entry], none, GetStyle(styles, saved.styles[entry]).format);
		RichPara np;
		np.format = old.format;
		np.format.style_id = saved.styles[entry];
		int pi = 0, off = 0; // the current paragraph's part and the offset inside it
		for(const RichPara::Part& sp : old.parts)
			for(wchar code : sp.text) {
				int run = code - 32;
				while(run > 0 && pi < cur.parts.GetCount()) {
					const RichPara::Part& cp = cur.parts[pi];
					RichPara::Part& q = np.parts.Add();
					if(cp.IsText()) {
						int take = std::min(run, cp.text.GetLength() - off);
						q.text = cp.text.Mid(off, take);
						off += take;
						run -= take;
					}
					else {
						q = cp;
						off = 1;
						run--;
					}
					q.format = sp.format;
					if(off >= cp.GetLength()) {
						pi++;
						off = 0;
					}
				}
			}
		SetPara(i, np, styles);
		entry++;
	}
}

WString RichTxt::ExtractPlainText(bool crlf) const {
	WStringBuffer out;
	auto newline = [&] {
		if(crlf)
			out.Cat(wchar(13));
		out.Cat(wchar(10));
	};
	for(int i = 0; i < GetPartCount(); i++) {
		if(i)
			newline();
		if(IsTablePart(i)) {
			bool firstcell = true;
			ForCells(GetTable(i), [&](int, int, const RichCell& c) {
				if(!firstcell)
					newline();
				firstcell = false;
				out.Cat(c.text.ExtractPlainText(crlf));
			});
		}
		else
			out.Cat(GetPara(i, RichStyleMap()).GetText());
	}
	return WString(out);
}

void RichTxt::EnsureParaEnds() {
	RichStyleMap none;
	if(GetPartCount() && IsTablePart(0)) {
		InsertPara(0, RichPara(), none);
		InvalidateLength();
	}
	if(GetPartCount() == 0 || IsTablePart(GetPartCount() - 1)) {
		AddPara(RichPara(), none);
		InvalidateLength();
	}
}

} // namespace Qel
