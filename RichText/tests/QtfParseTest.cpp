// Reading QTF: every construct of the markup gives the documented structure; errors end the
// text with an error paragraph; malformed input never breaks the reader.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

#include <random>

using namespace Qel;

namespace {

String Utf8(const WString& w) {
	return Utf16ToUtf8(w);
}

String ParaText(const RichText& doc, int i) {
	return Utf8(doc.Get(i).GetText());
}

// The part returned lives inside `keep`, not in the document, so the document may be a temporary.
// The reference holds until `keep` is assigned again; a second call with the same `keep` replaces
// what the first one returned.
const RichPara::Part& PartOf(const RichText& doc, int para, int part, RichPara& keep) {
	keep = doc.Get(para);
	return keep.parts[part];
}

// The empty style map is enough because just the text is read; formats taken this way would not
// reflect the styles of the document.
String TableCellText(const RichTable& t, int i, int j, int para = 0) {
	return Utf8(t.Get(i, j).text.GetPara(para, RichStyleMap()).GetText());
}

const char *kUuid = "0123456789ABCDEF0123456789ABCDEF";

struct EchoField : RichPara::FieldType {
	// The brackets make an expansion distinguishable from the bare parameter.
	OwnerArray<RichPara::Part> Expand(const String& param, const HashMap<String, Value>&,
	                                  const RichCharFormat& format) const override {
		OwnerArray<RichPara::Part> r;
		r.Add().text = Utf8ToWString("<" + param + ">");
		r.Top().format = format;
		return r;
	}
} sEchoField;

} // namespace

TEST(QtfParse, ParagraphsAndEscapes) {
	// "&" ends a paragraph and so opens another, which is why "abc&" gives two and even empty
	// input gives one. Line ends and tabs in the markup are ignored, except between \x01 bytes,
	// where text is taken literally and a line feed starts a paragraph. "@$10d;" is a character by
	// its hex code, U+010D, while the control character 1F is dropped.
	struct Case { const char *qtf; std::vector<const char *> paras; } cases[] = {
		{ "",             {""} },
		{ "abc",          {"abc"} },
		{ "abc&",         {"abc", ""} },
		{ "a&&b",         {"a", "", "b"} },
		{ "`[x\\]",       {"[x]"} },
		{ "@$41;@$1F;B",  {"AB"} },
		{ "@$10d;",       {"\xc4\x8d"} },
		{ "a@b+c^d-e:f$g{h}i|j", {"a@b+c^d-e:f$g{h}i|j"} },
		{ "a\r\n\tb",     {"ab"} },
		{ "a_b-|c",       {"a\xc2\xa0" "b\tc"} },
		{ "\x01[raw]\nline\tx\x01y", {"[raw]", "line\txy"} },
		{ "\xc4\x8d\xe2\x82\xac", {"\xc4\x8d\xe2\x82\xac"} },
	};
	for(const Case& c : cases) {
		RichText doc = ParseQtf(c.qtf);
		ASSERT_EQ(doc.GetPartCount(), (int)c.paras.size()) << c.qtf;
		for(int i = 0; i < doc.GetPartCount(); i++)
			EXPECT_EQ(ParaText(doc, i), c.paras[i]) << c.qtf << " #" << i;
	}
}

