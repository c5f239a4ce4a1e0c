// The selector's button beside an edit field: attached as the field's right frame it is a
// child of the field that takes no focus; detached it goes.
#include "SelectorFixtures.h"

using namespace Qel;
using namespace QelTest;

TEST(FileSelButton, AttachesAsTheFieldsRightFrameAndDetaches)
{
	EditString field;
	field.PlaceRect(Rect(0, 0, 200, 20));
	int frames = field.FrameCount();
	FileSelButton fsb(FileSelButton::MODE_OPEN, "Pick");
	EXPECT_FALSE(fsb.GetButton().WantsFocus());
	EXPECT_EQ(fsb.GetButton().GetImage().GetSerialId(), CtrlImg::right_arrow().GetSerialId());
	fsb.Detach();                                     // not attached: nothing happens
	fsb.Attach(field);
	EXPECT_EQ(field.FrameCount(), frames + 1);
	EXPECT_EQ(fsb.GetButton().GetParent(), &field);
	field.UpdateRect();
	Rect r = fsb.GetButton().PlacedRect();
	EXPECT_GT(r.right - r.left, 0);
	EXPECT_LT(field.ViewSize().cx, 200 - (r.right - r.left) + 1);   // the view gave the button its room
	fsb.Detach();
	EXPECT_EQ(field.FrameCount(), frames);
	EXPECT_EQ(fsb.GetButton().GetParent(), nullptr);
}

namespace {

void Xdo(PeerFolder& folder, const String& args)
{
	ASSERT_EQ(folder.Shell("xdotool " + args), 0) << args.Begin();
}

// A window with a path field and the selector's button beside it, pressed by real clicks
// while a host script answers the dialog that opens.
struct SelectorButtonInput : ::testing::Test {
	PeerFolder    folder{"selector-button"};
	FileTree      tree;
	TopWindow     w;
	EditString    field;
	int           actions = 0, selected = 0;

	void SetUp() override
	{
		InitWindowSystem(GetModuleHandleA(nullptr));
		w.PlaceRect(Rect(100, 500, 500, 540));
		w.AppendChild(field);
		field.PlaceRect(Rect(5, 5, 395, 29));
		field.SetAction([this] { actions++; });
		w.OpenUnowned();
		ASSERT_TRUE(WaitFor([&] { return w.IsWindowOpen(); }));
	}
	void TearDown() override { w.CloseWindow(); }

	// Clicks the button; the dialog that opens gets the keys after a pause, then Escape in
	// case it is still open. Returns when the script has ended.
	void Press(FileSelButton& b, const char *keys)
	{
		b.OnSelected = [this] { selected++; };
		DeleteFileW(ToWide(folder("done")).Begin());
		folder.Shell(String("(sleep 2.5; xdotool ") + keys + "; sleep 1; xdotool key Escape; touch done) >/dev/null 2>&1 &");
		Rect r = b.GetButton().ScreenRect();
		Xdo(folder, "mousemove " + IntToString((r.left + r.right) / 2) + " " + IntToString((r.top + r.bottom) / 2) + " click 1");
		WaitFor([&] { return FileExists(folder("done")); }, 8000);
		PumpFor(100);
	}
};

} // namespace

TEST_F(SelectorButtonInput, OkWritesTheChosenPathAndRunsTheFieldsAction)
{
	FileSelButton b(FileSelButton::MODE_OPEN, "Pick a file");
	b.Attach(field);
	field.PutValue(tree("notes.md"));
	Press(b, "key ctrl+a type --delay 30 Rep.doc; xdotool key Return");
	EXPECT_EQ(selected, 1);
	EXPECT_EQ(actions, 1);
	EXPECT_EQ(field.GetText().ToString(), tree("Rep.doc"));
	EXPECT_EQ(b.GetTitle().ToString(), "Pick a file");
}

TEST_F(SelectorButtonInput, CancelLeavesTheFieldAndADirectoryRunStartsAtTheNearestFolder)
{
	FileSelButton b(FileSelButton::MODE_SELECTDIR);
	b.Attach(field);
	String missing = AppendFileName(tree("deep\\level 1"), "gone\\also gone");
	field.PutValue(missing);
	Press(b, "key Escape");
	EXPECT_EQ(selected, 0);
	EXPECT_EQ(actions, 0);
	EXPECT_EQ(field.GetText().ToString(), missing);
	EXPECT_EQ(b.dir.FetchValue().ToString(), tree("deep\\level 1"));   // two missing levels stripped
	EXPECT_EQ(b.GetTitle().ToString(), "");                              // no title: an empty caption
}
