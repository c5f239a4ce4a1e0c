// The shared tool tip in an open window: the delay, the show-at-once mode and its end, the
// place below (or above) the pointer, windows that show no tips; the rich-text pop-up's size,
// place and closing; the search for a description.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

struct TipCase : ::testing::Test {
	TopWindow w;
	Ctrl a, b, plain;

	TipCase() {
		InitWindowSystem(GetModuleHandleA(nullptr));
		SetToolTipDelay(200);
		w.PlaceRect(Rect(100, 100, 500, 300));
		a.PlaceRect(Rect(0, 0, 100, 50)).SetTip("The first tip");
		b.PlaceRect(Rect(100, 0, 200, 50)).SetTip("Second");
		plain.PlaceRect(Rect(200, 0, 300, 50));
		w << a << b << plain;
		w.OpenUnowned();
		w.ForceFocus();
		PumpFor(50);
	}
	~TipCase() override {
		CloseToolTip();
		SyncToolTip(nullptr);
		PumpFor(600); // the show-at-once mode runs out
		SetToolTipDelay(1000);
		SetToolTipsEnabled(true);
		w.DestroyNativeWindow();
	}
	void PointerTo(Point p) {
		SetCursorPos(p.x, p.y);
		for (int i = 0; i < 1000 && GetPointerPos() != p; i++)
			ProcessEvents();
		ASSERT_EQ(GetPointerPos(), p);
	}
	Point Screen(const Ctrl& c, int x, int y) {
		Rect v = c.ScreenRect();
		return Point(v.left + x, v.top + y);
	}
	static bool TipOpen() { return SharedToolTip().IsWindowOpen(); }
};

TEST_F(TipCase, ATipShowsAfterTheDelayBelowThePointerAndTheNextOneAtOnce) {
	ASSERT_TRUE(w.IsForegroundWindow());
	Point p = Screen(a, 20, 20);
	PointerTo(p);
	SyncToolTip(&a);
	PumpFor(100);
	EXPECT_FALSE(TipOpen());
	ASSERT_TRUE(WaitFor(TipOpen));
	EXPECT_EQ(SharedToolTip().GetText(), "The first tip");
	Rect r = SharedToolTip().ScreenRect();
	EXPECT_EQ(r.left, p.x);
	EXPECT_EQ(r.top, p.y + 22);
	EXPECT_EQ(r.GetSize(), SharedToolTip().MinimumSize());
	EXPECT_TRUE(IsToolTipShowMode());

	PointerTo(Screen(b, 20, 20));
	SyncToolTip(&b);
	EXPECT_TRUE(TipOpen());
	EXPECT_EQ(SharedToolTip().GetText(), "Second");

	// No tip closes it; within half a second the next tip still shows at once.
	SyncToolTip(&plain);
	EXPECT_FALSE(TipOpen());
	PumpFor(200);
	SyncToolTip(&a);
	EXPECT_TRUE(TipOpen());
	SyncToolTip(&plain);
	PumpFor(800);
	EXPECT_FALSE(IsToolTipShowMode());
	SyncToolTip(&b);
	EXPECT_FALSE(TipOpen());
}

