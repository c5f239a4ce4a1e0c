// The column list: its geometry, cursor keys, the order of its events, selection and removal,
// moving dropped items, and a window driven by real input through the test's X server
// (clicks with Shift and Ctrl, keys, a column boundary dragged), looked at on the screen.
#include "WidgetFixtures.h"
#include "Fixtures.h"
#include "Mutations.h"

#include <atomic>

using namespace Qel;
using namespace QelTest;

namespace {

// Ten items in three columns of four rows: 0..3, 4..7, 8..9.
struct Listed : ::testing::Test {
	ColumnList list;
	String events;

	void SetUp() override {
		list.SetFrame(GetNullFrame());
		list.SetItemHeight(20);
		list.SetColumns(3);
		list.PlaceRect(Rect(0, 0, 300, 80));
		for(int i = 0; i < 10; i++)
			list.Add(i, Value(Sprintf("Item %d", i)));
		list.WhenKillCursor = [this] { events.Cat("kill "); };
		list.WhenEnterItem = [this] { events.Cat("enter "); };
		list.WhenSel = [this] { events.Cat("sel "); };
	}
	int Key(dword key) {
		list.KeyInput(key, 1);
		return list.GetCursor();
	}
};

TEST_F(Listed, ItemsRunDownTheColumns)
{
	ASSERT_EQ(list.ViewSize(), Size(300, 80));
	EXPECT_FALSE(list.GetScrollBar().IsVisible());   // all ten fit
	EXPECT_EQ(list.GetPageItems(), 4);
	EXPECT_EQ(list.GetItemRect(0), Rect(0, 0, 100, 20));
	EXPECT_EQ(list.GetItemRect(5), Rect(100, 20, 200, 40));
	EXPECT_EQ(list.GetItemRect(9), Rect(200, 20, 300, 40));
	EXPECT_EQ(list.GetItem(Point(150, 30)), 5);
	EXPECT_EQ(list.GetItem(Point(250, 50)), -1);     // past the last item
	EXPECT_EQ(list.GetColumnAt(101), 0);
	EXPECT_EQ(list.GetColumnAt(150), -1);
	EXPECT_EQ(list.GetColumnAt(197), 1);
}

TEST_F(Listed, CursorKeysMoveByItemsAndColumns)
{
	list.SetCursor(1);
	EXPECT_EQ(Key(K_RIGHT), 5);
	EXPECT_EQ(Key(K_RIGHT), 9);
	EXPECT_EQ(Key(K_RIGHT), 9);
	EXPECT_EQ(Key(K_UP), 8);
	EXPECT_EQ(Key(K_LEFT), 4);
	EXPECT_EQ(Key(K_LEFT), 0);
	EXPECT_EQ(Key(K_UP), 0);
	EXPECT_EQ(Key(K_END), 9);
	EXPECT_EQ(Key(K_DOWN), 9);
	EXPECT_EQ(Key(K_HOME), 0);
	list.SetCursor(1);
	EXPECT_EQ(Key(K_LEFT), 0);
	list.KillCursor();
	EXPECT_EQ(Key(K_DOWN), 0);     // without a cursor Down goes to the first item
	list.KillCursor();
	EXPECT_EQ(Key(K_UP), 9);       // and Up to the last

	ColumnList empty;
	empty.PlaceRect(Rect(0, 0, 100, 100));
	EXPECT_TRUE(empty.KeyInput(K_END, 1));
	EXPECT_EQ(empty.GetCursor(), -1);
}

TEST_F(Listed, InsertingBeforeTheCursorKeepsItsItem)
{
	list.SetCursor(4);
	events.Clear();
	list.Insert(2, 100, Value("New"));
	EXPECT_EQ(list.GetCursor(), 5);
	EXPECT_EQ(list.GetKey(5), Value(4));
	EXPECT_EQ(events, "kill sel enter sel ");
	events.Clear();
	list.Remove(0);                 // removed before it: the same item, one up
	EXPECT_EQ(list.GetCursor(), 4);
	EXPECT_EQ(list.GetKey(4), Value(4));
	list.Remove(4);                 // the cursor item itself: its successor
	EXPECT_EQ(list.GetKey(list.GetCursor()), Value(5));
	list.Insert(list.GetCount(), 200, Value("Last"));   // after it: nothing moves
	EXPECT_EQ(list.GetKey(list.GetCursor()), Value(5));
}

TEST_F(Listed, DataIsTheCursorKeyOrTheFirstSelected)
{
	list.SetCursor(3);
	EXPECT_EQ(list.GetData(), Value(3));
	list.SetData(7);
	EXPECT_EQ(list.GetCursor(), 7);
	events.Clear();
	list.SetData(77);               // no such key: nothing changes
	EXPECT_EQ(list.GetCursor(), 7);
	EXPECT_EQ(events, "");
	list.SetMultiSelect();
	list.SetData(2);
	EXPECT_EQ(list.GetData(), Value(2));
	EXPECT_EQ(list.GetSelectCount(), 1);
	list.ClearSelection();
	EXPECT_TRUE(list.GetData().IsNull());
	list.Clear();
	EXPECT_EQ(list.GetCount(), 0);
	EXPECT_EQ(list.GetCursor(), -1);
}

TEST_F(Listed, RemovingTheSelection)
{
	// Without multiple selection the cursor item is the selection, and it goes.
	list.SetCursor(3);
	list.RemoveSelection();
	EXPECT_EQ(list.GetCount(), 9);
	EXPECT_EQ(list.Find(3), -1);
	EXPECT_EQ(list.GetCursor(), -1);

	list.SetMultiSelect();
	list.SelectOne(0, true);
	list.SelectOne(5, true);
	list.SelectOne(8, true);
	EXPECT_EQ(list.GetSelectCount(), 3);
	list.RemoveSelection();
	EXPECT_EQ(list.GetCount(), 6);
	EXPECT_EQ(list.GetSelectCount(), 0);
	EXPECT_EQ(list.Find(0), -1);
	EXPECT_EQ(list.GetKey(0), Value(1));
}

TEST_F(Listed, ShiftSelectsFromTheAnchorAndSkipsUnselectableItems)
{
	list.SetMultiSelect();
	list.Set(2, 2, Value("Fixed"), false);
	list.SetCursor(1);
	list.KeyInput(K_SHIFT | K_DOWN, 1);
	list.KeyInput(K_SHIFT | K_DOWN, 1);
	list.KeyInput(K_SHIFT | K_DOWN, 1);
	EXPECT_EQ(list.GetCursor(), 4);
	EXPECT_EQ(list.GetSelectCount(), 3);   // 1, 3 and 4; 2 cannot be selected
	EXPECT_FALSE(list.IsSelected(2));
	EXPECT_TRUE(list.IsSelected(3));
	list.KeyInput(K_SHIFT | K_UP, 1);
	EXPECT_EQ(list.GetSelectCount(), 2);
	list.KeyInput(K_DOWN, 1);              // without Shift: the cursor item alone
	EXPECT_EQ(list.GetSelectCount(), 1);
	EXPECT_TRUE(list.IsSelected(4));
}

TEST_F(Listed, ItemsMovedByADropLandWhereTheyWereDropped)
{
	list.SetMultiSelect();
	list.SelectOne(1, true);
	list.SelectOne(2, true);
	PasteClip d;
	d.SetAction(2);
	list.InsertDrop(6, list, d);             // before item 6: after 5 once 1 and 2 left
	String order;
	for(int i = 0; i < list.GetCount(); i++)
		order.Cat(IntToString(list.GetKey(i).GetInt()));
	EXPECT_EQ(order, "0345126789");
	EXPECT_TRUE(d.IsCopy());
	EXPECT_EQ(list.GetCursor(), 5);
	EXPECT_EQ(list.GetSelectCount(), 2);
	EXPECT_TRUE(list.IsSelected(4) && list.IsSelected(5));

	ColumnList single;                       // without multiple selection: the cursor item
	single.PlaceRect(Rect(0, 0, 100, 100));
	for(int i = 0; i < 4; i++)
		single.Add(i, Value(IntToString(i)));
	single.SetCursor(0);
	PasteClip m;
	m.SetAction(2);
	single.InsertDrop(3, single, m);
	EXPECT_EQ(single.GetKey(2), Value(0));
	EXPECT_EQ(single.GetCursor(), 2);
	EXPECT_EQ(single.GetCount(), 4);
}

TEST_F(Listed, ADragOverTheListOffersInsertsItemsAndTheEmptyPart)
{
	String offers;
	list.WhenDropInsert = [&](int i, PasteClip& d) { offers.Cat(Sprintf("insert %d ", i)); d.Accept(); };
	list.WhenDropItem = [&](int i, PasteClip& d) { offers.Cat(Sprintf("item %d ", i)); if(i == 5) d.Accept(); };
	list.WhenDrop = [&](PasteClip&) { offers.Cat("list "); };
	struct Case { Point p; const char *offers; int item; bool insert; };
	// Item 5 lies at (100, 20)-(200, 40), item 6 below it; quarters of 5 pixels.
	const Case cases[] = {
		{Point(150, 22), "insert 5 ", 5, true},     // its upper quarter
		{Point(150, 37), "insert 6 ", 6, true},     // its lower quarter: after it
		{Point(150, 30), "item 5 ", 5, false},      // the middle, taken as a target
		{Point(150, 45), "item 6 insert 6 ", 6, true},   // refused: the upper half inserts
		{Point(250, 70), "list ", -1, false},       // no item there
	};
	for(const Case& c : cases) {
		offers.Clear();
		PasteClip d;
		list.DropOver(c.p, d);
		EXPECT_EQ(offers, c.offers) << c.p.x << "," << c.p.y;
		EXPECT_EQ(list.GetDropItem(), c.item) << c.p.x << "," << c.p.y;
		EXPECT_EQ(list.IsDropInsert(), c.insert) << c.p.x << "," << c.p.y;
	}
	list.DropLeave();
	EXPECT_EQ(list.GetDropItem(), -1);
}

TEST_F(Listed, TheCellLayoutAndTheStoredColumnCount)
{
	list.SetMode(2);
	list.SetItemCx(70);
	list.ArrangeChildren();
	EXPECT_EQ(list.GetColumns(), 4);        // 300 / 70 cells a row
	EXPECT_EQ(list.GetItemRect(5), Rect(70, 20, 140, 40));
	list.SetCursor(5);
	EXPECT_EQ(Key(K_DOWN), 9);
	EXPECT_EQ(Key(K_RIGHT), 9);
	EXPECT_EQ(Key(K_LEFT), 8);
	EXPECT_EQ(Key(K_UP), 4);

	StringStream out;
	ColumnList a;
	a.SetColumns(5);
	a.SerializeSettings(out);
	StringStream in(out.GetResult());
	in.SetLoading();
	ColumnList b;
	b.SerializeSettings(in);
	EXPECT_EQ(b.GetColumns(), 5);
}

// A stored column count of 92,274,686 once loaded as it was, in any version: now a version
// the list does not know or more columns than a window has pixels is a load error that leaves
// the list as it was.
TEST(ColumnListSettings, DamagedSettingsLeaveTheListAsItWas)
{
	struct Case {
		const char *bytes;
		int         columns;   // 0: a load error
	} cases[] = {
		{"01 06", 5},
		{"01 ff 00 80 00 00", 32767},
		{"01 ff ff ff 7f 05", 0},
		{"01 ff 01 80 00 00", 0},    // 32,768
		{"01 01", 0},                // no columns
		{"02 06", 0},                // version 1
		{"ff 01 00 00 00 06", 5},    // version 0 in the long count form
		{"01", 0},
		{"", 0},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.bytes);
		ColumnList list;
		list.SetColumns(3);
		StringStream in(Bytes(c.bytes));
		in.SetLoading();
		list.SerializeSettings(in);
		EXPECT_EQ(in.IsError(), c.columns == 0);
		EXPECT_EQ(list.GetColumns(), c.columns ? c.columns : 3);
	}
}

