// The progress bar: its style, the position in pixels and its painting, classic or skinned.
#include <Widgets/Widgets.h>

namespace Qel {

// Turns a position and a total into a pixel length along the bar's longer side and paints it,
// either with skin looks or in the classic flat way. Set stores the numbers and derives the pixel
// position, and PaintView draws from that stored position, so time moves the travelling block only
// when Set is called again. Both take their inner area from GetMargins, which keeps the computed
// length and the painted area in step.
static ProgressStyle ProgressDefault()
{
	ProgressStyle s;
	s.classic = GuiEffectsLevel() == 1;
	ImageValuesFromList(&s.vlook, CtrlsImg::I_VPI, 1);
	ImageValuesFromList(&s.vchunk, CtrlsImg::I_VPIC, 1);
	ImageValuesFromList(&s.hlook, CtrlsImg::I_PI, 1);
	ImageValuesFromList(&s.hchunk, CtrlsImg::I_PIC, 1);
	return s;
}

const ProgressStyle& ProgressStyle::Default()
{
	return SkinSetting<ProgressStyle, ProgressDefault>::Get();
}

void ProgressStyle::SetDefault(const ProgressStyle& s)
{
	SkinSetting<ProgressStyle, ProgressDefault>::Set(s);
}

ProgressIndicator::ProgressIndicator()
{
	SetTransparent();
	SetWantsFocus(false);
}

// Classic mode borrows the edit field's margins, because PaintView draws that field's edge around
// the bar. A square bar counts as vertical, here as in PaintView.
Rect ProgressIndicator::GetMargins() const
{
	Rect m;
	if(IsClassic())
		m = GetLookMargins(EditFieldLook::Get());
	else if(style->noMargins)
		return Rect(0, 0, 0, 0);
	else {
		Size sz = ViewSize();
		m = GetLookMargins(sz.cx > sz.cy ? style->hlook : style->vlook);
	}
	return m.IsNullInstance() ? Rect(0, 0, 0, 0) : m;
}

// ArrangeChildren calls this with the stored values, so a resize recomputes the pixel position for
// the new length.
void ProgressIndicator::Set(int a, int t)
{
	actual = a;
	total = t;
	Size sz = ViewSize();
	Rect m = GetMargins();
	int l = std::max(std::max(sz.cx - m.left - m.right, sz.cy - m.top - m.bottom), 1);
	int p;
	if(t > 0)
		p = std::min(IntMulDiv(a, l, t), l);
	else {
		// One pixel per 15 ms, over a quarter more than the length so that the block can run out
		// at the end. With l = 203, l8 is 200 and the position wraps at 250, after 3750 ms. The
		// minimum of 1 keeps the modulus above zero.
		int l8 = std::max(l & ~7, 1);
		unsigned ticks = unsigned(GetElapsedTicks(0));
		p = int(ticks / 15 % unsigned(l8 + l8 / 4));
	}
	if(p != pixelPos) {
		pixelPos = p;
		Invalidate();
	}
}

void ProgressIndicator::PaintView(Draw& w)
{
	Size sz = ViewSize();
	Rect m = GetMargins();
	Rect in(m.left, m.top, sz.cx - m.right, sz.cy - m.bottom);
	int iw = in.right - in.left, ih = in.bottom - in.top;
	int l = std::max(iw, ih);
	int start = 0, len = pixelPos;
	if(total <= 0) {
		// The position marks the block's leading end, so start is negative while it enters. With l
		// = 203 the block is 50: position 30 gives start -20, which blockInside turns into start 0
		// and length 30.
		int block = l / 4 & ~1;
		start = pixelPos - block;
		len = std::min(block, l - start);
		if(style->blockInside && start < 0) {
			len += start;
			start = 0;
		}
	}
	bool horz = sz.cx > sz.cy;
	if(!IsClassic()) {
		PaintLook(w, Rect(0, 0, sz.cx, sz.cy), horz ? style->hlook : style->vlook);
		// Cuts off the part of a chunk that lies before the start of the inner area.
		w.PushClip(in.left, in.top, iw, ih);
		if(horz)
			PaintLook(w, Rect(m.left + start, m.top, m.left + start + len, m.top + ih), style->hchunk);
		else
			PaintLook(w, Rect(m.left, sz.cy - m.bottom - start - len, m.left + iw, sz.cy - m.bottom - start),
			          style->vchunk);
		w.PopState();
		return;
	}
	PaintLookEdge(w, Rect(0, 0, sz.cx, sz.cy), EditFieldLook::Get());
	w.PushClip(in.left, in.top, iw, ih);
	Color c = color.IsNullInstance() ? StyleHighlight() : color;
	Rect filled; // the bar's filled part, and the parts before and after it in paper
	if(horz) {
		int x0 = in.left + start, x1 = x0 + std::max(std::min(len, iw), 0);
		filled = Rect(x0, in.top, x1, in.bottom);
		w.FillRect(in.left, in.top, x0 - in.left, ih, StylePaper());
		w.FillRect(x1, in.top, in.right - x1, ih, StylePaper());
	}
	else {
		// A vertical bar fills from the bottom up, so start and length are subtracted from the
		// lower edge.
		int y1 = in.bottom - start, y0 = std::max(y1 - len, int(in.top));
		filled = Rect(in.left, y0, in.right, y1);
		w.FillRect(in.left, in.top, iw, y0 - in.top, StylePaper());
		w.FillRect(in.left, y1, iw, in.bottom - y1, StylePaper());
	}
	w.FillRect(filled, c);
	if(percent) {
		// The 64-bit product cannot overflow, and the divisor of at least 1 covers a bar without a
		// total.
		String text = FormatIntDecimal(int(int64(actual) * 100 / std::max(int(total), 1))) + " %";
		Size ts = MeasureString(text, StdFont());
		int x = (iw - ts.cx) / 2 + 2, y = (ih - ts.cy) / 2 + 2;
		// Light over the filled part, the text colour over the rest.
		Rect done = horz ? Rect(in.left, in.top, filled.right, in.bottom)
		                 : Rect(in.left, filled.top, in.right, in.bottom);
		Rect rest = horz ? Rect(filled.right, in.top, in.right, in.bottom)
		                 : Rect(in.left, in.top, in.right, filled.top);
		// The same text is drawn twice at one position under adjoining clips, so a glyph across
		// the boundary changes colour there.
		w.PushClip(done.left, done.top, done.right - done.left, done.bottom - done.top);
		w.DrawString(x, y, text, StdFont(), StyleLight());
		w.PopState();
		w.PushClip(rest.left, rest.top, rest.right - rest.left, rest.bottom - rest.top);
		w.DrawString(x, y, text, StdFont(), StyleText());
		w.PopState();
	}
	w.PopState();
}

} // namespace Qel
