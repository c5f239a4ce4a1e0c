// Writing QTF: the codes of the writer, and documents that read back as they were written.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

#include <random>

using namespace Qel;

namespace {

// The body of a written text: what follows the style definitions.
String Body(const String& qtf) {
	// Without the charset mark, as when QTF_NOCHARSET is used, the whole text is returned, so a
	// failed comparison shows all of it.
	int i = qtf.Find("[{_}");
	return i >= 0 ? qtf.Mid(i) : qtf;
}

RichText OneParagraph(const RichPara& p) {
	RichText doc;
	doc.Cat(p);
	return doc;
}

RichPara TextRun(const wchar *text, const RichCharFormat& f = RichCharFormat()) {
	RichPara p;
	p.CatText(text, f);
	return p;
}

struct TextKind : RichObjectType {
	String TypeName(const Value&) const override { return "TextKind"; }
	// This is what makes the writer use readable quoted data; data of other kinds is written in
	// Base64 (see the "Binary" object below).
	bool   IsTextData() const override { return true; }
};

struct EchoField : RichPara::FieldType {
	OwnerArray<RichPara::Part> Expand(const String& param, const HashMap<String, Value>&,
	                                  const RichCharFormat& format) const override {
		OwnerArray<RichPara::Part> r;
		r.Add().text = Utf8ToWString("<" + param + ">");
		r.Top().format = format;
		return r;
	}
} sEchoField;

} // namespace

TEST(QtfWrite, TheSmallestDocument) {
	// Reading empty markup still gives one empty paragraph, hence "[s0; ]". A new RichText has no
	// parts, and then even the group with the charset is left out.
	String qtf = WriteQtf(ParseQtf(""), CHARSET_UTF8, QTF_BODY);
	EXPECT_EQ(qtf, "[ $$0,0#00000000000000000000000000000000:Default][{_} [s0; ]]");
	EXPECT_EQ(WriteQtf(RichText(), CHARSET_UTF8, QTF_BODY), "[ $$0,0#00000000000000000000000000000000:Default]");
	EXPECT_EQ(WriteQtf(ParseQtf("x"), CHARSET_UTF8, QTF_BODY | QTF_NOSTYLES | QTF_NOCHARSET), "[ [ x]]");
}

TEST(QtfWrite, TextEscapes) {
	// A single colon is plain text, but a pair would start a cell format, so the pair gets an
	// escape and the single one does not. Brackets are escaped wherever they stand.
	EXPECT_EQ(Body(WriteQtf(OneParagraph(TextRun(L"a:b::c[d]")))), "[{_} [s0; a:b`::c`[d`]]]");
	EXPECT_EQ(Body(WriteQtf(OneParagraph(TextRun(L"t\tn\xa0" L"e\x20ac")))), "[{_} [s0; t-|n_e\xe2\x82\xac]]");
	// Characters above U+FFFF are written as two hex escapes, one for each surrogate, because the
	// reader refuses four-byte UTF-8 sequences.
	EXPECT_EQ(Body(WriteQtf(OneParagraph(TextRun(L"\xd83d\xde00")))), "[{_} [s0; @$D83D;@$DE00;]]");
	int latin1 = CharsetByName("ISO-8859-1");
	ASSERT_GT(latin1, 0);
	// The first character exists in ISO-8859-1 and is written as its one byte; the euro sign does
	// not and becomes a hex escape. Reading back relies on the charset named in the markup.
	String w = WriteQtf(OneParagraph(TextRun(L"\xe9\x20ac")), (byte)latin1);
	EXPECT_GE(w.Find("\xe9@$20AC;"), 0) << w.Begin();
	RichText back = ParseQtf(w);
	EXPECT_EQ(back.Get(0).GetText(), WString(L"\xe9\x20ac"));

	EXPECT_EQ(PlainToQtf("a-b\nc 1\xc4\x8d"), "a`-b&c 1\xc4\x8d");
	EXPECT_EQ(PlainToQtfTabs("a\tb\x01\nc"), "a-|b&c");
}