// Seeded damage to the stored settings: each form fails to load and leaves the count, or
// loads a count the list can show, with an item geometry that holds.
TEST(ColumnListSettings, MutatedSettingsLoadSoundOrNotAtAll)
{
	int loaded = 0;
	for(const char *form : {"01 06", "01 ff 2d 01 00 00"}) {
		for(int run = 0; run < 2000; run++) {
			String data = Damaged(Bytes(form), 11113, run);
			SCOPED_TRACE(Hex(data));
			ColumnList list;
			list.SetFrame(GetNullFrame());
			list.SetItemHeight(20);
			list.SetColumns(3);
			list.PlaceRect(Rect(0, 0, 300, 80));
			for(int i = 0; i < 10; i++)
				list.Add(i);
			StringStream in(data);
			in.SetLoading();
			list.SerializeSettings(in);
			if(in.IsError()) {
				ASSERT_EQ(list.GetColumns(), 3);
				continue;
			}
			loaded++;
			int n = list.GetColumns();
			ASSERT_TRUE(n >= 1 && n <= 32767) << n;
			list.SetSbPos(5);
			ASSERT_GE(list.GetSbPos(), 0);
			for(Point p : {Point(0, 0), Point(299, 79), Point(150, 30)}) {
				int i = list.GetItem(p);
				ASSERT_TRUE(i >= -1 && i < 10) << i;
			}
		}
	}
	EXPECT_GT(loaded, 100);
}

