// The multi-button: the placement of its sub-buttons, the part under the mouse and what a
// press runs, the drop arrow, values that do not change, the frame form inside an edit field,
// and the pop-up of a value too wide for the field, with the pointer moved by the system.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

struct Counting {
	int push = 0, click = 0;
	void Wire(MultiButton::SubButton& b) {
		b.WhenPush = [this] { push++; };
		b.WhenClick = [this] { click++; };
	}
};

int LabelWidth(const char *s) { return MeasureString(s, StdFont()).cx; }

TEST(MultiButton, OneButtonWithoutMainActionsTakesAPressAnywhere)
{
	MultiButton m;
	m.PlaceRect(Rect(0, 0, 200, 24));
	Counting c;
	c.Wire(m.AppendSubButton());
	ASSERT_TRUE(m.IsTrivial());
	for(int x : {2, 100, 195}) {
		EXPECT_EQ(m.FindPart(x), 0) << x;
		m.LeftPress(Point(x, 10), K_MOUSELEFT);
		EXPECT_TRUE(m.IsPushed());
		m.LeftRelease(Point(x, 10), 0);
	}
	EXPECT_EQ(c.push, 3);
	EXPECT_EQ(c.click, 3);
	// A disabled button, a read-only control: nothing under the pointer.
	m.GetSubButton(0).SetEnabled(false);
	EXPECT_TRUE(IsNull(m.FindPart(100)));
	m.GetSubButton(0).SetEnabled(true);
	m.SetEditable(false);
	EXPECT_TRUE(IsNull(m.FindPart(100)));
}

TEST(MultiButton, ButtonsStackFromTheEdgesInward)
{
	MultiButton m;
	m.PlaceRect(Rect(0, 0, 300, 24));
	const MultiButtonStyle& s = m.GetStyle();
	ASSERT_TRUE(m.IsEdged());
	int b = m.BorderWidth();
	EXPECT_EQ(b, s.border);
	m.AppendSubButton().SetWidth(30);                      // the outermost right one
	m.AppendSubButton().SetLabel("More");                  // automatic: label and button width
	m.AppendSubButton().SetLeft().SetWidth(20);
	m.AppendSubButton().SetLeft().SetLabel("A label").SetImage(CtrlImg::smallleft()).SetWidth(25);
	m.AppendSubButton().SetVisible(false);
	m.WhenClick = [] {};
	EXPECT_EQ(m.SubButtonWidth(0), 30);
	EXPECT_EQ(m.SubButtonWidth(1), s.buttonWidth + LabelWidth("More"));
	EXPECT_EQ(m.SubButtonWidth(3), 25); // the width set wins over label and image
	EXPECT_EQ(m.SubButtonWidth(4), 0);
	m.GetSubButton(3).SetWidth(INT_NULL);
	EXPECT_EQ(m.SubButtonWidth(3), s.buttonWidth + LabelWidth("A label") + 15 * (IsUHDMode() ? 2 : 1));
	m.GetSubButton(3).SetWidth(25);

	struct { int i, x, cx; } spans[] = {
		{0, 300 - b - 30, 30},
		{1, 300 - b - 30 - m.SubButtonWidth(1), m.SubButtonWidth(1)},
		{2, b, 20},
		{3, b + 20, 25},
	};
	for(auto e : spans) {
		int x, cx;
		m.SubButtonSpan(e.i, x, cx);
		EXPECT_EQ(x, e.x) << e.i;
		EXPECT_EQ(cx, e.cx) << e.i;
		EXPECT_EQ(m.FindPart(e.x), e.i);
		EXPECT_EQ(m.FindPart(e.x + e.cx - 1), e.i);
	}
	EXPECT_EQ(m.FindPart(150), -1); // the main area, since it has a click action
	m.WhenClick.Clear();
	EXPECT_TRUE(IsNull(m.FindPart(150)));
	m.GetSubButton(1).SetMain();
	EXPECT_EQ(m.FindPart(150), 1);  // with a display the main button answers for the middle
	EXPECT_EQ(&m.MainButton(), &m.GetSubButton(1));
	m.GetSubButton(2).SetMain();
	EXPECT_FALSE(m.GetSubButton(1).IsMain());
	m.NoDisplay();
	EXPECT_TRUE(IsNull(m.FindPart(150)));

	// The value sits between the buttons, inside the margins.
	m.UseDisplay(StdDisplay());
	Rect v = m.ValueRect();
	EXPECT_EQ(v.left, std::max(b + 45, s.margin[0]) + (IsUHDMode() ? 2 : 1));
	EXPECT_EQ(v.right, std::min(300 - b - 30 - m.SubButtonWidth(1), 300 - s.margin[2]));
}

