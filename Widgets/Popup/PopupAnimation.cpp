// The pop-up animation: fade by window opacity, or slide each edge that lies inside the target
// outward in proportion to the time, painting between the steps.
#include <Widgets/Widgets.h>

namespace Qel {

static const int POPUP_ANIMATION_MS = 150;

// The slide step at e ms: only edges inside the target move, and a rectangle that started at
// full size but displaced keeps that size, so it moves rather than stretches.
static Rect SlideStep(const Rect& s, const Rect& t, int e)
{
	Rect r = s;
	if(t.left < s.left)
		r.left = s.left - (s.left - t.left) * e / POPUP_ANIMATION_MS;
	if(t.top < s.top)
		r.top = s.top - (s.top - t.top) * e / POPUP_ANIMATION_MS;
	if(t.right > s.right)
		r.right = s.right + (t.right - s.right) * e / POPUP_ANIMATION_MS;
	if(t.bottom > s.bottom)
		r.bottom = s.bottom + (t.bottom - s.bottom) * e / POPUP_ANIMATION_MS;
	if(r.right - r.left > t.right - t.left)
		r.right = r.left + (t.right - t.left);
	if(r.bottom - r.top > t.bottom - t.top)
		r.bottom = r.top + (t.bottom - t.top);
	return r;
}

bool AnimatePopup(Ctrl& ctrl, const Rect& target, int mode)
{
	if(mode < 0)
		mode = PopupAnimationKind();
	PteHandle<Ctrl> alive(&ctrl);
	auto stands = [&] { return alive && alive->IsWindowOpen(); };
	Rect s = ctrl.PlacedRect();
	int t0 = GetElapsedTicks(0);
	int e = 0;
	if(mode == POPUP_ANIMATE_SLIDE || mode == POPUP_ANIMATE_FADE)
		while(stands() && (e = GetElapsedTicks(t0)) <= POPUP_ANIMATION_MS) {
			if(mode == POPUP_ANIMATE_FADE)
				ctrl.SetWindowAlpha(byte(e * 255 / POPUP_ANIMATION_MS));
			else {
				Rect r = SlideStep(s, target, e);
				ctrl.PlaceRect(r);
				if(r == target)
					break;
			}
			if(!stands())
				return false;
			ctrl.FlushPaint();
			Sleep(0);
		}
	if(!alive)
		return false;
	ctrl.PlaceRect(target);
	if(alive)
		ctrl.SetWindowAlpha(255);
	return stands();
}

bool AnimatePopupAt(Ctrl& ctrl, int x, int y, int cx, int cy, int mode)
{
	return AnimatePopup(ctrl, Rect(x, y, x + cx, y + cy), mode);
}

} // namespace Qel
