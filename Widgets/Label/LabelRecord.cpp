/*
 * Measures and paints captions made of a text or a displayed value with an optional picture on
 * either side. LabelRecord::Paint measures the content, drops pictures that do not fit, aligns
 * what is left and then draws pictures, value, text and focus frame in that order. Texts go
 * through helpers that branch on the first byte, rich or plain, so measuring and drawing must
 * treat it alike. Unless the record sets an ink, the colour depends on the disabled state or on
 * the backdrop found among the widget's parents.
 */
#include <Widgets/Widgets.h>

namespace Qel {

// A caption whose first byte is 1 is rich text: QTF markup scaled to the screen.
static RichText ParseCaption(const char *text, int accesskey = 0)
{
	RichText t = ParseQtf(text + 1, accesskey);
	t.ScaleByZoom(*RichTextZoomValue());
	return t;
}

Size MeasureLabelText(const char *text, Font font, int cx)
{
	if(*text == 1) {
		RichText t = ParseCaption(text);
		// The text takes its natural width up to cx, and the height is worked out for that same
		// width.
		int w = std::min(cx, t.GetWidth());
		return Size(w, t.GetHeight(Zoom(1, 1), w));
	}
	return GetMultiLineTextSize(ToWString(String(text), CHARSET_DEFAULT), font); // never wraps
}

int MeasureLabelTextHeight(const char *text, Font font, int cx)
{
	if(*text == 1)
		return ParseCaption(text).GetHeight(Zoom(1, 1), cx);
	// An empty text still counts as one line, and "a\nb" as two.
	int lines = 1;
	for(const char *s = text; *s; s++)
		lines += *s == '\n';
	return (font.GetAscent() + font.GetDescent()) * lines;
}

void DrawLabelText(Draw& w, int x, int y, int cx, const char *text, Font font, Color ink,
                   dword accessKey)
{
	if(*text == 1) {
		// Rich text gets just the key from the low 16 bits; the position above them is dropped,
		// and so are font and ink.
		ParseCaption(text, accessKey & 0xFFFF).PaintAt(Zoom(1, 1), w, x, y, cx);
		return;
	}
	DrawMultiLineText(w, x, y, ToWString(String(text), CHARSET_DEFAULT), font, ink, accessKey);
}

// Filled once, by the library's initialiser, before any caption is painted.
static Vector<bool (*)(const Ctrl&)>& LabelBackdrops()
{
	static Vector<bool (*)(const Ctrl&)> tests;
	return tests;
}

void AddLabelBackdrop(bool (*isBackdrop)(const Ctrl&))
{
	Vector<bool (*)(const Ctrl&)>& tests = LabelBackdrops();
	for(bool (*test)(const Ctrl&) : tests)
		if(test == isBackdrop)
			return;
	tests.Add(isBackdrop);
}

static bool IsLabelBackdrop(const Ctrl& c)
{
	if(dynamic_cast<const TopWindow *>(&c) || dynamic_cast<const StaticRect *>(&c))
		return true;
	for(bool (*test)(const Ctrl&) : LabelBackdrops())
		if(test(c))
			return true;
	return false;
}

Color LabelInkFor(const Ctrl *ctrl)
{
	if(!IsLabelTextContrasting())
		return StyleLabelText();
	// The nearest widget that is not transparent, starting with ctrl itself, decides. With a null
	// ctrl the loop never runs and the label colour is used.
	for(const Ctrl *q = ctrl; q; q = q->GetParent())
		if(!q->IsTransparent())
			return IsLabelBackdrop(*q) ? StyleLabelText() : StyleText();
	return StyleLabelText();
}

Image FadeImage(const Image& img)
{
	Image gray = BlendToGray(img, 200);
	ImageBuffer b(gray);
	// Alpha falls to a third, 255 to 85, before Premultiply scales the colours by it.
	for(RGBA *p = b.Begin(); p != b.End(); p++)
		p->a /= 3;
	b.Premultiply();
	return Image(b);
}

static Image EtchedImage(const Image& img) { return EtchImage(img); }

Image MakeDisabledImage(const Image& img, bool disabled)
{
	if(!disabled)
		return img;
	return CacheApplyToImage(img, GuiEffectsLevel() == 1 ? EtchedImage : FadeImage);
}

static int Space(int s) { return IsNull(s) ? 0 : s; }

Size LabelRecord::GetSize(int maxcx, Size leftSize, int leftSpace, Size rightSize,
                          int rightSpace) const
{
	Size t = text.IsEmpty() ? paintRect.GetStdSize()
	                        : MeasureLabelText(text, font, noWrap ? LABEL_NOWRAP_WIDTH : maxcx);
	Size s;
	s.cx = t.cx;
	// A Null spacing pins the picture to the edge, so it adds nothing to the width, though its
	// height still counts below.
	if(!IsNull(leftSpace))
		s.cx += leftSize.cx + leftSpace;
	if(!IsNull(rightSpace))
		s.cx += rightSize.cx + rightSpace;
	s.cy = std::max(t.cy, std::max(leftSize.cy, rightSize.cy));
	return s;
}

Size LabelRecord::GetSize(int maxcx) const
{
	return GetSize(maxcx, leftImage.GetSize(), leftSpacing, rightImage.GetSize(), rightSpacing);
}

static void DrawLabelImage(Draw& w, int x, int y, const Image& img, Color color, bool disabled)
{
	// A set colour takes precedence over the disabled look.
	if(IsNull(color))
		w.DrawImage(x, y, MakeDisabledImage(img, disabled));
	else
		w.DrawImageColored(x, y, img, color);
}

Size LabelRecord::Paint(Ctrl *ctrl, Draw& w, const Rect& r, bool showAccessKeys) const
{
	Size lsz = leftImage.GetSize(), rsz = rightImage.GetSize();
	int lw = lsz.cx, rw = rsz.cx, ls = leftSpacing, rs = rightSpacing;
	int W = r.right - r.left;
	int room = W - Space(ls) - Space(rs) - lw - rw;
	int width = noWrap ? LABEL_NOWRAP_WIDTH : room;
	Size t = text.IsEmpty() ? paintRect.GetStdSize() : MeasureLabelText(text, font, width);
	// The right picture gives way first, and the left one only if the rest is still too wide. With
	// W 100, both pictures 16, both spacings 4 and a text of 70, the total of 110 drops the right
	// picture; the remaining 90 fits, so the left one stays.
	if(t.cx) {
		if(!keepRightImage && Space(ls) + Space(rs) + lw + rw + t.cx > W)
			rw = rs = 0;
		if(!keepLeftImage && Space(ls) + lw + t.cx + rw + Space(rs) > W)
			lw = ls = 0;
	}
	Size s;
	s.cx = t.cx + (IsNull(ls) ? 0 : lw + ls) + (IsNull(rs) ? 0 : rs + rw);
	s.cy = std::max(t.cy, std::max(lsz.cy, rsz.cy));

	int x = r.left, y = r.top;
	if(horzAlign == 3)
		x = (r.left + r.right - s.cx) / 2;
	else if(horzAlign == 2)
		x = r.right - s.cx;
	if(vertAlign == 3)
		y = (r.top + r.bottom - t.cy) / 2;
	else if(vertAlign == 2)
		y = r.bottom - s.cy;

	// A disabled caption with its own ink but no disabledInk keeps that ink; the style's disabled
	// colour applies only when both are Null.
	Color textInk = disabled && !IsNull(disabledInk) ? disabledInk
	              : !IsNull(ink)                     ? ink
	              : disabled                         ? StyleDisabled()
	                                                 : LabelInkFor(ctrl);
	int lx;
	if(IsNull(ls))
		lx = r.left + push;
	else {
		// push counts as 0 or 1 and shifts the content one pixel right and down. From here on x is
		// the left edge of the text, which the right picture's position builds on.
		lx = x + push;
		x += lw + ls;
	}
	if(lw)
		DrawLabelImage(w, lx, push + (r.top + r.bottom - lsz.cy) / 2, leftImage, leftImageColor, disabled);
	if(rw) {
		int rx = IsNull(rs) ? r.right - rw + push : x + t.cx + rs + push;
		DrawLabelImage(w, rx, push + (r.top + r.bottom - rsz.cy) / 2, rightImage, rightImageColor, disabled);
	}
	paintRect.PaintAt(w, x + push, y + push, t.cx, s.cy, textInk, Color(), 0);
	if(!text.IsEmpty()) {
		// A paper-coloured copy one pixel lower and to the right goes under disabled plain text,
		// without its access key. Rich text is left out because DrawLabelText ignores the ink for
		// it.
		if(disabled && *text != 1)
			DrawLabelText(w, x + push + 1, y + push + 1, width, text, font, StylePaper(), 0);
		DrawLabelText(w, x + push, y + push, width, text, font, textInk, showAccessKeys ? accessKey : 0);
	}
	if(focus)
		DrawFocusRect(w, x - 2, y, t.cx + 5, s.cy, StyleText());
	return s;
}

Size LabelRecord::Paint(Ctrl *ctrl, Draw& w, int x, int y, int cx, int cy, bool showAccessKeys) const
{
	return Paint(ctrl, w, Rect(x, y, x + cx, y + cy), showAccessKeys);
}

Size LabelRecord::Paint(Draw& w, const Rect& r, bool showAccessKeys) const
{
	return Paint(nullptr, w, r, showAccessKeys);
}

Size LabelRecord::Paint(Draw& w, int x, int y, int cx, int cy, bool showAccessKeys) const
{
	return Paint(nullptr, w, Rect(x, y, x + cx, y + cy), showAccessKeys);
}

} // namespace Qel
