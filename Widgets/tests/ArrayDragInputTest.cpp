// Rows dragged with the real mouse through the test's X server (xdotool) and the system's
// drag and drop: within one table and from one table into another, with the pop-up over a
// clipped cell held as it was while the drag runs.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <string>

using namespace Qel;
using namespace QelTest;

namespace {

// A table whose rows drag: a press on a row and a move start a drag of its row; a drop
// between two rows inserts the dragged rows there, moving them when they come from itself.
struct DragTable : ArrayCtrl {
	std::string name;
	int         result = -1;

	DragTable(const char *name, int rows) : name(name) {
		AppendColumn("Name", 1);
		HorzGrid(false);
		SetDefaultRowHeight(16);
		for (int i = 0; i < rows; i++)
			AppendRow1((name + std::to_string(i)).c_str());
		OnDragStart = [this] {
			SetDragSourceTable(this);
			ClipDataMap data;
			data.Add(InternalClipFormatName("table", "rows"), ClipEntry(String("rows")));
			result = DoDragAndDrop(nullptr, DragSampleImage(), 3, data);
			if (result == 2)
				RemoveDraggedRows();
			SetDragSourceTable(nullptr);
		};
		OnDropInsert = [this](int row, PasteClip& d) {
			if (GetDragSourceTable() && d.IsAvailable(InternalClipFormatName("table", "rows").Begin()) && d.Accept())
				InsertDrop(row, d);
		};
	}
	std::string Keys() const {
		std::string s;
		for (int r = 0; r < RowCount(); r++)
			s += GetStoredCell(r, 0).ToString().Begin() + std::string(" ");
		return s;
	}
};

struct TwoTables : TopWindow {
	DragTable a{"a", 6}, b{"b", 4};

	TwoTables() {
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(100, 100, 700, 400));
		SetCentring(0);
		SetCaption("Tables");
		a.PlaceRect(Rect(0, 0, 290, 300));
		b.PlaceRect(Rect(310, 0, 600, 300));
		AppendChild(a);
		AppendChild(b);
	}
	~TwoTables() override { CloseWindow(); }
};

struct ArrayDragInput : ::testing::Test {
	PeerFolder folder{"table-drag"};
	TwoTables  w;

	void SetUp() override {
		w.OpenUnowned();
		ASSERT_TRUE(WaitFor([&] { return w.HasFocus() || w.HasFocusWithin(); }));
		PumpFor(100);
	}
	// The screen point at the left part of a row's top (y 0), middle (8) or bottom of a table.
	static Point RowPoint(DragTable& t, int row, int y) {
		Rect v = t.ScreenViewRect();
		return Point(v.left + 40, v.top + row * 16 + y);
	}
	static String At(Point p) { return IntToString(p.x) + " " + IntToString(p.y); }
	// Presses on from, moves past the drag distance, then to to and releases there, while this
	// thread answers the messages (the drag loop runs inside them).
	void Drag(Point from, Point to) {
		PumpingWhile([&] {
			folder.Shell("xdotool mousemove " + At(from) + " mousedown 1 sleep 0.2 mousemove " +
			             At(Point(from.x, from.y + 6)) + " sleep 0.4 mousemove " + At(Point(to.x, to.y - 3)) +
			             " sleep 0.3 mousemove " + At(to) + " sleep 0.4 mouseup 1");
		}, 300);
	}
};

TEST_F(ArrayDragInput, ARowDraggedWithinATableMovesThere) {
	Drag(RowPoint(w.a, 1, 8), RowPoint(w.a, 5, 1));   // onto the top of row 5: before it
	EXPECT_EQ(w.a.Keys(), "a0 a2 a3 a4 a1 a5 ");
	EXPECT_EQ(w.a.GetCursor(), 4);
	EXPECT_EQ(w.a.result, 1);     // a move within the table reports a copy: nothing to remove
	EXPECT_FALSE(w.a.IsDragOver());
	EXPECT_EQ(w.a.GetDropIndicator(), Point(-1, -1));
}

TEST_F(ArrayDragInput, ARowDraggedIntoAnotherTableLeavesTheFirst) {
	Drag(RowPoint(w.a, 0, 8), RowPoint(w.b, 2, 14));   // onto the bottom of row 2: after it
	EXPECT_EQ(w.b.Keys(), "b0 b1 b2 a0 b3 ");
	EXPECT_EQ(w.a.Keys(), "a1 a2 a3 a4 a5 ");
	EXPECT_EQ(w.a.result, 2);
	EXPECT_EQ(w.b.GetCursor(), 3);
	if (const char *keep = getenv("QEL_SCREENSHOT_DIR"))
		folder.Shell(String("import -window root ") + keep + "/table-drag.png");
}

// The pop-up over a clipped cell, open when the drag starts from it, stays open while the drag
// runs over the other rows: a drag of this process neither opens nor closes it.
TEST_F(ArrayDragInput, TheCellPopupHoldsStillDuringADrag) {
	for (int r = 0; r < 6; r++)
		w.a.StoreCell(r, 0, ("a" + std::to_string(r) + ", with a text far too wide for the column it is shown in").c_str());
	Point from = RowPoint(w.a, 1, 8);
	folder.Shell("xdotool mousemove " + At(from));
	ASSERT_TRUE(WaitFor([&] { return w.a.IsInfoPopupOpen(); }, 3000));
	std::string states; // the pop-up's state at each change while the drag runs: o open, c closed
	static int id;
	SetTimedCall(-10, [&] {
		if (GetDragSourceCtrl()) {
			char s = w.a.IsInfoPopupOpen() ? 'o' : 'c';
			if (states.empty() || states.back() != s)
				states += s;
		}
	}, &id);
	Drag(from, RowPoint(w.a, 5, 1));
	KillTimedCalls(&id);
	EXPECT_EQ(w.a.result, 1);
	EXPECT_EQ(states, "o");
	// Once the drag is over the pointer rules again: away from the table, the pop-up goes.
	folder.Shell("xdotool mousemove " + At(Point(w.ScreenRect().right + 50, w.ScreenRect().top)));
	EXPECT_TRUE(WaitFor([&] { return !w.a.IsInfoPopupOpen(); }, 3000));
}

} // namespace
