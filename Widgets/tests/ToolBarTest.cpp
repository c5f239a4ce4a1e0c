// The tool bar filled from builders: pooled buttons reused and reset, sub-menus flattened,
// the tips built from text and accelerator, auto-repeat, the visual states, sizes, keys and
// the posted refill.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// A solid picture is enough here, because the tests depend only on its size.
Image Icon(int cx, int cy) {
	return PictureOf(cx, cy, [](int, int) { return Color(200, 30, 30); });
}

// The second fill sets no tip, key or check mark, so a value left over from the first would show
// in the reused buttons. Comparing addresses proves that the same objects came back.
TEST(ToolBar, ARefillReusesTheButtonsAndDropsWhatTheBuilderNoLongerSets) {
	ToolBar bar;
	Image img = Icon(16, 16);
	bar.Fill([&](Bar& b) {
		b.AddToolItem(img, [] {}).SetTipText("one").SetAccelKey(K_F1);
		b.AddToolItem(img, [] {}).SetCheckMark();
		b.AddToolItem(img, [] {}).SetTipText("three");
	});
	ASSERT_EQ(bar.GetButtonCount(), 3);
	ToolButton *first = &bar.GetButton(0), *second = &bar.GetButton(1);
	EXPECT_EQ(first->GetTip(), "one (" + KeyCodeText(K_F1) + ")");
	EXPECT_TRUE(second->IsChecked());
	int calls = 0;
	bar.Fill([&](Bar& b) {
		b.AddToolItem(img, [&] { calls++; });
		b.AddToolItem(img, [] {});
	});
	ASSERT_EQ(bar.GetButtonCount(), 2);
	EXPECT_EQ(&bar.GetButton(0), first);
	EXPECT_EQ(&bar.GetButton(1), second);
	EXPECT_EQ(first->GetTip(), "");
	EXPECT_EQ(first->GetAccelKey(), 0u);
	EXPECT_FALSE(second->IsChecked());
	// The pane is counted apart from the buttons: the third one must leave the layout as well.
	EXPECT_EQ(bar.GetPane().GetItemCount(), 2);
	// Without auto-repeat the release alone runs the action, so calls reaching 1 shows that the
	// new action replaced the empty one.
	first->LeftRelease(Point(1, 1), 0);
	EXPECT_EQ(calls, 1);
}

TEST(ToolBar, SubMenusJoinTheBarAfterASeparatorAndMenuItemsStayOut) {
	ToolBar bar;
	Image img = Icon(16, 16);
	Bar::Item *cascade = nullptr;
	bar.Fill([&](Bar& b) {
		b.AddToolItem(img, [] {});
		b.AddItem("Menu only", [] {}).SetAccelKey((K_F1 + 1));
		cascade = &b.AddCascade("Sub", [&](Bar& s) {
			s.AddToolItem(img, [] {});
			s.AddCommand("Two", img, [] {});
		});
	});
	// The bar has no item of its own for a cascade and answers with the shared void item, so
	// setters chained by a builder still have a target.
	EXPECT_EQ(cascade, &Bar::VoidItem());
	EXPECT_EQ(bar.GetButtonCount(), 3);
	EXPECT_EQ(bar.GetSeparatorCount(), 1);
	// One direct button, one separator and two buttons from the sub-menu make 4; "Menu only" adds
	// nothing.
	ASSERT_EQ(bar.GetPane().GetItemCount(), 4);
	EXPECT_EQ(bar.GetPane().GetItem(1).ctrl->GetParent(), &bar.GetPane());
	EXPECT_EQ(dynamic_cast<ToolButton *>(bar.GetPane().GetItem(1).ctrl), nullptr);
	EXPECT_EQ(bar.GetButton(2).GetText(), "Two");
}

TEST(ToolBar, TheTipIsTheTextWithTheKeyUnlessALabelShowsIt) {
	ToolButton b;
	b.SetItemText("&Save").SetAccelKey(K_CTRL | K_VIRTUAL | 'S');
	String key = KeyCodeText(K_CTRL | K_VIRTUAL | 'S');
	EXPECT_EQ(key, "Ctrl+S");
	EXPECT_EQ(b.GetText(), "Save");
	EXPECT_EQ(b.GetTip(), "Save (" + key + ")");
	// The label already shows the text, so the tip keeps only the key; a tip text set explicitly,
	// as below, is shown in spite of the label.
	b.SetLabelRight("&Save");
	EXPECT_EQ(b.GetLabelKind(), int(ToolButton::RIGHTLABEL));
	EXPECT_EQ(b.GetTip(), "(" + key + ")");
	b.SetTipText("Store it");
	EXPECT_EQ(b.GetTip(), "Store it (" + key + ")");
	Bar::VoidItem().SetLabelBelow("nothing happens");
}