TEST_F(TipCase, AButtonPressClosesTheTipAndTheSameTipDoesNotComeBack) {
	PointerTo(Screen(a, 20, 20));
	SyncToolTip(&a);
	ASSERT_TRUE(WaitFor(TipOpen));
	PointerTo(Screen(a, 30, 30));
	SendMessageA(w.GetNativeWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
	SendMessageA(w.GetNativeWindow(), WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
	EXPECT_FALSE(TipOpen());
	EXPECT_FALSE(IsToolTipShowMode());
	SyncToolTip(&a); // the pointer moves on within the same ctrl
	PumpFor(400);
	EXPECT_FALSE(TipOpen());
}

TEST_F(TipCase, NearTheBottomTheTipOpensAboveAndLeftOfThePointer) {
	Rect wa = WorkAreaAt(Screen(a, 0, 0));
	w.PlaceRect(Rect(100, wa.bottom - 60, 500, wa.bottom - 10));
	PumpFor(20);
	Point p = Screen(a, 50, 30);
	PointerTo(p);
	SyncToolTip(&a);
	ASSERT_TRUE(WaitFor(TipOpen));
	Rect r = SharedToolTip().ScreenRect();
	Size sz = SharedToolTip().MinimumSize();
	EXPECT_EQ(r.left, p.x - sz.cx);
	EXPECT_EQ(r.top, p.y - sz.cy - 6);
}

// A tip that its own painting closes or destroys while it opens: the opening reports that it
// did not stay, and nothing touches the tip afterwards.
struct DyingTip : ToolTip {
	int   paints = 0;
	bool  closeOnly = false;
	bool *destroyed = nullptr;

	~DyingTip() override { if (destroyed) *destroyed = true; }
	void PaintView(Draw& w) override {
		ToolTip::PaintView(w);
		Invalidate(); // each step of the animation paints again
	}
	LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
		LRESULT r = ToolTip::HandleWindowMessage(message, wParam, lParam);
		if (message == WM_PAINT && ++paints == 1) {
			if (closeOnly)
				CloseWindow();
			else
				delete this;
		}
		return r;
	}
};

TEST_F(TipCase, ATipThatGoesAwayWhileItOpensIsNotTouchedAgain) {
	int kind = PopupAnimationKind();
	for (int mode : {POPUP_ANIMATE_SLIDE, POPUP_ANIMATE_FADE})
		for (bool closeOnly : {false, true}) {
			SCOPED_TRACE(mode * 10 + closeOnly);
			SetPopupAnimationKind(mode);
			bool destroyed = false;
			DyingTip *t = new DyingTip;
			t->SetText("Going, going");
			t->closeOnly = closeOnly;
			t->destroyed = &destroyed;
			Point p = Screen(a, 10, 10);
			EXPECT_FALSE(t->PopUp(&w, p, true));
			EXPECT_EQ(destroyed, !closeOnly);
			if (closeOnly) {
				EXPECT_FALSE(t->IsWindowOpen());
				delete t;
			}
			PumpFor(20);
		}
	SetPopupAnimationKind(kind);
	// An animated tip that survives ends at its full size.
	Point p = Screen(a, 10, 10);
	SetPopupAnimationKind(POPUP_ANIMATE_SLIDE);
	SharedToolTip().SetText("Whole");
	EXPECT_TRUE(SharedToolTip().PopUp(&w, p, true));
	EXPECT_EQ(SharedToolTip().GetSize(), SharedToolTip().MinimumSize());
	SetPopupAnimationKind(kind);
}

TEST_F(TipCase, NothingShowsWithTipsOffOrOutsideAForegroundWindow) {
	SetToolTipsEnabled(false);
	Ctrl *before = GetToolTipCtrl();
	SyncToolTip(&a);
	EXPECT_EQ(GetToolTipCtrl(), before);
	PumpFor(400);
	EXPECT_FALSE(TipOpen());
	SetToolTipsEnabled(true);

	Ctrl orphan; // in no open window
	orphan.SetTip("Nobody sees this");
	SyncToolTip(&orphan);
	ShowToolTip();
	EXPECT_FALSE(TipOpen());
	EXPECT_FALSE(IsToolTipShowMode());
}

TEST_F(TipCase, TheRichTextPopUpIsSizedPlacedBelowThePointerAndClosesOnDeactivation) {
	Point p = Screen(a, 200, 100);
	PointerTo(p);
	QTFPopUp pop;
	pop.SetQtf("A [* short] description.");
	pop.PopUp(&w);
	ASSERT_TRUE(pop.IsOpen());
	Rect r = pop.ScreenRect();
	EXPECT_EQ(r.right - r.left, 250);
	EXPECT_LE(r.bottom - r.top, 150);
	EXPECT_GT(r.bottom - r.top, 10);
	EXPECT_EQ(r.top, p.y + 16);
	EXPECT_EQ(r.left, p.x - 125);
	EXPECT_TRUE(pop.HasFocus());

	String lng;
	for (int i = 0; i < 60; i++)
		lng += "A long description line that wraps. ";
	pop.SetQtf(lng);
	pop.PopUp(&w);
	r = pop.ScreenRect();
	EXPECT_EQ(r.bottom - r.top, 150);

	w.SetForeground();
	w.ForceFocus();
	EXPECT_TRUE(WaitFor([&] { return !pop.IsWindowOpen(); }, 2000));
	EXPECT_FALSE(pop.IsOpen());
}

TEST(Description, TheNearestAncestorWithADescriptionAnswers) {
	Ctrl outer, mid, inner;
	outer << mid;
	mid << inner;
	outer.SetInfoText2("outer text");
	EXPECT_EQ(FindDescription(&inner), "outer text");
	inner.SetInfoText2("own text");
	EXPECT_EQ(FindDescription(&inner), "own text");
	EXPECT_EQ(FindDescription(nullptr), "");
}

} // namespace
