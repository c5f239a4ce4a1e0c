// The nested loops over a master ctrl, driven by real input through the test's X server: the
// point loop ends on a left click (true) or Escape (false), a right click does not end it, the
// loop ctrl covers the master only while it runs, and an animated pointer moves on at rest.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <atomic>
#include <functional>

using namespace Qel;
using namespace QelTest;

namespace {

struct Master : TopWindow {
	Ctrl field;

	Master()
	{
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(150, 150, 350, 300));
		SetCentring(0);
		field.PlaceRect(Rect(10, 10, 100, 30));
		AppendChild(field);
	}
	~Master() override { CloseWindow(); }
};

// Runs the point loop while xdotool sends the input, a little after the loop has started.
bool LoopWith(PeerFolder& folder, Master& w, const char *input, int *children = nullptr)
{
	static int id;
	SetTimedCall(150, [&] {
		if(children)
			*children = w.ChildCount();
		EXPECT_EQ(folder.Shell(String("xdotool ") + input), 0) << input;
	}, &id);
	SetTimedCall(10000, [&] { w.CancelTrackingDeep(); }, &id);   // should the input never come
	Image img = QelTest::PictureOf(8, 8, [](int, int) { return Color(0, 0, 0); });
	bool result = PointLoop(w, img);
	KillTimedCalls(&id);
	return result;
}

TEST(ScrollLoop, PointLoopEndsOnAClickOrEscape)
{
	PeerFolder folder("scroll-loop");
	Master w;
	w.OpenUnowned();
	w.field.ForceFocus();
	ASSERT_TRUE(WaitFor([&] { return w.field.HasFocus(); }));
	int children = 0;
	EXPECT_TRUE(LoopWith(folder, w, "mousemove 250 250 click 1", &children));
	EXPECT_EQ(children, 2);                 // the loop ctrl covered the master
	EXPECT_EQ(w.ChildCount(), 1);           // and is gone again
	EXPECT_TRUE(WaitFor([&] { return w.field.HasFocus(); }));   // the focus is back
	EXPECT_FALSE(LoopWith(folder, w, "mousemove 250 250 click 3 sleep 0.2 key Escape"));
	EXPECT_TRUE(WaitFor([&] { return w.field.HasFocus(); }));
}

// An animated pointer shows its next frame while the pointer rests on the master: the
// window system's timer ticks once a frame, and the cursor changes with it.
TEST(ScrollLoop, AnAnimatedPointLoopTicksEveryFrame)
{
	PeerFolder folder("scroll-loop-frames");
	Master w;
	w.OpenUnowned();
	Vector<Image> frames;
	frames.Add(QelTest::PictureOf(16, 16, [](int, int) { return Color(0, 0, 0); }));
	frames.Add(QelTest::PictureOf(16, 16, [](int, int) { return Color(255, 255, 255); }));
	static int id;
	SetTimedCall(150, [&] { EXPECT_EQ(folder.Shell("xdotool mousemove 250 250"), 0); }, &id);
	SetTimedCall(1300, [&] { EXPECT_EQ(folder.Shell("xdotool click 1"), 0); }, &id);
	SetTimedCall(10000, [&] { w.CancelTrackingDeep(); }, &id);
	// Sampled from another thread, from 400 to 1200 ms: nothing else ticks meanwhile.
	std::atomic<bool> looping{true};
	std::atomic<int>  ticks{0}, changes{0};
	Thread sampler;
	sampler.Run([&] {
		dword start = GetTickCount();
		int tick = LastTimerTick();
		HCURSOR cursor = nullptr;
		while(looping) {
			CURSORINFO info = {};
			info.cbSize = sizeof(info);
			GetCursorInfo(&info);
			dword t = GetTickCount() - start;
			if(t >= 400 && t < 1200) {
				ticks += LastTimerTick() != tick;
				changes += cursor && info.hCursor != cursor;
			}
			tick = LastTimerTick();
			cursor = info.hCursor;
			::Sleep(10);
		}
	});
	bool result = PointLoop(w, frames, 100);
	looping = false;
	sampler.Wait();
	KillTimedCalls(&id);
	EXPECT_TRUE(result);
	EXPECT_GE(ticks, 4);   // about 8
	EXPECT_GE(changes, 4);
}

} // namespace