TEST_F(Listed, ColumnsScrolledSidewaysAndTheDragSample)
{
	list.SetMode(1);                         // a horizontal bar that counts columns
	list.SetColumns(2);
	list.ArrangeChildren();
	ScrollBar& sb = list.GetScrollBar();
	EXPECT_TRUE(sb.IsHorizontal());
	int rows = list.GetPageItems();
	ASSERT_GT(rows, 0);
	EXPECT_EQ(sb.GetTotalSize(), (10 + rows - 1) / rows);
	list.SetCursor(9);                       // its column scrolled into view
	EXPECT_EQ(list.GetSbPos(), sb.GetPosition() * rows);
	EXPECT_GE(9, list.GetSbPos());
	EXPECT_LT(9, list.GetSbPos() + 2 * rows);

	list.SetMode(0);
	list.SetMultiSelect();
	list.SelectOne(1, true);
	list.SelectOne(3, true);
	Image sample = list.GetDragSample();     // the selected items one under another
	EXPECT_EQ(sample.GetSize(), Size(126, 2 * 20));
}

TEST(ColumnListFrame, TheViewShowsWholeItemsOnly)
{
	ColumnList list;
	list.SetItemHeight(20);
	list.PlaceRect(Rect(0, 0, 200, 107));
	Size v = list.ViewSize();
	EXPECT_EQ(v.cy % 20, 0);                 // the rest goes to the frame below the items
	EXPECT_GT(v.cy, 60);
	list.FitHeight(false);
	list.ArrangeChildren();
	EXPECT_NE(list.ViewSize().cy % 20, 0);
}

