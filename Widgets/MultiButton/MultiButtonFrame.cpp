// The multi-button as a frame of another control: it covers the control's frame area and
// leaves the control's view between its buttons, inside its border.
#include <Widgets/Widgets.h>

namespace Qel {

MultiButtonFrame::MultiButtonFrame() {}

void MultiButtonFrame::AddTo(Ctrl& ctrl)
{
	ctrl.SetFrame(GetNullFrame());
	ctrl.AppendFrame(*this);
}

void MultiButtonFrame::FrameAdd(Ctrl& parent)
{
	parent.AppendChild(*this);
	SetWantsFocus(false);
}

void MultiButtonFrame::FrameRemove()
{
	Detach();
	SetWantsFocus(true);
}

// What the owner's view keeps of r; lowRule shares the margins out on a low control.
Rect MultiButtonFrame::Inner(const Rect& r, bool lowRule) const
{
	const MultiButtonStyle& s = GetStyle();
	int b = BorderWidth();
	int left, right;
	Measure(left, right);
	int c = b + left;
	int a = r.right - r.left - b - right;
	Rect q = r;
	if(IsFramed()) {
		q.left = r.left + c;
		q.right = r.left + a;
	}
	else {
		int mt = s.margin[1], mb = s.margin[3];
		int h = r.bottom - r.top, fh = (StdFont().GetAscent() + StdFont().GetDescent());
		if(lowRule && IsEdged() && h < fh + mt + mb)
			mt = mb = std::max(0, (h - fh) / 2);
		q.left = r.left + std::max(s.margin[0], c);
		q.top = r.top + mt;
		q.right = std::min(r.right - s.margin[2], r.left + a);
		q.bottom = r.bottom - mb;
		if(!IsEdged() && (!IsTrivial() || s.separatorsWhenTrivial)) {
			if(left)
				q.left++;
			if(right)
				q.right--;
		}
	}
	int vh = GetValueHeight();
	if(!IsNull(vh)) {
		q.top += (q.bottom - q.top - vh) / 2;
		q.bottom = q.top + vh;
	}
	return q;
}

void MultiButtonFrame::FrameLayout(Rect& r)
{
	AnchorRect(r);
	r = Inner(r, true);
}

void MultiButtonFrame::FrameAddSize(Size& sz)
{
	Rect q = Inner(Rect(0, 0, 100, 100), false);
	sz.cx += 100 - (q.right - q.left);
	sz.cy += 100 - (q.bottom - q.top);
}

} // namespace Qel