TEST(QtfWrite, FormatCodes) {
	RichCharFormat bold;
	bold.font.Bold();
	EXPECT_EQ(Body(WriteQtf(OneParagraph(TextRun(L"x", bold)))), "[{_} [s0; [* x]]]");

	// A height that equals one of the numbered sizes is written as its digit, others in full after
	// "+". In "@2;0" the ";" keeps the colour code 2 apart from the size digit 0. A "^" in a link
	// is escaped, as it would end the link.
	struct Case { void (*set)(RichCharFormat&); const char *codes; } cases[] = {
		{ [](RichCharFormat& f) { f.font.NonAntiAliased(); }, "T" },
		{ [](RichCharFormat& f) { f.font.Height(234); }, "7" },
		{ [](RichCharFormat& f) { f.font.Height(120); }, "+120" },
		{ [](RichCharFormat& f) { f.ink = Color(255, 255, 255); f.font.Height(50); }, "@2;0" },
		{ [](RichCharFormat& f) { f.ink = Color(1, 2, 3); }, "@(1.2.3)" },
		{ [](RichCharFormat& f) { f.paper = Color(9, 9, 9); }, "$(9)" },
		{ [](RichCharFormat& f) { f.font.Face(Font::MONOSPACE); f.script = 2; }, ",C" },
		{ [](RichCharFormat& f) { f.link = "a^b"; }, "^a`^b^" },
	};
	for(const Case& c : cases) {
		RichCharFormat f;
		c.set(f);
		RichPara p = TextRun(L"y", RichCharFormat());
		p.CatText(L"x", f);
		String body = Body(WriteQtf(OneParagraph(p)));
		// Searching for the bracket, the codes and the text in one piece also catches a code too
		// many, not just a missing one.
		EXPECT_GE(body.Find(String("[") + c.codes + " x]"), 0) << c.codes << " in " << body.Begin();
	}

	EXPECT_EQ(QtfColorCode(Color()), "N");
	EXPECT_EQ(QtfColorCode(Color(255, 0, 0)), "6");
	// Equal components shrink to one number, which the reader spreads over all three again.
	EXPECT_EQ(QtfColorCode(Color(5, 5, 5)), "(5)");
	EXPECT_EQ(QtfColorCode(Color(1, 2, 3)), "(1.2.3)");
}

TEST(QtfWrite, ObjectsAndFields) {
	// Static, so that the registered object is still there for tests that run later in the same
	// process.
	static TextKind kind;
	RegisterRichObjectType("TextKind", kind);
	RegisterFieldType("qtfecho", sEchoField);
	RichPara p;
	RichObject o("TextKind", "a`b");
	o.SetSize(30, 40);
	o.SetBaselineOffset(-5);
	p.CatObject(o, RichCharFormat());
	p.CatField("qtfecho", "x:y", RichCharFormat());
	String body = Body(WriteQtf(OneParagraph(p)));
	// The field is written as its id and parameter, never as its expansion "<x:y>". The colon in
	// the parameter is escaped since a colon ends it, and the backquote in the data is doubled.
	EXPECT_EQ(body, "[{_} [s0; @@TextKind:30&40/-5`a``b`{:qtfecho:x`:y:}]]");
	RichPara back = ParseQtf(WriteQtf(OneParagraph(p))).Get(0);
	ASSERT_EQ(back.parts.GetCount(), 2);
	EXPECT_EQ(back.parts[0].object.GetData(), Value(String("a`b")));
	EXPECT_EQ(back.parts[0].object.GetBaselineOffset(), -5);
	EXPECT_EQ(back.parts[1].field_param, "x:y");

	RichPara b;
	// The explicit length keeps the leading zero byte in the data. The three bytes 0, 1, 2 become
	// "AAEC", and an object that was given no size is written as 64 by 64.
	b.CatObject(RichObject("Binary", String("\0\1\2", 3)), RichCharFormat());
	EXPECT_GE(Body(WriteQtf(OneParagraph(b))).Find("@@Binary:64&64(AAEC)"), 0);
}

TEST(QtfWrite, ObjectReferencesAreConsumedWhenRead) {
	EXPECT_EQ(QtfObjectReference(0), "@@#0;");
	EXPECT_EQ(QtfObjectReference(4294967295u), "@@#4294967295;");
	// The reader swallows a reference without leaving an object or a break between runs, so the
	// three letters end up in one part.
	RichText back = ParseQtf("a" + QtfObjectReference(305419896) + "b" + QtfObjectReference(7) + "c");
	ASSERT_EQ(back.GetPartCount(), 1);
	RichPara p = back.Get(0);
	ASSERT_EQ(p.parts.GetCount(), 1);
	EXPECT_EQ(p.parts[0].text, WString("abc"));
	EXPECT_TRUE(p.parts[0].object.GetData().IsNull());
}

