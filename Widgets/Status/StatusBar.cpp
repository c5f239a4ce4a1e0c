// The status bar at a window's bottom, its style, and the displays of the information field.
#include <Widgets/Widgets.h>

namespace Qel {

static StatusBarStyle StatusBarDefault()
{
	StatusBarStyle s;
	s.look = StyleFace();
	return s;
}

const StatusBarStyle& StatusBarStyle::Default()
{
	return SkinSetting<StatusBarStyle, StatusBarDefault>::Get();
}

void StatusBarStyle::SetDefault(const StatusBarStyle& s)
{
	SkinSetting<StatusBarStyle, StatusBarDefault>::Set(s);
}

void StatusBar::TopFrame::FramePaint(Draw& w, const Rect& r)
{
	PaintLook(w, r, style->look);
}

StatusBar::StatusBar()
{
	// Room for a line of the standard font, at least 16 pixels, plus a scaled margin of 5.
	height = std::max(StdFont().GetHeight(), 16) + LayoutZoomY(5);
	SetFrame(topFrame);
	AppendFrame(grip);
	if(Ctrl *p = GetParent())
		p->SyncLayout();
}

StatusBar& StatusBar::Height(int cy)
{
	height = cy;
	if(Ctrl *p = GetParent())
		p->SyncLayout();
	return *this;
}

void StatusBar::FrameLayout(Rect& r)
{
	PlaceFrameAtBottom(r, this, height ? height : r.right - r.left);
}

void StatusBar::FrameAddSize(Size& sz)
{
	// A hidden bar adds nothing to the window's size.
	if(IsVisible())
		sz.cy += height;
}

void StatusBar::PaintView(Draw& w)
{
	// The look covers the frames too: the bar's whole rectangle in view coordinates.
	Rect s = ScreenRect(), v = ScreenViewRect();
	PaintLook(w, Rect(s.left - v.left, s.top - v.top, s.right - v.left, s.bottom - v.top),
	          StatusBarStyle::Default().look);
	// Comes after the look, which would otherwise cover the tabs.
	InfoCtrl::PaintView(w);
}

void VCenterDisplayCls::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color, dword) const
{
	int cy = r.bottom - r.top;
	// Images keep their own size and are centred by it; other values are drawn as text, centred by
	// ascent plus descent. In a field 21 high, a font with 12 and 3 starts 3 pixels down.
	if(q.Is<Image>()) {
		const Image& img = q.To<Image>();
		w.DrawImage(r.left, r.top + (cy - img.GetSize().cy) / 2, img);
		return;
	}
	Font f = StdFont();
	w.DrawString(r.left, r.top + (cy - f.GetAscent() - f.GetDescent()) / 2, q.ToString(), f, ink);
}

void ProgressDisplayCls::Paint(Draw& w, const Rect& rr, const Value& q, Color, Color, dword) const
{
	Rect r(rr.left, rr.top + 1, rr.right, rr.bottom - 1);
	DrawLayeredBorder(w, r, SunkenBorderTable());
	r = Rect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
	int cx = r.right - r.left, cy = r.bottom - r.top;
	if(cx <= 0 || cy <= 0)
		return;
	double v = q.IsNull() ? 0 : q.GetDouble();
	double pp = cx * v / 1000;
	// Clamped while still a double, so that a value far out of range can't overflow the int. With
	// 200 pixels inside the border, 250 thousandths fill 50, a negative value none and anything
	// above 1000 all 200.
	int p = pp <= 0 ? 0 : pp >= cx ? cx : int(pp);
	if(p > 0) {
		Color light = StyleLight();
		w.FillRect(r.left, r.top, 1, cy, light);
		w.FillRect(r.left + 1, r.top, p - 1, 1, light);
		w.FillRect(r.left + 1, r.top + 1, p - 1, cy - 2, Color(0, 0, 255));
		w.FillRect(r.left + 1, r.bottom - 1, p - 1, 1, light);
		w.FillRect(r.left + p, r.top + 1, 1, cy - 1, light);
	}
	w.FillRect(r.left + p, r.top, cx - p, cy, StylePaper());
}

const Display& VCenterDisplay()
{
	static VCenterDisplayCls d;
	return d;
}

const Display& ProgressDisplay()
{
	static ProgressDisplayCls d;
	return d;
}

ProgressInfo::~ProgressInfo()
{
	// Clears all tabs of the field, not just the two used here, and brings back the default text.
	// The field must therefore outlive this object.
	if(info)
		info->Set(Value());
}

void ProgressInfo::Set(int p, int t)
{
	pos = p;
	total = t;
	int now = GetElapsedTicks(0);
	// The new values are already stored, so a skipped call loses nothing: the next refresh shows
	// them. With a granularity of 50, after a repaint at 1000 a call at 1030 only stores and one
	// at 1060 repaints.
	if(std::abs(now - lastTime) < granularity)
		return;
	lastTime = now;
	Refresh();
	if(info)
		info->FlushPaint();
}

void ProgressInfo::Refresh()
{
	if(!info)
		return;
	String s = FormatOne(text.Begin(), pos);
	// Without a set width the text tab fits its text plus 8 pixels, so the bar in the next tab
	// shifts as the text grows.
	info->Set(tab, s, textWidth ? textWidth : MeasureString(s, StdFont()).cx + 8);
	// Scales to the thousandths that ProgressDisplay expects: 100 of 400 gives 250. A total of 0
	// passes pos on as thousandths and avoids dividing by zero; the double factor prevents int
	// overflow.
	double v = total ? pos * 1000.0 / total : pos;
	info->Set(tab + 1, DisplayedValue(ProgressDisplay(), v), progressWidth);
}

} // namespace Qel
