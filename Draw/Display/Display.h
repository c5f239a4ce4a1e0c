// Displays: stateless painters of a Value into a rectangle that also report the value's
// natural size, shared by the controls that show values; and a value paired with its display.
#pragma once

namespace Qel {

// Style bits that flag a highlighted cell: an AttrText's normal ink and paper do not apply.
enum { DISPLAY_HIGHLIGHT_MASK = 1 | 4 | 8 };

inline bool IsDisplayHighlighted(dword style) { return style & DISPLAY_HIGHLIGHT_MASK; }

class Display {
public:
	// Fills r with the paper, or an AttrText's own paper.
	virtual void PaintBackground(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const;
	// The background, then the value as the standard display paints it.
	virtual void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const;
	virtual Size GetStdSize(const Value& q) const;
	virtual Size RatioSize(const Value& q, int cx, int cy) const;
	virtual ~Display() {}
};

// The value as text, left (1), right (2) or centred (3); a text wider than the rectangle is
// clipped before the "threedots" sign.
class StdDisplayClass : public Display {
public:
	explicit StdDisplayClass(int align = 1) : align(align) {}

	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
	Size GetStdSize(const Value& q) const override;
	virtual void PaintValue(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const;

private:
	int align;
};

// A colour fills the rectangle; a Null colour shows the text.
class ColorDisplayNull : public Display {
public:
	explicit ColorDisplayNull(const String& nullText = String()) : nullText(nullText) {}

	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;

private:
	String nullText;
};

// The text in a font as tall as the rectangle, without background.
class SizeTextDisplayCls : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
};

// A drawing played into the rectangle, without background.
class DrawingDisplayCls : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
	Size GetStdSize(const Value& q) const override;
	Size RatioSize(const Value& q, int cx, int cy) const override;
};

// An icon before what another display paints.
class DisplayWithIcon : public Display {
public:
	DisplayWithIcon();

	void SetIcon(const Image& img)          { icon = img; }
	void SetDisplay(const Display& d)       { display = &d; }
	void SetSpacing(int n)                  { spacing = n; }
	const Image&   GetIcon() const          { return icon; }
	const Display& GetDisplay() const       { return *display; }
	int            GetSpacing() const       { return spacing; }

	void PaintBackground(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
	Size GetStdSize(const Value& q) const override;

private:
	const Display *display;
	Image          icon;
	int            spacing = 0;
};

// Image displays: the paper, then the image in its size and centred, centred with an outline
// in the paper style colour, stretched to the rectangle, or fitted into it keeping its aspect.
class CenteredImageDisplayCls : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
	Size GetStdSize(const Value& q) const override;
};

class CenteredHighlightImageDisplayCls : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
	Size GetStdSize(const Value& q) const override;
};

class ImageDisplayCls : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
	Size GetStdSize(const Value& q) const override;
};

class FittedImageDisplayCls : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
	Size GetStdSize(const Value& q) const override;
};

// The shared displays.
const Display& StdDisplay();
const Display& StdCenterDisplay();
const Display& StdRightDisplay();
const Display& ColorDisplay();
const Display& SizeTextDisplay();
const Display& DrawingDisplay();
const Display& CenteredImageDisplay();
const Display& CenteredHighlightImageDisplay();
const Display& ImageDisplay();
const Display& FittedImageDisplay();

// A value with the display that paints it; without a display nothing is painted.
class DisplayedValue {
public:
	DisplayedValue() = default;
	explicit DisplayedValue(const Display& d) : display(&d) {}
	DisplayedValue(const Display& d, const Value& v) : value(v), display(&d) {}

	void SetValue(const Value& v)           { value = v; }
	void SetDisplay(const Display& d)       { display = &d; }
	const Value&   GetValue() const         { return value; }
	const Display *GetDisplay() const       { return display; }

	void Paint(Draw& w, const Rect& r, Color ink, Color paper, dword style) const;
	void PaintAt(Draw& w, int x, int y, int cx, int cy, Color ink, Color paper, dword style) const;
	Size GetStdSize() const;
	Size RatioSize(int cx, int cy) const;

private:
	Value          value;
	const Display *display = nullptr;
};

} // namespace Qel
