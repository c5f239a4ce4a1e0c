/*
 * Drives a check box whose value is 0, 1 or Null. Set and PutValue pass through Store, which notes
 * an edit when the value differs, while a click changes the value in PerformClick and raises the
 * edit action. Both paths then repaint the part that shows the state and, for an option that
 * enables its box, switch the sibling controls it overlaps. Painting chooses the picture from the
 * value and the visual state.
 */
#include <Widgets/Widgets.h>

namespace Qel {

Option::Option()
{
	SetTransparent();
}

void Option::Store(int v)
{
	// Storing the same value again notes no edit and leaves the siblings' enabling alone.
	if(v == value)
		return;
	value = v;
	NoteEdit();
	RefreshPushState();
	UpdateBoxContent();
}

Option& Option::Set(int v)
{
	Store(v);
	return *this;
}

void Option::PutValue(const Value& v)
{
	int x;
	if(v.GetType() == STRING_V || v.GetType() == WSTRING_V) {
		String s = v.ToString();
		// Empty text becomes Null if Null is allowed; text other than "1" otherwise gives 0.
		x = s == "1" ? 1 : s.IsEmpty() && !notNull ? INT_NULL : 0;
	}
	else {
		x = v.GetInt();
		if(notNull && IsNull(x))
			x = 0;
	}
	Store(x);
}

void Option::PerformClick()
{
	// With two states the cycle is 0, 1, 0; with three it is 0, Null, 1, 0. A Null goes to 1 in
	// either mode.
	value = value == 1 ? 0 : value == 0 && threeState ? INT_NULL : value == 0 ? 1 : 1;
	EditAction();
	RefreshPushState();
	UpdateBoxContent();
}

int Option::BoxImageIndex() const
{
	int base;
	if(switchLook)
		base = value != 0 ? 4 : 0;
	else if(value == 1)
		base = 12;
	else if(IsNull(value) && (!notNull || threeState))
		base = 16;
	else
		base = 8;
	// Pictures come in groups of four, one per visual state. A value of 1 starts at 12, so visual
	// state 2 gives picture 14.
	return base + VisualState();
}

static bool Overlaps(const Rect& a, const Rect& b)
{
	// Rectangles that merely touch do not overlap: with spans 0 to 10 and 10 to 20, the test 10 <
	// 10 fails.
	return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

static bool IsEmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The controls in the box are siblings, not children, so they are found by comparing screen
// rectangles. The option skips itself, or switching off would disable the very control needed to
// switch on again.
void Option::EnableBox(bool enable)
{
	Ctrl *parent = GetParent();
	if(!parent)
		return;
	Rect r = ScreenRect();
	if(IsEmptyRect(r))
		return;
	for(Ctrl *q = parent->FirstChild(); q; q = q->NextSibling()) {
		Rect qr = q->ScreenRect();
		if(q != this && !IsEmptyRect(qr) && Overlaps(r, qr))
			q->SetEnabled(enable);
	}
}

void Option::UpdateBoxContent()
{
	// Null differs from 0, so it enables the siblings just as 1 does.
	if(enableBox && GetParent())
		EnableBox(value != 0);
}

void Option::PointerLeave()
{
	RefreshPushState();
	EndPush();
}

void Option::StateChanged(int reason)
{
	// Repeated on state changes because an earlier attempt does nothing while there is no parent
	// or the rectangle is still empty.
	UpdateBoxContent();
	Pusher::StateChanged(reason);
}

void Option::RefreshPushState()
{
	Size sz = ViewSize();
	// Repaints what shows the state: the header strip of a box, the whole view when the picture is
	// centred without a label, else the picture's column.
	if(boxLook)
		InvalidateFrameXY(0, 0, sz.cx, MeasureLabelText(label, font, INT_MAX).cy);
	else if(!showLabel)
		Invalidate();
	else
		InvalidateFrameXY(0, 0, CtrlsImg::ImageAt(8).GetSize().cx, sz.cy);
}

Size Option::MinimumSize() const
{
	Size b = CtrlsImg::ImageAt(8).GetSize();
	Font f = StdFont();
	int cx = b.cx + (showLabel ? MeasureLabelText(label, f, INT_MAX).cx + 4 : 0);
	int cy = std::max(b.cy, f.GetAscent() + f.GetDescent()) + 2;
	return AddFrameSizes(cx, cy);
}

void Option::PaintView(Draw& w)
{
	Size sz = ViewSize();
	int u = IsUHDMode() ? 2 : 1;
	if(!IsTransparent())
		w.FillRect(0, 0, sz.cx, sz.cy, StyleFace());
	Size b = CtrlsImg::ImageAt(8).GetSize();
	Size t = MeasureLabelText(label, font, INT_MAX);
	int bx = 0, by, ty;
	if(boxLook) {
		bx = t.cy / 2 + 4 * u;
		// The taller of picture and text sits at the top and the other is centred on it: text 20
		// high with a picture of 14 gives ty 0 and by 3.
		if(b.cy < t.cy) {
			ty = 0;
			by = (t.cy - b.cy) / 2;
		}
		else {
			ty = (b.cy - t.cy) / 2;
			by = 0;
		}
	}
	else {
		ty = (sz.cy - t.cy) / 2;
		if(showLabel)
			by = ty + (t.cy - b.cy) / 2;
		else {
			bx = (sz.cx - b.cx) / 2;
			by = (sz.cy - b.cy) / 2;
		}
	}
	w.DrawImage(bx, by, CtrlsImg::ImageAt(BoxImageIndex()));
	if(showLabel) {
		int tx = bx + b.cx + 2 * u;
		Color ink = !ShowsEnabled() || !IsEditable() ? StyleDisabled()
		          : IsNull(textColor)                ? LabelInkFor(this)
		                                             : textColor;
		DrawLabelText(w, tx, ty, t.cx, label, font, ink, ShowsAccessKeys() ? dword(accessKey) : 0);
		if(HasFocus()) {
			int l = std::max(0, tx), tp = std::max(0, ty - u);
			int r = std::min(sz.cx, std::max(l, tx + t.cx + 3 * u));
			int bt = std::max(tp, std::min(sz.cy, ty - u + t.cy + 2 * u));
			DrawFocusRect(w, l, tp, r - l, bt - tp, StyleText());
		}
	}
	if(boxLook) {
		w.PushState();
		// Keeps the box frame from being drawn through the picture and the label; PopState lifts
		// the exclusion again.
		w.ExcludeClip(bx - 3 * u, 0, b.cx + t.cx + 8 * u, t.cy);
		PaintLabelBoxFrame(w, sz, Color(), t.cy / 2);
		w.PopState();
	}
}

} // namespace Qel
