// The QTF writer: every format as the difference from a base (the style, the previous cell,
// the paragraph's own format), style definitions with the default style last, and the
// helpers that put plain text and colours into QTF.
#include <RichText/RichText.h>

namespace Qel {

namespace {

// The writer appends codes and texts to one growing String.
String& operator<<(String& out, const char *text) {
	out.Cat(text);
	return out;
}

String& operator<<(String& out, const String& text) {
	out.Cat(text);
	return out;
}

bool IsDigit(int c) {
	return c >= '0' && c <= '9';
}

void Crlf(String& out, bool crlf) {
	if(crlf)
		out.Cat("\r\n");
}

// A palette colour and a style number end in a bare digit, so a digit written next would join
// them. Colour "@5" followed by size code 3 becomes "@5;3" instead of "@53". Empty output, or
// output ending in anything but a digit, gets no separator.
void SeparateNumber(String& out) {
	if(out.GetLength() && IsDigit((byte)out[out.GetLength() - 1]))
		out.Cat(';');
}

// A QTF text that runs to "^^": its "^" and backquotes escaped, so that "^^" inside cannot end
// it early and the reader's one level of escapes gives it back as it was.
String PairText(const String& qtf) {
	// The text a^b` becomes a`^b``^^ here. The closing "^^" is part of the result, so callers add
	// no delimiter of their own.
	String r;
	for(int i = 0; i < qtf.GetLength(); i++) {
		if(qtf[i] == '^' || qtf[i] == '`')
			r.Cat('`');
		r.Cat(qtf[i]);
	}
	return r + "^^";
}

// A text that runs to a delimiter (a name, a label, a link): there "&" is a plain character,
// so a line feed goes as itself, escaped.
String DelimitedQtf(const String& text) {
	// PlainToQtf turns a line feed into "&", so the text is cut at line feeds and only the pieces
	// between them pass through it.
	String r;
	int from = 0;
	// The loop runs one step past the last character so that the piece after the final line feed
	// is written too. A text without line feeds is one such piece.
	for(int i = 0; i <= text.GetLength(); i++)
		if(i == text.GetLength() || text[i] == '\n') {
			r.Cat(PlainToQtf(text.Mid(from, i - from).Begin()));
			if(i < text.GetLength())
				r.Cat("`\n");
			from = i + 1;
		}
	return r;
}

// The code carries the new value itself, not the distance from the base. With base 0 and value 100
// the letter "l" gives "l100;", and the semicolon keeps a following digit out of the number.
void NumberCode(String& out, const char *letter, int base, int value) {
	if(base != value)
		out << letter << FormatIntDecimal(value) << ";";
}

// Border and margin share one letter, and each number appears only if it changed: "l4/25" for
// both, "l4" for the border alone, "l/25" for the margin alone. The slash therefore has to stay
// even when no border number precedes it.
void CellEdgeCode(String& out, const char *letter, int base_border, int border, int base_margin, int margin) {
	if(base_border == border && base_margin == margin)
		return;
	out << letter;
	if(base_border != border)
		out << FormatIntDecimal(border);
	if(base_margin != margin)
		out << "/" << FormatIntDecimal(margin);
}

void WriteLanguage(String& out, int language, int base) {
	if(language == base)
		return;
	if(language == LANG_EN_US)
		out << "%%";
	else if(language == 0)
		out << "%-";
	else
		out << "%" << LanguageToText(SetLanguageCharset(language, 0));
}

// The one-letter codes from "*" to "d" are switches: the same code turns the property on or off,
// so it is written on a difference in either direction. The base must be exactly the format in
// force at this point, or the switches come out inverted. Language is left to the callers, which
// use WriteLanguage.
void WriteCharFormat(String& out, const RichCharFormat& base, const RichCharFormat& f) {
	const Font &b = base.font, &n = f.font;
	if(b.IsBold() != n.IsBold())
		out << "*";
	if(b.IsItalic() != n.IsItalic())
		out << "/";
	if(b.IsUnderline() != n.IsUnderline())
		out << "_";
	if(b.IsStrikeout() != n.IsStrikeout())
		out << "-";
	if(b.IsNonAntiAliased() != n.IsNonAntiAliased())
		out << "T";
	if(base.capitals != f.capitals)
		out << "c";
	if(base.dashed != f.dashed)
		out << "d";
	// Going from script 1 to 0 writes "`" again, while going from 1 to 2 writes "," directly.
	if(base.script != f.script) {
		int s = f.script ? f.script : base.script; // reading the base's code toggles it back
		out << (s == 1 ? "`" : ",");
	}
	if(b.GetFace() != n.GetFace()) {
		// Faces 0 to 4 have a letter by position. Other faces go by name between exclamation
		// marks, and DelimitedQtf escapes an exclamation mark inside the name.
		static const char faces[] = "GRACS";
		if(n.GetFace() >= 0 && n.GetFace() < 5)
			out.Cat(faces[n.GetFace()]);
		else
			out << "!" << DelimitedQtf(n.GetFaceName()) << "!";
	}
	if(base.link != f.link)
		out << "^" << DelimitedQtf(f.link) << "^";
	if(base.index_entry != f.index_entry)
		out << "I" << DelimitedQtf(Utf16ToUtf8(f.index_entry)) << ";";
	if(base.ink != f.ink)
		out << "@" << QtfColorCode(f.ink);
	if(base.paper != f.paper)
		out << "$" << QtfColorCode(f.paper);
	int h = n.GetHeight();
	if(b.GetHeight() != h) {
		// A height found in the table of ten goes as its position, a single digit, which is why a
		// preceding digit must be closed off first. Other heights are spelled out after "+".
		const int *code = std::find(QtfSizeCode, QtfSizeCode + 10, h);
		if(code < QtfSizeCode + 10) {
			SeparateNumber(out);
			out.Cat(char('0' + (code - QtfSizeCode)));
		}
		else
			out << "+" << FormatIntDecimal(h);
	}
}

// The format comes first and the base second, the reverse of WriteCharFormat. The character format
// inside the paragraph format is not written here; callers add it where they need it.
void WriteParaFormat(String& out, const RichParaFormat& f, const RichParaFormat& base) {
	if(f.align != base.align) {
		static const char *codes[] = { "", "<", ">", "=", "#" };
		if(f.align >= 1 && f.align <= 4)
			out << codes[f.align];
	}
	NumberCode(out, "l", base.left_margin, f.left_margin);
	NumberCode(out, "r", base.right_margin, f.right_margin);
	NumberCode(out, "i", base.indent, f.indent);
	NumberCode(out, "H", base.ruler, f.ruler);
	if(f.ruler_ink != base.ruler_ink)
		out << "h" << QtfColorCode(f.ruler_ink);
	NumberCode(out, "L", base.ruler_style, f.ruler_style);
	NumberCode(out, "b", base.space_before, f.space_before);
	NumberCode(out, "a", base.space_after, f.space_after);
	if(f.new_page != base.new_page)
		out << "P";
	if(f.keep_together != base.keep_together)
		out << "k";
	if(f.keep_with_next != base.keep_with_next)
		out << "K";
	if(f.orphan_control != base.orphan_control)
		out << "Q";
	if(f.line_spacing != base.line_spacing)
		out << (f.line_spacing == -1 ? "ph" : f.line_spacing == -2 ? "pd" : "po");
	// Bullet values and their codes do not run in step: 2, 3 and 4 go as "1", "2" and "3", 5 as
	// "9", 0 as "_", and the remaining values, 1 among them, as "0".
	if(f.bullet != base.bullet) {
		int b = f.bullet;
		out << "O" << (b == 0 ? "_" : b == 2 ? "1" : b == 3 ? "2" : b == 4 ? "3" : b == 5 ? "9" : "0") << ";";
	}
	// The label is not compared with the base: a paragraph that has one writes it even when its
	// style has the same.
	if(!f.label.IsEmpty())
		out << ":" << DelimitedQtf(f.label) << ":";
	if(f.new_header_footer != base.new_header_footer)
		out << "tP" << PairText(f.header_qtf) << PairText(f.footer_qtf);
	if(RichParaFormat::NumberingDiffers(f, base)) {
		if(f.before_number != base.before_number)
			out << "n" << DelimitedQtf(f.before_number) << ";";
		if(f.after_number != base.after_number)
			out << "m" << DelimitedQtf(f.after_number) << ";";
		// Trailing levels of value 0 are dropped. With no level set, last ends at -1 and only "N"
		// and its terminator are written.
		int last = 7;
		while(last >= 0 && !f.number[last])
			last--;
		out << "N";
		// Each level picks its character by position in the string, so levels 1, 3 and then zeros
		// give "N1a;", or "N1a!" when the number restarts. Values above 6 go as "-".
		for(int i = 0; i <= last; i++)
			out.Cat(f.number[i] <= 6 ? "-10aAiI"[f.number[i]] : '-');
		out << (f.reset_number ? "!" : ";");
	}
	NumberCode(out, "t", base.tab_size, f.tab_size);
	// The counts are compared first because std::equal walks the base's tabs for the length of
	// this list and would run past a shorter one. On a difference the whole list is written: one
	// tab with align 2 at 100 gives "~~~>100;", and an emptied list gives "~~;".
	if(f.tabs.GetCount() != base.tabs.GetCount() || !std::equal(f.tabs.begin(), f.tabs.end(), base.tabs.begin())) {
		out << "~~";
		for(const RichTab& t : f.tabs) {
			out << "~" << (t.align == 3 ? "=" : t.align == 2 ? ">" : "");
			out << (t.fill == 3 ? "_" : t.fill == 2 ? "-" : t.fill == 1 ? "." : "");
			out << FormatIntDecimal(t.position);
		}
		out << ";";
	}
}

// n is the running length of the current output line. It is passed by reference so that the count
// carries over from one part of a paragraph to the next.
void WriteText(String& out, const WString& text, byte charset, bool crlf, int& n) {
	const bool *plain = QtfPlainCharClass();
	for(int i = 0; i < text.GetLength(); i++) {
		int c = text[i];
		if(c < 128) {
			if(plain[c]) {
				out.Cat((char)c);
				n++;
			}
			else if(c == ':' && (i + 1 >= text.GetLength() || text[i + 1] != ':')) {
				// A lone colon needs no escape, but two in a row separate table cells. Of "a::b"
				// the first colon is escaped and the second goes plain, giving "a`::b".
				out.Cat(':');
				n++;
			}
			else if(c == '\t') {
				out << "-|";
				n++;
			}
			else {
				out.Cat('`');
				out.Cat((char)c);
				n += 2;
			}
			// With crlf set, a line ends after the first space once it is 61 long. Without a space
			// it is cut at 81 below. Both tests come after a whole character is written, so an
			// escape is never split from what it escapes.
			if(c == ' ' && crlf && n >= 61) {
				out << "\r\n";
				n = 0;
				continue;
			}
		}
		else if(c == 160) {
			out.Cat('_');
			n++;
		}
		else if((c >= 0xD800 && c < 0xE000) || IsUtf8Escape(c)) {
			// The markup holds 16-bit units in UTF-8 of up to three bytes: surrogates go by
			// code, and so do the escapes of invalid bytes, which UTF-8 would give back raw.
			out << Sprintf("@$%04X;", c);
			n++;
		}
		else if(charset == CHARSET_UTF8) {
			String u = Utf16ToUtf8(text.Begin() + i, 1);
			out << u;
			n += u.GetLength();
		}
		else {
			// Zero serves as the mark for a character the charset lacks. It cannot be mistaken for
			// a real result, since only characters above 127 get here, and such a character goes
			// by its code instead.
			int b = UnicodeToByte(c, charset, 0);
			if(b)
				out.Cat((char)b);
			else
				out << Sprintf("@$%04X;", c);
			n++;
		}
		if(crlf && n >= 81) {
			out << "\r\n";
			n = 0;
		}
	}
}

void WriteObject(String& out, const RichObject& o, bool crlf) {
	Crlf(out, crlf);
	Size sz = o.GetSize();
	out << "@@" << o.GetTypeName() << ":" << FormatIntDecimal(sz.cx) << (o.GetAspectFlag() ? "&" : "*")
	    << FormatIntDecimal(sz.cy);
	if(o.GetBaselineOffset())
		out << "/" << FormatIntDecimal(o.GetBaselineOffset());
	// GetType is asked only after HasType. Without a type the data is taken as a String and
	// written as it is, in Base64.
	String data = o.HasType() ? o.GetType().EncodeData(o.GetData()) : o.GetData().To<String>();
	if(o.HasType() && o.GetType().IsTextData()) {
		out.Cat('`');
		// Text data stands between backquotes, with those inside doubled: a`b becomes `a``b`.
		for(int i = 0; i < data.GetLength(); i++) {
			if(data[i] == '`')
				out.Cat('`');
			out.Cat(data[i]);
		}
		out.Cat('`');
	}
	else {
		Crlf(out, crlf);
		out << "(" << Base64Encode(data) << ")";
	}
	Crlf(out, crlf);
}

// Holds what stays the same for the whole document while Body, Paragraph and Table call one
// another. The first three members are references, so the styles, the index and the base must
// outlive the writer.
struct Writer {
	const RichStyleMap& styles;
	const HashIndex<Uuid>& index;
	const RichStyle& body_base;
	int  flags;
	byte charset;

