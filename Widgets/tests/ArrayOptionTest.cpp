// The check-box column: what a click on a box does (two and three states, exclusive indexes
// and rows, a value it cannot toggle), the default of rows added later, and the pictures it
// paints.
#include "WidgetFixtures.h"

#include <string>

using namespace Qel;
using namespace QelTest;

namespace {

// A table of a text column (width 100) and two check-box columns (100 each), rows 16 high.
struct OptionTable {
	ArrayCtrl   t;
	ArrayOption o;
	std::string log;

	explicit OptionTable(int rows = 4) {
		t.AppendColumn("Name", 1);
		o.AddColumn(t, "a", "A", 1);
		o.AddColumn(t, "b", "B", 1);
		t.HorzGrid(false);
		t.SetDefaultRowHeight(16);
		t.PlaceRect(Rect(0, 0, 300 + ScrollBarStyle::Default().barSize + 4, 200));
		t.ArrangeChildren();
		for (int i = 0; i < rows; i++)
			t.AppendRow3(("row " + std::to_string(i)).c_str(), 0, 0);
		o.OnAction = [this] { log += "action "; };
		t.SetAction([this] { log += "table "; });
		t.OnDataChange = [this] { log += "data "; };
	}
	// A press and release on column col of row r.
	void Click(int r, int col) {
		Point p(col * 100 + 50, r * 16 + 8);
		t.LeftPress(p, K_MOUSELEFT);
		t.LeftRelease(p, 0);
	}
	std::string Row(int r) const {
		return t.GetStoredCell(r, 1).ToString().Begin() + std::string("/") + t.GetStoredCell(r, 2).ToString().Begin();
	}
};

TEST(ArrayOption, TwoStatesToggleOnAndOffAndReportEachToggle) {
	OptionTable x;
	x.Click(1, 1);
	EXPECT_EQ(x.Row(1), "1/0");
	x.Click(1, 1);
	EXPECT_EQ(x.Row(1), "0/0");
	x.Click(1, 2);
	EXPECT_EQ(x.Row(1), "0/1");
	x.t.StoreCell(2, 1, Value());   // a Null box is off
	x.log.clear();
	x.Click(2, 1);
	EXPECT_EQ(x.Row(2), "1/0");
	EXPECT_EQ(x.log.substr(x.log.size() - 18), "action table data ");
}

TEST(ArrayOption, ThreeStatesCycleFalseTrueNull) {
	OptionTable x;
	x.o.ThreeState();
	std::string seen;
	for (int i = 0; i < 4; i++) {
		x.Click(0, 1);
		Value v = x.t.GetStoredCell(0, 1);
		seen += v.IsNull() ? "N" : v.ToString().Begin();
	}
	EXPECT_EQ(seen, "1N01");
}

TEST(ArrayOption, AClickElsewhereOrOnAValueOfAnotherKindChangesNothing) {
	OptionTable x;
	x.Click(1, 0);                   // the text column: the cursor moves, no box changes
	EXPECT_EQ(x.t.GetCursor(), 1);
	EXPECT_EQ(x.Row(1), "0/0");
	EXPECT_EQ(x.log.find("action"), std::string::npos);
	x.t.StoreCell(3, 2, "maybe");    // neither true nor false nor Null: only a beep
	x.log.clear();
	x.Click(3, 2);
	EXPECT_EQ(x.t.GetStoredCell(3, 2), Value("maybe"));
	EXPECT_EQ(x.log.find("action"), std::string::npos);
}

TEST(ArrayOption, ExclusiveIndexesAndRowsClearTheOthers) {
	OptionTable x;
	x.o.ExclusiveIndexes();
	x.Click(0, 1);
	x.Click(0, 2);
	EXPECT_EQ(x.Row(0), "0/1");      // one box a row
	x.o.ExclusiveRows();
	x.t.StoreCell(2, 1, Value());
	x.t.StoreCell(2, 2, 1);
	x.Click(3, 1);
	EXPECT_EQ(x.Row(3), "1/0");
	for (int r : {0, 1, 2})          // every other row off, Null ones too
		EXPECT_EQ(x.Row(r), "0/0") << r;
}

TEST(ArrayOption, RowsAddedLaterStartOffAndADisconnectedOptionIsInert) {
	OptionTable x(0);
	x.o.FalseValue("no").TrueValue("yes");
	ArrayOption later;
	later.FalseValue(false);
	later.AddColumn(x.t, "Later", 1);
	x.t.InsertRow(0);
	EXPECT_EQ(x.t.GetStoredCell(0, 3), Value(false));
	x.o.Disconnect();
	x.Click(0, 1);
	EXPECT_EQ(x.t.GetStoredCell(0, 1), Value(0));
}

// The box of each state is its CtrlsImg picture, centred in the cell, the disabled one when
// the table is disabled.
TEST(ArrayOption, PaintsTheBoxOfItsStateCentred) {
	OptionTable x;
	x.o.ThreeState();
	struct Case { Value v; bool enabled; int image; } cases[] = {
		{0, true, CtrlsImg::I_O0}, {1, true, CtrlsImg::I_O1}, {Value(), true, CtrlsImg::I_O2},
		{0, false, CtrlsImg::I_O0d}, {1, false, CtrlsImg::I_O1d}, {Value(), false, CtrlsImg::I_O2d},
	};
	for (const Case& c : cases) {
		x.t.Enable(c.enabled);
		Image img = CtrlsImg::ImageAt(c.image);
		Size sz = img.GetSize();
		Rect cell(10, 5, 10 + 41, 5 + 21);
		Image painted = Painted(60, 30, [&](Draw& w) { x.o.Paint(w, cell, c.v, Color(0, 0, 0), Color(255, 255, 255), 0); });
		Image want = Painted(60, 30, [&](Draw& w) {
			w.DrawImage(10 + (41 - sz.cx) / 2, 5 + (21 - sz.cy) / 2, img);
		});
		for (int y = 0; y < 30; y++)
			EXPECT_EQ(Row(painted, y, 0, 59), Row(want, y, 0, 59)) << c.image << " line " << y;
	}
}

} // namespace
