// The table model: normalisation, spans, row and column editing, splitting, pasting, block
// formats, text positions and the change tracker.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

using namespace Qel;

namespace {

const RichStyleMap& NoStyles() {
	static RichStyleMap m;
	return m;
}

RichTxt CellText(const wchar *s) {
	RichTxt t;
	RichPara p;
	p.CatText(s, RichCharFormat());
	t.AddPara(p, NoStyles());
	return t;
}

// rows x columns of cells named "r,c", equal widths.
RichTable Grid(int rows, int columns) {
	RichTable t;
	for(int j = 0; j < columns; j++)
		t.AddColumn(100);
	for(int i = 0; i < rows; i++)
		for(int j = 0; j < columns; j++)
			t.SetPick(i, j, CellText(Utf8ToWString(Sprintf("%d,%d", i, j))));
	t.Normalize();
	return t;
}

WString TextOf(const RichTable& t, int i, int j) {
	return t.Get(i, j).text.GetPara(0, NoStyles()).GetText();
}

Vector<int> Widths(const RichTable& t) {
	return Vector<int>(t.GetFormat().column_widths);
}

} // namespace

TEST(RichTable, WidthsNormaliseTo10000) {
	struct Case { std::vector<int> in, out; } cases[] = {
		{ {1, 2},          {3333, 6667} },
		{ {0, 0},          {5000, 5000} },
		{ {7},             {10000} },
		{ {0, 0, 0},       {3333, 3333, 3334} },
		{ {5000, 5000},    {5000, 5000} },
		{ {2000000000, 2000000000}, {5000, 5000} }, // no overflow on the way
		{ {-100, 100},     {0, 10000} },             // a negative width counts as 0
	};
	for(const Case& c : cases) {
		RichTable t;
		for(int w : c.in)
			t.AddColumn(w);
		t.SetPick(0, (int)c.in.size() - 1, CellText(L"x"));
		t.Normalize();
		ASSERT_EQ(t.GetColumns(), (int)c.out.size());
		for(int i = 0; i < t.GetColumns(); i++)
			EXPECT_EQ(Widths(t)[i], c.out[i]) << c.in[0] << " " << i;
	}
}

TEST(RichTable, SpansAreClippedToTheGridAndTheHeader) {
	RichTable t = Grid(3, 2);
	t.SetSpan(0, 0, 5, 0);
	t.Normalize();
	EXPECT_EQ(t.Get(0, 0).vspan, 2);

	RichTable h = Grid(3, 2);
	RichTableFormat f = h.GetFormat();
	f.header_rows = 1;
	h.SetFormat(f);
	h.SetSpan(0, 0, 5, 0);
	h.Normalize();
	EXPECT_EQ(h.Get(0, 0).vspan, 0); // a header cell covers header rows only

	RichTable n = Grid(2, 2);
	n.SetSpan(1, 1, -3, -1);
	n.Normalize();
	EXPECT_EQ(n.Get(1, 1).vspan, 0);
	EXPECT_EQ(n.Get(1, 1).hspan, 0);
}

TEST(RichTable, CoveredCellsAreResetAndPointToTheirMaster) {
	RichTable t = Grid(2, 2);
	t.SetSpan(0, 0, 0, 1);
	t.Normalize();
	EXPECT_TRUE(t.IsMaster(0, 0));
	EXPECT_FALSE(t.IsMaster(0, 1));
	EXPECT_EQ(t.GetMaster(0, 1), Point(0, 0));
	EXPECT_EQ(t.Get(0, 1).hspan, 0);
	EXPECT_EQ(TextOf(t, 0, 1), WString());
	EXPECT_EQ(t.GetMaster(9, 9), Point(1, 1)); // clipped to the grid

	RichTable w = Grid(2, 3); // the second row keeps the columns
	w.SetSpan(0, 0, 0, 2);
	w.Normalize();
	EXPECT_EQ(w.Get(0, 1).hspan, 1); // covered columns to its right
	EXPECT_EQ(w.Get(0, 2).hspan, 0);
}

TEST(RichTable, RowsAndColumnsNoCellNeedsAreDropped) {
	RichTable t = Grid(3, 1);
	t.SetSpan(0, 0, 2, 0);
	t.Normalize();
	EXPECT_EQ(t.GetRows(), 1);
	EXPECT_EQ(t.Get(0, 0).vspan, 0);
	EXPECT_EQ(TextOf(t, 0, 0), WString(L"0,0"));

	RichTable two = Grid(3, 2);
	two.SetSpan(0, 0, 2, 0);
	two.Normalize();
	EXPECT_EQ(two.GetRows(), 3);
	EXPECT_EQ(two.Get(0, 0).vspan, 2);

	RichTable c = Grid(2, 3);
	c.SetSpan(0, 0, 0, 1);
	c.SetSpan(1, 0, 0, 1);
	c.Normalize();
	EXPECT_EQ(c.GetColumns(), 2);
	EXPECT_EQ(c.Get(0, 0).hspan, 0);
	EXPECT_EQ(Widths(c)[0], 6666); // the dropped width joins the column before it
	EXPECT_EQ(TextOf(c, 1, 1), WString(L"1,2"));
}