// --- Real input ---------------------------------------------------------------------------

struct ListWindow : TopWindow {
	ColumnList list;

	ListWindow() {
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(140, 140, 440, 340));
		SetCentring(0);
		SetCaption("Column list");
		list.AnchorFill();
		list.SetColumns(3);
		list.SetMultiSelect();
		list.SetPopupEx(false);
		AppendChild(list);
		for(int i = 0; i < 40; i++)
			list.Add(i, Value(Sprintf("Item %d", i)));
	}
	~ListWindow() override { CloseWindow(); }
};

int XdoPumping(PeerFolder& folder, const String& script)
{
	std::atomic<bool> done = false;
	int code = -1;
	Thread t;
	t.Run([&] {
		code = folder.Shell(script);
		done = true;
	});
	while(!done) {
		ProcessEvents();
		MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
	}
	t.Wait();
	ProcessEvents();
	return code;
}

TEST(ColumnListInput, ClicksKeysAndAColumnDrag)
{
	PeerFolder folder("columnlist-input");
	ListWindow w;
	ColumnList& l = w.list;
	int clicks = 0;
	l.WhenLeftClick = [&] { clicks++; };
	w.OpenUnowned();
	ASSERT_TRUE(WaitFor([&] { return w.IsWindowOpen(); }));
	PumpFor(200);
	Rect v = l.ScreenViewRect();
	auto at = [&](int i) {
		Rect r = l.GetItemRect(i);
		return Sprintf("%d %d", v.left + (r.left + r.right) / 2, v.top + (r.top + r.bottom) / 2);
	};
	int rows = l.GetPageItems();
	ASSERT_GT(rows, 3);

	ASSERT_EQ(XdoPumping(folder, "xdotool mousemove " + at(1) + " click 1"), 0);
	EXPECT_TRUE(WaitFor([&] { return l.GetCursor() == 1; }));
	EXPECT_TRUE(l.HasFocus());
	EXPECT_EQ(clicks, 1);
	ASSERT_EQ(XdoPumping(folder, "xdotool mousemove " + at(rows + 2) + " keydown shift click 1 keyup shift"), 0);
	EXPECT_TRUE(WaitFor([&] { return l.GetSelectCount() == rows + 2; }));
	ASSERT_EQ(XdoPumping(folder, "xdotool mousemove " + at(0) + " keydown ctrl click 1 keyup ctrl"), 0);
	EXPECT_TRUE(WaitFor([&] { return l.GetSelectCount() == rows + 3; }));
	EXPECT_EQ(l.GetCursor(), 0);

	// Keys: Right by a column, Down, Shift+Down extends, End.
	ASSERT_EQ(XdoPumping(folder, "xdotool key Right Down"), 0);
	EXPECT_TRUE(WaitFor([&] { return l.GetCursor() == rows + 1; }));
	EXPECT_EQ(l.GetSelectCount(), 1);
	ASSERT_EQ(XdoPumping(folder, "xdotool key shift+Down shift+Down"), 0);
	EXPECT_TRUE(WaitFor([&] { return l.GetSelectCount() == 3; }));
	PumpFor(100);
	String shot = Sprintf("import -window root -crop %dx%d+%d+%d +repage list.png && "
	                      "{ [ -z \"$QEL_SCREENSHOT_DIR\" ] || cp list.png \"$QEL_SCREENSHOT_DIR\"; }",
	                      v.GetSize().cx, v.GetSize().cy, v.left, v.top);
	ASSERT_EQ(XdoPumping(folder, shot), 0);
	Image img = LoadImageFile(folder("list.png"));
	EXPECT_EQ(l.GetDropItem(), -1);
	EXPECT_FALSE(l.IsDropInsert());
	Rect first = l.GetItemRect(0);
	EXPECT_EQ(At(img, first.left + 30, first.top), StylePaper());   // nothing over an unselected item
	ASSERT_EQ(img.GetSize(), v.GetSize());
	Rect sel = l.GetItemRect(rows + 2);
	EXPECT_EQ(At(img, sel.left + 2, sel.top + 2), StyleHighlight());   // a selected item, focused
	Rect plain = l.GetItemRect(0);
	EXPECT_EQ(At(img, plain.left + 60, plain.top + 2), StylePaper());
	EXPECT_EQ(At(img, l.GetColumnCx(0) - 1, plain.top + 2), StyleDisabled());  // the column line

	// A right click on an unselected item moves the cursor there and opens the context menu,
	// whose accelerator also works from the list.
	int removed = 0;
	l.WhenBar = [&](Bar& bar) {
		bar.AddCommand("Remove", Image(), [&] { removed++; l.RemoveSelection(); }).SetAccelKey(K_DELETE);
	};
	ASSERT_EQ(XdoPumping(folder, "xdotool mousemove " + at(20) + " click 3 sleep 0.5 key Down Return"), 0);
	EXPECT_TRUE(WaitFor([&] { return removed == 1; })) << l.GetCursor();
	EXPECT_EQ(l.Find(20), -1);
	EXPECT_EQ(l.GetCount(), 39);
	l.SetCursor(0);
	ASSERT_EQ(XdoPumping(folder, "xdotool key Delete"), 0);
	EXPECT_TRUE(WaitFor([&] { return removed == 2; }));
	EXPECT_EQ(l.Find(0), -1);
	l.WhenBar.Clear();

	ASSERT_EQ(XdoPumping(folder, "xdotool key End"), 0);
	EXPECT_TRUE(WaitFor([&] { return l.GetCursor() == 37; }));
	EXPECT_GT(l.GetSbPos(), 0);

	// The boundary after the first column dragged to a sixth of the width: six columns.
	int W = l.ViewSize().cx + (l.GetScrollBar().IsVisible() ? l.GetScrollBar().GetSize().cx : 0);
	int bx = l.GetColumnCx(0) - 1;
	ASSERT_EQ(XdoPumping(folder, Sprintf("xdotool mousemove %d %d mousedown 1 sleep 0.2 mousemove %d %d sleep 0.2 "
	                                     "mousemove %d %d sleep 0.2 mouseup 1",
	                                     v.left + bx, v.top + 10, v.left + bx - 20, v.top + 10,
	                                     v.left + W / 6, v.top + 10)), 0);
	EXPECT_TRUE(WaitFor([&] { return l.GetColumns() == 6; })) << l.GetColumns();
	PumpFor(100);
	String shot2 = shot;
	shot2.Replace("list.png", "list-columns.png");
	XdoPumping(folder, shot2);

	// A click below every item with the cursor removal on: no cursor, back at the top.
	l.ClickKill();
	l.SetColumns(1);
	l.SetSbPos(0);
	PumpFor(100);
	while(l.GetCount() > 3)
		l.Remove(l.GetCount() - 1);
	l.SetCursor(2);
	PumpFor(100);
	ASSERT_EQ(XdoPumping(folder, Sprintf("xdotool mousemove %d %d click 1", v.left + 40, v.top + l.GetItemHeight() * 4 + 5)), 0);
	EXPECT_TRUE(WaitFor([&] { return l.GetCursor() == -1; }));
	EXPECT_EQ(l.GetSbPos(), 0);
}