TEST(QtfParse, CharacterFormats) {
	RichPara keep;
	// The space ends the codes and is not part of the text; the closing bracket restores the
	// format from before the opening one.
	RichText doc = ParseQtf("[* abc]def");
	ASSERT_EQ(doc.GetPartCount(), 1);
	EXPECT_TRUE(PartOf(doc, 0, 0, keep).format.font.IsBold());
	EXPECT_EQ(keep.parts[0].text, WString(L"abc"));
	EXPECT_FALSE(keep.parts[1].format.font.IsBold());

	// Codes run up to the space, so this "]" does not close the group: "]x" leaves no text, and
	// "y" is still bold.
	RichText open = ParseQtf("[*]x y");
	ASSERT_EQ(ParaText(open, 0), "y");
	EXPECT_TRUE(PartOf(open, 0, 0, keep).format.font.IsBold());

	// Without a code the face is 2 and the height 100. Colour components keep their low eight
	// bits: 300 becomes 300 - 256 = 44, -1 becomes 255 and -3 becomes 253. In "(1.2-3)" the minus
	// sign both separates and negates the third number. One number alone stands for all three
	// components.
	struct Case { const char *qtf; int face, height; Color ink; } cases[] = {
		{ "[3 x]",     2, 100, Color(0, 0, 0) },
		{ "[7 x]",     2, 234, Color(0, 0, 0) },
		{ "[+150 x]",  2, 150, Color(0, 0, 0) },
		{ "[R x]",     1, 100, Color(0, 0, 0) },
		{ "[C5 x]",    3, 167, Color(0, 0, 0) },
		{ "[@(255) x]", 2, 100, Color(255, 255, 255) },
		{ "[@(1.2.3) x]", 2, 100, Color(1, 2, 3) },
		{ "[@(1.2-3) x]", 2, 100, Color(1, 2, 253) },
		{ "[@(300.-1) x]", 2, 100, Color(44, 255, 0) },
		{ "[@X x]",    2, 100, Color(255, 255, 255) },
		{ "[@# x]",    2, 100, Color(128, 0, 0) },
		{ "[@6 x]",    2, 100, Color(255, 0, 0) },
		{ "[@m x]",    2, 100, Color(128, 0, 255) },
		{ "[@N x]",    2, 100, Color() },
	};
	for(const Case& c : cases) {
		RichText d = ParseQtf(c.qtf);
		const RichCharFormat& f = PartOf(d, 0, 0, keep).format;
		EXPECT_EQ(f.font.GetFace(), c.face) << c.qtf;
		EXPECT_EQ(f.font.GetRawHeight(), c.height) << c.qtf;
		EXPECT_EQ(f.ink, c.ink) << c.qtf;
	}

	RichText g = ParseQtf("[g x]");
	EXPECT_EQ(PartOf(g, 0, 0, keep).format.font.GetFace(), 0);
	// The height comes from a call rather than a constant, as the GUI font depends on the system
	// the test runs on.
	EXPECT_EQ(keep.parts[0].format.font.GetRawHeight(), QtfGuiFontHeight());

	// Codes follow each other without separators, so those with a text carry their own terminator:
	// "^" ends the link and ";" the index entry.
	RichText flags = ParseQtf("[/_-Tcd`$y^http://x^I\xc4\x8d;%% x]");
	const RichCharFormat& f = PartOf(flags, 0, 0, keep).format;
	EXPECT_TRUE(f.font.IsItalic() && f.font.IsUnderline() && f.font.IsStrikeout() && f.font.IsNonAntiAliased());
	EXPECT_TRUE(f.capitals && f.dashed);
	EXPECT_EQ(f.script, 1);
	EXPECT_EQ(f.paper, Color(255, 255, 0));
	EXPECT_EQ(f.link, "http://x");
	EXPECT_EQ(f.index_entry, WString(L"\x10d"));
	EXPECT_EQ(f.language, LANG_EN_US);

	EXPECT_EQ(PartOf(ParseQtf("[%- x]"), 0, 0, keep).format.language, 0);
	EXPECT_EQ(PartOf(ParseQtf("[%CS-CZ x]"), 0, 0, keep).format.language, LANG_CS_CZ);
	// A single "," would set the script to 2; the second one takes it back.
	EXPECT_EQ(PartOf(ParseQtf("[,, x]"), 0, 0, keep).format.script, 0);
	EXPECT_EQ(PartOf(ParseQtf("[.1 x]"), 0, 0, keep).format.font.GetFace(), 1);
}

