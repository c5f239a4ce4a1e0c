// The resize grip of a window's bottom-right corner.
#include <Widgets/Widgets.h>

namespace Qel {

// Offers a resize only while the top ctrl is a resizable window that is not maximized. Painting,
// pressing and the pointer picture ask WindowResizable() anew, so a change of the window's state
// needs no word to the grip.
static Image SizeGripDefault() { return CtrlsImg::ImageAt(46); }

const Image& SizeGripImage::Get()            { return SkinSetting<Image, SizeGripDefault>::Get(); }
void         SizeGripImage::Set(const Image& img) { SkinSetting<Image, SizeGripDefault>::Set(img); }

SizeGrip::SizeGrip()
{
	// The shift gives 1 or 2: the frame is 14 wide normally, 28 in UHD mode.
	int k = 1 << IsUHDMode();
	SetTransparent();
	SetWantsFocus(false);
	AnchorRight(0, 12 * k);
	AnchorBottom(0, 12 * k);
	frameWidth = 14 * k;
	if(Ctrl *p = GetParent())
		p->SyncLayout(1);
}

bool SizeGrip::WindowResizable() const
{
	// Null when the top ctrl is no TopWindow, which then counts as not resizable.
	const TopWindow *w = dynamic_cast<const TopWindow *>(TopCtrlConst());
	return w && (w->GetStyleFlags() & TopWindow::RESIZABLE) && w->GetWindowState() != 1;
}

void SizeGrip::PaintView(Draw& w)
{
	Size sz = ViewSize();
	if(!IsTransparent())
		w.FillRect(0, 0, sz.cx, sz.cy, StyleFace());
	if(ReturnTrue() && WindowResizable()) {
		Image img = CtrlsImg::ImageAt(46);
		Size isz = img.GetSize();
		w.DrawImage(sz.cx - isz.cx, sz.cy - isz.cy, img);
	}
}

void SizeGrip::LeftPress(Point, dword)
{
	if(WindowResizable())
		const_cast<Ctrl *>(TopCtrlConst())->StartCornerResize();
}

Image SizeGrip::PointerImage(Point, dword)
{
	return ReturnTrue() && WindowResizable() ? SizeNWSECursorImage() : ArrowCursorImage();
}

} // namespace Qel
