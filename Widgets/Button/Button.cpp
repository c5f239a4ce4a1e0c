/*
 * Draws push buttons and gives them window roles, on top of the press handling in Pusher.
 * Painting, margins and transparency go through ActualStyle, which picks a style afresh from
 * placement, role and focus unless one was set explicitly. Because that choice depends on focus, a
 * button that gains or loses it repaints the OK buttons of its window. Enter and Escape reach a
 * role button through ShortcutKey, where the key press starts a push and the release performs the
 * click.
 */
#include <Widgets/Widgets.h>

namespace Qel {

Button::Button()
{
	font = Font::Null();   // the style's font until one is set
}

Button& Button::TakeRole(int r, const Image ButtonStyle::*roleImage)
{
	// Only a missing image is filled in from the style; one already present stays, whatever set
	// it.
	if(image.IsEmpty() || image.GetSize() == Size(0, 0))
		image = ActualStyle().*roleImage;
	role = byte(r);
	Invalidate();
	return *this;
}

Button& Button::MakeOk()     { return TakeRole(OK, &ButtonStyle::okImage); }
Button& Button::MakeCancel() { return TakeRole(CANCEL, &ButtonStyle::cancelImage); }
Button& Button::MakeExit()   { return TakeRole(EXIT, &ButtonStyle::exitImage); }

Button& Button::UseStyle(const ButtonStyle& s)
{
	// Only the address is kept, so the style must outlive its use here.
	if(style != &s) {
		style = &s;
		SyncLayout(1);
		Invalidate();
	}
	return *this;
}

Button& Button::AutoStyle()
{
	style = nullptr;
	SyncLayout(1);
	Invalidate();
	return *this;
}

Button& Button::UseImage(const Image& img)
{
	image = img;
	monoImage = false;
	Invalidate();
	return *this;
}

Button& Button::UseLabelImage(const Image& img)
{
	image = img;
	monoImage = true;
	Invalidate();
	return *this;
}

const ButtonStyle& Button::PlacementStyle() const
{
	if(!IsInFrame())
		return ButtonStyle::Normal();
	Ctrl *parent = GetParent();
	// A frame button in a parent 200 wide gets the left style only if its right edge is below 100.
	if(parent && PlacedRect().right < parent->GetSize().cx / 2)
		return ButtonStyle::LeftEdge();
	return ButtonStyle::Edge();
}

const ButtonStyle& Button::ActualStyle() const
{
	if(style)
		return *style;
	const ButtonStyle *s = &PlacementStyle();
	Ctrl *focus = GetFocusCtrl();
	if(role == OK) {
		// The OK button looks default unless another button of the same window has the focus,
		// since Enter then belongs to that one.
		Button *b = dynamic_cast<Button *>(focus);
		if(!b || b == this || b->TopCtrlConst() != TopCtrlConst())
			s = &ButtonStyle::OkDefault();
	}
	if(focus == this && s->focusAsDefault)
		s = &ButtonStyle::OkDefault();
	return *s;
}

void Button::PaintView(Draw& w)
{
	const ButtonStyle& s = ActualStyle();
	Size sz = ViewSize();
	bool enabled = ShowsEnabled();
	LabelRecord l;
	l.text = label;
	l.font = IsNull(font) ? s.font : font;
	l.leftImage = image;
	l.disabled = !enabled;
	l.leftSpacing = !label.IsEmpty() && !image.IsEmpty() ? 4 : 0;
	if(*label == 1)
		l.horzAlign = 1;
	l.accessKey = ShowsAccessKeys() ? dword(accessKey) : 0;
	int i = VisualState();
	PaintLook(w, Rect(0, 0, sz.cx, sz.cy), s.look[i]);
	l.ink = s.textColor[i];
	if(monoImage)
		l.leftImageColor = s.imageColor[i];
	// The label keeps 3 pixels free on each side, hence the 6 off width and height; a push shifts
	// it by the style's offset.
	Point at(3, 3);
	if(pushed || keyPushed)
		at = Point(at.x + s.pressOffset.x, at.y + s.pressOffset.y);
	l.Paint(w, at.x, at.y, sz.cx - 6, sz.cy - 6, true);
	if(GetFocusCtrl() == this) {
		int m = s.focusMargin;
		DrawFocusRect(w, m, m, sz.cx - 2 * m, sz.cy - 2 * m, StyleText());
	}
}

void Button::PointerLeave()
{
	Invalidate();
	Pusher::PointerLeave();
}

bool Button::KeyInput(dword key, int)
{
	bool down = key == K_ENTER || key == K_SPACE;
	bool up = key == (K_ENTER | K_KEYUP) || key == (K_SPACE | K_KEYUP);
	if(!IsEditable()) {
		if(key == K_ENTER)
			return true;   // swallowed, so Enter does not reach the window's OK button
		return key == (K_ENTER | K_KEYUP) && FinishPush();
	}
	if(down) {
		KeyPush();
		return true;
	}
	return up && FinishPush();
}

static void RefreshOkButtonsIn(Ctrl *q)
{
	for(Ctrl *c = q->FirstChild(); c; c = c->NextSibling()) {
		Button *b = dynamic_cast<Button *>(c);
		if(b && b->GetRole() == Button::OK)
			b->Invalidate();
		RefreshOkButtonsIn(c);
	}
}

void Button::RefreshOkButtons()
{
	if(Ctrl *top = TopCtrl())
		RefreshOkButtonsIn(top);
}

void Button::FocusGained()
{
	RefreshOkButtons();
	Pusher::FocusGained();
}

void Button::FocusLost()
{
	RefreshOkButtons();
	Pusher::FocusLost();
}

bool Button::ShortcutKey(dword key)
{
	if(Pusher::ShortcutKey(key))
		return true;
	// Dropping the release bit lets one test accept both halves of a keystroke.
	dword k = key & ~dword(K_KEYUP);
	bool accepted = (k == K_ESCAPE && (role == CANCEL || role == EXIT)) ||
	                (k == K_ENTER && (role == OK || role == EXIT));
	if(!accepted)
		return false;
	if(!(key & K_KEYUP)) {
		if(IsEditable())
			KeyPush();
		return true;
	}
	// The press was not seen here, or its push was cancelled: the release is consumed without a
	// click.
	if(!keyPushed)
		return true;
	EndPush();
	if(!IsEditable())
		return false;
	PerformClick();
	return true;
}

dword Button::UsedAccessKeys() const
{
	return role == OK || role == EXIT ? 1 : Pusher::UsedAccessKeys();
}

void Button::DistributeAccessKeys(dword used)
{
	// A button with a role gets no automatically chosen access key.
	if(role == NONE)
		Pusher::DistributeAccessKeys(used);
}

void Button::ArrangeChildren()
{
	SetTransparent(ActualStyle().transparent);
}

} // namespace Qel
