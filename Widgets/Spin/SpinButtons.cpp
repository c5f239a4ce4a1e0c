#include <Widgets/Widgets.h>

namespace Qel {

static void DrawOverLooks(ButtonStyle& s, const Value *edge, const Image& img)
{
	for(int i = 0; i < 4; i++)
		s.look[i] = MakeLookWithColoredImage(edge[i], img, s.imageColor[i]);
}

static SpinButtonsStyle SpinDefault()
{
	SpinButtonsStyle s;
	const ButtonStyle& edge = ButtonStyle::Edge();
	s.inc = s.dec = edge;
	DrawOverLooks(s.inc, edge.look, CtrlsImg::ImageAt(57));
	DrawOverLooks(s.dec, edge.look, CtrlsImg::ImageAt(58));
	s.width = LayoutZoomX(12);
	s.over = 0;
	s.onSides = false;
	return s;
}

static SpinButtonsStyle SpinAlternate()
{
	SpinButtonsStyle s = SpinButtonsStyle::Default();
	const ButtonStyle& edge = ButtonStyle::Edge();
	s.onSides = true;
	DrawOverLooks(s.inc, edge.look, CtrlImg::ImageAt(52));
	DrawOverLooks(s.dec, edge.look, CtrlImg::ImageAt(50));
	return s;
}

const SpinButtonsStyle& SpinButtonsStyle::Default()
{
	return SkinSetting<SpinButtonsStyle, SpinDefault>::Get();
}

const SpinButtonsStyle& SpinButtonsStyle::Alternate()
{
	return SkinSetting<SpinButtonsStyle, SpinAlternate>::Get();
}

SpinButtons::SpinButtons()
{
	inc.SetWantsFocus(false);
	dec.SetWantsFocus(false);
	SetStyle(SpinButtonsStyle::Default());
}

SpinButtons& SpinButtons::SetStyle(const SpinButtonsStyle& s)
{
	if(style == &s)
		return *this;
	style = &s;
	inc.UseStyle(s.inc);
	dec.UseStyle(s.dec);
	if(Ctrl *owner = inc.GetParent())
		owner->SyncLayout(1);
	return *this;
}

SpinButtons& SpinButtons::Show(bool show)
{
	visible = show;
	if(Ctrl *owner = inc.GetParent())
		owner->SyncLayout(1);
	return *this;
}

void SpinButtons::FrameLayout(Rect& r)
{
	inc.Show(visible);
	dec.Show(visible);
	if(!visible)
		return;
	int w = std::min(style->width, (r.right - r.left) / 2);
	int d = w - style->over;
	int h = r.bottom - r.top;
	if(style->onSides) {
		dec.AnchorLeftTop(r.left - style->over, r.top, w, h);
		inc.AnchorLeftTop(r.right - d, r.top, w, h);
		r.left += d;
	}
	else {
		inc.AnchorLeftTop(r.right - d, r.top, w, h / 2);
		dec.AnchorLeftTop(r.right - d, r.top + h / 2, w, h - h / 2);
	}
	r.right -= d;
}

// Hidden buttons still count, so showing them does not change the owner's size.
void SpinButtons::FrameAddSize(Size& sz)
{
	sz.cx += (style->onSides ? 2 : 1) * (std::min(style->width, sz.cx / 2) - style->over);
}

void SpinButtons::FrameAdd(Ctrl& parent)
{
	parent.AppendChild(inc);
	parent.AppendChild(dec);
}

void SpinButtons::FrameRemove()
{
	if(Ctrl *p = inc.GetParent())
		p->RemoveChild(inc);
	if(Ctrl *p = dec.GetParent())
		p->RemoveChild(dec);
}

} // namespace Qel
