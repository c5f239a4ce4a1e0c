/*
 * Draws the simple display widgets: a container, a filled rectangle, an image, a scaled drawing,
 * separator lines and a displayed value. Their setters store what to show and invalidate the
 * control, and PaintView later draws from the stored state, fitted to the current view size.
 * Several setters compare first, so that setting the same value again causes no repaint.
 */
#include <Widgets/Widgets.h>

namespace Qel {

ParentCtrl::ParentCtrl()
{
	SetTransparent();
	SetWantsFocus(false);
}

Size ParentCtrl::MinimumSize() const
{
	// A null width means NoteMinimumSize has not supplied a size yet; the height is not tested on
	// its own.
	return IsNull(minSize.cx) ? Ctrl::MinimumSize() : minSize;
}

StaticRect::StaticRect() : look(StyleFace())
{
	SetWantsFocus(false);
}

StaticRect& StaticRect::SetLook(const Value& v)
{
	// Set even when the look is equal, since the call itself pins the look against later skin
	// changes.
	ownLook = true;
	if(!(look == v)) {
		look = v;
		Invalidate();
	}
	return *this;
}

void StaticRect::PaintView(Draw& w)
{
	// The face it was made with follows the skin, as in a rectangle made under the current one.
	if(!ownLook)
		look = StyleFace();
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

Picture& Picture::SetBackground(Color c)
{
	background = c;
	SetTransparent(IsNull(c));
	Invalidate();
	return *this;
}

void Picture::PaintView(Draw& w)
{
	Size sz = ViewSize();
	w.FillRect(0, 0, sz.cx, sz.cy, background);
	if(IsNull(drawing))
		return;
	Rect r(0, 0, sz.cx, sz.cy);
	Size d = drawing.GetSize();
	if(keepRatio) {
		// Compares the two ratios by cross-multiplying, in 64 bits so that large sizes don't
		// overflow. A 400 x 100 drawing in a 200 x 200 view gives 20000 < 80000, so the width
		// limits it: height 50, from 75 to 125.
		if((int64)sz.cx * d.cy < (int64)sz.cy * d.cx) {
			int h = d.cx ? int((int64)sz.cx * d.cy / d.cx) : sz.cy;
			r.top = (sz.cy - h) / 2;
			r.bottom = r.top + h;
		}
		else if(d.cy) {
			int wd = int((int64)d.cx * sz.cy / d.cy);
			r.left = (sz.cx - wd) / 2;
			r.right = r.left + wd;
		}
	}
	w.PushClipOffset(r.left, r.top, r.right - r.left, r.bottom - r.top);
	w.PlayDrawingIn(0, 0, r.right - r.left, r.bottom - r.top, drawing);
	w.PopState();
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
	// Only the address is kept, so the style must outlive the separator.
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
