// The border, field and separator frames, their shared instances and skinnable colours, and
// the placement of frame ctrls.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

Color DefaultFieldFrameColor() { return BlendColors(StyleHighlight(), StyleShadow(), 128); }
Value DefaultTopShadowLook()   { return StyleShadow(); }
Value DefaultTopLightLook()    { return StyleLight(); }

typedef SkinSetting<Color, DefaultFieldFrameColor> FieldFrameColor;
typedef SkinSetting<Value, DefaultTopShadowLook>   TopSeparatorShadowLook;
typedef SkinSetting<Value, DefaultTopLightLook>    TopSeparatorLightLook;

// There is no size check here: a rectangle narrower or lower than 2 * n comes out inverted, so
// BorderFrame tests the room before it calls this.
void Deflate(Rect& r, int n)
{
	r.left += n;
	r.top += n;
	r.right -= n;
	r.bottom -= n;
}

// The static is built at the first call, so no frame depends on the order of static
// initialisation, and each F has exactly one instance.
template <class F>
CtrlFrame& Shared()
{
	static F f;
	return f;
}

// The table function is a template argument and not a parameter, so each one gets its own
// instantiation and thus its own static; with a plain parameter, every border would share the
// frame built first. table() runs once, and the frame keeps the pointer without owning it, so the
// table must outlive the frame.
template <const BorderTable *(*table)()>
CtrlFrame& SharedBorder()
{
	static BorderFrame f(table());
	return f;
}

} // namespace

// The frames read these settings at every paint instead of keeping copies, since the shared
// instances hold no colours of their own.
Color GetFieldFrameColor()                         { return FieldFrameColor::Get(); }
void  SetFieldFrameColor(Color c)                  { FieldFrameColor::Set(c); }
Value GetTopSeparatorShadowLook()                  { return TopSeparatorShadowLook::Get(); }
void  SetTopSeparatorShadowLook(const Value& look) { TopSeparatorShadowLook::Set(look); }
Value GetTopSeparatorLightLook()                   { return TopSeparatorLightLook::Get(); }
void  SetTopSeparatorLightLook(const Value& look)  { TopSeparatorLightLook::Set(look); }

// A ctrl squeezed below the rings keeps its whole rectangle for the view.
void BorderFrame::FrameLayout(Rect& r)
{
	// With 2 rings a 100 x 20 rectangle leaves 96 x 16 for the view, while a 100 x 3 one is left
	// untouched. Without a table there are 0 rings and nothing changes.
	int n = Rings();
	if(r.right - r.left >= 2 * n && r.bottom - r.top >= 2 * n)
		Deflate(r, n);
}

void BorderFrame::FrameAddSize(Size& sz)
{
	sz.cx += 2 * Rings();
	sz.cy += 2 * Rings();
}

void BorderFrame::FramePaint(Draw& w, const Rect& r)
{
	int n = Rings();
	// This must stay the same test as in FrameLayout: where the layout reserved no room, the rings
	// would be painted over the view.
	if(r.right - r.left >= 2 * n && r.bottom - r.top >= 2 * n)
		DrawLayeredBorder(w, r, table);
}

// The 2 pixels a side are the two nested outlines of FramePaint, hence 4 in each direction below;
// the three methods must change together.
void XPFieldFrameCls::FrameLayout(Rect& r)   { Deflate(r, 2); }
void XPFieldFrameCls::FrameAddSize(Size& sz) { sz.cx += 4; sz.cy += 4; }

void XPFieldFrameCls::FramePaint(Draw& w, const Rect& r)
{
	DrawRectOutline(w, r, GetFieldFrameColor());
	// The inner ring in the paper colour keeps the coloured line one pixel away from the view.
	DrawRectOutline(w, Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), StylePaper());
}

void XPEditFieldFrameCls::FrameLayout(Rect& r)   { Deflate(r, 1); }
void XPEditFieldFrameCls::FrameAddSize(Size& sz) { sz.cx += 2; sz.cy += 2; }

void XPEditFieldFrameCls::FramePaint(Draw& w, const Rect& r)
{
	DrawRectOutline(w, r, GetFieldFrameColor());
}

void TopSeparatorFrameCls::FrameLayout(Rect& r)   { r.top += 2; }
void TopSeparatorFrameCls::FrameAddSize(Size& sz) { sz.cy += 2; }

void TopSeparatorFrameCls::FramePaint(Draw& w, const Rect& r)
{
	int cx = r.right - r.left;
	// These two lines are looks, so a skin may give more than a flat colour; the other separators
	// fill with the style colours and ignore these settings.
	PaintLookXYWH(w, r.left, r.top, cx, 1, GetTopSeparatorShadowLook());
	PaintLookXYWH(w, r.left, r.top + 1, cx, 1, GetTopSeparatorLightLook());
}

void BottomSeparatorFrameCls::FrameLayout(Rect& r)   { r.bottom -= 2; }
void BottomSeparatorFrameCls::FrameAddSize(Size& sz) { sz.cy += 2; }

