/*
 * Runs a toggle that looks like a push button, and fills the default style records for it and for
 * tool buttons. The mouse handlers act while the control is editable: press, move and leave change
 * just the pushed flag, and the release flips the checked flag and reports the edit. Values put or
 * streamed in set the checked flag directly. Painting then derives the picture, the look and the
 * text colour from both flags and the control's state. The style functions copy from the push
 * button's or the tool button's record, and SkinSetting hands out the result.
 */
#include <Widgets/Widgets.h>

namespace Qel {

static ToolButtonStyle ToolButtonDefault()
{
	ToolButtonStyle s;
	ImageValuesFromList(s.look, 106, 6);
	s.font = StdFont();
	const ButtonStyle& b = ButtonStyle::Normal();
	for(int i = 0; i < 4; i++)
		s.textColor[i] = b.textColor[i];
	// The two checked states, 4 and 5, reuse the push button's normal and hot text colours.
	s.textColor[4] = b.textColor[0];
	s.textColor[5] = b.textColor[1];
	const bool light[6] = {false, true, true, false, false, true};
	for(int i = 0; i < 6; i++) {
		s.light[i] = light[i];
		s.contrast[i] = 0;
		s.offset[i] = Point(0, 0);
	}
	s.overPaint = 0;
	return s;
}

const ToolButtonStyle& ToolButtonStyle::Default()
{
	return SkinSetting<ToolButtonStyle, ToolButtonDefault>::Get();
}

static ButtonOptionStyle OptionStyleDefault()
{
	ButtonOptionStyle s;
	const ButtonStyle& b = ButtonStyle::Normal();
	for(int i = 0; i < 4; i++) {
		s.look[i] = b.look[i];
		s.textColor[i] = b.textColor[i];
	}
	return s;
}

static ButtonOptionStyle OptionStyleToolLook()
{
	ButtonOptionStyle s;
	const ToolButtonStyle& t = ToolButtonStyle::Default();
	// Four of the tool button's six states are enough here, because a checked option is painted
	// with the pressed entry.
	for(int i = 0; i < 4; i++) {
		s.look[i] = t.look[i];
		s.textColor[i] = t.textColor[i];
	}
	return s;
}

const ButtonOptionStyle& ButtonOptionStyle::Default()
{
	return SkinSetting<ButtonOptionStyle, OptionStyleDefault>::Get();
}

const ButtonOptionStyle& ButtonOptionStyle::ToolLook()
{
	return SkinSetting<ButtonOptionStyle, OptionStyleToolLook>::Get();
}

ButtonOption::ButtonOption()
{
	SetTransparent();
}

ButtonOption& ButtonOption::AssignLabel(const char *text)
{
	accessKey = int(ExtractAccessKey(text, label) & 0xffff);
	Invalidate();
	return *this;
}

void ButtonOption::LeftPress(Point, dword)
{
	if(!IsEditable())
		return;
	pushed = true;
	Invalidate();
}

void ButtonOption::PointerMove(Point, dword keyflags)
{
	if(!IsEditable())
		return;
	// Follows the mouse button itself, not the earlier press: after PointerLeave has cleared the
	// flag, coming back with the left button still held shows the option pushed again.
	bool b = keyflags & K_MOUSELEFT;
	if(b != pushed) {
		pushed = b;
		Invalidate();
	}
}

void ButtonOption::LeftRelease(Point, dword)
{
	if(!IsEditable())
		return;
	// Both flags are final before EditActionRefresh, so code it calls finds the new state.
	checked = !checked;
	pushed = false;
	EditActionRefresh();
}

void ButtonOption::PointerLeave()
{
	if(!IsEditable())
		return;
	pushed = false;
	Invalidate();
}

// Null switches off. For text just "1" means on, while for other types any non-zero number does:
// the text "2" gives off, the number 2 gives on.
void ButtonOption::PutValue(const Value& v)
{
	if(v.IsNull())
		checked = false;
	else if(v.GetType() == STRING_V || v.GetType() == WSTRING_V)
		checked = v.ToString() == "1";
	else
		checked = v.GetInt() != 0;
	EditRefresh();
}

void ButtonOption::StreamValue(Stream& s)
{
	int version = 0;
	s.SerializeCount(version);
	// The same code loads and saves: b starts as the current state, which a storing stream writes
	// out and a loading stream overwrites. The version followed by one byte is the stored layout,
	// so the order must stay.
	byte b = checked;
	s.SerializeRaw(&b, 1);
	checked = b != 0;
	EditRefresh();
	if(s.IsLoading())
		Invalidate();
}

void ButtonOption::DistributeAccessKeys(dword used)
{
	// A key taken from the label text is kept. A newly chosen one joins the used set before the
	// base class goes on distributing, so that it is not offered again.
	if(!accessKey) {
		accessKey = int(ChooseAccessKey(label, used) & 0xffff);
		if(accessKey)
			Invalidate();
		used |= AccessKeyBit(accessKey);
	}
	Ctrl::DistributeAccessKeys(used);
}

void ButtonOption::PaintView(Draw& w)
{
	Size sz = ViewSize();
	bool enabled = ShowsEnabled();
	LabelRecord l;
	l.text = label;
	l.font = StdFont();
	l.disabled = !enabled;
	const Image& img = checked && !checkedImage.IsEmpty() ? checkedImage : image;
	l.leftImage = MakeDisabledImage(img, !IsEnabled());
	l.leftSpacing = !label.IsEmpty() && !image.IsEmpty() ? 4 : 0;
	if(*label == 1)
		l.horzAlign = 1;
	l.accessKey = ShowsAccessKeys() && IsEnabled() ? dword(accessKey) : 0;
	int i = !enabled ? CTRL_DISABLED : pushed ? CTRL_PRESSED
	      : IsUnderPointer() || HasFocus() ? CTRL_HOT : CTRL_NORMAL;
	// Checked overrides the choice above, even for a disabled option; the label still carries its
	// own disabled flag.
	if(checked)
		i = CTRL_PRESSED;
	PaintLook(w, Rect(0, 0, sz.cx, sz.cy), style->look[i]);
	l.ink = style->textColor[i];
	// The label and the focus rectangle share an inset of 3 on each side: a view of 80 by 24
	// leaves 74 by 18.
	l.Paint(w, 3, 3, sz.cx - 6, sz.cy - 6, true);
	if(HasFocus() && style->drawFocus)
		DrawFocusRect(w, 3, 3, sz.cx - 6, sz.cy - 6, StyleText());
}

} // namespace Qel
