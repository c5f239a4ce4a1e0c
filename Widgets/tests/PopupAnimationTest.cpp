// The pop-up animation on real pop-up windows: where each mode places the window on its way,
// its opacity, and a pop-up that its own painting destroys half-way.
#include "WidgetFixtures.h"

using namespace Qel;

namespace {

// A pop-up that logs every rectangle it is placed at.
struct LoggedPopup : Ctrl {
	Vector<Rect> placed;
	int          paints = 0;
	int          destroyAtPaint = 0;   // 0: never
	bool        *destroyed = nullptr;

	LoggedPopup() { SetTransparent(false); }
	~LoggedPopup() override { if(destroyed) *destroyed = true; }
	void StateChanged(int reason) override
	{
		if(reason == POSITION)
			placed.Add(PlacedRect());
	}
	// Each step of a fade paints again too.
	void PaintView(Draw& w) override
	{
		w.FillRect(0, 0, 400, 400, Color(40, 90, 200));
		if(destroyAtPaint)
			Invalidate();
	}
	// A handler run by the animation's painting may end the pop-up: here it deletes it.
	LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override
	{
		LRESULT r = Ctrl::HandleWindowMessage(message, wParam, lParam);
		if(message == WM_PAINT && ++paints == destroyAtPaint)
			delete this;
		return r;
	}
};

byte WindowAlpha(Ctrl& c)
{
	HWND w = c.GetNativeWindow();
	if(!(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED))
		return 255;
	BYTE alpha = 0;
	DWORD flags = 0;
	GetLayeredWindowAttributes(w, nullptr, &alpha, &flags);
	return alpha;
}

void Open(LoggedPopup& p, const Rect& r)
{
	InitWindowSystem(GetModuleHandleA(nullptr));
	p.PlaceRect(r);
	p.OpenPopup(nullptr, true, false);
	QelTest::PumpFor(20);
	p.placed.Clear();
	ASSERT_TRUE(p.IsWindowOpen());
}

TEST(PopupAnimation, SlidesMoveOnlyTheEdgesInsideTheTarget)
{
	const Rect target(100, 100, 300, 220);
	struct Case { const char *name; Rect start; } cases[] = {
		{"unrolls downwards", Rect(100, 100, 300, 101)},
		{"slides in from the right", Rect(250, 100, 450, 220)},
		{"grows up and left", Rect(299, 219, 300, 220)},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		LoggedPopup p;
		Open(p, c.start);
		EXPECT_TRUE(AnimatePopup(p, target, POPUP_ANIMATE_SLIDE));
		ASSERT_GE(p.placed.GetCount(), 1);
		EXPECT_EQ(p.placed.Top(), target);
		EXPECT_EQ(p.PlacedRect(), target);
		for(const Rect& r : p.placed) {
			EXPECT_LE(r.right - r.left, target.right - target.left);
			EXPECT_LE(r.bottom - r.top, target.bottom - target.top);
			if(c.start.top == target.top) {
				EXPECT_EQ(r.top, target.top);
			}
			if(c.start.left == target.left) {
				EXPECT_EQ(r.left, target.left);
			}
			if(c.start.right == target.right) {
				EXPECT_EQ(r.right, target.right);
			}
		}
		EXPECT_EQ(WindowAlpha(p), 255);
		p.CloseWindow();
	}
}

TEST(PopupAnimation, ModesWithoutMotionPlaceOnceAndFadesKeepTheRectangle)
{
	const Rect target(50, 60, 150, 160);
	for(int mode : {int(POPUP_ANIMATE_NONE), 3}) {
		LoggedPopup p;
		Open(p, Rect(50, 60, 51, 61));
		EXPECT_TRUE(AnimatePopup(p, target, mode));
		ASSERT_GE(p.placed.GetCount(), 1) << mode;
		for(const Rect& r : p.placed)
			EXPECT_EQ(r, target) << mode;
		p.CloseWindow();
	}
	LoggedPopup p;
	Open(p, target);
	EXPECT_TRUE(AnimatePopupAt(p, 50, 60, 100, 100, POPUP_ANIMATE_FADE));
	for(const Rect& r : p.placed)
		EXPECT_EQ(r, target);
	EXPECT_EQ(WindowAlpha(p), 255);
	p.CloseWindow();
}

// The pop-up dies in the middle of its animation: the animation stops there and neither
// places nor fades what is left of it.
TEST(PopupAnimation, APopupDestroyedWhileAnimatingIsNotTouchedAgain)
{
	for(int mode : {int(POPUP_ANIMATE_SLIDE), int(POPUP_ANIMATE_FADE)}) {
		SCOPED_TRACE(mode);
		bool destroyed = false;
		LoggedPopup *p = new LoggedPopup;
		p->destroyed = &destroyed;
		Open(*p, Rect(10, 10, 200, 11));
		p->destroyAtPaint = p->paints + 2;
		EXPECT_FALSE(AnimatePopup(*p, Rect(10, 10, 200, 300), mode));
		EXPECT_TRUE(destroyed);
		QelTest::PumpFor(20);
	}
}

} // namespace
