// The tab control's look: its skinnable style and the painting of the body and the row.
#include <Widgets/Widgets.h>

namespace Qel {

void TabCtrlStyle::Fill(TabCtrlStyle& s)
{
	s.font = StdFont();
	// The font's height and 8 more: ascent 12 and descent 4 give 24.
	s.tabHeight = s.font.GetAscent() + s.font.GetDescent() + 8;
	s.margin = 2;
	s.extendLeft = 0;
	s.selection = Rect(2, 2, 2, 2);
	s.edge = Rect(6, 6, 6, 6);
	// Each list takes four images from the given one on, in the order of the states: normal, hot,
	// selected, disabled.
	ImageValuesFromList(s.normal, CtrlsImg::I_TAB, 4);
	ImageValuesFromList(s.first, CtrlsImg::I_FTAB, 4);
	ImageValuesFromList(s.last, CtrlsImg::I_LTAB, 4);
	ImageValuesFromList(s.both, CtrlsImg::I_BTAB, 4);
	ImageValuesFromList(&s.body, CtrlsImg::I_TABB, 1);
	for(Color& c : s.textInk)
		c = StyleText();
}

static TabCtrlStyle TabCtrlDefault()
{
	TabCtrlStyle s;
	TabCtrlStyle::Fill(s);
	return s;
}

const TabCtrlStyle& TabCtrlStyle::Default()
{
	return SkinSetting<TabCtrlStyle, TabCtrlDefault>::Get();
}

void TabCtrlStyle::SetDefault(const TabCtrlStyle& s)
{
	SkinSetting<TabCtrlStyle, TabCtrlDefault>::Set(s);
}

// Uses the positions left by the last Layout, so SyncTabs must have run since the text, picture or
// font changed.
void TabCtrl::Item::Paint(Draw& w, int state) const
{
	const TabCtrlStyle& s = *owner->style;
	Color ink = s.textInk[state];
	if(picture.GetDisplay()) {
		Size ps = picture.GetStdSize();
		picture.PaintAt(w, pictureX, pictureY, ps.cx, ps.cy, ink, Color(), 0);
	}
	DrawLabelText(w, textX, textY, 99999, text, s.font, ink, 0);
}

void TabCtrl::PaintView(Draw& w)
{
	const TabCtrlStyle& s = *style;
	Size sz = ViewSize();
	// The body begins where the row of tabs ends; the part under the strip is painted again by
	// PaintStrip.
	PaintLook(w, Rect(0, s.selection.top + s.tabHeight, sz.cx, sz.cy), s.body);
}

void TabCtrl::Tabs::PaintView(Draw& w)
{
	owner->PaintStrip(w);
}

void TabCtrl::PaintStrip(Draw& w) const
{
	const TabCtrlStyle& s = *style;
	Size sz = strip.ViewSize();
	int top = s.selection.top + s.tabHeight;
	// The body shows through below the tabs, as it continues under the strip.
	PaintLook(w, Rect(0, top, sz.cx, sz.cy + ViewSize().cy), s.body);
	int n = tabs.GetCount();
	bool disabled = !IsEnabled();
	auto looks = [&](int i) -> const Value * {
		// A lone tab is both first and last, so it is tested before the ends.
		return n == 1 ? s.both : i == 0 ? s.first : i == n - 1 ? s.last : s.normal;
	};
	// Right to left, so that a tab covers its right neighbour; the selected tab on top.
	for(int i = n - 1; i >= 0; i--) {
		if(i == selected)
			continue;
		const Item& t = tabs[i];
		Rect r(t.x - (i ? s.extendLeft : 0), s.selection.top, t.GetRight(), top);
		// Disabled wins over hot: a disabled tab under the pointer does not light up.
		int state = disabled || !t.enabled ? 3 : i == hotTab ? 1 : 0;
		PaintLook(w, r, looks(i)[state]);
		t.Paint(w, state);
	}
	if(selected >= 0 && selected < n) {
		const Item& t = tabs[selected];
		// With growth 2 and tabHeight 24, a tab from 50 to 110 is painted from 48 to 112 and from
		// 0 to 28; unselected it would take 50 to 110 and 2 to 26.
		Rect r(t.x - (selected ? s.extendLeft : 0) - s.selection.left, 0,
		       t.GetRight() + s.selection.right, top + s.selection.bottom);
		// No hot state here: the selected look stays under the pointer.
		int state = disabled || !t.enabled ? 3 : 2;
		PaintLook(w, r, looks(selected)[state]);
		t.Paint(w, state);
	}
}

} // namespace Qel
