// The tab control and the tab dialog: adding, inserting and removing tabs with their pages,
// the keys and clicks that choose a tab (real input through the test's X server), the
// scrolling of a row wider than the control, the input check over the pages and the
// dialog's buttons.
#include "WidgetFixtures.h"
#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

const Point ORIGIN(120, 120);  // the window's client area on the screen

// A page painted in a colour of its own, so that the screen tells which page shows.
struct Page : ParentCtrl {
	Color color;
	bool  accept = true;
	int   asked = 0;
	EditField edit;

	explicit Page(Color c = Color(200, 0, 0)) : color(c) {
		edit.PlaceRect(Rect(10, 10, 110, 30));
		AppendChild(edit);
	}
	void PaintView(Draw& w) override { w.FillRect(0, 0, ViewSize().cx, ViewSize().cy, color); }
	bool ConfirmInput() override { asked++; return accept; }
};

struct Tabbed : ::testing::Test {
	TabCtrl tc;
	Page    a{Color(200, 0, 0)}, b{Color(0, 160, 0)}, c{Color(0, 0, 200)};
	int     sets = 0;

	void SetUp() override {
		tc.PlaceRect(Rect(0, 0, 400, 300));
		tc.OnSet = [this] { sets++; };
	}
	void AddThree() {
		tc.Add(a, "Alpha");
		tc.Add(b, "Beta");
		tc.Add(c, "Gamma");
	}
	// Which pages are shown, as a text such as "-x-".
	String Shown() {
		String s;
		for(Page *p : {&a, &b, &c})
			s.Cat(p->GetParent() && p->IsVisible() ? "x" : "-");
		return s;
	}
};

TEST_F(Tabbed, TheFirstTabAddedIsSelectedAndOnlyItsPageShows)
{
	tc.Add(a, "Alpha");
	EXPECT_EQ(tc.Get(), 0);
	EXPECT_EQ(sets, 1);
	tc.Add(b, "Beta");
	tc.Add(c, "Gamma");
	EXPECT_EQ(tc.Get(), 0);
	EXPECT_EQ(sets, 1);
	EXPECT_EQ(Shown(), "x--");
	EXPECT_EQ(a.GetParent(), &tc.GetPane());
	tc.Set(2);
	EXPECT_EQ(Shown(), "--x");
	EXPECT_EQ(tc.FetchValue(), Value(2));
	tc.PutValue(1);
	EXPECT_EQ(Shown(), "-x-");
	EXPECT_EQ(tc.FindSlave(c), 2);
	tc.SetSlave(a);
	EXPECT_EQ(tc.Get(), 0);
	// Tabs sit side by side from the margin on, the selected one laid out 2 higher.
	EXPECT_EQ(tc[0].GetX(), tc.GetStyle().margin);
	EXPECT_EQ(tc[1].GetX(), tc[0].GetRight());
	EXPECT_EQ(tc.FindTab(Point(tc[1].GetX() + 1, 5)), 1);
	EXPECT_EQ(tc.FindTab(Point(tc[2].GetRight() + 1, 5)), -1);
	EXPECT_EQ(tc.FindTab(Point(tc[1].GetX() + 1, tc.GetStyle().tabHeight)), -1);
}

