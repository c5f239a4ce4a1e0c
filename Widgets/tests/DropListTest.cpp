// The drop-down list: its entries and value without a window, then in an open window driven
// by real input through the test's X server (xdotool): keys, the wheel and the mouse choose
// entries, skipping separators and disabled ones; its list opens under it, or above it near
// the screen's bottom.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <string>

using namespace Qel;
using namespace QelTest;

namespace {

// Entries A, a separator, B, a disabled C, D.
void Fill(DropList& d) {
	d.AppendEntry("a", "Alpha");
	d.AppendSeparatorEntry();
	d.AppendEntry("b", "Beta");
	d.AppendEntry("c", "Gamma", false);
	d.AppendEntry("d", "Delta");
}

TEST(DropList, OpensOnlyWithEntriesUnlessAlwaysDrop) {
	DropList d;
	EXPECT_FALSE(d.MainButton().IsEnabled());
	d.AppendEntry(1, "one");
	EXPECT_TRUE(d.MainButton().IsEnabled());
	d.RemoveAllEntries();
	EXPECT_FALSE(d.MainButton().IsEnabled());
	d.SetAlwaysDrop();
	EXPECT_TRUE(d.MainButton().IsEnabled());
}

TEST(DropList, TheFieldShowsTheKeysDisplayValue) {
	DropList d;
	Fill(d);
	d.PutValue("b");
	EXPECT_EQ(d.GetShownValue(), Value("Beta"));
	EXPECT_EQ(d.MultiButton::GetShownValue(), Value("Beta"));
	EXPECT_EQ(d.FormatKey("d"), Value("Delta"));
	d.PutValue("zz");                          // not a key: Null, or itself with displayAll
	EXPECT_TRUE(d.MultiButton::GetShownValue().IsNull());
	d.DisplayAll();
	EXPECT_EQ(d.MultiButton::GetShownValue(), Value("zz"));
	EXPECT_EQ(d.FormatKey("zz"), Value("zz"));
	EXPECT_EQ(d.FindKey(RawToValue(0)), -1);   // a separator's key equals no other value
}

// The three map forms add their pairs in order; the set forms replace what was there.
TEST(DropList, PairsOfAMapFillTheListAndAMapConvert) {
	HashMap<Value, Value> vv;
	vv.Add("x", "Ex");
	vv.Add(2, "Two");
	ValueMap vm;
	vm.Add("m", 10);
	vm.Add("n", 11);
	HashMap<int, String> is;
	is.Add(7, "seven");
	is.Add(3, "three");

	DropList d;
	MapConvert m;
	d.AppendEntry("old", "Old");
	m.Add("old", "Old");
	d.AppendPairs(vv);
	m.AppendPairs(vv);
	ASSERT_EQ(d.EntryCount(), 3);
	ASSERT_EQ(m.GetCount(), 3);
	EXPECT_EQ(d.GetKey(2), Value(2));
	EXPECT_EQ(d.GetEntryValue(1), Value("Ex"));
	EXPECT_EQ(m.Format(2), Value("Two"));
	EXPECT_EQ(m.Format("old"), Value("Old"));

	d.SetPairs(vm);
	m.SetPairs(vm);
	ASSERT_EQ(d.EntryCount(), 2);
	ASSERT_EQ(m.GetCount(), 2);
	EXPECT_EQ(m.GetKey(0), Value("m"));
	EXPECT_EQ(m.Format("n"), Value(11));
	EXPECT_TRUE(m.Format("old").IsVoid());
	EXPECT_EQ(d.FindKey("old"), -1);

	d.SetPairs(is);
	m.SetPairs(is);
	ASSERT_EQ(d.EntryCount(), 2);
	ASSERT_EQ(m.GetCount(), 2);
	EXPECT_EQ(d.GetKey(0), Value(7));           // int keys become int Values
	EXPECT_EQ(d.GetEntryValue(1), Value("three"));
	EXPECT_EQ(m.Format(3), Value("three"));
	EXPECT_EQ(m.GetKey(0), Value(7));
}

TEST(DropList, RemovingTheCurrentEntryTakesTheFirstThenIntNull) {
	DropList d;
	d.AppendEntry(1, "one");
	d.AppendEntry(2, "two");
	d.PutValue(2);
	d.RemoveEntry(1);
	EXPECT_EQ(d.FetchValue(), Value(1));
	d.RemoveEntry(0);
	EXPECT_EQ(d.FetchValue(), Value(INT_NULL));
	EXPECT_TRUE(d.FetchValue().IsNull());
}

TEST(DropList, ANotNullListReportsANullValue) {
	DropList d;
	d.NotNull();
	Value v = d.FetchValue();
	EXPECT_TRUE(v.IsError());
	EXPECT_EQ(v.GetRepString(), String("Null value not allowed."));
}

TEST(DropList, SteppingSkipsSeparatorsAndDisabledEntriesAndStopsAtTheEnds) {
	InitWindowSystem(GetModuleHandleA(nullptr));
	DropList d;
	Fill(d);
	int actions = 0;
	d.SetAction([&] { actions++; });
	d.PutValue("a");
	d.Change(1);
	EXPECT_EQ(d.FetchValue(), Value("b"));
	d.Change(1);
	EXPECT_EQ(d.FetchValue(), Value("d"));
	d.Change(1);                               // the last: nothing changes, nothing fires
	EXPECT_EQ(d.FetchValue(), Value("d"));
	EXPECT_EQ(actions, 2);
	d.Change(-1);
	d.Change(-1);
	d.Change(-1);
	EXPECT_EQ(d.FetchValue(), Value("a"));
	EXPECT_EQ(actions, 4);
}

// The window system first: the list takes its row height from the standard font.
struct WindowSystem {
	WindowSystem() { InitWindowSystem(GetModuleHandleA(nullptr)); }
};

struct ListWindow : WindowSystem, TopWindow {
	DropList drop;