TEST(RichTable, DroppingManyRowsAndColumnsTakesOnePass) {
	// One cell over 10,000 columns, and one over 10,000 rows beside a column of its own.
	RichTable wide;
	for(int j = 0; j < 10000; j++)
		wide.AddColumn(1);
	wide.SetPick(0, 0, CellText(L"w"));
	wide.SetSpan(0, 0, 0, 9999);
	wide.Normalize();
	EXPECT_EQ(wide.GetColumns(), 1);
	EXPECT_EQ(Widths(wide)[0], 10000);
	EXPECT_EQ(wide.Get(0, 0).hspan, 0);
	RichTable tall;
	tall.AddColumn(1);
	tall.AddColumn(1);
	tall.SetPick(0, 0, CellText(L"t"));
	tall.SetSpan(0, 0, 9999, 0);
	tall.SetSpan(0, 1, 9998, 0);
	tall.SetPick(9999, 1, CellText(L"end"));
	tall.Normalize();
	EXPECT_EQ(tall.GetRows(), 2);
	EXPECT_EQ(tall.Get(0, 0).vspan, 1);
	EXPECT_EQ(tall.Get(0, 1).vspan, 0);
	EXPECT_EQ(TextOf(tall, 1, 1), WString(L"end"));
	// Cells that start in a dropped row start in the next row kept; the header loses the
	// rows dropped in it.
	RichTable moved = Grid(4, 2);
	RichTableFormat f = moved.GetFormat();
	f.header_rows = 2;
	moved.SetFormat(f);
	moved.SetSpan(0, 0, 1, 0);
	moved.SetSpan(0, 1, 1, 0);
	moved.SetSpan(2, 0, 1, 0);
	moved.SetSpan(2, 1, 1, 0);
	moved.Normalize();
	EXPECT_EQ(moved.GetRows(), 2);
	EXPECT_EQ(moved.GetFormat().header_rows, 1);
	EXPECT_EQ(TextOf(moved, 1, 1), WString(L"2,1"));
	// A cell from row 0 over rows 0-1 and one from row 1 over rows 1-2: no cell starts and
	// ends in row 1, so it goes, and the second cell starts in the row after it.
	RichTable stair = Grid(3, 2);
	stair.SetSpan(0, 0, 1, 0);
	stair.SetSpan(1, 1, 1, 0);
	stair.Normalize();
	EXPECT_EQ(stair.GetRows(), 2);
	EXPECT_EQ(stair.Get(0, 0).vspan, 0);
	EXPECT_EQ(stair.Get(1, 1).vspan, 0);
	EXPECT_EQ(TextOf(stair, 1, 1), WString(L"1,1"));
	EXPECT_EQ(TextOf(stair, 1, 0), WString(L"2,0"));
}

TEST(RichTable, RemoveAndInsertColumnsAdjustSpans) {
	RichTable t = Grid(2, 3);
	t.SetSpan(0, 0, 0, 1);
	t.Normalize();
	t.RemoveColumn(1);
	EXPECT_EQ(t.GetColumns(), 2);
	EXPECT_EQ(t.Get(0, 0).hspan, 0);
	EXPECT_EQ(TextOf(t, 1, 1), WString(L"1,2"));

	RichTable u = Grid(2, 3);
	u.SetSpan(0, 0, 0, 1);
	u.Normalize();
	u.InsertColumn(1, NoStyles());
	EXPECT_EQ(u.GetColumns(), 4);
	EXPECT_EQ(u.Get(0, 0).hspan, 2);
	EXPECT_EQ(TextOf(u, 1, 2), WString(L"1,1"));
	EXPECT_EQ(TextOf(u, 1, 1), WString());
	int sum = 0;
	for(int w : Widths(u))
		sum += w;
	EXPECT_EQ(sum, 10000);

	RichTable end = Grid(1, 2);
	end.InsertColumn(2, NoStyles());
	EXPECT_EQ(end.GetColumns(), 3);
}

