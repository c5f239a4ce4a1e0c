#include <Widgets/Widgets.h>

namespace Qel {

ParentCtrl::ParentCtrl()
{
	SetTransparent();
	SetWantsFocus(false);
}

Size ParentCtrl::MinimumSize() const
{
	return IsNull(minSize.cx) ? Ctrl::MinimumSize() : minSize;
}

StaticRect::StaticRect() : look(StyleFace())
{
	SetWantsFocus(false);
}

StaticRect& StaticRect::SetLook(const Value& v)
{
	if(!(look == v)) {
		look = v;
		Invalidate();
	}
	return *this;
}

void StaticRect::PaintView(Draw& w)
{
	Size sz = ViewSize();
	PaintLook(w, Rect(0, 0, sz.cx, sz.cy), look);
}

void ImageCtrl::PaintView(Draw& w)
{
	if(image.IsEmpty())
		return;
	Size sz = ViewSize(), isz = StandardSize();
	w.DrawImage((sz.cx - isz.cx) / 2, (sz.cy - isz.cy) / 2, image);
}

static SeparatorStyle SeparatorDefault()
{
	SeparatorStyle s;
	s.line1 = StyleShadow();
	return s;
}

const SeparatorStyle& SeparatorStyle::Default()
{
	return SkinSetting<SeparatorStyle, SeparatorDefault>::Get();
}

SeparatorCtrl::SeparatorCtrl()
{
	SetTransparent();
	SetWantsFocus(false);
	SetEnabled(false);
}

SeparatorCtrl& SeparatorCtrl::UseMargins(int m1, int m2)
{
	if(m1 != margin1 || m2 != margin2) {
		margin1 = m1;
		margin2 = m2;
		Invalidate();
	}
	return *this;
}

SeparatorCtrl& SeparatorCtrl::UseThickness(int n)
{
	if(n != size) {
		size = n;
		Invalidate();
	}
	return *this;
}

SeparatorCtrl& SeparatorCtrl::UseStyle(const SeparatorStyle& s)
{
	if(&s != style) {
		style = &s;
		Invalidate();
	}
	return *this;
}

void SeparatorCtrl::PaintView(Draw& w)
{
	Size sz = ViewSize();
	int length = (sz.cy < sz.cx ? sz.cx : sz.cy) - margin1 - margin2;
	if(sz.cy < sz.cx) {
		PaintLookXYWH(w, margin1, sz.cy / 2 - 1, length, 1, style->line1);
		PaintLookXYWH(w, margin1, sz.cy / 2, length, 1, style->line2);
	}
	else {
		PaintLookXYWH(w, sz.cx / 2 - 1, margin1, 1, length, style->line1);
		PaintLookXYWH(w, sz.cx / 2, margin1, 1, length, style->line2);
	}
}

void DisplayCtrl::PaintView(Draw& w)
{
	Size sz = ViewSize();
	value.Paint(w, Rect(0, 0, sz.cx, sz.cy), StyleText(), StylePaper(), 0);
}

} // namespace Qel
