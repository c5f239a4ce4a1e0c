// The size grip in the corner of a view's scroll bars, dragged through the test's X server: a
// resizable window follows the pointer; a fixed-size one ignores the press.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <atomic>

using namespace Qel;
using namespace QelTest;

namespace {

struct GripWindow : TopWindow {
	ScrollBars sb;

	GripWindow()
	{
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(200, 200, 400, 350));
		SetCentring(0);
		AppendFrame(sb);
		sb.Set(Point(0, 0), Size(100, 100), Size(1000, 1000));
	}
	~GripWindow() override { CloseWindow(); }
};

// The system's sizing loop runs inside the press: the input comes from another thread while
// this one answers the window's messages.
void DragWhilePumping(PeerFolder& folder, const String& script)
{
	std::atomic<bool> done = false;
	Thread t;
	t.Run([&] {
		folder.Shell("xdotool " + script);
		done = true;
	});
	while(!done) {
		ProcessEvents();
		Sleep(5);
	}
	t.Wait();
	PumpFor(200);
}

TEST(ScrollSizeGrip, DraggingTheGripResizesAResizableWindow)
{
	PeerFolder folder("scroll-grip");
	GripWindow w;
	w.AllowResize();
	w.OpenUnowned();
	PumpFor(200);
	ASSERT_NE(w.sb.GetBox(), nullptr);
	EXPECT_EQ(w.sb.GetBox()->PlacedRect(), Rect(183, 133, 200, 150));
	Size before = w.GetSize();
	DragWhilePumping(folder, "mousemove 396 346 mousedown 1 sleep 0.2 mousemove 430 370 sleep 0.2 "
	                         "mousemove 456 386 sleep 0.2 mouseup 1");
	Size after = w.GetSize();
	EXPECT_GT(after.cx, before.cx + 30) << after.cx;
	EXPECT_GT(after.cy, before.cy + 20) << after.cy;
	// Its scroll bars followed: the corner box is in the new corner.
	EXPECT_EQ(w.sb.GetBox()->PlacedRect().right, after.cx);

	GripWindow fixed;
	fixed.OpenUnowned();
	before = fixed.GetSize();
	DragWhilePumping(folder, "mousemove 396 346 mousedown 1 sleep 0.2 mousemove 456 386 sleep 0.2 mouseup 1");
	EXPECT_EQ(fixed.GetSize(), before);
}

} // namespace
