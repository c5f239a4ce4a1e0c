// Push controls: the press state machine driven through its virtual operations, the window
// roles, the style choice and a button painted into a GDI image.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// A button that counts its presses, repeats and clicks.
struct CountingButton : Button {
	int presses = 0, repeats = 0, clicks = 0;
	// The callbacks capture this, so each test constructs its button in place; callbacks carried
	// over to a copy would still count into the original object.
	CountingButton()
	{
		pressCallback = [this] { presses++; };
		repeatCallback = [this] { repeats++; };
		SetAction([this] { clicks++; });
	}
};

const Point inside(5, 5);

TEST(Pusher, MouseReleaseClicksOnlyAfterAPress)
{
	CountingButton b;
	b.LeftPress(inside, 0);
	EXPECT_TRUE(b.IsPushed());
	EXPECT_FALSE(b.IsKeyPushed());
	// A repeat during a held press raises only the repeat counter, so the press count below stays
	// at 1.
	b.LeftAutoRepeat(inside, 0);
	b.LeftRelease(inside, 0);
	EXPECT_FALSE(b.IsPushed());
	EXPECT_EQ(b.presses, 1);
	EXPECT_EQ(b.repeats, 1);
	EXPECT_EQ(b.clicks, 1);

	b.LeftRelease(inside, 0);   // a release without a press
	EXPECT_EQ(b.clicks, 1);

	// Every other way out of a press ends it without a click.
	for(auto end : {+[](CountingButton& b) { b.CancelTracking(); },
	                +[](CountingButton& b) { b.PointerLeave(); },
	                +[](CountingButton& b) { b.DropPush(); }}) {
		b.LeftPress(inside, 0);
		// The unary plus turns each captureless lambda into a plain function pointer, giving the
		// braced list the single element type it needs.
		end(b);
		EXPECT_FALSE(b.IsPushed());
		b.LeftRelease(inside, 0);
		EXPECT_EQ(b.clicks, 1);
	}
}

TEST(Pusher, HeldSpaceRepeatsAndClicksOnceOnRelease)
{
	CountingButton b;
	// The qualified name bypasses virtual dispatch and runs Pusher's own key handling. That
	// refuses Enter below, while the unqualified call takes it in FocusLossDropsAKeyPress.
	EXPECT_TRUE(b.Pusher::KeyInput(K_SPACE, 1));
	EXPECT_TRUE(b.IsKeyPushed());
	// Key-downs without a key-up between them are repeats: three in a row give one press and two
	// repeats.
	EXPECT_TRUE(b.Pusher::KeyInput(K_SPACE, 1));
	EXPECT_TRUE(b.Pusher::KeyInput(K_SPACE, 1));
	EXPECT_EQ(b.presses, 1);
	EXPECT_EQ(b.repeats, 2);
	EXPECT_EQ(b.clicks, 0);
	EXPECT_TRUE(b.Pusher::KeyInput(K_SPACE | K_KEYUP, 1));
	EXPECT_EQ(b.clicks, 1);
	EXPECT_FALSE(b.Pusher::KeyInput(K_SPACE | K_KEYUP, 1));   // nothing pressed: not taken
	EXPECT_FALSE(b.Pusher::KeyInput(K_ENTER, 1));
	EXPECT_EQ(b.clicks, 1);
}

TEST(Pusher, ReadOnlyNeverPressesOrClicks)
{
	CountingButton b;
	b.SetEditable(false);
	b.LeftPress(inside, 0);
	EXPECT_FALSE(b.IsPushed());
	b.LeftRelease(inside, 0);
	EXPECT_FALSE(b.Pusher::KeyInput(K_SPACE, 1));
	b.KeyPush();
	EXPECT_FALSE(b.FinishPush());
	EXPECT_TRUE(b.KeyInput(K_ENTER, 1));    // swallowed
	EXPECT_FALSE(b.KeyInput(K_SPACE, 1));
	// The counters only ever go up, so a zero sum proves that both are zero.
	EXPECT_EQ(b.presses + b.clicks, 0);
}

TEST(Pusher, FocusLossDropsAKeyPress)
{
	CountingButton b;
	b.KeyInput(K_ENTER, 1);
	EXPECT_TRUE(b.IsKeyPushed());
	b.FocusLost();
	EXPECT_FALSE(b.IsPushed());
	EXPECT_FALSE(b.KeyInput(K_ENTER | K_KEYUP, 1));
	EXPECT_EQ(b.clicks, 0);
}

