// The tool bar: its style, the fill from a builder over pooled buttons, its keys and painting,
// and the areas that paint its background beside it.
#include <Widgets/Widgets.h>

namespace Qel {

// Fills a bar by running a builder against it. Fill resets the counter ii, and each
// AddCallbackItem call takes the next pooled button, resets it and adds it to the pane; afterwards
// surplus buttons are trimmed and the rest finished. The builder is kept so that ShortcutKey can
// offer keys to it later. PaintBarArea serves both the bar and StaticBarArea, so one look runs on
// across neighbours.
static ToolBarStyle ToolBarDefault()
{
	ToolBarStyle s;
	s.buttonstyle = ToolButtonStyle::Default();
	s.look = StyleFace();
	s.breaksep = SeparatorStyle::Default();
	s.separator = SeparatorStyle::Default();
	return s;
}

const ToolBarStyle& ToolBarStyle::Default()
{
	return SkinSetting<ToolBarStyle, ToolBarDefault>::Get();
}

void ToolBarStyle::SetDefault(const ToolBarStyle& s)
{
	SkinSetting<ToolBarStyle, ToolBarDefault>::Set(s);
}

ToolBar::ToolBar()
{
	GetPane().SetMargins(3, 2);
	SetSeparatorMargins(0, 0);
}

ToolBar::~ToolBar()
{
	// Drops a refill that PostFill left pending under the same id.
	KillTimedCallsOf(this, 1);
}

Bar::Item& ToolBar::AddCallbackItem(const Function<void()>& action)
{
	// The pool grows only past its end: with five buttons and three items, 0 to 2 are reused and
	// Fill trims the other two.
	if(ii >= buttons.GetCount())
		buttons.SetCount(ii + 1);
	ToolButton& b = buttons[ii++];
	b.Reset();
	b.SetAction(action);
	b.SetMinSize(IsNull(buttonminsize.cx) ? style->buttonminsize : buttonminsize);
	b.SetMaxIconSize(IsNull(maxiconsize.cx) ? style->maxiconsize : maxiconsize);
	b.SetLabelKind(labelkind);
	b.SetStyle(style->buttonstyle);
	b.SetItemEnabled(true);
	b.SetCheckMark(false);
	b.SetItemText(String());
	b.SetTipText(String());
	for(int i = 0; i < 4; i++)
		b.SetInfoPart(i, String());
	GetPane().AddPaneItem(&b, INT_NULL);
	return b;
}

Bar::Item& ToolBar::AddSubMenuItem(const BarBuilder& builder)
{
	// After buttons of this fill: a refill lays out as the first fill did.
	if(ii > 0)
		AddSeparator();
	// The submenu's items go straight into this bar, through the same ii.
	if(builder)
		builder(*this);
	return VoidItem();
}

void ToolBar::Fill(const BarBuilder& builder)
{
	// A builder that calls Fill on its own bar would set ii back to 0 halfway through.
	if(lock)
		return;
	lock++;
	BeginRefill();
	ii = 0;
	proc = builder;
	if(builder)
		builder(*this);
	buttons.Trim(ii);
	for(ToolButton& b : buttons)
		b.FinishItem();
	EndRefill();
	lock--;
	Relayout();
}

void ToolBar::PostFill(const BarBuilder& builder)
{
	PteHandle<Ctrl> self(this);
	KillSetTimedCallOf(this, 0, [self, builder] {
		if(self)
			static_cast<ToolBar *>(self.Get())->Fill(builder);
	}, 1);
}

void ToolBar::Clear()
{
	buttons.Clear();
	ii = 0;
	RemoveAll();
}

bool ToolBar::ShortcutKey(dword key)
{
	if(proc && Bar::DispatchKey(proc, key))
		return true;
	return BarCtrl::ShortcutKey(key);
}

int ToolBar::StandardHeight()
{
	int s = IsUHDMode() ? 2 : 1;
	int icon = ToolBarStyle::Default().maxiconsize.cy;
	// The bound singles out the unlimited INT_MAX, which would overflow the sum: a limit of 16
	// gives 16 + 6 + 3 = 25, no limit 22 + 3 = 25.
	return (icon <= 10000 ? icon + 6 * s : 22 * s) + 3;
}

void ToolBar::PaintView(Draw& w)
{
	if(IsTransparent())
		return;
	Value look = style->look;
	if(!style->arealook.IsNull() && (arealook > 0 || (arealook < 0 && IsInFrame()))) {
		PaintBarArea(w, this, style->arealook, ScreenRect().bottom);
		// Null, so that PaintBar does not cover the area look.
		look = Value();
	}
	PaintBar(w, style->breaksep, look);
}

void PaintBarArea(Draw& w, Ctrl *ctrl, const Value& look, int bottom)
{
	Ctrl *top = ctrl->TopCtrl();
	if(!top)
		return;
	Rect r = top->ScreenRect();
	r.bottom = IsNull(bottom) ? top->ScreenViewRect().top : bottom;
	Rect v = ctrl->ScreenViewRect();
	PaintLook(w, Rect(r.left - v.left, r.top - v.top, r.right - v.left, r.bottom - v.top), look);
}

void StaticBarArea::PaintView(Draw& w)
{
	const ToolBarStyle& s = ToolBarStyle::Default();
	Size sz = ViewSize();
	if(s.arealook.IsNull())
		PaintLook(w, Rect(0, 0, sz.cx, sz.cy), s.look);
	else
		PaintBarArea(w, this, s.arealook, upperframe ? INT_NULL : ScreenRect().bottom);
}

} // namespace Qel
