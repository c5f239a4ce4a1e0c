// The label box: a caption over a box that frames a group of controls, and its skinnable
// colours and look.
#include <Widgets/Widgets.h>

namespace Qel {

// The default function is part of each setting's type, which is what keeps the three Color
// settings apart from one another.
static Color LabelBoxColorDefault()             { return StyleShadow(); }
static Color LabelBoxTextColorDefault()         { return StyleText(); }
static Color LabelBoxDisabledTextColorDefault() { return StyleDisabled(); }

using LabelBoxColorSetting = SkinSetting<Color, LabelBoxColorDefault>;
using LabelBoxTextColorSetting = SkinSetting<Color, LabelBoxTextColorDefault>;
using LabelBoxDisabledTextColorSetting = SkinSetting<Color, LabelBoxDisabledTextColorDefault>;

Color LabelBoxColor()                          { return LabelBoxColorSetting::Get(); }
void  SetLabelBoxColor(Color c)                { LabelBoxColorSetting::Set(c); }
Color LabelBoxTextColor()                      { return LabelBoxTextColorSetting::Get(); }
void  SetLabelBoxTextColor(Color c)            { LabelBoxTextColorSetting::Set(c); }
Color LabelBoxDisabledTextColor()              { return LabelBoxDisabledTextColorSetting::Get(); }
void  SetLabelBoxDisabledTextColor(Color c)    { LabelBoxDisabledTextColorSetting::Set(c); }

// A skinnable value like the colours, so that a skin that leaves it alone (the host skin after
// a synthetic one) shows the drawn lines again.
static Value NoLabelBoxLook() { return Value(); }

using LabelBoxLookSetting = SkinSetting<Value, NoLabelBoxLook>;

const Value& LabelBoxLook()             { return LabelBoxLookSetting::Get(); }
void SetLabelBoxLook(const Value& look) { LabelBoxLookSetting::Set(look); }

struct BoxRect {
	int x, y, cx, cy;
};

static void FillAll(Draw& w, std::initializer_list<BoxRect> rects, Color c)
{
	for(const BoxRect& r : rects)
		w.FillRect(r.x, r.y, r.cx, r.cy, c);
}

void PaintLabelBoxFrame(Draw& w, Size sz, Color color, int top)
{
	int cx = sz.cx, cy = sz.cy;
	int f = 2 * GetStdFontSize().cy;
	// The height is tested first, so a box both low and narrow becomes a horizontal line. With a
	// font height of 16 the limit is 32: 200 x 20 gives a horizontal line, 20 x 200 a vertical
	// one.
	bool hline = cy < f, vline = !hline && cx < f;
	Color shadow = StyleShadow(), light = StyleLight();
	// The two-tone groove is for low effect levels without a colour of the box's own. A given
	// colour leads to the code below, where it tints only the full box; the single lines stay
	// shadow and light.
	if(GuiEffectsLevel() < 2 && IsNull(color)) {
		if(hline) {
			FillAll(w, {{0, cy / 2, cx, 1}}, shadow);
			FillAll(w, {{0, cy / 2 + 1, cx, 1}}, light);
		}
		else if(vline) {
			FillAll(w, {{cx / 2, 0, 1, cy}}, shadow);
			FillAll(w, {{cx / 2 - 1, 0, 1, cy}}, light);
		}
		else {
			// The light rectangles repeat the shadow ones a pixel further right or down, which
			// makes the outline look engraved.
			FillAll(w, {{1, top, cx - 2, 1}, {0, top, 1, cy - top - 1}, {cx - 2, top, 1, cy - top},
			            {1, cy - 2, cx - 2, 1}}, shadow);
			FillAll(w, {{1, top + 1, cx - 2, 1}, {1, top + 1, 1, cy - top - 2},
			            {cx - 1, top, 1, cy - top}, {1, cy - 1, cx - 2, 1}}, light);
		}
		return;
	}
	// The shadow line lies between two light ones: for a height of 20, shadow in row 10 and light
	// in rows 9 and 11.
	if(hline) {
		FillAll(w, {{0, cy / 2 - 1, cx, 1}, {0, cy / 2 + 1, cx, 1}}, light);
		FillAll(w, {{0, cy / 2, cx, 1}}, shadow);
	}
	else if(vline) {
		FillAll(w, {{cx / 2 - 1, 0, 1, cy}, {cx / 2 + 1, 0, 1, cy}}, light);
		FillAll(w, {{cx / 2, 0, 1, cy}}, shadow);
	}
	else if(IsNull(color) && !LabelBoxLook().IsNull())
		PaintLookEdge(w, Rect(0, top, cx, cy), LabelBoxLook());
	else
		FillAll(w, {{0, top + 2, 1, cy - top - 4}, {cx - 1, top + 2, 1, cy - top - 4},
		            {2, cy - 1, cx - 4, 1}, {2, top, cx - 4, 1},
		            {1, top + 1, 2, 1}, {1, top + 2, 1, 1}, {cx - 3, top + 1, 2, 1},
		            {cx - 2, top + 2, 1, 1}, {1, cy - 2, 2, 1}, {1, cy - 3, 1, 1},
		            {cx - 3, cy - 2, 2, 1}, {cx - 2, cy - 3, 1, 1}},
		        IsNull(color) ? LabelBoxColor() : color);
}

LabelBox::LabelBox()
{
	givenInk = LabelBoxTextColor();
	givenDisabledInk = LabelBoxDisabledTextColor();
	SetLabelInk(givenInk, givenDisabledInk);
	SetVertAlign(1);
}

// The inks the box gave itself follow the skin, as in a box made under the current one; inks
// the program set stay.
void LabelBox::SyncInks()
{
	// One changed ink is enough to keep both. The comparison works only while givenInk and
	// givenDisabledInk are updated together with the label's inks, as below.
	if(lbl.ink != givenInk || lbl.disabledInk != givenDisabledInk)
		return;
	lbl.ink = givenInk = LabelBoxTextColor();
	lbl.disabledInk = givenDisabledInk = LabelBoxDisabledTextColor();
}

// The inside of the box, below the caption. A caption 15 high in a 200 x 100 box gives left 2, top
// 15, right 198, bottom 98.
Rect LabelBox::TransparentArea() const
{
	Size sz = ViewSize();
	return Rect(2, std::max(GetLabelSize().cy, 2), sz.cx - 2, sz.cy - 2);
}

void LabelBox::PaintView(Draw& w)
{
	SyncInks();
	Size sz = ViewSize();
	if(!IsTransparent())
		w.FillRect(0, 0, sz.cx, sz.cy, StyleFace());
	Size l = GetLabelSize();
	// Half the caption's height: the box's top line runs through the middle of the caption, and
	// the same distance serves as the indent from the left.
	int d = l.cy / 2;
	// A low box is drawn as a line at half its height, so the caption is centred on that line. For
	// a height of 20 and a caption of 16, y is 2 and both centres lie at 10.
	int y = sz.cy < 2 * GetStdFontSize().cy ? (sz.cy - l.cy) / 2 : 0;
	bool uhd = IsUHDMode();
	// The caption is painted before the lines because its painted size sets the gap to cut out of
	// them. With d = 8 and a text 50 wide, the text covers 10 to 60 and the gap 8 to 62. The
	// pushed state confines that cut to the frame.
	Size p = PaintAt(w, (uhd ? 4 : 2) + d, y, sz.cx, l.cy, !ShowsEnabled(), false, false,
	                 ShowsAccessKeys());
	w.PushState();
	w.ExcludeClip(d, y, p.cx + (uhd ? 8 : 4), p.cy);
	PaintLabelBoxFrame(w, sz, boxColor, d);
	w.PopState();
}

} // namespace Qel
