// The packed form of a paragraph (a format mask against the style, then format codes, field
// and object items and UTF-8 text runs) and the process-wide cache of unpacked paragraphs.
//
// Paragraph-format lengths are stored as int32: margins and indents are signed (hanging
// indents are negative) and may exceed 16 bits, and this form never leaves the process.
#include <RichText/RichText.h>

namespace Qel {

namespace {

// Bit numbers in the 32-bit mask, so they must stay below 32. PackParaFormat and UnpackParaFormat
// treat the fields in this same order.
enum {
	P_ALIGN = 0, P_SPACE_BEFORE, P_LEFT_MARGIN, P_INDENT, P_RIGHT_MARGIN, P_SPACE_AFTER, P_BULLET,
	P_KEEP_TOGETHER, P_NEW_PAGE, P_TAB_SIZE, P_LABEL, P_KEEP_WITH_NEXT, P_ORPHAN_CONTROL, P_NUMBERING,
	P_LINE_SPACING, P_TABS, P_RULER, P_RULER_INK, P_RULER_STYLE, P_NEW_HEADER_FOOTER,
};

// Item codes, all below 32 so that they cannot be mistaken for text bytes. The tab stands for
// itself as text. Flags such as C_BOLD take three codes each: 12 is off, 13 is on and 14 is as in
// the style, which is why the next one starts at 15.
enum {
	C_INDEX_ENTRY = 2, C_FIELD = 3, C_FACE = 4, C_HEIGHT = 5, C_LANGUAGE = 6, C_INK = 7, C_PAPER = 8,
	C_TAB = 9, C_LINK = 10, C_SCRIPT = 11, C_BOLD = 12, C_ITALIC = 15, C_UNDERLINE = 18, C_CAPITALS = 21,
	C_STRIKEOUT = 24, C_DASHED = 27, C_NOAA = 30, C_OBJECT = 31,
};

// The stops a packed paragraph keeps: those with a position.
int CountStops(const Vector<RichTab>& tabs) {
	// Has to apply the same test as the writing loop in PackParaFormat, or the stored count would
	// not match the stops that follow.
	int n = 0;
	for(const RichTab& t : tabs)
		if(!IsNull(t.position))
			n++;
	return n;
}

// A bit is set where the paragraph departs from its style, except that the label is tested for
// being non-empty. For tabs the counts are compared first, because std::equal is given no end for
// the second list and could run past it.
dword ParaMask(const RichParaFormat& f, const RichParaFormat& s) {
	dword m = 0;
	auto set = [&](int bit, bool differs) { if(differs) m |= 1u << bit; };
	set(P_ALIGN, f.align != s.align);
	set(P_SPACE_BEFORE, f.space_before != s.space_before);
	set(P_LEFT_MARGIN, f.left_margin != s.left_margin);
	set(P_INDENT, f.indent != s.indent);
	set(P_RIGHT_MARGIN, f.right_margin != s.right_margin);
	set(P_SPACE_AFTER, f.space_after != s.space_after);
	set(P_BULLET, f.bullet != s.bullet);
	set(P_KEEP_TOGETHER, f.keep_together != s.keep_together);
	set(P_NEW_PAGE, f.new_page != s.new_page);
	set(P_TAB_SIZE, f.tab_size != s.tab_size);
	set(P_LABEL, !f.label.IsEmpty());
	set(P_KEEP_WITH_NEXT, f.keep_with_next != s.keep_with_next);
	set(P_ORPHAN_CONTROL, f.orphan_control != s.orphan_control);
	set(P_NUMBERING, RichParaFormat::NumberingDiffers(f, s));
	set(P_LINE_SPACING, f.line_spacing != s.line_spacing);
	set(P_TABS, f.tabs.GetCount() != s.tabs.GetCount() || !std::equal(f.tabs.begin(), f.tabs.end(), s.tabs.begin()));
	set(P_RULER, f.ruler != s.ruler);
	set(P_RULER_INK, f.ruler_ink != s.ruler_ink);
	set(P_RULER_STYLE, f.ruler_style != s.ruler_style);
	set(P_NEW_HEADER_FOOTER, f.new_header_footer != s.new_header_footer);
	return m;
}

// SerializeString serves reading and writing and takes a modifiable string, hence the copy by
// value.
void PutText(Stream& out, String s) {
	out.SerializeString(s);
}

String ReadText(Stream& in) {
	String s;
	in.SerializeString(s);
	return s;
}

// The mask goes first and the chosen fields follow without tags. The reader relies on the mask
// alone, so the order and width of each write must match UnpackParaFormat.
void PackParaFormat(Stream& out, dword mask, const RichParaFormat& f) {
	out.Put32(mask);
	auto has = [&](int bit) { return mask & (1u << bit); };
	if(has(P_ALIGN))        out.Put32(f.align);
	if(has(P_SPACE_BEFORE)) out.Put32(f.space_before);
	if(has(P_LEFT_MARGIN))  out.Put32(f.left_margin);
	if(has(P_INDENT))       out.Put32(f.indent);
	if(has(P_RIGHT_MARGIN)) out.Put32(f.right_margin);
	if(has(P_SPACE_AFTER))  out.Put32(f.space_after);
	if(has(P_BULLET))       out.Put32(f.bullet);
	if(has(P_KEEP_TOGETHER)) out.Put(f.keep_together);
	if(has(P_NEW_PAGE))     out.Put(f.new_page);
	if(has(P_TAB_SIZE))     out.Put32(f.tab_size);
	if(has(P_LABEL))        PutText(out, f.label);
	if(has(P_KEEP_WITH_NEXT)) out.Put(f.keep_with_next);
	if(has(P_ORPHAN_CONTROL)) out.Put(f.orphan_control);
	if(has(P_NUMBERING)) {
		PutText(out, f.before_number);
		PutText(out, f.after_number);
		out.Put(f.reset_number);
		out.Put(f.number, 8);
	}
	if(has(P_LINE_SPACING)) out.Put(f.line_spacing);
	if(has(P_TABS)) {
		out.Put32(CountStops(f.tabs));
		for(const RichTab& t : f.tabs)
			if(!IsNull(t.position)) {
				out.Put32(t.position);
				out.Put(t.align);
				out.Put(t.fill);
			}
	}
	if(has(P_RULER))        out.Put32(f.ruler);
	if(has(P_RULER_INK))    out.Put32(f.ruler_ink.GetRaw());
	if(has(P_RULER_STYLE))  out.Put32(f.ruler_style);
	if(has(P_NEW_HEADER_FOOTER)) {
		out.Put(f.new_header_footer);
		if(f.new_header_footer) {
			PutText(out, f.header_qtf);
			PutText(out, f.footer_qtf);
		}
	}
}

// The caller fills f with the style beforehand; a field whose bit is clear keeps that value.
void UnpackParaFormat(Stream& in, RichParaFormat& f) {
	dword mask = in.Get32();
	auto has = [&](int bit) { return mask & (1u << bit); };
	if(has(P_ALIGN))        f.align = in.Get32();
	if(has(P_SPACE_BEFORE)) f.space_before = in.Get32();
	if(has(P_LEFT_MARGIN))  f.left_margin = in.Get32();
	if(has(P_INDENT))       f.indent = in.Get32();
	if(has(P_RIGHT_MARGIN)) f.right_margin = in.Get32();
	if(has(P_SPACE_AFTER))  f.space_after = in.Get32();
	if(has(P_BULLET))       f.bullet = in.Get32();
	// Get returns a negative value at the end of the data, so testing for > 0 turns a missing byte
	// into false.
	if(has(P_KEEP_TOGETHER)) f.keep_together = in.Get() > 0;
	if(has(P_NEW_PAGE))     f.new_page = in.Get() > 0;
	if(has(P_TAB_SIZE))     f.tab_size = in.Get32();
	if(has(P_LABEL))        f.label = ReadText(in);
	if(has(P_KEEP_WITH_NEXT)) f.keep_with_next = in.Get() > 0;
	if(has(P_ORPHAN_CONTROL)) f.orphan_control = in.Get() > 0;
	if(has(P_NUMBERING)) {
		f.before_number = ReadText(in);
		f.after_number = ReadText(in);
		f.reset_number = in.Get() > 0;
		for(byte& b : f.number)
			b = (byte)in.Get();
	}
	// The byte has to be sign-extended: a spacing of -1 is stored as 255 and would otherwise come
	// back as 255.
	if(has(P_LINE_SPACING)) f.line_spacing = (signed char)in.Get();
	if(has(P_TABS)) {
		// The stops copied from the style are dropped, since the packed list replaces them rather
		// than adding to them.
		f.tabs.Clear();
		int n = in.Get32();
		// The end test stops a count larger than the remaining data from adding stops without
		// limit.
		for(int i = 0; i < n && !in.IsEof(); i++) {
			RichTab& t = f.tabs.Add();
			t.position = in.Get32();
			t.align = (byte)in.Get();
			t.fill = (byte)in.Get();
		}
	}
	if(has(P_RULER))        f.ruler = in.Get32();
	if(has(P_RULER_INK))    f.ruler_ink = Color::FromRaw(in.Get32());
	if(has(P_RULER_STYLE))  f.ruler_style = in.Get32();
	if(has(P_NEW_HEADER_FOOTER)) {
		f.new_header_footer = in.Get() > 0;
		if(f.new_header_footer) {
			f.header_qtf = ReadText(in);
			f.footer_qtf = ReadText(in);
		}
	}
}

// The code of a three-state flag: off, on, or as in the style.
void PackFlag(Stream& out, bool previous, bool next, bool style, int base) {
	// Nothing is written while the flag stays the same. With a style that is not bold, turning
	// bold on writes 12 + 1 = 13, and turning it off again writes 12 + 2 = 14, because off is then
	// the style's state.
	if(previous != next)
		out.Put(next == style ? base + 2 : base + next);
}

bool UnpackFlag(int code, int base, bool style, bool current) {
	return code == base ? false : code == base + 1 ? true : code == base + 2 ? style : current;
}

// The code byte is already consumed; this reads its payload in the widths PackCharFormat wrote.
// Values marked "as in the style" are resolved here against the style handed in.
void ApplyCode(Stream& in, int code, RichCharFormat& f, const RichCharFormat& style) {
	Font& font = f.font;
	const Font& sf = style.font;
	switch(code) {
	case C_INDEX_ENTRY: {
		WString w;
		in.SerializeWString(w);
		f.index_entry = w;
		return;
	}
	case C_FACE: {
		// The cast restores the sign, so that the stored 0xFFFF is seen as -1, the mark for the
		// style's face. The height below works the same way.
		int face = (short)in.Get16();
		font.Face(face == -1 ? sf.GetFace() : face);
		return;
	}
	case C_HEIGHT: {
		int h = (short)in.Get16();
		font.Height(h == -1 ? EffectiveHeight(sf) : h);
		return;
	}
	case C_LANGUAGE: f.language = in.Get32(); return;
	case C_INK:      f.ink = Color::FromRaw(in.Get32()); return;
	case C_PAPER:    f.paper = Color::FromRaw(in.Get32()); return;
	case C_LINK:     f.link = ReadText(in); return;
	case C_SCRIPT: {
		// Two bits are kept: 3 selects the style's script, and the other values are taken as they
		// are.
		int s = in.Get() & 3;
		f.script = s == 3 ? style.script : (byte)s;
		return;
	}
	case C_NOAA: {
		int v = in.Get();
		// This flag has one code and a payload of 1 for off, 2 for on and 3 for the style;
		// subtracting 1 fits it to UnpackFlag with base 0.
		if(v >= 1 && v <= 3)
			font.NonAntiAliased(UnpackFlag(v - 1, 0, sf.IsNonAntiAliased(), font.IsNonAntiAliased()));
		return;
	}
	}
	if(code >= C_BOLD && code < C_BOLD + 3)
		font.Bold(UnpackFlag(code, C_BOLD, sf.IsBold(), font.IsBold()));
	else if(code >= C_ITALIC && code < C_ITALIC + 3)
		font.Italic(UnpackFlag(code, C_ITALIC, sf.IsItalic(), font.IsItalic()));
	else if(code >= C_UNDERLINE && code < C_UNDERLINE + 3)
		font.Underline(UnpackFlag(code, C_UNDERLINE, sf.IsUnderline(), font.IsUnderline()));
	else if(code >= C_CAPITALS && code < C_CAPITALS + 3)
		f.capitals = UnpackFlag(code, C_CAPITALS, style.capitals, f.capitals);
	else if(code >= C_STRIKEOUT && code < C_STRIKEOUT + 3)
		font.Strikeout(UnpackFlag(code, C_STRIKEOUT, sf.IsStrikeout(), font.IsStrikeout()));
	else if(code >= C_DASHED && code < C_DASHED + 3)
		f.dashed = UnpackFlag(code, C_DASHED, style.dashed, f.dashed);
}

// Text runs are UTF-8 of the 16-bit units, pairs joined; unlike the text layer's UTF-8, a
// lone surrogate or an escaped invalid byte (U+EE80..U+EEFF) gets its plain three-byte form,
// so that two of them can never come back as one character (the stored length would lie).
void PutUtf8(Stream& out, const WString& text) {
	StringBuffer b;
	const wchar *s = text.Begin(), *e = text.End();
	for(; s < e; s++) {
		dword c = *s;
		// The bound is tested before s[1] is read, so a high surrogate at the very end falls
		// through to the three-byte form.
		if(c >= 0xD800 && c < 0xDC00 && s + 1 < e && s[1] >= 0xDC00 && s[1] < 0xE000) {
			// The increment consumes the low half. D83D DE00 becomes 0x10000 + 0xF400 + 0x200 =
			// 0x1F600, written as F0 9F 98 80.
			c = 0x10000 + ((c - 0xD800) << 10) + (*++s - 0xDC00);
			b.Cat((char)(0xF0 | c >> 18));
			b.Cat((char)(0x80 | ((c >> 12) & 0x3F)));
		}
		else if(c >= 0x800)
			b.Cat((char)(0xE0 | c >> 12));
		else if(c >= 0x80) {
			b.Cat((char)(0xC0 | c >> 6));
			b.Cat((char)(0x80 | (c & 0x3F)));
			continue;
		}
		else {
			b.Cat((char)c);
			continue;
		}
		// The last two bytes are shared by the three-byte and four-byte forms; the shorter forms
		// have already moved on with continue.
		b.Cat((char)(0x80 | ((c >> 6) & 0x3F)));
		b.Cat((char)(0x80 | (c & 0x3F)));
	}
	out.Put(String(b));
}

// The inverse of PutUtf8 (the packed form comes only from it).
WString GetUtf8(const char *s, const char *e) {
	WString r;
	// A sequence cut off by the end gets zero bits instead of a read past e.
	auto cont = [&](int i) { return s + i < e ? (byte)s[i] & 0x3F : 0; };
	while(s < e) {
		dword c = (byte)*s;
		// The lead byte alone gives the length; continuation bytes are not checked, as PutUtf8 is
		// the only source.
		int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
		if(n == 2)
			c = (c & 0x1F) << 6 | cont(1);
		else if(n == 3)
			c = (c & 0x0F) << 12 | cont(1) << 6 | cont(2);
		else if(n == 4)
			c = (c & 0x07) << 18 | cont(1) << 12 | cont(2) << 6 | cont(3);
		s += n;
		if(c >= 0x10000) {
			// Splits the character back into surrogates: for 0x1F600 the rest is 0xF600, whose
			// upper bits give D83D and whose low ten bits give DE00.
			wchar pair[2] = { (wchar)(0xD800 + ((c - 0x10000) >> 10)), (wchar)(0xDC00 + ((c - 0x10000) & 0x3FF)) };
			r.Cat(pair, 2);
		}
		else {
			wchar w = (wchar)c;
			r.Cat(&w, 1);
		}
	}
	return r;
}

bool IsTextByte(int c) {
	// Bytes of multi-byte characters are 0x80 or more, so a character is not split between runs.
	// The -1 that Peek gives at the end fails the test and ends the run.
	return c == C_TAB || c >= 32;
}

bool HasText(const RichPara::Part& p) {
	return p.text.GetLength() > 0;
}

// Guards the cache list; the functions that call Cache() take it first and hold it until they are
// done.
LazyMutex sCacheLock;

// Newest first; the entries left at exit are freed with it.
struct CacheList {
	// The pointers are owned by the list, so whoever removes an entry must also delete it.
	Vector<RichPara *> list;
	~CacheList() {
		for(RichPara *p : list)
			delete p;
	}
};

Vector<RichPara *>& Cache() {
	static CacheList cache;
	return cache.list;
}

} // namespace

// Writes the steps from p, the state the reader is in, to n. The style s only decides whether a
// value can be written as "same as the style". Each code carries its own payload layout, known to
// ApplyCode.
void RichPara::PackCharFormat(Stream& out, const RichCharFormat& p, const RichCharFormat& n, const RichCharFormat& s) {
	const Font &pf = p.font, &nf = n.font, &sf = s.font;
	PackFlag(out, pf.IsBold(), nf.IsBold(), sf.IsBold(), C_BOLD);
	PackFlag(out, pf.IsItalic(), nf.IsItalic(), sf.IsItalic(), C_ITALIC);
	PackFlag(out, pf.IsUnderline(), nf.IsUnderline(), sf.IsUnderline(), C_UNDERLINE);
	PackFlag(out, pf.IsStrikeout(), nf.IsStrikeout(), sf.IsStrikeout(), C_STRIKEOUT);
	if(pf.IsNonAntiAliased() != nf.IsNonAntiAliased()) {
		out.Put(C_NOAA);
		out.Put(nf.IsNonAntiAliased() == sf.IsNonAntiAliased() ? 3 : nf.IsNonAntiAliased() ? 2 : 1);
	}
	PackFlag(out, p.capitals, n.capitals, s.capitals, C_CAPITALS);
	PackFlag(out, p.dashed, n.dashed, s.dashed, C_DASHED);
	if(p.script != n.script) {
		out.Put(C_SCRIPT);
		out.Put(n.script);
	}
	if(pf.GetFace() != nf.GetFace()) {
		out.Put(C_FACE);
		out.Put16(nf.GetFace() == sf.GetFace() ? -1 : nf.GetFace());
	}
	// Effective heights are compared, so fonts that differ only in how the height is given produce
	// no code.
	int ph = EffectiveHeight(pf), nh = EffectiveHeight(nf);
	if(ph != nh) {
		out.Put(C_HEIGHT);
		out.Put16(nh == EffectiveHeight(sf) ? -1 : nh);
	}
	if(p.link != n.link) {
		out.Put(C_LINK);
		PutText(out, n.link);
	}
	if(p.ink != n.ink) {
		out.Put(C_INK);
		out.Put32(n.ink.GetRaw());
	}
	if(p.paper != n.paper) {
		out.Put(C_PAPER);
		out.Put32(n.paper.GetRaw());
	}
	if(p.language != n.language) {
		out.Put(C_LANGUAGE);
		out.Put32(n.language);
	}
	if(p.index_entry != n.index_entry) {
		out.Put(C_INDEX_ENTRY);
		WString w = n.index_entry;
		out.SerializeWString(w);
	}
}

void RichPara::PackParts(Stream& out, const RichCharFormat& style, const OwnerArray<Part>& parts,
                         RichCharFormat& running, OwnerArray<RichObject>& objects) {
	for(const Part& p : parts) {
		PackCharFormat(out, running, p.format, style);
		// The next part is packed as a difference from this one, just as the reader carries its
		// own running format forward.
		running = p.format;
		if(p.IsField()) {
			out.Put(C_FIELD);
			PutText(out, p.field_id);
			PutText(out, p.field_param);
			StringStream nested;
			// The field's content changes a copy, because the reader restores its format after a
			// field. Changing running itself would put the two sides out of step.
			RichCharFormat inner = running;
			PackParts(nested, style, p.field_parts, inner, objects);
			// The nested form is stored as one string, so its codes are not seen by the reader's
			// outer loop.
			PutText(out, nested.GetResult());
		}
		else if(p.IsObject()) {
			// The object stays out of the bytes; only its code marks the place. Objects inside
			// fields join the same list, so its order is that in which the reader meets the codes.
			objects.Add(p.object);
			out.Put(C_OBJECT);
		}
		else
			PutUtf8(out, p.text);
	}
}

String RichPara::Pack(const RichParaFormat& style, OwnerArray<RichObject>& objects) const {
	StringStream out;
	PackParaFormat(out, ParaMask(format, style), format);
	objects.Clear();
	RichCharFormat running = style.char_format;
	// A paragraph without parts has nothing to carry its character format, so the format is
	// written by itself and Unpack recovers it.
	if(parts.GetCount())
		PackParts(out, style.char_format, parts, running, objects);
	else
		PackCharFormat(out, style.char_format, format.char_format, style.char_format);
	return out.GetResult();
}

void RichPara::UnpackParts(Stream& in, const RichCharFormat& style, OwnerArray<Part>& parts, RichCharFormat& running,
                           const OwnerArray<RichObject>& objects, int& next_object) {
	// There is an open last part throughout the loop, and text is appended to it. Each branch
	// below first makes sure that part is free for its own use.
	parts.Add().format = running;
	for(;;) {
		int c = in.Peek();
		if(c < 0)
			break;
		if(c <= 30 && c != C_FIELD && c != C_TAB) {
			// A whole run of codes is applied before a part is opened, so bold followed by italic
			// starts one new part, not two.
			while((c = in.Peek()) >= 0 && c <= 30 && c != C_FIELD && c != C_TAB)
				ApplyCode(in, in.Get(), running, style);
			// A part that has no text yet is reused and simply gets the new format.
			if(HasText(parts.Top()))
				parts.Add();
			parts.Top().format = running;
		}
		else if(c == C_FIELD) {
			// Unpacking the field content alters running through the reference; the saved copy is
			// put back afterwards, matching the separate copy used in PackParts.
			RichCharFormat saved = running;
			if(HasText(parts.Top()))
				parts.Add().format = running;
			in.Get();
			Part& p = parts.Top();
			p.field_id = ReadText(in);
			p.field_param = ReadText(in);
			StringStream nested(ReadText(in));
			UnpackParts(nested, style, p.field_parts, running, objects, next_object);
			running = saved;
			// Text that follows the field needs a part of its own.
			parts.Add().format = running;
		}
		else if(c == C_OBJECT) {
			in.Get();
			if(HasText(parts.Top()))
				parts.Add().format = running;
			Part& p = parts.Top();
			// Objects are matched by order alone. If the list runs out, the part is left with an
			// empty object.
			if(next_object < objects.GetCount())
				p.object = objects[next_object++];
			p.format = running;
			parts.Add().format = running;
		}
		else {
			StringBuffer text;
			while(IsTextByte(c = in.Peek()))
				text.Cat((char)in.Get());
			String t(text);
			parts.Top().text.Cat(GetUtf8(t.Begin(), t.End()));
		}
	}
	// The part opened last may have received nothing; it is dropped here. An empty field or
	// paragraph thus ends up with no parts.
	const Part& last = parts.Top();
	if(last.text.IsEmpty() && last.object.IsEmpty() && last.field_id.IsEmpty())
		parts.Drop();
}

void RichPara::Unpack(const String& data, const OwnerArray<RichObject>& objects, const RichParaFormat& style) {
	parts.Clear();
	// Must come before unpacking, because the data holds only what differs from the style.
	format = style;
	// An id of zero bypasses the cache. On a hit the data, objects and style arguments are not
	// used, so an id must stand for one content under one style.
	if(cache_id && TakeFromCache())
		return;
	StringStream in(data);
	UnpackParaFormat(in, format);
	parts.Clear();
	int next_object = 0;
	// The paragraph's own character format serves as the running one. It starts equal to the
	// style's and is left at the last format read, which is how a paragraph without parts gets its
	// format back.
	UnpackParts(in, style.char_format, parts, format.char_format, objects, next_object);
}

// A hit moves the content out and removes the entry, so one stored paragraph serves one taker; the
// next request for that id has to unpack again.
bool RichPara::TakeFromCache() {
	Mutex::Lock __(sCacheLock);
	Vector<RichPara *>& cache = Cache();
	for(int i = 0; i < cache.GetCount(); i++) {
		RichPara *e = cache[i];
		if(e->cache_id == cache_id) {
			parts = std::move(e->parts);
			format = std::move(e->format);
			e->in_cache = false;
			delete e;
			cache.Remove(i);
			return true;
		}
	}
	return false;
}

// Moves the content into a new entry at the front, leaving this paragraph without it, and then
// trims the old end of the list.
void RichPara::PutToCache() {
	Mutex::Lock __(sCacheLock);
	in_cache = true;
	RichPara *e = new RichPara;
	e->cache_id = cache_id;
	e->in_cache = true;
	e->parts = std::move(parts);
	e->format = std::move(format);
	Vector<RichPara *>& cache = Cache();
	cache.Insert(0, e);
	int total = 0;
	// Counting starts after the newest entry, which is therefore kept whatever its length. At most
	// 65 entries remain. If the next two have lengths 6000 and 5000, the total reaches 11000 at
	// index 2, and the entries from there on go.
	int i = 1;
	for(; i < cache.GetCount(); i++) {
		total += cache[i]->GetLength();
		if(i >= 65 || total >= 10001)
			break;
	}
	// The list holds bare pointers, so the paragraphs are deleted before Trim forgets them. If no
	// limit was reached, i equals the count and nothing is removed.
	for(int k = i; k < cache.GetCount(); k++)
		delete cache[k];
	cache.Trim(i);
}

int RichParaCacheCount() {
	Mutex::Lock __(sCacheLock);
	return Cache().GetCount();
}

void RichParaCacheClear() {
	Mutex::Lock __(sCacheLock);
	// Clearing the list alone would not free the paragraphs it points to.
	for(RichPara *p : Cache())
		delete p;
	Cache().Clear();
}

} // namespace Qel