TEST(QtfParse, ParagraphFormats) {
	// One group may set every one of these, and numbers end where the next code letter begins.
	// Stored values are not always the digits of the markup: "O2" gives bullet 3 and "pd" a line
	// spacing of -2.
	RichText doc = ParseQtf("[=l100r-5i-200b10a20H3hRL1t200PkKQpdO2:here:~~~100~>=.>300 x]");
	RichParaFormat f = doc.Get(0).format;
	EXPECT_EQ(f.align, 3);
	EXPECT_EQ(f.left_margin, 100);
	EXPECT_EQ(f.right_margin, -5);
	EXPECT_EQ(f.indent, -200);
	EXPECT_EQ(f.space_before, 10);
	EXPECT_EQ(f.space_after, 20);
	EXPECT_EQ(f.ruler, 3);
	EXPECT_EQ(f.ruler_ink, Color(255, 0, 0));
	EXPECT_EQ(f.ruler_style, 1);
	EXPECT_EQ(f.tab_size, 200);
	EXPECT_TRUE(f.new_page && f.keep_together && f.keep_with_next && f.orphan_control);
	EXPECT_EQ(f.line_spacing, -2);
	EXPECT_EQ(f.bullet, 3);
	EXPECT_EQ(f.label, "here");
	ASSERT_EQ(f.tabs.GetCount(), 2);
	EXPECT_EQ(f.tabs[0].position, 100);
	EXPECT_EQ(f.tabs[0].align, 1);
	// A tab measured from the right edge shares the position field with the others; the added
	// RICHTAB_FROM_RIGHT tells them apart.
	EXPECT_EQ(f.tabs[1].position, 300 + RICHTAB_FROM_RIGHT);
	EXPECT_EQ(f.tabs[1].align, 3);
	EXPECT_EQ(f.tabs[1].fill, 1);

	RichParaFormat n = ParseQtf("[N1a-I!n(;m);tPhead^^foot^^ x]").Get(0).format;
	EXPECT_EQ(n.number[0], 1);
	EXPECT_EQ(n.number[1], 3);
	EXPECT_EQ(n.number[2], 0);
	EXPECT_EQ(n.number[3], 6);
	EXPECT_TRUE(n.reset_number);
	EXPECT_EQ(n.before_number, "(");
	EXPECT_EQ(n.after_number, ")");
	EXPECT_TRUE(n.new_header_footer);
	EXPECT_EQ(n.header_qtf, "head");
	EXPECT_EQ(n.footer_qtf, "foot");
	EXPECT_EQ(ParseQtf("[o x]").Get(0).format.indent, 150);
}

TEST(QtfParse, TablesWithExplicitColumns) {
	// The numbers are ratios, scaled to a sum of 10000. Of 1:2 the first column gets 10000 / 3 =
	// 3333 and the last one the remaining 6667, so nothing is lost to rounding. Three cells in two
	// columns make two rows, with the missing cell left empty.
	RichText doc = ParseQtf("{{1:2 a||b||c}}");
	ASSERT_EQ(doc.GetPartCount(), 1);
	ASSERT_TRUE(doc.IsTablePart(0));
	const RichTable& t = doc.GetTable(0);
	EXPECT_EQ(t.GetColumns(), 2);
	EXPECT_EQ(t.GetRows(), 2);
	EXPECT_EQ(t.GetFormat().column_widths[0], 3333);
	EXPECT_EQ(t.GetFormat().column_widths[1], 6667);
	EXPECT_EQ(TableCellText(t, 0, 0), "a");
	EXPECT_EQ(TableCellText(t, 0, 1), "b");
	EXPECT_EQ(TableCellText(t, 1, 0), "c");
	EXPECT_EQ(TableCellText(t, 1, 1), "");

	// One "&" directly after the closing braces belongs to the table and adds no empty paragraph,
	// so both spellings give the same document.
	for(const char *qtf : {"{{1 a}}&b", "{{1 a}}b"}) {
		RichText d = ParseQtf(qtf);
		ASSERT_EQ(d.GetPartCount(), 2) << qtf;
		EXPECT_TRUE(d.IsTablePart(0));
		EXPECT_EQ(ParaText(d, 1), "b");
	}

	// The text before an inner table is ended as a paragraph of its own, which puts the table at
	// index 1.
	RichText nested = ParseQtf("{{1 x{{1 in}}}}");
	const RichTxt& cell = nested.GetTable(0).Get(0, 0).text;
	ASSERT_EQ(cell.GetPartCount(), 2);
	EXPECT_TRUE(cell.IsTablePart(1));
	EXPECT_EQ(Utf8(cell.GetTable(1).Get(0, 0).text.GetPara(0, RichStyleMap()).GetText()), "in");

	// The codes of the table and those of its first cell stand together before the first space. In
	// "l20/30" the first number is the border and the second the margin. A later cell starts from
	// the format of the one before it and changes what its "::" codes name, but the keep flag is
	// not carried over.
	RichText formats = ParseQtf("{{1:1<100;f5g7G6K@3l20/30vH50k a::R9 b}}");
	const RichTable& ft = formats.GetTable(0);
	EXPECT_EQ(ft.GetFormat().left_margin, 100);
	EXPECT_EQ(ft.GetFormat().frame_width, 5);
	EXPECT_EQ(ft.GetFormat().grid_width, 7);
	EXPECT_EQ(ft.GetFormat().grid_color, Color(255, 0, 0));
	EXPECT_TRUE(ft.GetFormat().keep);
	const RichCellFormat& a = ft.Get(0, 0).format;
	EXPECT_EQ(a.color, Color(128, 0, 0));
	EXPECT_EQ(a.border.left, 20);
	EXPECT_EQ(a.margin.left, 30);
	EXPECT_EQ(a.align, 2);
	EXPECT_EQ(a.min_height, 50);
	EXPECT_TRUE(a.keep);
	EXPECT_EQ(TableCellText(ft, 0, 1), "b");
	EXPECT_EQ(ft.Get(0, 1).format.border_color, Color(255, 255, 0));
	EXPECT_EQ(ft.Get(0, 1).format.color, Color(128, 0, 0)); // carried from the previous cell
	EXPECT_FALSE(ft.Get(0, 1).format.keep);

	// Covered positions are counted and written too, so nine cells fill the 3 x 3 grid in order:
	// a, b, c, then d, e, f, then g, h, i. The "-1" makes a cover b, and "+1" makes d cover g, yet
	// h is still found at row 2, column 1.
	RichText spans = ParseQtf("{{1:1:1-1 a||b||c::+1 d||e||f||g||h||i}}");
	const RichTable& st = spans.GetTable(0);
	EXPECT_EQ(st.Get(0, 0).hspan, 1);
	EXPECT_FALSE(st.IsMaster(0, 1));
	EXPECT_EQ(st.Get(1, 0).vspan, 1);
	EXPECT_EQ(TableCellText(st, 2, 1), "h");
}

