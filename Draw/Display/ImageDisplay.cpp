// The image displays: centred, centred with an outline, stretched, and fitted.
#include <Draw/Draw.h>

namespace Qel {

namespace {

// The paper, then the image of q (nothing more when it is empty).
Image Prepare(Draw& w, const Rect& r, const Value& q, Color paper)
{
	w.FillRect(r, paper);
	return Image(q);
}

// An image larger than r gets a negative offset and sticks out on both sides: in a width of 100,
// an image 30 wide starts at 35, one 130 wide at -15.
Point Centered(const Rect& r, Size sz)
{
	return Point(r.left + (r.right - r.left - sz.cx) / 2, r.top + (r.bottom - r.top - sz.cy) / 2);
}

Size ImageSize(const Value& q)
{
	return Image(q).GetSize();
}

} // namespace

void CenteredImageDisplayCls::Paint(Draw& w, const Rect& r, const Value& q, Color, Color paper, dword) const
{
	Image img = Prepare(w, r, q, paper);
	// Prepare has already filled the paper, so a value without an image still clears what the
	// rectangle showed before.
	if(img.IsEmpty())
		return;
	Point p = Centered(r, img.GetSize());
	w.DrawImage(p.x, p.y, img);
}

Size CenteredImageDisplayCls::GetStdSize(const Value& q) const { return ImageSize(q); }

void CenteredHighlightImageDisplayCls::Paint(Draw& w, const Rect& r, const Value& q, Color, Color paper,
                                             dword) const
{
	Image img = Prepare(w, r, q, paper);
	if(img.IsEmpty())
		return;
	Point p = Centered(r, img.GetSize());
	// The outline takes the style's paper colour, not the paper argument, which only fills the
	// background.
	DrawImageWithOutline(w, p.x, p.y, img, true, true, StylePaper());
}

Size CenteredHighlightImageDisplayCls::GetStdSize(const Value& q) const { return ImageSize(q); }

void ImageDisplayCls::Paint(Draw& w, const Rect& r, const Value& q, Color, Color paper, dword) const
{
	Image img = Prepare(w, r, q, paper);
	Size sz = r.GetSize();
	// A collapsed rectangle gives no usable target size for the rescale.
	if(img.IsEmpty() || sz.cx <= 0 || sz.cy <= 0)
		return;
	w.DrawImage(r.left, r.top, RescaleImageWhole(img, sz));
}

Size ImageDisplayCls::GetStdSize(const Value& q) const { return ImageSize(q); }

void FittedImageDisplayCls::Paint(Draw& w, const Rect& r, const Value& q, Color, Color paper, dword) const
{
	Image img = Prepare(w, r, q, paper);
	if(img.IsEmpty())
		return;
	Size isz = img.GetSize(), rsz = r.GetSize();
	if(rsz.cx <= 0 || rsz.cy <= 0)
		return;
	Size fit;
	// Compares the aspect ratios by cross-multiplying, in 64 bits so that large sizes do not
	// overflow. For a 100 x 100 rectangle and a 200 x 50 image, 5000 < 20000, so the width is the
	// limit and the fit is 100 x 25.
	if((int64)rsz.cx * isz.cy < (int64)rsz.cy * isz.cx)
		fit = Size(rsz.cx, IntMulDiv(isz.cy, rsz.cx, isz.cx));
	else
		fit = Size(IntMulDiv(isz.cx, rsz.cy, isz.cy), rsz.cy);
	// The computed side of a very thin image can come out as zero; then only the paper shows.
	if(fit.cx <= 0 || fit.cy <= 0)
		return;
	// One side of the fit equals the rectangle's, so only the other is really centred: the 100 x
	// 25 fit lands 37 pixels down.
	w.DrawImage(r.left + ((rsz.cx - fit.cx) >> 1), r.top + ((rsz.cy - fit.cy) >> 1),
	            CachedRescaleImageWhole(img, fit));
}

Size FittedImageDisplayCls::GetStdSize(const Value& q) const { return ImageSize(q); }

// Function-local statics are built on first use and last until the program ends, so callers may
// keep pointers to them.
const Display& CenteredImageDisplay()          { static CenteredImageDisplayCls d; return d; }
const Display& CenteredHighlightImageDisplay() { static CenteredHighlightImageDisplayCls d; return d; }
const Display& ImageDisplay()                  { static ImageDisplayCls d; return d; }
const Display& FittedImageDisplay()            { static FittedImageDisplayCls d; return d; }

} // namespace Qel
