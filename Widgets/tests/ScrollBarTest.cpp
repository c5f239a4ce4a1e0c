// The scroll bar without a window: the thumb arithmetic, parts, paging and drag, keys, wheel,
// auto-hide and auto-disable, the arrows' layout and painting through the style's looks.
#include "WidgetFixtures.h"

using namespace Qel;
using QelTest::At;

namespace {

// A vertical bar 17 wide whose track (between two 17-pixel arrows) is length long.
struct Bar : VScrollBar {
	int actions = 0, scrolls = 0, presses = 0, shows = 0;

	explicit Bar(int length = 200)
	{
		SetAction([this] { actions++; });
		scrollCallback = [this] { scrolls++; };
		barPressCallback = [this] { presses++; };
		visibilityCallback = [this] { shows++; };
		Place(length);
	}
	void Place(int length)
	{
		PlaceRect(Rect(0, 0, 17, length + 34));
		SyncLayout(1);
	}
	// A point on the bar, along the track from its start.
	static Point AtTrack(int y) { return Point(8, 17 + y); }
};

struct ThumbCase {
	int length, pos, page, total;
	int position, thumbPos, thumbSize;
};

TEST(ScrollBar, ThumbFollowsPositionPageAndTotal)
{
	const ThumbCase cases[] = {
		{200, 0, 100, 0, 0, 0, 200},              // nothing to scroll: the thumb fills the track
		{200, 50, 100, 100, 0, 0, 200},           // total = page
		{200, 0, 50, 200, 0, 0, 50},
		{200, 75, 50, 200, 75, 75, 50},
		{200, 150, 50, 200, 150, 150, 50},        // at the end the thumb ends with the track
		{200, 999, 50, 200, 150, 150, 50},        // beyond the end
		{200, -5, 50, 200, 0, 0, 50},
		{200, 0, 10, 100000, 0, 0, 16},           // never shorter than the minimum thumb
		{200, 49995, 10, 100000, 49995, 92, 16},  // which then maps the range onto L - m
		{200, 99990, 10, 100000, 99990, 184, 16},
		{200, 50, 0, 100, 50, 92, 16},            // no page
		{200, 0, 100000000, 200000000, 0, 0, 100},         // page x length passes 2^31
		{200, 100000000, 100000000, 200000000, 100000000, 100, 100},
		{200, 1000000000, 1, 2000000000, 1000000000, 92, 16},
		{18, 10, 10, 100, 10, 0, 16},             // the thumb takes most of a short track
		{0, 10, 10, 100, 10, 2, 16},              // 34 pixels, under three arrows: all track
	};
	for(const ThumbCase& c : cases) {
		Bar b(c.length);
		b.SetRange(c.pos, c.page, c.total);
		SCOPED_TRACE(testing::Message() << "length " << c.length << " pos " << c.pos << " page " << c.page << " total " << c.total);
		EXPECT_EQ(b.GetPosition(), c.position);
		EXPECT_EQ(b.GetThumbPos(), c.thumbPos);
		EXPECT_EQ(b.GetThumbSize(), c.thumbSize);
	}
}

TEST(ScrollBar, ZeroAndShortViewsNeitherDivideByZeroNorLoseTheRange)
{
	struct Case {
		Size size;
		Rect track;
	} cases[] = {
		{Size(17, 0), Rect(0, 0, 17, 0)},
		{Size(0, 0), Rect(0, 0, 0, 0)},
		{Size(17, 51), Rect(0, 0, 17, 51)},     // 3 arrow lengths: the arrows are dropped
		{Size(17, 52), Rect(0, 17, 17, 35)},
	};
	for(const Case& c : cases) {
		Bar b;
		b.PlaceRect(Rect(0, 0, c.size.cx, c.size.cy));
		b.SyncLayout(1);
		b.SetRange(30, 10, 100);
		SCOPED_TRACE(testing::Message() << c.size.cx << " x " << c.size.cy);
		EXPECT_EQ(b.TrackRect(), c.track);
		EXPECT_EQ(b.GetPosition(), 30);
		EXPECT_GE(b.GetThumbPos(), 0);
		EXPECT_LE(b.GetThumbPos() + b.GetThumbSize(), c.track.bottom - c.track.top);
		b.LeftPress(Point(8, 0), 0);
		b.DragThumb(Point(8, 40));
		b.PositionFromThumb();
		EXPECT_GE(b.GetPosition(), 0);
		EXPECT_LE(b.GetPosition(), 90);
	}
}

TEST(ScrollBar, ClampingToTheSamePositionRunsNoCallback)
{
	Bar b;
	b.SetRange(75, 50, 200);
	EXPECT_EQ(b.scrolls, 1);
	b.Place(100);  // a new thumb, the same position
	EXPECT_EQ(b.GetThumbPos(), 37);
	EXPECT_FALSE(b.ClampPosition(75));
	EXPECT_EQ(b.scrolls, 1);
	EXPECT_TRUE(b.ClampPosition(80));
	EXPECT_EQ(b.scrolls, 2);
	EXPECT_EQ(b.actions, 0);   // clamping is no user action
}

TEST(ScrollBar, PartsAndWhatAPressDoesThere)
{
	Bar b;
	b.SetRange(75, 50, 200);
	EXPECT_EQ(b.PartRect(ScrollBar::UPPER), Rect(0, 17, 17, 117));
	EXPECT_EQ(b.PartRect(ScrollBar::THUMB), Rect(0, 92, 17, 142));
	EXPECT_EQ(b.PartRect(ScrollBar::LOWER), Rect(0, 117, 17, 217));
	EXPECT_EQ(b.PartAt(Point(8, 100)), ScrollBar::THUMB);
	EXPECT_EQ(b.PartAt(Point(8, 50)), ScrollBar::UPPER);
	EXPECT_EQ(b.PartAt(Point(8, 180)), ScrollBar::LOWER);
	EXPECT_EQ(b.PartAt(Point(8, 5)), ScrollBar::NO_PART);   // the arrow

	b.LeftPress(Point(8, 180), 0);    // a page is 49 units: the page less one line
	EXPECT_EQ(b.GetPosition(), 124);
	b.LeftAutoRepeat(Point(8, 180), 0);
	EXPECT_EQ(b.GetPosition(), 150);
	b.LeftRelease(Point(8, 180), 0);
	b.LeftPress(Point(8, 20), 0);
	EXPECT_EQ(b.GetPosition(), 101);
	EXPECT_EQ(b.actions, 3);
	EXPECT_EQ(b.presses, 2);
	b.LeftRelease(Point(8, 20), 0);
	EXPECT_EQ(b.GetPressedPart(), ScrollBar::NO_PART);
}

TEST(ScrollBar, ThumbWidthAndOverThumbShapeTheThumb)
{
	ScrollBarStyle s = ScrollBarStyle::Default();
	s.thumbWidth = 9;
	s.overThumb = 2;
	Bar b;
	b.SetStyle(s);
	b.SetRange(75, 50, 200);
	EXPECT_EQ(b.PartRect(ScrollBar::THUMB), Rect(4, 94, 13, 140));
	EXPECT_EQ(b.PartRect(ScrollBar::UPPER), Rect(0, 17, 17, 115));
	EXPECT_EQ(b.PartRect(ScrollBar::LOWER), Rect(0, 119, 17, 217));
	// A thumb shorter than the style's minimum is neither painted nor hit.
	s.thumbWidth = INT_NULL;
	s.overThumb = 0;
	s.thumbMin = 30;
	b.SetMinThumb(0);
	b.Place(20);
	EXPECT_EQ(b.GetThumbSize(), 20);
	EXPECT_EQ(b.PartAt(Point(8, 20)), ScrollBar::LOWER);
}

TEST(ScrollBar, DraggingTheThumbMapsTrackToRange)
{
	struct Case {
		int page, total, from, to, position, actions;
	} cases[] = {
		{50, 200, 10, 85, 75, 1},                // a proportional thumb
		{10, 100000, 8, 100, 49995, 1},          // the minimum thumb, halfway
		{10, 100000, 8, 508, 99990, 1},          // to the end of the track: exactly total - page
		{10, 100000, 8, -300, 0, 0},             // the thumb did not move
		{100000000, 200000000, 10, 60, 50000000, 1},
	};
	for(const Case& c : cases) {
		Bar b;
		b.SetRange(0, c.page, c.total);
		b.LeftPress(Bar::AtTrack(c.from), 0);
		EXPECT_EQ(b.GetPressedPart(), ScrollBar::THUMB);
		b.DragThumb(Bar::AtTrack(c.to));
		EXPECT_EQ(b.GetPosition(), c.position) << c.total << " to " << c.to;
		EXPECT_EQ(b.actions, c.actions);
		b.LeftRelease(Bar::AtTrack(c.to), 0);
	}
}

TEST(ScrollBar, WithoutTrackingTheReleaseSetsThePosition)
{
	Bar b;
	b.SetTrack(false);
	b.SetRange(0, 50, 200);
	b.LeftPress(Bar::AtTrack(10), 0);
	b.DragThumb(Bar::AtTrack(85));
	EXPECT_EQ(b.GetPosition(), 0);
	b.LeftRelease(Bar::AtTrack(85), 0);
	EXPECT_EQ(b.GetPosition(), 75);
	// A page click leaves the position it paged to, not one read back from the thumb.
	b.SetRange(0, 7, 1000);
	b.LeftPress(Bar::AtTrack(150), 0);
	b.LeftRelease(Bar::AtTrack(150), 0);
	EXPECT_EQ(b.GetPosition(), 6);
}

// The thumb's middle lands on the press point, wherever the track starts.
TEST(ScrollBar, AJumpCentresTheThumbOnThePress)
{
	Bar b;
	b.SetJump();
	b.SetRange(0, 50, 200);
	b.LeftPress(Bar::AtTrack(100), 0);
	EXPECT_EQ(b.GetThumbPos(), 75);
	EXPECT_EQ(b.GetPosition(), 75);
	b.LeftAutoRepeat(Bar::AtTrack(100), 0);    // no paging while jumping
	EXPECT_EQ(b.GetPosition(), 75);
}

TEST(ScrollBar, KeysMoveByLinePageOrToAnEnd)
{
	struct Case {
		dword key;
		bool  vertical;
		bool  taken;
		int   position;
	} cases[] = {
		{K_UP, true, true, 99}, {K_DOWN, true, true, 101},
		{K_PAGEUP, true, true, 51}, {K_PAGEDOWN, true, true, 149},
		{K_HOME, true, true, 0}, {K_END, true, true, 950},
		{K_CTRL | K_PAGEUP, true, true, 0}, {K_CTRL | K_HOME, true, true, 0},
		{K_CTRL | K_PAGEDOWN, true, true, 950}, {K_CTRL | K_END, true, true, 950},
		{K_LEFT, true, false, 100}, {'a', true, false, 100},
		{K_LEFT, false, true, 99}, {K_RIGHT, false, true, 101},
		{K_CTRL | K_LEFT, false, true, 51}, {K_CTRL | K_RIGHT, false, true, 149},
		{K_HOME, false, true, 0}, {K_END, false, true, 950},
		{K_UP, false, false, 100}, {K_PAGEDOWN, false, false, 100},
	};
	for(const Case& c : cases) {
		Bar b;
		b.SetRange(100, 50, 1000);
		bool taken = c.vertical ? b.VertKey(c.key) : b.HorzKey(c.key);
		EXPECT_EQ(taken, c.taken) << std::hex << c.key;
		EXPECT_EQ(b.GetPosition(), c.position) << std::hex << c.key;
	}
	Bar b;
	b.SetRange(950, 50, 1000);
	EXPECT_TRUE(b.VertKey(K_DOWN));     // taken at the end too
	EXPECT_EQ(b.actions, 0);
	b.Hide();
	EXPECT_FALSE(b.VertKey(K_UP));
	b.Show();
	b.Disable();
	EXPECT_FALSE(b.HorzKey(K_LEFT));
}

TEST(ScrollBar, WheelAndLongStepsStayInSixtyFourBits)
{
	Bar b;
	b.SetRange(100, 50, 1000);
	b.WheelBy(120, 3);
	EXPECT_EQ(b.GetPosition(), 97);
	b.WheelBy(-240, 3);
	EXPECT_EQ(b.GetPosition(), 103);
	SetWheelScrollLines(3);
	b.SetLineSize(5);
	b.ScrollByWheel(120);
	EXPECT_EQ(b.GetPosition(), 88);
	// -1200 x 3 x 1,000,000 passes 2^31: in 32 bits it wraps and moves the wrong way.
	b.SetRange(1000000000, 10, 2000000000);
	b.SetLineSize(1000000);
	b.WheelBy(-1200, 3);
	EXPECT_EQ(b.GetPosition(), 1030000000);
	b.SetLineSize(INT_MAX);
	b.WheelBy(-120 * 1000, 1000);
	EXPECT_EQ(b.GetPosition(), 2000000000 - 10);
	b.WheelBy(INT_MAX, INT_MAX);
	EXPECT_EQ(b.GetPosition(), 0);
	// Line and page steps near the end of the int range.
	b.SetRange(INT_MAX - 100, 100, INT_MAX);
	b.LineForward();
	EXPECT_EQ(b.GetPosition(), INT_MAX - 100);
	b.SetLineSize(1);
	b.SetRange(5, INT_MAX, INT_MAX);
	EXPECT_EQ(b.GetPosition(), 0);
	b.SetRange(5, 100, INT_MAX);
	b.SetLineSize(INT_MIN);
	b.PageForward();     // page less line overflows in 32 bits
	EXPECT_EQ(b.GetPosition(), INT_MAX - 100);
}

TEST(ScrollBar, MakeVisibleMovesTheLeastToShowARange)
{
	struct Case {
		int pos, size, position;
		bool moved;
	} cases[] = {
		{200, 10, 160, true},
		{120, 10, 100, false},
		{40, 10, 40, true},
		{300, 80, 300, true},     // larger than the page: its start shows
		{INT_MAX - 5, INT_MAX, 950, true},
		{INT_MIN, 10, 0, true},
	};
	for(const Case& c : cases) {
		Bar b;
		b.SetRange(100, 50, 1000);
		EXPECT_EQ(b.MakeVisible(c.pos, c.size), c.moved) << c.pos;
		EXPECT_EQ(b.GetPosition(), c.position) << c.pos;
		EXPECT_EQ(b.actions, 0);
	}
}

TEST(ScrollBar, NothingToScrollDisablesTheArrowsOrHidesTheBar)
{
	Bar b;
	Ctrl *up = b.FirstChild();
	b.SetRange(0, 100, 50);
	EXPECT_FALSE(b.IsActive());
	EXPECT_FALSE(up->IsEnabled());
	EXPECT_TRUE(b.IsVisible());
	EXPECT_TRUE(b.IsEnabled());
	b.SetRange(0, 50, 100);
	EXPECT_TRUE(up->IsEnabled());
	b.SetRange(0, 0, 100);     // no page: nothing to scroll either
	EXPECT_FALSE(up->IsEnabled());
	b.AutoDisable(false);
	EXPECT_TRUE(up->IsEnabled());
	b.SetRange(0, 100, 50);
	EXPECT_TRUE(up->IsEnabled());

	b.UseAutoHide();
	EXPECT_FALSE(b.IsVisible());
	EXPECT_EQ(b.shows, 2);     // hidden by the range, then told once more
	b.SetRange(0, 50, 100);
	EXPECT_TRUE(b.IsVisible());
	EXPECT_EQ(b.shows, 3);
	b.SetRange(10, 50, 100);
	EXPECT_EQ(b.shows, 3);
	b.UseAutoHide(false);
	EXPECT_TRUE(b.IsVisible());
}

TEST(ScrollBar, ArrowsAndExtraArrowsTakeTheirPlaces)
{
	ScrollBarStyle s = ScrollBarStyle::Default();
	s.downAtTop = s.upAtBottom = true;
	Bar b;
	b.SetStyle(s);
	b.Place(200);     // 234 long: the track is 234 - 4 x 17
	Vector<Rect> shown;
	for(Ctrl *c = b.FirstChild(); c; c = c->NextSibling())
		shown.Add(c->IsVisible() ? c->PlacedRect() : Rect());
	ASSERT_EQ(shown.GetCount(), 4);
	EXPECT_EQ(shown[0], Rect(0, 0, 17, 17));       // previous
	EXPECT_EQ(shown[1], Rect(0, 200, 17, 217));    // previous 2, above next
	EXPECT_EQ(shown[2], Rect(0, 217, 17, 234));    // next
	EXPECT_EQ(shown[3], Rect(0, 17, 17, 34));      // next 2, below previous
	EXPECT_EQ(b.TrackRect(), Rect(0, 34, 17, 200));

	HScrollBar h;
	h.PlaceRect(Rect(0, 0, 300, 17));
	h.SyncLayout(1);
	EXPECT_EQ(h.TrackRect(), Rect(17, 0, 283, 17));
	EXPECT_EQ(h.FirstChild()->PlacedRect(), Rect(0, 0, 17, 17));
	EXPECT_FALSE(h.FirstChild()->NextSibling()->IsVisible());
	h.SetRange(100, 100, 400);
	EXPECT_EQ(h.PartRect(ScrollBar::THUMB), Rect(17 + 66, 0, 17 + 133, 17));
	EXPECT_TRUE(h.HorzKey(K_RIGHT));
	EXPECT_EQ(h.GetPosition(), 101);
}

TEST(ScrollBar, AsAFrameItTakesTheRightOrBottomEdge)
{
	Ctrl owner;
	owner.PlaceRect(Rect(0, 0, 200, 100));
	VScrollBar v;
	HScrollBar h;
	owner.AppendFrame(v);
	owner.AppendFrame(h);
	EXPECT_EQ(v.GetParent(), &owner);
	EXPECT_EQ(owner.ViewSize(), Size(183, 83));
	EXPECT_EQ(v.PlacedRect(), Rect(183, 0, 200, 100));
	EXPECT_EQ(h.PlacedRect(), Rect(0, 83, 183, 100));
	EXPECT_EQ(v.GetViewRect(), Size(200, 83));
	EXPECT_EQ(h.GetViewRect(), Size(183, 100));
	EXPECT_EQ(v.GetReducedViewSize(), Size(183, 83));
	v.Hide();
	EXPECT_EQ(owner.ViewSize(), Size(200, 83));
	EXPECT_EQ(v.GetViewRect(), Size(200, 83));
	EXPECT_EQ(v.GetReducedViewSize(), Size(183, 83));
	Size sz(10, 10);
	v.FrameAddSize(sz);
	EXPECT_EQ(sz, Size(27, 10));     // hidden or not
	owner.RemoveFrameObject(v);
	EXPECT_EQ(v.GetParent(), nullptr);
	EXPECT_EQ(v.GetViewRect(), Size(0, 0));
	EXPECT_EQ(v.StandardSize().cx, GetStdFontSize().cy + 4);
}

TEST(ScrollBar, PaintsTrackThumbAndArrowsThroughTheLooks)
{
	const Color paper(255, 255, 255), up(200, 0, 0), low(0, 200, 0), thumb(0, 0, 200),
	            off(90, 90, 90), arrow(200, 200, 0);
	ScrollBarStyle s = ScrollBarStyle::Default();
	s.paper = paper;
	for(int i = 0; i < 4; i++) {
		s.vupper[i] = up;
		s.vlower[i] = low;
		s.vthumb[i] = thumb;
		s.upButton.look[i] = s.downButton.look[i] = arrow;
	}
	s.vupper[CTRL_DISABLED] = off;
	Bar b;
	b.SetStyle(s);
	b.SetRange(75, 50, 200);
	auto paint = [&] {
		return QelTest::Painted(17, 234, [&](Draw& w) { b.DrawCtrl(w); }, Color(0, 0, 0));
	};
	Image img = paint();
	EXPECT_EQ(At(img, 8, 8), arrow);
	EXPECT_EQ(At(img, 8, 50), up);
	EXPECT_EQ(At(img, 8, 116), thumb);
	EXPECT_EQ(At(img, 8, 180), low);
	EXPECT_EQ(At(img, 8, 225), arrow);
	b.SetRange(0, 300, 200);
	img = paint();
	EXPECT_EQ(At(img, 8, 50), off);
	EXPECT_EQ(At(img, 8, 116), off);
	s.fullTrack = true;
	s.vupper[CTRL_DISABLED] = Color(1, 2, 3);
	b.SetRange(75, 50, 200);
	img = paint();
	EXPECT_EQ(At(img, 8, 116), thumb);
}

TEST(ScrollBar, DefaultStyleComesFromTheLookPictures)
{
	QelTest::BuiltInLooks builtIn;
	const ScrollBarStyle& s = ScrollBarStyle::Default();
	EXPECT_EQ(s.barSize, GetScrollBarSize());
	EXPECT_EQ(s.arrowSize, GetScrollBarArrowSize());
	EXPECT_EQ(s.thumbMin, 16);
	EXPECT_TRUE(IsNull(s.thumbWidth));
	EXPECT_EQ(s.vupper[0], Value(CtrlsImg::ImageAt(59)));
	EXPECT_EQ(s.hupper[3], Value(CtrlsImg::ImageAt(74)));
	EXPECT_EQ(s.hlower[0], Value(CtrlsImg::ImageAt(67)));
	Image img = QelTest::Painted(17, 17, [&](Draw& w) { PaintLook(w, Rect(0, 0, 17, 17), s.upButton.look[0]); });
	Image plain = QelTest::Painted(17, 17, [&](Draw& w) { PaintLook(w, Rect(0, 0, 17, 17), ButtonStyle::Normal().look[0]); });
	EXPECT_NE(At(img, 8, 8), At(plain, 8, 8));    // the arrow over the button look
	// A skin's style stays in place for the bars that point at it.
	ScrollBarStyle t = s;
	t.thumbMin = 20;
	QelTest::SkinScope skin([&] { ScrollBarStyle::SetDefault(t); });
	EXPECT_EQ(&ScrollBarStyle::Default(), &s);
	EXPECT_EQ(s.thumbMin, 20);
}

} // namespace