TEST(QtfParse, SimpleTables) {
	// Here the rows are given by "--" and the column count by the widest row. The last cell of a
	// shorter row spans what is left, so c covers both columns.
	RichText doc = ParseQtf("++a||b--c++");
	ASSERT_TRUE(doc.IsTablePart(0));
	const RichTable& t = doc.GetTable(0);
	EXPECT_EQ(t.GetColumns(), 2);
	EXPECT_EQ(t.GetFormat().column_widths[0], 5000);
	EXPECT_EQ(t.GetFormat().grid_width, 10);
	EXPECT_EQ(TableCellText(t, 1, 0), "c");
	EXPECT_EQ(t.Get(1, 0).hspan, 1);

	// The number after "::" is the weight of the column, 1 if not given: 10000 * 2 / 3 = 6666, and
	// the last column takes the remaining 3334.
	RichText w = ParseQtf("++a::2 ||b++");
	EXPECT_EQ(w.GetTable(0).GetFormat().column_widths[0], 6666);
	EXPECT_EQ(w.GetTable(0).GetFormat().column_widths[1], 3334);

	RichText after = ParseQtf("++a++&b");
	ASSERT_EQ(after.GetPartCount(), 3); // the table is added at once: "&" ends a paragraph
	EXPECT_EQ(ParaText(after, 2), "b");

	RichText in_cell = ParseQtf("{{1 ++a++}}");
	EXPECT_TRUE(in_cell.GetTable(0).Get(0, 0).text.IsTablePart(0));
	// Inside a cell too, "&" after a simple table ends an empty paragraph, unlike "&" after "}}".
	RichText amp = ParseQtf("{{1 ++a++&}}");
	EXPECT_EQ(amp.GetTable(0).Get(0, 0).text.GetPartCount(),
	          in_cell.GetTable(0).Get(0, 0).text.GetPartCount() + 1);
}

