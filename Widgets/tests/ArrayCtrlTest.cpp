// The table control without a window: its data model, row geometry, the order of its
// callbacks, the cursor through row removal and the open edit staying with its row.
#include "WidgetFixtures.h"

#include <random>
#include <string>

using namespace Qel;

namespace {

// An in-place editor that holds a value and may refuse to confirm.
struct ValueEditor : Ctrl {
	Value value;
	bool  refuse = false;

	void  PutValue(const Value& v) override { value = v; ClearModified(); }
	Value FetchValue() const override       { return value; }
	bool  ConfirmInput() override           { return !refuse; }
	void  Type(const Value& v)              { value = v; MarkModified(); }
};

// The width the vertical scroll bar takes beside the rows.
int BarWidth() { return ScrollBarStyle::Default().barSize; }

// A table 300 x 200 pixels (and its scroll bar) with two columns 150 pixels wide and rows 13 pixels high, whose
// callbacks write their names into a log.
struct Table {
	ArrayCtrl   t;
	std::string log;

	Table() {
		t.AppendColumn("A", 1);
		t.AppendColumn("B", 1);
		t.SetDefaultRowHeight(13);
		t.PlaceRect(Rect(0, 0, 300 + BarWidth(), 200));
		t.ArrangeChildren();
		auto note = [this](const char *name) { return [this, name] { log += name, log += ' '; }; };
		t.OnCursorLeave = note("Leave");
		t.SetAction(note("Action"));
		t.OnRowEnter = note("Enter");
		t.OnCursorChange = note("Change");
		t.OnSelectionChange = note("Selection");
		t.OnCursorOrSelection = note("Either");
		t.OnLeftClick = note("Click");
		t.OnLeftDouble = note("Double");
	}
	void Rows(int n) {
		for (int i = 0; i < n; i++)
			t.AppendRow2(i, "row " + FormatIntDecimal(i));
	}
	std::string Take() {
		std::string s = log;
		log.clear();
		if (!s.empty())
			s.pop_back();
		return s;
	}
	// A point inside row r of the view, in the first column.
	Point InRow(int r) { return Point(10, int(t.GetLineY(r) - t.GetScroll()) + 2); }
};

struct TableCase : ::testing::Test, Table {};

TEST_F(TableCase, RowsKeepValuesNoColumnShows) {
	t.AppendRow3("a", "b", 7);
	EXPECT_EQ(t.IndexCount(), 2);
	EXPECT_EQ(t.ColumnCount(), 2);
	EXPECT_EQ(t.CellValue(0, 2), Value(7));
	EXPECT_EQ(t.FindColumnForIndex(2), -1);
	EXPECT_EQ(t.FindColumnForIndex(1), 1);
	EXPECT_TRUE(t.CellValue(0, 5).IsNull());
	EXPECT_TRUE(t.CellValue(9, 0).IsNull());
	t.StoreCell(3, 1, "x"); // grows the rows
	EXPECT_EQ(t.RowCount(), 4);
	EXPECT_TRUE(t.IsRowEnabled(2));
	EXPECT_EQ(t.FindRow("x", 1), 3);
	EXPECT_EQ(t.FindRow("x", 0), -1);
	t.EnableRow(3, false);
	EXPECT_EQ(t.FindRow("x", 1), -1);
}

TEST_F(TableCase, NamedIndexesResolveOnceTheyExist) {
	ArrayCtrl u;
	ArrayCtrl::Column& c = u.AppendColumnForName("url", "URL");
	EXPECT_EQ(u.ResolveIndex(c.IndexRef(0)), -1);
	u.AppendIndex();
	u.AppendNamedIndex("url");
	EXPECT_EQ(u.ResolveIndex(c.IndexRef(0)), 1);
	ValueMap m;
	m.Add("url", "http://a/");
	m.Add("other", 3);
	u.AppendRowMap(m);
	EXPECT_EQ(u.ColumnValue(0, 0), Value("http://a/"));
	EXPECT_EQ(u.GetRowMap(0).GetCount(), 1);
}

TEST_F(TableCase, ResetLeavesANewTable) {
	Rows(3);
	t.SetCursor(1);
	t.MultiSelect().HorzGrid(false);
	t.Reset();
	EXPECT_EQ(t.ColumnCount(), 0);
	EXPECT_EQ(t.IndexCount(), 0);
	EXPECT_EQ(t.RowCount(), 0);
	EXPECT_EQ(t.GetHeader().GetCount(), 0);
	EXPECT_EQ(t.GetCursor(), -1);
	EXPECT_TRUE(t.HasFlag(ArrayCtrl::horzGrid | ArrayCtrl::vertGrid));
	EXPECT_FALSE(t.HasFlag(ArrayCtrl::multiSelect));
}

TEST_F(TableCase, VirtualRowsAreEmptyAndEnabled) {
	ArrayCtrl u;
	u.AppendColumn("A");
	u.SetDefaultRowHeight(15);
	u.SetVirtualCount(1000);
	EXPECT_EQ(u.RowCount(), 1000);
	EXPECT_TRUE(u.CellValue(999, 0).IsNull());
	EXPECT_TRUE(u.IsRowEnabled(500));
	EXPECT_EQ(u.TotalRowsHeight(), 1000 * 16);
}

TEST_F(TableCase, RowTopsFollowHeightsAndHiddenRows) {
	Rows(10);
	EXPECT_EQ(t.GetLineY(5), 70);
	t.SetRowHeight(2, 30);
	EXPECT_EQ(t.GetLineY(5), 87);
	EXPECT_EQ(t.GetLineY(2), 28);
	EXPECT_EQ(t.TotalRowsHeight(), 9 * 14 + 31);
	t.ShowRow(1, false);
	EXPECT_EQ(t.GetLineY(2), t.GetLineY(1));
	EXPECT_EQ(t.RowAtY(t.GetLineY(1)), 2);
	EXPECT_EQ(t.RowAtY(t.GetLineY(1) + 1), 2);
	EXPECT_EQ(t.GetLineY(5), 87 - 14);
	t.ShowRow(1, true);
	EXPECT_EQ(t.GetLineY(5), 87);

	ArrayCtrl u; // rows 18 high over the grid line
	u.AppendColumn("A");
	u.SetDefaultRowHeight(18);
	u.SetVirtualCount(20);
	EXPECT_EQ(u.GetLineY(10), 190);
	EXPECT_EQ(u.TotalRowsHeight(), 380);
	for (int y = 190; y <= 208; y++)
		EXPECT_EQ(u.RowAtY(y), 10) << y;
	EXPECT_TRUE(IsNull(u.RowAtY(380)));
	EXPECT_TRUE(IsNull(u.RowAtY(-1)));
}

TEST_F(TableCase, RowAtYAgreesWithRowTopsOverAMillionMixedRows) {
	ArrayCtrl u;
	u.AppendColumn("A");
	u.SetDefaultRowHeight(17);
	u.SetVirtualCount(1000000);
	std::mt19937 rnd(7);
	for (int r = 0; r < 1000000; r += 1 + int(rnd() % 97))
		u.SetRowHeight(r, 1 + int(rnd() % 60));
	int64 total = u.TotalRowsHeight();
	for (int i = 0; i < 2000; i++) {
		int64 y = int64(rnd() % uint32_t(total));
		int r = u.RowAtY(y);
		ASSERT_FALSE(IsNull(r));
		EXPECT_LE(u.GetLineY(r), y);
		EXPECT_GT(u.GetLineY(r) + u.GetRowHeight(r) + 1, y);
	}
}

TEST_F(TableCase, HeightsPastTheIntRangeStayExact) {
	ArrayCtrl u;
	u.AppendColumn("A");
	u.SetDefaultRowHeight(20);
	u.SetVirtualCount(200000000);
	EXPECT_EQ(u.TotalRowsHeight(), int64(200000000) * 21);
	EXPECT_EQ(u.GetLineY(199999999), int64(199999999) * 21);
	EXPECT_EQ(u.RowAtY(int64(150000000) * 21 + 3), 150000000);
	u.SetRowHeight(1, 1000);
	EXPECT_EQ(u.GetLineY(199999999), int64(199999998) * 21 + 1001);
}

TEST_F(TableCase, CellRectanglesLeaveRoomForTheGrid) {
	Rows(3);
	t.SetFrame(GetNullFrame());
	t.ArrangeChildren();
	Rect a = t.CellRect(1, 0), b = t.CellRect(1, 1);
	EXPECT_EQ(a.left, 0);
	EXPECT_EQ(a.right, 149);
	EXPECT_EQ(b.left, 150);
	EXPECT_EQ(b.right, 300);
	EXPECT_EQ(a.top, 14);
	EXPECT_EQ(a.bottom, 27);
}

// The callbacks of each way of moving the cursor, in their order.
TEST_F(TableCase, CursorCallbacksFireInTheirOrder) {
	struct Case {
		const char *what;
		std::function<void(Table&)> act;
		const char *expected;
	} cases[] = {
		{"first cursor", [](Table& c) { c.t.SetCursor(2); },
		 "Action Enter Change Selection Either"},
		{"next row", [](Table& c) { c.t.SetCursor(1); c.Take(); c.t.SetCursor(3); },
		 "Leave Action Enter Change Selection Either"},
		{"same row", [](Table& c) { c.t.SetCursor(1); c.Take(); c.t.SetCursor(1); }, ""},
		{"click other row", [](Table& c) { c.t.SetCursor(1); c.Take(); c.t.LeftPress(c.InRow(4), 0); },
		 "Leave Action Enter Change Selection Either Click"},
		{"click cursor row", [](Table& c) { c.t.SetCursor(1); c.Take(); c.t.LeftPress(c.InRow(1), 0); c.t.LeftRelease(c.InRow(1), 0); },
		 "Click"},
		{"click disabled row", [](Table& c) { c.t.SetCursor(1); c.t.EnableRow(3, false); c.Take(); c.t.LeftPress(c.InRow(3), 0); },
		 "Click"},
		{"double click", [](Table& c) { c.t.SetCursor(1); c.Take(); c.t.LeftPress(c.InRow(2), 0); c.t.LeftDoubleClick(c.InRow(2), 0); },
		 "Leave Action Enter Change Selection Either Click Double"},
		{"multi-select click", [](Table& c) { c.t.MultiSelect(); c.t.SetCursor(1); c.Take(); c.t.LeftPress(c.InRow(4), 0); },
		 "Leave Action Enter Change Selection Either Selection Either Action Click"},
		{"drop without cursor", [](Table& c) { c.t.DropCursor(); }, "Change Either"},
		{"drop cursor", [](Table& c) { c.t.SetCursor(1); c.Take(); c.t.DropCursor(); }, "Leave Change Either"},
		{"disabled row", [](Table& c) { c.t.EnableRow(2, false); c.t.SetCursor(2); }, ""},
		{"remove all rows", [](Table& c) { c.t.SetCursor(1); c.Take(); c.t.RemoveAllRows(); },
		 "Leave Change Either"},
		{"refused accept", [](Table& c) { c.t.SetCursor(1); c.Take(); c.t.AcceptRowGate = [] { return false; }; c.t.SetCursor(3); },
		 ""},
		{"multi-select", [](Table& c) { c.t.MultiSelect(); c.t.SetCursor(1); },
		 "Action Enter Change Selection Either"},
		{"page down", [](Table& c) { c.t.SetCursor(0); c.Take(); c.t.KeyInput(K_PAGEDOWN, 1); },
		 "Leave Action Enter Change Selection Either"},
	};
	for (const Case& c : cases) {
		Table f;
		f.Rows(30);
		c.act(f);
		EXPECT_EQ(f.Take(), c.expected) << c.what;
	}
}

TEST_F(TableCase, KeysMoveTheCursorByRowsAndPages) {
	Rows(100);
	int page = std::max(t.ViewSize().cy - 14, 14) / 14; // rows are 14 pixels with the grid
	t.SetCursor(0);
	t.KeyInput(K_DOWN, 1);
	EXPECT_EQ(t.GetCursor(), 1);
	t.KeyInput(K_PAGEDOWN, 1);
	EXPECT_EQ(t.GetCursor(), 1 + page);
	t.KeyInput(K_PAGEUP, 1);
	EXPECT_EQ(t.GetCursor(), 1);
	t.KeyInput(K_PAGEUP, 1); // less than a page from the top: stays
	EXPECT_EQ(t.GetCursor(), 1);
	t.KeyInput(K_END, 1);
	EXPECT_EQ(t.GetCursor(), 99);
	EXPECT_EQ(t.GetScroll() + t.ViewSize().cy, t.GetLineY(99) + 13);
	t.KeyInput(K_DOWN, 1);
	EXPECT_EQ(t.GetCursor(), 99);
	t.KeyInput(K_HOME, 1);
	EXPECT_EQ(t.GetCursor(), 0);
	EXPECT_EQ(t.GetScroll(), 0);
	t.EnableRow(1, false);
	t.KeyInput(K_DOWN, 1);
	EXPECT_EQ(t.GetCursor(), 2);
}

TEST_F(TableCase, ShiftAndCtrlSelectInMultiSelection) {
	Rows(10);
	t.MultiSelect();
	t.SetCursor(2);
	for (int i = 0; i < 3; i++)
		t.KeyInput(K_SHIFT | K_DOWN, 1);
	EXPECT_EQ(t.GetCursor(), 5);
	EXPECT_EQ(t.GetSelectCount(), 4);
	for (int r = 0; r < 10; r++)
		EXPECT_EQ(t.IsSelected(r), r >= 2 && r <= 5) << r;
	t.LeftPress(InRow(3), K_CTRL);
	EXPECT_FALSE(t.IsSelected(3));
	EXPECT_EQ(t.GetSelectCount(), 3);
	t.KeyInput(K_DOWN, 1);
	EXPECT_EQ(t.GetSelectCount(), 1);
}

TEST_F(TableCase, RemovingRowsKeepsTheCursorOnItsRow) {
	Rows(5);
	t.SetCursor(3);
	t.RemoveRow(1); // above: the cursor moves with its row
	EXPECT_EQ(t.GetCursor(), 2);
	EXPECT_EQ(t.GetCursorKey(), Value(3));
	t.RemoveRow(2); // the cursor row: the next row takes its place
	EXPECT_EQ(t.GetCursor(), 2);
	EXPECT_EQ(t.GetCursorKey(), Value(4));
	t.RemoveRow(2); // the last row: the cursor goes to the new last row
	EXPECT_EQ(t.GetCursor(), 1);
	EXPECT_EQ(t.GetCursorKey(), Value(2));
	t.RemoveRow(2); // beyond the rows: nothing
	EXPECT_EQ(t.RowCount(), 2);
	t.RemoveAllRows();
	EXPECT_EQ(t.GetCursor(), -1);
	EXPECT_EQ(t.GetVirtualCount(), -1);
	EXPECT_TRUE(t.GetCursorKey().IsNull());
}

// An edit open on a row stays with that row when rows above it go, and is stored into it.
TEST_F(TableCase, AnOpenEditStaysWithItsRow) {
	Rows(6);
	ValueEditor editor;
	t.ColumnAt(1).Edit(editor);
	t.SetCursor(4);
	ASSERT_TRUE(t.StartEdit(1));
	editor.Type("edited");
	t.RemoveRow(0);
	EXPECT_EQ(t.GetCursor(), 3);
	EXPECT_EQ(t.GetCursorValue(1), Value("edited"));
	EXPECT_TRUE(t.CommitEditors());
	EXPECT_EQ(t.GetStoredCell(3, 1), Value("edited"));
	EXPECT_EQ(t.GetStoredCell(3, 0), Value(4));
	for (int r = 0; r < 5; r++) {
		if (r == 3)
			continue;
		EXPECT_EQ(t.GetStoredCell(r, 1), Value("row " + FormatIntDecimal(r + 1))) << r;
	}
}

TEST_F(TableCase, EditsAreAcceptedOnlyWhenEveryoneAgrees) {
	Rows(3);
	ValueEditor editor;
	t.ColumnAt(0).Edit(editor);
	std::string stored;
	t.OnRowStored = [&] { stored += "stored "; };
	int changes = 0;
	t.OnDataChange = [&] { changes++; };
	t.SetCursor(1);
	ASSERT_TRUE(t.StartEdit(0));
	EXPECT_TRUE(t.IsEditing());
	editor.Type(10);
	editor.refuse = true;
	EXPECT_FALSE(t.SetCursor(2));
	EXPECT_EQ(t.GetCursor(), 1);
	editor.refuse = false;
	t.AcceptRowGate = [] { return false; };
	EXPECT_FALSE(t.SetCursor(2));
	EXPECT_EQ(stored, "");
	t.AcceptRowGate = [] { return true; };
	EXPECT_TRUE(t.SetCursor(2));
	EXPECT_EQ(stored, "stored ");
	EXPECT_EQ(changes, 1);
	EXPECT_EQ(t.GetStoredCell(1, 0), Value(10));
	EXPECT_FALSE(t.IsEditing());
}

TEST_F(TableCase, CancellingAnInsertedRowRemovesIt) {
	Rows(3);
	ValueEditor editor;
	t.ColumnAt(0).Edit(editor);
	t.AppendRowCommand();
	EXPECT_EQ(t.RowCount(), 4);
	EXPECT_EQ(t.GetCursor(), 3);
	EXPECT_TRUE(t.IsEditing());
	Take();
	t.KeyInput(K_ESCAPE, 1);
	EXPECT_EQ(t.RowCount(), 3);
	EXPECT_FALSE(t.IsEditing());
}

TEST_F(TableCase, CachedTextsFollowTheirRows) {
	Rows(3);
	t.ColumnAt(1).SetFormat("<%s>").Cache();
	EXPECT_EQ(t.FormattedCell(1, 1), Value("<row 1>"));
	t.StoreCell(1, 1, "new");
	EXPECT_EQ(t.FormattedCell(1, 1), Value("<new>"));
	t.InsertRow(0);
	EXPECT_EQ(t.FormattedCell(2, 1), Value("<new>"));
	t.RemoveRow(0);
	EXPECT_EQ(t.FormattedCell(1, 1), Value("<new>"));
}

// A converter that fails on negative numbers, shows the others as text and counts its calls.
struct SignedText : Convert {
	mutable int calls = 0;
	Value Format(const Value& v) const override {
		calls++;
		return v.To<int>() < 0 ? ErrorValue("negative") : Value("#" + FormatIntDecimal(v.To<int>()));
	}
};

// Texts are cached; an error is handed back each time but never served from the cache, also
// on the calls after it and in a cache that held texts before.
TEST_F(TableCase, ConverterErrorsAreNeverServedFromTheCache) {
	SignedText convert;
	t.AppendRow2(1, "a");
	t.AppendRow2(-1, "b");
	t.ColumnAt(0).SetConvert(convert).Cache();
	EXPECT_EQ(t.FormattedCell(0, 0), Value("#1"));
	EXPECT_EQ(t.FormattedCell(0, 0), Value("#1"));
	EXPECT_EQ(convert.calls, 1);
	for (int i = 0; i < 3; i++) {
		int before = convert.calls;
		Value v = t.FormattedCell(1, 0);
		EXPECT_TRUE(v.IsError()) << i << ": " << v.ToString().Begin();
		EXPECT_EQ(convert.calls, before + 1) << i;
	}
	EXPECT_EQ(t.FormattedCell(0, 0), Value("#1"));
	t.StoreCell(1, 0, 2); // mended: its text is cached again
	EXPECT_EQ(t.FormattedCell(1, 0), Value("#2"));
	int before = convert.calls;
	EXPECT_EQ(t.FormattedCell(1, 0), Value("#2"));
	EXPECT_EQ(t.FormattedCell(0, 0), Value("#1"));
	EXPECT_EQ(convert.calls, before);
}

} // namespace

