// Scroll bars in an open window, driven by real input through the test's X server (xdotool):
// a view of 100,000 lines with the scroll-bar pair as its frame, scrolled by the arrows, the
// track, the thumb, the wheel and keys; the track's auto-repeat follows the system's keyboard
// settings; what the screen shows is read back from the X server.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <functional>
#include <vector>

using namespace Qel;
using namespace QelTest;

namespace {

const int LINE = 16, LINES = 100000;
const Point ORIGIN(100, 100); // the window's client area on the screen

// Line n painted in a colour of its own, so that a screen pixel tells which line shows there.
Color LineColor(int n)
{
	return Color(n * 37 % 200 + 40, n * 91 % 200 + 40, n / 500 % 200 + 40);
}

struct LinesView : TopWindow {
	ScrollBars  sb;
	ScrollerInt scroller;
	std::vector<dword> steps; // the tick of every scroll
	int paints = 0;

	LinesView()
	{
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(ORIGIN.x, ORIGIN.y, ORIGIN.x + 300, ORIGIN.y + 300));
		SetCentring(0);
		SetCaption("Lines");
		AppendFrame(sb);
		sb.scrollCallback = [this] {
			steps.push_back(GetTickCount());
			scroller.Scroll(*this, Rect(0, 0, ViewSize().cx, ViewSize().cy), sb.y.GetPosition(), LINE);
		};
		sb.y.SetTotalSize(LINES);
	}
	~LinesView() override { CloseWindow(); }

	void ArrangeChildren() override
	{
		TopWindow::ArrangeChildren();
		sb.SetPage(ViewSize().cx, ViewSize().cy / LINE);
	}
	void PaintView(Draw& w) override
	{
		paints++;
		Size sz = ViewSize();
		int first = sb.y.GetPosition();
		for(int i = 0; i * LINE < sz.cy; i++)
			w.FillRect(0, i * LINE, sz.cx, LINE, LineColor(first + i));
	}
	bool KeyInput(dword key, int count) override { return sb.Key(key) || TopWindow::KeyInput(key, count); }
	void WheelTurn(Point p, int delta, dword keyflags) override { sb.y.ScrollByWheel(delta); }

	int Position() const { return sb.y.GetPosition(); }
	// The screen point of a view or bar point.
	static String At(int x, int y) { return IntToString(ORIGIN.x + x) + " " + IntToString(ORIGIN.y + y); }
};

Point Screen(int x, int y) { return Point(ORIGIN.x + x, ORIGIN.y + y); }

void Xdo(PeerFolder& folder, const String& args)
{
	ASSERT_EQ(folder.Shell("xdotool " + args), 0) << args.Begin();
}

// The colour of a screen pixel as the X server has it.
Color ScreenPixel(PeerFolder& folder, Point p)
{
	String out;
	folder.Shell("import -window root -crop 1x1+" + IntToString(p.x) + "+" + IntToString(p.y) + " -depth 8 txt:- | tail -1", &out);
	int at = out.Find('#');
	if(at < 0 || out.GetLength() < at + 7)
		return Color();
	dword rgb = (dword)strtoul(out.Mid(at + 1, 6).Begin(), nullptr, 16);
	return Color(rgb >> 16, (rgb >> 8) & 255, rgb & 255);
}

struct ScrollInput : ::testing::Test {
	PeerFolder folder{"scroll-input"};
	LinesView  w;

	void SetUp() override
	{
		SetWheelScrollLines(3);
		w.OpenUnowned();
		ASSERT_TRUE(WaitFor([&] { return w.HasFocus() || w.HasFocusWithin(); }));
		PumpFor(100);
	}
	// Waits until the position is the expected one.
	bool Reaches(int position) { return WaitFor([&] { return w.Position() == position; }, 3000); }
};