TEST(QtfParse, StylesAndTheirReferences) {
	// "$$1,1#" defines style 1, followed by style 1 again, from the format in force at that place,
	// here bold. Paragraphs refer to it by its number. No style 9 is defined, so the last
	// paragraph falls back to the default style.
	String qtf = String("[* $$1,1#") + kUuid + ":Strong][s1; x&][s9; y]"; // "&" takes the format in force
	RichText doc = ParseQtf(qtf);
	Uuid id = Uuid::Parse(kUuid);
	EXPECT_EQ(doc.GetStyle(id).name, "Strong");
	EXPECT_TRUE(doc.GetStyle(id).format.char_format.font.IsBold());
	RichPara x = doc.Get(0);
	EXPECT_TRUE(x.format.style_id == id);
	EXPECT_TRUE(x.parts[0].format.font.IsBold());
	EXPECT_TRUE(doc.Get(1).format.style_id.IsNullInstance());
	EXPECT_TRUE(doc.GetStyle(id).next == id);

	RichText named = ParseQtf(String("[/ $$3#") + kUuid + ":My style][s'My style' z]");
	EXPECT_TRUE(named.Get(0).format.style_id == id);
	EXPECT_TRUE(named.Get(0).parts[0].format.font.IsItalic());

	// The second number of a definition may name a style that comes later, as A does with B, so it
	// can be resolved only after the definitions are read. C names style 5, which never comes, and
	// its next style stays null. Its id is still 32 digits long: 31 ones and the 3.
	String a = "11111111111111111111111111111111", b = "22222222222222222222222222222222";
	RichText pair = ParseQtf("[ $$1,2#" + a + ":A][ $$2,1#" + b + ":B][ $$3,5#" + a.Mid(1) + "3:C]");
	EXPECT_TRUE(pair.GetStyle(Uuid::Parse(a)).next == Uuid::Parse(b));
	EXPECT_TRUE(pair.GetStyle(Uuid::Parse(b)).next == Uuid::Parse(a));
	EXPECT_TRUE(pair.GetStyle(Uuid::Parse(a.Mid(1) + "3")).next.IsNullInstance());

	// Text that names no style follows style 0, so redefining that one changes "x" as well.
	RichText def = ParseQtf("[= $$0#00000000000000000000000000000000:Default]x");
	EXPECT_EQ(def.Get(0).format.align, 3);
	EXPECT_EQ(def.GetStyle(Uuid()).format.align, 3);
}

TEST(QtfParse, ObjectsFieldsHeadersAndPages) {
	RegisterFieldType("qtfecho", sEchoField);
	RichPara keep;
	RichText f = ParseQtf("a{:qtfecho:p:}b{:nosuch:x:}c");
	RichPara p = f.Get(0);
	// The unknown field leaves no part behind, and "b" and "c" around it join into one run: text,
	// field, text.
	ASSERT_EQ(p.parts.GetCount(), 3);
	EXPECT_EQ(p.parts[1].field_id, "qtfecho");
	EXPECT_EQ(p.parts[1].field_param, "p");
	EXPECT_EQ(p.GetText(), WString(L"a\x7f" L"bc"));

	// The size in the markup is the display size and is independent of the 3 x 2 pixels in the
	// data. "&" between the numbers sets the aspect flag, "*" leaves it off, and "/7" is the
	// baseline offset.
	String png = CreatePNGObject(Image(ImageBuffer(3, 2)), 0, 0).GetData().To<String>();
	RichText o = ParseQtf("@@PING:100&200/7(" + Base64Encode(png) + ")");
	const RichObject& obj = PartOf(o, 0, 0, keep).object;
	EXPECT_EQ(obj.GetTypeName(), "PING");
	EXPECT_EQ(obj.GetSize(), Size(100, 200));
	EXPECT_EQ(obj.GetPixelSize(), Size(3, 2));
	EXPECT_TRUE(obj.GetAspectFlag());
	EXPECT_EQ(obj.GetBaselineOffset(), 7);

	// In quoted data a doubled backquote stands for one, and control bytes such as \x01 are
	// dropped.
	RichText raw = ParseQtf("@@Thing:10*20`ab``c\x01`");
	const RichObject& r = PartOf(raw, 0, 0, keep).object;
	EXPECT_EQ(r.GetTypeName(), "Thing");
	EXPECT_EQ(r.GetData(), Value(String("ab`c")));
	EXPECT_FALSE(r.GetAspectFlag());

	// The high-byte form: one head byte, then data bytes whose bit 7 comes from the head.
	RichText high = ParseQtf("@@Thing:1&1\x83\xc1\xc2\x80x");
	// The head 0x83 has bits 0 and 1 set, so the first two bytes keep their bit 7, while 0x80
	// loses it and becomes 0. The data ends at "x", the first byte below 0x80. The length is
	// passed because the expected string contains a zero byte.
	EXPECT_EQ(PartOf(high, 0, 0, keep).object.GetData(), Value(String("\xc1\xc2\x00", 3)));
	EXPECT_EQ(keep.parts[1].text, WString(L"x"));

	RichText h = ParseQtf("^Hhead^^^Ffoot^^x");
	EXPECT_EQ(h.GetHeaderQtf(), "head");
	EXPECT_EQ(h.GetFooterQtf(), "foot");

	// A page break ends the current paragraph and marks the next one.
	RichText pages = ParseQtf("a^^b");
	ASSERT_EQ(pages.GetPartCount(), 2);
	EXPECT_FALSE(pages.Get(0).format.new_page);
	EXPECT_TRUE(pages.Get(1).format.new_page);
	// As "&" has already ended "a", the break ends an empty paragraph, and "b" becomes the third.
	RichText empty = ParseQtf("a&^^b");
	ASSERT_EQ(empty.GetPartCount(), 3);
	EXPECT_TRUE(empty.Get(2).format.new_page);
}

