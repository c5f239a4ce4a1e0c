// Stand-in behind the final names of the displays until the drawing layer's displays land:
// the base class and the displayed value that TopWindow paints its background with.
#pragma once

namespace Qel {

class Display {
public:
	virtual void PaintBackground(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const {}
	virtual void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const {}
	virtual Size GetStdSize(const Value& q) const { return Size(0, 0); }
	virtual Size RatioSize(const Value& q, int cx, int cy) const { return Size(cx, cy); }
	virtual ~Display() {}
};

class DisplayedValue {
public:
	DisplayedValue() = default;
	DisplayedValue(const Display& d) : display(&d) {}
	DisplayedValue(const Display& d, const Value& v) : value(v), display(&d) {}

	void Paint(Draw& w, const Rect& r, Color ink, Color paper, dword style) const {
		if(display)
			display->Paint(w, r, value, ink, paper, style);
	}
	const Value&   GetValue() const   { return value; }
	const Display *GetDisplay() const { return display; }

private:
	Value          value;
	const Display *display = nullptr;
};

} // namespace Qel