TEST_F(Tabbed, InsertingBeforeOrAtTheSelectionAndRemoving)
{
	AddThree();
	tc.Set(1);
	Page d, e;
	tc.Insert(0, d, "Delta");            // below the selection: the same tab stays selected
	EXPECT_EQ(tc.Get(), 2);
	EXPECT_EQ(tc[2].GetSlave(), &b);
	tc.Insert(2, e, "Epsilon");          // at the selected index: the new tab is selected
	EXPECT_EQ(tc.Get(), 2);
	EXPECT_EQ(tc[2].GetSlave(), &e);
	EXPECT_TRUE(e.IsVisible());
	EXPECT_FALSE(b.IsVisible());
	tc.InsertBefore(a, "Before alpha");
	EXPECT_EQ(tc[1].GetText(), "Before alpha");
	EXPECT_EQ(tc.Get(), 3);

	tc.Reset();
	EXPECT_EQ(tc.GetCount(), 0);
	EXPECT_EQ(tc.Get(), -1);
	EXPECT_EQ(a.GetParent(), nullptr);  // detached, never destroyed
	EXPECT_EQ(d.GetParent(), nullptr);

	AddThree();
	tc.Set(2);
	tc.Remove(2);                       // the selected last tab: the new last one
	EXPECT_EQ(tc.Get(), 1);
	EXPECT_EQ(Shown(), "-x-");
	EXPECT_EQ(c.GetParent(), nullptr);
	tc.Remove(0);                       // before the selection: the same tab, one less
	EXPECT_EQ(tc.Get(), 0);
	EXPECT_EQ(tc[0].GetSlave(), &b);
	tc.acceptCurrentOnly = true;
	sets = 0;
	tc.Remove(0);                       // the only tab
	EXPECT_EQ(tc.Get(), -1);
	EXPECT_EQ(sets, 1);
	EXPECT_FALSE(tc.acceptCurrentOnly);
}

TEST_F(Tabbed, RemovingTheSelectedTabShowsThePageOfItsSuccessor)
{
	AddThree();
	tc.Set(0);
	tc.Remove(0);
	EXPECT_EQ(tc.Get(), 0);
	EXPECT_EQ(tc[0].GetSlave(), &b);
	EXPECT_EQ(Shown(), "-x-");
}

TEST_F(Tabbed, ADestroyedPageReadsAsNone)
{
	tc.Add("Plain");
	{
		Page gone;
		tc.Add(gone, "Gone");
		tc.Set(1);
	}
	EXPECT_EQ(tc[1].GetSlave(), nullptr);
	tc.Set(0);
	EXPECT_TRUE(tc.ConfirmInput());
	tc.Remove(1);
	EXPECT_EQ(tc.GetCount(), 1);
}

TEST_F(Tabbed, CtrlTabWrapsAndSkipsDisabledTabs)
{
	AddThree();
	tc.Set(2);
	EXPECT_TRUE(tc.KeyInput(K_CTRL | K_TAB, 1));
	EXPECT_EQ(tc.Get(), 0);
	EXPECT_TRUE(tc.KeyInput(K_CTRL | K_SHIFT | K_TAB, 1));
	EXPECT_EQ(tc.Get(), 2);
	tc[0].Disable();
	EXPECT_TRUE(tc.KeyInput(K_CTRL | K_TAB, 1));
	EXPECT_EQ(tc.Get(), 1);
	tc[2].Disable();
	EXPECT_TRUE(tc.KeyInput(K_CTRL | K_TAB, 1));  // every other tab disabled: it stays
	EXPECT_EQ(tc.Get(), 1);
	EXPECT_FALSE(tc.KeyInput(K_TAB, 1));
	EXPECT_FALSE(tc.KeyInput(K_RIGHT, 1));
	tc[0].Enable();
	tc.SetEditable(false);               // a read-only control keeps its tab
	EXPECT_TRUE(tc.KeyInput(K_CTRL | K_TAB, 1));
	EXPECT_EQ(tc.Get(), 1);
}

TEST_F(Tabbed, AnIndexOutsideTheTabsIsIgnored)
{
	AddThree();
	tc.Set(1);
	tc.PutValue(Value());                // Null: no tab
	tc.PutValue(7);
	EXPECT_EQ(tc.Get(), 1);
	EXPECT_EQ(Shown(), "-x-");
}

