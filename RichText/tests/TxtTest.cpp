// The container: lengths, positions, the change record, serials and the paragraph walks.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

using namespace Qel;

namespace {

// The map is a static local, so the returned reference stays valid after the call.
const RichStyleMap& NoStyles() {
	static RichStyleMap m;
	return m;
}

RichPara Text(const wchar *s) {
	RichPara p;
	p.CatText(s, RichCharFormat());
	return p;
}

RichTxt Paras(std::initializer_list<const wchar *> texts) {
	RichTxt t;
	for(const wchar *s : texts)
		t.AddPara(Text(s), NoStyles());
	return t;
}

// A 1 x 2 table with the given cell texts.
RichTable TwoCells(const wchar *a, const wchar *b) {
	RichTable t;
	t.AddColumn(1);
	t.AddColumn(1);
	t.SetPick(0, 0, Paras({a}));
	t.SetPick(0, 1, Paras({b}));
	t.Normalize();
	return t;
}

// Marks the stored paragraph as laid out, as the layout does.
void LayOut(RichTxt& t, int i, int width, std::initializer_list<int> lines) {
	// Writing through the stored paragraph leaves the change record alone, so tests can call this
	// after Validate and still start from level 0.
	RichTxt::Para& p = t.GetStoredPara(i);
	p.layout_width = width;
	p.line_heights.Clear();
	for(int h : lines)
		p.line_heights.Add(h);
	// The spacing counts towards the old height: lines of 30 and 40 with 10 before and 20 after
	// make 100.
	p.space_before = 10;
	p.space_after = 20;
}

} // namespace

TEST(RichTxt, LengthsAndBlankness) {
	RichTxt t;
	EXPECT_EQ(t.TextLength(), 0);
	EXPECT_TRUE(t.IsBlank());
	// One end is counted between parts, so a text with no parts computes to -1; TextLength reports
	// 0 for it.
	EXPECT_EQ(t.ComputeLength(), -1);
	RichTxt one = Paras({L""});
	EXPECT_EQ(one.TextLength(), 0);
	EXPECT_TRUE(one.IsBlank());
	RichTxt two = Paras({L"", L""});
	EXPECT_EQ(two.TextLength(), 1);
	// Two empty paragraphs have an end between them, so the length is 1 and the text is no longer
	// blank.
	EXPECT_FALSE(two.IsBlank());
	RichTxt text = Paras({L"abc", L"de"});
	EXPECT_EQ(text.TextLength(), 6);
	EXPECT_EQ(text.PartStart(1), 4);
	text.AddTable(TwoCells(L"xy", L"z"));
	// The table counts 4: "xy", one cell end and "z". The extra 1 is the end of the paragraph
	// before it.
	EXPECT_EQ(text.TextLength(), 6 + 1 + 4);
	EXPECT_EQ(text.GetTableCount(), 1);
	text.RemovePart(0);
	// Removing "abc" takes its 3 characters and its end away, 11 - 4 = 7.
	EXPECT_EQ(text.TextLength(), 2 + 1 + 4);
}

TEST(RichTxt, FindPartPutsAPartEndInThatPart) {
	RichTxt t = Paras({L"abc", L"de", L"f"});
	struct Case { int pos, part, offset; } cases[] = {
		{0, 0, 0}, {3, 0, 3}, {4, 1, 0}, {6, 1, 2}, {7, 2, 0}, {8, 2, 1}, {9, 3, 0}, {50, 3, 0},
	};
	for(const Case& c : cases) {
		// FindPart overwrites its argument with the offset inside the part, so each case works on
		// a copy. The text is 8 long; a position past that gives the part count, 3, with offset 0.
		int pos = c.pos;
		EXPECT_EQ(t.FindPart(pos), c.part) << c.pos;
		EXPECT_EQ(pos, c.offset) << c.pos;
	}
}