// Items dragged from one list into another through the system's drag and drop: the pointer
// rests on the target's second item, so the drag loop drops at its first look.
TEST(ColumnListInput, ItemsDraggedIntoAnotherListLandBeforeTheItemPointedAt)
{
	InitWindowSystem(GetModuleHandleA(nullptr));
	TopWindow w;
	w.PlaceRect(Rect(140, 140, 440, 300));
	w.SetCentring(0);
	ColumnList from, to;
	for(ColumnList *l : {&from, &to}) {
		l->SetItemHeight(20);
		l->SetPopupEx(false);
		w.AppendChild(*l);
	}
	from.PlaceRect(Rect(0, 0, 140, 160));
	to.PlaceRect(Rect(160, 0, 300, 160));
	for(const char *s : {"A", "B", "C", "D"})
		from.Add(Value(s), Value(s));
	for(const char *s : {"1", "2", "3"})
		to.Add(Value(s), Value(s));
	from.SetMultiSelect();
	int offered = -1;
	to.WhenDropInsert = [&](int i, PasteClip& d) {
		if(!AcceptsClipText(d))
			return;
		offered = i;
		if(d.IsPaste())
			to.InsertDrop(i, from, d);
	};
	w.OpenUnowned();
	ASSERT_TRUE(WaitFor([&] { return w.IsWindowOpen(); }));
	PumpFor(100);
	// After the opening, whose focus puts the cursor on the first item.
	from.SetCursor(1);
	from.SelectOne(3, true);
	Rect r = to.GetItemRect(1);
	Rect v = to.ScreenViewRect();
	SetCursorPos(v.left + 30, v.top + r.top + 2);   // the upper quarter of "2"
	PumpFor(100);
	ClipDataMap data;
	PutClipboardTextFormats(data, WString(L"B D"));
	int done = from.DoDragAndDrop(nullptr, from.GetDragSample(), 3, data);
	EXPECT_EQ(done, 2);                       // moved
	EXPECT_EQ(offered, 1);
	String order;
	for(int i = 0; i < to.GetCount(); i++)
		order.Cat(to.GetKey(i).ToString());
	EXPECT_EQ(order, "1BD23");
	EXPECT_EQ(to.GetCursor(), 2);             // on the last one dropped
	EXPECT_EQ(from.GetCount(), 4);            // the source removes what moved itself
	EXPECT_EQ(to.GetDropItem(), -1);
	w.CloseWindow();
}