TEST(QtfWrite, LongParagraphsBreakLinesWithCrLf) {
	// 200 characters of short words offer places to break at; the 100 letters after them offer
	// none, so the writer must also be able to break inside a word to keep its limit.
	WString text;
	for(int i = 0; i < 40; i++)
		text.Cat(L"word ");
	for(int i = 0; i < 100; i++)
		text.Cat(L"x", 1);
	String qtf = WriteQtf(OneParagraph(TextRun(text)), CHARSET_UTF8, QTF_BODY | QTF_CRLF);
	Vector<String> lines = SplitByText(INT_MAX, qtf, "\r\n");
	bool broke_at_space = false;
	for(const String& l : lines) {
		EXPECT_LE(l.GetLength(), 100) << l.Begin();
		broke_at_space |= l.GetLength() > 0 && l[l.GetLength() - 1] == ' ';
	}
	EXPECT_TRUE(broke_at_space);
	// The reader skips line ends, so breaks may fall anywhere in the text, provided that the space
	// before a break is kept.
	EXPECT_EQ(ParseQtf(qtf).Get(0).GetText(), text);
}

TEST(QtfWrite, StylesAreWrittenWithTheDefaultLast) {
	RichText doc;
	Uuid a, missing;
	a.Generate();
	missing.Generate();
	RichStyle s;
	s.name = "Heading";
	s.format.align = 3;
	// The next style is deliberately one the document does not have; it is written as 0, the
	// default, which gives "$$1,0#" below.
	s.next = missing;
	doc.SetStyle(a, s);
	RichPara p = TextRun(L"title");
	// The format taken from the document also carries the id of the style, though `s` was never
	// given one; without it the paragraph would not be written as "s1".
	p.format = doc.GetStyle(a).format;
	doc.Cat(p);
	String qtf = WriteQtf(doc);
	int heading = qtf.Find("$$1,0#" + a.ToString() + ":Heading]");
	int def = qtf.Find("$$0,0#00000000000000000000000000000000:Default]");
	EXPECT_GE(heading, 0) << qtf.Begin();
	EXPECT_GT(def, heading);
	EXPECT_GE(qtf.Find("[s1; title]"), 0) << qtf.Begin();
	RichText back = ParseQtf(qtf);
	EXPECT_TRUE(back.Get(0).format.style_id == a);
	EXPECT_EQ(back.Get(0).format.align, 3);
}

// A paragraph whose style the document lacks is written against the default style: "s-1"
// would make the reader stop with an error and lose the rest of the text.
TEST(QtfWrite, AParagraphOfAMissingStyleReadsBack) {
	RichText doc;
	doc.Cat(TextRun(L"one"));
	doc.Cat(TextRun(L"two"));
	Uuid gone;
	gone.Generate();
	// This puts the id on the stored paragraph although the document has no such style, a state
	// that adding paragraphs in the usual way does not show.
	doc.SetStoredStyle(0, gone);
	RichText back = ParseQtf(WriteQtf(doc));
	ASSERT_EQ(back.GetPartCount(), 2);
	EXPECT_EQ(back.Get(0).GetText(), WString(L"one"));
	EXPECT_EQ(back.Get(1).GetText(), WString(L"two"));

	doc.RemoveStyle(Uuid()); // no "Default" either
	doc.SetStoredStyle(1, gone);
	RichText again = ParseQtf(WriteQtf(doc));
	ASSERT_EQ(again.GetPartCount(), 2);
	EXPECT_EQ(again.Get(1).GetText(), WString(L"two"));
}

TEST(QtfWrite, HeaderAndFooterKeepTheirText) {
	RichText doc = ParseQtf("x");
	// "^^" also ends a header in the markup, so the writer has to escape it, along with the
	// backquote already there, or the header would be cut after "a".
	doc.SetHeaderQtf("[* a^^b`c]");
	doc.SetFooterQtf("foot");
	RichText back = ParseQtf(WriteQtf(doc));
	EXPECT_EQ(back.GetHeaderQtf(), "[* a^^b`c]");
	EXPECT_EQ(back.GetFooterQtf(), "foot");
	EXPECT_EQ(back.GetPartCount(), 1);
}