TEST(RichTxt, ChangeRecordLevels) {
	RichTxt t = Paras({L"one", L"two", L"three"});
	// The levels seen here are 0 for no change, 2 for one paragraph whose old metrics are known, 3
	// for everything from the first changed paragraph on, and 4 for the whole text.
	EXPECT_EQ(t.GetChangeLevel(), 4);
	t.Validate();
	EXPECT_EQ(t.GetChangeLevel(), 0);

	// A paragraph never laid out: everything from it on.
	t.SetPara(1, Text(L"2"), NoStyles());
	EXPECT_EQ(t.GetChangeLevel(), 3);
	EXPECT_EQ(t.GetFirstChanged(), 1);

	t.Validate();
	// With a layout in place before the edit, the record can keep the paragraph's old width and
	// height, which makes level 2 possible.
	LayOut(t, 1, 500, {30, 40});
	LayOut(t, 2, 500, {30});
	t.SetPara(1, Text(L"second"), NoStyles());
	EXPECT_EQ(t.GetChangeLevel(), 2);
	EXPECT_EQ(t.GetFirstChanged(), 1);
	EXPECT_EQ(t.GetOldWidth(), 500);
	EXPECT_EQ(t.GetOldHeight(), 30 + 40 + 10 + 20);
	// The old metrics now live in the change record only; the stored paragraph itself counts as
	// not laid out.
	EXPECT_EQ(t.GetStoredPara(1).layout_width, -1);
	t.SetPara(1, Text(L"again"), NoStyles()); // the same paragraph: the first metrics stay
	EXPECT_EQ(t.GetChangeLevel(), 2);
	// By the second edit the paragraph has no layout left to measure, so the 100 can only come
	// from the first edit.
	EXPECT_EQ(t.GetOldHeight(), 100);
	// Level 2 describes a single paragraph. A change to another one, here never laid out, widens
	// the record to level 3, and the first changed index drops from 1 to 0.
	t.SetPara(0, Text(L"first"), NoStyles());
	EXPECT_EQ(t.GetChangeLevel(), 3);
	EXPECT_EQ(t.GetFirstChanged(), 0);

	// A numbering level that changes may renumber what follows.
	t.Validate();
	// The paragraph has a layout, so the level 3 below comes from the numbering and not from
	// missing metrics.
	LayOut(t, 2, 500, {30});
	RichPara numbered = Text(L"1.");
	numbered.format.number[0] = 1;
	t.SetPara(2, numbered, NoStyles());
	EXPECT_EQ(t.GetChangeLevel(), 3);
	EXPECT_EQ(t.GetFirstChanged(), 2);
	EXPECT_EQ(t.GetStoredPara(2).number_level, 1);
	EXPECT_FALSE(t.GetStoredPara(2).number_format.IsEmpty());
	EXPECT_EQ(t.GetStoredPara(2).number_format->number[0], 1);

	t.Validate();
	// Assigning a style is recorded from that paragraph on, even when the id is the null one.
	t.SetStoredStyle(1, Uuid());
	EXPECT_EQ(t.GetChangeLevel(), 3);
	EXPECT_EQ(t.GetFirstChanged(), 1);
}

TEST(RichTxt, CopiesGetSerialsOfTheirOwnAndNoLayout) {
	RichTxt t = Paras({L"abc"});
	LayOut(t, 0, 300, {20});
	RichTxt c = t;
	// The copy takes over the content but neither the serial nor the layout, and it starts as
	// wholly changed.
	EXPECT_NE(c.GetStoredPara(0).update_serial, t.GetStoredPara(0).update_serial);
	EXPECT_EQ(c.GetStoredPara(0).layout_width, -1);
	EXPECT_EQ(c.GetChangeLevel(), 4);
	EXPECT_EQ(c.GetPara(0, NoStyles()).GetText(), WString(L"abc"));
	uint64 before = t.GetStoredPara(0).update_serial;
	t.SetPara(0, Text(L"x"), NoStyles());
	// Replacing a paragraph gives it a higher serial, so an older serial never matches the new
	// content.
	EXPECT_GT(t.GetStoredPara(0).update_serial, before);
}

TEST(RichTxt, ParagraphsAreStoredAgainstTheirStyle) {
	RichStyleMap styles;
	Uuid id;
	id.Generate();
	// s refers to the style inside the map, so the later edits through it reach the paragraph by
	// way of styles.
	RichStyle& s = styles.Add(id, RichStyle());
	s.format.align = 3;
	s.format.char_format.font.Bold();
	// The style's format carries its own id, so copying that format into p also links the
	// paragraph to the style.
	s.format.style_id = id;

	RichPara p;
	p.format = s.format;
	p.CatText(L"bold like its style", s.format.char_format);
	RichTxt t;
	t.AddPara(p, styles);
	EXPECT_EQ(t.GetStoredPara(0).style_id, id);
	// Alignment and bold equal the style's and take no room in the packed content; the text has 19
	// characters.
	EXPECT_EQ(t.GetStoredPara(0).content.GetLength(), 4 + 19); // only the mask and the text

	// The stored paragraph is not touched. Reading it again must show the style's new alignment
	// and italic, because only differences from the style were packed.
	s.format.char_format.font.Bold(false).Italic();
	s.format.align = 2;
	RichPara q = t.GetPara(0, styles);
	EXPECT_EQ(q.format.align, 2);
	EXPECT_TRUE(q.parts[0].format.font.IsItalic());
	EXPECT_FALSE(q.parts[0].format.font.IsBold());
	EXPECT_EQ(q.format.style_id, id);

	RichPara d = t.GetParaWithStyle(0, Uuid(), styles); // a style the map lacks: the default
	EXPECT_EQ(d.format.align, 1);
	EXPECT_TRUE(d.format.style_id.IsNullInstance());
}