TEST(ToolBar, AutoRepeatRunsOnThePressAndEachRepeatNotOnTheRelease) {
	// With repeat the press counts 1, two repeats make 3 and the release adds none; without it
	// only the release counts.
	struct Case { bool repeat; int afterPress, afterRepeats, afterRelease; } cases[] = {
		{true, 1, 3, 3}, {false, 0, 0, 1},
	};
	for (const Case& c : cases) {
		ToolButton b;
		int calls = 0;
		b.SetAction([&] { calls++; });
		b.SetAutoRepeat(c.repeat);
		b.LeftPress(Point(1, 1), K_MOUSELEFT);
		EXPECT_EQ(calls, c.afterPress);
		b.LeftAutoRepeat(Point(1, 1), K_MOUSELEFT);
		b.LeftAutoRepeat(Point(1, 1), K_MOUSELEFT);
		EXPECT_EQ(calls, c.afterRepeats);
		b.LeftRelease(Point(1, 1), 0);
		EXPECT_EQ(calls, c.afterRelease);
	}
}

TEST(ToolBar, StatesSizesAndTheShortcutKeys) {
	ToolButton b;
	b.SetItemImage(Icon(16, 16));
	EXPECT_EQ(b.VisualState(), 0);
	b.SetCheckMark(true);
	EXPECT_EQ(b.VisualState(), 4);
	b.SetItemEnabled(false);
	EXPECT_EQ(b.VisualState(), 3); // a disabled check paints as disabled
	int s = IsUHDMode() ? 2 : 1;
	// The margin of 6 grows with the UHD scale s: a 16 pixel icon gives 22 at s = 1 and 28 at s =
	// 2.
	EXPECT_EQ(b.MinimumSize(), Size(16 + 6 * s, 16 + 6 * s));
	b.SetMaxIconSize(Size(8, 8));
	EXPECT_EQ(b.ScaledImage().GetSize(), Size(8, 8));
	EXPECT_EQ(b.MinimumSize(), Size(8 + 6 * s, 8 + 6 * s));
	b.SetMinSize(Size(30, 10));
	// The minimum works per axis: at s = 1 the width rises from 14 to 30, while the height stays
	// 14 because 10 is less.
	EXPECT_EQ(b.MinimumSize(), Size(30, 8 + 6 * s));
	b.SetLabel("Label", ToolButton::BOTTOMLABEL);
	Size ts = MeasureString("Label", StdFont());
	// A label below widens the button only if the text plus 9 * s exceeds 30, but it always adds
	// its height and a 3 * s gap.
	EXPECT_EQ(b.MinimumSize(), Size(std::max(30, ts.cx + 9 * s), 8 + 6 * s + ts.cy + 3 * s));

	ToolBar bar;
	int saved = 0, menu = 0;
	bar.Fill([&](Bar& x) {
		x.AddToolItem(Icon(16, 16), [&] { saved++; }).SetAccelKey(K_CTRL | K_VIRTUAL | 'S');
		x.AddItem("Menu", [&] { menu++; }).SetAccelKey((K_F1 + 2));
	});
	EXPECT_TRUE(bar.ShortcutKey(K_CTRL | K_VIRTUAL | 'S'));
	EXPECT_EQ(saved, 1);
	EXPECT_TRUE(bar.ShortcutKey((K_F1 + 2))); // the builder's menu keys reach it too
	EXPECT_EQ(menu, 1);
	EXPECT_FALSE(bar.ShortcutKey((K_F1 + 3)));
	int s1 = IsUHDMode() ? 2 : 1;
	EXPECT_EQ(ToolBar::StandardHeight(), 22 * s1 + 3);
}

TEST(ToolBar, APostedRefillRunsLaterAndNotForABarThatIsGone) {
	InitWindowSystem(GetModuleHandleA(nullptr));
	int runs = 0;
	BarBuilder builder = [&](Bar& b) { runs++; b.AddToolItem(Icon(16, 16), [] {}); };
	{
		// The inner scope destroys the bar with a refill still pending; runs and builder live
		// outside it, so a late call would be counted.
		ToolBar bar;
		bar.PostFill(builder);
		bar.PostFill(builder); // the first posting is dropped
		EXPECT_EQ(runs, 0);
		PumpFor(50);
		EXPECT_EQ(runs, 1);
		EXPECT_EQ(bar.GetButtonCount(), 1);
		bar.PostFill(builder);
	}
	PumpFor(50);
	EXPECT_EQ(runs, 1);
}

TEST(ToolBar, StandsAsAFrameAtTheTopAndWrapsItsRows) {
	InitWindowSystem(GetModuleHandleA(nullptr));
	TopWindow w;
	ToolBar bar;
	w.PlaceRect(Rect(100, 100, 200, 300));
	w.AppendFrame(bar);
	bar.Fill([&](Bar& b) {
		for (int i = 0; i < 8; i++)
			b.AddToolItem(Icon(16, 16), [] {});
	});
	// The layout must be brought up to date before the rectangles are read.
	w.SyncLayout();
	int s = IsUHDMode() ? 2 : 1, cy = 16 + 6 * s;
	Rect r = bar.PlacedRect();
	EXPECT_EQ(r.top, 0);
	// At s = 1 a button is 22 wide, so a row of 100 holds at most four and eight need at least two
	// rows.
	EXPECT_GT(r.bottom - r.top, 2 * cy); // 100 pixels hold fewer than eight buttons
	EXPECT_EQ(w.ViewRect().top, r.bottom);
	EXPECT_FALSE(bar.GetPane().GetBreaks().IsEmpty());
	// The bar is declared after w and so destroyed first; it leaves the frames while both still
	// exist.
	w.RemoveFrameObject(bar);
}

} // namespace
