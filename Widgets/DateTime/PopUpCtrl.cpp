// The pop-up control base and the percent bar.
#include <Widgets/Widgets.h>

namespace Qel {

// Lets controls open as a pop-up window and close again, and provides a bar that sets a
// percentage. PopUp closes a window still open, lets PrepareOpen refresh the content and only then
// opens; WindowDeactivated is the way back. In the bar, SetPos and TakePoint keep the percentage
// and the pixel edge of the fill in step.
void PopUpCtrl::PopUp(Ctrl *owner, const Rect& r)
{
	CloseWindow();
	PrepareOpen();
	PlaceRect(r);
	OpenPopup(owner, true, true, DropShadows());
}

void PopUpCtrl::UseSkinImage()
{
	image = Image();
	skinImage = true;
}

Image PopUpCtrl::GetPopUpImage() const { return skinImage ? CtrlImg::Bg() : image; }

void PopUpCtrl::WindowDeactivated()
{
	// A containing pop-up that set this does the closing, so nothing else happens here.
	if(WhenDeactivate) {
		WhenDeactivate();
		return;
	}
	if(IsWindowOpen() && IsPopUp()) {
		WhenPopDown();
		IgnoreMouseUntilRelease();
		CloseWindow();
	}
}

LineCtrl::LineCtrl()
{
	SetBackPaint(1);
}

// For input a square bar is horizontal; for painting it is vertical.
static bool InputVertical(Size sz) { return sz.cy > sz.cx; }

void LineCtrl::SetPos(int percent)
{
	Size sz = GetSize();
	int length = std::max(sz.cx, sz.cy);
	pos = percent;
	// Upright bars measure pixels from the top: 25 percent of 200 gives 150, and the fill runs
	// from there down.
	pixel = InputVertical(sz) ? length - percent * length / 100 : percent * length / 100;
	Invalidate();
}

void LineCtrl::TakePoint(Point p)
{
	Size sz = GetSize();
	bool vertical = InputVertical(sz);
	int length = std::max(sz.cx, sz.cy);
	if(length <= 0)
		return;
	int v = std::clamp(vertical ? p.y : p.x, 0, length);
	pixel = v;
	pos = vertical ? (length - v) * 100 / length : v * 100 / length;
	Invalidate();
	RunAction();
}

void LineCtrl::LeftPress(Point p, dword)
{
	GrabPointer();
	TakePoint(p);
}

void LineCtrl::PointerMove(Point p, dword)
{
	if(HoldsCapture())
		TakePoint(p);
}

void LineCtrl::LeftRelease(Point, dword)
{
	ReleasePointer();
}

void LineCtrl::PaintView(Draw& w)
{
	Size sz = ViewSize();
	w.FillRect(0, 0, sz.cx, sz.cy, Color(240, 240, 240));
	if(pixel < 0)
		return;
	Color fill = BlendColors(StyleHighlight(), Color(255, 255, 255), 200);
	if(sz.cy >= sz.cx)
		w.FillRect(0, pixel, sz.cx, sz.cy - pixel, fill);
	else
		w.FillRect(0, 0, std::min(sz.cx, pixel), sz.cy, fill);
}

} // namespace Qel