	explicit ListWindow(Rect r) {
		PlaceRect(r);
		SetCentring(0);
		SetCaption("Drop list");
		drop.PlaceRect(Rect(20, r.bottom - r.top - 44, 220, r.bottom - r.top - 20));
		AppendChild(drop);
	}
	~ListWindow() override { CloseWindow(); }
};

struct DropListInput : ::testing::Test {
	PeerFolder  folder{"drop-list"};
	std::string actions;

	void Open(ListWindow& w) {
		SetPopupAnimationKind(1);
		Fill(w.drop);
		w.drop.PutValue("a");
		w.drop.SetAction([&] { actions += w.drop.FetchValue().ToString().Begin() + std::string(" "); });
		w.OpenUnowned();
		ASSERT_TRUE(WaitFor([&] { return w.HasFocus() || w.HasFocusWithin(); }));
		Rect r = w.drop.ScreenRect();
		Xdo("mousemove " + At(Point(r.left + 40, r.top + 8)));   // keys go where the pointer is
		w.drop.ForceFocus();
		PumpFor(50);
	}
	void Xdo(const String& args) {
		ASSERT_EQ(folder.Shell("xdotool " + args), 0) << args.Begin();
		PumpFor(150);
	}
	static String At(Point p) { return IntToString(p.x) + " " + IntToString(p.y); }
	static Point Button(DropList& d) { Rect r = d.ScreenRect(); return Point(r.right - 6, (r.top + r.bottom) / 2); }
	void Shot(const char *name) {
		if (const char *keep = getenv("QEL_SCREENSHOT_DIR")) // a picture to look at
			folder.Shell(String("import -window root ") + keep + "/" + name);
	}
};

TEST_F(DropListInput, KeysAndTheWheelStepThroughTheEnabledEntries) {
	ListWindow w(Rect(100, 100, 500, 300));
	Open(w);
	Xdo("key Down");
	EXPECT_EQ(w.drop.FetchValue(), Value("b"));   // over the separator
	Xdo("key Right");
	EXPECT_EQ(w.drop.FetchValue(), Value("d"));   // over the disabled entry
	Xdo("key Down");
	Xdo("key Up Left");
	EXPECT_EQ(w.drop.FetchValue(), Value("a"));
	Xdo("click 5");                               // the wheel towards the user: the next one
	EXPECT_EQ(w.drop.FetchValue(), Value("b"));
	Xdo("click 4");
	EXPECT_EQ(w.drop.FetchValue(), Value("a"));
	EXPECT_EQ(actions, "b d b a b a ");
}

TEST_F(DropListInput, TheButtonOpensTheListUnderItAndAClickChooses) {
	ListWindow w(Rect(100, 100, 500, 300));
	Open(w);
	Xdo("mousemove " + At(Button(w.drop)) + " click 1");
	ASSERT_TRUE(WaitFor([&] { return w.drop.IsOpen(); }));
	PopUpTable& list = w.drop.GetList();
	Rect popup = list.GetPopupWindow()->ScreenRect();
	EXPECT_EQ(popup.top, w.drop.ScreenRect().bottom);
	EXPECT_EQ(popup.right - popup.left, w.drop.ScreenRect().right - w.drop.ScreenRect().left);
	EXPECT_EQ(list.GetCursor(), 0);               // the current entry
	Shot("droplist-open.png");
	Rect row = list.ScreenCellRect(4, 0);         // "Delta"
	Xdo("mousemove " + At(Point(row.left + 20, row.top + 2)) + " sleep 0.1 mousemove " +
	    At(Point(row.left + 20, row.top + 4)) + " click 1");
	EXPECT_TRUE(WaitFor([&] { return !w.drop.IsOpen(); }));
	EXPECT_EQ(w.drop.FetchValue(), Value("d"));
	EXPECT_EQ(w.drop.MultiButton::GetShownValue(), Value("Delta"));

	Rect field = w.drop.ScreenRect();             // the keys open it too; Escape leaves the value
	Xdo("mousemove " + At(Point(field.left + 40, field.top + 8)) + " key alt+Down");
	ASSERT_TRUE(WaitFor([&] { return w.drop.IsOpen(); }));
	Xdo("key Up Escape");
	EXPECT_TRUE(WaitFor([&] { return !w.drop.IsOpen(); }));
	EXPECT_EQ(w.drop.FetchValue(), Value("d"));
	EXPECT_EQ(actions, "d ");
}

TEST_F(DropListInput, NearTheScreensBottomTheListOpensUpward) {
	Rect work = WorkAreaAt(Point(200, 200));
	ListWindow w(Rect(100, work.bottom - 90, 500, work.bottom - 10));
	Open(w);
	Xdo("mousemove " + At(Button(w.drop)) + " click 1");
	ASSERT_TRUE(WaitFor([&] { return w.drop.IsOpen(); }));
	PumpFor(200);
	Shot("droplist-upward.png");
	Rect popup = w.drop.GetList().GetPopupWindow()->ScreenRect();
	EXPECT_EQ(popup.bottom, w.drop.ScreenRect().top);
	Xdo("key Down Return");                       // the list's keys skip the separator too
	EXPECT_TRUE(WaitFor([&] { return !w.drop.IsOpen(); }));
	EXPECT_EQ(w.drop.FetchValue(), Value("b"));
}

} // namespace
