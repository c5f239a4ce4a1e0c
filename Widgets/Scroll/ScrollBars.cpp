// The scroll-bar pair as a frame: both bars, the corner box where they meet, and the
// operations that apply to both axes.
#include <Widgets/Widgets.h>

namespace Qel {

// Joins a horizontal and a vertical bar into one frame and passes their scroll and press callbacks
// on to its own. Range and position calls split into one call for each axis. Both bars hide
// themselves when their range fits the page, so FrameLayout works from their present visibility
// and takes their thickness from the owner's rectangle. The corner is filled by box, at first
// boxParent, which SetBox can replace.
ScrollBars::ScrollBars()
{
	box = &boxParent;
	for(ScrollBar *b : {(ScrollBar *)&x, (ScrollBar *)&y}) {
		b->scrollCallback = [this] {
			if(scrollCallback)
				scrollCallback();
		};
		b->barPressCallback = [this] {
			if(pressCallback)
				pressCallback();
		};
		b->UseAutoHide();
	}
	boxType = NORMAL_BOX;
	// Without its content the corner would show whatever the owner left in its frame area.
	InitBox();
}

ScrollBars::~ScrollBars()
{
	scrollCallback.Clear();
	pressCallback.Clear();
}

void ScrollBars::InitBox()
{
	boxBackground.AnchorFill(); // in the face colour of the skin in force: no look of its own
	boxParent.AppendChild(boxBackground);
	boxParent.AppendChild(grip);
}

void ScrollBars::Set(Point pos, Size page, Size total)
{
	x.SetRange(pos.x, page.cx, total.cx);
	y.SetRange(pos.y, page.cy, total.cy);
}

bool ScrollBars::SetPosition(int px, int py)
{
	bool moved = x.ClampPosition(px);
	// The y call stands first in the expression; after the || it would be skipped whenever x had
	// moved.
	return y.ClampPosition(py) || moved;
}

void ScrollBars::SetPage(int cx, int cy)
{
	x.SetRange(x.GetPosition(), cx, x.GetTotalSize());
	y.SetRange(y.GetPosition(), cy, y.GetTotalSize());
}

void ScrollBars::SetTotal(int cx, int cy)
{
	x.SetRange(x.GetPosition(), x.GetPageSize(), cx);
	y.SetRange(y.GetPosition(), y.GetPageSize(), cy);
}

bool ScrollBars::ScrollInto(Point pos, Size size)
{
	bool moved = x.MakeVisible(pos.x, size.cx);
	return y.MakeVisible(pos.y, size.cy) || moved;
}

bool ScrollBars::ScrollInto(Point pos)
{
	// Makes one line in each direction visible from pos.
	return ScrollInto(pos, Size(x.GetLineSize(), y.GetLineSize()));
}

ScrollBars& ScrollBars::SetLine(int cx, int cy)
{
	x.SetLineSize(cx);
	y.SetLineSize(cy);
	return *this;
}

ScrollBars& ScrollBars::Track(bool b)
{
	x.SetTrack(b);
	y.SetTrack(b);
	return *this;
}

ScrollBars& ScrollBars::Jump(bool b)
{
	x.SetJump(b);
	y.SetJump(b);
	return *this;
}

ScrollBars& ScrollBars::AutoHide(bool b)
{
	x.UseAutoHide(b);
	y.UseAutoHide(b);
	return *this;
}

ScrollBars& ScrollBars::AutoDisable(bool b)
{
	x.AutoDisable(b);
	y.AutoDisable(b);
	return *this;
}

bool ScrollBars::Key(dword key)
{
	// The horizontal bar is asked first, so plain Home and End move along x while that bar accepts
	// keys and reach y only when it does not.
	return x.HorzKey(key) || y.VertKey(key, true);
}

ScrollBars& ScrollBars::SetBox(Ctrl& ctrl)
{
	// The old box is detached but not destroyed; the pair keeps only a pointer, so the new box
	// must outlive its use here.
	if(box)
		box->Detach();
	box = &ctrl;
	Ctrl *parent = x.GetParent();
	// Before the frame is added there is no parent, and FrameAdd attaches the box later.
	if(parent && parent != ctrl.GetParent())
		parent->AppendChild(ctrl);
	return *this;
}

void ScrollBars::SetBoxType(int type)
{
	boxType = type;
	if(Ctrl *parent = y.GetParent())
		parent->SyncLayout(1);
}

ScrollBars& ScrollBars::NoBox()     { SetBoxType(NO_BOX); return *this; }
ScrollBars& ScrollBars::NormalBox() { SetBoxType(NORMAL_BOX); return *this; }
ScrollBars& ScrollBars::FixedBox()  { SetBoxType(FIXED_BOX); return *this; }

Size ScrollBars::GetViewSize() const
{
	// Each bar knows only its own thickness, so the width comes from y and the height from x.
	return Size(y.GetViewRect().cx, x.GetViewRect().cy);
}

Size ScrollBars::GetReducedViewSize() const
{
	return Size(y.GetReducedViewSize().cx, x.GetReducedViewSize().cy);
}

// The bars and the box all measure with the default style's thickness.
void ScrollBars::FrameLayout(Rect& r)
{
	int s = ScrollBarStyle::Default().barSize;
	bool hx = x.IsVisible();
	int v = y.IsVisible() ? s : 0;
	int h = hx ? s : 0;
	// NORMAL_BOX needs both bars, FIXED_BOX keeps the corner in any case. With s 16, both bars and
	// a normal box in 200 by 100, y gets 16 by 84, x 184 by 16, the box 16 by 16, and 184 by 84
	// remains. With NO_BOX y runs the full height.
	int b = boxType == FIXED_BOX ? s : boxType == NORMAL_BOX && hx ? v : 0;
	y.AnchorLeftTop(r.right - v, r.top, v, r.bottom - b - r.top);
	x.AnchorLeftTop(r.left, r.bottom - h, r.right - (hx ? v : 0) - r.left, h);
	if(box)
		box->AnchorLeftTop(r.right - b, r.bottom - b, b, b);
	// Reduced last, since the placements above measure from the full rectangle.
	r.right -= v;
	r.bottom -= h;
}

void ScrollBars::FrameAddSize(Size& sz)
{
	// Counts only visible bars, matching what FrameLayout takes away.
	int s = ScrollBarStyle::Default().barSize;
	if(x.IsVisible())
		sz.cy += s;
	if(y.IsVisible())
		sz.cx += s;
}

void ScrollBars::FramePaint(Draw& w, const Rect& r)
{
	if(!x.IsVisible() || !y.IsVisible() || box)
		return;
	int s = ScrollBarStyle::Default().barSize;
	w.FillRect(r.right - s, r.bottom - s, s, s, StyleFace());
}

void ScrollBars::FrameAdd(Ctrl& parent)
{
	parent.AppendChild(x);
	parent.AppendChild(y);
	// Skipped when SetBox has already put the box into this parent.
	if(box && box->GetParent() != &parent)
		parent.AppendChild(*box);
}

void ScrollBars::FrameRemove()
{
	x.Detach();
	y.Detach();
	// The pointer is kept, so a later FrameAdd brings the same box back.
	if(box)
		box->Detach();
}

} // namespace Qel