TEST(MultiButton, PressStatesFollowTheHotPart)
{
	MultiButton m;
	m.PlaceRect(Rect(0, 0, 200, 24));
	Counting left, right;
	left.Wire(m.AppendSubButton().SetLeft().SetWidth(20));
	right.Wire(m.AppendSubButton().SetWidth(20));
	m.PointerMove(Point(190, 5), 0);
	EXPECT_EQ(m.GetHot(), 1);
	EXPECT_EQ(m.PartState(1), CTRL_HOT);
	EXPECT_EQ(m.PartState(0), CTRL_NORMAL);
	m.LeftPress(Point(190, 5), K_MOUSELEFT);
	EXPECT_EQ(m.PartState(1), CTRL_PRESSED);
	EXPECT_EQ(right.push, 1);
	EXPECT_EQ(left.push, 0);
	m.LeftRelease(Point(190, 5), 0);
	EXPECT_EQ(right.click, 1);
	m.CancelTracking();
	EXPECT_TRUE(IsNull(m.GetHot()));
	m.ClickSubButtonVisually(0);
	EXPECT_EQ(left.push, 1);
	EXPECT_EQ(left.click, 1);
	EXPECT_FALSE(m.IsPushed());
	m.Disable();
	EXPECT_EQ(m.PartState(1), CTRL_DISABLED);
}

TEST(MultiButton, AButtonWithoutLabelOrImageShowsTheDropArrow)
{
	BuiltInLooks builtIn; // a themed skin paints the theme's own drop button instead
	MultiButton m;
	m.PlaceRect(Rect(0, 0, 120, 22));
	m.AppendSubButton().SetWidth(20);
	m.NoDisplay();
	Color ink = m.GetStyle().imageColor[CTRL_NORMAL];
	Image img = Painted(120, 22, [&](Draw& w) { m.PaintView(w); });
	Image da = CtrlsImg::DA();
	int b = m.BorderWidth();
	int x0 = 120 - b - 20 + (20 - da.GetSize().cx) / 2, y0 = (22 - da.GetSize().cy) / 2;
	int inked = 0, expected = 0;
	for(int y = 0; y < da.GetSize().cy; y++)
		for(int x = 0; x < da.GetSize().cx; x++)
			if(da[y][x].a == 255) {
				expected++;
				inked += At(img, x0 + x, y0 + y) == ink;
			}
	ASSERT_GT(expected, 0);
	EXPECT_EQ(inked, expected);
	// Nothing of the arrow's ink in the value area.
	for(int x = 10; x < 80; x++)
		EXPECT_NE(At(img, x, 11), ink) << x;
}

// A skin's colour edge paints the border again in the control's own paper; without a paper of
// its own, or under a skin without colour edge, the border stays as it is.
TEST(MultiButton, TheColourEdgeShowsTheControlsPaperInTheBorder)
{
	Color red(255, 0, 0);
	auto redInBorder = [&](bool withPaper) {
		MultiButton m;
		m.AppendSubButton().SetWidth(20);
		m.NoDisplay();
		if(withPaper)
			m.SetPaper(red);
		m.PlaceRect(Rect(0, 0, 120, 24));
		Image img = Painted(120, 24, [&](Draw& w) { m.PaintView(w); });
		int n = 0;
		for(int y = 0; y < 24; y++)
			for(int x = 0; x < 96; x++) // the value area's part of the border
				n += (x < 3 || y < 2 || y >= 22) && At(img, x, y) == red;
		return n;
	};
	SetSkin(StandardSkin);
	EXPECT_FALSE(MultiButtonStyle::Default().colorEdge.IsNull());
	// The synthetic skins' colour edge is the inner part of the side borders.
	EXPECT_GE(redInBorder(true), 2 * 16);
	EXPECT_EQ(redInBorder(false), 0);
	SetSkin(ClassicSkin);
	EXPECT_TRUE(MultiButtonStyle::Default().colorEdge.IsNull());
	EXPECT_EQ(redInBorder(true), 0);
	SetSkin(HostPlatformSkin);
}

TEST(MultiButton, AnEqualValueChangesNothing)
{
	MultiButton m;
	m.ShowValue("one");
	EXPECT_FALSE(m.IsModifiedFlag());
	m.ClearModified();
	m.ShowValue("one", true);
	EXPECT_FALSE(m.IsModifiedFlag());
	m.ShowValue("two", true);
	EXPECT_TRUE(m.IsModifiedFlag());
	m.ClearModified();
	m.PutValue("two");
	EXPECT_FALSE(m.IsModifiedFlag());
	EXPECT_EQ(m.FetchValue(), Value("two"));
}