TEST_F(ScrollInput, ArrowsTrackWheelKeysAndThumbMoveTheView)
{
	ASSERT_TRUE(w.sb.y.IsVisible());
	EXPECT_FALSE(w.sb.x.IsVisible());      // nothing to scroll across: hidden
	EXPECT_EQ(w.sb.y.GetPageSize(), 18);
	Xdo(folder, "mousemove " + w.At(291, 291) + " click 1");   // the down arrow
	EXPECT_TRUE(Reaches(1)) << w.Position();
	Xdo(folder, "mousemove " + w.At(291, 200) + " click 1");   // the track below the thumb
	EXPECT_TRUE(Reaches(18)) << w.Position();
	Xdo(folder, "mousemove " + w.At(291, 8) + " click 1");     // the up arrow
	EXPECT_TRUE(Reaches(17)) << w.Position();
	Xdo(folder, "mousemove " + w.At(291, 150) + " click 5");   // the wheel, over the bar
	EXPECT_TRUE(Reaches(20)) << w.Position();
	Xdo(folder, "mousemove " + w.At(100, 150) + " click 4 click 4");   // and over the view
	EXPECT_TRUE(Reaches(14)) << w.Position();
	Xdo(folder, "key Down Down Next");
	EXPECT_TRUE(Reaches(33)) << w.Position();
	Xdo(folder, "key End");
	EXPECT_TRUE(Reaches(LINES - 18)) << w.Position();
	Xdo(folder, "key ctrl+Home");
	EXPECT_TRUE(Reaches(0)) << w.Position();

	// The thumb dragged to the bottom of the track: exactly the last page.
	int middle = 17 + w.sb.y.GetThumbPos() + w.sb.y.GetThumbSize() / 2;
	Xdo(folder, "mousemove " + w.At(291, middle) + " mousedown 1");
	PumpFor(50);
	Xdo(folder, "mousemove " + w.At(291, 150) + " sleep 0.05 mousemove " + w.At(291, 290));
	PumpFor(100);
	Xdo(folder, "mouseup 1");
	EXPECT_TRUE(Reaches(LINES - 18)) << w.Position();
	EXPECT_EQ(w.sb.y.GetThumbPos() + w.sb.y.GetThumbSize(), w.sb.y.TrackLength());

	// What the screen shows is the last page, scrolled into place and repainted.
	PumpFor(200);
	for(int line : {0, 5, 17})
		EXPECT_EQ(ScreenPixel(folder, Screen(50, line * LINE + 8)), LineColor(LINES - 18 + line)) << line;
	Xdo(folder, "key Up Up Up");
	EXPECT_TRUE(Reaches(LINES - 21));
	PumpFor(200);
	for(int line : {0, 2, 3, 17})
		EXPECT_EQ(ScreenPixel(folder, Screen(50, line * LINE + 8)), LineColor(LINES - 21 + line)) << line;
}

// With a total wider than the view both bars show, with the box in their corner; the side
// keys and Home and End go to the horizontal bar first.
TEST_F(ScrollInput, TheHorizontalBarTakesItsArrowsThumbAndTheSideKeys)
{
	w.sb.x.SetTotalSize(3000);
	PumpFor(100);
	ASSERT_TRUE(w.sb.x.IsVisible());
	EXPECT_EQ(w.sb.x.PlacedRect(), Rect(0, 283, 283, 300));
	EXPECT_EQ(w.sb.GetBox()->PlacedRect(), Rect(283, 283, 300, 300));
	EXPECT_EQ(w.sb.x.GetPageSize(), 283);
	auto x = [&] { return w.sb.x.GetPosition(); };
	Xdo(folder, "mousemove " + w.At(274, 291) + " click 1");   // the right arrow
	EXPECT_TRUE(WaitFor([&] { return x() == 1; })) << x();
	Xdo(folder, "key Right ctrl+Right");
	EXPECT_TRUE(WaitFor([&] { return x() == 284; })) << x();
	Xdo(folder, "key Down");
	EXPECT_TRUE(Reaches(1));
	Xdo(folder, "key Home");
	EXPECT_TRUE(WaitFor([&] { return x() == 0; })) << x();
	EXPECT_EQ(w.Position(), 1);
	int middle = 17 + w.sb.x.GetThumbPos() + w.sb.x.GetThumbSize() / 2;
	Xdo(folder, "mousemove " + w.At(middle, 291) + " mousedown 1");
	PumpFor(50);
	Xdo(folder, "mousemove " + w.At(150, 291) + " sleep 0.05 mousemove " + w.At(282, 291));
	PumpFor(100);
	Xdo(folder, "mouseup 1");
	EXPECT_TRUE(WaitFor([&] { return x() == 3000 - 283; })) << x();
}

TEST_F(ScrollInput, NothingToScrollHidesTheBarAndTheViewTakesItsPlace)
{
	PumpFor(100);
	EXPECT_NE(ScreenPixel(folder, Screen(291, 150)), LineColor(9));
	w.sb.y.SetTotalSize(10);
	EXPECT_FALSE(w.sb.y.IsVisible());
	PumpFor(200);
	EXPECT_EQ(ScreenPixel(folder, Screen(291, 150)), LineColor(9));
	// Without auto-hide the bar shows, its arrows disabled.
	w.sb.y.UseAutoHide(false);
	EXPECT_TRUE(w.sb.y.IsVisible());
	EXPECT_FALSE(w.sb.y.FirstChild()->IsEnabled());
	Xdo(folder, "mousemove " + w.At(291, 291) + " click 1");
	PumpFor(200);
	EXPECT_EQ(w.Position(), 0);
}