namespace {

const int kLanguages[] = { 0, LANG_EN_US, LANG_CS_CZ };

// Each flag is set in one case out of three. The language does not fix the order in which the
// arguments of one call are evaluated, so a seed gives the same documents only with the same
// build.
RichCharFormat RandomFormat(std::mt19937& rnd) {
	RichCharFormat f;
	auto bit = [&] { return rnd() % 3 == 0; };
	f.font.Face(rnd() % 5).Height(rnd() % 2 ? 100 : 30 + rnd() % 300);
	f.font.Bold(bit()).Italic(bit()).Underline(bit()).Strikeout(bit()).NonAntiAliased(bit());
	f.language = kLanguages[rnd() % 3];
	f.ink = rnd() % 2 ? Color(0, 0, 0) : Color(rnd() % 256, rnd() % 256, rnd() % 256);
	if(bit())
		f.paper = Color(rnd() % 256, 7, 7);
	if(bit())
		f.link = "http://a.b/c?d=e&f#g";
	if(bit())
		f.index_entry = WString(L"entry \x10d;");
	f.script = (byte)(rnd() % 3);
	f.capitals = bit();
	f.dashed = bit();
	return f;
}

// Values stay in ranges that the markup can express: alignment from 1 to 4, line spacing from 0 to
// -2, bullets from 0 to 5. A value outside them would make the comparison after reading fail
// without any error in the writer. The texts contain their own terminators, such as the ":" in the
// label.
void RandomParaFormat(std::mt19937& rnd, RichParaFormat& f) {
	auto bit = [&] { return rnd() % 4 == 0; };
	f.align = 1 + rnd() % 4;
	f.left_margin = bit() ? (int)(rnd() % 500) - 100 : 0;
	f.indent = bit() ? -200 : 0;
	f.right_margin = bit() ? 40000 : 0;
	f.space_before = bit() ? 10 : 0;
	f.space_after = bit() ? 20 : 0;
	f.ruler = bit() ? 4 : 0;
	f.ruler_ink = bit() ? Color(0, 0, 255) : Color(0, 0, 0);
	f.ruler_style = rnd() % 3;
	f.tab_size = bit() ? 100 : 296;
	f.bullet = rnd() % 6;
	f.line_spacing = -(int)(rnd() % 3);
	f.new_page = bit();
	f.keep_together = bit();
	f.keep_with_next = bit();
	f.orphan_control = bit();
	if(bit())
		f.label = "label:1";
	if(bit()) {
		f.before_number = "(";
		f.after_number = ";)";
		// Level 0 always gets a style, 1 to 6, while level 1 may have 0, none. Counters are not
		// set here, as they are not part of the format.
		f.number[0] = 1 + rnd() % 6;
		f.number[1] = rnd() % 7;
		f.reset_number = bit();
	}
	if(bit()) {
		RichTab& t = f.tabs.Add();
		t.position = 100 + rnd() % 1000 + (bit() ? RICHTAB_FROM_RIGHT : 0);
		t.align = 1 + rnd() % 3;
		t.fill = rnd() % 4;
	}
	if(bit()) {
		f.new_header_footer = true;
		f.header_qtf = "[* h^^`]";
		f.footer_qtf = "f";
	}
}

RichPara RandomPara(std::mt19937& rnd) {
	// Each sample holds something the reader would take for markup if the writer failed to escape
	// it: cell and row separators, brackets, a hex escape, a page break.
	static const wchar *texts[] = { L"plain text", L"a:b::c", L"[x]{y}|z", L"\x10d\x161", L"tab\tand\xa0nbsp",
	                                L"`quote\\ back", L"--||::++&&__", L"@$41;^^" };
	RichPara p;
	RandomParaFormat(rnd, p.format);
	int n = 1 + rnd() % 4;
	for(int i = 0; i < n; i++) {
		RichCharFormat f = RandomFormat(rnd);
		if(rnd() % 6 == 0) {
			// The data has a zero byte in front, hence the explicit length of 6, and a backquote
			// at the end.
			RichObject o("Thing", String("\0data`", 6));
			o.SetSize(10 + rnd() % 100, 20);
			o.SetAspectFlag(rnd() % 2);
			o.SetBaselineOffset(rnd() % 2 ? 3 : 0);
			p.CatObject(o, f);
		}
		else if(rnd() % 6 == 0)
			p.CatField("qtfecho", "param", f);
		else
			p.CatText(texts[rnd() % 8], f);
	}
	// Runs end on text: the format of a paragraph is the format of its last character.
	p.CatText(L"end", RandomFormat(rnd));
	p.format.char_format = p.parts.Top().format;
	return p;
}

// The texts are compared first with an assertion, which leaves this function on a difference. The
// loop over the characters depends on it, as it uses the length of `a` for positions in `b`.
void ExpectSamePara(const RichPara& a, const RichPara& b) {
	ASSERT_EQ(a.GetText(), b.GetText());
	const RichParaFormat &f = a.format, &g = b.format;
	EXPECT_EQ(f.align, g.align);
	EXPECT_EQ(f.left_margin, g.left_margin);
	EXPECT_EQ(f.indent, g.indent);
	EXPECT_EQ(f.right_margin, g.right_margin);
	EXPECT_EQ(f.space_before, g.space_before);
	EXPECT_EQ(f.space_after, g.space_after);
	EXPECT_EQ(f.ruler, g.ruler);
	EXPECT_EQ(f.ruler_ink, g.ruler_ink);
	EXPECT_EQ(f.ruler_style, g.ruler_style);
	EXPECT_EQ(f.tab_size, g.tab_size);
	EXPECT_EQ(f.bullet, g.bullet);
	EXPECT_EQ(f.line_spacing, g.line_spacing);
	EXPECT_EQ(f.new_page, g.new_page);
	EXPECT_EQ(f.keep_together, g.keep_together);
	EXPECT_EQ(f.keep_with_next, g.keep_with_next);
	EXPECT_EQ(f.orphan_control, g.orphan_control);
	EXPECT_EQ(f.label, g.label);
	EXPECT_FALSE(RichParaFormat::NumberingDiffers(f, g));
	ASSERT_EQ(f.tabs.GetCount(), g.tabs.GetCount());
	for(int i = 0; i < f.tabs.GetCount(); i++)
		EXPECT_TRUE(f.tabs[i] == g.tabs[i]);
	EXPECT_EQ(f.new_header_footer, g.new_header_footer);
	EXPECT_EQ(f.header_qtf, g.header_qtf);
	EXPECT_EQ(f.footer_qtf, g.footer_qtf);
	// Runs of one format may come back joined: compare the format of every character.
	for(int pos = 0; pos < a.GetLength(); pos++) {
		// FindPart overwrites the position it is given, so each paragraph needs a copy of its own.
		// The same character may be in parts of different index on the two sides.
		int pa = pos, pb = pos;
		const RichPara::Part& x = a.parts[a.FindPart(pa)];
		const RichPara::Part& y = b.parts[b.FindPart(pb)];
		SCOPED_TRACE(pos);
		EXPECT_EQ(x.format.font.GetFace(), y.format.font.GetFace());
		EXPECT_EQ(x.format.font.GetFlags(), y.format.font.GetFlags());
		EXPECT_EQ(x.format.font.GetHeight(), y.format.font.GetHeight());
		EXPECT_EQ(x.format.language, y.format.language);
		EXPECT_EQ(x.format.ink, y.format.ink);
		EXPECT_EQ(x.format.paper, y.format.paper);
		EXPECT_EQ(x.format.link, y.format.link);
		EXPECT_TRUE(x.format.index_entry == y.format.index_entry);
		EXPECT_EQ(x.format.script, y.format.script);
		EXPECT_EQ(x.format.capitals, y.format.capitals);
		EXPECT_EQ(x.format.dashed, y.format.dashed);
		EXPECT_EQ(x.IsObject(), y.IsObject());
		if(x.IsObject()) {
			EXPECT_EQ(x.object.GetTypeName(), y.object.GetTypeName());
			EXPECT_EQ(x.object.GetData(), y.object.GetData());
			EXPECT_EQ(x.object.GetSize(), y.object.GetSize());
			EXPECT_EQ(x.object.GetAspectFlag(), y.object.GetAspectFlag());
			EXPECT_EQ(x.object.GetBaselineOffset(), y.object.GetBaselineOffset());
		}
		EXPECT_EQ(x.field_id, y.field_id);
		EXPECT_EQ(x.field_param, y.field_param);
	}
}

// Declared ahead because tables contain texts and texts contain tables. Each side brings the style
// map of its own document, `sa` for `a` and `sb` for `b`, which GetPara needs to build the full
// format.
void ExpectSameText(const RichTxt& a, const RichTxt& b, const RichStyleMap& sa, const RichStyleMap& sb);

void ExpectSameTable(const RichTable& a, const RichTable& b, const RichStyleMap& sa, const RichStyleMap& sb) {
	const RichTableFormat &f = a.GetFormat(), &g = b.GetFormat();
	ASSERT_EQ(a.GetRows(), b.GetRows());
	ASSERT_EQ(a.GetColumns(), b.GetColumns());
	for(int j = 0; j < a.GetColumns(); j++)
		EXPECT_EQ(f.column_widths[j], g.column_widths[j]);
	EXPECT_EQ(f.left_margin, g.left_margin);
	EXPECT_EQ(f.space_after, g.space_after);
	EXPECT_EQ(f.frame_width, g.frame_width);
	EXPECT_EQ(f.frame_color, g.frame_color);
	EXPECT_EQ(f.grid_width, g.grid_width);
	EXPECT_EQ(f.grid_color, g.grid_color);
	EXPECT_EQ(f.header_rows, g.header_rows);
	EXPECT_EQ(f.keep, g.keep);
	for(int i = 0; i < a.GetRows(); i++)
		for(int j = 0; j < a.GetColumns(); j++) {
			SCOPED_TRACE(Sprintf("cell %d, %d", i, j).Begin());
			EXPECT_EQ(a.IsMaster(i, j), b.IsMaster(i, j));
			const RichCell &c = a.Get(i, j), &d = b.Get(i, j);
			EXPECT_EQ(c.vspan, d.vspan);
			EXPECT_EQ(c.hspan, d.hspan);
			EXPECT_EQ(c.format.border, d.format.border);
			EXPECT_EQ(c.format.margin, d.format.margin);
			EXPECT_EQ(c.format.align, d.format.align);
			EXPECT_EQ(c.format.min_height, d.format.min_height);
			EXPECT_EQ(c.format.color, d.format.color);
			EXPECT_EQ(c.format.border_color, d.format.border_color);
			EXPECT_EQ(c.format.keep, d.format.keep);
			EXPECT_EQ(c.format.curved_corners, d.format.curved_corners);
			// Text under a span is left out of the comparison, but the formats of covered cells
			// are still compared, since such cells are written too.
			if(a.IsMaster(i, j))
				ExpectSameText(c.text, d.text, sa, sb);
		}
}

void ExpectSameText(const RichTxt& a, const RichTxt& b, const RichStyleMap& sa, const RichStyleMap& sb) {
	ASSERT_EQ(a.GetPartCount(), b.GetPartCount());
	for(int i = 0; i < a.GetPartCount(); i++) {
		SCOPED_TRACE(i);
		// The kind of the part has to agree before either side is taken as a table or a paragraph.
		ASSERT_EQ(a.IsTablePart(i), b.IsTablePart(i));
		if(a.IsTablePart(i))
			ExpectSameTable(a.GetTable(i), b.GetTable(i), sa, sb);
		else
			ExpectSamePara(a.GetPara(i, sa), b.GetPara(i, sb));
	}
}

// Only a table at depth 0 can get an inner one, which bounds the recursion at two levels. Column
// weights are random too, so the widths have to survive scaling and reading.
RichTable RandomTable(std::mt19937& rnd, const RichStyleMap& styles, int depth) {
	RichTable t;
	int columns = 1 + rnd() % 3, rows = 1 + rnd() % 3;
	for(int j = 0; j < columns; j++)
		t.AddColumn(1 + rnd() % 5);
	RichTableFormat f = t.GetFormat();
	f.left_margin = rnd() % 2 ? 50 : 0;
	f.space_after = rnd() % 2 ? 30 : 0;
	f.frame_width = rnd() % 20;
	f.frame_color = Color(rnd() % 256, 0, 0);
	f.grid_width = rnd() % 5;
	f.grid_color = rnd() % 2 ? Color(0, 0, 0) : Color(0, 200, 0);
	f.header_rows = rnd() % 2;
	f.keep = rnd() % 2;
	f.column_widths = t.GetFormat().column_widths;
	t.SetFormat(f);
	for(int i = 0; i < rows; i++)
		for(int j = 0; j < columns; j++) {
			RichTxt text;
			text.AddPara(RandomPara(rnd), styles);
			if(depth < 1 && rnd() % 5 == 0) {
				text.AddTable(RandomTable(rnd, styles, depth + 1));
				// The inner table gets a paragraph after it, so the text of a cell always ends
				// with a paragraph.
				text.AddPara(RandomPara(rnd), styles);
			}
			t.SetPick(i, j, std::move(text));
			RichCellFormat cf;
			cf.border = Rect(rnd() % 3, rnd() % 3, rnd() % 3, rnd() % 3);
			cf.margin = rnd() % 2 ? Rect(25, 15, 25, 15) : Rect(rnd() % 40, 1, 2, 3);
			cf.align = 1 + rnd() % 3;
			cf.min_height = rnd() % 2 ? 0 : 100;
			cf.color = rnd() % 2 ? Color(255, 255, 255) : Color(rnd() % 256, 1, 2);
			cf.border_color = rnd() % 2 ? Color(0, 0, 0) : Color(3, 2, 1);
			cf.keep = rnd() % 3 == 0;
			cf.curved_corners = rnd() % 3 == 0;
			t.SetFormat(i, j, cf);
			// Spans are set without regard to the edge or to other spans, so they can reach
			// outside or overlap. Normalize settles that at the end and has to come after the last
			// SetSpan; without it the table read back could differ from this one.
			if(rnd() % 4 == 0)
				t.SetSpan(i, j, rnd() % 2, rnd() % 2);
		}
	t.Normalize();
	return t;
}

} // namespace

