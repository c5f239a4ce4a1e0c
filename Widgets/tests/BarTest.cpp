// The bar interface: which items each kind of bar takes, the key scanner and key dispatch,
// the pane's row layout, the recent-entries list and the stored string list.
#include "WidgetFixtures.h"

#include <string>

using namespace Qel;

namespace {

// A bar that logs what reaches its abstract operations and items.
struct LogBar : Bar {
	struct LogItem : Item {
		std::string *log;
		explicit LogItem(std::string *log) : log(log) {}
		Item& SetItemText(const String& t) override  { *log += " text:" + std::string(t.Begin()); return *this; }
		Item& SetAccelKey(dword k) override          { *log += " key:" + std::to_string(k); return *this; }
		Item& SetItemImage(const Image& i) override  { *log += i.IsEmpty() ? " noimage" : " image"; return *this; }
		Item& SetItemEnabled(bool b) override        { *log += b ? " on" : " off"; return *this; }
	};

	bool        menu = false, tool = false;
	std::string log;
	LogItem     item{&log};

	Item& AddCallbackItem(const Function<void()>& action) override { log += " |item"; return item; }
	Item& AddSubMenuItem(const BarBuilder& b) override { log += " |sub"; return item; }
	void  AddCtrlWidth(Ctrl *c, int length) override
	{
		log += std::string(" |ctrl:") + (c ? "c" : "-") + (IsNull(length) ? "null" : std::to_string(length));
	}
	void  AddCtrlSize(Ctrl *c, Size sz) override { log += " |size:" + std::to_string(sz.cx) + "x" + std::to_string(sz.cy); }
	bool  IsEmpty() const override               { return log.empty(); }
	void  AddSeparator() override                { log += " |sep"; }
	void  AddKeyOnly(dword key, const Function<void()>& a) override { log += " |keyonly:" + std::to_string(key); }
	bool  IsMenuBar() const override             { return menu; }
	bool  IsToolBar() const override             { return tool; }
};

KeyBinding SaveKeys() { return KeyBinding{"Save", {K_CTRL | K_VIRTUAL | 'S', 0, K_F1, 0}}; }
KeyBinding OneKey()   { return KeyBinding{"One", {K_F1, 0, 0, 0}}; }

TEST(Bar, EachKindOfBarTakesItsOwnItems)
{
	Image img = QelTest::PictureOf(2, 2, [](int, int) { return Color(1, 2, 3); });
	struct Case {
		bool menu, tool;
		std::function<void(Bar&)> add;
		const char *log;
	} cases[] = {
		{true, false, [](Bar& b) { b.AddItem("Open", [] {}).SetAccelKey(5); }, " |item text:Open noimage on key:5"},
		{false, true, [](Bar& b) { b.AddItem("Open", [] {}).SetAccelKey(5); }, ""},
		{false, false, [](Bar& b) { b.AddItem(false, "Open", [] {}); }, ""},
		{true, false, [](Bar& b) { b.AddItem(false, SaveKeys, [] {}); }, " |item text:Save noimage off key:196691 key:0 key:65648 key:0"},
		{false, false, [&](Bar& b) { b.AddCommand(false, "Cut", img, [] {}); }, " |item text:Cut image off"},
		{false, false, [&](Bar& b) { b.AddCommand(SaveKeys, img, [] {}); }, " |item text:Save image key:196691 key:0 key:65648 key:0"},
		{false, true, [&](Bar& b) { b.AddToolItem(img, [] {}); }, " |item image on"},
		{true, false, [&](Bar& b) { b.AddToolItem(img, [] {}); }, ""},
		{false, false, [&](Bar& b) { b.AddCascade(false, "More", img, [](Bar&) {}); }, " |sub text:More off image"},
		{false, false, [](Bar& b) { b.AddShortcut(OneKey, [] {}); }, " |keyonly:65648 |keyonly:0 |keyonly:0 |keyonly:0"},
		{false, false, [](Bar& b) { b.RowBreak(); b.AddGap(7); b.AddGap(INT_MAX); }, " |ctrl:-null |ctrl:-7 |ctrl:-2147483647"},
		{true, false, [](Bar& b) { b.SeparatorInMenu(); b.SeparatorInToolBar(); b.GapInMenu(3); }, " |sep |ctrl:-3"},
		{false, true, [](Bar& b) { static Ctrl c; b.CtrlInToolBar(c, Size(30, 20)); b.CtrlInMenu(c); }, " |size:30x20"},
	};
	for(Case& c : cases) {
		LogBar b;
		b.menu = c.menu;
		b.tool = c.tool;
		c.add(b);
		EXPECT_EQ(b.log, c.log);
	}
	// The refused item is the one shared item, and its setters change nothing.
	LogBar tool;
	tool.tool = true;
	EXPECT_EQ(&tool.AddItem("x", [] {}), &Bar::VoidItem());
	EXPECT_EQ(&Bar::VoidItem().SetAccelKey(5).SetCheckMark(true), &Bar::VoidItem());
}

TEST(Bar, KeyBindingNamesMayBeTranslated)
{
	EXPECT_EQ(KeyBinding{"Save"}.GetName(), "Save");
	EXPECT_EQ(KeyBinding{"\3Save"}.GetName(), String(TranslateText("Save")));
}

// A builder with a disabled and an enabled item on one key, a key-only entry, a nested
// sub-menu and one that nests itself without end.
struct Menu {
	std::string ran;

