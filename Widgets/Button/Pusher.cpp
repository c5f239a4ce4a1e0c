/*
 * Turns pointer and key events into pushes and clicks. A push starts in LeftPress or KeyPush,
 * shows through VisualState, and ends in EndPush, after which LeftRelease or FinishPush may
 * perform the click. Both read the push bits before EndPush clears them, and click only if the
 * control is still editable. Leaving with the pointer, cancelling the tracking or losing the focus
 * during a keyboard push ends it with no click.
 */
#include <Widgets/Widgets.h>

namespace Qel {

Pusher::Pusher()
{
	SetInitialFocus(false);   // a push control never takes a window's first focus
}

Pusher& Pusher::AssignLabel(const char *text)
{
	accessKey = int(ExtractAccessKey(text, label) & 0xffff);
	Invalidate();
	return *this;
}

Pusher& Pusher::SetFont(Font f)
{
	font = f;
	Invalidate();
	return *this;
}

int Pusher::VisualState() const
{
	if(!ShowsEnabled())
		return CTRL_DISABLED;
	if(pushed || keyPushed)
		return CTRL_PRESSED;
	return IsUnderPointer() ? CTRL_HOT : CTRL_NORMAL;
}

void Pusher::EndPush()
{
	pushed = keyPushed = false;
	RefreshPushState();
}

void Pusher::LeftPress(Point, dword)
{
	if(clickFocus || GetButtonStyleFlag())
		TakeFocus();
	if(!IsEditable())
		return;
	pushed = true;
	RefreshPushState();
	if(pressCallback)
		pressCallback();
	GrabPointer();
}

void Pusher::PointerMove(Point, dword)
{
	if(!IsEditable() || !HoldsCapture())
		return;
	Point p = GetPointerPos();
	Rect r = ScreenViewRect();
	// Right and bottom are exclusive: with left 10 and right 30, x 29 is inside and 30 is not.
	bool inside = p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
	if(inside != pushed) {
		pushed = inside;
		RefreshPushState();
	}
}

void Pusher::LeftAutoRepeat(Point, dword)
{
	if(IsEditable() && repeatCallback)
		repeatCallback();
}

void Pusher::LeftRelease(Point, dword)
{
	bool was = pushed || keyPushed;
	EndPush();
	if(was && IsEditable())
		PerformClick();
}

void Pusher::PointerLeave()        { EndPush(); }
void Pusher::CancelTracking()      { EndPush(); }
void Pusher::DropPush()            { EndPush(); }

void Pusher::KeyPush()
{
	if(!IsEditable())
		return;
	// Key repeat arrives as further presses; they must not start a second push.
	if(keyPushed) {
		if(repeatCallback)
			repeatCallback();
		return;
	}
	pushed = keyPushed = true;
	RefreshPushState();
	if(pressCallback)
		pressCallback();
}

bool Pusher::FinishPush()
{
	bool was = pushed || keyPushed;
	EndPush();
	if(!was || !IsEditable())
		return false;
	PerformClick();
	return true;
}

bool Pusher::KeyInput(dword key, int)
{
	if(!IsEditable())
		return false;
	if(key == K_SPACE) {
		KeyPush();
		return true;
	}
	if(key == (K_SPACE | K_KEYUP))
		return FinishPush();
	return false;
}

void Pusher::ClickVisually()
{
	if(!IsEnabled() || !IsEditable())
		return;
	KeyPush();
	// Paint now and wait briefly, or the pushed look would be gone before it could be seen.
	FlushPaint();
	Sleep(50);
	FinishPush();
}

bool Pusher::ShortcutKey(dword key)
{
	if(!MatchAccessKey(dword(accessKey), key))
		return false;
	ClickVisually();
	return true;
}

dword Pusher::UsedAccessKeys() const
{
	return AccessKeyBit(accessKey);
}

void Pusher::DistributeAccessKeys(dword used)
{
	if(!accessKey) {
		accessKey = int(ChooseAccessKey(label, used) & 0xffff);
		if(accessKey)
			Invalidate();
		// Marks the new key as taken before the set is passed on.
		used |= AccessKeyBit(accessKey);
	}
	Ctrl::DistributeAccessKeys(used);
}

void Pusher::FocusGained()
{
	RefreshFocusState();
}

void Pusher::FocusLost()
{
	if(keyPushed)
		EndPush();
	RefreshFocusState();
}

void Pusher::StateChanged(int reason)
{
	Ctrl::StateChanged(reason);
	if(keyPushed) {
		// Key releases go to the window with the focus, so a push held here could stay stuck once
		// the focus leaves.
		Ctrl *top = TopCtrl();
		if(!top || !top->HasFocusWithin())
			EndPush();
	}
}

} // namespace Qel
