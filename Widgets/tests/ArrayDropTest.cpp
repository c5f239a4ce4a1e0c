// The table as a drop target without a window: the order in which a drag over it asks its
// drop callbacks (a table of cases), scrolling near its edges, rows moved within the table and
// an open edit that refuses to be accepted during a move.
#include "WidgetFixtures.h"

#include <string>

using namespace Qel;

namespace {

struct ValueEditor : Ctrl {
	Value value;
	bool  refuse = false;

	void  PutValue(const Value& v) override { value = v; ClearModified(); }
	Value FetchValue() const override       { return value; }
	bool  ConfirmInput() override           { return !refuse; }
	void  Type(const Value& v)              { value = v; MarkModified(); }
};

// Two columns 150 pixels wide, rows 16 high without grid lines; rows "r0", "r1", ...
struct DropTable {
	ArrayCtrl   t;
	std::string log;

	explicit DropTable(int rows) {
		t.AppendColumn("Key", 1);
		t.AppendColumn("Value", 1);
		t.HorzGrid(false).VertGrid(false);
		t.SetDefaultRowHeight(16);
		t.PlaceRect(Rect(0, 0, 300 + ScrollBarStyle::Default().barSize + 4, 300));
		t.ArrangeChildren();
		t.PlaceRect(Rect(0, 0, 300 + ScrollBarStyle::Default().barSize + 4, 600 - t.ViewSize().cy)); // a view 300 high
		t.ArrangeChildren();
		for (int i = 0; i < rows; i++)
			t.AppendRow2(("r" + std::to_string(i)).c_str(), i);
	}
	std::string Keys() const {
		std::string s;
		for (int r = 0; r < t.RowCount(); r++)
			s += t.GetStoredCell(r, 0).ToString().Begin() + std::string(" ");
		return s;
	}
};

PasteClip Hover(int action = 2) {
	PasteClip d;
	d.paste = false;
	d.action = byte(action);
	d.allowed = 3;
	return d;
}

// Each case: where the pointer is (in the view), whether OnDropRow accepts and whether
// OnDrop is set; the indicator that results (row, column) and the callbacks asked in order.
TEST(ArrayDrop, ADragAsksCellThenQuartersThenRowThenHalvesThenTheEnd) {
	struct Case { Point p; bool rowAccepts; bool wholeTable; Point indicator; const char *asked; } cases[] = {
		{{200, 40}, true, true, {2, 1}, "cell 2,1"},                   // column 1 takes cells
		{{50, 33}, true, true, {2, -1}, "cell 2,0 insert 2"},          // the top quarter of row 2
		{{50, 46}, true, true, {3, -1}, "cell 2,0 insert 3"},          // its bottom quarter
		{{50, 40}, true, true, {2, -2}, "cell 2,0 row 2"},             // its middle: the row
		{{50, 38}, false, true, {2, -1}, "cell 2,0 row 2 insert 2"},   // refused: the upper half
		{{50, 42}, false, true, {3, -1}, "cell 2,0 row 2 insert 3"},   // the lower half
		{{50, 82}, true, true, {5, -1}, "insert 5"},                   // just below the last row
		{{50, 90}, true, true, {-1, -1}, "table"},                     // a quarter row below it
		{{50, 90}, true, false, {5, -1}, "insert 5"},                  // no whole-table drop
	};
	for (const Case& c : cases) {
		DropTable x(5);
		std::string asked;
		auto note = [&](std::string s) { asked += (asked.empty() ? "" : " ") + s; };
		x.t.OnDropCell = [&](int r, int col, PasteClip& d) {
			note("cell " + std::to_string(r) + "," + std::to_string(col));
			if (col == 1)
				d.Accept();
		};
		x.t.OnDropInsert = [&](int r, PasteClip& d) { note("insert " + std::to_string(r)); d.Accept(); };
		x.t.OnDropRow = [&](int r, PasteClip& d) {
			note("row " + std::to_string(r));
			if (c.rowAccepts)
				d.Accept();
		};
		if (c.wholeTable)
			x.t.OnDrop = [&](PasteClip& d) { note("table"); };
		PasteClip d = Hover();
		x.t.DropOver(c.p, d);
		EXPECT_EQ(asked, c.asked) << c.p.x << "," << c.p.y;
		EXPECT_EQ(x.t.GetDropIndicator(), Point(c.indicator.y, c.indicator.x)) << c.p.x << "," << c.p.y;
		EXPECT_TRUE(x.t.IsDragOver());
		x.t.DropLeave();
		EXPECT_FALSE(x.t.IsDragOver());
		EXPECT_EQ(x.t.GetDropIndicator(), Point(-1, -1));
	}
}

TEST(ArrayDrop, ATableThatIsNotEditableNeverAccepts) {
	DropTable x(5);
	bool asked = false;
	x.t.OnDropInsert = [&](int, PasteClip& d) { asked = true; d.Accept(); };
	x.t.SetEditable(false);
	PasteClip d = Hover();
	x.t.DropOver(Point(50, 33), d);
	EXPECT_FALSE(asked);
	EXPECT_FALSE(d.IsAccepted());
}

// The band is min(view height / 6, 16) pixels at either edge.
TEST(ArrayDrop, NearTheEdgesEachRepeatScrollsByTheDepthIntoTheBand) {
	DropTable x(100);
	ASSERT_EQ(x.t.ViewSize().cy, 300);
	x.t.SetScroll(200);
	x.t.DropAutoRepeat(Point(50, 5));
	EXPECT_EQ(x.t.GetScroll(), 189);
	x.t.DropAutoRepeat(Point(50, 150));
	EXPECT_EQ(x.t.GetScroll(), 189);
	x.t.DropAutoRepeat(Point(50, 298));
	EXPECT_EQ(x.t.GetScroll(), 203);
}

TEST(ArrayDrop, RowsMovedWithinTheTableGoFirstAndComeBackSelected) {
	DropTable x(6);
	x.t.MultiSelect();
	x.t.SetCursor(1);
	x.t.SelectRow(1);
	x.t.SelectRow(3);
	PasteClip d = Hover(2);
	x.t.InsertDropFrom(4, x.t, d);
	EXPECT_EQ(x.Keys(), "r0 r2 r1 r3 r4 r5 ");
	EXPECT_EQ(x.t.GetCursor(), 3);
	for (int r = 0; r < 6; r++)
		EXPECT_EQ(x.t.IsSelected(r), r == 2 || r == 3) << r;
	EXPECT_EQ(d.GetAction(), 1);   // the source must not remove them again

	DropTable other(2);             // a copy into another table leaves the source alone
	PasteClip c = Hover(2);
	other.t.InsertDropFrom(1, x.t, c);
	EXPECT_EQ(other.Keys(), "r0 r1 r3 r1 ");
	EXPECT_EQ(c.GetAction(), 2);
	x.t.RemoveDraggedRows();
	EXPECT_EQ(x.Keys(), "r0 r2 r4 r5 ");
}

TEST(ArrayDrop, OnlyADragATableStartedInsertsRows) {
	DropTable x(2), source(3);
	PasteClip d = Hover(1);
	SetDragSourceTable(nullptr);
	x.t.InsertDrop(0, d);
	EXPECT_EQ(x.Keys(), "r0 r1 ");
	source.t.SetCursor(2);
	SetDragSourceTable(&source.t);
	x.t.InsertDrop(0, d);
	SetDragSourceTable(nullptr);
	EXPECT_EQ(x.Keys(), "r2 r0 r1 ");
	EXPECT_EQ(x.t.GetCursor(), 0);
}

// An edit open on an unselected row whose accept is refused while selected rows move: it
// stays on its own row through the removal and the insertion, and is stored there later.
TEST(ArrayDrop, ARefusedAcceptDuringAMoveLeavesTheEditWithItsRow) {
	struct Case { std::vector<int> moved; int to; int edited; int editedAfter; const char *keys; } cases[] = {
		{{1, 2}, 6, 4, 2, "r0 r3 r4 r5 r1 r2 "},   // rows above it go to the end
		{{4}, 1, 2, 3, "r0 r4 r1 r2 r3 r5 "},      // a row below it comes above it
	};
	for (const Case& c : cases) {
		DropTable x(6);
		x.t.MultiSelect();
		ValueEditor editor;
		x.t.ColumnAt(1).Edit(editor);
		x.t.MoveCursorTo(c.edited, false);
		for (int r : c.moved)
			x.t.SelectRow(r);
		ASSERT_TRUE(x.t.StartEdit(1));
		editor.Type("edited");
		editor.refuse = true;
		PasteClip d = Hover(2);
		x.t.InsertDropFrom(c.to, x.t, d);
		EXPECT_EQ(x.Keys(), c.keys);
		EXPECT_EQ(x.t.GetCursor(), c.editedAfter);
		EXPECT_TRUE(x.t.IsEditing());
		EXPECT_EQ(x.t.GetStoredCell(x.t.GetCursor(), 0), Value("r" + FormatIntDecimal(c.edited)));
		editor.refuse = false;
		ASSERT_TRUE(x.t.CommitEditors());
		for (int r = 0; r < 6; r++) {
			String key = x.t.GetStoredCell(r, 0).ToString();
			Value want = r == c.editedAfter ? Value("edited") : Value(atoi(key.Begin() + 1));
			EXPECT_EQ(x.t.GetStoredCell(r, 1), want) << r;
		}
	}
}

} // namespace
