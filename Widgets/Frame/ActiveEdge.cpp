// The active edge frame and the small drawing helpers the widgets share: the focus
// rectangle, drop markers, the drag scroll step and field margins around a line of text.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

// Top and bottom shared out evenly, never below 0, when r cannot hold a text line with them.
Rect FitToTextLine(Rect m, int height)
{
	// With text 16 high and margins of 3, a height of 20 is less than 22, so both become (20 - 16)
	// / 2 = 2. Left and right stay.
	int h = GetStdFontSize().cy;
	if(height < h + m.top + m.bottom)
		m.top = m.bottom = std::max((height - h) / 2, 0);
	return m;
}

} // namespace

void ActiveEdgeFrame::Set(Ctrl *c, const Value *looks, bool active)
{
	// Only the pointer is kept: the looks must outlive their use here and reach index 3, the
	// highest fixed state of GetState. An inactive frame has no ctrl and stays in state 0.
	edge = looks;
	ctrl = active ? c : nullptr;
}

void ActiveEdgeFrame::FrameLayout(Rect& r)
{
	if(!edge)
		return;
	Rect m = FitToTextLine(GetLookMargins(edge[0]), r.bottom - r.top);
	DeflateByMargins(r, m);
}

void ActiveEdgeFrame::FrameAddSize(Size& sz)
{
	// Asks for the full margins; only FrameLayout shrinks them when the height given is too small.
	if(edge)
		InflateByMargins(sz, GetLookMargins(edge[0]));
}

// The order is the priority: disabled or read-only wins over a forced state, that over focus, and
// focus over hot.
int ActiveEdgeFrame::GetState() const
{
	if(!ctrl)
		return 0;
	if(!ctrl->IsEnabled() || !ctrl->IsEditable())
		return 3;
	if(stateForced)
		return forcedState;
	if(ctrl->HasFocus())
		return 2;
	return hot;
}

void ActiveEdgeFrame::FramePaint(Draw& w, const Rect& r)
{
	if(!edge)
		return;
	PaintLookEdge(w, r, edge[GetState()]);
	if(!colorEdge.IsNull())
		PaintLookEdge(w, r, colorEdge, color);
}

void DrawFocusRect(Draw& w, int x, int y, int cx, int cy, Color color)
{
	// Coordinates below count from the rectangle's corner, and the clip cuts the last tile: 20
	// wide with step 8 draws at 0, 8 and 16.
	w.PushClipOffset(x, y, cx, cy);
	int d = IsUHDMode() ? 2 : 1;
	if(cx > 0) {
		Image h = CtrlImg::focus_h();
		// At least 1, or an image without width would loop forever.
		int step = std::max(h.GetWidth(), 1);
		for(int i = 0; i < cx; i += step) {
			w.DrawImageColored(i, 0, h, color);
			w.DrawImageColored(i, cy - d, h, color);
		}
	}
	if(cy > 0) {
		Image v = CtrlImg::focus_v();
		int step = std::max(v.GetHeight(), 1);
		for(int j = 0; j < cy; j += step) {
			w.DrawImageColored(0, j, v, color);
			w.DrawImageColored(cx - d, j, v, color);
		}
	}
	w.PopState();
}

void DrawFocusRect(Draw& w, const Rect& r, Color color)
{
	DrawFocusRect(w, r.left, r.top, r.right - r.left, r.bottom - r.top, color);
}

// The ends taper: 6 high at the outermost pixel, 4 at the next, then the 2 high line.
void DrawHorzDropMarker(Draw& w, int x, int y, int cx)
{
	Color c = StyleHighlight();
	w.FillRect(x, y, cx, 2, c);
	w.FillRect(x, y - 2, 1, 6, c);
	w.FillRect(x + cx - 1, y - 2, 1, 6, c);
	w.FillRect(x + 1, y - 1, 1, 4, c);
	w.FillRect(x + cx - 2, y - 1, 1, 4, c);
}

void DrawVertDropMarker(Draw& w, int x, int y, int cy)
{
	Color c = StyleHighlight();
	w.FillRect(x, y, 2, cy, c);
	w.FillRect(x - 2, y, 6, 1, c);
	w.FillRect(x - 2, y + cy - 1, 6, 1, c);
	w.FillRect(x - 1, y + 1, 4, 1, c);
	w.FillRect(x - 1, y + cy - 2, 4, 1, c);
}

namespace {

// Zero in the middle, growing towards and past the edges. Size 120 has a band of 16: 110 gives 6,
// 60 gives 0, 10 gives -6.
int ScrollStep(int v, int size)
{
	int band = std::min(size / 6, 16);
	return v > size - band ? v - (size - band) : std::min(v - band, 0);
}

} // namespace

Point DragScrollOffset(const Ctrl& ctrl, Point p, Size max)
{
	if(!ctrl.IsEditable())
		return Point(0, 0);
	Size v = ctrl.ViewSize();
	// The limits must not be negative, since std::clamp needs its lower bound no higher than the
	// upper.
	return Point(std::clamp(ScrollStep(p.x, v.cx), -max.cx, max.cx),
	             std::clamp(ScrollStep(p.y, v.cy), -max.cy, max.cy));
}

Point DragScrollOffset(const Ctrl& ctrl, Point p, int max)
{
	return DragScrollOffset(ctrl, p, Size(max, max));
}

Rect FieldLookMargins(const Value& look, const Rect& r)
{
	return FitToTextLine(GetLookMargins(look), r.bottom - r.top);
}

} // namespace Qel
