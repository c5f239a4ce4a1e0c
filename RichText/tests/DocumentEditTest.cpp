// Range operations on documents: position information through tables, cursor constraints,
// removing, inserting, copying, format gathering and changes, and appending.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

using namespace Qel;

namespace {

String Text(const RichText& d, int i) {
	return d.Get(i).GetText().ToString();
}

} // namespace

TEST(DocumentEdit, PositionInformation) {
	RichText doc = ParseQtf("ab&{{1:1 cd||ef}}&gh");
	RichPosInfo a = doc.PositionInfo(1);
	EXPECT_EQ(a.chr, 'b');
	EXPECT_EQ(a.level, 0);
	EXPECT_EQ(doc.PositionInfo(2).chr, 10); // the paragraph's end
	int cell1 = 3 + 3 + 1;                  // "ab", its end, then the second cell's text
	RichPosInfo shallow = doc.PositionInfo(cell1, 1);
	EXPECT_EQ(shallow.level, 1);
	EXPECT_EQ(shallow.table_number, 1);
	EXPECT_EQ(shallow.cell, Point(1, 0));
	EXPECT_EQ(shallow.pos_in_cell, 1);
	EXPECT_EQ(shallow.para_length, 0); // the paragraph fields are not filled
	RichPosInfo deep = doc.PositionInfo(cell1);
	EXPECT_EQ(deep.chr, 'f');
	EXPECT_EQ(deep.para_length, 2);
	RichPosInfo past = doc.PositionInfo(1000);
	EXPECT_EQ(past.chr, 63);
	EXPECT_EQ(past.para_part, past.para_part_count);
}

TEST(DocumentEdit, CursorsLeaveTables) {
	RichText doc = ParseQtf("ab&{{1:1 cd||ef}}&gh");
	int table = 3, after = doc.GetTable(1).GetLength() + 4;
	EXPECT_EQ(doc.ConstrainCursor(0, table + 1), after);  // forward: the paragraph after
	EXPECT_EQ(doc.ConstrainCursor(after + 1, table + 1), 2); // backward: the end of the one before
	EXPECT_EQ(doc.ConstrainCursor(0, 1), 1);
	// Inside a cell the cursor stays in the cell's text.
	EXPECT_EQ(doc.ConstrainCursor(table + 1, 100), table + 2);
}

TEST(DocumentEdit, RemoveJoinsParagraphs) {
	RichText doc = ParseQtf("[< first&][> second]");
	doc.RemoveText(3, 6); // "st&sec"
	ASSERT_EQ(doc.GetPartCount(), 1);
	EXPECT_EQ(Text(doc, 0), "firond");
	EXPECT_EQ(doc.Get(0).format.align, 2); // the second paragraph's format
	RichText one = ParseQtf("abcdef");
	one.RemoveText(1, 3);
	EXPECT_EQ(Text(one, 0), "aef");
}

TEST(DocumentEdit, EditsPastTheFirstPartReachTheirOwnParagraph) {
	RichText doc = ParseQtf("aa&bb&cc");
	doc.RemoveText(3, 1);
	EXPECT_EQ(Text(doc, 0), "aa");
	EXPECT_EQ(Text(doc, 1), "b");
	doc.Insert(5, ParseQtf("x"));
	EXPECT_EQ(Text(doc, 1), "b");
	EXPECT_EQ(Text(doc, 2), "xcc");
}

TEST(DocumentEdit, InsertKeepsTheRightFormats) {
	RichText doc = ParseQtf("[> target]");
	doc.Insert(3, ParseQtf("[= XY]"));
	EXPECT_EQ(Text(doc, 0), "tarXYget");
	EXPECT_EQ(doc.Get(0).format.align, 2);
	RichText two = ParseQtf("[> target]");
	two.Insert(3, ParseQtf("[= one&][< two]"));
	ASSERT_EQ(two.GetPartCount(), 2);
	EXPECT_EQ(Text(two, 0), "tarone");
	EXPECT_EQ(two.Get(0).format.align, 3);
	EXPECT_EQ(Text(two, 1), "twoget");
	EXPECT_EQ(two.Get(1).format.align, 2);
}

// The parts of a document as text: paragraphs by their text, tables as "<table length>".
String Parts(const RichText& d) {
	String s;
	for(int i = 0; i < d.GetPartCount(); i++) {
		if(i)
			s.Cat("|");
		s.Cat(d.IsTablePart(i) ? Sprintf("<table %d>", d.GetTable(i).GetLength()) : Text(d, i));
	}
	return s;
}