TEST(QtfParse, ErrorsEndTheTextWithAnErrorParagraph) {
	// The message is appended to the text read so far in the open paragraph, followed by at most
	// 20 characters of the markup not yet read, as the second unmatched bracket shows.
	struct Case { const char *qtf; const char *last; } cases[] = {
		{ "[",                "ERROR: Unexpected end of text." },
		{ "ab]cd",            "abERROR: Unmatched ']': cd" },
		{ "x]0123456789012345678901234567890", "xERROR: Unmatched ']': 01234567890123456789" },
		{ "[.999 x]",         "ERROR: Invalid face number:  x]" },
		{ "$$1#12]",          "ERROR: Invalid UUID !: 12]" },
		{ "@@Drawing:100 200", "ERROR: Expected number:  200" },
		{ "a||b",             "ERROR: Not in table: b" }, // "a" was ended first
		{ "++{{1 a}}++",      "ERROR: {{ in ++ table: 1 a}}++" },
		{ "++a}}",            "ERROR: }} in ++ table." },
		{ "{{1",              "ERROR: Unexpected end of text in cell format." },
		{ "{{1 x::Z y}}",     "ERROR: Invalid cell format: Z y}}" },
		{ "[{_} \xf0\x9f\x98\x80]", "ERROR: Invalid UTF-8 sequence: \xf0\x9f\x98\x80]" },
		{ "[~x]",             "ERROR: Expected number: x]" },
	};
	for(const Case& c : cases) {
		RichText doc = ParseQtf(c.qtf);
		ASSERT_GE(doc.GetPartCount(), 1) << c.qtf;
		EXPECT_EQ(ParaText(doc, doc.GetPartCount() - 1), c.last) << c.qtf;
	}

	RichPara keep;
	RichText e = ParseQtf("[");
	ASSERT_EQ(e.GetPartCount(), 1);
	const RichCharFormat& f = PartOf(e, 0, 0, keep).format;
	EXPECT_TRUE(f.font.IsBold() && f.font.IsUnderline());
	EXPECT_EQ(f.font.GetRawHeight(), 84);
	EXPECT_EQ(f.ink, Color(128, 0, 0));

	// The finished cell "a" is lost with the table; just the paragraph being read, "b", is saved
	// to carry the message.
	RichText cell = ParseQtf("x&{{1 a||b]zz");
	ASSERT_EQ(cell.GetPartCount(), 2); // the open table is dropped, the error goes to the document
	EXPECT_EQ(ParaText(cell, 0), "x");
	EXPECT_EQ(ParaText(cell, 1), "bERROR: Unmatched ']': zz");

	// On failure TryParseQtf leaves the target as it was, whereas ParseQtf always returns a text,
	// with the error inside it.
	RichText target = ParseQtf("kept");
	EXPECT_FALSE(TryParseQtf(target, "["));
	EXPECT_EQ(ParaText(target, 0), "kept");
	EXPECT_TRUE(TryParseQtf(target, "new"));
	EXPECT_EQ(ParaText(target, 0), "new");
}

