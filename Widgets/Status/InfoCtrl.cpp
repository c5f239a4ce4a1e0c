// The information field: its tabs, the temporary value over them, and its use as a side frame.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

// A one-pixel bevel (shadow at the top and left, light at the bottom and right) around what the
// face-coloured two-pixel column at the inner side leaves.
struct InfoFrame : CtrlFrame {
	bool right; // the field stands at the right: the column is at its left

	explicit InfoFrame(bool right) : right(right) {}

	void FrameLayout(Rect& r) override
	{
		// Two pixels of face column and one of bevel on the inner side, one of bevel on the outer.
		// FrameAddSize must add the same totals, 4 across and 2 down.
		r.left += right ? 3 : 1;
		r.top += 1;
		r.right -= right ? 1 : 3;
		r.bottom -= 1;
	}
	void FrameAddSize(Size& sz) override
	{
		sz.cx += 4;
		sz.cy += 2;
	}
	void FramePaint(Draw& w, const Rect& r) override
	{
		Rect b = r;
		if(right) {
			w.FillRect(r.left, r.top, 2, r.bottom - r.top, StyleFace());
			b.left += 2;
		}
		else {
			w.FillRect(r.right - 2, r.top, 2, r.bottom - r.top, StyleFace());
			b.right -= 2;
		}
		DrawBevelOutline(w, b, StyleShadow(), StyleLight());
	}
};

// Whether x + width passes limit, without overflowing for the widest widths.
int TabRight(int x, int width, int limit)
{
	// With x = 2 and limit = 300, a width of 2147483647 exceeds the 298 left and gives 300. A
	// width of -50 gives 250, but a negative width never ends left of x.
	if(width >= 0)
		return width > limit - x ? limit : x + width;
	return std::max(limit + width, x);
}

} // namespace

CtrlFrame& LeftInfoFrame()
{
	static InfoFrame f(false);
	return f;
}

CtrlFrame& RightInfoFrame()
{
	static InfoFrame f(true);
	return f;
}

void TimerHandle::Set(int delay, const Function<void()>& callback)
{
	// Killing first leaves at most one timed call per handle, so setting again restarts the delay.
	KillTimedCalls(this);
	SetTimedCall(delay, callback, this);
}

void TimerHandle::Kill()
{
	KillTimedCalls(this);
}

InfoCtrl::InfoCtrl()
{
	SetWantsFocus(false);
	SetFrame(StatusBarBorderFrame());
	// Must come before the Set below, which shows this text for a null value.
	defaultText = TranslateText("Ready");
	Set(Value());
	SetTransparent();
}

InfoCtrl::~InfoCtrl()
{
	timer.Kill();
}

InfoCtrl::Tab& InfoCtrl::TabAt(int i)
{
	// Fills up to the index asked for: setting tab 2 of an empty field also creates tabs 0 and 1,
	// with width 0. The index must not be negative.
	while(tabs.GetCount() <= i)
		tabs.Add();
	return tabs[i];
}

void InfoCtrl::Set(const Value& v)
{
	tabs.Clear();
	Set(0, v.IsNull() ? Value(defaultText) : v, 2147483647);
}

void InfoCtrl::Set(int tab, const Value& v, int width)
{
	Set(tab, DisplayedValue(VCenterDisplay(), v), width);
}

void InfoCtrl::Set(int tab, const DisplayedValue& dv, int width)
{
	Tab& t = TabAt(tab);
	t.info = dv;
	t.width = width;
	Invalidate();
}

void InfoCtrl::SetDisplayed(const DisplayedValue& dv)
{
	tabs.Clear();
	Set(0, dv, 2147483647);
}

void InfoCtrl::Temporary(const Value& v, int delay)
{
	Temporary(DisplayedValue(VCenterDisplay(), v), delay);
}

void InfoCtrl::Temporary(const DisplayedValue& dv, int delay)
{
	temporary = dv;
	Invalidate();
	// The callback may run after the control is gone, so it holds a handle and tests it instead of
	// capturing this.
	PteHandle<Ctrl> self(this);
	timer.Set(delay, [self] {
		if(self)
			static_cast<InfoCtrl *>(self.Get())->EndTemporary();
	});
}

void InfoCtrl::EndTemporary()
{
	// The program may end the value early, and a negative delay repeats, so the pending call has
	// to be dropped here.
	timer.Kill();
	temporary = DisplayedValue();
	Invalidate();
}

InfoCtrl& InfoCtrl::Left(int width)
{
	rightSide = false;
	// A width of 0 makes the field as wide as it is high, see FrameExtent. The parent's layout is
	// synced because the field takes its space from the parent.
	frameWidth = width;
	SetFrame(LeftInfoFrame());
	if(Ctrl *p = GetParent())
		p->SyncLayout();
	return *this;
}

InfoCtrl& InfoCtrl::Right(int width)
{
	rightSide = true;
	frameWidth = width;
	SetFrame(RightInfoFrame());
	if(Ctrl *p = GetParent())
		p->SyncLayout();
	return *this;
}

void InfoCtrl::PaintView(Draw& w)
{
	Size sz = ViewSize();
	// A temporary value hides the tabs without changing them, so they reappear once it ends.
	if(temporary.GetDisplay()) {
		temporary.Paint(w, Rect(2, 0, sz.cx, sz.cy), StyleText(), StylePaper(), 0);
		return;
	}
	int x = 2;
	// Each tab starts where the previous one ended, and those beyond the right edge are not
	// painted. TabsEnd repeats this walk without painting, so the two must change together.
	for(int i = 0; i < tabs.GetCount() && sz.cx >= 3 && x < sz.cx; i++) {
		int right = TabRight(x, tabs[i].width, sz.cx);
		tabs[i].info.Paint(w, Rect(x, 0, right, sz.cy), StyleText(), StylePaper(), 0);
		x = right;
	}
}

int InfoCtrl::TabsEnd() const
{
	int cx = ViewSize().cx;
	int x = 2;
	for(int i = 0; i < tabs.GetCount() && cx >= 3 && x < cx; i++)
		x = TabRight(x, tabs[i].width, cx);
	return x;
}

int InfoCtrl::RealTabWidth(int tab, int width) const
{
	int cx = ViewSize().cx;
	int x = 2;
	// Walks past the tabs before this one, then cuts the wanted width to what is left. In a view
	// 300 wide with a first tab of 100, x is 102 for tab 1: a width of 500 becomes 198, and -50
	// becomes 148. An earlier tab that overruns the view leaves 0.
	for(int i = 0; i < tab && i < tabs.GetCount(); i++) {
		int wi = tabs[i].width;
		if(wi >= 0) {
			if(wi > cx - x)
				return 0;
			x += wi;
		}
		else
			x = std::max(x, cx + wi);
	}
	return width >= 0 ? std::min(cx - x, width) : std::max(cx + width - x, 0);
}

void InfoCtrl::FrameLayout(Rect& r)
{
	int cx = FrameExtent(r.bottom - r.top);
	if(rightSide)
		PlaceFrameAtRight(r, this, cx);
	else
		PlaceFrameAtLeft(r, this, cx);
}

void InfoCtrl::FrameAddSize(Size& sz)
{
	if(IsVisible())
		sz.cx += FrameExtent(sz.cy);
}

} // namespace Qel
