/*
 * Keeps one LabelRecord for a captioned widget and paints from it. Setters write into the record
 * and then call the virtual LabelUpdated, where a derived class can react; those for font,
 * wrapping, ink and alignment do so only when the value really changes, while those for text,
 * pictures and paintRect do so on every call. The PaintAt forms all end in the one that takes a
 * Ctrl, and the others pass a null one.
 */
#include <Widgets/Widgets.h>

namespace Qel {

LabelBase& LabelBase::SetLeftImage(const Image& img, int spacing, bool keep)
{
	lbl.leftImage = img;
	lbl.leftSpacing = spacing;
	lbl.keepLeftImage = keep;
	LabelUpdated();
	return *this;
}

LabelBase& LabelBase::SetLabelImage(const Image& img, int spacing, bool keep)
{
	lbl.rightImage = img;
	lbl.rightSpacing = spacing;
	lbl.keepRightImage = keep;
	LabelUpdated();
	return *this;
}

LabelBase& LabelBase::SetPaintRect(const DisplayedValue& v)
{
	lbl.paintRect = v;
	LabelUpdated();
	return *this;
}

LabelBase& LabelBase::AssignText(const char *text)
{
	// A null text is stored as an empty one, which makes the record measure paintRect instead.
	lbl.text = text ? text : "";
	LabelUpdated();
	return *this;
}

LabelBase& LabelBase::SetLabelFont(Font font)
{
	if(lbl.font != font) {
		lbl.font = font;
		LabelUpdated();
	}
	return *this;
}

LabelBase& LabelBase::SetNoWrap(bool b)
{
	if(lbl.noWrap != b) {
		lbl.noWrap = b;
		LabelUpdated();
	}
	return *this;
}

LabelBase& LabelBase::SetLabelInk(Color ink, Color disabledInk)
{
	if(lbl.ink != ink || lbl.disabledInk != disabledInk) {
		lbl.ink = ink;
		lbl.disabledInk = disabledInk;
		LabelUpdated();
	}
	return *this;
}

LabelBase& LabelBase::SetHorzAlign(int align)
{
	if(lbl.horzAlign != align) {
		lbl.horzAlign = align;
		LabelUpdated();
	}
	return *this;
}

LabelBase& LabelBase::SetVertAlign(int align)
{
	if(lbl.vertAlign != align) {
		lbl.vertAlign = align;
		LabelUpdated();
	}
	return *this;
}

Size LabelBase::PaintAt(Ctrl *ctrl, Draw& w, const Rect& r, bool disabled, bool push, bool focus,
                        bool showAccessKeys) const
{
	// The states of this one painting go into a copy, so the stored record stays unchanged and
	// this method can be const.
	LabelRecord copy = lbl;
	copy.disabled = disabled;
	copy.push = push;
	copy.focus = focus;
	return copy.Paint(ctrl, w, r, showAccessKeys);
}

Size LabelBase::PaintAt(Draw& w, const Rect& r, bool disabled, bool push, bool focus,
                        bool showAccessKeys) const
{
	return PaintAt(nullptr, w, r, disabled, push, focus, showAccessKeys);
}

Size LabelBase::PaintAt(Draw& w, int x, int y, int cx, int cy, bool disabled, bool push,
                        bool focus, bool showAccessKeys) const
{
	return PaintAt(nullptr, w, Rect(x, y, x + cx, y + cy), disabled, push, focus, showAccessKeys);
}

} // namespace Qel