TEST(QtfParse, AccessKeyUnderlinesItsFirstLetterOnce) {
	// Underlining the key splits its run: "File" becomes "F" and "ile", both still bold. The later
	// "f" is not marked, because the first match uses the key up.
	RichText doc = ParseQtf("[* File] f", 'F');
	RichPara p = doc.Get(0);
	ASSERT_GE(p.parts.GetCount(), 3);
	EXPECT_EQ(p.parts[0].text, WString(L"F"));
	EXPECT_TRUE(p.parts[0].format.font.IsUnderline());
	EXPECT_TRUE(p.parts[0].format.font.IsBold());
	EXPECT_EQ(p.parts[1].text, WString(L"ile"));
	EXPECT_FALSE(p.parts[1].format.font.IsUnderline());
	EXPECT_FALSE(p.parts[2].format.font.IsUnderline());

	RichText none = ParseQtf("[* File] f", 'X');
	EXPECT_EQ(none.Get(0).parts.GetCount(), 2);
	// Letters are matched without their accents, so the key E finds the capital E with acute.
	RichText accent = ParseQtf("\xc3\x89xit", 'E');
	EXPECT_EQ(accent.Get(0).parts[0].text, WString(L"\xc9"));
	EXPECT_TRUE(accent.Get(0).parts[0].format.font.IsUnderline());
}

// Markup from outside: limits that keep a few bytes from asking for much.
TEST(QtfParse, HostileMarkupIsRefusedOrClipped) {
	// Style numbers below zero or close to INT_MAX are refused. The comparison stops after 22
	// characters, the length of the message, since the rest repeats markup.
	EXPECT_EQ(ParaText(ParseQtf("[ $$-1#0123]"), 0).Mid(0, 22), "ERROR: Expected number");
	EXPECT_EQ(ParaText(ParseQtf("[ $$2147483646:x]"), 0).Mid(0, 22), "ERROR: Expected number");
	RichText ref = ParseQtf("a@@#305419896;b");
	EXPECT_EQ(ParaText(ref, 0), "ab"); // object references are not taken from text

	// None of the tables is ever closed, so the reader has to stop on the way down. The test does
	// not fix the limit, only that 1000 levels exceed it.
	String deep;
	for(int i = 0; i < 1000; i++)
		deep.Cat("{{1 ");
	RichText d = ParseQtf(deep);
	EXPECT_EQ(ParaText(d, d.GetPartCount() - 1).Mid(0, 31), "ERROR: Tables nested too deeply");

	// Adding a row or column index to such a span would overflow an int, so spans have to be
	// clipped to the grid first.
	RichText spans = ParseQtf("{{1:1+2147483647-2147483647 a||b||c}}");
	ASSERT_TRUE(spans.IsTablePart(0));
	EXPECT_EQ(spans.GetTable(0).GetRows(), 1); // a covers everything: one cell is left
	EXPECT_EQ(spans.GetTable(0).GetColumns(), 1);

	// With every weight 0 there is no sum to divide the width by, and the table must still come
	// out with its two columns.
	RichText zero = ParseQtf("++::0 a||::0 b--::0 c++");
	ASSERT_TRUE(zero.IsTablePart(0));
	EXPECT_EQ(zero.GetTable(0).GetColumns(), 2);

	// Numbers too long for an int are clipped rather than wrapped. The lower end is -INT_MAX, not
	// INT_MIN, so it can be negated without overflow.
	RichText big = ParseQtf("[+99999999999999999999 x]&[l-99999999999999999999 y]");
	EXPECT_EQ(big.Get(1).format.left_margin, -INT_MAX);
}