TEST_F(Tabbed, ARowWiderThanTheControlScrolls)
{
	tc.PlaceRect(Rect(0, 0, 200, 150));
	for(int i = 0; i < 10; i++)
		tc.Add(Sprintf("Tab number %d", i));
	EXPECT_FALSE(tc.GetScrollLeftButton().IsVisible());
	EXPECT_TRUE(tc.GetScrollRightButton().IsVisible());
	tc.ScrollRight();
	EXPECT_GT(tc.GetScrollX(), 0);
	EXPECT_TRUE(tc.GetScrollLeftButton().IsVisible());
	EXPECT_LT(tc[0].GetX(), tc.GetStyle().margin);
	tc.Set(9);                           // the selected tab is scrolled into view
	EXPECT_LE(tc[9].GetRight(), tc.TabsWidth());
	EXPECT_FALSE(tc.GetScrollRightButton().IsVisible());
	tc.Set(0);
	EXPECT_EQ(tc.GetScrollX(), 0);
	EXPECT_EQ(tc[0].GetX(), tc.GetStyle().margin);
	EXPECT_FALSE(tc.GetScrollLeftButton().IsVisible());
	tc.PlaceRect(Rect(0, 0, 2000, 150)); // room for all: no scrolling left
	tc.Set(9);
	EXPECT_EQ(tc.GetScrollX(), 0);
	EXPECT_FALSE(tc.GetScrollRightButton().IsVisible());
}

TEST_F(Tabbed, TheInputCheckStopsAtTheFirstPageThatRefuses)
{
	Page d;
	AddThree();
	tc.Add(d, "Delta");
	tc.Set(3);
	b.accept = false;
	EXPECT_FALSE(tc.ConfirmInput());
	EXPECT_EQ(tc.Get(), 1);              // left on the refusing page
	EXPECT_EQ(c.asked, 0);
	b.accept = true;
	tc.Set(3);
	EXPECT_TRUE(tc.ConfirmInput());
	EXPECT_EQ(tc.Get(), 3);              // all agree: back where it was
	EXPECT_EQ(a.asked + b.asked + c.asked + d.asked, 2 + 2 + 1 + 1);
	tc.acceptCurrentOnly = true;
	d.accept = false;
	EXPECT_FALSE(tc.ConfirmInput());
	EXPECT_EQ(a.asked, 2);
	EXPECT_EQ(d.asked, 2);
	tc.noAccept = true;
	EXPECT_TRUE(tc.ConfirmInput());
}

TEST(TabCtrlLayout, ComputedSizesFollowTheStyle)
{
	TabCtrl tc;
	const TabCtrlStyle& s = tc.GetStyle();
	EXPECT_EQ(s.tabHeight, StdFont().GetAscent() + StdFont().GetDescent() + 8);
	EXPECT_EQ(tc.ComputeSize(Size(100, 50)), Size(6 + 100 + 6, s.tabHeight + 50 + 12));
	Page a, b;
	a.PlaceRect(Rect(0, 0, 300, 20));
	b.PlaceRect(Rect(0, 0, 10, 90));
	tc.Add(a, "A");
	tc.Add(b, "B");
	EXPECT_EQ(tc.ComputeSizeFromPages(), tc.ComputeSize(Size(300, 90)));
	// A tab is its text with the width of an "M" on each side.
	int m = GetTextSize(L"M", s.font).cx;
	EXPECT_EQ(tc[0].GetWidth(), MeasureLabelText("A", s.font, INT_MAX).cx + 2 * m);
}

// --- Real input ---------------------------------------------------------------------------

struct TabWindow : TopWindow {
	TabCtrl tc;
	Page    a{Color(200, 0, 0)}, b{Color(0, 160, 0)}, c{Color(0, 0, 200)};

	TabWindow() {
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(ORIGIN.x, ORIGIN.y, ORIGIN.x + 360, ORIGIN.y + 240));
		SetCentring(0);
		SetCaption("Tabs");
		tc.AnchorFill();
		AppendChild(tc);
		for(Page *p : {&a, &b, &c})
			p->AnchorFill();
		tc.Add(a, "Alpha");
		tc.Add(b, "Beta");
		tc.Add(c, PictureOf(12, 12, [](int x, int y) { return (x + y) % 4 ? Color(255, 200, 0) : Color(0, 0, 0); }), "Gamma");
	}
	~TabWindow() override { CloseWindow(); }
};

void Xdo(PeerFolder& folder, const String& args)
{
	ASSERT_EQ(folder.Shell("xdotool " + args), 0) << args.Begin();
}