TEST(DocumentEdit, InsertedTablesLandAsTables) {
	// A paragraph before a first table or after a last one holds the split target's head or
	// tail: one more end position each.
	struct Case { const char *doc; int pos; const char *text; const char *want; int more; } cases[] = {
		{"abc",     1, "{{1:1 t||u}}x",      "a|<table 3>|xbc",             1},
		{"abc",     1, "{{1:1 t||u}}",       "a|<table 3>|bc",              2},
		{"abc",     0, "{{1:1 t||u}}x",      "|<table 3>|xabc",             1},
		{"abc",     3, "{{1:1 t||u}}",       "abc|<table 3>|",              2},
		{"abc",     1, "{{1 t}}&y&{{1 u}}z", "a|<table 1>|y|<table 1>|zbc", 1},
		{"abc",     1, "x&{{1 t}}",          "ax|<table 1>|bc",             1},
		{"ab&{{1:1 cd||ef}}", 4, "{{1 t}}x", "ab|<table 9>",                1},
	};
	for(const Case& c : cases) {
		RichText doc = ParseQtf(c.doc);
		RichText in = ParseQtf(c.text);
		int before = doc.TextLength();
		doc.Insert(c.pos, in);
		EXPECT_EQ(Parts(doc), c.want) << c.doc << " + " << c.text;
		EXPECT_EQ(doc.TextLength(), before + in.TextLength() + c.more) << c.doc << " + " << c.text;
	}
	// Into a cell: the cell's text takes the table.
	RichText doc = ParseQtf("ab&{{1:1 cd||ef}}");
	doc.Insert(4, ParseQtf("{{1 t}}x"));
	const RichTxt& cell = doc.GetTable(1).Get(0, 0).text;
	ASSERT_EQ(cell.GetPartCount(), 3);
	EXPECT_TRUE(cell.IsTablePart(1));
	EXPECT_EQ(cell.GetPara(2, doc.GetStyles()).GetText(), WString("xd"));
}

TEST(DocumentEdit, RemovingARangeThatEndsInATableIsRefused) {
	RichText doc = ParseQtf("ab&{{1:1 cd||ef}}&gh"); // a0 b1 | table 3..8 | g9 h10
	struct Case { int pos, count; bool removed; const char *want; } cases[] = {
		{1, 2,   false, "ab|<table 5>|gh"}, // up to the table's first position
		{1, 4,   false, "ab|<table 5>|gh"}, // into the first cell
		{1, 9,   true,  "ah"},              // over the whole table
		{4, 8,   true,  "ab|<table 4>|gh"}, // from a cell: cut at the cell's end
		{9, 3,   true,  "ab|<table 5>|"},
		{0, 100, true,  ""},
		{50, 2,  false, "ab|<table 5>|gh"}, // beyond the text
	};
	for(const Case& c : cases) {
		RichText d = doc;
		EXPECT_EQ(d.RemoveText(c.pos, c.count), c.removed) << c.pos << "+" << c.count;
		EXPECT_EQ(Parts(d), c.want) << c.pos << "+" << c.count;
	}
}

TEST(DocumentEdit, CopyAndAppend) {
	RichText doc = ParseQtf("abc&def&ghi");
	RichText c = doc.Copy(1, 5);
	ASSERT_EQ(c.GetPartCount(), 2);
	EXPECT_EQ(Text(c, 0), "bc");
	EXPECT_EQ(Text(c, 1), "de");
	// A range reaching past a cell's end gets an extra empty paragraph.
	RichText t = ParseQtf("{{1:1 xy||z}}");
	RichText cell = t.Copy(0, 10);
	ASSERT_EQ(cell.GetPartCount(), 2);
	EXPECT_EQ(Text(cell, 0), "xy");
	EXPECT_EQ(cell.Get(1).GetLength(), 0);

	RichText more = ParseQtf("jk&lm");
	int before = doc.TextLength();
	doc.AppendText(std::move(more));
	EXPECT_EQ(doc.GetPartCount(), 5);
	EXPECT_EQ(doc.TextLength(), before + 1 + 5);
	EXPECT_EQ(Text(doc, 4), "lm");
	EXPECT_EQ(more.GetPartCount(), 0);
}

TEST(DocumentEdit, FormatsOfRanges) {
	RichText doc = ParseQtf("[* bold][/ ital]&[* more]");
	RichFormatInfo all = doc.GetFormatInfo(0, 12);
	EXPECT_FALSE(all.charvalid & RichFormatInfo::BOLD);
	RichFormatInfo head = doc.GetFormatInfo(0, 4);
	EXPECT_TRUE(head.charvalid & RichFormatInfo::BOLD);
	EXPECT_TRUE(head.char_format.font.IsBold());

	RichFormatInfo italic;
	italic.charvalid = RichFormatInfo::ITALIC;
	italic.char_format.font.Italic();
	doc.ApplyFormatInfo(1, italic, 2); // "ol"
	RichPara p = doc.Get(0);
	ASSERT_GE(p.parts.GetCount(), 3);
	EXPECT_FALSE(p.parts[0].format.font.IsItalic());
	EXPECT_TRUE(p.parts[1].format.font.IsItalic());
	EXPECT_EQ(p.parts[1].text, WString("ol"));
	EXPECT_EQ(p.GetText(), WString("boldital"));
}
