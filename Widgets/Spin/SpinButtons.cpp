/*
 * Places an increment and a decrement button at the edge of an owner ctrl and takes the room for
 * them out of the owner's area. Place holds the geometry for both FrameLayout, which positions the
 * buttons, and FramePaint, which fills the gap between them, so the two agree. The constructor
 * sets the style pointer that they read, and SetStyle replaces it. SetStyle and Show ask for a new
 * layout through the buttons' parent, so that request has an effect only once FrameAdd has
 * attached them.
 */
#include <Widgets/Widgets.h>

namespace Qel {

static void DrawOverLooks(ButtonStyle& s, const Value *edge, const Image& img)
{
	for(int i = 0; i < 4; i++)
		s.look[i] = MakeLookWithColoredImage(edge[i], img, s.imageColor[i]);
}

static SpinButtonsStyle SpinDefault()
{
	SpinButtonsStyle s;
	const ButtonStyle& edge = ButtonStyle::Edge();
	// Copied before DrawOverLooks runs, because that reads the imageColor entries of the style it
	// fills.
	s.inc = s.dec = edge;
	DrawOverLooks(s.inc, edge.look, CtrlsImg::ImageAt(57));
	DrawOverLooks(s.dec, edge.look, CtrlsImg::ImageAt(58));
	s.width = LayoutZoomX(12);
	s.spacing = 0;
	s.over = 0;
	s.onSides = false;
	return s;
}

static SpinButtonsStyle SpinAlternate()
{
	// Starts from the skinned default, so width, spacing and overlap carry over and just the looks
	// and the placement differ.
	SpinButtonsStyle s = SpinButtonsStyle::Default();
	const ButtonStyle& edge = ButtonStyle::Edge();
	s.onSides = true;
	DrawOverLooks(s.inc, edge.look, CtrlImg::ImageAt(52));
	DrawOverLooks(s.dec, edge.look, CtrlImg::ImageAt(50));
	return s;
}

const SpinButtonsStyle& SpinButtonsStyle::Default()
{
	return SkinSetting<SpinButtonsStyle, SpinDefault>::Get();
}

const SpinButtonsStyle& SpinButtonsStyle::Alternate()
{
	return SkinSetting<SpinButtonsStyle, SpinAlternate>::Get();
}

SpinButtons::SpinButtons()
{
	inc.SetWantsFocus(false);
	dec.SetWantsFocus(false);
	SetStyle(SpinButtonsStyle::Default());
}

SpinButtons& SpinButtons::SetStyle(const SpinButtonsStyle& s)
{
	// Styles are compared by address and kept as a pointer, so s must outlive this object, and
	// changes made inside the same style are not applied by calling this again.
	if(style == &s)
		return *this;
	style = &s;
	inc.UseStyle(s.inc);
	dec.UseStyle(s.dec);
	if(Ctrl *owner = inc.GetParent())
		owner->SyncLayout(1);
	return *this;
}

SpinButtons& SpinButtons::Show(bool show)
{
	visible = show;
	if(Ctrl *owner = inc.GetParent())
		owner->SyncLayout(1);
	return *this;
}

// Where the buttons go in r, the gap between stacked buttons, and what is left to the owner.
void SpinButtons::Place(Rect& r, Rect& incRect, Rect& decRect, Rect& gap) const
{
	int w = std::min(style->width, (r.right - r.left) / 2);
	// What the owner loses per button column. With r from 0 to 100, width 12, over 2 and onSides,
	// d is 10: dec spans -2 to 10, inc 90 to 102, and the owner keeps 10 to 90.
	int d = w - style->over;
	int h = r.bottom - r.top;
	gap = Rect(0, 0, 0, 0);
	if(style->onSides) {
		decRect = Rect(r.left - style->over, r.top, r.left - style->over + w, r.bottom);
		incRect = Rect(r.right - d, r.top, r.right - d + w, r.bottom);
		r.left += d;
	}
	else {
		// Taken from the buttons' height, at most half of it.
		int g = std::min(std::max(style->spacing, 0), h / 2);
		// An odd pixel goes to dec: height 20 with gap 1 gives inc 9 and dec 10.
		int ih = (h - g) / 2;
		incRect = Rect(r.right - d, r.top, r.right - d + w, r.top + ih);
		gap = Rect(r.right - d, r.top + ih, r.right - d + w, r.top + ih + g);
		decRect = Rect(r.right - d, r.top + ih + g, r.right - d + w, r.bottom);
	}
	r.right -= d;
}

void SpinButtons::FrameLayout(Rect& r)
{
	inc.Show(visible);
	dec.Show(visible);
	if(!visible)
		return;
	Rect i, d, gap;
	Place(r, i, d, gap);
	inc.AnchorLeftTop(i.left, i.top, i.right - i.left, i.bottom - i.top);
	dec.AnchorLeftTop(d.left, d.top, d.right - d.left, d.bottom - d.top);
}

// The gap shows the owner's paper.
void SpinButtons::FramePaint(Draw& w, const Rect& r)
{
	if(!visible)
		return;
	// Place shrinks the rectangle it is given, so it works on a copy.
	Rect rest = r, i, d, gap;
	Place(rest, i, d, gap);
	if(gap.top == gap.bottom)
		return;
	const EditField *owner = dynamic_cast<const EditField *>(inc.GetParent());
	w.FillRect(gap, owner ? owner->PaperColor() : StylePaper());
}

// Hidden buttons still count, so showing them does not change the owner's size.
void SpinButtons::FrameAddSize(Size& sz)
{
	sz.cx += (style->onSides ? 2 : 1) * (std::min(style->width, sz.cx / 2) - style->over);
}

void SpinButtons::FrameAdd(Ctrl& parent)
{
	parent.AppendChild(inc);
	parent.AppendChild(dec);
}

void SpinButtons::FrameRemove()
{
	if(Ctrl *p = inc.GetParent())
		p->RemoveChild(inc);
	if(Ctrl *p = dec.GetParent())
		p->RemoveChild(dec);
}

} // namespace Qel