TEST(QtfWrite, EmptyParagraphsAndDelimitedTextsReadBack) {
	RichParaFormat plain;
	RichParaFormat page = plain;
	page.new_page = true;
	RichParaFormat bold = plain;
	bold.char_format.font.Bold();
	RichParaFormat high = plain;
	high.char_format.font.Height(200);
	RichParaFormat label = plain;
	// The label holds a line feed, which the reader ignores in ordinary markup, and an "&", which
	// would end a paragraph there.
	label.label = "one\ntwo&";
	struct Case {
		const char *name;
		RichParaFormat format;
	} cases[] = {{"page break", page}, {"bold", bold}, {"height", high}, {"label", label}};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// As the last paragraph of the text, and as the text of a cell.
		RichText doc;
		doc.Cat(TextRun(L"first"));
		// No text is added to this paragraph, so its format has no character to attach to and can
		// easily get lost in writing.
		RichPara last;
		last.format = c.format;
		doc.Cat(last);
		String qtf = WriteQtf(doc);
		RichText back = ParseQtf(qtf);
		ASSERT_EQ(back.GetPartCount(), 2);
		RichPara p = back.GetPara(1, back.GetStyles());
		EXPECT_EQ(p.format.new_page, c.format.new_page);
		EXPECT_EQ(p.format.char_format.font.IsBold(), c.format.char_format.font.IsBold());
		EXPECT_EQ(p.format.char_format.font.GetHeight(), c.format.char_format.font.GetHeight());
		EXPECT_EQ(p.format.label, c.format.label);
		EXPECT_EQ(WriteQtf(back), qtf);
		RichTable t;
		t.AddColumn(1);
		t.AddColumn(1);
		RichTxt cell;
		cell.AddPara(last, doc.GetStyles());
		t.SetPick(0, 0, std::move(cell));
		RichTxt other;
		other.AddPara(TextRun(L"cell"), doc.GetStyles());
		t.SetPick(0, 1, std::move(other));
		t.Normalize();
		RichText table;
		table.AddTable(std::move(t));
		// The text after the table shows that an empty paragraph in a cell does not upset where
		// the table ends.
		table.Cat(TextRun(L"after"));
		String tq = WriteQtf(table);
		RichText tb = ParseQtf(tq);
		ASSERT_TRUE(tb.IsTablePart(0));
		RichPara q = tb.GetTable(0).Get(0, 0).text.GetPara(0, tb.GetStyles());
		EXPECT_EQ(q.format.char_format.font.IsBold(), c.format.char_format.font.IsBold());
		EXPECT_EQ(q.format.char_format.font.GetHeight(), c.format.char_format.font.GetHeight());
		EXPECT_EQ(WriteQtf(tb), tq);
	}
	// A cell whose text has no parts (as taking its text out leaves it) reads back empty,
	// and what follows the table stays after it.
	RichTable bare;
	bare.AddColumn(1);
	bare.AddColumn(1);
	RichTxt one;
	one.AddPara(TextRun(L"a"), RichStyleMap());
	bare.SetPick(0, 0, std::move(one));
	// This cell gets a text without even an empty paragraph, which differs from the cells above.
	bare.SetPick(0, 1, RichTxt());
	RichText around;
	around.AddTable(std::move(bare));
	around.Cat(TextRun(L"after"));
	RichText read = ParseQtf(WriteQtf(around));
	ASSERT_EQ(read.GetPartCount(), 2);
	EXPECT_EQ(read.GetTable(0).Get(0, 1).text.TextLength(), 0);
	EXPECT_EQ(read.GetPara(1, read.GetStyles()).GetText(), WString(L"after"));
	// Line feeds in the names of styles, links and fields.
	RichText doc;
	Uuid id;
	id.Generate();
	RichStyle style;
	// A line feed written as it is would be skipped on reading, and the name would come back as
	// "twolines".
	style.name = "two\nlines";
	doc.SetStyle(id, style);
	RichCharFormat linked;
	linked.link = "a\nb";
	RichPara p = TextRun(L"x", linked);
	p.format.style_id = id;
	doc.Cat(p);
	RichText back = ParseQtf(WriteQtf(doc));
	EXPECT_EQ(back.GetStyle(id).name, "two\nlines");
	EXPECT_EQ(back.GetPara(0, back.GetStyles()).parts[0].format.link, "a\nb");
}

