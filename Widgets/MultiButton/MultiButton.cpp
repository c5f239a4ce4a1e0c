// The multi-button: its sub-buttons, the placement of the parts, their states, painting, the
// mouse and the pop-up that shows a value too wide for the field.
#include <Widgets/Widgets.h>

namespace Qel {

static int  UHD()                                { return IsUHDMode() ? 2 : 1; }
// Right and bottom are exclusive, so rectangles that touch never both contain a point.
static bool Has(const Rect& r, Point p)          { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
static bool AnyMouseButtonDown()
{
	// The high bit of each key state means held down; the mask drops the low toggle bit.
	return (GetKeyState(VK_LBUTTON) | GetKeyState(VK_RBUTTON) | GetKeyState(VK_MBUTTON)) & 0x8000;
}

MultiButton::SubButton& MultiButton::SubButton::Changed()
{
	// The owner is set by InsertSubButton; a sub-button outside a control has nobody to notify.
	if(owner)
		owner->Changed();
	return *this;
}

MultiButton::SubButton& MultiButton::SubButton::SetImage(const Image& img)
{
	image = img;
	monoImage = false;
	return Changed();
}

MultiButton::SubButton& MultiButton::SubButton::SetMonoImage(const Image& img)
{
	image = img;
	monoImage = true;
	return Changed();
}

MultiButton::SubButton& MultiButton::SubButton::ResetImage()
{
	// With no label either, PaintSubButton falls back to its standard arrow, drawn in the style's
	// image colour.
	image = Image();
	monoImage = true;
	return Changed();
}

MultiButton::SubButton& MultiButton::SubButton::SetLabel(const String& text) { label = text; return Changed(); }
MultiButton::SubButton& MultiButton::SubButton::SetLeft(bool b)              { left = b; return Changed(); }
MultiButton::SubButton& MultiButton::SubButton::SetWidth(int cx)             { width = cx; return Changed(); }
MultiButton::SubButton& MultiButton::SubButton::SetEnabled(bool b)           { enabled = b; return Changed(); }
MultiButton::SubButton& MultiButton::SubButton::SetVisible(bool b)           { visible = b; return Changed(); }

MultiButton::SubButton& MultiButton::SubButton::SetMain(bool b)
{
	// Clearing the others first keeps at most one main button in the control. MainButton and
	// FindPart stop at the first one they meet.
	if(b && owner)
		for(SubButton& q : owner->buttons)
			q.main = false;
	main = b;
	return *this;
}

MultiButton::MultiButton()
	: display(&StdDisplay()), convert(&GetNoConvert()), style(&MultiButtonStyle::Default())
{
	SetTransparent();
	// IsFramed compares addresses with this very frame, so a control without a frame must carry
	// it.
	SetFrame(GetNullFrame());
}

MultiButton::~MultiButton() {}

void MultiButton::Changed()
{
	Invalidate();
	// As a frame of another control, the button takes room that depends on its parts, so the owner
	// has to lay itself out again.
	if(Ctrl *o = FrameOwner())
		o->SyncLayout(1);
}

MultiButton::SubButton& MultiButton::InsertSubButton(int i)
{
	SubButton& b = buttons.Insert(i);
	b.owner = this;
	Changed();
	return b;
}

MultiButton::SubButton& MultiButton::AppendSubButton() { return InsertSubButton(buttons.GetCount()); }

void MultiButton::RemoveSubButton(int i)
{
	buttons.Remove(i);
	// hot is an index, and after a removal it could name another button or none; the next pointer
	// move finds it anew.
	hot = INT_NULL;
	Changed();
}

void MultiButton::ClearSubButtons()
{
	buttons.Clear();
	hot = INT_NULL;
	Changed();
}

MultiButton::SubButton& MultiButton::MainButton()
{
	for(SubButton& b : buttons)
		if(b.main)
			return b;
	// Without a marked button the first one serves, so the list must not be empty here.
	return buttons[0];
}

MultiButton& MultiButton::UseDisplay(const Display& d)
{
	if(display != &d) {
		// The address is kept, not a copy, so the display has to outlive its use here. The same
		// holds for UseConvert.
		display = &d;
		Invalidate();
	}
	return *this;
}

MultiButton& MultiButton::NoDisplay()
{
	// Without a display no value is painted, no value pop-up shows, and FindPart no longer passes
	// the value area on to the main button.
	if(display) {
		display = nullptr;
		Invalidate();
	}
	return *this;
}

MultiButton& MultiButton::UseConvert(const Convert& c)
{
	if(convert != &c) {
		convert = &c;
		Invalidate();
	}
	return *this;
}

MultiButton& MultiButton::SetValueHeight(int cy)
{
	if(valueHeight != cy) {
		valueHeight = cy;
		Changed();
	}
	return *this;
}

MultiButton& MultiButton::UsePlainLook(bool b)
{
	SetFrame(EditFieldEdgeFrame());
	plainLook = b;
	SetTransparent();
	Invalidate();
	return *this;
}

void MultiButton::ShowValue(const Value& v, bool update)
{
	// An equal value ends the call at once, whereas PutValue brings the value pop-up up to date
	// even then.
	if(value == v)
		return;
	value = v;
	if(update)
		EditRefresh();
	else
		Invalidate();
}

void MultiButton::PutValue(const Value& v)
{
	if(value != v) {
		value = v;
		EditRefresh();
	}
	SyncValuePopup();
}

Size MultiButton::MinimumSize() const
{
	Font f = StdFont();
	return Size(4, f.GetAscent() + f.GetDescent() + 6);
}

// Geometry ------------------------------------------------------------------------------------

bool MultiButton::IsFramed() const
{
	if(IsFrameForm()) {
		Ctrl *o = FrameOwner();
		return o && &o->GetFrame(0) != &GetNullFrame();
	}
	return &GetFrame(0) != &GetNullFrame();
}

bool MultiButton::IsEdged() const  { return !IsFramed() && !style->edge[0].IsNull(); }

bool MultiButton::IsTrivial() const
{
	// One button without an image and no actions on the control itself: the whole control then
	// behaves as that button, in FindPart as in PartState.
	return buttons.GetCount() == 1 && buttons[0].image.IsEmpty() && !WhenPush && !WhenClick;
}

int MultiButton::BorderWidth() const
{
	if(!IsEdged())
		return 0;
	return IsTrivial() ? style->trivialBorder : style->border;
}

int MultiButton::SubButtonWidth(int i) const
{
	const SubButton& b = buttons[i];
	// A hidden button keeps its index but has width 0, which the painting and the hit test take as
	// absent.
	if(!b.visible)
		return 0;
	if(!IsNull(b.width))
		return b.width;
	// An explicit width wins over this sum. With a buttonWidth of 16, a label 40 wide and an
	// image, the result is 16 + 40 + 15 = 71, or 86 in UHD mode.
	int cx = style->buttonWidth + MeasureString(b.label, StdFont()).cx;
	if(!b.label.IsEmpty() && !b.image.IsEmpty())
		cx += 15 * UHD();
	return cx;
}

// Left buttons from the left edge inwards, right ones from the right edge inwards; the first
// one on a side is its outermost.
void MultiButton::PlaceButtons(Vector<ButtonPlace>& place, int& lx, int& rx) const
{
	int b = BorderWidth();
	lx = b;
	rx = ViewSize().cx - b;
	bool leftSeen = false, rightSeen = false;
	place.SetCount(buttons.GetCount());
	// On return lx and rx bound the value area. With a view 100 wide, a border of 1 and right
	// buttons of 20 and 15, rx goes from 99 to 79 and then to 64, so the value gets 1 to 64.
	for(int i = 0; i < buttons.GetCount(); i++) {
		ButtonPlace& p = place[i];
		p.cx = SubButtonWidth(i);
		if(buttons[i].left) {
			p.x = lx;
			lx += p.cx;
			p.outer = !leftSeen;
			leftSeen = true;
		}
		else {
			rx -= p.cx;
			p.x = rx;
			p.outer = !rightSeen;
			rightSeen = true;
		}
	}
}

void MultiButton::SubButtonSpan(int i, int& x, int& cx) const
{
	Vector<ButtonPlace> place;
	int lx, rx;
	PlaceButtons(place, lx, rx);
	x = place[i].x;
	cx = place[i].cx;
}

void MultiButton::Measure(int& left, int& right) const
{
	// The border is not part of these sums.
	left = right = 0;
	for(int i = 0; i < buttons.GetCount(); i++)
		(buttons[i].left ? left : right) += SubButtonWidth(i);
}

// The result is a button's index, -1 for the main area, or INT_NULL where nothing reacts; hot,
// PushOf and ClickOf use the same numbering.
int MultiButton::FindPart(int x) const
{
	if(!IsEditable())
		return INT_NULL;
	if(IsTrivial() && !IsFrameForm())
		return buttons[0].enabled ? 0 : INT_NULL;
	Vector<ButtonPlace> place;
	int lx, rx;
	PlaceButtons(place, lx, rx);
	// A disabled button answers INT_NULL at once, so a press on it does not fall through to the
	// main area.
	for(int i = 0; i < place.GetCount(); i++)
		if(x >= place[i].x && x < place[i].x + place[i].cx)
			return buttons[i].enabled ? i : INT_NULL;
	if(WhenPush || WhenClick)
		return -1;
	// When the control has no action of its own, the value area stands in for the main button.
	if(display)
		for(int i = 0; i < buttons.GetCount(); i++)
			if(buttons[i].main)
				return i;
	return INT_NULL;
}

int MultiButton::PartState(int part) const
{
	Ctrl *o = FrameOwner();
	// As a frame, the main area shows the owner's condition: either one disabled disables it, the
	// owner's focus counts as pressed, and a pointer anywhere within the owner as hot.
	if(IsFrameForm() && style->edgeByState && part == -1) {
		if(!o)
			return CTRL_NORMAL;
		if(!o->ShowsEnabled() || !ShowsEnabled() || !o->IsEditable() || !IsEditable())
			return CTRL_DISABLED;
		if(o->HasFocus() || pushed)
			return CTRL_PRESSED;
		if(o->HasPointerWithin() || (!IsNull(hot) && hot >= 0))
			return CTRL_HOT;
		return CTRL_NORMAL;
	}
	if(!ShowsEnabled() || !IsEditable() || (o && !o->IsEditable()) ||
	   (part >= 0 && part < buttons.GetCount() && !buttons[part].enabled))
		return CTRL_DISABLED;
	// FindPart reports 0 over the whole of a trivial control, so the main area must ask for button
	// 0 to light up along with it.
	if(part == -1 && IsTrivial() && !IsFrameForm())
		part = 0;
	if(!IsNull(hot) && part == hot)
		return pushed ? CTRL_PRESSED : CTRL_HOT;
	return CTRL_NORMAL;
}

// Painting ------------------------------------------------------------------------------------

Color MultiButton::MainPaper(bool& flag, Color& ink) const
{
	// flag tells PaintParts that the colour stems from a state and not from the style's paper. A
	// null colour means that no fill is wanted.
	flag = false;
	ink = StyleLabelText();
	if(!IsEdged() || plainLook)
		return Color();
	int st = PartState(-1);
	// A trivial control skips both blends, as its single button shows the pressed and hot states.
	if(!IsTrivial() && st == CTRL_PRESSED) {
		flag = true;
		return BlendColors(StyleHighlight(), StyleFace(), 235);
	}
	if(!IsTrivial() && st == CTRL_HOT) {
		flag = true;
		return BlendColors(StyleHighlight(), StylePaper(), 235);
	}
	if(HasFocus()) {
		flag = true;
		ink = StyleHighlightText();
		return StyleHighlight();
	}
	return IsEditableShown() ? style->paper : StyleFace();
}

void MultiButton::PaintSubButton(Draw& w, int i, const ButtonPlace& p, int b)
{
	const SubButton& sb = buttons[i];
	const MultiButtonStyle& s = *style;
	Size sz = ViewSize();
	int  st = PartState(i);
	// The outermost button of a side has its own set of looks, since it meets the control's edge;
	// inner ones lie between neighbours.
	const Value *looks = sb.left ? (p.outer ? s.leftLook : s.leftInnerLook)
	                             : (p.outer ? s.rightLook : s.rightInnerLook);
	const Value& look = looks[st];
	if(!plainLook) {
		if(IsFramed())
			PaintLookXYWH(w, p.x, b, p.cx, sz.cy - 2 * b, s.framedLook[st]);
		else if(IsEdged()) {
			if(IsTrivial() && s.useTrivialLook) {
				PaintLookXYWH(w, p.x, b, p.cx, sz.cy - 2 * b, s.trivialLook[st]);
				// The trivial look stands for the whole button, so neither image nor label is
				// drawn over it.
				return;
			}
			PaintLookXYWH(w, p.x, b, p.cx, sz.cy - 2 * b, look);
		}
		else {
			// The look is painted at the size of the whole control and clipped to this button's
			// strip, so the strips join into one continuous picture. In frame form they all use
			// the main area's state, which keeps them matched.
			w.PushClip(p.x, 0, p.cx, sz.cy);
			PaintLookXYWH(w, 0, 0, sz.cx, sz.cy, s.simpleLook[IsFrameForm() ? PartState(-1) : st]);
			if(IsFrameForm() && !look.IsNull())
				PaintLookXYWH(w, p.x, 0, p.cx, sz.cy, look);
			else if(IsEditableShown() && (!IsTrivial() || s.separatorsWhenTrivial)) {
				int y = s.separatorInset, cy = sz.cy - 2 * s.separatorInset;
				// Each button draws half of the two-pixel line it shares with its neighbour, and
				// none on the side that meets the control's edge. PaintParts adds the missing half
				// beside the value area.
				if(sb.left) {
					if(!p.outer)
						PaintLookXYWH(w, p.x, y, 1, cy, s.separator1);
					PaintLookXYWH(w, p.x + p.cx - 1, y, 1, cy, s.separator2);
				}
				else {
					PaintLookXYWH(w, p.x, y, 1, cy, s.separator1);
					if(!p.outer)
						PaintLookXYWH(w, p.x + p.cx - 1, y, 1, cy, s.separator2);
				}
			}
			w.PopState();
		}
	}
	Image img = sb.image;
	bool  mono = sb.monoImage;
	if(sb.label.IsEmpty() && img.IsEmpty()) {
		img = CtrlsImg::DA();
		mono = true;
	}
	Size isz = img.GetSize();
	Font f = StdFont();
	int  tcx = sb.label.IsEmpty() ? 0 : MeasureString(sb.label, f).cx;
	int  gap = !sb.label.IsEmpty() && !img.IsEmpty() ? 5 * UHD() : 0;
	bool pressed = st == CTRL_PRESSED;
	// Image, gap and label are centred as one block. In a button 60 wide at x 80, an image of 10,
	// a gap of 5 and a label of 30 leave 15, so the block starts at 80 + 7 = 87.
	int  x = p.x + (p.cx - isz.cx - tcx - gap) / 2 + (pressed ? s.pressOffset.x : 0);
	if(p.outer)
		x += sb.left ? s.leftImageOffset : s.rightImageOffset;
	int y = (sz.cy - isz.cy) / 2 + (pressed ? s.pressOffset.y : 0);
	if(!img.IsEmpty()) {
		if(!mono)
			w.DrawImage(x, y, img);
		else
			w.DrawImageColored(x, y, img, plainLook ? s.plainImageColor[st] : s.imageColor[st]);
	}
	if(!sb.label.IsEmpty()) {
		Color ink = st == CTRL_DISABLED ? StyleDisabled() : StyleLabelText();
		w.DrawString(x + isz.cx + gap, (sz.cy - (f.GetAscent() + f.GetDescent())) / 2 + (pressed ? s.pressOffset.y : 0),
		             sb.label, f, ink);
	}
}

// Painting and measuring share this code so that ValueRect gets the very rectangle the value is
// painted in. Whatever changes r must therefore run in both modes, and whatever draws must be
// skipped when measure is set.
Rect MultiButton::PaintParts(Draw& w, bool measure)
{
	const MultiButtonStyle& s = *style;
	Size sz = ViewSize();
	bool edged = IsEdged(), framed = IsFramed(), trivial = IsTrivial();
	int  b = BorderWidth();
	int  u = UHD();
	bool mainFlag;
	Color ink;
	Color mp = MainPaper(mainFlag, ink);
	Vector<ButtonPlace> place;
	int lx, rx;
	PlaceButtons(place, lx, rx);

	if(!measure && edged && !plainLook) {
		// With clipEdge the edge and background stay between the buttons, and the pop below must
		// match this push.
		if(s.clipEdge)
			w.PushClip(lx, 0, rx - lx, sz.cy);
		PaintLookXYWH(w, 0, 0, sz.cx, sz.cy, s.edgeByState ? s.edge[PartState(-1)] : s.edge[0]);
		if(!IsNull(paper) && !s.colorEdge.IsNull())
			PaintLookEdge(w, Rect(0, 0, sz.cx, sz.cy), s.colorEdge, paper);
		// Later choices override earlier ones: the control's own paper, then the highlight on
		// focus, then the state colour of a main area that has actions. The style's paper fills in
		// if the result is still null.
		Color p = paper;
		if(s.edgeByState && HasFocus())
			p = StyleHighlight();
		if(mainFlag && (WhenPush || WhenClick))
			p = IsNull(mp) ? paper : mp;
		if(IsNull(p) && IsEditableShown())
			p = s.paper;
		if(!IsNull(p) && !s.background.IsNull())
			PaintLookXYWH(w, 0, 0, sz.cx, sz.cy, s.background, p);
		if(s.clipEdge)
			w.PopState();
	}
	if(!measure)
		for(int i = 0; i < place.GetCount(); i++)
			if(place[i].cx > 0)
				PaintSubButton(w, i, place[i], b);

	bool hasLeft = false, hasRight = false;
	for(int i = 0; i < buttons.GetCount(); i++)
		if(place[i].cx > 0)
			(buttons[i].left ? hasLeft : hasRight) = true;

	// The margins of the value inside its area; a control too low for them shares the rest
	// out above and below the text.
	auto inset = [&](Rect r) {
		int fh = (StdFont().GetAscent() + StdFont().GetDescent());
		int mt = s.margin[1], mb = s.margin[3];
		// With a text height of 16 and margins of 2 and 2, a control 18 high is short of the 20
		// needed, so each margin becomes (18 - 16) / 2 = 1.
		if(sz.cy < fh + mt + mb)
			mt = mb = std::max(0, (sz.cy - fh) / 2);
		// The side margins count from the control's edges, not from the buttons, so a button wider
		// than the margin adds no further gap.
		return Rect(std::max(r.left, s.margin[0]), mt, std::min(r.right, sz.cx - s.margin[2]), sz.cy - mb);
	};
	Rect area(lx, 0, rx, sz.cy);
	Rect r = area;
	Color vpaper = mp;
	if(plainLook) {
		bool f = HasFocus();
		vpaper = f ? StyleHighlight() : s.paper;
		if(f)
			ink = StyleHighlightText();
		if(!measure)
			w.FillRect(r, vpaper);
	}
	else if(edged) {
		r = inset(area);
		if(!measure && !IsNull(mp))
			w.FillRect(r, mp);
	}
	else if(!framed) {
		if(!measure) {
			w.PushClip(area.left, area.top, area.right - area.left, area.bottom - area.top);
			PaintLookXYWH(w, 0, 0, sz.cx, sz.cy, s.simpleLook[PartState(-1)]);
		}
		r = inset(area);
		if(!trivial || s.separatorsWhenTrivial) {
			int y = s.separatorInset, cy = sz.cy - 2 * s.separatorInset;
			if(hasLeft) {
				// The separator's column is taken from the value whether or not it is drawn, so
				// measuring gives the same result as painting.
				r.left++;
				if(!measure && IsEditableShown())
					PaintLookXYWH(w, lx, y, 1, cy, s.separator1);
			}
			if(hasRight) {
				if(!measure)
					PaintLookXYWH(w, rx - 1, y, 1, cy, s.separator2);
				r.right--;
			}
		}
		if(!measure)
			w.PopState();
	}
	r.left += u;
	if(!IsNull(valueHeight)) {
		// The fixed height is centred: in an area from 2 to 22 a value of 12 gets top 6 and bottom
		// 18. The bottom is derived from the new top, so the order matters.
		r.top += (r.bottom - r.top - valueHeight) / 2;
		r.bottom = r.top + valueHeight;
	}
	if(measure)
		return r;
	if(display) {
		Value v = convert->Format(value);
		// An error value replaces the formatted one and brings its own colour, but a disabled
		// control still overrides that colour.
		if(!errorValue.IsNull()) {
			v = errorValue;
			ink = s.errorColor;
		}
		if(!ShowsEnabled())
			ink = StyleDisabled();
		display->Paint(w, r, v, ink, vpaper, HasFocus() && edged && !pushed ? 1 : 3);
	}
	if(HasFocus() && !edged)
		DrawFocusRect(w, r, StyleText());
	return r;
}

void MultiButton::PaintView(Draw& w) { PaintParts(w, false); }

Rect MultiButton::ValueRect()
{
	// Measuring draws nothing, so a dummy target will do.
	NilDraw w;
	return PaintParts(w, true);
}

// Mouse ---------------------------------------------------------------------------------------

const Function<void()>& MultiButton::PushOf(int part) const  { return part < 0 ? WhenPush : buttons[part].WhenPush; }
const Function<void()>& MultiButton::ClickOf(int part) const { return part < 0 ? WhenClick : buttons[part].WhenClick; }

void MultiButton::SyncValuePopup()
{
	// The pop-up can cover the control and take the pointer from it, hence the test of both. A
	// held mouse button keeps it away during a press.
	if(display && (IsUnderPointer() || popup.HasMouse()) && !AnyMouseButtonDown()) {
		Rect r = ValueRect();
		if(Has(r, PointerPosInView())) {
			int u = UHD();
			r.left -= 2 * u;
			r.right += 2 * u;
			popup.ShowItem(this, r, convert->Format(value), display, StyleText(), style->paper, 0, 2 * u);
			return;
		}
	}
	popup.Dismiss();
}

void MultiButton::PointerMove(Point p, dword keyflags)
{
	int part = FindPart(p.x);
	// A button without a tip of its own shows the control's tip.
	String tip = part >= 0 && !IsNull(part) && !buttons[part].tip.IsEmpty() ? buttons[part].tip : tipText;
	if(tip != GetTip())
		SetTip(tip);
	if(part != hot) {
		hot = part;
		Invalidate();
	}
	// The pressed state is taken from the flags on every move, so a button released elsewhere does
	// not leave the control looking pressed.
	bool down = keyflags & K_MOUSELEFT;
	if(down != pushed) {
		pushed = down;
		Invalidate();
	}
	SyncValuePopup();
}

void MultiButton::LeftPress(Point p, dword keyflags)
{
	// The part is looked up afresh, as hot may date from before a change of the buttons.
	hot = FindPart(p.x);
	pushed = true;
	Invalidate();
	if(IsNull(hot)) {
		pushRect = Rect(INT_NULL, INT_NULL, INT_NULL, INT_NULL);
		SyncValuePopup();
		return;
	}
	// pushRect is in screen coordinates: the whole control for the main area, otherwise the
	// button's span without the border. For a view at x 200 and a button at x 79 that is 20 wide,
	// it runs from 279 to 299.
	if(hot < 0)
		pushRect = ScreenRect();
	else {
		int x, cx, b = BorderWidth();
		SubButtonSpan(hot, x, cx);
		Rect v = ScreenViewRect();
		pushRect = Rect(v.left + x, v.top + b, v.left + x + cx, v.bottom - b);
	}
	// The pressed look must reach the screen before the action runs, as that may take long.
	FlushPaint();
	PushOf(hot)();
	SyncValuePopup();
}

void MultiButton::LeftRelease(Point p, dword keyflags)
{
	pushed = false;
	Invalidate();
	FlushPaint();
	// The click goes to the part that the last move or press left in hot; p is not examined.
	if(!IsNull(hot))
		ClickOf(hot)();
	SyncValuePopup();
}

void MultiButton::PointerLeave()
{
	// The pointer has merely passed onto the value pop-up, so the hot part and the pop-up stay.
	if(popup.HasMouse())
		return;
	hot = INT_NULL;
	Invalidate();
	SyncValuePopup();
}

void MultiButton::CancelTracking()
{
	// An interrupted press ends here without its click action.
	hot = INT_NULL;
	pushed = false;
	Invalidate();
	popup.Dismiss();
}

void MultiButton::ClickVisually(int part)
{
	hot = part;
	pushed = true;
	Invalidate();
	PushOf(part)();
	FlushPaint();
	// The pause keeps the pressed look visible for 50 ms, during which the calling thread handles
	// no messages. The part must be -1 or a valid index, as nothing checks it here.
	Sleep(50);
	ClickOf(part)();
	hot = INT_NULL;
	pushed = false;
	Invalidate();
	FlushPaint();
}

void MultiButton::ClickSubButtonVisually(int i) { ClickVisually(i); }
void MultiButton::ClickMainVisually()           { ClickVisually(-1); }

} // namespace Qel
