// The QTF reader: a one-pass walk with the current format, the format brackets, the pending
// run, the paragraph being built and the stack of open tables. Errors end the walk with an
// "ERROR: " paragraph in the document.
#include <RichText/RichText.h>

namespace Qel {

namespace {

// Deeper nesting would only make the destruction and copies of the result recurse deeply.
constexpr int MAX_TABLE_DEPTH = 64;
// Style numbers index a table: larger ones would ask for a huge one.
constexpr int MAX_STYLE_NUMBER = 65535;
// Every row of a table has a cell in every column: a simple table, whose columns come from
// the edges of all its rows, would otherwise make a huge grid of a small text.
constexpr int64 MAX_TABLE_CELLS = 1 << 20;

// Reads markup in one forward pass and builds a rich text from it. Parse looks at the next one or
// two bytes and hands over to a reader, which moves term past what it used. Characters gather in
// text, Flush turns them into a paragraph part with the current format, and FlushParagraph stores
// the paragraph in the innermost open table or in the document. Pending characters must therefore
// be flushed before the format changes. Error adds its message to the document and throws, and
// ParseQtf and TryParseQtf catch that.
bool IsDigit(int c) {
	return c >= '0' && c <= '9';
}

int HexValue(int c) {
	return IsDigit(c) ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

bool ValidCharset(int cs) {
	return cs == CHARSET_UTF8 || (cs >= 1 && cs < CharsetCount());
}

} // namespace

RichQtfParser::RichQtfParser(void *context) : context(context) {
	QtfPlainCharClass();
	format.char_format.font = Font(Font::SANSSERIF, 100);
	format.char_format.language = 0;
	charset = (byte)ResolveCharset(CHARSET_DEFAULT);
	if(!ValidCharset(charset))
		charset = CHARSET_UTF8;
	paragraph.format = format;
}

// The second byte is read only after the first has matched, so the look-ahead never passes the end
// of the text.
bool RichQtfParser::Key2(int c, int d) {
	if(term[0] == c && term[1] == d) {
		term += 2;
		return true;
	}
	return false;
}

// Digits as far as they go; values beyond the int range saturate.
int RichQtfParser::ReadUnsigned() {
	// The 64-bit sum has room for one more digit beyond INT_MAX before it is cut, so "99999999999"
	// gives 2147483647 without overflow. ReadNumber can negate that as well.
	int64 n = 0;
	while(IsDigit(*term))
		n = std::min<int64>(n * 10 + (*term++ - '0'), INT_MAX);
	return (int)n;
}

int RichQtfParser::ReadNumber() {
	bool minus = Key('-');
	int n = ReadUnsigned();
	return minus ? -n : n;
}

int RichQtfParser::ReadRequiredUnsigned() {
	if(!IsDigit(*term))
		Error("Expected number");
	return ReadUnsigned();
}

// Up to the terminator a (or the pair a, b), which is consumed, or the end of the text; a
// backquote takes the next byte as it is.
String RichQtfParser::ReadTextPair(int a, int b) {
	// With ':' as terminator, "a`:b:" gives "a:b". With the pair "^^", a single '^' stays part of
	// the text.
	StringBuffer r;
	while(*term) {
		if(term[0] == a && (b < 0 || term[1] == b)) {
			term += b < 0 ? 1 : 2;
			break;
		}
		int c = (byte)*term++;
		if(c == '`') {
			if(!*term)
				break;
			c = (byte)*term++;
		}
		r.Cat((char)c);
	}
	return String(r);
}

Color RichQtfParser::ReadColor() {
	int c = (byte)*term;
	if(!c)
		return Color(128, 0, 0);
	term++;
	if(c != '(')
		return QtfPaletteColor(c);
	// One number gives a grey, so "(128)" is 128 in all three parts. Each part keeps its low 8
	// bits, so 300 becomes 44, and the closing parenthesis may be missing.
	int r = ReadNumber();
	if(Key(')'))
		return Color(r & 255, r & 255, r & 255);
	int g = 0, b = 0;
	if(Key('.')) {
		g = ReadNumber();
		if(Key('.') || *term == '-')
			b = ReadNumber();
	}
	Key(')');
	return Color(r & 255, g & 255, b & 255);
}

// One character of UTF-8 text in two or three bytes; -1 for a sequence cut by the end.
int RichQtfParser::ReadUtf8() {
	int c = (byte)*term;
	// The bytes C3 A9 give 3 << 6 | 0x29, which is 0xE9.
	if(c >= 0xC0 && c <= 0xDF) {
		if(!term[1]) {
			term++;
			return -1;
		}
		int c1 = (byte)term[1];
		if(!(c1 & 0x80))
			Error("Invalid UTF-8 sequence");
		term += 2;
		return (c & 0x1F) << 6 | (c1 & 0x3F);
	}
	// Each following byte is checked before the next is read. A terminating zero lacks the high
	// bit, so the read stops there with the error.
	if(c >= 0xE0 && c <= 0xEF) {
		int c1 = (byte)term[1];
		if(!(c1 & 0x80))
			Error("Invalid UTF-8 sequence");
		int c2 = (byte)term[2];
		if(!(c2 & 0x80))
			Error("Invalid UTF-8 sequence");
		term += 3;
		return (c & 0x0F) << 12 | (c1 & 0x3F) << 6 | (c2 & 0x3F);
	}
	Error("Invalid UTF-8 sequence");
}

void RichQtfParser::AddChar(int code) {
	// Only the first character that matches is underlined, because accesskey is cleared
	// afterwards. The flushes on both sides make it a run of its own. Letters are folded to
	// capitals before the comparison, so the key has to be a capital to match a letter.
	if(accesskey) {
		int a = ToAsciiChar(code);
		if(a >= 'a' && a <= 'z')
			a -= 'a' - 'A';
		if(a == (accesskey & 0xFF)) {
			Flush();
			Font& f = format.char_format.font;
			f.Underline(!f.IsUnderline());
			text.Cat((wchar)code);
			Flush();
			f.Underline(!f.IsUnderline());
			accesskey = 0;
			return;
		}
	}
	if(code >= 32)
		text.Cat((wchar)code);
}

void RichQtfParser::Flush() {
	if(text.IsEmpty())
		return;
	paragraph.CatText(text, format.char_format);
	text.Clear();
}

RichTxt& RichQtfParser::CurrentText() {
	return tables.IsEmpty() ? (RichTxt&)target : tables.Top().text;
}

RichQtfParser::TableState& RichQtfParser::Table() {
	if(tables.IsEmpty())
		Error("Not in table");
	return tables.Top();
}

// After a closed table this stores the waiting table and adds no paragraph, so "}}&" leaves no
// empty paragraph behind it.
void RichQtfParser::FlushParagraph() {
	if(just_closed) {
		if(paragraph.parts.IsEmpty() && text.IsEmpty())
			CurrentText().AddTable(std::move(pending_table));
		else {
			paragraph.parts.Clear();
			text.Clear();
		}
		pending_table = RichTable();
		just_closed = false;
		para_depth = brackets.GetCount();
		closing_taken = false;
		return;
	}
	Flush();
	// A page break goes to a paragraph only outside tables; OpenTable moves a pending one into the
	// format of the new table.
	if(tables.IsEmpty() && page_break)
		paragraph.format.new_page = true;
	CurrentText().AddPara(paragraph, target.GetStyles());
	paragraph.parts.Clear();
	paragraph.format = format;
	page_break = just_closed = false;
	para_depth = brackets.GetCount();
	closing_taken = false;
}

// A paragraph takes its format with its content; an empty one has none, so it takes the
// format of the first bracket that opened within it and closes (the writer's "[s0* ]"),
// never that of a bracket around it.
void RichQtfParser::CloseBracket() {
	// In "[* a&]" the "&" starts a new paragraph with one bracket open, so para_depth is 1. At the
	// "]" the count is still 1, not above it, and nothing is taken.
	if(!closing_taken && !just_closed && brackets.GetCount() > para_depth && paragraph.parts.IsEmpty() &&
	   text.IsEmpty()) {
		TakeFormat();
		closing_taken = true;
	}
	format = brackets.Top().format;
	charset = brackets.Top().charset;
	brackets.Drop();
	para_depth = std::min(para_depth, brackets.GetCount());
}

// The message goes to the document itself and not to CurrentText(), since the tables still open
// are given up. Up to 20 of the remaining bytes are quoted, without control characters. Finish
// runs before the throw, so the styles read so far still get their links.
void RichQtfParser::Error(const char *message) {
	WString e = Utf8ToWString(String("ERROR: ") + message);
	if(*term) {
		StringBuffer excerpt;
		for(int i = 0; i < 20 && term[i]; i++)
			if((byte)term[i] >= 32)
				excerpt.Cat(term[i]);
		String x(excerpt);
		e.Cat(L": ");
		e.Cat(ToWString(x, x.GetLength(), CHARSET_DEFAULT));
	}
	else
		e.Cat(L".");
	RichCharFormat f;
	f.font = Font(Font::SANSSERIF, 84).Bold().Underline();
	f.ink = Color(128, 0, 0);
	paragraph.CatText(e, f);
	target.AddPara(paragraph, target.GetStyles());
	Finish();
	throw Exc();
}

// Turns the numbers of the following styles into ids. This waits until the end because a style may
// name one that is defined after it.
void RichQtfParser::Finish() {
	for(int i = 0; i < style_id.GetCount(); i++) {
		int m = style_next[i];
		if(m < 0 || m >= style_id.GetCount())
			continue;
		RichStyle s = target.GetStyle(style_id[i]);
		s.next = style_id[m];
		target.SetStyle(style_id[i], s);
	}
}

void RichQtfParser::SetStyleFormat(const Uuid& id) {
	int language = format.char_format.language;
	bool new_page = format.new_page;
	format = target.GetStyle(id).format;
	format.style_id = id;
	format.char_format.language = language;
	format.new_page = new_page;
}

void RichQtfParser::ReadStyleRef(RichParaFormat& f) {
	Uuid id;
	int c = (byte)*term;
	if(c == '\'' || c == '"') {
		term++;
		id = target.GetStyleId(ReadText(c));
	}
	else if(IsDigit(c)) {
		int n = ReadUnsigned();
		// Styles must be defined before they are used by number. A number beyond the table leaves
		// id as constructed.
		if(n < style_id.GetCount())
			id = style_id[n];
	}
	else
		Error("Expected number");
	// A style replaces the whole paragraph format except the language and the page break, which
	// belong to the place in the text.
	int language = f.char_format.language;
	bool new_page = f.new_page;
	f = target.GetStyle(id).format;
	f.style_id = id;
	f.char_format.language = language;
	f.new_page = new_page;
}

// The marks are tried in a fixed order: alignment, fill, the edge to measure from, then the
// position. "~>.1000" gives align 2, fill 1 and position 1000.
void RichQtfParser::ReadTab(RichParaFormat& f) {
	RichTab t;
	Key('<');
	if(Key('>'))
		t.align = 2;
	if(Key('='))
		t.align = 3;
	if(Key('.'))
		t.fill = 1;
	if(Key('-'))
		t.fill = 2;
	if(Key('_'))
		t.fill = 3;
	int flag = Key('>') ? RICHTAB_FROM_RIGHT : 0;
	t.position = ReadRequiredUnsigned() + flag;
	f.tabs.Add(t);
}

// Handles one command; the loop in Parse calls it until a blank or line break. The style marks are
// toggles, so a nested bracket can switch bold off again. Unknown letters are passed over. A
// character set changes the parser's own charset and not f, which is why a bracket saves both.
void RichQtfParser::ReadFormatCommand(RichParaFormat& f) {
	RichCharFormat& cf = f.char_format;
	Font& font = cf.font;
	int c = (byte)*term++;
	switch(c) {
	case '*': font.Bold(!font.IsBold()); break;
	case '/': font.Italic(!font.IsItalic()); break;
	case '_': font.Underline(!font.IsUnderline()); break;
	case '-': font.Strikeout(!font.IsStrikeout()); break;
	case 'T': font.NonAntiAliased(!font.IsNonAntiAliased()); break;
	case '`': cf.script = cf.script == 1 ? 0 : 1; break;
	case ',': cf.script = cf.script == 2 ? 0 : 2; break;
	case 'c': cf.capitals = !cf.capitals; break;
	case 'd': cf.dashed = !cf.dashed; break;
	case 'G': font.Face(Font::STDFONT); break;
	case 'R': font.Face(Font::SERIF); break;
	case 'A': font.Face(Font::SANSSERIF); break;
	case 'C': font.Face(Font::MONOSPACE); break;
	case 'S': font.Face(Font::SYMBOL); break;
	case '!': {
		String name = ReadText('!');
		int face = Font::FindFaceName(name);
		// A result of 0 is accepted only if the name really is that of face 0; otherwise the
		// sans-serif face is used.
		font.Face(face > 0 || name == Font::GetFaceNameByIndex(0) ? face : (int)Font::SANSSERIF);
		break;
	}
	case '.': {
		int n = ReadNumber();
		if(n < 0 || n >= Font::GetFaceCount())
			Error("Invalid face number");
		font.Face(n);
		break;
	}
	case '0': case '1': case '2': case '3': case '4':
	case '5': case '6': case '7': case '8': case '9':
		font.Height(QtfSizeCode[c - '0']);
		break;
	case '+': font.Height(ReadNumber()); break;
	case 'g': font.Face(Font::STDFONT).Height(QtfGuiFontHeight()); break;
	case '@': cf.ink = ReadColor(); break;
	case '$': cf.paper = ReadColor(); break;
	case '^': cf.link = ReadText('^'); break;
	case 'I': cf.index_entry = Utf8ToWString(ReadText(';')); break;
	case '%':
		if(Key('%'))
			cf.language = LANG_EN_US;
		else if(Key('-'))
			cf.language = 0;
		else {
			// Five bytes at most go into six, so the name stays zero-terminated.
			char l[6] = {};
			for(int i = 0; i < 5 && *term; i++)
				l[i] = *term++;
			cf.language = LanguageFromText(l);
		}
		break;
	case '{': {
		String s = ReadText('}');
		int cs = -1;
		if(s.GetLength() == 1) {
			int b = (byte)s[0];
			// 'A' to 'Z' stand for sets 1 to 26 and '0' to '8' for 15 to 23.
			cs = b == '_' ? CHARSET_UTF8 : b >= '0' && b <= '8' ? b - 33 : b >= 'A' && b <= 'Z' ? b - 64 : -1;
		}
		else
			for(int i = 0; i < CharsetCount(); i++)
				if(stricmp(CharsetName(i), s) == 0) {
					cs = ResolveCharset(i);
					break;
				}
		// A set that is not registered would have no table to decode with.
		if(ValidCharset(cs))
			charset = (byte)cs;
		break;
	}
	case '<': f.align = 1; break;
	case '>': f.align = 2; break;
	case '=': f.align = 3; break;
	case '#': f.align = 4; break;
	case 'l': f.left_margin = ReadNumber(); break;
	case 'r': f.right_margin = ReadNumber(); break;
	case 'i': f.indent = ReadNumber(); break;
	case 'b': f.space_before = ReadNumber(); break;
	case 'a': f.space_after = ReadNumber(); break;
	case 'H': f.ruler = ReadNumber(); break;
	case 'h': f.ruler_ink = ReadColor(); break;
	case 'L': f.ruler_style = ReadNumber(); break;
	case 't':
		if(Key('P')) {
			f.new_header_footer = true;
			f.header_qtf = ReadTextPair('^', '^');
			f.footer_qtf = ReadTextPair('^', '^');
		}
		else if(IsDigit(*term))
			f.tab_size = ReadUnsigned();
		break;
	case 'P': f.new_page = !f.new_page; break;
	case 'k': f.keep_together = !f.keep_together; break;
	case 'K': f.keep_with_next = !f.keep_with_next; break;
	case 'Q': f.orphan_control = !f.orphan_control; break;
	case 'p': {
		int d = (byte)*term;
		if(!d)
			Error("Unexpected end of text");
		term++;
		f.line_spacing = d == 'h' ? -1 : d == 'd' ? -2 : 0;
		break;
	}
	case 'O': {
		int d = (byte)*term;
		if(!d)
			Error("Unexpected end of text");
		term++;
		f.bullet = d == '_' ? 0 : d == '1' ? 2 : d == '2' ? 3 : d == '3' ? 4 : d == '9' ? 5 : 1;
		break;
	}
	case 'o': f.bullet = 1; f.indent = 150; break;
	case 'N': {
		memset(f.number, 0, sizeof(f.number));
		f.reset_number = false;
		static const char codes[] = "-10aAiI";
		// Each character's place in codes is the value for its level: "N1a!" sets the first two
		// levels to 1 and 3 and then the reset flag. The test of *term matters, as strchr would
		// also find the terminating zero.
		for(int i = 0; i < 8 && *term; i++) {
			const char *q = strchr(codes, *term);
			if(!q)
				break;
			f.number[i] = (byte)(q - codes);
			term++;
		}
		if(Key('!'))
			f.reset_number = true;
		break;
	}
	case 'n': f.before_number = ReadText(';'); break;
	case 'm': f.after_number = ReadText(';'); break;
	case ':': f.label = ReadText(':'); break;
	case '~':
		if(Key('~'))
			f.tabs.Clear();
		else
			ReadTab(f);
		break;
	case 's': ReadStyleRef(f); break;
	}
}

void RichQtfParser::ReadTextRun() {
	TakeFormat();
	const bool *plain = QtfPlainCharClass();
	// The first character is taken without a look at the plain table. Escapes rely on this, and it
	// lets the loop in Parse move on from any byte it sends here. The run then goes on over plain
	// characters and bytes from 0x80.
	for(;;) {
		if(just_closed)
			FlushParagraph();
		int b = (byte)*term;
		int code;
		if(b < 0x80) {
			code = b;
			term++;
		}
		else if(charset == CHARSET_UTF8)
			code = ReadUtf8();
		else {
			code = ByteToUnicode(b, charset);
			term++;
		}
		if(code >= 0)
			AddChar(code);
		b = (byte)*term;
		if(!(b >= 0x80 || plain[b]) || !b)
			break;
	}
}

void RichQtfParser::ReadRaw() {
	term++;
	// Appends the stretch since from in one piece. It goes straight into text, past AddChar, so
	// raw text neither uses up the access key nor loses its control characters.
	auto cut = [&](const char *from) {
		int n = int(term - from);
		if(n > 0)
			text.Cat(charset == CHARSET_UTF8 ? Utf8ToWString(from, n) : ToWString(from, n, charset));
	};
	const char *from = term;
	for(;;) {
		int c = (byte)*term;
		if(c < 2) {
			cut(from);
			if(c == 1)
				term++;
			return;
		}
		if(c == '\n') {
			cut(from);
			term++;
			FlushParagraph();
			TakeFormat();
			from = term;
		}
		else if(c == '\t') {
			cut(from);
			text.Cat(L"\t", 1);
			from = ++term;
		}
		else
			term++;
	}
}

void RichQtfParser::ReadStyle() {
	Flush();
	int n = ReadNumber();
	if(n < 0 || n > MAX_STYLE_NUMBER)
		Error("Expected number");
	RichStyle style;
	// The format is copied before the bracket is dropped further down, so the style gets what the
	// commands in its bracket set up.
	style.format = format;
	int next = n;
	if(Key(','))
		next = ReadNumber();
	Uuid id;
	if(Key('#')) {
		int count = 0;
		while(HexValue((byte)term[count]) >= 0)
			count++;
		if(count != 32)
			Error("Invalid UUID !");
		id = Uuid::Parse(String(term, 32));
		term += 32;
	}
	else if(n)
		id.Generate();
	if(Key(':'))
		style.name = ReadText(']');
	// The name was read up to and including "]", so the bracket round the definition is closed
	// here and Parse does not see its end.
	if(brackets.GetCount()) {
		format = brackets.Top().format;
		charset = brackets.Top().charset;
		brackets.Drop();
		para_depth = std::min(para_depth, brackets.GetCount());
	}
	target.SetStyle(id, style);
	if(style_id.GetCount() <= n) {
		style_id.SetCount(n + 1);
		style_next.SetCount(n + 1, 0);
	}
	style_id[n] = id;
	style_next[n] = next;
	// Redefining the default style also changes the text that follows. SetStyle has to come first,
	// because the format is read back from the document.
	if(id.IsNullInstance())
		SetStyleFormat(id);
}

void RichQtfParser::ReadField() {
	if(just_closed)
		FlushParagraph();
	Flush();
	String name = ReadText(':');
	String param = ReadText(':');
	Key('}');
	// An unknown field type is dropped together with its parameter.
	if(FindFieldType(name))
		paragraph.CatField(name, param, format.char_format);
}

void RichQtfParser::ReadObject() {
	if(just_closed)
		FlushParagraph();
	Flush();
	if(Key('#')) {
		// References to live objects by number are not taken from text: skipped.
		ReadUnsigned();
		if(*term)
			term++;
		return;
	}
	String type;
	while(IsDigit(*term) || (*term >= 'a' && *term <= 'z') || (*term >= 'A' && *term <= 'Z') || *term == '_')
		type.Cat(*term++);
	Key(':');
	int cx = ReadRequiredUnsigned();
	bool aspect;
	if(Key('&'))
		aspect = true;
	else if(Key('*'))
		aspect = false;
	else
		Error("Expected number");
	int cy = ReadRequiredUnsigned();
	int baseline = Key('/') ? ReadNumber() : 0;
	auto skip_controls = [&] {
		while((byte)*term >= 1 && (byte)*term < 32)
			term++;
	};
	skip_controls();
	StringBuffer data;
	// The data comes in one of three forms: Base64 in parentheses, bytes between backquotes with a
	// doubled backquote for one, or groups of bytes with the high bit set. Control characters are
	// skipped in the last two, so long data may be broken into lines.
	if(Key('(')) {
		const char *b = term;
		while(*term && *term != ')')
			term++;
		String d = Base64Decode(b, term);
		data.Cat(d.Begin(), d.GetLength());
		Key(')');
	}
	else if(Key('`')) {
		while(*term) {
			int c = (byte)*term++;
			if(c == '`') {
				if(*term != '`')
					break;
				term++;
			}
			else if(c < 32)
				continue;
			data.Cat((char)c);
		}
	}
	else
		for(;;) {
			skip_controls();
			int head = (byte)*term;
			if(head < 0x80)
				break;
			term++;
			int k = 0;
			// The head byte carries the high bits of up to seven bytes after it. With head 0x81,
			// two bytes 0xC1 give 0xC1 and then 0x41. A group shorter than seven ends the data.
			for(; k < 7; k++) {
				skip_controls();
				int b = (byte)*term;
				if(b < 0x80)
					break;
				term++;
				data.Cat((char)(((head >> k) & 1) << 7 | (b & 0x7F)));
			}
			if(k < 7)
				break;
		}
	RichObject obj;
	obj.Read(type, String(data), Size(cx, cy), context);
	obj.SetAspectFlag(aspect);
	obj.SetBaselineOffset(baseline);
	paragraph.CatObject(obj, format.char_format);
}

void RichQtfParser::ReadCellFormat(bool simple_table) {
	TableState& s = Table();
	// Table settings gather in this copy and are stored once the closing blank is reached. Cell
	// settings go straight into s.format, which carries over to the following cells.
	RichTableFormat tf = s.table.GetFormat();
	RichCellFormat& f = s.format;
	// Both parts are optional: "l10/20" sets border 10 and margin 20, "l/20" only the margin. A
	// negative margin is read and ignored.
	auto edge = [&](int& border, int& margin) {
		if(IsDigit(*term))
			border = ReadUnsigned();
		if(Key('/')) {
			int m = ReadNumber();
			if(m >= 0)
				margin = m;
		}
	};
	for(;;) {
		int c = (byte)*term;
		if(!c)
			Error("Unexpected end of text in cell format");
		term++;
		if(c == ' ')
			break;
		switch(c) {
		case ';': break;
		case 'l': edge(f.border.left, f.margin.left); break;
		case 't': edge(f.border.top, f.margin.top); break;
		case 'r': edge(f.border.right, f.margin.right); break;
		case 'b': edge(f.border.bottom, f.margin.bottom); break;
		case 'a': {
			int border = INT_NULL, margin = INT_NULL;
			edge(border, margin);
			if(!IsNull(border))
				f.border = Rect(border, border, border, border);
			if(!IsNull(margin))
				f.margin = Rect(margin, margin, margin, margin);
			break;
		}
		case '^': f.align = 1; break;
		case 'v': f.align = 2; break;
		case '=': f.align = 3; break;
		case '@': f.color = ReadColor(); break;
		case 'R': f.border_color = ReadColor(); break;
		case 'H': f.min_height = ReadRequiredUnsigned(); break;
		case 'k': f.keep = true; break;
		case 'o': f.curved_corners = true; break;
		// This undoes the cell codes before it, so it belongs at the front of the list.
		case '!': f = RichCellFormat(); break;
		case '*':
			f.border = f.margin = Rect(0, 0, 0, 0);
			[[fallthrough]];
		case '~': tf.frame_width = tf.grid_width = 0; break;
		case '+':
		case '|': s.vspan = ReadNumber(); break;
		case '-': s.hspan = ReadNumber(); break;
		case '<': tf.left_margin = ReadRequiredUnsigned(); break;
		case '>': tf.right_margin = ReadRequiredUnsigned(); break;
		case 'B': tf.space_before = ReadRequiredUnsigned(); break;
		case 'A': tf.space_after = ReadRequiredUnsigned(); break;
		case 'f': tf.frame_width = ReadRequiredUnsigned(); break;
		case 'F':
		case '_': tf.frame_color = ReadColor(); break;
		case 'g': tf.grid_width = ReadRequiredUnsigned(); break;
		case 'G': tf.grid_color = ReadColor(); break;
		case 'h': tf.header_rows = ReadNumber(); break;
		case 'K': tf.keep = true; break;
		case 'P': tf.new_page = true; break;
		case 'T':
			tf.new_header_footer = true;
			tf.header_qtf = ReadTextPair('^', '^');
			tf.footer_qtf = ReadTextPair('^', '^');
			break;
		default:
			if(simple_table && IsDigit(c)) {
				// Steps back so that ReadUnsigned sees the first digit as well. In a simple table
				// the number is the cell's relative width.
				term--;
				s.hspan = ReadUnsigned();
			}
			else {
				term--;
				Error("Invalid cell format");
			}
		}
	}
	s.table.SetFormat(tf);
}

void RichQtfParser::OpenTable() {
	if(simple)
		Error("{{ in ++ table");
	if(just_closed)
		FlushParagraph();
	if(text.GetCount() || paragraph.parts.GetCount())
		FlushParagraph();
	if(tables.GetCount() >= MAX_TABLE_DEPTH)
		Error("Tables nested too deeply");
	TableState& s = tables.Add();
	// There is at least one column, even without a number, and NextCell relies on that when it
	// divides by the column count.
	s.table.AddColumn(IsDigit(*term) ? ReadUnsigned() : 1);
	while(Key(':'))
		s.table.AddColumn(ReadRequiredUnsigned());
	if(page_break) {
		RichTableFormat tf = s.table.GetFormat();
		tf.new_page = true;
		s.table.SetFormat(tf);
		page_break = false;
	}
	ReadCellFormat(false);
	TakeFormat();
}

void RichQtfParser::OpenSimpleTable() {
	if(just_closed)
		FlushParagraph();
	Flush();
	if(paragraph.parts.GetCount())
		FlushParagraph();
	if(tables.GetCount() >= MAX_TABLE_DEPTH)
		Error("Tables nested too deeply");
	TableState& s = tables.Add();
	s.rows.Add(0);
	s.hspan = 1;
	RichTableFormat tf;
	tf.grid_width = 10;
	s.table.SetFormat(tf);
	// One flag is enough: "{{" is refused while it is set and a second "++" closes the table, so a
	// simple table is the innermost one.
	simple = true;
}

void RichQtfParser::NextCell() {
	// The last paragraph, or a nested table that has just closed, must reach s.text before that is
	// moved into the table.
	FlushParagraph();
	TableState& s = Table();
	int row, column;
	if(simple) {
		row = s.rows.GetCount() - 1;
		column = s.rows.Top()++;
	}
	else {
		int c = s.table.GetColumns();
		// With 3 columns, cell 7 lands in row 2, column 1, both counted from 0.
		row = s.cell / c;
		column = s.cell % c;
	}
	s.table.SetPick(row, column, std::move(s.text));
	s.text.Clear();
	s.table.SetFormat(row, column, s.format);
	s.table.SetSpan(row, column, s.vspan, s.hspan);
	// From the second row of a simple table on, the next cell copies its look from the first row's
	// cell in that column, as long as the first row has one.
	if(simple && s.rows.GetCount() >= 2 && column + 1 < s.rows[0]) {
		const RichCellFormat& f = s.table.Get(0, column + 1).format;
		s.format.border = f.border;
		s.format.margin = f.margin;
		s.format.align = f.align;
		s.format.min_height = f.min_height;
		s.format.color = f.color;
		s.format.border_color = f.border_color;
	}
	else {
		s.cell++;
		s.vspan = 0;
		s.hspan = simple ? 1 : 0;
	}
	// These two hold for a single cell and are not passed on.
	s.format.keep = s.format.curved_corners = false;
}

void RichQtfParser::EndTable() {
	NextCell();
	TableState& s = Table();
	// Fills the last row with empty cells: 4 cells in 3 columns become 6.
	while(s.cell % s.table.GetColumns())
		NextCell();
	// The table waits in pending_table until FlushParagraph puts it into the text around it.
	pending_table = std::move(s.table);
	just_closed = true;
	tables.Drop();
}

// Rows may be divided differently, so each row is scaled to 10000 and the edges of all rows
// together form the columns. Rows with widths 1, 1 and 1, 2 have left edges 0, 5000 and 0, 3333,
// which gives columns of 3333, 1667 and 5000.
void RichQtfParser::EndSimpleTable() {
	NextCell();
	TableState& s = Table();
	int rows = s.rows.GetCount();
	Vector<int64> total;
	Vector<int> bounds;
	auto width = [&](int i, int j) { return (int64)std::max(s.table.Get(i, j).hspan, 0); };
	for(int i = 0; i < rows; i++) {
		int64 sum = 0;
		for(int j = 0; j < s.rows[i]; j++)
			sum += width(i, j);
		total.Add(sum);
		int64 left = 0;
		for(int j = 0; j < s.rows[i]; j++) {
			// A row of zero widths would divide by zero: its cells count as equally wide.
			bounds.Add(sum ? (int)(left * 10000 / sum) : 10000 * j / s.rows[i]);
			left += width(i, j);
		}
	}
	if(bounds.IsEmpty())
		Error("table");
	std::sort(bounds.begin(), bounds.end());
	bounds.SetCount(int(std::unique(bounds.begin(), bounds.end()) - bounds.begin()));
	if(bounds.Top() != 10000)
		bounds.Add(10000);
	if((int64)rows * (bounds.GetCount() - 1) > MAX_TABLE_CELLS)
		Error("Table too large");
	RichTable t;
	RichTableFormat tf = s.table.GetFormat();
	tf.column_widths.Clear();
	t.SetFormat(tf);
	for(int k = 0; k + 1 < bounds.GetCount(); k++)
		t.AddColumn(bounds[k + 1] - bounds[k]);
	for(int i = 0; i < rows; i++) {
		int64 right = 0;
		int col = 0;
		for(int j = 0; j < s.rows[i]; j++) {
			right += width(i, j);
			int edge = total[i] ? (int)(right * 10000 / total[i]) : 10000 * (j + 1) / s.rows[i];
			// Finds the column at which the cell's right edge lies. In the rows above, the first
			// cell ends at 5000, so o is 2 and it spans one extra column.
			int o = int(std::lower_bound(bounds.begin(), bounds.end(), edge) - bounds.begin());
			const RichCell& c = s.table.Get(i, j);
			RichCellFormat f = c.format;
			// The markup counts the rows a cell covers, while the table stores the extra ones: 2
			// becomes 1, and 0 and 1 both mean no span.
			int vspan = std::max(0, c.vspan - 1);
			t.SetPick(i, col, s.table.GetPick(i, j));
			t.SetFormat(i, col, f);
			t.SetSpan(i, col, vspan, std::max(o - col - 1, 0));
			col = std::max(o, col + 1);
		}
	}
	// The table's own entry must go first, or CurrentText() would still return the text of its
	// last cell.
	tables.Drop();
	simple = false;
	CurrentText().AddTable(std::move(t));
}

void RichQtfParser::Parse(const char *qtf, int key) {
	term = qtf;
	accesskey = key;
	for(;;) {
		int c = (byte)*term;
		if(c == 0) {
			// Open tables are closed, a simple one first; tables around it then too.
			if(simple)
				EndSimpleTable();
			while(tables.GetCount())
				EndTable();
			FlushParagraph();
			Finish();
			return;
		}
		if(c == 1) {
			if(just_closed)
				FlushParagraph();
			TakeFormat();
			ReadRaw();
		}
		else if(c == '`' || c == '\\') {
			term++;
			int d = (byte)*term;
			// An escaped character starts an ordinary run. An escaped control character is
			// skipped, and at the end of the text term stays on the zero so that the loop can
			// finish.
			if(d >= 32)
				ReadTextRun();
			else if(d)
				term++;
		}
		else if(c == '&') {
			term++;
			TakeFormat();
			FlushParagraph();
		}
		else if(c == '_' || Key2('-', '|')) {
			if(c == '_')
				term++;
			if(just_closed)
				FlushParagraph();
			TakeFormat();
			text.Cat(c == '_' ? L"\xa0" : L"\t", 1);
		}
		else if(Key2('-')) {
			NextCell();
			Table().rows.Add(0);
		}
		else if(Key2('|'))
			NextCell();
		else if(Key2(':')) {
			// In a simple table "::" sets the format of the current cell. In the other kind it
			// also ends the cell before it.
			if(simple)
				ReadCellFormat(true);
			else {
				NextCell();
				ReadCellFormat(false);
			}
		}
		else if(Key2('@'))
			ReadObject();
		else if(Key2('@', '$')) {
			int code = 0, digits = 0;
			while(HexValue((byte)*term) >= 0) {
				if(++digits <= 4)
					code = code * 16 + HexValue((byte)*term);
				term++;
			}
			// Needs one to four hex digits: "@$41;" gives an "A". Longer numbers are consumed to
			// the last digit but add nothing, as do codes below 32.
			if(digits == 0 || digits > 4)
				code = -1;
			if(just_closed)
				FlushParagraph();
			if(code > 31)
				AddChar(code);
			Key(';');
			TakeFormat();
		}
		else if(c == '[') {
			term++;
			// The pending run belongs to the outer format, so it is flushed before the commands
			// change it. The bracket keeps the format and character set as they were.
			Flush();
			brackets.Add(new Bracket{format, charset});
			for(;;) {
				int d = (byte)*term;
				if(!d)
					Error("Unexpected end of text");
				if(d == ' ' || d == '\n') {
					term++;
					break;
				}
				ReadFormatCommand(format);
			}
		}
		else if(c == ']') {
			term++;
			// Flushed before CloseBracket restores the outer format, so the run keeps that of the
			// bracket.
			Flush();
			if(brackets.IsEmpty())
				Error("Unmatched ']'");
			CloseBracket();
		}
		else if(Key2('^')) {
			// The paragraph before the break is stored first, so the flag applies to what follows.
			FlushParagraph();
			page_break = true;
		}
		else if(Key2('^', 'H'))
			target.SetHeaderQtf(ReadTextPair('^', '^'));
		else if(Key2('^', 'F'))
			target.SetFooterQtf(ReadTextPair('^', '^'));
		else if(Key2('+')) {
			if(simple)
				EndSimpleTable();
			else
				OpenSimpleTable();
		}
		else if(Key2('{'))
			OpenTable();
		else if(Key2('{', ':'))
			ReadField();
		else if(Key2('}')) {
			if(simple)
				Error("}} in ++ table");
			EndTable();
		}
		else if(Key2('$'))
			ReadStyle();
		else if(c > 31)
			ReadTextRun();
		else
			term++;
	}
}

// Bad markup still returns a document: what was stored so far, with the error paragraph at its
// end.
RichText ParseQtf(const char *qtf, int accesskey, void *context) {
	RichQtfParser p(context);
	try {
		p.Parse(qtf, accesskey);
	}
	catch(RichQtfParser::Exc) {
	}
	return std::move(p.GetResult());
}

bool TryParseQtf(RichText& target, const char *qtf, int accesskey, void *context) {
	RichQtfParser p(context);
	try {
		p.Parse(qtf, accesskey);
	}
	catch(RichQtfParser::Exc) {
		return false;
	}
	// Reached only after a full parse, so target keeps its old content on failure.
	target.Assign(std::move(p.GetResult()));
	return true;
}

} // namespace Qel
