// The look of the edit field: the style record and the skinnable look, the look frames, the
// paper colour and the painting of the text line.
#include <Widgets/Widgets.h>

namespace Qel {

// Passed to SkinSetting as a template argument, so it supplies the style until SetDefault stores
// another one. Colours come from the Style functions, so the field starts out matching the other
// controls.
static EditFieldStyle EditFieldStyleDefault()
{
	EditFieldStyle s;
	s.paper = StylePaper();
	s.disabledPaper = StyleFace();
	s.focusPaper = StylePaper();
	s.invalidPaper = BlendColors(StylePaper(), Color(255, 0, 0), 32);
	s.text = StyleText();
	s.disabledText = StyleDisabled();
	s.selectedPaper = StyleHighlight();
	s.selectedText = StyleHighlightText();
	s.unfocusedSelectedPaper = StyleDarkShadow();
	s.unfocusedSelectedText = StyleHighlightText();
	// Each edge entry gets the same image, and with activeEdge off the default field looks alike
	// in all its edge states.
	for(Value& v : s.edge)
		v = CtrlsImg::ImageAt(77);
	s.colorEdge = Value();
	s.activeEdge = false;
	s.frameMargin = 2;
	return s;
}

// Must name the same SkinSetting instance as SetDefault; with another builder function the two
// would work on separate settings.
const EditFieldStyle& EditFieldStyle::Default()
{
	return SkinSetting<EditFieldStyle, EditFieldStyleDefault>::Get();
}

void EditFieldStyle::SetDefault(const EditFieldStyle& s)
{
	SkinSetting<EditFieldStyle, EditFieldStyleDefault>::Set(s);
}

const Value& EditFieldStyle::NormalEdge()
{
	return Default().edge[0];
}

static Value EditFieldLookDefault()
{
	return CtrlsImg::ImageAt(78);
}

const Value& EditFieldLook::Get()
{
	return SkinSetting<Value, EditFieldLookDefault>::Get();
}

void EditFieldLook::Set(const Value& look)
{
	SkinSetting<Value, EditFieldLookDefault>::Set(look);
}

// The margins are worked out for the rectangle at hand here, while FrameAddSize has only a size
// and asks for the look's margins alone.
void LookFrame::FrameLayout(Rect& r)
{
	DeflateByMargins(r, FieldLookMargins(GetLook(), r));
}

void LookFrame::FrameAddSize(Size& sz)
{
	InflateByMargins(sz, GetLookMargins(GetLook()));
}

void LookFrame::FramePaint(Draw& w, const Rect& r)
{
	PaintLookEdge(w, r, GetLook());
}

// One static frame serves all its users. It holds the getter, not the look, so layout and painting
// pick up whatever EditFieldLook::Set stored last.
CtrlFrame& EditFieldLookFrame()
{
	static LookFrame f(EditFieldLook::Get);
	return f;
}

CtrlFrame& EditFieldEdgeFrame()
{
	static LookFrame f(EditFieldStyle::NormalEdge);
	return f;
}

// Later tests win: NO_PAPER clears the colour, but invalid content still gets invalidPaper. A
// disabled field never shows the error colour; an enabled read-only one does. The converter scans
// the text at each call, thus at each paint, so Scan should stay cheap.
Color EditField::PaperColor() const
{
	bool enabled = ShowsEnabled();
	Color c = enabled && IsEditable() ? HasFocus() ? style->focusPaper : style->paper
	                                  : style->disabledPaper;
	if(flags & NO_PAPER)
		c = Color();
	if(enabled && ((flags & ERROR_FLAG) || convert->Scan(Value(text)).IsError()))
		c = style->invalidPaper;
	return c;
}

void EditField::HighlightText(Vector<EditFieldHighlight>& list)
{
	if(highlightCallback)
		highlightCallback(list);
}

// Paints n characters from x and moves x past them; only the part within 0..clip is drawn,
// which is all that the clip lets through anyway. base is the run's index in the text when it
// is part of it (its widths then come from the prefix widths), else -1.
void EditField::PaintRun(Draw& w, int& x, int h, const wchar *s, int n, Color ink, Color paper,
                         bool password, Font fnt, Color underline, bool showSpaces, int clip,
                         int base) const
{
	int cw = password ? fnt.GetCharWidth('*') : 0;
	// Control characters are measured as the box glyph U+25AF, the same one drawn for them below;
	// the two must agree or later characters shift.
	auto width = [&](int c) { return password ? cw : fnt.GetCharWidth(c < 32 ? 0x25AF : c); };
	// adv(k): the width of the run's first k characters.
	Vector<int> own;
	// Text from outside the field has no prefix widths, so they are summed here; n + 1 entries
	// make adv(n) the full width.
	if(base < 0 && !password) {
		own.SetCount(n + 1);
		own[0] = 0;
		for(int k = 0; k < n; k++)
			own[k + 1] = own[k] + width(s[k]);
	}
	int b0 = base >= 0 && !password ? PixelOffset(base) : 0;
	auto adv = [&](int k) {
		return password ? k * cw : base >= 0 ? PixelOffset(base + k) - b0 : own[k];
	};
	// The first character that reaches right of 0, and the first one that starts at clip.
	int lo = 0, hi = n;
	// Both searches need adv to never decrease. With stars 8 wide, x = -20, n = 10 and clip = 30,
	// this one stops at i = 2 (its right edge is at 4) and the next at e = 7 (it starts at 36).
	// The fill then covers -4 to 36 and x ends at 60.
	while(lo < hi) {
		int m = lo + (hi - lo) / 2;
		if(x + adv(m + 1) <= 0) lo = m + 1; else hi = m;
	}
	int i = lo;
	lo = i; hi = n;
	while(lo < hi) {
		int m = lo + (hi - lo) / 2;
		if(x + adv(m) < clip) lo = m + 1; else hi = m;
	}
	int e = lo;
	int x0 = x + adv(i), total = adv(n);
	int w0 = adv(e) - adv(i);
	w.FillRect(x0, 0, w0, h, paper);
	if(e > i) {
		if(password) {
			WString stars;
			stars.Cat('*', e - i);
			w.DrawText(x0, 0, 0, stars.Begin(), e - i, fnt, ink);
		}
		else {
			if(!IsNull(underline))
				w.FillRect(x0, fnt.GetAscent() + 1, w0, 1, underline);
			// A copy, so that the box glyphs replace control characters on screen and not in the
			// edited text.
			WString run(s + i, e - i);
			for(int k = 0; k < run.GetCount(); k++)
				if(run[k] < 32)
					run.SetAt(k, 0x25AF);
			w.DrawText(x0, 0, 0, run.Begin(), run.GetCount(), fnt, ink);
			if(showSpaces) {
				Size sp = MeasureTextUtf8(" ", fnt);
				Color dot = BlendColors(StyleHighlight(), StylePaper(), 128);
				for(int k = i; k < e; k++)
					if(s[k] == ' ')
						w.FillRect(x + adv(k) + sp.cx / 2, sp.cy / 2, 2, 2, dot);
			}
		}
	}
	// The whole run counts, hidden characters too, so the next run starts in the right place.
	x += total;
}

void EditField::PaintView(Draw& w)
{
	Size sz = ViewSize();
	bool enabled = ShowsEnabled();
	Color paper = PaperColor();
	Color tink = enabled ? IsNull(ink) ? style->text : ink : style->disabledText;
	int h = font.GetAscent() + font.GetDescent();
	bool margin = !(flags & NO_INNER_MARGIN);
	int lineWidth = sz.cx;
	if(margin) {
		// An odd spare pixel goes above the line: height 20 and font height 13 give top = 4 and
		// leave 3 below.
		int top = (sz.cy - h + 1) / 2;
		w.FillRect(0, 0, 2, sz.cy, paper);
		w.FillRect(0, 0, sz.cx, top, paper);
		w.FillRect(0, top + h, sz.cx, sz.cy - top - h, paper);
		w.FillRect(sz.cx - 2, 0, 2, sz.cy, paper);
		// From here to PopState the origin is the corner of the text line, so the code below is
		// the same with and without the margin.
		w.PushClipOffset(2, top, sz.cx - 4, h);
		lineWidth = sz.cx - 4;
	}
	int x = -scroll;
	if((flags & ALIGN_RIGHT_UNFOCUSED) && !HasFocus()) {
		x = (sz.cx - 4) - PixelOffset(text.GetCount());
		w.FillRect(0, 0, x, h, paper);
	}
	w.FillRect(0, 0, sz.cx, h, paper);
	if(text.IsEmpty()) {
		if(!nullText.IsEmpty() || !nullIcon.IsEmpty()) {
			if(!nullIcon.IsEmpty()) {
				Size isz = nullIcon.GetSize();
				w.FillRect(x, 0, isz.cx + 4, h, paper);
				w.DrawImage(x, (h - isz.cy) / 2, nullIcon);
				x = isz.cx + 4 - scroll;
			}
			// The base of -1 tells PaintRun that this is not the field's text and must be measured
			// on its own.
			PaintRun(w, x, h, nullText.Begin(), nullText.GetCount(), nullInk, paper, false,
			         nullFont, Color(), false, lineWidth, -1);
		}
	}
	else {
		int n = text.GetCount();
		Vector<EditFieldHighlight> hl;
		EditFieldHighlight plain;
		plain.ink = tink;
		plain.paper = paper;
		hl.SetCount(n, plain);
		HighlightText(hl);
		int l, hi;
		// Applied after HighlightText, so selection colours replace those of the highlighter; its
		// underline stays.
		if(GetSelection(l, hi)) {
			// The callback gets the list itself and may shorten it. This clamp and the one on n
			// keep the indexes valid; characters without an entry are not painted.
			hi = std::min(hi, hl.GetCount());
			for(int i = l; i < hi; i++) {
				EditFieldHighlight& e = hl[i];
				if(!enabled) {
					e.ink = paper;
					e.paper = tink;
				}
				else if(HasFocus()) {
					e.ink = style->selectedText;
					e.paper = style->selectedPaper;
				}
				else {
					e.ink = style->unfocusedSelectedText;
					e.paper = style->unfocusedSelectedPaper;
				}
			}
		}
		n = std::min(n, hl.GetCount());
		bool password = flags & PASSWORD;
		for(int i = 0; i < n && x < lineWidth;) {
			const EditFieldHighlight& a = hl[i];
			int j = i + 1;
			// Neighbours with equal ink, paper and underline go out as one run. In a plain
			// five-character text with 1..3 selected the runs are 0..1, 1..3 and 3..5.
			while(j < n && hl[j].ink == a.ink && hl[j].paper == a.paper && hl[j].underline == a.underline)
				j++;
			PaintRun(w, x, h, text.Begin() + i, j - i, a.ink, a.paper, password, font, a.underline,
			         flags & SHOW_SPACES, lineWidth, i);
			i = j;
		}
	}
	if(margin)
		w.PopState();
	// Drawn after PopState, or the margin's offset would move the caret and its clip could cut it.
	if(dropCaret.right > dropCaret.left && dropCaret.bottom > dropCaret.top)
		TileImage(w, dropCaret, CtrlImg::ImageAt(106));
}

} // namespace Qel