	void Paragraph(String& out, const RichPara& p, const RichParaFormat& base, int language) const;
	void Table(String& out, const RichTable& t, int language) const;
	void Body(String& out, const RichTxt& txt, int language) const;
};

// Base is the format the reader holds once the style code is read, and language is the one set for
// the body. Both must match what has already been written, since only differences from them go
// out.
void Writer::Paragraph(String& out, const RichPara& p, const RichParaFormat& base, int language) const {
	bool crlf = flags & QTF_CRLF;
	int start = out.GetLength();
	WriteParaFormat(out, p.format, base);
	int lang;
	// An empty paragraph has no part to carry its character format, so the format goes among the
	// paragraph codes. Otherwise the last part's language stands for the paragraph, and parts in
	// another language carry their own code.
	if(p.parts.IsEmpty()) {
		WriteCharFormat(out, base.char_format, p.format.char_format);
		lang = p.format.char_format.language;
	}
	else
		lang = p.parts.Top().format.language;
	WriteLanguage(out, lang, language);
	// The space ends the codes; what follows is read as text.
	out << " ";
	int n = out.GetLength() - start;
	for(const RichPara::Part& part : p.parts) {
		String codes;
		WriteLanguage(codes, part.format.language, lang);
		WriteCharFormat(codes, base.char_format, part.format);
		// The bracket confines the codes to this part, so the next part again starts from the base
		// rather than from its neighbour. A bold part in a plain style gives "[* text]", and a
		// part equal to the base gets no bracket.
		if(codes.GetLength()) {
			out << "[" << codes << " ";
			n += codes.GetLength();
		}
		if(part.IsField()) {
			Crlf(out, crlf);
			out << "{:" << DelimitedQtf(part.field_id) << ":" << DelimitedQtf(part.field_param) << ":}";
			Crlf(out, crlf);
			n = 0;
		}
		else if(part.IsObject()) {
			WriteObject(out, part.object, crlf);
			n = 0;
		}
		else
			WriteText(out, part.text, charset, crlf, n);
		if(codes.GetLength())
			out << "]";
	}
}

void Writer::Table(String& out, const RichTable& t, int language) const {
	bool crlf = flags & QTF_CRLF;
	const RichTableFormat& f = t.GetFormat();
	static const RichTableFormat d;
	out << " {{";
	for(int i = 0; i < f.column_widths.GetCount(); i++)
		out << (i ? ":" : "") << FormatIntDecimal(f.column_widths[i]);
	NumberCode(out, "<", d.left_margin, f.left_margin);
	NumberCode(out, ">", d.right_margin, f.right_margin);
	NumberCode(out, "B", d.space_before, f.space_before);
	NumberCode(out, "A", d.space_after, f.space_after);
	NumberCode(out, "f", d.frame_width, f.frame_width);
	if(f.keep)
		out << "K";
	if(f.new_page)
		out << "P";
	if(f.new_header_footer)
		out << "T" << PairText(f.header_qtf) << PairText(f.footer_qtf);
	if(f.frame_color != d.frame_color)
		out << "F" << QtfColorCode(f.frame_color);
	NumberCode(out, "g", d.grid_width, f.grid_width);
	if(f.grid_color != d.grid_color)
		out << "G" << QtfColorCode(f.grid_color);
	NumberCode(out, "h", d.header_rows, f.header_rows);
	// Cells are compared with the cell written before them, across row ends too, and the first
	// with a default format. Changing the order of the cells would change the meaning of their
	// codes.
	RichCellFormat prev;
	for(int i = 0; i < t.GetRows(); i++)
		for(int j = 0; j < t.GetColumns(); j++) {
			if(i || j) {
				Crlf(out, crlf);
				out << "::";
			}
			const RichCell& c = t.Get(i, j);
			const RichCellFormat& cf = c.format;
			if(cf.align != prev.align)
				out << (cf.align == 3 ? "=" : cf.align == 2 ? "v" : cf.align == 1 ? "^" : "");
			CellEdgeCode(out, "l", prev.border.left, cf.border.left, prev.margin.left, cf.margin.left);
			CellEdgeCode(out, "r", prev.border.right, cf.border.right, prev.margin.right, cf.margin.right);
			CellEdgeCode(out, "t", prev.border.top, cf.border.top, prev.margin.top, cf.margin.top);
			CellEdgeCode(out, "b", prev.border.bottom, cf.border.bottom, prev.margin.bottom, cf.margin.bottom);
			NumberCode(out, "H", prev.min_height, cf.min_height);
			if(cf.color != prev.color)
				out << "@" << QtfColorCode(cf.color);
			if(cf.border_color != prev.border_color)
				out << "R" << QtfColorCode(cf.border_color);
			// Spans, keep and curved corners are not compared with the previous cell: each cell
			// that has them writes them.
			if(c.hspan)
				out << "-" << FormatIntDecimal(c.hspan);
			if(c.vspan)
				out << "|" << FormatIntDecimal(c.vspan);
			if(cf.keep)
				out << "k";
			if(cf.curved_corners)
				out << "o";
			out << " ";
			// A cell is a whole text with its own brackets, so tables inside cells come out
			// through the same recursion.
			Body(out, c.text, language);
			prev = cf;
		}
	out << "}}";
}

void Writer::Body(String& out, const RichTxt& txt, int language) const {
	// A text without parts is "[ ]": in "[]" the reader would take what follows for codes.
	out << (txt.GetPartCount() ? "[" : "[ ");
	for(int i = 0; i < txt.GetPartCount(); i++) {
		if(i) {
			// The "&" ends the previous part before its bracket closes, and the last part gets
			// none. Two paragraphs in style 0 give "[s0; A&][s0; B]", with a line break between
			// the brackets under QTF_CRLF.
			out << "&]";
			Crlf(out, flags & QTF_CRLF);
			out << "[";
		}
		if(txt.IsTablePart(i)) {
			Table(out, txt.GetTable(i), language);
			continue;
		}
		if(!txt.IsParaPart(i))
			continue;
		RichPara p = txt.GetPara(i, styles);
		// Without style codes, paragraphs are written as differences from a default format. With
		// them, the base must switch to the style just named, as below.
		const RichParaFormat *base = &body_base.format;
		if(!(flags & QTF_NOSTYLES)) {
			// A style the document lacks reads back as the default style, never as "s-1".
			int pos = index.Find(p.format.style_id);
			if(pos < 0)
				pos = index.Find(Uuid());
			if(pos >= 0) {
				out << "s" << FormatIntDecimal(pos);
				base = &styles[pos].format;
			}
		}
		// After a style code this always adds ";", so that a size digit starting the paragraph
		// codes is not read into the style number. After a bare "[" it adds nothing.
		SeparateNumber(out);
		Paragraph(out, p, *base, language);
	}
	out << "]";
}

String OneChar(int c) {
	char s[1] = { (char)c };
	return String(s, 1);
}

// Charsets 15 to 23 become the digits "0" to "8" (33 + 15 is 48, the code of "0"), and 1 to 14 the
// letters "A" to "N". The rest go by name.
String CharsetCode(byte cs) {
	if(cs == CHARSET_UTF8)
		return "_";
	if(cs >= 15 && cs <= 23)
		return OneChar(33 + cs);
	if(cs >= 1 && cs <= 14)
		return OneChar(64 + cs);
	return CharsetName(cs);
}

} // namespace

// The shortest form that fits is taken: "N" for null, one digit for a palette colour, "(128)" for
// a grey, "(10.20.30)" otherwise.
String QtfColorCode(Color c) {
	if(c.IsNullInstance())
		return "N";
	for(int i = 0; i < 10; i++)
		if(QtfPaletteColor('0' + i) == c)
			return OneChar('0' + i);
	if(c.GetR() == c.GetG() && c.GetG() == c.GetB())
		return "(" + FormatIntDecimal(c.GetR()) + ")";
	return "(" + FormatIntDecimal(c.GetR()) + "." + FormatIntDecimal(c.GetG()) + "." + FormatIntDecimal(c.GetB()) + ")";
}

// ASCII punctuation is escaped whether or not it has a meaning, so "a*b" with a line feed and "c"
// becomes "a`*b&c". Bytes from 128 up pass unchanged, which keeps UTF-8 sequences whole. The text
// ends at its first zero byte.
String PlainToQtf(const char *text) {
	StringBuffer r;
	for(const char *s = text; *s; s++) {
		int c = (byte)*s;
		if(c == '\n')
			r.Cat('&');
		else {
			if(c >= 33 && c <= 127 && !IsDigit(c) && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
				r.Cat('`');
			r.Cat((char)c);
		}
	}
	return String(r);
}

String PlainToQtfTabs(const char *text) {
	StringBuffer r;
	for(const char *s = text; *s; s++) {
		int c = (byte)*s;
		if(c == '\t')
			r.Cat("-|");
		else if(c < 32 && c != '\n')
			continue;
		else {
			// PlainToQtf never looks at neighbouring bytes, so feeding it one at a time gives the
			// same result as the whole text would.
			char one[2] = { (char)c, 0 };
			String q = PlainToQtf(one);
			r.Cat(q.Begin(), q.GetLength());
		}
	}
	return String(r);
}

String WriteQtf(const RichText& text, byte charset, int flags) {
	QtfPlainCharClass();
	const RichStyleMap& styles = text.GetStyles();
	RichParaFormat def_base;
	def_base.char_format.language = LANG_EN_US;
	// Keys are added in the order of the styles, so a position found here is also the position in
	// styles and the number written after "$$" and "s".
	HashIndex<Uuid> index;
	for(int i = 0; i < styles.GetCount(); i++)
		index.Add(styles.GetKey(i));
	RichStyle body_base;
	String out;
	if(!text.GetHeaderQtf().IsEmpty())
		out << "^H" << PairText(text.GetHeaderQtf()) << "\r\n";
	if(!text.GetFooterQtf().IsEmpty())
		out << "^F" << PairText(text.GetFooterQtf()) << "\r\n";
	int k = styles.GetCount();
	if(!(flags & QTF_NOSTYLES))
		for(int l = 1; l <= k; l++) {
			// The remainder moves style 0 to the end: three styles come out as 1, 2, 0. With no
			// styles the loop does not run, so there is no division by zero.
			int m = l % k;
			const RichStyle& s = styles[m];
			out << "[";
			WriteParaFormat(out, s.format, def_base);
			WriteCharFormat(out, def_base.char_format, s.format.char_format);
			// A following style that is not in the map is written as style 0.
			int next = index.Find(s.next);
			out << " $$" << FormatIntDecimal(m) << "," << FormatIntDecimal(next < 0 ? 0 : next) << "#"
			    << styles.GetKey(m).ToString() << ":" << DelimitedQtf(s.name) << "]";
			Crlf(out, flags & QTF_CRLF);
		}
	if((flags & QTF_BODY) && text.GetPartCount()) {
		HashMap<int, int> count;
		int language = 0, best = 0;
		// Only paragraphs among the first 30 parts vote. The order A, B, B, A gives B, which
		// reaches 2 first; the later 2 of A is not greater.
		for(int i = 0; i < std::min(30, text.GetPartCount()); i++)
			if(text.IsParaPart(i)) {
				int l = text.GetPara(i, styles).format.char_format.language;
				int& n = count.GetAdd(l);
				if(++n > best) { // the earliest language wins a tie
					best = n;
					language = l;
				}
			}
		out << "[";
		if(!(flags & QTF_NOCHARSET))
			out << "{" << CharsetCode(charset) << "}";
		if(!(flags & QTF_NOLANG) && language)
			out << "%" << LanguageToText(SetLanguageCharset(language, 0));
		out << " ";
		Crlf(out, flags & QTF_CRLF);
		Writer w{ styles, index, body_base, flags, charset };
		w.Body(out, text, language);
		out << "]";
	}
	return out;
}

// Wraps the object in a document of one paragraph and writes only the body, without style
// definitions, so the text stands on its own.
String QtfOfObject(const RichObject& object) {
	RichText doc;
	RichPara p;
	p.CatObject(object, RichCharFormat());
	doc.Cat(p);
	return WriteQtf(doc, CHARSET_UTF8, QTF_BODY | QTF_NOSTYLES);
}

// The parser reads this form but takes no live object from text: it consumes the reference.
String QtfObjectReference(unsigned number) {
	return "@@#" + FormatUnsigned(number) + ";";
}

} // namespace Qel
