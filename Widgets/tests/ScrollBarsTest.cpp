// The scroll-bar pair as a frame with its corner box, the size grip and the scrollers.
#include "WidgetFixtures.h"

using namespace Qel;

namespace {

// An owner 300 x 200 with the pair as its frame.
struct Owner : Ctrl {
	ScrollBars sb;
	int scrolls = 0, presses = 0;

	Owner()
	{
		// The size comes first so that every expected rectangle below can be worked out from 300 x
		// 200.
		PlaceRect(Rect(0, 0, 300, 200));
		AppendFrame(sb);
		sb.scrollCallback = [this] { scrolls++; };
		sb.pressCallback = [this] { presses++; };
	}
	void Show(bool x, bool y)
	{
		// A total of 1000 exceeds the page of 100, so that bar shows and its position can reach
		// 900; a total of 50 fits in the page, which hides the bar.
		sb.Set(Point(0, 0), Size(100, 100), Size(x ? 1000 : 50, y ? 1000 : 50));
	}
};

TEST(ScrollBars, BarsAndBoxShareTheCorner)
{
	// The bars are 17 thick, so edges fall at 300 - 17 = 283 and 200 - 17 = 183. A hidden bar or
	// box keeps an empty rectangle on the far edge. FIXED_BOX cuts the vertical bar short at 183
	// even with no horizontal bar, yet the view keeps its full height; NO_BOX lets the vertical
	// bar run down through the corner.
	struct Case {
		int  box;
		bool x, y;
		Rect xr, yr, boxr, view;
	} cases[] = {
		{ScrollBars::NORMAL_BOX, true, true, Rect(0, 183, 283, 200), Rect(283, 0, 300, 183), Rect(283, 183, 300, 200), Rect(0, 0, 283, 183)},
		// Only the vertical bar: no box, and the bar runs to the bottom.
		{ScrollBars::NORMAL_BOX, false, true, Rect(0, 200, 300, 200), Rect(283, 0, 300, 200), Rect(300, 200, 300, 200), Rect(0, 0, 283, 200)},
		{ScrollBars::NORMAL_BOX, true, false, Rect(0, 183, 300, 200), Rect(300, 0, 300, 200), Rect(300, 200, 300, 200), Rect(0, 0, 300, 183)},
		{ScrollBars::FIXED_BOX, false, true, Rect(0, 200, 300, 200), Rect(283, 0, 300, 183), Rect(283, 183, 300, 200), Rect(0, 0, 283, 200)},
		{ScrollBars::NO_BOX, true, true, Rect(0, 183, 283, 200), Rect(283, 0, 300, 200), Rect(300, 200, 300, 200), Rect(0, 0, 283, 183)},
	};
	for(const Case& c : cases) {
		Owner o;
		// NORMAL_BOX needs no call: it is what a new pair does.
		if(c.box == ScrollBars::FIXED_BOX)
			o.sb.FixedBox();
		if(c.box == ScrollBars::NO_BOX)
			o.sb.NoBox();
		o.Show(c.x, c.y);
		SCOPED_TRACE(testing::Message() << "box " << c.box << " x " << c.x << " y " << c.y);
		EXPECT_EQ(o.sb.x.IsVisible(), c.x);
		EXPECT_EQ(o.sb.y.IsVisible(), c.y);
		EXPECT_EQ(o.sb.x.PlacedRect(), c.xr);
		EXPECT_EQ(o.sb.y.PlacedRect(), c.yr);
		// The box exists in every mode, NO_BOX included, where it is just empty.
		ASSERT_NE(o.sb.GetBox(), nullptr);
		EXPECT_EQ(o.sb.GetBox()->GetParent(), &o);
		EXPECT_EQ(o.sb.GetBox()->PlacedRect(), c.boxr);
		EXPECT_EQ(o.ViewRect(), c.view);
		// Unlike ViewRect, this size still includes the space the bars take.
		EXPECT_EQ(o.sb.GetViewSize(), Size(300, 200));
		Size sz(0, 0);
		o.sb.FrameAddSize(sz);
		// The vertical bar adds to the width and the horizontal one to the height, each only while
		// visible.
		EXPECT_EQ(sz, Size(c.y ? 17 : 0, c.x ? 17 : 0));
	}
}

TEST(ScrollBars, BothAxesMoveTogetherAndReportOnce)
{
	Owner o;
	o.Show(true, true);
	EXPECT_TRUE(o.sb.SetPosition(10, 20));
	EXPECT_EQ(o.sb.GetPosition(), Point(10, 20));
	// One call that moves both axes runs the callback twice, once for each bar.
	EXPECT_EQ(o.scrolls, 2);
	// Setting the position already held changes nothing and returns false.
	EXPECT_FALSE(o.sb.SetPosition(Point(10, 20)));
	EXPECT_TRUE(o.sb.SetPosition(10, 30));     // only y moved
	EXPECT_TRUE(o.sb.ScrollInto(Point(500, 500), Size(10, 10)));
	// The far edge, 500 + 10, is brought to the end of the page of 100: 510 - 100 = 410.
	EXPECT_EQ(o.sb.GetPosition(), Point(410, 410));
	o.sb.SetLine(5, 7);
	EXPECT_TRUE(o.sb.ScrollInto(Point(0, 600)));
	// Without a size the line size is the extent: y becomes 600 + 7 - 100 = 507, while x goes back
	// to 0 because 0 lies before 410.
	EXPECT_EQ(o.sb.GetPosition(), Point(0, 507));
	EXPECT_TRUE(o.sb.Key(K_RIGHT));
	EXPECT_TRUE(o.sb.Key(K_DOWN));
	EXPECT_TRUE(o.sb.Key(K_HOME));             // the horizontal bar takes Home first
	// Right took x to 5 and Home back to 0; Down took y from 507 to 514, where Home left it.
	EXPECT_EQ(o.sb.GetPosition(), Point(0, 514));
	EXPECT_FALSE(o.sb.Key('x'));
	o.sb.SetPage(200, 1000);
	// A page equal to the total of 1000 leaves nothing to scroll, so the bar hides.
	EXPECT_FALSE(o.sb.y.IsVisible());
	EXPECT_EQ(o.sb.GetPage(), Size(200, 1000));
	o.sb.SetTotal(150, 2000);
	EXPECT_FALSE(o.sb.x.IsVisible());
	EXPECT_TRUE(o.sb.y.IsVisible());
	o.sb.y.LeftPress(Point(8, 100), 0);
	EXPECT_EQ(o.presses, 1);
}

TEST(ScrollBars, ABoxOfTheOwnersChoiceAndRemoval)
{
	Owner o;
	o.Show(true, true);
	Ctrl mine;
	o.sb.SetBox(mine);
	// The pair is already a frame, so the new box gets its parent at once; its place is checked
	// after a layout.
	EXPECT_EQ(mine.GetParent(), &o);
	o.SyncLayout(1);
	EXPECT_EQ(mine.PlacedRect(), Rect(283, 183, 300, 200));
	o.RemoveFrameObject(o.sb);
	EXPECT_EQ(o.sb.x.GetParent(), nullptr);
	// Removing the pair detaches the caller's box along with the bars.
	EXPECT_EQ(mine.GetParent(), nullptr);
	EXPECT_EQ(o.ViewRect(), Rect(0, 0, 300, 200));
}

// In the face colour of the skin in force, for a pair made under another skin too.
TEST(ScrollBars, TheCornerIsPaintedInTheFaceColour)
{
	SetSkin(HostPlatformSkin);
	Color hostFace = StyleFace();
	Owner early;
	early.Show(true, true);
	for(void (*skin)() : {HostPlatformSkin, DarkSkin}) {
		SetSkin(skin);
		Owner fresh;
		fresh.Show(true, true);
		for(Owner *o : {&fresh, &early}) {
			Image img = QelTest::Painted(300, 200, [&](Draw& w) { o->DrawCtrl(w); }, Color(0, 0, 0));
			// The point (290, 190) lies inside the corner box, which starts at (283, 183).
			EXPECT_EQ(QelTest::At(img, 290, 190), StyleFace()) << (o == &early ? "made before, " : "")
			                                                   << (skin == DarkSkin ? "Dark" : "host");
		}
	}
	// The loop ends under DarkSkin, so this proves the two face colours differ; if they were
	// equal, a stale colour in the early pair would go unnoticed.
	EXPECT_NE(StyleFace(), hostFace);
	SetSkin(HostPlatformSkin);
}

TEST(SizeGrip, OnlyAResizableWindowShowsAndUsesIt)
{
	QelTest::BuiltInLooks builtIn;
	TopWindow w;
	SizeGrip g;
	w.AppendChild(g);
	w.PlaceRect(Rect(0, 0, 100, 100));
	w.SyncLayout(1);
	// As a child the grip places itself in the bottom right corner, 12 x 12; as a frame, below, it
	// takes its frame width of 14 instead.
	EXPECT_EQ(g.PlacedRect(), Rect(88, 88, 100, 100));
	EXPECT_TRUE(g.IsTransparent());
	EXPECT_FALSE(g.WantsFocus());
	EXPECT_EQ(g.GetFrameWidth(), 14);
	auto cursor = [&] { return g.PointerImage(Point(5, 5), 0).GetSerialId(); };
	auto painted = [&] {
		return QelTest::Painted(12, 12, [&](Draw& d) { g.PaintView(d); }, Color(0, 0, 0));
	};
	EXPECT_EQ(cursor(), ArrowCursorImage().GetSerialId());
	// The backdrop is black, so a black pixel means the grip painted nothing.
	EXPECT_EQ(QelTest::At(painted(), 10, 10), Color(0, 0, 0));
	w.AllowResize();
	EXPECT_EQ(cursor(), SizeNWSECursorImage().GetSerialId());
	EXPECT_NE(QelTest::At(painted(), 10, 10), Color(0, 0, 0));
	w.SetWindowState(1);     // maximized
	// Maximizing withdraws the sizing cursor although resizing is still allowed.
	EXPECT_EQ(cursor(), ArrowCursorImage().GetSerialId());
	// As a frame at the right end of its owner.
	Ctrl owner;
	owner.PlaceRect(Rect(0, 0, 200, 20));
	SizeGrip f;
	owner.AppendFrame(f);
	EXPECT_EQ(f.PlacedRect(), Rect(186, 0, 200, 20));
	EXPECT_EQ(owner.ViewSize(), Size(186, 20));
}

TEST(FrameCtrls, AFrameAtTheRightTakesItsWidthOrTheBarSize)
{
	Ctrl owner;
	owner.PlaceRect(Rect(0, 0, 200, 30));
	FrameRight<Ctrl> f;
	owner.AppendFrame(f);
	EXPECT_EQ(f.GetParent(), &owner);
	EXPECT_EQ(f.PlacedRect(), Rect(200 - GetScrollBarSize(), 0, 200, 30));   // width 0
	Size sz(10, 30);
	f.FrameAddSize(sz);
	// Placement replaces a width of 0 with the bar size, but here the height of 30 is added
	// instead: 10 + 30 = 40.
	EXPECT_EQ(sz, Size(40, 30));     // a width of 0 adds the height
	f.SetFrameWidth(25);
	owner.SyncLayout(1);
	EXPECT_EQ(f.PlacedRect(), Rect(175, 0, 200, 30));
	EXPECT_EQ(owner.ViewSize(), Size(175, 30));
	f.Hide();
	// Hiding gives the space back without a call to SyncLayout.
	EXPECT_EQ(owner.ViewSize(), Size(200, 30));
	sz = Size(10, 30);
	f.FrameAddSize(sz);
	EXPECT_EQ(sz, Size(10, 30));     // hidden, it adds nothing
	owner.RemoveFrameObject(f);
	EXPECT_EQ(f.GetParent(), nullptr);
}

} // namespace
