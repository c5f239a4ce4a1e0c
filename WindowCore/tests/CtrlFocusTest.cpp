// Focus in open windows: the forward and backward walks, the notification order of a focus
// move between windows, focus moves forced by disabling and by dying ctrls, and keys.
#include "CtrlFixtures.h"

namespace Qel { extern IniBoolParam user_log; }

using namespace Qel;
using namespace QelTest;

namespace {

// A window with the tree  a  b(b1 b2)  f(frame: f1)  c  at (x, y).
struct FocusTree {
	OpenWindow w;
	LogCtrl    a{"a"}, b{"b"}, b1{"b1"}, b2{"b2"}, f{"f"}, f1{"f1"}, c{"c"};

	explicit FocusTree(int x = 40, int y = 40, const char *name = "w") : w(name, Rect(x, y, x + 200, y + 120)) {
		Calls().on = false;
		w.AppendChild(a);
		w.AppendChild(b);
		b.AppendChild(b1);
		b.AppendChild(b2);
		w.AppendChild(f);
		f.AppendChild(f1);
		w.AppendChild(c);
		f.PlaceFrameLogPos(LogPos(MakePlacement(ALIGN_START, 0, 10), MakePlacement(ALIGN_START, 0, 10)));
		f1.PlaceRect(Rect(0, 0, 5, 5));
		Calls().on = true;
	}
};

std::string FocusName()
{
	LogCtrl *l = dynamic_cast<LogCtrl *>(GetFocusCtrl());
	return l ? l->name : GetFocusCtrl() ? "?" : "none";
}

} // namespace

TEST(FocusWalk, ForwardDeepSkipsFrameCtrlsButNotTheirChildren) {
	FocusTree t;
	ASSERT_TRUE(t.w.IsWindowOpen());
	std::string order;
	ASSERT_TRUE(t.a.TakeFocus());
	order = FocusName();
	while(FocusNextInTree(GetFocusCtrl(), &t.w, true))
		order += " " + FocusName();
	EXPECT_EQ(order, "a b b1 b2 f1 c"); // the walk ends at the container: no wrap
}

TEST(FocusWalk, ShallowTakesTheFirstEligibleAndEntersOnlyOnFailure) {
	FocusTree t;
	t.b.SetWantsFocus(false);
	t.a.SetInitialFocus(false);
	ASSERT_TRUE(FocusNextInTree(&t.w, &t.w, false, true)); // initial-focus only: a is passed over
	EXPECT_EQ(FocusName(), "b1");
	ASSERT_TRUE(FocusNextInTree(&t.b1, &t.w));
	EXPECT_EQ(FocusName(), "b2");
	ASSERT_TRUE(FocusNextInTree(&t.b2, &t.w));
	EXPECT_EQ(FocusName(), "f");                           // frame ctrls count in shallow walks
}

TEST(FocusWalk, BackwardLandsOnTheLastReachable) {
	FocusTree t;
	ASSERT_TRUE(t.c.TakeFocus());
	std::string order = FocusName();
	while(FocusPrevInTree(GetFocusCtrl(), &t.w, true))
		order += " " + FocusName();
	EXPECT_EQ(order, "c f1 b2 b1 b a");
	EXPECT_FALSE(FocusPrevInTree(&t.w, &t.w));
}

TEST(FocusWalk, HiddenAndDisabledCtrlsAreNotReachable) {
	FocusTree t;
	t.b.Hide();
	t.f1.Disable();
	ASSERT_TRUE(t.a.TakeFocus());
	ASSERT_TRUE(FocusNextInTree(&t.a, &t.w, true));
	EXPECT_EQ(FocusName(), "c");
	EXPECT_FALSE(t.b1.TakeFocus());
}

TEST(FocusMove, DisablingTheFocusMovesItOnFromItsOwnChildren) {
	FocusTree t;
	ASSERT_TRUE(t.b.TakeFocus());
	t.a.Disable();                 // not the focus: stays
	EXPECT_EQ(FocusName(), "b");
	t.b.Disable();                 // the walk starts with b's own children
	EXPECT_EQ(FocusName(), "b1");
}

