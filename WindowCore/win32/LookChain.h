// The chain of look painters through which every look paint, margin query and edge paint
// passes (newest first), and the two steps that bracket every application of a skin.
#pragma once

namespace Qel {

// Operations of a look painter.
enum { LOOK_PAINT = 0, LOOK_MARGINS = 1, LOOK_PAINT_EDGE = 2 };

// Answers Null for a look it does not know; the margins as a Rect value.
typedef Value (*LookPainter)(Draw& w, const Rect& r, const Value& look, int op, Color ink);

Value PaintLookDispatch(Draw& w, const Rect& r, const Value& look, int op, Color ink);
void  PaintLook(Draw& w, const Rect& r, const Value& look, Color ink = Color());
void  RegisterLookPainter(LookPainter painter); // once per function; the chain only grows

// The widget layer's built-in painter, which the skin reset registers first (tried last).
void SetBuiltInLookPainter(LookPainter painter);

// Before a skin function: every skinnable value back to "not computed", the dark theme off.
void ResetSkinValues();
// After it: the skin-changed flag on, every value's default computed again, and the flags of
// a dark face and of label text that needs its own contrast.
void ReapplySkinValues();
bool IsDarkFace();
bool IsLabelContrast();

} // namespace Qel