TEST(QtfParse, SimpleTablesBeyondTheBoundAreRefused) {
	// A row of 3,000 cells, then 2,999 rows of one cell over all of them: 18 KB of markup
	// for a grid of 9 million cells.
	std::string qtf = "++";
	for(int i = 0; i < 3000; i++)
		qtf += i ? "||x" : "x";
	for(int i = 1; i < 3000; i++)
		qtf += "--x";
	qtf += "++";
	RichText doc;
	EXPECT_FALSE(TryParseQtf(doc, qtf.c_str()));
	RichText shown = ParseQtf(qtf.c_str());
	ASSERT_GT(shown.GetPartCount(), 0);
	// The refused table must not stay as the last part: the text ends with a paragraph, as after
	// other errors.
	EXPECT_TRUE(shown.IsParaPart(shown.GetPartCount() - 1));
	// A wide simple table within the bound stays.
	std::string wide = "++";
	for(int i = 0; i < 300; i++)
		wide += i ? "||x" : "x";
	wide += "--x++";
	ASSERT_TRUE(TryParseQtf(doc, wide.c_str()));
	ASSERT_TRUE(doc.IsTablePart(0));
	EXPECT_EQ(doc.GetTable(0).GetColumns(), 300);
}

TEST(QtfParse, RandomAndMutatedMarkupNeverBreaksTheReader) {
	const char *corpus[] = {
		"[* abc]def", "{{1:2 a||b||c}}", "++a||b--c++", "++a::2 ||b++", "[= $$1,1#0123456789ABCDEF0123456789ABCDEF:S][s1; x]",
		"@@PING:100&200(iVBORw0KGgo=)", "@@Thing:10*20`ab``c`", "{:qtfecho:p:}", "^Hhead^^a^^b", "[{_} \xc4\x8d]",
		"{{1:1<100;f5@3l20/30vH50-1k a::R9 b}}", "[N1a-I!n(;m); x]", "\x01raw\nx\x01", "[~>=.>300;pdO2 x]",
		"{{1 ++a::3 ||b--c++&}}", "@@T:1&1\x83\xc1\xc2\x80x", "[@(1.2-3)$(4) x]", "{{1 x{{1:1 in||::!* y}}}}",
	};
	// The characters of the markup, plus bytes that form broken UTF-8 when separated. The size
	// minus one below keeps the terminating zero out of the choice.
	const char alphabet[] = "[]{}|:-+&_`\\@$^#~*/!.,;0123456789 abcAHFNPsgtlnmi()\x01\xc4\x8d\xff";
	// The fixed seed makes a failing round come up again on the next run.
	std::mt19937 rnd(4321);
	for(int round = 0; round < 4000; round++) {
		std::string s;
		// One round in four is pure noise, half of that from all byte values but 0, which would
		// end the C string early. The others take a valid sample and damage it in one to four
		// places, which gets deeper into the reader than noise does.
		if(round % 4 == 0) {
			int n = rnd() % 60;
			for(int i = 0; i < n; i++)
				s += round % 8 == 0 ? (char)(1 + rnd() % 255) : alphabet[rnd() % (sizeof(alphabet) - 1)];
		}
		else {
			s = corpus[rnd() % (sizeof(corpus) / sizeof(*corpus))];
			int edits = 1 + rnd() % 4;
			for(int e = 0; e < edits; e++) {
				// The position may equal the length, which is valid for inserting and splicing but
				// not for erasing or replacing; those two check it.
				size_t at = s.empty() ? 0 : rnd() % (s.size() + 1);
				switch(rnd() % 4) {
				case 0: s.insert(at, 1, alphabet[rnd() % (sizeof(alphabet) - 1)]); break;
				case 1: if(at < s.size()) s.erase(at, 1); break;
				case 2: if(at < s.size()) s[at] = (char)(1 + rnd() % 255); break;
				case 3: s = s.substr(0, at) + corpus[rnd() % (sizeof(corpus) / sizeof(*corpus))] + s.substr(at); break;
				}
			}
		}
		SCOPED_TRACE(s);
		RichText doc = ParseQtf(s.c_str(), round % 3 ? 0 : 'A');
		// What was read must also write and read again.
		String again = WriteQtf(doc);
		// The first writing may differ from the input, as damaged markup has no single spelling.
		// From then on the writing has to be stable, so a second pass must give the same string.
		RichText back = ParseQtf(again);
		EXPECT_EQ(back.TextLength(), doc.TextLength());
		// What the writer wrote reads back to the same writing.
		EXPECT_EQ(WriteQtf(back), again);
	}
}