// The window as the X server shows it; kept in QEL_SCREENSHOT_DIR when that is set.
Image Screenshot(PeerFolder& folder, const Ctrl& w, const char *name)
{
	Rect r = w.ScreenViewRect();
	String file = String(name) + ".png";
	EXPECT_EQ(folder.Shell(Sprintf("import -window root -crop %dx%d+%d+%d +repage %s && "
	                               "{ [ -z \"$QEL_SCREENSHOT_DIR\" ] || cp %s \"$QEL_SCREENSHOT_DIR\"; }",
	                               r.GetSize().cx, r.GetSize().cy, r.left, r.top, file.Begin(), file.Begin())), 0);
	return LoadImageFile(folder(file.Begin()));
}

String ScreenAt(const Ctrl& w, Point p)
{
	Rect r = w.ScreenViewRect();
	return Sprintf("%d %d", r.left + p.x, r.top + p.y);
}

TEST(TabCtrlInput, ClicksAndCtrlTabChooseTheTabAndItsPageShows)
{
	PeerFolder folder("tab-input");
	TabWindow w;
	int actions = 0;
	w.tc.SetAction([&] { actions++; });
	w.OpenUnowned();
	w.a.edit.ForceFocus();
	ASSERT_TRUE(WaitFor([&] { return w.a.edit.HasFocus(); }));
	PumpFor(100);
	const TabCtrlStyle& s = w.tc.GetStyle();
	Point inPage(200, 150);
	auto pageShown = [&](Color c) {
		Image img = Screenshot(folder, w, "page");
		return img.GetWidth() > inPage.x && At(img, inPage.x, inPage.y) == c;
	};
	ASSERT_TRUE(WaitFor([&] { return pageShown(w.a.color); }, 3000));

	// A click on the second tab selects it; the focus moves into its page.
	Point beta(w.tc[1].GetX() + w.tc[1].GetWidth() / 2, s.selection.top + s.tabHeight / 2);
	Xdo(folder, "mousemove " + ScreenAt(w, beta) + " click 1");
	EXPECT_TRUE(WaitFor([&] { return w.tc.Get() == 1; }));
	EXPECT_EQ(actions, 1);
	EXPECT_TRUE(WaitFor([&] { return w.b.edit.HasFocus(); }));
	EXPECT_TRUE(WaitFor([&] { return pageShown(w.b.color); }, 3000));
	EXPECT_EQ(w.tc.GetHotTab(), 1);      // the pointer rests on it

	// Ctrl+Tab from inside the page walks on and wraps; Ctrl+Shift+Tab walks back.
	Xdo(folder, "key ctrl+Tab");
	EXPECT_TRUE(WaitFor([&] { return w.tc.Get() == 2; }));
	EXPECT_TRUE(WaitFor([&] { return pageShown(w.c.color); }, 3000));
	Xdo(folder, "key ctrl+Tab");
	EXPECT_TRUE(WaitFor([&] { return w.tc.Get() == 0; }));
	Xdo(folder, "key ctrl+shift+Tab");
	EXPECT_TRUE(WaitFor([&] { return w.tc.Get() == 2; }));
	EXPECT_EQ(actions, 4);

	// A disabled tab takes no click.
	w.tc[0].Disable();
	Point alpha(w.tc[0].GetX() + w.tc[0].GetWidth() / 2, s.selection.top + s.tabHeight / 2);
	Xdo(folder, "mousemove " + ScreenAt(w, alpha) + " click 1");
	PumpFor(200);
	EXPECT_EQ(w.tc.Get(), 2);
	Xdo(folder, "mousemove " + ScreenAt(w, Point(300, 200)));
	EXPECT_TRUE(WaitFor([&] { return w.tc.GetHotTab() == -1; }));
	Screenshot(folder, w, "tabs-final");
}

