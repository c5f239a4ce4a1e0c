// Turning a change of scroll position into a scroll of the owner's view: the pixels already
// painted move, and only the strip that comes into view repaints.
#include <Widgets/Widgets.h>

namespace Qel {

// A distance beyond any view scrolls everything out: kept in range, it still does.
static int ScrollDistance(int64 from, int64 to, int64 line)
{
	int64 d = std::clamp<int64>(from - to, -1000000, 1000000) * line;
	return int(std::clamp<int64>(d, -1000000, 1000000));
}

void ScrollerPoint::Scroll(Ctrl& ctrl, const Rect& r, Point pos, Size line)
{
	if(IsNull(last.x) || ctrl.IsTransparent())
		ctrl.Invalidate();
	else
		ctrl.ScrollView(r, ScrollDistance(last.x, pos.x, line.cx), ScrollDistance(last.y, pos.y, line.cy));
	last = pos;
}

void ScrollerPoint::ScrollWhole(Ctrl& ctrl, Point pos)
{
	Size sz = ctrl.ViewSize();
	Scroll(ctrl, Rect(0, 0, sz.cx, sz.cy), pos, Size(1, 1));
}

void ScrollerInt::Scroll(Ctrl& ctrl, const Rect& r, int pos, int line)
{
	if(IsNull(last) || ctrl.IsTransparent())
		ctrl.Invalidate();
	else
		ctrl.ScrollView(r, 0, ScrollDistance(last, pos, line));
	last = pos;
}

void ScrollerInt::ScrollWhole(Ctrl& ctrl, int pos)
{
	Size sz = ctrl.ViewSize();
	Scroll(ctrl, Rect(0, 0, sz.cx, sz.cy), pos, 1);
}

} // namespace Qel