namespace {

// Two columns 100 pixels wide, rows 13 high with the grid line, no frame.
void TwoColumns(ArrayCtrl& t) {
	t.AppendColumn("A", 1);
	t.AppendColumn("B", 1);
	t.SetFrame(GetNullFrame());
	t.PlaceRect(Rect(0, 0, 200 + BarWidth(), 100));
	t.ArrangeChildren();
	t.SetDefaultRowHeight(13);
}

// Painting into an image: grid lines, the cursor row of an unfocused table and the back of
// rows past the data.
TEST(TablePaint, GridLinesAndTheCursorRow) {
	ArrayCtrl t;
	TwoColumns(t);
	t.SetGridColor(Color(255, 0, 0));
	t.SetEvenRowColours(Color(255, 255, 255), Color(0, 0, 0));
	t.SetOddRowColours(Color(255, 255, 255), Color(0, 0, 0));
	for (int i = 0; i < 3; i++)
		t.AppendRow2("", "");
	t.SetCursor(1);
	Size sz = t.ViewSize();
	Image img = QelTest::Painted(sz.cx, sz.cy, [&](Draw& w) { t.PaintView(w); });
	Color red(255, 0, 0);
	EXPECT_EQ(QelTest::At(img, 99, 5), red);
	EXPECT_EQ(QelTest::At(img, 199, 5), red);
	EXPECT_EQ(QelTest::At(img, 50, 13), red);  // under row 0
	EXPECT_EQ(QelTest::At(img, 50, 27), red);  // under row 1
	EXPECT_EQ(QelTest::At(img, 98, 5), Color(255, 255, 255));
	EXPECT_EQ(QelTest::At(img, 50, 20), BlendColors(StyleDisabled(), StylePaper(), 128));
	EXPECT_EQ(QelTest::At(img, 150, 20), BlendColors(StyleDisabled(), StylePaper(), 128));
	EXPECT_EQ(QelTest::At(img, 50, 60), StylePaper()); // below the rows
}

// A table made before a skin change paints its rows in the new skin's colours, unless the
// owner chose them.
TEST(TablePaint, DefaultRowColoursFollowTheSkin) {
	SetSkin(HostPlatformSkin);
	Color hostPaper = StylePaper();
	ArrayCtrl t, own;
	own.SetOddRowColours(Color(0, 128, 0), Color(255, 255, 0));
	SetSkin(DarkSkin);
	ASSERT_NE(StylePaper(), hostPaper);
	for (ArrayCtrl *c : {&t, &own}) {
		c->AppendColumn("A", 1);
		c->SetFrame(GetNullFrame());
		c->PlaceRect(Rect(0, 0, 100 + BarWidth(), 100));
		c->ArrangeChildren();
		c->SetDefaultRowHeight(13);
		c->NoCursor();
		for (int i = 0; i < 2; i++)
			c->AppendRow(String("x"));
	}
	Size sz = t.ViewSize();
	Image img = QelTest::Painted(sz.cx, sz.cy, [&](Draw& w) { t.PaintView(w); });
	Image mine = QelTest::Painted(sz.cx, sz.cy, [&](Draw& w) { own.PaintView(w); });
	Color paper = StylePaper();
	SetSkin(HostPlatformSkin);
	EXPECT_EQ(QelTest::At(img, 95, 5), paper);
	EXPECT_EQ(QelTest::At(img, 95, 18), paper);
	EXPECT_EQ(QelTest::At(mine, 95, 5), paper);
	EXPECT_EQ(QelTest::At(mine, 95, 18), Color(0, 128, 0));
}

// So do the grid lines: in the new skin's shadow colour, unless the owner chose one; a reset
// gives the choice back to the skin.
TEST(TablePaint, DefaultGridColourFollowsTheSkin) {
	SetSkin(HostPlatformSkin);
	Color hostShadow = StyleShadow();
	Color red(255, 0, 0);
	ArrayCtrl t, own, reset;
	own.SetGridColor(red);
	reset.SetGridColor(red);
	reset.Reset();
	SetSkin(DarkSkin);
	Color shadow = StyleShadow();
	ASSERT_NE(shadow, hostShadow);
	struct Case { const char *name; ArrayCtrl& table; Color grid; } cases[] = {
		{"default", t, shadow}, {"own", own, red}, {"reset", reset, shadow},
	};
	for (const Case& c : cases) {
		ArrayCtrl& a = c.table;
		TwoColumns(a);
		a.NoCursor();
		for (int i = 0; i < 2; i++)
			a.AppendRow2("", "");
		Size sz = a.ViewSize();
		Image img = QelTest::Painted(sz.cx, sz.cy, [&](Draw& w) { a.PaintView(w); });
		EXPECT_EQ(a.GetGridColor(), c.grid) << c.name;
		EXPECT_EQ(QelTest::At(img, 99, 5), c.grid) << c.name;  // between the columns
		EXPECT_EQ(QelTest::At(img, 199, 5), c.grid) << c.name; // at the last one's edge
		EXPECT_EQ(QelTest::At(img, 50, 13), c.grid) << c.name; // under row 0
	}
	SetSkin(HostPlatformSkin);
}

} // namespace

