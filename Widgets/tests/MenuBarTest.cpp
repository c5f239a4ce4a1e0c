// Menus on real pop-up windows: which items a menu makes, keyboard moves, Escape in a chain,
// choosing from a sub-menu, the modal run's refusals, placement against the work area, and a
// pop-up destroyed while it animates open.
#include "WidgetFixtures.h"

#include <string>

using namespace Qel;

namespace {

struct MenuCase : ::testing::Test {
	std::string log;

	MenuCase()
	{
		InitWindowSystem(GetModuleHandleA(nullptr));
		SetPopupAnimationKind(0);
	}
	~MenuCase() override { SetPopupAnimationKind(1); }

	BarBuilder Letters(const char *names, const char *disabled = "")
	{
		return [=, this](Bar& bar) {
			for(const char *s = names; *s; s++) {
				char c = *s;
				bar.AddItem(!strchr(disabled, c), String(&c, 1), [=, this] { log += c; });
			}
		};
	}
	// The owner of the pop-ups: a window that stays open (closing a shown window takes two
	// seconds under Wine without a window manager, and so would an activated pop-up).
	static TopWindow& Owner()
	{
		static TopWindow *w;
		if(!w) {
			w = new TopWindow;
			w->PlaceRect(Rect(600, 600, 700, 700));
			w->OpenUnowned();
			QelTest::PumpFor(20);
		}
		return *w;
	}
	static int Focused(MenuBar& m)
	{
		for(int i = 0; i < m.GetItemCount(); i++)
			if(m.GetItem(i).HasFocus())
				return i;
		return -1;
	}
};

TEST_F(MenuCase, PopupsMakePopupItemsAndBarsInAWindowMakeTopItems)
{
	MenuBar popup;
	popup.SetMenu([](Bar& bar) {
		bar.AddItem("&Open", [] {});
		bar.AddSeparator();
		bar.AddCascade("More", [](Bar&) {});
	});
	ASSERT_EQ(popup.GetItemCount(), 2);
	EXPECT_TRUE(dynamic_cast<MenuItem *>(&popup.GetItem(0)));
	EXPECT_TRUE(dynamic_cast<SubMenuItem *>(&popup.GetItem(1)));
	EXPECT_EQ(popup.GetItem(0).GetText(), "Open");
	EXPECT_EQ(popup.GetItem(0).GetAccessKey() & 0xFFFF, dword('O'));
	EXPECT_EQ(popup.GetItem(1).GetAccessKey() & 0xFFFF, dword('M'));   // chosen for it
	EXPECT_EQ(popup.GetPane().GetItemCount(), 3);
	SubMenuItem& more = dynamic_cast<SubMenuItem&>(popup.GetItem(1));
	EXPECT_EQ(more.GetMenu().GetParentMenu(), &popup);

	TopWindow w;
	MenuBar bar;
	w.AppendFrame(bar);
	bar.SetMenu([](Bar& b) {
		b.AddCascade("File", [](Bar&) {});
		b.AddItem("Run", [] {});
	});
	EXPECT_TRUE(dynamic_cast<TopSubMenuItem *>(&bar.GetItem(0)));
	EXPECT_TRUE(dynamic_cast<TopMenuItem *>(&bar.GetItem(1)));
	EXPECT_FALSE(bar.BackgroundLook().IsNull());
	EXPECT_TRUE(popup.BackgroundLook().IsNull());

	MenuBar separatorsOnly;
	separatorsOnly.SetMenu([](Bar& b) { b.AddSeparator(); b.AddSeparator(); });
	EXPECT_TRUE(separatorsOnly.IsEmpty());
}

TEST_F(MenuCase, ArrowsSkipDisabledItemsAndWrap)
{
	MenuBar m;
	m.SetMenu(Letters("ABC", "B"));
	m.OpenPopup(&Owner(), Point(100, 100));
	ASSERT_TRUE(m.IsWindowOpen());
	EXPECT_TRUE(m.KeyInput(K_DOWN, 1));
	EXPECT_EQ(Focused(m), 0);      // from nothing: the first
	m.KeyInput(K_DOWN, 1);
	EXPECT_EQ(Focused(m), 2);      // B is disabled
	m.KeyInput(K_DOWN, 1);
	EXPECT_EQ(Focused(m), 0);
	m.KeyInput(K_UP, 1);
	EXPECT_EQ(Focused(m), 2);
	EXPECT_TRUE(m.GetItem(2).KeyInput(K_ENTER, 1));
	EXPECT_EQ(log, "C");
	EXPECT_FALSE(m.IsWindowOpen());   // choosing closed the chain
}

TEST_F(MenuCase, EscapeClosesOnlyTheInnermostAndChoosingClosesTheChain)
{
	MenuBar m;
	m.SetMenu([&](Bar& bar) {
		bar.AddItem("A", [] {});
		bar.AddCascade("Sub", Letters("XY"));
	});
	m.OpenPopup(&Owner(), Point(100, 100));
	SubMenuItem& sub = dynamic_cast<SubMenuItem&>(m.GetItem(1));
	sub.OpenSubMenu();
	MenuBar& inner = sub.GetMenu();
	ASSERT_TRUE(inner.IsWindowOpen());
	EXPECT_EQ(m.GetSubMenu(), &inner);
	EXPECT_EQ(m.GetSubMenuItem(), &sub);
	EXPECT_EQ(inner.GetItemCount(), 2);
	EXPECT_TRUE(inner.KeyInput(K_ESCAPE, 1));
	EXPECT_FALSE(inner.IsWindowOpen());
	EXPECT_TRUE(m.IsWindowOpen());
	EXPECT_TRUE(sub.HasFocus());
	EXPECT_EQ(m.GetSubMenu(), nullptr);

	sub.OpenSubMenu();
	ASSERT_TRUE(inner.IsWindowOpen());
	inner.KeyInput(K_DOWN, 1);
	inner.KeyInput(K_DOWN, 1);
	ASSERT_EQ(Focused(inner), 1);
	inner.GetItem(1).KeyInput(K_ENTER, 1);
	EXPECT_EQ(log, "Y");
	EXPECT_FALSE(inner.IsWindowOpen());
	EXPECT_FALSE(m.IsWindowOpen());
	EXPECT_EQ(m.GetSubMenu(), nullptr);
}

TEST_F(MenuCase, ContextMenusThatAreEmptyOrAlreadyOpenForTheOwnerDoNotOpen)
{
	Ctrl& owner = Owner();
	int t0 = GetElapsedTicks(0);
	MenuBar::RunPopupMenu(&owner, [](Bar& b) { b.AddSeparator(); }, Point(50, 50));
	MenuBar::RunPopupMenu(&owner, BarBuilder(), Point(50, 50));
	EXPECT_LT(GetElapsedTicks(t0), 1000);   // neither ran a loop

	bool secondRan = false, firstOpen = false;
	static int id;
	SetTimedCall(50, [&] {
		firstOpen = true;
		MenuBar::RunPopupMenu(&owner, [&](Bar& b) { b.AddItem("Other", [&] { secondRan = true; }); }, Point(60, 60));
		for(Ctrl *c : GetTopCtrls())
			if(MenuBar *m = dynamic_cast<MenuBar *>(c))
				m->CloseMenuChain();
	}, &id);
	SetTimedCall(5000, [] { EndAllLoops(); }, &id + 1);
	MenuBar::RunPopupMenu(&owner, Letters("AB"), Point(50, 50));
	KillTimedCalls(&id + 1);
	EXPECT_TRUE(firstOpen);
	EXPECT_FALSE(secondRan);
	EXPECT_EQ(log, "");
	// With the first closed, the owner may open one again.
	SetTimedCall(50, [&] {
		for(Ctrl *c : GetTopCtrls())
			if(MenuBar *m = dynamic_cast<MenuBar *>(c))
				m->GetItem(1).RunAction();
	}, &id);
	MenuBar::RunPopupMenu(&owner, Letters("AB"), Point(50, 50));
	EXPECT_EQ(log, "B");
}

TEST_F(MenuCase, PopupsFitTheWorkArea)
{
	Rect wa = WorkAreaAt(Point(10, 10));
	MenuBar m;
	m.SetMenu(Letters("ABCDE"));
	m.OpenPopup(&Owner(), Point(wa.left + 10, wa.top + 10));
	Rect r = m.ScreenRect();
	Size sz = r.GetSize();
	m.CloseWindow();
	EXPECT_EQ(Point(r.left, r.top), Point(wa.left + 10, wa.top + 10));
	struct Case { const char *name; Point p; Size opener; Rect expected; } cases[] = {
		// Near the bottom with more room above: upward, ending at the point.
		{"up", Point(wa.left + 10, wa.bottom - 5), Size(0, 0),
		 Rect(wa.left + 10, wa.bottom - 5 - sz.cy, wa.left + 10 + sz.cx, wa.bottom - 5)},
		// Near the right edge: moved left so that it ends at the point plus the opener's width.
		{"left", Point(wa.right - 5, wa.top + 10), Size(-40, 0),
		 Rect(wa.right - 5 - sz.cx - 40, wa.top + 10, wa.right - 5 - 40, wa.top + 10 + sz.cy)},
	};
	for(const Case& c : cases) {
		m.OpenPopup(&Owner(), c.p, c.opener);
		EXPECT_EQ(m.ScreenRect(), c.expected) << c.name;
		m.CloseWindow();
	}
	// A menu taller than the room below a point in the upper half is shortened: more columns.
	MenuBar tall;
	tall.SetMenu([](Bar& b) { for(int i = 0; i < 40; i++) b.AddItem("Item", [] {}); });
	int y = wa.top + (wa.bottom - wa.top) / 3;
	tall.OpenPopup(&Owner(), Point(wa.left, y));
	Rect t = tall.ScreenRect();
	EXPECT_EQ(t.top, y);
	EXPECT_LE(t.bottom, wa.bottom);
	EXPECT_FALSE(tall.GetPane().GetBreaks().IsEmpty());
	tall.CloseWindow();
}

// A menu whose columns would pass the work area's right edge is one column that scrolls
// inside it; the keys bring the item they reach into view, the wheel moves it.
TEST_F(MenuCase, AMenuTooWideInColumnsScrollsInOneColumn)
{
	Rect wa = WorkAreaAt(Point(10, 10));
	MenuBar m;
	m.SetMenu([](Bar& b) { for(int i = 0; i < 500; i++) b.AddItem("Item " + FormatIntDecimal(i) + ", one of five hundred", [] {}); });
	struct Case { const char *name; Point p; } cases[] = {
		{"down", Point(wa.left + 10, wa.top + 10)},
		{"up", Point(wa.left + 10, wa.bottom - 5)},
	};
	for(const Case& c : cases) {
		m.OpenPopup(&Owner(), c.p);
		Rect r = m.ScreenRect();
		EXPECT_TRUE(r.left >= wa.left && r.top >= wa.top && r.right <= wa.right && r.bottom <= wa.bottom)
			<< c.name << ": " << r.left << " " << r.top << " " << r.right << " " << r.bottom;
		EXPECT_EQ(c.p.y == r.top || c.p.y == r.bottom, true) << c.name;
		EXPECT_TRUE(m.IsScrolling()) << c.name;
		EXPECT_TRUE(m.GetPane().GetBreaks().IsEmpty()) << c.name;
		EXPECT_GT(m.GetScrollLength(), m.GetScrollView()) << c.name;
		m.CloseWindow();
	}
	m.OpenPopup(&Owner(), cases[0].p);
	Rect column = m.GetPane().ScreenRect();
	auto shown = [&](int i) {
		Rect r = m.GetItem(i).ScreenRect();
		return r.top >= column.top && r.bottom <= column.bottom;
	};
	EXPECT_TRUE(shown(0));
	EXPECT_FALSE(shown(499));
	m.KeyInput(K_UP, 1);             // from nothing: the last item, brought into view
	EXPECT_TRUE(m.GetItem(499).HasFocus());
	EXPECT_TRUE(shown(499));
	EXPECT_FALSE(shown(0));
	int end = m.GetScrollLength() - m.GetScrollView(); // or the next item start: whole items
	EXPECT_GE(m.GetScrollPos(), end);
	EXPECT_LT(m.GetScrollPos(), end + MenuBar::StandardItemHeight(m.GetFont()));
	m.KeyInput(K_DOWN, 1);           // wraps to the first
	EXPECT_TRUE(shown(0));
	EXPECT_EQ(m.GetScrollPos(), 0);
	m.WheelTurn(Point(5, 5), -120, 0); // a notch down: three items on
	EXPECT_EQ(m.GetScrollPos(), m.GetPane().GetItem(3).pos);
	m.WheelTurn(Point(5, 5), 240, 0);
	EXPECT_EQ(m.GetScrollPos(), 0);
	m.CloseWindow();
	// A short menu opened afterwards lays out as ever.
	m.SetMenu(Letters("ABC"));
	m.OpenPopup(&Owner(), cases[0].p);
	EXPECT_FALSE(m.IsScrolling());
	EXPECT_EQ(m.GetPane().ScreenRect(), m.ScreenViewRect());
	m.CloseWindow();
}

// A scrolling column shows whole items only, wherever it stands: from the top of the column
// down, as many as fit, none cut at either strip, with separators making the rows uneven.
TEST_F(MenuCase, AScrollingMenuShowsOnlyWholeItems)
{
	Rect wa = WorkAreaAt(Point(10, 10));
	MenuBar m;
	m.SetMenu([](Bar& b) {
		for(int i = 0; i < 500; i++) {
			b.AddItem("Item " + FormatIntDecimal(i) + ", one of five hundred", [] {});
			if(i % 7 == 3)
				b.AddSeparator();
		}
	});
	m.OpenPopup(&Owner(), Point(wa.left + 10, wa.top + 10));
	ASSERT_TRUE(m.IsScrolling());
	BarPane& pane = m.GetPane();
	int n = pane.GetItemCount();
	auto check = [&](const char *where) -> std::pair<int, int> {
		Rect column = pane.ScreenRect();
		Rect strip[2] = {m.GetScrollArrow(0)->ScreenRect(), m.GetScrollArrow(1)->ScreenRect()};
		EXPECT_EQ(strip[0].bottom, column.top) << where;
		EXPECT_EQ(strip[1].top, column.bottom) << where;
		int first = -1, last = -1;
		for(int i = 0; i < n; i++) {
			Rect r = pane.GetItem(i).ctrl->ScreenRect();
			if(r.bottom <= column.top || r.top >= column.bottom)
				continue; // out of sight
			EXPECT_TRUE(r.top >= column.top && r.bottom <= column.bottom)
				<< where << ": entry " << i << " cut at " << r.top << ".." << r.bottom << " in " << column.top << ".."
				<< column.bottom;
			for(const Rect& a : strip)
				EXPECT_FALSE(r.top < a.bottom && r.bottom > a.top) << where << ": entry " << i << " under a strip";
			EXPECT_TRUE(first < 0 || i == last + 1) << where << ": a gap before entry " << i;
			if(first < 0)
				first = i;
			last = i;
		}
		if(first < 0) {
			ADD_FAILURE() << where << ": no entry shows";
			return {first, last};
		}
		EXPECT_EQ(pane.GetItem(first).ctrl->ScreenRect().top, column.top) << where;
		EXPECT_EQ(pane.GetItem(first).pos, m.GetScrollPos()) << where;
		if(last + 1 < n) { // the next one would not fit
			EXPECT_GT(pane.GetItem(last).ctrl->ScreenRect().bottom + pane.GetItem(last + 1).length, column.bottom)
				<< where;
		}
		return {first, last};
	};
	std::pair<int, int> top = check("top");
	EXPECT_EQ(top.first, 0);
	// entries: how many the first one shown moves by, when that is known.
	struct Step { const char *where; std::function<void()> go; bool end; int entries; } steps[] = {
		{"a strip step on", [&] { m.ScrollStep(1); }, false, 1},
		{"five more", [&] { for(int i = 0; i < 5; i++) m.ScrollStep(1); }, false, 5},
		{"a wheel notch", [&] { m.WheelTurn(Point(5, 5), -120, 0); }, false, 0},
		{"a pixel amid an item", [&] { m.ScrollTo(1003); }, false, 0},
		{"a strip step back", [&] { m.ScrollStep(-1); }, false, -1},
		{"the middle", [&] { m.ScrollTo(m.GetScrollLength() / 2 + 5); }, false, 0},
		{"the end", [&] { m.KeyInput(K_UP, 1); }, true, 0},
		{"back from the end", [&] { m.ScrollStep(-1); }, false, -1},
	};
	int before = m.GetScrollPos(), end = -1, first = top.first;
	for(const Step& s : steps) {
		s.go();
		std::pair<int, int> shown = check(s.where);
		EXPECT_NE(m.GetScrollPos(), before) << s.where << ": no move";
		EXPECT_EQ(shown.second == n - 1, s.end) << s.where;
		if(s.entries) {
			EXPECT_EQ(shown.first - first, s.entries) << s.where;
		}
		before = m.GetScrollPos();
		first = shown.first;
		if(s.end)
			end = before;
	}
	// Past the end it stays at the end.
	m.ScrollTo(m.GetScrollLength());
	EXPECT_EQ(m.GetScrollPos(), end);
	m.ScrollStep(1);
	EXPECT_EQ(m.GetScrollPos(), end);
	EXPECT_EQ(check("past the end").second, n - 1);
	m.CloseWindow();
}

// A pop-up that its own painting destroys half-way through the opening animation. Its memory
// goes back to the system at once, so that any later touch faults.
struct DyingMenu : MenuBar {
	int   paints = 0;
	bool *destroyed = nullptr;

	static void *operator new(size_t n)  { return VirtualAlloc(nullptr, n, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE); }
	static void operator delete(void *p) { VirtualFree(p, 0, MEM_RELEASE); }

	~DyingMenu() override { *destroyed = true; }
	void PaintView(Draw& w) override
	{
		MenuBar::PaintView(w);
		Invalidate();
	}
	LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override
	{
		LRESULT r = MenuBar::HandleWindowMessage(message, wParam, lParam);
		if(message == WM_PAINT && ++paints == 2)
			delete this;
		return r;
	}
};

TEST_F(MenuCase, AMenuDestroyedWhileItAnimatesOpenIsNotTouchedAgain)
{
	SetPopupAnimationKind(1);
	bool destroyed = false;
	DyingMenu *m = new DyingMenu;
	m->destroyed = &destroyed;
	m->SetMenu(Letters("ABCDEFGH"));
	m->OpenPopup(&Owner(), Point(200, 200));
	EXPECT_TRUE(destroyed);
	QelTest::PumpFor(20);
}

} // namespace
