// The tool button: its styles, the item setters a builder calls, its size, painting and input.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

// Keeps one button's content and state, and turns them into a tip, a size, a look and a run of the
// action. A builder calls the setters, which mostly repaint or rebuild the tip only on a real
// change, so refilling a pooled button with the same content costs little. VisualState picks the
// index that PaintView uses for look, offset, text colour, contrast and light. The first function
// here derives a style from the push button's, whose four looks are copied and whose pressed and
// hot looks stand for checked.
ToolButtonStyle ToolButtonButtonLike()
{
	ToolButtonStyle s = ToolButtonStyle::Default();
	const ButtonStyle& b = ButtonStyle::Normal();
	for(int i = 0; i < 4; i++)
		s.look[i] = b.look[i];
	s.look[4] = b.look[CTRL_PRESSED];
	s.look[5] = b.look[CTRL_HOT];
	return s;
}

// The image with its contrast changed by amount - 256, made once per image and amount.
struct ContrastMaker : ImageMaker {
	Image img;
	int   amount;

	ContrastMaker(const Image& img, int amount) : img(img), amount(amount) {}
	String Key() const override
	{
		// The raw bytes of amount and serial id form the key, so a changed image gets an entry of
		// its own.
		int64 id = img.GetSerialId();
		String k;
		k.Cat((const char *)&amount, sizeof(amount));
		k.Cat((const char *)&id, sizeof(id));
		return k;
	}
	Image Make() const override { return AdjustContrast(img, amount); }
};

Image CachedContrast(const Image& img, int amount)
{
	return CacheMakeImage(ContrastMaker(img, amount));
}

} // namespace

const ToolButtonStyle& ToolButtonStyle::ButtonLike()
{
	return SkinSetting<ToolButtonStyle, ToolButtonButtonLike>::Get();
}

ToolButton::ToolButton()
{
	SetTransparent();
	SetWantsFocus(false);
}

ToolButton::~ToolButton() = default;

void ToolButton::UpdateTip()
{
	String s = tiptext;
	// The text joins the tip only when no label shows it: text "Open" with a key shown as K gives
	// "Open (K)", while a labelled button gets "(K)" alone.
	if(s.IsEmpty() && kind == NOLABEL)
		s = text;
	if(accel) {
		if(!s.IsEmpty())
			s.Cat(' ');
		s += "(" + KeyCodeText(accel) + ")";
	}
	SetTip(s);
}

Bar::Item& ToolButton::SetItemText(const String& s)
{
	String label;
	ExtractAccessKey(s.Begin(), label);
	// Compared after the access key mark is taken out, as text holds the plain label.
	if(label != text) {
		text = label;
		UpdateTip();
		Invalidate();
	}
	return *this;
}

Bar::Item& ToolButton::SetAccelKey(dword key)
{
	// A zero key leaves the present one in place; Reset is what clears it.
	if(key) {
		accel = key;
		UpdateTip();
	}
	return *this;
}

Bar::Item& ToolButton::SetAutoRepeat(bool b)
{
	repeat = b;
	return *this;
}

Bar::Item& ToolButton::SetItemImage(const Image& m)
{
	if(m.GetSerialId() != img.GetSerialId()) {
		img = m;
		Invalidate();
	}
	return *this;
}

Bar::Item& ToolButton::SetCheckMark(bool b)
{
	if(b != checked) {
		checked = b;
		Invalidate();
	}
	return *this;
}

Bar::Item& ToolButton::SetRadioMark(bool b)
{
	return SetCheckMark(b);
}

Bar::Item& ToolButton::SetItemEnabled(bool b)
{
	SetEnabled(b);
	return *this;
}

Bar::Item& ToolButton::SetTipText(const String& s)
{
	if(s != tiptext) {
		tiptext = s;
		UpdateTip();
	}
	return *this;
}

Bar::Item& ToolButton::SetHelpLine(const String& s)
{
	SetInfoText1(s);
	return *this;
}

Bar::Item& ToolButton::SetDescription(const String& s)
{
	SetInfoText2(s);
	return *this;
}

Bar::Item& ToolButton::SetHelpTopic(const String& s)
{
	SetInfoText3(s);
	return *this;
}

void ToolButton::FinishItem()
{
	// Reset clears checked without repainting, so a button that was painted checked and is not
	// checked again by the builder shows its change only here.
	if(checked != paintchecked)
		Invalidate();
}

ToolButton& ToolButton::SetLabel(const char *s, int k)
{
	SetItemText(s);
	return SetLabelKind(k);
}

ToolButton& ToolButton::SetLabel(const char *s)
{
	// Keeps the label's present place, and puts it on the right if there was none.
	return SetLabel(s, kind ? int(kind) : int(RIGHTLABEL));
}

ToolButton& ToolButton::SetLabelKind(int k)
{
	if(k != kind) {
		kind = byte(k);
		UpdateTip();
		Invalidate();
	}
	return *this;
}

ToolButton& ToolButton::SetStyle(const ToolButtonStyle& s)
{
	if(&s != style) {
		style = &s;
		Invalidate();
	}
	return *this;
}

void ToolButton::Reset()
{
	text.Clear();
	tiptext.Clear();
	accel = 0;
	checked = false;
	repeat = false;
	kind = NOLABEL;
	minsize = Size(0, 0);
	maxiconsize = Size(INT_MAX, INT_MAX);
	SetTip(String());
}

void ToolButton::ResetWithStyle()
{
	Reset();
	style = &ToolButtonStyle::Default();
}

