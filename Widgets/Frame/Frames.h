// Frames of the widget layer: border frames over border tables with their shared instances,
// the field frames of the visual-style look, the separators, the active edge of value ctrls,
// the skinnable colours and looks they paint with, and the helpers that place a ctrl used as
// a frame at one edge of a rectangle.
#pragma once

namespace Qel {

// The rings of a border table, when the rectangle is at least twice their count both ways.
class BorderFrame : public CtrlFrame {
public:
	explicit BorderFrame(const BorderTable *table = nullptr) : table(table) {}

	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FramePaint(Draw& w, const Rect& r) override;

	void SetBorder(const BorderTable *t) { table = t; }

private:
	const BorderTable *table = nullptr; // not owned
	int Rings() const { return table ? table->count : 0; }
};

class XPFieldFrameCls : public CtrlFrame {
public:
	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FramePaint(Draw& w, const Rect& r) override;
};

class XPEditFieldFrameCls : public CtrlFrame {
public:
	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FramePaint(Draw& w, const Rect& r) override;
};

class TopSeparatorFrameCls : public CtrlFrame {
public:
	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FramePaint(Draw& w, const Rect& r) override;
};

class BottomSeparatorFrameCls : public CtrlFrame {
public:
	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FramePaint(Draw& w, const Rect& r) override;
};

class LeftSeparatorFrameCls : public CtrlFrame {
public:
	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FramePaint(Draw& w, const Rect& r) override;
};

class RightSeparatorFrameCls : public CtrlFrame {
public:
	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FramePaint(Draw& w, const Rect& r) override;
};

// Shared instances: one serves any number of ctrls.
CtrlFrame& InsetBorderFrame();
CtrlFrame& OutsetBorderFrame();
CtrlFrame& ThinOutsetBorderFrame();
CtrlFrame& StatusBarBorderFrame();
CtrlFrame& ThinInsetBorderFrame();
CtrlFrame& PaperBorderFrame();
CtrlFrame& MenuBorderFrame();
CtrlFrame& XPFieldFrame();
CtrlFrame& XPEditFieldFrame();
CtrlFrame& TopSeparatorFrame();
CtrlFrame& BottomSeparatorFrame();
CtrlFrame& LeftSeparatorFrame();
CtrlFrame& RightSeparatorFrame();
// The frame of edit fields: the visual-style one when the GUI effects level is above 1.
CtrlFrame& FieldFrame();

// Skinnable: the field frames' outer line; the looks of the top separator's two lines.
Color GetFieldFrameColor();
void  SetFieldFrameColor(Color c);
Value GetTopSeparatorShadowLook();
void  SetTopSeparatorShadowLook(const Value& look);
Value GetTopSeparatorLightLook();
void  SetTopSeparatorLightLook(const Value& look);

// A ctrl used as a frame placed at one edge of r, which gives up that much (nothing for a
// hidden ctrl); a null ctrl changes nothing.
void PlaceFrameAtLeft(Rect& r, Ctrl *ctrl, int cx);
void PlaceFrameAtRight(Rect& r, Ctrl *ctrl, int cx);
void PlaceFrameAtTop(Rect& r, Ctrl *ctrl, int cy);
void PlaceFrameAtBottom(Rect& r, Ctrl *ctrl, int cy);

// The edge of a value ctrl in the look of its state: 0 normal, 1 hot, 2 focused, 3 disabled
// or read-only.
class ActiveEdgeFrame : public CtrlFrame {
public:
	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FramePaint(Draw& w, const Rect& r) override;

	// looks: four consecutive looks the caller keeps; the ctrl is shown only when active.
	void Set(Ctrl *ctrl, const Value *looks, bool active);
	void SetColor(const Value& edge, Color c) { colorEdge = edge; color = c; }
	void SetHot(bool b)                       { hot = b; }
	void ForceState(int state)                { forcedState = (byte)state; stateForced = true; }
	void ClearForcedState()                   { stateForced = false; }

	int  GetState() const; // the look index the next paint uses

private:
	const Value *edge = nullptr;
	Ctrl        *ctrl = nullptr;
	Value        colorEdge;
	Color        color;
	byte         hot = 0;
	byte         forcedState = 0;
	byte         stateForced = 0;
};

// The dotted focus rectangle, from the "focus_h" and "focus_v" pictures in the colour.
void DrawFocusRect(Draw& w, int x, int y, int cx, int cy, Color color);
void DrawFocusRect(Draw& w, const Rect& r, Color color);
// Insertion markers while dragging over lists and headers.
void DrawHorzDropMarker(Draw& w, int x, int y, int cx);
void DrawVertDropMarker(Draw& w, int x, int y, int cy);
// The scroll step while dragging near the edge of the ctrl's view.
Point DragScrollOffset(const Ctrl& ctrl, Point p, int max);
Point DragScrollOffset(const Ctrl& ctrl, Point p, Size max);
// The look's margins, top and bottom shared out when r is too low for a line of text.
Rect FieldLookMargins(const Value& look, const Rect& r);

} // namespace Qel