TEST(Pusher, AccessKeysFromTheLabelOrChosen)
{
	CountingButton b;
	b.AssignLabel("&Name");
	EXPECT_EQ(b.GetLabel(), "Name");
	EXPECT_EQ(b.GetAccessKey(), 'N');
	EXPECT_EQ(b.UsedAccessKeys(), AccessKeyBit('N'));
	EXPECT_FALSE(b.ShortcutKey(K_ALT | K_VIRTUAL | 'M'));
	EXPECT_TRUE(b.ShortcutKey(K_ALT | K_VIRTUAL | 'N'));   // a visual click
	EXPECT_EQ(b.clicks, 1);
	EXPECT_FALSE(b.IsPushed());

	CountingButton c;
	c.AssignLabel("Apply");
	// The argument is the mask of letters already taken. With A in use, "Apply" gets its next
	// letter, P.
	c.DistributeAccessKeys(AccessKeyBit('A'));
	EXPECT_EQ(c.GetAccessKey(), 'P');
	// The empty mask frees A again, yet P has to stay.
	c.DistributeAccessKeys(0);   // kept once chosen
	EXPECT_EQ(c.GetAccessKey(), 'P');

	CountingButton ok;
	ok.AssignLabel("OK");
	ok.MakeOk();
	ok.DistributeAccessKeys(0);   // role buttons answer Enter and Escape instead
	EXPECT_EQ(ok.GetAccessKey(), 0);
	EXPECT_EQ(ok.UsedAccessKeys(), 1u);
}

TEST(Button, RolesAnswerEnterAndEscape)
{
	struct Case {
		int   role;
		dword key;
		// One flag gives four expectations: key-down taken, button pushed, key-up taken, and one
		// click or none.
		bool  taken;
	} cases[] = {
		{Button::OK, K_ENTER, true},      {Button::OK, K_ESCAPE, false},
		{Button::CANCEL, K_ESCAPE, true}, {Button::CANCEL, K_ENTER, false},
		{Button::EXIT, K_ENTER, true},    {Button::EXIT, K_ESCAPE, true},
		{Button::NONE, K_ENTER, false},   {Button::NONE, K_ESCAPE, false},
	};
	for(const Case& c : cases) {
		CountingButton b;
		if(c.role == Button::OK) b.MakeOk();
		if(c.role == Button::CANCEL) b.MakeCancel();
		if(c.role == Button::EXIT) b.MakeExit();
		EXPECT_EQ(b.ShortcutKey(c.key), c.taken) << c.role << " " << c.key;
		EXPECT_EQ(b.IsKeyPushed(), c.taken);
		EXPECT_EQ(b.clicks, 0);
		// The click comes with the key-up; the key-down has only pushed the button.
		EXPECT_EQ(b.ShortcutKey(c.key | K_KEYUP), c.taken);
		EXPECT_EQ(b.clicks, c.taken ? 1 : 0) << c.role << " " << c.key;
	}
	CountingButton b;
	// Unlike a Space key-up in Pusher::KeyInput, this one is reported as taken even with nothing
	// pressed.
	b.MakeCancel();
	EXPECT_TRUE(b.ShortcutKey(K_ESCAPE | K_KEYUP));   // a key-up without its press: no click
	EXPECT_EQ(b.clicks, 0);
}

TEST(Button, StyleFollowsPlacementAndRole)
{
	Button b;
	// Addresses are compared, so the button must return the shared style object itself; a copy
	// with equal contents would fail.
	EXPECT_EQ(&b.ActualStyle(), &ButtonStyle::Normal());
	b.MakeOk();   // no focus anywhere: the OK-default look
	EXPECT_EQ(&b.ActualStyle(), &ButtonStyle::OkDefault());
	b.UseStyle(ButtonStyle::Bare());
	EXPECT_EQ(&b.ActualStyle(), &ButtonStyle::Bare());
	b.AutoStyle();
	EXPECT_EQ(&b.ActualStyle(), &ButtonStyle::OkDefault());

	Ctrl field;
	field.PlaceRect(Rect(0, 0, 100, 20));
	Button left, right;
	field.AppendChild(left);
	field.AppendChild(right);
	left.ApplyPlacement(MakePlacement(ALIGN_START, 0, 20), MakePlacement(ALIGN_START, 0, 20), true);
	// The button spans 80 to 100 and so touches the right edge of the 100 pixel wide field.
	right.ApplyPlacement(MakePlacement(ALIGN_START, 80, 20), MakePlacement(ALIGN_START, 0, 20), true);
	EXPECT_EQ(&left.ActualStyle(), &ButtonStyle::LeftEdge());
	EXPECT_EQ(&right.ActualStyle(), &ButtonStyle::Edge());
}

