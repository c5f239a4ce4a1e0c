// The table's rows as text, CSV and QTF, its column widths as text and its stored settings.
// (The clipboard and the CSV are read back by xclip and Python in ArrayCtrlInputTest.sh.)
#include "WidgetFixtures.h"

using namespace Qel;

namespace {

struct ExportCase : ::testing::Test {
	ArrayCtrl t;

	ExportCase() {
		t.AppendColumn("A", 1);
		t.AppendColumn("B", 1);
		t.AppendColumn("C", 2);
		t.SetFrame(GetNullFrame());
		t.PlaceRect(Rect(0, 0, 400 + ScrollBarStyle::Default().barSize, 100));
		t.ArrangeChildren();
		t.AppendRow3(1, "x", 2.5);
		t.AppendRow3(2, "y", Value());
	}
	String Store() {
		StringStream out;
		t.SerializeSettings(out);
		return out.GetResult();
	}
	bool Load(const String& data) {
		StringStream in(data);
		t.SerializeSettings(in);
		return !in.IsError();
	}
};

TEST_F(ExportCase, TextHasTabsBetweenCellsAndNoLineEndAfterTheLastRow) {
	EXPECT_EQ(t.AsText(ArrayCtrl::PlainCellText), "A\tB\tC\r\n1\tx\t2.5\r\n2\ty\t");
	EXPECT_EQ(t.AsText(ArrayCtrl::PlainCellText, false, "\t", "\r\n", nullptr), "1\tx\t2.5\r\n2\ty\t");
	EXPECT_EQ(t.AsText(ArrayCtrl::PlainCellText, true), "A\tB\tC\r\n"); // no cursor
	t.SetCursor(1);
	EXPECT_EQ(t.AsText(ArrayCtrl::PlainCellText, true, ",", "|", nullptr), "2,y,");
	t.MultiSelect();
	t.SelectRow(0);
	t.SelectRow(1, false);
	EXPECT_EQ(t.AsText(ArrayCtrl::PlainCellText, true, ",", "|", nullptr), "1,x,2.5");
}

TEST_F(ExportCase, HeaderLabelsStayOverTheirCellsAfterTabsMove) {
	t.GetHeader().MoveTab(0, 2);
	EXPECT_EQ(t.AsText(ArrayCtrl::PlainCellText, false, "\t", "\r\n", "\t", "\r\n"),
	          "A\tB\tC\r\n1\tx\t2.5\r\n2\ty\t");
}

TEST_F(ExportCase, CsvQuotesTextsOnly) {
	struct {
		Value v;
		const char *csv;
	} cases[] = {
		{5, "5"}, {true, "true"}, {2.5, "2.5"}, {int64(1) << 40, "1099511627776"},
		{Value(INT_NULL), ""}, {"", "\"\""}, {"a\"b", "\"a\"\"b\""}, {"x;y", "\"x;y\""},
	};
	for (const auto& c : cases)
		EXPECT_EQ(ArrayCtrl::CsvCellText(c.v), c.csv) << c.csv;
	EXPECT_EQ(t.AsCsv(false, ';', false), "1;\"x\";2.5\r\n2;\"y\";\"\"");
}

// A cell holding a byte of value 1 must not end the raw text QTF puts it in.
TEST_F(ExportCase, QtfKeepsEveryCellInsideItsRawText) {
	EXPECT_EQ(ArrayCtrl::QtfCellText("a[*b"), "\1a[*b\1");
	EXPECT_EQ(ArrayCtrl::QtfCellText("x\1[* bold]\1y"), "\1x[* bold]y\1");
	t.StoreCell(0, 1, "\1{{");
	String q = t.AsQtf(false, true);
	int ones = 0;
	for (char c : q)
		ones += c == 1;
	EXPECT_EQ(ones, 2 * 3 * 3); // two per cell: three header cells and six data cells
	EXPECT_TRUE(q.StartsWith("{{100:100:200@L [* "));
	EXPECT_TRUE(q.EndsWith("}}"));
}

// Read back by the rich-text parser, every cell of the QTF table keeps its own column's width
// (C is the wide one) after the tabs moved to the order B, C, A.
TEST_F(ExportCase, QtfWidthsStayWithTheirCellsAfterTabsMove) {
	t.GetHeader().MoveTab(0, 2);
	ASSERT_EQ(t.GetHeader().TabPixelWidth(1), 200);
	RichText rt = ParseQtf(t.AsQtf(false, true));
	ASSERT_EQ(rt.GetPartCount(), 1);
	ASSERT_TRUE(rt.IsTablePart(0));
	const RichTable& table = rt.GetTable(0);
	ASSERT_EQ(table.GetColumns(), 3);
	ASSERT_EQ(table.GetRows(), 3);
	const char *cells[3][3] = {{"A", "B", "C"}, {"1", "x", "2.5"}, {"2", "y", ""}};
	for (int r = 0; r < 3; r++)
		for (int c = 0; c < 3; c++)
			EXPECT_EQ(table.Get(r, c).text.ExtractPlainText(false).ToString(), cells[r][c]) << r << " " << c;
	const Vector<int>& w = table.GetFormat().column_widths;
	EXPECT_EQ(w[0], w[1]);
	EXPECT_EQ(w[2], 2 * w[0]);
}

TEST_F(ExportCase, ColumnWidthsAsText) {
	EXPECT_EQ(t.GetColumnWidthsText(), "100 100 200");
	t.SetColumnWidthsText("3");
	EXPECT_EQ(t.GetColumnWidthsText(), "200 66 134"); // ratios 3, 1 and 2
}

TEST_F(ExportCase, SettingsRoundTrip) {
	String s = Store();
	EXPECT_TRUE(s.EndsWith(String("\xFF\xFF\xFF\xFF\0", 5))); // no sort column, ascending
	EXPECT_TRUE(Load(s));
	EXPECT_EQ(t.GetSortColumn(), -1);
}

TEST_F(ExportCase, DamagedSettingsAreLoadErrors) {
	String good = Store();
	int n = good.GetLength();
	for (int cut = 0; cut < n; cut++)
		EXPECT_FALSE(Load(good.Mid(0, cut))) << "cut at " << cut;
	auto withSort = [&](int column, int descending) {
		String s = good.Mid(0, n - 5);
		for (int i = 0; i < 4; i++)
			s.Cat((column >> 8 * i) & 0xFF);
		s.Cat(descending);
		return s;
	};
	EXPECT_TRUE(Load(withSort(2, 1)));
	EXPECT_EQ(t.GetSortColumn(), 2);
	EXPECT_TRUE(t.IsSortDescending());
	EXPECT_FALSE(Load(withSort(3, 0)));
	EXPECT_FALSE(Load(withSort(-2, 0)));
	EXPECT_FALSE(Load(withSort(0x7FFFFFFF, 0)));
	EXPECT_FALSE(Load(withSort(0, 7)));
	EXPECT_EQ(t.GetSortColumn(), 2);
}

} // namespace
