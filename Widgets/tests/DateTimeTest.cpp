// The date and time pickers: the calendar's sheets and ISO weeks against Python's datetime for
// every month of 1901-2399, its picks embedded; the clock's hand hit test and hand drags with
// their carry, its arrows; the percent bar; where the drop-down pop-up opens; and what a pick
// writes back into a date or a time field.
#include "WidgetFixtures.h"
#include "Peers.h"

#include <sstream>

using namespace Qel;
using namespace QelTest;

namespace {

TEST(Calendar, SheetsAndWeeksMatchPythonForEveryMonthOf1901To2399)
{
	std::string table;
	ASSERT_EQ(Peers::Get().Run({"python3", QEL_WIDGETS_TESTS "/isoweeks.py"}, &table), 0);
	std::istringstream in(table);
	Calendar cal;
	int months = 0, y, m, f;
	while(in >> y >> m >> f) {
		cal.ShowMonthOf(Time(y, m, 1));
		ASSERT_EQ(cal.DayColumn(1, m, y, 2), f) << y << "-" << m;
		int days[6][7];
		cal.FillDays(days);
		ASSERT_EQ(days[f > 0 ? 0 : 0][f], 1) << y << "-" << m; // the 1st in its weekday's column
		for(int r = 0; r < 6; r++) {
			int expected;
			in >> expected;
			int n = days[r][0];
			int dm = n > 0 ? m : r == 0 ? m - 1 : m + 1, dy = y;
			if(dm < 1) { dm = 12; dy--; }
			if(dm > 12) { dm = 1; dy++; }
			ASSERT_EQ(Calendar::WeekNumber(std::abs(n), dm, dy), expected)
			    << y << "-" << m << " row " << r << " day " << n;
		}
		months++;
	}
	EXPECT_EQ(months, 499 * 12);
}

TEST(Calendar, EdgesOfTheSheet)
{
	EXPECT_EQ(Calendar::WeekNumber(31, 12, 2024), 1);
	EXPECT_EQ(Calendar::WeekNumber(1, 1, 2027), 53);
	Calendar cal;
	int days[6][7];
	cal.ShowMonthOf(Time(2027, 1, 1)); // begins with Monday 28 December 2026 in grey
	cal.FillDays(days);
	EXPECT_EQ(days[0][0], -28);
	EXPECT_EQ(days[0][4], 1);
	EXPECT_EQ(days[5][6], -7);
	cal.ShowMonthOf(Time(2024, 1, 1)); // 1 January 2024 is a Monday: no day of December
	cal.FillDays(days);
	EXPECT_EQ(days[0][0], 1);
	cal.ShowMonthOf(Time(0, 1, 1));
	cal.PrevMonth();
	EXPECT_EQ(cal.GetView().month, 12);
	EXPECT_EQ(cal.GetView().year, 0);
	cal.NextMonth();
	EXPECT_EQ(cal.GetView().year, 1);
	cal.ShowMonthOf(Time(2026, 12, 1));
	cal.NextMonth();
	EXPECT_EQ(cal.GetView().month, 1);
	EXPECT_EQ(cal.GetView().year, 2027);
	EXPECT_EQ(cal.monthSpin.GetText(), "January");
	EXPECT_EQ(cal.yearSpin.GetText(), "2027");
}

struct EmbeddedCalendar : ::testing::Test {
	Calendar cal;
	int picks = 0, selects = 0;
	EmbeddedCalendar() {
		Size sz = cal.PopUpSize();
		cal.PlaceRect(Rect(0, 0, sz.cx, sz.cy));
		cal.PopUpSize();
		cal.SetAction([this] { picks++; });
		cal.WhenSelect = [this] { selects++; };
	}
	Point Centre(int c, int r) {
		Rect q = cal.CellRect(c, r);
		return Point((q.left + q.right) / 2, (q.top + q.bottom) / 2);
	}
	void Click(Point p) {
		cal.PointerMove(p, 0);
		cal.LeftPress(p, K_MOUSELEFT);
	}
};

TEST_F(EmbeddedCalendar, APickStoresTheDayAndAGreyDayTurnsTheSheet)
{
	cal.SetDate(Date(2027, 1, 15));
	EXPECT_EQ(cal.FetchValue(), Value(Date(2027, 1, 15)));
	Click(Centre(2, 1));                // Wednesday 6 January
	EXPECT_EQ(cal.GetDate(), Date(2027, 1, 6));
	EXPECT_EQ(picks, 1);
	EXPECT_EQ(selects, 1);
	Click(Centre(0, 5));                // grey Monday 1 February
	EXPECT_EQ(cal.GetDate(), Date(2027, 2, 1));
	EXPECT_EQ(cal.GetView().month, 2);
	EXPECT_EQ(cal.monthSpin.GetText(), "February");
	EXPECT_EQ(picks, 2);
	EXPECT_EQ(selects, 1);              // a month change is no selection
	// The pointer has not moved: it hovers the same date, now in the new month's sheet.
	int days[6][7];
	cal.FillDays(days);
	Point cell = cal.CellAt(Centre(0, 5));
	EXPECT_EQ(cal.GetHoverDay(), days[cell.y][cell.x]);
	EXPECT_EQ(days[0][0], 1);           // February 2027 begins on a Monday
	// Escape on an embedded calendar is taken and changes nothing.
	EXPECT_TRUE(cal.KeyInput(K_ESCAPE, 1));
	EXPECT_EQ(cal.GetDate(), Date(2027, 2, 1));
}

TEST_F(EmbeddedCalendar, InvalidAndNullValuesShowToday)
{
	cal.PutValue(Date(2027, 2, 30));
	EXPECT_EQ(cal.GetDate(), Date(cal.GetToday()));
	cal.PutValue(Value());
	EXPECT_EQ(cal.GetDate(), Date(cal.GetToday()));
	cal.PutValue("not a date");
	EXPECT_EQ(cal.GetDate(), Date(cal.GetToday()));
	cal.SetTimeMode();
	cal.PrepareOpen();
	EXPECT_NE(cal.GetTodayText().Find(TimeToText(cal.GetToday())), -1);
	cal.PutValue(Time(2027, 3, 4, 5, 6, 7));
	EXPECT_EQ(cal.FetchValue(), Value(Date(2027, 3, 4))); // only the date, even in time mode
}

// Clock ----------------------------------------------------------------------------------------

struct ClockCase : ::testing::Test {
	Clock clock;
	ClockCase() {
		Size sz = clock.PopUpSize();
		clock.PlaceRect(Rect(0, 0, sz.cx, sz.cy));
		clock.StateChanged(Ctrl::OPEN);
		Painted(sz.cx, sz.cy, [&](Draw& w) { clock.PaintView(w); }); // places the hands
	}
	void Repaint() {
		Size sz = clock.ViewSize();
		Painted(sz.cx, sz.cy, [&](Draw& w) { clock.PaintView(w); });
	}
	// The point of minute tick i at 0.95 of the radius.
	Point Tick(int i) {
		double a = i * M_PI / 30, r = 0.95 * clock.GetRadius();
		Pointf c = clock.GetCentre();
		return Point(int(lround(c.x + sin(a) * r)), int(lround(c.y - cos(a) * r)));
	}
	Point Along(int hand, double t) {
		Pointf a, b;
		clock.GetHand(hand, a, b);
		return Point(int(lround(a.x + (b.x - a.x) * t)), int(lround(a.y + (b.y - a.y) * t)));
	}
};

TEST_F(ClockCase, HandHitTest)
{
	clock.SetTime(3, 30, 45); // three hands apart: hour right, minute down, second left
	Repaint();
	struct { double t; int hand; } cases[] = {{0.9, 0}, {0.9, 1}, {0.9, 2}};
	for(auto c : cases)
		EXPECT_EQ(clock.HandAt(Along(c.hand, c.t)), c.hand) << c.hand;
	Pointf c = clock.GetCentre();
	double r = clock.GetRadius();
	EXPECT_EQ(clock.HandAt(Point(int(c.x + 0.7 * r), int(c.y - 0.7 * r))), -1);
	// Off the hands: the outer half of the face accepts, the inner half does nothing.
	clock.PointerMove(Point(int(c.x + 0.6 * r), int(c.y - 0.6 * r)), 0);
	EXPECT_TRUE(clock.IsOuterHit());
	clock.PointerMove(Point(int(c.x - 0.2 * r), int(c.y - 0.2 * r)), 0);
	EXPECT_FALSE(clock.IsOuterHit());
	int accepted = 0;
	clock.SetAction([&] { accepted++; });
	clock.LeftPress(Point(int(c.x - 0.2 * r), int(c.y - 0.2 * r)), K_MOUSELEFT);
	EXPECT_EQ(accepted, 0);
	EXPECT_EQ(clock.GetTime().minute, 30);
	// Without the second hand only two hands answer.
	clock.SetShowSeconds(false);
	EXPECT_EQ(clock.HandAt(Along(2, 0.9)), -1);
	// The segment helpers at their edges.
	EXPECT_FALSE(Clock::IsNearSegment(Pointf(5, 5), Pointf(5, 5), Pointf(5, 5), 3));
	EXPECT_TRUE(Clock::IsNearSegment(Pointf(0, 0), Pointf(10, 0), Pointf(5, 2.9), 3));
	EXPECT_FALSE(Clock::IsNearSegment(Pointf(0, 0), Pointf(10, 0), Pointf(5, 3), 3));
	EXPECT_TRUE(Clock::IsWithin(Pointf(0, 0), Pointf(3, 4), 5.01));
	EXPECT_FALSE(Clock::IsWithin(Pointf(0, 0), Pointf(3, 4), 5));
}

TEST_F(ClockCase, DirectionAndCarryOverTheMinuteTicks)
{
	struct { int o, i, direction, carry; } cases[] = {
		{55, 56, 1, 0}, {56, 55, -1, 0}, {59, 60, 1, 1}, {58, 2, 1, 1}, {46, 14, 1, 1},
		{45, 1, 1, 0},  {58, 15, 1, 0},  {2, 58, -1, -1}, {60, 59, -1, -1}, {14, 46, -1, -1},
		{15, 50, -1, 0}, {10, 20, 1, 0}, {40, 31, -1, 0}, {-1, 5, 0, 0},
	};
	for(auto c : cases) {
		EXPECT_EQ(clock.DragDirection(c.o, c.i), c.direction) << c.o << " -> " << c.i;
		EXPECT_EQ(Clock::DragCarry(c.direction, c.o, c.i), c.carry) << c.o << " -> " << c.i;
	}
	struct { int v, lo, hi, carry, wrapped; } wraps[] = {
		{60, 0, 59, 1, 0}, {-1, 0, 59, -1, 59}, {30, 0, 59, 0, 30}, {24, 0, 23, 1, 0}};
	for(auto w : wraps) {
		int v = w.v;
		EXPECT_EQ(Clock::WrapValue(v, w.lo, w.hi), w.carry);
		EXPECT_EQ(v, w.wrapped);
	}
}

TEST_F(ClockCase, DraggedHandsCarryIntoTheHour)
{
	// hand, start time, ticks dragged over, resulting hour, minute, second
	struct Case { int hand; int h, m, s; std::vector<int> ticks; int eh, em, es; } cases[] = {
		{1, 3, 55, 0, {55, 57, 59, 60, 1, 2}, 4, 2, 0},     // minute hand clockwise past 12
		{1, 4, 2, 0, {2, 1, 60, 59, 57}, 3, 57, 0},         // and back anticlockwise
		{1, 23, 58, 0, {58, 60, 3}, 0, 3, 0},               // across midnight
		{0, 11, 0, 0, {55, 57, 59, 60, 2}, 12, 0, 0},       // hour hand at 11:00 past 12: noon
		{0, 23, 0, 0, {55, 57, 59, 60, 2}, 0, 0, 0},        // at 23:00: midnight
		{2, 3, 59, 50, {50, 55, 60, 5}, 4, 0, 5},           // second hand into the next minute
	};
	for(const Case& c : cases) {
		clock.SetTime(c.h, c.m, c.s);
		Repaint();
		Point grab = Along(c.hand, c.hand == 1 ? 0.97 : 0.85); // the minute hand beyond the hour hand
		clock.PointerMove(grab, 0);
		ASSERT_EQ(clock.GetHoverHand(), c.hand) << c.hand;
		clock.LeftPress(grab, K_MOUSELEFT);
		for(int t : c.ticks)
			clock.DragTo(Tick(t));
		clock.LeftRelease(Tick(c.ticks.back()), 0);
		EXPECT_EQ(clock.GetDragTick(), -1);
		Time t = clock.GetTime();
		EXPECT_EQ(t.hour, c.eh) << "hand " << c.hand << " from " << c.h << ":" << c.m;
		EXPECT_EQ(t.minute, c.em) << "hand " << c.hand << " from " << c.h << ":" << c.m;
		EXPECT_EQ(t.second, c.es) << "hand " << c.hand << " from " << c.h << ":" << c.m;
		EXPECT_EQ(clock.hourSpin.GetText(), FormatOne("%.2d", c.eh));
	}
}

TEST_F(ClockCase, ArrowsEditsAndBarsAgree)
{
	clock.SetTime(0, 0, 0);
	clock.minuteSpin.left.GetAction()();
	EXPECT_EQ(clock.GetTime().hour, 23);
	EXPECT_EQ(clock.GetTime().minute, 59);
	clock.minuteSpin.right.GetAction()();
	EXPECT_EQ(clock.GetTime().hour, 0);
	EXPECT_EQ(clock.GetTime().minute, 0);
	clock.hourSpin.left.GetAction()();
	EXPECT_EQ(clock.GetTime().hour, 23);
	EXPECT_EQ(clock.hourEdit.FetchValue(), Value(23));
	EXPECT_EQ(clock.hourBar.GetPos(), 100);
	clock.minuteEdit.PutValue(30);
	clock.minuteEdit.GetAction()();
	EXPECT_EQ(clock.GetTime().minute, 30);
	EXPECT_EQ(clock.minuteSpin.GetText(), "30");
	clock.SetTime(Time(2027, 1, 1, 25, 0, 0)); // invalid: the current time
	EXPECT_TRUE(clock.GetTime().IsValid());
	EXPECT_LT(std::abs(Time::DiffSeconds(clock.GetTime(), CurrentTime())), 5);
}

TEST(LineCtrl, VerticalBarsCountFromTheBottom)
{
	LineCtrl v, h, sq;
	v.PlaceRect(Rect(0, 0, 5, 100));
	h.PlaceRect(Rect(0, 0, 100, 5));
	sq.PlaceRect(Rect(0, 0, 20, 20));
	int actions = 0;
	v.SetAction([&] { actions++; });
	struct { LineCtrl *bar; Point p; int pos, pixel; } cases[] = {
		{&v, Point(2, 0), 100, 0}, {&v, Point(2, 100), 0, 100}, {&v, Point(2, -30), 100, 0},
		{&v, Point(2, 75), 25, 75}, {&h, Point(30, 2), 30, 30}, {&h, Point(130, 2), 100, 100},
		{&sq, Point(5, 15), 25, 5}, // a square bar takes input horizontally
	};
	for(auto c : cases) {
		c.bar->TakePoint(c.p);
		EXPECT_EQ(c.bar->GetPos(), c.pos);
		EXPECT_EQ(c.bar->GetPixel(), c.pixel);
	}
	EXPECT_EQ(actions, 4);
	v.SetPos(40);
	EXPECT_EQ(v.GetPixel(), 60);
	EXPECT_EQ(actions, 4);
	// Painted: the filled part from the pixel down; a bar without a pixel only grey.
	Color fill = BlendColors(StyleHighlight(), Color(255, 255, 255), 200);
	Image img = Painted(5, 100, [&](Draw& w) { v.PaintView(w); });
	EXPECT_EQ(At(img, 2, 59), Color(240, 240, 240));
	EXPECT_EQ(At(img, 2, 60), fill);
	LineCtrl none;
	none.PlaceRect(Rect(0, 0, 5, 100));
	Image grey = Painted(5, 100, [&](Draw& w) { none.PaintView(w); });
	EXPECT_EQ(At(grey, 2, 99), Color(240, 240, 240));
}

TEST(DropPlacement, UnderTheFieldAboveItOrRightAligned)
{
	Rect a(0, 0, 1024, 768);
	Size sz(200, 150);
	struct { Rect field; Rect expected; } cases[] = {
		{Rect(100, 100, 250, 120), Rect(100, 120, 300, 270)},  // under, left edges aligned
		{Rect(100, 700, 250, 720), Rect(100, 550, 300, 700)},  // near the bottom: above
		{Rect(900, 100, 1000, 120), Rect(800, 120, 1000, 270)}, // near the right: right-aligned
		{Rect(900, 100, 1100, 120), Rect(824, 120, 1024, 270)}, // the field leaves the screen
		{Rect(-50, 100, 100, 120), Rect(0, 120, 200, 270)},    // moved back inside on the left
	};
	for(auto c : cases)
		EXPECT_EQ(DropPlacement(c.field, sz, a), c.expected);
}

// What a pick in the pop-up writes back into the field.
TEST(DropTime, APickedDayKeepsTheTimeOfDayUnlessTheFieldStoresTheDayEnd)
{
	DropTime t;
	t.SetTime(2027, 3, 10, 14, 25, 36);
	t.popup.clock.PutValue(t.FetchValue());
	t.popup.calendar.PutValue(t.FetchValue());
	Time picked(2027, 3, 12);
	t.popup.FillTime(picked);
	t.popup.calendar.SetTime(picked);
	int actions = 0;
	t.SetAction([&] { actions++; });
	t.TakeCalendarValue();
	EXPECT_EQ(t.FetchValue(), Value(Time(2027, 3, 12, 14, 25, 36)));
	EXPECT_EQ(actions, 1);
	t.SetDayEnd();
	t.TakeCalendarValue();
	EXPECT_EQ(t.FetchValue(), Value(Time(2027, 3, 12, 23, 59, 59)));
	t.popup.clock.SetTime(8, 9, 10);
	t.TakeClockValue();
	EXPECT_EQ(t.FetchValue(), Value(Time(2027, 3, 10, 8, 9, 10))); // the clock holds the dropped day

	DropDate d;
	d.popup.calendar.SetDate(Date(2027, 5, 6));
	d.TakeCalendarValue();
	EXPECT_EQ(d.FetchValue(), Value(Date(2027, 5, 6)));
	EXPECT_TRUE(d.FetchValue().Is<Date>());
}

TEST(DropDate, ReadOnlyFieldsDoNotOpen)
{
	DropDate d;
	d.SetEditable(false);
	d.Drop();
	EXPECT_FALSE(d.popup.IsWindowOpen());
	EXPECT_EQ(d.popup.GetMode(), 0);
	DropTime t;
	EXPECT_EQ(t.popup.GetMode(), 1);
	Size cs = t.popup.PopUpSize();
	EXPECT_EQ(cs.cx, t.popup.calendar.PopUpSize().cx + t.popup.clock.PopUpSize().cx + 2);
}

} // namespace