TEST(Button, RoleImagesDoNotReplaceAnImage)
{
	Image own = PictureOf(5, 5, [](int, int) { return Color(1, 2, 3); });
	Button b;
	b.UseImage(own);
	b.MakeOk();
	EXPECT_EQ(b.GetImage().GetSize(), Size(5, 5));
}

TEST(Button, PaintsLookLabelAndPressOffset)
{
	// A copy, so the changes below leave the shared Normal style alone for other tests.
	ButtonStyle s = ButtonStyle::Normal();
	for(int i = 0; i < 4; i++) {
		// Gives blues of 40, 80, 120 and 160, so one background pixel tells which look was
		// painted: index 0 is normal, 2 pressed and 3 disabled.
		s.look[i] = Color(0, 0, 40 * i + 40);
		s.textColor[i] = Color(255, 255, 0);
	}
	s.pressOffset = Point(1, 1);
	Button b;
	b.UseStyle(s);
	b.AssignLabel("Go");
	b.PlaceRect(Rect(0, 0, 60, 24));
	Image normal = Painted(60, 24, [&](Draw& w) { b.PaintView(w); });
	EXPECT_EQ(At(normal, 1, 1), Color(0, 0, 40));
	bool text = false;
	for(int x = 0; x < 60; x++)
		text |= At(normal, x, 12) == Color(255, 255, 0);
	EXPECT_TRUE(text);
	b.KeyPush();
	Image pressed = Painted(60, 24, [&](Draw& w) { b.PaintView(w); });
	EXPECT_EQ(At(pressed, 1, 1), Color(0, 0, 120));
	// The key push has not been finished, so this also shows that the disabled look wins over the
	// pressed one.
	b.Disable();
	Image off = Painted(60, 24, [&](Draw& w) { b.PaintView(w); });
	EXPECT_EQ(At(off, 1, 1), Color(0, 0, 160));
}

} // namespace

namespace {

// A captured press in an open window, the pointer moved by the system.
struct OpenHost : Ctrl {
	OpenHost()
	{
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(40, 40, 240, 140));
		OpenPopupOverWindow(nullptr, false, false);
		ProcessEvents();
	}
	~OpenHost() override { DestroyNativeWindow(); }
};

TEST(Pusher, DraggingOutAndReleasingDoesNotClick)
{
	OpenHost host;
	CountingButton b;
	b.PlaceRect(Rect(10, 10, 90, 34));
	host.AppendChild(b);
	Rect r = b.ScreenViewRect();
	auto moveTo = [&](int x, int y) {
		SetCursorPos(x, y);
		// The bounded loop makes a pointer that never arrives fail the check below instead of
		// hanging the test.
		for(int i = 0; i < 1000 && GetPointerPos() != Point(x, y); i++)
			ProcessEvents();   // the warp reaches the pointer asynchronously
		// A failure here returns from the lambda only; the test body carries on.
		ASSERT_EQ(GetPointerPos(), Point(x, y));
		// Point(0, 0) is not where the pointer is. The same argument must end the push outside and
		// restore it inside, so the button has to go by the system's pointer position.
		b.PointerMove(Point(0, 0), 0);
	};

	b.LeftPress(inside, 0);
	EXPECT_TRUE(b.HoldsCapture());
	// 20 pixels past the button's right edge is still within the 200 pixel wide host: leaving the
	// button is enough to end the push.
	moveTo(r.right + 20, r.top + 5);
	EXPECT_FALSE(b.IsPushed());
	b.LeftRelease(inside, 0);
	EXPECT_EQ(b.clicks, 0);

	b.LeftPress(inside, 0);   // out and back in again: one click
	moveTo(r.right + 20, r.top + 5);
	moveTo(r.left + 5, r.top + 5);
	EXPECT_TRUE(b.IsPushed());
	b.LeftRelease(inside, 0);
	EXPECT_EQ(b.clicks, 1);
	// Locals are destroyed in reverse order, b before host, so the capture is released and b
	// detached while both still exist.
	b.ReleasePointer();
	host.RemoveChild(b);
}

} // namespace