// The part under the pointer paints in its hot look, the pressed one in its pressed look.
TEST_F(ScrollInput, PartsPaintHotUnderThePointerAndPressedWhileHeld)
{
	const Color normal(0, 0, 200), hot(200, 0, 0), pressed(0, 200, 0), track(220, 220, 220);
	ScrollBarStyle s = ScrollBarStyle::Default();
	for(int i = 0; i < 4; i++) {
		s.vthumb[i] = i == CTRL_HOT ? hot : i == CTRL_PRESSED ? pressed : normal;
		s.vupper[i] = s.vlower[i] = i == CTRL_HOT ? Color(220, 220, 0) : track;
	}
	w.sb.y.SetStyle(s);
	w.sb.y.ScrollTo(50000);
	int middle = 17 + w.sb.y.GetThumbPos() + w.sb.y.GetThumbSize() / 2;
	Point thumb = Screen(291, middle), below = Screen(291, middle + 40);
	Xdo(folder, "mousemove " + w.At(100, 100));
	PumpFor(200);
	EXPECT_EQ(ScreenPixel(folder, thumb), normal);
	Xdo(folder, "mousemove " + w.At(291, middle));
	PumpFor(200);
	EXPECT_EQ(ScreenPixel(folder, thumb), hot);
	EXPECT_EQ(ScreenPixel(folder, below), track);
	Xdo(folder, "mousedown 1");
	PumpFor(200);
	EXPECT_EQ(ScreenPixel(folder, thumb), pressed);
	Xdo(folder, "mouseup 1 mousemove " + w.At(291, middle + 40));
	PumpFor(200);
	EXPECT_EQ(ScreenPixel(folder, thumb), normal);
	EXPECT_EQ(ScreenPixel(folder, below), Color(220, 220, 0));
	EXPECT_EQ(w.Position(), 50000);
	w.sb.y.SetStyle(ScrollBarStyle::Default());
}

// A jump of 2^28 + 1 lines of 16 pixels is 2^32 + 16 pixels: in 32 bits it would move the
// painted pixels by one line and leave them stale; the scroller repaints the view instead.
TEST_F(ScrollInput, AScrollFarBeyondTheViewRepaintsIt)
{
	PumpFor(100);
	Rect view(0, 0, w.ViewSize().cx, w.ViewSize().cy);
	w.scroller.Scroll(w, view, (1 << 28) + 1, LINE);
	PumpFor(200);
	for(int line : {0, 1, 17})
		EXPECT_EQ(ScreenPixel(folder, Screen(50, line * LINE + 8)), LineColor(line)) << line;
	w.scroller.Scroll(w, view, INT_MAX, LINE);
	PumpFor(200);
	w.scroller.Scroll(w, view, INT_MIN + 1, LINE);
	PumpFor(200);
	for(int line : {0, 1, 2})
		EXPECT_EQ(ScreenPixel(folder, Screen(50, line * LINE + 8)), LineColor(line)) << line;
}

// Held in the track, the bar pages at once, again after the keyboard's repeat delay and then
// at its repeat rate, as the system is set.
TEST_F(ScrollInput, TheTrackRepeatsAtTheSystemsKeyboardPace)
{
	// The system's settings as they were, back at the end whatever happens.
	struct Keyboard {
		int   delay = 0;
		DWORD speed = 0;
		Keyboard()
		{
			SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
			SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
		}
		~Keyboard()
		{
			SystemParametersInfoA(SPI_SETKEYBOARDDELAY, delay, nullptr, 0);
			SystemParametersInfoA(SPI_SETKEYBOARDSPEED, speed, nullptr, 0);
		}
	} saved;
	struct Setting {
		int delay, speed;
	} settings[] = {{0, 31}, {2, 15}};   // 250 ms then every 30 ms; 625 ms then every 58 ms
	for(const Setting& s : settings) {
		SystemParametersInfoA(SPI_SETKEYBOARDDELAY, s.delay, nullptr, 0);
		SystemParametersInfoA(SPI_SETKEYBOARDSPEED, s.speed, nullptr, 0);
		int delay = KeyboardDelayMs(), repeat = KeyboardRepeatMs();
		w.sb.y.ScrollToStart();
		PumpFor(50);
		w.steps.clear();
		Xdo(folder, "mousemove " + w.At(291, 270) + " mousedown 1");
		PumpFor(delay + 20 * repeat + 100);
		Xdo(folder, "mouseup 1");
		PumpFor(100);
		ASSERT_GE(w.steps.size(), 10u) << "delay " << delay;
		double first = double(w.steps[1] - w.steps[0]);
		double rate = double(w.steps.back() - w.steps[1]) / (w.steps.size() - 2);
		// The window core's repeat timer starts after the delay, so its first tick comes a
		// repeat later.
		EXPECT_GE(first, delay - 20) << "delay " << delay;
		EXPECT_LE(first, delay + repeat + 40) << "delay " << delay;
		EXPECT_NEAR(rate, repeat, repeat / 2 + 10) << "repeat " << repeat;
		EXPECT_EQ(w.Position(), int(w.steps.size()) * 17);
	}
}

} // namespace