void BottomSeparatorFrameCls::FramePaint(Draw& w, const Rect& r)
{
	int cx = r.right - r.left;
	// The bottom edge is exclusive: with r.bottom at 20 the lines fill rows 18 and 19, the two
	// that FrameLayout took.
	w.FillRect(r.left, r.bottom - 2, cx, 1, StyleShadow());
	w.FillRect(r.left, r.bottom - 1, cx, 1, StyleLight());
}

void LeftSeparatorFrameCls::FrameLayout(Rect& r)   { r.left += 2; }
void LeftSeparatorFrameCls::FrameAddSize(Size& sz) { sz.cx += 2; }

void LeftSeparatorFrameCls::FramePaint(Draw& w, const Rect& r)
{
	int cy = r.bottom - r.top;
	w.FillRect(r.left, r.top, 1, cy, StyleShadow());
	w.FillRect(r.left + 1, r.top, 1, cy, StyleLight());
}

void RightSeparatorFrameCls::FrameLayout(Rect& r)   { r.right -= 2; }
void RightSeparatorFrameCls::FrameAddSize(Size& sz) { sz.cx += 2; }

void RightSeparatorFrameCls::FramePaint(Draw& w, const Rect& r)
{
	int cy = r.bottom - r.top;
	// As at the bottom, counted back from the exclusive edge: r.right at 50 gives columns 48 and
	// 49, with the shadow on the left.
	w.FillRect(r.right - 2, r.top, 1, cy, StyleShadow());
	w.FillRect(r.right - 1, r.top, 1, cy, StyleLight());
}

CtrlFrame& InsetBorderFrame()      { return SharedBorder<SunkenBorderTable>(); }
CtrlFrame& OutsetBorderFrame()     { return SharedBorder<RaisedBorderTable>(); }
CtrlFrame& ThinOutsetBorderFrame() { return SharedBorder<ThinRaisedBorderTable>(); }
CtrlFrame& StatusBarBorderFrame()  { return SharedBorder<ThinSunkenBorderTable>(); }
CtrlFrame& ThinInsetBorderFrame()  { return SharedBorder<TextBorderTable>(); }
CtrlFrame& PaperBorderFrame()      { return SharedBorder<PaperBorderTable>(); }
CtrlFrame& MenuBorderFrame()       { return SharedBorder<FaceRaisedBorderTable>(); }
CtrlFrame& XPFieldFrame()          { return Shared<XPFieldFrameCls>(); }
CtrlFrame& XPEditFieldFrame()      { return Shared<XPEditFieldFrameCls>(); }
CtrlFrame& TopSeparatorFrame()     { return Shared<TopSeparatorFrameCls>(); }
CtrlFrame& BottomSeparatorFrame()  { return Shared<BottomSeparatorFrameCls>(); }
CtrlFrame& LeftSeparatorFrame()    { return Shared<LeftSeparatorFrameCls>(); }
CtrlFrame& RightSeparatorFrame()   { return Shared<RightSeparatorFrameCls>(); }

// The choice is made at each call, so a reference fetched earlier stays with its frame when the
// effects level changes.
CtrlFrame& FieldFrame() { return GuiEffectsLevel() > 1 ? XPFieldFrame() : InsetBorderFrame(); }

// r shrinks with each call, so the order of calls decides the nesting: a later ctrl gets only what
// the earlier ones left. With r.left at 10 and cx 20 the ctrl starts at 10 and r then starts at
// 30. A hidden ctrl is still anchored, with zero width.
void PlaceFrameAtLeft(Rect& r, Ctrl *ctrl, int cx)
{
	if(!ctrl)
		return;
	if(!ctrl->IsVisible())
		cx = 0;
	ctrl->AnchorLeftTop(r.left, r.top, cx, r.bottom - r.top);
	r.left += cx;
}

void PlaceFrameAtRight(Rect& r, Ctrl *ctrl, int cx)
{
	if(!ctrl)
		return;
	if(!ctrl->IsVisible())
		cx = 0;
	// The position is worked out from r.right before it is reduced: with r.right at 100 and cx 20
	// the ctrl covers 80 to 100.
	ctrl->AnchorLeftTop(r.right - cx, r.top, cx, r.bottom - r.top);
	r.right -= cx;
}

void PlaceFrameAtTop(Rect& r, Ctrl *ctrl, int cy)
{
	if(!ctrl)
		return;
	if(!ctrl->IsVisible())
		cy = 0;
	ctrl->AnchorLeftTop(r.left, r.top, r.right - r.left, cy);
	r.top += cy;
}

void PlaceFrameAtBottom(Rect& r, Ctrl *ctrl, int cy)
{
	if(!ctrl)
		return;
	if(!ctrl->IsVisible())
		cy = 0;
	ctrl->AnchorLeftTop(r.left, r.bottom - cy, r.right - r.left, cy);
	r.bottom -= cy;
}

} // namespace Qel