// Resting the pointer on an item shown clipped opens the info pop-up with the whole item;
// leaving the list closes it.
TEST(ColumnListInput, TheInfoPopupShowsAClippedItemInFull)
{
	PeerFolder folder("columnlist-info");
	ListWindow w;
	ColumnList& l = w.list;
	l.SetPopupEx(true);
	l.Set(5, 5, Value("An item whose name is far wider than its column"));
	w.OpenUnowned();
	ASSERT_TRUE(WaitFor([&] { return w.IsWindowOpen(); }));
	PumpFor(100);
	Rect v = l.ScreenViewRect();
	Rect r = l.GetItemRect(5);
	ASSERT_EQ(XdoPumping(folder, Sprintf("xdotool mousemove %d %d sleep 0.1 mousemove %d %d", v.left + r.left + 20,
	                                     v.top + r.top + 5, v.left + r.left + 30, v.top + r.top + 8)), 0);
	EXPECT_TRUE(WaitFor([&] { return l.GetInfoPopup().IsOpen(); }, 3000));
	Rect shown = l.GetInfoPopup().ScreenRect();
	EXPECT_GT(shown.right, v.left + r.right + 50);   // wider than the column
	EXPECT_NEAR(shown.top, v.top + r.top, 2);   // over the item, its frame around it
	PumpFor(200);
	ASSERT_EQ(XdoPumping(folder, Sprintf("import -window root -crop %dx%d+%d+%d +repage info.png && "
	                                     "{ [ -z \"$QEL_SCREENSHOT_DIR\" ] || cp info.png \"$QEL_SCREENSHOT_DIR\"; }",
	                                     v.GetSize().cx, v.GetSize().cy, v.left, v.top)), 0);
	ASSERT_EQ(XdoPumping(folder, Sprintf("xdotool mousemove %d %d", v.left + 150, v.bottom + 60)), 0);
	EXPECT_TRUE(WaitFor([&] { return !l.GetInfoPopup().IsOpen(); }, 3000));
}

} // namespace