TEST(FocusMove, NotificationOrderBetweenWindows) {
	FocusTree one(40, 40, "one"), two(300, 40, "two");
	ASSERT_TRUE(one.a.TakeFocus());
	PumpMessages();
	Calls().Take();
	ASSERT_TRUE(SetFocusCore(&two.b, true));
	PumpMessages();
	std::string log = Calls().Take();
	// The old window is deactivated before the new one is activated, and the old ctrl loses
	// the focus before the new one gains it; each once.
	size_t lost = log.find("a:FocusLost");
	size_t deact = log.find("one:DeactivatedBy");
	size_t act = log.find("two:Activated");
	size_t gained = log.find("b:FocusGained");
	ASSERT_NE(lost, std::string::npos) << log;
	ASSERT_NE(deact, std::string::npos) << log;
	ASSERT_NE(act, std::string::npos) << log;
	ASSERT_NE(gained, std::string::npos) << log;
	EXPECT_LT(deact, act) << log;
	EXPECT_LT(lost, gained) << log;
	EXPECT_LT(act, gained) << log;
	EXPECT_EQ(log.find("two:Activated", act + 1), std::string::npos) << log;
	EXPECT_EQ(log.find("a:FocusLost", lost + 1), std::string::npos) << log; // once
	EXPECT_EQ(&two.w, GetFocusWindowCtrl());
	// Focusing the focus ctrl again sends nothing.
	EXPECT_TRUE(SetFocusCore(&two.b, true));
	EXPECT_EQ(Calls().Take(), "");
}

TEST(FocusMove, ADyingFocusCtrlHandsTheFocusToItsParentAfterTheMessage) {
	FocusTree t;
	{
		Ctrl dying;
		Calls().on = false;
		t.b.AppendChild(dying);
		Calls().on = true;
		ASSERT_TRUE(dying.TakeFocus());
	}
	EXPECT_EQ(GetFocusCtrl(), nullptr);
	ProcessDeferredFocus();
	EXPECT_EQ(FocusName(), "b");
}

TEST(Keys, DispatchWalksUpFromTheFocusAndSkipsTheKeyUpAfterActivation) {
	FocusTree t;
	t.b.takesKeys = true;
	ASSERT_TRUE(t.b2.TakeFocus());
	Calls().Take();
	EXPECT_TRUE(DispatchKey(K_F1, 1));
	EXPECT_EQ(Calls().Take(), "b:Key" + std::to_string(K_F1));
	t.b.Disable();  // a disabled ancestor is passed over
	t.b2.TakeFocus();
	EXPECT_FALSE(DispatchKey(K_F1, 1));
	SetSkipNextKeyUp(true);
	EXPECT_TRUE(DispatchKey(K_F1 | K_KEYUP, 1));
	EXPECT_FALSE(GetSkipNextKeyUp());
}

TEST(Keys, CodeTexts) {
	struct Case { dword key; const char *text; } cases[] = {
		{K_CTRL | 0x10041, "Ctrl+A"},
		{K_KEYUP | K_SHIFT | K_F1, "UP Shift+F1"},
		{K_ALT | K_CTRL | K_SHIFT | K_DELETE, "Ctrl+Alt+Shift+Delete"},
		{0x10063, "Num 3"},
		{0x100E5, "100e5"},
		{0x100DC, "[\\]"},
		{'x', "x"},
		{K_TAB, "Tab"},
		{K_DBLCLICK, "[double-click]"},
		{0, ""},
	};
	for(const Case& c : cases)
		EXPECT_EQ(KeyCodeText(c.key), c.text) << c.key;
}

TEST(Keys, TheUserLogNeverShowsTypedCharacters) {
	FocusTree t;
	t.b.takesKeys = true;
	ASSERT_TRUE(t.b.TakeFocus());
	StringStream log;
	Stream *saved = SetLogStream(&log);
	bool was = user_log.Load();
	user_log.Set(true);
	DispatchKey('s', 1);
	DispatchKey(0xE9, 1);
	DispatchKey(K_F1, 1);
	user_log.Set(was);
	SetLogStream(saved);
	String text = log.GetResult();
	EXPECT_EQ(text.Find("'s'"), -1) << text.Begin();
	EXPECT_EQ(text.Find("(115)"), -1) << text.Begin();
	EXPECT_EQ(text.Find("233"), -1) << text.Begin();
	EXPECT_NE(text.Find("CHAR"), -1) << text.Begin();
	EXPECT_NE(text.Find("KEY F1"), -1) << text.Begin();
}