TEST(RichTable, InsertAndRemoveRows) {
	RichTable t = Grid(3, 2);
	RichCellFormat f;
	f.align = 1;
	t.SetFormat(1, 0, f);
	t.SetSpan(0, 1, 1, 0);
	t.Normalize();
	t.InsertRow(1, NoStyles());
	EXPECT_EQ(t.GetRows(), 4);
	EXPECT_EQ(t.Get(0, 1).vspan, 2);     // the span over the new row grows
	EXPECT_EQ(t.Get(1, 0).format.align, 1); // formats from the row below (the old row 1)
	EXPECT_EQ(TextOf(t, 1, 0), WString());
	EXPECT_EQ(TextOf(t, 2, 0), WString(L"1,0"));
	t.RemoveRow(1);
	EXPECT_EQ(t.GetRows(), 3);
	EXPECT_EQ(t.Get(0, 1).vspan, 1);
	t.InsertRow(3, NoStyles());
	EXPECT_EQ(t.GetRows(), 4);

	RichTable h = Grid(2, 1);
	RichTableFormat tf = h.GetFormat();
	tf.header_rows = 1;
	h.SetFormat(tf);
	h.InsertRow(0, NoStyles());
	EXPECT_EQ(h.GetFormat().header_rows, 2);
	h.RemoveRow(0);
	EXPECT_EQ(h.GetFormat().header_rows, 1);
}

TEST(RichTable, SplitCell) {
	RichTable t = Grid(1, 1);
	RichCellFormat f;
	f.border = Rect(5, 5, 5, 5);
	t.SetFormat(0, 0, f);
	t.SplitCell(Point(0, 0), Size(2, 2), NoStyles());
	ASSERT_EQ(t.GetRows(), 2);
	ASSERT_EQ(t.GetColumns(), 2);
	EXPECT_EQ(Widths(t)[0], 5000);
	EXPECT_EQ(Widths(t)[1], 5000);
	for(int i = 0; i < 2; i++)
		for(int j = 0; j < 2; j++) {
			EXPECT_TRUE(t.IsMaster(i, j));
			EXPECT_EQ(t.Get(i, j).format.border, f.border) << i << j;
		}
	EXPECT_EQ(TextOf(t, 0, 0), WString(L"0,0"));
	EXPECT_EQ(TextOf(t, 1, 1), WString());

	RichTable wide = Grid(1, 1);
	wide.SplitCell(Point(0, 0), Size(300, 1), NoStyles());
	EXPECT_EQ(wide.GetColumns(), 1);

	// A merged 2 x 2 cell split into 1 x 2 rows: two cells, each over both columns.
	RichTable m = Grid(3, 3); // the third row keeps the columns and rows
	m.SetSpan(0, 0, 1, 1);
	m.Normalize();
	m.SplitCell(Point(0, 0), Size(1, 2), NoStyles());
	EXPECT_EQ(m.GetRows(), 3);
	EXPECT_TRUE(m.IsMaster(1, 0));
	EXPECT_EQ(m.Get(0, 0).hspan, 1);
	EXPECT_EQ(m.Get(1, 0).hspan, 1);
	EXPECT_EQ(m.Get(0, 0).vspan, 0);

	// Fewer rows than the cell covers: the last new cell keeps the rest of the rectangle.
	RichTable v = Grid(3, 2);
	v.SetSpan(0, 0, 2, 0);
	v.Normalize();
	v.SplitCell(Point(0, 0), Size(1, 2), NoStyles());
	EXPECT_EQ(v.GetRows(), 3);
	EXPECT_EQ(v.Get(0, 0).vspan, 0);
	EXPECT_TRUE(v.IsMaster(1, 0));
	EXPECT_EQ(v.Get(1, 0).vspan, 1);
	EXPECT_FALSE(v.IsMaster(2, 0));

	// In a 2 x 2 table, splitting the top left cell in two columns widens the cell under it.
	RichTable g = Grid(2, 2);
	g.SplitCell(Point(0, 0), Size(2, 1), NoStyles());
	EXPECT_EQ(g.GetColumns(), 3);
	EXPECT_TRUE(g.IsMaster(0, 1));
	EXPECT_EQ(g.Get(1, 0).hspan, 1);
	EXPECT_EQ(TextOf(g, 1, 0), WString(L"1,0"));
	EXPECT_EQ(TextOf(g, 1, 2), WString(L"1,1"));
	EXPECT_EQ(Widths(g)[0] + Widths(g)[1], 5000);
}

TEST(RichTable, PasteGrowsRowsAndDropsColumnsBeyondTheEdge) {
	RichTable t = Grid(2, 2);
	RichTable other = Grid(2, 2);
	other.SetPick(0, 0, CellText(L"A"));
	other.SetPick(1, 1, CellText(L"D"));
	t.Paste(Point(1, 1), other);
	EXPECT_EQ(t.GetRows(), 3);
	EXPECT_EQ(t.GetColumns(), 2);
	EXPECT_EQ(TextOf(t, 1, 1), WString(L"A"));
	EXPECT_EQ(TextOf(t, 2, 1), WString(L"1,0"));
	EXPECT_EQ(TextOf(t, 2, 0), WString(L"1,0")); // a copy of the last row
	EXPECT_EQ(TextOf(t, 0, 0), WString(L"0,0"));

	RichTable block = RichTable::CopyRect(Grid(3, 3), Rect(1, 1, 2, 2));
	EXPECT_EQ(block.GetRows(), 2);
	EXPECT_EQ(block.GetColumns(), 2);
	EXPECT_EQ(TextOf(block, 0, 0), WString(L"1,1"));
}

