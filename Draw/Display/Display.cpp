// The display base, the standard text display, the colour, size-text and icon displays, and
// the value paired with its display.
#include <Draw/Draw.h>

namespace Qel {

namespace {

// Paints a Value as text, a colour or a drawing, with or without an icon, and measures it. Text
// painting fills the background first, then PaintValue draws on top; StdText turns the Value into
// text, font and image for both painting and measuring, so the two start from the same data. The
// displays are shared function-local statics, so painting keeps its state in locals.
// DisplayWithIcon and DisplayedValue hold plain pointers to displays they do not own.
const StdDisplayClass& StdLeft()
{
	static StdDisplayClass d(1);
	return d;
}

int Width(const Rect& r)  { return r.right - r.left; }
int Height(const Rect& r) { return r.bottom - r.top; }

// The text, font and image of the standard display; ink and alignment when they are given.
struct StdText {
	WString      text;
	Font         font = StdFont();
	// Points at the image inside the AttrText that q holds, so a StdText must not outlive q;
	// nullptr means no image.
	const Image *img = nullptr;
	int          imgspc = 0;

	// ink and align come in with the caller's defaults and change only where the AttrText gives
	// its own; a caller that only measures passes nullptr for both.
	StdText(const Value& q, Color *ink, int *align, dword style) {
		if(q.Is<AttrText>()) {
			const AttrText& t = ValueGetAttrText(q);
			text = t.text;
			font = t.font;
			if(ink) {
				if(!IsNull(t.ink))
					*ink = t.ink;
				// Tested after ink so that it wins: with a red ink and a blue normalink, a plain
				// row is blue and a highlighted one red.
				if(!IsDisplayHighlighted(style) && !IsNull(t.normalink))
					*ink = t.normalink;
			}
			if(align && !IsNull(t.align))
				*align = t.align;
			if(!t.img.IsEmpty()) {
				img = &t.img;
				imgspc = t.imgspc;
			}
		}
		else if(IsTextValue(q))
			text = q.GetWString();
		else
			text = GetStdConvert().Format(q).GetWString();
	}
};

} // namespace

void Display::PaintBackground(Draw& w, const Rect& r, const Value& q, Color, Color paper, dword style) const
{
	if(q.Is<AttrText>()) {
		const AttrText& t = ValueGetAttrText(q);
		if(!IsNull(t.paper))
			paper = t.paper;
		// The same precedence as for the ink: this later test overrides paper on rows that are not
		// highlighted.
		if(!IsDisplayHighlighted(style) && !IsNull(t.normalpaper))
			paper = t.normalpaper;
	}
	w.FillRect(r, paper);
}

void Display::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const
{
	PaintBackground(w, r, q, ink, paper, style);
	// PaintValue, not Paint: the background is already filled, through the virtual call that lets
	// a derived display supply its own.
	StdLeft().PaintValue(w, r, q, ink, paper, style);
}

Size Display::GetStdSize(const Value& q) const
{
	return StdLeft().GetStdSize(q);
}

// The base has no proportions to keep, so it accepts the offered size whatever the value.
Size Display::RatioSize(const Value&, int cx, int cy) const
{
	return Size(cx, cy);
}

void StdDisplayClass::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const
{
	PaintBackground(w, r, q, ink, paper, style);
	PaintValue(w, r, q, ink, paper, style);
}

void StdDisplayClass::PaintValue(Draw& w, const Rect& r, const Value& q, Color ink, Color, dword style) const
{
	// A local copy, since an AttrText may change the alignment for this one value while the
	// display object is shared.
	int a = align;
	StdText t(q, &ink, &a, style);
	int x0 = r.left;
	if(t.img) {
		Size isz = t.img->GetSize();
		w.DrawImage(r.left, r.top + std::max(0, (Height(r) - isz.cy) / 2), *t.img);
		x0 = r.left + isz.cx + t.imgspc;
	}
	Size tsz = GetMultiLineTextSize(t.text, t.font);
	int x = a == 2 ? r.right - tsz.cx : a == 3 ? x0 + (Width(r) - tsz.cx) / 2 : x0;
	// Text a little too tall is still centred, losing a bit at both edges; from 4/3 of the height
	// on it starts at the top. With a height of 18 the limit is 24: text 23 high starts 2 pixels
	// above r, text 24 high at r.top.
	int y = tsz.cy < Height(r) * 4 / 3 ? r.top + (Height(r) - tsz.cy) / 2 : r.top;
	if(Width(r) >= tsz.cx) {
		DrawMultiLineText(w, x, y, t.text, t.font, ink);
		return;
	}
	Image dots = DrawImg::threedots();
	Size dsz = dots.GetSize();
	w.PushClip(r.left, r.top, Width(r) - dsz.cx, Height(r));
	DrawMultiLineText(w, x, y, t.text, t.font, ink);
	w.PopState();
	// Drawn after PopState because the clip leaves out this strip. The sign stands on the first
	// line's baseline: y 2, ascent 12 and a sign 3 high put it at 11.
	w.DrawImageColored(r.right - dsz.cx, y + t.font.GetAscent() - dsz.cy, dots, ink);
}

Size StdDisplayClass::GetStdSize(const Value& q) const
{
	StdText t(q, nullptr, nullptr, 0);
	Size sz = GetMultiLineTextSize(t.text, t.font);
	if(t.img) {
		Size isz = t.img->GetSize();
		sz.cx += isz.cx + t.imgspc;
		sz.cy = std::max(sz.cy, isz.cy);
	}
	return sz;
}

void ColorDisplayNull::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const
{
	// Null is handled before the conversion to Color, and the standard display also fills the
	// paper, which a real colour covers anyway.
	if(q.IsNull())
		StdDisplay().Paint(w, r, nullText, ink, paper, style);
	else
		w.FillRect(r, Color(q));
}

// The width would be the text's angle here; the text is drawn level.
void SizeTextDisplayCls::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color, dword) const
{
	w.DrawStringAngle(r.left, r.top, 0, q.GetString(), Font(Font::SANSSERIF, -Height(r)), ink);
}

