// Widgets that show something and take no input: texts and labels, the label box, plain
// containers and rectangles, images, separators and displayed values.
#pragma once

namespace Qel {

class StaticText : public Ctrl, public LabelBase {
public:
	StaticText();

	StaticText& SetText(const char *text) { AssignText(text); return *this; }

	void PaintView(Draw& w) override;
	Size MinimumSize() const override     { return GetLabelSize(); }
	void LabelUpdated() override          { Invalidate(); }
};

// A static text that lends an access key to the control after it.
class Label : public StaticText {
public:
	Label& AssignLabel(const char *text);        // stored as it is, no key
	Label& SetLabel(const char *text);           // "&" marks the key
	Label& SetNoAutoAccessKey(bool b = true)     { noAutoAccessKey = b; return *this; }

	dword  GetAccessKey() const                  { return lbl.accessKey; }

	bool  ShortcutKey(dword key) override;
	dword UsedAccessKeys() const override        { return AccessKeyBit(int(lbl.accessKey & 0xffff)); }
	void  DistributeAccessKeys(dword used) override;

private:
	bool noAutoAccessKey = false;
};

Color LabelBoxColor();
void  SetLabelBoxColor(Color c);
Color LabelBoxTextColor();
void  SetLabelBoxTextColor(Color c);
Color LabelBoxDisabledTextColor();
void  SetLabelBoxDisabledTextColor(Color c);
const Value& LabelBoxLook();
void  SetLabelBoxLook(const Value& look);

// The lines of a label box of size sz whose top line is at top: a box, or a horizontal or
// vertical line when the size is below twice the standard font height.
void PaintLabelBoxFrame(Draw& w, Size sz, Color color, int top);

class LabelBox : public Label {
public:
	LabelBox();

	LabelBox& AssignLabel(const char *text)  { SetLabel(text); return *this; }
	LabelBox& SetBoxColor(Color c)           { boxColor = c; Invalidate(); return *this; }

	void PaintView(Draw& w) override;
	Rect TransparentArea() const override;
	void DistributeAccessKeys(dword used) override { Ctrl::DistributeAccessKeys(used); }

private:
	Color boxColor;
	Color givenInk, givenDisabledInk;

	void SyncInks();
};

class ParentCtrl : public Ctrl {
public:
	ParentCtrl();

	Size MinimumSize() const override;
	Size StandardSize() const override      { return MinimumSize(); }
	Rect TransparentArea() const override   { return Rect(0, 0, ViewSize().cx, ViewSize().cy); }
	void NoteMinimumSize(Size sz) override  { minSize = sz; }

private:
	Size minSize = Size(INT_NULL, INT_NULL);
};

class StaticRect : public Ctrl {
public:
	StaticRect();

	StaticRect&  SetLook(const Value& v);
	const Value& GetLook() const             { return look; }

	void PaintView(Draw& w) override;

private:
	Value look;
	bool  ownLook = false; // set by the program, kept across skins
};

class ImageCtrl : public Ctrl {
public:
	ImageCtrl& SetImage(const Image& img)    { image = img; Invalidate(); return *this; }
	const Image& GetImage() const            { return image; }

	void PaintView(Draw& w) override;
	Size MinimumSize() const override        { return image.GetSize(); }
	Size StandardSize() const override       { return image.GetSize(); }

private:
	Image image;
};

// A recorded drawing scaled into the ctrl, keeping its ratio unless told otherwise.
class Picture : public Ctrl {
public:
	Picture()                                { SetTransparent(false); }

	Picture& Set(const Drawing& d)           { drawing = d; Invalidate(); return *this; }
	Picture& KeepRatio(bool b = true)        { keepRatio = b; Invalidate(); return *this; }
	Picture& SetBackground(Color c);
	const Drawing& Get() const               { return drawing; }

	void PaintView(Draw& w) override;

private:
	Drawing drawing;
	Color   background = Color(255, 255, 255);
	bool    keepRatio = true;
};

struct SeparatorStyle {
	Value line1;
	Value line2;

	static const SeparatorStyle& Default();
};

class SeparatorCtrl : public Ctrl {
public:
	SeparatorCtrl();

	SeparatorCtrl& UseMargins(int m1, int m2);
	SeparatorCtrl& UseThickness(int size);
	SeparatorCtrl& UseStyle(const SeparatorStyle& s);

	void PaintView(Draw& w) override;
	Size MinimumSize() const override        { return Size(size, size); }

private:
	int                   margin1 = 2;
	int                   margin2 = 2;
	int                   size = 7;
	const SeparatorStyle *style = &SeparatorStyle::Default();
};

class DisplayCtrl : public Ctrl {
public:
	DisplayCtrl& SetDisplay(const Display& d) { value.SetDisplay(d); return *this; }

	void  PutValue(const Value& v) override  { value.SetValue(v); Invalidate(); }
	Value FetchValue() const override        { return value.GetValue(); }
	void  PaintView(Draw& w) override;
	Size  MinimumSize() const override       { return value.GetDisplay() ? value.GetStdSize() : Size(0, 0); }

private:
	DisplayedValue value;
};

} // namespace Qel
