// Small parts of the date and time controls: a push button that is only a picture, a text
// between two such arrows, and a push ctrl that shows a value in an edit field's edge.
#pragma once

namespace Qel {

// The setters repaint at once and return the button, so they can be chained. FlatSpin reads the
// image back through GetImage to size its arrows.
class FlatButton : public Pusher {
public:
	FlatButton();

	FlatButton& SetImage(const Image& img)   { image = img; Invalidate(); return *this; }
	FlatButton& SetPointsLeft(bool b = true) { pointsLeft = b; Invalidate(); return *this; }
	FlatButton& SetHighlight(bool b = true)  { highlight = b; Invalidate(); return *this; }
	const Image& GetImage() const            { return image; }

	void PaintView(Draw& w) override;
	// PaintView picks the ink by IsUnderPointer, so entering and leaving both need a repaint.
	void PointerEnter(Point p, dword keyflags) override { Invalidate(); Pusher::PointerEnter(p, keyflags); }
	void PointerLeave() override                         { Invalidate(); Pusher::PointerLeave(); }

private:
	Image image;
	// Only steers which way the picture shifts while pressed; the image itself is not mirrored.
	bool  pointsLeft = true;
	// When set, the image is painted in a single ink that changes under the pointer; otherwise it
	// keeps its own colours.
	bool  highlight = true;
};

// The four one-pixel sides of r, each in its own ink; later sides cover the corners.
void DrawFourColourFrame(Draw& w, const Rect& r, Color left, Color top, Color right, Color bottom);

// The text works as a third button once SetTextClickable is on: PointerMove tracks whether the
// pointer is over it, and LeftPress, PaintView and PointerImage go by that flag. The arrows have
// actions of their own, given by SetActions.
class FlatSpin : public Ctrl {
public:
	FlatSpin();

	FlatSpin& SetText(const String& s);
	FlatSpin& SetFont(Font f);
	FlatSpin& SetTips(const char *leftTip, const char *rightTip);
	FlatSpin& SetActions(const Function<void()>& leftAction, const Function<void()>& rightAction);
	FlatSpin& SetTextClickable(bool b = true) { textClickable = b; return *this; }
	const String& GetText() const             { return text; }
	bool      IsTextHot() const               { return textHot; }

	int PreferredWidth(const String& s, bool withButtons = true) const;
	int PreferredHeight() const;

	void  PaintView(Draw& w) override;
	void  PointerMove(Point p, dword keyflags) override;
	void  LeftPress(Point p, dword keyflags) override;
	void  PointerLeave() override;
	Image PointerImage(Point p, dword keyflags) override;
	void  ArrangeChildren() override;

	FlatButton left;
	FlatButton right;

private:
	String text;
	// Size of text in font as of the last SetText; zero until then.
	Size   textSize = Size(0, 0);
	Font   font;
	bool   textHot = false;
	bool   textClickable = false;
};

// Keeps a Value, turns it into display form with the converter and lets the display paint it.
// Pushing it changes no value by itself: what happens is up to editHook and AfterPush.
class DataPusher : public Pusher {
public:
	DataPusher();
	explicit DataPusher(const Display& display);
	DataPusher(const Convert& convert, const Display& display);

	DataPusher& SetNullText(const char *text, Font font, Color ink);
	DataPusher& SetNullText(const char *text, Color ink = StyleDisabled());
	DataPusher& SetConvert(const Convert& c)  { convert = &c; Invalidate(); return *this; }
	DataPusher& SetDisplay(const Display& d)  { display = &d; Invalidate(); return *this; }
	void        SetValueNoEdit(const Value& v);
	void        SetDataAction(const Value& v);
	Color       PaperColor() const;
	void        SyncEdge();

	// Optional; called on each click before AfterPush.
	Function<void()> editHook;

	void  PutValue(const Value& v) override;
	Value FetchValue() const override         { return data; }
	void  PaintView(Draw& w) override;
	// Push, focus, pointer and other state changes all lead to SyncEdge, so the edge and its paper
	// colour follow the control.
	void  RefreshPushState() override         { SyncEdge(); }
	void  RefreshFocusState() override        { SyncEdge(); }
	void  PerformClick() override;
	void  PointerEnter(Point p, dword keyflags) override { SyncEdge(); }
	void  PointerLeave() override             { Pusher::PointerLeave(); SyncEdge(); }
	void  StateChanged(int reason) override   { Pusher::StateChanged(reason); SyncEdge(); }

	// The step for derived classes to replace; an override that doesn't call RunAction leaves the
	// action out.
	virtual void AfterPush()                  { RunAction(); }

private:
	// Converter and display are held by address and not owned, so both must outlive the control.
	const Convert  *convert;
	const Display  *display;
	Value           data;
	WString         nullText;
	Color           nullInk;
	Font            nullFont = Font(0, 0);
	ActiveEdgeFrame edge;

	void Init();
};

} // namespace Qel
