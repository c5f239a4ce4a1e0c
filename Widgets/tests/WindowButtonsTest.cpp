// Push buttons in an open window, driven by real input through the test's X server
// (xdotool): the access keys a window assigns when it opens, and the process-wide switch that
// lets every clicked button take the focus.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <functional>

namespace Qel { extern IniBoolParam user_log; }

using namespace Qel;
using namespace QelTest;

namespace {

struct ClickCounter : Button {
	int clicks = 0;
	ClickCounter() { SetAction([this] { clicks++; }); }
};

// A dialog at (200, 200) of the screen with two buttons and a field that takes the focus.
struct ButtonWindow : TopWindow {
	ClickCounter save, other;
	Ctrl         field;

	ButtonWindow()
	{
		InitWindowSystem(GetModuleHandleA(nullptr));
		save.AssignLabel("Save");
		other.AssignLabel("Other");
		save.PlaceRect(Rect(10, 10, 90, 34));
		other.PlaceRect(Rect(100, 10, 180, 34));
		field.PlaceRect(Rect(10, 50, 180, 70));
		AppendChild(save);
		AppendChild(other);
		AppendChild(field);
		SetCaption("Buttons");
		PlaceRect(Rect(200, 200, 400, 300));
		SetCentring(0);
	}
	~ButtonWindow() override { CloseWindow(); }
};

bool PumpUntil(const std::function<bool()>& done, int ms = 5000)
{
	for(int t = 0; t < ms && !done(); t += 5) {
		ProcessEvents();
		Sleep(5);
	}
	ProcessEvents();
	return done();
}

// Runs xdotool on the test's display and hands the window the input it produced.
void Xdo(PeerFolder& folder, const char *args)
{
	ASSERT_EQ(folder.Shell(String("xdotool ") + args), 0) << args;
	PumpUntil([] { return false; }, 200);
}

} // namespace

TEST(WindowButtons, OpeningAssignsAccessKeysThatAltPresses)
{
	PeerFolder folder("window-buttons-keys");
	ButtonWindow w;
	w.other.AssignLabel("&Other");
	w.OpenUnowned();
	ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
	EXPECT_EQ(w.save.GetAccessKey(), 'S');
	EXPECT_EQ(w.other.GetAccessKey(), 'O');
	Xdo(folder, "mousemove 390 290 click 1");
	Xdo(folder, "key alt+s");
	EXPECT_TRUE(PumpUntil([&] { return w.save.clicks == 1; })) << w.save.clicks;
	EXPECT_EQ(w.other.clicks, 0);

	// A window told not to assign keys leaves a caption without a marker keyless; the user
	// log notes every opening.
	ButtonWindow manual;
	manual.AssignAccessKeys(false);
	StringStream log;
	Stream *saved = &GetStdLog();
	SetLogStream(&log);
	bool was = user_log.Load();
	user_log.Set(true);
	manual.OpenUnowned();
	user_log.Set(was);
	SetLogStream(saved);
	EXPECT_EQ(manual.save.GetAccessKey(), 0);
	EXPECT_EQ(log.GetResult().Find("   OPEN "), 0) << log.GetResult().Begin();
	EXPECT_NE(log.GetResult().Find("Buttons"), -1) << log.GetResult().Begin();
}

TEST(WindowButtons, ClickedButtonsTakeTheFocusOnlyWhenSwitchedOn)
{
	PeerFolder folder("window-buttons-focus");
	ButtonWindow w;
	w.OpenUnowned();
	ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
	Xdo(folder, "mousemove 240 222 click 1");   // Save
	ASSERT_TRUE(PumpUntil([&] { return w.save.clicks == 1; }));
	EXPECT_TRUE(w.field.HasFocus());

	SetButtonStyleFlag(true);
	Xdo(folder, "mousemove 330 222 click 1");   // Other
	bool clicked = PumpUntil([&] { return w.other.clicks == 1; });
	bool focused = w.other.HasFocus();
	SetButtonStyleFlag(false);
	EXPECT_TRUE(clicked);
	EXPECT_TRUE(focused);
}