void DrawingDisplayCls::Paint(Draw& w, const Rect& r, const Value& q, Color, Color, dword) const
{
	w.DoDrawing(r, Drawing(q));
}

Size DrawingDisplayCls::GetStdSize(const Value& q) const
{
	return Drawing(q).GetSize();
}

Size DrawingDisplayCls::RatioSize(const Value& q, int cx, int cy) const
{
	return Drawing(q).RatioSize(cx, cy);
}

// The pointer is never null, as it starts here and SetDisplay takes a reference, so the methods
// use it untested. A display that is set must outlive this object.
DisplayWithIcon::DisplayWithIcon()
: display(&StdDisplay())
{
}

void DisplayWithIcon::PaintBackground(Draw& w, const Rect& r, const Value& q, Color ink, Color paper,
                                      dword style) const
{
	display->PaintBackground(w, r, q, ink, paper, style);
}

void DisplayWithIcon::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const
{
	Rect rest = r;
	if(!icon.IsEmpty()) {
		Size isz = icon.GetSize();
		w.DrawImage(r.left, r.top + std::max(0, (Height(r) - isz.cy) / 2), icon);
		// A 16 pixel icon with spacing 4 leaves the inner display a rectangle starting 20 pixels
		// further right; GetStdSize adds the same 20.
		rest.left += isz.cx + spacing;
	}
	display->Paint(w, rest, q, ink, paper, style);
}

Size DisplayWithIcon::GetStdSize(const Value& q) const
{
	Size sz = display->GetStdSize(q);
	if(!icon.IsEmpty()) {
		Size isz = icon.GetSize();
		sz.cx += isz.cx + spacing;
		sz.cy = std::max(sz.cy, isz.cy);
	}
	return sz;
}

const Display& StdDisplay()       { return StdLeft(); }
const Display& StdCenterDisplay() { static StdDisplayClass d(3); return d; }
const Display& StdRightDisplay()  { static StdDisplayClass d(2); return d; }
const Display& ColorDisplay()     { static ColorDisplayNull d; return d; }
const Display& SizeTextDisplay()  { static SizeTextDisplayCls d; return d; }
const Display& DrawingDisplay()   { static DrawingDisplayCls d; return d; }

void DisplayedValue::Paint(Draw& w, const Rect& r, Color ink, Color paper, dword style) const
{
	if(display)
		display->Paint(w, r, value, ink, paper, style);
}

void DisplayedValue::PaintAt(Draw& w, int x, int y, int cx, int cy, Color ink, Color paper, dword style) const
{
	// Rect takes edges, not sizes: x 10 with cx 30 gives a right edge of 40.
	Paint(w, Rect(x, y, x + cx, y + cy), ink, paper, style);
}

Size DisplayedValue::GetStdSize() const
{
	return display ? display->GetStdSize(value) : Size(0, 0);
}

Size DisplayedValue::RatioSize(int cx, int cy) const
{
	return display ? display->RatioSize(value, cx, cy) : Size(0, 0);
}

} // namespace Qel
