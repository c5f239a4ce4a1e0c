// The nested loops over a master ctrl, driven by real input through the test's X server: the
// point loop ends on a left click (true) or Escape (false), a right click does not end it, and
// the loop ctrl covers the master only while it runs.
#include "WidgetFixtures.h"
#include "Fixtures.h"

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

} // namespace