namespace {

// The row menu's accelerator keys reach their commands through the key handling.
TEST_F(TableCase, RowMenuKeysRunTheirCommands) {
	Rows(4);
	t.SetCursor(1);
	EXPECT_FALSE(t.KeyInput(K_DELETE, 1)); // no removing: no such item
	t.Removing().AskRemove(false);
	EXPECT_TRUE(t.KeyInput(K_DELETE, 1));
	EXPECT_EQ(t.RowCount(), 3);
	EXPECT_EQ(t.GetCursorKey(), Value(2));
	t.Moving();
	EXPECT_TRUE(t.KeyInput(K_CTRL | K_UP, 1));
	EXPECT_EQ(t.GetCursor(), 0);
	EXPECT_EQ(t.GetStoredCell(0, 0), Value(2));
	EXPECT_EQ(t.GetStoredCell(1, 0), Value(0));
	t.KeyInput(K_CTRL | K_UP, 1); // on the first row: disabled
	EXPECT_EQ(t.GetStoredCell(0, 0), Value(2));
	t.Inserting().Appending();
	EXPECT_TRUE(t.KeyInput(K_INSERT, 1)); // Insert: before the cursor row
	EXPECT_EQ(t.RowCount(), 4);
	EXPECT_EQ(t.GetCursor(), 0);
	EXPECT_TRUE(t.GetCursorKey().IsNull());
	EXPECT_TRUE(t.KeyInput(K_SHIFT | K_INSERT, 1)); // Shift+Insert: appended
	EXPECT_EQ(t.RowCount(), 5);
	EXPECT_EQ(t.GetCursor(), 4);
	t.SetEditable(false);
	EXPECT_FALSE(t.KeyInput(K_DELETE, 1));
	EXPECT_EQ(t.RowCount(), 5);
}

} // namespace