Image ToolButton::ScaledImage() const
{
	// A 64 x 32 image limited to 16 x 16 compares 64 * 16 with 32 * 16, takes the full width of 16
	// and gets the height 32 * 16 / 64 = 8. The products are 64-bit because a limit may be
	// INT_MAX, and the lower bound of 1 keeps a very thin image from vanishing.
	Size sz = img.GetSize();
	if(sz.cx <= maxiconsize.cx && sz.cy <= maxiconsize.cy)
		return img;
	// Kept in proportion; the side that overshoots more decides.
	if(int64(sz.cx) * maxiconsize.cy > int64(sz.cy) * maxiconsize.cx)
		sz = Size(maxiconsize.cx, std::max(int(int64(sz.cy) * maxiconsize.cx / sz.cx), 1));
	else
		sz = Size(std::max(int(int64(sz.cx) * maxiconsize.cy / sz.cy), 1), maxiconsize.cy);
	return CachedRescaleImageWhole(img, sz);
}

Size ToolButton::MinimumSize() const
{
	int s = IsUHDMode() ? 2 : 1;
	Image m = ScaledImage();
	// Without an image the button is sized as if it had one of 16 x 16. At scale 1 a 30 x 13 label
	// then gives 58 x 22 on the right and 39 x 38 below.
	Size sz = m.IsEmpty() ? Size(16, 16) : m.GetSize();
	sz.cx += 6 * s;
	sz.cy += 6 * s;
	if(!text.IsEmpty() && kind != NOLABEL) {
		Size ts = MeasureString(text, style->font);
		if(kind == BOTTOMLABEL) {
			sz.cx = std::max(sz.cx, ts.cx + 9 * s);
			sz.cy += ts.cy + 3 * s;
		}
		else {
			sz.cx += ts.cx + 6 * s;
			sz.cy = std::max(sz.cy, ts.cy + 6 * s);
		}
	}
	return Size(std::max(sz.cx, minsize.cx), std::max(sz.cy, minsize.cy));
}

int ToolButton::VisualState() const
{
	if(!IsEnabled())
		return 3;
	if(!IsUnderPointer())
		return checked ? 4 : 0;
	// Pressed comes before checked, so a checked button looks the same as others while held down.
	return IsLeftButtonDown() ? 2 : checked ? 5 : 1;
}

void ToolButton::PaintView(Draw& w)
{
	// Remembered for FinishItem, which compares it after a refill.
	paintchecked = checked;
	int st = VisualState();
	Size sz = ViewSize();
	PaintLook(w, Rect(0, 0, sz.cx, sz.cy), style->look[st]);
	Image m = ScaledImage();
	Size isz = m.GetSize();
	Point off = style->offset[st];
	// Centres the image alone; a label then moves it up or left by about half the label's size.
	Point p(off.x + (sz.cx - isz.cx) / 2, off.y + (sz.cy - isz.cy) / 2);
	if(!text.IsEmpty() && kind != NOLABEL) {
		Size ts = MeasureString(text, style->font);
		if(kind == BOTTOMLABEL) {
			p.y -= ts.cy / 2 + 1;
			w.DrawString((sz.cx - ts.cx) / 2 + off.x, p.y + isz.cy + off.y + 2, text, style->font, style->textColor[st]);
		}
		else {
			// Drawn before p.x moves, since the text's place is reckoned from the centred image;
			// with no offset the gap between the two comes to 3 pixels.
			w.DrawString(p.x + isz.cx + off.x - ts.cx / 2 + 1, (sz.cy - ts.cy) / 2 + off.y, text, style->font,
			             style->textColor[st]);
			p.x -= ts.cx / 2 + 2;
		}
	}
	if(m.IsEmpty())
		return;
	// The style holds the difference from 256, so 0 means unchanged and 20 asks for 276.
	if(style->contrast[st])
		m = CachedContrast(m, style->contrast[st] + 256);
	if(!IsEnabled())
		w.DrawImage(p.x, p.y, MakeDisabledImage(m, true));
	else if(style->light[st])
		DrawImageWithOutline(w, p.x, p.y, m, true, true, StylePaper());
	else
		w.DrawImage(p.x, p.y, m);
}

void ToolButton::PointerEnter(Point, dword)
{
	BarCtrl::ShowHelpLine(this);
	Invalidate();
}

void ToolButton::PointerLeave()
{
	BarCtrl::ClearHelpLine(this);
	Invalidate();
}

void ToolButton::LeftPress(Point, dword)
{
	Invalidate();
	// A repeating button acts on the press and on each repeat, and LeftRelease then leaves it
	// alone; other buttons act on release only.
	if(repeat)
		RunAction();
}

void ToolButton::LeftAutoRepeat(Point, dword)
{
	Invalidate();
	if(repeat)
		RunAction();
}

void ToolButton::LeftRelease(Point, dword)
{
	Invalidate();
	if(!repeat)
		RunAction();
}

bool ToolButton::ShortcutKey(dword key)
{
	// With no accelerator set, a key of 0 must not count as a match.
	if(accel && key == accel) {
		RunAction();
		return true;
	}
	return false;
}

Bar::Item& Bar::Item::SetLabelBelow(const String& text)
{
	// Items of other kinds have no label to place and stay as they are.
	if(ToolButton *b = dynamic_cast<ToolButton *>(this))
		b->SetLabel(text.Begin(), ToolButton::BOTTOMLABEL);
	return *this;
}

Bar::Item& Bar::Item::SetLabelRight(const String& text)
{
	if(ToolButton *b = dynamic_cast<ToolButton *>(this))
		b->SetLabel(text.Begin(), ToolButton::RIGHTLABEL);
	return *this;
}

} // namespace Qel