TEST(RichTable, BlockFormatsMarkWhatDiffers) {
	RichTable t = Grid(1, 2);
	RichCellFormat a, b;
	a.border.left = 10;
	b.border.left = 20;
	a.color = b.color = Color(1, 2, 3);
	a.keep = true;
	t.SetFormat(0, 0, a);
	t.SetFormat(0, 1, b);
	RichCellFormat f = t.GetCellFormat(Rect(0, 0, 1, 0));
	EXPECT_EQ(f.border.left, INT_NULL);
	EXPECT_EQ(f.border.top, 0);
	EXPECT_EQ(f.color, Color(1, 2, 3));
	EXPECT_TRUE(f.keep);
	t.SetCellFormat(Rect(0, 0, 1, 0), f, false, false);
	EXPECT_EQ(t.Get(0, 0).format.border.left, 10);
	EXPECT_EQ(t.Get(0, 1).format.border.left, 20);
	EXPECT_FALSE(t.Get(0, 1).format.keep);

	b.border_color = Color(9, 9, 9);
	t.SetFormat(0, 1, b);
	f = t.GetCellFormat(Rect(0, 0, 1, 0));
	EXPECT_EQ(f.border_color, MIXED_CELL_COLOR);
	f.margin.top = 77;
	t.SetCellFormat(Rect(0, 0, 1, 0), f, true, false);
	EXPECT_EQ(t.Get(0, 1).format.border_color, Color(9, 9, 9));
	EXPECT_EQ(t.Get(0, 0).format.margin.top, 77);
	EXPECT_EQ(t.Get(0, 1).format.margin.top, 77);
	EXPECT_TRUE(t.Get(0, 1).format.keep);
}

TEST(RichTable, NormalizeRectTakesInWholeMasters) {
	RichTable t = Grid(3, 3);
	t.SetSpan(0, 1, 1, 1);
	t.Normalize();
	Rect r(0, 1, 1, 1);
	t.NormalizeRect(r);
	EXPECT_EQ(r, Rect(0, 0, 2, 1));
	EXPECT_TRUE(t.IsRowCovered(1) == false);
	EXPECT_FALSE(t.IsColumnCovered(1));
	EXPECT_TRUE(t.IsColumnCovered(2) == false);
}

TEST(RichTable, TextPositionsOverMasterCells) {
	RichTable t;
	t.AddColumn(1);
	t.AddColumn(1);
	t.SetPick(0, 0, CellText(L"ab"));
	t.SetPick(0, 1, CellText(L"c"));
	t.Normalize();
	EXPECT_EQ(t.GetLength(), 4);
	int pos = 3;
	EXPECT_EQ(t.FindCell(pos), Point(1, 0));
	EXPECT_EQ(pos, 0);
	pos = 2;
	EXPECT_EQ(t.FindCell(pos), Point(0, 0));
	EXPECT_EQ(pos, 2);
	EXPECT_EQ(t.GetCellPos(0, 1), 3);
	EXPECT_EQ(RichTable().GetLength(), 0);

	RichTxt nested = CellText(L"x");
	nested.AddTable(Grid(1, 1));
	t.SetPick(0, 1, std::move(nested));
	t.Normalize();
	EXPECT_EQ(t.GetTableCount(), 1);
	EXPECT_EQ(t.GetTableCountBefore(0, 1), 0);
	EXPECT_EQ(t.GetLength(), 3 + (1 + 1 + 3) );
}

TEST(RichTable, TrackerFollowsOneEditedCell) {
	RichTable t = Grid(3, 2);
	EXPECT_EQ(t.GetTracker(), RichTable::DIRTY);
	t.SetClipInvalid();
	t.InvalidateRow(1, 1);
	EXPECT_EQ(t.GetTracker(), RichTable::TRACKING);
	EXPECT_EQ(t.GetTracked(), Point(1, 1));
	t.InvalidateRow(1, 1);
	EXPECT_EQ(t.GetTracker(), RichTable::TRACKING);
	t.InvalidateRow(2, 0);
	EXPECT_EQ(t.GetTracker(), RichTable::DIRTY);

	RichTableFormat f = t.GetFormat();
	f.header_rows = 1;
	t.SetFormat(f);
	t.Normalize();
	t.SetClipInvalid();
	t.InvalidateRow(0, 0);
	EXPECT_EQ(t.GetTracker(), RichTable::DIRTY);
}