TEST(MultiButtonFrame, ButtonsSitInsideTheEditBorder)
{
	ParentCtrl parent;
	parent.PlaceRect(Rect(0, 0, 300, 100));
	EditField plain, edit;
	plain.PlaceRect(Rect(10, 10, 210, 34));
	edit.PlaceRect(Rect(10, 50, 210, 74));
	parent << plain << edit;
	MultiButtonFrame drop;
	drop.UseStyle(MultiButtonStyle::DefaultFrame());
	drop.AppendSubButton().SetMain().SetWidth(18);
	drop.NoDisplay();
	drop.AddTo(edit);
	parent.SyncLayout(2);
	ASSERT_EQ(&edit.GetFrame(0), &GetNullFrame());
	EXPECT_TRUE(drop.IsFrameForm());
	EXPECT_FALSE(drop.IsFramed());
	EXPECT_TRUE(drop.IsEdged());
	EXPECT_FALSE(drop.WantsFocus());
	// The frame covers the edit; the edit's text lies between its border and the button.
	EXPECT_EQ(drop.PlacedRect(), Rect(0, 0, 200, 24));
	const MultiButtonStyle& s = drop.GetStyle();
	int b = drop.BorderWidth();
	Rect v = edit.ViewRect();
	EXPECT_EQ(v.left, std::max(s.margin[0], b));
	EXPECT_EQ(v.right, std::min(200 - s.margin[2], 200 - b - 18));
	EXPECT_EQ(v.top, s.margin[1]);
	EXPECT_EQ(v.bottom, 24 - s.margin[3]);
	int x, cx;
	drop.SubButtonSpan(0, x, cx);
	EXPECT_EQ(x + cx, 200 - b);
	EXPECT_LT(edit.ViewRect().right - edit.ViewRect().left, plain.ViewRect().right - plain.ViewRect().left);
	// A wider button re-lays the edit out at once.
	drop.GetSubButton(0).SetWidth(40);
	EXPECT_EQ(edit.ViewRect().right, std::min(200 - s.margin[2], 200 - b - 40));
	Size add(0, 0);
	drop.FrameAddSize(add);
	EXPECT_EQ(add.cx, std::max(s.margin[0], b) + std::max(s.margin[2], b + 40));
	edit.RemoveFrameObject(drop);
	EXPECT_TRUE(drop.WantsFocus());
	EXPECT_EQ(drop.GetParent(), nullptr);
}

struct MultiButtonWindow : ::testing::Test {
	TopWindow w;
	MultiButton m;
	MultiButtonWindow() {
		InitWindowSystem(GetModuleHandleA(nullptr));
		w.PlaceRect(Rect(100, 100, 400, 200));
		m.PlaceRect(Rect(20, 20, 120, 44));
		m.AppendSubButton();
		w << m;
		w.OpenUnowned();
		PumpFor(50);
	}
	~MultiButtonWindow() override { w.DestroyNativeWindow(); }
	void PointerTo(Point p) {
		SetCursorPos(p.x, p.y);
		for(int i = 0; i < 1000 && GetPointerPos() != p; i++)
			ProcessEvents();
		ASSERT_EQ(GetPointerPos(), p);
		PumpFor(30);
	}
};

TEST_F(MultiButtonWindow, AWideValueShowsWholeWhileThePointerRestsOnIt)
{
	String wide = "a value much wider than the field that shows it";
	m.PutValue(wide);
	Rect v = m.ValueRect();
	Rect sv = m.ScreenViewRect();
	PointerTo(Point(sv.left + v.left + 10, sv.top + 12));
	m.PointerMove(m.PointerPosInView(), 0);
	ASSERT_TRUE(WaitFor([&] { return GetTopCtrls().GetCount() > 1; }, 2000));
	Ctrl *pop = nullptr;
	for(Ctrl *c : GetTopCtrls())
		if(c != &w)
			pop = c;
	ASSERT_TRUE(pop);
	Rect pr = pop->ScreenRect();
	EXPECT_GE(pr.right - pr.left, StdDisplay().GetStdSize(wide).cx);
	EXPECT_LE(pr.left, sv.left + v.left);
	// A short value fits: no pop-up.
	m.PutValue("short");
	m.PointerMove(m.PointerPosInView(), 0);
	EXPECT_TRUE(WaitFor([&] { return GetTopCtrls().GetCount() == 1; }, 2000));
}

} // namespace