TEST(QtfWrite, RandomDocumentsReadBackAsWritten) {
	// Without the registration the reader would drop the fields, and every paragraph with one
	// would come back shorter.
	RegisterFieldType("qtfecho", sEchoField);
	std::mt19937 rnd(99);
	for(int round = 0; round < 60; round++) {
		RichText doc;
		Uuid sid;
		sid.Generate();
		RichStyle s;
		s.name = "Styled";
		s.format.align = 2;
		s.format.char_format.font.Italic();
		doc.SetStyle(sid, s);
		int parts = 1 + rnd() % 5;
		for(int i = 0; i < parts; i++)
			if(rnd() % 4 == 0)
				doc.AddTable(RandomTable(rnd, doc.GetStyles(), 0));
			else {
				RichPara p = RandomPara(rnd);
				if(rnd() % 3 == 0)
					p.format.style_id = sid;
				doc.Cat(p);
			}
		// A document that would end with a table gets a closing paragraph, so the texts compared
		// here end with one.
		if(doc.IsTablePart(doc.GetPartCount() - 1))
			doc.Cat(RandomPara(rnd));
		// Every second round is written with line breaks, which must not change what is read.
		int flags = round % 2 ? QTF_BODY | QTF_CRLF : QTF_BODY;
		String qtf = WriteQtf(doc, CHARSET_UTF8, flags);
		SCOPED_TRACE(qtf.Begin());
		RichText back;
		// TryParseQtf reports an error directly; ParseQtf would turn it into a paragraph and the
		// failure would show up as a difference in the text.
		ASSERT_TRUE(TryParseQtf(back, qtf));
		EXPECT_EQ(back.GetStyle(sid).name, "Styled");
		ExpectSameText(doc, back, doc.GetStyles(), back.GetStyles());
		// Besides equal content, the same flags must give the same string again, which also
		// catches differences in things the comparison above does not look at.
		EXPECT_EQ(WriteQtf(back, CHARSET_UTF8, flags), qtf);
	}
}