	void Build(Bar& bar)
	{
		bar.AddItem(false, "Off", [this] { ran += "off "; }).SetAccelKey(K_F1);
		bar.AddItem("On", [this] { ran += "on "; }).SetAccelKey(K_F1).SetAccelKey(K_F1 + 1);
		bar.AddItem("Second", [this] { ran += "second "; }).SetAccelKey(K_F1);
		bar.AddItem("Silent", Function<void()>()).SetAccelKey('Q');
		bar.AddToolItem(Image(), [this] { ran += "tool "; }).SetAccelKey('T');
		bar.AddShortcut(OneKeyOfG, [this] { ran += "shortcut "; });
		bar.AddSeparator();
		bar.AddCascade("Deep", [this](Bar& b) { Level(b, 1); });
		bar.AddCascade("Forever", [this](Bar& b) { Forever(b); });
	}
	void Level(Bar& b, int n)
	{
		b.AddItem("L", [this, n] { ran += "level" + std::to_string(n) + " "; }).SetAccelKey('0' + n);
		if(n < 7)
			b.AddCascade("Next", [this, n](Bar& q) { Level(q, n + 1); });
	}
	void Forever(Bar& b) { b.AddCascade("Again", [this](Bar& q) { Forever(q); }); }
	static KeyBinding OneKeyOfG() { return KeyBinding{"G", {'G', 0, 0, 0}}; }
};

TEST(Bar, DispatchKeyRunsTheFirstEnabledItemWithTheKey)
{
	struct Case {
		dword key;
		bool  found;
		const char *ran;
	} cases[] = {
		{K_F1, true, "on "},          // the disabled one is passed over, the later one waits
		{K_F1 + 1, true, "on "},
		{'Q', true, ""},              // found without an action
		{'T', true, "tool "},         // a key scan sees tool-bar items too
		{'G', true, "shortcut "},
		{'1', true, "level1 "},
		{'5', true, "level5 "},       // five levels of sub-menus are scanned
		{'6', false, ""},             // the sixth is not
		{'Z', false, ""},
	};
	for(const Case& c : cases) {
		Menu m;
		EXPECT_EQ(Bar::DispatchKey([&](Bar& b) { m.Build(b); }, c.key), c.found) << c.key;
		EXPECT_EQ(m.ran, c.ran) << c.key;
	}
	EXPECT_FALSE(Bar::DispatchKey(BarBuilder(), K_F1));
}

TEST(Bar, TheScannerRecordsEachItemsKeysAndState)
{
	Bar::ScanKeys scan;
	EXPECT_TRUE(scan.IsEmpty());
	EXPECT_TRUE(scan.IsMenuBar() && scan.IsToolBar() && scan.IsKeyScanner());
	EXPECT_FALSE(scan.QueryFlag());
	// A sub-menu that adds nothing answers the spare item.
	Bar::Item& spare = scan.AddSubMenuItem([](Bar&) {});
	spare.SetAccelKey('X');
	EXPECT_TRUE(scan.IsEmpty());
	scan.AddItem("A", [] {}).SetAccelKey(0).SetAccelKey('A').SetItemEnabled(false).SetCheckMark(true);
	scan.AddKeyOnly(0, [] {});
	ASSERT_EQ(scan.GetKeyItems().GetCount(), 1);
	const Bar::ScanKeys::KeyItem& k = scan.GetKeyItems()[0];
	EXPECT_FALSE(k.enabled);
	ASSERT_EQ(k.keys.GetCount(), 1);
	EXPECT_EQ(k.keys[0], dword('A'));
	EXPECT_FALSE(scan.RunKey('A'));
	// A sub-menu answers its last item, so the cascade's own setters reach that one.
	Bar::Item& last = scan.AddCascade("Sub", [](Bar& b) { b.AddItem("B", [] {}).SetAccelKey('B'); });
	EXPECT_EQ(&last, &scan.GetKeyItems()[1]);
}

// A control of a fixed minimum size.
struct Block : Ctrl {
	Size sz;
	Block(int cx, int cy) : sz(cx, cy) {}
	Size MinimumSize() const override { return sz; }
};

struct PaneCase {
	std::vector<int> entries;   // > 0 a control that long (22 high), 0 a break, -1 stretch, < -1 a gap of -n
	int  limit;
	Size size;
	std::vector<int> starts;    // each control's main position
	std::vector<int> rows;      // each control's cross position
	std::vector<int> breaks;
};

void Fill(BarPane& pane, OwnerArray<Block>& blocks, const std::vector<int>& entries)
{
	for(int e : entries) {
		if(e > 0)
			pane.AddPaneItem(&blocks.Add(new Block(e, 22)));
		else if(e == 0)
			pane.AddPaneItem(nullptr, INT_NULL);
		else if(e == -1)
			pane.AddPaneItem(nullptr, INT_MAX);
		else
			pane.AddPaneItem(nullptr, -e);
	}
}

TEST(BarPane, ItemsFlowInRowsThatWrapAtTheLimit)
{
	const PaneCase cases[] = {
		{{}, 100, Size(4, 6), {}, {}, {}},                       // no items: the margins
		{{30, 40}, 100, Size(74, 28), {2, 32}, {3, 3}, {}},
		{{30, 40, 50}, 100, Size(74, 58), {2, 32, 2}, {3, 3, 33}, {28}},   // rows 8 apart
		{{150, 10}, 100, Size(154, 58), {2, 2}, {3, 33}, {28}},  // too long: alone, not cut
		{{30, 0, 40}, 1000, Size(44, 58), {2, 2}, {3, 33}, {28}},
		{{40, -1, 20, 30}, 204, Size(204, 28), {2, 152, 172}, {3, 3, 3}, {}},   // stretch: 110
		{{40, -1, 20, 30}, INT_MAX, Size(54, 58), {2, 2, 22}, {3, 33, 33}, {28}},  // ends the row
		{{60, -50, 30}, 100, Size(64, 58), {2, 2}, {3, 33}, {28}},   // the gap goes at the wrap
		{{60, -50, -5, 30}, 100, Size(64, 58), {2, 2}, {3, 33}, {28}},
		{{60, -10, 20}, 100, Size(94, 28), {2, 72}, {3, 3}, {}},
		{{60, -1, 50}, 100, Size(100, 58), {2, 48}, {3, 33}, {28}},   // the stretch opens the next row
	};
	for(const PaneCase& c : cases) {
		BarPane pane;
		pane.SetMargins(2, 3);
		OwnerArray<Block> blocks;
		Fill(pane, blocks, c.entries);
		Size sz = pane.PlaceItems(true, c.limit, true);
		SCOPED_TRACE(testing::Message() << "case of " << c.entries.size() << " entries, limit " << c.limit);
		EXPECT_EQ(sz, c.size);
		ASSERT_EQ(blocks.GetCount(), int(c.starts.size()));
		for(int i = 0; i < blocks.GetCount(); i++) {
			EXPECT_EQ(PlacementA(blocks[i].GetHorzPlacement()), c.starts[i]) << i;
			EXPECT_EQ(PlacementA(blocks[i].GetVertPlacement()), c.rows[i]) << i;
			EXPECT_EQ(PlacementB(blocks[i].GetVertPlacement()), 22) << i;
			EXPECT_EQ(blocks[i].GetParent(), &pane);
		}
		EXPECT_EQ(std::vector<int>(pane.GetBreaks().begin(), pane.GetBreaks().end()), c.breaks);
		EXPECT_TRUE(pane.IsHorizontal());
	}
}

TEST(BarPane, MeasuringMovesOnlyAlongTheRowAndVerticalPanesStack)
{
	BarPane pane;
	pane.SetMargins(2, 3);
	OwnerArray<Block> blocks;
	Fill(pane, blocks, {30, 40, 50});
	pane.PlaceItems(true, 100, true);
	Fill(pane, blocks, {10});
	EXPECT_EQ(pane.PlaceItems(true, 1000, false), Size(134, 28));
	EXPECT_EQ(PlacementA(blocks[2].GetHorzPlacement()), 72);
	EXPECT_EQ(PlacementA(blocks[2].GetVertPlacement()), 33);   // the cross placement as it was
	EXPECT_EQ(pane.GetBreaks().GetCount(), 1);
	// Vertically the items run down, 22 wide, with the vertical margin along the flow.
	EXPECT_EQ(pane.PlaceItems(false, 1000, true), Size(2 + 50 + 2, 3 + 22 * 4 + 3));
	EXPECT_EQ(PlacementA(blocks[1].GetVertPlacement()), 3 + 22);
	EXPECT_EQ(PlacementA(blocks[1].GetHorzPlacement()), 2);
	EXPECT_EQ(PlacementB(blocks[1].GetHorzPlacement()), 50);   // the row's widest
	EXPECT_FALSE(pane.IsHorizontal());
	pane.RemoveAll();
	EXPECT_EQ(blocks[0].GetParent(), nullptr);
	int pressed = 0;
	pane.WhenLeftPress = [&] { pressed++; };
	pane.LeftPress(Point(1, 1), 0);
	EXPECT_EQ(pressed, 1);
}

TEST(LRUList, RecentEntriesMoveToTheFrontAndFallOutAtTheLimit)
{
	struct Case {
		std::vector<const char *> before;
		const char *add;
		int limit;
		std::vector<const char *> after;
	} cases[] = {
		{{"a", "b", "c", "d", "e"}, "d", 5, {"d", "a", "b", "c", "e"}},
		{{"a", "b", "c"}, "x", 3, {"x", "a", "b"}},
		{{"a", "b"}, "x", 0, {}},
		{{}, "x", 3, {"x"}},
		{{"a", "a"}, "a", 5, {"a", "a"}},    // only the first equal entry goes
	};
	for(const Case& c : cases) {
		Vector<String> v;
		for(const char *s : c.before)
			v.Add(s);
		LruListAdd(v, c.add, c.limit);
		ASSERT_EQ(v.GetCount(), int(c.after.size())) << c.add;
		for(int i = 0; i < v.GetCount(); i++)
			EXPECT_EQ(v[i], c.after[i]);
	}
	LRUList l;
	l.SetLimit(3);
	for(const char *s : {"a", "b", "c", "d"})
		l.AddRecent(s);
	l.RemoveRecent("c");
	l.RemoveRecent("zz");
	ASSERT_EQ(l.GetCount(), 2);
	EXPECT_EQ(l[0], "d");
	EXPECT_EQ(l[1], "b");
}

TEST(LRUList, FillsAMenuWithNumberedFileNames)
{
	LRUList l;
	l.SetLimit(20);
	for(int i = 11; i >= 1; i--)
		l.AddRecent("C:\\dir\\file" + IntToString(i) + ".txt");
	LogBar menu;
	menu.menu = true;
	String chosen;
	l.FillMenu(menu, [&](const String& s) { chosen = s; });
	EXPECT_EQ(menu.log.find(" |sep |item text:&1 file1.txt noimage on"), 0u);
	EXPECT_NE(menu.log.find("text:&9 file9.txt"), std::string::npos);
	EXPECT_NE(menu.log.find("text:&A file10.txt"), std::string::npos);
	EXPECT_NE(menu.log.find("text:&B file11.txt"), std::string::npos);
	LogBar tool;
	tool.tool = true;
	l.FillMenu(tool, nullptr);
	EXPECT_EQ(tool.log, "");
	std::string before = menu.log;
	LRUList empty;
	empty.FillMenu(menu, nullptr);
	EXPECT_EQ(menu.log, before);
	// Chosen through a key scan, the whole entry reaches the event.
	Bar::ScanKeys scan;
	l.FillMenu(scan, [&](const String& s) { chosen = s; });
	scan.GetKeyItems()[2].action();
	EXPECT_EQ(chosen, "C:\\dir\\file3.txt");
}

TEST(LRUList, StoredStringListsRoundTripAndRefuseCorruptCounts)
{
	Vector<String> v;
	v.Add("one");
	v.Add("");
	v.Add("three");
	StringStream out;
	SerializeStringVector(out, v);
	String data = out.GetResult();
	Vector<String> back;
	back.Add("old");
	StringStream in(data);
	SerializeStringVector(in, back);
	EXPECT_FALSE(in.IsError());
	ASSERT_EQ(back.GetCount(), 3);
	EXPECT_EQ(back[2], "three");
	// An empty list is its count alone.
	Vector<String> none;
	StringStream e;
	SerializeStringVector(e, none);
	EXPECT_EQ(e.GetResult().GetLength(), 1);
	StringStream ein(e.GetResult());
	SerializeStringVector(ein, back);
	EXPECT_EQ(back.GetCount(), 0);
	// A huge count with a few entries behind it reads what is there and fails.
	StringStream huge;
	int n = 2000000000;
	huge.SerializeCount(n);
	String s = "x";
	huge.SerializeString(s);
	StringStream hin(huge.GetResult());
	Vector<String> h;
	SerializeStringVector(hin, h);
	EXPECT_TRUE(hin.IsError());
	EXPECT_LE(h.GetCount(), 2);
	// No count at all reads as a negative one: a load error, the list left alone.
	StringStream nothing{String()};
	SerializeStringVector(nothing, back);
	EXPECT_TRUE(nothing.IsError());
	// The recent list stores its entries, most recent first, and not its limit.
	LRUList l;
	l.AddRecent("a");
	l.AddRecent("b");
	StringStream ls;
	l.SerializeList(ls);
	Vector<String> stored;
	StringStream lin(ls.GetResult());
	SerializeStringVector(lin, stored);
	ASSERT_EQ(stored.GetCount(), 2);
	EXPECT_EQ(stored[0], "b");
}

} // namespace