namespace {

// A text field edits a cell in place: laid over the cell, typed into, stored with Enter and
// dropped with Escape.
TEST_F(TableCase, AnEditFieldEditsTheCursorRowInPlace) {
	Rows(5);
	EditString edit;
	t.ColumnAt(1).Edit(edit);
	t.SetCursor(2);
	ASSERT_TRUE(t.StartEdit(1));
	EXPECT_TRUE(edit.IsVisible());
	Rect cell = t.CellRect(2, 1);
	Rect placed = edit.PlacedRect();
	EXPECT_EQ(placed.top, cell.top);
	EXPECT_EQ(placed.bottom, cell.bottom);
	EXPECT_GT(placed.left, cell.left);
	EXPECT_LT(placed.right, cell.right);
	EXPECT_EQ(edit.GetText(), WString("row 2"));
	edit.KeyInput(K_END, 1);
	edit.KeyInput('!', 1);
	EXPECT_EQ(t.GetCursorValue(1), Value(WString("row 2!")));
	EXPECT_EQ(t.GetStoredCell(2, 1), Value("row 2"));
	t.KeyInput(K_ENTER, 1);
	EXPECT_FALSE(t.IsEditing());
	EXPECT_FALSE(edit.IsVisible());
	EXPECT_EQ(t.GetStoredCell(2, 1).ToString(), "row 2!");
	ASSERT_TRUE(t.StartEdit(1));
	edit.KeyInput('?', 1);
	t.KeyInput(K_ESCAPE, 1);
	EXPECT_EQ(t.GetStoredCell(2, 1).ToString(), "row 2!");
	EXPECT_EQ(t.GetCursor(), 2);
}

} // namespace