TEST(TabCtrlInput, TheArrowsScrollARowWiderThanTheWindow)
{
	PeerFolder folder("tab-scroll");
	TabWindow w;
	w.PlaceRect(Rect(ORIGIN.x, ORIGIN.y, ORIGIN.x + 220, ORIGIN.y + 160));
	for(int i = 3; i < 10; i++)
		w.tc.Add(Sprintf("Tab %d", i));
	w.OpenUnowned();
	ASSERT_TRUE(WaitFor([&] { return w.IsWindowOpen(); }));
	PumpFor(100);
	Button& right = w.tc.GetScrollRightButton();
	ASSERT_TRUE(right.IsVisible());
	EXPECT_FALSE(w.tc.GetScrollLeftButton().IsVisible());
	Rect r = right.ScreenRect();
	Xdo(folder, Sprintf("mousemove %d %d click 1", (r.left + r.right) / 2, (r.top + r.bottom) / 2));
	EXPECT_TRUE(WaitFor([&] { return w.tc.GetScrollX() > 0; }));
	EXPECT_TRUE(WaitFor([&] { return w.tc.GetScrollLeftButton().IsVisible(); }));
	EXPECT_LT(w.tc[0].GetX(), w.tc.GetStyle().margin);
	PumpFor(100);
	Screenshot(folder, w, "tabs-scrolled");
	Rect l = w.tc.GetScrollLeftButton().ScreenRect();
	Xdo(folder, Sprintf("mousemove %d %d click 1", (l.left + l.right) / 2, (l.top + l.bottom) / 2));
	EXPECT_TRUE(WaitFor([&] { return w.tc.GetScrollX() == 0; }));
}

TEST(TabCtrlInput, TheDialogsButtonsEndItsRunWithTheirCodes)
{
	PeerFolder folder("tab-dialog");
	InitWindowSystem(GetModuleHandleA(nullptr));
	{
		TabDlg d;
		EXPECT_EQ(d.close.GetParent(), &d);  // only Close after construction
		EXPECT_EQ(d.ok.GetParent(), nullptr);
		EXPECT_EQ(d.ChildCount(), 2);
	}
	struct Run { const char *button; int code; bool apply; };
	for(Run run : {Run{"ok", 1, true}, Run{"cancel", 2, true}, Run{"apply", 6, true}, Run{"close", 9999, false}}) {
		TabDlg d;
		Page a{Color(200, 0, 0)}, b{Color(0, 160, 0)};
		a.PlaceRect(Rect(0, 0, 300, 120));
		b.PlaceRect(Rect(0, 0, 200, 160));
		d.AddPage(a, "First").AddPage(b, "Second");
		if(run.apply)
			d.OK().Cancel().Apply();
		d.SetCentring(0);
		d.SetCaption("Tab dialog");
		Rect at = d.PlacedRect();
		d.PlaceRect(Rect(ORIGIN.x, ORIGIN.y, ORIGIN.x + at.GetSize().cx, ORIGIN.y + at.GetSize().cy));
		const TabCtrlStyle& s = d.tabs.GetStyle();
		EXPECT_EQ(d.GetSize(), Size(300 + 12 + LayoutZoomX(8), 160 + s.tabHeight + 12 + LayoutZoomY(40)));
		Button& target = std::string(run.button) == "ok" ? d.ok : std::string(run.button) == "cancel" ? d.cancel
		               : std::string(run.button) == "apply" ? d.apply : d.close;
		static int id;
		SetTimedCall(300, [&] {
			Rect r = target.ScreenRect();
			if(std::string(run.button) == "ok")
				Screenshot(folder, d, "tab-dialog");
			EXPECT_EQ(folder.Shell(Sprintf("xdotool mousemove %d %d click 1", (r.left + r.right) / 2, (r.top + r.bottom) / 2)), 0);
		}, &id);
		SetTimedCall(10000, [&] { d.RejectBreak(-1); }, &id);  // should the click never come
		EXPECT_EQ(d.RunModal(), run.code) << run.button;
		KillTimedCalls(&id);
		if(run.apply) {                     // from the right: Apply, Cancel, OK
			EXPECT_LT(d.cancel.PlacedRect().right, d.apply.PlacedRect().left);
			EXPECT_LT(d.ok.PlacedRect().right, d.cancel.PlacedRect().left);
			EXPECT_EQ(d.close.GetParent(), nullptr);
		}
	}
}

} // namespace
