/*
 * Divides its area among its child ctrls with draggable bars, whose places are kept on a scale of
 * 0 to 10000 and not in pixels, so proportions survive a resize. Split i lies between panes i and
 * i + 1. A press stores the bar it hits in dragIndex; pointer moves go through PointToPos to
 * SetSplitPos, which applies neighbours and minimums, and ArrangeChildren turns the positions back
 * into pixel rectangles. A zoomedPane of 0 or more overrides this: that pane fills the view and
 * the others are hidden.
 */
#include <Widgets/Widgets.h>

namespace Qel {


void SplitterStyle::Fill(SplitterStyle& s)
{
	s.width = LayoutZoomX(4);
	Color dragged = GuiEffectsLevel() < 2 ? StyleShadow() : BlendColors(StyleHighlight(), StyleFace(), 128);
	s.look[0] = s.look[2] = StyleFace();
	s.look[1] = s.look[3] = dragged;
	s.dots = true;
}

static SplitterStyle SplitterDefault()
{
	SplitterStyle s;
	SplitterStyle::Fill(s);
	return s;
}

const SplitterStyle& SplitterStyle::Default()
{
	return SkinSetting<SplitterStyle, SplitterDefault>::Get();
}

Splitter::Splitter()
{
	positions.Add(5000);
	SetFrame(GetNullFrame());
	SetWantsFocus(false);
	AnchorFill();
	style = &SplitterStyle::Default();
	ArrangeChildren();
	Invalidate();
}

Splitter::~Splitter() {}

int Splitter::AxisSize() const
{
	Size sz = ViewSize();
	return vertical ? sz.cy : sz.cx;
}

int Splitter::PaneCount() const
{
	int n = 0;
	// Children that belong to a frame are not panes; ArrangeChildren skips them in the same way.
	for(Ctrl *c = FirstChild(); c; c = c->NextSibling())
		n += !c->IsInFrame();
	return n;
}

int Splitter::PosToPixel(int p) const
{
	// Multiplied in 64 bits because 10000 times a large size can overflow an int. Rounds down:
	// 5000 of 801 pixels gives 400.
	return int(int64(p) * AxisSize() / 10000);
}

int Splitter::PointToPos(Point p) const
{
	int size = AxisSize();
	if(size <= 0)
		return 0;
	return std::clamp(int(int64(Coord(p)) * 10000 / size), 0, 9999);
}

// Entry i of a minimum list in scale units; pixel minimums count nothing at a size of 0.
int Splitter::MinUnits(const Vector<int>& v, int i, bool pixels) const
{
	if(i < 0 || i >= v.GetCount())
		return 0;
	if(!pixels)
		return v[i];
	int size = AxisSize();
	return size > 0 ? int(int64(v[i]) * 10000 / size) : 0;
}

int Splitter::PaneMinPos(int i) const
{
	return std::max(MinUnits(minSizes, i, false), MinUnits(minPixels, i, true));
}

Splitter& Splitter::SetSplitPos(int p, int i)
{
	if(i < 0)
		return *this;
	int n = positions.GetCount();
	int prev = i > 0 && i - 1 < n ? positions[i - 1] : 0;
	int next = i + 1 < n ? positions[i + 1] : 10000;
	// With one split, minimums of 2000 and 3000 allow 2000 to 7000, so a request for 9000 ends at
	// 7000.
	int lower = prev + PaneMinPos(i);
	int upper = next - PaneMinPos(i + 1);
	// Crossing minimums let the upper bound win, yet the result stays on the scale: a
	// position outside it would make the splitter's own stored form unreadable.
	int v = std::clamp(std::min(std::max(p, lower), upper), 0, 10000);
	// Indexes skipped on the way to i also receive v, so the list has no unset entries.
	while(positions.GetCount() <= i)
		positions.Add(v);
	positions[i] = v;
	ArrangeChildren();
	return *this;
}

void Splitter::ClampPositions()
{
	// Runs from left to right: each split is held against a left neighbour already corrected and a
	// right one not yet visited.
	for(int i = 0; i < positions.GetCount(); i++)
		SetSplitPos(positions[i], i);
}

static void SetEntry(Vector<int>& v, int i, int x)
{
	if(i < 0)
		return;
	while(v.GetCount() <= i)
		v.Add(0);
	v[i] = x;
}

// Only recorded here; existing positions follow at the next SetSplitPos or ClampPositions.
Splitter& Splitter::SetMinSize(int pane, int units)
{
	SetEntry(minSizes, pane, units);
	return *this;
}

Splitter& Splitter::SetMinPixels(int pane, int pixels)
{
	SetEntry(minPixels, pane, pixels);
	return *this;
}

Splitter& Splitter::Zoom(int i)
{
	// A negative index ends the zoom.
	zoomedPane = i;
	ArrangeChildren();
	return *this;
}

Splitter& Splitter::SetStyle(const SplitterStyle& s)
{
	if(style != &s) {
		style = &s;
		SyncLayout();
		Invalidate();
	}
	return *this;
}

Rect Splitter::BarRect(int i) const
{
	Size sz = ViewSize();
	int w = GetBarWidth();
	int a = PosToPixel(positions[i]) - w / 2;
	return vertical ? Rect(0, a, sz.cx, a + w) : Rect(a, 0, a + w, sz.cy);
}

int Splitter::FindSplitAt(Point p) const
{
	// A bar can be caught up to its full width away on either side. With equal distances the later
	// split wins, because the test below is <=.
	int best = GetBarWidth();
	int found = -1;
	int c = Coord(p);
	for(int i = 0; i < positions.GetCount(); i++) {
		int d = abs(c - PosToPixel(positions[i]));
		if(d <= best) {
			found = i;
			best = std::min(best, d);
		}
	}
	return found;
}

void Splitter::ArrangeChildren()
{
	int n = PaneCount();
	if(n == 0)
		return;
	minSizes.SetCount(n, 0);
	minPixels.SetCount(n, 0);
	// Too few positions means all of them are reset to even shares: three panes give 3333 and
	// 6666.
	if(positions.GetCount() < n - 1) {
		positions.SetCount(n - 1);
		for(int k = 1; k < n; k++)
			positions[k - 1] = k * 10000 / n;
	}
	Size sz = ViewSize();
	int size = vertical ? sz.cy : sz.cx;
	int w = GetBarWidth();
	// Splits the bar width around the position as BarRect does: for width 5 the left pane ends 2
	// pixels before it and the right one starts 3 after, leaving room for exactly the bar.
	int h = w / 2;
	int r = w - h;
	int k = 0;
	for(Ctrl *c = FirstChild(); c; c = c->NextSibling()) {
		if(c->IsInFrame())
			continue;
		if(zoomedPane >= 0) {
			if(k == zoomedPane) {
				c->PlaceRect(Rect(0, 0, sz.cx, sz.cy));
				c->Show();
			}
			else
				c->Hide();
		}
		else {
			int a = k > 0 && k - 1 < positions.GetCount() ? PosToPixel(positions[k - 1]) + r : 0;
			int b = k < n - 1 && k < positions.GetCount() ? PosToPixel(positions[k]) - h : size;
			c->PlaceRect(vertical ? Rect(0, a, sz.cx, b) : Rect(a, 0, b, sz.cy));
			c->Show();
		}
		k++;
	}
}

void Splitter::PaintGrip(Draw& w, const Rect& r) const
{
	Point c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
	Color ink = StyleShadow();
	// Sixteen marks 4 pixels apart, from 32 before the centre to 28 after it, each made of two
	// diagonal pixels.
	for(int i = 0; i < 16; i++) {
		Point p = vertical ? Point(c.x - 32 + 4 * i, c.y) : Point(c.x, c.y - 32 + 4 * i);
		w.FillRect(p.x - 1, p.y - 1, 1, 1, ink);
		w.FillRect(p.x, p.y, 1, 1, ink);
	}
}

void Splitter::PaintView(Draw& w)
{
	Size sz = ViewSize();
	if(!IsTransparent())
		w.FillRect(Rect(0, 0, sz.cx, sz.cy), StyleFace());
	if(zoomedPane >= 0 || positions.GetCount() == 0)
		return;
	// Looks 0 and 1 serve the vertical arrangement, 2 and 3 the other; the odd one of each pair is
	// for the bar being dragged.
	int look = vertical ? 0 : 2;
	for(int i = 0; i < positions.GetCount(); i++) {
		Rect r = BarRect(i);
		// dragIndex keeps its value after a drag, so it counts only while the pointer is captured.
		if(HoldsCapture() && i == dragIndex)
			PaintLook(w, r, style->look[look + 1]);
		else if(!IsTransparent())
			PaintLook(w, r, style->look[look]);
		if(style->dots)
			PaintGrip(w, r);
	}
}

void Splitter::LeftPress(Point p, dword)
{
	GrabPointer();
	Invalidate();
	// Becomes -1 when the press misses the bars; PointerMove then ignores the drag although the
	// pointer is captured.
	dragIndex = FindSplitAt(p);
}

void Splitter::PointerMove(Point p, dword)
{
	if(HoldsCapture() && dragIndex >= 0 && dragIndex < positions.GetCount()) {
		SetSplitPos(PointToPos(p), dragIndex);
		Invalidate();
		RunAction();
	}
}

void Splitter::LeftRelease(Point, dword)
{
	// Tested before ReleasePointer, which gives up the capture that the test asks about.
	if(HoldsCapture() && OnSplitFinish)
		OnSplitFinish();
	ReleasePointer();
	Invalidate();
}

Image Splitter::PointerImage(Point p, dword)
{
	if(FindSplitAt(p) >= 0)
		return vertical ? SizeNSCursorImage() : SizeWECursorImage();
	return ArrowCursorImage();
}

} // namespace Qel
