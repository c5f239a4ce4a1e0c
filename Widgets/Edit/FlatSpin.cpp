// Flat buttons, the flat spin and the data pusher.
#include <Widgets/Widgets.h>

namespace Qel {

FlatButton::FlatButton()
{
	SetTransparent();
}

void FlatButton::PaintView(Draw& w)
{
	Size sz = ViewSize();
	Size isz = image.GetSize();
	int p = VisualState() == CTRL_PRESSED ? 1 : 0;
	// A pressed picture moves one pixel down and one pixel the way it points.
	int x = (sz.cx - isz.cx) / 2 + (pointsLeft ? -p : p);
	int y = (sz.cy - isz.cy) / 2 + p;
	if(highlight)
		w.DrawImageColored(x, y, image, IsUnderPointer() ? StyleHighlightText() : Color(0, 0, 0));
	else
		w.DrawImage(x, y, image);
}

void DrawFourColourFrame(Draw& w, const Rect& r, Color left, Color top, Color right, Color bottom)
{
	int cx = r.right - r.left, cy = r.bottom - r.top;
	w.FillRect(r.left, r.top, 1, cy, left);
	w.FillRect(r.right - 1, r.top, 1, cy, right);
	w.FillRect(r.left, r.top, cx, 1, top);
	w.FillRect(r.left, r.bottom - 1, cx, 1, bottom);
}

FlatSpin::FlatSpin()
{
	font = StdFont();
	font.Bold();
	left.SetImage(CtrlImg::smallleft()).SetPointsLeft(true);
	right.SetImage(CtrlImg::smallright()).SetPointsLeft(false);
	*this << left << right;
	SetTransparent();
}

// The size measured here is what PaintView centres by and PointerMove tests against. It uses the
// font of the moment, so call SetFont before SetText.
FlatSpin& FlatSpin::SetText(const String& s)
{
	text = s;
	textSize = MeasureString(text, font);
	Invalidate();
	return *this;
}

FlatSpin& FlatSpin::SetFont(Font f)
{
	font = f.Bold();
	return *this;
}

FlatSpin& FlatSpin::SetTips(const char *leftTip, const char *rightTip)
{
	left.SetTip(leftTip);
	right.SetTip(rightTip);
	return *this;
}

FlatSpin& FlatSpin::SetActions(const Function<void()>& leftAction, const Function<void()>& rightAction)
{
	left.SetAction(leftAction);
	right.SetAction(rightAction);
	return *this;
}

// Measures the string passed in, not the current text, so a caller can reserve room for its
// longest one. Each arrow adds its width plus half of it, at least 8: a 6 pixel arrow takes 14, a
// 20 pixel arrow 30.
int FlatSpin::PreferredWidth(const String& s, bool withButtons) const
{
	int w = MeasureString(s, font).cx;
	if(withButtons) {
		int lw = left.GetImage().GetWidth(), rw = right.GetImage().GetWidth();
		w += lw + std::max(lw / 2, 8) + rw + std::max(rw / 2, 8);
	}
	return w;
}

int FlatSpin::PreferredHeight() const
{
	// A missing arrow image still counts as 8 pixels.
	auto h = [](const Image& img) { return img.IsEmpty() ? 8 : img.GetHeight() + 8; };
	return std::max({ font.GetAscent() + font.GetDescent(), h(left.GetImage()), h(right.GetImage()) });
}

void FlatSpin::ArrangeChildren()
{
	left.AnchorLeft(0, left.GetImage().GetWidth() + 8).AnchorVertStretch(0, 0);
	right.AnchorRight(0, right.GetImage().GetWidth() + 8).AnchorVertStretch(0, 0);
}

void FlatSpin::PaintView(Draw& w)
{
	Size sz = ViewSize();
	// Set afresh at each paint, so the underline comes and goes with textHot.
	font.Underline(textHot);
	w.DrawTextUtf8((sz.cx - textSize.cx) / 2, (sz.cy - textSize.cy) / 2, text, font, StyleHighlightText());
}

void FlatSpin::PointerMove(Point p, dword)
{
	if(!textClickable)
		return;
	int cx = ViewSize().cx;
	// The text's own band only: a view 100 wide with text 40 wide is hot from 30 to 70, both ends
	// included.
	bool hot = (cx - textSize.cx) / 2 <= p.x && p.x <= (cx + textSize.cx) / 2;
	if(hot != textHot) {
		textHot = hot;
		Invalidate();
	}
}

void FlatSpin::LeftPress(Point, dword)
{
	// Relies on PointerMove having set textHot, so a press beside the text does nothing.
	if(textHot)
		RunAction();
}

void FlatSpin::PointerLeave()
{
	textHot = false;
	Invalidate();
}

Image FlatSpin::PointerImage(Point, dword)
{
	return textClickable && textHot ? CtrlImg::HandCursor() : ArrowCursorImage();
}

// The data pusher.

DataPusher::DataPusher() : convert(&GetNoConvert()), display(&StdDisplay())
{
	Init();
}

DataPusher::DataPusher(const Display& d) : convert(&GetNoConvert()), display(&d)
{
	Init();
}

DataPusher::DataPusher(const Convert& c, const Display& d) : convert(&c), display(&d)
{
	Init();
}

// Shared by the constructors. The edge gets its style and state before it is installed as frame 0.
void DataPusher::Init()
{
	SyncEdge();
	PutFrame(0, edge);
}

DataPusher& DataPusher::SetNullText(const char *text, Font font, Color ink)
{
	WString t = String(text).ToWString();
	// Nothing is repainted when text, font and ink are all unchanged.
	if(!t.IsEqual(nullText) || !(font == nullFont) || ink != nullInk) {
		nullText = t;
		nullFont = font;
		nullInk = ink;
		Invalidate();
	}
	return *this;
}

DataPusher& DataPusher::SetNullText(const char *text, Color ink)
{
	return SetNullText(text, StdFont(), ink);
}

// Changes the shown value without EditRefresh, which PutValue calls; an equal value does nothing
// in either.
void DataPusher::SetValueNoEdit(const Value& v)
{
	if(!data.IsEqual(v)) {
		data = v;
		Invalidate();
	}
}

// The action refresh runs even when PutValue found the value unchanged.
void DataPusher::SetDataAction(const Value& v)
{
	PutValue(v);
	EditActionRefresh();
}

void DataPusher::PutValue(const Value& v)
{
	if(!data.IsEqual(v)) {
		data = v;
		EditRefresh();
	}
}

// The hook runs first, so it can still set up the value or state that AfterPush, by default the
// action, goes on to use.
void DataPusher::PerformClick()
{
	if(editHook)
		editHook();
	AfterPush();
}

Color DataPusher::PaperColor() const
{
	if(IsPushed())
		return BlendColors(StyleHighlight(), StyleFace(), 235);
	return ShowsEnabled() && IsEditable() ? StylePaper() : StyleFace();
}

// Reads the default style again each time, so a changed skin shows at the next state change.
// PaperColor depends on the pushed and enabled states, which is why the state handlers come
// through here.
void DataPusher::SyncEdge()
{
	const EditFieldStyle& s = EditFieldStyle::Default();
	edge.Set(this, s.edge, s.activeEdge);
	edge.SetHot(IsUnderPointer());
	edge.ForceState(IsPushed() ? 1 : 0);
	edge.SetColor(s.colorEdge, PaperColor());
	InvalidateFrame();
}

void DataPusher::PaintView(Draw& w)
{
	Size sz = ViewSize();
	Rect r(0, 0, sz.cx, sz.cy);
	Color paper = PaperColor();
	w.FillRect(r, paper);
	r.left += 2;
	r.right -= 2;
	r.top += 1;
	r.bottom -= 1;
	// At low effects levels a push shifts the content one pixel right and down; the null text
	// below uses the same r and moves along.
	if(IsPushed() && GuiEffectsLevel() <= 1)
		r = Rect(r.left + 1, r.top + 1, r.right + 1, r.bottom + 1);
	w.PushClip(r.left, r.top, r.right - r.left, r.bottom - r.top);
	// Tells the display about the state: 8 is set when the control is not editable, 2 when it has
	// the focus.
	dword style = (IsEditable() ? 0 : 8) | (HasFocus() ? 2 : 0);
	display->Paint(w, r, convert->Format(data), ShowsEnabled() ? StyleText() : StyleDisabled(), paper, style);
	w.PopState();
	if(HasFocus())
		DrawFocusRect(w, 0, 0, sz.cx, sz.cy, StyleText());
	// Painted last, over whatever the display drew for the null value.
	if(data.IsNull() && !nullText.IsEmpty()) {
		int y = r.top + (r.bottom - r.top - (nullFont.GetAscent() + nullFont.GetDescent())) / 2;
		w.DrawText(r.left, y, 0, nullText.Begin(), nullText.GetCount(), nullFont, nullInk);
	}
}

} // namespace Qel