TEST(RichTxt, WalksVisitParagraphsAndCellsWithTheirPositions) {
	RichTxt t = Paras({L"ab"});
	t.AddTable(TwoCells(L"cde", L"f"));
	t.AddPara(Text(L"gh"), NoStyles());

	struct Upper : RichTxt::UpdateIterator {
		Vector<int> seen;
		int stop_at = -1;
		int Visit(int pos, RichPara& para) override {
			seen.Add(pos);
			// Stopping returns before the text is extended, so the paragraph stopped at is left as
			// it was.
			if(pos == stop_at)
				return STOP;
			para.CatText(L"!", RichCharFormat());
			return UPDATE;
		}
	} it;
	// The walk returns false when it reaches the end and true when a visit stops it.
	EXPECT_FALSE(t.UpdateParagraphs(it, 0, NoStyles()));
	ASSERT_EQ(it.seen.GetCount(), 4);
	EXPECT_EQ(it.seen[0], 0);
	// Positions in the text as updated so far.
	EXPECT_EQ(it.seen[1], 4);  // the first cell, after "ab!"
	EXPECT_EQ(it.seen[2], 9);  // the second cell, after "cde!"
	// "f!" starts at 9 and takes 2, and one end follows, which gives 12.
	EXPECT_EQ(it.seen[3], 12); // the paragraph after the table
	EXPECT_EQ(t.GetPara(0, NoStyles()).GetText(), WString(L"ab!"));
	EXPECT_EQ(t.GetTable(1).Get(0, 1).text.GetPara(0, NoStyles()).GetText(), WString(L"f!"));
	EXPECT_EQ(t.TextLength(), 3 + 1 + (4 + 1 + 2) + 1 + 3);

	Upper stopper;
	// The first walk left "ab!" and this one adds another mark before it stops, so the cell starts
	// at 4 + 1 = 5.
	stopper.stop_at = 5; // the first cell, after "ab!!"
	EXPECT_TRUE(t.UpdateParagraphs(stopper, 0, NoStyles()));
	EXPECT_EQ(stopper.seen.GetCount(), 2);
}

TEST(RichTxt, FindTablePosCountsOuterTablesBeforeNestedOnes) {
	RichTable inner = TwoCells(L"in1", L"in2");
	RichTable outer = TwoCells(L"abc", L"");
	RichTxt cell = Paras({L"xy"});
	cell.AddTable(std::move(inner));
	// The nested table goes into the second cell, after "xy", so table 2 lies inside table 1 and
	// the last table is number 3.
	outer.SetPick(0, 1, std::move(cell));
	outer.Normalize();
	RichTxt t = Paras({L"lead"});
	t.AddTable(std::move(outer));
	t.AddTable(TwoCells(L"p", L"q"));
	EXPECT_EQ(t.GetTableCount(), 3);

	// The arguments are table number, row and column. "lead" and its end put the table at 5, and
	// "abc" and its end put the second cell at 9.
	RichTablePos a = t.FindTablePos(1, 0, 1);
	EXPECT_EQ(a.level, 1);
	EXPECT_EQ(a.table_start, 5);
	EXPECT_EQ(a.pos, 5 + 4);

	RichTablePos b = t.FindTablePos(2, 0, 1);
	EXPECT_EQ(b.level, 2);
	EXPECT_EQ(b.columns, 2);
	// table_start is relative to the text that holds the table, while pos counts from the start of
	// the whole text, 16 here.
	EXPECT_EQ(b.table_start, 3);                // inside the cell text: after "xy"
	EXPECT_EQ(b.pos, 5 + 4 + 3 + 4);           // outer start, cell start, table start, cell pos

	RichTablePos c = t.FindTablePos(3, 0, 0);
	EXPECT_EQ(c.level, 1);
	// The outer table is 3 + 1 + 10 long, its second cell holding "xy", an end and 7 for the
	// nested table. The last table thus starts at 5 + 14 + 1 = 20.
	EXPECT_EQ(c.pos, t.PartStart(2));
}

TEST(RichTxt, FirstParaFormatLooksIntoALeadingTable) {
	RichTable table;
	table.AddColumn(1);
	RichPara p = Text(L"x");
	p.format.align = 4;
	RichTxt cell;
	cell.AddPara(p, NoStyles());
	table.SetPick(0, 0, std::move(cell));
	RichTxt t;
	t.AddTable(std::move(table));
	// With no paragraph before the table, the format comes from the first paragraph of its first
	// cell; a text without parts falls back to the default alignment 1.
	EXPECT_EQ(t.FirstParaFormat(NoStyles()).align, 4);
	EXPECT_EQ(RichTxt().FirstParaFormat(NoStyles()).align, 1);
}
