// Opening animation of pop-up windows (tips, menus, drop-down tables): for at most 150 ms the
// window fades in or slides and grows from where it was placed into its target rectangle.
#pragma once

namespace Qel {

enum { POPUP_ANIMATE_NONE = 0, POPUP_ANIMATE_SLIDE = 1, POPUP_ANIMATE_FADE = 2 };

// Runs synchronously and ends with the window at the target, fully opaque. A negative mode
// takes the system's choice. Painting between the steps runs the window's own handlers, which
// may close or destroy it: the answer is false when the pop-up did not survive, and then it
// has not been touched since.
bool AnimatePopup(Ctrl& ctrl, const Rect& target, int mode = -1);
bool AnimatePopupAt(Ctrl& ctrl, int x, int y, int cx, int cy, int mode = -1);

} // namespace Qel
