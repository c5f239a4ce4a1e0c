// An on/off toggle shown as a push button, and the style records of toggles and tool buttons.
#pragma once

namespace Qel {

// Per-state arrays: 0 normal, 1 hot, 2 pressed, 3 disabled, 4 checked, 5 checked and hot.
struct ToolButtonStyle {
	Value look[6];
	// A placeholder until the record is filled; Default() puts the standard font here.
	Font  font = Font(0, 0);
	Color textColor[6];
	bool  light[6] = {};
	int   contrast[6] = {};
	Point offset[6] = {};
	int   overPaint = 0;

	static const ToolButtonStyle& Default();
	static const ToolButtonStyle& ButtonLike(); // the push button's looks; with the tool button
};

// Indexed by CTRL_NORMAL to CTRL_DISABLED. There is no checked entry: a checked option takes the
// pressed look and text colour.
struct ButtonOptionStyle {
	Value look[4];
	Color textColor[4];
	// Neither Default() nor ToolLook() turns this on, so the focus rectangle appears just with a
	// style that sets it.
	bool  drawFocus = false;

	static const ButtonOptionStyle& Default();
	static const ButtonOptionStyle& ToolLook();
};

class ButtonOption : public Ctrl {
public:
	ButtonOption();

	ButtonOption& AssignLabel(const char *text);
	ButtonOption& SetImage(const Image& img)        { image = img; Invalidate(); return *this; }
	ButtonOption& SetCheckedImage(const Image& img) { checkedImage = img; Invalidate(); return *this; }
	// Keeps the address and makes no copy, so the record must outlive the control; a temporary
	// must not be passed.
	ButtonOption& UseStyle(const ButtonOptionStyle& s) { style = &s; Invalidate(); return *this; }

	bool   IsChecked() const   { return checked; }
	bool   IsPushed() const    { return pushed; }
	String GetLabel() const    { return label; }
	int    GetAccessKey() const { return accessKey; }

	void  PutValue(const Value& v) override;
	// Gives 0 or 1, never Null: a Null that was put in reads back as 0.
	Value FetchValue() const override         { return Value(int(checked)); }
	void  StreamValue(Stream& s) override;
	void  PaintView(Draw& w) override;
	// The hot look depends on the pointer being over the control, so entering needs a repaint.
	void  PointerEnter(Point p, dword keyflags) override { Invalidate(); }
	void  PointerMove(Point p, dword keyflags) override;
	void  LeftPress(Point p, dword keyflags) override;
	void  LeftRelease(Point p, dword keyflags) override;
	void  PointerLeave() override;
	dword UsedAccessKeys() const override      { return AccessKeyBit(accessKey); }
	void  DistributeAccessKeys(dword used) override;

private:
	Image                    image;
	// While this is empty, the plain image serves the checked state too.
	Image                    checkedImage;
	String                   label;
	const ButtonOptionStyle *style = &ButtonOptionStyle::Default();
	// Zero means no key, which lets DistributeAccessKeys choose one from the label.
	int                      accessKey = 0;
	bool                     checked = false;
	// Follows the mouse and is not streamed, unlike the checked flag.
	bool                     pushed = false;
};

} // namespace Qel
