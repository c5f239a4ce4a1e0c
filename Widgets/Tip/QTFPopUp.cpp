// The rich-text pop-up that closes when it loses activation, and the description mode that
// shows a ctrl's description in it.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

// A ring in the text colour around a ring in the face colour.
const BorderLevel sPopUpLevels[] = {
	{StyleText, StyleText, StyleText, StyleText},
	{StyleFace, StyleFace, StyleFace, StyleFace},
};
const BorderTable sPopUpTable = {2, sPopUpLevels};

BorderFrame& PopUpBorder()
{
	static BorderFrame frame(&sPopUpTable);
	return frame;
}

} // namespace

QTFPopUp::QTFPopUp()
{
	SetAllMargins(5);
	SetBackground(Color(255, 255, 192));
	SetFrame(PopUpBorder());
}

void QTFPopUp::PopUp(Ctrl *owner)
{
	if(IsWindowOpen())
		CloseWindow();
	Rect r(0, 0, width, maxheight);
	GetFrame(0).FrameLayout(r);
	// FrameLayout has reduced r by the frame, so the frame's share of maxheight is added back to
	// the text height: with maxheight 400, r 396 high and text 100 high, h is 104.
	int h = std::min(GetText().GetHeight(Zoom(1, 1), r.right - r.left) + maxheight - (r.bottom - r.top),
	                 maxheight);
	Point p = GetPointerPos();
	Rect wa = WorkAreaAt(p);
	Rect q;
	q.top = std::max(wa.top, p.y + 16);
	q.bottom = q.top + h;
	// A window that would cross the lower edge moves up by the excess: with the edge at 1000, the
	// pointer at y = 950 and h = 100, top goes from 966 to 900.
	if(q.bottom > wa.bottom) {
		q.top -= q.bottom - wa.bottom;
		q.bottom = wa.bottom;
	}
	q.left = std::max(wa.left, p.x - width / 2);
	q.right = q.left + width;
	if(q.right > wa.right) {
		q.left -= q.right - wa.right;
		q.right = wa.right;
	}
	// Stays false while the window opens, so a CloseIfOpen called meanwhile does nothing.
	open = false;
	PlaceRect(q);
	PteHandle<Ctrl> self(this);
	OpenPopup(owner, true, true, false, false);
	// Opening may destroy this object, so self is tested before any member is used.
	if(!self || !IsWindowOpen())
		return;
	ForceFocus();
	open = true;
}

void QTFPopUp::CloseIfOpen()
{
	if(open) {
		// Cleared first, so a nested call during the closing does not close again.
		open = false;
		CloseWindow();
	}
}

QTFPopUp& SharedDescriptionPopUp()
{
	static QTFPopUp popup;
	return popup;
}

String FindDescription(Ctrl *ctrl)
{
	for(; ctrl; ctrl = ctrl->GetParent()) {
		String s = ctrl->GetInfoText2();
		if(!s.IsEmpty())
			return s;
	}
	return String();
}

void PerformDescription()
{
	TopWindow *w = GetActiveTopWindow();
	if(!w)
		return;
	Vector<Image> cursors;
	cursors.Add(CtrlImg::HelpCursor0());
	cursors.Add(CtrlImg::HelpCursor1());
	PteHandle<Ctrl> window(w);
	// The window may be gone by the time the loop returns, so its handle is tested before w is
	// used again.
	if(!PointLoop(*w, cursors, 300) || !window)
		return;
	Rect r = w->ScreenRect();
	Point p = GetPointerPos();
	p = Point(p.x - r.left, p.y - r.top);
	Ctrl *c = ChildAtPoint(w, p, true);
	String desc = FindDescription(c ? c : w);
	if(desc.IsEmpty())
		return;
	QTFPopUp& popup = SharedDescriptionPopUp();
	popup.SetQtf(desc, *RichTextZoomValue());
	popup.PopUp(w);
}

} // namespace Qel
